/*
 * Assembles one e-mail in memory as MIME text and hands it to libcurl for delivery by SMTP.
 * TFscMail gathers addresses, subject, bodies and attachments; its BuildMessage turns them into
 * bytes, and Send checks the addresses and the server, builds those bytes and feeds them to
 * libcurl through readPayload. The free BuildMessage and Send fill a TFscMail of their own through
 * compose, so a message has the same form by either path. Refusals and failures leave as
 * std::runtime_error with a Portuguese text.
 */
#include "dfe/component/FscMail.h"

#include "dfe/ssl/CurlTexts.h"

#include <QDebug>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <stdexcept>
#include <tuple>

namespace FscMail {

namespace {

// Base64 carries no line break, so a subject or sender name holding CR or LF cannot begin a header
// line of its own.
QByteArray encodedWord(const QString& text)
{
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// Cuts base64 into lines of 76 characters, each ended by CRLF: 100 bytes of content make 136
// characters, so one line of 76 and one of 60. Empty input gives no line at all.
QByteArray wrapped(const QByteArray& base64)
{
    QByteArray out;
    for (qsizetype i = 0; i < base64.size(); i += 76)
        out += base64.mid(i, 76) + "\r\n";
    return out;
}

// The state of one upload between libcurl's calls of readPayload: the whole message and how much
// of it has gone.
struct Reader {
    QByteArray data;
    qsizetype pos = 0;
};

// libcurl calls this repeatedly, offering room for size * count bytes. A call copies what fits
// from pos on and advances pos; once pos reaches the end, n is 0, and returning 0 tells libcurl
// the message is complete.
size_t readPayload(char* buffer, size_t size, size_t count, void* user)
{
    auto* r = static_cast<Reader*>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype n = std::min(room, r->data.size() - r->pos);
    if (n > 0) {
        memcpy(buffer, r->data.constData() + r->pos, size_t(n));
        r->pos += n;
    }
    return size_t(n);
}

} // namespace

bool IsPlainAddress(const QString& address)
{
    const QString a = address.trimmed();
    const qsizetype at = a.indexOf(u'@');
    if (at < 1 || at != a.lastIndexOf(u'@'))
        return false;
    // Everything below 0x21 is refused, so blanks, tabs, CR and LF inside an address fail; blanks
    // around it were trimmed away before. The addresses enter headers and SMTP commands unencoded,
    // where these characters would act as syntax.
    for (QChar c : a)
        if (c.unicode() < 0x21 || c == u',' || c == u'<' || c == u'>' || c == u'"' || c == u';' || c == u'\\')
            return false;
    const QString domain = a.mid(at + 1);
    const qsizetype dot = domain.indexOf(u'.');
    // The first point must have text before it: "b.c" has it at 1 and passes, ".c" has it at 0 and
    // fails, "b." fails by its ending, and a domain without a point gives -1.
    return dot > 0 && !domain.endsWith(u'.');
}

namespace {

QByteArray addressList(const QStringList& addresses)
{
    QByteArray out;
    for (const QString& a : addresses)
        out += (out.isEmpty() ? "<" : ", <") + a.trimmed().toUtf8() + ">";
    return out;
}

// The blank line closes the part's headers and wrapped() ends its last line with CRLF, so the
// boundary that BuildMessage appends next starts on a line of its own, even after an empty text.
QByteArray textPart(const QByteArray& type, const QString& text)
{
    return "Content-Type: " + type + "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + wrapped(text.toUtf8().toBase64());
}

QString mimeTypeOf(const QString& name)
{
    const QString n = name.toLower();
    if (n.endsWith(u".xml"))
        return QStringLiteral("application/xml");
    if (n.endsWith(u".pdf"))
        return QStringLiteral("application/pdf");
    return QStringLiteral("application/octet-stream");
}

} // namespace

// Drops the characters from a "<" through the next ">", so "<b>Oi</b>" gives "Oi". A ">" outside a
// tag is kept, and entities such as "&amp;" stay as written.
QString StripMarkup(const QString& markup)
{
    QString out;
    out.reserve(markup.size());
    bool inTag = false;
    for (QChar c : markup) {
        if (c == u'<')
            inTag = true;
        else if (c == u'>' && inTag)
            inTag = false;
        else if (!inTag)
            out += c;
    }
    return out;
}

TFscMail::TFscMail(Settings settings) : m_settings(std::move(settings)) {}

TFscMail::~TFscMail()
{
    // the components that send through this mail no longer do
    const auto links = std::move(m_links);
    // The list was moved to a local first: a callback that calls Unlink then edits the emptied
    // member and not the list being walked.
    for (const auto& [who, cleared] : links)
        if (cleared)
            cleared();
}

void TFscMail::Link(const void* who, std::function<void()> cleared)
{
    // One entry per component: linking the same one again replaces its callback, so the destructor
    // tells it once.
    Unlink(who);
    m_links.emplace_back(who, std::move(cleared));
}

void TFscMail::Unlink(const void* who)
{
    std::erase_if(m_links, [who](const auto& l) { return l.first == who; });
}

// Empties the message only; the server settings and the linked components stay for the next one.
void TFscMail::Clear()
{
    m_to.clear();
    m_cc.clear();
    m_replyTo.clear();
    Subject.clear();
    Body.clear();
    AltBody.clear();
    m_attachments.clear();
}

// The file is read whole at this moment, so later changes to it do not reach the message. A failed
// open throws before anything is appended.
void TFscMail::AddAttachment(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Arquivo do documento não encontrado: " + path).toStdString());
    const QString name = QFileInfo(path).fileName();
    m_attachments.append({name, f.readAll(), mimeTypeOf(name)});
}

void TFscMail::AddAttachment(const QByteArray& content, const QString& name)
{
    m_attachments.append({name, content, mimeTypeOf(name)});
}

QByteArray TFscMail::BuildMessage() const
{
    const Settings& s = m_settings;
    // Base64 has no "_", so "=_" keeps this boundary from turning up inside an encoded part. The
    // identifiers are drawn anew on each call, so two builds of the same message differ.
    const QByteArray boundary = "=_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray m;
    // The C locale gives English day and month names, which the mail format demands, whatever
    // language the system uses.
    m += "Date: " + QLocale::c().toString(QDateTime::currentDateTime(), u"ddd, dd MMM yyyy HH:mm:ss t").toLatin1() + "\r\n";
    m += "From: " + (s.fromName.isEmpty() ? QByteArray() : encodedWord(s.fromName) + " ") + "<" + s.from.toUtf8() + ">\r\n";
    m += "To: " + addressList(m_to) + "\r\n";
    if (!m_cc.isEmpty())
        m += "Cc: " + addressList(m_cc) + "\r\n";
    if (!m_replyTo.isEmpty())
        m += "Reply-To: " + addressList(m_replyTo) + "\r\n";
    m += "Subject: " + encodedWord(Subject) + "\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + "@" + s.host.toUtf8() + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    m += "--" + boundary + "\r\n";
    if (Body.isEmpty()) {
        m += textPart("text/plain", AltBody);
    } else {
        // the markup with its plain text beside it, for readers that show no markup
        const QByteArray inner = "=_alt" + QUuid::createUuid().toByteArray(QUuid::Id128);
        m += "Content-Type: multipart/alternative; boundary=\"" + inner + "\"\r\n\r\n";
        // Plain text comes before the markup because multipart/alternative lists its forms from
        // simplest to richest, and readers show the last one they can handle.
        m += "--" + inner + "\r\n" + textPart("text/plain", AltBody);
        m += "--" + inner + "\r\n" + textPart("text/html", Body);
        m += "--" + inner + "--\r\n";
    }
    for (const Attachment& a : m_attachments) {
        m += "--" + boundary + "\r\nContent-Type: " + a.mimeType.toLatin1() + "; name=\"" + a.fileName.toUtf8()
             + "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + a.fileName.toUtf8()
             + "\"\r\n\r\n";
        m += wrapped(a.content.toBase64());
    }
    m += "--" + boundary + "--\r\n";
    return m;
}

void TFscMail::Send()
{
    const Settings& s = m_settings;
    if (m_to.isEmpty())
        throw std::runtime_error("Nenhum destinatário informado para o e-mail.");
    // The checks run before libcurl is set up, so a refused address or server opens no connection.
    for (const QStringList* list : {&m_to, &m_cc, &m_replyTo})
        for (const QString& a : *list)
            if (!IsPlainAddress(a))
                throw std::runtime_error("Endereço de e-mail inválido: " + a.toStdString());
    if (!IsPlainAddress(s.from))
        throw std::runtime_error("Endereço do remetente inválido: " + s.from.toStdString());
    if (s.host.trimmed().isEmpty() || s.host.contains(u'/') || s.host.contains(u' '))
        throw std::runtime_error("Servidor SMTP inválido: " + s.host.toStdString());
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        throw std::runtime_error("Não foi possível iniciar o envio do e-mail.");
    const QByteArray url = QStringLiteral("%1://%2:%3").arg(s.implicitTls ? u"smtps" : u"smtp", s.host.trimmed()).arg(s.port).toUtf8();
    const QByteArray from = "<" + s.from.trimmed().toUtf8() + ">";
    // Named locals keep these bytes alive until the transfer ends; a temporary's pointer would
    // dangle after its statement.
    const QByteArray user = s.user.toUtf8(), password = s.password.toUtf8(), ca = s.caBundle.toUtf8();
    Reader reader{BuildMessage()};
    curl_slist* recipients = nullptr;
    // These are the envelope's recipients, who actually receive the mail. Reply-to addresses
    // appear in a header only and are left out here.
    for (const QStringList* list : {&m_to, &m_cc})
        for (const QString& a : *list)
            recipients = curl_slist_append(recipients, ("<" + a.toUtf8() + ">").constData());
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // TLS always, the server's certificate and name checked
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    // libcurl keeps the pointer to this list without copying it, so the list may be freed only
    // after curl_easy_perform.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readPayload);
    curl_easy_setopt(c, CURLOPT_READDATA, &reader);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // The limit covers the whole transfer, connection and attachments included, so large files on
    // a slow line may need more seconds.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, long(s.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const CURLcode rc = curl_easy_perform(c);
    // Freed before the result is looked at, since the failure branch leaves by an exception.
    curl_slist_free_all(recipients);
    if (rc != CURLE_OK) {
        // the library's own words to the log, Portuguese to the screen
        qWarning().noquote() << QStringLiteral("Falha no envio do e-mail (libcurl %1: %2)").arg(int(rc)).arg(QString::fromUtf8(curl_easy_strerror(rc)));
        throw std::runtime_error("Falha no envio do e-mail: " + FscDFeSSL::CurlFailureText(int(rc)));
    }
}

namespace {

// A plain-text message of the free routines, in a mail of its own.
void compose(TFscMail& mail, const QString& to, const QString& subject, const QStringList& body,
             const QList<Attachment>& attachments, const QStringList& copyTo, const QStringList& replyTo)
{
    mail.AddAddress(to);
    mail.Subject = subject;
    mail.AltBody = body.join(QStringLiteral("\r\n"));
    // Goes through the overload that takes content, which works out the type from the file name
    // again; the mimeType of the given attachment is not carried over.
    for (const Attachment& a : attachments)
        mail.AddAttachment(a.content, a.fileName);
    for (const QString& a : copyTo)
        mail.AddCC(a);
    for (const QString& a : replyTo)
        mail.AddReplyTo(a);
}

} // namespace

QByteArray BuildMessage(const Settings& s, const QString& to, const QString& subject, const QStringList& body,
                        const QList<Attachment>& attachments, const QStringList& copyTo, const QStringList& replyTo)
{
    TFscMail mail(s);
    compose(mail, to, subject, body, attachments, copyTo, replyTo);
    return mail.BuildMessage();
}

void Send(const Settings& s, const QString& to, const QString& subject, const QStringList& body,
          const QList<Attachment>& attachments, const QStringList& copyTo, const QStringList& replyTo)
{
    TFscMail mail(s);
    compose(mail, to, subject, body, attachments, copyTo, replyTo);
    mail.Send();
}

Settings ServerSettings(const QString& host, const QString& port, const QString& user, const QString& password, bool implicitTls,
                        const QString& caBundle)
{
    Settings s;
    s.host = host.trimmed();
    s.port = port.trimmed().isEmpty() ? (implicitTls ? 465 : 587) : port.trimmed().toInt();
    s.user = user.trimmed();
    // The password is the one login field left untrimmed, since blanks may belong to it.
    s.password = password;
    s.from = s.user;
    s.fromName = s.user;
    s.implicitTls = implicitTls;
    s.caBundle = caBundle;
    return s;
}

// The XML is renamed after the access key whatever its file is called, while the PDF keeps its own
// name. The XML is opened first; if that fails, the PDF is not touched.
QList<Attachment> DocumentAttachments(const QString& accessKey, const QString& xmlPath, const QString& pdfPath)
{
    QList<Attachment> out;
    for (const auto& [path, name, type] : {std::tuple{xmlPath, accessKey + QStringLiteral("-nfe.xml"), QStringLiteral("application/xml")},
                                           std::tuple{pdfPath, QFileInfo(pdfPath).fileName(), QStringLiteral("application/pdf")}}) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(("Arquivo do documento não encontrado: " + path).toStdString());
        out.append({name, f.readAll(), type});
    }
    return out;
}

} // namespace FscMail

#pragma once
// The mail of the electronic documents: the mail component (TFscMail) holds
// one message (recipients, copies, reply-to addresses, subject, a markup
// body with its plain-text alternative, attachments) and sends it through
// libcurl's SMTP, always over TLS with the server's certificate checked
// (implicit TLS on "smtps", STARTTLS required otherwise), the password
// given by the caller from the secret store. The document components send
// through the one linked to them (FscDFe::TFscDFe::SendMail).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace FscMail {

struct Settings {
    QString host;
    int port = 587;
    QString user, password;        // an empty user: no login
    QString from, fromName;
    bool implicitTls = false;      // true: the connection starts in TLS
    QString caBundle;              // empty: the system's authorities
    int timeoutSeconds = 60;
};

struct Attachment {
    QString fileName;
    QByteArray content;
    QString mimeType = QStringLiteral("application/octet-stream");
};

// The server of the settings' fields: an empty port is 465 with implicit
// TLS, 587 otherwise; the user is also the sender.
Settings ServerSettings(const QString& host, const QString& port, const QString& user, const QString& password, bool implicitTls,
                        const QString& caBundle);

// A plain address: one "@" with text before, a domain with a point after,
// and no blank, control character, comma, angle bracket or quote.
bool IsPlainAddress(const QString& address);

// The text with every markup tag ("<...>") removed: the plain alternative
// of a markup body.
QString StripMarkup(const QString& markup);

// The two files of an electronic document: its XML as "<key>-nfe.xml" and
// its printout's PDF; raises std::runtime_error naming a file that cannot
// be read.
QList<Attachment> DocumentAttachments(const QString& accessKey, const QString& xmlPath, const QString& pdfPath);

class TFscMail {
public:
    explicit TFscMail(Settings settings = {});
    ~TFscMail();
    TFscMail(const TFscMail&) = delete;
    TFscMail& operator=(const TFscMail&) = delete;

    Settings& settings() { return m_settings; }

    // The message: recipients, copies, reply-to addresses, subject, both
    // bodies and the attachments emptied.
    void Clear();
    void AddAddress(const QString& address) { m_to << address.trimmed(); }
    void AddCC(const QString& address) { m_cc << address.trimmed(); }
    void AddReplyTo(const QString& address) { m_replyTo << address.trimmed(); }
    QString Subject;
    // The markup body; the plain-text alternative beside it (alone in the
    // message when there is no markup body).
    QString Body, AltBody;
    void ClearAttachments() { m_attachments.clear(); }
    // A file by its path (raises std::runtime_error naming a file that
    // cannot be read), or content under a name; the type by the name's
    // extension.
    void AddAttachment(const QString& path);
    void AddAttachment(const QByteArray& content, const QString& name);

    const QStringList& Recipients() const { return m_to; }
    const QStringList& Copies() const { return m_cc; }
    const QStringList& ReplyTo() const { return m_replyTo; }
    const QList<Attachment>& Attachments() const { return m_attachments; }

    // The message as sent (MIME, base64 parts): multipart/mixed with, for a
    // markup body, a multipart/alternative of the plain text and the
    // markup, then the attachments.
    QByteArray BuildMessage() const;
    // Sends to the recipients and the copies; every address must be a plain
    // one. Raises std::runtime_error with the transport's message.
    void Send();

    // The components linked to this mail, told when it goes.
    void Link(const void* who, std::function<void()> cleared);
    void Unlink(const void* who);

private:
    Settings m_settings;
    QStringList m_to, m_cc, m_replyTo;
    QList<Attachment> m_attachments;
    std::vector<std::pair<const void*, std::function<void()>>> m_links;
};

// One plain-text message to one recipient through a mail of the settings
// (the copies in its "Cc", the reply-to addresses in its "Reply-To").
QByteArray BuildMessage(const Settings& s, const QString& to, const QString& subject, const QStringList& body,
                        const QList<Attachment>& attachments, const QStringList& copyTo = {},
                        const QStringList& replyTo = {});
void Send(const Settings& s, const QString& to, const QString& subject, const QStringList& body,
          const QList<Attachment>& attachments, const QStringList& copyTo = {}, const QStringList& replyTo = {});

} // namespace FscMail

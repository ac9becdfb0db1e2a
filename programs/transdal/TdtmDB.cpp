/*
 * Gives the transfer runs their settings, FTP access, schedule and log statements and callbacks to
 * the user interface. Each FTP method builds its own Curl handle, sets it up with prepare, adds
 * the options of its task and hands it to perform, which turns a failure into an exception.
 * Nothing of a connection is kept between calls. Status, progress and message calls go to
 * callbacks that may be left unset.
 */
#include "programs/transdal/TdtmDB.h"
#include "core/SystemTexts.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/IniFile.h"
#include "dfe/ssl/CurlTexts.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <memory>
#include <stdexcept>

namespace transdal {

namespace {

const QString kSection = QStringLiteral("datamovconfig");

size_t readFile(char* buffer, size_t size, size_t count, void* user)
{
    return static_cast<QFile*>(user)->read(buffer, qint64(size * count));
}

// A count other than the one offered makes libcurl stop with a write error, which perform throws.
size_t writeFile(char* buffer, size_t size, size_t count, void* user)
{
    return size_t(static_cast<QFile*>(user)->write(buffer, qint64(size * count)));
}

size_t writeBytes(char* buffer, size_t size, size_t count, void* user)
{
    static_cast<QByteArray*>(user)->append(buffer, qsizetype(size * count));
    return size * count;
}

// libcurl keeps only pointers to the quote list and the error buffer, so both live beside the
// handle and last until it is cleaned up. Pass it by reference: a copy would free the handle and
// the list twice.
struct Curl {
    CURL* h = curl_easy_init();
    curl_slist* quote = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    ~Curl()
    {
        curl_slist_free_all(quote);
        curl_easy_cleanup(h);
    }
};

QByteArray ftpUrl(const FtpSettings& s, const QString& remote)
{
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(s.host);
    url.setPort(s.port);
    // The path is taken as plain text and encoded by QUrl, so "a b.zip" becomes a%20b.zip. An
    // empty remote leaves just "/", the folder the login lands in, which ListarFtp and ApagarFtp
    // use.
    url.setPath(QLatin1Char('/') + remote);
    return url.toEncoded();
}

void prepare(Curl& c, const FtpSettings& s, const QString& remote)
{
    if (!c.h)
        throw std::runtime_error("libcurl indisponível");
    if (s.host.isEmpty())
        throw std::runtime_error("Servidor FTP não configurado.");
    // libcurl copies string options, so these temporaries may end with their statement. Buffers
    // and objects passed by pointer, such as c.error, are not copied and must outlive perform.
    curl_easy_setopt(c.h, CURLOPT_URL, ftpUrl(s, remote).constData());
    curl_easy_setopt(c.h, CURLOPT_USERNAME, s.user.toUtf8().constData());
    curl_easy_setopt(c.h, CURLOPT_PASSWORD, s.password.toUtf8().constData());
    curl_easy_setopt(c.h, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
    curl_easy_setopt(c.h, CURLOPT_FTP_USE_EPSV, 0L);
    curl_easy_setopt(c.h, CURLOPT_TRANSFERTEXT, 0L);
    // The asterisk turns off any proxy, including one set in the environment.
    curl_easy_setopt(c.h, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c.h, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c.h, CURLOPT_ERRORBUFFER, c.error);
    if (s.tls) {
        // Requires TLS for both the control and the data connection: a server that refuses it
        // makes the transfer fail instead of continuing in plain text.
        curl_easy_setopt(c.h, CURLOPT_USE_SSL, CURLUSESSL_ALL);
        curl_easy_setopt(c.h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c.h, CURLOPT_SSL_VERIFYHOST, 2L);
    }
}

void perform(Curl& c)
{
    const CURLcode rc = curl_easy_perform(c.h);
    if (rc != CURLE_OK) {
        // the suite's one wording of curl's failures; curl's own words to
        // the warning output beside it
        const std::string text = "Falha na transferência FTP: " + FscDFeSSL::CurlFailureText(int(rc));
        qWarning().noquote() << QString::fromStdString(text)
                             << QStringLiteral("(libcurl %1: %2)").arg(int(rc)).arg(QString::fromUtf8(c.error[0] ? c.error : curl_easy_strerror(rc)));
        throw std::runtime_error(text);
    }
}

} // namespace

// Keys missing from the ini take the defaults given here, so TLS is on unless ftptls is 0. The
// password comes from the caller and is not read from the ini. A codloj of 7 becomes "0007".
Settings Settings::read(const IniFile& ini, const QString& ftpPassword)
{
    Settings s;
    s.ownCode = QString::number(ini.readInt(kSection, QStringLiteral("codloj"), 0)).rightJustified(4, QLatin1Char('0'));
    s.copies = ini.readInt(kSection, QStringLiteral("qtdcopias"), 1);
    s.outputFolder = ini.readString(kSection, QStringLiteral("dirsaida")).trimmed();
    if (s.outputFolder.isEmpty())
        s.outputFolder = defaultOutputFolder();
    s.ftp.host = ini.readString(kSection, QStringLiteral("ftphost")).trimmed();
    s.ftp.user = ini.readString(kSection, QStringLiteral("ftpuser"));
    s.ftp.port = ini.readInt(kSection, QStringLiteral("ftpporta"), 21);
    s.ftp.tls = ini.readInt(kSection, QStringLiteral("ftptls"), 1) != 0;
    s.acceptUsers = ini.readInt(kSection, QStringLiteral("aceitausuarios"), 0) != 0;
    s.acceptAdministrators = ini.readInt(kSection, QStringLiteral("aceitaadministradores"), 0) != 0;
    s.ftp.password = ftpPassword;
    return s;
}

void Settings::takeChosenServer(const QString& branch)
{
    const QString b = branch.trimmed();
    if (b.isEmpty())
        return;
    bool number = false;
    const int n = b.toInt(&number);
    // Going through the number removes surplus zeros before padding: "3" gives "0003" and "00012"
    // gives "0012". Other text is padded as it stands, "A1" to "00A1", and a code longer than four
    // characters is not cut.
    ownCode = (number && n >= 0 ? QString::number(n) : b).rightJustified(4, QLatin1Char('0'));
}

// The older program put this folder at the root of the drive. Here the root
// is the superuser's: an ordinary user could not create it, so without
// dirsaida every export failed (and opening the export dialog as the
// superuser made a folder nobody else could write). Like every working
// file of the suite it stands under the data folder.
QString Settings::defaultOutputFolder()
{
    return QDir(apppaths::dataFolder()).filePath(QStringLiteral("transdal-arquivos"));
}

TdtmDB::TdtmDB(QSqlDatabase db, Settings settings) : m_db(db), m_settings(std::move(settings))
{
    // Has to run before the first easy handle is made, which holds here because each handle is
    // created inside a method of this object.
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

void TdtmDB::EnviarArquivo(const QString& localPath, const QString& remoteName) const
{
    if (!safeEntryName(remoteName))
        throw std::runtime_error("Nome de arquivo remoto inválido.");
    // Declared before the Curl handle and opened before any connection: libcurl reads through its
    // address until perform returns, and an unreadable file fails without contacting the server.
    QFile in(localPath);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível abrir %1: %2").arg(localPath, systemtexts::failureText(in.errorString())).toStdString());
    warnPlainFtp();
    Curl c;
    prepare(c, m_settings.ftp, remoteName);
    curl_easy_setopt(c.h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c.h, CURLOPT_READFUNCTION, readFile);
    curl_easy_setopt(c.h, CURLOPT_READDATA, &in);
    // With the size announced, an upload that delivers fewer bytes is reported as an error instead
    // of passing for complete.
    curl_easy_setopt(c.h, CURLOPT_INFILESIZE_LARGE, curl_off_t(in.size()));
    perform(c);
}

QStringList TdtmDB::ListarFtp() const
{
    warnPlainFtp();
    Curl c;
    prepare(c, m_settings.ftp, QString());
    QByteArray out;
    // Asks for bare names instead of a full listing, so each line is one name; trimming removes
    // the carriage return that ends it.
    curl_easy_setopt(c.h, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(c.h, CURLOPT_WRITEFUNCTION, writeBytes);
    curl_easy_setopt(c.h, CURLOPT_WRITEDATA, &out);
    perform(c);
    QStringList names;
    for (const QByteArray& line : out.split('\n')) {
        const QString n = QString::fromUtf8(line).trimmed();
        if (!n.isEmpty())
            names.append(n);
    }
    return names;
}

void TdtmDB::BaixarArquivo(const QString& remoteName, const QString& localPath) const
{
    if (!safeEntryName(remoteName))
        throw std::runtime_error("Nome de arquivo remoto inválido.");
    warnPlainFtp();
    // never through a link left in the download folder
    const int fd = ::open(QFile::encodeName(localPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    QFile out;
    // The local file is created or emptied before the transfer starts, so a failed download leaves
    // an empty or partial file behind.
    if (fd < 0 || !out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        const QString why = fd < 0 ? systemtexts::failureText(QString::fromLocal8Bit(strerror(errno))) : systemtexts::failureText(out.errorString());
        // QFile takes over the descriptor only when its open succeeds; otherwise it must be closed
        // here. The reason was read first because closing could overwrite it.
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2").arg(localPath, why).toStdString());
    }
    Curl c;
    prepare(c, m_settings.ftp, remoteName);
    curl_easy_setopt(c.h, CURLOPT_WRITEFUNCTION, writeFile);
    curl_easy_setopt(c.h, CURLOPT_WRITEDATA, &out);
    perform(c);
}

void TdtmDB::ApagarFtp(const QString& remoteName) const
{
    Curl c;
    prepare(c, m_settings.ftp, QString());
    // The deletion is a command sent on the control connection after the request for the login
    // folder, and CURLOPT_NOBODY keeps that request from transferring a listing.
    c.quote = curl_slist_append(c.quote, ("DELE " + remoteName.toUtf8()).constData());
    curl_easy_setopt(c.h, CURLOPT_POSTQUOTE, c.quote);
    curl_easy_setopt(c.h, CURLOPT_NOBODY, 1L);
    perform(c);
}

bool TdtmDB::AguardarArquivo(const QString& path, int timeoutMs)
{
    // Only the pauses count towards the limit. With timeoutMs 1200 the file is tried at 0, 500,
    // 1000 and 1500 ms; with 0 it is tried once.
    for (int waited = 0;; waited += 500) {
        QFile f(path);
        if (f.open(QIODevice::ReadWrite))
            return true;
        if (!f.exists() || waited >= timeoutMs)
            return false;
        QThread::msleep(500);
    }
}

QString TdtmDB::NomeFantasia(const QString& companyCode) const
{
    return db::scalar(m_db, QStringLiteral("SELECT Nomfan FROM Empresas WHERE Codemp = ?"), {companyCode}).toString();
}

void TdtmDB::ExcluirAgendamento(int idagd) const
{
    db::exec(m_db, QStringLiteral("DELETE FROM Agendamento WHERE idagd = ?"), {idagd});
}

void TdtmDB::MarcarConcluido(int idagd) const
{
    // -1 is the id of a record that was never saved, so a run without a schedule marks nothing.
    // The value 2 lets CarregarProximoAgendamento still pick recurrent rows.
    if (idagd != -1)
        db::exec(m_db, QStringLiteral("UPDATE Agendamento SET Concluido = 2 WHERE idagd = ?"), {idagd});
}

void TdtmDB::LogTransdal(const QString& operac) const
{
    // Longer text is cut to 50 characters.
    db::exec(m_db, QStringLiteral("INSERT INTO logTransdal(operac) VALUES(?)"), {operac.left(50)});
}

void TdtmDB::setStatus(const QString& text) const
{
    // The callback is optional and the text is dropped when none is set; the other forwarding
    // methods below follow the same rule.
    if (status)
        status(text);
}

void TdtmDB::advance(int step) const
{
    if (progress)
        progress(step);
}

void TdtmDB::writeError(const QString& user, const QString& message) const
{
    if (errorLog)
        errorLog(user, message);
}

void TdtmDB::notify(const QString& text) const
{
    if (notice)
        notice(text);
}

void TdtmDB::notify(const QString& portuguese, const QString& englishText) const
{
    notify(english ? englishText : portuguese);
}

void TdtmDB::setImportLabels(const QString& origin, const QString& destination, const QString& period) const
{
    if (importLabels)
        importLabels(origin, destination, period);
}

// Called before the connection is tried, so the log row is written even if the transfer then
// fails, and once for each upload, listing or download.
void TdtmDB::warnPlainFtp() const
{
    if (m_settings.ftp.tls)
        return;
    const QString text = QStringLiteral("Atenção: FTP sem criptografia (ftptls=0)");
    setStatus(text);
    LogTransdal(text);
}

} // namespace transdal

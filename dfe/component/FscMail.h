#pragma once
// The mail of the electronic documents: one message with its attachments
// sent through libcurl's SMTP, always over TLS with the server's
// certificate checked (implicit TLS on "smtps", STARTTLS required
// otherwise), the password given by the caller from the secret store.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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

// The two files of an electronic document: its XML as "<key>-nfe.xml" and
// its printout's PDF; raises std::runtime_error naming a file that cannot
// be read.
QList<Attachment> DocumentAttachments(const QString& accessKey, const QString& xmlPath, const QString& pdfPath);

// The message as sent (MIME, base64 parts), with the date given; the
// copy-to addresses in its "Cc" and the reply-to ones in its "Reply-To".
QByteArray BuildMessage(const Settings& s, const QString& to, const QString& subject, const QStringList& body,
                        const QList<Attachment>& attachments, const QStringList& copyTo = {},
                        const QStringList& replyTo = {});

// Sends to the recipient and the copy-to addresses; every address must be a
// plain one. Raises std::runtime_error with the transport's message.
void Send(const Settings& s, const QString& to, const QString& subject, const QStringList& body,
          const QList<Attachment>& attachments, const QStringList& copyTo = {}, const QStringList& replyTo = {});

} // namespace FscMail

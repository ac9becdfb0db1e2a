/*
 * Plays the manager's side of a file exchange on a thread of its own: it polls the request folder
 * with a two-millisecond pause, takes a finished request, records it, then writes a status file
 * and, depending on the mode, an answer. Requests and replies are Latin-1 text made of "key =
 * value" lines closed by a 999-999 record. The test thread steers it through atomics and through a
 * mutex that guards the recorded requests and the instalment text. Polling starts in the
 * constructor and ends when the destructor joins the thread.
 */
#include "devices/tef/tests/TefManagerPeer.h"

#include <QFile>

#include <chrono>

namespace {

// mid(10) skips a seven-character key plus " = ", so "001-000 = 42" yields "42"; a key of another
// length would be cut in the wrong place. The first match wins, and an absent key gives an empty
// string.
QString field(const QString& request, const QString& key)
{
    for (const QString& l : request.split(QStringLiteral("\r\n")))
        if (l.startsWith(key + QStringLiteral(" = ")))
            return l.mid(10);
    return {};
}

QString rec(const QString& key, const QString& value) { return key + QStringLiteral(" = ") + value + QStringLiteral("\r\n"); }

} // namespace

// m_thread is declared last in the class, so run() starts only once the folders, flags and mutex
// exist.
TefManagerPeer::TefManagerPeer(const QString& requestFolder, const QString& responseFolder)
    : m_req(requestFolder + u'/'), m_resp(responseFolder + u'/'), m_thread([this] { run(); })
{
}

TefManagerPeer::~TefManagerPeer()
{
    // Has to precede the join, which would otherwise wait for a loop that never ends.
    m_stop = true;
    m_thread.join();
}

QStringList TefManagerPeer::requests() const
{
    std::lock_guard g(m_mutex);
    return m_requests;
}

QStringList TefManagerPeer::kinds() const
{
    QStringList out;
    for (const QString& r : requests())
        out << field(r, QStringLiteral("000-000"));
    return out;
}

void TefManagerPeer::run()
{
    while (!m_stop) {
        QFile f(m_req + QStringLiteral("INTPOS.001"));
        if (m_mode != Mode::Silent && f.open(QIODevice::ReadOnly)) {
            const QString request = QString::fromLatin1(f.readAll());
            f.close();
            // Without its closing record the request may still be in the middle of being written,
            // so it stays for the next pass.
            if (request.contains(QStringLiteral("999-999"))) {
                const bool cnf = field(request, QStringLiteral("000-000")) == QStringLiteral("CNF");
                // An ignored CNF is neither removed nor recorded, so it is still taken if the flag
                // is cleared later.
                if (!(cnf && m_ignoreCnf)) {
                    QFile::remove(f.fileName());
                    {
                        // The lock ends before answer(), which takes the same non-recursive mutex
                        // and would deadlock.
                        std::lock_guard g(m_mutex);
                        m_requests << request;
                    }
                    answer(request);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void TefManagerPeer::write(const QString& name, const QString& text)
{
    const QString part = m_resp + name + QStringLiteral(".tmp");
    QFile f(part);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(text.toLatin1());
        f.close();
        // QFile::rename does not overwrite, so an earlier reply has to go first.
        QFile::remove(m_resp + name);
        QFile::rename(part, m_resp + name);
    }
}

void TefManagerPeer::answer(const QString& request)
{
    const QString kind = field(request, QStringLiteral("000-000"));
    write(QStringLiteral("INTPOS.STS"), rec(QStringLiteral("000-000"), kind) + rec(QStringLiteral("001-000"), field(request, QStringLiteral("001-000"))) +
                                            rec(QStringLiteral("999-999"), QStringLiteral("0")));
    // Read once, so a setMode() during the call cannot mix two behaviours in one answer.
    const Mode mode = m_mode;
    if (kind == QStringLiteral("CNF") || mode == Mode::AcknowledgeOnly)
        return;
    QString id = field(request, QStringLiteral("001-000"));
    if (mode == Mode::ForeignId)
        id = QStringLiteral("235959");
    QString instalments;
    {
        std::lock_guard g(m_mutex);
        instalments = m_instalments;
    }
    QString a = rec(QStringLiteral("000-000"), kind) + rec(QStringLiteral("001-000"), id) +
                rec(QStringLiteral("002-000"), field(request, QStringLiteral("002-000"))) +
                rec(QStringLiteral("003-000"), field(request, QStringLiteral("003-000")));
    if (mode == Mode::Refuse) {
        a += rec(QStringLiteral("009-000"), QStringLiteral("5")) + rec(QStringLiteral("030-000"), QStringLiteral("TRANSACAO NEGADA")) +
             rec(QStringLiteral("999-999"), QStringLiteral("0"));
        write(QStringLiteral("INTPOS.001"), a);
        return;
    }
    a += rec(QStringLiteral("009-000"), QStringLiteral("0")) + rec(QStringLiteral("010-000"), QStringLiteral("REDE")) +
         rec(QStringLiteral("010-004"), QStringLiteral("VISA")) + rec(QStringLiteral("012-000"), QStringLiteral("123456")) +
         rec(QStringLiteral("013-000"), QStringLiteral("AUT987")) + rec(QStringLiteral("015-000"), QStringLiteral("1912")) +
         rec(QStringLiteral("018-000"), instalments) + rec(QStringLiteral("027-000"), QStringLiteral("FINAL42")) +
         rec(QStringLiteral("740-000"), cardNumber());
    if (mode == Mode::TwoCopies) {
        a += rec(QStringLiteral("712-000"), QStringLiteral("2")) + rec(QStringLiteral("713-001"), QStringLiteral("\"VIA CLIENTE\"")) +
             rec(QStringLiteral("713-002"), QStringLiteral("\"    \"")) + rec(QStringLiteral("714-000"), QStringLiteral("1")) +
             rec(QStringLiteral("715-001"), QStringLiteral("\"VIA LOJA\""));
    } else {
        a += rec(QStringLiteral("028-000"), QStringLiteral("3")) + rec(QStringLiteral("029-001"), QStringLiteral("\"COMPROVANTE TEF\"")) +
             rec(QStringLiteral("029-002"), QStringLiteral("\"CARTAO ") + cardNumber() + QStringLiteral("\"")) +
             rec(QStringLiteral("029-003"), QStringLiteral("\"VALOR ") + field(request, QStringLiteral("003-000")) + QStringLiteral("\""));
    }
    a += rec(QStringLiteral("030-000"), QStringLiteral("Transacao OK!")) + rec(QStringLiteral("999-999"), QStringLiteral("0"));
    write(QStringLiteral("INTPOS.001"), a);
}

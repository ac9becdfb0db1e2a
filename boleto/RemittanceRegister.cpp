/*
 * Holds the whole register in memory while the object lives: the constructor takes the lock and
 * loads the file, Last answers from memory, Record rewrites the file and the destructor frees the
 * lock. Call Last and Record on the same object, so that the check and the write happen under one
 * lock.
 */
#include "boleto/RemittanceRegister.h"

#include "boleto/BoletoError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace boleto {

RemittanceRegister::RemittanceRegister(const QString& path)
    : m_path(path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Diretório inválido:\r\n%1").arg(folder));
    m_lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    // A lock file older than a minute may be taken over as stale, so keep the object for less than
    // that.
    m_lock->setStaleLockTime(60000);
    if (!m_lock->tryLock(15000))
        throw Error(QStringLiteral("Numeração de remessas em uso por outro programa: %1").arg(path));
    // Read after locking, so the entries include what the previous holder wrote.
    m_entries = Read(path);
}

RemittanceRegister::~RemittanceRegister()
{
    m_lock->unlock();
}

QMap<QString, int64_t> RemittanceRegister::Read(const QString& path)
{
    QMap<QString, int64_t> entries;
    QFile f(path);
    if (!f.exists())
        return entries;
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler a numeração de remessas: %1").arg(path));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // Split at the last "=", so a key may contain one: "a=b=7" gives key "a=b" and number 7.
        // Lines without a key or without "=" are skipped.
        const qsizetype eq = line.lastIndexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        bool ok = false;
        const qlonglong n = line.mid(eq + 1).toLongLong(&ok);
        if (!ok)
            throw Error(QStringLiteral("Numeração de remessas ilegível: %1").arg(path));
        entries.insert(line.left(eq), n);
    }
    return entries;
}

int64_t RemittanceRegister::Last(const QString& key) const
{
    return m_entries.value(key, 0);
}

void RemittanceRegister::Record(const QString& key, int64_t number)
{
    m_entries.insert(key, number);
    QByteArray out;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        out += (it.key() + QLatin1Char('=') + QString::number(it.value()) + QLatin1Char('\n')).toUtf8();
    // QSaveFile replaces the old file only at commit, so a failed write leaves the previous
    // numbers in place.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
        throw Error(QStringLiteral("Não foi possível gravar a numeração de remessas: %1").arg(m_path));
}

int64_t RemittanceRegister::Peek(const QString& path, const QString& key)
{
    // A snapshot: another program may record a higher number right after.
    return Read(path).value(key, 0);
}

} // namespace boleto

#include "core/IniFile.h"

#include <QFile>
#include <QStringDecoder>

QString IniFile::norm(const QString& section, const QString& key)
{
    return section.trimmed().toLower() + QLatin1Char('\x1f') + key.trimmed().toLower();
}

bool IniFile::load(const QString& path)
{
    m_values.clear();
    m_path = path;
    m_loaded = false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QString section;
    const auto lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            section = line.mid(1, end < 0 ? -1 : end - 1).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString k = norm(section, line.left(eq));
        if (!m_values.contains(k))   // the first occurrence wins, as on Windows
            m_values.insert(k, line.mid(eq + 1).trimmed());
    }
    m_loaded = true;
    return true;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return m_values.contains(norm(section, key));
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    auto it = m_values.constFind(norm(section, key));
    return it == m_values.constEnd() ? def : *it;
}

int IniFile::readInt(const QString& section, const QString& key, int def) const
{
    auto it = m_values.constFind(norm(section, key));
    if (it == m_values.constEnd())
        return def;
    bool ok = false;
    const int v = it->trimmed().toInt(&ok);
    return ok ? v : def;
}

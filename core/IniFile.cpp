#include "core/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <stdexcept>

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

namespace {

// The section a line opens (without the brackets), or a null text.
QString sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype end = t.indexOf(QLatin1Char(']'));
    return t.mid(1, end < 0 ? -1 : end - 1).trimmed();
}

// The key a line sets (empty for comments, blank lines and sections).
QString keyOf(const QString& line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')) || t.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    return eq <= 0 ? QString() : t.left(eq).trimmed();
}

} // namespace

bool IniFile::write(const QString& path, const QList<Entry>& entries)
{
    for (const Entry& e : entries)
        if (e.value.contains(QLatin1Char('\n')) || e.value.contains(QLatin1Char('\r')))
            throw std::invalid_argument("an ini value holds a line break: " + (e.section + QLatin1Char('/') + e.key).toStdString());

    QString text;
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    {
        QFile f(path);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly))
                return false;
            const QByteArray bytes = f.readAll();
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            text = utf8.decode(bytes);
            if (utf8.hasError())
                text = QString::fromLatin1(bytes);
            permissions = f.permissions();
        }
    }
    const QString eol = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = text.split(QLatin1Char('\n'));
    // a final line break leaves an empty last piece
    const bool endsWithBreak = !lines.isEmpty() && lines.last().isEmpty();
    if (endsWithBreak)
        lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);

    for (const Entry& e : entries) {
        QString section;
        qsizetype lastOfSection = -1;   // the last non-blank line of the section
        bool found = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString s = sectionOf(lines.at(i));
            if (!s.isNull()) {
                section = s;
                if (section.compare(e.section, Qt::CaseInsensitive) == 0 && lastOfSection < 0)
                    lastOfSection = i;
                continue;
            }
            if (section.compare(e.section, Qt::CaseInsensitive) != 0)
                continue;
            if (!lines.at(i).trimmed().isEmpty())
                lastOfSection = i;
            if (keyOf(lines.at(i)).compare(e.key, Qt::CaseInsensitive) == 0) {
                const qsizetype eq = lines.at(i).indexOf(QLatin1Char('='));
                lines[i] = lines.at(i).left(eq + 1) + e.value;
                found = true;
                break;
            }
        }
        if (found)
            continue;
        const QString line = e.key + QLatin1Char('=') + e.value;
        if (lastOfSection >= 0) {
            lines.insert(lastOfSection + 1, line);
        } else {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QString();
            lines << QLatin1Char('[') + e.section + QLatin1Char(']') << line;
        }
    }

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.setPermissions(permissions);
    out.write((lines.join(eol) + eol).toUtf8());
    return out.commit();
}

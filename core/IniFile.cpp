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

struct IniLine {
    QByteArray body;   // without its line end
    QByteArray end;    // "\r\n", "\n" or nothing (the last line)
};

QString sectionOf(const QByteArray& body, bool latin1)
{
    const QString t = (latin1 ? QString::fromLatin1(body) : QString::fromUtf8(body)).trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    return t.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

QString keyOf(const QByteArray& body, bool latin1)
{
    const QString t = (latin1 ? QString::fromLatin1(body) : QString::fromUtf8(body)).trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')) || t.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    return eq <= 0 ? QString() : t.left(eq).trimmed();
}

} // namespace

void WriteIniValues(const QString& path, const QList<IniEdit>& edits)
{
    // a line break in a value would write lines of its own into the file
    for (const IniEdit& e : edits)
        for (const QString& part : {e.section, e.key, e.value})
            if (part.contains(QLatin1Char('\n')) || part.contains(QLatin1Char('\r')))
                throw std::invalid_argument("an ini value holds a line break: " + (e.section + QLatin1Char('/') + e.key).toStdString());
    QByteArray text;
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    {
        QFile f(path);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read " + path.toStdString());
            text = f.readAll();
            permissions = f.permissions();
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(text);
    Q_UNUSED(decoded);
    const bool latin1 = utf8.hasError();
    const QByteArray newline = text.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    auto encode = [&](const QString& s) { return latin1 ? s.toLatin1() : s.toUtf8(); };

    QList<IniLine> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype nl = text.indexOf('\n', start);
        const qsizetype stop = nl < 0 ? text.size() : nl;
        QByteArray body = text.mid(start, stop - start);
        QByteArray end = nl < 0 ? QByteArray() : QByteArray("\n");
        if (body.endsWith('\r')) {
            body.chop(1);
            end.prepend('\r');
        }
        lines.append({body, end});
        start = nl < 0 ? text.size() : nl + 1;
    }

    for (const IniEdit& e : edits) {
        // the section's lines: from its header to the next header
        qsizetype header = -1;
        qsizetype sectionEnd = lines.size();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString s = sectionOf(lines.at(i).body, latin1);
            if (s.isEmpty())
                continue;
            if (header >= 0) {
                sectionEnd = i;
                break;
            }
            if (s.compare(e.section.trimmed(), Qt::CaseInsensitive) == 0)
                header = i;
        }
        qsizetype found = -1;
        if (header >= 0)
            for (qsizetype i = header + 1; i < sectionEnd; ++i)
                if (keyOf(lines.at(i).body, latin1).compare(e.key.trimmed(), Qt::CaseInsensitive) == 0) {
                    found = i;
                    break;
                }
        if (e.remove) {
            if (found >= 0)
                lines.removeAt(found);
            continue;
        }
        if (found >= 0) {
            // the key as the file writes it, up to its "="
            QByteArray& body = lines[found].body;
            body = body.left(body.indexOf('=') + 1) + encode(e.value);
            continue;
        }
        const QByteArray entry = encode(e.key) + '=' + encode(e.value);
        if (!lines.isEmpty() && lines.last().end.isEmpty() && !lines.last().body.isEmpty())
            lines.last().end = newline;
        if (header < 0) {
            if (!lines.isEmpty() && !lines.last().body.trimmed().isEmpty())
                lines.append({QByteArray(), newline});
            lines.append({'[' + encode(e.section) + ']', newline});
            lines.append({entry, newline});
            continue;
        }
        // after the section's last line that is not blank
        qsizetype at = sectionEnd;
        while (at > header + 1 && lines.at(at - 1).body.trimmed().isEmpty())
            --at;
        if (at > 0 && lines.at(at - 1).end.isEmpty())
            lines[at - 1].end = newline;
        lines.insert(at, {entry, newline});
    }

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString());
    out.setPermissions(permissions);
    for (const IniLine& l : std::as_const(lines)) {
        out.write(l.body);
        out.write(l.end);
    }
    if (!out.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}

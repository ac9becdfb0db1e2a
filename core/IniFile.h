#pragma once
// A Windows-style ini file read as the suite's programs expect: section and
// key names match without regard to case, values are raw text (no escapes,
// no lists), ";" and "#" start comment lines. UTF-8, or Latin-1 when the file
// is not valid UTF-8 (files written by older Windows tools).

#include <QHash>
#include <QList>
#include <QString>

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& path) { load(path); }

    // Reads the file; false when it does not exist or cannot be read.
    bool load(const QString& path);
    bool loaded() const { return m_loaded; }
    QString path() const { return m_path; }

    bool contains(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
    // A value that is missing or not an integer gives the default.
    int readInt(const QString& section, const QString& key, int def) const;

    // One key to write: its section, name and value.
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    // Writes the keys into the file at path, keeping every other line as it
    // stands: a key already there gets its first occurrence's value
    // replaced, a missing key goes at the end of its section, a missing
    // section at the end of the file. The file is written in UTF-8 through a
    // temporary file (its permissions kept), so a failed write leaves the old
    // file whole; a value holding a line break is refused. False when the
    // file cannot be written.
    static bool write(const QString& path, const QList<Entry>& entries);

private:
    static QString norm(const QString& section, const QString& key);
    QHash<QString, QString> m_values;
    QString m_path;
    bool m_loaded = false;
};

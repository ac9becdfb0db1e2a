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

private:
    static QString norm(const QString& section, const QString& key);
    QHash<QString, QString> m_values;
    QString m_path;
    bool m_loaded = false;
};

// Changes keys of an ini file in place, keeping every other byte (comments,
// order, line ends, the file's encoding and permissions): a key found in its
// section (the first occurrence, matched without regard to case) gets the new
// value after its "=" (the key written as the file has it) or, with remove,
// loses its line; a key not found is added at the end
// of its section, a section not found at the end of the file. The file is
// created when missing. Throws std::runtime_error when it cannot be written,
// std::invalid_argument (the file untouched) when a section, key or value
// holds a line break.
struct IniEdit {
    QString section;
    QString key;
    QString value;
    bool remove = false;
};
void WriteIniValues(const QString& path, const QList<IniEdit>& edits);

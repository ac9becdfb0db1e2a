#pragma once
// An INI text held in memory: sections of key=value lines, section and key
// names compared without regard to case, values raw (no escapes), lines
// beginning with ";" or "#" ignored. Keeps the order of sections and keys.

#include <string>
#include <vector>

namespace FscDFe {

class TIniDoc {
public:
    void SetText(const std::string& text);
    void SetLines(const std::vector<std::string>& lines);
    std::string Text() const;
    void Clear() { m_sections.clear(); }

    bool SectionExists(const std::string& section) const;
    std::vector<std::string> Keys(const std::string& section) const;
    bool KeyExists(const std::string& section, const std::string& key) const;
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def = {}) const;
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    void WriteInteger(const std::string& section, const std::string& key, int value);
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    void WriteBool(const std::string& section, const std::string& key, bool value);

    static std::string Upper(const std::string& text);

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
    };
    const Section* find(const std::string& section) const;
    std::vector<Section> m_sections;
};

} // namespace FscDFe

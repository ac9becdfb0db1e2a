#include "dfe/component/FscIniDoc.h"
#include "dfe/xml/fscAuxiliar.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace FscDFe {

std::string TIniDoc::Upper(const std::string& text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}

void TIniDoc::SetText(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    SetLines(lines);
}

void TIniDoc::SetLines(const std::vector<std::string>& lines)
{
    m_sections.clear();
    Section* current = nullptr;
    for (const std::string& raw : lines) {
        std::string line = fscAuxiliar::Trim(raw);
        if (line.size() >= 3 && static_cast<unsigned char>(line[0]) == 0xEF) // a byte-order mark
            line = fscAuxiliar::Trim(line.substr(3));
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            const std::string name = fscAuxiliar::Trim(line.substr(1, line.size() - 2));
            auto it = std::find_if(m_sections.begin(), m_sections.end(),
                                   [&](const Section& s) { return Upper(s.name) == Upper(name); });
            if (it == m_sections.end()) {
                m_sections.push_back(Section{name, {}});
                current = &m_sections.back();
            } else {
                current = &*it;
            }
            continue;
        }
        const size_t eq = line.find('=');
        if (!current || eq == std::string::npos)
            continue;
        const std::string key = fscAuxiliar::Trim(line.substr(0, eq));
        const std::string value = fscAuxiliar::Trim(line.substr(eq + 1));
        auto it = std::find_if(current->values.begin(), current->values.end(),
                               [&](const auto& kv) { return Upper(kv.first) == Upper(key); });
        if (it == current->values.end())
            current->values.emplace_back(key, value);
        else
            it->second = value;
    }
}

std::string TIniDoc::Text() const
{
    std::string out;
    for (const Section& s : m_sections) {
        out += "[" + s.name + "]\n";
        for (const auto& [k, v] : s.values)
            out += k + "=" + v + "\n";
        out += "\n";
    }
    return out;
}

const TIniDoc::Section* TIniDoc::find(const std::string& section) const
{
    const std::string u = Upper(section);
    for (const Section& s : m_sections)
        if (Upper(s.name) == u)
            return &s;
    return nullptr;
}

bool TIniDoc::SectionExists(const std::string& section) const
{
    return find(section) != nullptr;
}

std::vector<std::string> TIniDoc::Keys(const std::string& section) const
{
    std::vector<std::string> out;
    if (const Section* s = find(section))
        for (const auto& kv : s->values)
            out.push_back(kv.first);
    return out;
}

bool TIniDoc::KeyExists(const std::string& section, const std::string& key) const
{
    const Section* s = find(section);
    if (!s)
        return false;
    const std::string u = Upper(key);
    return std::any_of(s->values.begin(), s->values.end(), [&](const auto& kv) { return Upper(kv.first) == u; });
}

std::string TIniDoc::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    const Section* s = find(section);
    if (!s)
        return def;
    const std::string u = Upper(key);
    for (const auto& kv : s->values)
        if (Upper(kv.first) == u)
            return kv.second;
    return def;
}

void TIniDoc::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    const std::string us = Upper(section);
    auto it = std::find_if(m_sections.begin(), m_sections.end(), [&](const Section& s) { return Upper(s.name) == us; });
    if (it == m_sections.end()) {
        m_sections.push_back(Section{section, {}});
        it = m_sections.end() - 1;
    }
    const std::string uk = Upper(key);
    for (auto& kv : it->values)
        if (Upper(kv.first) == uk) {
            kv.second = value;
            return;
        }
    it->values.emplace_back(key, value);
}

int TIniDoc::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    const std::string v = ReadString(section, key);
    if (v.empty())
        return def;
    try {
        size_t pos = 0;
        const int n = std::stoi(v, &pos);
        return pos == v.size() ? n : def;
    } catch (...) {
        return def;
    }
}

void TIniDoc::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

bool TIniDoc::ReadBool(const std::string& section, const std::string& key, bool def) const
{
    const std::string v = ReadString(section, key);
    if (v.empty())
        return def;
    return v != "0";
}

void TIniDoc::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

} // namespace FscDFe

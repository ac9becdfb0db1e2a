#pragma once
// The canonical form of an element as the writer of its document made it,
// and what the writer knows of it: whether a Signature start tag can stand
// in it. Only the writer fills it (Assign); everyone else reads it.

#include <string>
#include <utility>

namespace dfe {

// A string of room for `n` characters that a text of this thread let go
// (empty, and of no room, when none is kept), and the room of a text let
// go, kept for the next: a note's texts are written in the room of the
// last note's.
std::string TakeSpareText(size_t n);
void KeepSpareText(std::string&& text);

class CanonicalText {
public:
    CanonicalText() = default;
    CanonicalText(const CanonicalText&) = default;
    CanonicalText(CanonicalText&&) = default;
    CanonicalText& operator=(const CanonicalText&) = default;
    CanonicalText& operator=(CanonicalText&&) = default;
    ~CanonicalText() { KeepSpareText(std::move(m_text)); }

    const std::string& str() const { return m_text; }
    operator const std::string&() const { return m_text; }
    bool empty() const { return m_text.empty(); }
    size_t size() const { return m_text.size(); }

    // True only when the writer wrote every tag of the text and none of
    // them is a Signature (then "<Signature" stands nowhere in it).
    bool WithoutSignature() const { return m_withoutSignature; }

    void Assign(std::string text, bool withoutSignature)
    {
        m_text = std::move(text);
        m_withoutSignature = withoutSignature;
    }
    void Clear()
    {
        m_text.clear();
        m_withoutSignature = false;
    }

    friend bool operator==(const CanonicalText& a, const std::string& b) { return a.m_text == b; }

private:
    std::string m_text;
    bool m_withoutSignature = false;
};

} // namespace dfe

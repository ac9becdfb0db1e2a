// What a text box takes: control characters found (line breaks allowed only
// in a box of several lines) and values cut to a width never inside a
// character.

#include "core/TextInput.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(TextInput, ControlCharactersAreFoundLineBreaksOnlyWhereAllowed)
{
    struct Case {
        QString text;
        int single;   // the code found in a box of one line
        int multi;    // in a box of several lines
    };
    const Case cases[] = {
        {u"JOSÉ DA SILVA, Nº 10 – ÁGUA"_s, -1, -1},
        {u"ab"_s + QChar(u'\0') + u"cd"_s, 0, 0},
        {u"a\tb"_s, 9, 9},
        {u"linha 1\nlinha 2"_s, 10, -1},
        {u"linha 1\r\nlinha 2"_s, 13, -1},
        {u"fim\x1b"_s, 27, 27},
        {u"x\x7f"_s, 127, 127},
        {u"próxima"_s + QChar(0x85) + u"linha"_s, 0x85, 0x85},
        {u"€ ½ ção"_s, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(textinput::firstControlCharacter(c.text, false), c.single);
        EXPECT_EQ(textinput::firstControlCharacter(c.text, true), c.multi);
    }
}

TEST(TextInput, ACutNeverSplitsACharacter)
{
    const QString decomposed = u"Joa"_s + QChar(0x0303) + u"o"_s;   // "João" with a combining tilde
    const QString emoji = u"a"_s + QString::fromUcs4(U"\U0001F600") + u"b"_s;
    struct Case {
        QString text;
        int width;
        QString cut;
    };
    const Case cases[] = {
        {u"ABCDEF"_s, 3, u"ABC"_s},
        {u"AÇÃO"_s, 2, u"AÇ"_s},
        {u"CURTO"_s, 10, u"CURTO"_s},
        {u"SEM LIMITE"_s, 0, u"SEM LIMITE"_s},
        {decomposed, 3, u"Jo"_s},          // the "a" keeps its tilde, so both go
        {decomposed, 4, u"Joa"_s + QChar(0x0303)},
        {emoji, 2, u"a"_s},                // half a surrogate pair never stays
        {emoji, 3, u"a"_s + QString::fromUcs4(U"\U0001F600")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + std::to_string(c.width));
        EXPECT_EQ(textinput::cut(c.text, c.width), c.cut);
    }
}

} // namespace

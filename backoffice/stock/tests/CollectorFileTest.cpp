// The collector's text file: whatever line end the collector writes gives
// one code a line, and a byte no code holds (a control, a tab inside a code,
// bytes that are not UTF-8, a character that prints nothing) refuses the
// file naming its line.

#include "backoffice/stock/CollectorFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

TEST(CollectorFile, LinesEndAtCrLfOrCrAndControlCharactersAreRefused)
{
    QTemporaryDir dir;
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList codes;
        const char* refusal;
    } cases[] = {
        {"CR LF", "789100\r\n789200\r\n", {u"789100"_s, u"789200"_s}, nullptr},
        {"LF", "789100\n789200", {u"789100"_s, u"789200"_s}, nullptr},
        {"CR only", "789100\r789200\r789300", {u"789100"_s, u"789200"_s, u"789300"_s}, nullptr},
        {"mixed, blanks and empty lines", " 789100\t\r\r\n\n789200 \r", {u"789100"_s, u"789200"_s}, nullptr},
        {"a NUL inside a code", QByteArray("789100\r\n7892") + '\0' + QByteArray("00\r\n"), {}, "LINHA 2 "},
        {"a control character", "789100\n789\x1b" "200\n", {}, "LINHA 2 "},
        {"DEL after CR lines", "1\r2\r3\x7f\r", {}, "LINHA 3 "},
        {"a code too long", "123456789012345678901\n", {}, "LINHA 1 "},
        {"a TAB inside a code", "789100\n7891\t00\n", {}, "LINHA 2 DO ARQUIVO"},
        {"the C1 control U+0085", "789100\n789200\n7893\xc2\x85" "00\n", {}, "LINHA 3 DO ARQUIVO"},
        {"the C1 control U+009B", "\xc2\x9b" "789100\n", {}, "LINHA 1 DO ARQUIVO"},
        {"a byte that is not UTF-8", "789100\r\n7892\xe7" "00\r\n", {}, "LINHA 2 DO ARQUIVO"},
        {"a sequence cut short", "789100\n789200\xc3", {}, "LINHA 2 DO ARQUIVO"},
        {"accented text is still text", "CAFÉ01\n", {u"CAFÉ01"_s}, nullptr},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(u"coletor.txt"_s);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        if (!c.refusal) {
            EXPECT_EQ(collector::ReadFile(path), c.codes) << c.what;
            continue;
        }
        try {
            collector::ReadFile(path);
            ADD_FAILURE() << c.what << ": read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

// A character that prints nothing inside a code would make the operator look
// for a code that seems to be in the catalogue: the line is refused, naming
// the character. Around the code, blanks of any width are no part of it.
TEST(CollectorFile, ACodeWithACharacterThatPrintsNothingIsRefusedNamingItsLine)
{
    QTemporaryDir dir;
    const struct {
        const char* what;
        QString text;
        QStringList codes;
        QString refusal;
    } cases[] = {
        {"zero-width space", u"789100\n7891\u200B00\n"_s, {}, u"LINHA 2 DO ARQUIVO %1 INVÁLIDA: CARACTERE INVISÍVEL (U+200B)"_s},
        {"byte-order mark inside", u"789100\n789200\n7891\uFEFF00\n"_s, {}, u"LINHA 3 DO ARQUIVO %1 INVÁLIDA: CARACTERE INVISÍVEL (U+FEFF)"_s},
        {"non-breaking space", u"7891\u00A000\n"_s, {}, u"LINHA 1 DO ARQUIVO %1 INVÁLIDA: CARACTERE INVISÍVEL (U+00A0)"_s},
        {"line separator", u"789100\n78\u2028" "9100\n"_s, {}, u"LINHA 2 DO ARQUIVO %1 INVÁLIDA: CARACTERE INVISÍVEL (U+2028)"_s},
        {"right-to-left override", u"\u202E789100\n"_s, {}, u"LINHA 1 DO ARQUIVO %1 INVÁLIDA: CARACTERE INVISÍVEL (U+202E)"_s},
        {"a tag character beyond the basic plane", u"7891\U000E0041" "00\n"_s, {}, u"LINHA 1 DO ARQUIVO %1 INVÁLIDA: CARACTERE INVISÍVEL (U+E0041)"_s},
        {"byte-order mark opening the file", u"\uFEFF789100\r\n789200\r\n"_s, {u"789100"_s, u"789200"_s}, {}},
        {"non-breaking spaces around the code", u"\u00A0789100\u00A0\n"_s, {u"789100"_s}, {}},
        {"a blank inside a code is a character of it", u"ABC 01\n"_s, {u"ABC 01"_s}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(u"coletor.txt"_s);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text.toUtf8());
        f.close();
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(collector::ReadFile(path), c.codes);
            continue;
        }
        try {
            collector::ReadFile(path);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(c.refusal.arg(path))) << e.what();
        }
    }
}

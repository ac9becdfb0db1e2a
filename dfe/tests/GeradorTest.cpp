// The typed field writer: formats, occurrence, size alerts, escaping, groups
// and the TXT side.

#include "dfe/xml/XmlDocument.h"
#include "dfe/xml/fscGerador.h"
#include "dfe/xml/fscLayoutTXT.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace fscGerador;

namespace {
Money money(const char* s) { return dfe::Decimal::parse(s)->toMoney(); }

// A decimal field's kind, sizes, occurrence and value, as the writer takes them.
struct DecimalCase {
    TXmlFieldType type;
    int min, max, occ;
    const char* value;
};
} // namespace

TEST(FieldWriter, NumericFormatsAndOccurrence)
{
    struct Case {
        TXmlFieldType type;
        int min, max, occ;
        FieldValue value;
        const char* xml;
    };
    const Case cases[] = {
        {xfDecimal2, 1, 15, 0, Money(), ""},
        {xfDecimal2, 1, 15, 1, Money(), "<v>0.00</v>"},
        {xfDecimal2, 1, 15, 1, money("1234.565"), "<v>1234.57</v>"},
        {xfDecimal3, 1, 15, 1, money("0.5"), "<v>0.500</v>"},
        {xfDecimal4, 1, 15, 1, money("18"), "<v>18.0000</v>"},
        {xfDecimal10, 0, 21, 1, *dfe::Decimal::parse("1.23456789012"), "<v>1.2345678901</v>"},
        {xfDecimal10, 0, 21, 1, *dfe::Decimal::parse("-0.00000000005"), "<v>-0.0000000001</v>"},
        {xfDecimal2, 1, 15, 1, "abc", "<v>0.00</v>"},
        {xfInteger, 3, 3, 1, 0, "<v>000</v>"},
        {xfInteger, 1, 9, 0, 0, ""},
        {xfInteger, 2, 2, 1, "04", "<v>04</v>"},
        {xfInteger, 1, 9, 1, "x12", "<v>0</v>"},
        {xfNumericText, 6, 6, 1, "123", "<v>000123</v>"},
        {xfDate, 10, 10, 1, dfe::DateTime(2024, 2, 9), "<v>2024-02-09</v>"},
        {xfDate, 10, 10, 0, dfe::DateTime(), ""},
        {xfDateTime, 19, 19, 1, dfe::DateTime(2024, 2, 9, 7, 5, 3), "<v>2024-02-09T07:05:03</v>"},
        {xfTime, 8, 8, 1, dfe::DateTime(1899, 12, 30, 7, 5, 3), "<v>07:05:03</v>"},
        {xfDateCompact, 8, 8, 1, dfe::DateTime(2024, 2, 9), "<v>20240209</v>"},
        {xfTimeCompact, 6, 6, 1, dfe::DateTime(1899, 12, 30, 7, 5, 3), "<v>070503</v>"},
        {xfDateBR, 10, 10, 1, dfe::DateTime(2024, 2, 9), "<v>09/02/2024</v>"},
        {xfBoolean, 4, 5, 1, true, "<v>true</v>"},
        {xfRawText, 1, 10, 1, "  a  ", "<v>a</v>"},
        {xfText, 1, 10, 1, "  a  ", "<v>a</v>"},
    };
    for (const auto& c : cases) {
        TGerador g;
        g.WriteField(c.type, "X01", "v", c.min, c.max, c.occ, c.value, "desc");
        EXPECT_EQ(g.ArquivoFormatoXML(), c.xml) << "type " << int(c.type) << " value " << c.value.asText();
        EXPECT_TRUE(g.ListaDeAlertas.empty()) << g.AlertText();
    }
}

// The writer's text is kept in a string longer than the text: what is read
// is the text alone, between writes and after them, past the room reserved
// and when the text is written into itself.
TEST(FieldWriter, TextReadBetweenWrites)
{
    TGerador g;
    g.ReserveXml(16);
    std::string expected;
    for (int i = 0; i < 300; ++i) {
        const std::string value = std::string(size_t(i % 37), 'x') + std::to_string(i);
        g.WriteGroup("g");
        g.WriteField(xfText, "", "v", 1, 60, 1, value);
        g.WriteGroup("/g");
        expected += "<g><v>" + value + "</v></g>";
        if (i % 7 == 0) {
            ASSERT_EQ(g.ArquivoFormatoXML(), expected) << i;
            ASSERT_EQ(g.XmlSize(), expected.size());
        }
    }
    EXPECT_EQ(g.ArquivoFormatoXML(), expected);
    EXPECT_EQ(g.XmlView(), expected);
    EXPECT_EQ(g.ArquivoFormatoXML().find('\0'), std::string::npos);

    // the text written into itself, twice over
    g.WriteText(g.ArquivoFormatoXML());
    g.WriteText(g.ArquivoFormatoXML());
    EXPECT_EQ(g.ArquivoFormatoXML(), expected + expected + expected + expected);

    g.ClearXml();
    EXPECT_EQ(g.ArquivoFormatoXML(), "");
    g.WriteField(xfText, "", "a", 1, 9, 1, "b");
    EXPECT_EQ(g.ArquivoFormatoXML(), "<a>b</a>");
}

// A writer's text, and a canonical text, let go in a thread leave their
// room to the next ones: the next writer's text is its own alone, whatever
// the last one left there; room too small or too large is not kept.
TEST(FieldWriter, NextTextWrittenInTheRoomOfTheLast)
{
    // what the tests before left kept, let go
    while (dfe::TakeSpareText(16).capacity() >= 16) {
    }
    const std::string longText(6000, 'a');
    const char* room = nullptr;
    {
        TGerador first;
        first.ReserveXml(8192);
        first.WriteField(xfText, "X01", "v", 1, 9000, 1, longText);
        EXPECT_EQ(first.ArquivoFormatoXML(), "<v>" + longText + "</v>");
        room = first.ArquivoFormatoXML().data();
    }
    for (int k = 0; k < 3; ++k) {
        TGerador next;
        next.ReserveXml(4096 + 1000 * size_t(k));
        next.WriteField(xfText, "X01", "w", 1, 10, 1, "b" + std::to_string(k));
        EXPECT_EQ(next.ArquivoFormatoXML(), "<w>b" + std::to_string(k) + "</w>");
        EXPECT_EQ(next.ArquivoFormatoXML().data(), room) << k;
    }
    {
        dfe::CanonicalText canonical;
        canonical.Assign(std::string(3000, 'c'), true);
    }
    // the smallest room kept that holds what is asked, emptied
    std::string taken = dfe::TakeSpareText(2000);
    EXPECT_TRUE(taken.empty());
    EXPECT_GE(taken.capacity(), 2000u);
    EXPECT_LT(taken.capacity(), 8000u);
    // the writer's room, larger, is still kept
    EXPECT_GE(dfe::TakeSpareText(8000).capacity(), 8000u);
    EXPECT_LT(dfe::TakeSpareText(8000).capacity(), 8000u);
    dfe::KeepSpareText(std::string(512 * 1024, 'x'));
    EXPECT_LT(dfe::TakeSpareText(400 * 1024).capacity(), 400u * 1024);
}

TEST(FieldWriter, DecimalSeparatorAndSuppressedDecimals)
{
    TGerador g;
    g.Opcoes.DecimalChar = ',';
    g.WriteField(xfDecimal2, "", "v", 1, 15, 1, money("12.5"));
    EXPECT_EQ(g.ArquivoFormatoXML(), "<v>12,50</v>");

    TGerador s;
    s.Opcoes.SuprimirDecimais = true;
    s.WriteField(xfDecimal2, "", "a", 1, 15, 1, money("12"));
    s.WriteField(xfDecimal2, "", "b", 1, 15, 1, money("12.5"));
    EXPECT_EQ(s.ArquivoFormatoXML(), "<a>12</a><b>12.50</b>");
    // Without the widening by one, five characters exceed a maximum of 4.
    s.WriteField(xfDecimal2, "", "c", 1, 4, 1, money("12.5"));
    ASSERT_EQ(s.ListaDeAlertas.size(), 1u);
    EXPECT_NE(s.ListaDeAlertas[0].find("Tamanho maior que o máximo permitido [12.5]"), std::string::npos);
}

// The decimal field of an amount writes, alerts and keeps the canonical
// form exactly as the generic field of the same value, whatever the options.
TEST(FieldWriter, DecimalFieldIsTheGenericFieldOfItsValue)
{
    const DecimalCase cases[] = {
        {xfDecimal2, 1, 15, 0, "0"},        {xfDecimal2, 1, 15, 1, "0"},       {xfDecimal2, 1, 15, 0, "12.345"},
        {xfDecimal2, 1, 15, 1, "-3.5"},     {xfDecimal2, 1, 4, 1, "12.5"},     {xfDecimal2, 1, 3, 0, "0"},
        {xfDecimal2, 4, 15, 1, "1.25"},     {xfDecimal2, 0, 0, 0, "0"},        {xfDecimal4, 1, 7, 1, "18"},
        {xfDecimal3, 1, 12, 1, "0.0005"},   {xfDecimal10, 0, 21, 1, "1.2345"}, {xfDecimal10, 11, 21, 1, "7"},
        {xfDecimal2, 1, 15, 1, "99999999999.99"},
    };
    const auto options = [](int k, TGerador& g) {
        if (k == 1)
            g.Opcoes.DecimalChar = ',';
        else if (k == 2)
            g.Opcoes.SuprimirDecimais = true;
        else if (k == 3)
            g.Opcoes.IdentarXML = true;
        else if (k == 4)
            g.Opcoes.SomenteValidar = true;
        else if (k == 5)
            g.Opcoes.DecimalChar = '<';
    };
    for (const auto& c : cases) {
        for (int k = 0; k <= 5; ++k) {
            const dfe::Decimal value = dfe::Decimal(money(c.value).raw(), 4);
            TGerador generic, decimal;
            options(k, generic);
            options(k, decimal);
            generic.WriteField(c.type, "X01", "v", c.min, c.max, c.occ, value, "desc");
            decimal.WriteDecimalField(c.type, "X01", "v", c.min, c.max, c.occ, value, "desc");
            EXPECT_EQ(decimal.ArquivoFormatoXML(), generic.ArquivoFormatoXML()) << c.value << " options " << k;
            EXPECT_EQ(decimal.AlertText(), generic.AlertText()) << c.value << " options " << k;
            EXPECT_EQ(decimal.WrittenCanonical(), generic.WrittenCanonical()) << c.value << " options " << k;
        }
    }
}

TEST(FieldWriter, EmptyMandatoryAndSizeAlerts)
{
    TGerador g;
    g.WriteField(xfText, "C03", "xNome", 1, 60, 1, "", "Razão Social");
    EXPECT_EQ(g.ArquivoFormatoXML(), "<xNome/>");
    ASSERT_EQ(g.ListaDeAlertas.size(), 1u);
    EXPECT_EQ(g.ListaDeAlertas[0], "TAG: ID:C03/xNome(Razão Social) - Nenhum valor informado.");

    TGerador z;
    z.WriteField(xfText, "E17", "IE", 0, 14, 1, "");
    EXPECT_EQ(z.ArquivoFormatoXML(), "<IE/>");
    EXPECT_TRUE(z.ListaDeAlertas.empty());
    z.Opcoes.TagVaziaNoFormatoResumido = false;
    z.WriteField(xfText, "E17", "IE", 0, 14, 1, "", "", true, "a=\"1\"");
    EXPECT_EQ(z.ArquivoFormatoXML(), "<IE/><IE a=\"1\"></IE>");

    TGerador l;
    const std::string longText(61, 'x');
    l.WriteField(xfText, "B04", "natOp", 1, 60, 1, longText, "Natureza");
    EXPECT_EQ(l.ArquivoFormatoXML(), "<natOp>" + longText + "</natOp>");
    ASSERT_EQ(l.ListaDeAlertas.size(), 1u);
    EXPECT_NE(l.ListaDeAlertas[0].find("Tamanho maior que o máximo permitido [" + longText + "]."), std::string::npos);

    TGerador s;
    s.WriteField(xfText, "B03", "cNF", 8, 8, 1, "123");
    ASSERT_EQ(s.ListaDeAlertas.size(), 1u);
    EXPECT_NE(s.ListaDeAlertas[0].find("Tamanho menor que o mínimo permitido [123]"), std::string::npos);

    // Sizes count characters, not bytes.
    TGerador u;
    u.Opcoes.RetirarAcentos = false;
    u.WriteField(xfText, "", "t", 1, 4, 1, "ação");
    EXPECT_TRUE(u.ListaDeAlertas.empty()) << u.AlertText();
}

// A whole number written through WriteIntegerField is what WriteField
// writes of it, at once or through the generic path (negative, too long,
// an optional zero, indented or check-only output); an optional date left
// unset is left out, with the alert of its zero date's size when it has one.
TEST(FieldWriter, IntegerAndUnsetDateFieldsAsTheGenericPathWritesThem)
{
    struct IntegerCase {
        int min, max, occ;
        long long value;
        const char* xml;
        size_t alerts;
    };
    const IntegerCase integers[] = {
        {2, 2, 1, 35, "<v>35</v>", 0},         {3, 3, 1, 7, "<v>007</v>", 0},
        {1, 9, 1, 0, "<v>0</v>", 0},           {1, 9, 0, 0, "", 0},
        {8, 8, 0, 0, "", 0},                   {1, 3, 1, 12345, "<v>12345</v>", 1},
        {1, 9, 1, -5, "<v>-5</v>", 0},         {4, 4, 0, 1058, "<v>1058</v>", 0},
        {1, 18, 1, 999999999999999999LL, "<v>999999999999999999</v>", 0},
    };
    for (const auto& c : integers) {
        for (int k = 0; k <= 2; ++k) {
            TGerador generic, integer;
            for (TGerador* g : {&generic, &integer}) {
                g->Opcoes.IdentarXML = k == 1;
                g->Opcoes.SomenteValidar = k == 2;
            }
            generic.WriteField(xfInteger, "X01", "v", c.min, c.max, c.occ, c.value, "desc");
            integer.WriteIntegerField("X01", "v", c.min, c.max, c.occ, c.value, "desc");
            EXPECT_EQ(integer.ArquivoFormatoXML(), generic.ArquivoFormatoXML()) << c.value << " options " << k;
            EXPECT_EQ(integer.AlertText(), generic.AlertText()) << c.value << " options " << k;
            EXPECT_EQ(integer.ListaDeAlertas.size(), c.alerts) << c.value << " options " << k;
            if (k == 0) {
                EXPECT_EQ(integer.ArquivoFormatoXML(), c.xml) << c.value;
            }
        }
    }

    struct DateCase {
        TXmlFieldType type;
        int min, max;
        const char* alert;   // nullptr: none
    };
    const DateCase dates[] = {
        {xfDate, 10, 10, nullptr},
        {xfDate, 1, 8, "Tamanho maior que o máximo permitido"},
        {xfDateCompact, 8, 8, nullptr},
        {xfDateCompact, 10, 10, "Tamanho menor que o mínimo permitido"},
        {xfDateBR, 10, 10, nullptr},
        {xfDateBR, 11, 12, "Tamanho menor que o mínimo permitido"},
    };
    for (const auto& c : dates) {
        for (const bool indent : {false, true}) {
            TGerador g;
            g.Opcoes.IdentarXML = indent;
            g.WriteField(c.type, "X02", "d", c.min, c.max, 0, dfe::DateTime(), "desc");
            EXPECT_EQ(g.ArquivoFormatoXML(), "") << int(c.type) << " " << c.max;
            if (!c.alert) {
                EXPECT_TRUE(g.ListaDeAlertas.empty()) << g.AlertText();
            } else {
                ASSERT_EQ(g.ListaDeAlertas.size(), 1u) << int(c.type) << " " << c.max;
                EXPECT_NE(g.ListaDeAlertas[0].find(c.alert), std::string::npos) << g.ListaDeAlertas[0];
            }
        }
    }
}

// A text or decimal field of a name known when the program is built
// (KnownTag) is what the same field of the name as text writes: the
// element, every alert and the path they quote, one after the other in the
// same text, under plain, indented and check-only output.
TEST(FieldWriter, KnownTagFieldsAsTheNamedOnesWriteThem)
{
    constexpr const FieldTagText& shortTag = KnownTag<"v">;
    constexpr const FieldTagText& longTag = KnownTag<"vICMSMonoDifr">;
    EXPECT_EQ(shortTag.openSize(), 3u);
    EXPECT_EQ(shortTag.closeSize(), 4u);
    EXPECT_EQ(longTag.openSize(), 15u);
    EXPECT_EQ(shortTag.name(), "v");
    EXPECT_EQ(longTag.name(), "vICMSMonoDifr");
    EXPECT_EQ(std::string_view(longTag.close, longTag.closeSize()), "</vICMSMonoDifr>");

    struct TextCase {
        int min, max, occ;
        const char* value;
    };
    const TextCase texts[] = {
        {1, 60, 1, "100"},
        {1, 60, 1, "  padded  "},
        {1, 60, 1, "fifteen chars.."},
        {1, 60, 1, "sixteen chars..."},
        {1, 60, 1, "seventeen chars.."},
        {1, 120, 1, "A description of a product longer than thirty-two bytes"},
        {1, 60, 1, "two  blanks"},
        {1, 60, 1, "a text of more than sixteen with two  blanks"},
        {1, 60, 1, "R&D <x>"},
        {1, 60, 1, "Água de coco"},
        {1, 60, 1, "tab\there"},
        {1, 60, 0, ""},
        {1, 60, 1, ""},
        {3, 60, 1, "ab"},
        {1, 4, 1, "abcdef"},
        {1, 40, 1, "abcdefghijklmnopqrstuvwxyz abcdefghijklmnop"},
        {0, 14, 1, "SEM GTIN"},
    };
    const DecimalCase decimals[] = {
        {xfDecimal2, 1, 15, 1, "99.80"},  {xfDecimal2, 1, 15, 0, "0"},      {xfDecimal2, 1, 15, 1, "0"},
        {xfDecimal4, 0, 15, 1, "2"},      {xfDecimal10, 0, 21, 1, "4.99"}, {xfDecimal2, 1, 15, 1, "-3.5"},
        {xfDecimal2, 1, 3, 1, "12345.6"}, {xfDecimal2, 6, 15, 1, "1.5"},   {xfDecimal3, 1, 1, 0, "0"},
    };
    // digits fields of the CFOP's sizes, and an optional one
    struct DigitsCase {
        int min, max, occ;
        const char* value;
    };
    const DigitsCase digits[] = {
        {4, 4, 1, "5102"}, {4, 4, 1, "51A2"}, {4, 4, 1, ""}, {4, 4, 1, "510"}, {4, 4, 1, "51020"}, {4, 4, 0, ""},
    };
    // the fields written under a rule (KnownField, or one made here of the
    // case's sizes) as well: several rounds, so that the text grows past
    // the room it was given more than once
    constexpr const FieldRule& rule = KnownField<"cProd", "I02", 1, 60, 1, "Código do produto">;
    EXPECT_EQ(rule.tag.name(), "cProd");
    EXPECT_EQ(rule.identifier, "I02");
    EXPECT_EQ(rule.description, "Código do produto");
    EXPECT_EQ(rule.minSize, 1);
    EXPECT_EQ(rule.maxSize, 60);
    EXPECT_EQ(rule.occurrence, 1);
    constexpr int kRounds = 8;
    for (int k = 0; k <= 2; ++k) {
        for (const bool longName : {false, true}) {
            const FieldTagText& tag = longName ? longTag : shortTag;
            TGerador named, known, ruled;
            for (TGerador* g : {&named, &known, &ruled}) {
                g->Opcoes.IdentarXML = k == 1;
                g->Opcoes.SomenteValidar = k == 2;
                g->WriteGroup<"det">("H01");
            }
            for (int round = 0; round < kRounds; ++round) {
                for (const auto& c : texts) {
                    named.WriteTextField("X01", tag.name(), c.min, c.max, c.occ, c.value, "desc");
                    known.WriteTextField("X01", tag, c.min, c.max, c.occ, c.value, "desc");
                    ruled.WriteTextField(FieldRule{tag, "X01", "desc", c.min, c.max, c.occ}, c.value);
                }
                for (const auto& c : decimals) {
                    const dfe::Decimal value = *dfe::Decimal::parse(c.value);
                    named.WriteDecimalField(c.type, "X02", tag.name(), c.min, c.max, c.occ, value, "desc");
                    known.WriteDecimalField(c.type, "X02", tag, c.min, c.max, c.occ, value, "desc");
                    ruled.WriteDecimalField(c.type, FieldRule{tag, "X02", "desc", c.min, c.max, c.occ}, value);
                }
                // a digits field has no form of a known tag alone: by its name, or by its rule
                for (const auto& c : digits)
                    for (TGerador* g : {&named, &known})
                        g->WriteDigitsField("X03", tag.name(), c.min, c.max, c.occ, c.value, "desc");
                for (const auto& c : digits)
                    ruled.WriteDigitsField(FieldRule{tag, "X03", "desc", c.min, c.max, c.occ}, c.value);
            }
            for (const TGerador* g : {&known, &ruled}) {
                EXPECT_EQ(g->ArquivoFormatoXML(), named.ArquivoFormatoXML()) << "options " << k << " " << tag.name();
                EXPECT_EQ(g->AlertText(), named.AlertText()) << "options " << k << " " << tag.name();
                EXPECT_EQ(g->WrittenCanonical(), named.WrittenCanonical()) << "options " << k;
            }
            EXPECT_EQ(ruled.ListaDeAlertas.size(), 12u * kRounds) << ruled.AlertText();
            if (k == 0 && !longName) {
                const std::string& xml = ruled.ArquivoFormatoXML();
                EXPECT_EQ(xml.rfind("<det><v>100</v><v>padded</v><v>fifteen chars..</v><v>sixteen chars...</v>", 0), 0u)
                    << xml;
                EXPECT_NE(xml.find("<v>99.80</v><v>0.00</v><v>2.0000</v><v>4.9900000000</v>"), std::string::npos)
                    << xml;
                EXPECT_NE(xml.find("<v>5102</v><v>51A2</v><v/><v>510</v><v>51020</v>"), std::string::npos) << xml;
            }
        }
    }
}

TEST(FieldWriter, DigitsAreCheckedAtOnce)
{
    TGerador g;
    g.WriteField(xfDigits, "I08", "CFOP", 4, 4, 1, "51A2", "CFOP");
    EXPECT_EQ(g.ArquivoFormatoXML(), "<CFOP>51A2</CFOP>");
    ASSERT_EQ(g.ListaDeAlertas.size(), 1u);
    EXPECT_NE(g.ListaDeAlertas[0].find("Conteúdo inválido"), std::string::npos);
    TGerador e;
    e.WriteField(xfDigits, "I08", "CFOP", 4, 4, 0, "", "CFOP");
    EXPECT_EQ(e.ArquivoFormatoXML(), "");
    EXPECT_EQ(e.ListaDeAlertas.size(), 1u);
}

TEST(FieldWriter, TextIsCleanedAndEscaped)
{
    TGerador g;
    g.WriteField(xfText, "", "t", 1, 500, 1, "Peças & <acessórios>  \"novos\"\r\nlinha 'dois'");
    EXPECT_EQ(g.ArquivoFormatoXML(),
              "<t>Pecas &amp; &lt;acessorios&gt; &quot;novos&quot;;linha &#39;dois&#39;</t>");

    TGerador keep;
    keep.Opcoes.RetirarAcentos = false;
    keep.Opcoes.RetirarEspacos = false;
    keep.WriteField(xfText, "", "t", 1, 500, 1, "São  Paulo");
    EXPECT_EQ(keep.ArquivoFormatoXML(), "<t>São  Paulo</t>");
}

// Long texts are read in blocks: what needs cleaning is found wherever it
// stands, in a block, across two or in the bytes after the last one.
TEST(FieldWriter, LongTextIsCleanedWhereverTheCharacterStands)
{
    struct Case {
        const char* given;
        const char* written;
    };
    const Case cases[] = {
        {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}, {"'", "&#39;"},
        {"  ", " "},    {"\xC3\xA9", "e"},
    };
    for (const Case& c : cases) {
        // at 14 and 30 a doubled blank stands across two blocks of sixteen
        for (size_t at : {size_t(0), size_t(14), size_t(15), size_t(16), size_t(17), size_t(30), size_t(31), size_t(32),
                          size_t(38)}) {
            const std::string before(at, 'a'), after(39 - at, 'b');
            TGerador g;
            g.BeginCanonical();
            g.WriteField(xfText, "", "t", 1, 500, 1, "x" + before + c.given + after + "x");
            EXPECT_EQ(g.ArquivoFormatoXML(), "<t>x" + before + c.written + after + "x</t>") << c.given << " at " << at;
        }
    }
    // a short text is read where it is written: its doubled blanks too, up
    // to its last byte and in a text of one block
    for (const char* given : {"a  b", "ab  c", "a b  c", "abcdefghijkl  m", "abcdefghijklm  n"}) {
        TGerador g;
        g.WriteField(xfText, "", "t", 1, 500, 1, given);
        std::string written = given;
        written.erase(written.find("  "), 1);
        EXPECT_EQ(g.ArquivoFormatoXML(), "<t>" + written + "</t>") << given;
    }
    TGerador plain;
    plain.BeginCanonical();
    const std::string text = "PRODUTO DE TESTE COM UMA DESCRICAO LONGA 0123456789";
    plain.WriteField(xfText, "", "t", 1, 500, 1, text);
    EXPECT_EQ(plain.ArquivoFormatoXML(), "<t>" + text + "</t>");
    EXPECT_TRUE(plain.WrittenCanonical());
}

TEST(FieldWriter, NoValueCanBreakTheDocument)
{
    const char* hostile[] = {
        "]]><evil/><![CDATA[",
        "</t><injected>1</injected><t>",
        "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>&e;",
        "control \x01\x08\x0b chars",
        "bad utf8 \xff\xfe end",
    };
    for (bool accents : {true, false}) {
        for (const char* v : hostile) {
            TGerador g;
            g.Opcoes.RetirarAcentos = accents;
            g.WriteGroup("doc");
            g.WriteField(xfText, "", "t", 1, 500, 1, v);
            g.WriteGroup("/doc");
            std::string err;
            EXPECT_TRUE(dfe::XmlDocument::IsWellFormed(g.ArquivoFormatoXML(), &err)) << g.ArquivoFormatoXML() << " " << err;
            const auto doc = dfe::XmlDocument::Parse(g.ArquivoFormatoXML());
            EXPECT_EQ(dfe::xmlnode::children(doc.root()).size(), 1u) << g.ArquivoFormatoXML();
        }
    }
}

TEST(FieldWriter, GroupsPathIndentationAndAlertFormat)
{
    TGerador g;
    g.Opcoes.IdentarXML = true;
    g.Opcoes.TamanhoIdentacao = 2;
    g.WriteGroup("pag", "YA01");
    g.WriteGroup("detPag", "YA01a");
    g.WriteField(xfText, "YA02", "tPag", 2, 2, 1, "1", "Forma");
    EXPECT_NE(g.ListaDeAlertas.back().find("TAG:<pag><detPag> ID:YA02/tPag(Forma)"), std::string::npos);
    g.WriteGroup("/detPag");
    EXPECT_EQ(g.ElementPath(), "<pag>");
    g.WriteGroup("/pag");
    EXPECT_EQ(g.ElementPath(), "");
    EXPECT_EQ(g.ArquivoFormatoXML(),
              "<pag>\r\n  <detPag>\r\n    <tPag>1</tPag>\r\n  </detPag>\r\n</pag>\r\n");
    EXPECT_EQ(g.Opcoes.NestingLevel, 0);

    TGerador d;
    d.WriteGroup("det nItem=\"1\"", "H01");
    d.WriteGroup("prod", "I01");
    d.WriteGroup("detExport", "I50");
    EXPECT_EQ(d.ElementPath(), "<det nItem=\"1\"><prod><detExport>");
    // Any closing tag whose name starts with "det" cuts the path before the first "<det".
    d.WriteGroup("/detExport");
    EXPECT_EQ(d.ElementPath(), "");

    TGerador c;
    c.Opcoes.FormatoAlerta = "[%ID%] %TAG% %MSG% (%DESCRICAO%) em %TAGNIVEL%";
    c.PathIgnoreList = "|NFe xmlns|";
    c.WriteGroup("NFe xmlns=\"x\"");
    c.WriteGroup("ide", "B01");
    c.AddAlert("B02", "cUF", "Conteúdo inválido", "  Estado ");
    c.AddAlert("B02", "cUF", "  ", "ignored");
    ASSERT_EQ(c.ListaDeAlertas.size(), 1u);
    EXPECT_EQ(c.ListaDeAlertas[0], "[B02] cUF Conteúdo inválido (Estado) em <ide>");
}

TEST(FieldWriter, PathHoldsAcrossManyGroupsAndVeryLongTags)
{
    // thousands of groups opened and closed, and tags longer than all of
    // them together, before the path is read; groups of one letter, more
    // of them than the writer records before it makes the path
    TGerador g;
    g.WriteGroup("NFe");
    for (int i = 0; i < 2000; ++i) {
        g.WriteGroup("grupo" + std::to_string(i));
        g.WriteGroup("/grupo" + std::to_string(i));
    }
    for (int i = 0; i < 700; ++i) {
        g.WriteGroup<"b">();
        g.WriteGroup<"/b">();
    }
    const std::string longTag = "longo" + std::string(9000, 'x');
    g.WriteGroup(longTag);
    g.WriteGroup("item");
    EXPECT_EQ(g.ElementPath(), "<NFe><" + longTag + "><item>");
    g.WriteGroup("/item");
    g.WriteGroup("/" + longTag);
    EXPECT_EQ(g.ElementPath(), "<NFe>");
    g.WriteField(xfText, "X", "t", 2, 2, 1, "abc");
    ASSERT_EQ(g.ListaDeAlertas.size(), 1u);
    EXPECT_EQ(g.ListaDeAlertas[0].rfind("TAG:<NFe> ID:X/t", 0), 0u) << g.ListaDeAlertas[0];
}

TEST(FieldWriter, ValidateOnlyRecordsAlertsButWritesNoFields)
{
    TGerador g;
    g.Opcoes.SomenteValidar = true;
    g.WriteGroup("a");
    g.WriteField(xfText, "X", "t", 1, 2, 1, "abc");
    g.WriteGroup("/a");
    EXPECT_EQ(g.ArquivoFormatoXML(), "<a></a>");
    EXPECT_EQ(g.ListaDeAlertas.size(), 1u);
}

TEST(FieldWriter, CnpjOrCpf)
{
    TGerador cpf;
    cpf.WriteCNPJCPF("C02", "C02a", "529.982.247-25");
    EXPECT_EQ(cpf.ArquivoFormatoXML(), "<CPF>52998224725</CPF>");
    EXPECT_TRUE(cpf.ListaDeAlertas.empty()) << cpf.AlertText();

    TGerador padded;
    padded.WriteCNPJCPF("C02", "C02a", "1222333000181");
    EXPECT_EQ(padded.ArquivoFormatoXML(), "<CNPJ>01222333000181</CNPJ>");

    // A CPF with an extra digit is not made a zero-padded CNPJ, a number too
    // long is not cut, and a short one is not padded when the caller says
    // not to: none of them is written, each is refused with an alert.
    struct Refused { const char* number; bool zeroPad; };
    for (const Refused& r : {Refused{"529982247250", true}, Refused{"112223330001810", true},
                             Refused{"123456789012", false}, Refused{"1222333000181", false},
                             Refused{"5299822472", false}}) {
        TGerador g;
        g.WriteCNPJCPF("C02", "C02a", r.number, true, r.zeroPad);
        EXPECT_EQ(g.ArquivoFormatoXML(), "") << r.number;
        ASSERT_EQ(g.ListaDeAlertas.size(), 1u) << r.number;
        EXPECT_NE(g.ListaDeAlertas[0].find("ID:C02-C02a/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido"), std::string::npos)
            << g.AlertText();
    }

    TGerador bad;
    bad.WriteCNPJCPF("C02", "C02a", "11222333000182");
    EXPECT_EQ(bad.ListaDeAlertas.size(), 1u);

    TGerador optional;
    optional.WriteCNPJCPF("E02", "E03", "", false, true);
    EXPECT_EQ(optional.ArquivoFormatoXML(), "");
    EXPECT_TRUE(optional.ListaDeAlertas.empty());

    TGerador cnpj;
    cnpj.WriteCNPJ("#82", "", 1058, false);
    EXPECT_EQ(cnpj.ArquivoFormatoXML(), "");
    EXPECT_FALSE(cnpj.ListaDeAlertas.empty());
    TGerador abroad;
    abroad.WriteCNPJ("#82", "123", 249, true);
    EXPECT_EQ(abroad.ArquivoFormatoXML(), "<CNPJ/>");

    // Dots, slashes, dashes and blanks are the punctuation of a typed
    // number; anything else refuses it in both writers, naming the party.
    for (const char* typed : {"11.222.333/0001-81", " 11 222 333 0001 81 "}) {
        TGerador g;
        g.WriteCNPJ("#82", typed, 1058, true, "do responsável técnico", "4.00");
        EXPECT_EQ(g.ArquivoFormatoXML(), "<CNPJ>11222333000181</CNPJ>") << typed;
        EXPECT_TRUE(g.ListaDeAlertas.empty()) << g.AlertText();
    }
    for (const char* typed : {"ÁÉ11222333000181", "11222333\t000181", "11_222_333_0001_81", "11222333000181\xC2\xA0"}) {
        for (const bool either : {true, false}) {
            TGerador g;
            if (either)
                g.WriteCNPJCPF("E02", "E03", typed, true, true, "do destinatário", "4.00");
            else
                g.WriteCNPJ("#82", typed, 1058, true, "do responsável técnico", "4.00");
            EXPECT_EQ(g.ArquivoFormatoXML(), "") << typed;
            ASSERT_EQ(g.ListaDeAlertas.size(), 1u) << typed;
            EXPECT_NE(g.ListaDeAlertas[0].find(std::string(either ? "CNPJ do destinatário \"" : "CNPJ do responsável técnico \"")
                                               + typed),
                      std::string::npos)
                << g.AlertText();
        }
    }
}

TEST(FieldWriter, TxtRenderingFromTheTemplates)
{
    TGerador g;
    g.LayoutArquivoTXT = fscNFeW::LayoutTXTLines("4.00");
    g.WriteGroup("ide", "B01");
    g.WriteField(xfInteger, "B02", "cUF", 2, 2, 1, 35);
    g.WriteField(xfText, "B04", "natOp", 1, 60, 1, "VENDA");
    g.WriteGroup("/ide");
    // Written after the group closed: no placeholder is filled.
    g.WriteField(xfText, "X", "mod", 1, 2, 1, "55");
    g.WriteGroup("emit", "C01");
    g.WriteCNPJCPF("C02", "C02a", "11222333000181");
    g.WriteGroup("/emit");
    g.FinishTXT("NFe123");
    const std::string& t = g.ArquivoFormatoTXT;
    EXPECT_NE(t.find("A|4.00|NFe123\r\n"), std::string::npos) << t;
    EXPECT_NE(t.find("B|35||VENDA|||||||||||||||||||\r\n"), std::string::npos) << t;
    EXPECT_NE(t.find("C02|11222333000181\r\n"), std::string::npos) << t;
    // Selected records none of whose fields were filled are dropped.
    EXPECT_EQ(t.find("C02a|"), std::string::npos) << t;
    EXPECT_EQ(t.find("\xC2\xA8"), std::string::npos);
}

// A group named when the program is built writes what the same group named
// at run time writes, under every option that reads the name: the text, the
// level, the path an alert quotes, the TXT records and the canonical flag.
TEST(FieldWriter, GroupKnownWhenBuiltWritesAsTheNamedOne)
{
    struct Options {
        const char* what;
        bool indent;
        bool txt;
        const char* indentIgnore;
    };
    const std::vector<Options> options = {
        {"plain", false, false, ""},
        {"indented", true, false, ""},
        {"indented, a name left at its level", true, false, "|prod|"},
        {"plain, a name left at its level", false, false, "|prod|"},
        {"with TXT", false, true, ""},
    };
    struct Written {
        std::string xml, txt, pathInside, alert;
        int level = 0;
        bool canonical = false;
    };
    const auto write = [](const Options& o, bool known) {
        TGerador g;
        g.Opcoes.IdentarXML = o.indent;
        g.IndentIgnoreList = o.indentIgnore;
        if (o.txt)
            g.LayoutArquivoTXT = fscNFeW::LayoutTXTLines("4.00");
        g.BeginCanonical();
        if (known) g.WriteGroup<"ide">("B01"); else g.WriteGroup("ide", "B01");
        g.WriteField(xfInteger, "B02", "cUF", 2, 2, 1, 35);
        if (known) g.WriteGroup<"prod">("I01"); else g.WriteGroup("prod", "I01");
        if (known) g.WriteGroup<"x.y-2">({}, false); else g.WriteGroup("x.y-2", {}, false);
        if (known) g.WriteGroup<"/x.y-2">({}, false); else g.WriteGroup("/x.y-2", {}, false);
        // tags put together by the caller: a name and an attribute of
        // digits, under sixteen characters and over, as a block and as text
        for (const char* n : {"3", "12345"}) {
            const std::string start = std::string("det nItem=\"") + n + "\"";
            GroupTagBlock block;
            block.size = start.size() + 2;
            std::memcpy(block.text, ("<" + start + ">").c_str(), block.size);
            GroupTagBlock end;
            end.size = 6;
            std::memcpy(end.text, "</det>", end.size);
            if (known) g.WriteGroupTag(block, "H01"); else g.WriteGroup(start, "H01");
            if (known) g.WriteGroupTag("<" + start + ">", "H01"); else g.WriteGroup(start, "H01");
            if (known) g.WriteGroupTag("</det>"); else g.WriteGroup("/det");
            if (known) g.WriteGroupTag(end); else g.WriteGroup("/det");
        }
        Written w;
        w.pathInside = g.ElementPath();
        g.WriteField(xfText, "I02", "cProd", 2, 60, 1, "1", "Código");
        w.alert = g.ListaDeAlertas.empty() ? std::string() : g.ListaDeAlertas.back();
        if (known) g.WriteGroup<"/prod">(); else g.WriteGroup("/prod");
        if (known) g.WriteGroup<"/ide">(); else g.WriteGroup("/ide");
        g.FinishTXT("NFe1");
        w.xml = g.ArquivoFormatoXML();
        w.txt = g.ArquivoFormatoTXT;
        w.level = g.Opcoes.NestingLevel;
        w.canonical = g.WrittenCanonical();
        return w;
    };
    for (const Options& o : options) {
        const Written named = write(o, false), known = write(o, true);
        EXPECT_EQ(known.xml, named.xml) << o.what;
        EXPECT_EQ(known.txt, named.txt) << o.what;
        EXPECT_EQ(known.pathInside, named.pathInside) << o.what;
        EXPECT_EQ(known.alert, named.alert) << o.what;
        EXPECT_EQ(known.level, named.level) << o.what;
        EXPECT_EQ(known.canonical, named.canonical) << o.what;
        EXPECT_EQ(known.pathInside, "<ide><prod>") << o.what;
        EXPECT_NE(known.alert.find("TAG:<ide><prod> ID:I02/cProd"), std::string::npos) << o.what << ": " << known.alert;
    }
    EXPECT_EQ(write(options[0], true).xml,
              "<ide><cUF>35</cUF><prod><x.y-2></x.y-2>"
              "<det nItem=\"3\"><det nItem=\"3\"></det></det><det nItem=\"12345\"><det nItem=\"12345\"></det></det>"
              "<cProd>1</cProd></prod></ide>");
    EXPECT_TRUE(write(options[0], true).canonical);
    EXPECT_FALSE(write(options[1], true).canonical);
    EXPECT_FALSE(write(options[4], true).txt.empty());
}

TEST(LayoutTable, VersionsAndRecordCounts)
{
    auto templates = [](const char* v) {
        int n = 0;
        for (const auto& l : fscNFeW::LayoutTXTLines(v))
            if (!l.empty())
                ++n;
        return n;
    };
    EXPECT_EQ(templates("1.10"), 87);
    EXPECT_EQ(templates("2.00"), 105);
    EXPECT_EQ(templates("3.10"), 118);
    EXPECT_EQ(templates("4.00"), 122);
    EXPECT_EQ(fscNFeW::LayoutTXT("5.00"), "");
    const auto lines = fscNFeW::LayoutTXTLines("4.00");
    EXPECT_EQ(lines.front(), "<B>       NOTA FISCAL|1");
    EXPECT_EQ(lines[lines.size() - 2], "<ZD07> ZD07|IDCSRT\xC2\xA8|HASHCSRT\xC2\xA8");
    EXPECT_TRUE(lines.back().empty());
    const std::string text = fscNFeW::LayoutTXT("4.00");
    EXPECT_NE(text.find("<C01>  C02A|CPF\xC2\xA8\n\r"), std::string::npos);
}

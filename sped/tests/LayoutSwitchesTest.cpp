// Layout versions by period and the records whose fields switch with the
// layout version or the period: one table, asserting the field count of the
// switched record in each case.

#include "EfdFileCheck.h"

#include "sped/efd/FscSPEDFiscal.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sped;
using efdtest::fieldCount;

namespace {

// The unnamed namespace keeps this helper local, so the other test file can define one of the same
// name. The text must parse, because the result is dereferenced unchecked.
Money money(const char* text) { return *Money::parseSql(QString::fromLatin1(text)); }
Decimal dec(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

TEST(LayoutVersion, ChosenByTheEndOfThePeriod)
{
    struct Case { QDate dtFin; const char* code; };
    // The first day of a new version's term still gives the older one: 1 January 2009 yields 001
    // and 31 January 2009 yields 002, just as 1 July 2013 yields 006 and the next day 007. A
    // period that ends on the last day of a month is not affected.
    const Case cases[] = {
        {QDate(2008, 12, 31), "001"}, {QDate(2009, 1, 1), "001"},  {QDate(2009, 1, 31), "002"},
        {QDate(2012, 6, 30), "005"},  {QDate(2012, 7, 31), "006"}, {QDate(2013, 7, 1), "006"},
        {QDate(2013, 7, 2), "007"},   {QDate(2015, 12, 31), "009"}, {QDate(2016, 1, 31), "010"},
        {QDate(2017, 1, 31), "011"},  {QDate(2018, 1, 31), "012"}, {QDate(2018, 12, 31), "012"},
        {QDate(2019, 1, 31), "013"},  {QDate(2019, 12, 31), "013"}, {QDate(2020, 1, 31), "014"},
        {QDate(2021, 6, 30), "015"},  {QDate(2022, 1, 31), "016"}, {QDate(2023, 1, 31), "017"},
        {QDate(2024, 1, 31), "018"},  {QDate(2025, 12, 31), "019"}, {QDate(2026, 1, 31), "020"},
        {QDate(2030, 1, 31), "020"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodVerToStr(VersaoLeiautePorPeriodo(c.dtFin)), QString::fromLatin1(c.code))
            << c.dtFin.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(CodVerToStr(vlVersao013), QStringLiteral("013"));
    // The number is the enum's own value, not the version code: 20 does not mean version 020 but
    // lies outside the known values, for which the text is empty.
    EXPECT_EQ(CodVerToStr(TVersaoLeiaute(20)), QString());
    EXPECT_EQ(TipoMovimentoBemToStr(mbOT), QStringLiteral("OT"));
    EXPECT_EQ(MotivoRessarcimentoToStr(mrOutros), QStringLiteral("9"));
    EXPECT_EQ(IndObrToStr(ioIssUniprofissionais), QStringLiteral("2"));
    // Here too a value outside the enum gives an empty text instead of a code.
    EXPECT_EQ(IndObrToStr(TIndObrB460(3)), QString());
}

// The block writers of one file, without the file.
struct Blocks {
    // Owns the block writers that the helpers below fill. Their lines are read from memory, so
    // neither IniciaGeracao() nor a path is needed.
    TFscSPEDFiscal efd;

    // The version is passed separately from the dates and is not checked against them. That lets a
    // case hold one fixed and move the other, to show which of the two a writer looks at. The
    // state is a parameter because C177 depends on it.
    Blocks(QDate ini, QDate fin, TVersaoLeiaute ver, const char* uf = "SP")
    {
        efd.SetDT_INI(ini);
        efd.SetDT_FIN(fin);
        TRegistro0000* r = efd.Bloco_0()->Registro0000();
        r->COD_VER = ver;
        r->UF = QString::fromLatin1(uf);
        r->IND_PERFIL = pfPerfilB;
    }

    // Field count of the first line of the register in the writer's buffer;
    // -1 when there is none.
    static int fields(const TFscSPED& w, const char* reg)
    {
        // Both delimiters are part of the prefix, so the whole register code has to match, and at
        // the start of a line.
        const QString prefix = QStringLiteral("|%1|").arg(QLatin1String(reg));
        for (const QString& l : w.BufferedLines())
            if (l.startsWith(prefix))
                return fieldCount(l);
        // Cannot be mistaken for a written record: a line with a code and one empty field,
        // "|C177||", already counts as 1.
        return -1;
    }
    // Callers split the line at "|". The text before the first delimiter is empty, so index 1 is
    // the register code and index n is field n of the layout. An empty result means that the
    // record was not written; the callers take fixed positions and rely on it being there.
    static QString line(const TFscSPED& w, const char* reg)
    {
        const QString prefix = QStringLiteral("|%1|").arg(QLatin1String(reg));
        for (const QString& l : w.BufferedLines())
            if (l.startsWith(prefix))
                return l;
        return QString();
    }
};

// Fills an item with one 0210 below it, whichever register is asked for. Whether the 0210 comes
// out is up to the writer, and that is what the cases check.
int block0Item(Blocks& b, const char* reg)
{
    TBloco_0& w = *b.efd.Bloco_0();
    w.Registro0001()->IND_MOV = imComDados;
    TRegistro0200* i = w.AddRegistro0200();
    i->COD_ITEM = QStringLiteral("1");
    i->Registro0210.New()->QTD_COMP = dec("1");
    w.WriteRegistro0001();
    return Blocks::fields(w, reg);
}

// Adds the document that the other block C helpers hang their records on, and writes nothing yet.
// Callers may still change the returned record until the block is written.
TRegistroC100* c100(Blocks& b)
{
    TBloco_C& w = *b.efd.Bloco_C();
    w.RegistroC001()->IND_MOV = imComDados;
    TRegistroC100* r = w.AddRegistroC100();
    r->COD_MOD = QStringLiteral("55");
    r->CHV_NFE = QStringLiteral("K");
    return r;
}

// Writes the block and then looks up the register, so everything must have been filled in before
// this call.
int blockC(Blocks& b, const char* reg)
{
    b.efd.Bloco_C()->WriteRegistroC001();
    return Blocks::fields(*b.efd.Bloco_C(), reg);
}

// Both children are added in every case, so a result of -1 means that the writer left the record
// out, not that it was missing from the data.
int c170Child(Blocks& b, const char* reg)
{
    c100(b);
    TRegistroC170* i = b.efd.Bloco_C()->AddRegistroC170();
    i->RegistroC176.New();
    i->RegistroC177.New();
    return blockC(b, reg);
}

int c113(Blocks& b)
{
    c100(b)->RegistroC110.New()->RegistroC113.New();
    return blockC(b, "C113");
}

// The C190 is added after c100(), since it joins the current document.
int c191(Blocks& b)
{
    c100(b);
    b.efd.Bloco_C()->AddRegistroC190()->RegistroC191.New();
    return blockC(b, "C191");
}

int d100(Blocks& b)
{
    TBloco_D& w = *b.efd.Bloco_D();
    w.RegistroD001()->IND_MOV = imComDados;
    w.AddRegistroD100();
    w.WriteRegistroD001();
    return Blocks::fields(w, "D100");
}

// H010 goes under the H005 added just before it, and H020 under that H010, so one fill serves all
// three registers.
int blockH(Blocks& b, const char* reg)
{
    TBloco_H& w = *b.efd.Bloco_H();
    w.RegistroH001()->IND_MOV = imComDados;
    w.AddRegistroH005();
    w.AddRegistroH010()->RegistroH020.New();
    w.WriteRegistroH001();
    return Blocks::fields(w, reg);
}

// Builds every branch that the cases ask about in one go: E113 below E110, E116 beside it, E240 at
// the end of the E200 chain, and E310 below E300. The E100 comes first because E110 and E116 are
// reached without naming their parent.
int blockE(Blocks& b, const char* reg)
{
    TBloco_E& w = *b.efd.Bloco_E();
    w.RegistroE001()->IND_MOV = imComDados;
    w.AddRegistroE100();
    w.RegistroE110()->RegistroE111.New()->RegistroE113.New();
    w.AddRegistroE116();
    w.RegistroE001()->RegistroE200.New()->RegistroE210.New()->RegistroE220.New()->RegistroE240.New();
    w.RegistroE001()->RegistroE300.New()->RegistroE310.New();
    w.WriteRegistroE001();
    return Blocks::fields(w, reg);
}

// G110, G125 and G126 are nested in one chain, so each needs the one before it.
int blockG(Blocks& b, const char* reg)
{
    TBloco_G& w = *b.efd.Bloco_G();
    w.RegistroG001()->IND_MOV = imComDados;
    w.RegistroG001()->RegistroG110.New()->RegistroG125.New()->RegistroG126.New();
    w.WriteRegistroG001();
    return Blocks::fields(w, reg);
}

// The K100 has to lie within the period of the file, because the block K writer throws for a start
// date outside it. All dates are therefore taken from the generator.
int k220(Blocks& b)
{
    TBloco_K& w = *b.efd.Bloco_K();
    w.RegistroK001()->IND_MOV = imComDados;
    TRegistroK100* p = w.RegistroK001()->RegistroK100.New();
    p->DT_INI = b.efd.DT_INI();
    p->DT_FIN = b.efd.DT_FIN();
    p->RegistroK220.New()->DT_MOV = b.efd.DT_INI();
    w.WriteRegistroK001();
    return Blocks::fields(w, "K220");
}

int r1010(Blocks& b)
{
    TBloco_1& w = *b.efd.Bloco_1();
    w.Registro1001()->IND_MOV = imComDados;
    w.AddRegistro1010();
    w.WriteRegistro1001();
    return Blocks::fields(w, "1010");
}

TEST(LayoutSwitches, FieldCountOfEachSwitchedRecord)
{
    using Fill = std::function<int(Blocks&)>;
    // The dates, the version and the state are independent inputs, and fill returns the count that
    // is compared with fields.
    struct Case {
        const char* what;
        QDate ini, fin;
        TVersaoLeiaute ver;
        const char* uf;
        Fill fill;
        int fields;   // -1: the record is not written
    };
    const QDate d2012_6(2012, 6, 1), d2012_7(2012, 7, 1), d2014_12(2014, 12, 1), d2015_1(2015, 1, 1);
    const QDate d2016_12(2016, 12, 1), d2017_1(2017, 1, 1), d2017_12(2017, 12, 1), d2018_1(2018, 1, 1);
    const QDate d2019_1(2019, 1, 1), d2024_1(2024, 1, 1);
    // Last day of the month that starts on d: 1 June 2012 gives 30 June 2012.
    auto end = [](QDate d) { return d.addMonths(1).addDays(-1); };
    // Each of these turns a register code into a fill function. The inner lambda copies the
    // pointer, as it outlives the outer call; the codes are string literals, which last for the
    // whole run.
    auto b0 = [](const char* reg) { return [reg](Blocks& b) { return block0Item(b, reg); }; };
    auto c170 = [](const char* reg) { return [reg](Blocks& b) { return c170Child(b, reg); }; };
    auto h = [](const char* reg) { return [reg](Blocks& b) { return blockH(b, reg); }; };
    auto e = [](const char* reg) { return [reg](Blocks& b) { return blockE(b, reg); }; };
    auto g = [](const char* reg) { return [reg](Blocks& b) { return blockG(b, reg); }; };
    // Counts leave out the register code, so 12 for 0200 means 13 values on the line. Some records
    // follow the dates, some the version and some both: H005 in July 2012 has 2 fields under 004
    // but 3 under 005, and under 005 it drops back to 2 when the period ends in June. Counts need
    // not grow either: E113 goes from 9 to 8 and back to 9.
    const Case cases[] = {
        {"0200 before 2017", d2016_12, end(d2016_12), vlVersao010, "SP", b0("0200"), 11},
        {"0200 with CEST", d2017_1, end(d2017_1), vlVersao011, "SP", b0("0200"), 12},
        {"0210 before 2015", d2014_12, end(d2014_12), vlVersao008, "SP", b0("0210"), -1},
        {"0210 from 2015", d2015_1, end(d2015_1), vlVersao009, "SP", b0("0210"), 3},
        {"C113 before 011", d2016_12, end(d2016_12), vlVersao010, "SP", c113, 8},
        {"C113 from 011", d2017_1, end(d2017_1), vlVersao011, "SP", c113, 9},
        {"C170 under 012", d2018_1, end(d2018_1), vlVersao012, "SP", c170("C170"), 36},
        {"C170 under 013", d2019_1, end(d2019_1), vlVersao013, "SP", c170("C170"), 37},
        {"C170 under 018", d2024_1, end(d2024_1), vlVersao018, "SP", c170("C170"), 37},
        {"C176 before 2017", d2016_12, end(d2016_12), vlVersao010, "SP", c170("C176"), 8},
        {"C176 from 2017", d2017_1, end(d2017_1), vlVersao011, "SP", c170("C176"), 25},
        {"C176 under 013", d2019_1, end(d2019_1), vlVersao013, "SP", c170("C176"), 26},
        {"C177 outside PE", d2019_1, end(d2019_1), vlVersao013, "SP", c170("C177"), -1},
        {"C177 under 012 in PE", d2018_1, end(d2018_1), vlVersao012, "PE", c170("C177"), 2},
        {"C177 under 013 in PE", d2019_1, end(d2019_1), vlVersao013, "PE", c170("C177"), 1},
        {"C191 under 012", d2018_1, end(d2018_1), vlVersao012, "SP", c191, -1},
        {"C191 under 013", d2019_1, end(d2019_1), vlVersao013, "SP", c191, 3},
        {"D100 before 2018", d2017_12, end(d2017_12), vlVersao011, "SP", d100, 22},
        {"D100 from 2018", d2018_1, end(d2018_1), vlVersao012, "SP", d100, 24},
        {"H005 under 004", d2012_7, end(d2012_7), vlVersao004, "SP", h("H005"), 2},
        {"H005 ending June 2012", d2012_6, end(d2012_6), vlVersao005, "SP", h("H005"), 2},
        {"H005 ending July 2012", d2012_7, end(d2012_7), vlVersao005, "SP", h("H005"), 3},
        {"H010 before 2015", d2014_12, end(d2014_12), vlVersao008, "SP", h("H010"), 9},
        {"H010 from 2015", d2015_1, end(d2015_1), vlVersao009, "SP", h("H010"), 10},
        {"H020 before July 2012", d2012_6, end(d2012_6), vlVersao005, "SP", h("H020"), -1},
        {"H020 from July 2012", d2012_7, end(d2012_7), vlVersao006, "SP", h("H020"), 3},
        {"E113 under 003", d2012_6, end(d2012_6), vlVersao003, "SP", e("E113"), 9},
        {"E113 in 2016", d2016_12, end(d2016_12), vlVersao010, "SP", e("E113"), 8},
        {"E113 from 2017", d2017_1, end(d2017_1), vlVersao011, "SP", e("E113"), 9},
        {"E116 under 002", d2012_6, end(d2012_6), vlVersao002, "SP", e("E116"), -1},
        {"E116 under 003", d2012_6, end(d2012_6), vlVersao003, "SP", e("E116"), 8},
        {"E116 under 004", d2012_6, end(d2012_6), vlVersao004, "SP", e("E116"), 9},
        {"E240 under 004", d2012_6, end(d2012_6), vlVersao004, "SP", e("E240"), 8},
        {"E240 under 005", d2012_6, end(d2012_6), vlVersao005, "SP", e("E240"), 9},
        {"E310 under 009", d2016_12, end(d2016_12), vlVersao009, "SP", e("E310"), -1},
        {"E310 ending 2016", d2016_12, end(d2016_12), vlVersao010, "SP", e("E310"), 13},
        {"E310 ending 2017", d2017_1, end(d2017_1), vlVersao011, "SP", e("E310"), 21},
        {"G110 under 003", d2012_6, end(d2012_6), vlVersao003, "SP", g("G110"), 11},
        {"G110 under 004", d2012_6, end(d2012_6), vlVersao004, "SP", g("G110"), 9},
        {"G125 under 003", d2012_6, end(d2012_6), vlVersao003, "SP", g("G125"), 10},
        {"G125 under 004", d2012_6, end(d2012_6), vlVersao004, "SP", g("G125"), 9},
        {"G126 under 003", d2012_6, end(d2012_6), vlVersao003, "SP", g("G126"), -1},
        {"G126 under 004", d2012_6, end(d2012_6), vlVersao004, "SP", g("G126"), 8},
        {"K220 before 2018", d2017_12, end(d2017_12), vlVersao011, "SP", k220, 4},
        {"K220 from 2018", d2018_1, end(d2018_1), vlVersao012, "SP", k220, 5},
        {"1010 under 012", d2018_1, end(d2018_1), vlVersao012, "SP", r1010, 9},
        {"1010 under 013", d2019_1, end(d2019_1), vlVersao013, "SP", r1010, 12},
        {"1010 under 018", d2024_1, end(d2024_1), vlVersao018, "SP", r1010, 13},
    };
    for (const Case& c : cases) {
        // A new generator for every case: the lookup takes the first matching line in the buffer,
        // and a line left by an earlier case would be found instead.
        Blocks b(c.ini, c.fin, c.ver, c.uf);
        EXPECT_EQ(c.fill(b), c.fields) << c.what;
    }
}

TEST(LayoutSwitches, CodesAndDecimalsByPeriod)
{
    struct Case { QDate ini; TIndicadorFrete frt; const char* code; };
    // The same enum value gets a different code depending on the period:
    // tfProprioPorContaDestinatario is 2 in 2011, 1 in 2015 and 4 in 2019. With tfNenhum the field
    // stays empty.
    const Case frete[] = {
        {QDate(2011, 1, 1), tfPorContaTerceiros, "0"},
        {QDate(2015, 1, 1), tfPorContaTerceiros, "2"},
        {QDate(2019, 1, 1), tfPorContaTerceiros, "2"},
        {QDate(2011, 1, 1), tfProprioPorContaDestinatario, "2"},
        {QDate(2015, 1, 1), tfProprioPorContaDestinatario, "1"},
        {QDate(2019, 1, 1), tfProprioPorContaDestinatario, "4"},
        {QDate(2019, 1, 1), tfNenhum, ""},
    };
    for (const Case& c : frete) {
        // Here the version is derived from the end of the month, so it agrees with the dates,
        // unlike in the table of field counts.
        Blocks b(c.ini, c.ini.addMonths(1).addDays(-1), VersaoLeiautePorPeriodo(c.ini.addMonths(1).addDays(-1)));
        c100(b)->IND_FRT = c.frt;
        b.efd.Bloco_C()->WriteRegistroC001();
        // IND_FRT is field 17 of C100, counting the register code as field 1.
        EXPECT_EQ(Blocks::line(*b.efd.Bloco_C(), "C100").split(QLatin1Char('|')).at(17), QString::fromLatin1(c.code))
            << c.ini.year();
    }

    // ALIQ_PIS has two decimals before 2012 and four from then on; QTD five.
    for (auto [year, aliq] : {std::pair{2011, "1,65"}, std::pair{2013, "1,6500"}}) {
        Blocks b(QDate(year, 1, 1), QDate(year, 1, 31), VersaoLeiautePorPeriodo(QDate(year, 1, 31)));
        // The returned record is not needed, but the C170 added next must have a document to
        // belong to.
        c100(b);
        TRegistroC170* i = b.efd.Bloco_C()->AddRegistroC170();
        i->QTD = dec("2");
        i->ALIQ_PIS = money("1.65");
        b.efd.Bloco_C()->WriteRegistroC001();
        const QStringList f = Blocks::line(*b.efd.Bloco_C(), "C170").split(QLatin1Char('|'));
        // The same expectation in both years: the number of decimals of QTD does not move with
        // that of ALIQ_PIS, so 2 is written as 2,00000 each time.
        EXPECT_EQ(f.at(5), QStringLiteral("2,00000"));
        EXPECT_EQ(f.at(27), QString::fromLatin1(aliq));
    }

    // Quantities of block K: three decimals, six from layout 013 on (K200 always three).
    for (auto [ver, k220] : {std::pair{vlVersao012, "12,500"}, std::pair{vlVersao013, "12,500000"}}) {
        // Both rounds use January 2019 and differ in the version alone, which shows that the
        // decimals follow the version and not the dates.
        Blocks b(QDate(2019, 1, 1), QDate(2019, 1, 31), ver);
        TBloco_K& w = *b.efd.Bloco_K();
        w.RegistroK001()->IND_MOV = imComDados;
        TRegistroK100* p = w.RegistroK001()->RegistroK100.New();
        // Equal to the period of the file, since the writer refuses a start date outside it.
        p->DT_INI = QDate(2019, 1, 1);
        p->DT_FIN = QDate(2019, 1, 31);
        TRegistroK200* s = p->RegistroK200.New();
        s->DT_EST = p->DT_FIN;
        s->QTD = dec("12.5");
        TRegistroK220* m = p->RegistroK220.New();
        m->DT_MOV = p->DT_INI;
        m->QTD = dec("12.5");
        w.WriteRegistroK001();
        // Checked under both versions, to catch a change that widens K200 along with K220. The
        // quantity is field 4 in K200 and field 5 in K220.
        EXPECT_EQ(Blocks::line(w, "K200").split(QLatin1Char('|')).at(4), QStringLiteral("12,500"));
        EXPECT_EQ(Blocks::line(w, "K220").split(QLatin1Char('|')).at(5), QString::fromLatin1(k220));
    }

    // NUM_COO_FIN of C405 and NUM_DOC of C460 widen from October 2013.
    for (auto [ini, coo] : {std::pair{QDate(2013, 9, 1), "000123"}, std::pair{QDate(2013, 10, 1), "000000123"}}) {
        // The version stays at 007 for both months, so the width can depend on the dates alone.
        Blocks b(ini, ini.addMonths(1).addDays(-1), vlVersao007);
        TBloco_C& w = *b.efd.Bloco_C();
        w.RegistroC001()->IND_MOV = imComDados;
        TRegistroC405* z = w.RegistroC001()->RegistroC400.New()->RegistroC405.New();
        // Given as a number and padded with zeros on the left by the writer: 123 becomes 000123 in
        // September 2013 and 000000123 in October.
        z->NUM_COO_FIN = 123;
        w.WriteRegistroC001();
        EXPECT_EQ(Blocks::line(w, "C405").split(QLatin1Char('|')).at(5), QString::fromLatin1(coo));
    }
}

} // namespace

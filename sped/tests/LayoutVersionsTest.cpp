// Records under the layout version their file declares: the field count of
// every record by version from the published guide, whole files of each
// year from 2019 to 2026 read back by an independent structure check, and
// the refusal of values a field cannot hold.

#include "EfdStructureCheck.h"

#include "sped/efd/FscSPEDFiscal.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace sped;
using efdtest::expectStructure;
using efdtest::fileLines;
using efdtest::readFile;

namespace {

// Builds a complete set of fiscal records, has the library write them as a pipe-delimited text
// file and checks the bytes that reach the disk. In the tests that fill records, start() comes
// first, because it sets the period from which the layout version, the dates in fillEveryRecord()
// and the opening record follow; then GenerateFile() writes and the test reads the file back. The
// tests share one fixture whose writer object is used again for year after year and case after
// case, so each round depends on the one before leaving no records behind. The block-by-block
// sequence at the end shows the one place where the records are cleared by hand.
Money money(const char* text) { return *Money::parseSql(QString::fromLatin1(text)); }
Decimal dec(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

// One record of every kind the writer builds, in every group, with a few
// amounts and quantities set so that their decimals show.
void fillEveryRecord(TFscSPEDFiscal& efd)
{
    // The period is read back from the writer, so start() has to run before this function. The
    // dates below are derived from it to fall inside the period, save the one of K280.
    const QDate ini = efd.DT_INI(), fin = efd.DT_FIN();

    TBloco_0& b0 = *efd.Bloco_0();
    TRegistro0001* r0 = b0.Registro0001();
    r0->IND_MOV = imComDados;
    r0->Registro0005.FANTASIA = QStringLiteral("LOJA");
    r0->Registro0005.CEP = QStringLiteral("70040010");
    r0->Registro0015.New()->UF_ST = QStringLiteral("GO");
    r0->Registro0100.NOME = QStringLiteral("CONTADOR");
    // Records are made in two ways: an Add method of the block, or New() on the list held by the
    // parent record. Both return a pointer to the new record, which is then filled in place.
    TRegistro0150* part = b0.AddRegistro0150();
    part->COD_PART = QStringLiteral("P1");
    part->NOME = QStringLiteral("FORNECEDOR");
    part->COD_PAIS = QStringLiteral("01058");
    part->COD_MUN = 5300108;
    part->END = QStringLiteral("RUA A");
    part->Registro0175.New()->DT_ALT = ini;
    TRegistro0190* un = b0.AddRegistro0190();
    un->UNID = QStringLiteral("UN");
    un->DESCR = QStringLiteral("UNIDADE");
    TRegistro0200* item = b0.AddRegistro0200();
    item->COD_ITEM = QStringLiteral("1");
    item->DESCR_ITEM = QStringLiteral("ITEM");
    item->UNID_INV = QStringLiteral("UN");
    item->ALIQ_ICMS = QVariant::fromValue(money("18"));
    item->Registro0205.New()->DT_INI = ini;
    item->Registro0206.New()->COD_COMB = QStringLiteral("320102001");
    // Added in every year although the table below expects 0210 only up to layout 015; from 016 on
    // the writer has to leave it out by itself.
    item->Registro0210.New()->QTD_COMP = dec("1.5");
    TRegistro0220* conv = item->Registro0220.New();
    conv->UNID_CONV = QStringLiteral("CX");
    conv->FAT_CONV = dec("12");
    // The fourth field of 0220, REG included. Layouts 013 to 015 write three fields and so drop
    // the bar code, while 016 and later write it.
    conv->COD_BARRA = QStringLiteral("7891234567895");
    TRegistro0300* bem = r0->Registro0300.New();
    bem->COD_IND_BEM = QStringLiteral("B1");
    // A bem has at most one 0305, held by a unique_ptr and not by a list, so it has to be created
    // here before its fields can be set.
    bem->Registro0305 = std::make_unique<TRegistro0305>();
    bem->Registro0305->COD_CCUS = QStringLiteral("CC");
    bem->Registro0305->FUNC = QStringLiteral("VENDA");
    b0.AddRegistro0400()->COD_NAT = QStringLiteral("N1");
    r0->Registro0450.New()->COD_INF = QStringLiteral("I1");
    b0.AddRegistro0460()->COD_OBS = QStringLiteral("O1");
    TRegistro0500* conta = r0->Registro0500.New();
    conta->COD_NAT_CC = QStringLiteral("01");
    conta->IND_CTA = QStringLiteral("A");
    r0->Registro0600.New()->COD_CCUS = QStringLiteral("CC");

    TRegistroB001* bb = efd.Bloco_B()->RegistroB001();
    bb->IND_MOV = imComDados;
    // New() returns the child it created, so a chain such as this one builds a parent and its
    // child in one statement. Where a parent needs a second child or a value of its own, its
    // pointer is kept in a variable.
    bb->RegistroB020.New()->RegistroB025.New();
    bb->RegistroB030.New()->RegistroB035.New();
    bb->RegistroB350.New();
    bb->RegistroB420.New();
    bb->RegistroB440.New();
    bb->RegistroB460.New();
    bb->RegistroB470.New();
    bb->RegistroB500.New()->RegistroB510.New();

    TBloco_C& bc = *efd.Bloco_C();
    TRegistroC001* c = bc.RegistroC001();
    c->IND_MOV = imComDados;
    // This note and its first C190 are what several cases of the refusal test reach through index
    // 0, so they have to stay the first of their lists.
    TRegistroC100* nf = bc.AddRegistroC100();
    nf->COD_MOD = QStringLiteral("55");
    nf->VL_DOC = money("100");
    nf->RegistroC101.New();
    nf->RegistroC105.New();
    TRegistroC110* inf = nf->RegistroC110.New();
    inf->RegistroC111.New();
    inf->RegistroC112.New();
    inf->RegistroC113.New();
    inf->RegistroC114.New();
    inf->RegistroC115.New();
    inf->RegistroC116.New();
    nf->RegistroC120.New();
    nf->RegistroC130.New();
    nf->RegistroC140.New()->RegistroC141.New();
    nf->RegistroC160.New();
    nf->RegistroC165.New();
    TRegistroC170* it = nf->RegistroC170.New();
    it->COD_ITEM = QStringLiteral("1");
    it->QTD = dec("2");
    it->VL_ITEM = money("100");
    it->RegistroC171.New();
    it->RegistroC172.New();
    it->RegistroC173.New();
    it->RegistroC174.New();
    it->RegistroC175.New();
    it->RegistroC176.New();
    // Added whatever the state is. As only Pernambuco has this record, the PE round of the
    // structure check is the one that can show it in a file.
    it->RegistroC177.New();
    it->RegistroC178.New();
    it->RegistroC179.New();
    TRegistroC190* an = nf->RegistroC190.New();
    an->VL_OPR = money("100");
    an->RegistroC191.New();
    nf->RegistroC195.New()->RegistroC197.New();
    TRegistroC300* c300 = c->RegistroC300.New();
    c300->RegistroC310.New();
    c300->RegistroC320.New()->RegistroC321.New();
    TRegistroC350* c350 = c->RegistroC350.New();
    c350->RegistroC370.New();
    c350->RegistroC390.New();
    TRegistroC405* z = c->RegistroC400.New()->RegistroC405.New();
    z->RegistroC410.New();
    z->RegistroC420.New()->RegistroC425.New();
    TRegistroC460* cupom = z->RegistroC460.New();
    cupom->RegistroC465.New();
    cupom->RegistroC470.New();
    z->RegistroC490.New();
    c->RegistroC495.New();
    TRegistroC500* luz = c->RegistroC500.New();
    luz->COD_MOD = QStringLiteral("06");
    luz->COD_CONS = QStringLiteral("01");
    // C500 grows from 27 fields under 013 to 33 under 014 and 40 from 016 on, so the same filled
    // record is written at three different widths.
    luz->ENER_INJET = money("12.5");
    luz->RegistroC510.New();
    luz->RegistroC590.New();
    TRegistroC600* c600 = c->RegistroC600.New();
    c600->RegistroC601.New();
    c600->RegistroC610.New();
    c600->RegistroC690.New();
    c->RegistroC700.New()->RegistroC790.New()->RegistroC791.New();
    c->RegistroC800.New()->RegistroC850.New();
    c->RegistroC860.New()->RegistroC890.New();

    TRegistroD001* d = efd.Bloco_D()->RegistroD001();
    d->IND_MOV = imComDados;
    TRegistroD100* ct = d->RegistroD100.New();
    ct->RegistroD101.New();
    ct->RegistroD110.New()->RegistroD120.New();
    ct->RegistroD130.New();
    ct->RegistroD140.New();
    ct->RegistroD150.New();
    TRegistroD160* carga = ct->RegistroD160.New();
    carga->RegistroD161.New();
    carga->RegistroD162.New();
    ct->RegistroD170.New();
    ct->RegistroD180.New();
    ct->RegistroD190.New()->SetCFOP(QStringLiteral("5.353"));
    ct->RegistroD195.New()->RegistroD197.New();
    TRegistroD300* d300 = d->RegistroD300.New();
    d300->RegistroD301.New();
    d300->RegistroD310.New();
    TRegistroD355* dz = d->RegistroD350.New()->RegistroD355.New();
    dz->RegistroD360.New();
    dz->RegistroD365.New()->RegistroD370.New();
    dz->RegistroD390.New();
    TRegistroD400* d400 = d->RegistroD400.New();
    d400->RegistroD410.New()->RegistroD411.New();
    d400->RegistroD420.New();
    TRegistroD500* d500 = d->RegistroD500.New();
    d500->RegistroD510.New();
    d500->RegistroD530.New();
    d500->RegistroD590.New();
    TRegistroD600* d600 = d->RegistroD600.New();
    d600->RegistroD610.New();
    d600->RegistroD690.New();
    d->RegistroD695.New()->RegistroD696.New()->RegistroD697.New();

    TBloco_E& be = *efd.Bloco_E();
    be.RegistroE001()->IND_MOV = imComDados;
    // The E100 is added before anything is asked of E110, since the block's own accessor is used
    // below to reach E110 and not the e100 pointer.
    TRegistroE100* e100 = be.AddRegistroE100();
    e100->DT_INI = ini;
    e100->DT_FIN = fin;
    TRegistroE111* aj = be.RegistroE110()->RegistroE111.New();
    aj->RegistroE112.New();
    aj->RegistroE113.New();
    be.RegistroE110()->RegistroE115.New();
    be.AddRegistroE116();
    TRegistroE210* st = be.RegistroE001()->RegistroE200.New()->RegistroE210.New();
    TRegistroE220* ajst = st->RegistroE220.New();
    ajst->RegistroE230.New();
    ajst->RegistroE240.New();
    st->RegistroE250.New();
    TRegistroE310* difal = be.RegistroE001()->RegistroE300.New()->RegistroE310.New();
    TRegistroE311* ajdifal = difal->RegistroE311.New();
    ajdifal->RegistroE312.New();
    ajdifal->RegistroE313.New();
    difal->RegistroE316.New();
    TRegistroE500* ipi = be.RegistroE001()->RegistroE500.New();
    ipi->RegistroE510.New();
    ipi->RegistroE520.New()->RegistroE530.New()->RegistroE531.New();

    TRegistroG001* g = efd.Bloco_G()->RegistroG001();
    g->IND_MOV = imComDados;
    TRegistroG125* mov = g->RegistroG110.New()->RegistroG125.New();
    mov->RegistroG126.New();
    TRegistroG140* gi = mov->RegistroG130.New()->RegistroG140.New();
    gi->COD_ITEM = QStringLiteral("1");
    // G140 has 3 fields under layout 013 (REG, the item number and the item code) and 9 from 014
    // on. The quantity and the amount set here therefore reach the file only from 2020 onwards.
    gi->QTDE = dec("3");
    gi->VL_ICMS_OP_APLICADO = money("1.5");

    TBloco_H& bh = *efd.Bloco_H();
    bh.RegistroH001()->IND_MOV = imComDados;
    bh.AddRegistroH005()->DT_INV = fin;
    // The item hangs under the H005 added just before, which is where the quantity case of the
    // refusal test looks for it. Swapping the two calls would leave it without that parent.
    bh.AddRegistroH010()->RegistroH020.New();

    TRegistroK001* k = efd.Bloco_K()->RegistroK001();
    k->IND_MOV = imComDados;
    TRegistroK100* p = k->RegistroK100.New();
    p->DT_INI = ini;
    p->DT_FIN = fin;
    p->RegistroK200.New()->DT_EST = fin;
    TRegistroK210* k210 = p->RegistroK210.New();
    k210->DT_INI_OS = ini;
    k210->DT_FIN_OS = fin;
    k210->COD_DOC_OS = QStringLiteral("OS1");
    k210->RegistroK215.New();
    p->RegistroK220.New()->DT_MOV = ini;
    TRegistroK230* k230 = p->RegistroK230.New();
    k230->DT_INI_OP = ini;
    k230->DT_FIN_OP = fin;
    k230->COD_DOC_OP = QStringLiteral("OP1");
    k230->RegistroK235.New()->DT_SAIDA = ini;
    TRegistroK250* k250 = p->RegistroK250.New();
    k250->DT_PROD = ini;
    k250->RegistroK255.New();
    p->RegistroK260.New()->RegistroK265.New();
    p->RegistroK270.New()->RegistroK275.New();
    // The day before the period begins, because K280 corrects the stock of an earlier period. For
    // March 2024 this gives 29 February 2024, while K200 above takes the last day of the period
    // itself.
    p->RegistroK280.New()->DT_EST = ini.addDays(-1);
    TRegistroK290* k290 = p->RegistroK290.New();
    k290->RegistroK291.New()->QTD = dec("1");
    k290->RegistroK292.New()->QTD = dec("1");
    TRegistroK300* k300 = p->RegistroK300.New();
    k300->DT_PROD = ini;
    k300->RegistroK301.New()->QTD = dec("1");
    k300->RegistroK302.New()->QTD = dec("1");

    TBloco_1& b1 = *efd.Bloco_1();
    TRegistro1001* u = b1.Registro1001();
    u->IND_MOV = imComDados;
    TRegistro1010* obr = b1.AddRegistro1010();
    // Thirteen flags set through their addresses. With REG they make the 14 fields of 1010 from
    // layout 014 on; layout 013 has 13 fields, so one flag is not written there.
    for (QString* v : {&obr->IND_EXP, &obr->IND_CCRF, &obr->IND_COMB, &obr->IND_USINA, &obr->IND_VA, &obr->IND_EE,
                       &obr->IND_CART, &obr->IND_FORM, &obr->IND_AER, &obr->IND_GIAF1, &obr->IND_GIAF3,
                       &obr->IND_GIAF4, &obr->IND_REST_RESSARC_COMPL_ICMS})
        *v = QStringLiteral("N");
    u->Registro1100.New()->Registro1105.New()->Registro1110.New();
    u->Registro1200.New()->Registro1210.New();
    TRegistro1310* tanque = u->Registro1300.New()->Registro1310.New();
    // The eleventh field of 1310, which exists only under layout 020. In the files of 2019 to 2025
    // the record keeps its 10 fields and this value is not written.
    tanque->CAP_TANQUE = dec("15000");
    tanque->Registro1320.New();
    TRegistro1350* bomba = u->Registro1350.New();
    bomba->Registro1360.New();
    bomba->Registro1370.New();
    TRegistro1391* usina = u->Registro1390.New()->Registro1391.New();
    usina->QTD_RESIDUO = money("2.5");
    // A field that begins with layout 018, when 1391 goes from 20 to 23 fields. The refusal test
    // makes it negative under 2024, a year whose layout has the field and so has to check it.
    usina->QTD_RESIDUO_CANA = money("1");
    u->Registro1400.New();
    u->Registro1500.New()->Registro1510.New();
    // Like 0210, this record is filled every year but expected only under layouts 013 to 015. The
    // table gives 0 for it from 2022 on.
    u->Registro1600.New();
    u->Registro1700.New()->Registro1710.New();
    u->Registro1800.New();
    TRegistro1920* sub = u->Registro1900.New()->Registro1910.New()->Registro1920.New();
    TRegistro1921* ajsub = sub->Registro1921.New();
    ajsub->Registro1922.New();
    ajsub->Registro1923.New();
    sub->Registro1925.New();
    sub->Registro1926.New();
    u->Registro1960.New();
    u->Registro1970.New()->Registro1975.New();
    u->Registro1980.New();
}

// Gives each test its own temporary directory and its own writer, since googletest builds a new
// fixture object per test. Within one test the writer and the output path stay the same, so each
// GenerateFile() replaces the file of the round before.
class LayoutVersions : public ::testing::Test {
protected:
    // Declared before the writer, so it is destroyed after it: the directory still exists while
    // the writer is being torn down.
    QTemporaryDir dir;
    TFscSPEDFiscal efd;
    QStringList errors;

    void SetUp() override
    {
        efd.SetPath(dir.path());
        efd.SetArquivo(QStringLiteral("EFD.TXT"));
        efd.SetOnError([this](const QString& m) { errors << m; });
    }

    QString file() const { return QDir(dir.path()).filePath(QStringLiteral("EFD.TXT")); }

    // A taxpayer of the Federal District (block B has data only there) or of
    // Pernambuco (C177 only there), profile B (D600 to D690 only in B and C).
    void start(int year, int month, const char* uf)
    {
        // The first day of the next month less one gives the last day of this month whatever its
        // length: 2024-03-01 becomes 2024-04-01 and then 2024-03-31.
        const QDate ini(year, month, 1), fin = ini.addMonths(1).addDays(-1);
        // The period is set before the opening record is filled, because the version code of that
        // record follows from it. The refusal test shows that a version not matching the period is
        // rejected.
        efd.SetDT_INI(ini);
        efd.SetDT_FIN(fin);
        TRegistro0000* r = efd.Bloco_0()->Registro0000();   // COD_VER comes with the period
        r->NOME = QStringLiteral("LOJA EXEMPLO LTDA");
        r->CNPJ = QStringLiteral("11222333000181");
        r->UF = QString::fromLatin1(uf);
        r->COD_MUN = 5300108;
        r->IND_PERFIL = pfPerfilB;
        r->IND_ATIV = atOutros;
    }

    // Field count (REG included) of each register of the file.
    QMap<QByteArray, int> counts() const
    {
        QMap<QByteArray, int> out;
        // A line begins and ends with a pipe, so n fields take n + 1 pipes: a 0210 with 5 pipes
        // has 4 fields. A later record of the same kind replaces the count of an earlier one, so
        // the map holds the count of the last one written.
        for (const QByteArray& l : fileLines(readFile(file())))
            out.insert(efdtest::registerOf(l), int(l.count('|')) - 1);
        return out;
    }
};

// Records of the published guide whose fields changed between layouts 013
// and 020 (and a few that did not), with their field count, REG included,
// under each layout; 0: the record is not written under that layout.
struct VersionRow {
    const char* reg;
    // Indexed by year less 2019, one layout per year: index 0 is 2019 with 013, index 5 is 2024
    // with 018, index 7 is 2026 with 020. A new year needs a column in every row and a higher
    // upper limit in the loops over years.
    int count[8];   // 013 014 015 016 017 018 019 020
};
constexpr VersionRow kChangedRecords[] = {
    {"0200", {13, 13, 13, 13, 13, 13, 13, 13}},
    {"0210", { 4,  4,  4,  0,  0,  0,  0,  0}},
    {"0220", { 3,  3,  3,  4,  4,  4,  4,  4}},
    {"1010", {13, 14, 14, 14, 14, 14, 14, 14}},
    {"1310", {10, 10, 10, 10, 10, 10, 10, 11}},
    {"1391", {17, 20, 20, 20, 20, 23, 23, 23}},
    {"1600", { 4,  4,  4,  0,  0,  0,  0,  0}},
    {"C100", {29, 29, 29, 29, 29, 29, 29, 29}},
    {"C170", {38, 38, 38, 38, 38, 38, 38, 38}},
    {"C500", {27, 33, 33, 40, 40, 40, 40, 40}},
    {"G130", { 8,  9,  9,  9,  9,  9,  9,  9}},
    {"G140", { 3,  9,  9,  9,  9,  9,  9,  9}},
    {"E116", {10, 10, 10, 10, 10, 10, 10, 10}},
    {"K220", { 6,  6,  6,  6,  6,  6,  6,  6}},
};

TEST_F(LayoutVersions, FieldCountOfEachRecordByVersion)
{
    for (int year = 2019; year <= 2026; ++year) {
        // start() has to come first in each round: it moves the period, and fillEveryRecord()
        // takes its dates from there.
        start(year, 1, "DF");
        fillEveryRecord(efd);
        efd.GenerateFile();
        const QMap<QByteArray, int> got = counts();
        for (const VersionRow& row : kChangedRecords) {
            const int want = row.count[year - 2019];
            // A register missing from the file reads as 0, which is how the table marks a record
            // that the layout does not have. The same comparison thus covers both a wrong width
            // and a record that is present or absent by mistake.
            EXPECT_EQ(got.value(row.reg, 0), want) << row.reg << " in " << year;
        }
    }
}

TEST_F(LayoutVersions, WholeFileOfEachYearPassesTheStructureCheck)
{
    for (int year = 2019; year <= 2026; ++year) {
        for (const char* uf : {"DF", "PE"}) {
            SCOPED_TRACE(testing::Message() << year << " " << uf);
            // The month moves on with the year: 2019 % 12 is 3, which gives April, 2024 gives
            // September and 2026 gives November. Months of 30 and of 31 days are both covered
            // without a second loop.
            start(year, year % 12 + 1, uf);
            fillEveryRecord(efd);
            efd.GenerateFile();
            const QByteArray bytes = readFile(file());
            expectStructure(bytes);
            // A debugging aid: when the variable exists, even with an empty value, the file is
            // copied out under a name with its year and state, because the temporary directory is
            // removed at the end of the test.
            if (qEnvironmentVariableIsSet("EFD_DUMP"))
                QFile::copy(file(), QStringLiteral("/tmp/efd-%1-%2.txt").arg(year).arg(QLatin1String(uf)));
            // Ten bytes are the opening pipe, the register, and the three-digit version between
            // its pipes. For 2024 they are |0000|018|, with the leading zero coming from the
            // literal and 18 from the year.
            EXPECT_EQ(bytes.left(10), "|0000|0" + QByteArray::number(efdtest::versionOfYear(year)) + "|");
        }
    }
}

TEST_F(LayoutVersions, ValuesAFieldCannotHoldAreRefusedAndNoFileStays)
{
    struct Case {
        const char* what;
        // Receives a writer that is already fully filled and valid, and changes a single field in
        // it, so that the refusal can have only that cause.
        std::function<void(TFscSPEDFiscal&)> spoil;
        // The whole expected text, naming record, field and reason. It holds UTF-8 bytes, hence
        // the conversion where it is compared.
        const char* message;
    };
    // The paths below use index 0 of each list, the records made by fillEveryRecord(). If a
    // refused GenerateFile() kept its records, index 0 would still be the spoiled one of an
    // earlier case and the wrong message could come out.
    const Case cases[] = {
        {"amount", [](TFscSPEDFiscal& e) { e.Bloco_C()->RegistroC001()->RegistroC100[0]->RegistroC190[0]->VL_OPR = money("-0.01"); },
         "Registro C190, campo VL_OPR: valor negativo"},
        {"quantity", [](TFscSPEDFiscal& e) { e.Bloco_H()->RegistroH001()->RegistroH005[0]->RegistroH010[0]->QTD = dec("-2"); },
         "Registro H010, campo QTD: valor negativo"},
        {"rate of an item",
         [](TFscSPEDFiscal& e) { e.Bloco_0()->Registro0001()->Registro0200[0]->ALIQ_ICMS = QVariant::fromValue(money("-18")); },
         "Registro 0200, campo ALIQ_ICMS: valor negativo"},
        {"count", [](TFscSPEDFiscal& e) { e.Bloco_D()->RegistroD001()->RegistroD600[0]->QTD_CONS = -3; },
         "Registro D600, campo QTD_CONS: valor negativo"},
        {"count with decimals", [](TFscSPEDFiscal& e) { e.Bloco_C()->RegistroC001()->RegistroC600[0]->QTD_CONS = money("1.5"); },
         "Registro C600, campo QTD_CONS: valor não inteiro"},
        {"field of layout 018",
         [](TFscSPEDFiscal& e) { e.Bloco_1()->Registro1001()->Registro1390[0]->Registro1391[0]->QTD_RESIDUO_CANA = money("-1"); },
         "Registro 1391, campo QTD_RESIDUO_CANA: valor negativo"},
        {"version of another period", [](TFscSPEDFiscal& e) { e.Bloco_0()->Registro0000()->COD_VER = vlVersao013; },
         "Registro 0000, campo COD_VER: a versão 013 não é a do período (018)"},
        // the CST of the ICMS is table 4.3.1's: an NFC-e's CSOSN of the
        // Simples Nacional, a situation table B has not, a CT-e without one
        {"CSOSN as CST", [](TFscSPEDFiscal& e) { e.Bloco_C()->RegistroC001()->RegistroC100[0]->RegistroC190[0]->CST_ICMS = QStringLiteral("102"); },
         "Registro C190, campo CST_ICMS: \"102\" não é um CST do ICMS da tabela 4.3.1 (origem de 0 a 8 e a situação da tabela B; "
         "um CSOSN do Simples Nacional não é aceito)"},
        {"situation out of table B", [](TFscSPEDFiscal& e) { e.Bloco_C()->RegistroC001()->RegistroC800[0]->RegistroC850[0]->CST_ICMS = QStringLiteral("045"); },
         "Registro C850, campo CST_ICMS: \"045\" não é um CST do ICMS da tabela 4.3.1 (origem de 0 a 8 e a situação da tabela B; "
         "um CSOSN do Simples Nacional não é aceito)"},
        {"no CST", [](TFscSPEDFiscal& e) { e.Bloco_D()->RegistroD001()->RegistroD100[0]->RegistroD190[0]->CST_ICMS = QStringLiteral("0"); },
         "Registro D190, campo CST_ICMS: \"0\" não é um CST do ICMS da tabela 4.3.1 (origem de 0 a 8 e a situação da tabela B; "
         "um CSOSN do Simples Nacional não é aceito)"},
        // a value wider than its field, or a character the Latin-1 file
        // cannot hold: refused, never cut or replaced
        {"number wider than its field", [](TFscSPEDFiscal& e) { e.Bloco_D()->RegistroD001()->RegistroD100[0]->RegistroD110[0]->NUM_ITEM = 1234; },
         "Registro D110, campo NUM_ITEM: 1234 tem mais algarismos que os 3 do campo"},
        {"code longer than its field", [](TFscSPEDFiscal& e) { e.Bloco_C()->RegistroC001()->RegistroC100[0]->RegistroC190[0]->CFOP = QStringLiteral("51020"); },
         "Registro C190, campo CFOP: \"51020\" tem 5 caracteres, mais que os 4 do campo"},
        {"character outside Latin-1",
         [](TFscSPEDFiscal& e) { e.Bloco_0()->Registro0001()->Registro0200[0]->DESCR_ITEM = QStringLiteral("CAF\u00c9 \u2018ESPECIAL\u2019"); },
         "Registro 0200, campo DESCR_ITEM: \"CAF\u00c9 \u2018ESPECIAL\u2019\" tem o caractere \"\u2018\", que o arquivo (Latin-1) não guarda"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // March 2024 falls under layout 018, which two cases need: the one that expects 018 in its
        // message and the one that spoils a field 1391 has only since that layout.
        start(2024, 3, "DF");
        fillEveryRecord(efd);
        c.spoil(efd);
        try {
            efd.GenerateFile();
            // Reached only if nothing was thrown. It records the failure without leaving the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "written";
        } catch (const EFscSPEDCampoInvalido& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
        EXPECT_FALSE(QFileInfo::exists(file()));
        // The refusal also ends the generation, so the next case can begin a new file with the
        // same object.
        EXPECT_FALSE(efd.Iniciado());
    }

    // Written block by block: the blocks already in the file go with it, and
    // the file has to be started again.
    start(2024, 3, "DF");
    efd.IniciaGeracao();
    efd.WriteBlock0();
    // An assertion that stops the test here, because the later check that the file is gone would
    // prove nothing if it had never been created.
    ASSERT_TRUE(QFileInfo::exists(file()));
    TBloco_C& bc = *efd.Bloco_C();
    bc.RegistroC001()->IND_MOV = imComDados;
    bc.AddRegistroC100();
    // The C190 goes under the C100 added on the line before. Its negative amount is noticed only
    // when the block is written, not when it is assigned.
    bc.AddRegistroC190()->VL_ICMS = money("-5");
    EXPECT_THROW(efd.WriteBlockC(false), EFscSPEDCampoInvalido);
    EXPECT_FALSE(QFileInfo::exists(file()));
    EXPECT_FALSE(efd.Iniciado());
    // After the refusal the object no longer counts as started, so a further block is rejected
    // with the general exception and cannot create a file that holds only the closing block.
    EXPECT_THROW(efd.WriteBlock9(), EFscSPEDFiscalException);
    // Block-by-block writing needs the records cleared by hand. Without this the negative C190
    // would still be there and the GenerateFile() below would be refused again.
    efd.ResetAllRecords();
    start(2024, 3, "DF");
    // No record was filled after the reset, so this also shows that a file with little more than
    // its opening data passes the structure check.
    efd.GenerateFile();
    expectStructure(readFile(file()));
}

} // namespace

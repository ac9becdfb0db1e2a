// Assembly of whole EFD files: block order, period switches of the blocks,
// block 9 bookkeeping, passes over block C, and a golden file.

#include "EfdFileCheck.h"

#include "sped/efd/FscSPEDFiscal.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sped;
using efdtest::expectConsistent;
using efdtest::fileLines;
using efdtest::readFile;

namespace {

// The result of parseSql is dereferenced unchecked, so pass text that parses as an amount, with a
// point as the decimal separator, such as "1234.5".
Money money(const char* text) { return *Money::parseSql(QString::fromLatin1(text)); }
Decimal dec(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

// googletest builds a new object of this class for each TEST_F, so every test starts with its own
// temporary folder, generator and empty error list. A test sets the dates with period(), fills the
// records, has the file written, and then reads it back from disk through lines() or registers().
// The checks thus see the bytes on disk and not the records in memory.
class Assembly : public ::testing::Test {
protected:
    void SetUp() override
    {
        efd.SetPath(dir.path());
        efd.SetArquivo(QStringLiteral("EFD.TXT"));
        // Messages reported through this callback do not stop the run; they pile up in errors, and
        // a test that cares has to compare that list itself.
        efd.SetOnError([this](const QString& m) { errors << m; });
    }

    // The layout version comes from the end date, not the start: a period ending on 31 January
    // 2019 gets 013. Dates and COD_VER have to agree, which is why one helper sets both.
    void period(QDate ini, QDate fin)
    {
        efd.SetDT_INI(ini);
        efd.SetDT_FIN(fin);
        efd.Bloco_0()->Registro0000()->COD_VER = VersaoLeiautePorPeriodo(fin);
    }

    // Built from the temporary folder and the name given in SetUp(), not from the generator's
    // current settings. Once a test calls SetPath() or SetArquivo() with something else, this no
    // longer points at the generator's file.
    QString file() const { return QDir(dir.path()).filePath(QStringLiteral("EFD.TXT")); }
    // Reads the file again on each call, so a test that needs the content from before a second run
    // must keep a copy. A missing file gives an empty list.
    QList<QByteArray> lines() const { return fileLines(readFile(file())); }

    // Codes come in file order with repeats kept, so a test can compare the exact sequence or
    // count how often a register occurs.
    QStringList registers() const
    {
        QStringList out;
        for (const QByteArray& l : lines())
            out << QString::fromLatin1(efdtest::registerOf(l));
        return out;
    }

    // Fills the identification in 0000 and leaves the dates and COD_VER to period(). Generating a
    // file resets the records, so tests that generate more than once call this again before each
    // run.
    void fillTaxpayer()
    {
        TRegistro0000* r = efd.Bloco_0()->Registro0000();
        r->COD_FIN = raOriginal;
        r->NOME = QStringLiteral("LOJA EXEMPLO LTDA");
        r->CNPJ = QStringLiteral("11222333000181");
        r->UF = QStringLiteral("SP");
        r->IE = QStringLiteral("110042490114");
        r->COD_MUN = 3550308;
        r->IND_PERFIL = pfPerfilA;
        r->IND_ATIV = atOutros;
    }

    // Declared before the generator so that it is destroyed after it: members go in reverse order,
    // and the folder is deleted with this object.
    QTemporaryDir dir;
    TFscSPEDFiscal efd;
    // Kept in order of arrival, since StartChecksAndSettings compares the whole list.
    QStringList errors;
};

// A small January 2024: a purchase, an NFC-e sale and a cancelled NF-e in
// block C, the assessment in block E and the inventory in block H.
void fillJanuary2024(TFscSPEDFiscal& efd)
{
    // Each block that receives records here gets IND_MOV set to imComDados; a block left alone is
    // written with indicator 1 and no data. Codes given in block 0 are used again further down:
    // participant F001 in C100, units UN and KG and items 1001 and 1002 in C170 and H010. A
    // changed code has to change in all those places.
    TBloco_0& b0 = *efd.Bloco_0();
    b0.Registro0001()->IND_MOV = imComDados;
    TRegistro0005& c = *b0.Registro0005();
    c.FANTASIA = QStringLiteral("LOJA EXEMPLO");
    c.CEP = QStringLiteral("01310100");
    c.END = QStringLiteral("AV PAULISTA");
    c.NUM = QStringLiteral("1000");
    c.BAIRRO = QStringLiteral("BELA VISTA");
    c.FONE = QStringLiteral("1133334444");
    c.EMAIL = QStringLiteral("fiscal@exemplo.com.br");
    TRegistro0100& a = *b0.Registro0100();
    // The golden file is compared byte for byte, so accented text such as this also pins down the
    // encoding of the output.
    a.NOME = QStringLiteral("JOÃO DA SILVA CONTADOR");
    a.CPF = QStringLiteral("11144477735");
    a.CRC = QStringLiteral("1SP123456O8");
    a.CEP = QStringLiteral("01310100");
    a.END = QStringLiteral("RUA AUGUSTA");
    a.NUM = QStringLiteral("50");
    a.BAIRRO = QStringLiteral("CONSOLAÇÃO");
    a.EMAIL = QStringLiteral("contador@exemplo.com.br");
    a.COD_MUN = 3550308;
    TRegistro0150* p = b0.AddRegistro0150();
    p->COD_PART = QStringLiteral("F001");
    p->NOME = QStringLiteral("DISTRIBUIDORA UM SA");
    p->COD_PAIS = QStringLiteral("01058");
    p->CNPJ = QStringLiteral("11444777000161");
    p->IE = QStringLiteral("86011140");
    p->COD_MUN = 3304557;
    p->END = QStringLiteral("RUA DO MERCADO");
    p->NUM = QStringLiteral("10");
    p->BAIRRO = QStringLiteral("CENTRO");
    // Both pairs deduce to the same type, two const char pointers, although the literals differ in
    // length; a braced list in a range-for needs that.
    for (auto [unid, descr] : {std::pair{"UN", "UNIDADE"}, std::pair{"KG", "QUILOGRAMA"}}) {
        TRegistro0190* u = b0.AddRegistro0190();
        u->UNID = QString::fromLatin1(unid);
        u->DESCR = QString::fromLatin1(descr);
    }
    TRegistro0200* i1 = b0.AddRegistro0200();
    i1->COD_ITEM = QStringLiteral("1001");
    i1->DESCR_ITEM = QStringLiteral("CAFÉ TORRADO 500G");
    i1->COD_BARRA = QStringLiteral("7891234567895");
    i1->UNID_INV = QStringLiteral("UN");
    i1->TIPO_ITEM = tiMercadoriaRevenda;
    i1->COD_NCM = QStringLiteral("09012100");
    // This field takes a QVariant, while ALIQ_ICMS of C170 and C190 is assigned a Money directly.
    // The second item sets no rate at all.
    i1->ALIQ_ICMS = QVariant::fromValue(money("18"));
    i1->CEST = QStringLiteral("1709600");
    TRegistro0200* i2 = b0.AddRegistro0200();
    i2->COD_ITEM = QStringLiteral("1002");
    i2->DESCR_ITEM = QStringLiteral("AÇÚCAR CRISTAL 1KG");
    i2->UNID_INV = QStringLiteral("KG");
    i2->TIPO_ITEM = tiMercadoriaRevenda;
    i2->COD_NCM = QStringLiteral("17019900");
    TRegistro0400* n = b0.AddRegistro0400();
    n->COD_NAT = QStringLiteral("1102");
    n->DESCR_NAT = QStringLiteral("COMPRA PARA COMERCIALIZAÇÃO");

    TBloco_C& bc = *efd.Bloco_C();
    bc.RegistroC001()->IND_MOV = imComDados;
    // AddRegistroC170 and AddRegistroC190 are not told which document they belong to; the order of
    // the calls decides. Add a document, then its items and totals, and only then the next
    // document.
    TRegistroC100* nf = bc.AddRegistroC100();
    nf->IND_OPER = tpEntradaAquisicao;
    nf->IND_EMIT = edTerceiros;
    nf->COD_PART = QStringLiteral("F001");
    nf->COD_MOD = QStringLiteral("55");
    nf->COD_SIT = sdRegular;
    nf->SER = QStringLiteral("1");
    nf->NUM_DOC = QStringLiteral("123");
    nf->CHV_NFE = QStringLiteral("35240111444777000161550010000001231000001234");
    nf->DT_DOC = QDate(2024, 1, 5);
    nf->DT_E_S = QDate(2024, 1, 8);
    // The amounts add up across records: items of 480 and 754.50 make 1234.50, and their ICMS at
    // 18%, 86.40 and 135.81, makes 222.21. The same totals return in C190, and 222.21 is the
    // credit in E110.
    nf->VL_DOC = money("1234.5");
    nf->IND_PGTO = tpPrazo;
    nf->VL_MERC = money("1234.5");
    nf->IND_FRT = tfPorContaDestinatario;
    nf->VL_BC_ICMS = money("1234.5");
    nf->VL_ICMS = money("222.21");
    TRegistroC170* it = bc.AddRegistroC170();
    it->NUM_ITEM = QStringLiteral("1");
    it->COD_ITEM = QStringLiteral("1001");
    it->QTD = dec("24");
    it->UNID = QStringLiteral("UN");
    it->VL_ITEM = money("480");
    it->CST_ICMS = QStringLiteral("000");
    it->CFOP = QStringLiteral("1102");
    it->COD_NAT = QStringLiteral("1102");
    it->VL_BC_ICMS = money("480");
    it->ALIQ_ICMS = money("18");
    it->VL_ICMS = money("86.4");
    it->IND_APUR = iaMensal;
    it->CST_PIS = QStringLiteral("50");
    it->VL_BC_PIS = money("480");
    it->ALIQ_PIS = money("1.65");
    it->VL_PIS = money("7.92");
    it = bc.AddRegistroC170();
    it->NUM_ITEM = QStringLiteral("2");
    it->COD_ITEM = QStringLiteral("1002");
    it->DESCR_COMPL = QStringLiteral("SACO 1KG");
    // Uses all five decimals that QTD has in C170, so a digit lost in formatting shows up in the
    // golden comparison.
    it->QTD = dec("150.12345");
    it->UNID = QStringLiteral("KG");
    it->VL_ITEM = money("754.5");
    // One digit, where the other lines give "000". The C190 below counts this item under 000 as
    // well, and the golden file fixes how the short code is written.
    it->CST_ICMS = QStringLiteral("0");
    it->CFOP = QStringLiteral("1102");
    it->VL_BC_ICMS = money("754.5");
    it->ALIQ_ICMS = money("18");
    it->VL_ICMS = money("135.81");
    TRegistroC190* an = bc.AddRegistroC190();
    an->CST_ICMS = QStringLiteral("000");
    an->CFOP = QStringLiteral("1102");
    an->ALIQ_ICMS = money("18");
    an->VL_OPR = money("1234.5");
    an->VL_BC_ICMS = money("1234.5");
    an->VL_ICMS = money("222.21");

    // No participant and no C170 items, just a C190 total: 18% of 59.90 is 10.782, entered as
    // 10.78. COD_SIT is not set, so the record's initial value is what gets written.
    TRegistroC100* nfce = bc.AddRegistroC100();
    nfce->IND_OPER = tpSaidaPrestacao;
    nfce->IND_EMIT = edEmissaoPropria;
    nfce->COD_MOD = QStringLiteral("65");
    nfce->SER = QStringLiteral("1");
    nfce->NUM_DOC = QStringLiteral("9876");
    nfce->CHV_NFE = QStringLiteral("35240111222333000181650010000098761000098762");
    nfce->DT_DOC = QDate(2024, 1, 20);
    nfce->DT_E_S = QDate(2024, 1, 20);
    nfce->VL_DOC = money("59.9");
    nfce->IND_PGTO = tpVista;
    nfce->VL_MERC = money("59.9");
    nfce->IND_FRT = tfSemCobrancaFrete;
    nfce->VL_BC_ICMS = money("59.9");
    nfce->VL_ICMS = money("10.78");
    an = bc.AddRegistroC190();
    an->CST_ICMS = QStringLiteral("000");
    an->CFOP = QStringLiteral("5102");
    an->ALIQ_ICMS = money("18");
    an->VL_OPR = money("59.9");
    an->VL_BC_ICMS = money("59.9");
    an->VL_ICMS = money("10.78");

    // The cancelled document has no DT_E_S, no amounts and no child records, and it adds nothing
    // to the totals in block E.
    TRegistroC100* canc = bc.AddRegistroC100();
    canc->IND_OPER = tpSaidaPrestacao;
    canc->IND_EMIT = edEmissaoPropria;
    canc->COD_MOD = QStringLiteral("55");
    canc->COD_SIT = sdCancelado;
    canc->SER = QStringLiteral("1");
    canc->NUM_DOC = QStringLiteral("457");
    canc->CHV_NFE = QStringLiteral("35240111222333000181550010000004571000004579");
    canc->DT_DOC = QDate(2024, 1, 22);
    canc->IND_PGTO = tpVista;

    TBloco_E& be = *efd.Bloco_E();
    be.RegistroE001()->IND_MOV = imComDados;
    TRegistroE100* ap = be.AddRegistroE100();
    ap->DT_INI = QDate(2024, 1, 1);
    ap->DT_FIN = QDate(2024, 1, 31);
    // Belongs to the E100 just added, so it has to come after it. The credit of 222.21 from the
    // purchase less the debit of 10.78 from the sale leaves 211.43 to carry over.
    TRegistroE110* e110 = be.RegistroE110();
    e110->VL_TOT_DEBITOS = money("10.78");
    e110->VL_TOT_CREDITOS = money("222.21");
    e110->VL_SLD_CREDOR_TRANSPORTAR = money("211.43");

    TBloco_H& bh = *efd.Bloco_H();
    bh.RegistroH001()->IND_MOV = imComDados;
    TRegistroH005* inv = bh.AddRegistroH005();
    inv->DT_INV = QDate(2023, 12, 31);
    // The sum of the two H010 lines below: 804.94 + 725.31 = 1530.25.
    inv->VL_INV = money("1530.25");
    inv->MOT_INV = miFinalPeriodo;
    TRegistroH010* h = bh.AddRegistroH010();
    h->COD_ITEM = QStringLiteral("1001");
    h->UNID = QStringLiteral("UN");
    h->QTD = dec("40");
    h->VL_UNIT = dec("20.123456");
    h->VL_ITEM = money("804.94");
    h->IND_PROP = piInformante;
    h = bh.AddRegistroH010();
    h->COD_ITEM = QStringLiteral("1002");
    h->UNID = QStringLiteral("KG");
    h->QTD = dec("151.25");
    h->VL_UNIT = dec("4.8");
    h->VL_ITEM = money("725.31");
    h->IND_PROP = piInformante;
}

TEST_F(Assembly, GoldenFileOfASmallPeriod)
{
    period(QDate(2024, 1, 1), QDate(2024, 1, 31));
    fillTaxpayer();
    fillJanuary2024(efd);
    efd.GenerateFile();

    const QByteArray got = readFile(file());
    // An ASSERT inside this helper returns from the helper alone, so the golden comparison below
    // still runs after a failure here.
    expectConsistent(got);
    // SPED_TEST_DATA has to be defined as a string literal, because it is joined to the file name
    // at compile time.
    const QByteArray want = readFile(QStringLiteral(SPED_TEST_DATA "/efd_janeiro_2024.txt"));
    // readFile() returns nothing for a file it cannot open; stopping here reports a missing golden
    // file as such instead of as a difference in content.
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(got, want) << got.constData();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Assembly, FileWithoutDataHasOpeningAndClosingOfEveryBlock)
{
    // January 2019 is the first month in which blocks B, G and K are all written, so the list
    // below covers every block.
    period(QDate(2019, 1, 1), QDate(2019, 1, 31));
    fillTaxpayer();
    efd.GenerateFile();
    const QByteArray bytes = readFile(file());
    expectConsistent(bytes);
    // Twenty records run from 0000 to 9001. With 9900, 9990 and 9999 that makes 23 different
    // registers, each with its own 9900 line, so the file has 20 + 23 + 2 = 45 lines.
    EXPECT_EQ(registers(),
              QStringList({"0000", "0001", "0990", "B001", "B990", "C001", "C990", "D001", "D990", "E001", "E990",
                           "G001", "G990", "H001", "H990", "K001", "K990", "1001", "1990", "9001", "9900", "9900",
                           "9900", "9900", "9900", "9900", "9900", "9900", "9900", "9900", "9900", "9900", "9900",
                           "9900", "9900", "9900", "9900", "9900", "9900", "9900", "9900", "9900", "9900", "9990",
                           "9999"}));
    const QList<QByteArray> l = lines();
    EXPECT_EQ(l[1], "|0001|1|");
    // 0000 counts towards block 0, although it stands before the opening record: 0000, 0001 and
    // 0990 make 3.
    EXPECT_EQ(l[2], "|0990|3|");
    EXPECT_EQ(l[5], "|C001|1|");
    EXPECT_EQ(l[6], "|C990|2|");
    EXPECT_EQ(l.last(), "|9999|45|");
    EXPECT_EQ(l[l.size() - 2], "|9990|26|");   // 9001, 24 lines of 9900, 9990, 9999
}

TEST_F(Assembly, BlocksBAndKAndGFollowThePeriod)
{
    struct Case { QDate ini; bool b, g, k; };
    // Each switch is tested from both sides, with the last month before it and the first month
    // after: G from 2011, K from 2016, B from 2019.
    const Case cases[] = {
        {QDate(2010, 12, 1), false, false, false},
        {QDate(2011, 1, 1), false, true, false},
        {QDate(2015, 12, 1), false, true, false},
        {QDate(2016, 1, 1), false, true, true},
        {QDate(2018, 12, 1), false, true, true},
        {QDate(2019, 1, 1), true, true, true},
    };
    for (const Case& c : cases) {
        // One month on and one day back gives the last day of the month whatever its length: 1
        // December 2010 gives 31 December 2010.
        period(c.ini, c.ini.addMonths(1).addDays(-1));
        fillTaxpayer();
        efd.GenerateFile();
        const QStringList regs = registers();
        EXPECT_EQ(regs.contains(QStringLiteral("B001")), c.b) << c.ini.toString().toStdString();
        EXPECT_EQ(regs.contains(QStringLiteral("G001")), c.g) << c.ini.toString().toStdString();
        EXPECT_EQ(regs.contains(QStringLiteral("K001")), c.k) << c.ini.toString().toStdString();
        expectConsistent(readFile(file()));
    }
}

TEST_F(Assembly, BlockCInPassesAndBlocksWrittenAsFed)
{
    period(QDate(2024, 1, 1), QDate(2024, 1, 31));
    fillTaxpayer();
    efd.IniciaGeracao();
    efd.WriteBlock0();
    TBloco_C& c = *efd.Bloco_C();
    c.RegistroC001()->IND_MOV = imComDados;
    for (int i = 1; i <= 3; ++i) {
        TRegistroC100* r = c.AddRegistroC100();
        r->COD_MOD = QStringLiteral("65");
        r->NUM_DOC = QString::number(i);
        r->CHV_NFE = QStringLiteral("K%1").arg(i);
        r->DT_DOC = QDate(2024, 1, i);
        TRegistroC190* a = c.AddRegistroC190();
        a->CST_ICMS = QStringLiteral("000");
        a->CFOP = QStringLiteral("5102");
        // With false, the block stays open: the records gathered so far are written and dropped,
        // but C990 is held back so that further passes can follow.
        efd.WriteBlockC(false);
        EXPECT_EQ(c.RegistroC001()->RegistroC100.Count(), 0);   // dropped once written
    }
    // The counter spans the passes although the records are gone by now; the closing totals depend
    // on it.
    EXPECT_EQ(c.CountC100, 3);
    EXPECT_FALSE(c.BlockWritten);
    efd.WriteBlockD();   // closes block C first
    EXPECT_TRUE(c.BlockWritten);
    efd.WriteBlockC(false);   // nothing more
    efd.WriteBlock9();        // chains E, G, H, K and 1
    const QByteArray bytes = readFile(file());
    expectConsistent(bytes);
    const QStringList regs = registers();
    EXPECT_EQ(regs.count(QStringLiteral("C001")), 1);
    EXPECT_EQ(regs.count(QStringLiteral("C100")), 3);
    EXPECT_EQ(regs.count(QStringLiteral("C990")), 1);
    EXPECT_TRUE(bytes.contains("|9900|C100|3|\r\n"));
    // C001, three C100, three C190 and C990 itself make 8.
    EXPECT_TRUE(bytes.contains("|C990|8|\r\n"));
    // Written block by block, the file stays started and every block written.
    efd.IniciaGeracao();
    efd.WriteBlock0();
    // Identical bytes show that neither repeated call emptied the file nor added to it.
    EXPECT_EQ(readFile(file()), bytes);
}

TEST_F(Assembly, StartChecksAndSettings)
{
    // No start has been made, so writing must throw. FAIL() returns from the test at once, so a
    // call that does not throw ends the test here.
    try {
        efd.WriteBlock0();
        FAIL();
    } catch (const EFscSPEDFiscalException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Métodos \"IniciaGeracao\" não foi executado"));
    }
    // SetUp() gives no dates, and the start date is checked before the end date, so each message
    // can be provoked in turn by supplying one date at a time.
    try {
        efd.IniciaGeracao();
        FAIL();
    } catch (const EFscSPEDFiscalException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Informe a data inicial das informações contidas no arquivo!"));
    }
    efd.SetDT_INI(QDate(2019, 3, 15));
    try {
        efd.IniciaGeracao();
        FAIL();
    } catch (const EFscSPEDFiscalException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Informe a data final das informações contidas no arquivo!"));
    }
    efd.SetDT_FIN(QDate(2019, 3, 15));
    efd.IniciaGeracao();
    // Dates in mid-month are reported through the callback, not thrown, and both are reported in
    // one run, start date first.
    EXPECT_EQ(errors, QStringList({
        QStringLiteral("CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!"),
        QStringLiteral("CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!"),
    }));

    EXPECT_THROW(efd.SetDelimitador(QString()), EFscSPEDFiscalException);
    EXPECT_THROW(efd.SetPath(QString()), EFscSPEDFiscalException);
    try {
        efd.SetCurMascara(QString());
        FAIL();
    } catch (const EFscSPEDFiscalException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Campo não pode ser vazio! Para deixar sem mascara digite #"));
    }
    // A name that includes a folder is split and replaces the path too; a bare name, as in the
    // next call, leaves the path as it was.
    efd.SetArquivo(QStringLiteral("/srv/efd/X.TXT"));
    EXPECT_EQ(efd.Path(), QStringLiteral("/srv/efd/"));
    EXPECT_EQ(efd.Arquivo(), QStringLiteral("X.TXT"));
    efd.SetArquivo(QStringLiteral("Y.TXT"));
    EXPECT_EQ(efd.Path(), QStringLiteral("/srv/efd/"));
    // Surrounding blanks are removed and the closing separator is added.
    efd.SetPath(QStringLiteral(" /tmp/a "));
    EXPECT_EQ(efd.Path(), QStringLiteral("/tmp/a/"));
}

TEST_F(Assembly, NewFileReplacesTheOldOneAndRecordsAreReset)
{
    period(QDate(2024, 1, 1), QDate(2024, 1, 31));
    fillTaxpayer();
    fillJanuary2024(efd);
    efd.GenerateFile();
    const int first = int(lines().size());
    EXPECT_EQ(efd.Bloco_C()->CountC100, 0);
    EXPECT_EQ(efd.Bloco_0()->Registro0001()->IND_MOV, imSemDados);
    // period() is not called again: the dates outlast a run, while the records have to be
    // refilled.
    fillTaxpayer();
    efd.GenerateFile();
    // The second file holds no data, so it must be shorter; leftovers of the first file or an
    // append would make it at least as long.
    EXPECT_LT(lines().size(), first);
    expectConsistent(readFile(file()));
}

TEST_F(Assembly, ErrorWhileWritingStillResetsRecords)
{
    period(QDate(2024, 1, 1), QDate(2024, 1, 31));
    fillTaxpayer();
    TBloco_K& k = *efd.Bloco_K();
    k.RegistroK001()->IND_MOV = imComDados;
    TRegistroK100* p = k.RegistroK001()->RegistroK100.New();
    // One month before the file's period begins, which makes the block K writer throw in the
    // middle of generation.
    p->DT_INI = QDate(2023, 12, 1);
    p->DT_FIN = QDate(2024, 1, 31);
    try {
        efd.GenerateFile();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A data inicial está fora do periodo do EFD!"));
    }
    EXPECT_EQ(efd.Bloco_K()->RegistroK001()->RegistroK100.Count(), 0);
    // A failed GenerateFile() also ends the started state, unlike writing block by block, where
    // the file stays started.
    EXPECT_FALSE(efd.Iniciado());
}

} // namespace

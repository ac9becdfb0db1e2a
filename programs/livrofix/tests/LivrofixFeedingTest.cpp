// The SPED generator's feeding from the database and its XML import, on both
// engines: a month with a purchase note, issued NF-e (authorised and
// cancelled) and an NFC-e; a folder of one supplier NF-e and one CT-e
// imported twice; the month's whole file read back against the layout.

#include "sped/tests/EfdStructureCheck.h"

#include "core/Db.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "schema/CreateDatabase.h"
#include "programs/livrofix/SpedFeeding.h"
#include "sped/sintegra/PrinterDays.h"
#include "programs/livrofix/XmlImport.h"
#include "dfe/xml/fscAuxiliar.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Digits alone, as the document tables keep it in Doc_Emit, while SetUp stores the same CNPJ in
// Empresas with its punctuation. A test gets its documents into the file only if the feeding
// matches the two forms.
const QString kShop = u"44555666000181"_s;

// A date column's value at midnight of the day. It goes through db::bindable with the connection's
// engine because the tests run on both engines.
QVariant day(QSqlDatabase db, int y, int m, int d)
{
    return db::bindable(QDateTime(QDate(y, m, d), QTime(0, 0)), db::engineOf(db));
}
// Takes the amount as a user types it, where dec below takes SQL's decimal point. The callers here
// pass whole numbers, and use it for rates and quantities as well as for amounts.
QVariant money(const char* text) { return Money::parse(QString::fromLatin1(text)).value().toDb(); }
// An amount written with a decimal point.
QVariant dec(const char* text) { return Money::parseSql(QString::fromLatin1(text)).value().toDb(); }

// Each test gets a fresh database holding store 01 and nothing else, plus a writer set for
// December 2019. A test adds its rows, calls generate() and compares the fields of the written
// file, or calls refusalOf() for a step that has to raise. Neither the rows nor the contents of
// the writer pass from one test to the next.
class LivrofixFeeding : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The schema is built by the callback, on the connection TestDatabase opens, so every
        // table exists before the first INSERT below.
        m_test = std::make_unique<testdb::TestDatabase>(u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
        db = m_test->db();
        // Store 01 as codemp 0001. State 13 and municipality 02603 are kept apart here; the file
        // joins them as 1302603. The CNPJ has its punctuation on purpose, since the file must show
        // it as digits.
        db::exec(db,
                 u"INSERT INTO Empresas (codemp, RazSoc, CodCgc, InsEst, NomFan, CodCep, EndCom, Numero, Bairro, idEstado,"
                 " idCidade) VALUES ('0001', 'LOJA CENTRO MANAUS LTDA', '44.555.666/0001-81', '04.123.456-7', 'LOJA CENTRO',"
                 " '69010001', 'AVENIDA EDUARDO RIBEIRO', '620', 'CENTRO', '13', '02603')"_s);
        sped.SetDelimitador(u"|"_s);
        sped.SetTrimString(true);
        sped.SetCurMascara(u"#0.00"_s);
        sped.SetOnError([this](const QString& m) { errors << m; });
        // The slash at the end matters: the path and the name set next must together give the
        // SPED.TXT that generate() reads back from m_dir.
        sped.SetPath(m_dir.path() + u"/"_s);
        sped.SetArquivo(u"SPED.TXT"_s);
        // The writer has its own period besides the feeding's. generate() gives SpedFeeding the
        // same two dates, and the two have to agree for the header and the documents to speak of
        // one month.
        sped.SetDT_INI(QDate(2019, 12, 1));
        sped.SetDT_FIN(QDate(2019, 12, 31));
        // the fixtures' supplier notes carry stand-in signatures: the import
        // takes them as the user confirms each
        responder->yesToAll();
    }

    // The month's sales and one purchase note.
    void insertMonth()
    {
        // Supplier 0007 is the purchase's participant, F000007 in the file. It is also the highest
        // supplier code, which is why a supplier imported later gets 0008.
        db::exec(db, u"INSERT INTO tbDistribuidor (Codforn, Razsoc, Cgc, InscEst, idPais, idEstado, idCidade, End1, Num,"
                     " Bairro) VALUES ('0007', 'TECIDOS DO NORTE LTDA', '11444777000161', '', 1058, '13', '02603',"
                     " 'RUA A', '10', 'CENTRO')"_s);
        // The line's unit is UN in the table and UND in the file. The tests check both, so the
        // change has to be made on the way out and not in the row.
        db::exec(db, u"INSERT INTO Linhas (Codlin, Nomlin, Und, Ncm) VALUES ('000101', 'TECIDO ALGODAO', 'UN', '52081200')"_s);
        // The base of 1.000,00 is half of the note's 2.000,00, so an item's base can be told from
        // its value. ICMS is 1.000,00 x 18 % = 180,00. The CFOP is stored with a dot, 2.102, and
        // must come out as 2102.
        db::exec(db,
                 u"INSERT INTO Notven (Numnfi, Dtanfi, Dtaent, Codloj, Status, CodCli, Serie, NumeroNF, ChaveNFe, Vlrnfi,"
                 " Descon, Vlrtab, BcIcms, Icms, VIcms, Codope, vFrete, Cancelado, Cupom)"
                 " VALUES ('000001', ?, ?, '01', 3, '0007', '001', '000000123',"
                 " '13191211444777000161550010000001231000001230', ?, 0, ?, ?, ?, ?, '2.102', 0, 0, 1)"_s,
                 {day(db, 2019, 12, 10), day(db, 2019, 12, 10), money("2000"), money("2000"), money("1000"), money("18"),
                  money("180")});
        // One item of 500,00 in a note of 2.000,00. Its share of the base is 250,00 and its ICMS
        // 45,00, while the month's credit stays the note's 180,00: the items of this note do not
        // add up to it, which tells the two sources apart.
        db::exec(db,
                 u"INSERT INTO Iteven (Numnfi, Dtasai, Codloj, Status, Itens, Codprd, Codlin, Qtdped, Und, UndPed, PrecoTotal, Icms)"
                 " VALUES ('000001', ?, '01', 3, ?, '7891000100011', '000101', ?, 'UN', 'UN', ?, ?)"_s,
                 {day(db, 2019, 12, 10), money("1"), money("5"), money("500"), money("18")});
        // The CNPJ is the Doc_Dest of both NF-e below; that match is how the recipient becomes
        // participant C000042.
        db::exec(db, u"INSERT INTO Clientes (CodCli, TipCli, NomCli, CGC, CPF, IE1, idPais, idEstado, idCidade, End1,"
                     " Numero, Baidados) VALUES ('000042', 1, 'CLIENTE ATACADO LTDA', '11222333000181', '', '', 1058,"
                     " '13', '02603', 'RUA B', '5', 'CENTRO')"_s);
        // Shared by the two issued NF-e. The nine bound values are the issuer, number, situation,
        // date, key, total, goods, base and ICMS; the rest is the same for both, so the situation
        // text is what makes one of them cancelled.
        const char* nfe = "INSERT INTO tbNFe (Doc_Emit, Amb_NFe, Ser_NFe, Num_NFe, Sit_NFe, Emt_NFe, Doc_Dest, Cha_NFe,"
                          " Vlr_NFe, Desconto, Total_Produtos, BcIcms, VlIcms, Cfop_NFe, VlFrete, Alq_NFe, Dst_NFe,"
                          " Fin_NFe, Num_Doc, Tip_Doc, Tip_NFe, UF_Dest)"
                          " VALUES (?, 'Producao', '1', ?, ?, ?, '11222333000181', ?, ?, 0, ?, ?, ?, '5102', 0, '0', '1',"
                          " '1', '1', '1', '1', 'AM')";
        // Authorised: 5.000,00 x 18 % = 900,00, the larger part of the month's debits.
        db::exec(db, QString::fromLatin1(nfe),
                 {kShop, u"000000050"_s, u"Autorizado o uso da NF-e"_s, day(db, 2019, 12, 11),
                  u"13191244555666000181550010000000501000000505"_s, money("5000"), money("5000"), money("5000"),
                  money("900")});
        // Cancelled, yet the row keeps its amounts. If they leaked into the sales the debits would
        // be 1.062,00 instead of 918,00.
        db::exec(db, QString::fromLatin1(nfe),
                 {kShop, u"000000051"_s, u"Cancelamento de NF-e homologado"_s, day(db, 2019, 12, 11),
                  u"13191244555666000181550010000000511000000510"_s, money("800"), money("800"), money("800"),
                  money("144")});
        db::exec(db,
                 u"INSERT INTO tbNFeItem (Doc_Emit, Amb_NFe, Ser_NFe, Num_NFe, Item, CST, CFOP, Icms, Total, ValorDesc,"
                 " ValorIcms, Barras, Codigo, TpDesc, Und)"
                 " VALUES (?, 'Producao', '1', '000000050', 1, '000', '5102', ?, ?, 0, ?, '', '000101', 'V', 'UN')"_s,
                 {kShop, money("18"), money("5000"), money("900")});
        db::exec(db,
                 u"INSERT INTO tbNFCe (Doc_Emit, Ambiente, Serie, NumNFCe, Situacao, Data, Chave_Acesso, Vlr_Liquido,"
                 " Desconto, Vlr_Bruto, Bc_Icms, Valor_Icms, Cfop) VALUES (?, 'Producao', '001', '000000077',"
                 " 'Autorizado o uso da NF-e', ?, '13191244555666000181650010000000771000000778', ?, 0, ?, ?, ?, '5102')"_s,
                 {kShop, day(db, 2019, 12, 12), money("100"), money("100"), money("100"), money("18")});
        // Valor is the price of one unit: 2 x 50,00 gives the 100,00 of the note, and 18 % of it
        // the 18,00 of ICMS.
        db::exec(db,
                 u"INSERT INTO tbNFCeItem (Doc_Emit, Ambiente, Serie, NumNFCe, Item, Cst_Icms, Cfop, Perc_Icms, Valor,"
                 " Quantidade, Desconto, Acrescimo, Valor_Icms) VALUES (?, 'Producao', '001', '000000077', 1, '000',"
                 " '5102', ?, ?, ?, 0, 0, ?)"_s,
                 {kShop, money("18"), money("50"), money("2"), money("18")});
    }

    // Every block filled in file order, then the whole file written.
    QList<QByteArray> generate()
    {
        // The feeding fills the objects of sped and writes nothing itself; the file appears at
        // GenerateFile. Since sped belongs to the fixture and keeps what was filled, a test calls
        // this once and uses another writer for any further feeding.
        spedapp::SpedFeeding feed(db, sped);
        feed.SetStore(u"01"_s);
        feed.SetPeriod(QDate(2019, 12, 1), QDate(2019, 12, 31));
        feed.FillBlock0();
        feed.FillBlockC();
        feed.FillBlockD();
        // Both totals are read after blocks C and D, whose documents make them up, and before
        // block E, which turns them into the assessment. Filling E earlier would assess a month
        // without its documents.
        entries = feed.EntriesIcms();
        sales = feed.SalesIcms();
        feed.FillBlockE();
        feed.FillBlockH();
        feed.FillBlockK();
        feed.FillBlock1();
        sped.GenerateFile();
        // Read back from disk, so the tests compare the bytes as written. They stay in the fixture
        // for expectStructure, which the tests call after this returns.
        bytes = efdtest::readFile(m_dir.filePath(u"SPED.TXT"_s));
        // Checked for every file generated here, so a test need not ask for it.
        efdtest::expectReferences(bytes);
        return efdtest::fileLines(bytes);
    }

    // What the feeding of store 01's December refuses at a step (empty:
    // nothing), on a file of its own.
    QString refusalOf(const std::function<void(spedapp::SpedFeeding&)>& step)
    {
        // A writer of its own: the step may raise with its registers half filled, and sped,
        // perhaps already generated, has to stay as it was.
        sped::TFscSPEDFiscal other;
        spedapp::SpedFeeding feed(db, other);
        feed.SetStore(u"01"_s);
        feed.SetPeriod(QDate(2019, 12, 1), QDate(2019, 12, 31));
        // The message is returned instead of being asserted here, so a test can compare the whole
        // text, or its start. An exception not derived from std::exception goes through and fails
        // the test.
        try {
            step(feed);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    // The file's C190: CST|CFOP|rate|VL_OPR|VL_BC_ICMS|VL_ICMS.
    static QStringList analyticLines(const QList<QByteArray>& lines)
    {
        QStringList out;
        // A line starts with the separator, so split gives an empty first part, the register's
        // name at 1 and its first value at 2. For |C190|000|5102|18,00|... mid(2, 6) takes the CST
        // up to VL_ICMS and leaves what follows.
        for (const QByteArray& l : lines)
            if (efdtest::registerOf(l) == "C190")
                out << QString::fromLatin1(l.split('|').mid(2, 6).join('|'));
        return out;
    }
    // The lines of one register in file order, split at the separator. An index is therefore the
    // field's number in the layout, where the register's name is field 1: [7] of a C170 is its
    // field 07. The closing separator leaves one empty part at the end.
    static QList<QList<QByteArray>> records(const QList<QByteArray>& lines, const char* reg)
    {
        QList<QList<QByteArray>> out;
        for (const QByteArray& l : lines)
            if (efdtest::registerOf(l) == reg)
                out << l.split('|');
        return out;
    }

    // Declared before db so that it is destroyed after it: members go in reverse order, and the
    // handle copied from the database must not outlive its owner.
    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
    QTemporaryDir m_dir;
    // Kept for the whole test because the import asks about every folder it reads, not just the
    // first one.
    ScopedResponder responder;
    sped::TFscSPEDFiscal sped;
    QStringList errors;
    QByteArray bytes;
    // Set by generate() between blocks D and E; before that call they say nothing about the month.
    Money entries, sales;
};

// The whole month through every block: one purchase, an authorised and a cancelled NF-e, and an
// NFC-e. Each figure is traced from the rows of insertMonth to a field of the file, and the last
// lines check that the source rows were not changed on the way.
TEST_F(LivrofixFeeding, GoodsDocumentsOfTheMonth)
{
    insertMonth();
    const QList<QByteArray> lines = generate();
    efdtest::expectStructure(bytes);

    // C170 of the purchase: 500,00 x 1000,00 / 2000,00 at 18 %.
    const auto c170 = records(lines, "C170");
    // One C170 though the issued NF-e has an item row as well: the issued documents go in without
    // their items. It is an ASSERT because the lines below index the first record.
    ASSERT_EQ(c170.size(), 1);
    EXPECT_EQ(c170[0][2], "001");
    EXPECT_EQ(c170[0][3], "000101");
    // The item goes by its line, 000101, and not by the bar code in Codprd.
    EXPECT_EQ(c170[0][6], "UND");
    EXPECT_EQ(c170[0][7], "500,00");
    EXPECT_EQ(c170[0][13], "250,00");
    EXPECT_EQ(c170[0][14], "18,00");
    EXPECT_EQ(c170[0][15], "45,00");
    EXPECT_EQ(c170[0][11], "2102");

    const auto c100 = records(lines, "C100");
    // The purchase, the two NF-e and the NFC-e. The cancelled one counts, as it is declared by its
    // identification alone.
    ASSERT_EQ(c100.size(), 4);
    // Counted because the checks sit inside conditions: without the counters, a file with no
    // cancelled note or no NFC-e would pass the loop with nothing compared.
    int cancelled = 0, nfce = 0;
    for (const auto& f : c100) {
        // Field 6 is the document's situation and 02 a cancelled one. Participant and amounts must
        // be empty, not zero, while the number remains.
        if (f[6] == "02") {
            ++cancelled;
            EXPECT_EQ(f[4], "");            // no participant
            EXPECT_EQ(f[12], "");           // VL_DOC
            EXPECT_EQ(f[22], "");           // VL_ICMS
            EXPECT_EQ(f[8], "000000051");
        }
        // Model 65. The buyer of an NFC-e is not a participant, so field 4 is empty even for an
        // authorised one.
        if (f[5] == "65") {
            ++nfce;
            EXPECT_EQ(f[13], "0");          // IND_PGTO cash
            EXPECT_EQ(f[17], "9");          // IND_FRT no freight
            EXPECT_EQ(f[4], "");
        }
    }
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(nfce, 1);

    // Debits: the authorised NF-e and the NFC-e; credits: the purchase.
    EXPECT_EQ(sales, Money::fromUnits(918));
    // 180,00 is the note's own ICMS; adding up its item would give 45,00.
    EXPECT_EQ(entries, Money::fromUnits(180));
    const auto c190 = records(lines, "C190");
    // Three for four C100, since the cancelled NF-e has no totals to analyse.
    EXPECT_EQ(c190.size(), 3);   // the purchase, the authorised NF-e, the NFC-e

    // Block 0: the participants of the documents, units, items and codes.
    const auto p0150 = records(lines, "0150");
    // The letter tells customers from suppliers, and the code is filled to six digits: customer
    // 000042 becomes C000042 and supplier 0007 becomes F000007, so equal numbers of the two tables
    // cannot clash.
    ASSERT_EQ(p0150.size(), 2);
    EXPECT_EQ(p0150[0][2], "C000042");
    EXPECT_EQ(p0150[1][2], "F000007");
    EXPECT_EQ(records(lines, "0190").size(), 1);
    EXPECT_EQ(records(lines, "0200").size(), 1);
    // One code, the purchase's 2102. The sales' 5102 is not listed, as the documents issued bring
    // no C170 that would refer to it.
    ASSERT_EQ(records(lines, "0400").size(), 1);
    EXPECT_EQ(records(lines, "0400")[0][2], "2102");
    EXPECT_EQ(records(lines, "0000")[0][7], kShop.toLatin1());
    // Block 1: every indicator of the period's layout (013: twelve) answered.
    const auto b1010 = records(lines, "1010");
    ASSERT_EQ(b1010.size(), 1);
    // The split record has 15 parts: an empty one, the name, twelve indicators and an empty one.
    // Leaving out three gives 15 - 3 = 12 indicators, so a missing or an extra one fails as surely
    // as a wrong one.
    EXPECT_EQ(b1010[0].mid(2, b1010[0].size() - 3), QList<QByteArray>(12, "N"));
    // The shared tables are read, never rewritten.
    EXPECT_EQ(db::scalar(db, u"SELECT CodCgc FROM Empresas"_s).toString(), u"44.555.666/0001-81"_s);
    EXPECT_EQ(db::scalar(db, u"SELECT Und FROM Linhas"_s).toString(), u"UN"_s);
}

// The fiscal printers' days the tills kept at their Z reductions: one C400
// per printer, a C405 a day with the printer's counters and the day's
// gross sales (its cancelled coupons and discounts within), and its
// coupons' sales by tax situation in C490, whose ICMS is a sales debit. An
// NFC-e sale and another till's coupon are not this printer's: that till's
// printer has its own C400. A till's day of coupons with no Z kept for it
// refuses the file, naming the till and the day.
TEST_F(LivrofixFeeding, FiscalPrinterDaysAreC400WithTheirCoupons)
{
    // Store, till, serial number and day come first. The three counters that follow come out in
    // C405 as fields 4, 3 and 5 (7, 2 and 120), and then the grand total, as field 6.
    sintegra::SavePrinterDay(db, {u"01"_s, u"01"_s, u"BE0001"_s, QDate(2019, 12, 10), 7, 2, 120, Money::fromUnits(5000),
                                  QDateTime(QDate(2019, 12, 10), QTime(22, 5, 7))});
    sintegra::SavePrinterDay(db, {u"01"_s, u"02"_s, u"DR0002"_s, QDate(2019, 12, 10), 3, 1, 50, Money::fromUnits(900),
                                  QDateTime(QDate(2019, 12, 10), QTime(22, 9))});
    // Saved after till 02's day, so the order of the rows is not the file's: this day has to come
    // out as the second C405, under till 01's printer, ahead of till 02's.
    sintegra::SavePrinterDay(db, {u"01"_s, u"01"_s, u"BE0001"_s, QDate(2019, 12, 11), 8, 2, 121, Money::fromUnits(5000),
                                  QDateTime(QDate(2019, 12, 11), QTime(22, 0))});
    // One sale of a till. The table value is bound to both Vlrtab and Vlrnfi, so the discount is
    // known from Descon alone.
    struct Coupon {
        const char *number, *coupon, *till;
        int cancelled;
        const char *discount, *table;
    };
    // Till 01 has a sale of 150,00 with 10,00 off, a cancelled one of 30,00 and one of 40,00 that
    // an NFC-e documents; till 02 has one of 60,00. Gross sales must come to 180,00 and 60,00,
    // with the 40,00 in neither.
    for (const Coupon& c : {Coupon{"000301", "000118", "01", 0, "10", "150"}, Coupon{"000302", "000119", "01", 1, "0", "30"},
                            Coupon{"000303", "000077", "01", 0, "0", "40"}, Coupon{"000304", "000050", "02", 0, "0", "60"}}) {
        db::exec(db,
                 u"INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Cupom, Cancelado, NumeroNF, CodCaixa, Descon, Vlrtab, Vlrnfi, Troca)"
                 " VALUES (?, ?, '01', 1, 1, ?, ?, ?, ?, ?, ?, 0)"_s,
                 {QString::fromLatin1(c.number), day(db, 2019, 12, 10), c.cancelled, QString::fromLatin1(c.coupon),
                  QString::fromLatin1(c.till), money(c.discount), money(c.table), money(c.table)});
    }
    // An item as the till keeps it. There is no CFOP in the row, so the one in C490 has to follow
    // from the tax situation.
    struct Line {
        const char *number;
        int item;
        const char *total, *rate, *cst;
    };
    // The first sale has two situations, 100,00 at 18 % and 50,00 under substitution, so that its
    // discount has to be divided between two C490. The other sales have one item each.
    for (const Line& l : {Line{"000301", 1, "100", "18", "000"}, Line{"000301", 2, "50", "0", "060"}, Line{"000302", 1, "30", "18", "000"},
                          Line{"000303", 1, "40", "18", "000"}, Line{"000304", 1, "60", "18", "000"}})
        db::exec(db,
                 u"INSERT INTO Iteven (Numnfi, Dtasai, Codloj, Status, Itens, Codprd, Quanti, PrecoTotal, Icms, CSTICMS)"
                 " VALUES (?, ?, '01', 1, ?, '000123', ?, ?, ?, ?)"_s,
                 {QString::fromLatin1(l.number), day(db, 2019, 12, 10), l.item, money("1"), money(l.total), money(l.rate),
                  QString::fromLatin1(l.cst)});
    // the third sale was documented by an NFC-e
    db::exec(db, u"INSERT INTO tbNFCe (Doc_Emit, Ambiente, Serie, NumNFCe, Situacao, Data, Numnfi) VALUES (?, 'Homologacao', '001',"
                 " '000077', 'Autorizado o uso da NF-e', ?, '000303')"_s,
             {kShop, day(db, 2019, 12, 10)});

    const QList<QByteArray> lines = generate();
    efdtest::expectStructure(bytes);
    const auto c400 = records(lines, "C400");
    // One for each printer, not for each day: till 01 has two days under a single C400.
    ASSERT_EQ(c400.size(), 2);
    EXPECT_EQ(c400[0][2], "2D");
    EXPECT_EQ(c400[0][4], "BE0001");
    // The till's code as a number, 01 written as 1.
    EXPECT_EQ(c400[0][5], "1");
    EXPECT_EQ(c400[1][4], "DR0002");
    EXPECT_EQ(c400[1][5], "2");
    const auto c405 = records(lines, "C405");
    ASSERT_EQ(c405.size(), 3);
    EXPECT_EQ(c405[0][2], "10122019");
    // Compared as numbers, so leading zeros in the counters do not matter here.
    EXPECT_EQ(c405[0][3].toInt(), 2);
    EXPECT_EQ(c405[0][4].toInt(), 7);
    EXPECT_EQ(c405[0][5].toInt(), 120);
    EXPECT_EQ(c405[0][6], "5000,00");
    // 150,00 sold (10,00 of it discounted) and the cancelled 30,00
    EXPECT_EQ(c405[0][7], "180,00");
    // the second day had no coupon of that printer
    EXPECT_EQ(c405[1][2], "11122019");
    // A day with its Z but no coupon is still declared, with gross sales of zero; leaving it out
    // would make a gap in the printer's days.
    EXPECT_EQ(c405[1][7], "0,00");
    // the other till's printer: its one coupon
    EXPECT_EQ(c405[2][2], "10122019");
    EXPECT_EQ(c405[2][4].toInt(), 3);
    EXPECT_EQ(c405[2][7], "60,00");
    // net of the coupon's discount, share by share: 93,33 at 18 % and 46,67
    // under tax substitution
    const auto c490 = records(lines, "C490");
    // Two for till 01's first day and one for till 02's. The day without coupons has none, and the
    // cancelled 30,00 adds none, though it is part of the gross sales.
    ASSERT_EQ(c490.size(), 3);
    EXPECT_EQ(c490[0][2], "000");
    EXPECT_EQ(c490[0][3], "5102");
    EXPECT_EQ(c490[0][4], "18,00");
    // The discount of 10,00 is shared by value: 10 x 100 / 150 = 6,67, which leaves 93,33. ICMS is
    // 93,33 x 18 % = 16,80. The other item bears 3,33, so 93,33 + 46,67 = 140,00, the sale's net
    // value.
    EXPECT_EQ(c490[0][5], "93,33");
    EXPECT_EQ(c490[0][6], "93,33");
    EXPECT_EQ(c490[0][7], "16,80");
    EXPECT_EQ(c490[1][2], "060");
    // Situation 060 gives 5405 where 000 gives 5102. The sale has a value here but no ICMS, since
    // the tax was withheld earlier in the chain.
    EXPECT_EQ(c490[1][3], "5405");
    EXPECT_EQ(c490[1][5], "46,67");
    EXPECT_EQ(c490[1][7], "0,00");
    EXPECT_EQ(c490[2][5], "60,00");
    EXPECT_EQ(c490[2][7], "10,80");
    // In cents, 16,80 of till 01 and 10,80 of till 02, or 27,60 in E110. The cancelled sale and
    // the one with an NFC-e add nothing to the printers' debits.
    EXPECT_EQ(sales, Money::fromCents(1680 + 1080));
    EXPECT_EQ(records(lines, "E110")[0][2], "27,60");
    // the other till's day without its Z: refused before anything is written
    db::exec(db, u"DELETE FROM tbReducaoZ WHERE Caixa = '02'"_s);
    {
        // The check is called by itself, without filling any block, which shows that the refusal
        // does not wait for block C. Till 02's coupon 000050 is still there, so its day now has
        // sales and no Z.
        const QString refusal = refusalOf([](spedapp::SpedFeeding& f) { f.CheckFiscalPrinterDays(); });
        EXPECT_TRUE(refusal.startsWith(u"O dia 10/12/2019 do caixa 02 tem cupons fiscais e nenhuma redução Z guardada"_s))
            << refusal.toStdString();
    }
    // a month without printer days (nor coupons) leaves block C without data
    db::exec(db, u"DELETE FROM tbReducaoZ"_s);
    db::exec(db, u"DELETE FROM tbNFCe"_s);
    // Restricted to status 1, the tills' sales. The lines go with their sales, so neither a
    // printer day nor a coupon remains.
    db::exec(db, u"DELETE FROM Iteven WHERE Status = 1"_s);
    db::exec(db, u"DELETE FROM Notven WHERE Status = 1"_s);
    // Another writer, because sped already holds the C400 of the file generated above.
    sped::TFscSPEDFiscal empty;
    spedapp::SpedFeeding feed(db, empty);
    feed.SetStore(u"01"_s);
    feed.SetPeriod(QDate(2019, 12, 1), QDate(2019, 12, 31));
    feed.FillBlockC();
    EXPECT_EQ(empty.Bloco_C()->RegistroC001()->IND_MOV, sped::imSemDados);
}

// The registers as the back office keeps them: the CEP typed with its
// hyphen, a purchase note saved without a cancellation mark. The file takes
// the CEP's eight digits and the note.
TEST_F(LivrofixFeeding, TheRegistersAsTheBackOfficeKeepsThem)
{
    insertMonth();
    db::exec(db, u"UPDATE Empresas SET CodCep = '69010-001'"_s);
    // NULL is not zero: in SQL a condition such as Cancelado = 0 does not hold for it, and the
    // note would drop out of the month unnoticed.
    db::exec(db, u"UPDATE Notven SET Cancelado = NULL WHERE Status = 3"_s);
    const QList<QByteArray> lines = generate();
    efdtest::expectStructure(bytes);
    const auto r0005 = records(lines, "0005");
    ASSERT_EQ(r0005.size(), 1);
    EXPECT_EQ(r0005[0][3], "69010001");
    int purchases = 0;
    // Field 2 tells entries (0) from issues (1). The comparison gives a bool, added as 0 or 1.
    for (const auto& f : records(lines, "C100"))
        purchases += f[2] == "0";
    EXPECT_EQ(purchases, 1);
    // The item as well as the note: its lines are fetched apart and could be lost while the C100
    // stays.
    EXPECT_EQ(records(lines, "C170").size(), 1);
}

// Two rounds over a folder with both kinds of document. The first round must create one note, one
// supplier, one carrier and one CT-e, and the second none; then the month is generated with the
// imported documents beside those of insertMonth.
TEST_F(LivrofixFeeding, ImportedFolderTwiceThenTheMonthsFile)
{
    // The month's own rows come first so that the imported ones must take the next codes: note
    // 000002 after 000001 and supplier 0008 after 0007.
    insertMonth();
    db::exec(db, u"INSERT INTO Prodto (Codprd, Cod_produto, Codlin) VALUES ('7891234567895', '1', '000101')"_s);
    // SPED_TEST_DATA is a path set by the build; the folder holds one NF-e and one CT-e.
    const QString folder = QStringLiteral(SPED_TEST_DATA) + u"/import"_s;
    spedapp::XmlImport import(db);
    for (int round = 0; round < 2; ++round)
        for (spedapp::ImportKind kind : {spedapp::ImportKind::PurchaseNFe, spedapp::ImportKind::CTe}) {
            import.SetKind(kind);
            // the gauge has the folder's count before the first file
            QList<std::pair<int, int>> steps;
            // The result counts the files read, not the documents stored. It is 2 for each kind,
            // though one of the two files is of the other kind, and again 2 in the second round,
            // which stores nothing.
            EXPECT_EQ(import.ImportFolder(folder, [&](int done, int total) { steps.append({done, total}); }), 2);
            // Three steps for two files: 0 of 2 comes before any file is read, so a gauge can be
            // sized, and then one for each file.
            EXPECT_EQ(steps, (QList<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
        }
    // Counted by access key after both rounds: one row shows that the second round recognised the
    // note.
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM Notven WHERE ChaveNFe = ?"_s,
                         {u"35191277888999000181550010000456781000456782"_s}).toInt(), 1);
    const auto note = db::fetchOne(db, u"SELECT * FROM Notven WHERE ChaveNFe = ?"_s,
                                   {u"35191277888999000181550010000456781000456782"_s});
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->value(u"Status"_s).toInt(), 3);
    EXPECT_EQ(note->value(u"Numnfi"_s).toString(), u"000002"_s);
    // Series and number are filled with zeros to three and nine digits, like the rows already in
    // Notven: 1 becomes 001 and 45678 becomes 000045678.
    EXPECT_EQ(note->value(u"Serie"_s).toString(), u"001"_s);
    EXPECT_EQ(note->value(u"NumeroNF"_s).toString(), u"000045678"_s);
    // The supplier's exit code 6102 is stored as the buyer's entry code 2102. The first digit
    // changes from 6 to 2, as the goods came from another state.
    EXPECT_EQ(note->value(u"Codope"_s).toString(), u"2102"_s);
    EXPECT_EQ(Money::fromDb(note->value(u"VIcms"_s)), Money::fromUnits(36));
    // The note has two instalments, so the third date stays NULL rather than being filled with
    // some default day.
    EXPECT_EQ(note->value(u"tVenc2"_s).toString(), u"002"_s);
    EXPECT_TRUE(note->value(u"dVenc3"_s).isNull());
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = '000002'"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(db, u"SELECT Codlin FROM Iteven WHERE Numnfi = '000002'"_s).toString(), u"000101"_s);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbDistribuidor WHERE Cgc = '77888999000181'"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(db, u"SELECT Codforn FROM tbDistribuidor WHERE Cgc = '77888999000181'"_s).toString(), u"0008"_s);
    // The NF-e brings a carrier and the CT-e has one as its issuer, and both were read twice. A
    // single row remains, so a carrier already registered is found again whichever document names
    // it.
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM Transportadora"_s).toInt(), 1);
    EXPECT_EQ(db::scalar(db, u"SELECT Codtrans FROM Transportadora"_s).toString(), u"001"_s);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM tbFiscalCTe"_s).toInt(), 1);
    const auto cte = db::fetchOne(db, u"SELECT * FROM tbFiscalCTe"_s);
    EXPECT_EQ(cte->value(u"Chv_CTe"_s).toString(), u"13191211222333000181570010000012341000123458"_s);
    EXPECT_EQ(cte->value(u"Num_Doc"_s).toString(), u"000001234"_s);
    EXPECT_EQ(cte->value(u"Ind_Oper"_s).toString(), u"1"_s);
    EXPECT_EQ(Money::fromDb(cte->value(u"Vl_Icms"_s)), Money::fromUnits(60));

    const QList<QByteArray> lines = generate();
    efdtest::expectStructure(bytes);
    // The imported note's item under the line of its product.
    EXPECT_EQ(records(lines, "C170").size(), 2);
    // Both items, the month's own and the imported one, appear under the same line, which block 0
    // then has to declare just once.
    for (const auto& f : records(lines, "C170"))
        EXPECT_EQ(f[3], "000101");
    const auto d190 = records(lines, "D190");
    ASSERT_EQ(d190.size(), 1);
    EXPECT_EQ(d190[0][2], "000");
    // The carrier's 6353 becomes the receiver's 2353 by the same change of first digit as the
    // goods' codes. The ICMS of 60,00 at 12 % is a credit of the month.
    EXPECT_EQ(d190[0][3], "2353");
    EXPECT_EQ(d190[0][4], "12,00");
    EXPECT_EQ(d190[0][7], "60,00");
    const auto d100 = records(lines, "D100");
    ASSERT_EQ(d100.size(), 1);
    // Carriers take the letter T: code 001 becomes T000001.
    EXPECT_EQ(d100[0][4], "T000001");

    // Credits 180 + 36 + 60, debits 900 + 18: 642,00 to pay.
    EXPECT_EQ(entries, Money::fromUnits(276));
    // Field 2 has the debits, 6 the credits, 11 the balance, 13 the amount to pay and 14 the one
    // to carry over: 918,00 - 276,00 = 642,00, with nothing left to carry.
    const auto e110 = records(lines, "E110");
    ASSERT_EQ(e110.size(), 1);
    EXPECT_EQ(e110[0][2], "918,00");
    EXPECT_EQ(e110[0][6], "276,00");
    EXPECT_EQ(e110[0][11], "642,00");
    EXPECT_EQ(e110[0][13], "642,00");
    EXPECT_EQ(e110[0][14], "0,00");
    const auto e116 = records(lines, "E116");
    ASSERT_EQ(e116.size(), 1);
    EXPECT_EQ(e116[0][3], "642,00");
    // Due on the 20th of the month after the period, which here also crosses into the next year:
    // December 2019 gives 20/01/2020. The reference month in field 10 stays 12/2019.
    EXPECT_EQ(e116[0][4], "20012020");
    EXPECT_EQ(e116[0][5], "1317");
    EXPECT_EQ(e116[0][10], "122019");
    const auto last = records(lines, "9999");
    ASSERT_EQ(last.size(), 1);
    // The closing register counts every line of the file, its own included.
    EXPECT_EQ(last[0][2].toInt(), lines.size());
    // The supplier and the carrier join block 0.
    bool carrier = false;
    // Searched for instead of indexed, so the test does not depend on where the carrier falls
    // among the participants.
    for (const auto& p : records(lines, "0150"))
        carrier = carrier || p[2] == "T000001";
    EXPECT_TRUE(carrier);
}

// Block E from totals given by hand, with no documents behind them, then the months in which block
// H takes an inventory, then the entry code of a carrier's CFOP.
TEST_F(LivrofixFeeding, AssessmentBalancesAndInventory)
{
    struct Case {
        int debits, credits, due, carry;
        bool e116;
    };
    // One case for each sign of the balance. 1000 - 400 leaves 600 to pay; 300 - 500 leaves
    // nothing to pay and 200 to carry, not a negative debt; 250 - 250 leaves neither.
    const Case cases[] = {{1000, 400, 600, 0, true}, {300, 500, 0, 200, false}, {250, 250, 0, 0, false}};
    for (const Case& c : cases) {
        sped::TFscSPEDFiscal s;
        spedapp::SpedFeeding feed(db, s);
        feed.SetPeriod(QDate(2019, 1, 1), QDate(2019, 1, 31));
        // SetTotals takes the credits first, the reverse of the order in Case. Swapped, they would
        // still pass the balanced case but not the other two.
        feed.SetTotals(Money::fromUnits(c.credits), Money::fromUnits(c.debits));
        feed.FillBlockE();
        const sped::TRegistroE110& e = *s.Bloco_E()->RegistroE110();
        EXPECT_EQ(e.VL_ICMS_RECOLHER, Money::fromUnits(c.due));
        EXPECT_EQ(e.VL_SLD_APURADO, e.VL_ICMS_RECOLHER);
        EXPECT_EQ(e.VL_SLD_CREDOR_TRANSPORTAR, Money::fromUnits(c.carry));
        // E116 is the duty to pay, so it exists when something is due and not with a zero amount.
        // The count is asserted before the first one is indexed.
        ASSERT_EQ(e.RegistroE116.Count(), c.e116 ? 1 : 0);
        if (c.e116) {
            // January's tax falls due on 20 February, and the reference month is still January.
            EXPECT_EQ(e.RegistroE116[0]->DT_VCTO, QDate(2019, 2, 20));
            EXPECT_EQ(e.RegistroE116[0]->MES_REF, u"012019"_s);
        }
    }

    // The year-end inventory, which February's file must declare.
    db::exec(db, u"INSERT INTO tbFiscalInventario (CNPJ_INV, DT_INV, VL_INV, MOT_INV) VALUES (?, ?, ?, '01')"_s,
             {kShop, day(db, 2018, 12, 31), money("1500")});
    // The nearer date as seen from February and March, with another total. If the feeding took the
    // latest inventory before the period, February would show 900,00 instead of 1.500,00.
    db::exec(db, u"INSERT INTO tbFiscalInventario (CNPJ_INV, DT_INV, VL_INV, MOT_INV) VALUES (?, ?, ?, '01')"_s,
             {kShop, day(db, 2019, 1, 31), money("900")});
    for (int i = 0; i < 2; ++i)
        db::exec(db, u"INSERT INTO tbFiscalInventarioItem (CNPJ_INV, DT_INV, COD_ITEM, UNID, QTD, VL_UNIT, VL_ITEM, IND_PROP)"
                     " VALUES (?, ?, ?, 'UN', ?, ?, ?, '0')"_s,
                 {kShop, i ? day(db, 2019, 1, 31) : day(db, 2018, 12, 31), QStringLiteral("00010%1").arg(i), money("3"),
                  money("10"), money("30")});
    // February takes the inventory of the previous 31 December; March takes none, although both
    // inventories lie before it.
    for (int month : {2, 3}) {
        sped::TFscSPEDFiscal s;
        spedapp::SpedFeeding feed(db, s);
        feed.SetStore(u"01"_s);
        // The month's last day is the next month's first less one day, so February gives the 28th
        // without a table of lengths.
        feed.SetPeriod(QDate(2019, month, 1), QDate(2019, month, 1).addMonths(1).addDays(-1));
        feed.FillBlockH();
        const sped::TRegistroH001& h = *s.Bloco_H()->RegistroH001();
        if (month == 3) {
            // No data is stated by the indicator of the block's opening register, which is there
            // even when the block has nothing else.
            EXPECT_EQ(h.IND_MOV, sped::imSemDados);
            continue;
        }
        ASSERT_EQ(h.IND_MOV, sped::imComDados);
        ASSERT_EQ(h.RegistroH005.Count(), 1);
        EXPECT_EQ(h.RegistroH005[0]->DT_INV, QDate(2018, 12, 31));
        EXPECT_EQ(h.RegistroH005[0]->VL_INV, Money::fromUnits(1500));
        EXPECT_EQ(h.RegistroH005[0]->RegistroH010.Count(), 2);
    }
    // The first digit tells the side of the operation: an exit within the state, 5, becomes an
    // entry, 1, and the other three digits stay.
    EXPECT_EQ(spedapp::EntryCfopOf(u"5353"_s), u"1353"_s);
    // An exit abroad, 7, has no such counterpart, and the answer is an empty string. Block D has
    // to look for that, or it would write a D190 without its CFOP.
    EXPECT_EQ(spedapp::EntryCfopOf(u"7358"_s), QString());
}

// The fixture note is edited as text to give its variants. Each edit looks for an exact piece of
// the XML, and replace() does nothing when it is not found, so a change in how nfe-45678.xml is
// laid out can leave a variant unedited.
TEST_F(LivrofixFeeding, ImportVariants)
{
    QFile in(QStringLiteral(SPED_TEST_DATA) + u"/import/nfe-45678.xml"_s);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString base = QString::fromUtf8(in.readAll());
    QTemporaryDir folder;
    // The file is closed and its contents flushed when the lambda ends, so it is complete before
    // the import reads it. An ASSERT in here leaves the lambda, not the test.
    auto write = [&](const QString& name, const QString& text) {
        QFile out(folder.filePath(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
    };

    // A note without carrier, eight instalments and a first item under
    // situation 60: no carrier, six instalments, the note value as base.
    QString text = base;
    // 13 is the length of the closing tag, so the cut includes it. The rest of the transport group
    // stays, which makes a note with transport data but no carrier.
    const qsizetype tb = text.indexOf(u"<transporta>"_s), te = text.indexOf(u"</transporta>"_s) + 13;
    text.remove(tb, te - tb);
    QString dups;
    // Instalments 001 to 008, due from January to August 2020. The month is written behind a fixed
    // zero, which holds while there are fewer than ten.
    for (int i = 1; i <= 8; ++i)
        dups += u"<dup><nDup>%1</nDup><dVenc>2020-0%2-01</dVenc><vDup>25.00</vDup></dup>"_s
                    .arg(i, 3, 10, QLatin1Char('0')).arg(i);
    // From the first instalment to the end of the last, 6 being the length of the closing tag; the
    // fixture's own ones are all replaced by the eight.
    const qsizetype db0 = text.indexOf(u"<dup>"_s), de = text.lastIndexOf(u"</dup>"_s) + 6;
    text.replace(db0, de - db0, dups);
    // Situation 60 has neither base nor rate in the XML, so the import has to find the note's base
    // elsewhere: it takes the note's value, 200,00.
    text.replace(u"<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>200.00</vBC><pICMS>18.0000</pICMS>"
                 "<vICMS>36.00</vICMS></ICMS00>"_s,
                 u"<ICMS60><orig>0</orig><CST>60</CST></ICMS60>"_s);
    text.replace(u"<CFOP>6102</CFOP>"_s, u"<CFOP>5102</CFOP>"_s);
    write(u"nota.xml"_s, text);
    spedapp::XmlImport import(db);
    import.SetKind(spedapp::ImportKind::PurchaseNFe);
    EXPECT_EQ(import.ImportFolder(folder.path()), 1);
    const auto note = db::fetchOne(db, u"SELECT * FROM Notven"_s);
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->value(u"CodTrans"_s).toString(), QString());
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM Transportadora"_s).toInt(), 0);
    // The sixth of the eight instalments, filling the last place the row has; the seventh and
    // eighth are dropped without refusing the note.
    EXPECT_EQ(note->value(u"tVenc6"_s).toString(), u"006"_s);
    EXPECT_EQ(Money::fromDb(note->value(u"BcIcms"_s)), Money::fromUnits(200));
    // 5102 gives 1102, an entry from the same state, where the unedited note gives 2102.
    EXPECT_EQ(note->value(u"Codope"_s).toString(), u"1102"_s);
    // The store is found from the recipient's CNPJ: company 0001 has the note under the two digits
    // 01.
    EXPECT_EQ(note->value(u"Codloj"_s).toString(), u"01"_s);

    // Customers: an individual by CPF and a company by CNPJ.
    QTemporaryDir customers;
    // The same note with a CPF for its recipient. b.xml keeps the company, so the two files differ
    // in the recipient alone.
    QString person = base;
    person.replace(u"<dest><CNPJ>44555666000181</CNPJ><xNome>LOJA CENTRO MANAUS LTDA</xNome>"_s,
                   u"<dest><CPF>52998224725</CPF><xNome>MARIA DA SILVA</xNome>"_s);
    QFile a(customers.filePath(u"a.xml"_s)), b(customers.filePath(u"b.xml"_s));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
    a.write(person.toUtf8());
    b.write(base.toUtf8());
    // These files are still in scope when the import runs, so they have to be closed by hand;
    // otherwise their contents could still be in the buffer.
    a.close();
    b.close();
    import.SetKind(spedapp::ImportKind::Customer);
    EXPECT_EQ(import.ImportFolder(customers.path()), 2);
    // Read again, counted again, and nothing added: a customer is known by CPF or CNPJ, whichever
    // the recipient has.
    EXPECT_EQ(import.ImportFolder(customers.path()), 2);
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM Clientes"_s).toInt(), 2);
    // 0 is an individual and 1 a company, as the document number in the XML tells.
    EXPECT_EQ(db::scalar(db, u"SELECT TipCli FROM Clientes WHERE CPF = '52998224725'"_s).toInt(), 0);
    EXPECT_EQ(db::scalar(db, u"SELECT TipCli FROM Clientes WHERE CGC = '44555666000181'"_s).toInt(), 1);
    // The folder is read in name order, so a.xml, the individual, gets the first code of an empty
    // table.
    EXPECT_EQ(db::scalar(db, u"SELECT CodCli FROM Clientes WHERE CPF = '52998224725'"_s).toString(), u"000001"_s);

    // A recipient that is none of the companies is refused by name.
    QTemporaryDir other;
    QString foreign = base;
    // 11444777000161 is in no row of Empresas, so the note belongs to none of the stores.
    foreign.replace(u"<dest><CNPJ>44555666000181</CNPJ>"_s, u"<dest><CNPJ>11444777000161</CNPJ>"_s);
    QFile f(other.filePath(u"x.xml"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(foreign.toUtf8());
    f.close();
    import.SetKind(spedapp::ImportKind::PurchaseNFe);
    // Emptied so that a count of zero proves the refusal left nothing behind. This note also has
    // the access key of the one imported above, which would count it as already present.
    db::exec(db, u"DELETE FROM Notven"_s);
    try {
        import.ImportFolder(other.path());
        // Reached when the import did not raise. Without it, an accepted note would skip the catch
        // and its check of the message.
        ADD_FAILURE() << "imported";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("não é uma das empresas"), std::string::npos) << e.what();
    }
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM Notven"_s).toInt(), 0);
}

// A CT-e received whose carrier's CFOP is of no exit within the country
// (neither 5 nor 6) gives no entry CFOP of the receiver: block D refuses
// it, naming it, rather than a D190 without a CFOP.
TEST_F(LivrofixFeeding, ACteWhoseCfopGivesNoEntryCodeIsRefused)
{
    QFile in(QStringLiteral(SPED_TEST_DATA) + u"/import/cte-1234.xml"_s);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(in.readAll());
    // Makes sure the replacement below has something to replace; otherwise the CT-e would go in
    // with its valid 6353 and the refusal would be missing for no visible reason.
    ASSERT_TRUE(text.contains(u"<CFOP>6353</CFOP>"_s));
    text.replace(u"<CFOP>6353</CFOP>"_s, u"<CFOP>7358</CFOP>"_s);
    QTemporaryDir folder;
    QFile out(folder.filePath(u"cte.xml"_s));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    out.close();
    spedapp::XmlImport import(db);
    import.SetKind(spedapp::ImportKind::CTe);
    // The import accepts the CT-e, storing the carrier's CFOP as it came. The refusal belongs to
    // block D, where the receiver's code is needed.
    ASSERT_EQ(import.ImportFolder(folder.path()), 1);
    EXPECT_EQ(refusalOf([](spedapp::SpedFeeding& f) { f.FillBlockD(); }),
              u"O CT-e 000001234 da série 001 tem o CFOP \"7358\", de que não se tira o CFOP de entrada do destinatário (1 ou 2 "
              "no lugar do 5 ou do 6 de uma prestação no país)."_s);
}

TEST_F(LivrofixFeeding, CardOperatorsOnlyForTheListedEstablishments)
{
    db::exec(db, u"INSERT INTO Clientes (CodCli, TipCli, NomCli, CGC, CPF, idPais, idEstado, idCidade)"
                 " VALUES ('000900', 1, 'OPERADORA DE CARTOES SA', '01425787000104', '', 1058, '35', '50308')"_s);
    // The same database twice, with the store in the list and then outside it, so the list alone
    // makes the difference.
    for (bool listed : {false, true}) {
        sped::TFscSPEDFiscal s;
        spedapp::SpedFeeding feed(db, s);
        feed.SetStore(u"01"_s);
        feed.SetPeriod(QDate(2019, 12, 1), QDate(2019, 12, 31));
        // The first list has the establishments that declare card operators, the second the
        // operators' CNPJ. In the first pass another company's CNPJ is listed, since an empty list
        // could mean something else.
        feed.SetCardOperators({listed ? QStringList{kShop} : QStringList{u"11444777000161"_s},
                               {u"01425787000104"_s}});
        feed.FillBlock0();
        const auto& participants = s.Bloco_0()->Registro0001()->Registro0150;
        ASSERT_EQ(participants.Count(), listed ? 1 : 0);
        if (listed) {
            // The operator is found among the customers by CNPJ and declared as one, C and its
            // code. Its municipality is 35 and 50308 joined.
            EXPECT_EQ(participants[0]->COD_PART, u"C000900"_s);
            EXPECT_EQ(participants[0]->CNPJ, u"01425787000104"_s);
            EXPECT_EQ(participants[0]->COD_MUN, 3550308);
        }
        // No accountant row: an empty 0100 in the establishment's municipality.
        EXPECT_EQ(s.Bloco_0()->Registro0100()->NOME, QString());
        EXPECT_EQ(s.Bloco_0()->Registro0100()->COD_MUN, 1302603);
    }
}

// Two stores in two states, one with an accountant and one without, each with a file of its own.
// What must not happen is a state or municipality fixed in the code or taken from the other store.
TEST_F(LivrofixFeeding, EstablishmentStateAndMunicipalityFromEachCompanysRegister)
{
    db::exec(db, u"INSERT INTO tbContabilista (idxcontab, nome, cpf, crc, email, cod_mun) VALUES ('0001', 'CONTADOR', "
                 "'52998224725', 'SP123', 'contador@exemplo.com.br', '3304557')"_s);
    // Linked to the accountant by idxcontab. Its municipality is 3550308 and the accountant's
    // 3304557, so the 0000 and 0100 registers cannot be mixed up unseen.
    db::exec(db, u"INSERT INTO Empresas (codemp, RazSoc, CodCgc, InsEst, NomFan, idEstado, idCidade, idxcontab)"
                 " VALUES ('0002', 'LOJA PAULISTA LTDA', '11222333000181', '110042490114', 'LOJA SP', '35', '50308', '0001')"_s);
    struct Case { const char* store; const char* uf; int municipality, accountant; };
    // Store 01 has no accountant, and its 0100 falls back on its own municipality, 1302603. Store
    // 02's 0100 uses the accountant's.
    for (const Case& c : {Case{"01", "AM", 1302603, 1302603}, Case{"02", "SP", 3550308, 3304557}}) {
        SCOPED_TRACE(c.store);
        sped::TFscSPEDFiscal s;
        s.SetDelimitador(u"|"_s);
        s.SetPath(m_dir.path() + u"/"_s);
        // The name includes the store, so the second file does not replace the first in the shared
        // folder.
        s.SetArquivo(u"SPED"_s + QLatin1String(c.store) + u".TXT"_s);
        s.SetDT_INI(QDate(2019, 12, 1));
        s.SetDT_FIN(QDate(2019, 12, 31));
        spedapp::SpedFeeding feed(db, s);
        feed.SetStore(QLatin1String(c.store));
        feed.SetPeriod(QDate(2019, 12, 1), QDate(2019, 12, 31));
        feed.FillBlock0();
        s.GenerateFile();
        const QList<QByteArray> lines = efdtest::fileLines(efdtest::readFile(m_dir.filePath(s.Arquivo())));
        // 0000: |0000|COD_VER|COD_FIN|DT_INI|DT_FIN|NOME|CNPJ|CPF|UF|IE|COD_MUN|
        const auto r0000 = records(lines, "0000");
        ASSERT_EQ(r0000.size(), 1);
        EXPECT_EQ(r0000[0][9], QByteArray(c.uf));
        EXPECT_EQ(r0000[0][11], QByteArray::number(c.municipality));
        // 0100: |0100|NOME|CPF|CRC|CNPJ|CEP|END|NUM|COMPL|BAIRRO|FONE|FAX|EMAIL|COD_MUN|
        const auto r0100 = records(lines, "0100");
        ASSERT_EQ(r0100.size(), 1);
        EXPECT_EQ(r0100[0][14], QByteArray::number(c.accountant));
    }

    // A register without its municipality is refused by name, not declared
    // somewhere else.
    db::exec(db, u"UPDATE Empresas SET idCidade = NULL WHERE codemp = '0002'"_s);
    sped::TFscSPEDFiscal s;
    spedapp::SpedFeeding feed(db, s);
    feed.SetStore(u"02"_s);
    try {
        feed.FillBlock0();
        ADD_FAILURE() << "fed without a municipality";
    } catch (const std::exception& e) {
        // The message has to name the company, since the user puts it right in that company's
        // register.
        EXPECT_NE(std::string(e.what()).find("LOJA PAULISTA LTDA"), std::string::npos) << e.what();
    }
}

} // namespace

// An NFC-e kept without its document (rows of an older system): its C190
// take the rows' operations, the base and ICMS only for the item whose CST
// has a base of its own (00), none for 60 and 40 (their rate 0 too), the
// increases in the operations; the note's VL_OUT_DA holds the increase and
// its base and ICMS are its lines'. A reduced base (CST 20) is in the
// document alone: such a note without it is refused, naming it.
TEST_F(LivrofixFeeding, AnNfceWithoutItsDocumentTakesTheBaseOfItsRowsByTheirCst)
{
    // The items add up to 10,50 + 8,00 + 4,20 = 22,70, and the increases to 1,00, which makes
    // 23,70. The stored base is the whole 22,70, more than the one taxed item allows: the file
    // must not copy it.
    db::exec(db,
             u"INSERT INTO tbNFCe (Doc_Emit, Ambiente, Serie, NumNFCe, Situacao, Data, Chave_Acesso, Vlr_Liquido, Desconto,"
             " Vlr_Bruto, Acrescimo, Bc_Icms, Valor_Icms, Cfop) VALUES (?, 'Producao', '001', '000000078',"
             " 'Autorizado o uso da NF-e', ?, '13191244555666000181650010000000781000000783', ?, 0, ?, ?, ?, ?, '5102')"_s,
             {kShop, day(db, 2019, 12, 12), dec("23.70"), dec("22.70"), money("1"), dec("22.70"), dec("1.98")});
    struct Item {
        int item;
        const char *cst, *cfop, *rate, *value, *increase, *icms;
    };
    // One item for each kind of situation: 00 with a base, 60 and 40 without. Each has an
    // increase, so an increase left out or put on the wrong line changes a figure below.
    for (const Item& i : {Item{1, "00", "5102", "18", "10.50", "0.50", "1.98"}, Item{2, "60", "5405", "0", "8", "0.30", "0"},
                          Item{3, "40", "5102", "0", "4.20", "0.20", "0"}})
        db::exec(db,
                 u"INSERT INTO tbNFCeItem (Doc_Emit, Ambiente, Serie, NumNFCe, Item, Cst_Icms, Origem, Cfop, Perc_Icms, Valor,"
                 " Quantidade, Desconto, Acrescimo, Valor_Icms) VALUES (?, 'Producao', '001', '000000078', ?, ?, '0', ?, ?, ?, ?, 0, ?, ?)"_s,
                 {kShop, i.item, QString::fromLatin1(i.cst), QString::fromLatin1(i.cfop), dec(i.rate), dec(i.value), dec("1"),
                  dec(i.increase), dec(i.icms)});
    const QList<QByteArray> lines = generate();
    efdtest::expectStructure(bytes);
    const auto c100 = records(lines, "C100");
    ASSERT_EQ(c100.size(), 1);
    EXPECT_EQ(c100[0][12], "23,70");   // VL_DOC
    EXPECT_EQ(c100[0][16], "22,70");   // VL_MERC
    EXPECT_EQ(c100[0][20], "1,00");    // VL_OUT_DA
    // 10,50 + 0,50 = 11,00, and 18 % of it is 1,98. The row's 22,70 is set aside so that the C100
    // agrees with the sum of its C190.
    EXPECT_EQ(c100[0][21], "11,00");   // VL_BC_ICMS: the CST 00 item's alone
    EXPECT_EQ(c100[0][22], "1,98");
    const QStringList c190 = analyticLines(lines);
    // The operation of each line has its increase: 8,00 + 0,30 = 8,30 and 4,20 + 0,20 = 4,40. The
    // origin 0 is put before the two digits of the row, so 60 becomes 060.
    EXPECT_EQ(c190, (QStringList{u"000|5102|18,00|11,00|11,00|1,98"_s, u"060|5405|0,00|8,30|0,00|0,00"_s,
                                 u"040|5102|0,00|4,40|0,00|0,00"_s}));
    EXPECT_EQ(records(lines, "E110")[0][2], "1,98");

    // With 20 the base is smaller than the value by a percentage that the row does not hold, so it
    // cannot be worked out, and taking the full value would declare too much.
    db::exec(db, u"UPDATE tbNFCeItem SET Cst_Icms = '20' WHERE Item = 1"_s);
    EXPECT_EQ(refusalOf([](spedapp::SpedFeeding& f) { f.FillBlockC(); }),
              u"A NFC-e 000000078 da série 001 não tem o XML guardado, e o item 1 (CST 020) tem a base reduzida, que só o XML diz."_s);
}

// The NFC-e of the period's days, the last one's whole: one issued on the
// next month's first day is that month's, not in this month's file too.
TEST_F(LivrofixFeeding, AnNfceOfTheNextMonthsFirstDayIsNotInThisMonthsFile)
{
    // The last minute of December, the first instant of January and a morning in January. The
    // second one matters most: a limit of "up to 1 January", midnight included, would let it in.
    for (const auto& [number, when] : {std::pair{"000000081", QDateTime(QDate(2019, 12, 31), QTime(23, 59))},
                                       std::pair{"000000082", QDateTime(QDate(2020, 1, 1), QTime(0, 0))},
                                       std::pair{"000000083", QDateTime(QDate(2020, 1, 1), QTime(9, 30))}}) {
        // The key is built around the number, 25 + 9 + 10 = 44 digits, so the three notes have
        // different keys and are alike in all but number and moment.
        db::exec(db,
                 u"INSERT INTO tbNFCe (Doc_Emit, Ambiente, Serie, NumNFCe, Situacao, Data, Chave_Acesso, Vlr_Liquido, Desconto,"
                 " Vlr_Bruto, Bc_Icms, Valor_Icms, Cfop) VALUES (?, 'Producao', '001', ?, 'Autorizado o uso da NF-e', ?, ?, ?, 0, ?,"
                 " 0, 0, '5102')"_s,
                 {kShop, QString::fromLatin1(number), db::bindable(when, db::engineOf(db)),
                  u"1319124455566600018165001"_s + QString::fromLatin1(number) + u"1000000780"_s, dec("4.20"), dec("4.20")});
        db::exec(db,
                 u"INSERT INTO tbNFCeItem (Doc_Emit, Ambiente, Serie, NumNFCe, Item, Cst_Icms, Origem, Cfop, Perc_Icms, Valor,"
                 " Quantidade, Desconto, Acrescimo, Valor_Icms) VALUES (?, 'Producao', '001', ?, 1, '40', '0', '5102', 0, ?, ?, 0, 0, 0)"_s,
                 {kShop, QString::fromLatin1(number), dec("4.20"), dec("1")});
    }
    const QList<QByteArray> lines = generate();
    efdtest::expectStructure(bytes);
    QList<QByteArray> numbers;
    for (const auto& f : records(lines, "C100"))
        numbers << f[8];
    EXPECT_EQ(numbers, (QList<QByteArray>{"000000081"}));
}

// An NF-e kept without its document (imported rows): its C190 take the
// items' goods less their discount, the base and ICMS only for the item
// whose CST has a base of its own (00), none for 60 and 40; the note's base
// and ICMS are its lines'. An item of the Simples Nacional (its CSOSN)
// holds no CST of table 4.3.1: the NF-e and an NFC-e with one are refused,
// naming the item.
TEST_F(LivrofixFeeding, AnNfeWithoutItsDocumentTakesTheBaseOfItsRowsByTheirCstAndASimplesItemIsRefused)
{
    // insertMonth is not used here, so the recipient has to be added; the NF-e's participant is
    // looked up among the customers by CNPJ.
    db::exec(db, u"INSERT INTO Clientes (CodCli, TipCli, NomCli, CGC, CPF, IE1, idPais, idEstado, idCidade, End1,"
                 " Numero, Baidados) VALUES ('000042', 1, 'CLIENTE ATACADO LTDA', '11222333000181', '', '', 1058,"
                 " '13', '02603', 'RUA B', '5', 'CENTRO')"_s);
    // Goods of 300,00 less 10,00 of discount make the note's 290,00. The base is 100,00, the first
    // item's alone.
    db::exec(db,
             u"INSERT INTO tbNFe (Doc_Emit, Amb_NFe, Ser_NFe, Num_NFe, Sit_NFe, Emt_NFe, Doc_Dest, Cha_NFe, Vlr_NFe, Desconto,"
             " Total_Produtos, BcIcms, VlIcms, Cfop_NFe, VlFrete, Alq_NFe, Dst_NFe, Fin_NFe, Num_Doc, Tip_Doc, Tip_NFe, UF_Dest)"
             " VALUES (?, 'Producao', '1', '000000052', 'Autorizado o uso da NF-e', ?, '11222333000181',"
             " '13191244555666000181550010000000521000000526', ?, ?, ?, ?, ?, '5102', 0, '0', '1', '1', '1', '1', '1', 'AM')"_s,
             {kShop, day(db, 2019, 12, 11), money("290"), money("10"), money("300"), money("100"), money("18")});
    struct Item {
        int item;
        const char *cst, *cfop, *rate, *total, *discount, *icms;
    };
    // The discount is on the second item, 150,00 - 10,00 = 140,00, so it has to lower that line
    // and leave the others whole. The three items add up to the note's 300,00.
    for (const Item& i : {Item{1, "00", "5102", "18", "100", "0", "18"}, Item{2, "60", "5405", "0", "150", "10", "0"},
                          Item{3, "40", "5102", "0", "50", "0", "0"}})
        db::exec(db,
                 u"INSERT INTO tbNFeItem (Doc_Emit, Amb_NFe, Ser_NFe, Num_NFe, Item, CST, CSTIcms, Origem, CFOP, Icms, Total,"
                 " ValorDesc, ValorIcms, Barras, Codigo, TpDesc, Und)"
                 " VALUES (?, 'Producao', '1', '000000052', ?, ?, ?, '0', ?, ?, ?, ?, ?, '', '000101', 'V', 'UN')"_s,
                 {kShop, i.item, QString::fromLatin1(i.cst), QString::fromLatin1(i.cst), QString::fromLatin1(i.cfop), dec(i.rate),
                  dec(i.total), dec(i.discount), dec(i.icms)});
    const QList<QByteArray> lines = generate();
    efdtest::expectStructure(bytes);
    const auto c100 = records(lines, "C100");
    ASSERT_EQ(c100.size(), 1);
    EXPECT_EQ(c100[0][21], "100,00");   // VL_BC_ICMS: the CST 00 item's alone
    EXPECT_EQ(c100[0][22], "18,00");
    const QStringList c190 = analyticLines(lines);
    EXPECT_EQ(c190, (QStringList{u"000|5102|18,00|100,00|100,00|18,00"_s, u"060|5405|0,00|140,00|0,00|0,00"_s,
                                 u"040|5102|0,00|50,00|0,00|0,00"_s}));
    EXPECT_EQ(records(lines, "E110")[0][2], "18,00");

    // an item of the Simples Nacional: the issuer keeps its CSOSN
    db::exec(db, u"UPDATE tbNFeItem SET CST = '102', CSTIcms = '102', Csosn = '102' WHERE Item = 3"_s);
    EXPECT_EQ(refusalOf([](spedapp::SpedFeeding& f) { f.FillBlockC(); }),
              u"A NF-e 000000052 da série 1 tem o item 3 com o CSOSN 102 do Simples Nacional, que não é um CST do ICMS da tabela "
              "4.3.1 (origem e situação tributária): a EFD ICMS/IPI não o recebe."_s);
    // The NF-e has to go first, because block C would go on refusing it and the NFC-e's own
    // message would not be seen.
    db::exec(db, u"DELETE FROM tbNFeItem"_s);
    db::exec(db, u"DELETE FROM tbNFe"_s);
    db::exec(db,
             u"INSERT INTO tbNFCe (Doc_Emit, Ambiente, Serie, NumNFCe, Situacao, Data, Chave_Acesso, Vlr_Liquido, Desconto,"
             " Vlr_Bruto, Bc_Icms, Valor_Icms, Cfop) VALUES (?, 'Producao', '001', '000000079', 'Autorizado o uso da NF-e', ?,"
             " '13191244555666000181650010000000791000000780', ?, 0, ?, 0, 0, '5102')"_s,
             {kShop, day(db, 2019, 12, 12), dec("10"), dec("10")});
    db::exec(db,
             u"INSERT INTO tbNFCeItem (Doc_Emit, Ambiente, Serie, NumNFCe, Item, Cst, Origem, Csosn, Cfop, Perc_Icms, Valor,"
             " Quantidade, Desconto, Acrescimo, Valor_Icms) VALUES (?, 'Producao', '001', '000000079', 1, '0', '0', '102', '5102',"
             " 0, ?, ?, 0, 0, 0)"_s,
             {kShop, dec("10"), dec("1")});
    // The same refusal as the NF-e's in the NFC-e's name. Here the CST column holds a plain 0, so
    // it is the Csosn that decides.
    EXPECT_EQ(refusalOf([](spedapp::SpedFeeding& f) { f.FillBlockC(); }),
              u"A NFC-e 000000079 da série 001 tem o item 1 com o CSOSN 102 do Simples Nacional, que não é um CST do ICMS da "
              "tabela 4.3.1 (origem e situação tributária): a EFD ICMS/IPI não o recebe."_s);
}

namespace {
// A CF-e key as an MF-e gives it: state, year and month, the issuer, model
// 59, the SAT's serial, the CF-e's number, a code and the check digit.
QString cfeKey(const QString& cnpj, const QString& serial, const QString& number)
{
    // 2 + 4 + 14 + 2 + 9 + 6 + 6 = 43 digits, provided the serial has nine and the number six; the
    // check digit makes 44.
    const QString key43 = u"13"_s + u"1912"_s + cnpj + u"59"_s + serial + number + u"000777"_s;
    int dv = 0;
    // Gives the digit through its second argument, so dv is the digit only after this call.
    fscAuxiliar::ComputeKeyCheckDigit(key43.toStdString(), dv);
    return key43 + QString::number(dv);
}
} // namespace

// The CF-e of the month, as the till stored them (tbFiscalMFe) with the
// sale each one documents: one C800 each with its sale's lines in C850, a
// cancelled one with its identification alone, their ICMS a sales debit.
// A CF-e the file cannot take is refused before anything is written,
// naming it and why: a key that is no CF-e's, another issuer's, a number
// that is not its key's, a total that is not its sale's.
TEST_F(LivrofixFeeding, TheCfeOfTheMonthAreC800WithTheirSalesLines)
{
    // A sale of till 05, for which no Z is kept. The month is generated all the same, because the
    // sale's document is a CF-e and not a printer's coupon.
    const auto sale = [&](const char* number, const char* cfe, const char* total) {
        db::exec(db,
                 u"INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Cupom, Cancelado, NumeroNF, CodCaixa, Descon, Vlrtab, Vlrnfi, Troca)"
                 " VALUES (?, ?, '01', 1, 1, 0, ?, '05', 0, ?, ?, 0)"_s,
                 {QString::fromLatin1(number), day(db, 2019, 12, 10), QString::fromLatin1(cfe), dec(total), dec(total)});
    };
    const auto line = [&](const char* number, int item, const char* total, const char* rate, const char* cst) {
        db::exec(db,
                 u"INSERT INTO Iteven (Numnfi, Dtasai, Codloj, Status, Itens, Codprd, Quanti, PrecoTotal, Icms, CSTICMS)"
                 " VALUES (?, ?, '01', 1, ?, '000123', ?, ?, ?, ?)"_s,
                 {QString::fromLatin1(number), day(db, 2019, 12, 10), item, dec("1"), dec(total), dec(rate),
                  QString::fromLatin1(cst)});
    };
    // Stores the CF-e as the till does: the key with its CFe prefix, and the total as text with a
    // decimal comma, not as a number. A cancellation is known by a non-empty XMLCancelamento.
    const auto cfe = [&](const char* number, const char* cfe, const QString& key, const char* total, const char* cancelled) {
        db::exec(db,
                 u"INSERT INTO tbFiscalMFe (idEmitente, docEmitente, idMFe, dtMFe, idPedido, dtPedido, idDestinatario, ValorTotal,"
                 " NumeroDocumentoCFe, ChaveAcessoCFe, idRetorno, XMLCancelamento) VALUES ('0001', ?, ?, ?, ?, ?, '52998224725', ?, ?,"
                 " ?, '6000', ?)"_s,
                 {kShop, u"10-12-2019-01-05-"_s + QString::fromLatin1(number),
                  db::bindable(QDateTime(QDate(2019, 12, 10), QTime(10, 5)), db::engineOf(db)), QString::fromLatin1(number),
                  day(db, 2019, 12, 10), QString::fromLatin1(total), QString::fromLatin1(cfe), u"CFe"_s + key,
                  QString::fromLatin1(cancelled)});
    };
    // 35,50 is the sum of the two items below, 20,00 and 15,50, and must equal the CF-e's total,
    // which is written 35,5.
    sale("000501", "000041", "35.50");
    line("000501", 1, "20", "18", "000");
    line("000501", 2, "15.50", "0", "060");
    cfe("000501", "000041", cfeKey(kShop, u"900004321"_s, u"000041"_s), "35,5", "");
    sale("000502", "000042", "9");
    line("000502", 1, "9", "18", "000");
    // The same form with a cancellation document. Its sale keeps its item of 9,00, which must then
    // appear in no C850.
    cfe("000502", "000042", cfeKey(kShop, u"900004321"_s, u"000042"_s), "9", "/mfe/ADC000042.xml");

    const QList<QByteArray> lines = generate();
    efdtest::expectStructure(bytes);
    EXPECT_EQ(records(lines, "C001")[0][2], "0");
    const auto c800 = records(lines, "C800");
    ASSERT_EQ(c800.size(), 2);
    // The serial 900004321 comes out by itself as well as inside the key. ICMS is 20,00 x 18 % =
    // 3,60; the item under 060 adds to the total but not to the tax. The closing separator is
    // compared too, as the last part of the split is empty.
    EXPECT_EQ(QString::fromLatin1(c800[0].mid(2).join('|')), u"59|00|000041|10122019|35,50|0,00|0,00|52998224725|900004321|"_s
                                                                 + cfeKey(kShop, u"900004321"_s, u"000041"_s)
                                                                 + u"|0,00|35,50|0,00|3,60|0,00|0,00|"_s);
    // The number, the serial and the key remain; date, buyer and amounts are empty rather than
    // zero.
    EXPECT_EQ(QString::fromLatin1(c800[1].mid(2).join('|')),
              u"59|02|000042||||||900004321|"_s + cfeKey(kShop, u"900004321"_s, u"000042"_s) + u"|||||||"_s);
    QStringList c850;
    for (const auto& f : records(lines, "C850"))
        c850 << QString::fromLatin1(f.mid(2, 6).join('|'));
    // Two lines, both of the first CF-e. The cancelled one has none, and its 9,00 would have added
    // 1,62 to the debits.
    EXPECT_EQ(c850, (QStringList{u"000|5102|18,00|20,00|20,00|3,60"_s, u"060|5405|0,00|15,50|0,00|0,00"_s}));
    EXPECT_EQ(sales, Money::fromCents(360));
    EXPECT_EQ(records(lines, "E110")[0][2], "3,60");

    // what the file cannot take, each refused before anything is written
    const QString good = cfeKey(kShop, u"900004321"_s, u"000041"_s);
    QString badDigit = good;
    // Index 43 is the 44th digit, the check digit. Adding one modulo 10 gives another digit
    // whatever the right one is, 9 becoming 0, so the key is wrong in that place alone.
    badDigit[43] = QChar(u'0' + (good.at(43).digitValue() + 1) % 10);
    struct Case {
        const char* name;
        QString key;
        const char *number, *total;
        QString refusal;
    };
    // The start shared by the messages: it names the CF-e, its sale and the day, so the user can
    // find the document.
    const QString what = u"O CF-e 000041 (venda 000501 de 10/12/2019) "_s;
    // Each case is wrong in one respect and right in the others, so its message can come from one
    // check alone. The last one has a valid key and a total ten cents short, 35,4 against items of
    // 35,50.
    const Case cases[] = {
        {"not 44 digits", u"1319124455566600018159"_s, "000041", "35,5",
         what + u"tem a chave de acesso \"CFe1319124455566600018159\", que não é a de um CF-e (44 dígitos do modelo 59 com o seu dígito verificador)."_s},
        {"its check digit", badDigit, "000041", "35,5",
         what + u"tem a chave de acesso \"CFe"_s + badDigit + u"\", que não é a de um CF-e (44 dígitos do modelo 59 com o seu dígito verificador)."_s},
        {"another issuer", cfeKey(u"11222333000181"_s, u"900004321"_s, u"000041"_s), "000041", "35,5",
         what + u"tem a chave de acesso de outro emitente (CNPJ 11222333000181)."_s},
        {"another number", cfeKey(kShop, u"900004321"_s, u"000040"_s), "000041", "35,5",
         what + u"não tem o número da sua chave de acesso (000040)."_s},
        {"another total", good, "000041", "35,4", what + u"tem o total 35,40, e os itens da sua venda somam 35,50."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets both columns every time, so a case does not inherit the fault of the one before it.
        db::exec(db, u"UPDATE tbFiscalMFe SET ChaveAcessoCFe = ?, ValorTotal = ? WHERE NumeroDocumentoCFe = '000041'"_s,
                 {u"CFe"_s + c.key, QString::fromLatin1(c.total)});
        // The check made for the printers' days looks at the CF-e too, and runs before any block
        // is filled; that is what lets the message say that no file was generated.
        EXPECT_EQ(refusalOf([](spedapp::SpedFeeding& f) { f.CheckFiscalPrinterDays(); }), c.refusal + u" Nenhum arquivo foi gerado."_s);
    }
}

// Loading the shop's stored documents into the note: a sale with its
// discount remainder on the last row, the CFOP of the recipient's state and
// the customer, transfers and outgoing movements, a purchase's substitution
// ICMS, and a second load continuing the item numbering.

#include "nfe/tests/NFeSaleFixture.h"

#include "core/Db.h"
#include "core/IniFile.h"
#include "core/Tparametro.h"
#include "core/testing/TestDatabase.h"
#include "core/SecretStore.h"
#include "core/TWinini.h"
#include "core/TNucleo.h"
#include "dfe/component/FscNFe.h"
#include "dfe/ssl/FscDFeSSL.h"
#include "TestPki.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <filesystem>
#include <functional>

using namespace nfe;
using namespace Qt::StringLiterals;

// A generated note's XML split at its totals, and the values of a tag.
struct NoteXml {
    QString items, totals;
    explicit NoteXml(const QString& fileName)
    {
        QFile f(fileName);
        const QString xml = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        const qsizetype at = xml.indexOf(u"<ICMSTot>"_s);
        items = at < 0 ? xml : xml.left(at);
        totals = at < 0 ? QString() : xml.mid(at);
    }
    static std::string tag(const QString& text, const QString& name)
    {
        QStringList out;
        const QRegularExpression re(u"<"_s + name + u">([^<]*)</"_s + name + u">"_s);
        for (auto it = re.globalMatch(text); it.hasNext();)
            out << it.next().captured(1);
        return out.join(u' ').toStdString();
    }
    std::string item(const char* name) const { return tag(items, QString::fromLatin1(name)); }
    // the first value in the totals (the note's, before the payment's)
    std::string total(const char* name) const
    {
        const std::string all = tag(totals, QString::fromLatin1(name));
        return all.substr(0, all.find(' '));
    }
};

class NFeLoad : public NFeSaleTest {
protected:
    struct Line {
        const char *product, *qty, *price, *cst;
    };
    // A sale of these rows (or a purchase, status 3), without discounts,
    // loaded and generated.
    GeneratedNote generateRows(const QString& number, std::initializer_list<Line> lines, int status = 1)
    {
        certify();
        header(status, number, "0");
        int item = 0;
        for (const Line& l : lines)
            row(status, number, ++item, l.product, l.qty, l.price, "0", l.cst);
        BuildInput b;
        NoteInput in;
        return generateSale(number, b, in, {}, status == 3 ? "C - COMPRA" : "V - VENDA");
    }
};

TEST_F(NFeLoad, ASaleGivesTheLastRowTheDiscountRemainderAndLoadsTheCustomer)
{
    header(1, QStringLiteral("000123"), "12");
    row(1, QStringLiteral("000123"), 1, "7891000100103", "2", "10", "4");
    row(1, QStringLiteral("000123"), 2, "7891000100110", "1", "20", "6");
    row(1, QStringLiteral("000123"), 3, "7891000100127", "3", "5", "0");
    DocumentRequest req = request("V - VENDA", NFeEntry::FormatDocumentNumber(QStringLiteral("123")));
    EXPECT_EQ(req.number, QStringLiteral("000123"));
    QStringList loadedCustomers;
    req.loadRecipient = [&](const QString& code) {
        loadedCustomers << code;
        return QStringLiteral("SP");
    };
    const LoadedDocument d = m_entry->LoadDocument(req);
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.kind, QStringLiteral("V"));
    EXPECT_EQ(d.customerCode, QStringLiteral("0100000042"));
    EXPECT_FALSE(loadedCustomers.isEmpty());
    const QList<TempItem> items = m_dm->TempItems();
    ASSERT_EQ(items.size(), 3);
    // the rows' own discounts sum 10,00 of the header's 12,00: the third takes 2,00
    EXPECT_EQ(items[0].valorDesc, m("4"));
    EXPECT_EQ(items[1].valorDesc, m("6"));
    EXPECT_EQ(items[2].valorDesc, m("2"));
    for (const TempItem& t : items) {
        EXPECT_EQ(t.cfop, QStringLiteral("5405"));
        EXPECT_EQ(t.ncm, QStringLiteral("22021000"));
        EXPECT_EQ(t.redBase, m("100"));
    }
    EXPECT_EQ(items[0].total, m("20"));
    EXPECT_EQ(items[2].total, m("15"));
    // ICMS on the base less the discount: (15 - 2) x 18 %
    EXPECT_EQ(items[2].valorIcms, m("2.34"));
    EXPECT_EQ(m_entry->totals().discount, m("12"));
    EXPECT_EQ(m_entry->totals().products, m("55"));

    // another state: CST 60 gives 6404
    m_entry->ClearItems();
    req.loadRecipient = [](const QString&) { return QStringLiteral("RJ"); };
    req.cfop.chosenCfop = QStringLiteral("6102");
    m_entry->LoadDocument(req);
    for (const TempItem& t : m_dm->TempItems())
        EXPECT_EQ(t.cfop, QStringLiteral("6404"));

    // a second sale continues the numbering; a number not stored adds nothing
    header(1, QStringLiteral("000124"), "0");
    row(1, QStringLiteral("000124"), 1, "7891000100103", "1", "10", "0");
    m_entry->LoadDocument(request("V - VENDA", QStringLiteral("000124")));
    const QList<TempItem> after = m_dm->TempItems();
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after.last().item, 4);
    const LoadedDocument none = m_entry->LoadDocument(request("V - VENDA", QStringLiteral("000999")));
    EXPECT_TRUE(none.kind.isEmpty());
    EXPECT_TRUE(none.found);   // the rows of the earlier loads remain
    m_entry->ClearItems();
    EXPECT_FALSE(m_entry->LoadDocument(request("V - VENDA", QStringLiteral("000999"))).found);
    EXPECT_THROW(NFeEntry::FormatDocumentNumber(QStringLiteral("12A")), std::invalid_argument);
}

TEST_F(NFeLoad, OtherMovementsTakeTheNatureCfopAndNumberFromOne)
{
    header(4, QStringLiteral("000200"), "0");
    row(4, QStringLiteral("000200"), 1, "SHORT1", "2", "7.5", "0", "00");
    row(4, QStringLiteral("000200"), 2, "7891000100103", "1", "3", "0", "00");
    DocumentRequest req = request("S - SAIDA", QStringLiteral("000200"));
    req.cfop.chosenCfop = QStringLiteral("5949");
    const LoadedDocument d = m_entry->LoadDocument(req);
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.kind, QStringLiteral("D"));
    const QList<TempItem> items = m_dm->TempItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].item, 1);
    EXPECT_EQ(items[0].barras, QStringLiteral("SEM GTIN"));
    EXPECT_EQ(items[1].barras, QStringLiteral("7891000100103"));
    EXPECT_EQ(items[0].total, m("15"));
    EXPECT_EQ(items[0].cfop, QStringLiteral("5949"));
}

// A transferred row stored without its product line takes the product's.
TEST_F(NFeLoad, ATransferRowWithoutItsLineTakesTheProducts)
{
    header(2, QStringLiteral("000400"), "0");
    row(2, QStringLiteral("000400"), 1, "7891000100103", "1", "10", "0", "00");
    db::exec(db(), QStringLiteral("UPDATE Iteven SET CODLIN = NULL WHERE Numnfi = '000400'"));
    DocumentRequest req = request("T - TRANSF.", QStringLiteral("000400"));
    req.cfop.chosenCfop = QStringLiteral("5152");
    ASSERT_TRUE(m_entry->LoadDocument(req).found);
    EXPECT_EQ(m_dm->TempItems().value(0).codigo, QStringLiteral("L1"));
}

TEST_F(NFeLoad, APurchaseSpreadsItsSubstitutionIcmsOverItsCst60RowsOnly)
{
    header(3, QStringLiteral("000300"), "0", "9");
    row(3, QStringLiteral("000300"), 1, "7891000100103", "2", "10", "0", "60");
    row(3, QStringLiteral("000300"), 2, "7891000100110", "1", "10", "0", "00");
    row(3, QStringLiteral("000300"), 3, "7891000100127", "1", "20", "0", "60");
    DocumentRequest req = request("C - COMPRA", QStringLiteral("000300"));
    req.cfop.chosenCfop = QStringLiteral("1102");
    ASSERT_TRUE(m_entry->LoadDocument(req).found);
    const QList<TempItem> items = m_dm->TempItems();
    ASSERT_EQ(items.size(), 3);
    // shares 50 % and 50 % of 9,00: 2,25 a unit on row 1, 4,50 on row 3
    EXPECT_EQ(items[0].valor, m("12.25"));
    EXPECT_EQ(items[1].valor, m("10"));
    EXPECT_EQ(items[2].valor, m("24.50"));
    EXPECT_EQ(items[0].vIcmsSub, m("9"));

    // the shortfall of the cents goes to the largest amount; nothing without ST
    const QList<Money> spread = NFeEntry::SpreadSubstitutionIcms({m("10"), m("10"), m("10")}, {m("1"), m("1"), m("1")},
                                                                 {true, true, true}, m("10"));
    EXPECT_EQ(spread[0] + spread[1] + spread[2], m("10"));
    const QList<Money> none = NFeEntry::SpreadSubstitutionIcms({m("10")}, {m("1")}, {true}, Money());
    EXPECT_EQ(none[0], Money());
}

// A purchase of imported goods brings its import declaration: the header's
// number, dates and clearance place, the brand's manufacturer and each
// row's addition numbers (three digits, no blanks) and DI discount, with the
// header's insurance and IPI; a purchase without a declaration keeps today
// and "0".
TEST_F(NFeLoad, AnImportedPurchaseBringsItsImportDeclaration)
{
    insertRow(QStringLiteral("Marcas"), {{QStringLiteral("Codmar"), QStringLiteral("M1")}, {QStringLiteral("Codforn"), QStringLiteral("FAB01")}});
    db::exec(db(), QStringLiteral("UPDATE Linhas SET Codmar = 'M1' WHERE Codlin = 'L1'"));
    header(3, QStringLiteral("000310"), "0");
    row(3, QStringLiteral("000310"), 1, "7891000100103", "2", "10", "0", "00");
    row(3, QStringLiteral("000310"), 2, "7891000100110", "1", "10", "0", "00");
    const QDate cleared = day.addDays(-3), registered = day.addDays(-5);
    db::exec(db(), QStringLiteral("UPDATE Notven SET diNumero = ?, diData = ?, diLocalDesembaraco = ?, diDataDesembaraco = ? WHERE Numnfi = ?"),
             {QStringLiteral("2512345678"), QDateTime(registered, QTime(0, 0)), QStringLiteral("PORTO DE SANTOS"),
              QDateTime(cleared, QTime(0, 0)), QStringLiteral("000310")});
    db::exec(db(), QStringLiteral("UPDATE Iteven SET adiDI = ' 1', seqadiDI = '2', vDescDI = ? WHERE Numnfi = ? AND ITENS = 1"),
             {mv("1.5"), QStringLiteral("000310")});
    db::exec(db(), QStringLiteral("UPDATE Notven SET vtipi = ?, vseguro = ? WHERE Numnfi = ?"), {mv("3.5"), mv("2"), QStringLiteral("000310")});
    DocumentRequest req = request("C - COMPRA", QStringLiteral("000310"));
    req.cfop.chosenCfop = QStringLiteral("3102");
    ASSERT_TRUE(m_entry->LoadDocument(req).found);
    const QList<TempItem> items = m_dm->TempItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].diNumero, QStringLiteral("2512345678"));
    EXPECT_EQ(items[0].diData, registered);
    EXPECT_EQ(items[0].diLocalDesembaraco, QStringLiteral("PORTO DE SANTOS"));
    EXPECT_EQ(items[0].diDataDesembaraco, cleared);
    EXPECT_EQ(items[0].codfabDI, QStringLiteral("FAB01"));
    EXPECT_EQ(items[0].adiDI, QStringLiteral("001"));
    EXPECT_EQ(items[0].seqadiDI, QStringLiteral("002"));
    EXPECT_EQ(items[0].vDescDI, m("1.5"));
    EXPECT_EQ(items[1].adiDI, QStringLiteral("000"));
    // the header's insurance and its whole IPI reach every row
    for (const TempItem& t : items) {
        EXPECT_EQ(t.vSeguro, m("2"));
        EXPECT_EQ(t.valorIpi, m("3.5"));
    }
    EXPECT_EQ(items[1].diNumero, QStringLiteral("2512345678"));

    // a purchase without a declaration
    m_entry->ClearItems();
    header(3, QStringLiteral("000311"), "0");
    row(3, QStringLiteral("000311"), 1, "7891000100103", "1", "10", "0", "00");
    ASSERT_TRUE(m_entry->LoadDocument(request("C - COMPRA", QStringLiteral("000311"))).found);
    const TempItem plain = m_dm->TempItems().value(0);
    EXPECT_TRUE(plain.diNumero.isEmpty());
    EXPECT_EQ(plain.diData, QDate::currentDate());
    EXPECT_EQ(plain.adiDI, QStringLiteral("0"));
}

// Sale 123 turned into the NF-e: the file named by its access key, signed
// with the issuer's certificate (xmlsec1 verifies it against the issuing
// authority) and valid against the layout 4.00 schemas; the header row keeps
// the file and its text, the list is emptied and the audit row written.
TEST_F(NFeLoad, SaleBecomesASignedSchemaValidNoteFile)
{
    const std::string pki = certify();
    const testpki::Certificate& cert = m_cert;
    BuildInput b;
    NoteInput in;
    const GeneratedNote g = generateSale123(b, in);
    EXPECT_EQ(g.number, QStringLiteral("000000001"));
    ASSERT_TRUE(g.fileName.endsWith(QStringLiteral("-nfe.xml"))) << g.fileName.toStdString();
    const QString key = QFileInfo(g.fileName).fileName().left(44);
    EXPECT_TRUE(TdmNFe::IsValidAccessKey(key)) << key.toStdString();
    QFile f(g.fileName);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_TRUE(xml.contains("Id=\"NFe" + key.toLatin1() + "\""));
    // the remainder discount on row 3 and the CST 60 CFOP of the same state
    EXPECT_TRUE(xml.contains("<CFOP>5405</CFOP>"));
    EXPECT_TRUE(xml.contains("<vDesc>2.00</vDesc>"));
    EXPECT_TRUE(xml.contains("<vDesc>12.00</vDesc>"));
    EXPECT_TRUE(xml.contains("<indIEDest>2</indIEDest>"));
    EXPECT_TRUE(xml.contains("<indFinal>0</indFinal>"));

    std::string out;
    const std::string copy = pki + "/verify.xml";
    testpki::WriteFile(copy, xml.toStdString());
    EXPECT_EQ(testpki::Run("xmlsec1 --verify --id-attr:Id infNFe --trusted-pem " + cert.caPem + " " + copy, &out), 0) << out;
    EXPECT_EQ(testpki::Run("xmllint --noout --schema " + std::string(NFE_XSD_DIR) + "/nfe_v4.00.xsd " + copy, &out), 0) << out;

    EXPECT_EQ(value(QStringLiteral("select Sit_NFe from tbNFe where Num_NFe = ?"), {g.number}).toString(), QStringLiteral("VALIDADA"));
    EXPECT_EQ(value(QStringLiteral("select Path_NFe from tbNFe where Num_NFe = ?"), {g.number}).toString(), g.fileName);
    EXPECT_EQ(value(QStringLiteral("select XML from tbNFe where Num_NFe = ?"), {g.number}).toString().toUtf8(), xml);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFeItem where Num_NFe = ?"), {g.number}).toInt(), 3);
    EXPECT_TRUE(m_dm->TempItems().isEmpty());
    EXPECT_EQ(auditRows(QStringLiteral("Criada NFe: 001-000000001 Ambiente: 0")), 1);

    // a value the layout cannot take stops before anything is stored
    header(1, QStringLiteral("000125"), "0");
    row(1, QStringLiteral("000125"), 1, "7891000100103", "1", "10", "0");
    m_entry->LoadDocument(request("V - VENDA", QStringLiteral("000125")));
    m_entry->Totalize(QStringLiteral("V - VENDA"));
    b.numero = QStringLiteral("000000002");
    b.finalidade = QStringLiteral("7 - OUTRA");
    EXPECT_THROW(m_entry->GenerateNote(b, in), std::invalid_argument);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFe where Num_NFe = ?"), {QStringLiteral("000000002")}).toInt(), 0);
}

// The note's totals are the sums of what its items carry, as SEFAZ checks
// them (531, 532, 564): a CST 60 row keeps its rate in the entry but its
// group has no own ICMS, so the ICMS totals leave it out; and an item's vProd
// is its Total as the entry rounded it (0,5 x 10,0099 = 5,00495 gives 5,00,
// not the 5,01 of a product first held at four places), so the XML, the
// stored header and the payment agree.
TEST_F(NFeLoad, TheNoteTotalsAreTheSumsOfWhatItsItemsCarry)
{
    product("7891000100134", 5, "00");
    const GeneratedNote g = generateRows(QStringLiteral("000130"), {{"7891000100103", "2", "10", "60"},
                                                                    {"7891000100134", "0.5", "10.0099", "00"}});
    const NoteXml x(g.fileName);
    ASSERT_FALSE(x.totals.isEmpty());
    EXPECT_EQ(x.item("vProd"), "20.00 5.00");
    EXPECT_EQ(x.item("CST").substr(0, 2), "60");
    // only the CST 00 item has an ICMS base and value
    EXPECT_EQ(x.item("vICMS"), "0.90");
    EXPECT_EQ(x.total("vICMS"), "0.90");
    EXPECT_EQ(x.total("vBC"), "5.00");
    EXPECT_EQ(x.total("vProd"), "25.00");
    EXPECT_EQ(x.total("vNF"), "25.00");
    EXPECT_EQ(x.total("vPag"), "25.00");
    EXPECT_EQ(Money::fromDb(value(u"select Total_Produtos from tbNFe where Num_NFe = ?"_s, {g.number})), m("25"));
    EXPECT_EQ(Money::fromDb(value(u"select Vlr_NFe from tbNFe where Num_NFe = ?"_s, {g.number})), m("25"));
    EXPECT_EQ(Money::fromDb(value(u"select Total from tbNFeItem where Num_NFe = ? and Item = 2"_s, {g.number})), m("5"));
}

// Products taxed by the IPI: every item carries its own IPI and the note's
// IPI is their sum (SEFAZ 538), not the IPI of the last row alone.
TEST_F(NFeLoad, EveryItemCarriesItsIpiAndTheNotesIsTheirSum)
{
    product("7891000100134", 5, "00");
    product("7891000100141", 6, "00");
    db::exec(db(), QStringLiteral("UPDATE Prodto SET Ipi = ?, CSTIPI = '50' WHERE Cod_produto IN ('5', '6')"), {mv("10")});
    const GeneratedNote g = generateRows(QStringLiteral("000131"), {{"7891000100134", "2", "10", "00"}, {"7891000100141", "1", "5", "00"}});
    const NoteXml x(g.fileName);
    ASSERT_FALSE(x.totals.isEmpty());
    EXPECT_EQ(x.item("vIPI"), "2.00 0.50");
    EXPECT_EQ(x.total("vIPI"), "2.50");
    EXPECT_EQ(x.total("vNF"), "27.50");
    std::string out;
    EXPECT_EQ(testpki::Run("xmllint --noout --schema " + std::string(NFE_XSD_DIR) + "/nfe_v4.00.xsd " + g.fileName.toStdString(), &out),
              0)
        << out;
}

// A purchase's CST 60 rows go to the entry's substitution totals, but no
// item group of the note carries a substitution base or value (CST 60 has
// only the retained ones): the note's vBCST and vST are the items' sum, 0,
// and vNF counts no ICMS that no item declares (SEFAZ 533, 534 and 610).
TEST_F(NFeLoad, APurchasesSubstitutionTotalsAreTheItemsSum)
{
    const GeneratedNote g = generateRows(QStringLiteral("000132"), {{"7891000100103", "2", "10", "60"}}, 3);
    EXPECT_EQ(m_entry->totals().stBase, m("20"));
    const NoteXml x(g.fileName);
    ASSERT_FALSE(x.totals.isEmpty());
    EXPECT_EQ(x.item("vBCST"), "");
    EXPECT_EQ(x.total("vBCST"), "0.00");
    EXPECT_EQ(x.total("vST"), "0.00");
    EXPECT_EQ(x.total("vNF"), "20.00");
    EXPECT_EQ(x.total("vPag"), "20.00");
}

// State registrations, the activity code and the SUFRAMA registration go
// into the note without their formatting; a letter typed among the digits
// is refused with the value as typed, never dropped (which would give
// another registration), and "ISENTO", typed in any case, stays where the
// layout takes it.
TEST_F(NFeLoad, RegistrationsLoseTheirFormattingButALetterStopsTheNote)
{
    certify();
    const IssuerProfile kept = m_console->issuer();
    struct Case {
        const char* name;
        std::function<void(IssuerProfile&, BuildInput&)> change;
        std::string refused;   // the value the refusal quotes: as typed, without its formatting
    };
    const Case cases[] = {
        {"the issuer's IE", [](IssuerProfile& e, BuildInput&) { e.ie = QStringLiteral("123.456.789.1I0"); }, "1234567891I0"},
        {"the issuer's IE of the tax substitute", [](IssuerProfile& e, BuildInput&) { e.ieSub = QStringLiteral("12345678911O"); },
         "12345678911O"},
        {"the issuer's CNAE", [](IssuerProfile& e, BuildInput&) {
             e.im = QStringLiteral("12345");
             e.cnae = QStringLiteral("4711-3/O2");
         },
         "47113O2"},
        {"the recipient's IE", [](IssuerProfile&, BuildInput& b) { b.recipient.ie = QStringLiteral("110.042.490.11A"); },
         "11004249011A"},
        {"the recipient's SUFRAMA", [](IssuerProfile&, BuildInput& b) { b.recipient.suframa = QStringLiteral("1234567A9"); },
         "1234567A9"},
        {"the carrier's IE", [](IssuerProfile&, BuildInput& b) {
             b.carrier.razao = QStringLiteral("TRANSPORTES RAPIDOS LTDA");
             b.carrier.ie = QStringLiteral("110.042.490.11A");
         },
         "11004249011A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("delete from Iteven"));
        sql(QStringLiteral("delete from Notven"));
        m_dm->DeleteTempItems();
        m_console->issuer() = kept;
        BuildInput b;
        NoteInput in;
        std::string error;
        try {
            generateSale123(b, in, [&] { c.change(m_console->issuer(), b); });
        } catch (const std::exception& e) {
            error = e.what();
        }
        EXPECT_NE(error.find("Conteúdo inválido [" + c.refused + "]"), std::string::npos) << error;
        EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFe")).toInt(), 0);
    }

    sql(QStringLiteral("delete from Iteven"));
    sql(QStringLiteral("delete from Notven"));
    m_dm->DeleteTempItems();
    m_console->issuer() = kept;
    m_console->issuer().im = QStringLiteral("12345");
    m_console->issuer().cnae = QStringLiteral("4711-3/02");
    BuildInput b;
    NoteInput in;
    const GeneratedNote g = generateSale123(b, in, [&] {
        b.recipient.ie = QStringLiteral("110.042.490.114");
        b.carrier.razao = QStringLiteral("TRANSPORTES RAPIDOS LTDA");
        b.carrier.ie = QStringLiteral("Isento");
    });
    const std::string xml = testpki::ReadFile(g.fileName.toStdString());
    EXPECT_NE(xml.find("<CNAE>4711302</CNAE>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<indIEDest>1</indIEDest><IE>110042490114</IE>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<xNome>TRANSPORTES RAPIDOS LTDA</xNome><IE>ISENTO</IE>"), std::string::npos) << xml;
}

// The product search: names from their start with the initial-text
// parameter, anywhere without it; F2 numbers the rows after the note's
// items, one unit each, the CFOP by the states and the movement.
TEST_F(NFeLoad, TheProductSearchFindsByNameAndF2AddsTheRowsAfterTheItems)
{
    insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("L2")},
                                         {QStringLiteral("Nomlin"), QStringLiteral("REFRIGERANTE COLA")},
                                         {QStringLiteral("Und"), QStringLiteral("UN")},
                                         {QStringLiteral("NCM"), QStringLiteral("22021000")}});
    for (const char* p : {"7891000200101", "7891000200102", "7891000200103"}) {
        insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), QString::fromLatin1(p)},
                                             {QStringLiteral("Cod_produto"), QString::fromLatin1(p).right(3)},
                                             {QStringLiteral("Codlin"), QStringLiteral("L2")},
                                             {QStringLiteral("CSTICMS"), QStringLiteral("60")},
                                             {QStringLiteral("Icms"), mv("18")},
                                             {QStringLiteral("Pis"), mv("1.65")}});
        insertRow(QStringLiteral("Estoq"), {{QStringLiteral("Codprd"), QString::fromLatin1(p)},
                                            {QStringLiteral("Cod_produto"), QString::fromLatin1(p).right(3)},
                                            {QStringLiteral("Codloj"), QStringLiteral("01")},
                                            {QStringLiteral("Atual"), mv("5")},
                                            {QStringLiteral("PrecoCompra"), mv("4")},
                                            {QStringLiteral("PrecoVenda"), mv("7.5")}});
    }
    NFeEntry::ProductQuery q;
    q.product = QStringLiteral("COLA");
    q.movement = QStringLiteral("V");
    setParameter(QStringLiteral("GeralPesquisarProdutoDescricaoInicial"), 0);
    const RowSet found = m_entry->SearchProducts(q);
    ASSERT_EQ(found.count(), 3);
    EXPECT_EQ(Money::fromDb(found.rows[0].value(QStringLiteral("PrecoTotal"))), m("7.5"));
    EXPECT_EQ(Money::fromDb(found.rows[0].value(QStringLiteral("RedBase"))), m("100"));
    EXPECT_EQ(found.rows[0].value(QStringLiteral("NCM")).toString(), QStringLiteral("22021000"));
    setParameter(QStringLiteral("GeralPesquisarProdutoDescricaoInicial"), 1);
    EXPECT_EQ(m_entry->SearchProducts(q).count(), 0);
    q.product = QStringLiteral("REF");
    EXPECT_EQ(m_entry->SearchProducts(q).count(), 3);
    q.price = QStringLiteral("7,5a");
    EXPECT_THROW(m_entry->SearchProducts(q), std::invalid_argument);

    // the note has items 1 and 2: the three rows become 3, 4 and 5
    m_dm->AddTempItem(handItem(1, "1", "10"), false);
    m_dm->AddTempItem(handItem(2, "1", "10"), false);
    CfopContext c{QStringLiteral("5102"), QStringLiteral("V - VENDA"), QStringLiteral("SP"), QStringLiteral("SP"), QStringLiteral("0001")};
    ASSERT_EQ(m_entry->AddSearchedProducts(found, QStringLiteral("V"), c, QStringLiteral("001"), QStringLiteral("000000001")), 3);
    QList<TempItem> items = m_dm->TempItems();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[2].item, 3);
    EXPECT_EQ(items[4].item, 5);
    EXPECT_EQ(items[4].qtd, m("1"));
    EXPECT_EQ(items[2].cfop, QStringLiteral("5405"));
    // 7,50 x 100 % x 18 %
    EXPECT_EQ(items[2].valorIcms, m("1.35"));
    const struct {
        const char* movement;
        const char* recipient;
        const char* cfop;
    } cases[] = {{"V", "RJ", "6404"}, {"T", "SP", "6404"}, {"V", "", "6404"}};
    for (const auto& k : cases) {
        m_dm->DeleteTempItems();
        c.recipientState = QString::fromLatin1(k.recipient);
        m_entry->AddSearchedProducts(found, QString::fromLatin1(k.movement), c, QStringLiteral("001"), QStringLiteral("000000001"));
        EXPECT_EQ(m_dm->TempItems().first().cfop, QString::fromLatin1(k.cfop)) << k.movement << " " << k.recipient;
    }
}

// With the workshop system as the source (Aplicativo 3) a sale movement
// reads the workshop's note of series "001": items by their totals, each
// its own discount and the last what remains, the taxes on the net value,
// and the note's customer loaded from the workshop as the recipient.
TEST_F(NFeLoad, AWorkshopNoteGivesItsItemsAndItsCustomer)
{
    testdb::TestDatabase outside;
    const db::Settings& s = outside.settings();
    QList<IniEdit> edits{{QStringLiteral("OFICINA"), QStringLiteral("Database"), s.database}};
    if (s.engine == db::Engine::SQLite)
        edits << IniEdit{QStringLiteral("OFICINA"), QStringLiteral("Driver"), QStringLiteral("SQLITE")};
    else
        edits << IniEdit{QStringLiteral("OFICINA"), QStringLiteral("Driver"), QStringLiteral("PSQL")}
              << IniEdit{QStringLiteral("OFICINA"), QStringLiteral("Server"), s.host + (s.port ? QStringLiteral(":") + QString::number(s.port) : QString())}
              << IniEdit{QStringLiteral("OFICINA"), QStringLiteral("USUARIO"), s.user}
              << IniEdit{QStringLiteral("OFICINA"), QStringLiteral("Password"), s.password.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")};
    WriteIniValues(TWinini::ResolveIniPath(QStringLiteral("config.ini")), edits);
    for (const char* statement :
         {"CREATE TABLE tbNFe (Num_NFe VARCHAR(9), Ser_NFe VARCHAR(3), Codcli VARCHAR(10), Total_Produtos NUMERIC(12,2), "
          "Desconto NUMERIC(12,2))",
          "CREATE TABLE tbNFeItem (Num_NFe VARCHAR(9), Ser_NFe VARCHAR(3), Codigo VARCHAR(14), Barras VARCHAR(14), "
          "Descricao VARCHAR(120), Qtd NUMERIC(12,3), Und VARCHAR(6), ValorBruto NUMERIC(12,2), Icms NUMERIC(6,2), "
          "Pis NUMERIC(6,2), Cofins NUMERIC(6,2), Iss NUMERIC(6,2), CST VARCHAR(6), NCM VARCHAR(10), Desconto NUMERIC(12,2))",
          "CREATE TABLE ctCliente (contCliente VARCHAR(10), Nome VARCHAR(80), Endereco VARCHAR(80), Numero VARCHAR(10), "
          "Complemento VARCHAR(60), Documento VARCHAR(20), IE VARCHAR(20), Suframa VARCHAR(20), Bairro VARCHAR(60), "
          "Cep VARCHAR(10), Fone VARCHAR(20), Cidade VARCHAR(60), UF VARCHAR(2), Email VARCHAR(80))",
          "INSERT INTO tbNFe VALUES ('000000031', '001', '12', 80.00, 5.00)",
          "INSERT INTO tbNFe VALUES ('000000031', '002', '13', 10.00, 0)",
          "INSERT INTO tbNFeItem VALUES ('000000031', '001', 'O1', '', 'OLEO', 1, 'LT', 50.00, 18, 0, 0, 0, '0-00', '27101932', 0)",
          "INSERT INTO tbNFeItem VALUES ('000000031', '001', 'F1', '', 'FILTRO', 2, 'UN', 15.00, 18, 0, 0, 0, '0-00', '84212300', 2.00)",
          "INSERT INTO tbNFeItem VALUES ('000000031', '002', 'X1', '', 'OUTRA SERIE', 1, 'UN', 10.00, 18, 0, 0, 0, '0-00', '84212300', 0)",
          "INSERT INTO ctCliente VALUES ('000012', 'JOSE DA SILVA', 'RUA B', '5', '', '529.982.247-25', '123', '', 'CENTRO', "
          "'69000-000', '92-3333-4444', 'Manaus', 'AM', 'jose@example.com')"})
        db::exec(outside.db(), QString::fromUtf8(statement));
    m_console->settings().aplicativo = 3;

    DocumentRequest req = request("V - VENDA", QStringLiteral("31"));
    QStringList customers;
    req.loadWorkshopRecipient = [&](const QString& code) { customers << code; };
    const LoadedDocument d = m_entry->LoadDocument(req);
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.kind, QStringLiteral("V"));
    EXPECT_EQ(customers, QStringList{QStringLiteral("000012")});
    const QList<TempItem> items = m_dm->TempItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].codigo, QStringLiteral("F1"));   // 30,00 before 50,00
    EXPECT_EQ(items[0].total, m("30"));
    EXPECT_EQ(items[0].valorDesc, m("2"));
    EXPECT_EQ(items[1].valorDesc, m("3"));               // 5,00 less the 2,00 before it
    EXPECT_EQ(items[0].valorIcms, m("5.04"));            // (30 - 2) x 18 %
    EXPECT_EQ(items[1].valorIcms, m("8.46"));            // (50 - 3) x 18 %
    EXPECT_EQ(items[0].cstIcms, QStringLiteral("00"));
    EXPECT_EQ(items[0].csosn, QStringLiteral("102"));

    const std::optional<Recipient> r = m_entry->LoadWorkshopRecipient(QStringLiteral("000012"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->documento, QStringLiteral("52998224725"));
    EXPECT_TRUE(r->ie.isEmpty());   // a CPF carries no IE
    EXPECT_EQ(r->cep, QStringLiteral("69000000"));
    EXPECT_EQ(r->fone, QStringLiteral("9233334444"));
    EXPECT_FALSE(r->municipio.isEmpty());
    EXPECT_FALSE(m_entry->LoadWorkshopRecipient(QStringLiteral("000099")));
}

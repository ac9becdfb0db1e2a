// The Sintegra file of a store's coupon sales, checked against the layout of
// the Convênio ICMS 57/95 manual: field positions taken from the published
// record layouts, every line 126 characters, record 90's totals equal to the
// file's own counts, and values a field cannot hold refused.

#include "sped/sintegra/SalesExport.h"
#include "sped/sintegra/PrinterDays.h"

#include "core/Db.h"
#include "core/testing/TestDatabase.h"
#include "schema/CreateDatabase.h"
#include "schema/testing/TableRows.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// A field of a line: position (1-based) and size as the manual lists them.
QString field(const QString& line, int position, int size) { return line.mid(position - 1, size); }

class SintegraExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = std::make_unique<testdb::TestDatabase>(u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
        ASSERT_TRUE(dir.isValid());
        insert(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"COMERCIAL QUORVEL DE ROUPAS E CALCADOS LTDA"_s},
                               {u"CODCGC"_s, u"12.345.678/0001-95"_s}, {u"INSEST"_s, u"110.042.490.114"_s},
                               {u"NomeMunic"_s, u"SAO PAULO"_s}, {u"idEstado"_s, u"SP"_s}, {u"ENDCOM"_s, u"RUA DAS FLORES"_s},
                               {u"Numero"_s, u"120"_s}, {u"Complemento"_s, u"LOJA 2"_s}, {u"BAIRRO"_s, u"CENTRO"_s},
                               {u"CODCEP"_s, u"01010-000"_s}, {u"Responsavel"_s, u"ANA LIMA"_s}, {u"FONE01"_s, u"(11) 3222-1000"_s}});
        product(u"P1"_s, u"CAMISA"_s, 18, u"00"_s);
        product(u"P2"_s, u"REFRIGERANTE"_s, 0, u"60"_s);
        product(u"P3"_s, u"LIVRO"_s, 0, u"40"_s);
        // 02/03: coupon 101 (P1 x 0,5 at 40,00; P2 x 2 at 5,00), coupon 102 with
        // a 10 % discount (P1 x 1 at 100,00; P3 x 0 listed only in record 75)
        document(u"000010"_s, day1, u"101"_s, Money::fromUnits(30), Money());
        item(u"000010"_s, day1, 1, u"P1"_s, Money::fromRatio(1, 2), Money::fromUnits(40), Money::fromUnits(20), 18);
        item(u"000010"_s, day1, 2, u"P2"_s, Money::fromUnits(2), Money::fromUnits(5), Money::fromUnits(10), 0);
        document(u"000011"_s, day1, u"102"_s, Money::fromUnits(100), Money::fromUnits(10));
        item(u"000011"_s, day1, 1, u"P1"_s, Money::fromUnits(1), Money::fromUnits(100), Money::fromUnits(100), 18);
        item(u"000011"_s, day1, 2, u"P3"_s, Money(), Money::fromUnits(30), Money(), 0);
        // 31/03: coupon 150; 01/04: coupon 151; a cancelled coupon on 31/03
        document(u"000012"_s, day2, u"150"_s, Money::fromUnits(30), Money());
        item(u"000012"_s, day2, 1, u"P3"_s, Money::fromUnits(1), Money::fromUnits(30), Money::fromUnits(30), 0);
        document(u"000013"_s, day3, u"151"_s, Money::fromUnits(40), Money());
        item(u"000013"_s, day3, 1, u"P1"_s, Money::fromUnits(1), Money::fromUnits(40), Money::fromUnits(40), 18);
        document(u"000014"_s, day2, u"152"_s, Money::fromUnits(40), Money(), true);
        item(u"000014"_s, day2, 1, u"P1"_s, Money::fromUnits(1), Money::fromUnits(40), Money::fromUnits(40), 18);

        request.from = QDate(2026, 3, 1);
        request.to = QDate(2026, 4, 30);
        request.store = u"01"_s;
        request.serial = u"BE091110100011234567"_s;
        request.printerOrder = 2;
        request.counters = [](const QDate& d, const QString&) {
            return std::optional<sintegra::PrinterDay>(
                sintegra::PrinterDay{d.day() + 300, 4, Money::fromUnits(1000000 + d.day())});
        };
        path = QDir(dir.path()).filePath(u"Sintegra.Txt"_s);
    }

    QSqlDatabase db() const { return m_db->db(); }
    void insert(const QString& table, const QVariantMap& v) { testrows::insert(db(), table, v); }

    void product(const QString& code, const QString& line, int icms, const QString& cst)
    {
        insert(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Nomlin"_s, line}, {u"Und"_s, u"UN"_s}});
        insert(u"Modelo"_s, {{u"Codmod"_s, code}, {u"Codlin"_s, code}, {u"Reffab"_s, u"R"_s + code}, {u"Descor"_s, u"AZUL"_s}});
        insert(u"Prodto"_s, {{u"Codprd"_s, code}, {u"Cod_Produto"_s, code}, {u"CodMod"_s, code}, {u"Codlin"_s, code}, {u"Codtam"_s, u"M"_s},
                             {u"Icms"_s, Money::fromUnits(icms).toDb()}, {u"CSTICMS"_s, cst}, {u"NCM"_s, u"6109.1000"_s}});
    }
    void document(const QString& number, const QDateTime& date, const QString& coupon, Money table, Money discount, bool cancelled = false,
                  const QString& till = QString())
    {
        QVariantMap row{{u"Numnfi"_s, number}, {u"Dtanfi"_s, date}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                        {u"NumeroNF"_s, coupon}, {u"Vlrtab"_s, table.toDb()}, {u"Descon"_s, discount.toDb()},
                        {u"Vlrnfi"_s, (table - discount).toDb()}, {u"Cupom"_s, 1}, {u"Cancelado"_s, cancelled ? 1 : 0},
                        {u"TROCA"_s, 0}};
        if (!till.isEmpty())
            row.insert(u"CodCaixa"_s, till);
        insert(u"Notven"_s, row);
    }
    void item(const QString& number, const QDateTime& date, int line, const QString& code, Money qty, Money price, Money total, int icms)
    {
        insert(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"DTASAI"_s, date}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                             {u"ITENS"_s, Money::fromUnits(line).toDb()}, {u"Codprd"_s, code}, {u"DESPRD"_s, code},
                             {u"Quanti"_s, qty.toDb()}, {u"PRCVEN"_s, price.toDb()}, {u"PrecoTotal"_s, total.toDb()},
                             {u"Icms"_s, Money::fromUnits(icms).toDb()}, {u"UND"_s, u"UN"_s}});
    }

    QStringList lines()
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        EXPECT_TRUE(all.endsWith("\r\n"));
        QStringList out = QString::fromLatin1(all).split(u"\r\n"_s);
        out.removeLast();
        return out;
    }

    const QDateTime day1{QDate(2026, 3, 2), QTime(10, 0)};
    const QDateTime day2{QDate(2026, 3, 31), QTime(18, 0)};
    const QDateTime day3{QDate(2026, 4, 1), QTime(9, 0)};
    std::unique_ptr<testdb::TestDatabase> m_db;
    QTemporaryDir dir;
    QString path;
    sintegra::SalesExportRequest request;
};

TEST_F(SintegraExport, WritesEveryRecordOnTheLayoutAndTotalsItsOwnCounts)
{
    const sintegra::SalesExportResult result = sintegra::WriteSalesFile(db(), request, path);
    const QStringList file = lines();
    ASSERT_FALSE(file.isEmpty());
    // the reading leaves no transaction of its own open, and read inside
    // one its caller holds it writes the same file
    EXPECT_EQ(db::Transaction::depth(db()), 0);
    {
        db::Transaction t(db());
        sintegra::WriteSalesFile(db(), request, path);
        EXPECT_EQ(lines(), file);
    }
    QMap<QString, int> counts;
    for (const QString& l : file) {
        EXPECT_EQ(l.size(), 126) << l.toStdString();
        counts[l.left(2)] += 1;
    }
    EXPECT_EQ(result.lines, file.size());

    // 10: CNPJ 3-16, IE 17-30, name 31-65, municipality 66-95, UF 96-97,
    // fax 98-107, dates 108-123, codes 124-126
    const QString r10 = file.at(0);
    EXPECT_EQ(field(r10, 3, 14), u"12345678000195"_s);
    EXPECT_EQ(field(r10, 17, 14), u"110042490114  "_s);
    EXPECT_EQ(field(r10, 31, 35), u"COMERCIAL QUORVEL DE ROUPAS E CALCA"_s);
    EXPECT_EQ(field(r10, 96, 2), u"SP"_s);
    EXPECT_EQ(field(r10, 98, 10), u"1132221000"_s);
    EXPECT_EQ(field(r10, 108, 16), u"2026030120260430"_s);
    EXPECT_EQ(field(r10, 124, 3), u"331"_s);
    // 11: street 3-36, number 37-41, complement 42-63, district 64-78, CEP
    // 79-86, contact 87-114, phone 115-126
    const QString r11 = file.at(1);
    EXPECT_EQ(field(r11, 3, 34).trimmed(), u"RUA DAS FLORES"_s);
    EXPECT_EQ(field(r11, 37, 5), u"00120"_s);
    EXPECT_EQ(field(r11, 79, 8), u"01010000"_s);
    EXPECT_EQ(field(r11, 115, 12), u"001132221000"_s);

    // 60M of 02/03: serial 12-31, order 32-34, model 35-36, COO 37-42 and
    // 43-48, CRZ 49-54, CRO 55-57, sales 58-73, GT 74-89
    const QString m1 = file.at(2);
    ASSERT_EQ(m1.left(11), u"60M20260302"_s);
    EXPECT_EQ(field(m1, 12, 20), u"BE091110100011234567"_s);
    EXPECT_EQ(field(m1, 32, 3), u"002"_s);
    EXPECT_EQ(field(m1, 35, 2), u"2D"_s);
    EXPECT_EQ(field(m1, 37, 6), u"000101"_s);
    EXPECT_EQ(field(m1, 43, 6), u"000102"_s);
    EXPECT_EQ(field(m1, 49, 6), u"000302"_s);
    EXPECT_EQ(field(m1, 55, 3), u"004"_s);
    // the day's gross sales, the sum of its 60A: 20,00 + 10,00 + (100,00
    // less its 10 % share) and the 10,00 discount
    EXPECT_EQ(field(m1, 58, 16), u"0000000000013000"_s);
    EXPECT_EQ(field(m1, 74, 16), u"0000000100000200"_s);

    // 60A of the day: situation 32-35, value 36-47
    QMap<QString, QString> a;
    for (const QString& l : file)
        if (l.startsWith(u"60A20260302"_s))
            a.insert(field(l, 32, 4), field(l, 36, 12));
    EXPECT_EQ(a.value(u"1800"_s), u"000000011000"_s);
    EXPECT_EQ(a.value(u"F   "_s), u"000000001000"_s);
    EXPECT_EQ(a.value(u"DESC"_s), u"000000001000"_s);
    EXPECT_FALSE(a.contains(u"I   "_s));   // the zero-quantity P3 is in no type-60 record
    EXPECT_FALSE(a.contains(u"CANC"_s));

    // 60I of coupon 101, item 1: model 32-33, COO 34-39, item 40-42,
    // product 43-56, quantity 57-69 (3 decimals), unit 70-82, base 83-94,
    // situation 95-98, ICMS 99-110
    QString i1;
    for (const QString& l : file)
        if (l.startsWith(u"60I"_s) && field(l, 34, 6) == u"000101"_s && field(l, 40, 3) == u"001"_s)
            i1 = l;
    ASSERT_FALSE(i1.isEmpty());
    EXPECT_EQ(field(i1, 43, 14).trimmed(), u"P1"_s);
    EXPECT_EQ(field(i1, 57, 13), u"0000000000500"_s);
    EXPECT_EQ(field(i1, 70, 13), u"0000000004000"_s);
    EXPECT_EQ(field(i1, 83, 12), u"000000002000"_s);
    EXPECT_EQ(field(i1, 95, 4), u"1800"_s);
    EXPECT_EQ(field(i1, 99, 12), u"000000000360"_s);

    // 60D of P1 on 02/03: quantity 1,5 (46-58), value 59-74, base 75-90,
    // situation 91-94, ICMS 95-107 (18 % of 20,00 + 90,00)
    QString d1;
    for (const QString& l : file)
        if (l.startsWith(u"60D20260302"_s) && field(l, 32, 14).trimmed() == u"P1"_s)
            d1 = l;
    ASSERT_FALSE(d1.isEmpty());
    EXPECT_EQ(field(d1, 46, 13), u"0000000001500"_s);
    EXPECT_EQ(field(d1, 59, 16), u"0000000000011000"_s);
    EXPECT_EQ(field(d1, 75, 16), u"0000000000011000"_s);
    EXPECT_EQ(field(d1, 91, 4), u"1800"_s);
    EXPECT_EQ(field(d1, 95, 13), u"0000000001980"_s);

    // one 60R per month, product and situation; MMAAAA at 4-9; the exempt
    // product bears no ICMS base
    QStringList r;
    for (const QString& l : file)
        if (l.startsWith(u"60R"_s))
            r << field(l, 4, 6) + u':' + field(l, 10, 14).trimmed() + u':' + field(l, 69, 4) + u':' + field(l, 53, 16);
    EXPECT_EQ(r.join(u'|').toStdString(), "032026:P1:1800:0000000000011000|032026:P2:F   :0000000000000000|"
                                          "032026:P3:I   :0000000000000000|042026:P1:1800:0000000000004000");
    // the 60R of March comes before the 60M of April
    EXPECT_LT(file.indexOf(QRegularExpression(u"^60R032026.*"_s)), file.indexOf(QRegularExpression(u"^60M20260401.*"_s)));

    // 75: product 19-32, NCM 33-40, description 41-93, unit 94-99, IPI
    // 100-104, ICMS 105-108
    QStringList p;
    for (const QString& l : file)
        if (l.startsWith(u"75"_s))
            p << field(l, 19, 14).trimmed() + u':' + field(l, 33, 8) + u':' + field(l, 41, 53).trimmed() + u':' + field(l, 105, 4);
    EXPECT_EQ(p.join(u'|').toStdString(),
              "P1:61091000:CAMISA RP1 AZUL M:1800|P2:61091000:REFRIGERANTE RP2 AZUL M:0000|P3:61091000:LIVRO RP3 AZUL M:0000");

    // 90: pairs of type and count from position 31, "99" the file's lines,
    // the number of 90 records in 126
    const QString r90 = file.last();
    ASSERT_TRUE(r90.startsWith(u"90"_s));
    EXPECT_EQ(field(r90, 3, 14), u"12345678000195"_s);
    EXPECT_EQ(field(r90, 31, 10), u"60"_s + QString::number(counts.value(u"60"_s)).rightJustified(8, u'0'));
    EXPECT_EQ(field(r90, 41, 10), u"75"_s + QString::number(counts.value(u"75"_s)).rightJustified(8, u'0'));
    EXPECT_EQ(field(r90, 51, 10), u"99"_s + QString::number(file.size()).rightJustified(8, u'0'));
    EXPECT_EQ(field(r90, 126, 1), u"1"_s);
    EXPECT_EQ(counts.value(u"60"_s), result.type60);
    // 60M x3, 60A: 2 + DESC, 1 + CANC, 1; 60D: 2 + 1 + 1, 60I: 3 + 1 + 1,
    // 60R: 4
    EXPECT_EQ(counts.value(u"60"_s), 3 + 6 + 4 + 5 + 4);
}

// The printer's day: its first and last operation counters count the
// cancelled coupons, whose value is the day's CANC total; a day whose only
// coupon was cancelled still has its summary, and record 90 counts it.
TEST_F(SintegraExport, CancelledCouponsAreThePrintersToo)
{
    // 15/04: coupon 160 alone, cancelled
    const QDateTime day4{QDate(2026, 4, 15), QTime(11, 0)};
    document(u"000015"_s, day4, u"160"_s, Money::fromUnits(25), Money(), true);
    item(u"000015"_s, day4, 1, u"P2"_s, Money::fromUnits(5), Money::fromUnits(5), Money::fromUnits(25), 0);
    // 31/03 closed with the printer at COO 154 (after a reading)
    request.counters = [](const QDate& d, const QString&) {
        return std::optional<sintegra::PrinterDay>(
            sintegra::PrinterDay{d.day() + 300, 4, Money::fromUnits(1000000 + d.day()), d.day() == 31 ? 154 : 0});
    };
    const sintegra::SalesExportResult result = sintegra::WriteSalesFile(db(), request, path);
    const QStringList file = lines();

    struct Expected {
        QString day, firstCoo, lastCoo, gross;
        QStringList totals;   // situation:value of the day's 60A
    };
    const QList<Expected> days{
        // 150 sold (30,00 exempt), 152 cancelled (40,00)
        {u"20260331"_s, u"000150"_s, u"000154"_s, u"0000000000007000"_s,
         {u"I   :000000003000"_s, u"CANC:000000004000"_s}},
        {u"20260401"_s, u"000151"_s, u"000151"_s, u"0000000000004000"_s, {u"1800:000000004000"_s}},
        {u"20260415"_s, u"000160"_s, u"000160"_s, u"0000000000002500"_s, {u"CANC:000000002500"_s}},
    };
    for (const Expected& e : days) {
        SCOPED_TRACE(e.day.toStdString());
        const qsizetype at = file.indexOf(QRegularExpression(u"^60M"_s + e.day + u".*"_s));
        ASSERT_GE(at, 0);
        const QString m = file.at(at);
        EXPECT_EQ(field(m, 37, 6), e.firstCoo);
        EXPECT_EQ(field(m, 43, 6), e.lastCoo);
        EXPECT_EQ(field(m, 58, 16), e.gross);
        QStringList totals;
        for (qsizetype i = at + 1; i < file.size() && file.at(i).startsWith(u"60A"_s + e.day); ++i)
            totals << field(file.at(i), 32, 4) + u':' + field(file.at(i), 36, 12);
        EXPECT_EQ(totals, e.totals);
    }
    // the cancelled coupons have no items and no products of their own
    for (const QString& l : file) {
        EXPECT_FALSE(l.startsWith(u"60I"_s) && (field(l, 34, 6) == u"000152"_s || field(l, 34, 6) == u"000160"_s)) << l.toStdString();
        EXPECT_FALSE(l.startsWith(u"60D20260415"_s)) << l.toStdString();
    }
    int type60 = 0;
    for (const QString& l : file)
        type60 += l.startsWith(u"60"_s) ? 1 : 0;
    EXPECT_EQ(result.type60, type60);
    EXPECT_EQ(field(file.last(), 31, 10), u"60"_s + QString::number(type60).rightJustified(8, u'0'));
    EXPECT_EQ(field(file.last(), 51, 10), u"99"_s + QString::number(file.size()).rightJustified(8, u'0'));
}

// Record 10 names the company's municipality and the letters of its state,
// from the register's IBGE codes; a company without a state is refused.
TEST_F(SintegraExport, TheCompanysMunicipalityAndStateLettersFromItsRegister)
{
    struct Case { const char* name; QString update; QString municipality, uf; };
    const QList<Case> cases{
        {"state and municipality codes", u"UPDATE Empresas SET NomeMunic = NULL, idEstado = '33', idCidade = '04557'"_s,
         u"RIO DE JANEIRO"_s, u"RJ"_s},
        {"only the state code", u"UPDATE Empresas SET idEstado = '35', idCidade = NULL"_s, u"SAO PAULO"_s, u"SP"_s},
        {"the state as letters", QString(), u"SAO PAULO"_s, u"SP"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.update.isEmpty())
            db::exec(db(), c.update);
        request.from = request.to = QDate(2026, 5, 1);
        sintegra::WriteSalesFile(db(), request, path);
        const QString r10 = lines().at(0);
        EXPECT_EQ(field(r10, 66, 30).trimmed(), c.municipality);
        EXPECT_EQ(field(r10, 96, 2), c.uf);
        db::exec(db(), u"UPDATE Empresas SET NomeMunic = 'SAO PAULO', idEstado = 'SP', idCidade = NULL"_s);
    }
    db::exec(db(), u"UPDATE Empresas SET idEstado = '99'"_s);
    try {
        sintegra::WriteSalesFile(db(), request, path);
        ADD_FAILURE() << "written";
    } catch (const sintegra::LayoutError& e) {
        EXPECT_TRUE(e.message().contains(u"estado da empresa"_s)) << e.message().toStdString();
    }
}

TEST_F(SintegraExport, ValuesTheLayoutCannotHoldAreRefusedAndNoFileIsLeft)
{
    struct Case {
        const char* name;
        QString statement;
        QString message;
    };
    const QList<Case> cases{
        {"a 40-character street", u"UPDATE Empresas SET ENDCOM = 'AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK'"_s, u"logradouro"_s},
        {"an 8-digit coupon number", u"UPDATE Notven SET NumeroNF = '12345678' WHERE Numnfi = '000012'"_s, u"6 dígitos"_s},
        {"a coupon number with letters", u"UPDATE Notven SET NumeroNF = 'A12' WHERE Numnfi = '000012'"_s, u"não é numérico"_s},
        {"an unknown CST", u"UPDATE Prodto SET CSTICMS = '99' WHERE Codprd = 'P2'"_s, u"CST de ICMS \"99\" desconhecido"_s},
        {"a taxed CST without a rate", u"UPDATE Prodto SET CSTICMS = '00' WHERE Codprd = 'P2'"_s, u"alíquota de ICMS zero"_s},
        {"a company without a valid CNPJ", u"UPDATE Empresas SET CODCGC = '12.345.678/0001-00'"_s, u"CNPJ da empresa"_s},
        {"a state registration of 15 digits",
         u"UPDATE Empresas SET INSEST = '123456789012345'"_s, u"inscrição estadual"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        db::exec(db(), c.statement);
        try {
            sintegra::WriteSalesFile(db(), request, path);
            ADD_FAILURE() << "written";
        } catch (const sintegra::LayoutError& e) {
            EXPECT_TRUE(e.message().contains(c.message)) << e.message().toStdString();
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(u' ').toStdString(), "");
    }
    // a day without the printer's counters is refused
    TearDown();
    SetUp();
    request.counters = [](const QDate& d, const QString&) {
        return d.day() == 31 ? std::nullopt : std::optional<sintegra::PrinterDay>(sintegra::PrinterDay{1, 1, Money::fromUnits(1)});
    };
    try {
        sintegra::WriteSalesFile(db(), request, path);
        ADD_FAILURE() << "written";
    } catch (const sintegra::LayoutError& e) {
        EXPECT_TRUE(e.message().contains(u"31/03/2026"_s)) << e.message().toStdString();
    }
}

// A sale documented by an NFC-e, authorised or in contingency (the till's
// mark with the whole number, the console's with its last six digits), is
// no coupon of the printer: the file is the one of the coupons alone.
TEST_F(SintegraExport, NfceSalesAreNoCouponsOfThePrinter)
{
    sintegra::WriteSalesFile(db(), request, path);
    const QStringList coupons = lines();
    struct Case {
        QString sale, fiscalNumber, note;
    };
    for (const Case& c : {Case{u"000020"_s, u"000000077"_s, u"000000077"_s}, Case{u"000021"_s, u"CT-000000078"_s, u"000000078"_s},
                          Case{u"000022"_s, u"CT-000079"_s, u"000000079"_s}}) {
        document(c.sale, day1, c.fiscalNumber, Money::fromUnits(40), Money());
        item(c.sale, day1, 1, u"P1"_s, Money::fromUnits(1), Money::fromUnits(40), Money::fromUnits(40), 18);
        insert(u"tbNFCe"_s, {{u"Numnfi"_s, c.sale}, {u"NUMNFCE"_s, c.note}, {u"Serie"_s, u"001"_s},
                            {u"Doc_Emit"_s, u"12345678000195"_s}, {u"Ambiente"_s, u"PRODUCAO"_s}});
    }
    sintegra::WriteSalesFile(db(), request, path);
    EXPECT_EQ(lines(), coupons);
}

TEST_F(SintegraExport, AnEmptyPeriodStillWritesTheCompanyAndTheTotals)
{
    request.from = request.to = QDate(2026, 5, 1);
    sintegra::WriteSalesFile(db(), request, path);
    const QStringList file = lines();
    ASSERT_EQ(file.size(), 3);
    EXPECT_EQ(field(file.at(2), 31, 10), u"9900000003"_s);
    EXPECT_EQ(field(file.at(2), 126, 1), u"1"_s);
}

// The serial number kept in the till's settings is written in its first 20
// characters in every fiscal-printer record.
TEST_F(SintegraExport, ALongerSerialNumberIsWrittenInItsFirstTwentyCharacters)
{
    request.serial = u"BE091110100011234567XYZW"_s;
    sintegra::WriteSalesFile(db(), request, path);
    int printerRecords = 0;
    for (const QString& l : lines()) {
        EXPECT_EQ(l.size(), 126) << l.toStdString();
        if (l.startsWith(u"60M"_s) || l.startsWith(u"60A"_s) || l.startsWith(u"60D"_s) || l.startsWith(u"60I"_s)) {
            EXPECT_EQ(field(l, 12, 20), u"BE091110100011234567"_s) << l.toStdString();
            ++printerRecords;
        }
    }
    EXPECT_GT(printerRecords, 4);
}

TEST(SintegraRecords, TaxSituationsComeFromTheCst)
{
    struct Case {
        QString cst;
        int rate;
        QString expected;
    };
    for (const Case& c : QList<Case>{{u"00"_s, 17, u"1700"_s}, {u"20"_s, 12, u"1200"_s}, {u"10"_s, 18, u"F"_s}, {u"60"_s, 0, u"F"_s},
                                     {u"40"_s, 0, u"I"_s}, {u"41"_s, 0, u"N"_s}, {u"500"_s, 0, u"F"_s}, {u"102"_s, 0, u"N"_s},
                                     {u"103"_s, 0, u"I"_s}, {QString(), 7, u"0700"_s},
                                     // the origin's digit before the CST
                                     {u"000"_s, 18, u"1800"_s}, {u"060"_s, 0, u"F"_s}, {u"240"_s, 0, u"I"_s}}) {
        SCOPED_TRACE(c.cst.toStdString());
        EXPECT_EQ(sintegra::TaxSituation(c.cst, Money::fromUnits(c.rate), u"X"_s), c.expected);
    }
    EXPECT_THROW(sintegra::TaxSituation(QString(), Money(), u"X"_s), sintegra::LayoutError);
}

TEST(SintegraRecords, ManyRecordTypesTakeSeveralTotalRecords)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(u"s.txt"_s);
    {
        sintegra::SintegraFile f(path);
        sintegra::Company c;
        c.cnpj = u"12345678000195"_s;
        c.uf = u"SP"_s;
        f.write(sintegra::Record10(c, QDate(2026, 1, 1), QDate(2026, 1, 31)));
        // ten record types: nine pairs and "99" do not fit one line
        for (const QString& t : {u"50"_s, u"51"_s, u"53"_s, u"54"_s, u"55"_s, u"56"_s, u"57"_s, u"60"_s, u"61"_s, u"74"_s})
            f.write(t + QString(124, u' '));
        f.finish(c.cnpj, QString());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QStringList l = QString::fromLatin1(in.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(l.size(), 13);
    EXPECT_EQ(field(l.at(11), 126, 1), u"2"_s);
    EXPECT_EQ(field(l.at(12), 31, 20), u"7400000001"_s + u"9900000013"_s);
    EXPECT_EQ(field(l.at(12), 126, 1), u"2"_s);
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 126);
}

} // namespace

// The counters the till kept at each Z reduction: one row per store, till
// and day (a second reduction of the day replaces it), read back into the
// day's 60M at the layout's positions.
TEST_F(SintegraExport, TheTillsKeptCountersFillTheDaySummary)
{
    const auto keep = [&](const QString& till, QDate day, qint64 crz, Money gt) {
        sintegra::SavePrinterDay(db(), {u"01"_s, till, request.serial, day, crz, 3, 0, gt, QDateTime(day, QTime(22, 0))});
    };
    for (const QDate& d : {day1.date(), day2.date(), day3.date()})
        keep(u"2"_s, d, 40 + d.day(), Money::fromUnits(5000));
    keep(u"2"_s, day1.date(), 77, Money::fromRatio(1234567, 100));   // the same day again
    keep(u"3"_s, QDate(2026, 3, 3), 9, Money::fromUnits(1));          // another till

    ASSERT_EQ(sintegra::ReadPrinterDay(db(), u"01"_s, u"2"_s, day1.date())->crz, 77);
    EXPECT_FALSE(sintegra::ReadPrinterDay(db(), u"01"_s, u"2"_s, QDate(2026, 3, 3)));
    EXPECT_FALSE(sintegra::ReadPrinterDay(db(), u"02"_s, u"2"_s, day1.date()));
    EXPECT_EQ(db::scalar(db(), u"SELECT COUNT(*) FROM tbReducaoZ"_s).toInt(), 4);

    request.counters = [this](const QDate& d, const QString&) { return sintegra::ReadPrinterDay(db(), u"01"_s, u"2"_s, d); };
    sintegra::WriteSalesFile(db(), request, path);
    const QStringList file = lines();
    const QString m1 = file.at(2);
    ASSERT_EQ(m1.left(11), u"60M20260302"_s);
    EXPECT_EQ(field(m1, 49, 6), u"000077"_s);
    EXPECT_EQ(field(m1, 55, 3), u"003"_s);
    EXPECT_EQ(field(m1, 74, 16), u"0000000001234567"_s);
}

// A store with two tills: the notes list writes every till's coupons, each
// day of a till in its own 60M with that till's Z (its number as the
// printer's order, its serial number, counters and totalisers), though
// their coupons of the day came interleaved (an MF-e till's sales are no
// coupons of a printer); a till whose day kept no serial number, when it is
// not the workstation's printer, is refused.
TEST_F(SintegraExport, EveryTillsDayHasItsOwnSummaryWithItsPrintersZ)
{
    db::exec(db(), u"DELETE FROM Iteven"_s);
    db::exec(db(), u"DELETE FROM Notven"_s);
    const QDate day = QDate(2026, 3, 10);
    const auto coupon = [&](const QString& number, int hour, const QString& coo, const QString& till, Money total) {
        const QDateTime at(day, QTime(hour, 0));
        document(number, at, coo, total, Money(), false, till);
        item(number, at, 1, u"P1"_s, Money::fromUnits(1), total, total, 18);
    };
    coupon(u"000020"_s, 9, u"11"_s, u"01"_s, Money::fromUnits(40));
    coupon(u"000021"_s, 10, u"501"_s, u"02"_s, Money::fromUnits(25));
    coupon(u"000022"_s, 11, u"12"_s, u"01"_s, Money::fromUnits(10));
    // an MF-e till's sale: its CF-e is no printer coupon, and that till
    // keeps no Z
    coupon(u"000023"_s, 12, u"000123"_s, u"03"_s, Money::fromUnits(5));
    insert(u"tbFiscalMFe"_s, {{u"idMFe"_s, u"CFe35260312345678000195590000001230001234567890"_s}, {u"idPedido"_s, u"000023"_s},
                              {u"dtPedido"_s, QDateTime(day, QTime(12, 0))}, {u"idRetorno"_s, u"6000"_s},
                              {u"NumeroDocumentoCFe"_s, u"000123"_s}});
    const auto keep = [&](const QString& till, const QString& serial, qint64 crz, Money sold) {
        ZTotals z;
        z.gross = sold;
        z.rates.push_back({1, u'T', Money::fromUnits(18), sold});
        sintegra::SavePrinterDay(db(), {u"01"_s, till, serial, day, crz, 1, 0, sold, QDateTime(day, QTime(22, 0)), z});
    };
    keep(u"01"_s, u"SERIE0000000000000A1"_s, 31, Money::fromUnits(50));
    keep(u"02"_s, u"SERIE0000000000000B2"_s, 7, Money::fromUnits(25));
    request.from = request.to = day;
    request.serial = u"SERIEDOCAIXA"_s;
    request.printerOrder = 1;
    request.counters = [this](const QDate& d, const QString& till) { return sintegra::ReadPrinterDay(db(), u"01"_s, till, d); };
    sintegra::WriteSalesFile(db(), request, path);
    QStringList m60, a60;
    for (const QString& l : lines()) {
        if (l.startsWith(u"60M"_s))
            m60 << field(l, 12, 20) + u'|' + field(l, 32, 3) + u'|' + field(l, 37, 6) + u'|' + field(l, 43, 6) + u'|'
                       + field(l, 49, 6) + u'|' + field(l, 58, 16);
        if (l.startsWith(u"60A"_s))
            a60 << field(l, 12, 20) + u'|' + field(l, 32, 4) + u'|' + field(l, 36, 12);
    }
    EXPECT_EQ(m60, (QStringList{u"SERIE0000000000000A1|001|000011|000012|000031|0000000000005000"_s,
                                u"SERIE0000000000000B2|002|000501|000501|000007|0000000000002500"_s}));
    EXPECT_EQ(a60, (QStringList{u"SERIE0000000000000A1|1800|000000005000"_s, u"SERIE0000000000000B2|1800|000000002500"_s}));

    // the second till's day kept without its serial: the workstation's own
    // (till 01) cannot stand for it
    keep(u"02"_s, QString(), 7, Money::fromUnits(25));
    try {
        sintegra::WriteSalesFile(db(), request, path);
        ADD_FAILURE() << "a day without its printer's serial number was written";
    } catch (const sintegra::LayoutError& e) {
        EXPECT_TRUE(e.message().contains(u"O número de série do ECF do dia 10/03/2026 do caixa 02 não é conhecido"_s))
            << e.message().toStdString();
    }
}

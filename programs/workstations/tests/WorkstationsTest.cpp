// Several workstations on one database at once: the numbers they take never
// repeat, a workstation started by several programs together is registered
// once and its till sells, and eight programs writing sales, purchase
// orders, campaigns and settled titles at once leave each number once.

#include "backoffice/purchasing/PurchaseOrders.h"
#include "backoffice/reports/campaigns/TdtmCampanhas.h"
#include "backoffice/school/TdtmEscolar.h"
#include "backoffice/stock/ProductError.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "clothing/ClothingCatalogue.h"
#include "core/Counters.h"
#include "backoffice/stock/TdtmInventario.h"
#include "backoffice/general/WorkSessions.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/access/LoginSession.h"
#include "devices/till/RotinasECF.h"
#include "pos/SaleFinalisation.h"
#include "pos/SaleFlowSupport.h"
#include "pos/SaleScreenRules.h"
#include "pos/SaleView.h"
#include "pos/TillCart.h"
#include "pos/TillSale.h"
#include "schema/procedures/Procedures.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

QString six(qint64 n) { return QString::number(n).rightJustified(6, u'0'); }

// One way of taking a number and writing the row that holds it, as a
// workstation does; returns the number taken.
struct NumberCase {
    const char* name;
    std::function<QString(QSqlDatabase, int worker, int round)> take;
};

const QList<NumberCase>& numberCases()
{
    static const QList<NumberCase> cases = {
        {"campaign", [](QSqlDatabase c, int w, int i) {
             const QString id = campaigns::TdtmCampanhas::NextCampaignId(c);
             testrows::insert(c, u"tbCampanha"_s, {{u"IdCampanha"_s, id}, {u"Descricao"_s, u"W%1/%2"_s.arg(w).arg(i)}});
             return id;
         }},
        {"purchase order", [](QSqlDatabase c, int w, int) {
             const QString n = purchaseorders::PurchaseOrders::NewNumber(c, QDate(2025, 5, 2));
             db::exec(c, u"INSERT INTO tbPedidos01 (Numped, CODEMP, Dtaped) VALUES (?, ?, ?)"_s,
                      {n, u"0001%1"_s.arg(w, 2, 10, QChar(u'0')), QDate(2025, 5, 2).startOfDay()});
             return n;
         }},
        {"line code", [](QSqlDatabase c, int w, int i) {
             db::Transaction t(c);
             const QString code = six(TdmProdutos::NextLineCode(c));
             db::exec(c, u"INSERT INTO Linhas (Codlin, Nomlin) VALUES (?, ?)"_s, {code, u"W%1/%2"_s.arg(w).arg(i)});
             t.commit();
             return code;
         }},
        {"school grade", [](QSqlDatabase c, int w, int i) {
             const int id = TdtmEscolar::ReserveId(c, u"tbEscolarGrauEnsino"_s, u"idGrauEnsino"_s);
             db::exec(c, u"INSERT INTO tbEscolarGrauEnsino (idGrauEnsino, desGrauEnsino) VALUES (?, ?)"_s,
                      {id, u"W%1/%2"_s.arg(w).arg(i)});
             return QString::number(id);
         }},
    };
    return cases;
}

class Workstations : public BackOfficeTest {
protected:
    struct Run {
        int exitCode = -1;
        QStringList out;
        QString err;
    };

    // The drill program once per argument list, all started at once.
    QList<Run> runTogether(const QList<QStringList>& argumentLists)
    {
        QList<QProcess*> processes;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        for (const QStringList& arguments : argumentLists) {
            auto* p = new QProcess;
            p->setProcessEnvironment(env);
            p->setStandardInputFile(QProcess::nullDevice());
            p->start(QStringLiteral(WORKSTATION_DRILL), arguments);
            processes << p;
        }
        QList<Run> runs;
        for (QProcess* p : processes) {
            Run r;
            if (p->waitForStarted() && p->waitForFinished(-1) && p->exitStatus() == QProcess::NormalExit)
                r.exitCode = p->exitCode();
            r.out = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            r.err = QString::fromUtf8(p->readAllStandardError());
            runs << r;
            delete p;
        }
        return runs;
    }
    Run runOne(const QStringList& arguments) { return runTogether({arguments}).first(); }
    // The values a run printed for a kind ("sale", "message", ...); the
    // notice of a network card without a MAC address (a container's) left out.
    static QStringList numbers(const Run& r, const QString& kind)
    {
        QStringList out;
        for (const QString& line : r.out)
            if (line.section(u' ', 0, 0) == kind && !line.contains(u"MAC da Placa de Rede"_s))
                out << line.section(u' ', 1);
        return out;
    }

    // A product of the catalogue with its stock in store 01.
    void product(const QString& code, const QString& name, Money price, int stock)
    {
        schema::procedures::installCaller();
        schema::procedures::call(db(), u"Sp_Insert_Produtos_Simples"_s,
                                 {{u"Tipo"_s, u"C"_s}, {u"Codlin"_s, code}, {u"Codprd"_s, code}, {u"Nomlin"_s, name}, {u"Und"_s, u"UN"_s},
                                  {u"Precovenda"_s, QVariant::fromValue(price)}, {u"Icms"_s, QVariant::fromValue(Money::fromUnits(18))},
                                  {u"Fracionado"_s, 1}, {u"Codloj"_s, u"01"_s}, {u"Terminal"_s, u"01"_s}, {u"Computador"_s, u"PC1"_s}});
        sql(u"UPDATE Estoq SET Atual = ? WHERE Codprd = ?"_s, {QVariant::fromValue(Money::fromUnits(stock)), code});
    }
    QString writeFile(const QString& name, const QStringList& lines)
    {
        const QString path = QDir(folder()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8());
        return path;
    }

    int count(const QString& table, const QString& where = u"1 = 1"_s, const QVariantList& params = {})
    {
        return value(u"SELECT COUNT(*) FROM "_s + table + u" WHERE "_s + where, params).toInt();
    }
};

} // namespace

TEST_F(Workstations, TwoWorkstationsTakingNumbersAtOnceNeverTakeOneTwice)
{
    constexpr int kRounds = 15;
    for (const NumberCase& k : numberCases()) {
        SCOPED_TRACE(k.name);
        QList<QStringList> taken(2);
        EXPECT_EQ(testdb::runOnConnections(m_db->settings(), 2, u"ws"_s,
                                           [&](QSqlDatabase c, int w) {
                                               for (int i = 0; i < kRounds; ++i)
                                                   taken[w] << k.take(c, w, i);
                                           }),
                  0);
        QSet<QString> all;
        for (const QStringList& l : taken)
            for (const QString& n : l) {
                EXPECT_FALSE(all.contains(n)) << "taken twice: " << n.toStdString();
                all.insert(n);
            }
        EXPECT_EQ(all.size(), 2 * kRounds);
    }
}

TEST_F(Workstations, ACounterThatFailsGivesAnErrorAndNoProductCode)
{
    // the counters' table out of reach: the register is told, no code is made up
    sql(u"ALTER TABLE tbContador RENAME TO tbContadorFora"_s);
    EXPECT_THROW(ClothingCatalogue::NextProductCode(db()), ProductError);
    sql(u"ALTER TABLE tbContadorFora RENAME TO tbContador"_s);
    EXPECT_EQ(ClothingCatalogue::NextProductCode(db()), u"0000000001"_s);
}

TEST_F(Workstations, EightProgramsStartedTogetherRegisterOneWorkstationWhoseTillSells)
{
    // a new database: the workstation was never registered
    sql(u"DELETE FROM tbParametroSistema"_s);
    sql(u"DELETE FROM tbComputador"_s);
    const QList<Run> runs = runTogether(QList<QStringList>(8, {u"register"_s, folder()}));
    for (const Run& r : runs) {
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(numbers(r, u"message"_s), QStringList{});
    }
    EXPECT_EQ(count(u"tbComputador"_s), 1);
    EXPECT_EQ(count(u"tbParametroSistema"_s), 1);
    EXPECT_EQ(value(u"SELECT caixa FROM tbParametroSistema"_s).toString(), u"01"_s);

    const Run opened = runOne({u"open"_s, folder()});
    ASSERT_EQ(opened.exitCode, 0) << opened.err.toStdString();
    const Run sold = runOne({u"sell"_s, folder()});
    EXPECT_EQ(sold.exitCode, 0) << sold.err.toStdString();
    EXPECT_EQ(numbers(sold, u"message"_s), QStringList{}) << sold.out.join(u'\n').toStdString();
    EXPECT_EQ(numbers(sold, u"sale"_s), QStringList{u"000001"_s});
}

TEST_F(Workstations, EightProgramsStartedTogetherOnANewWorkstationNeverMissTheStoreParameter)
{
    // the NFC-e console among the programs of a workstation never seen
    sql(u"DELETE FROM tbParametroSistema"_s);
    sql(u"DELETE FROM tbComputador"_s);
    QList<QStringList> arguments;
    for (int i = 0; i < 8; ++i)
        arguments << QStringList{i % 2 ? u"nfce-console"_s : u"register"_s, folder()};
    for (const Run& r : runTogether(arguments)) {
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.join(u'\n').toStdString();
        EXPECT_EQ(numbers(r, u"message"_s), QStringList{});
    }
    EXPECT_EQ(count(u"tbComputador"_s), 1);
    EXPECT_EQ(count(u"tbParametroSistema"_s), 1);
}

TEST_F(Workstations, TillsStartedTogetherOnOneWorkstationAllPrepareTheLocalDatabase)
{
    const QList<Run> runs = runTogether(QList<QStringList>(6, {u"till-local"_s, folder()}));
    for (const Run& r : runs) {
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(numbers(r, u"message"_s), QStringList{});
        EXPECT_EQ(numbers(r, u"prepared"_s), QStringList{u"01"_s});
    }
}

TEST_F(Workstations, EightProgramsWritingDocumentsAtOnceGiveEachNumberOnce)
{
    if (m_db->engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "many writers at once: PostgreSQL";
    // about a minute of a shop's busiest hour: eight workstations, each
    // writing its documents one after the other, all at once
    constexpr int kPrograms = 8;
    constexpr int kRounds = 700;
    QList<QStringList> arguments;
    for (int w = 0; w < kPrograms; ++w)
        arguments << QStringList{u"drill"_s, folder(), QString::number(w), QString::number(kRounds)};
    QHash<QString, QStringList> taken;
    for (const Run& r : runTogether(arguments)) {
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.trimmed().isEmpty()) << r.err.toStdString();
        EXPECT_EQ(numbers(r, u"message"_s), QStringList{});
        for (const char* kind : {"sale", "order", "campaign", "title", "instalment"})
            taken[QString::fromLatin1(kind)] << numbers(r, QString::fromLatin1(kind));
    }
    for (const char* kind : {"sale", "order", "campaign", "title", "instalment"}) {
        SCOPED_TRACE(kind);
        const QStringList numbers = taken.value(QString::fromLatin1(kind));
        EXPECT_EQ(numbers.size(), kPrograms * kRounds);
        EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), kPrograms * kRounds);
    }
    EXPECT_EQ(count(u"Notven"_s, u"Status = 1"_s), kPrograms * kRounds);
    EXPECT_EQ(value(u"SELECT COUNT(DISTINCT Numnfi) FROM Notven WHERE Status = 1"_s).toInt(), kPrograms * kRounds);
    EXPECT_EQ(count(u"tbPedidos01"_s), kPrograms * kRounds);
    EXPECT_EQ(count(u"tbCampanha"_s), kPrograms * kRounds);
    EXPECT_EQ(count(u"tbContas00"_s), kPrograms * kRounds);
    EXPECT_EQ(value(u"SELECT COUNT(DISTINCT Numtit) FROM tbContas00"_s).toInt(), kPrograms * kRounds);
    // each title settled once, by the program that wrote it
    EXPECT_EQ(count(u"tbContas01"_s, u"Status = 1"_s), kPrograms * kRounds);
}

// A till killed right after its sale's registration committed: the restart
// tells the cashier which document it resumes and finishes it (its NFC-e,
// the reset of the cart), and nothing of the sale is written twice.
TEST_F(Workstations, ATillKilledRightAfterItsSaleIsRegisteredFinishesThatSaleOnceAtTheRestart)
{
    schema::procedures::installCaller();
    login::session().systemName = u"CAIXA"_s;
    for (const auto& [column, v] : QList<std::pair<QString, QVariant>>{{u"terminal"_s, u"01"_s}, {u"caixa"_s, u"01"_s},
                                                                       {u"idEstoqueAcabado"_s, u"01"_s}, {u"modoCaixa"_s, 0},
                                                                       {u"ECF"_s, 8}, {u"GeralBalancaTruncarValor"_s, 0},
                                                                       {u"checkoutCFOP"_s, u"5102"_s}})
        setParameter(column, v);
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00001"_s}, {u"Nomabv"_s, u"ANA"_s}, {u"NomFun"_s, u"ANA MARIA SOUZA"_s}});
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"LOJA"_s}});
    product(u"000123"_s, u"CAFE TORRADO"_s, Money::fromCents(1050), 10);
    product(u"001234"_s, u"QUEIJO MINAS"_s, Money::fromUnits(40), 10);
    ASSERT_EQ(runOne({u"open"_s, folder()}).exitCode, 0);

    // the till's sale, killed where it leaves the registration for the coupon
    const Run killed = runOne({u"till-sale"_s, folder(), u"123"_s, u"1234"_s});
    ASSERT_EQ(killed.exitCode, -1) << killed.out.join(u'\n').toStdString() << killed.err.toStdString();
    ASSERT_EQ(count(u"Notven"_s), 1);
    const QString number = value(u"SELECT Numnfi FROM Notven"_s).toString();
    // the registration's own transaction marked the cart and emptied what paid it
    EXPECT_EQ(count(u"Orc2"_s, u"idDocumento IS NULL"_s), 0);
    EXPECT_EQ(count(u"Orc2"_s), 2);
    EXPECT_EQ(count(u"tbPagamento"_s), 0);

    // the restart on the same database, a new session of the terminal
    const QString session = worksessions::Register(db(), u"ECF"_s, u"01"_s, u"ECF"_s);
    TdtmVenda venda(nucleo());
    Tdm2 carts(nucleo());
    TdtmProduto produto(nucleo());
    FiscalContext ctx;
    RotinasECF fiscal(ctx, [] { return 8; }, [](int) -> FiscalDriver* { return nullptr; });
    TillSale sale;
    sale.operatorName = u"ANA"_s;
    sale.fiscalPrinterInUse = sale.fiscalMode = true;
    RecordedSaleView view;
    SaleScreenRules rules(nucleo(), venda, carts, produto, fiscal, sale, view, u"01"_s, session);
    SaleFinalisation finalisation(nucleo(), venda, fiscal, rules, u"01"_s, session);
    finalisation.pause = [](int) {};
    QStringList issued;
    finalisation.issueElectronicDocument = [&](int model, const QString& n, const QString&, const QString&, Money) {
        issued << QString::number(model) + u":"_s + n;
        return true;
    };
    ASSERT_TRUE(saleflow::OpenWorkTables(nucleo(), carts, venda, u"01"_s, session));
    ASSERT_EQ(count(u"Orc2"_s, u"sessao = ?"_s, {session}), 2);
    // the adopted cart is the document's: it is not registered a second time
    QString again;
    try {
        rules.cart().RegisterSaleOrder(again);
        ADD_FAILURE() << "registered again: " << again.toStdString();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), TillCart::AlreadyRegisteredText(number));
    }
    EXPECT_TRUE(finalisation.ResumeRegisteredSale());
    EXPECT_TRUE(responder->texts().contains(SaleFinalisation::ResumedSaleText(number))) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(issued, QStringList{u"8:"_s + number});
    EXPECT_EQ(rules.status(), SaleScreenRules::AvailableText());
    EXPECT_FALSE(finalisation.pending());

    // one document, one item and one stock movement a line, one payment
    EXPECT_EQ(count(u"Notven"_s), 1);
    EXPECT_EQ(count(u"Iteven"_s, u"Numnfi = ?"_s, {number}), 2);
    EXPECT_EQ(count(u"tbMovEstoq"_s, u"Numdoc = ?"_s, {number}), 2);
    EXPECT_EQ(count(u"Notven3"_s, u"Numnfi = ?"_s, {number}), 1);
    EXPECT_EQ(Money::fromDb(value(u"SELECT Vlrpag FROM Notven3"_s)), Money::fromCents(5050));
    for (const char* product : {"000123", "001234"})
        EXPECT_EQ(Money::fromDb(value(u"SELECT Atual FROM Estoq WHERE Codprd = ?"_s, {QString::fromLatin1(product)})),
                  Money::fromUnits(9))
            << product;
    EXPECT_EQ(value(u"SELECT COALESCE(NotaAberta, 0) FROM Notven"_s).toInt(), 0);
    EXPECT_EQ(count(u"Orc2"_s), 0);
    // nothing left to resume
    EXPECT_FALSE(finalisation.ResumeRegisteredSale());
}

// Four workstations importing their collector files into one inventory at
// once: every reading of every file counted; one file imported by two
// workstations at once is counted once, by the one that took it, and ends in
// CONFERIDO; the other is told another workstation took it or, once the
// first has moved it on, that it was counted.
TEST_F(Workstations, CollectorFilesImportedIntoOneInventoryAtOnceAreEachCountedOnce)
{
    constexpr int kProducts = 40;
    QStringList codes;
    for (int i = 0; i < kProducts; ++i) {
        codes << u"78%1"_s.arg(i, 4, 10, QChar(u'0'));
        product(codes.last(), u"PRODUTO %1"_s.arg(i), Money::fromUnits(5), 0);
    }
    const QString company = u"0001"_s, number = u"00000001"_s;
    // workstation w reads each code w + 1 times, starting at a code of its own
    QList<QStringList> runs;
    for (int w = 0; w < 4; ++w) {
        QStringList lines;
        for (int i = 0; i < kProducts; ++i)
            for (int r = 0; r <= w; ++r)
                lines << codes.at((i + 10 * w) % kProducts);
        runs << QStringList{u"inventory-import"_s, folder(), company, number, writeFile(u"coletor%1.txt"_s.arg(w), lines)};
    }
    for (const Run& r : runTogether(runs)) {
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(numbers(r, u"message"_s), QStringList{});
        EXPECT_EQ(numbers(r, u"counted"_s), QStringList{QString::number(kProducts)});
    }
    EXPECT_EQ(count(u"tbInventario02"_s, u"CODEMP = ? AND C_INV = ?"_s, {company, number}), kProducts);
    for (const QString& code : codes)
        EXPECT_EQ(Money::fromDb(value(u"SELECT qtd FROM tbInventario02 WHERE CODEMP = ? AND C_INV = ? AND Codprd = ?"_s,
                                      {company, number, code})),
                  Money::fromUnits(1 + 2 + 3 + 4))
            << code.toStdString();
    for (int w = 0; w < 4; ++w)
        EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(u"CONFERIDO/coletor%1.txt"_s.arg(w)))) << w;

    // one file, two workstations
    const QString shared = writeFile(u"compartilhado.txt"_s, {codes.at(0), codes.at(1), codes.at(0)});
    const QStringList arguments{u"inventory-import"_s, folder(), company, number, shared};
    const QList<Run> both = runTogether({arguments, arguments});
    int counted = 0;
    for (const Run& r : both) {
        if (r.exitCode == 0) {
            ++counted;
            EXPECT_EQ(numbers(r, u"counted"_s), QStringList{u"2"_s});
        } else {
            EXPECT_TRUE(r.err.trimmed() == TdtmInventario::TakenText(shared) || r.err.trimmed() == TdtmInventario::AlreadyCountedText(shared))
                << r.err.toStdString();
        }
    }
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(Money::fromDb(value(u"SELECT qtd FROM tbInventario02 WHERE CODEMP = ? AND C_INV = ? AND Codprd = ?"_s,
                                  {company, number, codes.at(0)})),
              Money::fromUnits(12));
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(u"CONFERIDO/compartilhado.txt"_s)));
    EXPECT_FALSE(QFile::exists(shared));
    EXPECT_EQ(QDir(folder()).entryList({u"*.IMPORTANDO"_s}, QDir::Files), QStringList{});
}

// One program counts the collector's file, then stops inside the counts of
// the collector's next file of the same name, so its process id names both
// imports: the retry takes the left-over file over and counts it, never
// passing it for the first one counted.
TEST_F(Workstations, AnImportStoppedInTheCountsOfTheNextFileOfTheNameIsCountedByTheRetry)
{
    for (const char* code : {"780001", "780002"})
        product(QString::fromLatin1(code), u"PRODUTO"_s, Money::fromUnits(5), 0);
    const QString company = u"0001"_s, number = u"00000001"_s;
    const QString first = writeFile(u"primeira.fonte"_s, {u"780001"_s, u"780001"_s});
    // the next count: a code missing from the catalogue is told in its counts
    const QString next = writeFile(u"segunda.fonte"_s, {u"780002"_s, u"780002"_s, u"780002"_s, u"999999"_s});
    const QString file = QDir(folder()).filePath(u"COLETOR.TXT"_s);
    const Run stopped = runOne({u"inventory-import-stop"_s, folder(), company, number, file, first, next});
    EXPECT_EQ(stopped.exitCode, -1) << "not stopped: " << stopped.out.join(u" | "_s).toStdString() << stopped.err.toStdString();
    EXPECT_EQ(numbers(stopped, u"counted"_s), QStringList{u"1"_s});
    auto quantity = [&](const QString& code) {
        return Money::fromDb(value(u"SELECT qtd FROM tbInventario02 WHERE CODEMP = ? AND C_INV = ? AND Codprd = ?"_s,
                                   {company, number, code}));
    };
    EXPECT_EQ(quantity(u"780001"_s), Money::fromUnits(2));
    EXPECT_EQ(quantity(u"780002"_s), Money());
    ASSERT_EQ(QDir(folder()).entryList({u"COLETOR.TXT.*.IMPORTANDO"_s}, QDir::Files).size(), 1);

    const Run retry = runOne({u"inventory-import"_s, folder(), company, number, file});
    EXPECT_EQ(retry.exitCode, 0) << retry.err.toStdString();
    EXPECT_EQ(numbers(retry, u"counted"_s), QStringList{u"1"_s});
    EXPECT_EQ(quantity(u"780001"_s), Money::fromUnits(2));
    EXPECT_EQ(quantity(u"780002"_s), Money::fromUnits(3));
    EXPECT_EQ(QDir(folder()).entryList({u"*.IMPORTANDO"_s}, QDir::Files), QStringList{});
    QFile checked(QDir(folder()).filePath(u"CONFERIDO/COLETOR.TXT"_s));
    ASSERT_TRUE(checked.open(QIODevice::ReadOnly));
    EXPECT_TRUE(checked.readAll().contains("999999"));
    // and a retry after it is told the file was counted
    const Run again = runOne({u"inventory-import"_s, folder(), company, number, file});
    EXPECT_EQ(again.err.trimmed(), TdtmInventario::AlreadyCountedText(file)) << again.err.toStdString();
    EXPECT_EQ(quantity(u"780002"_s), Money::fromUnits(3));
}

// One SQLite file, eight programs writing sales, purchase orders, campaigns
// and settled titles at once for a minute: no program is told the database
// is locked, and each one gets its turn (at least a third of the average's
// rounds).
TEST_F(Workstations, EightProgramsWritingOnOneSqliteFileAllGetTheirTurn)
{
    if (m_db->engine() != db::Engine::SQLite)
        GTEST_SKIP() << "the writers' turns of an SQLite file";
    constexpr int kPrograms = 8;
    constexpr int kSeconds = 60;
    QList<QStringList> arguments;
    for (int w = 0; w < kPrograms; ++w)
        arguments << QStringList{u"drill"_s, folder(), QString::number(w), u"100000"_s, QString::number(kSeconds)};
    QList<int> rounds;
    QStringList sales;
    for (const Run& r : runTogether(arguments)) {
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(u"locked"_s, Qt::CaseInsensitive)) << r.err.toStdString();
        EXPECT_EQ(numbers(r, u"message"_s), QStringList{});
        rounds << numbers(r, u"rounds"_s).value(0).toInt();
        sales << numbers(r, u"sale"_s);
    }
    int total = 0;
    for (int n : rounds)
        total += n;
    const double average = double(total) / kPrograms;
    for (int w = 0; w < kPrograms; ++w)
        EXPECT_GE(rounds.at(w) * 3.0, average) << "program " << w << " made " << rounds.at(w) << " rounds of an average " << average;
    EXPECT_GT(total, 0);
    EXPECT_EQ(QSet<QString>(sales.begin(), sales.end()).size(), sales.size());
    EXPECT_EQ(count(u"Notven"_s, u"Status = 1"_s), total);
}

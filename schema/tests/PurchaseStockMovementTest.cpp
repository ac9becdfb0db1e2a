// The stock movement of a purchase note on each engine: what a confirmation
// writes (stock of the receiving store raised by each product's summed
// quantity, one movement per product with its balances, the audit rows, the
// note marked), prices taken into the stock rows, the reversal, a note
// moved only once, a failure at any step leaving every table as it was, and
// eight workstations confirming notes of the same products at once.

#include "core/Db.h"
#include "core/Money.h"
#include "core/testing/TestDatabase.h"
#include "schema/CreateDatabase.h"
#include "schema/procedures/Procedures.h"
#include "schema/testing/TableRows.h"

#include <gtest/gtest.h>

#include <QMutex>

#include <atomic>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;
namespace sp = schema::procedures;

namespace {

// The notes and the postings share this date, and the audit texts expect it day first as
// 10/03/2025, so a change here must also be made in those expected texts.
const QDate kDay(2025, 3, 10);

Money units(int n) { return Money::fromUnits(n); }
// Money goes into rows and query parameters through toDb(), and stored values come back through
// Money::fromDb(), so amounts are compared as Money and not as an engine's raw number.
QVariant mv(Money m) { return m.toDb(); }

// Each test starts on its own database with products P1 and P2 in stores 01 and 02: four stock
// rows, each with balance 10, purchase price 4 and sale price 8. The expected figures are worked
// out from these seeds, so changing one shifts them all. Tests that loop over cases call TearDown
// and SetUp themselves to get the seeds back for each case.
class PurchaseStock : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_test = std::make_unique<testdb::TestDatabase>(u"current-schema"_s,
                                                        [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
        db = m_test->db();
        for (const char* code : {"P1", "P2"}) {
            const QString c = QString::fromLatin1(code);
            // The same code fills Codprd, Cod_Produto and Codlin, so a row is found under P1 or P2
            // whichever of these columns a query uses.
            testrows::insert(db, u"Prodto"_s, {{u"Codprd"_s, c}, {u"Cod_Produto"_s, c}, {u"Codlin"_s, c}});
            for (const char* s : {"01", "02"})
                testrows::insert(db, u"Estoq"_s,
                                 {{u"Codloj"_s, QString::fromLatin1(s)}, {u"Codprd"_s, c}, {u"Cod_Produto"_s, c}, {u"Codlin"_s, c},
                                  {u"Atual"_s, mv(units(10))}, {u"PrecoCompra"_s, mv(units(4))}, {u"PrecoVenda"_s, mv(units(8))}});
        }
    }
    void TearDown() override
    {
        // The handle is dropped before the database object is destroyed, so that this copy of the
        // connection does not outlive its owner.
        db = QSqlDatabase();
        m_test.reset();
    }

    // A pending purchase note of store 01 and its lines (product, quantity);
    // every line costs 5, sells for 9 with a margin of 80.
    static void note(QSqlDatabase c, const QString& number, const QList<QPair<QString, int>>& lines)
    {
        // Status 3 is also the tpDoc that posting() sends, and Cupom 0 is the pending state that a
        // confirmation turns into 1. The connection is a parameter and not the fixture's member
        // because the function is static.
        testrows::insert(c, u"Notven"_s,
                         {{u"Numnfi"_s, number}, {u"Dtanfi"_s, kDay.startOfDay()}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                          {u"Cupom"_s, 0}, {u"Cancelado"_s, 0}, {u"Tipo"_s, 1}, {u"Codcli"_s, u"F001"_s}});
        // Lines are numbered from 1 in the order given, which keeps two lines of the same product
        // apart.
        int item = 0;
        for (const auto& [codprd, qty] : lines)
            testrows::insert(c, u"Iteven"_s,
                             {{u"Numnfi"_s, number}, {u"DTASAI"_s, kDay.startOfDay()}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 3},
                              {u"ITENS"_s, ++item}, {u"Codprd"_s, codprd}, {u"codigopadrao"_s, codprd}, {u"CODLIN"_s, codprd},
                              {u"Quanti"_s, mv(units(qty))}, {u"Qtdped"_s, mv(units(qty))}, {u"entsai"_s, u"E"_s},
                              {u"prccus"_s, mv(units(5))}, {u"PRCVEN"_s, mv(units(9))}, {u"MARGEM"_s, mv(units(80))}});
    }

    // The list's confirmation ("C") or reversal of a note into a stock store.
    static QVariantMap posting(const QString& number, const QString& operation, const QString& stockStore = QString())
    {
        // The store of the note is always 01; the stock store travels in idOrigem, and when it is
        // left out the goods go into 01. Both price switches are off here, and a test that wants
        // them on overwrites the two keys in the returned map.
        return {{u"idLoja"_s, u"01"_s},       {u"idOrigem"_s, stockStore},         {u"idDestino"_s, u""_s},
                {u"idDoc"_s, number},         {u"dtDoc"_s, kDay.startOfDay()},      {u"tpDoc"_s, 3},
                {u"nmDoc"_s, u"COMPRA"_s},    {u"tpOperacao"_s, operation},         {u"AjustarPreco"_s, false},
                {u"AlterarPrecoTodasLojas"_s, false}, {u"nmResponsavel"_s, u"GERENTE"_s}, {u"StatusEntrega"_s, 0},
                {u"nmAplicativo"_s, u"WJX"_s}, {u"Terminal"_s, u"01"_s},            {u"Computador"_s, u"ESTOQUE"_s},
                {u"IP"_s, u"10.0.0.2"_s},     {u"Padrao"_s, 0}};
    }

    Money stock(const char* store, const char* codprd) const
    {
        return Money::fromDb(db::scalar(db, u"SELECT Atual FROM Estoq WHERE Codloj = ? AND Codprd = ?"_s,
                                        {QString::fromLatin1(store), QString::fromLatin1(codprd)}));
    }
    // Reads the first value of the result as an integer, so it also serves for a plain column such
    // as Cupom when the table holds a single note.
    int count(const QString& sql, const QVariantList& params = {}) const { return db::scalar(db, sql, params).toInt(); }

    // Every row of the tables a posting may touch, as text.
    QStringList everything() const
    {
        // Two snapshots are equal only if no row was added, removed or changed in these tables. A
        // table that a posting starts to write to must be added to the list below, or changes in
        // it go unnoticed.
        QStringList out;
        for (const char* t : {"Estoq", "tbMovEstoq", "tbLogSystem", "Notven", "Iteven", "tbContador"}) {
            for (const QSqlRecord& r : db::fetchAll(db, u"SELECT * FROM "_s + QString::fromLatin1(t))) {
                QStringList cells;
                for (int i = 0; i < r.count(); ++i)
                    cells << r.fieldName(i).toLower() + u'=' + r.value(i).toString();
                // Cells are sorted by their lower-case column name, so neither the column order
                // nor the case in which an engine reports names affects the comparison.
                cells.sort();
                out << QString::fromLatin1(t) + u": "_s + cells.join(u", "_s);
            }
        }
        // The queries have no ORDER BY, so rows may come back in another order after an update;
        // sorting removes that difference.
        out.sort();
        return out;
    }

    // A trigger that fails the first statement whose new row meets the condition.
    void failWhen(const QString& table, const QString& event, const QString& condition)
    {
        // PostgreSQL needs a function for the trigger body, and RETURN NEW lets the rows that miss
        // the condition through. The other branch puts the condition into WHEN and raises ABORT,
        // which undoes only the failing statement, so earlier writes disappear only if the
        // procedure rolls them back. The condition is pasted into the SQL as it is and must be
        // valid on both engines. The trigger name is fixed, so a database takes one such trigger.
        if (m_test->engine() == db::Engine::PostgreSQL) {
            db::exec(db, u"CREATE FUNCTION falha_injetada() RETURNS trigger AS $$ BEGIN IF "_s + condition +
                             u" THEN RAISE EXCEPTION 'falha injetada'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"_s);
            db::exec(db, u"CREATE TRIGGER tg_falha BEFORE "_s + event + u" ON "_s + table +
                             u" FOR EACH ROW EXECUTE FUNCTION falha_injetada()"_s);
        } else {
            db::exec(db, u"CREATE TRIGGER tg_falha BEFORE "_s + event + u" ON "_s + table + u" FOR EACH ROW WHEN "_s +
                             condition + u" BEGIN SELECT RAISE(ABORT, 'falha injetada'); END"_s);
        }
    }

    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
};

// Runs the same note with and without a separate stock store, and checks that only the receiving
// store's stock and movements change while the audit texts keep naming the note's store.
TEST_F(PurchaseStock, ConfirmationRaisesTheReceivingStoreByEachProductsSum)
{
    struct Case {
        const char* what;
        QString stockStore;        // as the list passes it
        const char* receiving;     // the store whose stock rises
        const char* other;
    };
    const Case cases[] = {
        {"the note's own store", QString(), "01", "02"},
        {"another stock store", u"02"_s, "02", "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, and the previous case has moved stock, so the
        // database is rebuilt to bring every balance back to 10. The framework's own TearDown then
        // removes the last one.
        TearDown();
        SetUp();
        // P1 stands on two lines, 2 and 5, and must be posted as one sum: 10 + 7 = 17. P2 goes
        // from 10 to 13.
        note(db, u"000100"_s, {{u"P1"_s, 2}, {u"P2"_s, 3}, {u"P1"_s, 5}});
        sp::call(db, u"spMovimentaEstoque"_s, posting(u"000100"_s, u"C"_s, c.stockStore));

        EXPECT_EQ(stock(c.receiving, "P1"), units(17));
        EXPECT_EQ(stock(c.receiving, "P2"), units(13));
        EXPECT_EQ(stock(c.other, "P1"), units(10));
        EXPECT_EQ(stock(c.other, "P2"), units(10));
        // The seeded stock rows give Dt_ent no value, so a value here comes from the confirmation.
        EXPECT_FALSE(db::scalar(db, u"SELECT Dt_ent FROM Estoq WHERE Codloj = ? AND Codprd = 'P1'"_s,
                                {QString::fromLatin1(c.receiving)}).isNull());

        // one movement per product, numbered from 1, with the balances around it
        const auto moves = db::fetchAll(db, u"SELECT ID_Mov, Codemp, Numdoc, Tipdoc, Codprd, Cod_Produto, SaldoAnterior, "
                                            "Quanti, SaldoAtual, ObsDoc, NomResp FROM tbMovEstoq ORDER BY Codprd"_s);
        // An assertion that stops the test, because the loop below indexes both rows. The query
        // orders by product, so P1 is row 0 and P2 row 1, as in the expected table.
        ASSERT_EQ(moves.size(), 2);
        // The movement carries the receiving store behind two zeros: 0001 in the first case and
        // 0002 in the second, although the note belongs to 01 in both.
        const QString company = u"00"_s + QString::fromLatin1(c.receiving);
        const struct {
            const char* codprd;
            int before, quantity, after;
        } expected[] = {{"P1", 10, 7, 17}, {"P2", 10, 3, 13}};
        for (int i = 0; i < 2; ++i) {
            const QSqlRecord& m = moves[i];
            EXPECT_EQ(m.value(u"Codprd"_s).toString(), QString::fromLatin1(expected[i].codprd));
            EXPECT_EQ(m.value(u"Cod_Produto"_s).toString(), QString::fromLatin1(expected[i].codprd));
            EXPECT_EQ(m.value(u"Codemp"_s).toString(), company);
            EXPECT_EQ(m.value(u"Numdoc"_s).toString(), u"000100"_s);
            EXPECT_EQ(m.value(u"Tipdoc"_s).toString(), u"COMPRA"_s);
            EXPECT_EQ(m.value(u"ObsDoc"_s).toString(), u"CONFIRMACAO"_s);
            EXPECT_EQ(m.value(u"NomResp"_s).toString(), u"GERENTE"_s);
            EXPECT_EQ(Money::fromDb(m.value(u"SaldoAnterior"_s)), units(expected[i].before));
            EXPECT_EQ(Money::fromDb(m.value(u"Quanti"_s)), units(expected[i].quantity));
            EXPECT_EQ(Money::fromDb(m.value(u"SaldoAtual"_s)), units(expected[i].after));
        }
        // Two distinct numbers with a minimum of 1 show that numbering starts at 1 on a new
        // database and that the products do not share a number.
        EXPECT_EQ(count(u"SELECT COUNT(DISTINCT ID_Mov) FROM tbMovEstoq"_s), 2);
        EXPECT_EQ(count(u"SELECT MIN(ID_Mov) FROM tbMovEstoq"_s), 1);

        // the three audit rows, with the workstation
        const auto logs = db::fetchAll(db, u"SELECT Operacao, Sistema, Usuario, Terminal, Computador, IP FROM tbLogSystem"_s);
        QStringList texts;
        for (const QSqlRecord& l : logs) {
            texts << l.value(0).toString();
            EXPECT_EQ(l.value(1).toString(), u"WJX"_s);
            EXPECT_EQ(l.value(2).toString(), u"GERENTE"_s);
            EXPECT_EQ(l.value(4).toString(), u"ESTOQUE"_s);
            EXPECT_EQ(l.value(5).toString(), u"10.0.0.2"_s);
        }
        // The audit query has no ORDER BY, so found and wanted texts are both sorted before they
        // are compared. Comparing whole lists also catches an extra or a missing row.
        texts.sort();
        // The store in the text is the note's own, so it stays 01 even when the goods go into 02.
        const QString tail = u" - Loja:01; Doc:000100; DtDoc:10/03/2025"_s;
        QStringList want{u"CONFIRMACAO - Movimentação de Estoque para Documento de Compra"_s + tail,
                         u"CONFIRMACAO - Ajuste de Estoque para Documento de Compra"_s + tail,
                         u"CONFIRMACAO - Documento de Compra"_s + tail};
        want.sort();
        EXPECT_EQ(texts, want);

        // the note is confirmed by the responsible
        const auto head = db::fetchOne(db, u"SELECT Cupom, DataMov, RespCancel FROM Notven"_s);
        // The row is optional and is dereferenced below, so the test stops here if there is none.
        ASSERT_TRUE(head);
        EXPECT_EQ(head->value(0).toInt(), 1);
        EXPECT_FALSE(head->value(1).isNull());
        EXPECT_EQ(head->value(2).toString(), u"GERENTE"_s);
    }
}

// Follows one note through confirmation, refused repeat, reversal, refused second reversal and
// refused confirmation after cancelling. The steps build on each other's state and cannot be
// reordered.
TEST_F(PurchaseStock, ANoteMovesStockOnceAndItsReversalUndoesIt)
{
    note(db, u"000100"_s, {{u"P1"_s, 2}, {u"P2"_s, 3}});
    sp::call(db, u"spMovimentaEstoque"_s, posting(u"000100"_s, u"C"_s));
    // Taken after the first confirmation, so the comparison shows that the refused one left no
    // movement, audit row or changed balance behind.
    const QStringList confirmed = everything();
    // a second confirmation, from this or another workstation, changes nothing
    EXPECT_THROW(sp::call(db, u"spMovimentaEstoque"_s, posting(u"000100"_s, u"C"_s)), sp::ProcedureError);
    EXPECT_EQ(everything(), confirmed);

    sp::call(db, u"spMovimentaEstoque"_s, posting(u"000100"_s, u"E"_s));
    EXPECT_EQ(stock("01", "P1"), units(10));
    EXPECT_EQ(stock("01", "P2"), units(10));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq WHERE ObsDoc = 'ESTORNO'"_s), 2);
    // The reversal of P1 starts from the confirmed balance, 10 + 2 = 12, and leads back to 10.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq WHERE ObsDoc = 'ESTORNO' AND Codprd = 'P1' AND SaldoAnterior = ? "
                    "AND SaldoAtual = ?"_s,
                    {mv(units(12)), mv(units(10))}),
              1);
    // A reversal adds movements and keeps the confirmed ones: two products, each posted twice,
    // give four separate numbers.
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT ID_Mov) FROM tbMovEstoq"_s), 4);
    EXPECT_EQ(count(u"SELECT Cupom FROM Notven"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'ESTORNO - %'"_s), 3);
    // nothing left to reverse
    const QStringList reversed = everything();
    EXPECT_THROW(sp::call(db, u"spMovimentaEstoque"_s, posting(u"000100"_s, u"E"_s)), sp::ProcedureError);
    EXPECT_EQ(everything(), reversed);
    // a cancelled note is not confirmed
    db::exec(db, u"UPDATE Notven SET Cancelado = 1"_s);
    // Cupom is back at 0 by now, so the refusal is tested on Cancelado and not on a note that is
    // already confirmed.
    EXPECT_THROW(sp::call(db, u"spMovimentaEstoque"_s, posting(u"000100"_s, u"C"_s)), sp::ProcedureError);
    EXPECT_EQ(stock("01", "P1"), units(10));
}

// The goods go into store 02 while the note belongs to 01, which separates the two rules: prices
// follow the note's store, or every store when asked, and stock follows the stock store.
TEST_F(PurchaseStock, PricesOfTheNoteGoIntoItsStoreOrEveryStore)
{
    struct Case {
        bool allStores;
        // The sale price expected in store 02: the seeded 8 when only the note's store is
        // repriced, or the note's 9 when all stores are.
        int priceIn02;
    };
    for (const Case c : {Case{false, 8}, Case{true, 9}}) {
        SCOPED_TRACE(c.allStores);
        TearDown();
        SetUp();
        note(db, u"000100"_s, {{u"P1"_s, 2}});
        QVariantMap p = posting(u"000100"_s, u"C"_s, u"02"_s);
        // posting() has set both switches to false; inserting under the same key replaces the
        // value.
        p.insert(u"AjustarPreco"_s, true);
        p.insert(u"AlterarPrecoTodasLojas"_s, c.allStores);
        sp::call(db, u"spMovimentaEstoque"_s, p);
        // A column name cannot be bound as a parameter, so it is joined into the SQL text; the
        // store is bound.
        auto price = [&](const char* store, const char* column) {
            return Money::fromDb(db::scalar(db, u"SELECT "_s + QString::fromLatin1(column) + u" FROM Estoq WHERE Codloj = ? AND Codprd = 'P1'"_s,
                                            {QString::fromLatin1(store)}));
        };
        // The figures 9, 5 and 80 are those note() writes on each line; the seeds were 8 for sale
        // and 4 for purchase.
        EXPECT_EQ(price("01", "PrecoVenda"), units(9));
        EXPECT_EQ(price("01", "PrecoCompra"), units(5));
        EXPECT_EQ(price("01", "Margem"), units(80));
        EXPECT_EQ(price("02", "PrecoVenda"), units(c.priceIn02));
        EXPECT_EQ(stock("02", "P1"), units(12));   // the goods went into the stock store
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE "
                        "'CONFIRMACAO - Ajuste de Preço de Compra e Venda conforme Documento de Compra%'"_s),
                  1);
    }
}

// Makes one write of the confirmation fail at a time, from the second product's stock row to the
// last audit row, and expects the whole posting to be undone each time.
TEST_F(PurchaseStock, AFailureAtAnyStepLeavesEveryTableAsItWas)
{
    struct Case {
        const char* what;
        const char* table;
        const char* event;
        // SQL text tested against the new row. In the audit case, the pattern passes over the
        // texts beginning with Movimentação and Ajuste after the prefix, so the failure hits only
        // the row written for the document itself.
        const char* condition;
    };
    // each fails after the first product's stock row and movement are written
    const Case cases[] = {
        {"the second product's stock row", "Estoq", "UPDATE", "NEW.Codprd = 'P2'"},
        {"the second product's movement", "tbMovEstoq", "INSERT", "NEW.Codprd = 'P2'"},
        {"the note's header", "Notven", "UPDATE", "NEW.Cupom = 1"},
        {"the last audit row", "tbLogSystem", "INSERT", "NEW.Operacao LIKE 'CONFIRMACAO - Documento%'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        note(db, u"000100"_s, {{u"P1"_s, 2}, {u"P2"_s, 3}});
        // The trigger lives in the database that SetUp has just rebuilt, so it has to be created
        // again for each case.
        failWhen(QString::fromLatin1(c.table), QString::fromLatin1(c.event), QString::fromLatin1(c.condition));
        const QStringList before = everything();
        // Any exception will do, because the error is raised by the engine and not by one of the
        // procedure's own refusals.
        EXPECT_ANY_THROW(sp::call(db, u"spMovimentaEstoque"_s, posting(u"000100"_s, u"C"_s)));
        // No transaction may stay open on the connection after the failure; otherwise later work
        // on it would run inside the failed one.
        EXPECT_EQ(db::Transaction::depth(db), 0);
        EXPECT_EQ(everything(), before);
    }
}

// Each thread stands for a workstation with its own connection and its own notes, all moving the
// same two stock rows, so lost updates would show up in the balances. The fixture's connection is
// used for preparing and for checking only.
TEST_F(PurchaseStock, EightWorkstationsConfirmingNotesOfTheSameProducts)
{
    constexpr int kWorkstations = 8;
    constexpr int kNotes = 15;
    // every workstation's notes, and one note all of them try to confirm
    int p1 = 0, p2 = 0;
    for (int w = 0; w < kWorkstations; ++w)
        for (int n = 0; n < kNotes; ++n) {
            // Quantities run from 1 to 4 and from 1 to 3; workstation 3 with note 2 gets 1 + 5 % 4
            // = 2 and 1 + 2 % 3 = 3. None is zero, so each movement raises the balance, which the
            // checks on starting balances at the end rely on.
            const int q1 = 1 + (w + n) % 4, q2 = 1 + n % 3;
            // Two digits of workstation and four of note, as 030007 for workstation 3 and note 7.
            // The highest is 070014, so none meets the shared 999999.
            note(db, u"%1%2"_s.arg(w, 2, 10, QLatin1Char('0')).arg(n, 4, 10, QLatin1Char('0')), {{u"P1"_s, q1}, {u"P2"_s, q2}});
            p1 += q1;
            p2 += q2;
        }
    note(db, u"999999"_s, {{u"P1"_s, 100}});
    std::atomic<int> sharedConfirmed{0};
    QMutex errorLock;
    QStringList errors;
    std::vector<std::thread> threads;
    for (int w = 0; w < kWorkstations; ++w) {
        // The workstation number is captured by value because the loop variable changes while
        // threads run. The rest is captured by reference and stays alive until the joins below.
        threads.emplace_back([&, w] {
            const QString name = u"workstation%1"_s.arg(w);
            {
                // A Qt connection may be used only in the thread that created it, hence one per
                // thread under its own name. The inner block ends the handle's life before the
                // connection is closed by name.
                QSqlDatabase c = db::open(m_test->settings(), name);
                for (int n = 0; n < kNotes; ++n) {
                    try {
                        sp::call(c, u"spMovimentaEstoque"_s,
                                 posting(u"%1%2"_s.arg(w, 2, 10, QLatin1Char('0')).arg(n, 4, 10, QLatin1Char('0')), u"C"_s));
                        // Each workstation tries the shared note once, after its own note 7, so
                        // the attempts fall in the middle of the load. Only a ProcedureError
                        // counts as losing the race; other exceptions reach the outer handler and
                        // are recorded.
                        if (n == kNotes / 2) {
                            try {
                                sp::call(c, u"spMovimentaEstoque"_s, posting(u"999999"_s, u"C"_s));
                                ++sharedConfirmed;
                            } catch (const sp::ProcedureError&) {
                                // another workstation confirmed it first
                            }
                        }
                    } catch (const std::exception& e) {
                        // An exception that left the thread function would end the whole program,
                        // so it is stored as text under the lock and the loop goes on with the
                        // next note.
                        QMutexLocker l(&errorLock);
                        errors << QString::fromUtf8(e.what());
                    }
                }
            }
            db::close(name);
        });
    }
    // All threads must finish before the results are read: the error list is read without the lock
    // from here on, and destroying a thread that was not joined ends the program.
    for (auto& t : threads)
        t.join();
    ASSERT_TRUE(errors.isEmpty()) << errors.size() << " failures, first: " << qPrintable(errors.value(0));
    EXPECT_EQ(sharedConfirmed.load(), 1);
    // The workstations' notes add 300 of P1 and 240 of P2, and the shared note adds 100 of P1
    // once, so the balances must be 410 and 250.
    EXPECT_EQ(stock("01", "P1"), units(10 + p1 + 100));
    EXPECT_EQ(stock("01", "P2"), units(10 + p2));
    // the stock is the first balance plus the sum of the movements
    for (const char* codprd : {"P1", "P2"}) {
        SCOPED_TRACE(codprd);
        const Money moved = Money::fromDb(db::scalar(db, u"SELECT SUM(Quanti) FROM tbMovEstoq WHERE Codprd = ?"_s,
                                                     {QString::fromLatin1(codprd)}));
        EXPECT_EQ(stock("01", codprd), units(10) + moved);
    }
    // Each of the 120 notes moves two products and the shared note only P1: 8 * 15 * 2 + 1 = 241.
    const int moves = kWorkstations * kNotes * 2 + 1;
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq"_s), moves);
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT ID_Mov) FROM tbMovEstoq"_s), moves);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Notven WHERE Cupom = 1"_s), kWorkstations * kNotes + 1);
    // every movement of a product continues the balance another one left
    // (workstations' ids are not in time order): no two start from one
    // balance, and only each product's first starts from a balance no
    // movement left
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM (SELECT Codprd, SaldoAnterior FROM tbMovEstoq GROUP BY Codprd, SaldoAnterior "
                    "HAVING COUNT(*) > 1) d"_s),
              0);
    // With balances 10, 12 and 15 in a row, the movement from 12 finds the one that ended at 12,
    // and the movement from 10 finds none. One such beginning per product gives two; more would
    // mean a broken chain.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM tbMovEstoq a WHERE NOT EXISTS (SELECT 1 FROM tbMovEstoq b WHERE b.Codprd = a.Codprd "
                    "AND b.SaldoAtual = a.SaldoAnterior)"_s),
              count(u"SELECT COUNT(DISTINCT Codprd) FROM tbMovEstoq"_s));
}

} // namespace

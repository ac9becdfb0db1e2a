// The data-access module's cash and ranking datasets over one shop day, on
// each engine: the store, till and operator filters, the summaries, the
// customer rankings, the till's mark and the store cash movements.

#include "core/tests/CoreFrameFixture.h"

#include "core/Db.h"
#include "core/Money.h"
#include "schema/procedures/Procedures.h"
#include "schema/tests/ReportRoutinesFixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace corefixture;

// kDay and kDayText are the same day and must change together. The yearly test also relies on the
// month (column Dez) and the year 2026.
const QDate kDay(2026, 12, 18);
const QString kDayText = u"18/12/2026"_s;
QVariant m(qint64 units) { return Money::fromUnits(units).toDb(); }
Money money(const QSqlRecord& r, const char* column) { return Money::fromDb(r.value(QString::fromLatin1(column))); }

// Seven documents on one day. Four count as sales, with cupom 1, not cancelled and status 1:
// 000001 for 90, 000002 for 50, 000003 for 30 and 000007 for 20, together 190. The other three
// each break one of those conditions. The expected counts and sums in the tests below are worked
// out from these rows, so a changed or added document shifts many of them.
class CashDatasets : public CoreFrame {
protected:
    void SetUp() override
    {
        CoreFrame::SetUp();
        schema::procedures::installCaller();
        ASSERT_TRUE(start());
        // No document is paid with CHEQUE. It shows that the payment summary leaves an unused form
        // out while the yearly one lists it with zeros.
        for (const auto& [code, name, kind] : {std::tuple{u"01"_s, u"DINHEIRO"_s, u"T1"_s}, std::tuple{u"02"_s, u"VISA"_s, u"T2"_s},
                                                std::tuple{u"03"_s, u"CHEQUE"_s, u"T3"_s}})
            reportrows::row(db(), u"Operac"_s, {{u"Codope"_s, code}, {u"Descri"_s, name}, {u"Codtip"_s, kind}});
        reportrows::row(db(), u"Tipcrd"_s, {{u"CODTIP"_s, u"T1"_s}, {u"NOMTIP"_s, u"DINHEIRO"_s}, {u"TipDin"_s, 1}});
        // The doubled quote is SQL escaping; the stored name is MARIA D'AVILA. A1 is reached
        // through a document's agreement, never as its customer.
        exec(u"INSERT INTO Clientes (Codcli, Nomcli) VALUES ('C1', 'MARIA D''AVILA'), ('A1', 'ASSOCIACAO')"_s);
        // number, store, till, operator, hour, list price, discount, customer, agreement; cupom, cancelled, status
        document(u"000001"_s, u"01"_s, u"01"_s, u"ANA"_s, u"09:00"_s, 100, 10, u"C1"_s, QString(), 1, 0, 1, {{u"01"_s, 100, 10}});
        // Store 10 holds the digit 1 without being store 01, which separates the exact store
        // filter from the partial one.
        document(u"000002"_s, u"10"_s, u"01"_s, u"BIA"_s, u"15:00"_s, 50, 0, QString(), u"A1"_s, 1, 0, 1, {{u"02"_s, 50, 0}});
        // NADA has no row in Clientes, so this sale must be ranked as an unregistered customer.
        document(u"000003"_s, u"11"_s, u"02"_s, u"ANA"_s, u"12:00"_s, 30, 0, u"NADA"_s, QString(), 1, 0, 1, {{u"01"_s, 30, 0}});
        // A second sale for C1 in another store, so her ranking has to add up across stores; the
        // store filter "1" must leave it out.
        document(u"000007"_s, u"02"_s, u"02"_s, u"CAI"_s, u"12:00"_s, 20, 0, u"C1"_s, QString(), 1, 0, 1, {{u"01"_s, 20, 0}});
        document(u"000004"_s, u"01"_s, u"01"_s, u"ANA"_s, u"13:00"_s, 40, 0, u"C1"_s, QString(), 0, 0, 1, {});   // pending
        document(u"000005"_s, u"01"_s, u"01"_s, u"ANA"_s, u"13:00"_s, 60, 0, u"C1"_s, QString(), 1, 1, 1, {});   // cancelled
        document(u"000006"_s, u"01"_s, u"01"_s, u"ANA"_s, u"13:00"_s, 70, 0, u"C1"_s, QString(), 1, 0, 4, {});   // other exit
    }
    void exec(const QString& sql, const QVariantList& p = {}) { db::exec(db(), sql, p); }
    // Writes one Notven row and a Notven3 row for each payment. The net value is list less
    // discount, so 100 and 10 store 90. till goes to CodCaixa and cashier to Codcai, two columns
    // that are easily swapped. Payments are not checked against the net value; the caller keeps
    // them equal, as 000001 does with 100 paid and 10 change.
    void document(const QString& number, const QString& store, const QString& till, const QString& cashier, const QString& hour,
                  qint64 list, qint64 discount, const QString& customer, const QString& agreement, int cupom, int cancelled, int status,
                  const QList<std::tuple<QString, int, int>>& paid)
    {
        exec(u"INSERT INTO Notven (Numnfi, Codloj, Dtanfi, Status, Cupom, Cancelado, Transferencia, CodCaixa, Codcai, Horven, Vlrtab, "
             "Descon, Vlrnfi, Codcli, Codass) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {number, store, QDateTime(kDay, QTime(0, 0)), status, cupom, cancelled, till, cashier, hour, m(list), m(discount),
              m(list - discount), customer, agreement});
        int item = 0;
        // Item starts at 1 in each document. An empty list writes no payment rows, as for the
        // three documents that are not sales.
        for (const auto& [ope, amount, change] : paid)
            exec(u"INSERT INTO Notven3 (Numnfi, Codloj, Dtanfi, Item, Codope, Vlrpag, Troco) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                 {number, store, QDateTime(kDay, QTime(0, 0)), ++item, ope, m(amount), m(change)});
    }
};

} // namespace

TEST_F(CashDatasets, StoreTillAndOperatorFilters)
{
    struct Case {
        QString store, till, cashier;
        qint64 notas, liquido;
    };
    // Sums by document: "01" finds 90; "1" finds 90 + 50 + 30; no filter adds the 20 of store 02;
    // till 01 finds 90 + 50; "AN" finds ANA's 90 + 30. The documents that are not sales are ANA's
    // in store 01, so counting them by mistake would already break the first case.
    const Case cases[] = {
        {u"01"_s, {}, {}, 1, 90},       // two characters: that store only
        {u"1"_s, {}, {}, 3, 170},       // any other text: stores 01, 10 and 11
        {{}, {}, {}, 4, 190},           // empty: every store
        {{}, u"01"_s, {}, 2, 140},      // the till likewise
        {{}, {}, u"AN"_s, 2, 120},      // the operator as a part
        {u"01"_s, {}, u"BIA"_s, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.store + u'|' + c.till + u'|' + c.cashier).toStdString());
        // The summary is one row even when nothing matches, as in the last case, where Notas is 0.
        ASSERT_EQ(m_access->OpenCashSummary(c.store, c.till, c.cashier, kDayText, kDayText), 1);
        const QSqlRecord* r = m_access->qrSumarioCaixa().row();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->value(u"Notas"_s).toLongLong(), c.notas);
        EXPECT_EQ(money(*r, "Vlrnfi"), Money::fromUnits(c.liquido));
    }
    // Still reads the row opened by the last case, which matches no document: its sum must read as
    // zero money. Keep that case last.
    EXPECT_EQ(money(*m_access->qrSumarioCaixa().row(), "Vlrtab"), Money());
    // the four summary queries with one filter
    m_access->OpenCashSummaryQueries(u"01"_s, QString(), QString(), kDayText, kDayText);
    EXPECT_EQ(money(*m_access->qrSumarioCaixa().row(), "Descon"), Money::fromUnits(10));
    // value() is read without choosing a row; the counts checked below show that each list has
    // just the one.
    EXPECT_EQ(m_access->qrPendenciasCaixa().value(u"Numnfi"_s).toString(), u"000004");
    EXPECT_EQ(m_access->qrCanceladas().value(u"Numnfi"_s).toString(), u"000005");
    EXPECT_EQ(m_access->qrSaidasDiversas().value(u"Numnfi"_s).toString(), u"000006");
    for (const RowSet* set : {&m_access->qrPendenciasCaixa(), &m_access->qrCanceladas(), &m_access->qrSaidasDiversas()})
        EXPECT_EQ(set->count(), 1);
    // the pending notes are the till's whoever keyed them: BIA's summary
    // lists ANA's pending note too, while her cancelled list stays hers
    m_access->OpenCashSummaryQueries(u"01"_s, QString(), u"BIA"_s, kDayText, kDayText);
    ASSERT_EQ(m_access->qrPendenciasCaixa().count(), 1);
    EXPECT_EQ(m_access->qrPendenciasCaixa().value(u"Numnfi"_s).toString(), u"000004");
    EXPECT_EQ(m_access->qrCanceladas().count(), 0);
    // one by one, sold between the hours
    EXPECT_EQ(m_access->OpenCashDocuments(QString(), QString(), QString(), kDayText, kDayText, u"10:00"_s, QString()), 3);
    // All seven documents, whatever their state: this listing does not apply the conditions of a
    // sale.
    EXPECT_EQ(m_access->OpenOutgoingDocuments(kDayText, kDayText), 7);
    // A date that is not in the calendar is refused, not moved to a nearby day.
    EXPECT_THROW(m_access->OpenCashSummary(u"01"_s, QString(), QString(), u"31/02/2026"_s, kDayText), std::invalid_argument);
}

TEST_F(CashDatasets, PaymentSummariesOfTheDayAndTheYear)
{
    // Two payment forms were used. DINHEIRO comes to (100 - 10) + 30 + 20 = 140 over three
    // documents, so the change is taken off; VISA has the single 50.
    ASSERT_EQ(m_access->OpenCashPaymentSummary(QString(), QString(), QString(), kDayText, kDayText), 2);
    const RowSet& day = m_access->qryResumoCaixa();
    EXPECT_EQ(day.rows[0].value(u"Descri"_s).toString(), u"DINHEIRO");
    EXPECT_EQ(day.rows[0].value(u"Notas"_s).toLongLong(), 3);
    EXPECT_EQ(money(day.rows[0], "Soma"), Money::fromUnits(140));
    EXPECT_EQ(money(day.rows[1], "Media"), Money::fromUnits(50));
    // TotPag and ContPag are totals over all forms repeated on the row: 190 and 4 stand on the
    // VISA row, whose own sum is 50.
    EXPECT_EQ(money(day.rows[1], "TotPag"), Money::fromUnits(190));
    EXPECT_EQ(day.rows[1].value(u"ContPag"_s).toLongLong(), 4);

    // every payment form, with or without payments
    const int forms = db::scalar(db(), u"SELECT COUNT(*) FROM Operac"_s).toInt();
    // Searches whichever yearly summary was opened last, so each group of checks must follow its
    // own Open call. A missing code is reported as a failure and gives an empty record.
    auto form = [&](const QString& code) -> QSqlRecord {
        for (const QSqlRecord& r : m_access->qryResumoCaixaAnual().rows)
            if (r.value(u"Codope"_s).toString() == code)
                return r;
        ADD_FAILURE() << code.toStdString();
        return {};
    };
    ASSERT_EQ(m_access->OpenYearlyCashSummary(u"%"_s, 2026), forms);
    EXPECT_EQ(money(form(u"01"_s), "Dez"), Money::fromUnits(140));
    EXPECT_EQ(money(form(u"01"_s), "Jan"), Money());
    EXPECT_EQ(money(form(u"01"_s), "Tot"), Money::fromUnits(140));
    // The average divides by the twelve months of the year, not by the one month that has sales:
    // 140 / 12, about 11.67.
    EXPECT_EQ(money(form(u"01"_s), "Med"), Money::fromRatio(140, 12));
    EXPECT_EQ(money(form(u"03"_s), "Tot"), Money());
    EXPECT_EQ(money(form(u"03"_s), "Med"), Money());
    // The four-digit code 0001 selects the documents of store 01, leaving the 90 of 000001.
    m_access->OpenYearlyCashSummary(u"0001"_s, 2026);
    EXPECT_EQ(money(form(u"01"_s), "Tot"), Money::fromUnits(90));
    // A year without sales still lists the forms, with zero totals.
    m_access->OpenYearlyCashSummary(u"%"_s, 2025);
    EXPECT_EQ(money(form(u"01"_s), "Tot"), Money());
}

TEST_F(CashDatasets, CustomerRankingsWithAndWithoutSales)
{
    // The first argument is the name shown for customers who are not registered, the second the
    // total that shares are measured against. 190 is the sum of the day's sales.
    ASSERT_EQ(m_access->OpenCustomerRanking(u"SEM CADASTRO"_s, Money::fromUnits(190), QString(), QString(), QString(), kDayText, kDayText,
                                            QString(), QString()),
              3);
    const RowSet& rank = m_access->qRankClientes();
    // name, documents, sum, share
    const QList<std::tuple<QString, qint64, qint64, Money>> expected = {
        {u"MARIA D'AVILA"_s, 2, 110, Money::fromRatio(11000, 190)},
        {u"ASSOCIACAO"_s, 1, 50, Money::fromRatio(5000, 190)},   // by the document's agreement
        {u"SEM CADASTRO"_s, 1, 30, Money::fromRatio(3000, 190)},
    };
    // The row count was asserted to be 3 above, which keeps expected[i] within the list.
    for (int i = 0; i < rank.count(); ++i) {
        const auto& [name, notas, total, share] = expected[i];
        EXPECT_EQ(rank.rows[i].value(u"Nome"_s).toString(), name);
        EXPECT_EQ(rank.rows[i].value(u"Notas"_s).toLongLong(), notas);
        EXPECT_EQ(money(rank.rows[i], "Total"), Money::fromUnits(total));
        EXPECT_EQ(money(rank.rows[i], "Percen"), share);
    }
    // a total of 0 and a period without sales do not fail
    ASSERT_EQ(m_access->OpenProductRanking(Money(), u"11"_s, QString(), QString(), kDayText, kDayText, u"10:00"_s, u"23:59"_s), 1);
    // The sale is 000003, whose customer NADA is not registered. This ranking takes no label and
    // names such a buyer CONSUMIDOR.
    EXPECT_EQ(m_access->qRankProdutos().value(u"Nome"_s).toString(), u"CONSUMIDOR");
    // With a total of 0 the share is 0, where a plain division would fail.
    EXPECT_EQ(money(*m_access->qRankProdutos().row(), "Percen"), Money());
    EXPECT_EQ(m_access->OpenProductRanking(Money(), QString(), QString(), QString(), u"01/01/2026"_s, u"02/01/2026"_s, QString(), QString()), 0);
    // the routine rankings through the module, over a seller without sales
    EXPECT_EQ(m_access->OpenSalespersonRatingRank(QString(), u"%"_s, u"V9"_s, u"%"_s, kDayText, kDayText, QString(), QString()), 0);
    EXPECT_EQ(m_access->OpenRoutineDataset(u"qRankVend"_s, {{u"DI"_s, kDay}, {u"Df"_s, kDay}, {u"Loja"_s, u"%"_s}}), 0);
}

TEST_F(CashDatasets, RoutineDatasetsThroughTheModule)
{
    EXPECT_EQ(m_access->OpenRoutineDataset(u"spConsVendas"_s, {{u"DataInicio"_s, kDay}, {u"DataFim"_s, kDay}, {u"Loja"_s, u"01"_s}}), 3);
    EXPECT_EQ(m_access->spConsVendas().value(u"Descri"_s).toString(), u"VENDA DINHEIRO");
    // the analytic listing takes the store and till rules too
    EXPECT_EQ(m_access->OpenCashAnalytic(u"1"_s, QString(), QString(), kDayText, kDayText, QString(), QString(), u"CAIXA"_s, u"ECF1"_s), 3);
    EXPECT_EQ(m_access->OpenCashAnalytic(u"01"_s, u"01"_s, u"AN"_s, kDayText, kDayText, QString(), QString(), u"OUTRO"_s, QString()), 1);
    // The listing adds parentheses to the document number, empty for this one.
    EXPECT_EQ(m_access->spAnaliticoCaixa().value(u"Numnfi"_s).toString(), u"000001()");
    // The summary by store needs a company row: 0001 stands for store 01, and idEstado is what the
    // SP filter below compares.
    exec(u"INSERT INTO Empresas (Codemp, Apelido, idEstado, Franquia) VALUES ('0001', 'CENTRO', 'SP', 0)"_s);
    EXPECT_EQ(m_access->OpenStoresCashSummary(u"SP"_s, false, kDayText, kDayText), 1);
    EXPECT_EQ(money(*m_access->spResumoCaixaLojas().row(), "Dinheiro"), Money::fromUnits(90));
    // An unknown dataset name is an exception, not an empty result.
    EXPECT_THROW(m_access->OpenRoutineDataset(u"qrNada"_s, {}), std::invalid_argument);
}

TEST_F(CashDatasets, TillMarkAndStoreCashMovements)
{
    TdmDataAccess::CashMark mark;
    // Discount and surcharge differ so that a swap would show: 000004 has a list price of 40, and
    // 40 + 2 - 5 is 37, while the reverse would give 43.
    mark.Descon = Money::fromUnits(5);
    mark.Acrescimo = Money::fromUnits(2);
    mark.Dtanf = kDay;
    mark.CodCaixa = u"03"_s;
    // The quote must reach the table unchanged; the check on r->value(3) reads it back.
    mark.Codcai = u"O'NEIL"_s;
    mark.Hora = u"16:00"_s;
    mark.Tipo_Nota = u"E"_s;
    mark.Id_Nota = u"000004"_s;
    mark.Loja = u"01"_s;
    // Returns how many documents were marked: 1 here, and 0 further down for a number that does
    // not exist.
    EXPECT_EQ(m_access->sp_Marca_Caixa(mark), 1);
    const auto r = db::fetchOne(db(), u"SELECT Cupom, Vlrnfi, CodCaixa, Codcai, Horven, Tipo_Nota, Datamov FROM Notven WHERE Numnfi = '000004'"_s);
    ASSERT_TRUE(r.has_value());
    // Cupom was 0 when SetUp wrote the document. Now that it is 1, the pending list checked below
    // is empty.
    EXPECT_EQ(r->value(0).toInt(), 1);
    EXPECT_EQ(Money::fromDb(r->value(1)), Money::fromUnits(37));   // list price + surcharge - discount
    EXPECT_EQ(r->value(3).toString(), u"O'NEIL");
    EXPECT_EQ(r->value(5).toString(), u"E");
    // document() never fills Datamov, so the mark itself has to set it.
    EXPECT_FALSE(r->value(6).isNull());
    EXPECT_EQ(m_access->OpenPendingCashDocuments(u"01"_s, QString(), QString(), kDayText, kDayText), 0);
    mark.Id_Nota = u"999999"_s;
    EXPECT_EQ(m_access->sp_Marca_Caixa(mark), 0);   // no such document

    // With no movement stored yet the highest number is an empty string, not an error.
    EXPECT_EQ(m_access->qrMaxDocCaixa(), QString());
    TdmDataAccess::CashMovement mov;
    mov.Numdoc = u"000041"_s;
    mov.Codemp = u"0001"_s;
    mov.Dtamov = kDay;
    mov.Hormov = u"17:00"_s;
    mov.Operador = u"ANA"_s;
    mov.Tipmov = u"S"_s;
    mov.Codope = u"01"_s;
    // 1050 cents is 10.50, an amount with a fraction, unlike the whole units used for the
    // documents.
    mov.Valor = Money::fromCents(1050);
    mov.Codcaixa = u"01"_s;
    mov.Observacao = kEvil;
    mov.IDOperador = u"ANA"_s;
    m_access->InsMovCaixa(mov);
    EXPECT_EQ(m_access->qrMaxDocCaixa(), u"000041");
    EXPECT_EQ(Money::fromDb(db::scalar(db(), u"SELECT Valor FROM tbMovCaixaLoja WHERE Numdoc = '000041'"_s)), Money::fromCents(1050));
    // Free text must come back exactly as it was given.
    EXPECT_EQ(db::scalar(db(), u"SELECT Observacao FROM tbMovCaixaLoja WHERE Numdoc = '000041'"_s).toString(), kEvil);
    // the bleed reaches the cash summary of the store
    m_access->OpenRoutineDataset(u"spConsVendas"_s, {{u"DataInicio"_s, kDay}, {u"DataFim"_s, kDay}, {u"Loja"_s, u"01"_s}});
    bool bleed = false;
    // The movement was entered as a positive 10.50 with type S, and the summary shows it in Grupo
    // 5 as -10.50. All rows are searched because the test does not fix its position. It was stored
    // under company 0001 and is found under store 01.
    for (const QSqlRecord& row : m_access->spConsVendas().rows)
        bleed = bleed || (row.value(u"Grupo"_s).toInt() == 5 && Money::fromDb(row.value(u"Soma"_s)) == Money::fromCents(-1050));
    EXPECT_TRUE(bleed);
}

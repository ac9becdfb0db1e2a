// A sale document's instalment plan (tbContasReceber) and the receivable
// title that the plan rows of one payment form become: the till's
// finalisation (sp_Insert_Pagamento) and the sale routines of the back
// office write both through here.

#include "schema/procedures/SaleReceivables.h"

#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"

#include "core/Db.h"

using namespace Qt::StringLiterals;

namespace schema::procedures {

using namespace detail;

// Turns one title row of the session into a plan instalment. Store, number and date come from the
// caller because they belong to the sale document, not to the row. Fields not assigned here keep
// the defaults of SaleInstalment. Nothing is written to the database; insertSaleInstalment does
// that.
SaleInstalment sessionTitleInstalment(const QSqlRecord& t, const QString& store, const QString& number, const QDateTime& date)
{
    SaleInstalment i;
    i.store = store;
    i.number = number;
    i.date = date;
    i.paymentForm = t.value(u"Codope"_s).toString();
    i.instalment = t.value(u"Parc"_s).toString();
    i.value = Money::fromDb(t.value(u"ValParc"_s));
    i.due = db::toDateTime(t.value(u"DtaVct"_s));
    i.bank = t.value(u"CodBanco"_s).toString();
    i.agency = t.value(u"Agencia"_s).toString();
    i.account = t.value(u"Conta"_s).toString();
    i.cardNumber = t.value(u"NumeroCartao"_s).toString();
    i.authorisation = t.value(u"AutorizacaoCartao"_s).toString();
    i.note = t.value(u"Observacao"_s).toString();
    i.customer = t.value(u"Codcli"_s).toString();
    return i;
}

// Writes one plan row and opens no transaction of its own, so a caller that needs several
// instalments to stand or fall together has to provide one.
void insertSaleInstalment(QSqlDatabase db, const SaleInstalment& i)
{
    // a card is kept by its last four digits only
    const QString card = i.cardNumber.trimmed();
    // The column list and the bound values pair by position and must change together. The card was
    // trimmed first so that trailing blanks do not count among the four characters:
    // "1234567890123456 " is stored as "3456", and a shorter value is stored whole.
    db::exec(db,
             u"INSERT INTO tbContasReceber (Numnfi, Dtanfi, Codloj, codope, numparc, valparc, dtavct, codban, agencia, conta, "
             "numdoc, NumCartao, NumAutorizacao, NumLote, Observacao, Faturado, Codcli) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {i.number, i.date, i.store, i.paymentForm, i.instalment, QVariant::fromValue(i.value), i.due, i.bank, i.agency,
              i.account, i.documentNumber, card.right(4), i.authorisation, i.batch, i.note, i.billed ? 1 : 0, i.customer});
}

// Reads back the plan rows of one document and payment form, so they must have been inserted
// before this call, with the same store, number and date.
void generateReceivableTitle(QSqlDatabase db, const QString& store, const QString& number, const QDateTime& date,
                             const QString& paymentForm)
{
    const db::Dialect d = db::Dialect::of(db);
    const QString emp = company(store);
    // Shared by the grouping query and the instalment query, so both see the same rows. Its four
    // placeholders fix the order of the key list below.
    const QString plan = u" FROM tbContasReceber WHERE Numnfi = ? AND Codloj = ? AND Codope = ? AND Dtanfi = ?"_s;
    const QVariantList key{number, store, paymentForm, date};
    db::Transaction tx(db);
    // the keys and numbers of the receivables are taken under one counter
    lockCounter(db, u"tbContas00"_s, QString());
    // keys and number under the lock of the counter "tbContas00" just taken
    qint64 title = db::scalar(db, u"SELECT COALESCE(MAX(idxcr0), 0) FROM tbContas00"_s).toLongLong() + 1;
    // Read once and then counted up in memory across all customers. With 41 as the highest key the
    // first instalment gets 42; an empty table starts at 1.
    qint64 instalment = db::scalar(db, u"SELECT COALESCE(MAX(idxcr1), 0) FROM tbContas01"_s).toLongLong() + 1;
    qint64 titleNumber =
        db::scalar(db, u"SELECT COALESCE(MAX("_s + numericText(d, u"Numtit"_s) + u"), 0) FROM tbContas00"_s).toLongLong() + 1;
    // One row per customer: earliest due date, highest instalment number and sum. Three
    // instalments of 100 numbered 1 to 3 give a title of 300 with qtdParc 3, due on the first
    // date. A plan without rows yields no group and no title.
    const QList<QSqlRecord> customers = db::fetchAll(
        db,
        u"SELECT Codcli, MIN(dtavct) AS venc, MAX("_s + numericText(d, u"numparc"_s) + u") AS parcs, SUM(valparc) AS total"_s + plan
            + u" GROUP BY Codcli ORDER BY "_s + d.ciOrder(u"Codcli"_s),
        key);
    for (const QSqlRecord& c : customers) {
        // each customer's title has its own key and number, and its own
        // instalments
        if (titleNumber > 9999999999LL)
            throw ProcedureError(u"tbContas00.Numtit: não há mais números de título"_s);
        const QVariant customer = c.value(0);
        // The width matches the limit tested above: 9999999999 is the last number that fits ten
        // digits.
        const QString numtit = pad(titleNumber++, 10);
        const QVariant total = QVariant::fromValue(Money::fromDb(c.value(3)));
        db::exec(db,
                 u"INSERT INTO tbContas00 (idxcr0, Numtit, Codcli, Codemp, Codope, dtEmissao, dtVenc, qtdParc, NumLote, "
                 "Vlrtit, Status, Vlrtot, Codcre) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, '')"_s,
                 {title, numtit, customer, emp, paymentForm, date, db::toDateTime(c.value(1)), c.value(2).toInt(), number, total, total});
        const QList<QSqlRecord> rows = db::fetchAll(
            db,
            u"SELECT numparc, dtavct, valparc, numdoc, codban, agencia, conta"_s + plan + u" AND COALESCE(Codcli, '') = ? ORDER BY "_s
                + numericText(d, u"numparc"_s) + u", "_s + d.ciOrder(u"numparc"_s),
            key + QVariantList{customer.toString()});
        for (const QSqlRecord& r : rows) {
            const QVariant value = QVariant::fromValue(Money::fromDb(r.value(2)));
            // The select is read by position, so its column order and these indexes belong
            // together. The same value fills Valor, Vlrtot and Saldo, which makes a new instalment
            // start with its whole amount open.
            db::exec(db,
                     u"INSERT INTO tbContas01 (idxcr1, idxcr0, Numtit, Codcli, NumParc, Codemp, Venc, Valor, Status, Vlrtot, "
                     "Saldo, NumLote, Codban, Agencia, Conta, Codcre) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, '')"_s,
                     {instalment++, title, numtit, customer, r.value(0), emp, db::toDateTime(r.value(1)), value, value, value,
                      r.value(3), r.value(4), r.value(5), r.value(6)});
        }
        // Moves on only after the instalments are in, since they carry this key as their idxcr0.
        ++title;
    }
    // Reached only when every customer's title and instalments are written; the throw at the
    // number limit leaves before it.
    tx.commit();
}

} // namespace schema::procedures

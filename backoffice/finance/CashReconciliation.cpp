// The reconciliation of a cash operator's day at a store: the day's cash
// sales and the store-cash entries and exits of form "001", their marks once
// reconciled, and the company and operator lists of the screen.

#include "backoffice/finance/FinanceSql.h"
#include "backoffice/finance/TdmFinanceiro.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/RowLocks.h"

#include <QSqlRecord>

#include <algorithm>

using namespace finance::detail;

namespace {

// The sales lines built by OpenCashReconciliation carry this document number, and
// MarkPaymentsReconciled compares against it to choose between updating Notven3 and updating
// tbMovCaixaLoja. Both methods must keep using the same constant: a sales line with another number
// would be looked up as a store-cash movement.
const QString kSalesLine = QStringLiteral("0000000000");

// A "contains" pattern: id "12" also finds "112" and "120". It has to be used with kLikeEscape
// after the LIKE, as both callers of the pattern do, because likeLiteral prepares the id for that
// clause.
QString operatorPattern(const QString& id) { return QStringLiteral("%") + likeLiteral(id) + QStringLiteral("%"); }

// The cash payments of the store's sales of the day (Notven3 of form and
// sale not cancelled, status 1), of tills matching the operator: the FROM
// and WHERE of the queries below, with their bound values.
struct SalesOfDay {
    // Ends inside the WHERE, so a caller can append " AND ..." to it, and puts its own SELECT list
    // in front.
    QString from;
    // One value for each placeholder of from, in the same order. A value for an appended condition
    // goes after these.
    QVariantList params;
};
SalesOfDay salesOfDay(const QString& company, const QString& op, const QDate& date, const QString& paymentForm)
{
    // The payment joins its sale on number, store and date together; a join on the number alone
    // could pair it with a sale of another store or day. The store is the third and fourth
    // characters of the company code, so "0105" gives "05". The day runs from its first moment up
    // to, but not including, the first moment of the next day, which takes in a sale at any hour.
    return {QStringLiteral(" FROM Notven3 p JOIN Notven n ON (n.Numnfi = p.Numnfi AND n.Codloj = p.Codloj AND n.Dtanfi = p.Dtanfi) "
                           "WHERE p.Codope = ? AND n.Status = 1 AND COALESCE(n.Cancelado, 0) = 0 AND n.Codloj = ? "
                           "AND n.Dtanfi >= ? AND n.Dtanfi < ? AND COALESCE(n.Codcai, '') LIKE ?")
                + QLatin1String(kLikeEscape),
            {paymentForm, company.mid(2, 2), dayStart(date), dayStart(date.addDays(1)), operatorPattern(op)}};
}

// The store-cash rows of form "001" of the company, operator and day that are
// not reversed (the WHERE, with its values).
QString storeCashOfDay() { return QStringLiteral(" FROM tbMovCaixaLoja c WHERE c.Codope = ? AND c.Codemp = ? AND COALESCE(c.IDOperador, '') LIKE ?")
                                  + QLatin1String(kLikeEscape) + QStringLiteral(" AND c.Dtamov >= ? AND c.Dtamov < ? AND c.Estornado = 0"); }

} // namespace

// Replaces the rows of m_qrEmpresas, goes to the first and returns how many there are, so 0 means
// there is no company to offer.
int TdmFinanceiro::OpenCompanies()
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // Both parts of the label are coalesced because || with a NULL gives NULL: a company without
    // Nomfan still shows its code and the dash. Empresas.* follows, so the plain columns stay
    // readable beside the label.
    m_qrEmpresas.rows = db::fetchAll(d, QStringLiteral("SELECT COALESCE(codemp, '') || ' - ' || COALESCE(Nomfan, '') AS Empresa, Empresas.* "
                                                       "FROM Empresas ORDER BY ")
                                            + x.ciOrder(QStringLiteral("codemp")));
    m_qrEmpresas.first();
    return m_qrEmpresas.count();
}

// Offers the operators found in the company's store-cash movements of any date, not the whole
// staff register.
int TdmFinanceiro::OpenStoreCashOperators(const QString& company)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    // The inner DISTINCT gives one row per operator before the name is joined. The LEFT JOIN keeps
    // an operator who has no row in tbFuncionarios: "12" is then listed as "12 - ". Movements with
    // a NULL or empty operator are left out.
    m_qrOperadores.rows = db::fetchAll(
        d,
        QStringLiteral("SELECT o.idOperador, o.idOperador || ' - ' || COALESCE(f.nomabv, '') AS Nome FROM "
                       "(SELECT DISTINCT IDOperador AS idOperador FROM tbMovCaixaLoja WHERE Codemp = ? AND COALESCE(IDOperador, '') <> '') o "
                       "LEFT JOIN tbFuncionarios f ON (f.Codfun = o.idOperador) ORDER BY ")
            + x.ciOrder(QStringLiteral("o.idOperador")),
        {company});
    m_qrOperadores.first();
    return m_qrOperadores.count();
}

// Returns the balance and leaves the detail lines in m_reconciliation, which the two All... checks
// read afterwards; they answer for the last search made here. The balance and the lines come from
// separate queries, so a change to a filter has to be made in both.
Money TdmFinanceiro::OpenCashReconciliation(const QString& company, const QString& operatorId, const QDate& date)
{
    const QString form = QStringLiteral("001");
    QSqlDatabase d = connection();
    // The order follows the placeholders of storeCashOfDay: form, company, operator pattern, start
    // of the day, start of the next day. Each query that uses this list adds its own conditions
    // after that text.
    const QVariantList day{form, company, operatorPattern(operatorId), dayStart(date), dayStart(date.addDays(1))};
    const SalesOfDay sales = salesOfDay(company, operatorId, date, form);
    // the balance: cash sales, plus entries, minus exits, of the store cash
    // that is neither a remittance nor a supply
    Money balance = Money::fromDb(
        db::scalar(d, QStringLiteral("SELECT SUM(COALESCE(p.Vlrpag, 0) - COALESCE(p.Troco, 0))") + sales.from, sales.params));
    // Reconciled and open movements both count, as no condition on Conferido is set. With sales of
    // 500.00, entries of 80.00 and exits of 30.00 the balance is 550.00.
    for (const QSqlRecord& r : db::fetchAll(d,
                                            QStringLiteral("SELECT c.Tipmov, SUM(c.Valor)") + storeCashOfDay()
                                                + QStringLiteral(" AND COALESCE(c.RemessaParaCentral, 0) = 0 AND COALESCE(c.Suprimento, 0) = 0 "
                                                                 "GROUP BY c.Tipmov"),
                                            day)) {
        // Trimmed so that a type padded with spaces still compares equal. A type other than E or S
        // leaves the balance as it is.
        const QString type = r.value(0).toString().trimmed();
        if (type == u"E")
            balance += Money::fromDb(r.value(1));
        else if (type == u"S")
            balance -= Money::fromDb(r.value(1));
    }

    QList<ReconciliationLine> lines;
    // one sales line per till and reconciliation state
    QList<ReconciliationLine> salesLines;
    // Payments are read one by one and grouped here, since a line also needs the user and the
    // moment of the reconciliation. The value is the amount paid less the change given: 50.00 paid
    // with 8.00 of change counts 42.00.
    for (const QSqlRecord& r : db::fetchAll(
             d, QStringLiteral("SELECT n.Codcai, COALESCE(p.Conferido, 0), p.nmUsuarioConferencia, p.dtConferencia, "
                               "COALESCE(p.Vlrpag, 0) - COALESCE(p.Troco, 0)")
                    + sales.from,
             sales.params)) {
        const QString till = r.value(0).toString();
        const bool done = r.value(1).toInt() != 0;
        // The user is part of the key too, so payments of one till reconciled by two users give
        // two lines. For example, open payments of 10.00 and 20.00 and one of 5.00 reconciled by a
        // user become a line of 30.00 and a line of 5.00.
        auto it = std::find_if(salesLines.begin(), salesLines.end(), [&](const ReconciliationLine& l) {
            return l.operatorId == till && l.reconciled == done && l.reconciledBy == r.value(2).toString();
        });
        if (it == salesLines.end()) {
            ReconciliationLine l;
            l.company = company;
            l.operatorId = till;
            l.document = kSalesLine;
            l.date = date;
            // The earliest time of the day puts the sales ahead of the day's later movements when
            // the lines are sorted by date and time.
            l.time = QStringLiteral("00:00:00");
            l.paymentForm = form;
            l.description = QStringLiteral("VENDAS EM DINHEIRO");
            l.reconciled = done;
            l.reconciledBy = r.value(2).toString();
            // Taken from the first payment of the group; later payments add to the value but do
            // not change this moment.
            l.reconciledAt = db::toDateTime(r.value(3));
            salesLines << l;
            // Appending can move the list's storage and make the old iterator invalid, so it is
            // taken again before the value is added through it.
            it = salesLines.end() - 1;
        }
        it->value += Money::fromDb(r.value(4));
    }
    // The sales lines go in together or not at all: with a total of zero or less none is shown,
    // while the balance above still includes their sum.
    Money salesTotal;
    for (const ReconciliationLine& l : salesLines)
        salesTotal += l.value;
    if (salesTotal.isPositive())
        lines << salesLines;

    // the store-cash entries, then the exits (negative)
    for (const QString& type : {QStringLiteral("E"), QStringLiteral("S")}) {
        // The type goes at the end of the values because its condition is the first one with a
        // placeholder after storeCashOfDay, in both queries below.
        QVariantList p = day;
        p << type;
        // This sum only decides whether the detail is read. It also counts remittances and
        // supplies, which the detail leaves out, so a day with nothing else passes here and then
        // adds no line.
        const Money sum = Money::fromDb(db::scalar(d, QStringLiteral("SELECT SUM(c.Valor)") + storeCashOfDay() + QStringLiteral(" AND c.Tipmov = ?"), p));
        if (!sum.isPositive())
            continue;
        for (const QSqlRecord& r : db::fetchAll(
                 d,
                 QStringLiteral("SELECT c.Codemp, c.IDOperador, c.Numdoc, c.Dtamov, c.Hormov, c.Codope, c.Observacao, c.Valor, c.Responsavel, "
                                "c.Conta, c.idxCP, c.idxcr, COALESCE(c.Conferido, 0), c.nmUsuarioConferencia, c.dtConferencia, "
                                "COALESCE(c.RegistradoFinanceiro, 0)")
                     + storeCashOfDay()
                     + QStringLiteral(" AND c.Tipmov = ? AND COALESCE(c.RemessaParaCentral, 0) = 0 AND COALESCE(c.Suprimento, 0) = 0 "
                                      "ORDER BY c.Dtamov, c.Hormov"),
                 p)) {
            ReconciliationLine l;
            l.company = r.value(0).toString();
            l.operatorId = r.value(1).toString();
            l.document = r.value(2).toString();
            l.date = db::toDate(r.value(3));
            l.time = r.value(4).toString();
            l.paymentForm = r.value(5).toString();
            l.description = r.value(6).toString();
            const Money v = Money::fromDb(r.value(7));
            // Exits are shown negative, so that the lines add up in the same direction as the
            // balance: an exit of 30.00 becomes -30.00.
            l.value = type == u"S" ? -v : v;
            l.responsible = r.value(8).toString();
            l.account = r.value(9).toString();
            // A NULL link reads as 0, here and in the receivable below.
            l.payable = r.value(10).toInt();
            l.receivable = r.value(11).toInt();
            l.reconciled = r.value(12).toInt() != 0;
            l.reconciledBy = r.value(13).toString();
            l.reconciledAt = db::toDateTime(r.value(14));
            l.registeredFinance = r.value(15).toInt() != 0;
            lines << l;
        }
    }
    // Times compare as text, which gives the right order for zero-padded hours: "09:30:00" comes
    // before "10:05:00". The stable sort keeps lines of the same moment in the order they were
    // added: sales, entries, exits.
    std::stable_sort(lines.begin(), lines.end(), [](const ReconciliationLine& a, const ReconciliationLine& b) {
        return std::make_pair(a.date, a.time) < std::make_pair(b.date, b.time);
    });
    m_reconciliation = lines;
    return balance;
}

// True as soon as one matching movement or payment is reconciled; it does not say that the whole
// day is. The store cash is asked first, and the sales only when it has none. The operator matches
// by "contains", as in the search.
bool TdmFinanceiro::IsStoreCashReconciled(const QString& company, const QString& operatorId, const QDate& date, const QString& paymentForm)
{
    QSqlDatabase d = connection();
    if (db::fetchOne(d, QStringLiteral("SELECT 1") + storeCashOfDay() + QStringLiteral(" AND COALESCE(c.Conferido, 0) = 1 LIMIT 1"),
                     {paymentForm, company, operatorPattern(operatorId), dayStart(date), dayStart(date.addDays(1))}))
        return true;
    const SalesOfDay sales = salesOfDay(company, operatorId, date, paymentForm);
    return db::fetchOne(d, QStringLiteral("SELECT 1") + sales.from + QStringLiteral(" AND COALESCE(p.Conferido, 0) = 1 LIMIT 1"), sales.params)
        .has_value();
}

// Reads the lines of the last search and runs no query. Spaces alone count as no account, and an
// empty list gives true, so a caller that needs lines has to check for them itself.
// OpenCashReconciliation gives the sales lines no account.
bool TdmFinanceiro::AllReconciliationAccountsSet() const
{
    return std::all_of(m_reconciliation.cbegin(), m_reconciliation.cend(),
                       [](const ReconciliationLine& l) { return !l.account.trimmed().isEmpty(); });
}

// Works as the account check does, true on an empty list included. Sales lines get a fixed
// description in the search, so what can fail here is a movement whose Observacao is NULL or
// blank.
bool TdmFinanceiro::AllReconciliationDescriptionsSet() const
{
    return std::all_of(m_reconciliation.cbegin(), m_reconciliation.cend(),
                       [](const ReconciliationLine& l) { return !l.description.trimmed().isEmpty(); });
}

// Marks one line of the search, with the operator, document and value taken from that line. It
// opens no transaction of its own: for the sales line the lock taken by the read has to last until
// the update, so the caller needs one around the call.
void TdmFinanceiro::MarkPaymentsReconciled(const QString& company, const QString& operatorId, const QDate& date, const QString& user,
                                           const QString& account, const QString& description, const QString& paymentForm,
                                           const QString& document, Money value)
{
    QSqlDatabase d = connection();
    // Joined to the SQL as text and not bound, because it is an expression of the database in use.
    const QString now = db::Dialect::of(d).currentDateTime();
    const QString again = QStringLiteral("\r\n\r\nNADA FOI LANÇADO: PESQUISE O MOVIMENTO NOVAMENTE.");
    // A store-cash movement is found by company, document and operator; date, paymentForm and
    // value play no part in this branch.
    if (document != kSalesLine) {
        // The lengths are checked before the update, so a text that is too long is refused before
        // anything is written.
        requireFits(QStringLiteral("tbMovCaixaLoja"), QStringLiteral("conta"), account, 50);
        requireFits(QStringLiteral("tbMovCaixaLoja"), QStringLiteral("observação"), description, 120);
        // The conditions on Conferido and Estornado make the update its own check: if another
        // station reconciled or reversed the movement after the search, no row matches and the
        // message given here applies. The operator must be equal here, not merely contained.
        db::execClaim(d,
                      QStringLiteral("UPDATE tbMovCaixaLoja SET Conta = ?, Observacao = ?, Conferido = 1, nmUsuarioConferencia = ?, dtConferencia = ")
                          + now
                          + QStringLiteral(" WHERE Codemp = ? AND Numdoc = ? AND IDOperador = ? AND COALESCE(Conferido, 0) = 0 AND Estornado = 0"),
                      {account, description, user, company, document, operatorId},
                      QStringLiteral("O LANÇAMENTO ") + document
                          + QStringLiteral(" DO CAIXA DA LOJA FOI CONFERIDO OU ESTORNADO EM OUTRA ESTAÇÃO DEPOIS DA PESQUISA.") + again);
        return;
    }
    // the sales line: the till's payments of the form (its own till,
    // exactly), read again under their lock; the line posts what the search
    // summed, so a payment reconciled, added or cancelled since refuses it
    const QString tillSales = QStringLiteral(
        " FROM Notven3 p JOIN Notven n ON (n.Numnfi = p.Numnfi AND n.Codloj = p.Codloj AND n.Dtanfi = p.Dtanfi) "
        "WHERE p.Codope = ? AND n.Status = 1 AND COALESCE(n.Cancelado, 0) = 0 AND n.Codcai = ? AND n.Codloj = ? "
        "AND n.Dtanfi >= ? AND n.Dtanfi < ? AND COALESCE(p.Conferido, 0) = 0");
    // Used by the locked read and again by the update, whose placeholders after the user stand in
    // this same order: form, till, store, start, end. A condition with a value has to be added to
    // both texts at the same position.
    const QVariantList params{paymentForm, operatorId, company.mid(2, 2), dayStart(date), dayStart(date.addDays(1))};
    Money open;
    // The amounts are read row by row and added here, so the lock falls on the payments
    // themselves.
    for (const QSqlRecord& r : db::fetchAllLocked(d, QStringLiteral("SELECT COALESCE(p.Vlrpag, 0), COALESCE(p.Troco, 0)") + tillSales, params))
        open += Money::fromDb(r.value(0)) - Money::fromDb(r.value(1));
    // Compared before anything is written. If the search showed 300.00 and a sale of 40.00 was
    // cancelled since, 260.00 is open and the exception leaves the payments unmarked.
    if (open != value)
        throw db::ChangedElsewhere(QStringLiteral("AS VENDAS EM DINHEIRO DO CAIXA ") + operatorId + QStringLiteral(" DE ")
                                   + date.toString(QStringLiteral("dd/MM/yyyy"))
                                   + QStringLiteral(" FORAM CONFERIDAS OU ALTERADAS EM OUTRA ESTAÇÃO DEPOIS DA PESQUISA.") + again);
    // The sale's conditions move into an EXISTS because the update names Notven3 alone. They must
    // select the same payments as tillSales; otherwise the rows marked would not be the rows just
    // summed. The account and the description are not stored for sales.
    db::exec(d,
             QStringLiteral("UPDATE Notven3 SET Conferido = 1, nmUsuarioConferencia = ?, dtConferencia = ") + now
                 + QStringLiteral(" WHERE Codope = ? AND COALESCE(Conferido, 0) = 0 AND EXISTS (SELECT 1 FROM Notven n WHERE n.Numnfi = Notven3.Numnfi "
                                  "AND n.Codloj = Notven3.Codloj AND n.Dtanfi = Notven3.Dtanfi AND n.Status = 1 AND COALESCE(n.Cancelado, 0) = 0 "
                                  "AND n.Codcai = ? AND n.Codloj = ? AND n.Dtanfi >= ? AND n.Dtanfi < ?)"),
             QVariantList{user} + params);
}

// The lists the finance screens read through the finance data module: the
// payables and receivables lists, the payment history of a title and the
// company list; and the receivable titles keyed by hand.

#include "backoffice/finance/FinanceSql.h"
#include "backoffice/finance/TdmFinanceiro.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"

#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <stdexcept>

using namespace finance::detail;

// One state for the whole program, created on the first call. It is returned by reference, so a
// change made through one caller is seen by the next.
ReceivablesListState& ReceivablesListState::instance()
{
    static ReceivablesListState s;
    return s;
}

namespace {

// An empty text gives "%%", which matches any value except NULL. The text goes in as it is, so a
// "%" or "_" in it works as a wildcard.
QString pct(const QString& text) { return QStringLiteral("%") + text + QStringLiteral("%"); }

// Needed around each term of a sum, since one NULL amount would make the whole result NULL.
QString z(const QString& column) { return QStringLiteral("COALESCE(") + column + QStringLiteral(", 0)"); }

// The first moment of the day after: the end of a period read whole days.
QVariant dayAfter(const QDate& d) { return dayStart(d.addDays(1)); }

} // namespace

// ------------------------------------------------------------------ payables

bool TdmFinanceiro::PayablesColumnSorts(int column) { return column >= 0 && column <= 13; }

// The keys after the first settle ties. Names in braces are text columns that orderBy rewrites, so
// this text cannot go into a query directly. Column 6 has no case of its own and gets the default
// order by due date.
QString TdmFinanceiro::PayablesOrder(int column)
{
    switch (column) {
    case 0: return QStringLiteral("{E.Razsoc}, {D.Numdpl}, D.Dtavct");
    case 1: return QStringLiteral("{D.Numdpl}, D.Dtavct, {E.Razsoc}");
    case 2: return QStringLiteral("N.Cupom DESC, {D.Notfis}, D.Dtaemi, {D.Numdpl}, D.Dtavct, {E.Razsoc}");
    case 3: return QStringLiteral("{D.Notfis}, D.Dtavct, {D.Numdpl}, {E.Razsoc}");
    case 4: return QStringLiteral("{D.Tipcob}, D.Dtavct, {D.Numdpl}, {E.Razsoc}");
    case 5: return QStringLiteral("{F.Razsoc}, D.Dtavct, {D.Numdpl}");
    case 7: return QStringLiteral("D.Autorizado, D.Dtavct, {D.Numdpl}");
    // These five columns share one order, by the net value the query names Vlrliq.
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: return QStringLiteral("Vlrliq, D.Dtavct, {D.Numdpl}");
    case 13: return QStringLiteral("D.Dtapag, D.Dtavct, {D.Numdpl}");
    default: return QStringLiteral("D.Dtavct, {D.Numdpl}, {E.Razsoc}");
    }
}

namespace {

// "{col}" marks a text column: ordered without regard to case and accents.
QString orderBy(const db::Dialect& x, QString order)
{
    QString out;
    int i = 0;
    // Copies the text up to each brace and puts the name inside through ciOrder. "{E.Razsoc},
    // D.Dtavct" becomes the ciOrder form of E.Razsoc followed by ", D.Dtavct".
    while (i < order.size()) {
        const int open = int(order.indexOf(QLatin1Char('{'), i));
        if (open < 0) {
            out += order.mid(i);
            break;
        }
        // Each opening brace must have its closing one. Without it close is -1, i goes back to 0
        // and the loop never ends.
        const int close = int(order.indexOf(QLatin1Char('}'), open));
        out += order.mid(i, open - i) + x.ciOrder(order.mid(open + 1, close - open - 1));
        i = close + 1;
    }
    return QStringLiteral(" ORDER BY ") + out;
}

} // namespace

// Builds the query from the filters that are set, joined by AND. Conditions and values are added
// side by side, and a value must enter params in the order its placeholder has in the text.
int TdmFinanceiro::OpenPayables(const PayablesQuery& q)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    m_qrContasPagar = RowSet();
    // Has no parentheses of its own, so it must be wrapped wherever it is subtracted. With a net
    // value of 100.00 and payments of 30.00 and 10.00 the balance is 60.00; unwrapped, the second
    // payment would be added back and give 80.00.
    const QString paid = z(QStringLiteral("d.vlrpag")) + QStringLiteral(" + ") + z(QStringLiteral("d.vlrpag2"));
    const QString charges = z(QStringLiteral("d.Vlrjur")) + QStringLiteral(" + ") + z(QStringLiteral("d.Vlrcar"));
    // Title value plus charges minus discount: 200.00 + (3.00 + 2.00) - 15.00 gives 190.00.
    const QString net = z(QStringLiteral("d.vlrtit")) + QStringLiteral(" + ") + charges + QStringLiteral(" - ") + z(QStringLiteral("d.vlrdes"));
    // The full range "0" to "999999999999999" counts as no filter. The limits are compared as
    // text, character by character.
    const bool accountRange = q.accountFrom > QStringLiteral("0") || q.accountTo < QStringLiteral("999999999999999");
    // The conditions on Notven, Cancelado included, stand in the ON part. In the WHERE they would
    // remove the payables that have no matching invoice, which this way stay in the list with
    // empty invoice columns.
    QString sql = QStringLiteral("SELECT ") + paid + QStringLiteral(" AS VlrpagTot, d.*, ") + net + QStringLiteral(" AS Vlrliq, (") + charges
        + QStringLiteral(") AS Vlrenc, N.Cupom, N.Dtanfi, N.Dtaent, f.razsoc, b.desban, E.Razsoc AS Empresa, E.NomFan AS Fantasia, "
                         "E.Apelido AS Apelido, cx2.nomcaixa, (")
        + net + QStringLiteral(") - (") + paid + QStringLiteral(") AS Saldo FROM Duppag d "
                                                 "LEFT JOIN Bancos b ON (b.codban = d.codban) "
                                                 "LEFT JOIN tbDistribuidor f ON (d.codfab = f.codforn) "
                                                 "LEFT JOIN Empresas E ON (d.codemp = E.codemp) "
                                                 "LEFT JOIN tbCaixaEmpresa cx2 ON (d.Codpag = cx2.Codcaixa) "
                                                 "LEFT JOIN Notven N ON (d.Notfis = N.NumeroNF AND d.codfab = N.Codcli AND d.Dtaemi = N.Dtaent "
                                                 "AND N.Cancelado = 0 AND substr(d.codemp, 3, 2) = N.Codloj) ");
    // The alias P exists only with this join, so the account condition further down has to depend
    // on the same flag. Leaving the join out otherwise also keeps payables without a chart account
    // in the list.
    if (accountRange)
        sql += QStringLiteral("LEFT JOIN tbPlanoContas P ON (d.PlanoConta = P.Codigo) ");
    QVariantList params;
    QStringList where;
    // One date at most is filtered: due date first, then payment, then issue. With none chosen the
    // period is not used.
    const char* dateColumn = q.byDueDate ? "d.dtavct" : q.byPaymentDate ? "d.dtapag" : q.byIssueDate ? "d.dtaemi" : nullptr;
    if (dateColumn) {
        // whole days: from the start of the first to the start of the day after the last
        where << QString::fromLatin1(dateColumn) + QStringLiteral(" >= ? AND ") + QString::fromLatin1(dateColumn) + QStringLiteral(" < ?");
        params << dayStart(q.periodStart) << dayAfter(q.periodEnd);
    }
    where << x.ciLike(QStringLiteral("f.razsoc"), QStringLiteral("?")) << QStringLiteral("d.Codemp LIKE ? ESCAPE '\\'");
    params << pct(q.supplier) << pct(q.company);
    // a payment document never keyed reads as empty text
    where << QStringLiteral("(COALESCE(d.Numdoc1, '') LIKE ? ESCAPE '\\' OR COALESCE(d.Numdoc2, '') LIKE ? ESCAPE '\\')") << QStringLiteral("d.Notfis LIKE ? ESCAPE '\\'");
    // The payment document is bound twice, once for each of its two columns.
    params << pct(q.paymentDocument) << pct(q.paymentDocument) << pct(q.invoiceDocument);
    // An account must match exactly, unlike the "contains" filters above.
    if (!q.cashAccount.isEmpty()) {
        where << QStringLiteral("cx2.Codcaixa = ?");
        params << q.cashAccount;
    }
    if (!q.collectionType.isEmpty()) {
        where << QStringLiteral("d.Tipcob LIKE ? ESCAPE '\\'");
        // Bound without pct, so the type has to match in full unless the caller's text holds
        // wildcards.
        params << q.collectionType;
    }
    if (accountRange) {
        where << QStringLiteral("P.Conta >= ? AND P.Conta <= ?");
        params << q.accountFrom << q.accountTo;
    }
    // This condition and the one for open titles exclude each other, as one wants status 1 and the
    // other 0 or NULL. With both set the list is empty.
    if (q.paidOnly)
        where << QStringLiteral("d.status = 1 AND d.vlrpag > 0");
    if (q.openOnly)
        where << QStringLiteral("COALESCE(d.status, 0) = 0");
    if (q.authorisedOnly)
        where << QStringLiteral("d.autorizado = 1");
    if (q.bookkeepingOnly)
        where << QStringLiteral("d.contabil = 1");
    if (q.nonBookkeepingOnly)
        where << QStringLiteral("COALESCE(d.contabil, 0) = 0");
    sql += QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND ")) + orderBy(x, PayablesOrder(q.sortColumn));
    m_qrContasPagar.rows = db::fetchAll(d, sql, params);
    m_qrContasPagar.first();
    return m_qrContasPagar.count();
}

// ------------------------------------------------------------------ receivables

QString TdmFinanceiro::ReceivablesOrder(int column)
{
    // The common tie-breakers of the orders from column 8 on, except 17 and 18. It has text
    // columns in braces and so also depends on orderBy.
    const QString tail = QStringLiteral("cf.Valor, cf.Venc, {cf.Numlote}, cf.Numparc, {E.Razsoc}");
    // The same amount OpenReceivables selects as ValorLiq. A change to that formula has to be made
    // here too, or the sorting will not follow the values shown.
    const QString net = QStringLiteral("(COALESCE(cf.Valor, 0) - COALESCE(cf.Desconto, 0) + COALESCE(cf.TotJuros, 0) + COALESCE(cf.Protesto, 0))");
    const QString paid = QStringLiteral("(COALESCE(cf.Vlrpag, 0) + COALESCE(cf.Vlrpag2, 0))");
    switch (column) {
    case 1: return QStringLiteral("cp.dtEmissao, cf.Venc, {cf.Numlote}, cf.Numparc, {E.Razsoc}, {C.Nomcli}");
    case 2: return QStringLiteral("cf.Venc, {cf.Numlote}, cf.Numparc, {E.Razsoc}, {C.Nomcli}");
    case 3: return QStringLiteral("cf.Numparc, {cf.Numlote}, {E.Razsoc}, {C.Nomcli}, cf.Venc");
    case 4: return QStringLiteral("{C.Nomcli}, cf.Venc, {cf.Numlote}, cf.Numparc, {E.Razsoc}");
    case 5: return QStringLiteral("{Cob.Nomabv}, cf.Venc, {cf.Numlote}, cf.Numparc, {E.Razsoc}");
    case 6: return QStringLiteral("{O.Descri}, cf.Venc, {cf.Numlote}, cf.Numparc, {E.Razsoc}");
    case 7: return QStringLiteral("cf.Valor DESC, cf.Venc, {cf.Numlote}, cf.Numparc, {E.Razsoc}");
    case 8: return QStringLiteral("cf.TotJuros DESC, ") + tail;
    case 9: return QStringLiteral("cf.Protesto DESC, ") + tail;
    case 10: return QStringLiteral("cf.Desconto DESC, ") + tail;
    case 11: return net + QStringLiteral(" DESC, ") + tail;
    case 12: return paid + QStringLiteral(" DESC, ") + tail;
    // Orders by what is still open: 95.00 net with 35.00 paid sorts as 60.00. The parentheses
    // around both parts keep the subtraction right.
    case 13: return QStringLiteral("(") + net + QStringLiteral(" - ") + paid + QStringLiteral(") DESC, ") + tail;
    case 14: return QStringLiteral("cf.Dtapag DESC, ") + tail;
    case 15: return QStringLiteral("{cf.Codpag}, ") + tail;
    case 16: return QStringLiteral("cf.DiasAtrazo DESC, ") + tail;
    // Column 0 and the last two share the order by lot and instalment number. A column without a
    // case falls to the default, by due date.
    case 0:
    case 17:
    case 18: return QStringLiteral("{cf.Numlote}, cf.Numparc, {E.Razsoc}, {C.Nomcli}, cf.Venc");
    default: return QStringLiteral("cf.Venc, {cp.Numtit}, cf.Numparc, {E.Razsoc}, {C.Nomcli}");
    }
}

// Reads one row per instalment with its title's data, filtered by the screen's state, then goes to
// the title the state asks to locate. The state is only read here.
int TdmFinanceiro::OpenReceivables(const ReceivablesListState& s)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    m_qrContasReceber = RowSet();
    // Without outer parentheses, which is enough where paid is taken off it because paid has its
    // own. With a value of 100.00, discount 10.00, interest 4.00 and protest 1.00 the net is
    // 95.00; with 35.00 paid, 60.00 is open.
    const QString net = QStringLiteral("COALESCE(cf.Valor, 0) - COALESCE(cf.Desconto, 0) + (COALESCE(cf.TotJuros, 0) + COALESCE(cf.Protesto, 0))");
    const QString paid = QStringLiteral("(COALESCE(cf.vlrpag, 0) + COALESCE(cf.Vlrpag2, 0))");
    // When the title has no customer row, the name shown is that of the employee found through
    // Codcre. The LEFT JOIN of tbContas01 leaves the instalment columns NULL for a title without
    // instalments, and such a title fails a period on payment or due date.
    QString sql = QStringLiteral(
                      "SELECT cp.idxcr0, cf.idxcr1, cp.numtit, cp.dtemissao, cp.codemp, cp.codcli, cp.status AS stcp, cp.codope, cp.codcre, "
                      "cf.numparc, cf.Valor, cf.TotJuros, cf.Protesto, cf.Desconto, ")
        + net + QStringLiteral(" AS ValorLiq, ") + paid + QStringLiteral(" AS VlrpagTot, ") + net + QStringLiteral(" - ") + paid
        + QStringLiteral(" AS vlrAberto, cp.PlanoConta, cf.Autorizado, cf.Codresp, cf.DtAutorizacao, cf.HorAutorizacao, cf.NumLanCaixa1, "
                         "cf.NumLanCaixa2, cf.Agencia, cf.Conta, cf.venc, cf.dtapag, cf.Codpag, cf.Codpag2, cf.DiasAtrazo, cf.codcob, "
                         "Cob.Nomabv AS Cobrador, cf.status AS stcf, cf.numlote, COALESCE(cf.Historico, '') AS Observacao, "
                         "cf.DtaEnvio1, cf.DtaDevolucao1, cf.CodDevolucao1, cf.DtaEnvio2, cf.DtaDevolucao2, cf.CodDevolucao2, "
                         "COALESCE(cf.Historico, '') AS Historico, "
                         "CASE WHEN C.Nomcli IS NULL THEN D.Nomabv ELSE C.Nomcli END AS Nomcli, "
                         "C.End1 AS Endereco, C.Numero, C.Baidados AS Bairro, b.desban, O.Descri AS Operacao, E.Razsoc AS Empresa, "
                         "E.Nomfan AS Fantasia, cf.saldo, COALESCE(C.Nomfan, '') AS nmResponsavel, C.Cpf AS cpf, C.Fon1, cp.obs1 "
                         "FROM tbContas00 cp "
                         "LEFT JOIN tbContas01 cf ON (cp.idxcr0 = cf.idxcr0) "
                         "LEFT JOIN Operac O ON (cp.codope = O.Codope) "
                         "LEFT JOIN Clientes C ON (C.codcli = cp.codcli) "
                         "LEFT JOIN Bancos b ON (cf.codban = b.codban) "
                         "LEFT JOIN Empresas E ON (cp.Codemp = E.Codemp) "
                         "LEFT JOIN tbFuncionarios D ON (cp.Codcre = D.Codfun) "
                         "LEFT JOIN tbFuncionarios Cob ON (cf.CodCob = Cob.Codfun) ");
    // Tested twice, for the join and for the condition, because the condition needs the alias P.
    const bool accountRange = s.AccountRangeActive();
    if (accountRange)
        sql += QStringLiteral("LEFT JOIN tbPlanoContas P ON (cf.PlanoConta = P.Codigo) ");
    QStringList where;
    QVariantList params;
    // There is always a period here: the due date applies when neither emission nor payment is
    // chosen, and emission wins over payment.
    const char* dateColumn = s.ByEmissionDate ? "cp.dtemissao" : s.ByPaymentDate ? "cf.dtapag" : "cf.venc";
    // whole days: a receipt at any hour of the last day is inside
    where << QString::fromLatin1(dateColumn) + QStringLiteral(" >= ? AND ") + QString::fromLatin1(dateColumn) + QStringLiteral(" < ?");
    params << dayStart(s.PeriodStart) << dayAfter(s.PeriodEnd);
    // Status 0 alone is not enough: an instalment whose Vlrpag already reaches the net value is
    // left out too.
    if (s.OpenOnly)
        where << QStringLiteral("cf.Status = 0 AND (COALESCE(cf.Vlrpag, 0) < (") + net + QStringLiteral("))");
    if (s.SettledOnly)
        where << QStringLiteral("cf.Status = 1 AND cf.Vlrpag > 0");
    where << x.ciLike(QStringLiteral("O.Descri"), QStringLiteral("?"));
    params << pct(s.PaymentFormText);
    if (accountRange) {
        where << QStringLiteral("P.Conta >= ? AND P.Conta <= ?");
        params << s.AccountFrom << s.AccountTo;
    }
    // Adds a condition together with its one value, so each condition passed must have exactly one
    // placeholder. Nothing is added for an empty text, and that matters: a title without a
    // collector has NULL in Cob.Nomabv, which even "%%" does not match, so it would drop out of
    // the unfiltered list.
    auto textFilter = [&](const QString& value, const QString& condition) {
        if (value.isEmpty())
            return;
        where << condition;
        params << pct(value);
    };
    textFilter(s.SellerName, x.ciLike(QStringLiteral("D.Nomabv"), QStringLiteral("?")));
    textFilter(s.CollectorName, x.ciLike(QStringLiteral("Cob.Nomabv"), QStringLiteral("?")));
    textFilter(s.DocumentNumber, QStringLiteral("cf.Numlote LIKE ? ESCAPE '\\'"));
    textFilter(s.CustomerName, x.ciLike(QStringLiteral("C.Nomcli"), QStringLiteral("?")));
    textFilter(s.CustomerCode, QStringLiteral("C.codcli LIKE ? ESCAPE '\\'"));
    // a CNPJ or a CPF, as the registers keep it: digits, or with its punctuation
    if (s.CustomerDocument.size() == 14) {
        where << QStringLiteral("(C.Cgc = ? OR C.Cgc = ?)");
        // Both forms are bound: "11222333000144" is also searched as "11.222.333/0001-44". The
        // given text has to be the bare digits, because the length of 14 is what selects this
        // branch. A length other than 14 or 11 adds no document condition.
        params << s.CustomerDocument
               << s.CustomerDocument.left(2) + u'.' + s.CustomerDocument.mid(2, 3) + u'.' + s.CustomerDocument.mid(5, 3) + u'/'
                      + s.CustomerDocument.mid(8, 4) + u'-' + s.CustomerDocument.mid(12, 2);
    } else if (s.CustomerDocument.size() == 11) {
        where << QStringLiteral("(C.Cpf = ? OR C.Cpf = ?)");
        // The same for the shorter number: "11122233344" is also searched as "111.222.333-44".
        params << s.CustomerDocument
               << s.CustomerDocument.left(3) + u'.' + s.CustomerDocument.mid(3, 3) + u'.' + s.CustomerDocument.mid(6, 3) + u'-'
                      + s.CustomerDocument.mid(9, 2);
    }
    where << QStringLiteral("E.Codemp LIKE ? ESCAPE '\\'");
    params << pct(s.CompanyCode);
    // A FixedOrder replaces the order of the chosen column. It goes through orderBy as well, so it
    // may mark text columns with braces, each of them closed.
    sql += QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND ")) + orderBy(x, s.FixedOrder.isEmpty() ? ReceivablesOrder(s.OrderColumn) : s.FixedOrder);
    m_qrContasReceber.rows = db::fetchAll(d, sql, params);
    m_qrContasReceber.first();
    // Looks for the title by number, customer, seller and company together, since the number alone
    // need not be unique. It stops at the first match, which for a title with several instalments
    // is the one that sorts first. Without a match the list stays on its first row.
    for (int i = 0; i < m_qrContasReceber.count(); ++i) {
        const QSqlRecord& r = m_qrContasReceber.rows.at(i);
        if (r.value(QStringLiteral("numtit")).toString() == s.LocateTitle && r.value(QStringLiteral("codcli")).toString() == s.LocateCustomer
            && r.value(QStringLiteral("codcre")).toString() == s.LocateSeller && r.value(QStringLiteral("codemp")).toString() == s.LocateCompany) {
            m_qrContasReceber.current = i;
            break;
        }
    }
    return m_qrContasReceber.count();
}

// ------------------------------------------------------------------ payment history

void TdmFinanceiro::OpenTitlePaymentHistory(int payable, int instalment)
{
    QSqlDatabase d = connection();
    m_qryListaPagtos = RowSet();
    // A payable above 0 decides the search and instalment is then ignored; otherwise the
    // receivable instalment is used.
    const bool byPayable = payable > 0;
    const QVariant key = byPayable ? payable : instalment;
    const QString bookLink = byPayable ? QStringLiteral("m.idxCP") : QStringLiteral("m.idxCR");
    const QString storeLink = byPayable ? QStringLiteral("m.idxCP") : QStringLiteral("m.idxcr");
    // Both sources are brought to these thirteen fields. The values given to append are matched by
    // position, so a column added or moved here needs the same change in both calls below.
    const QStringList columns{QStringLiteral("idxcp"),   QStringLiteral("idxcr"),      QStringLiteral("Codcaixa"),  QStringLiteral("Nomcaixa"),
                              QStringLiteral("codope"),  QStringLiteral("nmPagto"),    QStringLiteral("Numlan"),    QStringLiteral("Dtalan"),
                              QStringLiteral("Horlan"),  QStringLiteral("Descri"),     QStringLiteral("VlrSaldoant"), QStringLiteral("VlrOperacao"),
                              QStringLiteral("VlrSaldoAtual")};
    QList<QSqlRecord> rows;
    auto append = [&](const QVariantList& values) {
        QSqlRecord r;
        for (int i = 0; i < columns.size(); ++i) {
            // The field takes the type of its value, so a column can differ in type between the
            // two sources.
            QSqlField f(columns.at(i), values.at(i).metaType());
            f.setValue(values.at(i));
            r.append(f);
        }
        rows << r;
    };
    // Credit minus debit gives one signed amount: a debit of 50.00 is listed as -50.00. The
    // balances before and after come from the movement itself.
    for (const QSqlRecord& m : db::fetchAll(d,
                                            QStringLiteral("SELECT m.idxCP, m.idxCR, m.Codcaixa, c.Nomcaixa, m.Codope, o.Descri, m.Numlan, m.Dtalan, "
                                                           "m.horlan, m.Descri, m.VlrSaldoAnt, m.VlrCredito, m.VlrDebito, m.VlrSaldoAtual "
                                                           "FROM tbMovCaixaEmpresa m LEFT JOIN tbCaixaEmpresa c ON (c.Codcaixa = m.Codcaixa) "
                                                           "LEFT JOIN Operac o ON (m.Codope = o.Codope) WHERE ")
                                                + bookLink + QStringLiteral(" = ? ORDER BY m.Numlan, m.Dtalan, m.horlan"),
                                            {key}))
        append({m.value(0), m.value(1), m.value(2), m.value(3), m.value(4), m.value(5), m.value(6), db::toDateTime(m.value(7)), m.value(8),
                m.value(9), Money::fromDb(m.value(10)).toDb(),
                (Money::fromDb(m.value(11)) - Money::fromDb(m.value(12))).toDb(), Money::fromDb(m.value(13)).toDb()});
    for (const QSqlRecord& m : db::fetchAll(d,
                                            QStringLiteral("SELECT m.idxCP, m.idxcr, m.Codcaixa, m.Operador, m.Codope, o.Descri, m.Numdoc, m.Dtamov, "
                                                           "m.Hormov, m.Observacao, m.Tipmov, m.Valor FROM tbMovCaixaLoja m "
                                                           "LEFT JOIN Operac o ON (m.Codope = o.Codope) WHERE ")
                                                + storeLink + QStringLiteral(" = ? ORDER BY m.Numdoc, m.Dtamov, m.Hormov"),
                                            {key})) {
        // the movement's date at its time of day
        QDateTime at = db::toDateTime(m.value(7));
        // Cut to eight characters, so "14:05:09.120" reads as 14:05:09. If the text is no valid
        // time, the movement keeps the date and time that Dtamov holds.
        const QTime time = QTime::fromString(m.value(8).toString().trimmed().left(8), QStringLiteral("hh:mm:ss"));
        if (at.isValid() && time.isValid())
            at = QDateTime(at.date(), time);
        const Money value = Money::fromDb(m.value(11));
        // The operator takes the place of the cash name, and both balances are zero because this
        // query reads none. Type E is positive and any other type negative.
        append({m.value(0), m.value(1), m.value(2), m.value(3), m.value(4), m.value(5), m.value(6), at, m.value(8), m.value(9),
                Money().toDb(), (m.value(10).toString() == QStringLiteral("E") ? value : -value).toDb(), Money().toDb()});
    }
    // Each query is sorted by number first, so the joined list needs this sort by moment. Being
    // stable, it keeps company-cash movements ahead of store-cash ones of the same moment, and the
    // order of each query among equals.
    std::stable_sort(rows.begin(), rows.end(), [](const QSqlRecord& a, const QSqlRecord& b) {
        return a.value(QStringLiteral("Dtalan")).toDateTime() < b.value(QStringLiteral("Dtalan")).toDateTime();
    });
    m_qryListaPagtos.rows = rows;
    m_qryListaPagtos.first();
}

// ------------------------------------------------------------------ companies

// ------------------------------------------------------------------ receivable titles keyed by hand

namespace {

// Runs before the transaction opens, so a bad title is refused before keys are drawn. An invalid
// firstDue is let through on purpose of the insert, which stores NULL for it, while the emission
// date is required.
void checkReceivableTitle(const TdmFinanceiro::ReceivableTitle& t)
{
    const QString titles = QStringLiteral("tbContas00");
    requireFits(titles, QStringLiteral("empresa"), t.company, 4);
    requireFits(titles, QStringLiteral("cliente"), t.customer, 10);
    requireFits(titles, QStringLiteral("vendedor"), t.seller, 50);
    requireFits(titles, QStringLiteral("operação"), t.paymentForm, 4);
    requireFits(titles, QStringLiteral("plano de contas"), t.chartAccount, 10);
    requireFits(titles, QStringLiteral("observação"), t.note, 250);
    requireFits(titles, QStringLiteral("documento"), t.document, 10);
    requireFits(titles, QStringLiteral("banco"), t.bank, 3);
    requireFits(QStringLiteral("tbContas01"), QStringLiteral("cobrador"), t.collector, 5);
    if (!t.emission.isValid())
        throw std::invalid_argument("tbContas00: data de emissão inválida");
}

} // namespace

// Writes the title, its instalments and their audit entries in one transaction and returns the
// keys drawn. On return, instalmentId is the id of the first instalment; the others follow it by
// one.
TdmFinanceiro::TitleKeys TdmFinanceiro::InsertReceivableTitle(const ReceivableTitle& t, const QList<ReceivableInstalment>& instalments,
                                                              const QString& system, const QString& user)
{
    checkReceivableTitle(t);
    // All instalments are checked before the first write, so an invalid due date in the last one
    // stops the whole title.
    for (const ReceivableInstalment& i : instalments) {
        requireFits(QStringLiteral("tbContas01"), QStringLiteral("documento"), i.document, 100);
        if (!i.due.isValid())
            throw std::invalid_argument("tbContas01: vencimento inválido");
    }
    QSqlDatabase d = connection();
    db::Transaction tx(d);
    const TitleKeys k = drawTitleKeys();
    // The chart account fills both Conta and PlanoConta. The number of instalments comes from
    // t.count and not from the size of the list, so the caller has to keep the two in agreement.
    db::exec(d,
             QStringLiteral("INSERT INTO tbContas00 (idxcr0, Numtit, Codcli, Codemp, Codcre, Codope, dtEmissao, dtVenc, qtdParc, Vlrtit, "
                            "Vlrdes, Vlrtot, VlrComissao, Status, Codban, Obs1, Conta, PlanoConta, NumLote) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
             {k.titleId, k.titleNumber, t.customer, t.company, t.seller, t.paymentForm, dayStart(t.emission),
              t.firstDue.isValid() ? QVariant(dayStart(t.firstDue)) : QVariant(QMetaType::fromType<QDateTime>()), t.count, money4(t.value),
              money4(t.discount), money4(t.total), money4(t.commission), t.bank, t.note, t.chartAccount, t.chartAccount, t.document});
    audit(system, user,
          QStringLiteral("Ins. a Conta a Receber - Emp.:") + t.company + QStringLiteral(" Cliente:") + t.customer + QStringLiteral(" Vendedor:")
              + t.seller + QStringLiteral(" Vlr.:") + t.value.toPlainText() + QStringLiteral(" QtdParc:") + QString::number(t.count)
              + QStringLiteral(" Doc:") + t.document + QStringLiteral(" Título:") + k.titleNumber);
    // The ids count up from the one drawn: with 501 and three instalments the rows get 501, 502
    // and 503. The increment at the end of the loop must stay after the audit, which records the
    // id just used.
    int id = k.instalmentId;
    for (const ReceivableInstalment& i : instalments) {
        // Valor, Vlrtot and Saldo start with the same amount; a discount is stored in its own
        // column and not taken off the balance. Without withAccount the account and collector
        // columns get an empty text.
        db::exec(d,
                 QStringLiteral("INSERT INTO tbContas01 (idxcr1, idxcr0, Numtit, Codcli, Codemp, NumParc, Codcre, Venc, Valor, Vlrtot, Saldo, "
                                "Status, NumLote, Historico, Conta, PlanoConta, CodCob, Vlrpag, Vlrpag2, TotJuros, Protesto, Desconto) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?)"),
                 {id, k.titleId, k.titleNumber, t.customer, t.company, i.number, t.seller, dayStart(i.due), money2(i.value), money2(i.value),
                  money2(i.value), i.document, i.history, i.withAccount ? t.chartAccount : QString(),
                  i.withAccount ? t.chartAccount : QString(), i.withAccount ? t.collector : QString(), money2(i.discount)});
        audit(system, user,
              QStringLiteral("Ins. a Título a Receber - Emp.:") + t.company + QStringLiteral(" Cliente:") + t.customer
                  + QStringLiteral(" VENDEDOR:") + t.seller + QStringLiteral(" Doc:") + i.document + QStringLiteral(" COBRADOR:")
                  + t.collector + QStringLiteral(" Título:") + k.titleNumber + QStringLiteral(" IDXCR1:") + QString::number(id)
                  + QStringLiteral(" IDXCR0:") + QString::number(k.titleId));
        ++id;
    }
    // Reached only when each insert and audit call has returned, so an exception on the way leaves
    // the transaction uncommitted.
    tx.commit();
    return k;
}

// Adds one instalment to a title that already exists. The title's row is not touched, so its count
// and totals stay as they were. The history is written empty and the discount as 0, whatever the
// instalment passed in holds.
int TdmFinanceiro::AddReceivableInstalment(const TitleKeys& title, const ReceivableTitle& t, const ReceivableInstalment& i)
{
    requireFits(QStringLiteral("tbContas01"), QStringLiteral("documento"), i.document, 100);
    if (!i.due.isValid())
        throw std::invalid_argument("tbContas01: vencimento inválido");
    QSqlDatabase d = connection();
    db::Transaction tx(d);
    // Of the keys drawn only the instalment's id is used. The title's id and number come from the
    // title passed in, which is what ties the new row to it.
    const int id = drawTitleKeys().instalmentId;
    db::exec(d,
             QStringLiteral("INSERT INTO tbContas01 (idxcr1, idxcr0, Numtit, Codcli, Codemp, NumParc, Codcre, Venc, Valor, Vlrtot, Saldo, "
                            "Status, NumLote, Historico, Conta, PlanoConta, CodCob, Vlrpag, Vlrpag2, TotJuros, Protesto, Desconto) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, '', ?, ?, ?, 0, 0, 0, 0, 0)"),
             {id, title.titleId, title.titleNumber, t.customer, t.company, i.number, t.seller, dayStart(i.due), money2(i.value),
              money2(i.value), money2(i.value), i.document, i.withAccount ? t.chartAccount : QString(),
              i.withAccount ? t.chartAccount : QString(), i.withAccount ? t.collector : QString()});
    tx.commit();
    return id;
}

// Brings back settled and open instalments alike, as no status is tested. Instalments with the
// same number are ordered by due date, and a title without any gives an empty list.
QList<QSqlRecord> TdmFinanceiro::TitleInstalments(int titleId)
{
    return db::fetchAll(connection(), QStringLiteral("SELECT * FROM tbContas01 WHERE idxcr0 = ? ORDER BY NumParc, Venc"), {titleId});
}

/*
 * Bills the confirmed agreement instalments of one company or customer for one due date as a
 * single receivable title. Companies loads the customers that company and List search, so it comes
 * first; List then reads the open instalments and works out subtotal, discount and total. Invoice
 * prints that listing, and Bill writes from the same rows and amounts, so what is billed is what
 * was listed. Bill claims each instalment before it inserts the title, all in one transaction, and
 * lists again afterwards.
 */
#include "backoffice/finance/salesettlement/AgreementBilling.h"

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/sales/documents/PageLayouts.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/RowLocks.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

using namespace Qt::StringLiterals;

namespace salesettlement {

namespace {

// Brings a configured day into a usable range: in February anything outside 1 to 28 becomes 28, in
// other months anything outside 1 to 31 becomes 30. So 0 gives 28 or 30, and 31 is kept even for a
// 30-day month, which DueDate trims later.
int limitedDay(int day, int month)
{
    if (month == 2)
        return day >= 1 && day <= 28 ? day : 28;
    return day >= 1 && day <= 31 ? day : 30;
}

// A null or non-numeric field converts to 0 and so counts as not set.
bool flag(const QSqlRecord& r, const QString& field) { return r.value(field).toInt() != 0; }

} // namespace

AgreementBilling::AgreementBilling(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session)
    : m_nucleo(nucleo), m_finance(finance), m_session(std::move(session))
    , m_customers(std::make_unique<Tdmclientes>(nucleo, finance.Connection()))
    , m_data(std::make_unique<rolldocs::RowSetData>(m_rows))
{
}

// Defined here, where Tdmclientes is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
AgreementBilling::~AgreementBilling() = default;

const RowSet& AgreementBilling::Companies()
{
    m_customers->OpenAgreementCustomers();
    return m_customers->qrAssociacoes();
}

// Searches the rows loaded by Companies and returns null for an unknown code. The pointer leads
// into those rows, so it must not be kept across another Companies call.
const QSqlRecord* AgreementBilling::company(const QString& code) const
{
    for (const QSqlRecord& r : m_customers->qrAssociacoes().rows)
        if (r.value(u"Codcli"_s).toString() == code)
            return &r;
    return nullptr;
}

// Starts from today's month, moves one on when the closing day has passed and one more for each of
// Aposfec and Aposent, then sets the Dtaven day. With closing day 15, Aposfec set, Aposent not and
// Dtaven 10, the 20th of March counts 3 + 1 + 1 = 5 and gives the 10th of May. The closing day
// itself still belongs to the current month.
QDate AgreementBilling::DueDate(const QDate& today, const QSqlRecord& c)
{
    // Any month other than February has the same limits in limitedDay, so 1 stands for all of
    // them.
    const int closing = today.month() == 2 ? limitedDay(c.value(u"Dtafec"_s).toInt(), 2) : limitedDay(c.value(u"Dtafec"_s).toInt(), 1);
    // months counted from January of today's year: past December rolls into the next year
    int month = today.month() + (today.day() > closing ? 1 : 0);
    if (flag(c, u"Aposfec"_s))
        ++month;
    if (flag(c, u"Aposent"_s))
        ++month;
    // The count may exceed 12: 13 adds twelve months to January and lands on January of the next
    // year.
    const QDate first = QDate(today.year(), 1, 1).addMonths(month - 1);
    const int day = limitedDay(c.value(u"Dtaven"_s).toInt(), first.month());
    // a day the month does not have (the 31st of April) is its last
    return QDate(first.year(), first.month(), std::min(day, first.daysInMonth()));
}

// On a missing company or invalid date nothing stored changes. After a query the company, date and
// rows are replaced even when no row came back, while the amounts and the two enabled flags are
// set only when there are rows.
bool AgreementBilling::List(const QString& companyCode, const QDate& due)
{
    const QSqlRecord* c = company(companyCode);
    if (!c || !due.isValid()) {
        prompts::info(u"Não Existem Vendas a serem Faturadas para este cliente neste período"_s, u"Informação"_s);
        return false;
    }
    // Tipcli 1 is billed through its members, whose Codass points at it; any other customer is
    // matched by its own Codcli. The name shown as nomass follows the same choice.
    const bool members = c->value(u"Tipcli"_s).toInt() == 1;
    QList<QSqlRecord> rows;
    {
        prompts::WaitNotice wait(u"Aguarde..."_s);
        // Only instalments with CONVCONFIRMADO = 1, the mark that SalesSettlement sets for
        // agreement sales, and not yet Faturado qualify. The due date is a half-open day, so a
        // dtavct carrying a time still matches. Codope, NumParc, Codloj, Numnfi and Dtanfi must
        // stay in the result, because Bill finds the instalment again by them.
        rows = db::fetchAll(
            m_finance.Connection(),
            u"SELECT DISTINCT "_s + (members ? u"D.Nomcli"_s : u"C.Nomcli"_s)
                + u" AS nomass, D.Tipcli, M.Codope, D.Desconto, C.Nomcli, C.Codcli, D.Codcli AS codass, C.Codmat, N.Numnfi, M.NumParc AS Parc, "
                  "N.Dtanfi, M.Numdoc AS numreq, M.ValParc AS Vlrpag, N.Datafeh, M.dtavct AS Dataven, N.Codloj, "
                  "(SELECT MAX(x.NumParc) FROM tbContasReceber x WHERE x.Numnfi = N.Numnfi AND x.Dtanfi = N.Dtanfi AND x.Codloj = N.Codloj) "
                  "AS Totparc, O.IdConta, M.NumParc "
                  "FROM Notven N JOIN tbContasReceber M ON (M.Numnfi = N.Numnfi AND M.Dtanfi = N.Dtanfi AND M.Codloj = N.Codloj) "
                  "JOIN Operac O ON (M.Codope = O.Codope) JOIN Tipcrd T ON (O.Codtip = T.Codtip) "
                  "LEFT JOIN Clientes C ON (M.Codcli = C.Codcli) LEFT JOIN Clientes D ON (C.Codass = D.Codcli) "
                  "WHERE N.Status = 1 AND N.Cancelado = 0 AND T.TipConv = 1 AND M.CONVCONFIRMADO = 1 AND COALESCE(M.Faturado, 0) = 0 "
                  "AND M.dtavct >= ? AND M.dtavct < ? AND "_s
                + (members ? u"C.Codass = ?"_s : u"C.Codcli = ?"_s) + u" ORDER BY C.Nomcli, N.Dtanfi, N.Numnfi, M.NumParc"_s,
            {QDateTime(due, QTime(0, 0)), QDateTime(due.addDays(1), QTime(0, 0)), companyCode});
    }
    m_company = companyCode;
    m_due = due;
    m_rows.rows = rows;
    m_rows.first();
    if (rows.isEmpty()) {
        prompts::info(u"Não Existem Vendas a serem Faturadas para este cliente neste período"_s, u"Informação"_s);
        return false;
    }
    Money sum;
    for (const QSqlRecord& r : rows)
        sum += Money::fromDb(r.value(u"Vlrpag"_s));
    m_subtotal = sum;
    // a discount already given at the sale is not given again
    m_percent = flag(*c, u"DescAuto"_s) ? Money() : Money::fromDb(c->value(u"Desconto"_s));
    // The discount is taken once on the sum, not row by row: 250,00 at 10% gives 25,00 and a total
    // of 225,00.
    m_discount = sum.percent(m_percent).rounded(4, Money::Rounding::HalfAwayFromZero);
    m_printEnabled = m_billEnabled = true;
    return true;
}

QString AgreementBilling::discountCaption() const { return u"Desconto ("_s + m_percent.format(u"##0.00") + u"%):"_s; }

// Fills the labels of the layout from the listed amounts. The customer's name comes from the
// current row, which List puts on the first one; without a row the title ends after the dash.
report::Layout AgreementBilling::Invoice() const
{
    report::Layout l = sheetdocs::AgreementInvoiceA4(*m_data, true);
    auto set = [&](const char* name, const QString& text) {
        // A label the layout does not contain is skipped.
        if (report::Element* e = l.find(QString::fromLatin1(name)))
            e->text = text;
    };
    const QString mask = u"###,##0.00"_s;
    set("lblEmpresa", m_nucleo.parametro().GetCompanyRazsoc());
    set("lblTitulo", u"Relatório de Vendas por Cliente - "_s + (m_rows.row() ? m_rows.row()->value(u"nomass"_s).toString() : QString()));
    set("lblLinha1", u"VENCIMENTO EM: "_s + m_due.toString(u"dd/MM/yyyy"_s));
    set("lblSubTotal", m_subtotal.format(mask));
    set("lblDescTitulo", discountCaption());
    set("lblDesconto", m_discount.format(mask));
    set("lblTotal", total().format(mask));
    return l;
}

void AgreementBilling::AskPrinted()
{
    if (prompts::confirm(u"Relatório Impresso Corretamente?"_s, u"Impressão de Relatório"_s, false))
        m_billEnabled = true;
}

// Returns true only after the commit. A refused question, an empty list and an instalment changed
// elsewhere give false; other exceptions pass on to the caller, with the commit not reached.
bool AgreementBilling::Bill()
{
    if (!prompts::confirm(u"Deseja Realmente Faturar este Período"_s, u"Faturamento de Convênio"_s, false))
        return false;
    // a list emptied by the last billing bills nothing
    if (m_rows.isEmpty()) {
        prompts::info(u"Não Existem Vendas a serem Faturadas para este cliente neste período"_s, u"Informação"_s);
        return false;
    }
    try {
        prompts::WaitNotice wait(u"Aguarde..."_s);
        QSqlDatabase d = m_finance.Connection();
        db::Transaction tx(d);
        const QDate today = QDate::currentDate();
        // the listed instalments marked first, each still unbilled: one
        // another workstation billed since the listing refuses the invoice
        for (const QSqlRecord& r : m_rows.rows) {
            const QDate sold = db::toDate(r.value(u"Dtanfi"_s));
            const QVariantList day{QDateTime(sold, QTime(0, 0)), QDateTime(sold.addDays(1), QTime(0, 0))};
            // execClaim must find the instalment still confirmed and unbilled, otherwise it throws
            // ChangedElsewhere. The WHERE clause repeats both conditions of the listing for this
            // reason.
            db::execClaim(d,
                          u"UPDATE tbContasReceber SET Faturado = 1 WHERE Numnfi = ? AND Codloj = ? AND Codope = ? AND NumParc = ? AND Dtanfi >= ? "
                          "AND Dtanfi < ? AND CONVCONFIRMADO = 1 AND COALESCE(Faturado, 0) = 0"_s,
                          QVariantList{r.value(u"Numnfi"_s), r.value(u"Codloj"_s), r.value(u"Codope"_s), r.value(u"NumParc"_s)} + day,
                          u"A PARCELA "_s + r.value(u"NumParc"_s).toString() + u" DA VENDA "_s + r.value(u"Numnfi"_s).toString()
                              + u" DA LOJA "_s + r.value(u"Codloj"_s).toString() + u" DE "_s + sold.toString(u"dd/MM/yyyy"_s)
                              + u" JÁ FOI FATURADA EM OUTRA ESTAÇÃO.\r\n\r\nNADA FOI FATURADO: A LISTA SERÁ REFEITA."_s);
            // Runs once per instalment, so a sale with three listed instalments is updated three
            // times with the same values. It is a plain update, since the claim above already
            // guards against double billing.
            db::exec(d,
                     u"UPDATE Notven SET Datafeh = ?, Dataven = ?, Faturado = 1, Codass = ? WHERE Numnfi = ? AND Codloj = ? AND Dtanfi >= ? "
                     "AND Dtanfi < ? AND Status = 1"_s,
                     QVariantList{QDateTime(today, QTime(0, 0)), QDateTime(m_due, QTime(0, 0)), m_company, r.value(u"Numnfi"_s),
                                  r.value(u"Codloj"_s)}
                         + day);
        }
        // One title covers the whole list, so its store, payment form and account come from the
        // last row. The list was found non-empty above, which last() requires.
        const QSqlRecord& last = m_rows.rows.last();
        TdmFinanceiro::BillingTitle t;
        t.customer = m_company;
        t.company = u"00"_s + last.value(u"Codloj"_s).toString();
        t.paymentForm = last.value(u"Codope"_s).toString();
        t.chartAccount = last.value(u"IdConta"_s).toString();
        t.emission = today;
        t.due = m_due;
        // The document number is the due month, for example "05/2024".
        t.document = m_due.toString(u"MM/yyyy"_s);
        t.value = m_subtotal;
        t.discount = m_discount;
        t.total = total();
        TdmFinanceiro::BillingInstalment i;
        i.customer = t.customer;
        i.company = t.company;
        i.number = u"01"_s;
        i.document = t.document;
        i.due = m_due;
        i.value = t.total;
        // The single instalment carries the total after discount. The title goes in before the
        // commit, so the marks and the title stand or fall together.
        m_finance.InsertBillingTitle(t, {i});
        tx.commit();
    } catch (const db::ChangedElsewhere& e) {
        // The transaction object is already destroyed here, so neither the warning nor the new
        // listing runs inside it.
        prompts::warning(e.message());
        m_billEnabled = false;
        m_printEnabled = false;
        List(m_company, m_due);
        return false;
    }
    // The flags go off first because List only ever switches them on; they stay off when nothing
    // is left to bill.
    m_billEnabled = false;
    m_printEnabled = false;
    List(m_company, m_due);
    prompts::info(u"Período Faturado com Sucesso!!!"_s, finance::Caption());
    return true;
}

} // namespace salesettlement

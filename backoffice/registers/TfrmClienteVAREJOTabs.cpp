/*
 * Fills the row sets and balances behind the customer's purchases, prices, receivables, loyalty
 * and vehicles tabs, reading the database and writing nothing to it. A refresh takes the customer
 * code, replaces the stored results, and the accessors then hand out what was last read. Limits
 * come from the shared record object while the amounts used are queried by code, so the record
 * must already hold the same customer. The receivables summaries are not stored here: they are
 * read from the shared customers module on each call.
 */
#include "backoffice/registers/TfrmClienteVAREJOTabs.h"

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmClienteVAREJORules.h"
#include "backoffice/registers/TfrmRelComprasCliente.h"
#include "backoffice/general/LoyaltyLedger.h"
#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/TextInput.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"

#include <stdexcept>

namespace {

// Surrounding blanks are ignored, but the text must be a real calendar day: "31/02/2024" throws
// just as "abc" does. Callers convert before touching any state, so a throw leaves the earlier
// results in place.
QDate typedDate(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw std::invalid_argument(("'" + text + "' is not a valid date").toStdString());
    return d;
}

// A SUM over no rows comes back as SQL NULL, and a limit may be blank; both become a zero amount
// here, so the balance arithmetic needs no special case.
Money amountOf(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty() ? Money() : Money::fromDb(v); }

// The wait window for the life of the object.
struct Waiting {
    // Tied to scope so that the window also closes when a query throws halfway through a refresh.
    Waiting() { prompts::responder().showWait(QStringLiteral("Aguarde...")); }
    ~Waiting() { prompts::responder().closeWait(); }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
};

// Reads the set's current row. A null days name marks a summary without a delay column, and days
// then stays 0.
TfrmClienteVAREJOTabs::AccountBox box(const RowSet& set, const char* count, const char* amount, const char* days)
{
    TfrmClienteVAREJOTabs::AccountBox b;
    b.count = set.value(QString::fromLatin1(count)).toLongLong();
    b.amount = amountOf(set.value(QString::fromLatin1(amount)));
    if (days)
        b.days = set.value(QString::fromLatin1(days)).toLongLong();
    return b;
}

} // namespace

// The three references are kept, not copied, so their objects must outlive this one.
TfrmClienteVAREJOTabs::TfrmClienteVAREJOTabs(TNucleo& nucleo, Tdmclientes& customers, TfrmClienteVAREJORules& record, QString profile)
    : m_nucleo(nucleo), m_customers(customers), m_record(record), m_profile(std::move(profile))
{
}

QString TfrmClienteVAREJOTabs::PeriodRefusal(const QString& from, const QString& to, int* box)
{
    const QString captions[] = {QStringLiteral("DATA INICIAL DO PERÍODO"), QStringLiteral("DATA FINAL DO PERÍODO")};
    const QString typed[] = {from.trimmed(), to.trimmed()};
    for (int i = 0; i < 2; ++i) {
        // Written before each test, so *box names the failing field on a refusal. When both dates
        // are good it ends as 1; only the empty return text tells success.
        if (box)
            *box = i;
        if (typed[i].isEmpty())
            return QStringLiteral("INFORME A ") + captions[i] + QStringLiteral(" (DIA/MÊS/ANO).");
        if (!QDate::fromString(typed[i], QStringLiteral("dd/MM/yyyy")).isValid())
            return textinput::invalidDateText(captions[i], typed[i]);
    }
    return QString();
}

void TfrmClienteVAREJOTabs::RefreshPurchases(const QString& code, const QString& from, const QString& to, const QString& store)
{
    // Both dates are converted before the wait window opens and before any query runs.
    const QDate a = typedDate(from), b = typedDate(to);
    Waiting wait;
    // The parameters follow the order of the question marks: the period, then the store, with the
    // code appended by readPurchases. An empty store gives "%%", which matches any store code that
    // is not null.
    readPurchases(code, db::inRange(QStringLiteral("n.Dtanfi")) + QStringLiteral(" AND n.Codloj LIKE ? ESCAPE '\\' AND "),
                  db::wholeDays(a, b) + QVariantList{QStringLiteral("%") + store + QStringLiteral("%")});
    RefreshLoyalty(code);
    if (m_nucleo.parametro().GetGeralTabeladePrecosporCliente())
        OpenPrices(code, m_nucleo.parametro().GetIdEstoqueAcabado());
    m_record.ReloadMunicipalities(m_record.field(QStringLiteral("idEstado")).toString());
}

// Runs its own query through the report object, so it does not depend on the rows on screen. The
// heading repeats the period as typed.
report::Document TfrmClienteVAREJOTabs::PurchasesReport(const QString& code, const QString& from, const QString& to, const QString& store,
                                                        const QString& customerName)
{
    const QDate a = typedDate(from), b = typedDate(to);
    TfrmRelComprasCliente report(m_nucleo);
    report.Open(code, a, b, QStringLiteral("%") + store + QStringLiteral("%"));
    return report.Build(from + QStringLiteral(" à ") + to, customerName);
}

void TfrmClienteVAREJOTabs::RefreshAllPurchases(const QString& code)
{
    Waiting wait;
    readPurchases(code, QString(), {});
}

// The filter goes in front of the customer condition, which is why it must end in " AND " or be
// empty, and why the code is the last parameter.
void TfrmClienteVAREJOTabs::readPurchases(const QString& code, const QString& filter, QVariantList params)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    params << code;
    RowSet purchases;
    purchases.rows = db::fetchAll(
        d,
        QStringLiteral("SELECT n.Numnfi, n.Dtanfi, n.Horven, n.Codloj, n.Vlrtab, n.Acrescimo, n.Descon, n.Vlrnfi, n.Status, n.Troca, "
                       "n.TipNatureza, f.Nomabv FROM Notven n LEFT JOIN tbFuncionarios f ON (f.Codfun = n.Codven) "
                       "WHERE coalesce(n.Cancelado, 0) = 0 AND n.Cupom = 1 AND n.Status = 1 AND ")
            + filter + QStringLiteral("n.Codcli LIKE ? ESCAPE '\\' ORDER BY n.Dtanfi, n.Horven, n.Numnfi, n.Codloj"),
        params);
    purchases.first();
    // Assigned only after the fetch has succeeded, so a failed query keeps the previous list.
    m_purchases = purchases;

    const QString sameDay = QStringLiteral("n.Dtanfi = p.Dtanfi");
    // The period and store filter is not applied here: these are the customer's bonus payments on
    // coupons not yet billed, whatever their date. Change is taken off, so 50 paid with 8 returned
    // counts 42. Without the day in the join, a payment with the same number and store from
    // another day would be counted too.
    m_bonusUsed.rows = db::fetchAll(
        d,
        QStringLiteral("SELECT p.Codope, o.Descri, SUM(coalesce(p.Vlrpag, 0) - coalesce(p.Troco, 0)) AS Total FROM Notven3 p "
                       "JOIN Notven n ON (n.Numnfi = p.Numnfi AND n.Codloj = p.Codloj AND ")
            + sameDay
            + QStringLiteral(") JOIN Operac o ON (o.Codope = p.Codope) JOIN Tipcrd t ON (t.CODTIP = o.Codtip) "
                             "WHERE n.Codcli = ? AND n.Cupom = 1 AND coalesce(n.Cancelado, 0) = 0 AND coalesce(n.Faturado, 0) = 0 "
                             "AND t.TipBonus = 1 GROUP BY p.Codope, o.Descri ORDER BY p.Codope"),
        {code});
    m_bonusUsed.first();

    m_bonus = {amountOf(m_record.field(QStringLiteral("VlrBonus"))), amountOf(m_bonusUsed.value(QStringLiteral("Total")))};
    m_agreement = {amountOf(m_record.field(QStringLiteral("Limite"))), AgreementUsed(code)};
    m_storeCredit = {amountOf(m_record.field(QStringLiteral("LimiteCred"))), StoreCreditUsed(code)};
}

// Adds open instalments already on the books to coupon instalments not yet billed. The instalments
// count at face value, unlike in StoreCreditUsed.
Money TfrmClienteVAREJOTabs::AgreementUsed(const QString& code)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const QVariant open = db::scalar(d,
                                     QStringLiteral("SELECT SUM(coalesce(Valor, 0)) FROM tbContas01 WHERE Codcli = ? AND Status = 0 AND Numtit IN "
                                                    "(SELECT c0.Numtit FROM tbContas00 c0 JOIN Operac o ON (o.Codope = c0.Codope) "
                                                    "JOIN Tipcrd t ON (t.CODTIP = o.Codtip) WHERE t.TipConv = 1)"),
                                     {code});
    return amountOf(open) + m_customers.UnbilledCouponInstalments(QStringLiteral("TipConv"), code);
}

// Counts what is still owed on each open instalment: 100 with a 5 discount, 2 interest and 30 paid
// leaves 67. Each column has its own coalesce because one NULL would turn the whole row's sum into
// NULL and drop it from the total.
Money TfrmClienteVAREJOTabs::StoreCreditUsed(const QString& code)
{
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const QVariant open = db::scalar(
        d,
        QStringLiteral("SELECT SUM(coalesce(Valor, 0) - coalesce(Desconto, 0) + (coalesce(TotJuros, 0) + coalesce(Protesto, 0)) "
                       "- (coalesce(Vlrpag, 0) + coalesce(Vlrpag2, 0))) FROM tbContas01 WHERE Codcli = ? AND Status = 0 AND Numtit IN "
                       "(SELECT c0.Numtit FROM tbContas00 c0 JOIN Operac o ON (o.Codope = c0.Codope) "
                       "JOIN Tipcrd t ON (t.CODTIP = o.Codtip) WHERE t.TipCred = 1)"),
        {code});
    return amountOf(open) + m_customers.UnbilledCouponInstalments(QStringLiteral("TipCred"), code);
}

void TfrmClienteVAREJOTabs::RefreshLoyalty(const QString& code) { m_loyaltyBalance = LoyaltyLedger(m_nucleo).Balance(code); }

QString TfrmClienteVAREJOTabs::loyaltyLabel() const { return QStringLiteral("Saldo: ") + m_loyaltyBalance.format(u"##0.00"); }

int TfrmClienteVAREJOTabs::OpenPrices(const QString& code, const QString& store)
{
    m_prices.rows = db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                 QStringLiteral("SELECT * FROM vwPrecoporCliente WHERE Codcli = ? AND Codloj = ? ORDER BY Codlin"), {code, store});
    m_prices.first();
    return m_prices.count();
}

void TfrmClienteVAREJOTabs::RefreshAccount(const QString& code)
{
    Waiting wait;
    m_customers.OpenCustomerAccount(code);
}

// Column names differ between the four sets; the paid one takes its amount from TPago.
TfrmClienteVAREJOTabs::AccountBox TfrmClienteVAREJOTabs::total() const { return box(m_customers.qrContasTotal(), "TParc", "TTitulos", "MaxAtraso"); }
TfrmClienteVAREJOTabs::AccountBox TfrmClienteVAREJOTabs::paid() const { return box(m_customers.qrContasPagas(), "Tparc", "TPago", "MAtraso"); }
TfrmClienteVAREJOTabs::AccountBox TfrmClienteVAREJOTabs::late() const { return box(m_customers.qrContasAtraso(), "Tparc", "TTitulos", "MAtraso"); }
TfrmClienteVAREJOTabs::AccountBox TfrmClienteVAREJOTabs::due() const { return box(m_customers.qrContasVencer(), "Tparc", "TTitulos", nullptr); }

// Payment is tested first, so a paid instalment is green even if its due date has passed. One due
// on the 10th is still black on the 10th and turns red on the 11th; without a valid due date it
// stays black.
TfrmClienteVAREJOTabs::RowColour TfrmClienteVAREJOTabs::colourOf(const QSqlRecord& instalment, const QDate& today)
{
    if (instalment.value(QStringLiteral("stcf")).toInt() != 0)
        return RowColour::Green;
    const QDate due = db::toDate(instalment.value(QStringLiteral("venc")));
    return due.isValid() && today > due ? RowColour::Red : RowColour::Black;
}

bool TfrmClienteVAREJOTabs::InsertLoyaltyEntryAllowed()
{
    if (m_nucleo.conexao().CheckAccessRight(QStringLiteral("WJXClienteInserirCreditoFidelidade"), m_profile, true))
        return true;
    prompts::cancelBox(Prompt::Icon::Warning, blockedInsertText(), Tmsn::defaultCaption());
    return false;
}

int TfrmClienteVAREJOTabs::OpenVehicles(const QString& code)
{
    m_vehicles.rows = db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                   QStringLiteral("SELECT idVeiculo, PlacaVeiculo, idUF, MarcaVeiculo, ModeloVeiculo, PotenciaVeiculo, "
                                                  "CombustivelVeiculo, AroVeiculo FROM tbClienteVeiculo WHERE idCliente = ? ORDER BY PlacaVeiculo"),
                                   {code});
    m_vehicles.first();
    return m_vehicles.count();
}

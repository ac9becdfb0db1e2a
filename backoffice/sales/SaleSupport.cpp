/*
 * Serves the document screens with next numbers, the customer search, the salesperson check and
 * the closing steps of a sale. Input and results of the sale being keyed pass through the shared
 * SaleState, while the search result stays in this object's own row set. The numbering methods
 * read the highest stored value and add one, several of them inside a transaction that first takes
 * a counter's lock, so the order lock, read, commit matters. Payment registration and title
 * generation only gather values from the state and hand them to salepayments, which works on the
 * temporary rows of the terminal and session.
 */
#include "backoffice/sales/SaleSupport.h"
#include "backoffice/general/CurrentSale.h"

#include "backoffice/sales/SalePayments.h"
#include "backoffice/sales/Tdmpedidos.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/stock/StockDocuments.h"
#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/Scrambler.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdmDataAccess.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// the text anywhere, as typed: its % and _ are no wildcards
QString wrapped(const QString& text) { return db::likeContains(text); }

// The highest value of a text column, by size (0 rows: null); its callers
// hold the lock of the counter that numbers the column.
QVariant highestText(QSqlDatabase c, const QString& column, const QString& from, const QVariantList& params = {})
{
    const db::Dialect d = db::Dialect::of(c);
    return db::scalar(c, u"SELECT MAX("_s + d.ciOrder(column) + u") FROM "_s + from, params);
}

} // namespace

// Both references must outlive this object. The password callback gets a default here that a
// caller may replace; it has to stay callable, because ValidateSalesperson invokes it without
// testing for an empty function.
SaleSupport::SaleSupport(TNucleo& nucleo, SaleState& state) : m_nucleo(nucleo), m_state(state)
{
    askSalespersonPassword = &AskSalespersonPassword;
}

// ---------------------------------------------------------------- next numbers

QString SaleSupport::NextFixedWidthNumber(const QString& highest, int width)
{
    // An empty text, letters, zero and negative numbers all fail this parse or the test below and
    // so restart the sequence at 1.
    bool ok = false;
    const qlonglong n = highest.trimmed().toLongLong(&ok);
    // The top is a row of nines, and reaching it wraps: with width 7, "0000041" gives "0000042"
    // and "9999999" gives "0000001". Width may be at most 18, since 19 nines do not fit a 64-bit
    // number and the parse would yield 0, which makes each result 1.
    const qlonglong top = QString(width, u'9').toLongLong();
    if (!ok || n <= 0 || n >= top)
        return QString::number(1).rightJustified(width, u'0');
    return QString::number(n + 1).rightJustified(width, u'0');
}

int SaleSupport::NextOrderItemNumber(const QString& order)
{
    return Tdmpedidos::NextOrderItem(m_nucleo.conexao().GetAdoConnection(), order);
}

int SaleSupport::NextSaleItemNumber(const QString& document, const QDateTime& date, const QString& store, int status)
{
    // a failure is the caller's: an item number is never made up
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(c);
    // under the lock of the document's counter ("Iteven", ...), which the
    // caller's transaction holds until its line is written
    counters::lock(c, u"Iteven"_s, counters::documentLinesKey(status, store, document, date.date()));
    // MaxDocumentItem answers 0 for a document without lines, so the first item is 1. The status
    // is part of the key: documents of different kinds with the same number count separately.
    const int next = Tdmpedidos(m_nucleo).MaxDocumentItem(document, store, date, status) + 1;
    t.commit();
    return next;
}


QString SaleSupport::NextManifestNumber(const QString& company)
{
    return manifests::NextNumber(m_nucleo, company);
}

// Takes no lock itself. Tdmpedidos::AppendManifestLine counts again under its lock and returns the
// number the line really got, so treat this one as a preview when the line is written through
// there.
int SaleSupport::NextManifestItemNumber(const QString& manifest, const QDateTime& date, const QString& company)
{
    return Tdmpedidos(m_nucleo).MaxManifestItem(manifest, date, company) + 1;
}

int SaleSupport::NextProductionOrderItemNumber(const QString& order)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(c);
    // under the lock of the counter ("tbPCP02", order) the production orders take
    counters::lock(c, u"tbPCP02"_s, order);
    // Without coalesce an order with no items would give null; with it the count starts from 0 and
    // the first item is 1.
    const int next = db::scalar(c, u"SELECT coalesce(MAX(NumIte), 0) FROM tbPCP02 WHERE Numpcp = ?"_s, {order}).toInt() + 1;
    t.commit();
    return next;
}

QString SaleSupport::NextCompanyDocumentNumber(const QString&)
{
    // the company is named but does not filter: the orders share one sequence.
    // Read under the lock of the counter "tbPCP01" the production orders'
    // numbering takes; nothing is kept (the number is written by that numbering)
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(c);
    counters::lock(c, u"tbPCP01"_s);
    // The maximum is read before t is destroyed, so still under the lock. There is no commit
    // because nothing was written.
    return NextFixedWidthNumber(highestText(c, u"Numpcp"_s, u"tbPCP01"_s).toString(), 7);
}

QString SaleSupport::NextDocumentNumberOfYear(int status, const QString& store)
{
    // read under the lock of the document counter ("Notven", kind|store) the
    // documents' numbering takes; nothing is kept
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    db::Transaction t(c);
    counters::lock(c, u"Notven"_s, QString::number(status) + u'|' + store);
    Tdmpedidos orders(m_nucleo);
    // Numbers are compared within one year only, and that year is the one of the newest document,
    // not today's. If an earlier year ended at "000950" and the latest stands at "000012", the
    // result is "000013".
    const int year = orders.LatestDocumentYear(status, store);
    if (year == 0)
        return u"000001"_s;
    return NextFixedWidthNumber(orders.MaxDocumentNumber(status, store, year), 6);
}

// ---------------------------------------------------------------- customers

int SaleSupport::SearchCustomers(const QString& mode, const QString& text1, const QString& text2, const QString& text3,
                                 const QString& taxId, const QString& codePattern)
{
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect d = db::Dialect::of(c);
    const bool vehicles = mode == u"V"_s;
    // Vehicle mode returns plate and make under the names Codmat and Empresa, so a reader of the
    // rows finds the same columns in all modes. The credit limit reads 0 when Tipass is 0, and the
    // bonus reads 0 when Carteira is 0, whatever the table holds.
    QString sql =
        u"SELECT C.Nomcli, C.Codcli, C.Diaanv, C.MesAnv, C.AnoAnv, "_s
        + (vehicles ? u"V.PlacaVeiculo AS Codmat"_s : u"C.Codmat"_s)
        + u", C.End1, C.fon1, C.fon2, C.Fax, C.Cep1, "
          "CASE WHEN C.Tipass = 0 THEN 0 ELSE C.Limite END AS Limite, C.Dtacad, "
          "CASE WHEN C.Carteira = 0 THEN 0 ELSE C.VlrBonus END AS VlrBonus, "
          "C.Codfunc, C.Baidados, C.Ref1, C.Fon1 AS Fones, C.VlrCompras, E.PedAutorizacao, C.Codass, "_s
        + (vehicles ? u"V.MarcaVeiculo AS Empresa"_s : u"E.Nomcli AS Empresa"_s)
        + u", E.DescAuto, E.Desconto, C.Inativo, E.Inativo AS InativoD, "
          "C.PrazoCred, C.ParcCred, C.DescCred, E.Dtafec, E.Dtaven, "
          "C.ReceberCarta, C.ReceberFone, C.ReceberEmail, C.ReceberSMS, E.AposEnt, E.AposFec, "
          "C.NumeroCartao1, C.ValidadeCartao1, C.NumeroCartao2, C.ValidadeCartao2, C.NumeroCartao3, C.ValidadeCartao3, "
          "M.SiglaUF AS SiglaEstado, C.InfAdicional1, C.InfAdicional2, C.InfAdicional3, C.IdPais, C.IdCidade, "
          "C.IdEstado AS codestado, P.pais, M.NomeMunic AS Cidade, C.CGC, C.IE1, C.CPF, C.RG, C.LimiteCred, C.EMAIL, "
          "C.FecConvQuinz "
          "FROM Clientes C "
          "LEFT OUTER JOIN tbPais P ON (P.idPais = C.idPais) "
          "LEFT OUTER JOIN tbMunicipio M ON (M.UF = C.idEstado AND M.Munic = C.idCidade) "
          "LEFT OUTER JOIN Clientes E ON (C.Codass = E.Codcli) "_s;
    // This join yields one row per vehicle, so a customer with two matching vehicles appears
    // twice.
    if (vehicles)
        sql += u"LEFT OUTER JOIN tbClienteVeiculo V ON (C.Codcli = V.idCliente) "_s;
    QVariantList params;
    const auto like = [&](const QString& column, const QString& text, bool orNull) {
        // the customer's name through its text index
        if (column == u"C.Nomcli" && !orNull)
            return d.textLike(u"Clientes"_s, u"C"_s, u"Nomcli"_s, wrapped(text), params);
        // Each call appends its parameter as a side effect, so a test that is built must also be
        // used, and in the order it was built. LIKE is not true for NULL even with an empty text;
        // orNull adds the IS NULL branch so that a field left blank does not hide customers
        // lacking that value.
        params << wrapped(text);
        const QString test = d.ciLike(column, u"?"_s);
        return orNull && text.isEmpty() ? u"("_s + test + u" OR "_s + column + u" IS NULL)"_s : test;
    };
    // E is the company the customer is attached to through Codass. Without one the left join gives
    // NULL, and the IS NULL test keeps such customers in the list.
    const QString active = u"(C.Inativo = 0 AND (E.Inativo = 0 OR E.Inativo IS NULL))"_s;
    // The exact code skips all other tests, including tax id, code pattern and the active
    // condition, so an inactive customer is still found this way.
    if (mode == u"C"_s) {
        sql += u"WHERE C.Codcli = ?"_s;
        params << text1;
    } else {
        // the parameters go in the order of the tests, so each is built in turn
        QStringList tests;
        if (mode == u"F"_s) {
            const bool noPhone = text1.isEmpty();
            tests << like(u"C.Fon1"_s, text1, noPhone);
            tests << like(u"C.Fon2"_s, text1, noPhone);
            tests << like(u"C.Fax"_s, text1, noPhone);
            // One text is looked for in three phone columns. The parentheses keep the OR together
            // once the other tests are joined to it by AND.
            const QString phones = u"("_s + tests.join(u" OR "_s) + u')';
            tests.clear();
            tests << phones;
            tests << like(u"C.Nomcli"_s, text2, false);
            tests << like(u"C.End1"_s, text3, true);
            tests << active;
        } else if (mode == u"M"_s) {
            tests << u"(C.Tipass = 1)"_s;
            tests << like(u"C.Codmat"_s, text1, true);
            tests << like(u"C.Nomcli"_s, text2, false);
            // With orNull false, a customer without an agreement company drops out even when the
            // company text is empty.
            tests << like(u"E.Nomcli"_s, text3, false);
            tests << active;
        } else if (vehicles) {
            // The plate test also removes customers without a vehicle, whose plate is NULL after
            // the left join. This mode does not add the active condition.
            tests << like(u"V.PlacaVeiculo"_s, text1, false);
            tests << like(u"C.Nomcli"_s, text2, false);
            tests << like(u"V.MarcaVeiculo || ' ' || V.ModeloVeiculo"_s, text3, false);
        } else {
            // Stops before any query runs, so a mistyped mode cannot turn into an unfiltered list
            // of customers.
            throw std::invalid_argument(("modo de pesquisa desconhecido: " + mode).toStdString());
        }
        sql += u"WHERE "_s + tests.join(u" AND "_s);
        // The length alone picks the column: 14 characters are compared with CGC, 11 with CPF, and
        // any other length, empty included, adds no condition.
        if (taxId.size() == 14) {
            sql += u" AND C.CGC = ?"_s;
            params << taxId;
        } else if (taxId.size() == 11) {
            sql += u" AND C.CPF = ?"_s;
            params << taxId;
        }
        sql += u" AND "_s + d.like(u"C.Codcli"_s, u"?"_s);
        params << wrapped(codePattern);
    }
    sql += u" ORDER BY "_s + d.ciOrder(u"C.Nomcli"_s);
    prompts::responder().showWait(QString());
    // The wait message is closed on both paths. When the query throws, the assignment does not
    // happen and the rows of the previous search remain.
    try {
        m_customers.rows = db::fetchAll(c, sql, params);
    } catch (...) {
        prompts::responder().closeWait();
        throw;
    }
    prompts::responder().closeWait();
    m_customers.first();
    return m_customers.count();
}

Money SaleSupport::GetCustomerSaleRate(const QString& customer, const QString& operation)
{
    // The leading :: selects the free function; without it this method would call itself without
    // end.
    return ::GetCustomerSaleRate(customer, operation);
}

// ---------------------------------------------------------------- salesperson

QString SaleSupport::UnknownSalespersonText()
{
    return u"Vendedor Não Cadastrado. Você precisa informar um Código de Vendedor Correto antes de Registrar qualquer item."_s;
}

QString SaleSupport::InactiveSalespersonText()
{
    return u"Vendedor Não Cadastrado ou Inativo. Você precisa informar um Código de Vendedor Correto."_s;
}

QString SaleSupport::AccessDeniedText()
{
    return SalespersonAccessDeniedText();
}

bool SaleSupport::ValidateSalesperson(const QString& code)
{
    // Code and name are cleared first, so each refusal below leaves the sale without a
    // salesperson. salespersonChosen is not reset here, only set on success.
    m_state.salespersonCode.clear();
    m_state.salespersonName.clear();
    bool ok = false;
    const int number = code.trimmed().toInt(&ok);
    if (!ok)
        return false;
    const bool edition = m_state.editionSalespersonCheck;
    // Stored codes are looked up with five digits, so longer input cannot match. The length is
    // that of the text as typed, blanks included.
    if (code.size() >= 6) {
        if (!edition)
            prompts::warning(UnknownSalespersonText());
        return false;
    }
    std::optional<QSqlRecord> row;
    bool granted = false;
    try {
        // The number is padded to the stored form, so "12" looks for "00012". Employees whose
        // position starts with INATIVO are left out, which makes an inactive code look the same as
        // an unknown one.
        row = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                           u"SELECT Codfun, Nomabv FROM tbFuncionarios WHERE Codfun = ? "
                           "AND (Codcar NOT IN (SELECT Codcar FROM cCargo WHERE DESCAR LIKE 'INATIVO%'))"_s,
                           {QString::number(number).rightJustified(5, u'0')});
        if (row) {
            if (m_state.askSalespersonPassword) {
                const QString employee = row->value(u"Codfun"_s).toString();
                granted = askSalespersonPassword(
                    [&](const QString& typed) { return SalespersonPasswordMatches(m_nucleo, employee, typed); });
            } else {
                granted = true;
            }
            // The outcome is also left in the login session, a refusal included. With no employee
            // found the flag keeps its former value.
            login::session().accessGranted = granted;
        }
    } catch (const std::exception&) {
        // A failed query or password check ends as a refusal without a message.
        return false;
    }
    if (!row) {
        if (edition)
            prompts::info(EditionUnknownSalespersonText());
        else
            prompts::warning(InactiveSalespersonText());
        return false;
    }
    if (!granted && edition)
        return false;
    if (!granted) {
        Prompt p;
        p.icon = Prompt::Icon::Warning;
        p.buttons = Prompt::Buttons::Cancel;
        p.text = AccessDeniedText();
        prompts::ask(p);
        return false;
    }
    m_state.salespersonCode = row->value(u"Codfun"_s).toString();
    m_state.salespersonName = row->value(u"Nomabv"_s).toString();
    m_state.salespersonChosen = true;
    return true;
}

// ---------------------------------------------------------------- the sale being keyed

bool SaleSupport::SetSaleDiscountAndSurcharge(bool automatic, const QString& kind, Money discount, Money surcharge,
                                              Money total)
{
    login::session().accessGranted = true;
    if (automatic) {
        const std::optional<QSqlRecord> agreement = db::fetchOne(
            m_nucleo.conexao().GetAdoConnection(),
            u"SELECT E.DescAuto, E.Desconto FROM Clientes C INNER JOIN Clientes E ON (C.Codass = E.Codcli) WHERE C.Codcli = ?"_s,
            {m_state.customerCode});
        // The agreement's discount is a percentage of the state's saleAmount, not of the total
        // argument: 5 on 200.00 gives 10.00. The surcharge is then taken as an amount whatever the
        // kind, and maximumDiscount stays as it was. With no agreement company, or DescAuto at 0,
        // the manual rules below apply.
        if (agreement && agreement->value(0).toDouble() != 0) {
            m_state.discount = m_state.saleAmount.percent(Money::fromDb(agreement->value(1))).round2();
            m_state.surcharge = surcharge;
            return true;
        }
    }
    // Only records the ceiling and does not cut the discount to it. A total of 150.00 with a limit
    // of 10 gives 15.00; a zero or negative total gives 0.
    m_state.maximumDiscount = total > Money() ? total.percent(login::session().discountLimit).round2() : Money();
    // Kind "P" means both values are percentages of the total; with any other kind they are
    // amounts and are stored unrounded.
    if (kind == u"P"_s) {
        m_state.discount = total.percent(discount).round2();
        m_state.surcharge = total.percent(surcharge).round2();
    } else {
        m_state.discount = discount;
        m_state.surcharge = surcharge;
    }
    return true;
}

QString SaleSupport::GetTemporaryPaymentsTotal()
{
    const Money total = TdtmVenda(m_nucleo).SumTemporaryPayments(m_state.terminal, m_state.sessionId);
    m_state.paymentsTotalText = total.format(u"##0.00");
    return m_state.paymentsTotalText;
}

QString SaleSupport::EmptyPaymentsText() { return salepayments::EmptyPaymentsText(); }

bool SaleSupport::RegisterSalePayments(const QString& document, const QDateTime& date, const QString& store, bool force)
{
    TdtmVenda sales(m_nucleo);
    salepayments::Registration r;
    r.terminal = m_state.terminal;
    r.session = m_state.sessionId;
    r.system = login::session().systemName;
    r.user = m_nucleo.GetUserName();
    r.change = m_state.change;
    r.noPaymentLines = m_state.noPaymentLines;
    r.customer = m_state.customerCode;
    // The bonus debit names the number of the sale being keyed, which can differ from the document
    // whose lines are written.
    r.bonusDocument = m_state.saleDocumentNumber;
    return salepayments::RegisterSalePayments(m_nucleo, sales, r, document, date, store, force);
}

bool SaleSupport::GenerateSaleTitles(const QString& document, const QDateTime& date, const QString& store, int mode)
{
    TdtmVenda sales(m_nucleo);
    return salepayments::GenerateSaleTitles(m_nucleo, sales, m_state.terminal, m_state.sessionId, document, date, store, mode);
}

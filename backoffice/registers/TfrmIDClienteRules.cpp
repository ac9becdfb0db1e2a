/*
 * Searches customers by code, phone, registration or plate and copies the chosen one into the
 * current sale. A choice runs from ChooseCustomer through SelectCustomerForSale to
 * AutorizaVendaparaCliente, which settles the limits before the remaining fields are copied. These
 * steps share m_search: the selection searches again by code, and later reads take its current
 * row. Results go to currentSale(), while the window is reached through hooks that may be unset;
 * an unset requestAccess counts as a refusal.
 */
#include "backoffice/registers/TfrmIDClienteRules.h"

#include "backoffice/registers/Tdmclientes.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "backoffice/general/TillShifts.h"

using namespace Qt::StringLiterals;

namespace {

// The supervisor authorisation of a sale above the customer's limits.
constexpr int kAuthorisationMode = 2;
// Sent with the mode above for both rights asked here: registering a customer and selling above
// the limit.
constexpr int kAuthorisationLevel = 6;

// Null, zero and text that is no number give false; 1 or "1" gives true.
bool flag(const QVariant& v)
{
    return !v.isNull() && v.toDouble() != 0;
}

// Anything but a whole number gives 0: " 15 " is 15, while "" and "15.0" are 0. A due day of 0
// makes no valid date, which sends firstDueDate to its fallback.
int number(const QVariant& v)
{
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString amount(const Money& m)
{
    return m.format(u"####0.00");
}

} // namespace

// The day is fixed here, so the due date, the overdue debt and the birthday of one selection agree
// even if midnight passes.
TfrmIDClienteRules::TfrmIDClienteRules(TNucleo& nucleo, Tdmclientes& customers)
    : programProfile(login::session().systemName), today(QDate::currentDate()), m_nucleo(nucleo), m_customers(customers)
{
}

const QString& TfrmIDClienteRules::limitRightKey()
{
    static const QString key = u"GeralVendaAcimadoLimite"_s;
    return key;
}

// ---- the window

TfrmIDClienteRules::ModeTexts TfrmIDClienteRules::modeTexts(int mode)
{
    // The fourth text is a kind letter that SearchCustomers accepts. Any mode other than 1 or 2
    // gets F, the phone search.
    switch (mode) {
    case 1: return {u"CLIENTES CONVENIADOS"_s, u"MATRÍCULA"_s, u"EMPRESA"_s, u"M"_s};
    case 2: return {u"VEÍCULOS CADASTRADOS"_s, u"PLACA"_s, u"MARCA"_s, u"V"_s};
    default: return {u"CLIENTES CADASTRADOS"_s, u"FONE"_s, u"EMPRESA"_s, u"F"_s};
    }
}

// With the parameter off no one is asked. With it on, the hook must exist and grant the right,
// otherwise the refusal is shown.
bool TfrmIDClienteRules::MayRegisterCustomers()
{
    const bool granted = !m_nucleo.parametro().GetGeralPedirSenhaCadastrarCliente()
        || (hooks.requestAccess && hooks.requestAccess(kAuthorisationMode, kAuthorisationLevel, u"GeralClienteCadastrar"_s));
    if (!granted)
        prompts::cancelBox(Prompt::Icon::Warning, u"DIREITO DE ACESSO NEGADO"_s);
    return granted;
}

QString TfrmIDClienteRules::resellerRefusalText()
{
    return u"CLIENTE COMO REVENDEDOR!!!\n\nO CLIENTE INFORMADO AO SISTEMA FOI ESCOLHIDO COMO REVENDEDOR\n\n"
           u"POR ESTE MOTIVO O SISTEMA AUTOMATICAMENTE BLOQUEOU A ESCOLHA DESTE CLIENTE.\n"
           u"EM CASO DE DÚVIDA CONTATE A ADMINISTRAÇÃO."_s;
}

// Each choice starts with all three flags false. A refused reseller leaves them so, a denied
// authorisation leaves CustomerLookedUp alone set, and a completed choice has CustomerChosen set
// as well.
void TfrmIDClienteRules::clearChoiceFlags()
{
    CurrentSale& s = currentSale();
    s.CustomerSelectionCancelled = s.CustomerLookedUp = s.CustomerChosen = false;
}

// A row outside the result leaves the current row where it was.
bool TfrmIDClienteRules::MoveSearch(int row)
{
    if (row < 0 || row >= m_search.count())
        return false;
    m_search.current = row;
    return true;
}

void TfrmIDClienteRules::ChooseCurrentRow()
{
    clearChoiceFlags();
    // The code is taken out as text before the call, because the selection searches again and
    // replaces the rows of m_search.
    if (m_search.row())
        ChooseCustomer(m_search.value(u"Codcli"_s).toString());
}

void TfrmIDClienteRules::ChooseCustomer(const QString& code)
{
    clearChoiceFlags();
    // The reseller of a sale may not also be its customer. The test for an empty code keeps a sale
    // without a reseller from refusing a blank customer code on that ground.
    if (!currentSale().SaleResellerCode.isEmpty() && code == currentSale().SaleResellerCode) {
        prompts::cancelBox(Prompt::Icon::Warning, resellerRefusalText());
        return;
    }
    SelectCustomerForSale(code);
}

// Empties code and name of both the sale's customer and the payer. Other customer fields keep
// their values, so CustomerSelectionCancelled is what marks the outcome.
void TfrmIDClienteRules::CancelChoice()
{
    clearChoiceFlags();
    CurrentSale& s = currentSale();
    s.CustomerSelectionCancelled = true;
    s.SaleCustomerCode.clear();
    s.SaleCustomerName.clear();
    s.PayerCustomer.code.clear();
    s.PayerCustomer.name.clear();
}

// ---- search

int TfrmIDClienteRules::SearchCustomers(const QString& kind, const QString& first, const QString& name,
                                        const QString& document, const QString& code, const QString& third)
{
    // The wait notice is closed by the destructor of closeWait, so it also goes away when the
    // query or the unknown kind throws.
    prompts::responder().showWait(u"Aguarde, pesquisando..."_s);
    struct CloseWait {
        ~CloseWait() { prompts::responder().closeWait(); }
    } closeWait;
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    const db::Dialect x = db::Dialect::of(d);
    QString select = Tdmclientes::customerSearchSelect();
    // Conditions and parameters grow together: each question mark added to where needs its value
    // appended to params in the same order.
    QStringList where;
    QVariantList params;
    // each text anywhere, as typed: its % and _ are no wildcards; the name
    // through the customers' text index
    const auto like = [&](const QString& column, const QString& text) {
        // textLike receives params itself and adds its own values, hence the early return before
        // the common append.
        if (column == u"C.Nomcli") {
            where << x.textLike(u"Clientes"_s, u"C"_s, u"Nomcli"_s, db::likeContains(text), params);
            return;
        }
        where << x.ciLike(column, u"?"_s);
        params << db::likeContains(text);
    };
    // LIKE is not true for a NULL column, so an empty filter would hide customers without a value
    // there; the IS NULL branch lets them in. Both branches hold one placeholder, so one value is
    // appended either way.
    const auto likeOrEmpty = [&](const QString& column, const QString& text) {
        if (text.isEmpty())
            where << u"("_s + column + u" IS NULL OR "_s + x.ciLike(column, u"?"_s) + u")"_s;
        else
            where << x.ciLike(column, u"?"_s);
        params << db::likeContains(text);
    };
    const QString upperKind = kind.trimmed().toUpper();
    // An exact match on the code that ignores the other filters and adds no condition on Inativo.
    // The selection and the credit check use this kind.
    if (upperKind == u"C") {
        where << u"C.Codcli = ?"_s;
        params << code;
    } else if (upperKind == u"F" || upperKind == u"M" || upperKind == u"V") {
        if (upperKind == u"F") {
            const QString phones = x.like(u"C.Fon1"_s, u"?"_s) + u" OR "_s + x.like(u"C.Fon2"_s, u"?"_s) + u" OR "_s + x.like(u"C.Fax"_s, u"?"_s);
            // With no phone typed, a customer whose three phone columns are all NULL must still be
            // found.
            if (first.isEmpty())
                where << u"((C.Fon1 IS NULL AND C.Fon2 IS NULL AND C.Fax IS NULL) OR "_s + phones + u")"_s;
            else
                where << u"("_s + phones + u")"_s;
            const QString p = db::likeContains(first);
            // One value for each of the three phone columns.
            params << p << p << p;
            like(u"C.Nomcli"_s, name);
            likeOrEmpty(u"C.End1"_s, third);
            where << u"coalesce(C.Inativo, 0) = 0"_s << u"coalesce(E.Inativo, 0) = 0"_s;
        } else if (upperKind == u"M") {
            where << u"C.Tipass = 1"_s;
            likeOrEmpty(u"C.Codmat"_s, first);
            like(u"C.Nomcli"_s, name);
            // A customer without a company has a NULL name here; coalesce makes it an empty text,
            // which an empty filter still matches.
            like(u"coalesce(E.Nomcli, '')"_s, third);
            where << u"coalesce(C.Inativo, 0) = 0"_s << u"coalesce(E.Inativo, 0) = 0"_s;
        } else {
            // The aliases stay the same, so callers read plate and vehicle make as Codmat and
            // Empresa. The replacement depends on the exact spelling in customerSearchSelect: if
            // that changes, it silently does nothing.
            select.replace(u"C.Codmat,"_s, u"V.PlacaVeiculo AS Codmat,"_s);
            select.replace(u"E.Nomcli AS Empresa"_s, u"V.MarcaVeiculo AS Empresa"_s);
            // Appended to the end of the select, which must therefore end in its FROM part. The
            // join yields a row per vehicle, so a customer with two matching plates is listed
            // twice.
            select += u" INNER JOIN tbClienteVeiculo V ON (V.idCliente = C.Codcli)"_s;
            like(u"V.PlacaVeiculo"_s, first);
            like(u"C.Nomcli"_s, name);
            // Make and model are searched as one text, so "FIAT U" finds make FIAT with model UNO.
            like(u"coalesce(V.MarcaVeiculo, '') || ' ' || coalesce(V.ModeloVeiculo, '')"_s, third);
        }
        where << x.like(u"C.Codcli"_s, u"?"_s);
        params << db::likeContains(code);
        // The document filters when it has full length: 14 characters are compared with CGC, 11
        // with CPF, while 12 add no condition.
        if (document.size() == 14) {
            where << u"C.CGC = ?"_s;
            params << document;
        } else if (document.size() == 11) {
            where << u"C.CPF = ?"_s;
            params << document;
        }
    } else {
        throw std::invalid_argument("unknown customer search kind: " + kind.toStdString());
    }
    m_search.rows = db::fetchAll(d, select + u" WHERE "_s + where.join(u" AND "_s) + u" ORDER BY "_s + x.ciOrder(u"C.Nomcli"_s),
                                 params);
    // Callers read values without naming a row, so the first one is made current here.
    m_search.first();
    return m_search.count();
}

// ---- the first due date

QString TfrmIDClienteRules::FirstAgreementDueDate(const QDate& today, int closingDay, int dueDay, bool afterClosing,
                                                 bool afterDelivery)
{
    int month = today.month();
    int year = today.year();
    // A closing day already past moves the purchase to the next month; on the closing day itself
    // it still counts for this one.
    if (closingDay < today.day())
        ++month;
    if (afterClosing)
        ++month;
    if (afterDelivery)
        ++month;
    // On 20/11/2024 with closing day 15, due day 10 and afterClosing set, the month goes from 11
    // to 13, which becomes January 2025 and gives 10/01/2025.
    while (month > 12) {
        month -= 12;
        ++year;
    }
    // A due day the month lacks, such as 31 in April, or 0, gives an empty text, and firstDueDate
    // then falls back.
    if (!QDate::isValid(year, month, dueDay))
        return QString();
    return QDate(year, month, dueDay).toString(u"dd/MM/yyyy"_s);
}

// Works on the current row of m_search, so the customer must have been searched before.
QString TfrmIDClienteRules::firstDueDate()
{
    const QString date = FirstAgreementDueDate(today, number(m_search.value(u"Dtafec"_s)), number(m_search.value(u"Dtaven"_s)),
                                               flag(m_search.value(u"AposFec"_s)), flag(m_search.value(u"AposEnt"_s)));
    if (!date.isEmpty())
        return date;
    // the opening day of this till's open shift, else today
    Tparametro& p = m_nucleo.parametro();
    QString opened;
    tillshifts::OpenShiftField(m_nucleo, 2, u"00"_s + p.GetIdEstoqueAcabado(), p.GetCaixa(), opened);
    // The text itself is tested: if it was left empty or holds no date, today is used.
    if (QDate::fromString(opened, u"dd/MM/yyyy"_s).isValid())
        return opened;
    return today.toString(u"dd/MM/yyyy"_s);
}

// ---- the credit check

QString TfrmIDClienteRules::OverdueWarningText(const Money& overdue)
{
    return u"RECEBIMENTOS EM ATRASO !!!\n\nO CLIENTE INFORMADO AO SISTEMA POSSUI R$ "_s + overdue.format(u"###,###,##0.00")
        + u" EM ATRASO\n\nPOR ESTE MOTIVO O SISTEMA AUTOMATICAMENTE BLOQUEOU O LIMITE DO MESMO.\n"
          u"EM CASO DE DÚVIDA CONTATE A ADMINISTRAÇÃO."_s;
}

// Sets the bonus value and balance; the limits are set by the caller. It runs before the overdue
// check, so the bonus is filled for a blocked customer too.
void TfrmIDClienteRules::setBonusAndLimits()
{
    CurrentSale& s = currentSale();
    const QString code = m_search.value(u"Codcli"_s).toString();
    s.CustomerBonusValue = Money::fromDb(m_search.value(u"VlrBonus"_s));
    s.CustomerBonusBalance = m_customers.GetBonusBalance(code);
}

// Returns whether the sale may go on and fills the sale's due date, bonus and limits. It searches
// by code itself, so m_search holds this customer afterwards.
bool TfrmIDClienteRules::AutorizaVendaparaCliente(const QString& customerCode)
{
    SearchCustomers(u"C"_s, {}, {}, {}, customerCode, {});
    CurrentSale& s = currentSale();
    s.FirstDueDate = firstDueDate();
    const QString code = m_search.value(u"Codcli"_s).toString();
    const Money overdue = m_customers.GetOverdueDebt(code, today);
    setBonusAndLimits();
    if (overdue > Money()) {
        prompts::cancelBox(Prompt::Icon::Warning, OverdueWarningText(overdue));
        // Cleared before the supervisor is asked, so a granted request lets the sale go on but
        // leaves the customer no credit.
        s.AgreementLimit = s.AgreementAvailable = s.StoreCreditLimit = s.StoreCreditAvailable = Money();
        return hooks.requestAccess && hooks.requestAccess(kAuthorisationMode, kAuthorisationLevel, limitRightKey());
    }
    s.AgreementLimit = Money::fromDb(m_search.value(u"Limite"_s));
    // A limit of 500.00 with 120.00 still open leaves 380.00. A debt above the limit is not held
    // at zero here.
    s.AgreementAvailable = s.AgreementLimit - m_customers.GetOpenAgreementDebt(code);
    s.StoreCreditLimit = Money::fromDb(m_search.value(u"LimiteCred"_s));
    s.StoreCreditAvailable = s.StoreCreditLimit - m_customers.GetOpenStoreCreditDebt(code);
    return true;
}

// ---- the choice

bool TfrmIDClienteRules::positionNature(RowSet& natures) const
{
    const SaleWorkRecord& w = currentSale().WorkRecord;
    // A work record marked ORC carries no CFOP of its own, so the checkout's is used.
    const QString cfop = w.natureza == u"ORC" ? m_nucleo.parametro().GetCheckoutCFOP() : w.natureza;
    for (int i = 0; i < natures.count(); ++i)
        if (natures.rows[i].value(u"CFOP"_s).toString() == cfop) {
            natures.current = i;
            return true;
        }
    // No current row means no TRANSFERENCIA flag to read, so cutForTransfer keeps the code whole.
    natures.current = -1;
    return false;
}

// For a transfer nature the third and fourth characters are kept: "001234" becomes "12".
QString TfrmIDClienteRules::cutForTransfer(const QString& code, const RowSet& natures) const
{
    return flag(natures.value(u"TRANSFERENCIA"_s)) ? code.mid(2, 2) : code;
}

// The CNPJ goes first and the CPF is used when it is blank; the result is empty when both are.
QString TfrmIDClienteRules::document() const
{
    const QString cnpj = m_search.value(u"CGC"_s).toString().trimmed();
    return cnpj.isEmpty() ? m_search.value(u"CPF"_s).toString().trimmed() : cnpj;
}

// Reads the amounts AutorizaVendaparaCliente left in the sale, so it has to run after it.
void TfrmIDClienteRules::showAmounts()
{
    const CurrentSale& s = currentSale();
    if (hooks.setAmounts)
        hooks.setAmounts(amount(s.AgreementAvailable), amount(s.CustomerBonusBalance), amount(s.StoreCreditAvailable));
}

void TfrmIDClienteRules::birthday()
{
    const int day = number(m_search.value(u"Diaanv"_s)), month = number(m_search.value(u"MesAnv"_s));
    // The month alone is compared, so a customer born on 5 March is announced throughout March, as
    // "05/03". A missing month is 0 and matches none.
    if (month == today.month() && hooks.birthdayNotice)
        hooks.birthdayNotice(m_search.value(u"Nomcli"_s).toString(),
                             QStringLiteral("%1/%2").arg(day, 2, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0')));
}

void TfrmIDClienteRules::SelectCustomerForSale(const QString& customerCode)
{
    CurrentSale& s = currentSale();
    const int found = SearchCustomers(u"C"_s, {}, {}, {}, customerCode, {});
    s.TodayParts = {today.day(), today.month(), today.year()};
    // Set before the early returns, so a selection given up later still shows as looked up but not
    // chosen.
    s.CustomerLookedUp = true;

    // Not asked for a payer or for a code that was not found. A false answer ends the selection.
    if (!s.IdentifyingPayer && found > 0 && s.CorrectCustomerAtIdentification && hooks.quickRegister
        && !hooks.quickRegister(customerCode))
        return;
    // Searches again, so data changed during quickRegister is read afresh from here on.
    if (!AutorizaVendaparaCliente(customerCode))
        return;

    // Reads the current row of m_search at each call, so no step below may search again before the
    // last use of v.
    const auto v = [this](const QString& column) { return m_search.value(column); };
    const QString code = v(u"Codcli"_s).toString();
    const QString phones = v(u"Fon1"_s).toString() + u"/"_s + v(u"Fon2"_s).toString() + u"/"_s + v(u"Fax"_s).toString();

    RowSet natures;
    natures.rows = db::fetchAll(m_nucleo.conexao().GetAdoConnection(), u"select * from natureza order by "_s
                                                       + db::Dialect::of(m_nucleo.conexao().GetAdoConnection()).ciOrder(u"natureza"_s));
    natures.first();
    const bool attendance = programProfile == u"ATENDIMENTO" || programProfile == u"TACTIVO";

    if (!s.IdentifyingPayer) {
        // positionNature also moves natures. When it finds nothing in attendance mode it leaves no
        // current row, the work record is untouched and the code is not cut.
        if (attendance && positionNature(natures)) {
            SaleWorkRecord& w = s.WorkRecord;
            w.seTransferencia = flag(natures.value(u"TRANSFERENCIA"_s));
            w.idCliente = cutForTransfer(code, natures);
            w.escolheuCliente = true;
            w.natureza = natures.value(u"CFOP"_s).toString();
            w.nomNatureza = natures.value(u"NATUREZA"_s).toString();
            w.tipoNatureza = natures.value(u"TIPO"_s).toString();
            w.emitirNF = flag(natures.value(u"EMITIRNF"_s));
            w.baixaEstoq = flag(natures.value(u"BAIXAESTOQ"_s));
        } else if (!attendance) {
            // not positioned: the sale's own nature is not known here, so the
            // code is kept whole
            natures.current = -1;
        }
    } else {
        // Positioned so that the code below is cut by the same rule; the work record is left alone
        // for a payer.
        positionNature(natures);
    }

    // Must follow the branches above, since they decide which nature, if any, is current.
    s.SaleCustomerCode = cutForTransfer(code, natures);
    s.SaleCustomerName = v(u"Nomcli"_s).toString();
    s.SaleCustomerState = v(u"SiglaEstado"_s).toString();
    s.SaleCustomerCity = v(u"Cidade"_s).toString();
    s.SaleCustomerSince = db::toDateTime(v(u"Dtacad"_s));
    if (hooks.setCustomerLabel)
        hooks.setCustomerLabel(s.SaleCustomerName);
    s.SaleCustomerAddress = v(u"End1"_s).toString();
    s.SaleCustomerDistrict = v(u"BaiDados"_s).toString();
    s.SaleCustomerReference = v(u"Ref1"_s).toString();
    s.SaleCustomerPhones = phones;
    s.SaleCustomerCompany = v(u"Empresa"_s).toString();
    s.SaleCustomerRegistration = v(u"Codmat"_s).toString();

    const QString doc = document();
    if (!doc.isEmpty()) {
        // The label is for the CAIXA profile, while the document goes to m_nucleo in every
        // profile.
        if (programProfile == u"CAIXA" && hooks.setDocumentLabel)
            hooks.setDocumentLabel(doc);
        m_nucleo.SetCustomerDocument(doc);
    }

    for (int i = 0; i < 3; ++i) {
        // Columns count from 1 and the arrays from 0: i = 0 reads NumeroCartao1.
        s.SaleCustomerCardNumbers[size_t(i)] = v(u"NumeroCartao"_s + QString::number(i + 1)).toString();
        s.SaleCustomerCardValidities[size_t(i)] = v(u"ValidadeCartao"_s + QString::number(i + 1)).toString();
    }
    s.SaleCustomerBirthday = {number(v(u"Diaanv"_s)), number(v(u"MesAnv"_s)), number(v(u"AnoAnv"_s))};
    s.AgreementAutoDiscount = flag(v(u"DescAuto"_s));
    s.AgreementFortnightlyClosing = flag(v(u"FecConvQuinz"_s));
    s.AgreementDiscount = Money::fromDb(v(u"Desconto"_s));
    s.StoreCreditTerm = number(v(u"PrazoCred"_s));
    s.StoreCreditInstalments = number(v(u"ParcCred"_s));
    // Copies fields filled above, so it must come after them. The payer keeps the whole code even
    // where the sale's was cut for a transfer.
    if (s.IdentifyingPayer)
        s.PayerCustomer = {code, s.SaleCustomerName, s.SaleCustomerSince, s.SaleCustomerAddress, s.SaleCustomerDistrict,
                           s.SaleCustomerReference, phones, s.SaleCustomerCompany, s.SaleCustomerRegistration};
    showAmounts();
    s.AgreementNeedsAuthorisation = flag(v(u"PedAutorizacao"_s));
    birthday();
    // Set once the customer's fields are complete, so the flag does not announce a half-filled
    // sale.
    s.CustomerChosen = true;
    // The rate belongs to the sale's customer and is looked up with the code as stored, cut or
    // whole. Identifying a payer leaves it unchanged.
    if (!s.IdentifyingPayer)
        s.CustomerSaleRate = GetCustomerSaleRate(s.SaleCustomerCode, u"VENDA"_s);
    else if (hooks.refreshCustomer)
        hooks.refreshCustomer();
}

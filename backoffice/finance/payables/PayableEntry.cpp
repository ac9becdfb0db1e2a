/*
 * Fills, checks and saves the entry of payable titles, either a single one or a plan of
 * instalments. OpenLists loads the lists and has to run before Initial, which preselects the
 * company when the list holds just one. BuildPlan turns a quantity and a due date into rows, and
 * Save takes such rows back or, without a plan, converts the typed texts through titleOf. New
 * entries are inserted, while other modes update the title the object was created with. A refusal
 * in Save shows a box and names the field to focus in the Outcome, with nothing written.
 */
#include "backoffice/finance/payables/PayableEntry.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

using namespace Qt::StringLiterals;
using finance::MoneyOf;

namespace payables {

const QList<ChargeType>& ChargeTypes()
{
    static const QList<ChargeType> types{{u"Boleto"_s, u"BOL"_s, u"Boleto"_s},   {u"Cheque"_s, u"CHE"_s, u"Cheque"_s},
                                         {u"Dinheiro"_s, u"DIN"_s, u"Dinheiro"_s}, {u"Duplicata"_s, u"DUP"_s, u"Título"_s},
                                         {u"Depósito"_s, u"DEP"_s, u"Depósito"_s}, {u"TED"_s, u"TED"_s, u"TED/DOC"_s},
                                         {u"Cartão"_s, u"CAR"_s, u"Cartão"_s}};
    return types;
}

// Blanks around the code are ignored, but case counts: DUP gives 3, dup gives 0. There is no
// failure value, so the index can go straight into ChargeTypes().at(), and an unknown code falls
// back to the first entry.
int ChargeTypeIndex(const QString& code)
{
    const QList<ChargeType>& t = ChargeTypes();
    for (int i = 0; i < t.size(); ++i)
        if (t.at(i).code == code.trimmed())
            return i;
    return 0;
}

// Returns no rows when the quantity is not a positive whole number or the first due date is
// invalid. With a fixed day the list can also end early, and stoppedAt, when given, receives the
// first day of the month that broke it; otherwise it is left untouched.
QList<PlanRow> BuildPlan(const PlanInput& in, QDate* stoppedAt)
{
    QList<PlanRow> rows;
    bool ok = false;
    const int n = in.quantityText.trimmed().toInt(&ok);
    if (!ok || n <= 0 || !in.due.isValid())
        return rows;
    for (int k = 0; k < n; ++k) {
        QDate due;
        if (in.rule == PlanRule::Interval) {
            // Counted from the first due date, not from the previous row: 10/01/2024 with 30 days
            // gives 10/01, 09/02 and 10/03. The widening to qint64 keeps the product from
            // overflowing.
            due = in.due.addDays(qint64(k) * in.interval);
        } else {
            const QDate month = QDate(in.due.year(), in.due.month(), 1).addMonths(k);
            // The first row falls in the month of the due date itself, whatever its day. Day 31
            // from January 2024 gives 31/01 and then stops, since 31/02 does not exist; stoppedAt
            // is 01/02/2024, and Save refuses the short plan for a larger quantity.
            due = QDate(month.year(), month.month(), in.fixedDay);
            if (!due.isValid()) {
                if (stoppedAt)
                    *stoppedAt = month;
                return rows;
            }
        }
        PlanRow r;
        // Title 123 with quantity 3 becomes 123-01/3, 123-02/3 and 123-03/3. The total is the text
        // as typed, so 03 gives 123-01/03.
        r.title = in.titleNumber + u'-' + QString::number(k + 1).rightJustified(2, u'0') + u'/' + in.quantityText.trimmed();
        r.invoice = in.invoice;
        r.issue = in.issue;
        r.due = due;
        // Every row carries the full amounts of the entry; nothing is divided by the quantity.
        r.value = in.value;
        r.interest = in.interest;
        r.notary = in.notary;
        r.discount = in.discount;
        rows << r;
    }
    return rows;
}

PayableEntry::PayableEntry(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, Mode mode, const QSqlRecord& title,
                           ListState& state)
    : m_nucleo(nucleo), m_finance(finance), m_session(std::move(session)), m_mode(mode), m_title(title), m_state(state)
{
}

bool PayableEntry::monthFirst() const { return m_nucleo.parametro().GetGeralPadraoConfigWin(); }

void PayableEntry::OpenLists()
{
    QSqlDatabase d = m_finance.Connection();
    const db::Dialect x = db::Dialect::of(d);
    m_finance.OpenCompanies();
    m_companies = m_finance.qrEmpresas().rows;
    // Suppliers lacking either name are left out here, so supplierName needs its own query to find
    // them.
    m_suppliers = db::fetchAll(d, u"SELECT Codforn, CGC, RAZSOC, NomFan, idConta FROM tbDistribuidor "
                                  "WHERE RAZSOC IS NOT NULL AND NomFan IS NOT NULL ORDER BY "_s
                                      + x.ciOrder(u"RAZSOC"_s));
    m_banks = db::fetchAll(d, u"SELECT codban, desban FROM Bancos ORDER BY "_s + x.ciOrder(u"desban"_s));
    m_accounts = db::fetchAll(d, u"SELECT Codigo, Conta, Descricao FROM tbPlanoContas ORDER BY "_s + x.ciOrder(u"Conta"_s) + u", "_s
                                     + x.ciOrder(u"Descricao"_s));
}

QString PayableEntry::SupplierAccount(const QString& supplier)
{
    if (supplier.isEmpty())
        return QString();
    return db::scalar(m_finance.Connection(), u"SELECT idConta FROM tbDistribuidor WHERE Codforn = ?"_s, {supplier}).toString();
}

QString PayableEntry::supplierName(const QString& code) const
{
    for (const QSqlRecord& r : m_suppliers)
        if (r.value(u"Codforn"_s).toString() == code)
            return r.value(u"RAZSOC"_s).toString();
    return db::scalar(m_finance.Connection(), u"SELECT RAZSOC FROM tbDistribuidor WHERE Codforn = ?"_s, {code}).toString();
}

// In New mode the last company saved wins over the preselected one, and the supplier's own account
// is looked up again. In other modes the loaded title overwrites the preselection.
PayableEntry::Fields PayableEntry::Initial()
{
    Fields f;
    if (m_companies.size() == 1)
        f.company = m_companies.first().value(u"CODEMP"_s).toString();
    if (m_mode == Mode::New) {
        if (!m_state.lastCompany.isEmpty())
            f.company = m_state.lastCompany;
        f.supplier = m_state.lastSupplier;
        f.bank = m_state.lastBank;
        f.account = SupplierAccount(f.supplier);
        f.value = f.interest = f.notary = f.discount = finance::AmountText(Money());
        f.bookkeeping = true;
        return f;
    }
    const QSqlRecord& t = m_title;
    f.chargeCode = ChargeTypes().at(ChargeTypeIndex(t.value(u"TIPCOB"_s).toString())).code;
    f.company = t.value(u"CODEMP"_s).toString();
    f.supplier = t.value(u"CODFAB"_s).toString();
    f.bank = t.value(u"CODBAN"_s).toString();
    f.titleNumber = t.value(u"NUMDPL"_s).toString();
    // Kept exactly as loaded, so CheckTitleNumber can tell a changed number and does not report an
    // unchanged title as a duplicate of itself.
    m_loadedNumber = f.titleNumber;
    f.invoice = t.value(u"NOTFIS"_s).toString();
    f.observation = t.value(u"OBS"_s).toString();
    f.issue = finance::DateText(db::toDate(t.value(u"DTAEMI"_s)), monthFirst());
    f.due = finance::DateText(db::toDate(t.value(u"DTAVCT"_s)), monthFirst());
    f.account = t.value(u"PlanoConta"_s).toString();
    f.bookkeeping = t.value(u"Contabil"_s).toInt() != 0;
    f.value = finance::AmountText(MoneyOf(t, u"VLRTIT"_s));
    f.discount = finance::AmountText(MoneyOf(t, u"VLRDES"_s));
    f.interest = finance::AmountText(MoneyOf(t, u"VLRJUR"_s));
    f.notary = finance::AmountText(MoneyOf(t, u"VLRCAR"_s));
    return f;
}

namespace {

QString duplicateText()
{
    return u"ATENÇÃO\n\r \n\rESTE NÚMERO DE TÍTULO JÁ ESTÁ CADASTRADO\n\rPARA ESTE FORNECEDOR.\n\r \n\r"
           "POR FAVOR CONSULTE A SUA LISTA DE TÍTULO JÁ\n\rCADASTRADOS.\n\r \n\rEM CASO DE DÚVIDA CONSULTE O SUPORTE TÉCNICO"_s;
}

void refuse(const QString& text) { prompts::cancelBox(Prompt::Icon::Warning, text, finance::Caption()); }

} // namespace

// In Edit mode the database is asked only when the number differs from the loaded one; modes other
// than New and Edit skip the lookup.
bool PayableEntry::CheckTitleNumber(const Fields& f)
{
    if (f.titleNumber.trimmed().isEmpty()) {
        refuse(u"VOCÊ PRECISA INFORMAR UM TÍTULO VÁLIDO!!!"_s);
        return false;
    }
    const bool check = m_mode == Mode::New || (m_mode == Mode::Edit && f.titleNumber != m_loadedNumber);
    if (check && m_finance.FindPayableId(f.company, f.supplier, f.titleNumber) >= 1) {
        prompts::warning(duplicateText(), finance::Caption());
        return false;
    }
    return true;
}

bool PayableEntry::PlanAllowed()
{
    return finance::CommandAllowed(m_nucleo, m_session, u"WJXListaPagarProvisionar"_s, u"PROVISÃO (F10)"_s);
}

// On failure the user has already been told and o.focus is set, so the caller only has to return
// o.
std::optional<TdmFinanceiro::PayableTitle> PayableEntry::titleOf(const Fields& f, Outcome& o)
{
    const bool us = monthFirst();
    TdmFinanceiro::PayableTitle t;
    t.company = f.company;
    t.supplier = f.supplier;
    t.bank = f.bank;
    t.titleNumber = f.titleNumber.trimmed();
    t.noteNumber = f.invoice.trimmed();
    t.observation = f.observation;
    t.chargeType = f.chargeCode;
    t.account = f.account;
    t.accounting = f.bookkeeping;
    t.issueDate = finance::DateOfText(f.issue, us);
    t.dueDate = finance::DateOfText(f.due, us);
    for (const auto& [date, name] : {std::pair{t.issueDate, u"issue"_s}, std::pair{t.dueDate, u"due"_s}})
        if (!date.isValid()) {
            prompts::error(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UMA DATA VÁLIDA."_s, finance::Caption());
            o.focus = name;
            return std::nullopt;
        }
    // Each text is paired with the field of t it fills, and names below runs parallel by index: an
    // amount added here needs its name in the same place.
    const QList<std::pair<QString, Money*>> amounts{{f.value, &t.value}, {f.interest, &t.interest}, {f.notary, &t.notaryCosts},
                                                    {f.discount, &t.discount}};
    const QStringList names{u"value"_s, u"interest"_s, u"notary"_s, u"discount"_s};
    for (int i = 0; i < amounts.size(); ++i) {
        const auto v = finance::AmountOfText(amounts.at(i).first);
        if (!v || v->isNegative()) {
            prompts::error(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UM VALOR VÁLIDO."_s, finance::Caption());
            o.focus = names.at(i);
            return std::nullopt;
        }
        *amounts.at(i).second = *v;
    }
    return t;
}

// The required fields are checked in order, and the first empty one ends the save. withPlan counts
// in New mode only; an edit goes through the single title.
PayableEntry::Outcome PayableEntry::Save(const Fields& f, bool withPlan, const QList<PlanRow>& plan, int quantity)
{
    Outcome o;
    if (f.titleNumber.trimmed().isEmpty()) {
        refuse(u"VOCÊ PRECISA INFORMAR UM TÍTULO VÁLIDO!!!"_s);
        o.focus = u"titleNumber"_s;
        return o;
    }
    if (f.account.isEmpty()) {
        refuse(u"ATENÇÃO\r\n\r\nVOCÊ PRECISA INFORMAR UMA CONTA."_s);
        o.focus = u"account"_s;
        return o;
    }
    if (f.company.isEmpty()) {
        refuse(u"VOCÊ PRECISA INFORMAR UMA EMPRESA!!!"_s);
        o.focus = u"company"_s;
        return o;
    }
    if (f.supplier.isEmpty()) {
        refuse(u"VOCÊ PRECISA INFORMAR UM FORNCEDOR!!!"_s);
        o.focus = u"supplier"_s;
        return o;
    }
    if (m_mode == Mode::New && withPlan) {
        // a quantity the plan's rows do not reach (the plan not built, or the
        // quantity raised after it was) is refused: saving fewer titles than
        // asked for, or none, would close the entry as though it had saved them
        if (quantity > plan.size()) {
            prompts::error(u"ERRO!!!\r\n\r\nO PLANO TEM "_s + QString::number(plan.size()) + u" PARCELA(S) PARA A QUANTIDADE "_s
                               + QString::number(quantity) + u".\r\nTECLE ENTER NA QUANTIDADE PARA GERAR AS PARCELAS."_s,
                           finance::Caption());
            o.focus = u"quantity"_s;
            return o;
        }
        // At this point quantity is at most plan.size(), so plan.at(i) stays in range. With 5 rows
        // and a quantity of 3, the first three are saved and the rest ignored.
        const int n = std::max(quantity, 0);
        // every instalment is checked before any is written: a plan is saved whole or not at all
        QStringList numbers;
        for (int i = 0; i < n; ++i) {
            const PlanRow& r = plan.at(i);
            if (!r.due.isValid() || !r.issue.isValid()) {
                prompts::error(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UMA DATA VÁLIDA."_s, finance::Caption());
                o.focus = u"plan"_s;
                return o;
            }
            // Two tests: numbers finds a title repeated within the plan, which the database cannot
            // know yet, and FindPayableId finds one already stored for this company and supplier.
            if (numbers.contains(r.title) || m_finance.FindPayableId(f.company, f.supplier, r.title) != 0) {
                refuse(u"TÍTULO DUPLICADO\r\n\r\nTÍTULO: "_s + r.title + u"\r\nFORNECEDOR: "_s + supplierName(f.supplier)
                       + u"\r\n JÁ EXISTE NESTA BASE DE DADOS.\r\nVOCÊ NÃO PODE FINALIZAR A OPERAÇÃO SOLICITADA."_s);
                o.focus = u"plan"_s;
                return o;
            }
            numbers << r.title;
        }
        // Filled once with what all instalments share. The loop below sets the fields that differ,
        // so a new per-row field must be assigned there on each pass or it carries over from the
        // row before.
        TdmFinanceiro::PayableTitle t;
        t.company = f.company;
        t.supplier = f.supplier;
        t.bank = f.bank;
        t.chargeType = f.chargeCode;
        t.account = f.account;
        t.accounting = f.bookkeeping;
        t.observation = f.observation;
        db::Transaction tx(m_finance.Connection());
        for (int i = 0; i < n; ++i) {
            const PlanRow& r = plan.at(i);
            t.titleNumber = r.title;
            t.noteNumber = r.invoice;
            t.issueDate = r.issue;
            t.dueDate = r.due;
            t.value = r.value;
            t.interest = r.interest;
            t.notaryCosts = r.notary;
            t.discount = r.discount;
            m_finance.InsertPayable(t, m_session.system, m_session.user);
        }
        tx.commit();
    } else {
        const auto t = titleOf(f, o);
        if (!t)
            return o;
        if (m_mode == Mode::New) {
            m_finance.InsertPayable(*t, m_session.system, m_session.user);
        } else {
            TdmFinanceiro::PayableTitle edited = *t;
            // The paid state is not among the fields titleOf fills, so it is taken from the loaded
            // title: any STATUS other than 0 counts as paid.
            edited.paid = m_title.value(u"STATUS"_s).toInt() != 0;
            // the entry does not show the result centre: an edit writes back the
            // title's own instead of wiping it
            edited.resultCentre = m_title.value(u"CentroResultado"_s).toString();
            m_finance.UpdatePayable(m_title.value(u"idxctp"_s).toInt(), edited, m_session.system, m_session.user);
        }
    }
    // Reached only after a successful save; Initial starts a new entry from these values.
    m_state.lastCompany = f.company;
    m_state.lastSupplier = f.supplier;
    m_state.lastBank = f.bank;
    o.saved = true;
    return o;
}

} // namespace payables

/*
 * Turns what is typed for a receivable into a stored title with instalments, and saves edits to
 * single instalments. The lists are loaded and a title is prepared first, then a payment form is
 * chosen: that choice sets the instalment limit, the day interval and the cheque mode which later
 * steps read from the members. Storing passes the typed text through one set of checks and one
 * conversion before the finance module writes it. Instalments go in together with the title, or
 * cheque by cheque through a running index. Refused input shows a box and leaves the form open,
 * usually naming the field to focus.
 */
#include "backoffice/finance/receivables/ReceivableEntry.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/RowLocks.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <stdexcept>

using namespace Qt::StringLiterals;
using finance::MoneyOf;

namespace receivables {

// An invalid date has day of week 0 in Qt, so it matches neither test and comes back unchanged.
QDate OffWeekend(const QDate& d)
{
    if (d.dayOfWeek() == Qt::Saturday)
        return d.addDays(2);
    if (d.dayOfWeek() == Qt::Sunday)
        return d.addDays(1);
    return d;
}

// The first date is used as given, even on a weekend, and a shift carries on into later dates.
// With 30 days from a Thursday, the second falls on a Saturday and moves to Monday, day 32; the
// third counts from that Monday and lands on a Wednesday, day 62.
QList<QDate> InstalmentDueDates(const QDate& first, int n, int days)
{
    QList<QDate> out;
    QDate due = first;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            due = OffWeekend(due.addDays(days));
        out << due;
    }
    return out;
}

QList<Money> InstalmentValues(Money total, int n, int segment)
{
    QList<Money> out;
    if (n <= 0)
        return out;
    // Each instalment carries the full total here, so together they add up to n times the total.
    if (segment == 6) {
        for (int i = 0; i < n; ++i)
            out << total;
        return out;
    }
    const Money each = total.divInt(n).round2();
    for (int i = 0; i < n - 1; ++i)
        out << each;
    // The last instalment absorbs the rounding, so the sum equals the total to the cent: 10,00 in
    // 3 gives 3,33, 3,33 and 10,00 - 6,66 = 3,34. With n = 1 the loop adds nothing and this line
    // yields the whole total.
    out << total - each * (n - 1);
    return out;
}

// The core, the finance module and the list state are held by reference and must outlive this
// object.
ReceivableEntry::ReceivableEntry(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, int segment,
                                 ReceivablesListState& state)
    : m_nucleo(nucleo), m_finance(finance), m_session(std::move(session)), m_segment(segment), m_state(state)
{
}

bool ReceivableEntry::monthFirst() const { return m_nucleo.parametro().GetGeralPadraoConfigWin(); }

// Must run before a payment form is chosen or a customer's account is looked up, since both search
// these cached lists and not the database.
void ReceivableEntry::OpenLists()
{
    QSqlDatabase d = m_finance.Connection();
    const db::Dialect x = db::Dialect::of(d);
    m_finance.OpenCompanies();
    m_companies = m_finance.qrEmpresas().rows;
    m_customers = db::fetchAll(d, u"SELECT codcli, nomcli, end1, codfunc, codmat, idConta FROM Clientes ORDER BY "_s + x.ciOrder(u"nomcli"_s));
    const QString employees = u"SELECT DISTINCT f.Codfun, f.Nomabv FROM tbFuncionarios f JOIN cCargo c ON (c.Codcar = f.codcar) WHERE c.Descar IN "_s;
    m_sellers = db::fetchAll(d, employees + u"('VENDEDOR', 'BALCONISTA', 'ATENDENTE') ORDER BY "_s + x.ciOrder(u"f.Nomabv"_s));
    m_collectors = db::fetchAll(d, employees + u"('COBRADOR') ORDER BY "_s + x.ciOrder(u"f.Nomabv"_s));
    m_accounts = db::fetchAll(d, u"SELECT Codigo, Conta || ' - ' || Descricao AS Nome FROM tbPlanoContas ORDER BY "_s + x.ciOrder(u"Conta"_s)
                                     + u", "_s + x.ciOrder(u"Descricao"_s));
    // The left join keeps forms that have no Tipcrd row. Their TipCart and TipCheq are null, read
    // as 0, so such a form counts as neither card nor cheque.
    m_forms = db::fetchAll(d, u"SELECT o.Codope, o.Codope || ' - ' || o.Descri AS Nome, o.QTDPRC, o.NUMDIA, o.PERCEN, t.TipCart, t.TipCheq "
                               "FROM Operac o LEFT JOIN Tipcrd t ON (t.CODTIP = o.CODTIP) ORDER BY "_s
                                  + x.ciOrder(u"o.Codope"_s) + u", "_s + x.ciOrder(u"o.Descri"_s));
    m_banks = db::fetchAll(d, u"SELECT Codban, Desban FROM Bancos ORDER BY "_s + x.ciOrder(u"Codban"_s));
}

ReceivableEntry::Title ReceivableEntry::Prepare()
{
    Title t;
    t.company = m_state.EntryCompany;
    t.seller = m_state.EntrySeller;
    t.emission = m_state.EntryEmissionDate;
    t.commission = finance::AmountText(Money());
    t.discountPercent = finance::AmountText(Money());
    t.value = t.discount = t.net = finance::AmountText(Money());
    t.count = u"1"_s;
    // The number is kept for display only: titleOf does not pass it on, and the keys of the stored
    // title are those InsertReceivableTitle returns.
    m_proposedNumber = m_finance.NextReceivableTitleNumber();
    return t;
}

// An empty record means the code is not in the loaded list; ChoosePaymentForm tests for that.
QSqlRecord ReceivableEntry::formRow(const QString& code) const
{
    for (const QSqlRecord& r : m_forms)
        if (r.value(u"Codope"_s).toString() == code)
            return r;
    return QSqlRecord();
}

bool ReceivableEntry::ChoosePaymentForm(Title& t)
{
    const QSqlRecord f = formRow(t.paymentForm);
    const QDate emission = finance::DateOfText(t.emission, monthFirst());
    // The emission date is tested along with the form's parameters because the first due date is
    // counted from it. On refusal the members still describe the form chosen before.
    if (f.isEmpty() || f.value(u"QTDPRC"_s).isNull() || f.value(u"NUMDIA"_s).isNull() || !emission.isValid()) {
        prompts::warning(u"ATENÇÃO\r\n \r\nESTA FORMA DE RECEBIMENTO ESTÁ SEM PARÂMETROS\r\nDE PARCELAS OU QUANTIDADE DE DIAS INDEFINIDOS."
                         "\r\n\r\nPOR FAVOR VERIFIQUE ESTE CASO, E EM CASO DE\r\nCONTATE O SUPORTE TÉCNICO."_s,
                         finance::Caption());
        return false;
    }
    m_maxCount = f.value(u"QTDPRC"_s).toInt();
    m_days = f.value(u"NUMDIA"_s).toInt();
    t.count = QString::number(m_maxCount);
    const QDate first = OffWeekend(emission.addDays(m_days));
    m_cheque = f.value(u"TipCheq"_s).toInt() != 0;
    const Money value = finance::AmountOfText(t.value).value_or(Money());
    // A cheque form restarts the cheque index at 1 and takes no discount, so the net is the full
    // value. Its due date goes to the cheque panel's member, not to the title's firstDue text.
    if (m_cheque) {
        m_chequeDue = first;
        m_chequeIndex = 1;
        t.discount = finance::AmountText(Money());
        t.net = finance::AmountText(value);
        return true;
    }
    t.firstDue = finance::DateText(first, monthFirst());
    // The card fee becomes the discount: 200,00 at 2,50 percent gives 200 x 2,5 / 100 = 5,00 and a
    // net of 195,00.
    if (f.value(u"TipCart"_s).toInt() != 0) {
        const Money percent = MoneyOf(f, u"PERCEN"_s).round2();
        const Money discount = value.mul(percent).divInt(100);
        t.discountPercent = finance::AmountText(percent);
        t.discount = finance::AmountText(discount);
        t.net = finance::AmountText(value - discount);
    }
    return true;
}

void ReceivableEntry::LeaveCount(Title& t)
{
    bool ok = false;
    const int typed = t.count.trimmed().toInt(&ok);
    // A limit of 0 disables this test. Text that is not a number is left as typed, for check to
    // refuse on confirmation.
    if (ok && m_maxCount > 0 && typed > m_maxCount) {
        prompts::info(u"Número de parcelas ultrapassou o limite da operação. O programa vai sugerir o número máximo permitido!"_s,
                      finance::Caption());
        t.count = QString::number(m_maxCount);
    }
}

// Unreadable text counts as zero, and the percentage is written back in the normal amount format.
void ReceivableEntry::LeaveValueOrPercent(Title& t)
{
    const Money value = finance::AmountOfText(t.value).value_or(Money());
    const Money percent = finance::AmountOfText(t.discountPercent).value_or(Money());
    const Money discount = value.mul(percent).divInt(100);
    t.discountPercent = finance::AmountText(percent);
    t.discount = finance::AmountText(discount);
    t.net = finance::AmountText(value - discount);
}

void ReceivableEntry::LeaveDiscount(Title& t)
{
    const Money value = finance::AmountOfText(t.value).value_or(Money());
    const Money discount = finance::AmountOfText(t.discount).value_or(Money());
    // The zero test avoids dividing by a zero value. Only the percentage is rounded; the net uses
    // the discount as typed. For 10,00 off 300,00 it shows 3,33 percent and a net of 290,00,
    // whereas leaving the percentage box afterwards recomputes the discount as 9,99.
    t.discountPercent = finance::AmountText(value.isZero() ? Money() : (discount.div(value) * 100).round2());
    t.net = finance::AmountText(value - discount);
}

bool ReceivableEntry::CheckFirstDue(const QString& text, const QDate& today)
{
    const QDate d = finance::DateOfText(text, monthFirst());
    // Exactly 3650 days ahead still passes. An unreadable date passes too, because titleOf refuses
    // it later when the form is not a cheque form.
    if (d.isValid() && d > today.addDays(3650)) {
        prompts::warning(u"Data de vencimento muito acima do limite máximo de vencimento. Por favor diminua esse prazo."_s,
                         finance::Caption());
        return false;
    }
    return true;
}

// Empty when the customer is not in the loaded list or has no account.
QString ReceivableEntry::CustomerAccount(const QString& customer) const
{
    for (const QSqlRecord& r : m_customers)
        if (r.value(u"codcli"_s).toString() == customer)
            return r.value(u"idConta"_s).toString();
    return QString();
}

namespace {

void refuse(const QString& text) { prompts::cancelBox(Prompt::Icon::Warning, text, finance::Caption()); }

QString storeError(const QString& message)
{
    return u"ERRO !!!\n\r \n\rOCORREU UM ERRO NA TENTATIVA DE LANÇAR\n\rESTE TÍTULO A RECEBER.\n\r \n\rERRO:\r\n"_s + message
        + u"\r\n\n\r \n\rVERIFIQUE SE O MESMO FOI CORRETAMENTE LANÇADO, OU\n\rSE O MESMO JÁ EXISTE NO BANCO DE DAODS, OU\n\r"
          "SE EXISTE ALGUM DADO AUSENTE NO PREENCHIMENTO\n\rDOS CAMPOS.\n\r \n\rEM CASO DE DÚVIDA CONSULTE O SUPORTE TÉCNICO"_s;
}

} // namespace

// Stops at the first failure, so the user sees one box at a time and the focus goes to that field.
// Confirm and KeyCheque both run it before titleOf, which relies on the count and net having been
// proved readable and above zero.
bool ReceivableEntry::check(const Title& t, Outcome& o)
{
    auto fail = [&](const QString& text, const QString& focus) {
        refuse(text);
        o.focus = focus;
        return false;
    };
    if (t.company.trimmed().isEmpty())
        return fail(u"EMPRESA\r\n\r\nVOCÊ PRECISA SELECIONAR UMA EMPRESA VÁLIDA PARA EFETUAR O LANÇAMENTO."_s, u"company"_s);
    if (t.customer.trimmed().isEmpty())
        return fail(u"CLIENTE\r\n\r\nVOCÊ PRECISA SELECIONAR UM CLIENTE VÁLIDO PARA EFETUAR O LANÇAMENTO."_s, u"customer"_s);
    if (t.paymentForm.trimmed().isEmpty())
        return fail(u"ATENÇÃO\r\n\r\nVOCÊ PRECISA INFORMAR UMA FORMA DE PAGAMENTO."_s, u"paymentForm"_s);
    if (t.account.trimmed().isEmpty())
        return fail(u"ATENÇÃO\r\n\r\nVOCÊ PRECISA INFORMAR UMA CONTA."_s, u"account"_s);
    const auto commission = finance::AmountOfText(t.commission);
    if (!commission)
        return fail(u"COMISSÃO\r\n\r\nVOCÊ PRECISA INFORMAR UM VALOR NÚMERICO VÁLIDO."_s, u"commission"_s);
    if (commission->isNegative())
        return fail(u"COMISSÃO\r\n\r\nVOCÊ PRECISA INFORMAR UM VALOR NÚMERICO MAIOR OU IGUAL A ZERO."_s, u"commission"_s);
    const auto net = finance::AmountOfText(t.net);
    if (!net)
        return fail(u"LIQUÍDO\r\n\r\nVOCÊ PRECISA INFORMAR UM VALOR NÚMERICO VÁLIDO."_s, u"net"_s);
    if (!net->isPositive())
        return fail(u"LIQUÍDO\r\n\r\nVOCÊ PRECISA INFORMAR UM VALOR NÚMERICO MAIOR QUE ZERO."_s, u"net"_s);
    bool ok = false;
    const int count = t.count.trimmed().toInt(&ok);
    if (!ok)
        return fail(u"PARCELAS\r\n\r\nVOCÊ PRECISA INFORMAR UM VALOR NÚMERICO VÁLIDO."_s, u"count"_s);
    if (count <= 0)
        return fail(u"PARCELAS\r\n\r\nVOCÊ PRECISA INFORMAR UM VALOR NÚMERICO MAIOR DO QUE ZERO."_s, u"count"_s);
    return true;
}

std::optional<TdmFinanceiro::ReceivableTitle> ReceivableEntry::titleOf(const Title& t, Outcome& o)
{
    const bool us = monthFirst();
    TdmFinanceiro::ReceivableTitle r;
    r.emission = finance::DateOfText(t.emission, us);
    if (!r.emission.isValid()) {
        prompts::warning(u"Data da Emissão do Boleto Inválida!"_s, u"Erro"_s);
        o.focus = u"emission"_s;
        return std::nullopt;
    }
    r.company = t.company;
    r.customer = t.customer;
    // A blank seller is stored as a single space, not as an empty string.
    r.seller = t.seller.trimmed().isEmpty() ? u" "_s : t.seller;
    r.paymentForm = t.paymentForm;
    r.chartAccount = t.account;
    r.collector = t.collector;
    r.note = t.note;
    r.document = t.document;
    r.bank = t.bank;
    // The fallback to zero matters for value and discount, which check does not test; net and
    // commission have already been read successfully there.
    r.value = finance::AmountOfText(t.value).value_or(Money());
    r.discount = finance::AmountOfText(t.discount).value_or(Money());
    r.total = finance::AmountOfText(t.net).value_or(Money());
    r.commission = finance::AmountOfText(t.commission).value_or(Money());
    r.count = t.count.trimmed().toInt();
    // For a cheque form the date comes from the panel's proposal, which KeyCheque then replaces
    // with the date typed for that cheque.
    if (!m_cheque) {
        r.firstDue = finance::DateOfText(t.firstDue, us);
        if (!r.firstDue.isValid()) {
            prompts::error(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UMA DATA VÁLIDA."_s, finance::Caption());
            o.focus = u"firstDue"_s;
            return std::nullopt;
        }
    } else {
        r.firstDue = m_chequeDue;
    }
    return r;
}

// Called only after a successful store, so a refused title does not change what the next new title
// proposes.
void ReceivableEntry::keepProposals(const TdmFinanceiro::ReceivableTitle& t)
{
    m_state.EntryCompany = t.company;
    m_state.EntrySeller = t.seller;
    m_state.EntryEmissionDate = finance::DateText(t.emission, monthFirst());
}

ReceivableEntry::Outcome ReceivableEntry::Confirm(const Title& t)
{
    Outcome o;
    if (!check(t, o))
        return o;
    // The cheques have already been written one by one, so confirming only closes the form; going
    // on would store the title a second time.
    if (m_chequesKeyed) {
        o.stored = o.closes = true;
        return o;
    }
    const auto title = titleOf(t, o);
    if (!title)
        return o;
    QList<TdmFinanceiro::ReceivableInstalment> instalments;
    // Both lists have exactly count entries because check guarantees a count above zero, which
    // makes the shared index below valid. The spacing is the m_days left by ChoosePaymentForm.
    const QList<Money> values = InstalmentValues(title->total, title->count, m_segment);
    const QList<QDate> dues = InstalmentDueDates(title->firstDue, title->count, m_days);
    for (int i = 0; i < values.size(); ++i) {
        TdmFinanceiro::ReceivableInstalment in;
        // Numbers are padded to two digits: 1 becomes 01, 12 stays 12.
        in.number = QString::number(i + 1).rightJustified(2, u'0');
        in.due = dues.at(i);
        in.value = values.at(i);
        in.document = title->document;
        instalments << in;
    }
    try {
        // An exception leaves the proposals untouched and `stored` false, so the form stays open
        // with its text.
        m_keys = m_finance.InsertReceivableTitle(*title, instalments, m_session.system, m_session.user);
    } catch (const std::exception& e) {
        prompts::error(storeError(QString::fromUtf8(e.what())), finance::Caption());
        return o;
    }
    keepProposals(*title);
    o.stored = o.closes = true;
    return o;
}

// Each call stores one cheque and moves the index on, so the caller repeats it until `closes` is
// set. The whole title is checked again on every call.
ReceivableEntry::Outcome ReceivableEntry::KeyCheque(const Title& t, const QString& chequeNumber, const QString& dueText)
{
    Outcome o;
    if (chequeNumber.trimmed().isEmpty()) {
        prompts::warning(u"Você precisa informar o Número do Cheque"_s, finance::Caption());
        o.focus = u"chequeNumber"_s;
        return o;
    }
    const QDate due = finance::DateOfText(dueText, monthFirst());
    if (!due.isValid()) {
        prompts::error(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UMA DATA VÁLIDA."_s, finance::Caption());
        o.focus = u"chequeDue"_s;
        return o;
    }
    if (!check(t, o))
        return o;
    auto title = titleOf(t, o);
    if (!title)
        return o;
    title->firstDue = due;
    const int n = title->count;
    // The index is already past the count, so no cheque is left to key, as when the count was
    // lowered after some were stored. Confirm then just closes the form.
    if (n < m_chequeIndex)
        return Confirm(t);
    try {
        // The title goes in once, without instalments, and later cheques attach to it through
        // m_keys. The flag is set straight after the insert, so if adding the cheque fails, a
        // retry does not insert the title again.
        if (!m_titleStored) {
            m_keys = m_finance.InsertReceivableTitle(*title, {}, m_session.system, m_session.user);
            m_titleStored = true;
        }
        m_chequesKeyed = true;
        const Money each = title->total.divInt(n).round2();
        TdmFinanceiro::ReceivableInstalment in;
        in.number = QString::number(m_chequeIndex).rightJustified(2, u'0');
        in.due = due;
        // The share is recomputed from the typed net and count on each call, so the cheques add up
        // to the net only if both stay the same throughout. For 100,00 in 3, cheque 3 takes 100,00
        // - 66,66 = 33,34.
        in.value = m_chequeIndex == n ? title->total - each * (n - 1) : each;
        in.document = chequeNumber.trimmed();
        in.withAccount = false;
        m_finance.AddReceivableInstalment(m_keys, *title, in);
    } catch (const std::exception& e) {
        prompts::error(storeError(QString::fromUtf8(e.what())), finance::Caption());
        return o;
    }
    ++m_chequeIndex;
    // Counted from the emission date, not from the previous cheque, so weekend shifts do not build
    // up as they do in InstalmentDueDates. After the first cheque, with 30 days, the proposal is
    // emission + 60. The qint64 keeps the product from overflowing an int.
    m_chequeDue = OffWeekend(title->emission.addDays(qint64(m_days) * m_chequeIndex));
    keepProposals(*title);
    o.stored = true;
    if (n < m_chequeIndex) {
        o.closes = true;
        return o;
    }
    o.focus = u"chequeNumber"_s;
    return o;
}

// The divisor 3000 joins the percentage (100) and a 30-day month, with rounding left to the end: 3
// percent on 500,00 gives 1500 / 3000 = 0,50 a day.
Money ReceivableEntry::DailyInterest(Money monthlyRate, Money value)
{
    return monthlyRate.mul(value).divInt(100 * 30).round2();
}

bool ReceivableEntry::StoreGridRow(const GridRow& row)
{
    const QDate due = finance::DateOfText(row.due, monthFirst());
    if (!due.isValid()) {
        prompts::error(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UMA DATA VÁLIDA."_s, finance::Caption());
        return false;
    }
    TdmFinanceiro::InstallmentRow r;
    r.due = due;
    // Pairs each cell's text with its target field so that one loop applies the same rule:
    // readable and not negative. An empty cell gets no special treatment here, unlike the days
    // late below.
    const QList<std::pair<const QString*, Money*>> amounts{
        {&row.value, &r.value}, {&row.monthlyRate, &r.monthlyRate}, {&row.dailyInterest, &r.dailyInterest}, {&row.fine, &r.fine}};
    for (const auto& [text, into] : amounts) {
        const auto v = finance::AmountOfText(*text);
        if (!v || v->isNegative()) {
            prompts::error(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UM VALOR VÁLIDO."_s, finance::Caption());
            return false;
        }
        *into = *v;
    }
    bool ok = false;
    // Blank means 0 days. In that case `ok` stays false, which is why the next test checks for
    // blank text again.
    r.daysLate = row.daysLate.trimmed().isEmpty() ? 0 : row.daysLate.trimmed().toInt(&ok);
    if (!row.daysLate.trimmed().isEmpty() && !ok) {
        prompts::error(u"ERRO!!!\r\n\r\nVOCÊ PRECISA INFORMAR UM VALOR VÁLIDO."_s, finance::Caption());
        return false;
    }
    // A positive monthly rate overrides the daily interest typed in the row; with a zero rate the
    // typed figure is kept. It must come after the loop, which fills both the rate and the value.
    if (r.monthlyRate.isPositive())
        r.dailyInterest = DailyInterest(r.monthlyRate, r.value);
    r.cheque = row.cheque.trimmed();
    try {
        m_finance.UpdateInstallmentRow(row.instalmentId, r, m_session.system, m_session.user);
    } catch (const db::ChangedElsewhere& e) {
        // This exception brings its own message, shown as it stands instead of inside the general
        // storing error.
        prompts::warning(e.message(), finance::Caption());
        return false;
    } catch (const std::exception& e) {
        prompts::error(storeError(QString::fromUtf8(e.what())), finance::Caption());
        return false;
    }
    return true;
}

} // namespace receivables

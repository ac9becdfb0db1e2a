/*
 * Opens and closes the till's shift with its change fund, and books single supplies and
 * withdrawals of cash. ShiftMovementRules looks up the operator, proposes or caps the amount, and
 * in Confirm writes the shift log and the matching cash movement inside one transaction, with
 * m_kind choosing the path. ChangeFundRules posts a movement without touching the shift log, once
 * the operation is found in the local Legendas table. Both hand the movement to TdmFinanceiro, and
 * the cashmoves helpers turn amounts into text and back.
 */
#include "pos/CashMovements.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "core/Counters.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "pos/TLogOperadorCaixa.h"
#include "pos/TillCore.h"
#include "pos/TillParameters.h"

#include <QTime>

namespace cashmoves {

namespace {

// Sets both characters together so that they never coincide: 1,234.50 in US format, 1.234,50
// otherwise.
NumberSeparators separators(bool usFormat)
{
    NumberSeparators s;
    s.decimal = usFormat ? QLatin1Char('.') : QLatin1Char(',');
    s.thousands = usFormat ? QLatin1Char(',') : QLatin1Char('.');
    return s;
}

} // namespace

std::optional<Money> ParseAmount(const QString& text, bool usFormat)
{
    return Money::parse(text.trimmed(), separators(usFormat));
}

// The pattern has no thousands group, so 1234.5 becomes 1234,50, or 1234.50 in US format.
QString FormatAmount(Money value, bool usFormat)
{
    return value.format(u"##0.00", separators(usFormat));
}

} // namespace cashmoves

namespace {

// Every icon other than Information is shown as a warning.
void box(Prompt::Icon icon, const QString& text)
{
    if (icon == Prompt::Icon::Information)
        prompts::info(text, Tmsn::defaultCaption());
    else
        prompts::warning(text, Tmsn::defaultCaption());
}

QString now()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

ShiftMovementRules::Texts ShiftMovementRules::Texts::Touch()
{
    Texts t;
    t.invalidCode = QStringLiteral("INVALID CODE!!!");
    t.codeNotFound = QStringLiteral("CODE NOT LOCATED!!!");
    t.invalidOperator = QStringLiteral("INVALID OPERATOR CODE!!!");
    t.alreadyOpen = QStringLiteral("THIS CASHIER IS ALREADY ACCESSED");
    t.notSameOperator = QStringLiteral("This operator is not the same one who accessed the cashier!!\r\n ");
    t.closed = QStringLiteral("The cashier was successfully shutdown.!\r\nThe program should be finalized. ");
    t.unknownKind = QStringLiteral("Type of Indefinite Movement.\r\nYou Need to Select One of the Types");
    return t;
}

// The settings are read once, so a parameter changed later is seen only by a new object. Store 01
// becomes company 0001; where the finance module wants the store alone, mid(2) cuts the prefix off
// again.
ShiftMovementRules::ShiftMovementRules(TNucleo& nucleo, TdmFinanceiro& finance) : m_nucleo(nucleo), m_finance(finance)
{
    Tparametro& p = nucleo.parametro();
    m_company = QStringLiteral("00") + p.GetIdEstoqueAcabado();
    m_till = p.GetCaixa();
    m_usFormat = p.GetGeralPadraoConfigWin();
    m_balanceZeroed = TillParameters(nucleo).GetECFZerarSaldoCaixaaoEncerrarTurno();
}

QString ShiftMovementRules::openShiftOperatorCode()
{
    return TLogOperadorCaixa(m_nucleo, m_company, m_till).caixa().GetOpenCashierSessionField(1);
}

QString ShiftMovementRules::openShiftOperatorName()
{
    return TLogOperadorCaixa(m_nucleo, m_company, m_till).caixa().GetOpenCashierSessionField(10);
}

// Pads the typed number to the five digits of an employee code, so "12" looks up 00012. Blank text
// comes back invalid without a message. After a failed lookup the code is already filled in, so
// callers must go by valid, not by code.
ShiftMovementRules::OperatorLookup ShiftMovementRules::LeaveOperatorCode(const QString& typed)
{
    OperatorLookup r;
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return r;
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok || n < 0 || text.size() > 5) {
        box(Prompt::Icon::Warning, m_texts.invalidCode);
        return r;
    }
    r.code = text.rightJustified(5, QLatin1Char('0'));
    r.name = tillcore::GetEmployeeShortName(m_nucleo, r.code);
    if (r.name.isEmpty()) {
        box(Prompt::Icon::Warning, m_texts.codeNotFound);
        return r;
    }
    r.valid = true;
    return r;
}

bool ShiftMovementRules::amountEditable() const
{
    // The same setting makes ProposedAmount return zero: either the cashier types the fund or the
    // balance is carried over, not both.
    return m_balanceZeroed;
}

Money ShiftMovementRules::ProposedAmount()
{
    if (m_kind != Opening || m_balanceZeroed)
        return Money();
    const QDate last = m_finance.LastClosedShiftOpeningDate(m_company, m_till, QString());
    // Carries over only from an earlier day. If the last closed shift was opened on 04/03 and that
    // day's balance is 150.00, an opening on 05/03 proposes 150.00; a second opening on 05/03,
    // after a shift of that day was closed, proposes zero.
    if (!last.isValid() || m_nucleo.GetServerDate() <= last)
        return Money();
    return m_finance.CashBalanceOfDay(m_company.mid(2), m_till, last, QString()).round2();
}

Money ShiftMovementRules::CapClosingAmount(Money amount)
{
    const Money balance = m_finance.CashBalanceOfDay(m_company.mid(2), m_till, m_nucleo.GetServerDate(), QString()).round2();
    if (amount > balance) {
        box(Prompt::Icon::Warning, QStringLiteral("Valor de sangria maior que saldo disponível em caixa!!!"));
        // With 150.00 in the drawer, 200.00 is cut to 150.00. A negative balance gives zero,
        // because Confirm throws on a negative amount.
        return balance < Money() ? Money() : balance;
    }
    return amount;
}

ShiftMovementRules::Outcome ShiftMovementRules::Confirm(const QString& operatorCode, const QString& operatorName, const QDate& date,
                                                       const QString& time, Money amount)
{
    // Cleared first, so a refused attempt does not keep the mark of an earlier one; below, only a
    // committed opening sets it.
    m_confirmed = false;
    if (m_till.trimmed().isEmpty()) {
        // a shift without its till would never be found again
        box(Prompt::Icon::Warning, tillcore::NoTillNumberText());
        return Outcome::NoTill;
    }
    if (operatorCode.trimmed().isEmpty()) {
        box(Prompt::Icon::Warning, m_texts.invalidOperator);
        return Outcome::InvalidOperator;
    }
    // Throws instead of showing a message, so callers must rule this out beforehand. Zero is
    // allowed: the shift is opened or closed without a cash movement.
    if (amount < Money())
        throw std::invalid_argument("valor negativo no movimento de caixa");
    StoreCashMovement m;
    m.company = m_company;
    // The movement takes the server's date and the current time, while the shift log gets the date
    // and time passed in.
    m.date = m_nucleo.GetServerDate();
    m.time = now();
    m.paymentForm = cashmoves::kCashForm;
    m.value = amount;
    m.operatorName = operatorName;
    m.operatorId = operatorCode;
    m.responsible = operatorName;
    m.till = m_till;
    m.changeFund = true;
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    if (m_kind == Opening) {
        db::Transaction t(d);
        // one opening at a time for this till: a second workstation waits
        // here and then finds the shift open
        counters::lock(d, QStringLiteral("tbLogOperadorCaixa"), m_company + QLatin1Char('/') + m_till);
        TLogOperadorCaixa shift(m_nucleo, m_company, m_till);
        if (shift.caixa().HasOpenCashierSession()) {
            // Rolled back before the box, so the transaction and its lock are not held while the
            // message waits for the cashier.
            t.rollback();
            box(Prompt::Icon::Warning, m_texts.alreadyOpen);
            return Outcome::AlreadyOpen;
        }
        shiftbook::OpenShiftLog(m_nucleo, m_company, m_till, operatorCode, operatorName, date, time, amount);
        if (amount > Money()) {
            m.type = QStringLiteral("E");
            m.note = cashmoves::kChangeFundNote;
            m_finance.PostStoreCashMovement(m);
        }
        // Committed only after both writes: if posting the movement throws, the commit is not
        // reached and m_confirmed stays false.
        t.commit();
        m_confirmed = true;
        return Outcome::Opened;
    }
    if (m_kind == Closing) {
        // Asked before the transaction starts, so a refusal has nothing to undo.
        if (!shiftbook::OperatorHasOpenShift(m_nucleo, operatorCode)) {
            box(Prompt::Icon::Warning, m_texts.notSameOperator);
            return Outcome::NotSameOperator;
        }
        db::Transaction t(d);
        shiftbook::CloseShiftLog(m_nucleo, m_company, m_till, operatorCode, date, time, amount, operatorName);
        if (amount > Money()) {
            m.type = QStringLiteral("S");
            m.note = cashmoves::kChangeFundWithdrawalNote;
            m_finance.PostStoreCashMovement(m);
        }
        t.commit();
        // Shown after the commit, so the cashier is told of the closing only once it is stored.
        box(Prompt::Icon::Information, m_texts.closed);
        return Outcome::Closed;
    }
    box(Prompt::Icon::Warning, m_texts.unknownKind);
    return Outcome::UnknownKind;
}

ChangeFundRules::ChangeFundRules(TNucleo& nucleo, TdmFinanceiro& finance, const QString& operation)
    : m_nucleo(nucleo), m_finance(finance), m_operation(operation)
{
    m_usFormat = nucleo.parametro().GetGeralPadraoConfigWin();
}

QString ChangeFundRules::legendName() const
{
    // the payment-type choice stays on "DINHEIRO"
    return m_operation == u"SANGRIA" ? m_operation + QStringLiteral(" DINHEIRO") : m_operation;
}

// Lets digits, Backspace (0x08) and Enter (0x0D) through. Comma and point both become the decimal
// separator in force, so either key works; a null character means the key is dropped.
QChar ChangeFundRules::FilterKey(QChar c) const
{
    if (c.isDigit() || c == QChar(0x08) || c == QChar(0x0D))
        return c;
    if (c == QLatin1Char(',') || c == QLatin1Char('.'))
        return m_usFormat ? QLatin1Char('.') : QLatin1Char(',');
    return QChar();
}

bool ChangeFundRules::legendExists() const
{
    // The connection and then the table are tested before Legendas is queried, since a select on a
    // missing table would fail. Either one missing counts as an operation not registered.
    if (!QSqlDatabase::contains(Tconexao::localConnectionName()))
        return false;
    QSqlDatabase local = db::connection(Tconexao::localConnectionName());
    if (!db::scalar(local, QStringLiteral("select count(*) from sqlite_master where type = 'table' and lower(name) = 'legendas'")).toInt())
        return false;
    return db::scalar(local, QStringLiteral("select count(*) from Legendas where OPERACAO = ?"), {legendName()}).toInt() > 0;
}

// The legend is checked first, so its message appears even for a zero amount. An amount of zero or
// less, or an operation other than the two below, returns an empty text without a message.
QString ChangeFundRules::Enter(Money amount)
{
    if (!legendExists()) {
        box(Prompt::Icon::Warning, QStringLiteral("OPERAÇÃO: ") + legendName() + QStringLiteral(". NÃO CADASTRADA!!!\r\n")
                                       + QStringLiteral("Por Favor Cadastre esta operação na Tebela de Legendas.\r\n")
                                       + QStringLiteral("Em caso de Dúvidas Contate o Suporte Técnico"));
        return QString();
    }
    if (amount <= Money())
        return QString();
    const bool supply = m_operation == u"FUNDO DE TROCO";
    const bool withdrawal = m_operation == u"SANGRIA";
    if (!supply && !withdrawal)
        return QString();
    Tparametro& p = m_nucleo.parametro();
    StoreCashMovement m;
    m.company = QStringLiteral("00") + p.GetIdEstoqueAcabado();
    m.till = p.GetCaixa();
    m.date = QDate::currentDate();
    m.time = now();
    m.type = supply ? QStringLiteral("E") : QStringLiteral("S");
    m.paymentForm = cashmoves::kCashForm;
    m.value = amount;
    m.note = supply ? cashmoves::kChangeFundNote : cashmoves::kWithdrawalNote;
    // The operator is the one of the open shift, the responsible the user logged in; the two can
    // be different people.
    m.operatorId = tillcore::GetOpenShiftField(m_nucleo, 1, m.company, m.till);
    m.operatorName = tillcore::GetOpenShiftField(m_nucleo, 10, m.company, m.till);
    m.responsible = login::session().userName;
    m.changeFund = supply;
    return m_finance.PostStoreCashMovement(m);
}

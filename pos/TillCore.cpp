/*
 * Answers the till's questions about the open shift, the server and the customer, and makes the
 * few changes it needs outside the sale: the local work database, the computer's clock and the
 * credit of a return. Shift columns are read through TLogOperadorCaixa, and the two counts of
 * pending documents first pass the same open-shift check, which shows its own message.
 * PrepareLocalWorkDatabase leaves the local connection registered under its name, where later code
 * looks it up. The clock setter is the one piece of state kept here between calls.
 */
#include "pos/TillCore.h"

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/sales/TdtmFiscal.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/ComputerRegistration.h"
#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "pos/TLogOperadorCaixa.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"

#include <QDir>
#include <QLockFile>
#include <QSqlRecord>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace tillcore {

namespace {

// The moment is turned into seconds since the epoch, so a local time is converted by the
// computer's time zone, and the nanoseconds stay 0. Setting CLOCK_REALTIME needs a system
// privilege; without it the call fails, the reason is logged and the clock stays as it was.
bool setSystemClockNow(const QDateTime& moment)
{
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(moment.toSecsSinceEpoch());
    if (clock_settime(CLOCK_REALTIME, &ts) != 0) {
        qWarning("O relógio do computador não foi acertado: %s", std::strerror(errno));
        return false;
    }
    return true;
}

// Returned by reference so that installClockSetter can replace the stored function and
// SetSystemClock calls whatever is installed at that moment.
ClockSetter& clockSetter()
{
    static ClockSetter s = setSystemClockNow;
    return s;
}

// The open shift's opening date must be a date; otherwise the movement is
// closed and nothing can be counted.
bool shiftIsOpen(TNucleo& nucleo, const QString& company, const QString& registerCode)
{
    // With no open shift the field comes back empty, which parses to an invalid date; "05/03/2024"
    // passes, while text in another layout counts as a closed movement.
    const QDate opened = QDate::fromString(GetOpenShiftField(nucleo, 2, company, registerCode), QStringLiteral("dd/MM/yyyy"));
    if (opened.isValid())
        return true;
    // The message is shown here, so the counts just return 0; their caller cannot tell that 0 from
    // an open shift with nothing pending.
    CancelBox(Prompt::Icon::Warning, kClosedMovementText);
    return false;
}

} // namespace

void CancelBox(Prompt::Icon icon, const QString& text)
{
    prompts::cancelBox(icon, text, Tmsn::defaultCaption());
}

QString NoTillNumberText()
{
    return QStringLiteral("O NÚMERO DO CAIXA DESTA ESTAÇÃO NÃO ESTÁ CONFIGURADO.\r\n\r\n"
                          "INFORME O CAIXA NOS PARÂMETROS DA ESTAÇÃO (CONFIGURAÇÃO DO SISTEMA) E ABRA O CAIXA NOVAMENTE.");
}

void EnsureParameterRow(TNucleo& nucleo)
{
    computers::ComputerRegistration(nucleo, QStringLiteral("tbParametroSistema"));
}

QString LocalDatabaseBusyText()
{
    return QStringLiteral("O BANCO DE DADOS LOCAL DO CAIXA ESTÁ SENDO PREPARADO POR OUTRO CAIXA DESTA ESTAÇÃO.\r\n\r\n"
                          "AGUARDE ALGUNS INSTANTES E ABRA O CAIXA NOVAMENTE.");
}

bool PrepareLocalWorkDatabase(TNucleo& nucleo, int waitMilliseconds)
{
    const QString name = Tconexao::localConnectionName();
    const QString folder = apppaths::findCaseInsensitive(apppaths::dataFolder(), QStringLiteral("TEMP"));
    // The folder must exist before the lock, because the lock file lives in it. mkpath also
    // succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        prompts::error(QStringLiteral("NÃO FOI POSSÍVEL CRIAR A PASTA DO BANCO DE DADOS LOCAL DO CAIXA:\r\n") + folder,
                       Tmsn::defaultCaption());
        return false;
    }
    // tills of one workstation started together prepare the folder's
    // database one after the other: the second finds it made
    QLockFile lock(QDir(folder).filePath(QStringLiteral("BANCOLOCAL.LCK")));
    // The lock is held until the function returns, by whichever path, so it covers both the
    // opening of the file and the creation of the tables. A negative wait would block until the
    // lock is free.
    if (!lock.tryLock(waitMilliseconds)) {
        prompts::error(LocalDatabaseBusyText(), Tmsn::defaultCaption());
        return false;
    }
    // A connection already registered by this program is reused; opening is needed once per run.
    if (!QSqlDatabase::contains(name)) {
        // its own message when the file does not open
        nucleo.conexao().OpenLocalDatabase();
        // Success is judged by the connection being registered, and no second message is shown
        // when it is not.
        if (!QSqlDatabase::contains(name))
            return false;
    }
    try {
        // Runs even when the connection already existed, so a database made earlier still receives
        // the tables it lacks.
        schema::createFromCatalogue(db::connection(name), schema::Catalogue::localWork());
    } catch (const db::Error& e) {
        prompts::error(QStringLiteral("OCORREU UM ERRO AO PREPARAR O BANCO DE DADOS LOCAL DO CAIXA.\r\n \r\nERRO: ") + db::failureText(e),
                       Tmsn::defaultCaption());
        return false;
    }
    return true;
}

// A shift is open while its Horfch is null. The code is trimmed, so one made of blanks also reads
// as no shift.
QString GetOpenCashierSessionCode(TNucleo& nucleo, const QString& company, const QString& registerCode)
{
    return nucleo.conexao().QueryAsText(
        QStringLiteral(" Select T.Codcaixa from tbLogOperadorCaixa T  Where T.Codemp=? and T.IDCaixa=? and T.Horfch is Null "),
        {company, registerCode}).trimmed();
}

QString GetEmployeeShortName(TNucleo& nucleo, const QString& employeeCode)
{
    return nucleo.conexao().QueryAsText(QStringLiteral(" Select Nomabv from tbFuncionarios Where codfun=?"), {employeeCode}).trimmed();
}

// The dialect supplies the engine's own expression for the current moment; the whole date and time
// is fetched and just its time part is formatted.
QString GetServerTimeText(TNucleo& nucleo)
{
    const db::Dialect d(nucleo.conexao().GetEngine());
    const QVariant v = db::scalar(nucleo.conexao().GetAdoConnection(), QStringLiteral("select ") + d.currentDateTime());
    return db::toDateTime(v).toString(QStringLiteral("hh:mm:ss"));
}

bool SetSystemClock(const QString& dateTimeText)
{
    // The text must match the layout exactly and be a real date: "31/02/2024 10:00:00" is rejected
    // here and the setter is not called.
    const QDateTime moment = QDateTime::fromString(dateTimeText.trimmed(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (!moment.isValid())
        return false;
    return clockSetter()(moment);
}

// Returns the setter that was in place so the caller can put it back later. An empty function
// restores the system's clock setter.
ClockSetter installClockSetter(ClockSetter setter)
{
    ClockSetter previous = clockSetter();
    clockSetter() = setter ? std::move(setter) : ClockSetter(setSystemClockNow);
    return previous;
}

// Any tipcli other than 0, a null one included, falls to the else branch and returns CGC.
QString GetCustomerDocument(TNucleo& nucleo, const QString& customerCode)
{
    return nucleo.conexao().QueryAsText(
        QStringLiteral("Select (Case when tipcli=0 then CPF else CGC end) as Doc from Clientes Where codcli=?"), {customerCode}).trimmed();
}

QString GetOpenShiftField(TNucleo& nucleo, int kind, const QString& company, const QString& registerCode, const QString& fallback)
{
    // A kind outside 1 to 10 has no column, so the answer depends on the shift alone: kind 11 with
    // fallback "X" gives "X" while a shift is open and empty text otherwise.
    if (kind < 1 || kind > 10) {
        TCaixa c(nucleo);
        c.CompanyCode = company;
        c.TillCode = registerCode;
        return c.HasOpenCashierSession() ? fallback : QString();
    }
    // value(0) yields empty text when the list comes back empty, so no separate check is needed.
    return GetOpenShiftFields(nucleo, {kind}, company, registerCode).value(0);
}

QStringList GetOpenShiftFields(TNucleo& nucleo, const QList<int>& kinds, const QString& company, const QString& registerCode)
{
    TLogOperadorCaixa shift(nucleo, company, registerCode);
    return shift.caixa().GetOpenCashierSessionFields(kinds);
}

// Note the parameter order: end comes before start. Both are dates, so swapping them at a call
// compiles and merely counts the wrong period.
int CountPendingNotesInPeriod(TNucleo& nucleo, const QString& store, const QString& registerCode, const QDate& end,
                              const QDate& start)
{
    // The shift is looked up by company code, which is the store with "00" in front: store "01"
    // becomes "0001". The query below filters by the bare store.
    if (!shiftIsOpen(nucleo, QStringLiteral("00") + store, registerCode))
        return 0;
    // The bound values must follow the placeholders: first those of the date range, then store and
    // register.
    return nucleo.conexao().QueryInteger(QStringLiteral("Select Count(Numnfi) as Vendas FROM Notven Where ") + db::inRange(QStringLiteral("dtanfi"))
                                             + QStringLiteral(" and Codloj Like ? and Notven.Codcaixa Like ? "
                                                              "and Notven.Status=1 and Notven.Cupom=0 and Notven.Cancelado=0"),
                                         db::wholeDays(start, end) + QVariantList{store, registerCode});
}

int CountPendingNfce(TNucleo& nucleo, const QString& company, const QString& registerCode)
{
    // Here the company code arrives complete and gets no prefix.
    if (!shiftIsOpen(nucleo, company, registerCode))
        return 0;
    return TdtmFiscal(nucleo).CountPendingValidatedNfce(company, registerCode, 2);
}

void RegisterReturnCredit(TNucleo& nucleo, QSqlDatabase d, const QString& company, const QString& customer, Money amount,
                          const QDate& documentDate, const QString& documentNumber)
{
    db::Transaction t(d);
    // only the instalments still open take the credit: a settled one keeps
    // what was paid on it
    const QList<QSqlRecord> rows =
        db::fetchAll(d,
                     QStringLiteral("select P.idxcr1, P.NumParc, P.Valor from tbContas01 P join tbContas00 T on (T.Numtit = P.Numtit "
                                    "and T.Codemp = P.Codemp) where T.Codcli = ? and T.NumLote = ? and ")
                         + db::inRange(QStringLiteral("T.dtEmissao"))
                         + QStringLiteral(" and T.Codemp = ? and COALESCE(P.Status, 0) = 0 and P.Dtapag IS NULL"),
                     QVariantList{customer, documentNumber} + db::wholeDay(documentDate) + QVariantList{company});
    // Leaving on an empty list also protects the division below, whose denominator is built from
    // this count.
    const int count = int(rows.size());
    if (count == 0)
        return;
    // the money type of the server keeps four decimals
    const Money share = Money::fromRatio(amount.raw(), int64_t(count) * Money::Scale, Money::Rounding::HalfEven);
    // The query sets no order, and the last instalment takes the rounding rest, so they are sorted
    // by NumParc. It is compared as a number because as text "10" would come before "2"; a value
    // that is not a number counts as 0 and goes first.
    QList<QSqlRecord> ordered = rows;
    std::sort(ordered.begin(), ordered.end(), [](const QSqlRecord& a, const QSqlRecord& b) {
        return a.value(1).toString().trimmed().toInt() < b.value(1).toString().trimmed().toInt();
    });
    // Works on the same connection as the updates, since another one would not see values not yet
    // committed.
    TdmFinanceiro finance(nucleo, d);
    Money remaining = amount;
    for (int i = 0; i < count; ++i) {
        const QSqlRecord& r = ordered.at(i);
        // Each instalment but the last takes the equal share and the last takes what remains, so
        // the cuts add up to the amount exactly: 100.00 over three gives 33.3333, 33.3333 and
        // 33.3334.
        const Money cut = i + 1 < count ? share : remaining;
        remaining -= cut;
        const int id = r.value(0).toInt();
        db::exec(d, QStringLiteral("update tbContas01 set Valor = ? where idxcr1 = ?"), {(Money::fromDb(r.value(2)) - cut).toDb(), id});
        // the instalment's total and balance follow its new value
        finance.RecalculateInstallmentTotal(id);
        finance.RecalculateInstallmentBalance(id);
    }
    // Reached after all instalments are lowered and recalculated; an exception on the way skips
    // the commit.
    t.commit();
}

} // namespace tillcore

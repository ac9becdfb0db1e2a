#pragma once
// What only the till asks of the core: the open operator shift, the
// employee's short name, the server time, the computer's clock, the
// customer's document, the pending documents of a shift and the spreading
// of a returned amount over a sale's receivable instalments.

#include "core/Money.h"
#include "core/Prompt.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>

class TNucleo;

namespace tillcore {

// The till's boxes with a single Cancel button.
void CancelBox(Prompt::Icon icon, const QString& text);
// The refusal of a workstation whose parameter row has no till number.
QString NoTillNumberText();

// The workstation's parameter row, created with the template's defaults and
// the till's function keys (caixaF1..caixaF12 = 1..12) when missing.
void EnsureParameterRow(TNucleo& nucleo);

// The till's local work database, TEMP/dbLocal.db of the workstation's data
// folder (apppaths::dataFolder):
// on a new installation the folder, the file and its tables (with the
// change fund's operations) are created; on an existing one what is
// missing is added. False, after its message, when it cannot be made.
// It is done under the lock of its folder: a second till of the
// workstation started at the same time waits for the first (up to
// waitMilliseconds), then finds the tables made; one that waited in vain is
// refused with LocalDatabaseBusyText.
bool PrepareLocalWorkDatabase(TNucleo& nucleo, int waitMilliseconds = 30000);
QString LocalDatabaseBusyText();

// Operator code of the open shift of company and register (empty: none).
QString GetOpenCashierSessionCode(TNucleo& nucleo, const QString& company, const QString& registerCode);
// tbFuncionarios.Nomabv of the employee (empty: none).
QString GetEmployeeShortName(TNucleo& nucleo, const QString& employeeCode);
// The database server's time, hh:mm:ss.
QString GetServerTimeText(TNucleo& nucleo);

// Sets the computer's date and time from "dd/mm/yyyy hh:mm:ss". False when
// the text is no date and time or the system refused the change (the
// reason goes to the program's log).
bool SetSystemClock(const QString& dateTimeText);
// What sets the clock (the system's clock by default; tests record).
using ClockSetter = std::function<bool(const QDateTime&)>;
ClockSetter installClockSetter(ClockSetter setter);

// The CPF of a person (tipcli 0) or the CNPJ of a company; empty when the
// customer or the value is missing.
QString GetCustomerDocument(TNucleo& nucleo, const QString& customerCode);
// The open shift's column of the kind (1 CodCaixa, 2 Dtaabt, 3 Horabt,
// 4 VlrSuprimento, 5 RespAbt, 6 Dtafch, 7 Horfch, 8 VlrSangria, 9 Respfch,
// 10 Nomabv); empty with no open shift, the fallback for another kind.
QString GetOpenShiftField(TNucleo& nucleo, int kind, const QString& company, const QString& registerCode,
                          const QString& fallback = QString());
// The open shift's columns of those kinds (each 1 to 10), in one read.
QStringList GetOpenShiftFields(TNucleo& nucleo, const QList<int>& kinds, const QString& company, const QString& registerCode);
// Sale notes of the store and register dated start..end, neither issued
// nor cancelled. With no open shift: "Movimento Encerrado..." and 0.
int CountPendingNotesInPeriod(TNucleo& nucleo, const QString& store, const QString& registerCode, const QDate& end,
                              const QDate& start);
// NFC-e of the company's CNPJ and the register still to send (validated,
// without a state, or refused as unknown). With no open shift: the same
// message and 0.
int CountPendingNfce(TNucleo& nucleo, const QString& company, const QString& registerCode);
// Lowers the open instalments of the customer's titles of the sale (batch =
// document number, issued on the document date) by the returned amount,
// shared equally, the rounding difference on the last one, and recomputes
// their totals and balances; settled instalments are skipped. In one
// transaction, on the connection given (the return's own, when the return
// is being recorded in a transaction of its own: the credit then goes or
// stays with it). A sale without open instalments changes nothing.
void RegisterReturnCredit(TNucleo& nucleo, QSqlDatabase d, const QString& company, const QString& customer, Money amount,
                          const QDate& documentDate, const QString& documentNumber);

inline const QString kClosedMovementText = QStringLiteral("Movimento Encerrado. Você não pode Realizar esta Operação");

} // namespace tillcore

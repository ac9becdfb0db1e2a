#pragma once
// The screen functions whose windows the two attendance screens (the
// keyboard screen of clivora and the touch screen of tactivo) open alike:
// each window is created for the call, shown modally and freed. What a
// screen does before or after (its totals, its labels) stays with it.

#include <QString>

#include <functional>

class QEvent;
class QWidget;
class TNucleo;
class TdtmVenda;
class TdmFinanceiro;

namespace attendance {
class AttendanceScreenRules;
struct AttendanceState;
}

namespace attendanceui {

struct SharedFunctionContext {
    TNucleo& nucleo;
    TdtmVenda& venda;
    TdmFinanceiro& finance;
    // the supervisor's authorisation of a right
    std::function<bool(int, int, const QString&)> requestAccess;
    QWidget* parent = nullptr;
};

// 1 help, 9 calendar, 13 about box, 18 daily cash summary (right
// "GeralResumoCaixaDia"), 22 cash movements ("GeralRegistrarMovCaixa"),
// 24 delivery place, 26 delivery list, 31 school material list, 34 order
// invoicing, 35 bank slips, 36 order printing, 40 customer delivery. False
// for any other number.
bool OpenSharedFunction(int n, const SharedFunctionContext& c);
bool IsSharedFunction(int n);

// Function 17: the customer-name window; the name typed becomes the sale's
// customer name (shown in the customer label). True when one was typed.
bool AskCustomerName(attendance::AttendanceState& state, QWidget* parent);

// Function 46: the returned-item window, after the right
// "AtendimentoRegistrarTrocas" when askRight is set. Each code keyed there
// goes to enterReturned (one returned unit through the screen's item
// entry); its search button runs search (the chosen code, empty when none).
// False when the right was refused.
bool EnterReturnedItems(const SharedFunctionContext& c, bool askRight, std::function<void(const QString&)> enterReturned,
                        std::function<QString()> search);

// Function 45: the customer vehicle search; a vehicle whose mileage was
// stored there goes into the sale and its owner becomes the sale's
// customer (the totals recalculated). True when a vehicle was taken.
bool ChooseSaleVehicle(TNucleo& nucleo, attendance::AttendanceScreenRules& rules, QWidget* parent);

// Each activation of an attendance screen (e is its change event): a
// newer signed copy in the update folder (GeralAtualizaExePathServer) is
// put in place by the updater and the program ends through endProgram.
// The touch program passes english: its update messages are in English.
void CheckForUpdateOnActivation(QWidget& screen, const QEvent* e, TNucleo& nucleo, const std::function<void()>& endProgram,
                                bool english = false);

} // namespace attendanceui

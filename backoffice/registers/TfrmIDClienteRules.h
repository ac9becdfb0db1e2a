#pragma once
// The customer identification window without widgets: the customer search
// and the choice of the sale's customer, with the credit check at sale.
//
// Choosing a customer works out the first agreement due date, blocks both
// credit lines when the customer has overdue receivables (the sale then
// goes on only with a supervisor's authorisation for
// "GeralVendaAcimadoLimite") and publishes the customer to the rest of the
// sale through currentSale().
#include "backoffice/general/CurrentSale.h"
#include "core/RowSet.h"

#include <QDate>
#include <QString>

#include <functional>

class TNucleo;
class Tdmclientes;

class TfrmIDClienteRules {
public:
    TfrmIDClienteRules(TNucleo& nucleo, Tdmclientes& customers);

    // What the choice asks of the windows around it; an empty hook does nothing
    // (an empty requestAccess refuses).
    struct Hooks {
        // The supervisor authorisation: mode, level, right key; true when granted.
        std::function<bool(int, int, const QString&)> requestAccess;
        // The quick register opened on the customer (register operation 1);
        // false when the operator left it with Cancel or Esc.
        std::function<bool(const QString&)> quickRegister;
        // The birthday notice: name and "dd/mm".
        std::function<void(const QString&, const QString&)> birthdayNotice;
        // The sale screen: customer label, document label, the three amounts
        // (agreement left, bonus balance, store credit left) and the refresh
        // of its customer data.
        std::function<void(const QString&)> setCustomerLabel;
        std::function<void(const QString&)> setDocumentLabel;
        std::function<void(const QString&, const QString&, const QString&)> setAmounts;
        std::function<void()> refreshCustomer;
    };
    Hooks hooks;

    // The program the window runs in ("WJX" in the back office,
    // "ATENDIMENTO", "CAIXA", "TACTIVO"); the login's system name by default.
    QString programProfile;
    // Today's date; the current date unless a test sets it.
    QDate today;

    // ---- the window
    struct ModeTexts {
        QString title, firstCaption, thirdCaption, kind;
    };
    // By IdentificationMode (a mode outside 0..2 reads as 0).
    static ModeTexts modeTexts(int mode);
    // The right to register or edit a customer: asked of a supervisor when
    // GeralPedirSenhaCadastrarCliente is set; a refusal says
    // "DIREITO DE ACESSO NEGADO".
    bool MayRegisterCustomers();
    // Enter on the current search row: clears the choice flags, refuses the
    // sale's reseller, otherwise chooses the customer. The window closes
    // afterwards either way.
    void ChooseCurrentRow();
    // The same choice for a customer by its code (the one just registered
    // from the list).
    void ChooseCustomer(const QString& customerCode);
    // Esc in the list: the choice is cancelled and the sale's and payer's
    // code and name are emptied.
    void CancelChoice();
    bool MoveSearch(int row);
    static QString resellerRefusalText();

    // ---- search
    // Kind "C": the customer of that exact code. "F" phones, "M" agreement
    // members, "V" vehicles: every box matched as a substring, the CNPJ/CPF
    // box only at 14 or 11 characters. The rows stay in qrPesqCliente, by name.
    int SearchCustomers(const QString& kind, const QString& first, const QString& name, const QString& document,
                        const QString& code, const QString& third);
    const RowSet& qrPesqCliente() const { return m_search; }

    // ---- choice
    void SelectCustomerForSale(const QString& customerCode);
    bool AutorizaVendaparaCliente(const QString& customerCode);

    // "dd/mm/yyyy" of the first agreement due: today's month, one month more
    // when the closing day is before today's day, one more for each of
    // afterClosing and afterDelivery; empty when the due day makes no date.
    static QString FirstAgreementDueDate(const QDate& today, int closingDay, int dueDay, bool afterClosing,
                                         bool afterDelivery);
    static QString OverdueWarningText(const Money& overdue);
    static const QString& limitRightKey();

private:
    QString firstDueDate();
    void setBonusAndLimits();
    // The nature list positioned as the work record says; false when none fits.
    bool positionNature(RowSet& natures) const;
    QString cutForTransfer(const QString& code, const RowSet& natures) const;
    QString document() const;
    void showAmounts();
    void birthday();
    void clearChoiceFlags();

    TNucleo& m_nucleo;
    Tdmclientes& m_customers;
    RowSet m_search;
};

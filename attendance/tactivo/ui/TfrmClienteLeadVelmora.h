#pragma once
// "CUSTOMER CONTACT ": the touch attendance's quick customer. The cell
// phone finds a customer, or starts a new contact whose name and marketing
// fields are keyed on the on-screen keyboard; confirming makes the customer
// the sale's. The rules are tactivo::TouchLeadCustomer's.

#include "attendance/tactivo/TouchLeadCustomer.h"

#include <QDialog>

class QButtonGroup;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tactivoui {

class TfrmClienteLeadVelmora : public QDialog {
    Q_OBJECT
public:
    // configWin: GeralPadraoConfigWin (the phone mask's layout).
    TfrmClienteLeadVelmora(tactivo::TouchLeadCustomer& rules, int configWin, QWidget* parent = nullptr);

    QLineEdit* edtFone = nullptr;
    QLineEdit* edtNome = nullptr;
    QLineEdit* edtLastName = nullptr;
    QLineEdit* edtEmail = nullptr;
    QLineEdit* edtFacebook = nullptr;
    QLineEdit* edtInstagram = nullptr;
    QDateEdit* edtDtNasc = nullptr;
    QButtonGroup* rgEstilo = nullptr;
    QButtonGroup* rgComoConheceu = nullptr;
    QPushButton* btnPesquisa = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* tbnDown = nullptr;
    QTableWidget* dbgHistorico = nullptr;

    // btnPesquisaClick and btnAddClick.
    void Search();
    void Add();
    // The customer code confirmed, empty when none was.
    QString chosenCode() const { return m_code; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void setContactEditable(bool editable);

    tactivo::TouchLeadCustomer& m_rules;
    QString m_code;
};

} // namespace tactivoui

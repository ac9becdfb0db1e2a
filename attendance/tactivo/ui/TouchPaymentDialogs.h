#pragma once
// The touch attendance's number-pad dialogs: the sale discount
// ("DISCOUNT": an amount or a percentage of the products total, within the
// limit a supervisor lifts) and the payment entry ("PAYMENT": the amount
// split between cash and card). Their rules are tactivo::TouchDiscount and
// tactivo::TouchPayment; English texts.

#include "attendance/tactivo/TouchDiscount.h"
#include "attendance/tactivo/TouchPayment.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QKeyEvent;
class QPushButton;
class QGridLayout;

namespace tactivoui {

// The pad of digits 0..9, the decimal key "." and the clear key "C".
struct PadButtons {
    QPushButton* digits[10] = {};
    QPushButton* decimal = nullptr;
    QPushButton* clear = nullptr;
    void build(QWidget* owner, QGridLayout* grid, const QString& clearCaption);
    // A digit, "." or "," typed: its button pressed, as the pad's keys
    // (each button names its key); false for any other key.
    bool press(const QKeyEvent* key) const;
};

class TfrmDesconto2016 : public QDialog {
    Q_OBJECT
public:
    TfrmDesconto2016(tactivo::TouchDiscount& rules, bool usFormat, QWidget* parent = nullptr);

    // NumberClick (digit 0..9) and the decimal key, as the pad's buttons.
    void NumberClick(int n);
    void btnDecimalClick();
    void OkClick();

    QPushButton* btnBack = nullptr;
    QPushButton* btnDescValor = nullptr;
    QPushButton* btnDescPerc = nullptr;
    QLineEdit* eDisplay = nullptr;
    PadButtons pad;
    QPushButton* Ok = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void validate();
    tactivo::TouchDiscount& m_rules;
    tactivo::NumberPad m_pad;
};

class TfrmPagamento : public QDialog {
    Q_OBJECT
public:
    TfrmPagamento(tactivo::TouchPayment& rules, bool usFormat, QWidget* parent = nullptr);

    void NumberClick(int n);
    void btnDecimalClick();
    void btnLimparClick();
    void OKClick();
    bool paymentDone() const { return m_done; }

    QPushButton* btnBack = nullptr;
    QPushButton* btnPagDinheiro = nullptr;
    QPushButton* btnPagCartao = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblRecDin = nullptr;
    QLabel* lblRecCart = nullptr;
    QLabel* lblPagar = nullptr;
    QLabel* lblSaldo = nullptr;
    PadButtons pad;
    QPushButton* Ok = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // the pad's digits and decimal key typed press their buttons
    void keyPressEvent(QKeyEvent* e) override;

private:
    void toggled(bool cash);
    QLabel* current() const;
    void showPaid();
    tactivo::TouchPayment& m_rules;
    tactivo::NumberPad m_cash, m_card;
    bool m_done = false;
};

} // namespace tactivoui

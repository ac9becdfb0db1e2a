#pragma once
// The touch attendance's sale discount without its window: the number pad
// every touch dialog keys its values on, the allowed percentage (the
// company's cap or the payment forms' share), the limit a supervisor lifts
// through the login rules (then the supervisor's own limit caps it), and
// the discount spread over the sold lines. English texts.

#include "core/Money.h"

#include <QString>

#include <functional>

class TNucleo;
class TdtmVenda;

namespace attendance {
class AttendanceScreenRules;
}

namespace tactivo {

// The touch number pad: "NONE" before the first key, "NUMS" while a number
// is keyed; digits append (a whole number is rewritten without leading
// zeros), the decimal key appends "," ("." with GeralPadraoConfigWin 1)
// once per number.
class NumberPad {
public:
    explicit NumberPad(bool usFormat = false) : m_usFormat(usFormat) {}
    void Reset();
    void Digit(int n);
    void Decimal();
    QString display() const { return m_display; }
    void setDisplay(const QString& text) { m_display = text; }

private:
    bool m_usFormat = false;
    bool m_decimal = false;
    bool m_numbering = false;
    QString m_display = QStringLiteral("0");
};

class TouchDiscount {
public:
    TouchDiscount(TNucleo& nucleo, TdtmVenda& venda, attendance::AttendanceScreenRules& rules);

    // The supervisor's authorisation (mode, level, right) and the limit of
    // the user the login last accepted, in percent.
    std::function<bool(int, int, const QString&)> requestAccess;
    std::function<Money()> sessionLimit;

    // FormShow: the totals recalculated, the dialog's total is the gross
    // products total; the header discount shown "0.00".
    QString Show();
    Money total() const { return m_total; }
    // The allowed percentage: GeralDescontoValorMaximo with
    // GeralDescontoCalculo 0; with 1 the share of the session's payment
    // forms' discounts in the total (0 for a total of 0).
    Money AllowedPercentage();
    // The display validated: a trailing "%" (or percent true) takes the
    // value as a percentage of the total; above the allowed share the right
    // "GeralDescontoporNota" is asked and the granting user's limit caps
    // it. The new display ("0.00" after a refusal, the discounts then 0);
    // ok false when refused or not a number.
    QString Validate(const QString& display, bool percent, bool* ok);
    // OkClick: validated, then spread over the sold lines (returned lines
    // lift the per-product limit), the surcharge 0; with
    // GeralDescontoCalculo 0 the session's payments are removed. False when
    // refused (the dialog stays open).
    bool Confirm(const QString& display, bool percent, QString* shown = nullptr);

    static QString InvalidNumberText();   // "You Need to Inform Valid Numerical Value!!!!"
    static QString AbovePermittedText();

private:
    TNucleo& m_nucleo;
    TdtmVenda& m_venda;
    attendance::AttendanceScreenRules& m_rules;
    Money m_total;
};

} // namespace tactivo

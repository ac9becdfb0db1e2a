#pragma once
// The till's on-screen calculator: a four-function pocket calculator with
// percent, clear entry, clear all and change of sign, worked left to right
// without precedence. The display is text as the cashier sees it; values
// are fixed-point with four decimals. The window (TfrmCalculadora) only
// feeds it the keys and shows the display.
#include "core/Money.h"

#include <QString>

#include <functional>
#include <stdexcept>

class Calculator {
public:
    // A display text that does not read as a number (a lone "-").
    struct ConversionError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    Calculator();

    // The window's activation (and the end of C): a new calculation.
    void Activate();
    void NumberClick(int digit);
    void DecimalClick();
    // c is one of + - * / =.
    void OperatorClick(QChar c);
    void PercentClick();
    void ClearEntry();
    void ClearAll();
    void ChangeSign();
    // The key of a button's caption: "0".."9", ".", "%", "C", "CE", "+/-",
    // or an operator.
    void Press(const QString& caption);

    const QString& display() const { return m_display; }

    // Shows "Can not Divide by zero"; the message service by default.
    std::function<void()> divisionByZero;

private:
    enum class Entry { None, Nums, Neg, CE };
    Money value(const QString& text) const;

    QString m_display;
    QString m_saved;
    bool m_decimalEntry = false;
    int m_operands = 0;
    Entry m_entry = Entry::None;
    QChar m_pending = QLatin1Char(' ');
    Money m_accumulator;
    Money m_second;
};

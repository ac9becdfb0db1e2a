#pragma once
// Small dialogs of the sale screen's functions: the on-screen calculator
// (function 4) and the item discount (function 22). Their rules are
// pos/Calculator and pos/TillDiscounts.
#include "core/Money.h"
#include "pos/Calculator.h"
#include "pos/TillDiscounts.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmCalculadora : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalculadora(QWidget* parent = nullptr);

    QLabel* display = nullptr;
    Calculator& calculator() { return m_calc; }
    // The button of a caption ("7", "+", "CE", "+/-", "=", ...).
    QPushButton* button(const QString& caption) const;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void press(const QString& caption);

    Calculator m_calc;
    QPushButton* m_focus = nullptr;
};

// "DESCONTO POR ITEM": the discount of the current cart line. discount()
// is the accepted value, 0 when refused or closed.
class TfrmDescItem : public QDialog {
    Q_OBJECT
public:
    TfrmDescItem(Money lineTotal, Money companyCapPercent, bool usFormat, tilldiscounts::AccessRequest requestAccess,
                 QWidget* parent = nullptr);

    QLabel* vlrItem = nullptr;
    QLineEdit* vlrDesc = nullptr;
    Money discount() const { return m_discount; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void confirm();

    Money m_lineTotal;
    Money m_cap;
    bool m_usFormat;
    tilldiscounts::AccessRequest m_requestAccess;
    Money m_discount;
};

#pragma once
// "CONFIRMAÇÃO DE DATA E HORA DE ABERTURA": the cashier confirms the cash
// day's date and time at every start. The rules are CashDayCheck's; the
// dialog closes only on a valid date, or ends the program on Esc in the
// date.

#include "pos/CashDayCheck.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class TNucleo;

class TfrmDataAbertura : public QDialog {
    Q_OBJECT
public:
    TfrmDataAbertura(TNucleo& nucleo, const QString& company, const QString& till, QWidget* parent = nullptr);

    // the cash-day date, "dd/mm/aaaa" by its mask; the button beside it
    // opens a calendar
    QLineEdit* Data = nullptr;
    QToolButton* btnCalendario = nullptr;
    QLineEdit* Hora = nullptr;
    QTimer* Timer1 = nullptr;
    QLabel* lblTitulo = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // A typed date must convert; empty sends the focus back.
    bool dateAccepted();
    // The date box's text, empty while only its mask shows.
    QString typedDate() const;
    void pickFromCalendar();
    TNucleo& m_nucleo;
    CashDayCheck m_rules;
    bool m_closing = false;
};

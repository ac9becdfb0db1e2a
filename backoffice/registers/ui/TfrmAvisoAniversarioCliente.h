/*
 * Declares two modal-style dialogs whose widgets are public, so callers can fill or read them
 * directly, while the rules and core object behind them stay private.
 */
#pragma once
// The birthday notice and the prescribing-doctors search: thin windows over
// CustomerNoticeRules.
#include "backoffice/registers/CustomerNoticeRules.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;

class TfrmAvisoAniversarioCliente : public QDialog {
    Q_OBJECT
public:
    TfrmAvisoAniversarioCliente(TNucleo& nucleo, QWidget* parent = nullptr);
    QLabel *imgFundo = nullptr, *lblNome = nullptr, *lblData = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Held by reference, so it must outlive the dialog; the picture path is read from it at show
    // time.
    TNucleo& m_nucleo;
};

// The notice with the customer's name and "dd/mm", modally.
void ShowCustomerBirthdayNotice(TNucleo& nucleo, const QString& name, const QString& date, QWidget* parent = nullptr);

class TfrmPesquisaMedicos : public QDialog {
    Q_OBJECT
public:
    TfrmPesquisaMedicos(TNucleo& nucleo, QWidget* parent = nullptr);
    QLineEdit *txtCRM = nullptr, *txtNome = nullptr;
    QTableWidget* grdMedicos = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Rebuilds the whole grid from the rules' current rows, so it has to follow each change of the
    // filter.
    void refill();
    TfrmPesquisaMedicosRules m_rules;
};

#pragma once
// The shift dialog: opens an operator's shift with its float (kind 0) or
// closes it with the withdrawal of what is left (kind 1). The rules are
// ShiftMovementRules'; Enter moves through the fields.

#include "pos/CashMovements.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TNucleo;
class TdmFinanceiro;

class TfrmDlgMovCaixaLoja : public QDialog {
    Q_OBJECT
public:
    TfrmDlgMovCaixaLoja(TNucleo& nucleo, TdmFinanceiro& finance, QWidget* parent = nullptr);

    void SetMovementKind(int kind) { m_rules.SetMovementKind(kind); }
    // True only when an opening was written.
    bool confirmed() const { return m_rules.confirmed(); }
    ShiftMovementRules::Outcome outcome() const { return m_outcome; }

    QLabel* lblTitulo = nullptr;
    QGroupBox* gbMovimento = nullptr;
    QLineEdit* edtData = nullptr;
    QLineEdit* edtHora = nullptr;
    QLineEdit* edtValor = nullptr;
    QLineEdit* edtOperador = nullptr;
    QLabel* lblNomeOperador = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnCancelar = nullptr;

public slots:
    void confirmClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void operatorLeft();
    void operatorKnown();
    void amountEntered();
    bool amountLeft();
    TNucleo& m_nucleo;
    ShiftMovementRules m_rules;
    ShiftMovementRules::Outcome m_outcome = ShiftMovementRules::Outcome::UnknownKind;
    QString m_checkedCode;
};

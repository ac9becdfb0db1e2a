#pragma once
// The touch attendance's shift dialog: opens (kind 0) or closes (kind 1)
// the till's operator shift with the till's rules (ShiftMovementRules, in
// English). The operator keys the code in both modes on the number pad;
// date and time are stamped once a known operator was entered; the value
// is typed, never proposed or checked against the cash balance. Cancelling
// ends the program.

#include "pos/CashMovements.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TNucleo;
class TdmFinanceiro;

namespace tactivoui {

class TfrmDlgMovCaixaLoja : public QDialog {
    Q_OBJECT
public:
    TfrmDlgMovCaixaLoja(TNucleo& nucleo, TdmFinanceiro& finance, QWidget* parent = nullptr);

    void SetMovementKind(int kind) { m_rules.SetMovementKind(kind); }
    // True only when a shift was opened or closed.
    bool done() const { return m_done; }
    ShiftMovementRules::Outcome outcome() const { return m_outcome; }

    QLabel* lblTitulo = nullptr;
    QLabel* lblACCESS = nullptr;
    QLineEdit* edOperador = nullptr;
    QLabel* lblNomeOperador = nullptr;
    QLineEdit* edData = nullptr;
    QLineEdit* edHora = nullptr;
    QLineEdit* edValor = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnCancelar = nullptr;

public slots:
    void btnConfirmarClick();
    void btnCancelarClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override;

private:
    void edOperadorExit();
    bool edValorExit();
    TNucleo& m_nucleo;
    ShiftMovementRules m_rules;
    ShiftMovementRules::Outcome m_outcome = ShiftMovementRules::Outcome::UnknownKind;
    QString m_code;
    bool m_done = false;
    bool m_leaving = false;
};

} // namespace tactivoui

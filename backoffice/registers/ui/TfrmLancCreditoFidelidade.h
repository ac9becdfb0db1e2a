#pragma once
// The loyalty credit entry ("LANÇAMENTO FIDELIDADE"): a thin window over
// TfrmLancCreditoFidelidadeRules. The opener sets the customer code first.
#include "backoffice/registers/TfrmLancCreditoFidelidadeRules.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfrmLancCreditoFidelidade : public QDialog {
    Q_OBJECT
public:
    TfrmLancCreditoFidelidade(TNucleo& nucleo, const QString& system, const QString& user, QWidget* parent = nullptr);
    TfrmLancCreditoFidelidadeRules& rules() { return m_rules; }

    QLineEdit *txtDocumento = nullptr, *txtData = nullptr, *txtDescricao = nullptr, *txtDebito = nullptr, *txtCredito = nullptr;
    QPushButton *btnSalvar = nullptr, *btnSair = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void salvar();
    void toRules();

    TNucleo& m_nucleo;
    TfrmLancCreditoFidelidadeRules m_rules;
};

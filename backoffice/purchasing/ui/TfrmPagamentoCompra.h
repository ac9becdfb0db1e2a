#pragma once
// "FORMA DE PAGAMENTO DO CUPOM": the grain dealer's supplier payment plan
// of a purchase note over paymentplan::PaymentPlan. The payment code picks
// the kind; single payments, cheques and instalments one by one (the last
// taking the remainder) and card instalments at once go into the plan;
// "OK" closes when the plan covers the purchase, "FECHAR" erases it.

#include "backoffice/purchasing/PurchasePaymentPlan.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QWidget;
class TNucleo;

class TfrmPagamentoCompra : public QDialog {
    Q_OBJECT
public:
    TfrmPagamentoCompra(TNucleo& nucleo, const QString& system, const QString& user, QWidget* parent = nullptr);
    ~TfrmPagamentoCompra() override;

    void SetDocument(const paymentplan::Note& note);
    paymentplan::PaymentPlan* plan() { return m_plan.get(); }

    // The steps the keys run.
    void CodeEntered();
    void ValueEntered();
    void PrepareInstalments();
    void SeriesValueEntered();
    void CardValueEntered();
    void OkClick();
    void CancelClick();

    QLineEdit *txtCodOpe = nullptr, *txtVlrpag = nullptr, *txtQtdprc = nullptr, *txtPrazo = nullptr, *txtIntervalo = nullptr;
    QListWidget* lstOperacoes = nullptr;
    QLabel *lblFornecedor = nullptr, *lblEndereco = nullptr, *lblBairro = nullptr, *lblFone = nullptr;
    QStackedWidget* panels = nullptr;
    QTableWidget *grdPagamentos = nullptr, *grdCheques = nullptr, *grdCartao = nullptr, *grdParcelas = nullptr;
    QComboBox* cbBanco = nullptr;
    QLineEdit *edAgencia = nullptr, *edConta = nullptr, *edCheque = nullptr, *edVencimento = nullptr, *edValor = nullptr;
    QLineEdit *edCartao = nullptr, *edAutoriz = nullptr, *edLote = nullptr, *edPrcCartao = nullptr, *edValorCartao = nullptr;
    QLineEdit *edObservacao = nullptr, *edPrc = nullptr, *edVencCred = nullptr, *edValorCred = nullptr;
    QLabel *lblTotal = nullptr, *lblPagar = nullptr, *lblSaldo = nullptr;
    QPushButton *btnOk = nullptr, *btnFechar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void resetHeader();
    void refreshTotals();
    void showPlan();
    Money headerValue() const;
    int instalments() const;
    void seriesStepShown(const paymentplan::PaymentPlan::SeriesStep& step, bool cheque);
    // The box of the cheque or card panel left without what it must hold:
    // the text of its refusal, empty when it may be left.
    QString panelRefusal(const QLineEdit* box) const;
    // The bank before the agency, and the refusals on leaving; true when
    // the focus was sent back.
    bool panelFocus(QObject* watched, QEvent* e);

    TNucleo& m_nucleo;
    QString m_system, m_user;
    paymentplan::Note m_note;
    std::unique_ptr<paymentplan::PaymentPlan> m_plan;
    bool m_refusing = false;
};

namespace purchaseui {
// "&Pagamento" of the grain dealers' editor: the dialog on the note of the
// request, shown modally.
void ShowPaymentPlan(QWidget* parent, TNucleo& nucleo, const paymentplan::PlanRequest& request);
}

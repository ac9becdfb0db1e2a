#pragma once
// The payment form: the forms of payment, the customer, the entry row
// (code, value, instalments, days to the first one, interval), the payments
// registered so far and the totals. The rules are PaymentRules'; the form
// only shows them and forwards the keys.

#include "backoffice/sales/PaymentRules.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmPagamento : public QDialog {
    Q_OBJECT
public:
    TfrmPagamento(TNucleo& nucleo, TdtmVenda& venda, payment::SaleContext& sale, const QString& system,
                  QWidget* parent = nullptr);
    ~TfrmPagamento() override;

    // Mode, number, store and date of the document (mode false: the till).
    void SetDocument(bool documentMode, const QString& number, const QString& store, const QDateTime& date);
    void SetDocumentAmounts(Money gross, Money surcharge, Money discount, Money discountPercent);
    payment::PaymentRules& rules() { return m_rules; }

    QTableWidget* grdOperacoes = nullptr;
    QTableWidget* grdPagamentos = nullptr;
    QLabel* lblNome = nullptr;
    QLabel* lblEndereco = nullptr;
    QLabel* lblBairro = nullptr;
    QLabel* lblDesde = nullptr;
    QLabel* lblFones = nullptr;
    QLineEdit* txtCodOpe = nullptr;
    QLineEdit* txtVlrpag = nullptr;
    QLineEdit* txtQtdprc = nullptr;
    QLineEdit* txtPrazo = nullptr;
    QLineEdit* txtIntervalo = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblPagar = nullptr;
    QLabel* lblSaldo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdFechar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Mostra_Dados_Cliente();
    void ResetEntryFields();
    void showTotals();
    void showPayments();
    void codeEntered();
    void valueEntered();
    void instalmentsEntered();
    void daysEntered();
    void ConfirmValue();
    void okClicked();
    void closeClicked();
    bool acceptsKey(QLineEdit* box, const QKeyEvent* k) const;
    std::optional<Money> typedValue() const;
    void enableInstalments(bool on);

    payment::PaymentRules m_rules;
    bool m_opened = false;
};

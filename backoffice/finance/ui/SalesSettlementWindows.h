#pragma once
// The five screens that settle a period's sales by payment type
// (TfrmFechaCartao, TfrmFechaCheque, TfrmFechaCred, TfrmFechaConv,
// TfrmFechaDinheiro): company and period, the grid of the unbilled
// payments with their totals, and the confirm button.

#include "backoffice/finance/salesettlement/SalesSettlement.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TfrmFechaVendas : public QDialog {
    Q_OBJECT
public:
    TfrmFechaVendas(TNucleo& nucleo, finance::Session session, salesettlement::Kind kind, QWidget* parent = nullptr);
    ~TfrmFechaVendas() override;

    salesettlement::SalesSettlement& rules() { return *m_rules; }

    QComboBox* cbemp = nullptr;
    QLineEdit* DataI = nullptr;
    QLineEdit* DataF = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* lblBruto = nullptr;
    QLabel* lblDesconto = nullptr;
    QLabel* lblLiquido = nullptr;
    QPushButton* btnFaturar = nullptr;

    // Enter in the end date: the listing.
    void list();
    void confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showRows();

    TNucleo& m_nucleo;
    std::unique_ptr<TdmFinanceiro> m_finance;
    std::unique_ptr<salesettlement::SalesSettlement> m_rules;
};

#include "backoffice/finance/salesettlement/AgreementBilling.h"

// "FATURAMENTO DE VENDAS EM CONVÊNIO": the agreement company, the due date
// it proposes, the invoice's instalments with subtotal, discount and total,
// "Imprimir" and "Faturar".
class TfrmFaturaConvenio : public QDialog {
    Q_OBJECT
public:
    TfrmFaturaConvenio(TNucleo& nucleo, finance::Session session, QWidget* parent = nullptr);
    ~TfrmFaturaConvenio() override;

    salesettlement::AgreementBilling& rules() { return *m_rules; }

    QComboBox* cbAssociacoes = nullptr;
    QLineEdit* edEmpresa = nullptr;
    QLineEdit* DATA = nullptr;
    QTableWidget* GridConvenio = nullptr;
    QLabel* lblSubTotal = nullptr;
    QLabel* lblDescTitulo = nullptr;
    QLabel* lblDesconto = nullptr;
    QLabel* lblTotal = nullptr;
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnFaturar = nullptr;

    void proposeDueDate();
    void list();
    void print();
    void bill();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showRows();
    QDate dueDate() const;

    TNucleo& m_nucleo;
    std::unique_ptr<TdmFinanceiro> m_finance;
    std::unique_ptr<salesettlement::AgreementBilling> m_rules;
};

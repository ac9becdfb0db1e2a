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

#include "backoffice/finance/payables/IcmsNotifications.h"

class QCheckBox;

// "NOTIFICAÇÕES DE ICMS" (screen 100): the filter, the grid whose
// "Desembaraço", "*Vencimento" and "*Notificação" are typed in, the
// creditor and account of the payable, and F4 posting the current row.
class TfrmNotificacaoICMS : public QDialog {
    Q_OBJECT
public:
    TfrmNotificacaoICMS(TNucleo& nucleo, finance::Session session, QWidget* parent = nullptr);
    ~TfrmNotificacaoICMS() override;

    icms::IcmsNotifications& rules() { return *m_rules; }

    QComboBox* cbEmpresa = nullptr;
    QComboBox* cbFornecedor = nullptr;
    QLineEdit* edInicio = nullptr;
    QLineEdit* edFim = nullptr;
    QLineEdit* edNota = nullptr;
    QCheckBox* ckConfirmadas = nullptr;
    QComboBox* cbCredor = nullptr;
    QComboBox* cbConta = nullptr;
    QPushButton* btnConta = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* lblNotas = nullptr;
    QLabel* lblValor = nullptr;

    void search();
    // The typed values of a grid row go to its note.
    void commitRow(int row);
    void post();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showRows();

    TNucleo& m_nucleo;
    std::unique_ptr<TdmFinanceiro> m_finance;
    std::unique_ptr<icms::IcmsNotifications> m_rules;
    bool m_filling = false;
};

#pragma once
// The agreement lists "HISTÓRICO DE VENDAS CONVÊNIADAS": by period
// (TfrmListaComprasConvenio, screen 91) and by due date
// (TfrmListaConvFechado, screen 92), over agreements::AgreementList.

#include "backoffice/finance/agreements/AgreementLists.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TNucleo;

class TfrmListaConvenio : public QDialog {
    Q_OBJECT
public:
    TfrmListaConvenio(TNucleo& nucleo, agreements::ListKind kind, QWidget* parent = nullptr);
    ~TfrmListaConvenio() override;

    agreements::AgreementList& rules() { return *m_rules; }

    QComboBox* cbAssociacoes = nullptr;
    QLineEdit* edEmpresa = nullptr;
    QLineEdit* DataI = nullptr;   // the closed list's "VENCIMENTO" (Data)
    QLineEdit* DataF = nullptr;   // the purchases list only
    QTableWidget* GridConvenio = nullptr;
    QLabel* lblSubTotal = nullptr;
    QLabel* lblTituloDes = nullptr;
    QLabel* lblDesconto = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblTotal = nullptr;
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnExportar = nullptr;

    void list();
    void print();
    void exportPeriod();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showRows();
    void proposeDueDate();

    TNucleo& m_nucleo;
    std::unique_ptr<agreements::AgreementList> m_rules;
};

#include "backoffice/finance/agreements/PurchaseHistory.h"

// "HISTÓRICO DE COMPRA": the customer's coupon sales, F2 their items, F6
// the reprint of the selected sale, Esc closes.
class TfrmInfCompraValCliente : public QDialog {
    Q_OBJECT
public:
    TfrmInfCompraValCliente(TNucleo& nucleo, const QString& customer, const QString& platePattern, QWidget* parent = nullptr);

    agreements::PurchaseHistory& rules() { return m_rules; }
    QTableWidget* DBGrid1 = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblMedia = nullptr;

    void showItems();
    void reprint();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    const QSqlRecord* selected() const;

    TNucleo& m_nucleo;
    agreements::PurchaseHistory m_rules;
};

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
    QPushButton* btnNFiscal = nullptr;
    QPushButton* btnExportar = nullptr;
    // config.ini USABASESUBSTITUICAO for the nota fiscal dialog
    bool useSubstitutionBase = false;

    void list();
    void print();
    void exportPeriod();
    // The nota fiscal dialog for the listed documents.
    void notaFiscal();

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

#include "backoffice/finance/agreements/NotaFiscalData.h"
#include "backoffice/finance/notafiscal/NotaFiscalIssue.h"

#include <array>
#include <functional>

class QRadioButton;

// "NOTA FISCAL" (Tfrmdlgnotafiscal): the data of a printed nota fiscal for
// the documents the opener names; checks the recipient, the carrier and the
// operation. "&OK" issues the note (marks the documents, stores the data,
// prints the form of the configured model and asks whether it came out
// right) or runs the handler an opener sets instead; "&CANCELAR" closes.
class Tfrmdlgnotafiscal : public QDialog {
    Q_OBJECT
public:
    Tfrmdlgnotafiscal(TNucleo& nucleo, const agreements::NotaFiscalOpening& opening, QWidget* parent = nullptr);

    // The products note of a row of a notes list, shown modally with the
    // row's recipient, total and amounts: operation "S" a sale-notes list's
    // note (sold on credit, its items just shown) to its customer, "E" a
    // purchase-notes list's note to its supplier.
    static void IssueListNote(TNucleo& nucleo, const QSqlRecord& row, QWidget* parent, const QString& operationType = QStringLiteral("S"));

    agreements::NotaFiscalData& rules() { return m_rules; }
    // The fields as typed (amounts that are no number read 0).
    agreements::NotaFiscalFields typedFields() const;
    std::function<void(Tfrmdlgnotafiscal&)> issue;
    // What the opener knows of the note (the notes list's amounts, the
    // origin, the documents); okClick adds what was typed.
    notafiscal::IssueInput issueBase;
    // "&OK": the confirm step.
    void okClick();

    QLineEdit *NF = nullptr, *Selo = nullptr, *Data = nullptr;
    QComboBox* cbNatureza = nullptr;
    QComboBox* cbTransportadora = nullptr;
    std::array<QLineEdit*, 6> edDVenc{}, edVVenc{};
    QLineEdit *edtBIcms = nullptr, *edtVIcms = nullptr, *edtBSIcms = nullptr, *edtVSIcms = nullptr;
    QLineEdit *edVFrete = nullptr, *edtVSeguro = nullptr, *edtOutDesp = nullptr;
    QLineEdit *edQtd = nullptr, *edEspecie = nullptr, *edMarca = nullptr, *edNumeros = nullptr, *edPBruto = nullptr, *edPLiq = nullptr;
    QLineEdit *edCFrete = nullptr, *edPlaca = nullptr, *edUFPlaca = nullptr;
    QLineEdit *edtDescon = nullptr, *edtDIcms = nullptr, *edtDPis = nullptr;
    std::array<QLineEdit*, 6> edAdic{};
    QLabel *Vlrnfi = nullptr, *VlrNota = nullptr, *NumNfi = nullptr;
    // the recipient: name, address, city - state; CPF and RG of a person,
    // CNPJ and state registration of a company
    QLabel *lblCliente = nullptr, *lblEndereco = nullptr, *lblCidade = nullptr;
    QLabel *lblDoc1Titulo = nullptr, *lblDoc1 = nullptr, *lblDoc2Titulo = nullptr, *lblDoc2 = nullptr;
    QRadioButton *rbEmitir = nullptr, *rbOmitir = nullptr;
    // "TIPO": products, the agreement's value, products in agreement
    std::array<QRadioButton*, 3> rgTipo{};
    QPushButton *ok = nullptr, *Fechar = nullptr;

    bool result() const { return m_result; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fill();
    void recomputeValue();
    bool checkLeaving(QObject* watched);
    void checkCarrier();
    void checkOperation();

    TNucleo& m_nucleo;
    agreements::NotaFiscalData m_rules;
    bool m_result = false;
};

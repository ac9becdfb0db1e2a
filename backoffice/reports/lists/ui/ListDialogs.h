#pragma once
// The dialogs of the price tables (screen 1201, "TABELA DE PREÇOS"), the
// customer list (43, "LISTAGEM DE CLIENTES") and the supplier list (44,
// "LISTAGEM DE FORNECEDORES"), the taxes report (103, "Relatórios
// Fiscais"), the fiscal documents (106, "DOCUMENTOS FISCAIS") and the
// inventory reports (1205, "INVENTÁRIO DE PRODUTOS").

#include "backoffice/reports/lists/InventoryReports.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class TNucleo;
namespace report {
struct Document;
}

class TfrmdlgRelTabelaPrecos : public QDialog {
    Q_OBJECT
public:
    explicit TfrmdlgRelTabelaPrecos(TNucleo& nucleo, QWidget* parent = nullptr);
    // "&OK": the table of the workstation's model, printed, previewed or
    // exported by the print mode.
    void run();

    QLineEdit *txtLinha = nullptr, *txtRef = nullptr, *txtDepto = nullptr, *txtGrupo = nullptr, *txtMarca = nullptr, *txtForn = nullptr;
    QLineEdit* txtDI = nullptr;
    QButtonGroup *rgPrint = nullptr, *rgAgrupar = nullptr;
    QCheckBox *cbAlterados = nullptr, *cbAtacadoVarejo = nullptr, *cbPrecoAtacado = nullptr, *cbEstoqueZerado = nullptr, *cbLoja = nullptr;
    QComboBox* cbLojas = nullptr;
    // "COM PREÇO DE CUSTO", added by the clothing edition: with it the sale
    // price always prints and "ATACADO" and the cost are extra columns.
    QCheckBox* cbPrecoCusto = nullptr;
    QPushButton *btnOk = nullptr, *btnFechar = nullptr;
    // Opens an exported sheet.
    std::function<void(const QString&)> openFile;
    // The clothing edition's models: given the parameter's value, true when
    // it printed its own table; otherwise it may rewrite the value into the
    // shared model to print.
    std::function<bool(int& model)> editionModel;
    // The clothing edition reads its tables through the product's model.
    bool byModel = false;
    // The clothing edition's plan layout (see LayoutOptions::storedLevels).
    bool storedPriceLevels = false;

private:
    TNucleo& m_nucleo;
};

class TfrmdlgRelacaoClientes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmdlgRelacaoClientes(TNucleo& nucleo, QWidget* parent = nullptr);
    void run();
    void setMode(int mode);

    QButtonGroup *rgModo = nullptr, *rgClientes = nullptr;
    QComboBox *cbEstado = nullptr, *cbCidade = nullptr, *cbRota = nullptr, *cbCategoria = nullptr;
    QLineEdit *DI = nullptr, *DF = nullptr;
    QPushButton *btnOk = nullptr, *btnCancelar = nullptr;
    // The form's name and the database, handed over on creation.
    QStatusBar* statusBar = nullptr;

private:
    TNucleo& m_nucleo;
};

class TfrmdlgRelacaoForncedor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmdlgRelacaoForncedor(TNucleo& nucleo, QWidget* parent = nullptr);
    void run();
    void setMode(int mode);

    QButtonGroup* rgModo = nullptr;
    QComboBox *cbEstado = nullptr, *cbCidade = nullptr;
    QLineEdit *edtProduto = nullptr, *edtReffab = nullptr;
    QPushButton *btnOk = nullptr, *btnCancelar = nullptr;

private:
    TNucleo& m_nucleo;
};

class TfrmRelatoriosFiscais : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRelatoriosFiscais(TNucleo& nucleo, QWidget* parent = nullptr);
    // "&Ok": the taxes of the period by the chosen kind, previewed.
    void run();

    QLineEdit *mdti = nullptr, *mdtf = nullptr;
    QComboBox* cbemp = nullptr;
    QButtonGroup* rgTributacao = nullptr;
    QPushButton *cmdok = nullptr, *cmdcancel = nullptr;

private:
    TNucleo& m_nucleo;
};

class TfrmDlgRelDocCompras : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDlgRelDocCompras(TNucleo& nucleo, QWidget* parent = nullptr);
    // "&Ok": the layout of the operation previewed, or its movement sheet
    // written and opened.
    void run();

    QComboBox* cmbEstabelecimento = nullptr;
    QButtonGroup* rgOperacao = nullptr;
    QCheckBox* ckbProdMovi = nullptr;
    QLineEdit *mdti = nullptr, *mdtf = nullptr;
    QPushButton *cmdok = nullptr, *cmdcancel = nullptr;
    // Opens a written sheet.
    std::function<void(const QString&)> openFile;

private:
    TNucleo& m_nucleo;
};

class TfrmdlgRelInventario : public QDialog {
    Q_OBJECT
public:
    explicit TfrmdlgRelInventario(TNucleo& nucleo, QWidget* parent = nullptr);
    // "&OK": the adjustments of the list kind, or with "Fiscal" the Sintegra
    // inventory file and the fiscal inventory book.
    void run();
    // "Fiscal": the book of the store's inventory (and its Sintegra file
    // when writesSintegraFile); "Inventário Informado Não Foi
    // Localizado!!!" when it has no row.
    void fiscalBook(const QString& company, const QString& number);
    // Leaving the inventory field: its number with eight digits.
    bool normaliseNumber();
    // The chosen store and inventory number (false with the message when
    // the number or the store is missing), and the list's filter of them.
    bool chosenInventory(QString& company, QString& number);
    inventoryreports::AdjustmentFilter chosenFilter(const QString& company, const QString& number) const;

    QLineEdit *txtLinha = nullptr, *txtRef = nullptr, *txtDepto = nullptr, *txtGrupo = nullptr, *txtMarca = nullptr, *txtForn = nullptr;
    QLineEdit* edNumdoc = nullptr;
    QComboBox* cbLojas = nullptr;
    QRadioButton *rbTodos = nullptr, *rbDiv = nullptr, *rbExc = nullptr, *rbAus = nullptr, *rbFiscal = nullptr;
    QCheckBox* cbLinha = nullptr;
    QPushButton *btnOk = nullptr, *btnFechar = nullptr;
    // Opens the written Sintegra file.
    std::function<void(const QString&)> openFile;
    // "Fiscal" writes the Sintegra inventory file before the book; the
    // clothing edition previews the book only.
    bool writesSintegraFile = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TNucleo& m_nucleo;
};

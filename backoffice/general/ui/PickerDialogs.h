#pragma once
// The small shared dialogs of the general procedures, each over its rules in
// backoffice/general (Pickers.h), and the launchers that create, show and
// free them.

#include "backoffice/general/Pickers.h"
#include "report/ui/ReportPrinter.h"

#include <QDialog>
#include <QSqlRecord>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QRadioButton;
class QTableWidget;

// "SETUP DE IMPRESSÃO": print kind and copies.
class TfrmSetupPrint : public QDialog {
    Q_OBJECT
public:
    // parameterKind: checkoutTipoImpressao.
    explicit TfrmSetupPrint(int parameterKind, PrintChoice& choice = PrintChoice::instance(), QWidget* parent = nullptr);
    // The till's set-up (TfrmDlgSetupPrint): the copies 1 when created,
    // "&Matricial" chosen and the copies shown when it shows; its result is
    // the chosen kind after "&OK", 99 any other way.
    struct Till {};
    explicit TfrmSetupPrint(Till, PrintChoice& choice = PrintChoice::instance(), QWidget* parent = nullptr);
    QButtonGroup* rgTipo = nullptr;   // "Tipo de Impressão"
    QLineEdit* edCopias = nullptr;
    QPushButton *btnOK = nullptr, *btnFechar = nullptr;
    QStatusBar* status = nullptr;   // the till's, filled by the core
    const PrintSetup& rules() const { return m_rules; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmSetupPrint(PrintSetup rules, const QStringList& kinds, int columns, PrintChoice& choice, QWidget* parent);
    PrintSetup m_rules;
    PrintChoice& m_choice;
};

// "VENDEDORES": Enter chooses the row's salesperson, Esc clears them.
class TfrmListaVendedores : public QDialog {
    Q_OBJECT
public:
    TfrmListaVendedores(TNucleo& nucleo, const QString& systemName, const QString& workstationStore,
                        SaleState& state = SaleState::instance(), QWidget* parent = nullptr);
    QTableWidget* grid = nullptr;
    QLabel* lbComissao = nullptr;
    QLineEdit* edComissao = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose();
    TNucleo& m_nucleo;
    QList<QSqlRecord> m_rows;
    SaleState& m_state;
};

// The cash operators: Enter keeps the row's operator, Esc closes.
class TfrmListaOperadores : public QDialog {
    Q_OBJECT
public:
    explicit TfrmListaOperadores(TNucleo& nucleo, OperatorChoice& choice = OperatorChoice::instance(), QWidget* parent = nullptr);
    QTableWidget* grid = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QSqlRecord> m_rows;
    OperatorChoice& m_choice;
};

// "TABELA": the price tables of a line; Enter leaves the row's price as the
// chosen sale unit's price, Esc leaves it empty.
class TfrmSelecionaTabPreco : public QDialog {
    Q_OBJECT
public:
    TfrmSelecionaTabPreco(QList<PriceTable> tables, SaleUnitChoice& choice = SaleUnitChoice::instance(), QWidget* parent = nullptr);
    QTableWidget* grid = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<PriceTable> m_tables;
    SaleUnitChoice& m_choice;
};

// "CONVERSÃO": the product's sale units; Enter chooses the row's unit.
class TfrmConversaoUND : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConversaoUND(TNucleo& nucleo, SaleUnitChoice& choice = SaleUnitChoice::instance(), QWidget* parent = nullptr);
    // Opens the units of the product code; true when there is any, and then
    // the chosen unit is emptied (a product without units leaves it as it was).
    bool Acha_Unidades(const QString& productCode);
    QTableWidget* grid = nullptr;
    // The supervisor's permission for a unit with a password
    // ("GeralPermiteMovimentarProdutos"); tests replace it.
    std::function<bool()> askPermission;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TNucleo& m_nucleo;
    QList<QSqlRecord> m_units;
    SaleUnitChoice& m_choice;
};

// "Seleciona Impressora": the printers by name.
class TfrmSelecionaImpressora : public QDialog {
    Q_OBJECT
public:
    // names: the printers; current: the index of the current printer.
    TfrmSelecionaImpressora(const QStringList& names, int current, QWidget* parent = nullptr);
    QListWidget* list = nullptr;
    QPushButton *btnOK = nullptr, *btnCancelar = nullptr;
    // OK keeps the selected index and its name; Cancel, or OK with none
    // selected, the current printer's index and an empty name.
    int printerIndex() const { return m_index; }
    QString printerName() const { return m_name; }

private:
    int m_current, m_index;
    QString m_name;
};

// The agreement export type, program-wide: 0 "PLANILHA EXCEL", 1 "DATASUL",
// 2 "VELTRA", 3 "ARQUIVO TEXTO".
int& agreementExportType();
class TfrmPadraoExpConvenio : public QDialog {
    Q_OBJECT
public:
    // startType: the association's TipoExpConv (0 when unreadable).
    explicit TfrmPadraoExpConvenio(int startType, QWidget* parent = nullptr);
    QButtonGroup* rgtpExpConv = nullptr;
    QLabel* lblTitulo = nullptr;   // "EXPORTAÇÃO DE CONVÊNIO"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

namespace pickers {

// How a launcher shows its dialog: modally by default; tests replace it.
using Shower = std::function<void(QDialog&)>;
Shower& shower();

// The printer chosen first, then the document's preview (named for the
// layout) on that printer.
void PreviewOnChosenPrinter(const report::Document& doc, const QString& name, QWidget* parent = nullptr);
void ShowPrintSetup(TNucleo& nucleo, QWidget* parent = nullptr);
void ShowSalespeopleList(TNucleo& nucleo, const QString& systemName, QWidget* parent = nullptr);
void ShowOperatorsList(TNucleo& nucleo, QWidget* parent = nullptr);
// The index of the chosen printer (the current one when none was chosen);
// name: the chosen printer's name, empty when none was chosen.
int SelectPrinter(QWidget* parent = nullptr, QString* name = nullptr);
// The line's price tables in the workstation's store, when there are any,
// then the chosen price into the work line.
void SelectPriceTable(TNucleo& nucleo, const QString& line, const QSqlRecord& workLine, QWidget* parent = nullptr);
// The sale-unit dialog, shown only when the product has sale units.
void ShowUnitConversion(TNucleo& nucleo, const QString& productCode, QWidget* parent = nullptr);
// The code into the open label form's code field, then the product added to
// its list; false when no label form is open.
bool AddProductToLabelForm(const QString& code, const QString& monthYear, Money quantity, const QString& date);
// How a label form takes a product: each label form registers its own while
// it exists, and the first one shown takes the product.
using LabelFormEntry = std::function<void(const QString& code, const QString& monthYear, Money quantity, const QString& date)>;
void RegisterLabelForm(QWidget* form, LabelFormEntry entry);
// The export type dialog, started on the association's type.
void ShowAgreementExport(int associationType, QWidget* parent = nullptr);

// The back office's page output: the system's printers and preview, the
// printer of a preview chosen in "Seleciona Impressora".
class BackOfficePageOutput : public reportui::SystemPageOutput {
public:
    QString choosePrinter() override;
};

} // namespace pickers

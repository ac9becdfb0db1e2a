#pragma once
// "ENTRADA DE PRODUTOS": the purchase note editor, and its grain-dealer
// variant (TfrmNotasdeCompraCerealista: the payment plan instead of the
// instalments, the weights always shown). Header, totals, payment terms and
// item lines are PurchaseNote's; the window shows them, forwards its keys
// and opens the item dialogs, the item picker, the print menu and the labels.

#include "backoffice/general/ui/NoteEditorParts.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/purchasing/PurchasePaymentPlan.h"
#include "backoffice/purchasing/ui/PurchaseNotePrints.h"
#include "backoffice/purchasing/TdtmDocumento.h"
#include "backoffice/stock/ProductLabels.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class TNucleo;
class TfrmEtiquetaProdutos;

// What the program gives the editor: the product-code mode
// (Marlune/Produto) and the label settings of the workstation.
struct PurchaseEditorOptions {
    int productMode = 0;
    LabelSettings labels;
};

class TfrmNotasdeCompra : public QWidget {
    Q_OBJECT
public:
    // mode 0 a new note; 1 and 2 the note of the key (entry date and store).
    TfrmNotasdeCompra(TNucleo& nucleo, const PurchaseEditorOptions& options, int mode, const QString& number = {},
                      const QDate& date = {}, const QString& store = {}, QWidget* parent = nullptr, bool grainDealer = false);
    ~TfrmNotasdeCompra() override;

    PurchaseNote& rules() { return m_rules; }

    // The "..." of store, supplier and carrier open registers of the main
    // menu by number (1001, 1003, 1004); disabled without it.
    std::function<void(int)> openScreen;
    // F8: the product register of the line's product in the note's store.
    std::function<void(const QString& store, const QString& code)> openProductRegister;
    // "&Imprimir": prints the saved note in the variant.
    std::function<void(PurchasePrint, const TdtmProduto::DocKey&)> printNote;
    // "&Pagamento" of the grain dealer: the supplier payment plan dialog of
    // the note (number, store, dates, invoice, supplier, collection store and
    // the purchase's products, additions and discount).
    using PlanRequest = paymentplan::PlanRequest;
    std::function<void(const PlanRequest&)> openPaymentPlan;
    // Called when the editor closes (the list refreshes its query).
    std::function<void()> closed;

    // Reloads the current note's lines and totals (the item dialogs call it).
    void Ativa_Consulta_ItensNotas();
    void Atualiza_Total_Notas();

    // The buttons.
    bool cmdsalvarClick();
    void cmdEtiqClick();
    void btnPagamentoClick();
    void print(PurchasePrint variant);

    // Header.
    QLabel *lblNumnfi = nullptr, *lblResponsavel = nullptr, *lblTitulo = nullptr;
    QComboBox *cbemp = nullptr, *cbforn = nullptr, *cbNatureza = nullptr, *cbTransportador = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
    QLineEdit *edDtaent = nullptr, *edDtanfi = nullptr, *edNumeroNF = nullptr, *edChaveNFe = nullptr, *edtObs = nullptr;
    QCheckBox* chkAlterarPrecoLojas = nullptr;
    // Amounts.
    QLineEdit *edBCIcms = nullptr, *edVIcms = nullptr, *edBCSubst = nullptr, *edVSubst = nullptr, *edFrete = nullptr, *edPFrete = nullptr,
              *edDescComercial = nullptr, *edPDescComercial = nullptr, *edSeguro = nullptr, *edDespesas = nullptr, *edIPI = nullptr,
              *edVlrtab2 = nullptr, *edVlrnfi2 = nullptr;
    // "(%) ICMS": the clothing edition's only (null elsewhere); Enter makes
    // the ICMS value that rate of the ICMS base.
    QLineEdit* edPICMS = nullptr;
    QLabel *lblPesoBruto = nullptr, *lblPesoLiquido = nullptr;
    // Pages.
    QTabWidget* pages = nullptr;
    QTableWidget* DBGrid0 = nullptr;
    ItemSearchPanel* pnlPesquisa = nullptr;
    QLineEdit *edItem = nullptr, *edBarras = nullptr, *edDescricao = nullptr;
    QLineEdit *edNumite = nullptr, *edQtdite = nullptr, *edVlrtab = nullptr, *edVlrnfi = nullptr;
    // "Resumo da Nota".
    QComboBox *cbxCODBAN = nullptr, *cbCobranca = nullptr, *cbEstoque = nullptr;
    QButtonGroup *rgPagamento = nullptr, *rgTipoFrete = nullptr;
    std::array<QLabel*, purchase::Instalments> lblTitulos{};
    std::array<QLineEdit*, purchase::Instalments> edDVenc{}, edTVenc{}, edVVenc{};
    QTableWidget* grdPlano = nullptr;
    // "DI".
    QLineEdit *edDINumero = nullptr, *edDIData = nullptr, *edDILocalDesembaraco = nullptr, *edDIDataDesembaraco = nullptr;
    QPushButton *cmdprint = nullptr, *cmdsalvar = nullptr, *cmdEtiq = nullptr, *cmdSair = nullptr, *btnPagamento = nullptr;
    QMenu* MenuF3 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QPointer<TfrmEtiquetaProdutos> labelForm;

    enum Column {
        ColItem, ColCodigo, ColDescricao, ColRef, ColQtd, ColUnd, ColCusto, ColTotal, ColDesconto, ColFrete, ColSeguro, ColDespesas,
        ColPrcTotal, ColAquisicao, ColQtdCaixa, ColUndVenda, ColCustoUnd, ColMargem, ColVenda, ColCst, ColIcms, ColIpi, ColAdicao,
        ColSeqDi, ColValidade, ColFabricacao, ColLote, ColumnCount
    };
    // The clothing edition's grid: these fourteen columns in this order, the
    // others hidden.
    static const QList<Column>& ClothingColumns();

    // Whether every editing control is enabled (a note not confirmed).
    void EnableEditing(bool enabled);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void loadLists();
    void load();
    void showHeader();
    void takeHeader();
    void showTotals();
    void showItems();
    void showInstalments();
    void showPlan();
    void afterLinesChanged();
    void amountEntered();
    void percentageEntered();
    bool gridKey(const class QKeyEvent* k);
    bool instalmentEvent(QObject* watched, QEvent* e);
    void postEditedLine();
    void insertItems();
    void deleteItems();
    void itemEntry(bool inVolumes);
    void averageCost();
    void productRegister();
    void productLots();
    void openRegister(int screen, QComboBox* box);
    void chooseCfop();
    TdtmDocumento::PlanKey planKey() const;

    TNucleo& m_nucleo;
    PurchaseEditorOptions m_options;
    int m_openMode;
    QString m_openNumber, m_openStore;
    QDate m_openDate;
    PurchaseNote m_rules;
    TdtmDocumento m_documents;
    bool m_loaded = false;
    bool m_filling = false;
    bool m_saving = false;
    bool m_closing = false;
    noteparts::LineEditing m_lines;
};

// The grain dealers' editor: the same window in its variant.
class TfrmNotasdeCompraCerealista : public TfrmNotasdeCompra {
    Q_OBJECT
public:
    TfrmNotasdeCompraCerealista(TNucleo& nucleo, const PurchaseEditorOptions& options, int mode, const QString& number = {},
                                const QDate& date = {}, const QString& store = {}, QWidget* parent = nullptr)
        : TfrmNotasdeCompra(nucleo, options, mode, number, date, store, parent, true)
    {
    }
};

// The program-wide flag "Alterar preço em todas as lojas" that the
// confirmation of the purchase notes list reads.
bool& PurchasePriceInAllStores();

// The editor of the product register type: the grain dealers' for type 2,
// the standard one otherwise.
TfrmNotasdeCompra* CreatePurchaseNoteEditor(TNucleo& nucleo, const PurchaseEditorOptions& options, int mode,
                                            const QString& number = {}, const QDate& date = {}, const QString& store = {},
                                            QWidget* parent = nullptr);

#pragma once
// The clothing product register: one product line (name, NCM, unit, brand,
// department, sector, photo and usage text), its models (reference, colour,
// material, target public) and the sizes of the current model with their
// stock rows in the program's stock store. A new model flows into the
// whole-grade form; F8 on a size opens its kit composition. The product list
// opens it modally, for a new line or for its current line.

#include <QDialog>
#include <QString>

#include <functional>

class ClothingCatalogue;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QWidget;
class TDmProd;
class TNucleo;
class TdtmProduto;
class TdtmSistema;

class TfrmCadProdutoVestrane : public QDialog {
    Q_OBJECT
public:
    TfrmCadProdutoVestrane(TNucleo& nucleo, TdtmProduto& produto, TDmProd& dmProd, TdtmSistema& log, QWidget* parent = nullptr);
    ~TfrmCadProdutoVestrane() override;

    // false: the form starts a new line; true: it edits the line
    // Editar_Linha positioned.
    bool AbrirEmEdicao = false;
    void Editar_Linha(const QString& line);
    void Habilitar(bool on);
    bool Valida_Linha();

    // The buttons.
    void cmdnlClick();
    void cmdeClick();
    bool cmdslClick();
    void cmdclClick();
    void cmdelClick();
    // The photo "...": the chosen picture's path (tests replace the dialog).
    void btnImagemClick();
    std::function<QString()> choosePicture;

    // Model panel: Insert (I) and F2 (A), then Save; F3 the whole grade.
    void startModelInsertion();
    void startModelAlteration();
    void btnSalvarModeloClick();
    void Cadastrar_Grade_Prodto();
    // F10 on the models: the model's prices and taxes ("AJUSTE DE PREÇOS E TRIBUTAÇÃO").
    void Altera_Preco_Prodto();
    void inactivateModel();
    // Sizes: Insert, F2, "&Código", Save, Delete, F8.
    void startSizeInsertion();
    void startSizeAlteration();
    void btnGerarCodigoClick();
    void btSalvaProdtoClick();
    void inactivateSize();
    // Leaving the bar code: refused when it has movements, when an
    // alteration may not change it, or when another product of the
    // workstation's store holds it; false keeps the focus there.
    bool EdCodBarraExit();
    // Leaving the internal code (it takes the focus only when enabled): a
    // code the workstation's store stocks under another size, or a changed
    // code that may not change, is refused; false keeps the focus there.
    bool EDCodProdutoExit();
    void openKit();
    // How the screens the register opens are shown (modal by default);
    // tests replace it.
    std::function<void(QDialog&)> showModal;
    // The main menu's screens by number (the brand "..." opens the
    // manufacturers' screen 68); set by the products list.
    std::function<void(int)> openScreen;
    // The model and bar code the products list's search found: the register
    // opens on that model and size. Empty for Insert and F2.
    QString foundModel, foundBarcode;

    // The header's "..." buttons: brands (screen 68), departments and
    // sectors (the auxiliary registers with that page alone); each reloads
    // its list and focuses its box.
    void sbMarcaClick();
    void sbDeptoClick();
    void sbSetorClick();
    // Leaving the NCM: its CEST, then the empty and the unknown NCM refused
    // (both boxes for an empty one); false keeps the focus there.
    bool edNCMExit();
    // The size panel's prices: leaving the purchase, sale and wholesale
    // prices (false when the text is no number), and the price formation
    // "..." beside the margin.
    bool edPCompraExit();
    bool edPVendaExit();
    void edPAtacadoExit();
    void sbMargemClick();

    QString lineCode() const;
    QLabel* lblcodlin = nullptr;
    QLineEdit *txtDesc = nullptr, *edNCM = nullptr, *edCEST = nullptr, *localfotoLinha = nullptr;
    QComboBox *cbbUnd = nullptr, *cbmarca = nullptr, *cbseg = nullptr, *cbgrupo = nullptr;
    QLabel* FotoLinha = nullptr;
    QTextEdit* edtAplicacao = nullptr;
    QTabWidget* pages = nullptr;
    QLineEdit *txtCod_Produto = nullptr, *txtLinha = nullptr, *txtRef = nullptr, *txtMarca = nullptr;
    QTableWidget *dbgprodutos = nullptr, *dbgmodelo3 = nullptr, *dbgProdto3 = nullptr;
    QWidget *PModelo = nullptr, *Pcodprd = nullptr;
    QLabel *lblModelo = nullptr, *lblProdto = nullptr;
    QLineEdit *edReffab = nullptr, *edCor = nullptr, *edMaterial = nullptr, *edPublico = nullptr;
    QPushButton *cmdnl = nullptr, *cmde = nullptr, *cmdSL = nullptr, *cmdCl = nullptr, *cmdel = nullptr, *cmdfechar = nullptr;
    QCheckBox *cbFracionado = nullptr, *cbServico = nullptr, *cbPromocao = nullptr, *ckbKits = nullptr;
    // The size panel's fields by name (edTamanho, EDCodProduto, EdCodBarra,
    // edPCompra, edMargem, edPVenda, edPAtacado, ...).
    QLineEdit* sizeField(const QString& name) const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Private;
    Private* d;
    void buildHeader(class QVBoxLayout* root);
    QWidget* buildGradePage();
    QWidget* buildSizePanel();
    void loadLookups();
    void showLine(int row);
    void showModels();
    void showSizes();
    void fillCest(const QString& ncm);
    bool checkChoice(QComboBox* box, const QString& message);
    void searchProducts();
    void LocalizaProdutoCadastrado();
    bool right(const QString& key, bool refusalBox = true);
    void fillSizePanelFromRow(int row, bool altering);
    void recomputeSale();
    void recomputeMargin();
    QString currentModelValue(const QString& field) const;
    QString currentSizeValue(const QString& field) const;
    void audit(const QString& text);
    void focusNext(QWidget* from);
    void closePanel(QWidget* panel);
    bool checkPrice(QLineEdit* e);
    void reloadAuxiliaryLists(QComboBox* focus);
    void positionOnFound();
};

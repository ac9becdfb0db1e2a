#pragma once
// The NF-e entry form ("Emissao de NF-e"): issuer, source movement and
// document, the identification of the note, its items with their taxes and
// totals, recipient, carrier, additional information and referenced notes.
// It is created once with the program and shown modally by the list
// window. Its rules are nfe::NFeEntry's; the form shows and forwards.

#include "nfe/NFeEntry.h"

#include <QDialog>

#include <functional>

namespace nfeui {
class TfrmAjusteTributacao;
class TfrmPesquisaProduto;
}
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;

class TfrmNFe : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNFe(nfe::NFeEntry& rules, QWidget* parent = nullptr);
    ~TfrmNFe() override;

    nfe::NFeEntry& rules() { return m_rules; }

    // The grid's columns, in their order (positions count from 0).
    static const QStringList& itemColumns();

    // Prepares the form (dates, lists, issuer, next number, first page).
    void FormShow();
    // The state box's drop-down closed: its municipalities.
    void cmbUFCloseUp();
    void cmbDestUFCloseUp();
    // The issuer combo's Enter and exit: that company's profile and number.
    void ChooseIssuer();
    // The next number into the series and number boxes.
    QString ProposeNextNumber();
    // Leaving the number box: the duplicate check, then the sequence guard.
    void edtNFeExit();
    // Leaving the nature box: the items' CFOP and rate.
    void ApplyItemCfops();
    // Leaving the reduction box.
    void ApplyBaseReduction();
    // "&Totalizar": item taxes and totals; "&Gerar NFe" follows the total.
    void btnTotalizarClick();
    // The purpose box changed or was left.
    void ApplyPurpose();
    // "&Apagar Dados": the whole entry cleared.
    void btnApagarDadosClick();
    void ClearTotalLabels();
    void ComputeNoteTotals();
    // Enter in the document box: the number as six digits, then the load.
    void edtPedidoKeyPress();
    // Insert in the document box: the product search adds items.
    void edtPedidoKeyDown();
    // The document of the store, number and date loaded into the items,
    // the recipient and the carrier.
    void LoadDocument(const QString& store, const QString& number, const QDate& date);
    // A document was found (or not): the groups follow, the next number.
    void ShowDocumentFound();
    void ShowDocumentNotFound();
    // Enter in the recipient and carrier code boxes.
    // false when the code typed is no code (the operator mends it)
    bool LoadRecipientByCode();
    void LoadCarrierByCode();
    void ClearRecipient();
    void ClearCarrier();
    // The note stored from the form's fields; the number stored (written
    // back into the number box).
    QString StoreNote(Money noteValue);
    // "&Gerar NFe": the certificate, the checks before generation, then the
    // note built, stored, written and signed; the form closes on success.
    void btnGerarClick();
    // The checks in their order; false (the failure shown) at the first.
    bool RunChecks();
    // The builder's values from the boxes.
    nfe::BuildInput BuildValues() const;
    // The store's values from the boxes.
    nfe::NoteInput StoreValues() const;
    // The file the last generation wrote.
    QString generatedFile;
    // The issuer's place of occurrence (state code, city code), the
    // recipient's state list moved to it.
    void SetIssuerPlace(const QString& stateCode, const QString& cityCode);
    // Reloads the grid from the temporary list.
    void ShowItems();

    // The issuer's state abbreviation (of the chosen state) and the
    // recipient's.
    QString issuerState() const;
    QString recipientState() const;
    // The chosen operation (CFOP of the nature box).
    QString chosenCfop() const;

    // Controls (names as the layout gives them).
    QComboBox* cbEmitente = nullptr;
    QComboBox* cbMov = nullptr;
    QComboBox* cbOrigem = nullptr;
    QLineEdit* edtDataPedido = nullptr;
    QLineEdit* edtPedido = nullptr;
    QLabel* lblAviso = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* edtModelo = nullptr;
    QLineEdit* edtSerie = nullptr;
    QLineEdit* edtNFe = nullptr;
    QLineEdit* edtEmissao = nullptr;
    QLineEdit* edtSaida = nullptr;
    QComboBox* cmbFinalidade = nullptr;
    QComboBox* cmbPagamento = nullptr;
    QComboBox* cmbUF = nullptr;
    QComboBox* cmbMun = nullptr;
    QComboBox* cmbNatureza = nullptr;
    QLineEdit* edtRedBase = nullptr;
    QPushButton* btnTotalizar = nullptr;
    QPushButton* btnGerar = nullptr;
    QPushButton* btnApagarDados = nullptr;
    QTabWidget* pgDados = nullptr;
    QTableWidget* grdItens = nullptr;
    QLabel* lblProdutos = nullptr;
    QLabel* lblDesconto = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblBCIcms = nullptr;
    QLabel* lblVlIcms = nullptr;
    QLabel* lblBCIcmsST = nullptr;
    QLabel* lblVLIcmsST = nullptr;
    QLabel* lblVLPis = nullptr;
    QLabel* lblVLCofins = nullptr;
    QLabel* lblVLIPI = nullptr;
    QLabel* lblOutDesp = nullptr;
    QLabel* lblFrete = nullptr;
    QLabel* lblBCIss = nullptr;
    QLabel* lblVLIss = nullptr;
    QLabel* lblItens = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLineEdit* edtDestCodigo = nullptr;
    QLineEdit* edtDestRazao = nullptr;
    QLineEdit* edtDestLogradouro = nullptr;
    QLineEdit* edtDestNumero = nullptr;
    QLineEdit* edtDestComplemento = nullptr;
    QLineEdit* edtDestDoc = nullptr;
    QLineEdit* edtDestIE = nullptr;
    QLineEdit* edtDestIM = nullptr;
    QLineEdit* edtDestSuframa = nullptr;
    QLineEdit* edtDestBairro = nullptr;
    QLineEdit* edtDestCep = nullptr;
    QLineEdit* edtDestFone = nullptr;
    QComboBox* cmbDestPais = nullptr;
    QComboBox* cmbDestUF = nullptr;
    QComboBox* cmbDestMunicipio = nullptr;
    QLineEdit* edtDestEmail = nullptr;
    QCheckBox* CkbEnviarEmail = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QComboBox* cmbTipoFrete = nullptr;
    QLineEdit* edtTransCodigo = nullptr;
    QLineEdit* edtTransRazao = nullptr;
    QLineEdit* edtTransLogradouro = nullptr;
    QLineEdit* edtTransDoc = nullptr;
    QLineEdit* edtTransIE = nullptr;
    QLineEdit* edtTransUF = nullptr;
    QLineEdit* edtTransCidade = nullptr;
    QLineEdit* edtTransPlaca = nullptr;
    QLineEdit* edtTransUFPlaca = nullptr;
    QLineEdit* edtQtdVolume = nullptr;
    QLineEdit* edtEspecieVolume = nullptr;
    QLineEdit* edtMarcaVolume = nullptr;
    QLineEdit* edtNumeracaoVolume = nullptr;
    QLineEdit* edtPesoBruto = nullptr;
    QLineEdit* edtPesoLiquido = nullptr;
    QLineEdit* edtEmbUF = nullptr;
    QLineEdit* edtEmbLocal = nullptr;
    QLineEdit* edtEmbDespacho = nullptr;
    QPlainTextEdit* memAdic = nullptr;
    QLineEdit* edtNFeComp = nullptr;
    QLineEdit* edtChaveNfeComp = nullptr;
    QListWidget* listaNFeRef = nullptr;
    QPushButton* btnAddChave = nullptr;
    // referenced paper notes (model 01)
    QComboBox* UFNFRef = nullptr;
    QLineEdit* CnpjRef = nullptr;
    QLineEdit* ModeloRef = nullptr;
    QLineEdit* SerieRef = nullptr;
    QLineEdit* NFRef = nullptr;
    QLineEdit* dtEmissaoRef = nullptr;
    QPushButton* btnAddNFRef = nullptr;
    QTableWidget* grdNFRef = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // The referenced notes emptied: the fields, the key list and the paper
    // notes' list made anew.
    void ClearReferencedNotes();
    // The pick-lists of the recipient and carrier: the code chosen goes into
    // the code box (empty when the list was left with Esc).
    QPushButton* btnPesqDest = nullptr;
    QPushButton* btnPesqTransportador = nullptr;
    void btnPesqDestClick();
    void btnPesqTransportadorClick();
    // The tax adjustment of F3 in the items grid (tests answer it here).
    std::function<void(nfeui::TfrmAjusteTributacao&)> taxAdjustmentAnswer;
    // The product search of Insert in the items grid (tests answer it here).
    std::function<void(nfeui::TfrmPesquisaProduto&)> productSearchAnswer;
    void btnAddChaveClick();
    void btnAddNFRefClick();
    // The paper notes' grid read again.
    void ShowPaperNotes();


    // The source document of the last load (type letter and number), and
    // the seller, the seller's CPF and the reseller's CNPJ of a sale.
    QString sourceType, sourceNumber;
    QString sellerCode, sellerName, sellerCpf, resellerCnpj;
    QList<nfe::SaleInstalment> saleInstalments;   // of the sale loaded last
    // The number typed was confirmed for re-issue.
    bool reissueConfirmed() const { return m_reissue; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int r) override;

private:
    void buildTop();
    void buildIdentification();
    QWidget* buildProductsPage();
    QWidget* buildRecipientPage();
    QWidget* buildCarrierPage();
    QWidget* buildReferencesPage();
    QWidget* buildPaperNotesPage();
    // The field exits of the references, export places and volumes; false
    // keeps the focus in the field.
    bool referenceFieldExit(QObject* watched);
    void fillLookups();
    void fillMunicipalities(QComboBox* box, const QString& stateCode);
    void setGroupsEnabled(bool on);
    void cellEdited(int row, int column);
    void gridKey(QKeyEvent* e, bool& consumed);
    void showTotals();
    void fillRecipient(const nfe::Recipient& r);
    bool checkAddress(QLineEdit* box, const QString& message);

    nfe::NFeEntry& m_rules;
    bool m_showingItems = false;
    bool m_checkingNumber = false;
    bool m_reissue = false;
    QString m_checkedNumber;
    bool m_inAddressCheck = false;
    // the grid's columns that take no typing, by position
    QList<bool> m_readOnly;
};

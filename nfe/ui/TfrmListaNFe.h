#pragma once
// The NF-e issuer's main window ("NFe - Quorvel"): the list of the notes of
// one issuer, period and environment with their situations in colour, the
// status bar with the user, the filter and the certificate, the filter
// panel and the settings panel (issuer profile, certificate, general,
// web-service and e-mail settings). New notes open the entry form. Its
// rules are nfe::NFeConsole's.

#include "nfe/NFeConsole.h"

#include <QMainWindow>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class TfrmNFe;

class TfrmListaNFe : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmListaNFe(nfe::NFeConsole& rules, QWidget* parent = nullptr);
    ~TfrmListaNFe() override;

    nfe::NFeConsole& rules() { return m_rules; }
    void setEntryForm(TfrmNFe* form) { m_entry = form; }

    // The grid's fields, in their order.
    static const QStringList& listColumns();

    // The show steps: the temporary list, the operator's login with
    // GeralAbrirOperador, the component, the certificate check, the filters,
    // the list and the status bar. False when the login was not granted (the
    // program ends).
    bool FormShow();
    // The list refresh: the filter run again.
    void RefreshList();
    void RefreshStatusBar();
    // The toolbar's actions.
    void NewNote();
    void ShowFilterPanel();
    void ShowSettingsPanel();
    // The filter panel's confirm and cancel buttons.
    void RunFilter();
    void CancelFilter();
    // The settings panel's buttons: false while the issuer fields fail.
    bool SaveSettingsPanel();
    bool CancelSettingsPanel();
    // The company code typed in the settings panel: four digits, its profile.
    void LoadIssuerIntoPanel();

    // The wait form ("Aguarde...").
    void ShowWaitForm(bool on);

    // The operations: the grid's selected row becomes the list's current
    // one, an error of the operation is shown, the list refreshed.
    void RunOnCurrent(const std::function<void()>& operation);
    void SendNote();
    void ConsultNotes();
    void ServiceStatus();
    void PrintNote();
    void WritePdf();
    // The selected note's registered events; the selected voided number's
    // voiding.
    void PrintEvents();
    void PrintVoiding();
    void MailNote();
    void CancelNote();
    void CorrectionLetter();
    void VoidNumbers();
    void ImportNotes();
    void RemoveNote();
    // The status window "Status do Emissor NFe": shown with a text, hidden
    // with an empty one.
    void ShowStatus(const QString& text);
    QFrame* statusWindow() const { return m_status; }
    // The folder chooser of the import (tests give their own).
    std::function<QString()> selectFolder;

    // Controls.
    QLabel* lblTitulo = nullptr;
    QAction* actCriar = nullptr;
    QAction* actFiltrar = nullptr;
    QAction* actConfig = nullptr;
    // the operations on the selected note (TfrmListaNFeOperations.cpp)
    QAction* actEnviar = nullptr;
    QAction* actConsultar = nullptr;
    QAction* actStatus = nullptr;
    QAction* actImprimir = nullptr;
    QAction* actEmail = nullptr;
    QAction* actCancelar = nullptr;
    QAction* actCartaCorrecao = nullptr;
    QAction* actInutilizar = nullptr;
    QAction* actImportar = nullptr;
    QAction* actRemover = nullptr;
    QTableWidget* grdNFe = nullptr;
    std::array<QLabel*, 6> panels{};
    // filter panel
    QFrame* pnlFiltro = nullptr;
    QComboBox* cbFiltroEmitente = nullptr;
    QLineEdit* edtFiltroDataIni = nullptr;
    QLineEdit* edtFiltroDataFim = nullptr;
    QLineEdit* edtFiltroDocDest = nullptr;
    QRadioButton* rbFiltroProducao = nullptr;
    QRadioButton* rbFiltroHomologacao = nullptr;
    QCheckBox* ckValidadas = nullptr;
    QCheckBox* ckAutorizadas = nullptr;
    QCheckBox* ckCanceladas = nullptr;
    QCheckBox* ckInutilizadas = nullptr;
    QPushButton* btnFiltrar = nullptr;
    QPushButton* btnCancelarFiltro = nullptr;
    // settings panel
    QFrame* pnlConfig = nullptr;
    QTabWidget* tabConfig = nullptr;
    QLineEdit* edtEmitRazao = nullptr;
    QLineEdit* edtEmitCNPJ = nullptr;
    QLineEdit* edtEmitIE = nullptr;
    QLineEdit* edtEmitLogradouro = nullptr;
    QLineEdit* edtEmitNumero = nullptr;
    QLineEdit* edtEmitComp = nullptr;
    QLineEdit* edtEmitBairro = nullptr;
    QLineEdit* edtEmitCEP = nullptr;
    QLineEdit* edtEmitFone = nullptr;
    QLineEdit* edtEmitFantasia = nullptr;
    QLineEdit* edtEmitIESub = nullptr;
    QLineEdit* edtEmitIM = nullptr;
    QLineEdit* edtEmitCNAE = nullptr;
    QLineEdit* edtEmitCodigo = nullptr;
    QPushButton* btnPesqEmitente = nullptr;
    QLineEdit* edtEmitCRT = nullptr;
    QLineEdit* edtEmitSerieNFe = nullptr;
    QLineEdit* edtSenha = nullptr;
    QLineEdit* edtNumSerie = nullptr;
    QPushButton* btnNumSerie = nullptr;
    QLineEdit* edtLogoMarca = nullptr;
    QPushButton* sbtnLogoMarca = nullptr;
    QLineEdit* edtPathLogs = nullptr;
    QCheckBox* ckSalvar = nullptr;
    QLineEdit* edtImpressora = nullptr;
    QLineEdit* edtPathNFe = nullptr;
    QPushButton* sbtnPathNFe = nullptr;
    QComboBox* rgTipoDanfe = nullptr;
    QComboBox* rgFormaEmissao = nullptr;
    QCheckBox* ckLogoEstendida = nullptr;
    QComboBox* cbUF = nullptr;
    QComboBox* rgTipoAmb = nullptr;
    QCheckBox* ckVisualizar = nullptr;
    QLineEdit* edtProxyHost = nullptr;
    QLineEdit* edtProxyPorta = nullptr;
    QLineEdit* edtProxyUser = nullptr;
    QLineEdit* edtProxySenha = nullptr;
    QLineEdit* edtSmtpHost = nullptr;
    QLineEdit* edtSmtpPort = nullptr;
    QLineEdit* edtSmtpUser = nullptr;
    QLineEdit* edtSmtpPass = nullptr;
    QLineEdit* edtEmailAssunto = nullptr;
    QCheckBox* cbEmailSSL = nullptr;
    QPlainTextEdit* mmEmailMsg = nullptr;
    QPushButton* btnSalvarConfig = nullptr;
    QPushButton* btnCancelarConfig = nullptr;

    // The certificate chooser of the settings panel (the component's store
    // listing; tests give their own).
    std::function<QString()> chooseCertificate;

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildOperations(class QToolBar* tools);
    void buildFilterPanel();
    void buildSettingsPanel();
    void showRows();
    void settingsToPanel();
    nfe::Settings panelSettings() const;
    nfe::IssuerProfile panelIssuer() const;
    // A refused issuer field: its page shown, the focus in its box.
    void focusIssuerField(QString nfe::IssuerProfile::* field);
    void issuerToPanel(const nfe::IssuerProfile& p);
    void fillFilterIssuers();
    void filterToPanel();
    void placePanel(QFrame* panel);
    void statusBarRed(bool red);

    nfe::NFeConsole& m_rules;
    TfrmNFe* m_entry = nullptr;
    QTimer* m_clock = nullptr;
    QWidget* m_wait = nullptr;
    QFrame* m_status = nullptr;
    QLabel* m_statusText = nullptr;
};

#pragma once

#include <functional>
// The NFC-e console's window (caption "Cupomar"): the tool bar, the grid of
// the notes with their colours, the status bar, the filter panel and the
// configuration panel (issuer, certificate, general, web-service and mail
// settings) shown one at a time over the grid, and the tray icon. Its rules
// are NFCeConsole's; the window shows and forwards.
//
// The till keeps one hosted console for its whole run and shows it modally
// from its function keys (ShowHosted); the program cupomar shows it as its
// main window.

#include "nfce/NFCeConsole.h"

#include <QAbstractTableModel>
#include <QMainWindow>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QSystemTrayIcon;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;

namespace nfceui {

// The grid's rows: the data module's list with the console's columns and
// the situation's text colour.
class NFCeListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit NFCeListModel(nfce::TdmNFCe& dm, QObject* parent = nullptr) : QAbstractTableModel(parent), m_dm(dm) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void reload();

    struct Column {
        const char* field;
        const char* title;
        int width;
    };
    static const QList<Column>& columns();
    static QColor colourOf(nfce::RowColour c);

private:
    nfce::TdmNFCe& m_dm;
};

class TfrmListaNFCe : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmListaNFCe(nfce::NFCeConsole& console, QWidget* parent = nullptr);
    ~TfrmListaNFCe() override;

    nfce::NFCeConsole& console() { return m_console; }

    // FormCreate and FormShow of the console with the window's part; false
    // when the program ends.
    bool FormCreate();
    bool FormShow();
    // The till's function: the list of today's notes of the till, shown
    // modally; the window stays alive for the next call.
    void ShowHosted();
    // The same list of the till's validated notes dated from the first day
    // to the last (the notes left unsent), every operator's.
    void ShowHosted(const QDate& from, const QDate& to);

    // Grid and tool bar.
    QTableView* JvDBGrid2 = nullptr;
    NFCeListModel* model = nullptr;
    QToolButton *btnNovo = nullptr, *BtnImprimir = nullptr, *btnFiltrar = nullptr, *btnEnviar = nullptr, *btnConsultar = nullptr,
                *btnConfig = nullptr, *btnStatus = nullptr, *btnCancelar = nullptr, *btnSeq = nullptr, *btnImportarNFCe = nullptr,
                *btnRemover = nullptr, *btnEnviarEmail = nullptr, *btnLeituraX = nullptr;
    QLabel* LblModoOperacao = nullptr;
    QLabel* panels[6] = {};

    // Filter panel.
    QComboBox* cbFiltroEmitente = nullptr;
    QLineEdit *edtDataInicial = nullptr, *edtDataFinal = nullptr, *edtCaixa = nullptr, *edtOperador = nullptr, *edtLimite = nullptr;
    QRadioButton *rbProducao = nullptr, *rbHomologacao = nullptr;
    QCheckBox* ckSituacao[5] = {};
    QLineEdit* edtOutraSituacao = nullptr;
    QPushButton *btnListarFiltrado = nullptr, *btnCancelFiltro = nullptr;

    // Configuration panel: issuer page.
    QLineEdit *edtEmitCodigo = nullptr, *edtEmitRazao = nullptr, *edtEmitFantasia = nullptr, *edtEmitCNPJ = nullptr,
              *edtEmitIE = nullptr, *edtEmitIEST = nullptr, *edtEmitIM = nullptr, *edtEmitCNAE = nullptr, *edtEmitCRT = nullptr,
              *edtEmitLogradouro = nullptr, *edtEmitNumero = nullptr, *edtEmitComp = nullptr, *edtEmitBairro = nullptr,
              *edtEmitCEP = nullptr, *edtEmitFone = nullptr, *edtEmitSerieNFCe = nullptr;
    QComboBox *cmbUF = nullptr, *cmbCidade = nullptr;
    // Certificate, general, web-service and mail tabs.
    QLineEdit *edtCaminho = nullptr, *edtSenha = nullptr, *edtNumSerie = nullptr, *edIDToken = nullptr, *edTokenNFCe = nullptr;
    QPushButton *sbtnGetCert = nullptr, *sbtnCaminho = nullptr;
    QLineEdit *edtLogoMarca = nullptr, *edtPathLogs = nullptr, *edtPrintNFCe = nullptr, *edtPathNFCe = nullptr;
    QButtonGroup *rgProcessamento = nullptr, *rgDANFE = nullptr, *rgFormaEmissao = nullptr, *rgSincronizacao = nullptr,
                 *rgTipoImpressao = nullptr, *rgTipoAmb = nullptr;
    QSpinBox* edtVerifica = nullptr;
    QWidget* intervalBox = nullptr;
    QCheckBox *ckSalvar = nullptr, *ckVisualizar = nullptr, *ckbOcultarMsgsRetorno = nullptr, *ckSSL = nullptr;
    QComboBox* cbUFDestino = nullptr;
    QLineEdit *edtProxyHost = nullptr, *edtProxyPorta = nullptr, *edtProxyUser = nullptr, *edtProxySenha = nullptr;
    QLineEdit *edtSmtpHost = nullptr, *edtSmtpPort = nullptr, *edtSmtpUser = nullptr, *edtSmtpPass = nullptr, *edtEmailAssunto = nullptr;
    QPlainTextEdit* mmEmailMsg = nullptr;
    QTabWidget* configPages = nullptr;
    QPushButton *btnGravar = nullptr, *btnCancel = nullptr;
    // The import panel: its gauge counts the files of the folder.
    QWidget* pnlImport = nullptr;
    QProgressBar* gauge = nullptr;
    // The e-mail panel: the recipient's address, "Gravar" mails the note.
    QWidget* pnlEmail = nullptr;
    QLineEdit* edtEmailEnvio = nullptr;
    QPushButton *btnConfirmaEmail = nullptr, *btnFecharEmail = nullptr;

    // The page over the grid: 0 the grid, 1 the filter, 2 the configuration,
    // 3 the import, 4 the e-mail.
    int currentPanel() const;

    void btnFiltrarClick();
    void btnListarFiltradoClick();
    void btnCancelFiltroClick();
    void btnConfigClick();
    void btnGravarClick();
    void btnCancelClick();
    // The list again, the grid and the status bar.
    void refreshList();
    // The console's operations on the list's current row.
    void runOnCurrent(const std::function<void()>& operation);
    void voidingDialog();
    void mailCurrent();
    void btnConfirmaEmailClick();
    void btnFecharEmailClick();
    void importFolder();
    // The automatic-processing timer, by the send mode; stopped until it is
    // started again.
    void startSendTimer();
    void stopSendTimer();
    QTimer* sendTimer() const { return m_sendTimer; }

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void showHosted(const QDate& from, const QDate& to);
    QWidget* buildFilterPanel();
    QWidget* buildConfigPanel();
    QWidget* buildImportPanel();
    QWidget* buildEmailPanel();
    void fillFilterPanel();
    void takeFilterPanel();
    void fillConfigPanel();
    void takeConfigPanel();
    // after the issuer's refusal: its page shown, the focus in the field refused
    void focusRefusedEmitterField();
    void fillCities(const QString& state);
    void showStatus();
    void selectCertificate();
    QString chooseFolder();
    void wireOperations();
    QTimer* m_sendTimer = nullptr;

    nfce::NFCeConsole& m_console;
    QStackedWidget* m_pages = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QTimer* m_clock = nullptr;
    QEventLoop* m_modalLoop = nullptr;
};

} // namespace nfceui

#pragma once
// The SPED generator's window: step 1 chooses the establishment, the period
// and the file; step 2 fills block by block (0, C, D, E, H, K, 1) and writes
// the file, either as each block is filled ("Gerar Concomitante") or whole
// ("Gerar TXT"). The preview shows the file written so far, the error list
// the checks of the writer. The image button "Importação" loads a folder of
// XML files into the database first.

#include "programs/livrofix/LivrofixSettings.h"
#include "programs/livrofix/SpedFeeding.h"
#include "programs/livrofix/XmlImport.h"
#include "sped/efd/FscSPEDFiscal.h"

#include <QMainWindow>
#include <QSqlDatabase>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace spedappui {

class TfrmSpedFiscal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmSpedFiscal(QWidget* parent = nullptr);
    ~TfrmSpedFiscal() override;

    // FormShow: settings, connection ("A aplicação encontrou um erro e
    // precisa ser finalizada." and false when it fails), establishments.
    bool Start();
    // The same on a connection already open (tests).
    void StartWith(QSqlDatabase db, const spedapp::LivrofixSettings& settings);

    // The folder dialog of the import ("Selecione uma pasta"); tests replace
    // it. Returns the chosen folder, empty when cancelled.
    std::function<QString(const QString& start)> chooseFolder;
    // The save dialog of the file's name, from the "..." beside it,
    // proposing the name in the box; tests replace it. Empty when cancelled.
    std::function<QString(const QString& proposed)> chooseFile;
    // The full path of the file the component writes.
    QString OutputFile() const;

    sped::TFscSPEDFiscal& Component() { return m_sped; }
    QString ImportFolder() const { return m_importFolder; }

    // The handlers, by the names of the window's buttons.
    void btnB_0Click();
    void btnB_CClick();
    void btnB_DClick();
    void btnB_EClick();
    void btnB_HClick();
    void btnB_KClick();
    void btnB_1Click();
    void btnB_9Click();
    void btnTXTClick();
    void btnErrorClick();
    void cbConcomitanteClick();
    void btnImpClick();
    void btnConfirmaImportacaoClick();
    void btnCancelImportacaoClick();

private:
    void buildWindow();
    void ReadSettings();
    void ReloadPreview();
    // The period's dates as typed (invalid when a box holds none).
    QDate periodStart() const;
    QDate periodEnd() const;
    // False (the box named and focused) when a period box holds no date.
    bool periodTyped();
    void applyPeriod();
    void prepareFeeding();
    bool concomitante() const;
    // Runs a handler; an error reaches the user as the default handler
    // shows it, and the window goes back to its start (backToStart).
    void guarded(const std::function<void()>& body);
    // The file given up: deleted when written as fed, the records freed,
    // the buttons as at the start.
    void backToStart();
    void setBlocks(std::initializer_list<QPushButton*> buttons, bool enabled);
    // True when the period has no purchase note of unverified
    // authorisation, or the user, told which, answers that the file goes
    // on with them.
    bool unverifiedNotesAccepted();
    // The message naming the file just completed.
    void announceFile();

    QSqlDatabase m_db;
    spedapp::LivrofixSettings m_settings;
    sped::TFscSPEDFiscal m_sped;
    std::unique_ptr<spedapp::SpedFeeding> m_feed;
    QString m_importFolder;
    QString m_store;

    QComboBox* cmbEstab = nullptr;
    QLineEdit* edtDI = nullptr;
    QLineEdit* edtDF = nullptr;
    QLineEdit* edtFile = nullptr;
    QLineEdit* edBufLinhas = nullptr;
    QLineEdit* edBufNotas = nullptr;
    QCheckBox* cbConcomitante = nullptr;
    QPushButton* btnB_0 = nullptr;
    QPushButton* btnB_C = nullptr;
    QPushButton* btnB_D = nullptr;
    QPushButton* btnB_E = nullptr;
    QPushButton* btnB_H = nullptr;
    QPushButton* btnB_K = nullptr;
    QPushButton* btnB_1 = nullptr;
    QPushButton* btnB_9 = nullptr;
    QPushButton* btnTXT = nullptr;
    QPushButton* btnError = nullptr;
    QToolButton* btnImp = nullptr;
    QPlainTextEdit* memoTXT = nullptr;
    QPlainTextEdit* memoError = nullptr;
    QProgressBar* progress = nullptr;
    QFrame* pnlImportacao = nullptr;
    QFrame* pnlAguarde = nullptr;
    QProgressBar* gauge = nullptr;
    QRadioButton* rbNFe = nullptr;
    QRadioButton* rbCTe = nullptr;
    QRadioButton* rbCliente = nullptr;
};

} // namespace spedappui

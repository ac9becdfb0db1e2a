#pragma once
// The rules of the NFC-e console TfrmListaNFCe, without a window. The console
// is created once per program and is also the service object of the NFC-e
// work: it holds the NF-e component with its configuration, the list's
// filter, the configuration panel's values, the result of the last right
// request and the busy flag of the sending.
//
// It runs hosted by the till (TdmNFCe::hostedByTill: the till connects and
// opens the shift) or as the main window of the stand-alone program
// cupomar, where its creation connects, checks the store parameter and its
// showing checks the operator shift, prepares the work table and loads the
// list. Windows it needs (the login dialog, the shift dialogs, the wait
// window) are hooks the screens install.

#include "dfe/nfce/NFCeSettings.h"
#include "dfe/nfce/TdmNFCe.h"

#include "core/Money.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class TNucleo;

namespace FscNFe {
class TFscNFe;
}

namespace nfce {

class TdmCDM;
class TdmExterno;

// What the last right request gave (written by the login dialog).
struct ConsoleAccess {
    bool accessGranted = false;
    bool loginResult = false;
    int mode = 2;            // 1: cancelling the login ends the program
    int requestNumber = 0;
    QString rightKey;
    QString userName;
    int userLevel = 0;
    Money discountLimit;
};

// The texts of the status bar's panels.
struct StatusPanels {
    QString date = QStringLiteral("Data: 01/01/2000");
    QString user = QStringLiteral("Usuário:");
    QString count;
    QString filter = QStringLiteral("Filtro: Ativado");
    QString certificate = QStringLiteral("Certificado:");
    bool red = false;
};

// The row colours of the list (the text colour only).
enum class RowColour { Black, Green, Red };
RowColour ColourOfSituation(const QString& situation);

class NFCeConsole {
public:
    NFCeConsole(TNucleo& nucleo, TdmNFCe& dm);
    ~NFCeConsole();
    NFCeConsole(const NFCeConsole&) = delete;
    NFCeConsole& operator=(const NFCeConsole&) = delete;

    TdmNFCe& dm() { return m_dm; }
    TNucleo& nucleo() { return m_nucleo; }
    FscNFe::TFscNFe& component() { return *m_component; }
    bool hosted() const { return m_dm.hostedByTill; }

    // ---- hooks of the screens
    // Shows the login dialog modally (it writes `access`).
    std::function<void()> showLoginDialog;
    // The stand-alone shift check's windows: the cash opening (true when
    // the shift was opened) and the confirmation of the opening date.
    std::function<bool()> openShiftDialog;
    std::function<void()> confirmOpeningDate;

    ConsoleAccess access;
    ListFilter filter;
    NFCeSettings settings;
    StatusPanels status;
    bool busy = false;
    int batchNumber = 1;
    QString currentNumber;
    QString lastFolder;
    int barCodeSetting = 1;

    // ---- life cycle
    // Creation: stand-alone, the connection ("NFCe"), the store parameter
    // and the outside order source. False when the program ends.
    bool FormCreate();
    // Showing: the certificate check, the look-ups, the configuration and,
    // stand-alone, the filter, the shift check, the work table, the outside
    // link, the list and the pending-notes warning. False when the program
    // ends.
    bool FormShow();
    TdmExterno* externo() const { return m_externo.get(); }
    TdmCDM* cdm() const { return m_cdm.get(); }

    // ---- the list
    void ResetListFilter(const QDate& today = QDate::currentDate());
    // Refreshes the list with the filter fields, standing on currentNumber.
    void RefreshList();
    // The next number of the configured issuer (read only) and a number
    // handed out to a note.
    QString GetNextNFCeNumber(int environment, const QString& series);
    QString TakeNFCeNumber(int environment, const QString& series);
    // Checking a situation box clears the others as the panel does:
    // 0 Validadas, 1 Autorizadas, 2 Canceladas, 3 Inutilizadas, 4 Outra Situação.
    void CheckSituation(int box);

    // ---- rights
    // Shows the login dialog for one operation; the access flag.
    bool RequestRight(int mode, int number, const QString& key);
    // The right of the configuration panel, voiding, import and removal;
    // a refusal shows the no-right box.
    bool RequestMaintenanceRight();
    static QString refusalText() { return QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"); }

    // ---- the operator shift (stand-alone)
    bool CheckOperatorShift(const QDate& today = QDate::currentDate());

    // ---- configuration
    void LoadConfiguration();
    // Writes the panel into config.ini (secrets into the store) and the audit row.
    void SaveConfiguration();
    // The issuer check with its warning; false keeps the panel open.
    bool ValidateEmitter();
    void LoadEmitter(const QString& code);
    void ClearEmitterFields();
    void SetFilePaths(const QString& baseFolder);
    // Enter in the issuer code: "0000" and the issuer loaded.
    void EmitterCodeEntered(const QString& typed);
    // "Salvar" and "Cancelar" of the panel; true when the panel closes.
    bool SaveButton();
    bool CancelButton();
    // The certificate check with its warning and status panel.
    CertificateCheck CheckCertificate(const QDate& today = QDate::currentDate());
    // The environment the component works in (ObrigarEmissaoNFeProducao
    // forces production).
    int environment() const { return m_environment; }
    // The automatic timer: enabled in automatic send mode, every interval.
    bool timerEnabled() const { return settings.general.sendMode == 1; }
    int timerIntervalMs() const { return std::max(1, settings.general.interval) * 60000; }
    // The component's emission form of the panel's index (5: offline).
    static int EmissionFormOfIndex(int index);

    // The box text of an error while the console is in charge.
    static QString ErrorBoxText(const QString& form, const QString& control, int helpContext, const QString& message);
    // The pending-notes warning (empty when none or hidden).
    QString PendingWarningText(int count) const;

private:
    void applyToComponent();
    TNucleo& m_nucleo;
    TdmNFCe& m_dm;
    std::unique_ptr<FscNFe::TFscNFe> m_component;
    std::unique_ptr<TdmExterno> m_externo;
    std::unique_ptr<TdmCDM> m_cdm;
    int m_environment = 0;
};

} // namespace nfce

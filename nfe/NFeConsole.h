#pragma once
// The rules of the NF-e issuer's list window (TfrmListaNFe), without a
// window: the start-up checks, the settings with the issuer profile and its
// certificate, the configuration of the NF-e component and its DANFE, the
// certificate check of the status bar, the access requests and the list of
// notes with its filter.

#include "nfce/NFCeSettings.h"
#include "nfe/NFeSettings.h"
#include "nfe/TdmNFe.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TNucleo;
class TdtmSistema;

namespace FscNFe {
class TFscNFe;
}
namespace fscDANFE {
class TFscNFeDANFeRL;
}
namespace nfce {
class TdmOficina;
}

namespace nfe {

// What the issuer's company row and certificate gave.
struct IssuerLoad {
    bool found = false;
    IssuerProfile profile;
    QString certificateSerial;
    // the company's state and municipality (its code: state + city)
    QString stateCode, cityCode;
};

class NFeConsole {
public:
    NFeConsole(TNucleo& nucleo, TdmNFe& dm, TdtmSistema& log);
    ~NFeConsole();

    // --- start-up ----------------------------------------------------------
    static QString missingStoreText();
    // The store parameter sorts before "00" (an empty one does).
    bool StoreMissing() const;

    // The access request: the login dialog with the right key, answered by
    // the program's screen (tests install their own). Mode 1 would end the
    // program when cancelled; the console always asks with mode 2. True when
    // granted; the user who typed the password becomes the user of the run
    // when `becomeUser`, otherwise the run's user stays.
    std::function<bool(int mode, const QString& rightKey)> accessDialog;
    bool RequestAccess(int mode, const QString& rightKey, bool becomeUser = false);
    bool granted() const { return m_granted; }
    QString userName() const;

    // --- settings ----------------------------------------------------------
    // Reads config.ini, the issuer of the workstation's store and the
    // component's retry and time-out values; with ObrigarEmissaoNFeProducao
    // the environment is production.
    void LoadSettings();
    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }
    IssuerProfile& issuer() { return m_issuer; }
    const IssuerProfile& issuer() const { return m_issuer; }
    // The settings panel's password boxes: an empty box keeps the stored
    // password.
    struct Passwords {
        QString certificate, proxy, email;
    };
    // Checks the issuer fields (the first failure's text, nothing saved);
    // then writes config.ini, the typed passwords into the secret store and
    // the audit row. Empty on success.
    QString SaveSettings(const Settings& s, IssuerProfile issuer, const Passwords& passwords);
    // The issuer field the last SaveSettings refused; null when it refused none.
    QString IssuerProfile::* RefusedIssuerField() const { return m_refusedIssuerField; }
    // The issuer profile and certificate serial of a company (`codemp`);
    // the file's Emitente keys fill what the row lacks. Not found: the
    // profile's fields are emptied but CRT, IE SUB.TRIB., series and code.
    IssuerLoad LoadIssuer(const QString& companyCode);
    // LoadIssuer, its result kept as the console's issuer.
    IssuerLoad ApplyIssuer(const QString& companyCode);
    // What the last ApplyIssuer found.
    const IssuerLoad& issuerLoad() const { return m_issuerLoad; }
    static QString issuerNotFoundText();
    // The environment (0 production, 1 homologation) and emission form.
    int environmentIndex() const { return m_settings.ambiente; }
    QString certificateSerial() const { return m_certificateSerial; }

    // --- the component -------------------------------------------------------
    // LoadSettings, then the component: certificate, security back ends,
    // TLS, environment, web-service state, proxy, DANFE and the folders.
    void ConfigureComponent();
    // The folders under `base` (the program's folder when empty).
    void ConfigurePaths(const QString& base);
    FscNFe::TFscNFe& component() { return *m_component; }
    fscDANFE::TFscNFeDANFeRL& danfe() { return *m_danfe; }
    // The workshop system's data module (settings' Aplicativo 3), made on
    // first use.
    nfce::TdmOficina& workshop();
    // The configured certificate: serial number and expiry (loaded here).
    nfce::CertificateCheck CheckCertificate(const QDate& today = QDate::currentDate());
    // The certificate chooser of the settings panel: the certificates of the
    // store (token), one description each, handed to `choose`, which answers
    // the index chosen or -1; the serial number chosen, empty when none.
    // A store that cannot be read raises.
    QString SelectCertificate(const std::function<int(const QStringList& descriptions)>& choose);

    // --- the list ----------------------------------------------------------
    // The filter of the filter panel; the list refresh runs it again.
    NoteFilter filter;
    // Both dates today, the issuer and environment of the settings.
    void InitFilters(const QDate& today);
    const RowSet& RefreshList();
    // "Filtro: " trade name " (" initial " - " final ")".
    QString FilterPanelText() const;
    // The trade name of the company whose CNPJ is given.
    QString TradeNameOf(const QString& cnpj) const;

    // --- sending, events, printouts, mail and import (NFeTransmission.cpp)
    // The texts of the status window by the component's status (empty: the
    // window is hidden; none: nothing changes).
    static std::optional<QString> StatusWindowText(int componentStatus);
    // The status window of the screen: shown with a text, hidden with an
    // empty one. The component's status changes reach it.
    std::function<void(const QString& text)> showStatus;
    // "Enviar NF-e": the selected row's stored signed XML sent as batch
    // Num_NFe; once authorised or denied, printed, consulted, e-mailed to a
    // recipient with an address (when not yet), the situation, key and flag
    // written and, for a sale, its NF-e number. Errors are raised.
    void SendCurrent();
    // "Consultar NF-e": asks "Deseja consultar somente esta nota?"; Yes
    // consults the row (not a voided number), No the rows from it to the
    // end whose situation is "VALIDADA" or empty.
    void ConsultButton();
    // Consults one row of the list and writes its situation back.
    void ConsultRow(int index);
    // "Status do Serviço": the text shown.
    QString ServiceStatus();
    // "Cancelar NFe" of the selected row; true when registered.
    bool CancelCurrent();
    // "Carta de Correção" of the selected row; true when sent.
    bool CorrectionLetterCurrent();
    // The voiding panel's confirmation; its log.
    QStringList voidingLog;
    bool ConfirmVoiding(const QString& justification, const QString& year, const QString& series, const QString& first,
                        const QString& last, bool individually);
    void VoidRange(const QString& issuerDocument, const QString& justification, int year, int model, int series, qint64 first,
                   qint64 last);
    void VoidRangeInBlocks(const QString& issuerDocument, const QString& justification, int year, int model, int series,
                           qint64 first, qint64 last);
    // "Imprimir NF-e": the printer chosen by `choosePrinter` (empty: the
    // system's); false when the XML cannot be loaded.
    std::function<QString()> choosePrinter;
    bool PrintCurrent();
    // "GerarPDF": the PDF's path.
    QString PdfCurrent();
    // "Imprimir Evento": the events SEFAZ registered for the selected note
    // (cancellation, correction letter), each read from its processed file
    // (procEventoNFe) kept when it was sent, printed on the chosen printer,
    // or written as PDF files (their paths, one per event). False, or none,
    // after a warning when the note has no event file.
    bool PrintEventsCurrent();
    QStringList EventPdfsCurrent();
    // "Imprimir Inutilização": the voiding of the selected voided number,
    // read from the processed file of its range (procInutNFe) kept when it
    // was voided, printed or written as PDF (its path). False, or empty,
    // after a warning when the row is no voided number or has no file.
    bool PrintVoidingCurrent();
    QString VoidingPdfCurrent();
    // "Enviar NF-e por Email": the recipient's address of an authorised
    // note, none (after "NOTA NÃO AUTORIZADA!") otherwise.
    std::optional<QString> EmailAddressOfCurrent();
    // The panel's confirmation: false (the panel stays) for an address
    // refused; else mailed, the flag written and the list refreshed.
    bool ConfirmEmail(const QString& address);
    // The note's XML and DANFE PDF mailed through the shared sender (the
    // settings' server, the password from the secret store); false after a
    // warning when it failed.
    bool MailNote(const QString& path, const QString& address);
    // "Importar NF-e": every "*.xml" of the folder, a note already stored
    // skipped; the number of notes added. `progress` (maximum, done) moves
    // the gauge.
    std::function<void(int maximum, int done)> importProgress;
    int ImportXmlFolder(const QString& folder);
    bool ImportXmlFile(const QString& path);
    // "Remover NFe": only a note SEFAZ cannot hold; true when removed.
    bool RemoveCurrent();

    TdmNFe& dm() { return m_dm; }
    TNucleo& nucleo() { return m_nucleo; }
    TdtmSistema& log() { return m_log; }

private:
    const QSqlRecord* currentRow() const;
    // The selected row once the right ECFCancelarCupomFiscal is granted;
    // none after the refusal box.
    std::optional<QSqlRecord> rowWithRight();
    QString rowText(const char* field) const;
    void loadRowXml(const QSqlRecord& row);
    void writeNumberToSale(const QSqlRecord& row, const QString& number);
    void printLoaded(bool cancelledMark);
    // The processed event files of the selected note (loaded into the
    // component one at a time by loadEvent); empty after the warning.
    QStringList eventFilesOfCurrent();
    void loadEvent(const QString& file);
    // The selected voided row's range loaded into the component's voiding;
    // false after the warning.
    bool loadVoidingOfCurrent();
    void writeSystemLog(const QString& text);

    TNucleo& m_nucleo;
    TdmNFe& m_dm;
    TdtmSistema& m_log;
    Settings m_settings;
    IssuerProfile m_issuer;
    IssuerLoad m_issuerLoad;
    QString IssuerProfile::* m_refusedIssuerField = nullptr;
    QString m_certificateSerial;
    bool m_granted = false;
    std::unique_ptr<FscNFe::TFscNFe> m_component;
    std::unique_ptr<fscDANFE::TFscNFeDANFeRL> m_danfe;
    std::unique_ptr<nfce::TdmOficina> m_workshop;
};

} // namespace nfe

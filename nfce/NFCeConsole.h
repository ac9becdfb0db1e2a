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

#include "nfce/NFCeSettings.h"
#include "nfce/TdmNFCe.h"

#include "core/Money.h"
#include "dfe/model/DateTime.h"
#include "dfe/model/fscConversao.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <QSqlRecord>

class TNucleo;

namespace FscNFe {
class NotaFiscal;
class TFscNFe;
}

namespace nfce {

class TdmCDM;
class TdmExterno;
class TdmOficina;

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
    // today's date from the start: the window shows it while the shift's
    // date is asked
    QString date = QStringLiteral("Data: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QString user = QStringLiteral("Usuário:");
    QString count;
    QString filter = QStringLiteral("Filtro: Ativado");
    QString certificate = QStringLiteral("Certificado:");
    bool red = false;
};

// The row colours of the list (the text colour only).
enum class RowColour { Black, Green, Red };
RowColour ColourOfSituation(const QString& situation);

// True for the three situations that are never sent or consulted again.
bool IsFinalSituation(const QString& situation);

// The DANFE layout the console's printouts take from its "DANFE" choice
// (Geral/DANFE): portrait for "Resumido" (0), landscape for "Detalhado" (1).
fscConversao::TfscTipoImpressao ConsoleDanfeType(int danfe);

// The totals of the note being built, written by the sale loading.
struct NoteTotals {
    Money produtos, servicos, desconto, acrescimo, nota, pago, baseIcms, icms, baseIcmsST, icmsST, ipi, pis,
        pisServicos, cofins, cofinsServicos, baseIss, iss;
};

// The inputs of the document builder besides the work table and totals.
struct NoteInputs {
    QString orderNumber, series, nfceNumber;
    QDateTime emission;
    int emissionForm = 0;                 // the panel's index 0..5
    QString resellerCnpj, sellerCpf, additionalText;
    QString district, complement, houseNumber, street, cep, phone, name, document;
    QString cityKey;                      // the recipient's city (state code + city code)
    int cNF = 0;                          // 0: drawn
    // One payment of the whole note (0 cash, 1 cheque, 2 debit card, 3
    // credit card) instead of the sale's payments; -1: the sale's.
    int paymentForm = -1;
};

// A service-list item code of the municipal service tax (LC 116: "08.01").
bool IsServiceListCode(const QString& code);
// A work-table row is a service when it carries an ISS rate or a
// service-list item code in its NCM column.
bool IsServiceItem(const QSqlRecord& row);

// The figures of the bare-signing benchmark and of the send.
struct SendResult {
    int status = 0;
    QString reason;
};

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
    // Shows a warning of a call to the authority on the status bar.
    std::function<void(const QString& text)> showStatus;
    // Told when the consultation of the current note fails, before its
    // retry dialog.
    std::function<void()> consultFailed;
    // The status window's text for a status of the NF-e component: empty
    // hides the window, none leaves it as it is.
    static std::optional<QString> StatusWindowText(int componentStatus);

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
    TdmOficina* oficina() const { return m_oficina.get(); }

    // ---- the list
    void ResetListFilter(const QDate& today = QDate::currentDate());
    // Refreshes the list with the filter fields, standing on currentNumber.
    void RefreshList();
    // Refreshes the list standing on that number, with the day's list of
    // the till when the filter leaves it out; true when it stands on it.
    bool StandOn(const QString& number);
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
    // The field the last refused check refused first (for the panel's
    // focus); none after a check that passed.
    QString EmitterFields::* RefusedEmitterField() const { return m_refusedEmitterField; }
    void LoadEmitter(const QString& code);
    void ClearEmitterFields();
    void SetFilePaths(const QString& baseFolder);
    // Where the notes' files go under the XML folder: the authorised ones in
    // NFCE/AUT (the component's folder); the others apart, in a folder named
    // by their state, by year and month of emission: NFCE/VALIDADA (signed
    // and checked, waiting for SEFAZ or refused by it), NFCE/NAO_EMITIDA
    // (stopped before leaving: what the attempt made), NFCE/DENEGADA (use
    // denied). `state` is kValidated, kUnissued or kDeniedFolder.
    QString NoteFolder(const QString& state, const dfe::DateTime& emission) const;
    static inline const QString kDeniedFolder = QStringLiteral("DENEGADA");
    // Enter in the issuer code: "0000" and the issuer loaded.
    void EmitterCodeEntered(const QString& typed);
    // "Salvar" and "Cancelar" of the panel; true when the panel closes.
    bool SaveButton();
    bool CancelButton();
    // The certificate check with its warning and status panel.
    CertificateCheck CheckCertificate(const QDate& today = QDate::currentDate());
    // The certificate (its file, password, ID CSC and CSC) as the console's
    // settings last saved it, read again before a note is signed (a till
    // keeps its console for its whole run) and given to the component when
    // it changed; the text saying what is missing for the note to be
    // signed, empty when nothing is.
    QString ReadCertificateSecrets();
    // The text saying that the schemas the notes are checked against are
    // not where the programs look for them (and where that is); empty when
    // they are there.
    QString SchemasMissingText() const;
    // The environment the component works in (ObrigarEmissaoNFeProducao
    // forces production).
    int environment() const { return m_environment; }
    // The automatic timer: enabled in automatic send mode, every interval.
    bool timerEnabled() const { return settings.general.sendMode == 1; }
    int timerIntervalMs() const { return std::max(1, settings.general.interval) * 60000; }
    // The component's emission form of the panel's index (5: offline).
    static int EmissionFormOfIndex(int index);

    // ---- the note of a sale (the work table and the totals)
    NoteTotals totals;
    // Fills the first note of the component from the work table, the totals
    // and the inputs; the note value. Raises on a value the layout cannot
    // hold.
    Money BuildNFCe(const NoteInputs& in);
    // An eight-digit code for ide/cNF that differs from the note number.
    static int DrawNoteCode(int nNF);
    // Draws the code; tests fix it.
    std::function<int(int)> drawNoteCode;

    // ---- an issue that stopped before it left
    // The row that holds the number says why, and what the attempt made
    // (the component's first note) is kept in NFCE/NAO_EMITIDA.
    void KeepUnissued(const QString& series, const QString& number, const QString& reason);
    // The numbers whose issue never left, for the console to propose their
    // voiding: the warning (empty when none, or hidden) and the number the
    // voiding panel starts with (the current row's when it is one of them,
    // else the lowest; empty when none).
    QString UnissuedWarningText() const;
    QString ProposedVoidingNumber();

    // ---- sending and consulting (the current row of the list)
    // What SEFAZ answered for the row's note (`note` the note sent or
    // consulted, with the protocol attached): its situation, status code,
    // protocol and send date in one transaction; an authorised note's file
    // is the one in NFCE/AUT (the one it waited in goes), a denied one's
    // goes to NFCE/DENEGADA, a refused one stays where it waits.
    // An authorised note's DANFCe is written as a PDF into pdfFolder()
    // unless `writeDanfce` is false (the caller prints it at once); `type`
    // (when given) is the emission type the row takes with the answer.
    // Other files of the note's number (an earlier attempt's) go once it is
    // authorised or denied.
    void RecordAnswer(const QSqlRecord& row, FscNFe::NotaFiscal* note, int cStat, const QString& situation,
                      const QDate& received, bool writeDanfce = true, const QString& type = QString());
    // The files in `folder` of the number of the note filed as `keptPath`
    // (named by its key, whose first 34 digits say the number), but that one.
    static void RemoveOtherFilesOfNumber(const QString& folder, const QString& keptPath);
    // One sale, one note: the row goes only while no other note of its sale
    // keeps it (it keeps it from then on); a row that went before (an error,
    // a duplicate, an answer of SEFAZ) is first consulted by its key and
    // goes again only when SEFAZ does not have it (217). An answer that
    // SEFAZ holds the note, or a note of its number (204, 539...), is
    // followed by the consultation, whose authorisation is recorded as the
    // note's. A number whose issue never left is never sent.
    void SendCurrentNFCe(bool print, bool synchronous);
    // At most 50 pending notes of the list as one compressed batch, then a
    // consultation of each pending row. Errors are logged, shown unless
    // hidden, and not passed on.
    void SendPendingBatch();
    // SEFAZ's status code for the current row (recorded on it), 0 when it
    // could not be asked; with `retryDialog` false an error gives 0 at once,
    // without the retry dialog. SEFAZ holding a note of the number under
    // another key leads to the file of that note, when an earlier attempt
    // of the number left it: authorised, it is the row's note.
    int ConsultCurrentNFCe(bool retryDialog = true);
    // SEFAZ holds a note of the current row's number under another key (the
    // reason may name it): the files earlier attempts of the number left,
    // consulted in turn; the first SEFAZ authorised is recorded as the
    // row's note. Its status code, 0 when none was.
    int ConsultKeptAttempts(const QString& reason);
    bool CheckServiceStatus();
    void SetEmissionMode(int index);
    QString emissionModeText() const { return m_modeText; }
    // The automatic run of the timer.
    void AutomaticTick();
    // The send and consult buttons.
    void SendButton();
    void ConsultButton();
    QString StatusButton();

    // ---- cancelling, voiding, removing
    // Asks for the justification; false when the user gave up. Raises when
    // SEFAZ does not register the cancellation. Registered, the note is
    // consulted again and its row takes the consultation's key and
    // situation (cancelled when the consultation cannot be made).
    bool CancelNFCe(const QString& series, const QString& number, const QString& issuerDoc, const QString& path);
    // The cancel button: the current row's note, with no right asked.
    void CancelNoteButton();
    QStringList voidingLog;
    // One request; the voided numbers reach tbNFCe when SEFAZ voids them.
    void VoidNumberRange(const QString& cnpj, const QString& justification, int year, int model, int series,
                         qint64 first, qint64 last, bool showResult);
    void VoidNumberRangeInBlocks(const QString& cnpj, const QString& justification, int year, int model, int series,
                                 qint64 first, qint64 last);
    // The voiding panel's range, as its last number is left and again at
    // "Confirmar": the field to go back to, with its message shown (the
    // last number below the first: the first; beyond the next free number
    // of the series: the last), or None.
    enum class VoidingField { None, First, Last };
    VoidingField CheckVoidingRange(const QString& series, const QString& firstText, const QString& lastText);
    // The voiding panel's justification as it is left: false, with its
    // message, below 15 characters.
    static bool CheckVoidingJustification(const QString& justification);
    // The voiding panel's "Confirmar"; false with its message when refused.
    bool ConfirmVoiding(const QString& justification, int year, const QString& series, const QString& firstText,
                        const QString& lastText, bool individually);
    // True when the row was removed.
    bool RemoveCurrent();

    // ---- reprinting, e-mail, import
    // The DANFCe of the current row's XML again. With `preview` (the
    // console's "Imprimir NFCe") it is shown in the print preview on the
    // configured printer (or the one the print dialog gives), unless the
    // receipt printer is a "STAR", whose DANFCe always goes as a PDF to the
    // spooler; without, it is printed at once.
    // A DANFCe that does not reach its printer is said on screen
    // (PrintFailureText), and the result is false.
    bool ReprintCurrent(bool preview = false);
    // (the way to the list: the till key of this workstation that opens it)
    static QString PrintFailureText(const QString& number, const QString& reason);
    // The events SEFAZ registered for the current note (its cancellation),
    // each from its processed file: a PDF sheet each (their paths), or sent
    // to the printer. Nothing, after a warning, without an event file.
    QStringList EventPdfsCurrent();
    bool PrintEventsCurrent();
    // The voiding of the current voided number, from the processed file of
    // its range: the PDF sheet (its path) or sent to the printer.
    QString VoidingPdfCurrent();
    bool PrintVoidingCurrent();
    static bool IsValidEmail(const QString& address);
    // The e-mail button: the recipient's address of an authorised note, or
    // nothing when the note cannot be mailed.
    std::optional<QString> EmailAddressOfCurrent();
    bool MailNFCe(const QString& path, const QString& address);
    // Every XML file of the folder; `progress` hears the count of files
    // done and the folder's total, before the first file and after each.
    int ImportXmlFolder(const QString& folder, const std::function<void(int, int)>& progress = {});
    // False when the number was there already.
    bool ImportXmlFile(const QString& path);

    // ---- re-issue of the current row from its sale (F2: offline
    // contingency, F3: normal)
    // The list's key: the question of every validated note, the re-issue of
    // each (or of the current row), each on what the database holds of its
    // row at that moment, and the list read again.
    void ReissueKey(bool contingency);
    bool ReissueCurrent(bool contingency, bool interactive);
    // The rebuild itself, without the re-issue's checks: the current row's
    // note built again from its sale with the same number, series, code and
    // emission time (as an offline-contingency note with `contingency`),
    // signed, checked, written over its file and stored "VALIDADA".
    bool RebuildCurrent(bool contingency, bool interactive);

    // In automatic mode, errors are logged without a box.
    bool hideReturnMessages = true;
    // The print spooler, given its argument list ("lp" unless set).
    std::function<bool(const QStringList&)> spool;
    // The DANFCe as ESC/POS text straight to the receipt printer's queue
    // (the till's thermal printers); off, or with no printer named, it goes
    // as a PDF in "NFCe/Temp" through the spooler (the Star printers, and
    // the console's reprints).
    bool escPosRoll = false;
    // Where the ESC/POS text goes, given the bytes and the queue (the
    // queue's raw input unless set).
    std::function<bool(const QByteArray&, const QString&)> sendRaw;
    // Where the DANFCe PDFs are written.
    QString pdfFolder() const;

    // The box text of an error while the console is in charge.
    static QString ErrorBoxText(const QString& form, const QString& control, int helpContext, const QString& message);
    // The pending-notes warning (empty when none or hidden).
    QString PendingWarningText(int count) const;

private:
    void applyToComponent();
    void markSaleOrder(const QSqlRecord& row, const QString& text);
    void logError(const QString& prefix, const QString& message);
    // The DANFCe of the component's first note to the printer; a failure is
    // said on screen.
    bool printLoadedNote();
    // The PDF to the configured printer through the spooler; what the
    // spooler said when it refused it goes to `failure`.
    bool spoolPdf(const QString& pdf, QString* failure = nullptr);
    // The list's current row as the database holds it now (written back
    // into the list); false when there is none, or it is gone.
    bool currentRow(QSqlRecord& row);

    QString m_modeText = QStringLiteral("ON-LINE");
    TNucleo& m_nucleo;
    TdmNFCe& m_dm;
    std::unique_ptr<FscNFe::TFscNFe> m_component;
    std::unique_ptr<TdmExterno> m_externo;
    std::unique_ptr<TdmOficina> m_oficina;
    std::unique_ptr<TdmCDM> m_cdm;
    int m_environment = 0;
    QString m_base;   // the XML folder, with its trailing separator
    QString EmitterFields::* m_refusedEmitterField = nullptr;
};

} // namespace nfce

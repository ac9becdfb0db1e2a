#pragma once
// Card payments through the TEF manager, by file exchange.
//
// The system writes a request (INTPOS.001) into the manager's request
// folder; the manager shows its own screens, talks to the card network and
// answers with a status file (INTPOS.STS) and an answer file (INTPOS.001) in
// its response folder. Approved transactions stay pending (PENDENTE.TXT)
// until a confirmation (CNF) is acknowledged; receipts are written beside the
// program as IMPRIME<n>.via1/.via2 or IMPRIME<n>.TXT.
//
// Record lines: "NNN-SSS = value", field number and sequence of three
// digits each, the value from the eleventh character, lines ended by CR LF.
//
// Card data: only the fields the payment form uses are kept. The copy of an
// answer kept for the confirmation (INTPOS<n>.001) holds only the fields the
// system reads, and any full card number inside a receipt or message line is
// masked to its last four digits before it reaches a file.
//
// Waiting: the polls sleep through a replaceable sleeper (a real sleep by
// default). The waits the manager's protocol leaves open (the answer after
// the status file, the acknowledgement of a confirmation, the exclusive open
// of an answer) share one bound of WaitLimitSeconds per request, however
// many polls they span: a manager that acknowledges a request and never
// answers it ends the request as a manager that is not active. A
// confirmation that is not acknowledged in time leaves the transaction
// pending for the next request.

#include "core/Money.h"

#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>

namespace tef {

// The answer of one transaction. Created by the caller, which owns it.
struct TRespostaTransacao {
    QString Campo015;
    QString Autorizacao;
    QString Status;       // "0" approved, "1" refused
    QString Campo010;     // field 010, sequence 004
    QString NSU;
    QString Parcelas;
    QString Mensagem;
    QStringList Comprovante;   // receipt lines, each ended by CR LF
    QStringList PrimeiraVia;
    QStringList SegundaVia;
};

// Results of a transaction.
enum Result : int {
    Approved = 1,
    Refused = -1,       // refused or cancelled, with a message
    NotActive = 0,      // the manager did not answer
    Pending = -2,       // internal: no outcome yet
    ForeignAnswer = -3, // the answer belongs to another request
};

// One record line: field, sequence and value.
struct TefLine {
    int field = -1;
    int sequence = -1;
    QString value;
};
// Takes a line apart; none when it is not a record line.
std::optional<TefLine> ParseTefLine(const QString& line);
// The text between the double quotes of a receipt-line value.
QString UnquoteReceiptLine(const QString& value);
// Replaces each run of 13 to 19 digits that is a valid card number (Luhn)
// with asterisks and its last four digits.
QString MaskCardNumbers(const QString& text);
// A value in cents without separator (12,50 as "1250"); a negative or zero
// amount is refused (std::invalid_argument), since no card sale carries it.
QString CentsText(const Money& value);

class TLibTEF {
public:
    using Sleeper = std::function<void(int milliseconds)>;
    using ReceiptPrinter = std::function<bool(const QString& text)>;

    TLibTEF();

    // Executable (and working) folder; the program folder by default.
    void SetProgramFolder(const QString& folder) { m_programFolder = folder; }
    QString ProgramFolder() const { return m_programFolder; }
    void SetSleeper(Sleeper s) { m_sleep = std::move(s); }
    // The bound of the open waits of one request (60 seconds by default).
    void SetWaitLimitSeconds(int seconds) { m_waitLimit = seconds; }
    int WaitLimitSeconds() const { return m_waitLimit; }
    // Prints one receipt (the receipt report of the till); true when printed.
    void SetReceiptPrinter(ReceiptPrinter p) { m_printer = std::move(p); }

    // Section TEF of config.ini: DirReq (default "C:/Client/Req") and
    // DirResp (default "C:/Client/Resp"), each with a trailing delimiter.
    void LoadTefFolders();
    void SetFolders(const QString& requestFolder, const QString& responseFolder);
    QString RequestFolder() const { return m_req; }
    QString ResponseFolder() const { return m_resp; }

    static QString Identification(const QTime& t) { return t.toString(QStringLiteral("hhmmss")); }
    static QString BuildCardRequest(const QString& document, const QString& cents, const QTime& t);
    static QString BuildAdminRequest(const QTime& t);
    // "000-000 = CNF", the answer's lines of fields 001, 002, 010, 012 and
    // 027 in their order, then its line of field 999.
    static QString BuildConfirmation(const QStringList& answerLines);

    // A card sale; n is the transaction number within the sale.
    int RunTefTransaction(const QString& document, const QString& cents, int n, TRespostaTransacao& answer,
                          const QTime& t, bool noOverwrite);
    // Reads an answer file; a null time accepts any identification.
    int ReadTefAnswer(int n, const QString& fileName, TRespostaTransacao& answer, const QTime& t);
    // Confirms transaction n (0: the plain answer file); true when the
    // manager acknowledged it or there was nothing to confirm.
    bool SendTefConfirmation(int n, bool noOverwrite);
    // Confirms the transaction left in PENDENTE.TXT, if any.
    bool ConfirmPendingTransaction(bool noOverwrite);
    // Deletes INTPOS.STS, INTPOS.001 and INTPOS.fim of the response folder,
    // tracing each deletion in LOG.TXT when that file exists; withOutcome
    // also traces "-1" (deleted) or "0" (not deleted).
    void ClearTefResponseFiles(bool withOutcome = false);
    bool WriteLineToExeFolderFile(const QString& fileName, const QString& text);
    int AppendTefLog(const QString& logFileName, const QString& line);
    // True once the file opens for exclusive use (500 ms retries, bounded).
    bool WaitFileUnlocked(const QString& path);
    void DeleteTefRequestFile();

    // Till operations.
    void OperacaoAdministrativaTEF(const QTime& t, bool noOverwrite);
    int ExecutaTransacaoTEF(int n);
    bool ConfirmaTransacaoTEF(int n, bool noOverwrite);
    void PrintTefReceiptCopies(int n);
    void PrintAllTefReceipts(int count);

    // The fixed-folder client the Bematech printer's TEF step uses: the
    // same exchange on the folders of "C:\TEF_DIAL\REQ\INTPOS.001" and
    // "C:\TEF_DIAL\RESP\INTPOS.STS" (SetFixedFolders moves them), an
    // existing request never replaced, the manager's messages shown, an
    // answer to another request read again until the manager replaces it.
    void SetFixedFolders(const QString& requestFolder, const QString& responseFolder);
    // The fixed folders every client starts with ("C:/TEF_DIAL/REQ/" and
    // "C:/TEF_DIAL/RESP/"); empty texts put those back.
    static void SetFixedFolderDefaults(const QString& requestFolder, const QString& responseFolder);
    // answer, when given, receives the transaction's answer.
    int SendTefCardRequest(const QString& document, const QString& cents, int n, const QTime& t,
                           TRespostaTransacao* answer = nullptr);
    bool ConfirmTefTransaction(int n);
    // Confirms the transaction left in PENDENTE.TXT through the fixed
    // folders, if any.
    bool ConfirmPendingFixedTransaction();

    // Paths used by the exchange.
    QString ExeFile(const QString& name) const;
    QString RespFile(const QString& name) const { return m_resp + name; }
    QString ReqFile(const QString& name) const { return m_req + name; }
    static QString Numbered(const QString& stem, int n, const QString& suffix);

private:
    // One request's share of the open waits: the outermost operation starts
    // the bound, the operations it calls spend from it.
    class RequestWait {
    public:
        explicit RequestWait(TLibTEF& t);
        ~RequestWait();
        RequestWait(const RequestWait&) = delete;
        RequestWait& operator=(const RequestWait&) = delete;

    private:
        TLibTEF& m_t;
    };
    // Sleeps ms out of the request's bound; false (without sleeping) once
    // the bound is spent.
    bool openWait(int ms);
    bool waitSpent() const { return m_waitLeftMs <= 0; }
    void sleep(int ms) const;
    bool waitForFile(const QString& path);
    bool copyInto(const QString& from, const QString& to, bool noOverwrite);
    bool writeText(const QString& path, const QString& text);
    // Keeps the fields the system reads of an answer, receipt lines masked.
    bool keepAnswerCopy(const QString& from, const QString& to);
    void writeReceiptFiles(int n, const TRespostaTransacao& answer);
    bool sendConfirmationFrom(const QString& answerFile, bool noOverwrite, bool exclusive);
    // The transaction of PENDENTE.TXT confirmed by confirm(n); the file goes
    // once confirmed (or when it names none).
    bool confirmPending(const std::function<bool(int n)>& confirm);
    void removeIfPresent(const QString& path);

    QString m_programFolder;
    QString m_req;
    QString m_resp;
    QString m_fixedReq;
    QString m_fixedResp;
    Sleeper m_sleep;
    ReceiptPrinter m_printer;
    int m_waitLimit = 60;
    int m_waitLeftMs = 0;
    int m_requestDepth = 0;
};

// Texts shown by the exchange.
namespace texts {
inline const QString NotActive = QStringLiteral("Gerenciador Padrão não está ativo!");
inline const QString Processing = QStringLiteral("Aguarde processamento...");
} // namespace texts

} // namespace tef

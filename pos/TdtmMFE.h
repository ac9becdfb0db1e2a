#pragma once
// The MF-e of the till (fiscal-printer model 10): the CF-e of a sale issued
// through the MF-e monitor, its card payments reported to the Integrador,
// and the CF-e's cancellation.
//
//  - The monitor is an outside program answering one-line command files
//    (config.ini section MFE names the command and answer files); the CF-e
//    is written as an INI file in the folder "MFe" of the program's folder,
//    rewritten from scratch on every attempt.
//  - The Integrador is an outside program answering XML requests written
//    into its input folder; the answers are found in its output folder by
//    their identifier.
//  - Every wait is bounded (answerTimeoutMs) and the operator can cancel it
//    (waitStep answering false); an answer that does not come leaves the
//    sale without CF-e, never recorded as issued. An answer the monitor
//    writes after the till stopped waiting is recorded before the next
//    command, so a CF-e issued late is never lost.
//  - The software house's signature and the activation code are read from
//    the secret store when it holds them (else from the parameters) and are
//    taken out of the INI file once the monitor answered; the card data
//    keep only the last four digits of the card.

#include "backoffice/sales/CardCapture.h"
#include "core/Money.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QElapsedTimer;
class TNucleo;
struct TillSettings;

namespace mfe {

// The name=value answer of the monitor to an issue or a cancellation.
struct MonitorAnswer {
    QString code;      // codigoDeRetorno
    QString xmlPath;   // Arquivo
    QString session;   // numeroSessao
    QString message;   // RetornoStr
};
MonitorAnswer ParseIssueAnswer(const QStringList& lines);
MonitorAnswer ParseCancelAnswer(const QStringList& lines);

// The customer and delivery data of a CF-e.
struct CFeRecipient {
    QString document, name;
    QString street, number, complement, district, city, state;
};

// The card data of one payment row (tbFiscalMFEPagamento).
struct CardData {
    QString identificador;
    QString codigoAutorizacao, bin, donoCartao, dataExpiracao, instituicaoFinanceira, parcelas, ultimosQuatroDigitos,
        codigoPagamento, valorPagamento, idFila, tipo;
};
// The last four digits of a card number (all of it when shorter).
QString LastFourDigits(const QString& card);

// The secret-store names of the MF-e secrets.
inline const QString kSignatureSecret = QStringLiteral("mfe.assinaturaSH");
inline const QString kActivationCodeSecret = QStringLiteral("mfe.codigoAtivacao");

enum class IssueResult { Issued, Refused, NoAnswer, Cancelled };

} // namespace mfe

class TdtmMFE : public payment::MfeCardPayments {
public:
    TdtmMFE(TNucleo& nucleo, const TillSettings& settings);

    // ---- what the screens install
    // The status line of the sale screen.
    std::function<void(const QString& text)> showStatus;
    // One step of a wait (about 500 ms); false when the operator cancelled.
    // Unset: a plain pause.
    std::function<bool(int milliseconds)> waitStep;
    // The POS-terminal choice (company, value): the terminal's code, empty
    // when none was chosen.
    std::function<QString(const QString& company, Money value)> choosePOS;
    // The card-data dialog, preset with the row; it stores what the
    // operator confirms (UpdatePaymentCardData).
    std::function<void(const mfe::CardData& preset)> editCardData;
    // The payment form's card-payment sequence (unset: SetCardSequence's).
    std::function<int()> cardSequence;
    // The bound of every wait for an answer.
    int answerTimeoutMs = 60000;
    // "Now" (tests move it).
    std::function<QDateTime()> now;

    // ---- texts
    static QString NoAnswerText();      // the monitor did not answer in time
    static QString IntegratorNoAnswerText();
    static QString CancelWindowText() { return QStringLiteral("Nenhuma nota encontrada no período de cancelamento (30 minutos)"); }

    // ---- identifiers
    // Today "dd-mm-yyyy", the store, the terminal and the sale number joined by "-".
    QString BuildPaymentIdentifier(const QString& saleNumber) override;
    static QString SaleNumberOf(const QString& identifier) { return identifier.mid(17, 24); }
    // The INI file of an identifier.
    static QString IniPathOf(const QString& identifier);

    // ---- the CF-e
    // Writes the CF-e INI file of the sale's rows (Sp_Ver_Pedido) and its
    // payments; answers the CF-e total.
    Money WriteCFeIni(const QString& identifier, const QList<QSqlRecord>& rows, bool exchangeSale, const QString& saleDate,
                      const QString& store, const mfe::CFeRecipient& recipient);
    // The issue of the sale's CF-e: Issued only when the monitor answered
    // "6000"; the row of tbFiscalMFe is then written with the CF-e number
    // and access key read from its XML.
    mfe::IssueResult IssueCFe(const QString& identifier, const QString& saleDate, const QString& store,
                              const mfe::CFeRecipient& recipient);
    // The finalisation's issue of a registered sale: the CF-e (unless the
    // sale has one already), the fiscal responses, the receipt and the
    // number copied into the sale.
    mfe::IssueResult IssueSale(const QString& saleNumber, const QString& store, const QString& customerDocument);

    bool SaleHasCFe(const QString& saleNumber, const QDate& saleDate);
    void CopyCFeNumberToSale(const QString& store, const QString& saleNumber, const QDate& saleDate);
    QString GetCFeXmlPath(const QString& identifier);
    void ReadCFeXml(const QString& xmlPath, const QString& identifier);
    void InsertCFe(const QString& idEmitente, const QString& docEmitente, const QString& idMFe, const QDateTime& dtMFe,
                   const QString& idPedido, const QDateTime& dtPedido, const QString& idDestinatario, const QString& idRetorno,
                   const QString& numeroSessao, const QString& caminhoXML, const QString& valorTotal);
    void SetCFeNumberAndKey(const QString& identifier, const QString& key, const QString& number);
    void StoreCancellationXml(const QString& identifier, const QString& xmlPath);
    // An answer file the monitor left for an earlier sale: a CF-e it
    // issued after the till stopped waiting is recorded now. True when one
    // was recorded.
    bool RecordLateAnswer();

    // ---- the cancellation
    // The CF-e of the typed sale number issued in the last 31 minutes by
    // this workstation's store.
    std::optional<QSqlRecord> FindCancellableCFe(const QString& typedNumber);
    // "SAT.CancelarCFe": true when the monitor answered "7000".
    bool CancelCFe(const QString& identifier, const QString& xmlPath);

    // ---- the registers of the card payments (the messages shown; true
    // when the row was written)
    bool RegisterAcquirer(const QString& code, const QString& name, const QString& taxId);
    bool RegisterRequestKey(const QString& acquirer, const QString& company, const QString& key);
    struct Terminal {
        QString code, description, company, companyTaxId, acquirer, key;
    };
    // The names of the empty required fields, in the form's order.
    static QStringList MissingTerminalFields(const Terminal& t);
    bool RegisterTerminal(const Terminal& t);
    // A new request key: a new unique identifier in braces (38 characters).
    static QString NewRequestKey();
    QString RequestKeyOf(const QString& acquirer, const QString& company);

    // ---- the monitor's printer
    void ActivatePrinter();
    void DeactivatePrinter();
    void SetPrinterPort(const QString& port);
    void GenerateFiscalPrint(const QString& xmlPath);
    void PrintSaleExtract(const QString& xmlPath);
    // The answer's lines that do not begin with "OK"; nullopt when none came.
    std::optional<QString> ReadAnswerLines();

    // ---- the payment table
    void InsertPayment(const QString& identifier, const QString& processingId, const QString& status);
    void UpdatePaymentCardData(const mfe::CardData& data);
    void SetPaymentFiscalResponseId(const QString& identifier, const QString& responseId);
    void DeletePayments(const QString& pattern);
    std::optional<payment::MfePaymentRow> OpenPayment(const QString& identifier) override;
    std::optional<mfe::CardData> PaymentRow(const QString& identifier);
    QList<QSqlRecord> OpenPaymentsOfCFe(const QString& identifier);

    // ---- the Integrador
    // The card payment of the payment form (the card-payment sequence is
    // the form's counter).
    bool SendCardPaymentToIntegrator(const QString& saleNumber, bool tef, Money value, Money saleTotal, Money amountDue) override;
    void SetCardSequence(int sequence) { m_sequence = sequence; }
    void SendFiscalResponseAndPrint(const QString& store, const QString& saleNumber);

    // The request documents (identifier, method, parameters) as written.
    QByteArray IntegratorRequest(const QString& identifier, const QString& method,
                                 const QList<std::pair<QString, QString>>& parameters);

private:
    void status(const QString& text);
    bool waitOnce(int ms);
    bool keepWaiting(const QElapsedTimer& clock, int& waited);
    void sendCommand(const QString& command, bool deleteAnswerFirst, bool deleteAnswerAfter, int waitMs);
    // The answer file's lines once it exists and can be read; nullopt on
    // the time limit or the operator's cancel.
    std::optional<QStringList> awaitAnswer();
    QString signature();
    void scrubIni(const QString& identifier);
    QString companyCode() const;
    QSqlRecord company();
    // Writes a request into the trace copy and the Integrador's input folder.
    void writeRequest(const QString& fileName, const QByteArray& xml);
    // Scans the output folder for the answer of the identifier; the values
    // of the named children of Resposta. done() tells when it is complete.
    std::optional<QMap<QString, QString>> awaitIntegrator(const QString& identifier, const QStringList& names,
                                                          const std::function<bool(const QMap<QString, QString>&)>& done,
                                                          bool archiveEach, const QString& archivePrefix);
    QDateTime currentTime() const;
    bool recordAnswerOf(const mfe::MonitorAnswer& answer);
    bool cfeRowExists(const QString& identifier);

    TNucleo& m_nucleo;
    const TillSettings& m_settings;
    int m_sequence = 1;
};

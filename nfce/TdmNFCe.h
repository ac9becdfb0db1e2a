#pragma once
// The data module of the NFC-e work (one per program): the NFC-e tables
// tbNFCe and tbNFCeItem, the numbering of an issuer's series per
// environment, the filtered list of the console, the work table of the note
// being prepared, and the look-ups on the sale, customer, issuer,
// certificate and code tables the NFC-e screens read.
//
// Every statement runs on the program's main connection with bound values.
// Environments are integers: 0 production, 1 homologation; any other value
// adds no environment condition (the numbering, which must know the series,
// refuses it).
//
// Numbering: the next number of an issuer, series and environment is one
// past both the highest stored number and the last number handed out, taken
// under the lock of the counter row "tbNFCe" of that issuer, series and
// environment (TakeNextNumber), so two workstations never get the same
// number and a number is never handed out again, also after its row was
// deleted. Rows written with a number (a note, a voided number) move the
// counter past it in the same transaction.

#include "core/Money.h"
#include "core/NFCeNoteStates.h"
#include "core/RowSet.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

class TNucleo;

namespace nfce {

// The situations of a note (core/NFCeNoteStates.h): "VALIDADA" (generated
// and signed, never accepted by SEFAZ); "NÃO EMITIDA", a number an issue
// took that has not left: the row is written with the number, linked to its
// sale, in the transaction that takes it, and holds it until the issue is
// done. An attempt refused before anything left (its data, the schema, the
// signature) stays so, followed by ": " and the reason; the sale's next
// issue takes the same number, or the console proposes voiding it.
inline const QString& kValidated = nfcestates::kValidated;
inline const QString& kUnissued = nfcestates::kUnissued;
bool IsUnissued(const QString& situation);
inline const QString& kAuthorised = nfcestates::kAuthorised;
inline const QString& kCancelled = nfcestates::kCancelled;
inline const QString& kVoided = nfcestates::kVoided;

// "PRODUÇÃO" (0), "HOMOLOGAÇÃO" (1); empty for any other value.
QString EnvironmentText(int environment);
// The nine-digit text of a number ("000000001").
QString NumberText(qint64 number);

// A refusal of the data module (a value its column cannot hold, a file that
// cannot be read): the message to show.
class NFCeDataError : public std::runtime_error {
public:
    explicit NFCeDataError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The filter of the console's list, as the filter panel gives it.
struct ListFilter {
    QString locateNumber;      // the row to stand on; empty: the last row
    QString issuerCnpj;        // empty: the console's issuer
    QString initialDate;       // dd/mm/yyyy
    QString finalDate;
    QString registerCode;      // blank: every till
    QString operatorCode;      // blank: every operator
    int environment = 0;       // 0, 1; any other: both
    int limit = 0;             // above 0: at most that many rows
    bool validated = false;
    bool authorised = false;
    bool cancelled = false;
    bool voided = false;
    bool other = false;
    QString otherText;
};

// One row of the work table of the note being prepared, in the values the
// screens compute (rounded or cut by GeralBalancaTruncarValor on insert).
struct TempItem {
    QString issuer, series, number, productCode, barCode, description, unit, ncm;
    QString cstOrigem, cstIcms, cstIpi, cstPis, cstCofins, csosn, discountKind, cfop;
    int item = 0;
    Money redBase, quantity, value, itemDiscount, total, icms, ipi, pis, cofins, iss, approxTaxRate;
    Money icmsValue, ipiValue, pisValue, cofinsValue, issValue, approxTaxValue;
    Money discountShare, discountValue, discountTotal, surchargeShare, surchargeValue, surchargeTotal;
};

struct HeaderRow {
    QString issuer, series, number, cfop, saleNumber, recipient, situation, path, type, purpose, registerCode, operatorCode;
    QString key;   // the note's access key (empty: none yet)
    int environment = 0;
    QDateTime date;
    Money gross, discount, net, change, icmsBase, icms, pis, cofins, iss;
    // written by the issue from a sale
    Money paid, surcharge;
    QString store, cnf;
    QDate saleDate;
};

struct ItemRow {
    QString issuer, series, number, lineCode, productCode, unit, description, cst, discountKind;
    int environment = 0;
    int item = 0;
    Money quantity, value, discount, icmsRate, icms, pis, cofins, iss;
};

class TdmNFCe {
public:
    explicit TdmNFCe(TNucleo& nucleo);
    // The module on another connection (a second workstation in the tests).
    TdmNFCe(TNucleo& nucleo, QSqlDatabase connection);

    // Set by the till right after creating the module: the console is hosted
    // by the till, which connects and opens the shift itself.
    bool hostedByTill = false;
    // Where the NFC-e screens read a sale's items (config.ini NFCE/Aplicativo):
    // 0 the suite's own sales, 1 the outside attendance system, 2 the
    // clothing edition's sales database, 3 a workshop database.
    int orderSource = 0;

    // ---- numbering
    // The highest stored number of the issuer, series and environment
    // (exactly "PRODUÇÃO" or "HOMOLOGAÇÃO"); empty when there is none.
    QString GetLastNumber(const QString& issuerCnpj, const QString& series, int environment);
    // The next number, read only.
    QString NextNumber(const QString& issuerCnpj, const QString& series, int environment);
    // The next number, handed out: no other caller gets it.
    QString TakeNextNumber(const QString& issuerCnpj, const QString& series, int environment);

    // ---- an issue's number
    struct Attempt {
        QString number;       // empty: none taken (the sale has its note)
        QString cnf;          // the code of an earlier attempt (empty: drawn anew)
        bool again = false;   // the number of an earlier attempt of the sale
        QString path;         // the file that attempt left (empty: none)
        // The sale's note that SEFAZ holds or may hold (any series), when
        // it has one: no number is taken for it.
        QString heldBy, heldSeries, heldSituation;
    };
    // The number of the note of a sale (header: issuer, environment,
    // series, sale, store, sale date, till, operator, type, date): none
    // while the sale has a note that keeps it (core/NFCeNoteStates.h);
    // else the one an earlier attempt of the sale took and did not issue,
    // else the next number handed out (the header's number, when set, is a
    // jump over the sequence a supervisor authorised: the counter moves up
    // to it first); under the counter's lock, in one transaction with its
    // row written "NÃO EMITIDA".
    Attempt TakeIssueNumber(const HeaderRow& header);
    // Text for the refusal of a sale that has its note already.
    static QString SaleHasItsNoteText(const QString& saleNumber, const Attempt& refused);
    // The attempt stopped before it left: "NÃO EMITIDA: " and the reason
    // (cut to the column's 200 characters), the key and code it was built
    // with, the file of what it made (empty: none).
    void RecordUnissued(const QString& series, const QString& number, const QString& issuerCnpj, int environment,
                        const QString& reason, const QString& key, const QString& cnf, const QString& path);
    // The numbers of the issuer, series and environment whose issue never
    // left (rows "NÃO EMITIDA"), in order.
    QStringList UnissuedNumbers(const QString& issuerCnpj, const QString& series, int environment);

    // ---- the two tables
    void InsertHeaderRow(const HeaderRow& row);
    void InsertItemRow(const ItemRow& row);
    // A note issued from a sale, in one transaction: the header (in place
    // of the row "NÃO EMITIDA" that holds its number), its items copied
    // from the work table, and the path and text of its XML file.
    void StoreNote(const HeaderRow& header, const QString& xmlPath);
    // What SEFAZ answered for a note, in one transaction: the situation (cut
    // to 200), the access key, the send date, SEFAZ's status code (STATUS)
    // and protocol (PROT_ACEITACAO); with a path, the note's file and text
    // as well (the authorised note with its protocol); with a type, the
    // emission type (TIPO). An answer (cStat above 0) also says whether the
    // note keeps its sale (NOTA_VIVA): it does not when SEFAZ refused,
    // denied or cancelled it, nor when another note of the sale keeps it
    // already, whose number is then the result (empty otherwise).
    QString RecordSefazAnswer(const QString& series, const QString& number, const QString& issuerCnpj, int environment,
                              const QString& situation, const QString& key, int cStat, const QString& protocol,
                              const QDate& sendDate, const QString& path = QString(), const QString& type = QString());
    // A note about to go to SEFAZ (again) keeps its sale from now on: the
    // number of another note of the sale that keeps it when this one may
    // not go (nothing is changed then), empty otherwise.
    QString TakeSaleForSending(const QString& series, const QString& number, const QString& issuerCnpj, int environment);
    // The row of the list of a note as the database holds it now (the
    // environment as the row stores it); none when it is gone.
    std::optional<QSqlRecord> ReadListRow(const QString& issuerCnpj, const QString& environmentText, const QString& series,
                                          const QString& number);
    // Deletes the note's items, then its header.
    void DeleteNFCe(const QString& series, const QString& number, const QString& issuerCnpj, int environment);
    // Situation (cut to its 200 characters), access key and, when given, the
    // send date.
    void SetSituationKeyAndDate(const QString& series, const QString& number, const QString& key, const QString& situation,
                                const QString& issuerCnpj, int environment, const QDate& sendDate);
    void SetSituationAndKey(const QString& series, const QString& number, const QString& key, const QString& situation,
                            const QString& issuerCnpj, int environment);
    // The emission type and ICMS base; the type "NORMAL" empties the situation.
    void SetEmissionType(const QString& series, const QString& number, const QString& type, const QString& issuerCnpj,
                         int environment, Money icmsBase);
    // The path of the note's XML file, and the file's text read by the
    // program into the row.
    void SetPathAndLoadXml(const QString& series, const QString& number, const QString& path, const QString& issuerCnpj,
                           int environment);
    // A voided number: the header row with the voided situation and one
    // item row. Emission form 0..4: "NORMAL", "CONTINGENCIA", "SCAN",
    // "DPEC", "FSDA"; the emission date as dd/mm/yyyy.
    void RecordVoidedNumber(const QString& issuerCnpj, const QString& series, const QString& number,
                            const QString& emissionDateText, const QString& registerCode, const QString& operatorCode,
                            int emissionForm, int environment);
    static QString VoidedEmissionType(int emissionForm);

    bool NFCeExists(const QString& issuerCnpj, const QString& series, const QString& number);
    bool SaleHasNFCe(const QString& issuerCnpj, const QString& saleNumber, const QDate& saleDate, int environment);
    // The note of a sale of the store that keeps it, else its latest (a
    // number whose issue never left is none), as an interrupted
    // finalisation left it.
    struct SaleNote {
        QString series, number, situation, type, key;
        int cStat = 0;          // SEFAZ's last status code (0: none)
        bool printed = false;   // its DANFCe went to the printer
        bool keepsSale = false; // SEFAZ holds or may hold it (NOTA_VIVA)
    };
    std::optional<SaleNote> LatestNoteOfSale(const QString& issuerCnpj, int environment, const QString& saleNumber,
                                             const QString& store, const QDate& saleDate);
    // The note's DANFCe went to the printer.
    void RecordDanfcePrinted(const QString& series, const QString& number, const QString& issuerCnpj, int environment,
                             const QDateTime& when);
    int CountValidated(const QString& issuerCnpj, int environment);

    // ---- the console's list
    // Fills qrNFCe with the filter's rows, ordered by number, and stands on
    // the asked number (or the last row). The filter as the panel shows it
    // afterwards (a blank issuer completed, the dates checked) is returned
    // through `used`.
    int FilterNFCeList(const ListFilter& filter, const QString& consoleIssuerCnpj, ListFilter* used = nullptr,
                       const QDate& today = QDate::currentDate());
    // The net total of the filter's rows whose situation is exactly the
    // authorised one.
    Money SumAuthorisedTotal(const ListFilter& usedFilter);
    Money authorisedTotal() const { return m_authorisedTotal; }
    const RowSet& qrNFCe() const { return m_list; }
    RowSet& qrNFCe() { return m_list; }
    // "NFCe(s): 1.234" and "R$ 1.234,56" of the last list.
    QString CountPanelText() const;
    QString TotalPanelText() const;

    // ---- the work table of the note being prepared (a temporary table of
    // the connection)
    void CreateTempItemTable();
    void ClearTempItemTable();
    void AddTempItem(const TempItem& item);
    int OpenTempItems();
    // Rewrites the tax values of one work-table row.
    void SetTempItemTaxes(int item, Money icms, Money ipi, Money pis, Money cofins, Money iss);
    const RowSet& qrtmpItmNFe() const { return m_tempItems; }

    // ---- the sale
    void SetSaleNoteNumber(const QString& store, const QString& saleNumber, const QDate& saleDate, const QString& nfceNumber);
    QDate GetSaleDate(const QString& saleNumber);
    bool SaleIsCancelled(const QString& store, const QString& saleNumber, const QDate& saleDate);
    // The exit items of an issued sale with their shares of the discount and
    // surcharge (a multiple of 0 reads as 1; nothing is written).
    int OpenSaleItems(const QString& store, const QString& saleNumber, bool excludeServices, const QDate& saleDate);
    const RowSet& qrItmVnd() const { return m_saleItems; }
    // The sale's payments per payment type.
    int OpenPayments(const QString& store, const QString& saleNumber, const QDate& saleDate);
    const RowSet& qrPagto() const { return m_payments; }
    QString GetSaleAdditionalInfo(const QString& store, const QString& saleNumber, int status, const QDate& saleDate);

    // ---- look-ups
    QString GetCest(const QString& ncm);
    QString GetCustomerName(const QString& customerCode);
    // The ISS rate (AliquotaISS) of a company of Empresas; 0 when none.
    Money IssuerIssRate(const QString& companyCode);
    QString GetCfopForCst(const QString& issuerId, const QString& cst);
    // The same on a given connection (the NF-e issuer's items).
    static QString GetCfopForCst(QSqlDatabase connection, const QString& issuerId, const QString& cst);
    int OpenCustomer(const QString& customerCode);
    const RowSet& qrCliente() const { return m_customer; }
    // Companies whose code is like the pattern ("%%": all).
    int OpenIssuers(const QString& codePattern);
    const RowSet& qrEmitente() const { return m_issuers; }
    int OpenStates();
    const RowSet& qrUFEM() const { return m_states; }
    const RowSet& qrUFDes() const { return m_states; }
    int OpenIssuerCities(const QString& stateCode);
    const RowSet& qrMunEM() const { return m_issuerCities; }
    int OpenRecipientCities(const QString& stateCode);
    const RowSet& qrMunDes() const { return m_recipientCities; }
    int OpenCountries();
    const RowSet& qrPaisDes() const { return m_countries; }
    // The name and state abbreviation of a city by its key (state code +
    // city code); both empty when unknown.
    std::pair<QString, QString> CityNameAndState(const QString& cityKey);
    int OpenCertificate(const QString& companyCode, int environment);
    const RowSet& qrCertificadoDigital() const { return m_certificate; }
    int OpenXmlDownloaders(const QString& companyCode);
    const RowSet& qryEmpresaAutXML() const { return m_downloaders; }

    QSqlDatabase connection() const;
    TNucleo& nucleo() { return m_nucleo; }

private:
    qint64 highestNumber(const QString& issuerCnpj, const QString& series, const QString& environmentText);
    // The note of the sale of a row other than the row itself that keeps
    // the sale; empty when none.
    QString otherNoteKeepingSale(const QString& series, const QString& number, const QString& issuerCnpj, int environment);
    void raiseCounter(const QString& issuerCnpj, const QString& series, const QString& environmentText, const QString& number);
    QString listConditions(const ListFilter& f, QVariantList& params) const;
    QString environmentCondition(int environment) const;

    TNucleo& m_nucleo;
    QString m_connection;
    RowSet m_list;
    Money m_authorisedTotal;
    RowSet m_tempItems, m_saleItems, m_payments, m_customer, m_issuers, m_states, m_issuerCities, m_recipientCities,
        m_countries, m_certificate, m_downloaders;
};

} // namespace nfce

#pragma once
// The rules of the NF-e entry form (TfrmNFe), without a window: the
// numbering with its duplicate check and sequence guard, the recipient and
// carrier read from their registers, the items of the temporary list with
// their CFOP rules, price reduction, taxes and totals, the cell edits of the
// item grid, and the storing of the finished note. The form shows what these
// give and forwards what is typed; every box goes through the message
// service.

#include "nfe/NFeSettings.h"
#include "nfe/NoteRules.h"
#include "nfe/TdmNFe.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace nfe {

class NFeConsole;

// The recipient fields as the register fills them.
struct Recipient {
    QString razao, logradouro, numero, complemento, documento, ie, im, suframa, bairro, cep, fone, email;
    QString pais;         // idPais
    QString estado;       // state code
    QString municipio;    // state code + city code
    bool enviarEmail = false;
};

struct Carrier {
    QString razao, logradouro, documento, ie, uf, cidade;
};

// What the form gives the store of a note.
struct NoteInput {
    QString numDoc, tipDoc;       // the source document
    QString serie, numero;        // as typed (the number as digits)
    QDate emissao;
    QString recipientCode, recipientDocument, recipientState;
    QString cfop;                 // the chosen operation
    QString finalidade;           // text of the purpose box
    bool reissue = false;         // the number was confirmed for re-issue
};

// One stored document to load into the note.
struct DocumentRequest {
    QString movement;        // text of the movement box ("V - VENDA", ...)
    QString store;           // two-digit store code
    QString number;          // the document number ("000123")
    QDate date;
    QString series, noteNumber;   // of the note being composed
    CfopContext cfop;        // the chosen nature and the states
    // A sale's customer loaded as the recipient before its rows are priced:
    // the recipient's state abbreviation then (empty: the one given stays).
    std::function<QString(const QString& customerCode)> loadRecipient;
    // The workshop note's customer loaded as the recipient after its rows.
    std::function<void(const QString& customerCode)> loadWorkshopRecipient;
};

// An instalment of a sale's receivable that the note bills (cobr/dup).
struct SaleInstalment {
    QString number;   // numparc
    Money value;      // ValParc
    QDate due;        // Dtavct
};

// What a load brings besides its items.
struct LoadedDocument {
    bool found = false;      // the list holds rows after the load
    QString kind;            // "V", "T", "D" or "C"; empty when nothing was read
    QString sellerCode, sellerName, sellerCpf, resellerCnpj;
    QString customerCode, carrierCode;
    // a sale's instalments on a receivable kind of payment (TdmNFe::SaleInstalments)
    QList<SaleInstalment> instalments;
};

// The entry's values the checks before generation read.
struct EntryValues {
    QString issuerStateKey, issuerCityKey, issuerState;   // place of occurrence (keys) and its abbreviation
    QString cfop;                                           // the chosen operation
    QString destBairro, destLogradouro, destCep, destNumero, destDoc, destFone, destIE;
    QString destStateKey, destCityKey, destState, destEmail;
    bool sendEmail = false;
    QString embUF, embLocal, embDespacho;                   // export places
};

// The first rule that failed: its text, the control to focus (empty: none),
// the page to show (-1: stays), the item row (-1: none) and whether the box
// is a plain message instead of the warning.
struct CheckFailure {
    QString message;
    QString focus;
    int page = -1;
    int item = -1;
    bool plain = false;
};

// The form's values the builder reads besides the temporary list.
struct BuildInput {
    QString sourceNumber;            // of the last load (cNF)
    QString natureza, cfop;          // the chosen nature of operation and its CFOP
    QString pagamento;               // text of the payment box
    int paymentIndex = 0;
    QString modelo = QStringLiteral("55"), serie, numero;
    QDate emissao, saida;            // an invalid exit date leaves it out
    QString finalidade;              // text of the purpose box
    QString issuerCityCode, issuerCityName, issuerState;   // CodMunic (7 digits), NomeMunic, SiglaUF
    Recipient recipient;             // municipio: CodMunic (7 digits); pais: idPais
    QString recipientCode;           // the customer's code (an import's exporter)
    QString recipientCityName, recipientState, countryName;
    QStringList referencedKeys;      // the access keys of the references list
    bool freightByIssuer = true;     // "1 - DO EMITENTE"
    Carrier carrier;
    QString plate, plateState;
    struct Volume {
        QString quantity, species, brand, numbering, grossWeight, netWeight;
    } volume;
    QString embUF, embLocal, embDespacho;
    QString additional;
    QString sellerCpf, resellerCnpj;
    // billed in the note's cobr group: a sale's instalments, loaded from the
    // shop's own database (empty otherwise)
    QList<SaleInstalment> instalments;
};

// What a generation did.
struct GeneratedNote {
    QString number;     // as stored
    QString fileName;   // <key>-nfe.xml under the NF-e folder
};

class NFeEntry {
public:
    explicit NFeEntry(NFeConsole& console);

    TdmNFe& dm();
    NFeConsole& console() { return m_console; }

    // --- numbering --------------------------------------------------------
    // The next number of the issuer's configured series and CNPJ.
    ProposedNumber ProposeNextNumber();
    enum class Duplicate {
        None,        // no stored note of that number
        Blocked,     // stored on an earlier date: blocked, the number stays
        Reissue,     // stored today, confirmed for re-issue
        Renumber,    // stored today, not confirmed: the next number is to be proposed
    };
    // The stored note of this issuer and environment with the series and
    // number typed; the boxes of the check.
    Duplicate CheckDuplicateNumber(const QString& series, const QString& number, const QDate& emission);
    enum class Guard { Pass, Authorised, Refused };
    // A number more than two above the last of the configured series: the
    // alert row, the warning, the supervisor's login with
    // ECFCancelarCupomFiscal and its row, or the refusal box.
    Guard GuardSequence(qlonglong number);
    static QString sequenceWarningText(const QString& lastNumber);

    // --- recipient and carrier ----------------------------------------------
    // The register row of the code; none (and the warning) without one.
    std::optional<Recipient> LoadRecipient(const QString& code);
    // The customer of the workshop system (its one document, the IE only
    // for a company); the I.M. and the e-mail switch are not given.
    std::optional<Recipient> LoadWorkshopRecipient(const QString& code);
    // Enter in the code box: the code rewritten and loaded; none, with the
    // warning, when it is not a store and a number. `rewritten` receives the
    // code as the box shows it then.
    std::optional<Recipient> EnterRecipientCode(const QString& typed, QString& rewritten);
    // The carrier of the code (three digits); none and the warning without
    // a row. A code that is not a number is refused (std::invalid_argument).
    std::optional<Carrier> LoadCarrier(const QString& typed, QString& rewritten);

    // --- items ------------------------------------------------------------
    // The CFOP and rate of every row from the chosen operation, written back.
    void ApplyItemCfops(const CfopContext& context);
    // Every unit price multiplied by percent / 100 (when above zero), the
    // totals computed again.
    void ApplyBaseReduction(Money percent, const QString& movement);
    // The item taxes of every row, then the totals; true when the note
    // total is zero or more (generation may run).
    bool Totalize(const QString& movement);
    // The totals of the rows as they stand.
    const NoteTotals& ComputeNoteTotals(const QString& movement);
    const NoteTotals& totals() const { return m_totals; }
    // A cell of the item grid typed: the column's value parsed and written
    // to the row (a quantity sets Total = Valor x Qtd - ValorDesc). Empty
    // when taken, else the refusal's text (nothing changed).
    QString EditItemCell(int item, const QString& column, const QString& text);
    // The column names of the grid that take money values.
    static bool isMoneyColumn(const QString& column);
    // Deletes every row of the list.
    void ClearItems();

    // --- loading a document ------------------------------------------------
    // The typed document number as six digits (more when longer); a text
    // that is no whole number is refused (std::invalid_argument).
    static QString FormatDocumentNumber(const QString& typed);
    // The stored items of the note's number removed, the document's rows
    // added to the list (a sale continues the item numbering, the other
    // sources start at 1), the CFOPs revised and the totals computed.
    LoadedDocument LoadDocument(const DocumentRequest& request);
    // The substitution ICMS of a purchase spread over its CST 60 rows: the
    // per-unit amount of each row (zero for the others). Each row's share of
    // the goods value, to four places, the shortfall to 100 on the largest
    // share; the per-unit amount to cents, the shortfall of the sum on the
    // row of the largest amount.
    static QList<Money> SpreadSubstitutionIcms(const QList<Money>& lineValues, const QList<Money>& quantities,
                                               const QList<bool>& substituted, Money substitutionIcms);
    // --- checks before generation ------------------------------------------
    // In the order generation runs them; each gives the first failure.
    static std::optional<CheckFailure> CheckItems(const QList<TempItem>& items);
    static std::optional<CheckFailure> CheckIdentification(const EntryValues& v, const IssuerProfile& issuer);
    static std::optional<CheckFailure> CheckRecipient(const EntryValues& v, const QList<TempItem>& items);
    // 0 valid (empty or "ISENTO" too), 1 invalid for the state, 2 an
    // unknown state.
    static int CheckStateRegistration(const QString& registration, const QString& state);
    // --- referenced notes, export places and volumes (EntryReferences.cpp) ---
    // Leaving the note-number box: the number rewritten with nine digits (a
    // text that is no number stays as typed); the stored key of the note of
    // the series, that number and the console's issuer, or none after the
    // box "NFe não encontrada na Base de Dados" (nothing for an empty box).
    std::optional<QString> StoredNoteKey(const QString& typed, const QString& series, QString& rewritten);
    // Leaving the key box: an empty text passes; a key that fails the check
    // digit shows "CHAVE DE NFE INVÁLIDA. ..." and is refused.
    static bool CheckReferencedKey(const QString& key);
    // The year and month "yymm" of a paper note's date dd/mm/yyyy.
    static QString PaperNoteYearMonth(const QString& date);
    // A referenced paper note added to the temporary list; false after the
    // box "NOTA FISCAL JÁ ESTÁ REGISTRADA NA LISTA" when it is there already.
    bool AddPaperNote(const QString& uf, const QString& cnpj, const QString& model, const QString& series,
                      const QString& number, const QString& date);
    // The checks of the volume fields: an empty text passes.
    static bool IsMoneyText(const QString& text);
    static bool IsIntegerText(const QString& text);

    // --- product search (ProductSearch.cpp) --------------------------------
    struct ProductQuery {
        QString code, product, reference, colour, size, brand, department, sector, price;
        bool negatives = false, zeros = false, positives = false;
        QString movement;   // "V", "T", "C", "DS", "DE" or "S"
    };
    // The catalogue's stock-aware search of the store (the back office's,
    // TdtmProduto::OpenProductSearch) with each product's fiscal columns:
    // Ipi, Pis, Cofins, Iss, CSTOrigem, CSTICMS, CSTIPI, CSTPIS, CSTCofins,
    // CSOSN, NCM (the line's when the product has none), RedBase (100 when
    // none) and PrecoTotal (the sale price for "V", "S" and "DS", the
    // purchase price otherwise). A price that is not a number is refused
    // (std::invalid_argument).
    RowSet SearchProducts(const ProductQuery& q);
    // F2: every row added to the note from the next free item number, one
    // unit each, with the CFOP of the movement and states and the taxes of
    // PrecoTotal; the number of items added.
    int AddSearchedProducts(const RowSet& rows, const QString& movement, const CfopContext& context, const QString& series,
                            const QString& number);

    // --- storing --------------------------------------------------------------
    // One header row "VALIDADA" and the rows of the list, under the issuer
    // and environment of the settings; the number stored (another when the
    // typed one was taken meanwhile).
    QString StoreNote(Money noteValue, const NoteInput& input);

    // --- generation ----------------------------------------------------------
    // The first note of the NF-e component's list built from the entry and
    // the temporary list (the totals of the last computation); the note
    // total. A value the layout cannot take is refused
    // (std::invalid_argument).
    Money BuildNote(const BuildInput& input);
    // The note built, stored ("VALIDADA"), written under its access key,
    // signed and checked against the layout's schemas, its file and text
    // kept in the header row; then the temporary list emptied and the audit
    // row written. The checks before generation are the caller's. A
    // failure after the store removes the header row again.
    GeneratedNote GenerateNote(const BuildInput& build, NoteInput store);

private:
    NFeConsole& m_console;
    NoteTotals m_totals;
};

} // namespace nfe

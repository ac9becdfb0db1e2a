#pragma once
// The data module of the NF-e issuer: the stored notes (tbNFe header,
// tbNFeItem items), the connection's temporary item list on which a note is
// composed and its temporary list of referenced paper notes, and the
// look-ups of companies, certificates, municipalities, states, countries,
// natures of operation, carriers, customers, ICMS rates and CFOP by CST.
//
// The temporary lists are temporary tables of the module's connection
// (tmpNFeItem and tmpNFRef): each workstation composes its own note. Every
// value reaches SQL as a bound parameter.
//
// Numbering: a note is stored under the lock of its issuer's and series'
// counter row, so two workstations storing at once never take one number;
// a number another workstation took meanwhile gives way to the next free
// one, and only a note confirmed for re-issue replaces its stored row.

#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>
#include <stdexcept>

namespace nfe {

// A row of the temporary item list.
struct TempItem {
    int item = 0;
    QString docEmit, serie, numero;
    QString codigo, barras, descricao, und, ncm;
    QString cstOrigem, cstIcms, cstIpi, cstPis, cstCofins, csosn, cfop, tpDesc;
    Money qtd, valor, total;
    Money icms, ipi, pis, cofins, iss;   // rates (percent)
    Money redBase;                        // the share of the ICMS base that remains (percent)
    Money vIcmsSub, vFrete, vSeguro, outDesp;   // of the source document
    Money valorIcms, valorIpi, valorPis, valorCofins, valorIss;
    Money percDesc, valorDesc, valorAcrescimo, freteItem, seguroItem, outDespItem, descontoTotal;
    // import declaration
    QString diNumero, diLocalDesembaraco, codfabDI, adiDI, seqadiDI;
    QDate diData, diDataDesembaraco;
    Money vDescDI;

    static TempItem fromRecord(const QSqlRecord& r);
};

// The values of one stored header row (tbNFe).
struct NoteHeader {
    QString docEmit;        // issuer CNPJ
    QString ambiente;       // "PRODUÇÃO" or "HOMOLOGAÇÃO"
    QString numDoc, tipDoc; // source document
    QString serie;
    QString numero;         // nine digits
    QDate emissao;
    QString alq = QStringLiteral("T");
    QString dstNFe, docDest, ufDest, cfop, tipNFe, finNFe;
    Money vlrNFe, totalProdutos, desconto, totalNota, bcIcms, vlIcms, bcIcmsSt, vlIcmsSt, vlIpi, vlPis, vlCofins, vlOutros,
        vlFrete, vlSeguro, vlII;
    QString situacao = QStringLiteral("VALIDADA");
    QString path = QStringLiteral(" ");
    bool emailSent = false;
};

// What the list of notes shows.
struct NoteFilter {
    QString issuerDocument;     // empty: the issuer of the settings
    QString recipientDocument;
    QDate from, to;             // both null: the current month
    int environmentIndex = 0;   // 0 production, 1 homologation, another: both
    bool validated = false, authorised = false, cancelled = false, voided = false;
};

// A stored note whose number cannot be given again.
class NoteNumberTaken : public std::runtime_error {
public:
    explicit NoteNumberTaken(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

class TdmNFe {
public:
    // On the program's connection (Conexao_ADO), or on the one given.
    TdmNFe();
    explicit TdmNFe(QSqlDatabase db);

    // The module's connection (the program's, found again after a reconnection).
    QSqlDatabase db() const;

    // 3: the documents come from the workshop system (config.ini).
    int aplicativo = 0;
    // The issuer document of the settings (the list's default filter).
    QString settingsIssuerDocument;

    // --- the temporary item list -------------------------------------
    static QString tempItemsTable() { return QStringLiteral("tmpNFeItem"); }
    // Creates the list of this connection when it does not exist yet.
    void CreateTempItems();
    // Inserts one row: with `truncate` (parameter GeralBalancaTruncarValor)
    // the values are cut to two decimals, else rounded as the issuer keeps
    // its amounts (see the source).
    void AddTempItem(const TempItem& row, bool truncate);
    // Every row, by item number (qrtmpItmNFe).
    QList<TempItem> TempItems() const;
    // The rows read again; the list's first row is current.
    const QList<TempItem>& ReopenTempItems();
    const QList<TempItem>& tempItems() const { return m_items; }
    // Writes the row's values back by its item number.
    void UpdateTempItem(const TempItem& row);
    void DeleteTempItem(int item);
    // DelTmpItmNFe: every row.
    void DeleteTempItems();
    // One past the highest item of the issuer, series and number; 1 when none.
    int NextItemNumber(const QString& issuerDocument, const QString& series, const QString& number) const;
    // UpdtmpItmNFe. Type 'I': every row's ICMS rate becomes `icms` and its
    // ICMS value Total x base / 100 (0 when the base is not positive). Type
    // 'R': every unit value is multiplied by reduction / 100, then Total =
    // Valor x Qtd and the four tax values come from Total and their rates.
    void RecalculateTempItems(char type, Money icms, Money base, Money reduction);

    // --- source documents ---------------------------------------------
    // The rows of one stored document of the sales tables (Iteven joined to
    // its Notven header) of the status given (1 sale, 2 transfer, 3
    // purchase, 4 outgoing, 6 return), issued and not cancelled, with the
    // product's fiscal columns (NCM of the line when the product has none),
    // the header's values, the seller and the reseller's CNPJ, by item.
    // `outgoingOnly` keeps the rows leaving the store, `excludeServices`
    // leaves the service rows out.
    QList<QSqlRecord> DocumentItems(int status, const QString& store, const QString& number, const QDate& day, bool outgoingOnly,
                                    bool excludeServices) const;
    // qrPgtVnd: the instalments (numparc, valparc, dtavct) of a sale whose
    // payment kind registers a receivable other than a card (a bank slip,
    // an agreement or the store's credit), by operation and instalment.
    QList<QSqlRecord> SaleInstalments(const QString& store, const QString& number, const QDate& day) const;
    // --- stored notes -------------------------------------------------
    // The greatest stored number of the issuer and series; empty when none.
    QString GetLastNumber(const QString& issuerDocument, const QString& series) const;
    bool NoteExists(const QString& issuerDocument, const QString& series, const QString& number) const;
    // qrAchaNFe: the note of the series, number and issuer in the
    // environment (0 production, 1 homologation).
    std::optional<QSqlRecord> FindNote(const QString& series, const QString& number, const QString& issuerDocument,
                                       int environmentIndex) const;

    // The list of notes (qrNFe), ordered by series and number, its cursor on
    // the last row; the items of its number range (qrNFeItem). The filter
    // used is kept (lastFilter()).
    const RowSet& ListNotes(const NoteFilter& filter);
    const RowSet& qrNFe() const { return m_notes; }
    RowSet& qrNFe() { return m_notes; }
    const RowSet& qrNFeItem() const { return m_noteItems; }
    const NoteFilter& lastFilter() const { return m_lastFilter; }
    // The first and last day of the month of `day`.
    static QDate monthStart(const QDate& day);
    static QDate monthEnd(const QDate& day);

    // An empty issuer, environment, series or number is the current list
    // row's; an empty situation or key leaves the stored one; the situation
    // is cut to 200 characters.
    void UpdateSituation(QString issuerDocument, QString environment, QString series, QString number, bool emailSent,
                         const QString& situation, const QString& accessKey);
    // The header and its items in one transaction.
    void DeleteNote(const QString& issuerDocument, const QString& environment, const QString& series, const QString& number);
    void DeleteStoredItems(const QString& issuerDocument, const QString& environment, const QString& series,
                           const QString& number);
    // The header row gets the XML file's path and its text (read here, so the
    // database server needs no access to the file).
    void StoreXmlPath(const QString& series, const QString& number, int environmentIndex, const QString& issuerDocument,
                      const QString& path);
    // The header and item rows of a voided number.
    void InsertVoidedNumber(const QString& issuerDocument, const QString& docLetter, const QDate& day, const QString& number,
                            const QString& series, int emissionFormIndex, int environmentIndex);
    // Notven.numeronf of the sale of that store, number and year.
    void WriteNoteNumberToSale(const QString& store, const QString& saleNumber, const QString& nfeNumber, int year);

    // InsNFe, in one transaction under the counter of the issuer and series:
    // the header row and a copy of every row of the temporary list, each
    // with the header's CFOP. The number asked for is kept when it is free;
    // when another note took it meanwhile the next free number is used, or,
    // with `reissue`, the stored note of that number is replaced (refused,
    // NoteNumberTaken, when it was sent: authorised, cancelled or voided).
    // Returns the number stored.
    QString StoreNote(NoteHeader header, bool reissue = false);
    // InsXML: an imported note, the header as given and the rows of the
    // temporary list with their own CFOP, under the same counter; false
    // (nothing written) when the issuer, series and number are stored.
    bool StoreImportedNote(const NoteHeader& header);

    // --- look-ups -----------------------------------------------------
    // qrEmitente: the companies whose code is like the pattern ("%%": all).
    RowSet Issuers(const QString& codePattern) const;
    // qrCertificadoDigital: the certificate row of the company and environment.
    std::optional<QSqlRecord> Certificate(const QString& companyCode, int environmentIndex) const;
    // qrCliente, qrTrans (the carrier with its municipality's SiglaUF and NomeMunic).
    std::optional<QSqlRecord> Customer(const QString& code) const;
    std::optional<QSqlRecord> Carrier(const QString& code) const;
    // qryEmpresaAutXML: the documents (docautxml) of the parties the
    // company authorises to download its notes, by name.
    QStringList AuthorisedDownloadParties(const QString& companyCode) const;
    // qrCFOP: CFOP, Natureza and OPF of the natures that issue notes.
    RowSet NatureList() const;
    // qrUFEM / qrUFDes: SiglaUF, NomeUF, UF by NomeUF.
    RowSet StateList() const;
    // qrMunEM / qrMunDes: UF, Munic, SiglaUF, CodMunic, NomeMunic of a state.
    RowSet Municipalities(const QString& stateCode) const;
    // qrPaisDes: idPais, Pais.
    RowSet Countries() const;
    // qryListaLojas: idEmpresa (code-trade name) and idLoja (the store code).
    RowSet StoreList() const;

    // AliqIcms of tbFiscalAliqICMS for the state pair; a pair without a row
    // is refused (std::runtime_error naming it).
    Money GetInterstateIcmsRate(const QString& issuerState, const QString& recipientState) const;
    Money GetInternalIcmsRate(const QString& state) const;
    // (internalRate - interstateRate) / 100 x base x sharePercent / 100.
    static Money ComputeRateDifferenceShare(Money base, Money internalRate, Money interstateRate, Money sharePercent);
    // The CFOP of the issuer's first row of tbFiscalCSTCFOP for the CST;
    // empty when none.
    QString GetCfopByCst(const QString& issuer, const QString& cst) const;
    // The CFOP when the issuer's table holds the row (issuer, CST, CFOP).
    QString FindCfopByCst(const QString& issuer, const QString& cst, const QString& cfop) const;

    // 44 digits (blanks removed) whose last is the modulo-11 check digit of
    // the first 43.
    static bool IsValidAccessKey(const QString& key);

    // --- pick-lists and the tax adjustment (PickLists.cpp) ----------------
    // Ativa_Lista_Emissor: the companies whose code, name, trade name and
    // nickname hold the texts typed (an empty text matches every row), by
    // code: CODEMP, RAZSOC, NOMFAN, Apelido, ENDCOM.
    RowSet IssuerPickList(const QString& code, const QString& name, const QString& tradeName, const QString& nickname) const;
    // Ativa_Lista_Destinatario: the customers of code and name, by name,
    // with the country, state abbreviation and city names.
    RowSet RecipientPickList(const QString& code, const QString& name) const;
    // Ativa_Lista_Transportador: the carriers of code, name, trade name and
    // CNPJ (a missing name, trade name or CNPJ read as empty text), by name.
    RowSet CarrierPickList(const QString& code, const QString& name, const QString& tradeName, const QString& cnpj) const;
    // The tax codes and rates given on every row of the temporary list, in
    // one statement.
    struct TaxAdjustment {
        QString cstOrigem, cstIcms, cstIpi, cstPis, cstCofins, csosn;
        Money icms, ipi, pis, cofins;
    };
    void ApplyTaxAdjustment(const TaxAdjustment& a);

    // --- referenced paper notes (tmpNFRef) ------------------------------
    static QString referencedNotesTable() { return QStringLiteral("tmpNFRef"); }
    // Creates the list anew (an earlier one of the connection is dropped).
    void CreateReferencedNotesTable();
    void DropReferencedNotesTable();
    void AddReferencedNote(const QString& uf, const QString& cnpj, const QString& aamm, const QString& number,
                           const QString& series, const QString& model);
    void RemoveReferencedNote(const QString& uf, const QString& cnpj, const QString& number, const QString& series,
                              const QString& model);
    bool ReferencedNoteExists(const QString& uf, const QString& cnpj, const QString& number, const QString& series,
                              const QString& model);
    // qryNFRef, ordered by AAMM, UF, CNPJ, series and number.
    const RowSet& RefreshReferencedNotes();
    const RowSet& qryNFRef() const { return m_references; }

private:
    void insertNote(const NoteHeader& h, bool itemsOwnCfop);
    QString noteNumberAfter(const QString& issuerDocument, const QString& series) const;

    QString m_connectionName;
    QSqlDatabase m_db;
    QList<TempItem> m_items;
    RowSet m_notes;
    RowSet m_noteItems;
    RowSet m_references;
    NoteFilter m_lastFilter;
};

} // namespace nfe

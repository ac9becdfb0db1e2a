#pragma once
// The purchase note ("ENTRADA DE PRODUTOS") without its window: a supplier's
// invoice keyed as a Notven header of status 3 with its Iteven lines. The
// header and its lookups, the number taken at the first save, the checks,
// the save (insert, or update moving the lines to the new key, then the
// apportionment of the header's amounts over the lines), the totals and
// percentages, the payment terms (twelve instalments) and the item lines
// (edit, delete, renumber, search, campaign prices). The grain-dealer
// variant keeps no instalments: its supplier is paid through the payment
// plan of tbPagtoCompra.
//
// The editor never moves stock nor writes payables: the purchase notes list
// confirms the note. Amounts are Money; every value reaches SQL bound.

#include "backoffice/sales/SaleNote.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class TNucleo;

namespace purchase {

// The freight options of "Frete por conta do:" (InfAdicional4 keeps the
// text), the sale note's.
const QStringList& FreightOptions();
int FreightOptionOf(const QString& text);

// The payment types of the "Resumo da Nota" tab, as TIPOCONTA stores them;
// the confirmation reads the same codes ("Cartão" 5, "TED" 6).
enum class PaymentType { Boleto = 0, Cheque = 1, Dinheiro = 2, Duplicata = 3, Deposito = 4, Cartao = 5, Ted = 6 };
const QStringList& PaymentTypeCaptions();   // by code
// The caption of the title column of rows 1 to 6 for a type: "TÍTULO",
// "CHEQUE" or "CONTA".
QString TitleCaption(PaymentType t);

inline constexpr int Instalments = 12;

// A box's text as an amount: a point typed as the decimal mark counts as the
// comma; nullopt when it is not a number.
std::optional<Money> Amount(const QString& text);

// The clothing edition's purchase notes (set by the edition at start): an
// instalment value is taken as typed, zero included, with no remainder
// offered in the next row; an untouched carrier saves as empty; the
// confirmation always writes the payables of the due dates; deleting,
// cancelling and reversing a note are asked twice.
bool& ClothingEdition();

struct Instalment {
    QString due;     // dd/mm/yyyy as typed; empty for none
    QString title;   // up to 20 characters
    QString value;   // as typed
};

// The header fields as the screen holds them (amounts as typed: a text that
// is not a number counts as 0).
struct Header {
    QString company, stockCompany, collectionCompany;   // Empresas.Codemp ("00" + store)
    QString supplier;                                    // tbDistribuidor.Codforn
    QString issueDate, entryDate;                        // dd/mm/yyyy
    QString invoiceNumber, accessKey;                    // NumeroNF, ChaveNFe (digits only)
    QString cfop, carrier;                               // Natureza.CFOP, Transportadora.Codtrans
    QString observation, responsible;
    int freight = 1;                                     // index into FreightOptions(); -1 none
    QString icmsBase, icmsValue, stBase, stValue, freightValue, freightPercent, discount, discountPercent, insurance,
        otherExpenses, ipi;
    QString diNumber, diDate, diPlace, diClearance;
    PaymentType payment = PaymentType::Duplicata;
    QString bank;                                        // Bancos.CODBAN, empty for none
    std::array<Instalment, Instalments> instalments;
};

struct Totals {
    int items = 0;
    Money quantity, products, totalIpi, totalIcms, grossWeight, netWeight, noteValue;
};

// A line as the grid edits it; the derived columns follow at the post.
struct LineEdit {
    int item = 0;
    QString productCode;   // CODPRD; empty: the edit is cancelled
    Money quantity, cost, discount, freight, insurance, otherExpenses, acquisition, margin, salePrice, icms, ipi;
    QString cst, addition, additionSequence, lot;
    QDate validUntil, madeOn;
};

enum class SaveResult { Saved, ReadOnly, Locked, NoStore, NoSupplier, NoCfop, NoCarrier, InstalmentsDiffer, BadValue };

// Average cost of a line's product after the purchase (stock plus note).
struct AverageCost {
    Money stockQuantity, stockCost, stockTotal;
    Money noteQuantity, noteCost, noteTotal;
    Money totalQuantity, averageCost, totalCost;
    bool computable = false;   // false when the total quantity is zero
};

namespace texts {
inline const QString Title = QStringLiteral("ENTRADA DE PRODUTOS");
inline const QString ClothingTitle = QStringLiteral("NOTA DE COMPRA DE PRODUTOS");
inline const QString Locked = QStringLiteral("NOTA JÁ CONFIRMADA/CANCELADA. VOCÊ NÃO PODE ALTERAR A MESMA");
// the texts the sale note words alike
inline const QString& NoStore = salenote::texts::NoCompany;
inline const QString NoSupplier = QStringLiteral("Você precisa selecionar um Fornacedor!!!");
inline const QString& NoCfop = salenote::texts::NoNature;
inline const QString NoCarrier = QStringLiteral("Você precisa selecionar um Transportador!!!");
inline const QString& CfopMissing = salenote::texts::NatureMissing;
inline const QString BadIssueDate = QStringLiteral("Data Inválida.");
inline const QString FutureIssueDate = QStringLiteral("Data informada acima da data Atual.");
inline const QString BadEntryDate = QStringLiteral("Data informada Superior da data Atual do Sistema.");
inline const QString BadDueDate = QStringLiteral("Data Inválida. Favor Corrigir");
inline const QString NoTitle = QStringLiteral("Você Precisa Informar o Número do Título");
inline const QString NoValue = QStringLiteral("Você Precisa Informar o Valor do Título");
inline const QString BadValue = QStringLiteral("Você Precisa Informar um Valor Válido");
inline const QString& DeleteQuestion = salenote::texts::DeleteQuestion;
inline const QString ReverseAgain = QStringLiteral("Tem certeza absoluta que deseja estornar esta Nota de Compra ?");
inline const QString CancelAgain = QStringLiteral("Tem certeza absoluta de Cancelar esta Nota de Compra ?");
inline const QString DeleteAgain = QStringLiteral("Tem certeza absoluta que deseja excluir esta Nota de Compra ?");
inline const QString ItemsHelp = QStringLiteral(
    "INS - Incluir Item   DEL - Excluir Item   F3 - Lançar Item   F4 - Preço Custo   F5 - Localizar   F6 - Fracionamento   "
    "F7 - Código de Barra   F8 - Alterar Cadastro   F9 - Lotes de Produto");
// The clothing edition's grid has no register or lot keys.
inline const QString ClothingItemsHelp = QStringLiteral(
    "INS - Incluir   DEL - Excluir   F3 - Lançar   F4 - Preço Custo   F5 - Localizar   F6 - Fracionamento   F7 - Código de Barra");
QString InstalmentsDiffer(Money noteValue, Money instalments);
QString TitleTaken();
using salenote::texts::Renumbered;
} // namespace texts

} // namespace purchase

class PurchaseNote {
public:
    using Header = purchase::Header;
    using Totals = purchase::Totals;
    using LineEdit = purchase::LineEdit;
    using SaveResult = purchase::SaveResult;
    using AverageCost = purchase::AverageCost;

    // system: the program's name in the audit rows; grainDealer: the variant
    // of the grain-dealer register type (no instalments, weights shown).
    PurchaseNote(TNucleo& nucleo, const QString& system, bool grainDealer = false);
    PurchaseNote(TNucleo& nucleo, QSqlDatabase connection, const QString& system, bool grainDealer = false);

    bool grainDealer() const { return m_grain; }

    // ---- lookups, reopened when the editor is shown
    QList<QSqlRecord> Suppliers();   // Codforn, CGC, Razsoc of the active suppliers with both names, by Razsoc
    QList<QSqlRecord> Companies();   // Codemp, CODCGC, Nomfan by Codemp
    QList<QSqlRecord> Natures();     // CFOP, Operacao ("CFOP - Natureza") of the entries, by CFOP
    QList<QSqlRecord> Carriers();    // Codtrans, Cgc, Razsoc by Razsoc
    QList<QSqlRecord> Banks();       // CODBAN, DESBAN by DESBAN

    // ---- modes: 0 new, 1 existing and editable, 2 read-only
    int Mode() const { return m_mode; }
    // LoadByMode: mode 0 prepares a new note; 1 and 2 read the note of the
    // key (number, entry date, store), and a note found confirmed opens
    // read-only. false when the note is not there.
    bool LoadByMode(int mode, const QString& number = {}, const QDate& date = {}, const QString& store = {});
    // Whether the screen lets the note be edited (not confirmed).
    bool EditingEnabled() const { return m_editing; }
    // The collection and stock store boxes may be chosen (their parameters).
    bool CollectionSelectable() const { return m_collectionSelectable; }
    bool StockSelectable() const { return m_stockSelectable; }

    Header& header() { return m_header; }
    const Header& header() const { return m_header; }
    // "Nº NOTA": the number the first save would take, or the note's.
    QString ShownNumber() const { return m_shownNumber; }
    // The focus left the store box.
    void StoreChanged();

    // ---- the current note's key, read by the item dialogs and the picker
    QString CurrentNumber() const { return m_number; }
    QDateTime CurrentDate() const { return m_date; }
    QString CurrentStore() const { return m_store; }
    TdtmProduto::DocKey Key() const { return {m_store, m_number, m_date, 3}; }
    // The stored note is confirmed or cancelled (read now, never cached).
    bool StoredLocked();
    // The guard of every change: mode 2 or the stored flags; shows the
    // warning. true when the change is refused.
    bool RefuseChange();

    // ---- field checks when a box is left (the message shown; false refuses)
    bool IssueDateLeft();
    bool EntryDateLeft();

    // ---- save ("&Salvar"); a refusal has shown its box and writes nothing
    SaveResult Salvar();

    // ---- totals
    void Atualiza_Total_Notas();
    void Atualiza_Total_Percentual_Notas();
    // "(%) ICMS" (the clothing edition's box, not stored): the ICMS value
    // becomes that rate of the ICMS base; a rate that is not a number is
    // refused (false, after the box) and changes nothing.
    bool IcmsRateEntered(const QString& rate);
    const Totals& totals() const { return m_totals; }
    // The note value of the amounts typed and the products total.
    Money NoteValue() const;

    // ---- payment terms
    Money Calcula_Total_Duplicatas() const;
    void ClearInstalments();
    // The note value as stored when the note was last read.
    Money StoredNoteValue() const { return m_storedValue; }
    // Leaving row N's due date (0-based); false: the date is not a date (the
    // box was shown). Row 0 saves the note first.
    bool DueDateLeft(int row);
    // Leaving row N's title: false when a date is given without a title.
    bool TitleLeft(int row);
    // Enter in a title: false (and the box) when the supplier already has a
    // payable of that title.
    bool TitleEntered(int row);
    bool Checa_Titulo(const QString& title, const QString& supplier);
    // Leaving row N's value: checked, rewritten and the remainder offered in
    // the next row; false refuses (box shown).
    bool ValueLeft(int row);
    // Which rows have editable title and value (a valid due date, or rows 1 to
    // 6 when they are empty).
    bool RowEditable(int row) const;

    // ---- item lines (qrItensNotas)
    void Ativa_Consulta_ItensNotas();
    const QList<QSqlRecord>& Items() const { return m_items; }
    int CurrentLine() const { return m_currentLine; }
    void SetCurrentLine(int row);
    // The line at post: QUANTI = Qtdped, Prccus = Prcped, UND = Undped,
    // PRECOTOTAL = Qtdped x Prcped. A line without product is not written.
    bool PostLine(const LineEdit& line);
    // Asks, then deletes the lines, renumbers them and empties the instalments.
    bool DeleteLines(const QList<int>& items);
    void Reordena_Numeracao_Item();
    int FindItem(const QString& item) const;
    // Six characters: the line code; otherwise the product code.
    int FindCode(const QString& code) const;
    int FindDescription(const QString& text) const;
    // The line's item number (ITENS keeps it as an amount).
    static int ItemNumber(const QSqlRecord& line);
    // The line has a running campaign price for the note's store.
    static bool OnCampaign(const QSqlRecord& line);
    // F8 ended with a price formation: the line's acquisition price.
    void SetAcquisitionPrice(int row, Money price);

    // ---- F4: the average cost of the current line
    AverageCost AverageCostOfCurrentLine();
    static AverageCost ComputeAverageCost(Money stockQuantity, Money stockCost, Money noteQuantity, Money noteCost);
    // "&Gravar Custo": prccusmedio of the current line.
    void SaveAverageCost(const AverageCost& a);

    // The note's lines for the labels: Codprd, Codloj, Quanti, Dtasai.
    QList<QSqlRecord> LabelLines();

private:
    QSqlDatabase connection() const;
    void prepareNew();
    bool readExisting(const QString& number, const QDate& date, const QString& store);
    void applyParameters();
    QString peekNumber(const QString& store);
    void select(const QString& number, const QDateTime& date, const QString& store);
    void readItems();
    void audit(const QString& text);
    QString editionAuditTail() const;
    QList<QPair<QString, QVariant>> headerValues(const QString& store) const;
    std::optional<Money> amount(const QString& text) const;
    Money amountOr0(const QString& text) const;

    TNucleo& m_nucleo;
    QSqlDatabase m_connection;
    bool m_ownConnection = false;
    QString m_system;
    bool m_grain = false;
    int m_mode = 0;
    bool m_editing = true;
    bool m_collectionSelectable = false, m_stockSelectable = false;
    Header m_header;
    Totals m_totals;
    Money m_storedValue;
    QString m_number, m_store, m_shownNumber, m_shownStore;
    QDateTime m_date;
    QList<QSqlRecord> m_items;
    int m_currentLine = -1;
    int m_rememberedItem = 0;
    std::array<bool, purchase::Instalments> m_rowEditable{};
};

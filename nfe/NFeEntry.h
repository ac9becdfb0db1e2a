#pragma once
// The rules of the NF-e entry form (TfrmNFe), without a window: the
// numbering with its duplicate check and sequence guard, the recipient and
// carrier read from their registers, the items of the temporary list with
// their CFOP rules, price reduction, taxes and totals, the cell edits of the
// item grid, and the storing of the finished note. The form shows what these
// give and forwards what is typed; every box goes through the message
// service.

#include "nfe/NoteRules.h"
#include "nfe/TdmNFe.h"

#include <QDate>
#include <QString>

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

    // --- storing --------------------------------------------------------------
    // One header row "VALIDADA" and the rows of the list, under the issuer
    // and environment of the settings; the number stored (another when the
    // typed one was taken meanwhile).
    QString StoreNote(Money noteValue, const NoteInput& input);

private:
    NFeConsole& m_console;
    NoteTotals m_totals;
};

} // namespace nfe

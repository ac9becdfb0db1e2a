#pragma once
// The nota fiscal dialog's data (Tfrmdlgnotafiscal, "Emissão de Nota
// Fiscal"): the stored data of the document it opens for, the proposals of
// the note counter, the carriers and the operations (CFOP), the checks of
// the recipient's, the carrier's and the operation's registrations, the
// value of the note, and the writing of the entered data into the note
// headers of the documents the opener names (Grava_Dados_NotaFiscal) and
// its undoing (Apaga_Dados_NotaFiscal), each in one transaction.

#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>

class TNucleo;

namespace agreements {

struct NoteKey {
    QString number, store;
    QDateTime date;
    int status = 1;
};

// What the opener sets before the dialog shows; each opening starts from
// these values alone.
struct NotaFiscalOpening {
    int mode = 3;                 // 1 a notes list's note, 2 the closed agreements list, 3 the agreement purchases list, 4 the agreement invoice screen
    int sourceScreen = 2;         // 2 purchases list, 3 closed list
    QString operationType = QStringLiteral("S");   // "E" entry; anything else is "S"
    NoteKey note;                 // the document whose stored data is shown
    QString salesUpTo;            // "VENDAS ATÉ"
    QString firstDueDate, firstDueValue;
    int recipientKind = 1;        // 1 customer (Clientes), 3 supplier (tbDistribuidor)
    QString recipientCode;
    QString productsTotal;        // "TOTAL PRODUTOS"
    bool substitutionFromBase = false;   // config.ini USABASESUBSTITUICAO "SIM"
    QList<NoteKey> documents;     // the notes the data is written into
};

struct NotaFiscalFields {
    QString number, seal, cfop, salesUpTo;
    std::array<QString, 6> dueDates;
    std::array<Money, 6> dueValues;
    Money icmsBase, icms, substitutionBase, substitutionValue, freight, insurance, otherExpenses;
    QString volumes, kind, brand, numbers, grossWeight, netWeight, carrier, freightPayer, plate, plateState;
    Money commercialDiscount, icmsDiscount, pisDiscount;
    std::array<QString, 6> additional;
    Money tableValue;             // the note's VLRTAB
    bool printDueDates = true;
};

class NotaFiscalData {
public:
    NotaFiscalData(TNucleo& nucleo, QSqlDatabase db);

    static QString Caption() { return QStringLiteral("Emissão de Nota Fiscal"); }
    static QString Heading() { return QStringLiteral("NOTA FISCAL"); }

    // Loads the note's stored data, the counter's proposals (number + 1 as
    // "000000", seal + 1), the carriers and the operations of the type.
    void Load(const NotaFiscalOpening& opening);
    const NotaFiscalOpening& opening() const { return m_opening; }
    NotaFiscalFields& fields() { return m_fields; }
    const NotaFiscalFields& fields() const { return m_fields; }
    const RowSet& carriers() const { return m_carriers; }
    const RowSet& operations() const { return m_operations; }
    const RowSet& recipient() const { return m_recipient; }

    // "VENDEDOR: " + code + " - " + short name of the sale note's
    // salesperson; empty outside a sale note of a notes list.
    const QString& SellerText() const { return m_seller; }

    // The recipient's gaps, each a warning text (empty: complete).
    QString RecipientProblem() const;
    // The carrier's or the operation's gap, empty when complete.
    QString CarrierProblem(const QString& code) const;
    QString OperationProblem(const QString& cfop) const;

    // "VALOR DA NOTA": VLRTAB - commercial discount + substitution value -
    // ICMS discount - PIS/COFINS discount.
    static Money NoteValue(const NotaFiscalFields& f);
    // The substitution base and value from the ICMS base and value, as
    // USABASESUBSTITUICAO gives them: 2 x base and 2 x base x 17 % - ICMS.
    static std::pair<Money, Money> SubstitutionFromBase(Money icmsBase, Money icms);
    // A typed note number as "000000"; the text itself when it is no number.
    static QString NoteNumberText(const QString& typed);

    // Grava_Dados_NotaFiscal / Apaga_Dados_NotaFiscal over the opening's
    // documents, in one transaction; the IPI total and what the undo keeps
    // stay as they are.
    void Save(const NotaFiscalFields& f);
    void Clear(const NotaFiscalFields& f);

private:
    void write(const NotaFiscalFields& f, bool clear);

    TNucleo& m_nucleo;
    QSqlDatabase m_db;
    NotaFiscalOpening m_opening;
    NotaFiscalFields m_fields;
    RowSet m_carriers, m_operations, m_recipient;
    QString m_seller;
};

} // namespace agreements

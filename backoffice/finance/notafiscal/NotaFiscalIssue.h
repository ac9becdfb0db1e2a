#pragma once
// The confirm step of the nota fiscal dialog ("&OK" of "Emissão de Nota
// Fiscal"): checks what was typed, marks the notes as issued with the typed
// nota-fiscal number and seal, moves the note counters, stores the dialog's
// data in the notes, prints the form of the configured model and asks
// whether the note came out right; on No the stored data are taken back.

#include "backoffice/finance/agreements/NotaFiscalData.h"
#include "core/Money.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <array>

class TNucleo;

namespace notafiscal {

// What the dialog and the screen that opened it hold when "&OK" is pressed.
struct IssueInput {
    QString nf, seal;                       // as typed
    QString cfop;                           // cbNatureza's key
    int kind = -1;                          // rgTipo: 0 products, 1 agreement value, 2 products in agreement; -1 none
    bool printDueDates = true;              // "&Emitir Venc."
    std::array<QString, 6> instalments;     // edVVenc1..6
    QString productsTotal;                  // Vlrnfi
    QString origin = QStringLiteral("S");   // "S" sale-notes list, "E" purchase-notes list
    // the current row of the notes list (status 1 sale, 3 purchase)
    agreements::NoteKey listRow;
    QString tableValue, discount, noteValue; // VLRTAB, DESCON, VLRNFI as "###,###,##0.00"
    Money icmsBase, icmsValue;               // BCICMS, VICMS
    QString orderNumber;                     // NumNfi (kinds 1 and 2)
    QList<agreements::NoteKey> agreementNotes;   // kind 2
    // kind 2: the screen that opened the dialog (2 closed-agreement list, 3
    // agreement purchases list), the agreement company, the dates (closed
    // list: "VENDAS ATÉ" and the first due date; purchases list: its
    // period), the list's total and its company text
    int screenMode = 0;
    QString agreementCompany, dateText, secondDateText, totalText, companyText;
    QString store = QStringLiteral("01");   // this workstation's store
    int model = 1;                           // NOTA FISCAL / MODELO
};

enum class IssueOutcome {
    Refused,     // a check failed: nothing written, the dialog stays open
    Issued,      // the user confirmed the printed note
    NotIssued,   // answered No (or the form could not be written): the stored data were taken back
};

// The box a refusal names, for the dialog to put the cursor in.
enum class IssueField { None, Instalments, Cfop, Kind, Number, Seal };

class NotaFiscalIssue {
public:
    NotaFiscalIssue(TNucleo& nucleo, QSqlDatabase db, agreements::NotaFiscalData& data);

    static QString Question() { return QStringLiteral("Nota Fiscal Emitida Corretamente?"); }
    static QString QuestionCaption() { return QStringLiteral("Impressão de Nota Fiscal"); }

    // The nota-fiscal number: 1 to 6 digits, written with 6; empty (with
    // the reason in problem) when it is anything else, so it can name a file
    // of the NOTAS folder and fit the counter.
    static QString CheckedNumber(const QString& typed, QString* problem);
    // The seal: 1 to 10 digits, kept as typed.
    static bool SealIsValid(const QString& typed, QString* problem);

    // The amounts of a products note from its row of the notes list (or its
    // Notven row): VLRTAB, DESCON, VLRNFI, BCICMS and VICMS.
    static void TakeNoteAmounts(IssueInput& in, const QSqlRecord& note);

    // okClick. fields are the dialog's data (Grava_Dados_NotaFiscal).
    IssueOutcome Confirm(const IssueInput& in, agreements::NotaFiscalFields fields);
    // What the last Refused named.
    IssueField refused() const { return m_refused; }

private:
    void mark(const agreements::NoteKey& key, const QString& nf, const QString& seal);
    void print(const IssueInput& in, const QString& nf, const agreements::NotaFiscalFields& fields);

    TNucleo& m_nucleo;
    QSqlDatabase m_db;
    agreements::NotaFiscalData& m_data;
    IssueField m_refused = IssueField::None;
};

}  // namespace notafiscal

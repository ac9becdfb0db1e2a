/*
 * Takes a nota fiscal from the typed boxes to the user's word that it printed well. Confirm first
 * runs its checks, which write nothing, then marks the notes and moves the counter in one
 * transaction, saves the dialog's fields, prints and asks. The transaction is already committed
 * when printing starts, so a failed print or a No is answered by clearing the saved fields, not by
 * a rollback. What gets marked and which form is printed both depend on the kind of note, so the
 * two choices must stay in step.
 */
#include "backoffice/finance/notafiscal/NotaFiscalIssue.h"

#include "backoffice/registers/Tdmclientes.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "textprint/TextPrinter.h"
#include "backoffice/sales/printouts/NotaFiscalForms.h"
#include "textprint/documents/TextColumns.h"

#include <QSet>

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace notafiscal {

namespace {

// Compares with ASCII 0 to 9, as QChar::isDigit would also accept the digits of other scripts.
// Empty text passes the loop and is refused by the last line.
bool AllDigits(const QString& s)
{
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

// Lets two amounts be compared to the cent, whatever further decimals they carry.
Money Cents(Money m) { return m.round2(); }

}  // namespace

// The first three amounts become text because the forms print them as given, 30 as "30,00"; the
// ICMS pair stays Money. print copies all five into a products note.
void NotaFiscalIssue::TakeNoteAmounts(IssueInput& in, const QSqlRecord& note)
{
    const auto amount = [&note](const QString& column) {
        return textdocs::cols::Fmt(Money::fromDb(note.value(column)), u"###,###,##0.00"_s);
    };
    in.tableValue = amount(u"VLRTAB"_s);
    in.discount = amount(u"DESCON"_s);
    in.noteValue = amount(u"VLRNFI"_s);
    in.icmsBase = Money::fromDb(note.value(u"BCICMS"_s));
    in.icmsValue = Money::fromDb(note.value(u"VICMS"_s));
}

// The nucleo and the data object are held by reference and must outlive this object.
NotaFiscalIssue::NotaFiscalIssue(TNucleo& nucleo, QSqlDatabase db, agreements::NotaFiscalData& data)
    : m_nucleo(nucleo), m_db(std::move(db)), m_data(data)
{
}

// "812" and " 812 " both give "000812"; "81A", "1234567" and an empty box give an empty string. A
// valid number is never empty, so emptiness alone signals the refusal. problem may be null.
QString NotaFiscalIssue::CheckedNumber(const QString& typed, QString* problem)
{
    const QString t = typed.trimmed();
    if (!AllDigits(t) || t.size() > 6) {
        if (problem)
            *problem = u"Número da nota fiscal inválido: \""_s + typed + u"\". Digite até 6 algarismos."_s;
        return QString();
    }
    return t.rightJustified(6, QLatin1Char('0'));
}

// Surrounding blanks are tolerated here but not removed for the caller; Confirm trims the seal
// again before storing it.
bool NotaFiscalIssue::SealIsValid(const QString& typed, QString* problem)
{
    const QString t = typed.trimmed();
    if (AllDigits(t) && t.size() <= 10)
        return true;
    if (problem)
        *problem = u"Número do selo inválido: \""_s + typed + u"\". Digite até 10 algarismos."_s;
    return false;
}

// Matches the whole day, from midnight up to but not including the next midnight, so the time
// stored in Dtanfi does not matter. A key that finds no row changes nothing.
void NotaFiscalIssue::mark(const agreements::NoteKey& key, const QString& nf, const QString& seal)
{
    const QDate day = key.date.date();
    db::exec(m_db,
             u"UPDATE Notven SET Emitido = '1', NumeroNF = ?, Selo = ?, Tipo_Nota = 'N' "
             "WHERE Numnfi = ? AND Dtanfi >= ? AND Dtanfi < ? AND Codloj = ? AND Status = ?"_s,
             {nf, seal, key.number, QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0)), key.store, key.status});
}

// fields is a copy: the number, seal and CFOP set below do not reach the caller's own data.
IssueOutcome NotaFiscalIssue::Confirm(const IssueInput& in, agreements::NotaFiscalFields fields)
{
    m_refused = IssueField::None;
    fields.printDueDates = in.printDueDates;
    // the instalments must add up to the note's total
    Money sum;
    // Empty boxes are skipped, so instalments 1 and 3 may be filled with 2 left blank.
    for (const QString& text : in.instalments) {
        if (text.trimmed().isEmpty())
            continue;
        const auto v = Money::parse(text.trimmed());
        if (!v) {
            prompts::warning(u"Valor de parcela inválido: \""_s + text + u"\"."_s);
            m_refused = IssueField::Instalments;
            return IssueOutcome::Refused;
        }
        sum += *v;
    }
    // With no instalments, or zeros only, there is nothing to compare. Otherwise 10,00 and 20,00
    // pass against 30,00 while 29,99 is refused; a total that cannot be read is refused the same
    // way.
    if (sum > Money()) {
        const auto total = Money::parse(in.productsTotal.trimmed());
        if (!total || Cents(*total) != Cents(sum)) {
            prompts::warning(u"A SOMA DE PARCELAS A VENCER NÃO CONFERE COM O TOTAL DA NOTA!!!"_s);
            m_refused = IssueField::Instalments;
            return IssueOutcome::Refused;
        }
    }
    if (in.cfop.trimmed().isEmpty()) {
        prompts::warning(u"Você Precisa Selecionar o CFOP da Nota"_s);
        m_refused = IssueField::Cfop;
        return IssueOutcome::Refused;
    }
    if (in.kind < 0 || in.kind > 2) {
        prompts::warning(u"Você Precisa Selecionar o Tipo da Nota"_s);
        m_refused = IssueField::Kind;
        return IssueOutcome::Refused;
    }
    // the number names the form's file and the counter: nothing else passes
    QString problem;
    const QString nf = CheckedNumber(in.nf, &problem);
    // The seal is not checked once the number has failed, so problem still holds the message for
    // the box named below.
    if (nf.isEmpty() || !SealIsValid(in.seal, &problem)) {
        prompts::warning(problem);
        m_refused = nf.isEmpty() ? IssueField::Number : IssueField::Seal;
        return IssueOutcome::Refused;
    }
    const QString seal = in.seal.trimmed();
    fields.number = nf;
    fields.seal = seal;
    fields.cfop = in.cfop;

    {
        // The marks and the counter are committed together, and the block ends the transaction
        // before the fields are saved.
        db::Transaction tx(m_db);
        if (in.kind == 0) {
            if (in.origin == u"E"_s) {
                // A purchase keeps the store and status of its list row; a sale is marked under
                // this workstation's store with status 1.
                mark(in.listRow, nf, seal);
            } else if (in.origin == u"S"_s) {
                agreements::NoteKey k = in.listRow;
                k.store = in.store;
                k.status = 1;
                mark(k, nf, seal);
            }
        } else if (in.kind == 1) {
            // Kind 1 brings just a number, so the note is looked up under today's date.
            mark({in.orderNumber, in.store, QDateTime(QDate::currentDate(), QTime(0, 0)), 1}, nf, seal);
        } else {
            // The notes of the agreement all get the same number, by which print later finds them
            // for screen mode 4.
            for (agreements::NoteKey k : in.agreementNotes) {
                k.store = in.store;
                k.status = 1;
                mark(k, nf, seal);
            }
        }
        // the counter's one row: made when the table has none yet, so the
        // next note is proposed from this one
        if (db::exec(m_db, u"UPDATE ContaNotas SET CodNotaFiscal = ?, selo = ?"_s, {nf, seal}).numRowsAffected() == 0)
            db::exec(m_db, u"INSERT INTO ContaNotas (CodNotaFiscal, selo) VALUES (?, ?)"_s, {nf, seal});
        tx.commit();
    }
    // Saved before printing, since print hands the forms only part of these fields; the carrier
    // and plate, for example, are not among them.
    m_data.Save(fields);

    try {
        print(in, nf, fields);
    } catch (const textprint::TextPrintError& e) {
        // the form did not come out: what was stored goes back, as on No
        prompts::error(QString::fromStdString(e.what()));
        m_data.Clear(fields);
        return IssueOutcome::NotIssued;
    }
    if (prompts::confirm(Question(), QuestionCaption(), false))
        return IssueOutcome::Issued;
    m_data.Clear(fields);
    return IssueOutcome::NotIssued;
}

void NotaFiscalIssue::print(const IssueInput& in, const QString& nf, const agreements::NotaFiscalFields& fields)
{
    if (in.kind == 2) {
        Tdmclientes clientes(m_nucleo, m_db);
        textdocs::nf::NotaFiscalForms forms(clientes);
        // model 4 from either agreement list or the agreement invoice screen
        if (in.model == 4 && in.screenMode >= 2 && in.screenMode <= 4) {
            forms.PrintAgreementNotaFiscalModel4(
                {nf, in.seal.trimmed(), in.agreementCompany, in.dateText, in.secondDateText, in.totalText, in.companyText});
            return;
        }
        // model 5: the purchases of the list's period billed to the company,
        // or the invoice's notes now carrying this nota-fiscal number
        if (in.model != 5 || (in.screenMode != 3 && in.screenMode != 4))
            return;
        QString total;
        // The purchases list selects by period and company. The invoice screen passes invalid
        // dates and no company and selects by nf, which works because the notes were marked
        // before.
        if (in.screenMode == 3) {
            clientes.OpenAgreementNoteProducts(in.store, QDate::fromString(in.dateText.trimmed(), u"dd/MM/yyyy"_s),
                                               QDate::fromString(in.secondDateText.trimmed(), u"dd/MM/yyyy"_s), in.agreementCompany);
            total = in.totalText;
        } else {
            clientes.OpenAgreementNoteProducts(in.store, QDate(), QDate(), QString(), nf);
            total = in.productsTotal;
        }
        // the ICMS base and value of the billed notes, each note once
        Money base, value;
        QSet<QString> seen;
        for (const QSqlRecord& r : clientes.qrPrdNotaFiscalProdutosConvenio().rows) {
            // Rows are per product and repeat their note's ICMS: a note of three products with
            // base 30,00 must add 30,00, not 90,00. The bar keeps store and number from running
            // together.
            const QString key = r.value(u"Codloj"_s).toString() + u'|' + r.value(u"Numnfi"_s).toString();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            base += Money::fromDb(r.value(u"BCIcms"_s));
            value += Money::fromDb(r.value(u"VIcms"_s));
        }
        forms.PrintAgreementNotaFiscalModel5({nf, in.seal.trimmed(), in.agreementCompany, in.dateText, in.secondDateText, total, QString()},
                                             base, value, in.printDueDates);
        return;
    }
    // Kind 1 prints no form here, yet Confirm still asks its question afterwards.
    if (in.kind != 0)
        return;
    const textdocs::nf::FormLayout* layout = textdocs::nf::ModelLayout(in.model);
    // A model without a layout prints nothing.
    if (!layout)
        return;
    Tdmclientes clientes(m_nucleo, m_db);
    textdocs::nf::SaleNote note;
    note.number = in.listRow.number;
    note.dateText = textdocs::cols::DateText(in.listRow.date.date());
    // The same choice of store as in marking, so the form is for the note that was marked.
    note.store = in.origin == u"S"_s ? in.store : in.listRow.store;
    note.nf = nf;
    note.seal = in.seal.trimmed();
    note.tableValue = in.tableValue;
    note.discount = in.discount;
    note.noteValue = in.noteValue;
    note.icmsBase = in.icmsBase;
    note.icmsValue = in.icmsValue;
    note.printDueDates = in.printDueDates;
    note.purchase = in.origin == u"E"_s;
    // the dialog's "VALOR DA NOTA"
    const QString dialogValue = textdocs::cols::Fmt(agreements::NotaFiscalData::NoteValue(fields), u"###,###,##0.00");
    if (in.model == 9) {
        // model 9 prints the dialog's ICMS boxes and its note value
        note.icmsBase = fields.icmsBase;
        note.icmsValue = fields.icms;
        note.substitutionBase = fields.substitutionBase;
        note.substitutionValue = fields.substitutionValue;
        note.noteValue = dialogValue;
    }
    // A sale on model 13 keeps the discount and value taken from its list row.
    if (in.model == 13 && note.purchase) {
        // a purchase note: the dialog's discount and note value
        note.discount = textdocs::cols::Fmt(fields.commercialDiscount, u"###,###,##0.00");
        note.noteValue = dialogValue;
    }
    textdocs::nf::NotaFiscalForms(clientes).PrintNotaFiscal(*layout, note);
}

}  // namespace notafiscal

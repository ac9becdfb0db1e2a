#pragma once
// The pre-printed nota-fiscal forms filled on a text printer (models 4, 5
// and 6). Each form is data: the lines of its header, of its item line, of
// the totals and closing rows of the last form and of the continuation
// sequence, every field with its line, column, width, alignment and mask.
// One writer fills any of them: the file NOTAS/<nota fiscal>.Txt in the
// program folder, further forms with "-002", "-003" ... and the seal + 1
// when the items do not fit, then the question and the sending.

#include "core/Money.h"

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>

class Tdmclientes;

namespace textdocs::nf {

enum class Align { Left, Right, AsIs };

// One value on a line. Source: "'text" a fixed text, "$name" a value of
// the note being written (nota-fiscal number and form, seal, totals, ...),
// anything else a column of the current data row. Columns with a mask are
// read as amounts and written with the mask; first > 0 keeps that many
// characters. A text longer than its width is written whole and pushes the
// rest of the line to the right.
struct Field {
    int column = 1;
    int width = 0;   // 0 with AsIs: the text as it is
    Align align = Align::Left;
    QString source;
    QString mask = {};
    int first = 0;
};

enum class LineKind { Text, Empty, SiOnly, FormFeed };

struct Line {
    int number = 0;
    LineKind kind = LineKind::Text;
    bool si = true;   // starts with SI; columns count after it
    QList<Field> fields = {};
};

// Lines first..last; a number without a line of its own is a blank line.
struct Block {
    int first = 0;
    int last = 0;
    QList<Line> lines;
};

// The discount lines after the last item: one block that moves to the
// next form when it does not fit (models 4 to 6); one block written where
// the items end, even past the item area (models 10 and 14); or one line
// per discount above zero, commercial, ICMS and PIS/COFINS (model 13).
enum class DiscountLines { MoveOn, InPlace, PerDiscount };

struct FormLayout {
    int model = 0;
    bool eighthInch = false;  // ESC "0" in front of every form's header
    bool skipEmptyItems = false;  // an item without description writes no line
    DiscountLines discountLines = DiscountLines::MoveOn;
    Block firstHeader;        // the first form down to the item area
    int itemLines = 0;        // lines of the item area
    QList<Field> itemLine;    // no SI
    // Descriptions longer than the item line's piece are cut into
    // description lines of pieceLength characters (model 5); 0: one line.
    int pieceLength = 0;
    QList<Field> descriptionLine;
    Block footer;             // totals and closing rows of the last form
    Block closing;            // the closing rows of a full form
    // The closing rows when the next item does not fit (empty: closing).
    Block closingBefore;
    // The fit test before an item: the description's length divided by
    // this, rounded, plus the lines used; 0: the lines the item takes.
    int fitDivisor = 0;
    // The instalments under the recipient: due date and value (model 5),
    // title number, due date and value (model 11), or a line of due dates
    // and a line of values (model 12).
    enum class Instalments { DueValue, TitleDueValue, DatesAndValues };
    Instalments instalments = Instalments::DueValue;
    Block nextHeader;         // the header of the next form
};

const FormLayout& Model4();
const FormLayout& Model5();
const FormLayout& Model6();
// The block-built forms: header, items and footer blocks, the footer on
// every form with "############" totals on all but the last.
const FormLayout& Model10();
const FormLayout& Model13();
const FormLayout& Model14();
// Model 11: one line per item, the whole header on every sheet with the
// amount in words and the instalments.
const FormLayout& Model11();
// Models 7, 8 and 9: descriptions over several lines of 60 characters,
// the sheet change before an item that does not fit or after a full area.
const FormLayout& Model7();
const FormLayout& Model8();
const FormLayout& Model9();
// Model 12: one line per item, 27 to a sheet, up to four instalments as a
// line of due dates and a line of values.
const FormLayout& Model12();
// Model 5 for the agreement note: the products total is the total passed,
// and the form ends with a form feed.
const FormLayout& AgreementModel5();
const FormLayout* ModelLayout(int model);

// The values of a line: the named values and the current data row.
struct Values {
    QHash<QString, QString> named;
    QSqlRecord row;
};
// The text of a line, without its line end.
QString RenderLine(const Line& line, const Values& values);

// The sale note's arguments (amount texts as the notes list formats them).
struct SaleNote {
    QString number, dateText, store;
    QString nf, seal;
    QString tableValue, discount, noteValue;
    Money icmsBase, icmsValue;   // models 5, 9, 11 to 14
    Money substitutionBase, substitutionValue;   // model 9
    bool printDueDates = true;   // model 5's instalment line
    // A purchase note (model 13): the supplier is the recipient, the mark
    // stands in the entry box.
    bool purchase = false;
};

// The agreement note's arguments: the purchases of an agreement company's
// members whose receivables fall due on dueDate, billed to the company.
struct AgreementNote {
    QString nf, seal;
    QString company;       // the agreement company's customer code
    QString issueDate;     // not printed: the recipient line carries today
    QString dueDate;       // dd/mm/yyyy
    QString total;         // printed as the caller shows it
    QString companyText;   // part of the store company's name
};

// The lines an item takes on a form with description pieces: the
// description lines and the item line.
int ItemLineCount(const FormLayout& layout, const QString& description);

class NotaFiscalForms {
public:
    explicit NotaFiscalForms(Tdmclientes& clientes);

    // Writes the note on its form model into NOTAS/<nf>.Txt and returns the
    // file's path; TextPrintError for a nota-fiscal number that is no plain
    // file name, a seal that is no whole number when a further form is
    // needed, or a file that cannot be written.
    QString WriteSaleNote(const FormLayout& layout, const SaleNote& note);
    // PrintNotaFiscalModel4/5/6: writes the file, asks "Deseja Imprimir a
    // Nota Fiscal Agora?" and on Yes sends it to the text printer.
    void PrintNotaFiscal(const FormLayout& layout, const SaleNote& note);
    // PrintAgreementNotaFiscalModel4: the company as recipient, nature
    // "SAIDA OUTRAS MERCADORIAS" 5.949, the purchases as items, the ICMS
    // base and value added up over the items with a rate above zero.
    QString WriteAgreementNoteModel4(const AgreementNote& note);
    void PrintAgreementNotaFiscalModel4(const AgreementNote& note);
    // PrintAgreementNotaFiscalModel5: the items of
    // Tdmclientes::qrPrdNotaFiscalProdutosConvenio, opened by the caller, on
    // the wide form; the recipient, instalments and the carrier, volume and
    // additional lines from its rows, the total as passed on both total
    // places, the ICMS base and value given.
    QString WriteAgreementNoteModel5(const AgreementNote& note, Money icmsBase, Money icmsValue, bool printDueDates);
    void PrintAgreementNotaFiscalModel5(const AgreementNote& note, Money icmsBase, Money icmsValue, bool printDueDates);

private:
    Tdmclientes& m_clientes;
};

}  // namespace textdocs::nf

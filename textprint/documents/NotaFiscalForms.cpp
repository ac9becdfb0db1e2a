/*
 * Turns the rows of a nota fiscal into a text file whose lines fall on the printed positions of a
 * form, then offers to send it to the text printer. The Build functions describe each form as
 * data: blocks of numbered lines whose fields have a column, a width and a source. RenderLine
 * makes text of one such line. FormWriter goes through the blocks as header, items and footer,
 * counting item lines so that a full form is closed and a continuation begun. NotaFiscalForms gets
 * the rows, runs a FormWriter and asks the question once the file is written.
 */
#include "textprint/documents/NotaFiscalForms.h"

#include "backoffice/registers/Tdmclientes.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "textprint/TextPrinter.h"
#include "textprint/documents/TextColumns.h"
#include "textprint/documents/TextDocumentParts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlField>

using namespace Qt::StringLiterals;

namespace textdocs::nf {

namespace {

using textprint::TextPrintError;
using textprint::TextPrinter;

// Field builders of the form tables.
Field Lf(int column, int width, const QString& source, int first = 0) { return {column, width, Align::Left, source, {}, first}; }
// With a mask, the row's column is read as Money and formatted. Without one the text is set right
// as it comes, which suits named values that are already formatted.
Field Rf(int column, int width, const QString& source, const QString& mask = {}) { return {column, width, Align::Right, source, mask}; }
// Has no width: RenderLine moves on by the length of the text itself.
Field As(int column, const QString& source) { return {column, 0, Align::AsIs, source}; }
// The lone quote is an empty literal, so padding it to the width gives blanks: Gap(57, 1) is one
// blank in column 57.
Field Gap(int column, int width) { return {column, width, Align::Left, QStringLiteral("'")}; }
// Lines made here start with SI, which RenderLine does not count as a column.
Line T(int number, QList<Field> fields) { return {number, LineKind::Text, true, std::move(fields)}; }
Line Empty(int number) { return {number, LineKind::Empty, false}; }
Line SiOnly(int number) { return {number, LineKind::SiOnly, true}; }
Line Feed(int number) { return {number, LineKind::FormFeed, false}; }

const QString Money2 = QStringLiteral("###,##0.00");
const QString Price = QStringLiteral("#####0.00");
const QString Whole = QStringLiteral("#####0");
const QString Rate = QStringLiteral("00");
// Fills the totals' cells of a form that goes on to another one, because the sums are set only
// after the last item.
const QString Hashes = QStringLiteral("'#########");

// Lines moved to another line number (the continuation repeats the header
// lines further down).
Line At(int number, Line line)
{
    line.number = number;
    return line;
}

// ---------------------------------------------------------------- model 4

Line M4Number(int n) { return T(n, {As(95, u"$nfform"_s)}); }
Line M4Exit(int n) { return T(n, {Lf(63, 1, u"'X"_s)}); }
Line M4Nature(int n) { return T(n, {Lf(4, 44, u"natureza"_s), As(48, u"cfop"_s)}); }
// The name is cut to 50 characters and then padded to 55, which leaves at least five blanks before
// column 59.
Line M4Recipient(int n) { return T(n, {Lf(4, 55, u"Nomcli"_s, 50), Lf(59, 35, u"$doc"_s), Gap(94, 1), As(95, u"$today"_s)}); }
Line M4Address(int n)
{
    return T(n, {Lf(4, 53, u"End1"_s), Gap(57, 1), Lf(58, 22, u"Baidados"_s), Lf(80, 9, u"Cep1"_s), Gap(89, 9)});
}
Line M4City(int n)
{
    return T(n, {Lf(4, 37, u"NomCid"_s), Gap(41, 1), Lf(42, 14, u"Fon1"_s), Gap(56, 1), Lf(57, 4, u"SiglaEstado"_s), Gap(61, 1),
                 Lf(62, 12, u"IE1"_s), Gap(74, 23)});
}
// Used by both the footer and the closing block, so a change here moves the lines on the last form
// and on the forms before it. Number and seal are looked up at rendering, so each form shows its
// own.
QList<Line> M4Closing()
{
    return {T(40, {As(3, u"'ISENTO DE ICMS CONFORME DEC. 20389 DE"_s)}),
            T(41, {As(3, u"'27/09/1999 ARTIGO 6. MERCADORIA JA"_s)}),
            T(42, {As(3, u"'TRIBUTADA ATE O CONSUMIDOR FINAL"_s)}),
            T(43, {As(71, u"$nfform"_s)}),
            T(44, {As(71, u"$seal"_s)}),
            Empty(45),
            T(49, {As(91, u"$nfform"_s)})};
}
QList<Field> M4Placeholders() { return {Rf(1, 20, Hashes), Rf(21, 20, Hashes), Rf(41, 20, Hashes), Rf(61, 20, Hashes), Rf(81, 20, Hashes)}; }

FormLayout BuildModel4()
{
    FormLayout f;
    f.model = 4;
    f.firstHeader = {1, 14, {M4Number(3), M4Exit(4), M4Nature(7), M4Recipient(10), M4Address(12), M4City(13)}};
    f.itemLines = 15;
    f.itemLine = {Gap(1, 1),
                  Lf(2, 45, u"Desprd"_s, 45),
                  Rf(47, 4, u"Undped"_s),
                  Rf(51, 7, u"qtdped"_s, Whole),
                  Rf(58, 12, u"prcped"_s, Price),
                  Rf(70, 12, u"Total"_s, Price),
                  Rf(82, 4, u"icms"_s, Rate),
                  Rf(86, 16, u"VIcms"_s, Price)};
    QList<Line> footer = {T(32, {Rf(1, 20, u"$icmsBase"_s), Rf(21, 20, u"$icmsValue"_s), Rf(41, 20, u"'0,00"_s), Rf(61, 20, u"'0,00"_s),
                                 Rf(81, 20, u"$productsTotal"_s)}),
                          T(33, {Rf(1, 20, u"'0,00"_s), Rf(21, 20, u"'0,00"_s), Rf(41, 20, u"'0,00"_s), Rf(61, 20, u"'0,00"_s),
                                 Rf(81, 20, u"$noteTotal"_s)})};
    footer += M4Closing();
    footer << Feed(50);
    f.footer = {30, 50, footer};
    QList<Line> closing = {T(32, M4Placeholders()), T(33, M4Placeholders())};
    closing += M4Closing();
    f.closing = {30, 49, closing};
    f.nextHeader = {50, 65, {M4Number(54), M4Exit(55), M4Nature(59), M4Recipient(61), M4Address(63), M4City(64)}};
    return f;
}

// ---------------------------------------------------------------- model 5

Line M5Mark(int n) { return T(n, {Lf(89, 1, u"'X"_s), Gap(90, 38), As(128, u"$nfform"_s)}); }
Line M5Nature(int n) { return T(n, {Lf(4, 44, u"natureza"_s), As(48, u"cfop"_s)}); }
Line M5Recipient(int n) { return T(n, {Lf(4, 85, u"Nomcli"_s, 75), Lf(89, 35, u"$doc"_s), Gap(124, 1), As(125, u"$today"_s)}); }
Line M5Address(int n) { return T(n, {Lf(4, 70, u"End1"_s), Gap(74, 1), Lf(75, 30, u"Baidados"_s), Lf(105, 9, u"Cep1"_s), Gap(114, 9)}); }
Line M5City(int n)
{
    return T(n, {Lf(4, 45, u"NomCid"_s), Gap(49, 1), Lf(50, 34, u"Fon1"_s), Gap(84, 1), Lf(85, 4, u"SiglaEstado"_s), Gap(89, 1),
                 Lf(90, 12, u"IE1"_s), Gap(102, 23)});
}
Line M5Instalments(int n) { return T(n, {As(4, u"$instalments"_s)}); }
QList<Field> M5Placeholders()
{
    // 20 blanks, the mark, 20, 19, 16, 16 blanks before the others
    return {As(21, Hashes), As(50, Hashes), As(78, Hashes), As(103, Hashes), As(128, Hashes)};
}
QList<Line> M5Carrier()
{
    return {T(49, {Lf(4, 80, u"NomeTrans"_s), Lf(84, 5, u"C_Frete"_s), Lf(89, 15, u"Placa"_s), Lf(104, 4, u"UF_Placa"_s),
                   Lf(108, 30, u"CnpjTrans"_s)}),
            T(51, {Lf(4, 60, u"EndTrans"_s), Lf(64, 40, u"CidTrans"_s), Lf(104, 4, u"UfTrans"_s), Lf(108, 20, u"IETrans"_s)}),
            T(53, {Lf(4, 8, u"Qtdvolume"_s), Lf(12, 20, u"Especie"_s), Lf(32, 20, u"Marca"_s), Lf(52, 55, u"Numero"_s),
                   Lf(107, 15, u"P_Bruto"_s), Lf(122, 10, u"P_Liquido"_s)}),
            T(56, {As(4, u"Adic1"_s)}),
            T(57, {As(4, u"Adic2"_s)}),
            T(58, {As(4, u"Adic3"_s)}),
            T(59, {Lf(4, 50, u"Adic4"_s), Gap(54, 20), As(74, u"$nfform"_s)}),
            T(60, {Lf(4, 50, u"Adic5"_s), Gap(54, 20), As(74, u"$seal"_s)}),
            T(61, {As(4, u"Adic6"_s)}),
            T(67, {As(128, u"$nfform"_s)})};
}

FormLayout BuildModel5(bool agreement = false)
{
    FormLayout f;
    f.model = 5;
    f.firstHeader = {1, 19, {M5Mark(2), M5Nature(7), M5Recipient(10), M5Address(12), M5City(14), M5Instalments(17)}};
    f.itemLines = 22;
    // The piece fields are 51 wide and not 50, since the last piece of a description may hold one
    // character more than pieceLength.
    f.pieceLength = 50;
    f.descriptionLine = {Gap(1, 13), Lf(14, 51, u"$piece"_s), Gap(65, 10)};
    f.itemLine = {Gap(1, 3),
                  Lf(4, 10, u"codlin"_s, 6),
                  Lf(14, 51, u"$piece"_s),
                  Lf(65, 13, u"NCM"_s, 13),
                  Gap(78, 5),
                  Rf(83, 5, u"Undped"_s),
                  Rf(88, 11, u"qtdped"_s, Whole),
                  Rf(99, 14, u"prcped"_s, Price),
                  Rf(113, 13, u"Total"_s, Price),
                  Rf(126, 4, u"icms"_s, Rate),
                  Gap(130, 2),
                  As(132, u"$ipi"_s)};
    // Fields with a plain column name, such as Vlrtab, read the row current when the footer is
    // written, which is the last item's.
    QList<Line> footer = {T(44, {Rf(1, 29, u"$icmsBase"_s), Rf(30, 29, u"$icmsValue"_s), Rf(59, 28, u"'0,00"_s), Rf(87, 25, u"'0,00"_s),
                                 agreement ? Rf(112, 25, u"$productsTotal"_s) : Rf(112, 25, u"Vlrtab"_s, Money2)}),
                          T(46, {Rf(1, 29, u"Vfrete"_s, Money2), Rf(30, 29, u"VSeguro"_s, Money2), Rf(59, 28, u"Out_Desp"_s, Money2),
                                 Rf(87, 25, u"VtIPI"_s, Money2), Rf(112, 25, u"$noteTotal"_s)})};
    footer += M5Carrier();
    // the agreement note ends with a form feed, the sale note with four blank lines
    if (agreement)
        footer << Feed(68);
    f.footer = {42, agreement ? 68 : 71, footer};
    f.closing = {42, 67,
                 {T(44, M5Placeholders()), T(46, M5Placeholders()), SiOnly(56), SiOnly(57), SiOnly(58), T(59, {As(71, u"$nfform"_s)}),
                  T(60, {As(71, u"$seal"_s)}), Empty(61), T(67, {As(128, u"$nfform"_s)})}};
    // Follows the closing block, which ends at 67. The mark line stands on 73, five blank lines
    // into the block.
    f.nextHeader = {68, 91, {At(73, M5Mark(0)), M5Nature(78), M5Recipient(81), M5Address(83), M5City(85), M5Instalments(88)}};
    return f;
}

// ---------------------------------------------------------------- model 6

Line M6Nature(int n) { return T(n, {Lf(4, 44, u"natureza"_s), As(48, u"cfop"_s)}); }
Line M6Recipient(int n) { return T(n, {Lf(4, 86, u"Nomcli"_s, 80), Lf(90, 35, u"$doc"_s), Gap(125, 1), As(126, u"$today"_s)}); }
Line M6Address(int n) { return T(n, {Lf(4, 84, u"End1"_s), Gap(88, 1), Lf(89, 22, u"Baidados"_s), Lf(111, 9, u"Cep1"_s), Gap(120, 9)}); }
Line M6City(int n)
{
    return T(n, {Lf(4, 56, u"NomCid"_s), Gap(60, 1), Lf(61, 20, u"Fon1"_s), Gap(81, 1), Lf(82, 4, u"SiglaEstado"_s), Gap(86, 1),
                 Lf(87, 12, u"IE1"_s), Gap(99, 23)});
}
QList<Line> M6Carrier()
{
    return {T(34, {Lf(4, 70, u"NomeTrans"_s), Lf(74, 6, u"C_Frete"_s), Lf(80, 20, u"Placa"_s), Lf(100, 4, u"UF_Placa"_s),
                   Lf(104, 30, u"CnpjTrans"_s)}),
            T(36, {Lf(4, 60, u"EndTrans"_s), Lf(64, 35, u"CidTrans"_s), Lf(99, 4, u"UfTrans"_s), Lf(103, 20, u"IETrans"_s)}),
            T(38, {Lf(4, 20, u"Qtdvolume"_s), Lf(24, 20, u"Especie"_s), Lf(44, 20, u"Marca"_s), Lf(64, 45, u"Numero"_s),
                   Lf(109, 15, u"P_Bruto"_s), Lf(124, 10, u"P_Liquido"_s)}),
            T(42, {As(4, u"Adic1"_s)}),
            T(43, {As(4, u"Adic2"_s)}),
            T(44, {As(4, u"Adic3"_s)}),
            T(45, {Lf(4, 50, u"Adic4"_s), Gap(54, 50), As(104, u"$nfform"_s)}),
            T(46, {Lf(4, 50, u"Adic5"_s), Gap(54, 50), As(104, u"$seal"_s)}),
            T(47, {As(4, u"Adic6"_s)}),
            T(49, {As(126, u"$nfform"_s)})};
}
QList<Field> M6Placeholders() { return {As(17, Hashes), As(42, Hashes), As(67, Hashes), As(92, Hashes), As(117, Hashes)}; }

FormLayout BuildModel6()
{
    FormLayout f;
    f.model = 6;
    f.firstHeader = {1, 18,
                     {T(5, {Lf(89, 1, u"'X"_s), Gap(90, 35), As(125, u"$nfform"_s)}), M6Nature(9), M6Recipient(12), M6Address(14), M6City(16)}};
    f.itemLines = 9;
    f.itemLine = {Gap(1, 1),
                  Lf(2, 71, u"Desprd"_s, 70),
                  Rf(73, 4, u"Undped"_s),
                  Rf(77, 18, u"qtdped"_s, Whole),
                  Rf(95, 14, u"prcped"_s, Price),
                  Rf(109, 20, u"Total"_s, Price),
                  Rf(129, 3, u"icms"_s, Rate),
                  Gap(132, 3)};
    QList<Line> footer = {T(29, {Rf(1, 25, u"BCIcms"_s, Money2), Rf(26, 25, u"$icmsValue"_s), Rf(51, 25, u"'0,00"_s), Rf(76, 25, u"'0,00"_s),
                                 Rf(101, 25, u"$productsTotal"_s)}),
                          T(31, {Rf(1, 25, u"Vfrete"_s, Money2), Rf(26, 25, u"VSeguro"_s, Money2), Rf(51, 25, u"Out_Desp"_s, Money2),
                                 Rf(76, 25, u"VtIPI"_s, Money2), Rf(101, 25, u"$noteTotal"_s)})};
    footer += M6Carrier();
    f.footer = {28, 51, footer};
    QList<Line> closing = {T(30, M6Placeholders()), T(32, M6Placeholders())};
    closing += M6Carrier();
    f.closing = {28, 49, closing};
    f.nextHeader = {50, 69,
                    {T(56, {Lf(91, 1, u"'X"_s), Gap(92, 35), As(127, u"$nfform"_s)}), M6Nature(60), M6Recipient(63), M6Address(65), M6City(67)}};
    return f;
}

// The first character of the source tells where the text comes from: a quote marks literal text, a
// dollar sign a value of the named table, and anything else is a column of the current row. Masks
// and the null check apply to row columns alone.
QString ValueOf(const Field& f, const Values& v)
{
    if (f.source.startsWith(QLatin1Char('\'')))
        return f.source.mid(1);
    if (f.source.startsWith(QLatin1Char('$')))
        return v.named.value(f.source.mid(1));
    const QVariant value = v.row.value(f.source);
    if (!f.mask.isEmpty())
        return cols::Fmt(Money::fromDb(value), f.mask);
    return value.isNull() ? QString() : value.toString();
}

// The due date of an instalment column as text.
QString DueText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate)
        return cols::DateText(v.toDate());
    // A due date stored as text is printed as it stands; one of blanks gives an empty text, and
    // the instalment is then left out.
    return v.toString().trimmed();
}

}  // namespace

// The table is built on the first call and the same object is returned from then on, so the
// references and the pointers from ModelLayout stay valid and belong to no caller.
const FormLayout& Model4()
{
    static const FormLayout f = BuildModel4();
    return f;
}
const FormLayout& Model5()
{
    static const FormLayout f = BuildModel5();
    return f;
}
// Carries model number 5 as well, so setTotals treats it like Model5. ModelLayout(5) gives the
// sale form; this one has to be asked for by name.
const FormLayout& AgreementModel5()
{
    static const FormLayout f = BuildModel5(true);
    return f;
}
const FormLayout& Model6()
{
    static const FormLayout f = BuildModel6();
    return f;
}

// Gives null for a number without a form, so the caller must test the result before using it.
const FormLayout* ModelLayout(int model)
{
    switch (model) {
    case 4: return &Model4();
    case 5: return &Model5();
    case 6: return &Model6();
    default: return nullptr;
    }
}

// Fields must stand in rising column order, as each is reached by adding blanks from the end of
// the one before. For M5Mark that is 88 blanks, the X in column 89, 38 blanks from the gap, then
// the form number in column 128.
QString RenderLine(const Line& line, const Values& values)
{
    switch (line.kind) {
    case LineKind::Empty: return QString();
    case LineKind::SiOnly: return cols::SI;
    case LineKind::FormFeed: return cols::FF;
    case LineKind::Text: break;
    }
    QString out = line.si ? cols::SI : QString();
    int column = 1;   // where the form expects the next position
    for (const Field& f : line.fields) {
        out += cols::Sp(f.column - column);
        QString text = ValueOf(f, values);
        // The cut comes before the padding, so the field keeps its full width and the next one its
        // column.
        if (f.first > 0)
            text = text.left(f.first);
        switch (f.align) {
        case Align::AsIs:
            out += text;
            column = f.column + int(text.size());
            break;
        case Align::Left:
            out += cols::L(text, f.width);
            column = f.column + f.width;
            break;
        case Align::Right:
            out += cols::R(text, f.width);
            column = f.column + f.width;
            break;
        }
    }
    return out;
}

// Must agree with Pieces, because the page break is decided from this count before the item is
// written. With pieces of 50, 51 characters give 1 line, 52 give 1 + 50 / 50 = 2, 101 give 2 and
// 102 give 3.
int ItemLineCount(const FormLayout& layout, const QString& description)
{
    if (layout.pieceLength <= 0)
        return 1;
    const int n = int(description.size());
    // every piece but the last holds pieceLength characters; the last one
    // up to pieceLength + 1
    return n <= layout.pieceLength + 1 ? 1 : 1 + (n - 2) / layout.pieceLength;
}

namespace {

// The pieces of a description: the description lines, then the item
// line's piece.
QStringList Pieces(const QString& description, int pieceLength)
{
    QStringList pieces;
    QString current;
    for (qsizetype i = 0; i < description.size(); ++i) {
        // A full piece is closed only if more than one character is left, so no line holds a
        // single last character: 51 characters stay one piece, 52 become 50 and 2. An empty
        // description still gives one empty piece, and so an item line.
        if (i + 1 < description.size() && current.size() >= pieceLength) {
            pieces << current;
            current.clear();
        }
        current += description.at(i);
    }
    pieces << current;
    return pieces;
}

// Writes one note per object: form number, seal and sums start in the members and are not reset by
// run. Layout, note and rows are kept as references and must outlive the object; the header record
// is copied.
class FormWriter {
public:
    // A header record given: the recipient and nature lines read it, and
    // the ICMS base is the items' own (the agreement note).
    FormWriter(const FormLayout& layout, const SaleNote& note, const QList<QSqlRecord>& rows, const QSqlRecord& header = QSqlRecord())
        : m_layout(layout), m_note(note), m_rows(rows), m_header(header), m_printer(TextPrinter::instance())
    {
        m_seal = note.seal;
        m_values.named.insert(u"today"_s, cols::DateText(QDate::currentDate()));
        m_values.named.insert(u"seal"_s, m_seal);
        // Loads the first row before anything is written, since the first header reads it. Without
        // rows the record is empty and the row's fields come out blank.
        setRow(0);
        setForm();
    }

    void run(const QString& path)
    {
        // Stands outside the try, so a failure to create the file goes straight to the caller; the
        // handler below deals only with failures after that.
        m_printer.Create(path);
        try {
            write(m_layout.firstHeader);
            for (int i = 0; i < m_rows.size(); ++i) {
                setRow(i);
                const QSqlRecord& r = m_rows[i];
                const QString description = r.value(u"Desprd"_s).toString();
                // an item that does not fit starts a new form: the totals
                // stay on their printed lines
                if (m_used + ItemLineCount(m_layout, description) > m_layout.itemLines)
                    nextForm();
                writeItem(r, description);
                // Only items with a rate above zero count. An item of 100,00 with 18,00 of VIcms
                // and one of 50,00 at rate zero give a base of 100,00 and a value of 18,00.
                if (Money::fromDb(r.value(u"icms"_s)) > Money()) {
                    m_icms += Money::fromDb(r.value(u"VIcms"_s));
                    m_base += Money::fromDb(r.value(u"Total"_s));
                }
                if (m_used >= m_layout.itemLines) {
                    // The next header reads the row of the item that opens the new form. After the
                    // last item the index stays on the last row, and the totals then go on a form
                    // without items.
                    setRow(std::min(i + 1, int(m_rows.size()) - 1));
                    nextForm();
                }
            }
            // A discount text that does not parse as an amount, or is not above zero, prints
            // nothing.
            const auto discount = Money::parse(m_note.discount.trimmed());
            if (discount && *discount > Money()) {
                // The discount takes three lines, a blank one on either side of the text. On model
                // 6 with 7 of 9 lines used it no longer fits and moves to a new form.
                if (m_used + 3 > m_layout.itemLines)
                    nextForm();
                m_printer.WriteBlankLines(1);
                m_printer.WriteLine(cols::SI + u"Desconto Comercial: "_s + m_note.discount);
                m_printer.WriteBlankLines(1);
                m_used += 3;
            }
            // Fills up the item area so that the footer starts on its own line. With 4 of 15 lines
            // used, 11 blank ones follow.
            m_printer.WriteBlankLines(m_layout.itemLines - m_used);
            // Has to come after the last item and before the footer, which looks the totals up by
            // name.
            setTotals();
            write(m_layout.footer);
            m_printer.Close();
        } catch (...) {
            // The printer is the shared instance, so a file left open would outlast this writer.
            // It is closed first and the first error then goes on; what was written so far stays
            // in the file.
            if (m_printer.IsOpen()) {
                try {
                    m_printer.Close();
                } catch (const TextPrintError&) {
                    // the failure that ended the note is the one reported
                }
            }
            throw;
        }
    }

private:
    void setRow(int i)
    {
        // A given header wins over the item rows, so the recipient stays the same on all forms of
        // an agreement note. Without one, the recipient is read from the row asked for.
        m_values.row = !m_header.isEmpty() ? m_header : i >= 0 && i < m_rows.size() ? m_rows[i] : QSqlRecord();
        // Tipcli 1 takes the document number from Cgc, any other value from Cpf.
        const bool company = m_values.row.value(u"Tipcli"_s).toString().trimmed() == QLatin1String("1");
        m_values.named.insert(u"doc"_s, m_values.row.value(company ? u"Cgc"_s : u"Cpf"_s).toString());
        // Built on the first call, when row 0 or the header is loaded, and then kept: later rows
        // do not change the instalments that continuation headers repeat.
        if (!m_instalmentsBuilt) {
            m_instalments = instalments();
            m_instalmentsBuilt = true;
        }
        m_values.named.insert(u"instalments"_s, m_instalments);
    }
    // Note 1234 shows 1234-001 on its first form and 1234-002 on the next.
    void setForm() { m_values.named.insert(u"nfform"_s, m_note.nf + u"-"_s + QStringLiteral("%1").arg(m_form, 3, 10, QLatin1Char('0'))); }

    // Model 5's instalments 1 to 3 with a due date, built from the first row.
    QString instalments() const
    {
        if (!m_note.printDueDates)
            return u""_s;
        QString text = u""_s;
        for (int i = 1; i <= 3; ++i) {
            const QString due = DueText(m_values.row.value(QStringLiteral("Dvenc%1").arg(i)));
            if (due.isEmpty())
                continue;
            // Date and amount are each padded to 22 with a blank after them, so an instalment
            // takes 46 columns. One without a due date leaves no hole, as the next moves up.
            text += cols::L(due, 22) + u" "_s + cols::L(cols::Fmt(Money::fromDb(m_values.row.value(QStringLiteral("Vvenc%1").arg(i))),
                                                                  u"###,###,##0.00"), 22) + u" "_s;
        }
        return text;
    }

    void setTotals()
    {
        auto& n = m_values.named;
        // Model 5 prints the ICMS value handed in with the note; the other models print the sum
        // run has gathered.
        n.insert(u"icmsValue"_s, cols::Fmt(m_layout.model == 5 ? m_note.icmsValue : m_icms, Money2));
        // Three sources, tested in this order: the items' sum when there is a header record, the
        // note's own figure for model 5, and otherwise column BCIcms of the current row.
        n.insert(u"icmsBase"_s, !m_header.isEmpty()     ? cols::Fmt(m_base, Money2)
                                : m_layout.model == 5 ? cols::Fmt(m_note.icmsBase, Money2)
                                                      : cols::Fmt(Money::fromDb(m_values.row.value(u"BCIcms"_s)), Money2));
        n.insert(u"productsTotal"_s, m_note.noteValue);
        n.insert(u"noteTotal"_s, m_note.noteValue);
    }

    void writeItem(const QSqlRecord& r, const QString& description)
    {
        // Works on a copy, so the item's row and pieces do not replace the row that the header and
        // footer blocks read.
        Values v = m_values;
        v.row = r;
        if (m_layout.pieceLength > 0) {
            const QStringList pieces = Pieces(description, m_layout.pieceLength);
            // Stops before the last piece, which shares the item line with quantity and prices. A
            // description of 60 characters gives a line with 50 and an item line with the other
            // 10.
            for (qsizetype p = 0; p + 1 < pieces.size(); ++p) {
                v.named.insert(u"piece"_s, pieces[p]);
                m_printer.WriteLine(RenderLine(Line{0, LineKind::Text, false, m_layout.descriptionLine}, v));
                ++m_used;
            }
            v.named.insert(u"piece"_s, pieces.last());
            v.named.insert(u"ipi"_s, cols::Fmt(Money::fromDb(r.value(u"IPI"_s)), Rate));
        }
        // Item lines are rendered without an SI of their own; the header lines above them have
        // already sent it.
        m_printer.WriteLine(RenderLine(Line{0, LineKind::Text, false, m_layout.itemLine}, v));
        ++m_used;
    }

    // The continuation: the rest of the item area, the closing rows with
    // placeholders, the next form's number and seal and its header.
    void nextForm()
    {
        m_printer.WriteBlankLines(m_layout.itemLines - m_used);
        // Written before the form number and seal move on, so the closing rows still carry those
        // of the form being left.
        write(m_layout.closing);
        bool ok = false;
        // The seal is read as a number only here, so a note that fits on one form may have any
        // text as its seal. On failure the closing rows are already in the file.
        const qint64 seal = m_seal.trimmed().toLongLong(&ok);
        if (!ok || seal < 0)
            throw TextPrintError(u"O selo \""_s + m_seal + u"\" não é um número: a nota fiscal não cabe num formulário."_s);
        ++m_form;
        // Each continuation takes the next seal: 4999 is followed by 5000.
        m_seal = QString::number(seal + 1);
        m_values.named.insert(u"seal"_s, m_seal);
        setForm();
        write(m_layout.nextHeader);
        m_used = 0;
    }

    void write(const Block& block)
    {
        // Writes one line for each number from first to last, blank where the block has none, so
        // the height depends on the range alone. A line numbered outside the range is not printed,
        // and of two with the same number the later wins.
        for (int n = block.first; n <= block.last; ++n) {
            const Line* line = nullptr;
            for (const Line& l : block.lines)
                if (l.number == n)
                    line = &l;
            if (!line) {
                m_printer.WriteBlankLines(1);
                continue;
            }
            // model 5's instalment line is a blank line when it has nothing
            if (line->kind == LineKind::Text && line->fields.size() == 1 && line->fields[0].source == u"$instalments"_s
                && m_instalments.isEmpty()) {
                // Rendering the line would still write an SI, as T switches it on.
                m_printer.WriteBlankLines(1);
                continue;
            }
            m_printer.WriteLine(RenderLine(*line, m_values));
        }
    }

    const FormLayout& m_layout;
    const SaleNote& m_note;
    const QList<QSqlRecord>& m_rows;
    QSqlRecord m_header;
    TextPrinter& m_printer;
    Values m_values;
    QString m_seal;
    QString m_instalments;
    bool m_instalmentsBuilt = false;
    int m_form = 1;
    int m_used = 0;
    Money m_icms, m_base;
};

}  // namespace

NotaFiscalForms::NotaFiscalForms(Tdmclientes& clientes) : m_clientes(clientes) {}

QString NotaFiscalForms::WriteSaleNote(const FormLayout& layout, const SaleNote& note)
{
    const QString path = textprint::DocumentPath(textprint::Folder::Notas, note.nf + u".Txt"_s);
    const QDate day = detail::DateOf(note.dateText);
    m_clientes.OpenNoteProducts(note.number, day, note.store, 1);
    // The rows are copied out of the query into a local that lives until run has ended, as
    // FormWriter only refers to them.
    const QList<QSqlRecord> rows = m_clientes.qrPrdNotaFiscal().rows;
    FormWriter(layout, note, rows).run(path);
    return path;
}

void NotaFiscalForms::PrintNotaFiscal(const FormLayout& layout, const SaleNote& note)
{
    // The file is complete and closed before the question is asked. If writing throws, nothing is
    // asked or sent.
    const QString path = WriteSaleNote(layout, note);
    TextPrinter::instance().AskAndSend(u"Deseja Imprimir a Nota Fiscal Agora?"_s, u"Perolax Caixa"_s, path,
                                       textprint::Settings::instance().printerPath, report::ExistingFile::Refuse);
}

QString NotaFiscalForms::WriteAgreementNoteModel4(const AgreementNote& note)
{
    const QString path = textprint::DocumentPath(textprint::Folder::Notas, note.nf + u".Txt"_s);
    const QDate due = detail::DateOf(note.dueDate);
    m_clientes.OpenCustomerData(note.company);
    // A company that is not found gives an empty record. The two fields added below keep it from
    // counting as no header, so the recipient lines stay blank and are not read from the
    // purchases.
    QSqlRecord header = m_clientes.qrDadosCliente().isEmpty() ? QSqlRecord() : m_clientes.qrDadosCliente().rows.first();
    for (const auto& [name, value] : {std::pair{u"natureza"_s, u"SAIDA OUTRAS MERCADORIAS"_s}, std::pair{u"cfop"_s, u" 5.949"_s}}) {
        // setValue ignores a name the record does not have, so the field is appended first.
        if (header.indexOf(name) < 0)
            header.append(QSqlField(name, QMetaType(QMetaType::QString)));
        header.setValue(name, value);
    }
    // the company text is a part of the name, never a pattern of its own
    m_clientes.OpenAgreementPurchases(due, note.company, db::likeContains(note.companyText));
    const QList<QSqlRecord> rows = m_clientes.qrPrdComprasClientes().rows;
    SaleNote n;
    n.nf = note.nf;
    n.seal = note.seal;
    n.noteValue = note.total;
    FormWriter(Model4(), n, rows, header).run(path);
    return path;
}

// Opens no query: it prints what qrPrdNotaFiscalProdutosConvenio holds at the time, so the caller
// must have filled it. No header is passed, so the recipient comes from the item rows and the ICMS
// figures from the arguments.
QString NotaFiscalForms::WriteAgreementNoteModel5(const AgreementNote& note, Money icmsBase, Money icmsValue, bool printDueDates)
{
    const QString path = textprint::DocumentPath(textprint::Folder::Notas, note.nf + u".Txt"_s);
    SaleNote n;
    n.nf = note.nf;
    n.seal = note.seal;
    n.noteValue = note.total;
    n.icmsBase = icmsBase;
    n.icmsValue = icmsValue;
    n.printDueDates = printDueDates;
    FormWriter(AgreementModel5(), n, m_clientes.qrPrdNotaFiscalProdutosConvenio().rows).run(path);
    return path;
}

void NotaFiscalForms::PrintAgreementNotaFiscalModel5(const AgreementNote& note, Money icmsBase, Money icmsValue, bool printDueDates)
{
    const QString path = WriteAgreementNoteModel5(note, icmsBase, icmsValue, printDueDates);
    TextPrinter::instance().AskAndSend(u"Deseja Imprimir a Nota Fiscal Agora?"_s, u"Perolax Caixa"_s, path,
                                       textprint::Settings::instance().printerPath, report::ExistingFile::Refuse);
}

void NotaFiscalForms::PrintAgreementNotaFiscalModel4(const AgreementNote& note)
{
    const QString path = WriteAgreementNoteModel4(note);
    TextPrinter::instance().AskAndSend(u"Deseja Imprimir a Nota Fiscal Agora?"_s, u"Perolax Caixa"_s, path,
                                       textprint::Settings::instance().printerPath, report::ExistingFile::Refuse);
}

}  // namespace textdocs::nf

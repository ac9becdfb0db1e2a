/*
 * Writes fiscal notes as text, line by line and column by column, for numbered form models, then
 * offers them to the printer. The forms are data: builder functions compose blocks of numbered
 * lines and fields, and a finished layout is kept for the life of the program. A writer object
 * takes a layout, the note's values and the item rows, prints header, items and footer, and starts
 * a new sheet with the next number and seal when the item area is full. The rows must be fetched
 * before the writer starts, as it runs no query itself.
 */
#include "backoffice/sales/printouts/NotaFiscalForms.h"

#include "backoffice/registers/Tdmclientes.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/TextRoutines.h"
#include "textprint/TextPrinter.h"
#include "textprint/documents/TextColumns.h"
#include "textprint/documents/TextDocumentParts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlField>

#include <array>

using namespace Qt::StringLiterals;

namespace textdocs::nf {

namespace {

using textprint::TextPrintError;
using textprint::TextPrinter;

// Field builders of the form tables.
Field Lf(int column, int width, const QString& source, int first = 0) { return {column, width, Align::Left, source, {}, first}; }
// Without a mask the value is printed as the text it already is; with one, ValueOf reads the
// column as an amount and formats it. Width counts from the field's first column, so a field at 51
// with width 7 ends before 58.
Field Rf(int column, int width, const QString& source, const QString& mask = {}) { return {column, width, Align::Right, source, mask}; }
// The width of 0 is not used: RenderLine moves on by the length of the text itself. Such a field
// therefore suits the end of a line, where nothing has to line up after it.
Field As(int column, const QString& source) { return {column, 0, Align::AsIs, source}; }
Field Gap(int column, int width) { return {column, width, Align::Left, QStringLiteral("'")}; }
Line T(int number, QList<Field> fields) { return {number, LineKind::Text, true, std::move(fields)}; }
Line Empty(int number) { return {number, LineKind::Empty, false}; }
Line SiOnly(int number) { return {number, LineKind::SiOnly, true}; }
Line Feed(int number) { return {number, LineKind::FormFeed, false}; }

// The masks and marks are objects created at program start. The layouts are built on first use,
// after that; a layout asked for by another file's static initialiser could find these strings
// still empty.
const QString Money2 = QStringLiteral("###,##0.00");
const QString Price = QStringLiteral("#####0.00");
const QString Whole = QStringLiteral("#####0");
const QString Rate = QStringLiteral("00");
const QString Percent = QStringLiteral("00%");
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
// Fields follow on without a hole: 4 + 55 = 59, 59 + 35 = 94, 94 + 1 = 95. The name is cut to 50
// characters inside a width of 55, which leaves at least five blanks before $doc.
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
    // A sheet that is not the last shows marks in the totals boxes, because the totals are known
    // only after the last item.
    QList<Line> closing = {T(32, M4Placeholders()), T(33, M4Placeholders())};
    closing += M4Closing();
    f.closing = {30, 49, closing};
    // Numbers run on from the first sheet: the sheet change ends at 49, so the next header starts
    // at 50. Only the distance between first and last counts for the paper, so the same block
    // serves the third sheet and later ones.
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
    // Descriptions longer than this are split. The field for $piece is 51 wide because the last
    // piece may hold one character more than the rest.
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
    // Each field line stands 71 lines below its place in the first header: 2 becomes 73, 7 becomes
    // 78 and 17 becomes 88. The header begins at 68 because the sheet change ended at 67.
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
// Part of both the footer and the sheet change, so unlike model 5 this form repeats carrier,
// volumes and additional data on every sheet.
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

// ------------------------------------------------------- models 7, 8 and 9

// The form's lines moved by delta (model 9 repeats model 8's sheet change
// one line higher).
Block Shifted(Block block, int delta)
{
    // Range and line numbers have to move together, since write() prints only lines whose number
    // lies between first and last.
    block.first += delta;
    block.last += delta;
    for (Line& l : block.lines)
        l.number += delta;
    return block;
}

// The sheet change of models 7, 8 and 9: the marks of the two totals
// lines, the number and seal, the number at the foot; variant A (before an
// item that does not fit) and B (after a full area) differ in columns.
Block M7Change(int first, int last, int totals1, int totals2, int si, int foot, bool before)
{
    const QList<Field> marks = before ? QList<Field>{As(21, Hashes), As(50, Hashes), As(78, Hashes), As(103, Hashes), As(128, Hashes)}
                                      : QList<Field>{As(17, Hashes), As(42, Hashes), As(67, Hashes), As(96, Hashes), As(125, Hashes)};
    const int column = before ? 81 : 71;
    return {first, last,
            {T(totals1, marks), T(totals2, marks), SiOnly(si), SiOnly(si + 1), SiOnly(si + 2), T(si + 3, {As(column, u"$nfform"_s)}),
             T(si + 4, {As(column, u"$seal"_s)}), Empty(si + 5), T(foot, {As(before ? 136 : 128, u"$nfform"_s)})}};
}

// The continuation header of models 7, 8 and 9 from its mark line.
Block M7NextHeader(int first, int mark, int last)
{
    // The distances from the mark line are fixed: a mark on 73 puts the nature on 78, the
    // recipient on 81, the address on 83 and the city on 85.
    const int o = mark;
    return {first, last,
            {T(o, {Lf(89, 1, u"'X"_s), Gap(90, 38), As(128, u"$nfform"_s)}),
             T(o + 5, {Lf(4, 44, u"natureza"_s), As(48, u"cfop"_s)}),
             T(o + 8, {Lf(4, 85, u"Nomcli"_s, 75), Lf(89, 35, u"$doc"_s), Gap(124, 1), As(125, u"$today"_s)}),
             T(o + 10, {Lf(4, 70, u"End1"_s), Gap(74, 1), Lf(75, 30, u"Baidados"_s), Lf(105, 9, u"Cep1"_s), Gap(114, 9)}),
             T(o + 12, {Lf(4, 45, u"NomCid"_s), Gap(49, 1), Lf(50, 34, u"Fon1"_s), Gap(84, 1), Lf(85, 4, u"SiglaEstado"_s), Gap(89, 1),
                        Lf(90, 12, u"IE1"_s), Gap(102, 23)})}};
}

QList<Field> M7Totals1(const QString& icmsBase, const QString& icms, const QString& third, const QString& fourth, const QString& last)
{
    // The first box may be a row column such as BCIcms, which needs the money mask, or a named
    // value, which arrives already formatted. The other boxes take no mask, so their sources must
    // be named values or literals.
    return {Rf(1, 25, icmsBase, icmsBase.startsWith(u'$') ? QString() : Money2), Rf(26, 25, icms), Rf(51, 25, third), Rf(76, 29, fourth),
            Rf(105, 29, last)};
}
QList<Field> M7Totals2()
{
    return {Rf(1, 25, u"Vfrete"_s, Money2), Rf(26, 25, u"VSeguro"_s, Money2), Rf(51, 25, u"Out_Desp"_s, Money2), Rf(76, 29, u"VtIPI"_s, Money2),
            Rf(105, 29, u"$noteTotal"_s)};
}
QList<Line> M7Additional(int first, int column)
{
    return {T(first, {As(4, u"Adic1"_s)}),
            T(first + 1, {As(4, u"Adic2"_s)}),
            T(first + 2, {As(4, u"Adic3"_s)}),
            T(first + 3, {Lf(4, 50, u"Adic4"_s), Gap(54, column - 54), As(column, u"$nfform"_s)}),
            T(first + 4, {Lf(4, 50, u"Adic5"_s), Gap(54, column - 54), As(column, u"$seal"_s)}),
            T(first + 5, {As(4, u"Adic6"_s)})};
}
// gapColumn has to be 14 + pieceWidth, as in 61 and 75, 48 and 62, 50 and 64, so that the fields
// touch. The five right-aligned columns then start at gapColumn + 8 and follow from their widths:
// 83, 88, 99, 116 and 134 for model 7.
QList<Field> M7ItemLine(int pieceWidth, int gapColumn, const std::array<int, 5>& widths)
{
    int c = gapColumn + 8;
    QList<Field> f = {Gap(1, 3), Lf(4, 10, u"codlin"_s, 6), Lf(14, pieceWidth, u"$piece"_s), Gap(gapColumn, 8)};
    const std::array<std::pair<QString, QString>, 5> columns = {std::pair{u"Undped"_s, QString()}, std::pair{u"qtdped"_s, Whole},
                                                                std::pair{u"prcped"_s, Price}, std::pair{u"Total"_s, Price},
                                                                std::pair{u"icms"_s, Rate}};
    for (int i = 0; i < 5; ++i) {
        f << Rf(c, widths[i], columns[i].first, columns[i].second);
        c += widths[i];
    }
    return f;
}
// The piece length and the fit divisor are separate settings: descriptions are cut into pieces of
// 60, but the question whether an item fits is answered by length divided by 61 and rounded.
void M7Common(FormLayout& f, int itemLines)
{
    f.discountLines = DiscountLines::InPlace;
    f.fitDivisor = 61;
    // An item without a description prints no line and takes no room, yet its ICMS is still added
    // to the sums.
    f.skipEmptyItems = true;
    f.pieceLength = 60;
    f.itemLines = itemLines;
    f.descriptionLine = {Gap(1, 13), Lf(14, 61, u"$piece"_s), Gap(75, 3)};
}
QList<Line> M8Carrier(int n)
{
    return {T(n, {Lf(4, 75, u"NomeTrans"_s), Lf(79, 5, u"C_Frete"_s), Lf(84, 18, u"Placa"_s), Lf(102, 5, u"UF_Placa"_s), Lf(107, 30, u"CnpjTrans"_s)}),
            T(n + 2, {Lf(4, 75, u"EndTrans"_s), Lf(79, 34, u"CidTrans"_s), Lf(113, 4, u"UfTrans"_s), Lf(117, 20, u"IETrans"_s)}),
            T(n + 4, {Lf(4, 25, u"Qtdvolume"_s), Lf(29, 25, u"Especie"_s), Lf(54, 20, u"Marca"_s), Lf(74, 30, u"Numero"_s), Lf(104, 24, u"P_Bruto"_s),
                      Lf(128, 10, u"P_Liquido"_s)})};
}
Line M8Recipient(int n) { return T(n, {Lf(4, 95, u"Nomcli"_s, 75), Lf(99, 25, u"$doc"_s), Gap(124, 1), As(125, u"$today"_s)}); }
Line M8Address(int n) { return T(n, {Lf(4, 75, u"End1"_s), Gap(79, 1), Lf(80, 35, u"Baidados"_s), Lf(115, 9, u"Cep1"_s), Gap(124, 9)}); }

// Header to 18, 23 item lines to 41, totals block from 42 to 74. The sheet change stops at 72
// because the continuation header begins at 73.
FormLayout BuildModel7()
{
    FormLayout f;
    f.model = 7;
    M7Common(f, 23);
    f.firstHeader = {1, 18,
                     {T(3, {Lf(99, 1, u"'X"_s), Gap(100, 28), As(128, u"$nfform"_s)}), T(9, {Lf(4, 54, u"natureza"_s), As(58, u"cfop"_s)}),
                      M8Recipient(12),
                      T(14, {Lf(4, 80, u"End1"_s), Gap(84, 1), Lf(85, 30, u"Baidados"_s), Lf(115, 9, u"Cep1"_s), Gap(124, 9)}),
                      T(16, {Lf(4, 60, u"NomCid"_s), Gap(64, 1), Lf(65, 28, u"Fon1"_s), Gap(93, 1), Lf(94, 4, u"SiglaEstado"_s), Gap(98, 1),
                             Lf(99, 12, u"IE1"_s), Gap(111, 23)})}};
    f.itemLine = M7ItemLine(61, 75, {5, 11, 17, 18, 4});
    QList<Line> footer = {
        T(44, M7Totals1(u"BCIcms"_s, u"$icmsValue"_s, u"'0,00"_s, u"'0,00"_s, u"$noteTotal"_s)),
        T(46, M7Totals2()),
        T(49, {Lf(4, 85, u"NomeTrans"_s), Lf(89, 5, u"C_Frete"_s), Lf(94, 18, u"Placa"_s), Lf(112, 5, u"UF_Placa"_s), Lf(117, 30, u"CnpjTrans"_s)}),
        T(50, {Lf(4, 75, u"EndTrans"_s), Lf(79, 34, u"CidTrans"_s), Lf(113, 4, u"UfTrans"_s), Lf(117, 20, u"IETrans"_s)}),
        T(52, {Lf(4, 25, u"Qtdvolume"_s), Lf(29, 44, u"Especie"_s), Lf(73, 19, u"Marca"_s), Lf(92, 20, u"Numero"_s), Lf(112, 14, u"P_Bruto"_s),
               Lf(126, 10, u"P_Liquido"_s)})};
    footer += M7Additional(55, 84);
    footer << T(70, {As(128, u"$nfform"_s)});
    f.footer = {42, 74, footer};
    f.closing = M7Change(42, 72, 44, 46, 56, 67, false);
    f.closingBefore = M7Change(42, 72, 44, 46, 56, 67, true);
    f.nextHeader = M7NextHeader(73, 73, 88);
    return f;
}

// Model 8's closing, sheet change and continuation header; model 9 has
// them one line higher.
void M8Closings(FormLayout& f, int delta)
{
    QList<Line> footer = {T(43, {}), T(45, M7Totals2())};
    footer += M8Carrier(48);
    footer += M7Additional(54, 84);
    footer << T(64, {As(128, u"$nfform"_s)});
    f.footer = Shifted({41, 64, footer}, delta);
    f.closing = Shifted(M7Change(41, 68, 43, 45, 54, 64, false), delta);
    f.closingBefore = Shifted(M7Change(41, 68, 43, 45, 54, 64, true), delta);
    f.nextHeader = Shifted(M7NextHeader(69, 69, 84), delta);
}

FormLayout BuildModel8()
{
    FormLayout f;
    f.model = 8;
    M7Common(f, 21);
    f.firstHeader = {1, 19,
                     {T(5, {Lf(91, 1, u"'X"_s), Gap(92, 36), As(128, u"$nfform"_s)}), T(9, {Lf(4, 40, u"natureza"_s), As(44, u"cfop"_s)}),
                      M8Recipient(12), M8Address(14),
                      T(16, {Lf(4, 55, u"NomCid"_s), Gap(59, 1), Lf(60, 20, u"Fon1"_s), Gap(80, 1), Lf(81, 4, u"SiglaEstado"_s), Gap(85, 1),
                             Lf(86, 12, u"IE1"_s), Gap(98, 23)})}};
    f.itemLine = M7ItemLine(48, 62, {5, 11, 18, 20, 4});
    M8Closings(f, 0);
    f.footer.lines[0] = T(43, M7Totals1(u"BCIcms"_s, u"$icmsValue"_s, u"'0,00"_s, u"'0,00"_s, u"$noteTotal"_s));
    return f;
}

FormLayout BuildModel9()
{
    FormLayout f;
    f.model = 9;
    M7Common(f, 21);
    f.firstHeader = {1, 18,
                     {T(3, {As(124, u"$nfform"_s)}), T(5, {Lf(92, 1, u"'X"_s)}), T(9, {Lf(4, 40, u"natureza"_s), As(44, u"cfop"_s)}), M8Recipient(12),
                      M8Address(14),
                      T(16, {Lf(4, 55, u"NomCid"_s), Gap(59, 1), Lf(60, 20, u"Fon1"_s), Gap(80, 1), Lf(81, 4, u"SiglaEstado"_s), Gap(85, 3),
                             Lf(88, 12, u"IE1"_s), Gap(100, 23)})}};
    f.itemLine = M7ItemLine(50, 64, {5, 11, 18, 20, 4});
    // The call shifts the slot for the totals from 43 to 42, so the line put in its place below
    // has to carry 42 itself.
    M8Closings(f, -1);
    // the ICMS boxes as typed in the dialog, the table value and the note value
    f.footer.lines[0] = T(42, M7Totals1(u"$bc"_s, u"$vicms"_s, u"$stBase"_s, u"$stValue"_s, u"$tableText"_s));
    return f;
}

// ---------------------------------------------------------------- model 11

FormLayout BuildModel11()
{
    FormLayout f;
    f.model = 11;
    f.discountLines = DiscountLines::InPlace;
    // There is no piece length here: an item prints on one line, cut at 60 characters, while the
    // fit test may count more. A description of 80 characters counts as 2, since 80 / 51 is about
    // 1,57.
    f.fitDivisor = 51;
    f.instalments = FormLayout::Instalments::TitleDueValue;
    const QList<Line> header = {
        T(2, {As(126, u"$nfform"_s)}),
        T(4, {Lf(94, 1, u"'X"_s)}),
        T(8, {Lf(4, 44, u"natureza"_s), As(48, u"cfop"_s)}),
        T(11, {Lf(4, 90, u"Nomcli"_s, 75), Lf(94, 30, u"$doc"_s), Gap(124, 1), As(125, u"$today"_s)}),
        T(13, {Lf(4, 85, u"End1"_s), Gap(89, 1), Lf(90, 20, u"Baidados"_s), Lf(110, 9, u"Cep1"_s), Gap(119, 9)}),
        T(15, {Lf(4, 56, u"NomCid"_s), Gap(60, 1), Lf(61, 25, u"Fon1"_s), Gap(86, 1), Lf(87, 4, u"SiglaEstado"_s), Gap(91, 1),
               Lf(92, 12, u"IE1"_s), Gap(104, 23)}),
        T(18, {As(14, u"$words"_s)}),
        T(20, {As(14, u"$instalments"_s)})};
    f.firstHeader = {1, 22, header};
    // later sheets: the header's lines 2 to 22 after the five blank lines
    f.nextHeader = {2, 22, header};
    f.itemLines = 13;
    f.itemLine = {Gap(1, 3),
                  Lf(4, 10, u"codlin"_s, 6),
                  Lf(14, 60, u"Desprd"_s, 60),
                  Lf(74, 9, u"Undped"_s, 6),
                  Rf(83, 8, u"qtdped"_s, Whole),
                  Rf(91, 20, u"prcped"_s, Price),
                  Rf(111, 21, u"Total"_s, Price),
                  Rf(132, 4, u"icms"_s, u"0%"_s)};
    f.footer = {36, 65,
                {T(39, {Rf(1, 23, u"$bc"_s), Rf(24, 27, u"$vicms"_s), Rf(51, 27, u"'0,00"_s), Rf(78, 28, u"'0,00"_s), Rf(106, 25, u"Vlrtab"_s, Money2)}),
                 T(41, {Rf(1, 23, u"Vfrete"_s, Money2), Rf(24, 27, u"VSeguro"_s, Money2), Rf(51, 27, u"Out_Desp"_s, Money2),
                        Rf(78, 28, u"VtIPI"_s, Money2), Rf(106, 25, u"$noteTotal"_s)}),
                 T(44, {Lf(4, 80, u"NomeTrans"_s), Lf(84, 5, u"C_Frete"_s), Lf(89, 15, u"Placa"_s), Lf(104, 4, u"UF_Placa"_s),
                        Lf(108, 30, u"CnpjTrans"_s)}),
                 T(46, {Lf(4, 74, u"EndTrans"_s), Lf(78, 28, u"CidTrans"_s), Lf(106, 14, u"UfTrans"_s), Lf(120, 20, u"IETrans"_s)}),
                 T(47, {Lf(4, 21, u"Qtdvolume"_s), Lf(25, 25, u"Especie"_s), Lf(50, 25, u"Marca"_s), Lf(75, 32, u"Numero"_s),
                        Lf(107, 15, u"P_Bruto"_s), Lf(122, 10, u"P_Liquido"_s)}),
                 T(50, {As(4, u"Adic1"_s)}),
                 T(51, {As(4, u"Adic2"_s)}),
                 T(52, {As(4, u"Adic3"_s)}),
                 T(53, {Lf(4, 50, u"Adic4"_s), Gap(54, 40), As(94, u"$nfform"_s)}),
                 T(54, {Lf(4, 50, u"Adic5"_s), Gap(54, 40), As(94, u"$seal"_s)}),
                 T(55, {As(4, u"Adic6"_s)}),
                 T(61, {As(128, u"$nfform"_s)})}};
    // the sheet change: the number and seal at column 94 after a full
    // area, at 71 before an item that does not fit
    const auto change = [](int column) {
        // Runs to 66, one line past the last form's footer, and so supplies the first line of the
        // next sheet; that is why the later header starts at 2.
        return Block{36, 66,
                     {T(39, M5Placeholders()), T(41, M5Placeholders()), SiOnly(50), SiOnly(51), SiOnly(52), T(53, {As(column, u"$nfform"_s)}),
                      T(54, {As(column, u"$seal"_s)}), Empty(55), T(61, {As(128, u"$nfform"_s)})}};
    };
    f.closing = change(94);
    f.closingBefore = change(71);
    return f;
}

// ---------------------------------------------------------------- model 12

Line M12Recipient(int n) { return T(n, {Lf(4, 85, u"Nomcli"_s, 75), Lf(89, 35, u"$doc"_s), Gap(124, 1), As(125, u"$today"_s)}); }
Line M12Address(int n) { return T(n, {Lf(4, 70, u"End1"_s), Gap(74, 1), Lf(75, 30, u"Baidados"_s), Lf(105, 9, u"Cep1"_s), Gap(114, 9)}); }
// Only the state's width varies; what follows moves with it. Width 7 puts IE1 at column 84, width
// 4 at 81.
Line M12City(int n, int stateWidth)
{
    const int ie = 76 + stateWidth + 1;
    return T(n, {Lf(4, 50, u"NomCid"_s), Gap(54, 1), Lf(55, 20, u"Fon1"_s), Gap(75, 1), Lf(76, stateWidth, u"SiglaEstado"_s), Gap(ie - 1, 1),
                 Lf(ie, 12, u"IE1"_s), Gap(ie + 12, 23)});
}
QList<Line> M12Additional(int first)
{
    return {T(first, {As(4, u"Adic1"_s)}),
            T(first + 1, {As(4, u"Adic2"_s)}),
            T(first + 2, {As(4, u"Adic3"_s)}),
            T(first + 3, {Lf(4, 50, u"Adic4"_s), Gap(54, 20), As(74, u"$nfform"_s)}),
            T(first + 4, {Lf(4, 50, u"Adic5"_s), Gap(54, 20), As(74, u"$seal"_s)}),
            T(first + 5, {As(4, u"Adic6"_s)})};
}
Line M12Carrier2(int n) { return T(n, {Lf(4, 60, u"EndTrans"_s), Lf(64, 40, u"CidTrans"_s), Lf(104, 4, u"UfTrans"_s), Lf(108, 20, u"IETrans"_s)}); }

FormLayout BuildModel12()
{
    FormLayout f;
    f.model = 12;
    f.discountLines = DiscountLines::InPlace;
    f.instalments = FormLayout::Instalments::DatesAndValues;
    f.firstHeader = {1, 18,
                     {T(2, {As(127, u"$nfform"_s)}), T(4, {Lf(89, 1, u"'X"_s)}), T(9, {Lf(4, 40, u"natureza"_s), As(44, u"cfop"_s)}), M12Recipient(11),
                      M12Address(13), M12City(14, 7), T(16, {As(16, u"$dates"_s)}), T(17, {As(16, u"$values"_s)})}};
    f.itemLines = 27;
    f.itemLine = {Gap(1, 3),
                  Lf(4, 10, u"codlin"_s, 6),
                  Lf(14, 51, u"Desprd"_s, 50),
                  Gap(65, 19),
                  Rf(84, 6, u"Undped"_s),
                  Rf(90, 11, u"qtdped"_s, Whole),
                  Rf(101, 16, u"prcped"_s, Price),
                  Rf(117, 17, u"Total"_s, Price),
                  Rf(134, 4, u"icms"_s, Percent)};
    QList<Line> footer = {
        T(47, {Rf(1, 25, u"$bc"_s), Rf(26, 25, u"$vicms"_s), Rf(51, 25, u"'0,00"_s), Rf(76, 25, u"'0,00"_s), Rf(101, 35, u"Vlrtab"_s, Money2)}),
        T(49, {Rf(1, 25, u"Vfrete"_s, Money2), Rf(26, 25, u"VSeguro"_s, Money2), Rf(51, 25, u"Out_Desp"_s, Money2), Rf(76, 25, u"VtIPI"_s, Money2),
               Rf(101, 35, u"$noteTotal"_s)}),
        T(51, {Lf(4, 72, u"NomeTrans"_s), Lf(76, 5, u"C_Frete"_s), Lf(81, 19, u"Placa"_s), Lf(100, 4, u"UF_Placa"_s), Lf(104, 30, u"CnpjTrans"_s)}),
        M12Carrier2(53),
        T(54, {Lf(4, 20, u"Qtdvolume"_s), Lf(24, 20, u"Especie"_s), Lf(44, 20, u"Marca"_s), Lf(64, 30, u"Numero"_s), Lf(94, 25, u"P_Bruto"_s),
               Lf(119, 15, u"P_Liquido"_s)})};
    footer += M12Additional(56);
    footer << T(67, {As(128, u"$nfform"_s)});
    f.footer = {46, 71, footer};
    const QList<Field> marks = {As(17, Hashes), As(42, Hashes), As(67, Hashes), As(92, Hashes), As(127, Hashes)};
    QList<Line> closing = {
        T(48, marks),
        T(50, marks),
        T(52, {Lf(4, 73, u"NomeTrans"_s), Lf(77, 5, u"C_Frete"_s), Lf(82, 19, u"Placa"_s), Lf(101, 4, u"UF_Placa"_s), Lf(105, 30, u"CnpjTrans"_s)}),
        M12Carrier2(54),
        T(55, {Lf(4, 20, u"Qtdvolume"_s), Lf(24, 20, u"Especie"_s), Lf(44, 20, u"Marca"_s), Lf(64, 35, u"Numero"_s), Lf(99, 15, u"P_Bruto"_s),
               Lf(114, 15, u"P_Liquido"_s)})};
    closing += M12Additional(57);
    closing << T(68, {As(128, u"$nfform"_s)});
    f.closing = {46, 68, closing};
    // the continuation header: no number line, two lines longer
    f.nextHeader = {69, 86,
                    {T(70, {Lf(88, 1, u"'X"_s)}), T(75, {Lf(4, 40, u"natureza"_s), As(44, u"cfop"_s)}), M12Recipient(77), M12Address(79),
                     M12City(80, 4), T(82, {As(16, u"$dates"_s)}), T(84, {As(16, u"$values"_s)})}};
    return f;
}

// ------------------------------------------------- block-built forms 10, 13, 14

const QString Hashes12 = QStringLiteral("'############");

// The two totals lines: the columns and widths of the first line, then of
// the second; all ten are "############" on a form that is not the last.
QList<Line> BlockTotals(int first, int second, const std::array<int, 10>& columns, const std::array<int, 10>& widths, bool placeholders)
{
    // Positions 0 to 4 belong to the first line and 5 to 9 to the second; columns and widths use
    // the same order.
    const std::array<QString, 10> sources = {u"$bc"_s,     u"$vicms"_s,   u"'0,00"_s,   u"'0,00"_s, u"$vlrtab"_s,
                                             u"Vfrete"_s,  u"VSeguro"_s,  u"Out_Desp"_s, u"IPI"_s,   u"$vlrnfi"_s};
    QList<Field> a, b;
    for (int i = 0; i < 10; ++i) {
        const bool column = !sources[i].startsWith(u'$') && !sources[i].startsWith(u'\'');
        const Field f = placeholders ? Rf(columns[i], widths[i], Hashes12) : Rf(columns[i], widths[i], sources[i], column ? Money2 : QString());
        (i < 5 ? a : b) << f;
    }
    return {T(first, a), T(second, b)};
}

// Additional data lines 1 to 6 from `first`; the note number and form on
// the third, the seal on the fifth, both at column 104.
QList<Line> BlockAdditional(int first)
{
    QList<Line> lines;
    // The loop number is both the column suffix and the line: first = 51 puts Adic1 on 51 and
    // Adic6 on 56. Text to column 58 and a gap of 45 bring the extra value to 104.
    for (int i = 1; i <= 6; ++i) {
        QList<Field> fields = {Lf(4, 55, QStringLiteral("Adic%1").arg(i), 55)};
        if (i == 3)
            fields << Gap(59, 45) << As(104, u"$nfform"_s);
        if (i == 5)
            fields << Gap(59, 45) << As(104, u"$seal"_s);
        lines << T(first + i - 1, fields);
    }
    return lines;
}

// The footer block from `first` to `last`: totals, carrier, volumes,
// additional data and the number at the foot; a full form's footer runs
// on over the blank lines before the next form's header.
struct BlockFooter {
    // last ends the footer of the final form, next the sheet change. With the continuation header
    // numbered from 1 again, next is also the number of lines from one header to the following
    // one, such as 66 for model 10.
    int first, last, next;
    int totals1, totals2;
    std::array<int, 10> columns, widths;
    QList<Line> rest;   // carrier, volumes, additional data, foot number
};

// Builds both endings from the same data, so they can differ only in the totals boxes and in where
// they stop. rest holds absolute line numbers and must lie between first and last.
void SetBlockFooter(FormLayout& f, const BlockFooter& b)
{
    QList<Line> footer = BlockTotals(b.totals1, b.totals2, b.columns, b.widths, false) + b.rest;
    f.footer = {b.first, b.last, footer};
    QList<Line> closing = BlockTotals(b.totals1, b.totals2, b.columns, b.widths, true) + b.rest;
    f.closing = {b.first, b.next, closing};
}

QList<Line> Model10Carrier(int line)
{
    return {T(line, {Lf(4, 75, u"NomeTrans"_s, 75), Lf(79, 6, u"C_Frete"_s, 6), Lf(85, 17, u"Placa"_s, 17), Lf(102, 5, u"UF_Placa"_s, 5),
                     Lf(107, 30, u"CnpjTrans"_s, 30)}),
            T(line + 2, {Lf(4, 75, u"EndTrans"_s, 75), Lf(79, 34, u"CidTrans"_s, 34), Lf(113, 4, u"UfTrans"_s, 4), Lf(117, 20, u"IETrans"_s, 20)})};
}
Line Model10Volumes(int line)
{
    return T(line, {Lf(4, 25, u"Qtdvolume"_s, 25), Lf(29, 25, u"Especie"_s, 25), Lf(54, 20, u"Marca"_s, 20), Lf(74, 30, u"Numero"_s, 30),
                    Lf(104, 24, u"P_Bruto"_s, 24), Lf(128, 10, u"P_Liquido"_s, 10)});
}

FormLayout BuildModel10()
{
    FormLayout f;
    f.model = 10;
    f.discountLines = DiscountLines::InPlace;
    f.firstHeader = {1, 16,
                     {T(3, {Lf(88, 1, u"'X"_s), Gap(89, 36), As(125, u"$nfform"_s)}),
                      T(8, {Lf(4, 40, u"natureza"_s), As(44, u"cfop"_s)}),
                      T(10, {Lf(4, 85, u"Nomcli"_s, 75), Lf(89, 35, u"$doc"_s), Gap(124, 1), As(125, u"$today"_s)}),
                      T(12, {Lf(4, 65, u"End1"_s), Gap(69, 1), Lf(70, 35, u"Baidados"_s), Lf(105, 9, u"Cep1"_s), Gap(114, 9)}),
                      T(14, {Lf(4, 50, u"NomCid"_s), Gap(54, 1), Lf(55, 25, u"Fon1"_s), Gap(80, 1), Lf(81, 4, u"SiglaEstado"_s), Gap(85, 3),
                             Lf(88, 12, u"IE1"_s), Gap(100, 23)})}};
    f.nextHeader = f.firstHeader;
    f.itemLines = 20;
    f.itemLine = {Gap(1, 3),
                  Lf(4, 10, u"codlin"_s, 6),
                  Lf(14, 55, u"Desprd"_s, 55),
                  Gap(69, 11),
                  Rf(80, 6, u"Undped"_s),
                  Rf(86, 10, u"qtdped"_s, Whole),
                  Rf(96, 16, u"prcped"_s, Price),
                  Rf(112, 18, u"Total"_s, Price),
                  Rf(130, 6, u"icms"_s, Percent)};
    QList<Line> rest = Model10Carrier(44);
    rest << Model10Volumes(48);
    rest += BlockAdditional(51);
    rest << T(61, {As(128, u"$nfform"_s)});
    SetBlockFooter(f, {37, 61, 66, 39, 41, {1, 26, 51, 76, 105, 1, 26, 51, 76, 104}, {25, 25, 25, 29, 29, 25, 25, 25, 28, 29}, rest});
    return f;
}

FormLayout BuildModel13()
{
    FormLayout f;
    f.model = 13;
    f.eighthInch = true;
    f.discountLines = DiscountLines::PerDiscount;
    // Exactly one of the two marks holds an X, depending on whether the note is a purchase; the
    // other field prints as a blank.
    f.firstHeader = {1, 24,
                     {T(5, {Lf(87, 1, u"$exitMark"_s), Gap(88, 13), Lf(101, 1, u"$entryMark"_s), Gap(102, 22), As(124, u"$nfform"_s)}),
                      T(11, {Lf(4, 34, u"natureza"_s), Lf(38, 20, u"cfop"_s)}),
                      T(15, {Lf(4, 85, u"Nomcli"_s, 75), Lf(89, 35, u"$doc"_s), Gap(124, 1), As(125, u"$today"_s)}),
                      T(17, {Lf(4, 70, u"End1"_s), Gap(74, 1), Lf(75, 30, u"Baidados"_s), Lf(105, 9, u"Cep1"_s), Gap(114, 12)}),
                      T(20, {Lf(4, 50, u"NomCid"_s), Gap(54, 1), Lf(55, 20, u"Fon1"_s), Gap(75, 1), Lf(76, 9, u"SiglaEstado"_s), Gap(85, 3),
                             Lf(88, 12, u"IE1"_s), Gap(100, 23)})}};
    f.nextHeader = f.firstHeader;
    f.itemLines = 27;
    f.itemLine = {Gap(1, 3),
                  Lf(4, 10, u"codlin"_s, 6),
                  Lf(14, 53, u"Desprd"_s, 52),
                  Lf(67, 4, u"Strib"_s, 3),
                  Rf(71, 5, u"Undped"_s),
                  Rf(76, 10, u"qtdped"_s, u"###,##0.##"_s),
                  Rf(86, 16, u"prcped"_s, Money2),
                  Rf(102, 18, u"Total"_s, Money2),
                  Rf(120, 6, u"icms"_s, Percent),
                  Gap(126, 1)};
    QList<Line> rest = {T(61, {Lf(4, 71, u"NomeTrans"_s, 75), Lf(75, 2, u"C_Frete"_s, 6), Lf(77, 17, u"Placa"_s, 17), Lf(94, 10, u"UF_Placa"_s, 5),
                               Lf(104, 30, u"CnpjTrans"_s, 30)})};
    // Just the second carrier line is borrowed, which Model10Carrier puts on 62 + 2 = 64; the
    // first has widths of its own on this form.
    rest << Model10Carrier(62).last();
    rest.last().number = 64;
    rest << Model10Volumes(67);
    rest += BlockAdditional(71);
    rest << T(83, {As(128, u"$nfform"_s)});
    SetBlockFooter(f, {52, 83, 86, 55, 57, {1, 23, 48, 73, 102, 1, 23, 48, 73, 101}, {22, 25, 25, 29, 29, 22, 25, 25, 28, 29}, rest});
    return f;
}

FormLayout BuildModel14()
{
    FormLayout f;
    f.model = 14;
    f.eighthInch = true;
    f.discountLines = DiscountLines::InPlace;
    f.firstHeader = {1, 18,
                     {T(2, {Lf(91, 1, u"'X"_s), Gap(92, 36), As(128, u"$nfform"_s)}),
                      T(7, {Lf(4, 52, u"natureza"_s), As(56, u"cfop"_s)}),
                      T(10, {Lf(4, 90, u"$companyName"_s), Lf(94, 35, u"$doc"_s), Gap(129, 1), As(130, u"$today"_s)}),
                      T(12, {Lf(4, 70, u"End1"_s), Gap(74, 1), Lf(75, 35, u"Baidados"_s), Lf(110, 9, u"Cep1"_s), Gap(119, 9)}),
                      T(14, {Lf(4, 55, u"NomCid"_s), Gap(59, 1), Lf(60, 25, u"Fon1"_s), Gap(85, 1), Lf(86, 4, u"SiglaEstado"_s), Gap(90, 3),
                             Lf(93, 12, u"IE1"_s), Gap(105, 23)})}};
    f.nextHeader = f.firstHeader;
    f.itemLines = 33;
    f.itemLine = {Gap(1, 3),
                  Lf(4, 10, u"codlin"_s, 6),
                  Lf(14, 55, u"Desprd"_s, 53),
                  Gap(69, 1),
                  Rf(70, 5, u"Undped"_s),
                  Rf(75, 10, u"qtdped"_s, Whole),
                  Rf(85, 16, u"prcped"_s, Price),
                  Rf(101, 18, u"Total"_s, Price),
                  Rf(119, 6, u"icms"_s, Percent),
                  Gap(125, 1)};
    QList<Line> rest = {T(61, {Lf(4, 80, u"NomeTrans"_s, 75), Lf(84, 6, u"C_Frete"_s, 6), Lf(90, 12, u"Placa"_s, 17), Lf(102, 6, u"UF_Placa"_s, 5),
                               Lf(108, 30, u"CnpjTrans"_s, 30)}),
                        T(63, {Lf(4, 67, u"EndTrans"_s, 75), Lf(71, 30, u"CidTrans"_s, 34), Lf(101, 6, u"UfTrans"_s, 4), Lf(107, 20, u"IETrans"_s, 20)}),
                        T(65, {Lf(4, 25, u"Qtdvolume"_s, 25), Lf(29, 42, u"Especie"_s, 25), Lf(71, 15, u"Marca"_s, 20), Lf(86, 25, u"Numero"_s, 30),
                               Lf(111, 15, u"P_Bruto"_s, 24), Lf(126, 10, u"P_Liquido"_s, 10)})};
    rest += BlockAdditional(68);
    rest << T(83, {As(128, u"$nfform"_s)});
    SetBlockFooter(f, {52, 83, 88, 55, 57, {1, 23, 48, 73, 102, 1, 23, 48, 73, 101}, {22, 25, 25, 29, 29, 22, 25, 25, 28, 29}, rest});
    return f;
}

// Each form's layout, built once on first use.
template <FormLayout (*Build)()>
const FormLayout& Built()
{
    // Each builder passed as template argument makes a function of its own, hence a separate
    // static. C++ runs the initialiser once even if threads arrive together, and the reference
    // stays valid until the program ends.
    static const FormLayout f = Build();
    return f;
}

// The first character of source decides: a quote prints the rest literally, a dollar sign looks
// the rest up among the named values, and anything else is a column of the current row. So '0,00
// prints 0,00 and $seal the current seal.
QString ValueOf(const Field& f, const Values& v)
{
    if (f.source.startsWith(QLatin1Char('\'')))
        return f.source.mid(1);
    // A name that has not been set gives an empty text; write() relies on this for the lines of
    // dates and values.
    if (f.source.startsWith(QLatin1Char('$')))
        return v.named.value(f.source.mid(1));
    // A column the row does not have comes back as an invalid value, which counts as null and
    // prints as nothing when there is no mask.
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
    return v.toString().trimmed();
}

}  // namespace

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
// Not reachable through ModelLayout, which returns the sale variant for 5; the agreement note
// names it directly.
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

const FormLayout& Model7() { return Built<BuildModel7>(); }
const FormLayout& Model8() { return Built<BuildModel8>(); }
const FormLayout& Model9() { return Built<BuildModel9>(); }
const FormLayout& Model11() { return Built<BuildModel11>(); }
const FormLayout& Model12() { return Built<BuildModel12>(); }
const FormLayout& Model10() { return Built<BuildModel10>(); }
const FormLayout& Model13() { return Built<BuildModel13>(); }
const FormLayout& Model14() { return Built<BuildModel14>(); }

// Returns null for a number outside 4 to 14, so the caller has to test the result before using it.
const FormLayout* ModelLayout(int model)
{
    switch (model) {
    case 4: return &Model4();
    case 5: return &Model5();
    case 6: return &Model6();
    case 7: return &Model7();
    case 8: return &Model8();
    case 9: return &Model9();
    case 10: return &Model10();
    case 11: return &Model11();
    case 12: return &Model12();
    case 13: return &Model13();
    case 14: return &Model14();
    default: return nullptr;
    }
}

// Puts the fields of a line together from left to right, so they have to be listed by rising
// column. Values are looked up here, at print time, which is why the same layout serves all rows
// and sheets.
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
        if (f.first > 0)
            text = text.left(f.first);
        // Left and right fields advance by their width, free text by its real length: 8 characters
        // at column 48 make the next position 56.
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

// Must agree with Pieces, or the area is filled wrongly. With a piece length of 50, 51 characters
// give 1 line, 52 give 1 + 50 / 50 = 2, 101 give 1 + 99 / 50 = 2 and 102 give 3.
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
        // The first half of the test keeps a single last character with the piece before it: 51
        // characters at a length of 50 stay one piece, 52 become 50 and 2.
        if (i + 1 < description.size() && current.size() >= pieceLength) {
            pieces << current;
            current.clear();
        }
        current += description.at(i);
    }
    // Added even when empty, so the list has at least one entry and writeItem can take last() from
    // it.
    pieces << current;
    return pieces;
}

// Writes one note and is then done with: form number, used lines and sums are not reset for a
// second run. Layout, note and rows are held by reference and have to outlive it.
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
        m_values.named.insert(u"exitMark"_s, note.purchase ? u""_s : u"X"_s);
        m_values.named.insert(u"entryMark"_s, note.purchase ? u"X"_s : u""_s);
        // Row 0 is set before anything is printed, because the first header reads the recipient
        // from it and the instalments are built from it. Without rows or a header record the
        // record is empty and the row's fields come out blank.
        setRow(0);
        setForm();
    }

    // Prints the first header, then the items one by one with sheet changes in between, then
    // discount, filler, totals and footer. m_used must match the lines really written to the area,
    // as the fit test and the filler both depend on it.
    void run(const QString& path)
    {
        m_printer.Create(path);
        try {
            writeHeader(m_layout.firstHeader);
            for (int i = 0; i < m_rows.size(); ++i) {
                // Comes before the fit test, so that a sheet started for this item takes its
                // header from this item's row.
                setRow(i);
                const QSqlRecord& r = m_rows[i];
                const QString description = r.value(u"Desprd"_s).toString();
                // an item that does not fit starts a new form: the totals
                // stay on their printed lines
                if (doesNotFit(description))
                    nextForm(true);
                writeItem(r, description);
                // An item without a rate above zero adds nothing to the ICMS value and base, even
                // if its row holds an amount.
                if (Money::fromDb(r.value(u"icms"_s)) > Money()) {
                    m_icms += Money::fromDb(r.value(u"VIcms"_s));
                    m_base += Money::fromDb(r.value(u"Total"_s));
                }
                // after an item that ran past the area only the next item's
                // test closes the form
                if (m_layout.fitDivisor > 0 ? m_used == m_layout.itemLines : m_used >= m_layout.itemLines) {
                    // The new sheet's header is read from the next item's row, or from the last
                    // one if there is none. When the last item fills the area exactly, a new sheet
                    // is opened as well and carries the totals under an empty item area.
                    setRow(std::min(i + 1, int(m_rows.size()) - 1));
                    nextForm();
                }
            }
            // If the text cannot be read as an amount, the note is treated as having no discount.
            const auto discount = Money::parse(m_note.discount.trimmed());
            if (m_layout.discountLines != DiscountLines::MoveOn) {
                writeDiscounts(discount.value_or(Money()));
            } else if (discount && *discount > Money()) {
                // Blank, text, blank: the three lines stay together, so with 20 of 22 used they
                // move to a new sheet.
                if (m_used + 3 > m_layout.itemLines)
                    nextForm();
                m_printer.WriteBlankLines(1);
                m_printer.WriteLine(cols::SI + u"Desconto Comercial: "_s + m_note.discount);
                m_printer.WriteBlankLines(1);
                m_used += 3;
            }
            m_printer.WriteBlankLines(m_layout.itemLines - m_used);
            // Has to wait until the loop is over, because the ICMS sums are complete only now; the
            // sheet changes before it print marks instead.
            setTotals();
            write(m_layout.footer);
            m_printer.Close();
        } catch (...) {
            // The printer is shared, so a file left open here would still be open for the next
            // document. The first error is then passed on unchanged.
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
        // A header record, if given, wins for every row, so recipient and nature do not change
        // with the items. An index outside the list gives an empty record.
        m_values.row = !m_header.isEmpty() ? m_header : i >= 0 && i < m_rows.size() ? m_rows[i] : QSqlRecord();
        const bool company = m_values.row.value(u"Tipcli"_s).toString().trimmed() == QLatin1String("1");
        m_values.named.insert(u"doc"_s, m_values.row.value(company ? u"Cgc"_s : u"Cpf"_s).toString());
        const QString name = m_values.row.value(u"Nomcli"_s).toString();
        // 55 characters, a bracket, 33 characters and a bracket make at most 90, the width model
        // 14 gives the field.
        m_values.named.insert(u"companyName"_s, company ? name.left(55) + u"("_s + m_values.row.value(u"NomFan"_s).toString().left(33) + u")"_s
                                                        : name.left(75));
        // Built once, on the call from the constructor, so later sheets repeat the first row's
        // instalments even when their header comes from another row.
        if (!m_instalmentsBuilt) {
            if (m_layout.instalments == FormLayout::Instalments::DatesAndValues)
                datesAndValues();
            else
                m_instalments = instalments();
            m_instalmentsBuilt = true;
        }
        m_values.named.insert(u"instalments"_s, m_instalments);
        // the total in words stands with the instalments (model 11)
        m_values.named.insert(u"words"_s, m_instalments.isEmpty() ? QString()
                                                                 : textroutines::AmountInWords(Money::fromDb(m_values.row.value(u"Vlrnfi"_s))));
    }
    // Note 1234 on its second sheet becomes 1234-002. Has to be called after every change of
    // m_form.
    void setForm() { m_values.named.insert(u"nfform"_s, m_note.nf + u"-"_s + QStringLiteral("%1").arg(m_form, 3, 10, QLatin1Char('0'))); }

    // Model 5's instalments 1 to 3 with a due date, built from the first row.
    QString instalments() const
    {
        if (!m_note.printDueDates)
            return u""_s;
        QString text = u""_s;
        // An instalment without a due date is left out and the next one moves up. One entry is 22
        // + 1 + 22 + 1 = 46 characters, or 69 with the title.
        for (int i = 1; i <= 3; ++i) {
            const QString due = DueText(m_values.row.value(QStringLiteral("Dvenc%1").arg(i)));
            if (due.isEmpty())
                continue;
            if (m_layout.instalments == FormLayout::Instalments::TitleDueValue)
                text += cols::L(m_values.row.value(QStringLiteral("Tvenc%1").arg(i)).toString(), 22) + u" "_s;
            text += cols::L(due, 22) + u" "_s + cols::L(cols::Fmt(Money::fromDb(m_values.row.value(QStringLiteral("Vvenc%1").arg(i))),
                                                                  u"###,###,##0.00"), 22) + u" "_s;
        }
        return text;
    }

    // Model 12's two lines: up to four instalments with a value above
    // zero, the dates and the values under each other; nothing printed
    // without the due dates.
    void datesAndValues()
    {
        // The names dates and values are then not set at all, which prints as two blank lines in
        // the header.
        if (!m_note.printDueDates)
            return;
        QString dates = cols::Sp(20), values = cols::Sp(20);
        for (int i = 1; i <= 4; ++i) {
            const Money value = Money::fromDb(m_values.row.value(QStringLiteral("Vvenc%1").arg(i)));
            // Here the value decides, not the due date: an instalment with a value but no date
            // keeps its place with blanks in the date line.
            if (!(value > Money()))
                continue;
            dates += cols::L(DueText(m_values.row.value(QStringLiteral("Dvenc%1").arg(i))), 22);
            values += cols::L(cols::Fmt(value, u"###,###,##0.00"), 22);
            // With four instalments the entries begin after 20, 49, 78 and 109 characters; the gap
            // depends on the instalment's number, not on how many were printed.
            const QString gap = cols::Sp(i <= 2 ? 7 : i == 3 ? 9 : 0);
            dates += gap;
            values += gap;
        }
        m_values.named.insert(u"dates"_s, dates);
        m_values.named.insert(u"values"_s, values);
    }

    void setTotals()
    {
        auto& n = m_values.named;
        // Model 5 prints the value given with the note, the others the sum over the items with a
        // rate.
        n.insert(u"icmsValue"_s, cols::Fmt(m_layout.model == 5 ? m_note.icmsValue : m_icms, Money2));
        // Three sources: the items' own sum for a note with a header record, the given base for
        // model 5, and otherwise BCIcms of the current row, which is the last item's row by now.
        n.insert(u"icmsBase"_s, !m_header.isEmpty()     ? cols::Fmt(m_base, Money2)
                                : m_layout.model == 5 ? cols::Fmt(m_note.icmsBase, Money2)
                                                      : cols::Fmt(Money::fromDb(m_values.row.value(u"BCIcms"_s)), Money2));
        n.insert(u"bc"_s, cols::Fmt(m_note.icmsBase, Money2));
        n.insert(u"stBase"_s, cols::Fmt(m_note.substitutionBase, Money2));
        n.insert(u"stValue"_s, cols::Fmt(m_note.substitutionValue, Money2));
        // tableText is the text as given and vlrtab the same text read as an amount and formatted;
        // if it cannot be read, vlrtab shows zero.
        n.insert(u"tableText"_s, m_note.tableValue);
        n.insert(u"vicms"_s, cols::Fmt(m_note.icmsValue, Money2));
        n.insert(u"vlrtab"_s, cols::Fmt(Money::parse(m_note.tableValue.trimmed()).value_or(Money()), Money2));
        n.insert(u"vlrnfi"_s, cols::Fmt(Money::parse(m_note.noteValue.trimmed()).value_or(Money()), Money2));
        // Both names carry the same text, so the products box and the note box of a form show the
        // same figure.
        n.insert(u"productsTotal"_s, m_note.noteValue);
        n.insert(u"noteTotal"_s, m_note.noteValue);
    }

    void writeItem(const QSqlRecord& r, const QString& description)
    {
        if (m_layout.skipEmptyItems && description.isEmpty())
            return;
        // A copy, because the item's row and pieces must not replace the header data in m_values,
        // which the next sheet and the footer still need.
        Values v = m_values;
        v.row = r;
        if (m_layout.pieceLength > 0) {
            const QStringList pieces = Pieces(description, m_layout.pieceLength);
            // All pieces but the last go on description lines; the last shares the line with
            // quantity and price. Each line counts towards m_used, which is the number
            // ItemLineCount foretells.
            for (qsizetype p = 0; p + 1 < pieces.size(); ++p) {
                v.named.insert(u"piece"_s, pieces[p]);
                // The number 0 plays no part: RenderLine does not look at it, and item lines are
                // written in sequence. They also go without the SI code.
                m_printer.WriteLine(RenderLine(Line{0, LineKind::Text, false, m_layout.descriptionLine}, v));
                ++m_used;
            }
            v.named.insert(u"piece"_s, pieces.last());
            v.named.insert(u"ipi"_s, cols::Fmt(Money::fromDb(r.value(u"IPI"_s)), Rate));
        }
        m_printer.WriteLine(RenderLine(Line{0, LineKind::Text, false, m_layout.itemLine}, v));
        ++m_used;
    }

    // The continuation: the rest of the item area, the closing rows with
    // placeholders, the next form's number and seal and its header.
    // Whether the item goes onto the next form. The rounded test of some
    // forms can ask for more lines than an empty area holds: an item always
    // goes onto an empty area, so a note never runs on forever.
    bool doesNotFit(const QString& description) const
    {
        // The exact count is used here: 20 of 22 lines taken leave room for an item of 2 lines but
        // not of 3.
        if (m_layout.fitDivisor <= 0)
            return m_used + ItemLineCount(m_layout, description) > m_layout.itemLines;
        // Rounding to the nearest can also give 0: with a divisor of 61, 30 characters count as 0,
        // 90 as 1 and 92 as 2. An item may therefore be let in and still run past the area.
        const int count = qRound(double(description.size()) / m_layout.fitDivisor);
        return m_used > 0 && count + m_used > m_layout.itemLines;
    }

    // The order matters: the closing still shows the old number and seal, then both go up, then
    // the new header prints the new ones. m_used goes back to 0 last, as the filler at the top
    // needs the old count.
    void nextForm(bool beforeItem = false)
    {
        m_printer.WriteBlankLines(m_layout.itemLines - m_used);
        write(beforeItem && m_layout.closingBefore.last > 0 ? m_layout.closingBefore : m_layout.closing);
        bool ok = false;
        // A seal has to be a whole number, because the next sheet's seal is counted from it. A
        // note that fits on one sheet does not get here, so its seal may be any text.
        const qint64 seal = m_seal.trimmed().toLongLong(&ok);
        if (!ok || seal < 0)
            throw TextPrintError(u"O selo \""_s + m_seal + u"\" não é um número: a nota fiscal não cabe num formulário."_s);
        ++m_form;
        m_seal = QString::number(seal + 1);
        m_values.named.insert(u"seal"_s, m_seal);
        setForm();
        writeHeader(m_layout.nextHeader);
        m_used = 0;
    }

    void writeHeader(const Block& block)
    {
        if (m_layout.eighthInch)
            m_printer.SelectEighthInchSpacing();
        write(block);
    }

    // The discount lines of the block-built forms, written where the items
    // end: they may run past the item area, and the footer moves down.
    void writeDiscounts(Money discount)
    {
        // Writes a blank line and the text: two lines, which the code below adds to m_used itself.
        const auto line = [this](const QString& text, Money amount) {
            m_printer.WriteBlankLines(1);
            m_printer.WriteLine(cols::SI + text + cols::Fmt(amount, Money2));
        };
        if (m_layout.discountLines == DiscountLines::InPlace) {
            if (discount > Money()) {
                line(u"Desconto Comercial: "_s, discount);
                m_printer.WriteBlankLines(1);
                m_used += 3;
            }
            return;
        }
        const QSqlRecord first = m_rows.isEmpty() ? QSqlRecord() : m_rows.first();
        // The blanks bring each text to 110 characters (20 + 90, 18 + 92, 68 + 42), so the three
        // amounts start in the same column. A changed wording needs its blanks adjusted.
        const std::array<std::pair<QString, Money>, 3> discounts = {
            std::pair{u"DESCONTO COMERCIAL: "_s + cols::Sp(90), discount},
            std::pair{u"DESCONTO ICMS 12% "_s + cols::Sp(92), Money::fromDb(first.value(u"VDIcms"_s))},
            std::pair{u"DESC.REF. A PIS DE 1,65% E COFINS DE 7,60% CONFORME LEI 10.996/2004 "_s + cols::Sp(42),
                      Money::fromDb(first.value(u"VDPis"_s))}};
        for (const auto& [text, amount] : discounts) {
            if (amount > Money()) {
                line(text, amount);
                m_used += 2;
            }
        }
    }

    void write(const Block& block)
    {
        // Walks over the line numbers, not the list, so the order of lines in a block does not
        // matter and a number without an entry prints as a blank line. An entry outside first to
        // last is not printed; of two with the same number the later wins.
        for (int n = block.first; n <= block.last; ++n) {
            const Line* line = nullptr;
            for (const Line& l : block.lines)
                if (l.number == n)
                    line = &l;
            if (!line) {
                m_printer.WriteBlankLines(1);
                continue;
            }
            // the instalment lines and the total in words are blank lines
            // when there is nothing to print
            if (line->kind == LineKind::Text && line->fields.size() == 1 && line->fields[0].source.startsWith(u'$')
                && m_values.named.value(line->fields[0].source.mid(1)).isEmpty()) {
                // Applies to a text line made of one named value. A line with more fields is
                // printed even if its values are empty, and a row column alone does not count
                // either.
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
    // Lines taken in the item area of the current sheet, discount lines included; set back to 0 by
    // nextForm.
    int m_used = 0;
    Money m_icms, m_base;
};

}  // namespace

NotaFiscalForms::NotaFiscalForms(Tdmclientes& clientes) : m_clientes(clientes) {}

// Writes the file without asking anything and returns its path, so it can be used apart from
// printing. Note 1234 goes to 1234.Txt.
QString NotaFiscalForms::WriteSaleNote(const FormLayout& layout, const SaleNote& note)
{
    const QString path = textprint::DocumentPath(textprint::Folder::Notas, note.nf + u".Txt"_s);
    const QDate day = detail::DateOf(note.dateText);
    // a purchase note on model 13 is read with its supplier as recipient
    m_clientes.OpenNoteProducts(note.number, day, note.store, layout.model == 13 && note.purchase ? 3 : 1);
    // Rows are copied to a local list, which lives until run() has finished, as the writer holds
    // only a reference.
    const QList<QSqlRecord> rows = m_clientes.qrPrdNotaFiscal().rows;
    FormWriter(layout, note, rows).run(path);
    return path;
}

// The file is complete and closed before the question is put; an error in writing leaves by
// exception and no question appears.
void NotaFiscalForms::PrintNotaFiscal(const FormLayout& layout, const SaleNote& note)
{
    const QString path = WriteSaleNote(layout, note);
    TextPrinter::instance().AskAndSend(u"Deseja Imprimir a Nota Fiscal Agora?"_s, u"Perolax Caixa"_s, path,
                                       textprint::Settings::instance().printerPath, report::ExistingFile::Refuse);
}

// The recipient is taken from the company's customer data and the items from a second query, so a
// header record is handed to the writer beside the rows.
QString NotaFiscalForms::WriteAgreementNoteModel4(const AgreementNote& note)
{
    const QString path = textprint::DocumentPath(textprint::Folder::Notas, note.nf + u".Txt"_s);
    const QDate due = detail::DateOf(note.dueDate);
    m_clientes.OpenCustomerData(note.company);
    // Without customer data the record starts empty, but the loop below adds two fields, so the
    // writer still sees a header and sums the ICMS base from the items.
    QSqlRecord header = m_clientes.qrDadosCliente().isEmpty() ? QSqlRecord() : m_clientes.qrDadosCliente().rows.first();
    for (const auto& [name, value] : {std::pair{u"natureza"_s, u"SAIDA OUTRAS MERCADORIAS"_s}, std::pair{u"cfop"_s, u" 5.949"_s}}) {
        // setValue by name changes nothing for a field the record lacks, so the field is added
        // first.
        if (header.indexOf(name) < 0)
            header.append(QSqlField(name, QMetaType(QMetaType::QString)));
        header.setValue(name, value);
    }
    // the company text is a part of the name, never a pattern of its own
    m_clientes.OpenAgreementPurchases(due, note.company, db::likeContains(note.companyText));
    const QList<QSqlRecord> rows = m_clientes.qrPrdComprasClientes().rows;
    // Only these three values are set; the discount stays empty, so no discount line is printed.
    SaleNote n;
    n.nf = note.nf;
    n.seal = note.seal;
    n.noteValue = note.total;
    FormWriter(Model4(), n, rows, header).run(path);
    return path;
}

// Opens no query: the rows of qrPrdNotaFiscalProdutosConvenio must have been fetched by the
// caller. ICMS base and value are passed in, as model 5 prints given figures instead of sums.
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
    // No header record here, so the recipient comes from the item rows themselves.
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

// Banded layouts: a layout over one data set, printed as bands in a fixed
// order (page header, title, column heads, group headers, detail, group
// footers, summary, page footer; the title once, above the first sheet's
// column heads), each band followed by the child bands a
// routine switched on. Fields are expressions over the current row;
// aggregates (sum, average, maximum, minimum, count) run over the rows of
// the band's group, or of the whole set in the summary. A composite joins
// several layouts into one job. The same printed bands become pages of the
// page model (a PDF, a printer, the preview) or ESC/POS lines of a thermal
// roll.
#pragma once

#include "core/Money.h"
#include "report/EscPos.h"
#include "report/ReportDocument.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace report {

// A number by a mask ("###,###,##0.00", "#0.00", "##0.00%", "000"): "," in
// the integer part groups thousands, "0" is a required digit, "#" an
// optional one, the places after "." give the decimals (rounded half away
// from zero); the other characters are copied. Printed documents use the
// Brazilian separators whatever the workstation's locale.
QString formatMask(Money value, QStringView mask);
QString formatMask(qint64 value, QStringView mask);

// The layout unit of the documents' band heights and positions: a screen
// point of 1/96 inch.
constexpr double UnitMm = 25.4 / 96.0;
constexpr double units(double u) { return u * UnitMm; }

// The rows a layout prints.
class DataSet {
public:
    virtual ~DataSet() = default;
    virtual int rowCount() const = 0;
    // The value of a field (its name without regard to case) in a row; null
    // for a field the set lacks or a row outside it.
    virtual QVariant value(int row, const QString& field) const = 0;
};

// Rows kept in memory.
class TableDataSet : public DataSet {
public:
    TableDataSet() = default;
    explicit TableDataSet(QStringList columns);
    void append(const QVariantList& values);
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString& field) const override;

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

// Rows read from the database (records), kept by the set.
class RecordDataSet : public DataSet {
public:
    explicit RecordDataSet(QList<QSqlRecord> rows) : m_rows(std::move(rows)) {}
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString& field) const override;

private:
    QList<QSqlRecord> m_rows;
};

// The row a band prints for; an empty set gives a row that reads null
// everywhere.
class Row {
public:
    Row() = default;
    Row(const DataSet* set, int index) : m_set(set), m_index(index) {}
    QVariant value(const QString& field) const;
    QString text(const QString& field) const;   // null reads empty
    Money money(const QString& field) const;    // the stored scaled integer; null reads 0
    QDate date(const QString& field) const;
    bool valid() const { return m_set && m_index >= 0 && m_index < m_set->rowCount(); }
    int index() const { return m_index; }

private:
    const DataSet* m_set = nullptr;
    int m_index = -1;
};

enum class Aggregate { Sum, Avg, Max, Min, Count };

struct Element {
    enum Kind { Text, Line, Frame, Picture };
    Kind kind = Text;
    QString name;           // found by name to be changed by a routine
    QRectF rect;            // mm, from the band's top-left corner
    QString text;           // a label's text, or the text a field falls back to
    // A field: its text for the row (empty: the label text above).
    std::function<QString(const Row&)> expression;
    // An aggregate over the rows of the band's scope, printed with the mask.
    std::function<Money(const Row&)> aggregateOf;
    Aggregate aggregate = Aggregate::Sum;
    QString mask = QStringLiteral("###,###,##0.00");
    TextStyle style;
    bool visible = true;
    // Grows downwards with its lines, and the band with it.
    bool stretch = false;
    double penWidth = 0.2;
    // A frame filled with light grey (a shaded row).
    bool filled = false;
    QImage image;
};

struct Band {
    QString name;
    double height = 0;      // mm
    bool enabled = true;
    QList<Element> elements;
    // Printed right after this band, in order, each when enabled.
    QList<Band> children;
    // Runs before each printing with the row being printed; what it changes
    // holds for that printing only.
    std::function<void(Band&, const Row&)> beforePrint;

    Band() = default;
    Band(QString bandName, double heightMm) : name(std::move(bandName)), height(heightMm) {}

    Element& label(const QString& elementName, const QRectF& rect, const QString& text, const TextStyle& style = {});
    Element& field(const QString& elementName, const QRectF& rect, std::function<QString(const Row&)> expression,
                   const TextStyle& style = {});
    Element& aggregate(const QString& elementName, const QRectF& rect, Aggregate kind, std::function<Money(const Row&)> of,
                       const QString& mask, const TextStyle& style = {});
    Element& rule(const QRectF& rect, double penWidthMm = 0.2);
    // A frame; filled, a light grey box under what the band prints after it.
    Element& frame(const QString& elementName, const QRectF& rect, bool filled = false, double penWidthMm = 0.2);
    Element& picture(const QString& elementName, const QRectF& rect, const QImage& image);
    Band& child(const QString& childName, double heightMm);

    // The element or child band of the name, searched in this band and its
    // children; null when there is none.
    Element* find(const QString& elementName);
    Band* findBand(const QString& bandName);
};

struct Group {
    QString name;
    // A new group starts where the key changes from one row to the next.
    std::function<QString(const Row&)> key;
    Band header;
    Band footer;
};

class Layout {
public:
    Layout(QString layoutName, QSizeF pageMm, bool rollPaper);

    QString name;
    // The title the preview, the printer's queue and a PDF show; empty, the
    // one heading() finds on the paper.
    QString documentTitle;
    QSizeF page;            // width and, on sheets, the page length
    bool roll = false;      // a paper roll: one page as long as what is printed
    double topMargin = 0, bottomMargin = 0;
    const DataSet* data = nullptr;
    // Without rows a layout prints its title, heads and summary (with empty
    // fields); a layout that does not print when empty prints nothing then.
    bool printIfEmpty = true;
    Band title, pageHeader, columnHeader, detail, summary, pageFooter;
    QList<Group> groups;

    Element* find(const QString& elementName);
    const Element* find(const QString& elementName) const;
    Band* findBand(const QString& bandName);

    // What the document is called where the user sees it: its documentTitle;
    // else the heading the paper prints (lblTitulo, qrlblTitulo, fldTitulo); else the
    // document's label and number as its first row prints them (lblTipoNota
    // or lblTipoDoc, fldNumero), "PEDIDO: 000123"; else the layout's name.
    QString heading() const;

    // The printed layout: pages of the page model (one copy).
    Document render() const;
    // Adds the layout to a document: a roll goes on under what the
    // document's last page holds; sheets start a new page.
    void renderInto(Document& doc) const;
    // The layout as ESC/POS lines: positions become columns of the roll.
    void writeEscPos(EscPosWriter& out) const;
};

// Layouts printed one after another as one job.
class Composite {
public:
    Composite() = default;
    explicit Composite(QList<const Layout*> layouts) : parts(std::move(layouts)) {}
    QList<const Layout*> parts;

    Document render() const;
    void writeEscPos(EscPosWriter& out) const;
};

// The text lines of printed layouts, as they go to ESC/POS (one string per
// printed line, right blanks removed): what a reader of the paper sees.
QStringList escPosText(const Layout& layout, RollWidth width = RollWidth::Mm80);

}  // namespace report

/*
 * Turns a report layout and its rows into pages measured in millimetres, or into fixed-column
 * lines for an ESC/POS writer. printLayout walks the rows once, passes the bands through printBand
 * and leaves lists of bands already measured and filled in. Both outputs start from that result:
 * renderPrinted stacks the bands on sheets or on one roll strip, escLinesOf turns their positions
 * into columns and lines. Nothing is kept between calls, so each rendering or writing evaluates
 * expressions, aggregates and beforePrint hooks again.
 */
#include "report/Bands.h"

#include "core/Db.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

// The separators are freshly built here, so those a program sets through numberSeparators() are
// not passed on to report amounts.
QString formatMask(Money value, QStringView mask) { return value.format(mask, NumberSeparators{}); }

QString formatMask(qint64 value, QStringView mask) { return formatMask(Money::fromUnits(value), mask); }

// ---------------------------------------------------------------- data

TableDataSet::TableDataSet(QStringList columns) : m_columns(std::move(columns)) {}

// The row is stored without a check against the column count: value() gives null for missing
// trailing values, and surplus ones cannot be reached by name.
void TableDataSet::append(const QVariantList& values) { m_rows.append(values); }

// A row out of range, an unknown field and a row too short for its column all give a null variant,
// so expressions can ask without checking first.
QVariant TableDataSet::value(int row, const QString& field) const {
    if (row < 0 || row >= m_rows.size())
        return {};
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].compare(field, Qt::CaseInsensitive) == 0)
            return c < m_rows[row].size() ? m_rows[row][c] : QVariant();
    return {};
}

// Names are compared without case and the first match wins, so of two joined columns with the same
// name only the earlier one can be read.
QVariant RecordDataSet::value(int row, const QString& field) const {
    if (row < 0 || row >= m_rows.size())
        return {};
    const QSqlRecord& r = m_rows[row];
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(field, Qt::CaseInsensitive) == 0)
            return r.value(i);
    return {};
}

// The validity check comes first because a layout may have no data set at all, and m_set must not
// be followed then.
QVariant Row::value(const QString& field) const { return valid() ? m_set->value(m_index, field) : QVariant(); }

QString Row::text(const QString& field) const {
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

Money Row::money(const QString& field) const { return Money::fromDb(value(field)); }

// A null value becomes an invalid QDate without going through db::toDate.
QDate Row::date(const QString& field) const {
    const QVariant v = value(field);
    return v.isNull() ? QDate() : db::toDate(v);
}

// ---------------------------------------------------------------- bands

Element& Band::label(const QString& elementName, const QRectF& rect, const QString& text, const TextStyle& style) {
    Element e;
    e.name = elementName;
    e.rect = rect;
    e.text = text;
    e.style = style;
    elements.append(e);
    // The reference points into the elements list. Use it at once to set further properties, since
    // a later append may move the storage.
    return elements.last();
}

// The static text stays empty; elementText prefers the expression, and heading() falls back on the
// text when the expression gives nothing.
Element& Band::field(const QString& elementName, const QRectF& rect, std::function<QString(const Row&)> expression,
                     const TextStyle& style) {
    Element& e = label(elementName, rect, QString(), style);
    e.expression = std::move(expression);
    return e;
}

// Setting aggregateOf is what makes elementText treat the element as an aggregate. The rows it
// covers depend on the band it sits in: a group's header or footer covers that group, the summary
// all rows, the detail just its own row.
Element& Band::aggregate(const QString& elementName, const QRectF& rect, Aggregate kind, std::function<Money(const Row&)> of,
                         const QString& mask, const TextStyle& style) {
    Element& e = label(elementName, rect, QString(), style);
    e.aggregate = kind;
    e.aggregateOf = std::move(of);
    e.mask = mask;
    return e;
}

// The rect is read as a line from its top left to its bottom right corner, so a height of zero
// gives a horizontal rule.
Element& Band::rule(const QRectF& rect, double penWidthMm) {
    Element e;
    e.kind = Element::Line;
    e.rect = rect;
    e.penWidth = penWidthMm;
    elements.append(e);
    return elements.last();
}

Element& Band::frame(const QString& elementName, const QRectF& rect, bool filled, double penWidthMm) {
    Element e;
    e.kind = Element::Frame;
    e.name = elementName;
    e.rect = rect;
    e.filled = filled;
    e.penWidth = penWidthMm;
    elements.append(e);
    return elements.last();
}

// A null image is accepted: printBand then draws nothing for the element, but it can still be
// found by name and given an image before printing.
Element& Band::picture(const QString& elementName, const QRectF& rect, const QImage& image) {
    Element e;
    e.kind = Element::Picture;
    e.name = elementName;
    e.rect = rect;
    e.image = image;
    elements.append(e);
    return elements.last();
}

// A child starts disabled and prints straight after its parent once enabled. The parent's
// beforePrint can switch it on for a single row, because the hook works on a copy that includes
// the children.
Band& Band::child(const QString& childName, double heightMm) {
    children.append(Band(childName, heightMm));
    children.last().enabled = false;
    return children.last();
}

// Searches this band's own elements first, then each child in depth, and returns the first match.
// Called on the band handed to beforePrint, it finds the elements of that copy.
Element* Band::find(const QString& elementName) {
    for (Element& e : elements)
        if (e.name.compare(elementName, Qt::CaseInsensitive) == 0)
            return &e;
    for (Band& c : children)
        if (Element* e = c.find(elementName))
            return e;
    return nullptr;
}

Band* Band::findBand(const QString& bandName) {
    if (name.compare(bandName, Qt::CaseInsensitive) == 0)
        return this;
    for (Band& c : children)
        if (Band* b = c.findBand(bandName))
            return b;
    return nullptr;
}

// The fixed bands get their names here so that findBand can reach them; groups are added later and
// their bands are not named here.
Layout::Layout(QString layoutName, QSizeF pageMm, bool rollPaper)
    : name(std::move(layoutName)), page(pageMm), roll(rollPaper) {
    title.name = QStringLiteral("title");
    pageHeader.name = QStringLiteral("pageHeader");
    columnHeader.name = QStringLiteral("columnHeader");
    detail.name = QStringLiteral("detail");
    summary.name = QStringLiteral("summary");
    pageFooter.name = QStringLiteral("pageFooter");
}

// The fixed bands are searched before the groups, so an element in the page footer hides one of
// the same name in a group.
Element* Layout::find(const QString& elementName) {
    for (Band* b : {&title, &pageHeader, &columnHeader, &detail, &summary, &pageFooter})
        if (Element* e = b->find(elementName))
            return e;
    for (Group& g : groups) {
        if (Element* e = g.header.find(elementName))
            return e;
        if (Element* e = g.footer.find(elementName))
            return e;
    }
    return nullptr;
}

// The cast only reuses the lookup above, which changes nothing, and the result is const again.
const Element* Layout::find(const QString& elementName) const { return const_cast<Layout*>(this)->find(elementName); }

// Tries the explicit title, then the title elements, then the document type with its number, and
// last the layout's name. With "PEDIDO" in lblTipoNota and 123 in fldNumero the heading is "PEDIDO
// 123".
QString Layout::heading() const {
    if (!documentTitle.trimmed().isEmpty())
        return documentTitle.trimmed();
    // an element as the first row prints it
    const auto printed = [this](const char* elementName) {
        const Element* e = find(QString::fromLatin1(elementName));
        if (!e)
            return QString();
        // The expression runs directly on row 0 without the band's beforePrint, so texts set by
        // that hook do not show up in the heading.
        const QString text = e->expression ? e->expression(Row(data, 0)).trimmed() : QString();
        return text.isEmpty() ? e->text.trimmed() : text;
    };
    for (const char* n : {"lblTitulo", "qrlblTitulo", "fldTitulo"})
        if (const QString t = printed(n); !t.isEmpty())
            return t;
    const QString number = printed("fldNumero");
    for (const char* n : {"lblTipoNota", "lblTipoDoc"})
        if (const QString label = printed(n); !label.isEmpty())
            return number.isEmpty() ? label : label + QLatin1Char(' ') + number;
    return name;
}

Band* Layout::findBand(const QString& bandName) {
    for (Band* b : {&title, &pageHeader, &columnHeader, &detail, &summary, &pageFooter})
        if (Band* f = b->findBand(bandName))
            return f;
    for (Group& g : groups) {
        if (Band* f = g.header.findBand(bandName))
            return f;
        if (Band* f = g.footer.findBand(bandName))
            return f;
    }
    return nullptr;
}

// ---------------------------------------------------------------- printing

namespace {

// One printing of a band: its height and what it draws, from its top.
struct BandOut {
    double height = 0;
    QList<Item> items;
};

// The header, column head and footer bands are evaluated once, and the same output is repeated on
// every sheet. Their contents therefore cannot differ from page to page.
struct Printed {
    bool nothing = false;
    // the title prints once, under the first page's header and above its
    // column heads, which then open every later page under its header
    QList<BandOut> pageHeader, title, columnHeader, body, pageFooter;
};

// The rows an aggregate runs over.
struct Scope {
    // The range is half open: {0, 3} covers rows 0, 1 and 2, and equal ends cover none.
    int from = 0;
    int to = 0;
};

Money aggregateOver(const Element& e, const DataSet* data, const Scope& scope) {
    Money sum, best;
    int n = 0;
    for (int r = scope.from; r < scope.to; ++r) {
        const Row row(data, r);
        const Money v = e.aggregateOf(row);
        // The first row seeds best, so a maximum over -5 and -2 is -2 and not the zero of an
        // untouched Money.
        if (n == 0)
            best = v;
        else if (e.aggregate == Aggregate::Max)
            best = std::max(best, v);
        else if (e.aggregate == Aggregate::Min)
            best = std::min(best, v);
        sum += v;
        ++n;
    }
    switch (e.aggregate) {
    case Aggregate::Sum: return sum;
    // An empty scope happens when printIfEmpty lets a layout without rows print, so the division
    // has to be guarded.
    case Aggregate::Avg: return n == 0 ? Money() : sum.divInt(n);
    case Aggregate::Max:
    case Aggregate::Min: return best;
    case Aggregate::Count: return Money::fromUnits(n);
    }
    return sum;
}

// The order matters: an aggregate wins over an expression, and an expression over the fixed text.
QString elementText(const Element& e, const Row& row, const DataSet* data, const Scope& scope) {
    if (e.aggregateOf)
        return formatMask(aggregateOver(e, data, scope), e.mask);
    if (e.expression)
        return e.expression(row);
    return e.text;
}

// Stretching elements push down what lies under them; elements side by
// side on one line push by the larger of their growths.
struct Growth {
    // The place is the bottom of the element that grew, before any shifting, and the amount is its
    // extra height.
    double from;
    double by;
};

// The list must be sorted by place. Growths within 0.5 mm of the first one of a level count once,
// with the largest; levels at or above y add up. With growths of 3 at 5, 4 at 5.2 and 2 at 12, y =
// 10 gives 4 and y = 12 gives 6.
double offsetAt(const QList<Growth>& growths, double y) {
    double total = 0;
    int i = 0;
    while (i < growths.size()) {
        double level = growths[i].by;
        const double from = growths[i].from;
        int j = i + 1;
        while (j < growths.size() && growths[j].from - from < 0.5) {
            level = std::max(level, growths[j].by);
            ++j;
        }
        if (from <= y + 0.01)
            total += level;
        i = j;
    }
    return total;
}

void printBand(const Band& source, const Row& row, const DataSet* data, const Scope& scope, QList<BandOut>& out) {
    // A band disabled in the layout returns before its hook runs, so its own beforePrint cannot
    // enable it; that has to come from the parent's hook or the layout.
    if (!source.enabled)
        return;
    // The hook changes this copy, so what it hides, enables or rewrites for one row does not carry
    // over to the next. The copy must live to the end of the function, because the placed entries
    // point to its elements.
    Band band = source;
    if (band.beforePrint)
        band.beforePrint(band, row);
    if (!band.enabled)
        return;
    struct Placed {
        const Element* element;
        QString text;
        double height;
    };
    QList<Placed> placed;
    QList<Growth> growths;
    for (const Element& e : band.elements) {
        if (!e.visible)
            continue;
        Placed p{&e, QString(), e.rect.height()};
        if (e.kind == Element::Text) {
            p.text = elementText(e, row, data, scope);
            if (e.stretch) {
                const double need = textHeightMm(p.text, e.rect.width(), e.style);
                // Stretching only adds height; a text shorter than its box keeps the designed
                // height.
                if (need > e.rect.height() + 1e-6) {
                    growths.append({e.rect.bottom(), need - e.rect.height()});
                    p.height = need;
                }
            }
        }
        placed.append(p);
    }
    std::sort(growths.begin(), growths.end(), [](const Growth& a, const Growth& b) { return a.from < b.from; });
    BandOut o;
    // The band grows with its contents: 10 mm high, with an element ending at 8 that needs 4 more,
    // it becomes 14.
    o.height = band.height + offsetAt(growths, band.height);
    for (const Placed& p : placed) {
        const Element& e = *p.element;
        // Growth counts from an element's bottom, so a stretched box stays where it is and only
        // what lies below it moves.
        const double dy = offsetAt(growths, e.rect.top());
        Item it;
        it.rect = QRectF(e.rect.left(), e.rect.top() + dy, e.rect.width(), p.height);
        switch (e.kind) {
        case Element::Text:
            it.kind = Item::Text;
            it.text = p.text;
            it.style = e.style;
            break;
        case Element::Line:
            it.kind = Item::Line;
            it.rect = QRectF(QPointF(e.rect.left(), e.rect.top() + dy), QPointF(e.rect.right(), e.rect.bottom() + dy));
            it.penWidth = e.penWidth;
            break;
        case Element::Frame:
            it.kind = Item::Frame;
            it.penWidth = e.penWidth;
            it.filled = e.filled;
            break;
        case Element::Picture:
            if (e.image.isNull())
                continue;
            it.kind = Item::Picture;
            it.image = e.image;
            break;
        }
        o.items.append(it);
    }
    // The parent goes out before its children, and each child is an entry of its own, so a page
    // break may fall between them.
    out.append(o);
    for (const Band& child : band.children)
        printBand(child, row, data, scope, out);
}

Printed printLayout(const Layout& l) {
    Printed p;
    const DataSet* data = l.data;
    const int n = data ? data->rowCount() : 0;
    if (n == 0 && !l.printIfEmpty) {
        p.nothing = true;
        return p;
    }
    const Scope all{0, n};
    // Without rows the index is -1, for which the data sets return null values, so headers and
    // summary can still print.
    const Row first(data, n > 0 ? 0 : -1);
    const Row last(data, n > 0 ? n - 1 : -1);
    printBand(l.pageHeader, first, data, all, p.pageHeader);
    printBand(l.columnHeader, first, data, all, p.columnHeader);
    printBand(l.title, first, data, all, p.title);
    const int levels = int(l.groups.size());
    // A group without a key has the same empty key for all rows and so forms one group over the
    // whole report.
    auto keyAt = [&](int level, int r) {
        const Group& g = l.groups[level];
        return g.key ? g.key(Row(data, r)) : QString();
    };
    // The end of the group of a level that starts at a row.
    auto groupEnd = [&](int level, int start) {
        // Outer keys are compared too: with rows (A,1) and (B,1) the inner group ends after the
        // first row although its own key stays 1. Looking ahead like this lets a group header
        // print totals of rows that come later.
        int r = start + 1;
        for (; r < n; ++r) {
            bool same = true;
            for (int k = 0; k <= level && same; ++k)
                same = keyAt(k, r) == keyAt(k, start);
            if (!same)
                break;
        }
        return r;
    };
    QList<int> starts(levels, 0);
    for (int r = 0; r < n; ++r) {
        const Row row(data, r);
        // This is the outermost level whose key changed, and the levels inside it restart with it;
        // the value levels means that no group changed.
        int changed = levels;
        if (r == 0) {
            changed = 0;
        } else {
            for (int k = 0; k < levels; ++k)
                if (keyAt(k, r) != keyAt(k, r - 1)) {
                    changed = k;
                    break;
                }
            // Closing footers run from the innermost level outwards, with the last row of the old
            // group, and before starts is overwritten below. For keys A, A, B the footer at row 2
            // covers {0, 2}, then the header of B covers {2, 3}.
            for (int k = levels - 1; k >= changed; --k)
                printBand(l.groups[k].footer, Row(data, r - 1), data, Scope{starts[k], r}, p.body);
        }
        for (int k = changed; k < levels; ++k) {
            starts[k] = r;
            printBand(l.groups[k].header, row, data, Scope{r, groupEnd(k, r)}, p.body);
        }
        printBand(l.detail, row, data, Scope{r, r + 1}, p.body);
    }
    // The loop closes a group only when the next one begins, so the groups still open at the end
    // are closed here.
    if (n > 0)
        for (int k = levels - 1; k >= 0; --k)
            printBand(l.groups[k].footer, last, data, Scope{starts[k], n}, p.body);
    printBand(l.summary, last, data, all, p.body);
    printBand(l.pageFooter, last, data, all, p.pageFooter);
    return p;
}

double heightOf(const QList<BandOut>& bands) {
    double h = 0;
    for (const BandOut& b : bands)
        h += b.height;
    return h;
}

void place(Page& page, const BandOut& band, double top) {
    // Each item is copied before it is moved, because header and footer bands are placed again on
    // later pages.
    for (Item it : band.items) {
        it.rect.translate(0, top);
        page.items.append(it);
    }
}

double placeAll(Page& page, const QList<BandOut>& bands, double top) {
    for (const BandOut& b : bands) {
        place(page, b, top);
        top += b.height;
    }
    return top;
}

void renderPrinted(const Printed& p, const Layout& l, Document& doc) {
    if (p.nothing)
        return;
    if (l.roll) {
        if (doc.pages.isEmpty()) {
            doc.roll = true;
            doc.pageSizeMm = QSizeF(l.page.width(), 0);
            doc.pages.append(Page{});
        }
        doc.pageSizeMm.setWidth(std::max(doc.pageSizeMm.width(), l.page.width()));
        Page& page = doc.pages.last();
        // The strip's height so far is where this part begins: after a part ending at 120, a top
        // margin of 5 starts the next at 125. The height is 0 for a new strip.
        double y = doc.pageSizeMm.height() + l.topMargin;
        y = placeAll(page, p.pageHeader, y);
        y = placeAll(page, p.title, y);
        y = placeAll(page, p.columnHeader, y);
        y = placeAll(page, p.body, y);
        y = placeAll(page, p.pageFooter, y);
        doc.pageSizeMm.setHeight(y + l.bottomMargin);
        return;
    }
    if (doc.pages.isEmpty())
        doc.pageSizeMm = l.page;
    const double footer = heightOf(p.pageFooter);
    // The body must end above the footer: a 297 mm page with a bottom margin of 10 and a footer of
    // 12 leaves room down to 275.
    const double bottom = l.page.height() - l.bottomMargin - footer;
    double y = 0;
    double bodyTop = 0;
    bool titled = false;
    auto startPage = [&] {
        const bool first = !titled;
        doc.pages.append(Page{});
        y = placeAll(doc.pages.last(), p.pageHeader, l.topMargin);
        if (first)
            y = placeAll(doc.pages.last(), p.title, y);
        titled = true;
        y = placeAll(doc.pages.last(), p.columnHeader, y);
        // Recorded after all heads are placed, this is lower on the first page, which also carries
        // the title.
        bodyTop = y;
    };
    auto endPage = [&] { placeAll(doc.pages.last(), p.pageFooter, bottom); };
    startPage();
    for (const BandOut& b : p.body) {
        // A band moves whole to the next page, unless the page has no body yet. A band taller than
        // the free area is thus placed anyway, without leaving a page of heads alone; the small
        // tolerance lets an exact fit stay.
        if (y + b.height > bottom + 1e-6 && y > bodyTop + 1e-6) {
            endPage();
            startPage();
        }
        place(doc.pages.last(), b, y);
        y += b.height;
    }
    // The last page gets its footer here, and a report with an empty body still has one complete
    // page.
    endPage();
}

// ---- ESC/POS: positions become columns, tops become lines

struct EscLine {
    QString text;
    bool bold = false;
};

void escLines(const BandOut& band, double widthMm, int columns, QList<EscLine>& out) {
    struct Cell {
        double top;
        int col;
        int span;
        QStringList lines;
        Align align;
        bool bold;
        bool multi;  // a box of several lines: wrapped in its columns
    };
    QList<Cell> cells;
    QList<std::pair<double, QString>> rules;
    // Columns are proportional to the page width: on 80 mm with 48 columns, x = 40 falls on column
    // 24.
    auto colOf = [&](double x) { return std::clamp(int(std::lround(x * columns / widthMm)), 0, columns); };
    // Only texts and nearly level lines have a counterpart in characters; frames, pictures and
    // blank texts leave no trace, not even an empty line.
    for (const Item& it : band.items) {
        if (it.kind == Item::Text) {
            if (it.text.trimmed().isEmpty())
                continue;
            const int c0 = std::min(colOf(it.rect.left()), columns - 1);
            const int span = std::max(1, colOf(it.rect.right()) - c0);
            // The height is the printed one, so a box that stretched past the limit is wrapped as
            // well. A lower box keeps each paragraph on one line, which may run past its span.
            const bool multi = it.rect.height() >= 5.5;
            QStringList lines;
            for (const QString& para : QString(it.text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n')))
                lines << (multi ? EscPosWriter::wrap(para, span) : QStringList{para.trimmed()});
            cells.append({it.rect.top(), c0, span, lines, it.style.align, it.style.bold, multi});
        } else if (it.kind == Item::Line && std::abs(it.rect.top() - it.rect.bottom()) < 0.5) {
            // a rule is a line of its own
            const int c0 = colOf(std::min(it.rect.left(), it.rect.right()));
            const int span = std::max(1, colOf(std::max(it.rect.left(), it.rect.right())) - c0);
            rules.append({it.rect.top(), QString(c0, QLatin1Char(' ')) + QString(span, QLatin1Char('-'))});
        }
    }
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.top < b.top - 1e-6; });
    std::stable_sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    int nextRule = 0;
    // nextRule only moves forward, so each rule comes out once, before the first text line whose
    // top is level with it or lower.
    auto rulesAbove = [&](double top) {
        while (nextRule < rules.size() && rules[nextRule].first <= top + 1e-6)
            out.append({rules[nextRule++].second, false});
    };
    int i = 0;
    while (i < cells.size()) {
        rulesAbove(cells[i].top);
        // cells whose tops are within half a printed line share it
        int j = i + 1;
        // The distance is measured from the first cell of the line, not from the previous one:
        // tops 0, 1.5 and 3 give a line of the first two and a new line for the third.
        while (j < cells.size() && cells[j].top - cells[i].top < 1.8)
            ++j;
        QList<Cell> line(cells.begin() + i, cells.begin() + j);
        // Going left to right is needed for the cursor below, which keeps a text from overwriting
        // the one before it.
        std::stable_sort(line.begin(), line.end(), [](const Cell& a, const Cell& b) { return a.col < b.col; });
        int count = 0;
        bool bold = true;
        for (const Cell& c : line) {
            count = std::max(count, int(c.lines.size()));
            // Bold applies to whole lines, so a single plain cell makes the entire line plain.
            bold = bold && c.bold;
        }
        for (int n = 0; n < count; ++n) {
            QString text(columns, QLatin1Char(' '));
            int cursor = 0;
            for (const Cell& c : line) {
                if (n >= c.lines.size() || c.lines[n].isEmpty())
                    continue;
                QString t = c.lines[n];
                const int gap = std::max(0, c.span - int(t.size()));
                // In a span of 10, a text of 5 characters starts 5 columns in when right aligned
                // and 2 when centred; one longer than its span starts at the box's left edge.
                const int lead = c.align == Align::Right ? gap : c.align == Align::Center ? gap / 2 : 0;
                // what a box does not hold runs on over the blanks to its right
                const int start = std::max(c.col + lead, cursor);
                if (start >= columns)
                    continue;
                t = t.left(columns - start);
                text.replace(start, t.size(), t);
                // One blank is kept between neighbours: after 12 characters from column 0, a cell
                // meant for column 10 starts at 13.
                cursor = start + int(t.size()) + 1;
            }
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            out.append({text, bold});
        }
        i = j;
    }
    // Rules below the last text, or in a band without text, are still waiting and come out here.
    rulesAbove(std::numeric_limits<double>::max());
}

// The parts follow the order of a roll. Margins and band heights are not used, so empty space in
// the layout does not become blank lines.
QList<EscLine> escLinesOf(const Printed& p, const Layout& l, int columns) {
    QList<EscLine> lines;
    if (p.nothing)
        return lines;
    for (const QList<BandOut>* part : {&p.pageHeader, &p.title, &p.columnHeader, &p.body, &p.pageFooter})
        for (const BandOut& b : *part)
            escLines(b, l.page.width(), columns, lines);
    return lines;
}

// Bold is switched only where it changes and turned off at the end, since the next part written to
// the same writer assumes it starts plain.
void writeLines(const QList<EscLine>& lines, EscPosWriter& out) {
    bool bold = false;
    for (const EscLine& l : lines) {
        if (l.bold != bold) {
            out.bold(l.bold);
            bold = l.bold;
        }
        out.fixedLine(l.text);
    }
    if (bold)
        out.bold(false);
}

}  // namespace

Document Layout::render() const {
    Document doc;
    doc.title = heading();
    renderInto(doc);
    // A layout with nothing to print adds no page; the document then still gets its paper kind and
    // size.
    if (doc.pages.isEmpty()) {
        doc.roll = roll;
        doc.pageSizeMm = roll ? QSizeF(page.width(), 0) : page;
    }
    return doc;
}

void Layout::renderInto(Document& doc) const { renderPrinted(printLayout(*this), *this, doc); }

void Layout::writeEscPos(EscPosWriter& out) const { writeLines(escLinesOf(printLayout(*this), *this, out.columns()), out); }

Document Composite::render() const {
    Document doc;
    // The first part names the whole document, even if it prints nothing itself.
    if (!parts.isEmpty())
        doc.title = parts.first()->heading();
    for (const Layout* l : parts)
        l->renderInto(doc);
    return doc;
}

void Composite::writeEscPos(EscPosWriter& out) const {
    // Each part scales its own page width to the writer's columns, so parts of different widths
    // all fill the line.
    for (const Layout* l : parts)
        l->writeEscPos(out);
}

// Gives the texts that writeEscPos would send at this roll width, without the bold marks and
// without needing a writer.
QStringList escPosText(const Layout& layout, RollWidth width) {
    QStringList text;
    for (const EscLine& l : escLinesOf(printLayout(layout), layout, columnsOf(width)))
        text << l.text;
    return text;
}

}  // namespace report

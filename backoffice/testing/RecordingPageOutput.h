#pragma once
// The page output of the printed-document tests: it keeps every job printed
// and every preview shown, with the printer and the copies, and picks the
// printer a test names in the printer choice.

#include "report/PageOutput.h"

#include <QList>
#include <QString>
#include <QStringList>

class RecordingPageOutput : public report::PageOutput {
public:
    struct Job {
        report::Document doc;
        QString printer;
        int copies = 1;
        bool preview = false;
    };
    QList<Job> jobs;
    QString chosenPrinter = QStringLiteral("laser-escritorio");

    void print(const report::Document& doc, const QString& printer, int copies) override { jobs << Job{doc, printer, copies, false}; }
    void preview(const report::Document& doc) override { jobs << Job{doc, QString(), 1, true}; }
    QString choosePrinter() override { return chosenPrinter; }
    void preview(const report::Document& doc, const QString& printer, int copies) override { jobs << Job{doc, printer, copies, true}; }
};

// The texts a printed document shows, in the order drawn.
inline QStringList textsOf(const report::Document& doc)
{
    QStringList out;
    for (const report::Page& p : doc.pages)
        for (const report::Item& it : p.items)
            if (it.kind == report::Item::Text && !it.text.isEmpty())
                out << it.text;
    return out;
}

// The texts of a document that are drawn over one another: two boxes of text
// of one page that share more than a sliver. One "a / b" line a pair.
inline QStringList overlappingTexts(const report::Document& doc)
{
    QStringList out;
    for (const report::Page& p : doc.pages)
        for (int i = 0; i < p.items.size(); ++i)
            for (int j = i + 1; j < p.items.size(); ++j) {
                const report::Item& a = p.items[i];
                const report::Item& b = p.items[j];
                if (a.kind != report::Item::Text || b.kind != report::Item::Text || a.text.trimmed().isEmpty() || b.text.trimmed().isEmpty())
                    continue;
                const QRectF both = a.rect.intersected(b.rect);
                if (both.width() > 0.3 && both.height() > 0.3)
                    out << a.text + QStringLiteral(" / ") + b.text;
            }
    return out;
}

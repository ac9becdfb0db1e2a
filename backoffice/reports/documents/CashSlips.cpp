/*
 * Turns cash vouchers into fixed-width text lines or an A4 page and hands them to the matching
 * output. The text route writes the copies of all vouchers to one file through the shared text
 * printer, closes it and only then sends it. The page route builds a single document and passes it
 * to the installed page output for preview. Both routes take the voucher's fields as ready text,
 * so amounts and dates are not formatted here.
 */
#include "backoffice/reports/documents/CashSlips.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "report/PageOutput.h"
#include "textprint/TextPrinter.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace cashslips {

namespace {

// Counted in characters. The helpers below cut, wrap or pad so that no line of the voucher gets
// longer than this.
constexpr int Width = 40;

QString centred(const QString& text)
{
    const QString t = text.left(Width);
    // Only the left side is padded and an odd remainder rounds down: a 25-character title gets 7
    // blanks, one of 40 or more gets none.
    const int before = int((Width - t.size()) / 2);
    return QString(before, u' ') + t;
}

// A text broken into lines of the width at blanks (a longer word is cut).
QStringList wrapped(const QString& text)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.simplified().split(u' ', Qt::SkipEmptyParts)) {
        QString w = word;
        // A word of exactly 40 still fits whole. One of 95 gives pieces of 40 and 40, and the last
        // 15 go on as an ordinary word. The pending line is stored first to keep the text in
        // order.
        while (w.size() > Width) {
            if (!line.isEmpty()) {
                lines << line;
                line.clear();
            }
            lines << w.left(Width);
            w = w.mid(Width);
        }
        if (line.isEmpty())
            line = w;
        else if (line.size() + 1 + w.size() <= Width)
            line += u' ' + w;
        else {
            lines << line;
            line = w;
        }
    }
    // The loop stores a line only when the next word does not fit, so the last one is still
    // pending here. An empty text gives no lines at all.
    if (!line.isEmpty())
        lines << line;
    return lines;
}

} // namespace

QStringList SlipLines40(const CashSlip& s)
{
    QStringList out;
    out << centred(s.title) << QString();
    // the operation and, on the same line, the value
    const QString value = s.value.left(Width);
    // The value has priority: with 8 characters it leaves the operation at most 31 and one blank
    // between them. The lower bound of 0 matters when the value fills the line, because left()
    // with a negative length returns the whole text.
    const QString operation = s.operation.left(std::max<qsizetype>(0, Width - value.size() - 1));
    out << operation + QString(Width - operation.size() - value.size(), u' ') + value;
    out << (u"DATA: "_s + s.date + u" HORA: "_s + s.time).left(Width);
    out << wrapped(s.reason);
    out << QString();
    out << wrapped(u"Reconheço a realização desta operação em meu caixa conforme valor acima demonstrado."_s);
    for (const QString& caption : {s.tillCaption, s.managerCaption}) {
        out << QString() << QString() << QString(Width, u'_') << centred(caption);
    }
    return out;
}

report::Document SlipDocument80(const QList<CashSlip>& slips)
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = slips.isEmpty() ? QString() : slips.first().title;
    const report::TextStyle title = report::textStyle(14, true, report::Align::Center);
    const report::TextStyle plain = report::textStyle(11);
    const report::TextStyle right = report::textStyle(12, true, report::Align::Right);
    const report::TextStyle caption = report::textStyle(10, false, report::Align::Center);
    for (const CashSlip& s : slips) {
        report::Page page;
        // the voucher in the upper and again in the lower half of the sheet
        for (double top : {15.0, 160.0}) {
            // Everything hangs on top, and the captions end at top + 107: the upper voucher stops
            // at 122 mm, above the dividing line at 148.5, and the lower one at 267 of the sheet's
            // 297.
            page.text({15, top, 180, 8}, s.title, title);
            page.text({15, top + 14, 120, 6}, s.operation, plain);
            page.text({135, top + 14, 60, 6}, s.value, right);
            page.text({15, top + 22, 180, 6}, u"DATA: "_s + s.date + u" HORA: "_s + s.time, plain);
            page.text({15, top + 30, 180, 24}, s.reason, plain);
            page.text({15, top + 56, 180, 12},
                      u"Reconheço a realização desta operação em meu caixa conforme valor acima demonstrado."_s, plain);
            page.line({20, top + 100}, {95, top + 100});
            page.line({115, top + 100}, {190, top + 100});
            page.text({20, top + 101, 75, 6}, s.tillCaption, caption);
            page.text({115, top + 101, 75, 6}, s.managerCaption, caption);
        }
        page.line({10, 148.5}, {200, 148.5}, 0.3);
        doc.pages << page;
    }
    return doc;
}

bool PrintCashWithdrawalSupplySlip(TNucleo& nucleo, int layout, const QList<CashSlip>& slips, int copies)
{
    // Nothing to print counts as success, as does an unknown layout below, so false is kept for a
    // voucher that failed.
    if (slips.isEmpty())
        return true;
    if (layout == 1) {
        report::PageOutput* out = report::installedPageOutput();
        if (!out) {
            prompts::warning(u"Não foi possível imprimir o comprovante: nenhuma impressora está disponível neste programa."_s);
            return false;
        }
        // The copies argument has no effect on this route.
        out->preview(SlipDocument80(slips));
        return true;
    }
    if (layout != 0)
        return true;
    const bool cut = nucleo.parametro().GetCheckoutAtivarGuilhotinaSweda();
    textprint::TextPrinter& printer = textprint::TextPrinter::instance();
    try {
        const QString path = textprint::DocumentPath(textprint::Folder::Temp, u"COMPROVANTE.TXT"_s);
        // Creates missing parent folders too, and has to run before the file is created in them.
        QDir().mkpath(QFileInfo(path).absolutePath());
        printer.Create(path);
        for (const CashSlip& s : slips)
            for (int c = 0; c < std::max(1, copies); ++c) {
                for (const QString& line : SlipLines40(s))
                    printer.WriteLine(line);
                printer.WriteBlankLines(4);
                // the roll printer's paper cut after every copy
                if (cut)
                    printer.WriteBytes(QByteArrayLiteral("\x01\r\n"));
            }
        // The file has to be complete before it is sent.
        printer.Close();
        return printer.Send(path, textprint::Settings::instance().printerPath, report::ExistingFile::Replace, 1);
    } catch (const textprint::TextPrintError& e) {
        // The printer object is shared by the whole program, so a file left open by a failed write
        // must not stay open for the next document.
        printer.Close();
        prompts::warning(u"Não foi possível imprimir o comprovante: "_s + QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace cashslips

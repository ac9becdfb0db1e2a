#include "PdfTools.h"

#include "report/ui/ReportPrinter.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

report::Document twoPages() {
    report::Document doc = report::Document::a4Portrait();
    doc.title = QStringLiteral("Teste");
    for (int i = 0; i < 2; ++i) {
        doc.pages.append(report::Page{});
        doc.pages.last().text(QRectF(20, 20, 100, 10), QStringLiteral("FL. {PAGE}/{PAGES}"));
    }
    return doc;
}

}  // namespace

TEST(ReportPrinter, APrinterGetsEveryPageAtItsOwnResolution) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("impressora.pdf"));
    printer.setOutputFileName(pdf);
    reportui::printOn(printer, twoPages());
    const QString text = reporttest::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("FL. 1/2")));
    EXPECT_TRUE(text.contains(QStringLiteral("FL. 2/2")));
    EXPECT_THROW(reportui::print(twoPages(), QStringLiteral("impressora-que-nao-existe")), std::runtime_error);
}

TEST(ReportPreview, ShowsEveryPage) {
    reportui::ReportPreview preview(twoPages());
    preview.show();
    QApplication::processEvents();
    EXPECT_EQ(preview.pageCount(), 2);
}

TEST(SystemPageOutput, PreviewShowsTheDocumentUntilClosedAndUnknownPrintersAreRefused) {
    reportui::SystemPageOutput out;
    int shown = -1;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<reportui::ReportPreview*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        shown = window->pageCount();
        window->accept();
    });
    out.preview(twoPages());
    EXPECT_EQ(shown, 2);
    EXPECT_THROW(out.print(twoPages(), QStringLiteral("impressora-que-nao-existe"), 1), std::runtime_error);
}

/*
 * Drives direct printing and the preview window with the same two-page document. Printing is
 * checked through a QPrinter that writes a PDF, whose text is read back, so no device is needed.
 * The preview tests open real windows and therefore need a running QApplication.
 */
#include "PdfTools.h"

#include "report/ui/ReportPrinter.h"

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The placeholders make the pages differ once drawn, so a missing or repeated page shows in the
// text that is read back.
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
    // The name is looked up among the system's printers first, so nothing is painted for one that
    // is unknown.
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
    // preview blocks in its own event loop, so the check is queued beforehand and runs inside that
    // loop. accept then closes the window; without it the call would not return.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<reportui::ReportPreview*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // shown keeps its -1 if the window is not found, so the comparison after the call fails as
        // well.
        shown = window->pageCount();
        window->accept();
    });
    out.preview(twoPages());
    EXPECT_EQ(shown, 2);
    EXPECT_THROW(out.print(twoPages(), QStringLiteral("impressora-que-nao-existe"), 1), std::runtime_error);
}

// The preview's tool buttons are reached by Tab and pressed by their keys:
// Ctrl+End goes to the last page, Ctrl+Home back to the first.
TEST(ReportPreview, ItsToolButtonsAnswerTabAndTheirKeys) {
    reportui::ReportPreview preview(twoPages());
    preview.show();
    preview.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    int buttons = 0;
    for (QToolBar* bar : preview.findChildren<QToolBar*>())
        for (QToolButton* b : bar->findChildren<QToolButton*>()) {
            // Buttons without an action have no key to check, and hidden ones cannot be reached by
            // Tab.
            if (!b->defaultAction() || !b->isVisible())
                continue;
            ++buttons;
            EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus) << b->defaultAction()->text().toStdString();
            EXPECT_FALSE(b->defaultAction()->shortcut().isEmpty()) << b->defaultAction()->text().toStdString();
            EXPECT_TRUE(b->defaultAction()->toolTip().contains(b->defaultAction()->shortcut().toString(QKeySequence::NativeText)));
        }
    // The lower bound keeps the loop from passing merely because it found no buttons.
    EXPECT_GE(buttons, 11);
    // Key events go to the focused widget, or to the window itself if none has the focus. The keys
    // have window-wide context, so they work from either.
    QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(&preview);
    QTest::keyClick(at, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(preview.view()->currentPage(), 2);
    // The focus is looked up again because the previous key may have moved it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(&preview), Qt::Key_Home,
                    Qt::ControlModifier);
    EXPECT_EQ(preview.view()->currentPage(), 1);
}

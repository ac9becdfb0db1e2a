/*
 * Paints report documents on a QPrinter, either directly or through Qt's print preview dialog.
 * Both ways set the paper with setPage before painting and then hand each page to report::drawPage
 * with the printer's dots per millimetre and a page number counted from 1. The preview paints on
 * request: the dialog emits paintRequested with the target printer, and the handler draws the
 * whole document again. SystemPageOutput forwards to these two ways.
 */
#include "report/ui/ReportPrinter.h"

#include "report/Renderer.h"

#include <QAction>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <stdexcept>

namespace reportui {

namespace {

void setPage(QPrinter& printer, const report::Document& doc, QSizeF sizeMm) {
    // ExactMatch keeps an unusual size, such as a length of roll, from being replaced by a
    // standard paper close to it.
    const QPageSize size(sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    // Portrait is right for wide pages too, because the size already gives width before height;
    // Landscape would swap the two.
    printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // Puts the origin at the corner of the paper instead of the printable area, so positions in
    // the document are measured from the paper's edge.
    printer.setFullPage(true);
    printer.setDocName(doc.title);
}

// The keys of the preview's tool buttons, in the order of its tool bar
// (fit width and page, zoom out and in, portrait and landscape, first,
// previous, next and last page, one page, two, all, page setup, print):
// each button reached by Tab and pressed by its key, named in its hint.
void keysForTools(QPrintPreviewDialog* dialog) {
    static const QList<QKeySequence> keys{
        QKeySequence(Qt::ALT | Qt::Key_L),      QKeySequence(Qt::ALT | Qt::Key_G),       QKeySequence(Qt::CTRL | Qt::Key_Minus),
        QKeySequence(Qt::CTRL | Qt::Key_Plus),  QKeySequence(Qt::ALT | Qt::Key_R),       QKeySequence(Qt::ALT | Qt::Key_S),
        QKeySequence(Qt::CTRL | Qt::Key_Home),  QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::Key_PageDown),
        QKeySequence(Qt::CTRL | Qt::Key_End),   QKeySequence(Qt::ALT | Qt::Key_U),       QKeySequence(Qt::ALT | Qt::Key_D),
        QKeySequence(Qt::ALT | Qt::Key_V),      QKeySequence(Qt::ALT | Qt::Key_C),       QKeySequence(Qt::CTRL | Qt::Key_P),
    };
    for (QToolBar* bar : dialog->findChildren<QToolBar*>()) {
        QList<QAction*> tools;
        // Separators and embedded widgets are left out, so that the remaining actions line up by
        // position with the list of keys.
        for (QAction* a : bar->actions())
            if (!a->isSeparator() && !qobject_cast<QWidgetAction*>(a))
                tools << a;
        // The bar is recognised by its number of tools alone. One with a different count gets no
        // keys at all, rather than keys shifted onto the wrong buttons.
        if (tools.size() != keys.size())
            continue;
        for (qsizetype i = 0; i < tools.size(); ++i) {
            QAction* action = tools[i];
            action->setShortcut(keys[i]);
            // With window context a key works whichever child of the dialog has the focus.
            action->setShortcutContext(Qt::WindowShortcut);
            const QString tip = action->toolTip().isEmpty() ? QString(action->text()).remove(QLatin1Char('&')) : action->toolTip();
            action->setToolTip(tip + QStringLiteral(" (") + keys[i].toString(QKeySequence::NativeText) + QLatin1Char(')'));
        }
        // StrongFocus accepts both Tab and click.
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            if (b->defaultAction())
                b->setFocusPolicy(Qt::StrongFocus);
    }
}

}  // namespace

void printOn(QPrinter& printer, const report::Document& doc) {
    // The paper has to be set before the painter begins, since begin already opens the first page
    // with the layout in force.
    setPage(printer, doc, doc.pageSizeMm);
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("a impressora " + printer.printerName().toStdString() + " recusou o trabalho");
    // The document is in millimetres and the painter in dots: at 1200 dpi one millimetre is 1200 /
    // 25.4 = 47.24 dots.
    const double dotsPerMm = printer.resolution() / 25.4;
    for (int i = 0; i < doc.pages.size(); ++i) {
        // begin has opened the first page, so a new one is asked for only from the second on;
        // otherwise the job would start with a blank sheet.
        if (i > 0)
            printer.newPage();
        report::drawPage(painter, doc.pages[i], dotsPerMm, i + 1, int(doc.pages.size()));
    }
    painter.end();
}

// An empty name means the system's default printer. A printer that is not found throws before a
// job is started, with a separate message for a missing default.
void print(const report::Document& doc, const QString& printerName, int copies) {
    QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        throw std::runtime_error(printerName.isEmpty() ? std::string("não há impressora padrão no sistema")
                                                       : "impressora não encontrada no sistema: " + printerName.toStdString());
    QPrinter printer(info, QPrinter::HighResolution);
    // Zero or a negative count is printed as one copy.
    printer.setCopyCount(std::max(1, copies));
    printOn(printer, doc);
}

void ReportPreview::setPrinterName(const QString& name) { m_printer->setPrinterName(name); }

QString ReportPreview::printerName() const { return m_printer->printerName(); }

// The printer is created in the call to the base class, so its pointer is fetched back through
// printer(). The dialog does not take ownership of a printer passed to it.
ReportPreview::ReportPreview(const report::Document& doc, QWidget* parent)
    : QPrintPreviewDialog(new QPrinter(QPrinter::HighResolution), parent), m_doc(doc), m_printer(printer()) {
    setWindowTitle(doc.title);
    setPage(*m_printer, m_doc, m_doc.pageSizeMm);
    // The view is created by the dialog itself and found by type. The search can return null,
    // hence the checks wherever m_view is used in this class.
    m_view = findChild<QPrintPreviewWidget*>();
    // Runs for the view on screen as well as for the final print, so the scale is taken from the
    // target at each request.
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        QPainter painter(target);
        const double dotsPerMm = target->resolution() / 25.4;
        for (int i = 0; i < m_doc.pages.size(); ++i) {
            if (i > 0)
                target->newPage();
            report::drawPage(painter, m_doc.pages[i], dotsPerMm, i + 1, int(m_doc.pages.size()));
        }
    });
    // Possible only now, because the base constructor has built the tool bar that this searches
    // for.
    keysForTools(this);
    resize(900, 1000);
    // Makes the view emit paintRequested, so the handler has to be connected before this point.
    if (m_view)
        m_view->updatePreview();
}

// Frees the printer made in the constructor, which the dialog does not own.
ReportPreview::~ReportPreview() { delete m_printer; }

int ReportPreview::pageCount() const { return m_view ? m_view->pageCount() : 0; }

void ReportPreview::setCopies(int copies) { m_printer->setCopyCount(std::max(1, copies)); }

int ReportPreview::copies() const { return m_printer->copyCount(); }

void SystemPageOutput::print(const report::Document& doc, const QString& printerName, int copies) {
    reportui::print(doc, printerName, copies);
}

void SystemPageOutput::preview(const report::Document& doc) {
    ReportPreview window(doc);
    // exec blocks until the user closes the window, so the local preview outlives its use.
    window.exec();
}

void SystemPageOutput::preview(const report::Document& doc, const QString& printerName, int copies) {
    ReportPreview window(doc);
    // Printer and copies must be set before exec, which returns only after the window is closed.
    // An empty name leaves the preview's printer unchanged.
    if (!printerName.isEmpty())
        window.setPrinterName(printerName);
    window.setCopies(copies);
    window.exec();
}

}  // namespace reportui

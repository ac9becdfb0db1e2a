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

#include <stdexcept>

namespace reportui {

namespace {

void setPage(QPrinter& printer, const report::Document& doc, QSizeF sizeMm) {
    const QPageSize size(sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setFullPage(true);
    printer.setDocName(doc.title);
}

// The keys of the preview's tool buttons, by their actions' names: each
// button reached by Tab and pressed by its key, named in its hint.
void keysForTools(QPrintPreviewDialog* dialog) {
    static const QList<std::pair<const char*, QKeySequence>> keys{
        {"fitWidthAction", QKeySequence(Qt::ALT | Qt::Key_L)},
        {"fitPageAction", QKeySequence(Qt::ALT | Qt::Key_G)},
        {"zoomInAction", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {"zoomOutAction", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {"portraitAction", QKeySequence(Qt::ALT | Qt::Key_R)},
        {"landscapeAction", QKeySequence(Qt::ALT | Qt::Key_S)},
        {"firstPageAction", QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {"prevPageAction", QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        {"nextPageAction", QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
        {"lastPageAction", QKeySequence(Qt::CTRL | Qt::Key_End)},
        {"singleModeAction", QKeySequence(Qt::ALT | Qt::Key_U)},
        {"facingModeAction", QKeySequence(Qt::ALT | Qt::Key_D)},
        {"overviewModeAction", QKeySequence(Qt::ALT | Qt::Key_V)},
        {"pageSetupAction", QKeySequence(Qt::ALT | Qt::Key_C)},
        {"printAction", QKeySequence(Qt::CTRL | Qt::Key_P)},
    };
    for (const auto& [name, key] : keys) {
        auto* action = dialog->findChild<QAction*>(QString::fromLatin1(name));
        if (!action)
            continue;
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setToolTip(action->toolTip() + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    }
    for (QToolBar* bar : dialog->findChildren<QToolBar*>())
        for (QToolButton* b : bar->findChildren<QToolButton*>())
            if (b->defaultAction())
                b->setFocusPolicy(Qt::StrongFocus);
}

}  // namespace

void printOn(QPrinter& printer, const report::Document& doc) {
    setPage(printer, doc, doc.pageSizeMm);
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("a impressora " + printer.printerName().toStdString() + " recusou o trabalho");
    const double dotsPerMm = printer.resolution() / 25.4;
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        report::drawPage(painter, doc.pages[i], dotsPerMm, i + 1, int(doc.pages.size()));
    }
    painter.end();
}

void print(const report::Document& doc, const QString& printerName, int copies) {
    QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        throw std::runtime_error(printerName.isEmpty() ? std::string("não há impressora padrão no sistema")
                                                       : "impressora não encontrada no sistema: " + printerName.toStdString());
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setCopyCount(std::max(1, copies));
    printOn(printer, doc);
}

void ReportPreview::setPrinterName(const QString& name) { m_printer->setPrinterName(name); }

QString ReportPreview::printerName() const { return m_printer->printerName(); }

ReportPreview::ReportPreview(const report::Document& doc, QWidget* parent)
    : QPrintPreviewDialog(new QPrinter(QPrinter::HighResolution), parent), m_doc(doc), m_printer(printer()) {
    setWindowTitle(doc.title);
    setPage(*m_printer, m_doc, m_doc.pageSizeMm);
    m_view = findChild<QPrintPreviewWidget*>();
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        QPainter painter(target);
        const double dotsPerMm = target->resolution() / 25.4;
        for (int i = 0; i < m_doc.pages.size(); ++i) {
            if (i > 0)
                target->newPage();
            report::drawPage(painter, m_doc.pages[i], dotsPerMm, i + 1, int(m_doc.pages.size()));
        }
    });
    keysForTools(this);
    resize(900, 1000);
    if (m_view)
        m_view->updatePreview();
}

ReportPreview::~ReportPreview() { delete m_printer; }

int ReportPreview::pageCount() const { return m_view ? m_view->pageCount() : 0; }

void ReportPreview::setCopies(int copies) { m_printer->setCopyCount(std::max(1, copies)); }

int ReportPreview::copies() const { return m_printer->copyCount(); }

void SystemPageOutput::print(const report::Document& doc, const QString& printerName, int copies) {
    reportui::print(doc, printerName, copies);
}

void SystemPageOutput::preview(const report::Document& doc) {
    ReportPreview window(doc);
    window.exec();
}

void SystemPageOutput::preview(const report::Document& doc, const QString& printerName, int copies) {
    ReportPreview window(doc);
    if (!printerName.isEmpty())
        window.setPrinterName(printerName);
    window.setCopies(copies);
    window.exec();
}

}  // namespace reportui

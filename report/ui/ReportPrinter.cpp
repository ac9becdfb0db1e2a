#include "report/ui/ReportPrinter.h"

#include "report/Renderer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHBoxLayout>

#include <stdexcept>

namespace reportui {

namespace {

void setPage(QPrinter& printer, const report::Document& doc, QSizeF sizeMm) {
    const QPageSize size(sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setFullPage(true);
    printer.setDocName(doc.title);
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
    : QDialog(parent), m_doc(doc), m_printer(new QPrinter(QPrinter::HighResolution)) {
    setWindowTitle(doc.title);
    setPage(*m_printer, m_doc, m_doc.pageSizeMm);
    m_view = new QPrintPreviewWidget(m_printer, this);
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        QPainter painter(printer);
        const double dotsPerMm = printer->resolution() / 25.4;
        for (int i = 0; i < m_doc.pages.size(); ++i) {
            if (i > 0)
                printer->newPage();
            report::drawPage(painter, m_doc.pages[i], dotsPerMm, i + 1, int(m_doc.pages.size()));
        }
    });
    auto* buttons = new QHBoxLayout;
    auto* zoomIn = new QPushButton(QStringLiteral("Ampliar"), this);
    auto* zoomOut = new QPushButton(QStringLiteral("Reduzir"), this);
    auto* printButton = new QPushButton(QStringLiteral("Imprimir"), this);
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    connect(zoomIn, &QPushButton::clicked, m_view, [this] { m_view->zoomIn(); });
    connect(zoomOut, &QPushButton::clicked, m_view, [this] { m_view->zoomOut(); });
    connect(printButton, &QPushButton::clicked, this, [this] {
        QPrintDialog dialog(m_printer, this);
        if (dialog.exec() == QDialog::Accepted)
            printOn(*m_printer, m_doc);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(zoomIn);
    buttons->addWidget(zoomOut);
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    resize(900, 1000);
    m_view->updatePreview();
}

ReportPreview::~ReportPreview() { delete m_printer; }

int ReportPreview::pageCount() const { return m_view->pageCount(); }

void SystemPageOutput::print(const report::Document& doc, const QString& printerName, int copies) {
    reportui::print(doc, printerName, copies);
}

void SystemPageOutput::preview(const report::Document& doc) {
    ReportPreview window(doc);
    window.exec();
}

}  // namespace reportui

/*
 * Sends finished layouts to a device and turns failures into something the caller can handle.
 * PrintRoll reads the shared RollPrinterSettings on each call and throws PrintError, while the two
 * sheet functions show a warning and return false when no page output is installed. ReportFailure
 * gives a caught exception the same wording everywhere.
 */
#include "backoffice/sales/documents/DocumentOutput.h"

#include "core/IniFile.h"
#include "core/Prompt.h"
#include "report/EscPos.h"
#include "report/PageOutput.h"

RollPrinterSettings& RollPrinterSettings::instance()
{
    // Created on the first call with both names empty, which means the page output and the default
    // printer.
    static RollPrinterSettings s;
    return s;
}

RollPrinterSettings ReadRollPrinterSettings(const IniFile& ini)
{
    // Returns a separate value; printing changes only once it is assigned to
    // RollPrinterSettings::instance().
    RollPrinterSettings s;
    s.printerName = ini.readString(QStringLiteral("Orcamento"), QStringLiteral("IMPRESSORA_ROLO")).trimmed();
    s.escPosTarget = ini.readString(QStringLiteral("Orcamento"), QStringLiteral("ESCPOS_ROLO")).trimmed();
    return s;
}

namespace docoutput {

void PrintRoll(const report::Composite& job)
{
    const RollPrinterSettings& settings = RollPrinterSettings::instance();
    // A target here takes precedence over printerName, which is then not used.
    if (!settings.escPosTarget.isEmpty()) {
        report::EscPosWriter w(report::RollWidth::Mm80);
        w.initialize();
        try {
            job.writeEscPos(w);
            // Feeds paper past the last line. The bytes are sent only after the whole job is
            // written, so an EscPosError while composing sends nothing.
            w.feed(4);
            report::sendToPrinter(w.bytes(), settings.escPosTarget);
        } catch (const report::EscPosError& e) {
            throw PrintError(e.what());
        }
        return;
    }
    report::PageOutput* out = report::installedPageOutput();
    if (!out)
        throw PrintError("nenhuma impressora está disponível neste programa");
    try {
        out->print(job.render(), settings.printerName, 1);
    } catch (const std::runtime_error& e) {
        throw PrintError(e.what());
    }
}

bool PreviewSheets(const report::Document& doc, int copies)
{
    report::PageOutput* out = report::installedPageOutput();
    if (!out) {
        prompts::warning(QStringLiteral("Não foi possível visualizar o documento: nenhuma impressora está disponível neste programa."));
        return false;
    }
    const QString printer = out->choosePrinter();
    // A copy count of 0 or less becomes 1. The true below means the preview was opened, not that
    // anything was printed.
    out->preview(doc, printer, std::max(1, copies));
    return true;
}

bool PrintSheets(const report::Document& doc, int copies)
{
    report::PageOutput* out = report::installedPageOutput();
    if (!out) {
        prompts::warning(QStringLiteral("Não foi possível imprimir o documento: nenhuma impressora está disponível neste programa."));
        return false;
    }
    const QString printer = out->choosePrinter();
    try {
        out->print(doc, printer, std::max(1, copies));
    } catch (const std::exception& e) {
        ReportFailure(e);
        return false;
    }
    return true;
}

void ReportFailure(const std::exception& e)
{
    // The reason is read as UTF-8, so exception texts with accents must be in that encoding.
    prompts::warning(QStringLiteral("Não foi possível imprimir o documento: ") + QString::fromUtf8(e.what()));
}

}  // namespace docoutput

/*
 * Plugs this edition's stock listing and price tables into the shared report dialogs. The two Use
 * functions at the end prepare a dialog and install a handler on it; the handlers lead to stockOk
 * and gradeTable. Both of these check the date where one is asked for, read the rows under a wait
 * notice, stop with a message if there are none, and then send the rows to a text listing, a
 * spreadsheet or a print preview.
 */
#include "clothing/ui/VestraneReports.h"

#include "backoffice/reports/lists/ui/ListDialogs.h"
#include "backoffice/general/SheetExport.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/stock/ui/FormParts.h"
#include "backoffice/stock/ui/StockToolWindows.h"
#include "clothing/GradeReports.h"
#include "core/Prompt.h"
#include "core/RowSet.h"
#include "core/TNucleo.h"
#include "core/TdmDataAccess.h"
#include "core/Tparametro.h"
#include "report/ui/ReportPrinter.h"
#include "textprint/TextPrinter.h"
#include "textprint/documents/ListTextReports.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QUrl>

#include <exception>

using namespace Qt::StringLiterals;

namespace vestrane {

namespace {

// The callers read the answer as success: on false they go no further with the rows or the file.
template <typename F>
bool guarded(F&& f)
{
    return stockui::savedOrShown(std::forward<F>(f));
}

void textListing(TNucleo& nucleo, const QList<QSqlRecord>& rows, const QString& title)
{
    // The folder of the report file is created before printing; mkpath also succeeds when it
    // already exists.
    QDir().mkpath(QFileInfo(textprint::DocumentPath(textprint::Folder::Temp, textdocs::StockReportFile)).absolutePath());
    RowSet set{rows, 0};
    textdocs::ListTextReports(nucleo).PrintApparelStockReport(set, title);
}

void sheet(const QString& name, const QStringList& headings, const QList<QSqlRecord>& rows)
{
    const QString file = stockui::tempFile(name);
    // The file is opened in the desktop's program only once it has been written.
    if (guarded([&] {
            sheets::WriteSheet(file, headings, sheets::AllFields(rows, {u"ATUAL"_s, u"PRCCOM"_s, u"PRCVEN"_s, u"MINIMO"_s, u"MAXIMO"_s}), rows);
        }))
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void stockOk(TfrmdlgRelEstoque& d, TNucleo& nucleo)
{
    const stocklisting::Options o = d.options();
    // Checked before the print type is asked and before any query, so a bad date costs the user
    // one warning and returns to its box.
    if (o.byDate) {
        const QString problem = stocklisting::CheckDate(d.edtData->text(), QDate::currentDate());
        if (!problem.isEmpty()) {
            prompts::warning(problem);
            d.edtData->setFocus();
            return;
        }
    }
    // Without a function to ask with, the preview is taken. The rows are read before the kind is
    // looked at, and a number other than 1, 2 or 3 prints nothing.
    const int kind = d.askPrintType ? d.askPrintType() : 3;
    const stocklisting::Selection s = gradereports::Select(o, QDate::currentDate());
    // Empty stands for no particular store. A ticked box with no store selected gives the same,
    // because currentData is then invalid and its text empty.
    const QString company = d.cbPorLoja->isChecked() ? d.cbLojas->currentData().toString() : QString();
    const stocklisting::Filters f{d.txtLinha->text(), d.txtRef->text(), d.txtDepto->text(), d.txtGrupo->text(), d.txtMarca->text(),
                                  d.txtForn->text(), company};
    QList<QSqlRecord> rows;
    {
        // The inner block takes the notice down before a message or the preview appears.
        prompts::WaitNotice wait(u"Aguarde..."_s);
        if (!guarded([&] { rows = gradereports::Open(nucleo, f, s); }))
            return;
    }
    if (rows.isEmpty()) {
        prompts::info(stocklisting::NothingFound);
        return;
    }
    if (kind == 1) {
        guarded([&] { textListing(nucleo, rows, s.title); });
    } else if (kind == 2) {
        sheet(u"ESTOQ.XLSX"_s, {s.title}, rows);
    } else if (kind == 3) {
        gradereports::Layout l;
        l.kind = d.mode();
        l.minimum = o.minimum;
        l.maximum = o.maximum;
        l.markupDecimal = nucleo.parametro().GetWJXVendaMarkupDecimal();
        l.title = s.title;
        l.company = gradereports::CompanyLine(company, company.isEmpty() ? QString() : TdmDataAccess::instance()->GetCompanyName(1, company));
        l.printed = QDateTime::currentDateTime();
        static const char* const forms[] = {"TfrmRelEstoqueVestrane", "TfrmRelEstoqueVestrane2", "TfrmRelConfereGrade"};
        // The clamp keeps the index inside the three names whatever mode returns. Mode 2 gives
        // TfrmRelEstoqueVestrane2, and with a minimum or maximum asked for
        // TfrmRelEstoqueVestrane2MinMax; mode 3 has no such variant.
        QString name = QString::fromLatin1(forms[std::clamp(l.kind, 1, 3) - 1]);
        if (l.kind != 3 && (l.minimum || l.maximum))
            name += u"MinMax"_s;
        // the printer asked for first, the preview on it
        pickers::PreviewOnChosenPrinter(gradereports::StockDocument(rows, l), name, &d);
    }
}

// model 3: one line per model from the stock routine
void gradeTable(TfrmdlgRelTabelaPrecos& d, TNucleo& nucleo)
{
    Tparametro& p = nucleo.parametro();
    gradereports::GradeTableFilters f;
    f.line = d.txtLinha->text();
    f.reference = d.txtRef->text();
    f.department = d.txtDepto->text();
    f.sector = d.txtGrupo->text();
    f.brand = d.txtMarca->text();
    f.supplier = d.txtForn->text();
    f.leadingOnly = p.GetGeralPesquisarProdutoDescricaoInicial();
    // Takes the third and fourth characters of the store's data, so 0012 would give 12. With the
    // box unticked or no store selected, f.store keeps its default.
    if (d.cbLoja->isChecked() && d.cbLojas->currentIndex() >= 0)
        f.store = d.cbLojas->currentData().toString().mid(2, 2);
    QString title = u"TABELA GERAL DE PRECOS"_s;
    if (d.cbAlterados->isChecked()) {
        const QDate since = QDate::fromString(d.txtDI->text().trimmed(), u"dd/MM/yyyy"_s);
        // A date the calendar lacks, such as 31/02, is refused as well as badly formed text.
        // f.since is set only with the box ticked and a valid date.
        if (!since.isValid()) {
            prompts::error(u"Data Inválida"_s, d.windowTitle());
            d.txtDI->setFocus();
            return;
        }
        f.since = since;
        title = u"TABELA PREÇOS REAJUSTADOS - A PARTIR DE "_s + since.toString(u"dd/MM/yyyy"_s);
    }
    QList<QSqlRecord> rows;
    {
        prompts::WaitNotice wait(u"Aguarde..."_s);
        if (!guarded([&] { rows = gradereports::GradeTableRows(nucleo, f); }))
            return;
    }
    if (rows.isEmpty()) {
        prompts::info(stocklisting::NothingFound, d.windowTitle());
        return;
    }
    // Button 0 is the text listing and 2 the sheet; any other answer, including the -1 of a group
    // with nothing checked, goes to the preview.
    const int mode = d.rgPrint->checkedId();
    if (mode == 0) {
        guarded([&] { textListing(nucleo, rows, title); });
    } else if (mode == 2) {
        sheet(u"PRODUTOS.XLSX"_s, {title, p.GetCompanyRazsoc()}, rows);
    } else {
        // One extra column at most: with both boxes ticked, wholesale wins. cbPrecoCusto is tested
        // for null because it exists only once something has created it.
        const gradereports::Extra extra = d.cbPrecoAtacado->isChecked()                      ? gradereports::Extra::Wholesale
                                          : d.cbPrecoCusto && d.cbPrecoCusto->isChecked() ? gradereports::Extra::Cost
                                                                                          : gradereports::Extra::None;
        // the printer asked for first, the preview on it
        pickers::PreviewOnChosenPrinter(gradereports::GradeTableDocument(rows, title, p.GetCompanyRazsoc(), extra, QDateTime::currentDateTime()),
                                        u"TfrmrelTabelaPrecosVestrane"_s, &d);
    }
}

} // namespace

void UseEditionStockListing(TfrmdlgRelEstoque& dialog, TNucleo& nucleo)
{
    // The dialog starts with no store chosen, which stockOk treats as an empty company.
    dialog.cbPorLoja->setChecked(false);
    dialog.cbLojas->setCurrentIndex(-1);
    // The handler holds references and runs later, so nucleo must live as long as the dialog that
    // keeps it.
    dialog.okHandler = [&dialog, &nucleo] { stockOk(dialog, nucleo); };
}

void UseEditionPriceTables(TfrmdlgRelTabelaPrecos& dialog, TNucleo& nucleo)
{
    // the edition's options: the sale price always prints, wholesale and
    // cost are extra columns
    if (!dialog.cbPrecoCusto) {
        // Done once per dialog: a second call finds cbPrecoCusto set and skips this block, so no
        // second box is added.
        auto* options = dialog.cbPrecoAtacado->parentWidget();
        // Unticked before it is hidden, since the user could no longer clear a tick left on it.
        dialog.cbAtacadoVarejo->setChecked(false);
        dialog.cbAtacadoVarejo->hide();
        dialog.cbPrecoAtacado->setText(u"COM PREÇO DE ATACADO"_s);
        dialog.cbPrecoCusto = new QCheckBox(u"COM PREÇO DE CUSTO"_s, options);
        dialog.cbPrecoCusto->setObjectName(u"cbPrecoCusto"_s);
        // replaceWidget swaps the layout item, not the widget: the old box remains a hidden child
        // of the dialog, and its pointer stays valid.
        if (auto* grid = qobject_cast<QGridLayout*>(options->layout()))
            delete grid->replaceWidget(dialog.cbAtacadoVarejo, dialog.cbPrecoCusto);  // the item given back is ours
    }
    dialog.byModel = true;
    // the plan layout's columns by their own stored prices; the multiple
    // prices titled by the sale plans
    dialog.storedPriceLevels = true;
    // True means the choice has been dealt with here; false lets the shared dialog carry on with
    // model, which is passed by reference and may have been renumbered. Choice 4 thus continues as
    // 3 in the shared code and does not reach gradeTable, because the switch runs once on the
    // original number.
    dialog.editionModel = [&dialog, &nucleo](int& model) {
        switch (model) {
        case 0:
        case 1:
        case 2: return false;
        case 3: gradeTable(dialog, nucleo); return true;
        case 4: model = 3; return false;   // the shared prices by unit
        case 5: model = 4; return false;   // the multiple prices, the edition's way
        default: return true;              // nothing printed
        }
    };
}

} // namespace vestrane

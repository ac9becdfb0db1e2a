#include "backoffice/purchasing/ui/PurchaseNotePrints.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/registers/TdtmEmpresa.h"
#include "backoffice/sales/documents/RollDocuments.h"
#include "backoffice/sales/Tdmpedidos.h"
#include "backoffice/general/SheetExport.h"
#include "core/AppPaths.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/ui/InputBoxes.h"
#include "report/ui/ReportPrinter.h"
#include "core/ui/ScreenFit.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QUrl>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

Money money(const QVariant& v) { return v.isNull() ? Money() : Money::fromDb(v); }

} // namespace

void purchaseui::PreviewMaximised(QWidget* parent, const report::Document& doc, const QString& name)
{
    QString printer;
    pickers::SelectPrinter(parent, &printer);
    reportui::ReportPreview view(doc, parent);
    view.setObjectName(name);
    view.setPrinterName(printer);
    screenfit::placeMaximized(&view);
    pickers::shower()(view);
}

void purchaseui::PrintNote(QWidget* parent, TNucleo& nucleo, PurchasePrint variant, const TdtmProduto::DocKey& key)
{
    TdtmProduto products(nucleo);
    const bool summary = variant == PurchasePrint::Summary;
    products.OpenNoteForPrint(summary ? u"R"_s : u"D"_s, key);
    // the summarised note goes to the sheet at once; the others ask the
    // print type (the clothing edition's cancel still opens the layout)
    const int kind = summary ? 3 : (pickers::ShowPrintSetup(nucleo, parent), PrintChoice::instance().kind);
    if (kind == PrintChoice::Cancelled && !purchase::ClothingEdition())
        return;
    if (kind == 2 && purchase::ClothingEdition()) {
        NoteSheet(parent, products.qrNota(), key.number);
        return;
    }
    if (variant == PurchasePrint::Department) {
        purchaseprint::DepartmentNoteLayout layout;
        PreviewMaximised(parent, layout.Build(products.qrNota(), key.number, QDateTime::currentDateTime()), u"TFrmRelNotaCompraComDepartamento"_s);
        return;
    }
    const bool grainLayout = nucleo.parametro().GetWJXModeloRelatorioCompra() == 1;
    const bool grainRegister = nucleo.parametro().GetGeralProdutoTipoCadastro() == 2;
    if (kind == 1) {
        // the 40-column roll; the grain dealers' layout has none
        if (!grainLayout)
            RollDocuments(nucleo).PrintPurchaseNote40(variant == PurchasePrint::Sale ? 1 : 0, key.store, key.number, key.date, key.kind, 40);
        return;
    }
    if (!grainLayout) {
        purchaseprint::NoteLayout layout;
        layout.showCost = variant != PurchasePrint::Sale;
        layout.showSale = variant != PurchasePrint::Cost;
        layout.weights = grainRegister;
        PreviewMaximised(parent, layout.Build(products.qrNota(), key.number, QDateTime::currentDateTime()), u"TFrmRelNotaCompra"_s);
        return;
    }
    purchaseprint::GrainNoteLayout layout;
    layout.showCost = variant != PurchasePrint::Sale;
    layout.showSale = variant != PurchasePrint::Cost;
    layout.grainRegister = grainRegister;
    TdtmEmpresa companies(nucleo);
    if (companies.OpenCompanies(key.store) > 0) {
        const QSqlRecord& c = companies.qrEmpresaLogo().rows.first();
        layout.company = {c.value(u"RAZSOC"_s).toString(),
                          u"CNPJ: "_s + TNucleo::FormatCnpj(c.value(u"CODCGC"_s).toString()) + u" IE: "_s + c.value(u"INSEST"_s).toString()
                              + u" IM: "_s + c.value(u"IM"_s).toString(),
                          c.value(u"ENDCOM"_s).toString() + u" "_s + c.value(u"Numero"_s).toString() + u" "_s + c.value(u"BAIRRO"_s).toString(),
                          inputboxes::formatPhone(c.value(u"FONE01"_s).toString()) + u" Email:"_s + c.value(u"EMAIL"_s).toString()};
    }
    // the receipt's picture, then the company's own when it has one; a
    // picture that does not load leaves the logo as it was
    if (QImage picture(nucleo.parametro().GetGeralImagemRecibo()); !picture.isNull()) {
        layout.logo = picture;
        layout.logoWidthUnits = 716;
    }
    if (QImage picture(companies.GetCompanyPhotoPath(key.store)); !picture.isNull()) {
        layout.logo = picture;
        layout.logoWidthUnits = 245;
    }
    Tdmpedidos orders(nucleo);
    orders.OpenNotePayments(key.number, key.store, key.date);
    for (int i = 0; i < orders.qrPagNota().count(); ++i) {
        const QSqlRecord& p = orders.qrPagNota().rows.at(i);
        const QString line = p.value(u"CODOPE"_s).toString() + u" - "_s + p.value(u"Descri"_s).toString() + u"  "_s
            + (money(p.value(u"VLRPAG"_s)) - money(p.value(u"TROCO"_s))).format(u"R$ ###,###,##0.00");
        (i % 2 == 0 ? layout.payments1 : layout.payments2) << line;
    }
    PreviewMaximised(parent, layout.Build(products.qrNota(), key.number, QDateTime::currentDateTime()), u"TfrmRelCompraCerealista"_s);
}

purchaseui::NoteSheetHooks& purchaseui::NoteSheetHooks::instance()
{
    static NoteSheetHooks hooks{[](QWidget* parent) { return QFileDialog::getExistingDirectory(parent, u"Selecione a pasta"_s, apppaths::programFolder()); },
                                [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }};
    return hooks;
}

QString purchaseui::NoteSheet(QWidget* parent, const QList<QSqlRecord>& rows, const QString& number)
{
    NoteSheetHooks& hooks = NoteSheetHooks::instance();
    const QString folder = hooks.chooseFolder ? hooks.chooseFolder(parent) : QString();
    if (folder.isEmpty())
        return {};
    const QString title = u"NOTA DE COMPRA - "_s + number;
    QString name = title;
    name.replace(u'/', u'_').replace(u'\\', u'_');
    const QString path = QDir(folder).filePath(name + u".xlsx"_s);
    static const QStringList moneyFields{u"ITENS"_s,  u"Qtdped"_s,   u"Prcped"_s,  u"PRCVEN"_s,   u"MARGEM"_s,   u"Prccus"_s,
                                         u"PrecoTotal"_s, u"Quanti"_s, u"Vlrtab"_s, u"VFrete"_s,  u"Descon"_s,   u"Vlrnfi"_s,
                                         u"bcicms"_s, u"vicms"_s,    u"vseguro"_s, u"out_desp"_s, u"vtipi"_s,    u"bcicmssub"_s,
                                         u"vicmssub"_s, u"PesoLiquido"_s, u"PesoBruto"_s};
    QStringList money = moneyFields;
    for (int i = 1; i <= 12; ++i)
        money << u"VVENC%1"_s.arg(i);
    try {
        sheets::WriteSheet(path, {title}, sheets::AllFields(rows, money), rows);
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
        return {};
    }
    if (hooks.open)
        hooks.open(path);
    return path;
}


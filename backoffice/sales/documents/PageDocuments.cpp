/*
 * Builds the back office's printable sales documents (general sale or quote sheets, lots, parts,
 * exchange, receipts, instalment booklets, contracts) and sends them to the sheet preview. Most
 * methods follow one path: load parses the date and status and fetches the document, the payment
 * or instalment queries run with the stored m_date, a sheetdocs function builds a Layout from the
 * rows, the labels are filled by name, and preview renders it. The date, the status and the row
 * sets of m_venda, m_pedidos and m_empresa are shared between calls, so load must come before the
 * queries that use m_date. The contract and the agreement invoice take their input from parameters
 * instead of load.
 */
#include "backoffice/sales/documents/PageDocuments.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/sales/documents/DocumentOutput.h"
#include "backoffice/sales/documents/PageLayouts.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TextRoutines.h"
#include "core/Tparametro.h"

#include <QCoreApplication>

using report::Element;
using report::Layout;
using rolldocs::RowSetData;

namespace {

// Turns a database NULL into an empty string and trims the rest, so callers can test isEmpty() and
// join fields without handling NULL or padding themselves.
QString str(const RowSet& rows, const QString& field)
{
    const QVariant v = rows.value(field);
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A name the layout doesn't have is skipped silently. The same label can therefore be set for
// different sheets, but a misspelt name shows up only as text that didn't change.
void setText(Layout& l, const QString& name, const QString& text)
{
    if (Element* e = l.find(name))
        e->text = text;
}

// Both halves of a booklet.
void setBothHalves(Layout& l, const QString& name, const QString& text)
{
    // Matches the exact name and the name with a 2 after it: lblCnpj fills both lblCnpj and
    // lblCnpj2. The loop covers the detail band alone, so labels in other bands aren't reached.
    for (Element& e : l.detail.elements)
        if (e.name == name || e.name == name + QLatin1Char('2'))
            e.text = text;
}

} // namespace

PageDocuments::PageDocuments(TNucleo& nucleo)
    : m_nucleo(nucleo), m_venda(nucleo), m_pedidos(nucleo), m_empresa(nucleo), m_produto(nucleo)
{
}

// Fetches the document into m_venda and leaves the parsed date and status in m_date and m_status
// for the queries that follow. It returns true when at least one row was loaded. The date must be
// in the application's short date format; otherwise std::invalid_argument is thrown before either
// member changes, and the caller's preview stops there.
bool PageDocuments::load(const QString& number, const QString& store, const QString& dateText, const QString& statusText)
{
    const QDate day = QDate::fromString(dateText.trimmed(), nucleo::ShortDateFormat());
    if (!day.isValid())
        throw std::invalid_argument(("Data inválida: " + dateText).toStdString());
    // The date is kept as midnight at the start of the day, the form in which it is passed on to
    // the queries.
    m_date = day.startOfDay();
    // toInt gives 0 for empty or non-numeric text, so a bad status raises no error, unlike a bad
    // date.
    m_status = statusText.trimmed().toInt();
    return m_venda.LoadDocumentForPrinting(store, number, m_date, m_status) > 0;
}

// Only the title CAUTELA, compared exactly and with case, brings up the question; for any other
// title the prices stay without asking. A false result means the caller has to call HidePrices on
// the layout before previewing it.
bool PageDocuments::askPrices(const QString& title)
{
    if (title != QLatin1String("CAUTELA"))
        return true;
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::YesNo;
    p.caption = QCoreApplication::applicationName();
    p.text = QStringLiteral("EMITIR COM PREÇOS ?");
    return prompts::ask(p).accepted();
}

// Picks the caption printed beside the document number. The comparison is exact, so a title in
// lower case or with extra spaces gets the caller's fallback text.
QString PageDocuments::documentLabel(const QString& title, const QString& otherwise) const
{
    if (title == QLatin1String("CAUTELA"))
        return QStringLiteral("CAUTELA:");
    if (title == QLatin1String("VENDA"))
        return QStringLiteral("VENDA:");
    // This literal isn't a QLatin1String like the two above because of the Ç: in UTF-8 it takes
    // two bytes, which Latin-1 would read as two characters, and the comparison would fail.
    if (title == QStringLiteral("ORÇAMENTO"))
        return QStringLiteral("ORÇAMENTO:");
    return otherwise;
}

// Formats the rows m_pedidos holds at the moment of the call, one line per payment, in row order.
// OpenNotePayments has to run for the same document first, or the lines belong to whatever was
// opened before. No rows give an empty list.
QStringList PageDocuments::paymentLines()
{
    QStringList lines;
    for (const QSqlRecord& r : m_pedidos.qrPagNota().rows)
        lines << sheetdocs::PaymentLine(r);
    return lines;
}

// The counterpart of paymentLines for the instalments; it depends on an earlier
// OpenSaleInstalments for the same document.
QStringList PageDocuments::dueDateLines()
{
    QStringList lines;
    for (const QSqlRecord& r : m_pedidos.qrVencimentosVenda().rows)
        lines << sheetdocs::DueDateLine(r);
    return lines;
}

// Puts the configured logo on the sheet. A missing logo never stops the document: a blank file
// name is passed over in silence, and a file that can't be read gives a message and then a sheet
// without it. As it may open a box, callers close their wait notice first.
void PageDocuments::logoOrWarning(Layout& l, const QString& fileName)
{
    if (fileName.trimmed().isEmpty())
        return;
    const QImage logo = sheetdocs::LoadLogo(fileName);
    if (logo.isNull()) {
        // an information box, and the document prints without its logo
        prompts::info(QStringLiteral("Ocorreu algum Tipo de Erro ao Tentar Carregar Wallpaper: \r\n") + QStringLiteral("o arquivo ") + fileName
                      + QStringLiteral(" não pôde ser lido") + QStringLiteral("\r\nTente Novamente!!!"));
        return;
    }
    sheetdocs::SetLogo(l, logo, 45);
}

// The common last step of the sheets built here. The layout is rendered at this point, so labels,
// bands, hidden prices and dropped columns must be settled before the call.
void PageDocuments::preview(Layout& layout, int copies)
{
    docoutput::PreviewSheets(layout.render(), copies);
}

// ---------------------------------------------------------------- the general document

void PageDocuments::PreviewA4Document(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                      const QString& statusText, int copies)
{
    // The fullest of the sheets: company header, customer, delivery, payments and due dates.
    // Optional bands are switched on according to the document's fields and the parameters, and
    // the price question comes once the slow loading is over.
    Tparametro& p = m_nucleo.parametro();
    prompts::WaitNotice wait;
    load(number, store, dateText, statusText);
    // Must follow load, which sets m_date. The rows opened here are read much further down, where
    // the due dates band is decided.
    m_pedidos.OpenSaleInstalments(number, store, m_date);
    const RowSet& doc = m_venda.qrNotaFatura();
    const RowSetData invoice(doc);
    Layout l = sheetdocs::GeneralA4(invoice);
    // The signature and date labels are shown for every title. The names must exist in the
    // GeneralA4 layout, because the result of find is used directly here, unlike in setText.
    for (const char* name : {"lblAssinaturaLinha", "lblAssinatura", "lblDataLinha", "lblData"})
        l.find(QString::fromLatin1(name))->visible = true;
    // the company of the document's store
    m_empresa.OpenCompanies(store);
    // A reference to the row set OpenCompanies has just filled, so it describes the store that
    // issued the document and not the one of this workstation.
    const RowSet& company = m_empresa.qrEmpresaLogo();
    setText(l, QStringLiteral("lblRazsoc"), str(company, QStringLiteral("RAZSOC")));
    setText(l, QStringLiteral("lblCnpj"), QStringLiteral("CNPJ:") + TNucleo::FormatCnpj(str(company, QStringLiteral("CODCGC"))) + QStringLiteral(" IE:")
                                               + str(company, QStringLiteral("INSEST")) + QStringLiteral(" IM:") + str(company, QStringLiteral("IM")));
    setText(l, QStringLiteral("lblEndereco"), str(company, QStringLiteral("ENDCOM")) + QLatin1Char(' ') + str(company, QStringLiteral("Numero"))
                                                   + QLatin1Char(' ') + str(company, QStringLiteral("BAIRRO")));
    setText(l, QStringLiteral("lblContato"),
            TNucleo::FormatPhone11(str(company, QStringLiteral("FONE01"))) + QStringLiteral(" Email:") + str(company, QStringLiteral("EMAIL")));
    // the logo of the receipts, replaced by the store's photo when it has one
    QImage logo = sheetdocs::LoadLogo(p.GetGeralImagemRecibo());
    // The photo takes precedence only if it really loads; an absent or unreadable one leaves the
    // receipt logo in place. No message is raised here for either image, in contrast to
    // logoOrWarning.
    const QImage photo = sheetdocs::LoadLogo(m_empresa.GetCompanyPhotoPath(store));
    if (!photo.isNull())
        logo = photo;
    sheetdocs::SetLogo(l, logo, 45);
    const QString document = str(doc, QStringLiteral("Doc"));
    // The caption is chosen by the length of the stored text: 11 characters, the digits of a CPF,
    // give CPF:, and 14, those of a CNPJ, give CNPJ:. An empty field gives the neutral DOC.:
    // caption. Punctuation would count towards the length.
    setText(l, QStringLiteral("lblDocTipo"), document.isEmpty() ? QStringLiteral("DOC.:") : document.size() < 12 ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:"));
    if (p.GetGeralProdutoTipoCadastro() == 2) {
        l.findBand(QStringLiteral("pesos"))->enabled = true;
        setText(l, QStringLiteral("lblObservacoes"), QStringLiteral("RPD:"));
    }
    // Closed by hand at this point because askPrices may open a question that needs the user's
    // answer.
    wait.close();
    if (!askPrices(title))
        sheetdocs::HidePrices(l);
    setText(l, QStringLiteral("lblTipoNota"), documentLabel(title, QStringLiteral("Orçamento:")));
    // Fills the rows that paymentLines reads below, so it can't be moved after the Alternate call.
    m_pedidos.OpenNotePayments(number, store, m_date);
    // The customer, remarks and delivery bands are each enabled only if their field has text,
    // which keeps empty frames off the sheet. A field holding only spaces counts as empty, since
    // str trims it.
    if (!str(doc, QStringLiteral("Codcli")).isEmpty())
        l.findBand(QStringLiteral("cliente"))->enabled = true;
    if (!str(doc, QStringLiteral("InfAdicional1")).isEmpty())
        l.findBand(QStringLiteral("observacoes"))->enabled = true;
    // Two conditions have to hold: the document has a delivery address and the parameter allows
    // delivery data on the sheet. With either one missing, the charge below is not printed either,
    // even if it has a value.
    if (!str(doc, QStringLiteral("EndEntrega")).isEmpty() && p.GetPrevendaComDadosEntrega()) {
        l.findBand(QStringLiteral("entrega"))->enabled = true;
        const Money fee = Money::fromDb(doc.value(QStringLiteral("txEntrega")));
        const Money freight = Money::fromDb(doc.value(QStringLiteral("VFrete")));
        // One caption and one value element serve both kinds of charge, so at most one of them is
        // printed.
        Element* caption = l.find(QStringLiteral("lblTaxa"));
        Element* value = l.find(QStringLiteral("fldTaxa"));
        // the freight wins when both are set
        if (freight.isPositive() || fee.isPositive()) {
            // With a freight of 30.00 and a fee of 10.00 the sheet shows VALOR FRETE: and 30.00;
            // with no freight it shows TX ENTREGA: and 10.00. The two amounts are never added
            // together. If neither is positive, this block is skipped and the pair keeps the
            // visibility the layout gave it.
            caption->text = freight.isPositive() ? QStringLiteral("VALOR FRETE: ") : QStringLiteral("TX ENTREGA: ");
            value->text = report::formatMask(freight.isPositive() ? freight : fee, u"###,###,##0.00");
            caption->visible = value->visible = true;
        }
    }
    // Alternate turns the list into two texts, one for each of the side by side payment fields.
    const auto [pay1, pay2] = sheetdocs::Alternate(paymentLines());
    setText(l, QStringLiteral("mmPag1"), pay1);
    setText(l, QStringLiteral("mmPag2"), pay2);
    // Uses the instalments opened right after load. A sale without any, such as one paid in full
    // at once, gets no due dates band.
    if (m_pedidos.qrVencimentosVenda().count() > 0) {
        l.findBand(QStringLiteral("vencimentos"))->enabled = true;
        const auto [due1, due2] = sheetdocs::Alternate(dueDateLines());
        setText(l, QStringLiteral("mmVenc1"), due1);
        setText(l, QStringLiteral("mmVenc2"), due2);
    }
    // the brand and the reference left out by the parameters
    if (p.GetCheckoutModeloRelatorioVenda() == 6)
        sheetdocs::DropColumns(l, {QStringLiteral("Marca"), QStringLiteral("Ref")}, QStringLiteral("Descricao"));
    else if (p.GetGeralIncluirMarcaDescVenda())
        sheetdocs::DropColumns(l, {QStringLiteral("Marca")}, QStringLiteral("Descricao"));
    preview(l, copies);
}

// The sheet that also lists lots. In contrast to the general document, its company header comes
// from the workstation's parameters, it has no due dates, and its heading depends on the title.
void PageDocuments::PreviewA4DocumentWithLots(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                              const QString& statusText, int copies)
{
    Tparametro& p = m_nucleo.parametro();
    prompts::WaitNotice wait;
    load(number, store, dateText, statusText);
    const RowSetData invoice(m_venda.qrNotaFatura());
    Layout l = sheetdocs::LotsA4(invoice);
    wait.close();
    // Only this branch shows signature lines and asks about prices. A title that matches none of
    // the three branches leaves the heading as the layout defined it.
    if (title == QLatin1String("CAUTELA")) {
        setText(l, QStringLiteral("lblTitulo"), QStringLiteral("CAUTELA DE PRODUTOS"));
        // The signature elements are numbered from 1 to 3, a line and a caption for each. All six
        // must be in the layout, as find's result is used without a test.
        for (int i = 1; i <= 3; ++i) {
            l.find(QStringLiteral("lblLinhaAssina%1").arg(i))->visible = true;
            l.find(QStringLiteral("lblAssina%1").arg(i))->visible = true;
        }
        if (!askPrices(title))
            sheetdocs::HidePrices(l);
    } else if (title == QLatin1String("VENDA")) {
        setText(l, QStringLiteral("lblTitulo"), QStringLiteral("NOTA DE VENDA"));
    } else if (title == QStringLiteral("ORÇAMENTO")) {
        setText(l, QStringLiteral("lblTitulo"), QStringLiteral("ORÇAMENTO DE PRODUTOS"));
    }
    m_pedidos.OpenNotePayments(number, store, m_date);
    // The payments go into a single field here, one per line, so Alternate isn't needed.
    setText(l, QStringLiteral("mmPag1"), paymentLines().join(QLatin1Char('\n')));
    // the company of the workstation's store
    setText(l, QStringLiteral("lblRazsoc"), p.GetCompanyRazsoc());
    setText(l, QStringLiteral("lblEndereco"), QStringLiteral("End.: ") + p.GetCompanyEndcom() + QStringLiteral(", ") + p.GetCompanyNumero()
                                                   + QStringLiteral(" - ") + p.GetCompanyBairro() + QStringLiteral(" Fone(s): ")
                                                   + p.GetCompanyFone01());
    setText(l, QStringLiteral("lblCnpj"), QStringLiteral("CNPJ: ") + p.GetCompanyCodcgc() + QStringLiteral(" INSC.EST.: ") + p.GetCompanyInsEst()
                                               + QStringLiteral(" INSC.MUN.: ") + p.GetCompanyIM());
    // The title is printed as received, without the colon and the fallback that documentLabel
    // would supply.
    setText(l, QStringLiteral("lblTipoNota"), title);
    // The lots text is drawn from the same rows as the item list, so the two agree.
    setText(l, QStringLiteral("lblLotes"), sheetdocs::LotsText(invoice));
    preview(l, copies);
}

// A quote whose items also show where each product is kept in stock. The title decides the
// caption, and CAUTELA adds the signature band and the price question.
void PageDocuments::PreviewPartsQuote(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                      const QString& statusText, int copies)
{
    prompts::WaitNotice wait;
    load(number, store, dateText, statusText);
    const RowSetData invoice(m_venda.qrNotaFatura());
    // The layout calls this to get the stock location of a row, by store and product code, both
    // trimmed. The lambda captures this, so the layout must not outlive the page object; here it
    // is a local and ends with the method.
    Layout l = sheetdocs::PartsQuoteA4(invoice, [this](const report::Row& r) {
        return m_produto.GetStockLocation(r.text(QStringLiteral("Codloj")).trimmed(), r.text(QStringLiteral("Codprd")).trimmed());
    });
    wait.close();
    if (title == QLatin1String("CAUTELA")) {
        l.findBand(QStringLiteral("assinatura"))->enabled = true;
        if (!askPrices(title))
            sheetdocs::HidePrices(l);
    }
    setText(l, QStringLiteral("lblTipoNota"), documentLabel(title, QStringLiteral("Orçamento:")));
    // Depends on the m_date stored by load, and has to come before paymentLines on the next line.
    m_pedidos.OpenNotePayments(number, store, m_date);
    const auto [pay1, pay2] = sheetdocs::Alternate(paymentLines());
    setText(l, QStringLiteral("mmPag1"), pay1);
    setText(l, QStringLiteral("mmPag2"), pay2);
    // Left until after wait.close() because an unreadable logo opens a message box.
    logoOrWarning(l, m_nucleo.parametro().GetGeralImagemRecibo());
    preview(l, copies);
}

// Prints only the items added to a sale after a given item number, for instance when earlier ones
// are already on paper. The caption is fixed as VENDA:, a single copy is made, and neither
// payments nor the price question are involved.
void PageDocuments::PreviewAddedItems(const QString& number, const QString& store, const QString& dateText, const QString& statusText,
                                      int afterItem)
{
    prompts::WaitNotice wait;
    load(number, store, dateText, statusText);
    RowSet added;
    // The limit is exclusive: with items 1 to 5 and afterItem 3, items 4 and 5 are printed. The
    // selected records are copied into a separate set in their original order, so m_venda's own
    // rows stay whole. If nothing qualifies, the layout is built on an empty set.
    for (const QSqlRecord& r : m_venda.qrNotaFatura().rows)
        if (itemnumber::fromDb(r.value(QStringLiteral("Itens"))) > afterItem)
            added.rows << r;
    const RowSetData items(added);
    Layout l = sheetdocs::AddedItemsA4(items, [this](const report::Row& r) {
        return m_produto.GetStockLocation(r.text(QStringLiteral("Codloj")).trimmed(), r.text(QStringLiteral("Codprd")).trimmed());
    });
    wait.close();
    setText(l, QStringLiteral("lblTipoNota"), QStringLiteral("VENDA:"));
    logoOrWarning(l, m_nucleo.parametro().GetGeralImagemRecibo());
    preview(l, 1);
}

// The first parameter, the title, is unnamed because this document doesn't vary with it; the
// signature stays in line with the other sheets that take a title. The exporter's block comes from
// the workstation's parameters and not from the document's store.
void PageDocuments::PreviewCommercialInvoice(const QString&, const QString& number, const QString& store, const QString& dateText,
                                             const QString& statusText, int copies)
{
    Tparametro& p = m_nucleo.parametro();
    prompts::WaitNotice wait;
    load(number, store, dateText, statusText);
    const RowSetData invoice(m_venda.qrNotaFatura());
    Layout l = sheetdocs::CommercialInvoiceA4(invoice);
    // Read once because it is needed twice: a city is looked up by state and city code together,
    // and the abbreviation after the city comes from the same state.
    const QString state = p.GetCompanyIdEstado();
    setText(l, QStringLiteral("lblExpNome"), p.GetCompanyRazsoc());
    setText(l, QStringLiteral("lblExpEndereco"), p.GetCompanyEndcom() + QLatin1Char(',') + p.GetCompanyNumero());
    setText(l, QStringLiteral("lblExpCidade"), m_nucleo.GetCityName(state, p.GetCompanyIDCidade()) + QLatin1Char('-')
                                                    + m_nucleo.GetStateAbbreviation(state) + QStringLiteral(" CEP:") + p.GetCompanyCodCep()
                                                    + QLatin1Char(' ') + m_nucleo.GetCountryName(p.GetCompanyIdPais()));
    setText(l, QStringLiteral("lblExpFone"), p.GetCompanyFone01());
    wait.close();
    // This sheet takes the image configured for quotes, where the others that call logoOrWarning
    // take the receipt image.
    logoOrWarning(l, p.GetGeralImagemOrcamento());
    preview(l, copies);
}

void PageDocuments::PreviewButcherQuote(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                        const QString& statusText, int copies)
{
    prompts::WaitNotice wait;
    // Still needed although the document is opened again just below: it validates the date and
    // sets the m_date and m_status that the second call passes on. The layout reads the rows only
    // after both calls.
    load(number, store, dateText, statusText);
    // the pieces of a product together, whatever the item order
    m_venda.OpenInvoiceDocument(store, number, m_date, m_status, true);
    // Both payment queries run before the layout is built, as the two text fields below are filled
    // from their rows.
    m_pedidos.OpenSaleInstalments(number, store, m_date);
    m_pedidos.OpenNotePayments(number, store, m_date);
    const RowSetData invoice(m_venda.qrNotaFatura());
    Layout l = sheetdocs::ButcherQuoteLetter(invoice);
    // Payments and due dates each get one field with a line per row. No rows simply leave the
    // field empty, as there is no band to switch on.
    setText(l, QStringLiteral("mmPag"), paymentLines().join(QLatin1Char('\n')));
    setText(l, QStringLiteral("mmVenc"), dueDateLines().join(QLatin1Char('\n')));
    setText(l, QStringLiteral("lblTipoNota"), documentLabel(title, QStringLiteral("Orçamento:")));
    wait.close();
    logoOrWarning(l, m_nucleo.parametro().GetGeralImagemRecibo());
    preview(l, copies);
}

// The exchange slip carries the workstation's company data and has no payments, logo or price
// question.
void PageDocuments::PreviewExchangeA4(const QString& number, const QString& store, const QString& dateText, const QString& statusText)
{
    Tparametro& p = m_nucleo.parametro();
    prompts::WaitNotice wait;
    load(number, store, dateText, statusText);
    const RowSetData invoice(m_venda.qrNotaFatura());
    Layout l = sheetdocs::ExchangeA4(invoice);
    setText(l, QStringLiteral("lblTitulo"), QStringLiteral("TROCA DE PRODUTOS"));
    setText(l, QStringLiteral("lblRazsoc"), p.GetCompanyRazsoc());
    setText(l, QStringLiteral("lblEndereco"), p.GetCompanyEndcom() + QLatin1Char(',') + p.GetCompanyNumero() + QStringLiteral("; Bairro:")
                                                   + p.GetCompanyBairro() + QStringLiteral(" CEP:") + p.GetCompanyCodCep());
    setText(l, QStringLiteral("lblCnpj"), QStringLiteral("CNPJ:") + p.GetCompanyCodcgc() + QStringLiteral(" IE:") + p.GetCompanyInsEst());
    setText(l, QStringLiteral("lblTipoNota"), QStringLiteral("Número: "));
    wait.close();
    // There is no copies parameter here; the number comes from the shared PrintChoice, so it must
    // hold the user's choice before this method is called.
    preview(l, PrintChoice::instance().copies);
}

// ---------------------------------------------------------------- payment documents

void PageDocuments::PreviewDeliveryReceipt(const QString&, const QString& number, const QString& store, const QString& dateText,
                                           const QString& statusText, int copies)
{
    // Prints the delivery receipt with its promissory text and then, when the conditions at the
    // end are met, the instalment booklet for the same sale as a second document.
    Tparametro& p = m_nucleo.parametro();
    prompts::WaitNotice wait;
    load(number, store, dateText, statusText);
    m_pedidos.OpenSaleInstalments(number, store, m_date);
    m_pedidos.OpenNotePayments(number, store, m_date);
    // A reference into m_venda and not a copy. The booklet at the end loads the document into the
    // same row set again, so everything taken from doc has to be read before that call.
    const RowSet& doc = m_venda.qrNotaFatura();
    const RowSetData invoice(doc);
    Layout l = sheetdocs::DeliveryReceiptA4(invoice);
    const auto [pay1, pay2] = sheetdocs::Alternate(paymentLines());
    setText(l, QStringLiteral("mmPag1"), pay1);
    setText(l, QStringLiteral("mmPag2"), pay2);
    // Filled without checking for rows: a sale with no instalments just gets two empty fields.
    const auto [due1, due2] = sheetdocs::Alternate(dueDateLines());
    setText(l, QStringLiteral("mmVenc1"), due1);
    setText(l, QStringLiteral("mmVenc2"), due2);
    // the promissory text by the customer's type: a company by its CNPJ, a person by the CPF
    m_empresa.OpenCompanies(store);
    const RowSet& company = m_empresa.qrEmpresaLogo();
    const QString customer = str(doc, QStringLiteral("Nomcli"));
    // A NULL or 0 in TipCli makes the customer a person, any other number a company. The choice
    // also decides which field is read: CPF for a person, Doc for a company.
    const bool firm = doc.value(QStringLiteral("TipCli")).toInt() != 0;
    // Formatted once and used twice, in the promissory text and under the signature, so both
    // places show the same number.
    const QString number_ = firm ? TNucleo::FormatCnpj(str(doc, QStringLiteral("Doc"))) : TNucleo::FormatCpf(str(doc, QStringLiteral("CPF")));
    setText(l, QStringLiteral("lblPromissoria"),
            QStringLiteral("Eu, ") + customer + (firm ? QStringLiteral(", portador do CNPJ Nr. ") : QStringLiteral(", portador do CPF Nr. ")) + number_
                + QStringLiteral(", declaro, que pagarei por esta Nota Promissoria,") + QStringLiteral("a ") + str(company, QStringLiteral("RAZSOC"))
                + QStringLiteral(", CNPJ Nr. ") + TNucleo::FormatCnpj(str(company, QStringLiteral("CODCGC"))) + QStringLiteral(", ou a sua ordem ")
                + QStringLiteral("na cidade de ") + str(company, QStringLiteral("NomeMunic")) + QLatin1Char('-') + str(company, QStringLiteral("SiglaUF"))
                + QStringLiteral(", nos valores e vencimentos acima discriminados.") + QLatin1Char('\n')
                + QStringLiteral("Estou ciente que caso não seja efetuado o pagamento deste valor, ficarei sujeito a inclusão de meu nome no SPC / SERASA."));
    setText(l, QStringLiteral("lblAssinaNome"), customer);
    setText(l, QStringLiteral("lblAssinaDoc"), number_);
    wait.close();
    preview(l, copies);
    // The booklet follows only if the sale has instalments and the parameter isn't 2. The date
    // goes back to a plain QDate because the booklet methods work out the start of the day
    // themselves.
    if (m_pedidos.qrVencimentosVenda().count() > 0 && p.GetWJXClienteTipoCadastro() != 2)
        PreviewDocumentBooklet(store, number, m_date.date());
}

// Gathers the company and customer data and hands them to one of the two booklet layouts. The
// status isn't a parameter: it is the m_status left by the last load, so a direct call relies on
// an earlier one for the right document.
void PageDocuments::PreviewDocumentBooklet(const QString& store, const QString& number, const QDate& date)
{
    Tparametro& p = m_nucleo.parametro();
    // Company and document are opened again here, so the method doesn't depend on which rows the
    // previous document left behind.
    m_empresa.OpenCompanies(store);
    const RowSet& c = m_empresa.qrEmpresaLogo();
    m_venda.LoadDocumentForPrinting(store, number, date.startOfDay(), m_status);
    const RowSet& doc = m_venda.qrNotaFatura();
    const QString name = str(c, QStringLiteral("RAZSOC"));
    const QString cnpj = TNucleo::FormatCnpj(str(c, QStringLiteral("CODCGC")));
    // The value 1 selects the detailed booklet, with address, phones and seller; any other value
    // falls back to the simple one. The simple one is numbered by year and sale: a sale 57 made in
    // 2024 becomes 2024.57, with the year padded to four digits.
    if (p.GetGeralModeloCarne() == 1)
        PreviewDetailedPaymentBooklet(name, QStringLiteral("CNPJ: ") + cnpj + QStringLiteral(" IE:") + str(c, QStringLiteral("INSEST")),
                                      str(c, QStringLiteral("ENDCOM")) + QStringLiteral(", ") + str(c, QStringLiteral("BAIRRO")) + QStringLiteral(" CEP: ")
                                          + str(c, QStringLiteral("CODCEP")) + QLatin1Char(' ') + str(c, QStringLiteral("NomeMunic")),
                                      date, store, number, str(doc, QStringLiteral("NomFun")), str(doc, QStringLiteral("Nomcli")),
                                      str(doc, QStringLiteral("Codcli")),
                                      QStringLiteral("Fones: ") + str(c, QStringLiteral("FONE01")) + QStringLiteral(" / ") + str(c, QStringLiteral("FAX_01")));
    else
        PreviewPaymentBooklet(name, cnpj, QString::number(date.year()).rightJustified(4, QLatin1Char('0')) + QLatin1Char('.') + number, date, store,
                              number, str(doc, QStringLiteral("Nomcli")));
}

// The simple booklet, which prints the company, customer and booklet number on both halves of each
// slip. The instalments are opened here, so no earlier query is required.
void PageDocuments::PreviewPaymentBooklet(const QString& companyName, const QString& cnpjText, const QString& bookletNumber, const QDate& date,
                                          const QString& store, const QString& number, const QString& customerName)
{
    // Without instalments there is nothing to print, and the method returns without a word; the
    // detailed booklet shows a warning in the same case.
    if (m_pedidos.OpenSaleInstalments(number, store, date.startOfDay()) == 0)
        return;
    const RowSetData instalments(m_pedidos.qrVencimentosVenda());
    Layout l = sheetdocs::BookletA4(instalments);
    setBothHalves(l, QStringLiteral("lblEmpresa"), companyName);
    setBothHalves(l, QStringLiteral("lblCnpj"), cnpjText);
    setBothHalves(l, QStringLiteral("lblCliente"), customerName);
    setBothHalves(l, QStringLiteral("lblCarne"), bookletNumber);
    // A blank booklet number leaves the layout's own document title, which avoids a title that
    // ends after the colon.
    if (!bookletNumber.trimmed().isEmpty())
        l.documentTitle = QStringLiteral("Nr. do Carnê: ") + bookletNumber.trimmed();
    preview(l, 1);
}

// The fuller booklet. It differs from the simple one in its extra labels and in telling the user
// when the sale has no instalments. The texts arrive ready formatted and are printed unchanged,
// apart from the customer's code and name, which are joined.
void PageDocuments::PreviewDetailedPaymentBooklet(const QString& companyName, const QString& cnpjIeText, const QString& addressText,
                                                  const QDate& date, const QString& store, const QString& number, const QString& sellerName,
                                                  const QString& customerName, const QString& customerCode, const QString& phonesText)
{
    if (m_pedidos.OpenSaleInstalments(number, store, date.startOfDay()) == 0) {
        prompts::warning(QStringLiteral("Não há Vencimentos para esta Nota!"));
        return;
    }
    const RowSetData instalments(m_pedidos.qrVencimentosVenda());
    Layout l = sheetdocs::DetailedBookletA4(instalments);
    setBothHalves(l, QStringLiteral("lblEmpresa"), companyName);
    setBothHalves(l, QStringLiteral("lblCnpjIe"), cnpjIeText);
    setBothHalves(l, QStringLiteral("lblEndereco"), addressText);
    setBothHalves(l, QStringLiteral("lblFones"), phonesText);
    setBothHalves(l, QStringLiteral("lblCliente"), customerCode + QStringLiteral(" - ") + customerName);
    setBothHalves(l, QStringLiteral("lblVenda"), number);
    // The issue date is the day of printing and not the date of the sale, so a reprint shows a
    // later date.
    setBothHalves(l, QStringLiteral("lblEmissao"), QDate::currentDate().toString(nucleo::ShortDateFormat()));
    setBothHalves(l, QStringLiteral("lblVendedor"), sellerName);
    preview(l, 1);
}

// Returns true once the contract has been previewed, and false if the interest rate or the
// guarantor is refused, after a warning. Both checks come before the queries and the layout, so a
// refusal leaves the loaded rows untouched.
bool PageDocuments::PreviewSaleContract(const QString& companyName, const QString& customerName, const QString& number, const QDate& date,
                                        const QString& amountInWords, const QString& amountText, const QString& store,
                                        const QString& guarantorName)
{
    Tparametro& p = m_nucleo.parametro();
    // the late-payment interest the contract binds the buyer to: the rate the receivables are charged, within the law
    const Money rate = p.GetWJXTaxaPadraoparaRecebimentos();
    // Zero and negative rates are refused, and so is one above the limit; a rate equal to the
    // limit passes. The same rate is written into clause 9 below, so the figure checked is the
    // figure printed.
    if (!rate.isPositive() || rate > Money::fromUnits(kMaxContractLateRatePercent)) {
        prompts::warning(QStringLiteral("A taxa de juros por atraso dos recebimentos (") + report::formatMask(rate, u"#,##0.00")
                         + QStringLiteral("% ao mês) não está entre 0,01% e ") + QString::number(kMaxContractLateRatePercent)
                         + QStringLiteral(",00% ao mês, o limite legal. Corrija a taxa padrão para recebimentos nos parâmetros antes de "
                                          "imprimir o contrato."));
        return false;
    }
    // Trimmed once and used from here on, so a name of only spaces counts as no guarantor, both in
    // this check and when the guarantor's clause is dropped.
    const QString guarantor = guarantorName.trimmed();
    // Capitals and spaces at the ends are ignored in the comparison, but any other difference in
    // spelling makes the two names different people. The check is skipped when there is no
    // guarantor.
    if (!guarantor.isEmpty() && guarantor.compare(customerName.trimmed(), Qt::CaseInsensitive) == 0) {
        prompts::warning(QStringLiteral("O comprador não pode ser o fiador do próprio contrato: informe outra pessoa como fiador."));
        return false;
    }
    // Goes only into the place and date line of the contract; the queries use the date of the
    // sale.
    const QDate today = QDate::currentDate();
    // The start of the sale's day, used as the lower bound in the query below. Its upper bound is
    // the next midnight, not included, so a document is found whatever time of day its Dtanfi
    // holds.
    const QDateTime at = date.startOfDay();
    // These due dates come from m_venda, whose row set has the same name as the one in m_pedidos
    // used by the booklets. The layout further down must read this one.
    m_venda.OpenSaleDueDates(number, store, at);
    // the buyer's RG from the document's customer: the rows' first is the
    // down payment's for a sale with one, and it carries no RG
    const auto row = db::fetchOne(m_nucleo.conexao().GetAdoConnection(),
                                  QStringLiteral("SELECT c.Rg FROM Notven n JOIN Clientes c ON (c.Codcli = n.Codcli) WHERE n.Numnfi = ? AND "
                                                 "n.Codloj = ? AND n.Status = 1 AND n.Dtanfi >= ? AND n.Dtanfi < ?"),
                                  {number, store, at, date.addDays(1).startOfDay()});
    // A customer not found and a NULL RG end the same way: the contract is still printed, with
    // nothing after RG:.
    const QString rg = row && !row->value(0).isNull() ? row->value(0).toString().trimmed() : QString();
    const RowSetData rows(m_venda.qrVencimentosVenda());
    Layout l = sheetdocs::SaleContractA4(rows);
    setText(l, QStringLiteral("lblLocalData"), textroutines::PlaceAndDateLine(p.GetCompanyNomeMunic(), today, false));
    setText(l, QStringLiteral("lblAssinaCliente"), customerName);
    setText(l, QStringLiteral("lblAbertura"),
            QStringLiteral("Por este particular instrumento de contrato de compra e venda com reserva de domínio, firmado, de um lado, por ") + companyName
                + QStringLiteral(", e de outro lado por ") + customerName + QStringLiteral(", RG:") + rg
                + QStringLiteral(", aqui denominados o primeiro VENDEDOR e o segundo COMPRADOR, é justo e contratado o seguinte:"));
    // Clause 1 and the opening are set on their own because they carry the sale's values; the list
    // that follows starts at clause 2.
    setText(l, QStringLiteral("lblClausula1"),
            QStringLiteral("CLÁUSULA 1ª - O VENDEDOR vende e o COMPRADOR se compromete a pagar as mercadorias constantes na nota fiscal n° ") + number
                + QStringLiteral(", no valor de R$ ") + amountText + QStringLiteral("  (") + amountInWords
                + QStringLiteral("), obrigando-se o COMPRADOR a efetuar o pagamento do saldo devedor em prestações mensais representadas por "
                                 "DUPLICATAS, assim distribuídas:"));
    // Position matters here: entry 0 is clause 2 and entry 13 is clause 15. Each entry holds the
    // pieces of one clause, which are later joined with line breaks. Adding or removing a clause
    // means changing the loop's limit and the numbers in the texts and label names along with it.
    const QList<QStringList> clauses{
        {QStringLiteral("CLÁUSULA 2ª - O COMPRADOR obriga-se a efetuar o pagamento das prestações referidas na cláusula 1ª, no vencimento, no "
                        "estabelecimento VENDEDOR, independentemente de qualquer aviso, notificação ou interpelação, judicial ou extrajudicial.")},
        {QStringLiteral("CLÁUSULA 3ª - Por força de pacto de RESERVA DE DOMÍNIO, aqui expressamente instituído, e aceito pelas partes, fica "
                        "reservado ao VENDEDOR a propriedade da(s) mercadoria(s), em anexo a este contrato, até que seja liquidada a "),
         QStringLiteral("última das prestações mencionadas na cláusula primeira. O pagamento de prestações pode constituir objeto de comércio, "
                        "sendo transferíveis sem prejuízo da validade deste pacto. A posse direta do COMPRADOR não anula a posse indireta do VENDEDOR.")},
        {QStringLiteral("CLÁUSULA 4ª - A falta de pagamento de qualquer prestação ou infração de qualquer cláusula deste CONTRATO importa em sua "
                        "imediata rescisão do pleno direito, ficando o COMPRADOR em mora, e tendo o VENDEDOR a opção de cobrar "),
         QStringLiteral("as prestações vencidas ou requerer diligências firmadas pelo Art. 674 da Lei 13.105 de 16 de março de 2015.")},
        {QStringLiteral("CLÁUSULA 5ª - Para o COMPRADOR, servirá de prova de pagamento das prestações a quitação lançada nos recibos, no carnê de "
                        "pagamento ou na duplicata, por autenticação mecânica de máquina registradora ou por emissão de recibo "),
         QStringLiteral("de pagamento por parte do VENDEDOR.")},
        {QStringLiteral("CLÁUSULA 6ª - Constitui despesas para efeito do parágrafo terceiro do Artigo, a porcentagem de 20% (Vinte por cento) "
                        "sobre o valor total desse contrato a título de honorários do advogado que for constituído pelo VENDEDOR para defesas de "
                        "seus interesses.")},
        {QStringLiteral("CLÁUSULA 7ª - A falência, concordata ou insolvência civil do COMPRADOR do ensejo que o VENDEDOR use da cláusula quarta "
                        "supra, ou promova de reclamação reivindicatória estabelecido pela Lei de Falência.")},
        {QStringLiteral("CLÁUSULA 8ª - Assiste ao VENDEDOR o direito de recuperar a(s) mercadorias objeto deste CONTRATO, na hipótese que "
                        "seja(m) sequestrada(s) ou penhorada(s) ou nos casos previstos pelo Art. 526 da Lei Nº 10.406 de 10 de janeiro de 2002.")},
        {QStringLiteral("CLÁUSULA 9ª - Ocorrendo um atraso no pagamento de uma prestação, será cobrado do COMPRADOR uma taxa de ")
         + report::formatMask(rate, u"#,##0.00") + QStringLiteral("% ao mês sobre o valor da prestação, a título juros por atraso.")},
        {QStringLiteral("CLÁUSULA 10ª - O COMPRADOR fica ciente que em caso de atraso, igual ou superior a 30 (trinta) dias, do vencimento, o "
                        "mesmo terá o seu registro efetivado no(s) Serviços de Proteção ao Crédito competentes (SPC/SERASA)")},
        {QStringLiteral("CLÁUSULA 11ª - É assegurado ao VENDEDOR o direito de ceder ou transferir os direitos e ações que lhe cabem no presente "
                        "contrato, dispensado o prévio consentimento do COMPRADOR.")},
        {QStringLiteral("CLÁUSULA 12ª - Enquanto o(s) bem(ns) objeto(s) desse contrato não estiver(em) integralmente pago(s) conforme valores "
                        "supra citados na cláusula primeira, o COMPRADOR obrigar-se-a:"),
         QStringLiteral(" a) Conservar o(s) objeto(s) deste contrato em perfeito estado por sua própria custas, sem direito de ressarcimento, os "
                        "consertos de que carecer;"),
         QStringLiteral(" b) Permitir que o VENDEDOR ou seu REPRESENTANTE LEGAL examine o(s) objeto(s) a qualquer momento;"),
         QStringLiteral(" c) Avisar o VENDEDOR, por escrito, no caso de mudança de endereço domiciliar e profissional.")},
        {QStringLiteral("CLÁUSULA 13ª - Ocorrendo rescisão deste contrato por culpa do COMPRADOR, efetuar-se-á a avaliação do objeto restituído "
                        "para verificar a sua depreciação, sendo descontado o valor restante o valor das prestações vendidas "),
         QStringLiteral("e não pagas, acrescido dos encargos de financiamento.")},
        {QStringLiteral("CLÁUSULA 14ª - Assim o presente contrato, além do COMPRADOR, o/a sr(a). ") + guarantor
             + QStringLiteral(", que assume solidariamente o papel de FIADOR, responsabilizando-se conjuntamente pelo fiel cumprimento de todas "
                              "as cláusulas estabelecidas "),
         QStringLiteral("neste contrato, inclusive do pagamento de todas as duplicatas, em caso do não cumprimento das obrigações do COMPRADOR.")},
        {QStringLiteral("CLÁUSULA 15ª - Para todas as ações decorrentes do presente contrato, é eleito o foro desta cidade.")},
    };
    // The offset of 2 maps the clause number to its entry, so clause 9, with the interest rate, is
    // clauses[7].
    for (int n = 2; n <= 15; ++n)
        setText(l, QStringLiteral("lblClausula%1").arg(n), clauses[n - 2].join(QLatin1Char('\n')));
    // without a guarantor the contract has no guarantor's clause nor signature
    if (guarantor.isEmpty()) {
        // Clause 14 has already been given its text, with an empty name in it. Disabling its band,
        // together with the signature's, is what keeps it off the paper.
        l.findBand(QStringLiteral("clausula14"))->enabled = false;
        l.findBand(QStringLiteral("avalista"))->enabled = false;
    } else {
        setText(l, QStringLiteral("lblAvalista"), guarantor);
    }
    preview(l, 1);
    return true;
}

// Unlike the document sheets, this one neither loads anything nor touches m_date and m_status: the
// caller supplies the rows and the totals as finished text. Nothing is recalculated here, so the
// totals have to match the rows passed in.
void PageDocuments::PreviewAgreementInvoice(const QString& title, const QString& headingLine1, const QString& headingLine2,
                                            const QString& discountTitle, const QString& totalText, const QString& discountText,
                                            const QString& subtotalText, const report::DataSet& invoices, int screenOrigin)
{
    prompts::WaitNotice wait;
    // An origin of 2 selects a variant of the layout; every other value gives the standard one.
    Layout l = sheetdocs::AgreementInvoiceA4(invoices, screenOrigin == 2);
    setText(l, QStringLiteral("lblEmpresa"), m_nucleo.parametro().GetCompanyRazsoc());
    setText(l, QStringLiteral("lblTitulo"), title);
    setText(l, QStringLiteral("lblLinha1"), headingLine1);
    setText(l, QStringLiteral("lblLinha2"), headingLine2);
    // The caller has only two heading lines, so the third is cleared and any text the layout holds
    // for it isn't printed.
    setText(l, QStringLiteral("lblLinha3"), QString());
    setText(l, QStringLiteral("lblSubTotal"), subtotalText);
    setText(l, QStringLiteral("lblDescTitulo"), discountTitle);
    setText(l, QStringLiteral("lblDesconto"), discountText);
    setText(l, QStringLiteral("lblTotal"), totalText);
    wait.close();
    // As with the exchange slip, the number of copies is taken from the shared PrintChoice.
    preview(l, PrintChoice::instance().copies);
}

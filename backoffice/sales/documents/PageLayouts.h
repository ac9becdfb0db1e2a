#pragma once
// The sheet layouts of the stored sales documents (A4 and Letter, for the
// preview and an inkjet or laser printer): the general document, the one
// with the items' lots, the parts quote with executor, location and vehicle,
// the commercial invoice in English, the butcher's quote with its weight
// grid, the exchange, the delivery receipt with its promissory text, the
// two payment booklets, the sale contract with retention of title and the
// agreement invoice. Each is a banded layout over the rows of a data
// module; the routines of PageDocuments fill and switch its named elements
// and bands.

#include "report/Bands.h"

#include <QImage>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace sheetdocs {

// A payment line: "CODOPE - Descri  R$ paid" (Vlrpag - Troco).
QString PaymentLine(const QSqlRecord& payment);
// A due-date line: "Descri - Venc  R$ Valor".
QString DueDateLine(const QSqlRecord& instalment);
// Lines into two memos: the 1st, 3rd ... into the first, the others into
// the second.
std::pair<QString, QString> Alternate(const QStringList& lines);
// "Lotes: Item 001: lots / Item 002: lots": each item with its own lots.
QString LotsText(const report::DataSet& invoice);

// TFrmRelOrcamento over qrNotaFatura: page header with the logo imgLogo,
// the company lines lblRazsoc, lblCnpj, lblEndereco, lblContato and the
// document label lblTipoNota; the customer band "cliente" (child of the
// page header, off) with its document label lblDocTipo; items grouped on
// tpBase; the summary with the payment memos mmPag1 and mmPag2 and its
// children "pesos", "observacoes" (lblObservacoes), "entrega" (fee
// lblTaxa/fldTaxa, off), "vencimentos" (mmVenc1, mmVenc2) and
// "assinatura" (its four texts off). Hide() names the price elements.
report::Layout GeneralA4(const report::DataSet& invoice);
// Leaves out the named columns (heads lbl + name, fields fld + name) and
// gives their width to the widened one, the others keeping their order.
void DropColumns(report::Layout& layout, const QStringList& dropped, const QString& widened);
// The price, discount and total columns and the sub-total, note-discount
// and total lines of a layout, hidden.
void HidePrices(report::Layout& layout);
// TfrmRelOrcamentocomLote: title line lblTitulo, document label
// lblTipoNota, the company lines, the signature places (off), mmPag1, and
// the lots line lblLotes in the child band "lotes".
report::Layout LotsA4(const report::DataSet& invoice);
// TfrmRelOrcamentoPecas: the location of each item from the given lookup.
report::Layout PartsQuoteA4(const report::DataSet& invoice, std::function<QString(const report::Row&)> location);
// TfrmRelItensAd80: the items added to a closed pre-sale, under the parts
// quote's customer and vehicle lines (lblTipoNota), with their location
// from the given lookup and executor; "ITENS ADICIONADOS APÓS A NOTA SER
// FECHADA" at the end.
report::Layout AddedItemsA4(const report::DataSet& items, std::function<QString(const report::Row&)> location);
// TFrmRelInvoice: the exporter texts lblExpNome, lblExpEndereco,
// lblExpCidade, lblExpFone.
report::Layout CommercialInvoiceA4(const report::DataSet& invoice);
// TfrmRelOrcamentoFrigorifico1 (Letter): a group per product with the
// weights of its pieces in ten columns; mmPag and mmVenc.
report::Layout ButcherQuoteLetter(const report::DataSet& invoice);
// TfrmRelTroca: lblTitulo, lblTipoNota and the company lines.
report::Layout ExchangeA4(const report::DataSet& invoice);
// TFrmRelReciboEntrega: mmPag1/2, mmVenc1/2, the promissory text
// lblPromissoria and under the signature lblAssinaNome and lblAssinaDoc.
report::Layout DeliveryReceiptA4(const report::DataSet& invoice);
// TfrmRelCarne over the instalments: two halves per instalment with
// lblEmpresa, lblCnpj, lblCliente and lblCarne.
report::Layout BookletA4(const report::DataSet& instalments);
// TfrmRelCarneDetalhado: the halves. lblEmpresa, lblCnpjIe, lblEndereco,
// lblFones, lblCliente, lblVenda, lblEmissao, lblVendedor.
report::Layout DetailedBookletA4(const report::DataSet& instalments);
// TfrmRelContratoVenda over the contract rows: lblAbertura, clause 1
// lblClausula1, the clauses 2 to 15 (lblClausula2 .. lblClausula15, each
// in its own band "clausula3" .. "clausula15" after the summary), the
// place and date lblLocalData, the customer lblAssinaCliente and the
// guarantor lines (band "avalista").
report::Layout SaleContractA4(const report::DataSet& rows);
// TfrmrelFaturaConvenio over the calling screen's invoices: lblTitulo,
// lblLinha1 to lblLinha3, lblEmpresa, the totals lblSubTotal, lblDescTitulo,
// lblDesconto, lblTotal; the due-date column (lblVencimento, fldVencimento)
// printed only when withDueDate.
report::Layout AgreementInvoiceA4(const report::DataSet& invoices, bool withDueDate);

// An image file for a logo; a null image when it cannot be read.
QImage LoadLogo(const QString& fileName);
// Puts a logo into the layout's imgLogo, at most the width given (mm).
void SetLogo(report::Layout& layout, const QImage& logo, double maxWidthMm);

}  // namespace sheetdocs

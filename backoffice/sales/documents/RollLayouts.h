#pragma once
// The 40-column roll layouts of the stored sales documents (80 mm rolls):
// the pre-sale with its payments, due dates, delivery data and signature,
// the delivery slip, the exchange voucher, and the stock-side documents
// (transfer, purchase, exits, exchange slip, items sold). Each is a banded
// layout over the rows of the sales-document module; the routines of
// RollDocuments fill and switch its named elements and bands.

#include "core/RowSet.h"
#include "report/Bands.h"
#include "backoffice/sales/printouts/TextDocuments.h"

#include <QImage>
#include <QString>

class Tparametro;

namespace rolldocs {

// A data module's rows as a layout's data set.
class RowSetData : public report::DataSet {
public:
    explicit RowSetData(const RowSet& rows) : m_rows(rows) {}
    int rowCount() const override { return m_rows.count(); }
    QVariant value(int row, const QString& field) const override;

private:
    const RowSet& m_rows;
};

// The four header lines of the company of the workstation's store.
struct CompanyBlock {
    QString name, taxLine, address1, address2;
};
// Portuguese or English form; the tax and address lines only when
// withLines (parameter cnpjIEempresa), else empty; phone10 formats the
// English phone with ten digits (the exchange voucher).
CompanyBlock ReadCompanyBlock(Tparametro& parametro, bool english, bool withLines, bool phone10 = false);
// Puts the block into a layout's lblRazsoc, lblCnpjIE, lblEndereco1 and
// lblEndereco2.
void SetCompanyBlock(report::Layout& layout, const CompanyBlock& block);
// The four labels of the block, centred one under the other from y (moved
// past them) across a roll of the width.
void CompanyBlockLabels(report::Band& band, double& y, double width);

// How an item of the pre-sale prints: the description on one line (models
// other than 6), over several lines (model 6), or with its executor
// (model 5).
enum class ItemLines { Short, Tall, Executor };

// TfrmRelPrevenda40 over qrNotaFatura: title with the company block and
// the document label lblTipoNota, items grouped on tpBase, the summary with
// its five child bands avisoTroca, infAdicional, entrega (with the fee line
// lblTaxa/fldTaxa), sequencia and rodape (lblRodape), all off.
report::Layout PreSale40(const report::DataSet& invoice, ItemLines lines, const QImage* logo);
// TfrmRelPrevendaPag40 over qryDocPag: a payment by a credit or agreement
// form gets the signature block.
report::Layout PreSalePayments40(const report::DataSet& payments);
// TfrmRelPrevendaVct40 over qryDocVct.
report::Layout PreSaleDueDates40(const report::DataSet& instalments);
// TfrmRelPrevendaDadosEntrega40 over qrNotaFatura.
report::Layout PreSaleDeliveryData40(const report::DataSet& invoice);
// TfrmRelPrevendaClienteAssinatura40 over qrNotaFatura.
report::Layout PreSaleCustomerSignature40(const report::DataSet& invoice);
// TfrmRelDadosEntregaSimples40: the three texts under their labels.
report::Layout SimpleDeliveryData40(const QString& address, const QString& complement, const QString& district);
// TfrmRelDocPTroca over qrNotaFatura; the deadline text in lblPrazo.
report::Layout ExchangeVoucher40(const report::DataSet& invoice, bool tallItems);
// TfrmRelTransferencia40 / TfrmRelCompra40 over qrNotaFatura; valueMode 0
// prints costs (Prccus), 1 sale prices (Prcven). Origin, destination and
// entry labels from the trade name of each company.
using textdocs::TradeName;
report::Layout Transfer40(const report::DataSet& invoice, bool purchase, int valueMode, TradeName tradeName);
// The label "0001 - trade name" of a store or company code; empty when the
// code is not a number.
using textdocs::CompanyLabel;
// TfrmRelSaidas40 over qrNotaFatura with the document kind in lblTipoDoc.
report::Layout Exits40(const report::DataSet& invoice, const QString& kind);
// TfrmRelTroca40 over qrylstTroca, groups on Entsai.
report::Layout Exchange40(const report::DataSet& items, bool largeNotice);
// TfrmRelItensVendidos40 over the product movement summary, groups on Setor.
report::Layout ItemsSold40(const report::DataSet& summary, const QString& till, const QString& period,
                           const QString& operatorCaption);

// TfrmRelItensAd40: the items added to a pending pre-sale, over their rows
// (Codprd, Desprd, Qtdped, Undped, Prcped, PrecoTotal) with the document
// label in lblTipoNota ("PEDIDO:" + number and date); tall (model 6) gives
// each item a 40-high band whose description stretches over 22, otherwise
// 28 high with an 11-high description.
report::Layout AddedItems40(const report::DataSet& items, const QString& documentLabel, bool tall);
}  // namespace rolldocs

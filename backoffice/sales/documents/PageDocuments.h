#pragma once
// The sheet routines of the document builder (UConstrutor_Rel_Win): the A4
// documents of a stored sales document and the payment documents. Each
// loads what it prints through the sales and orders modules, fills its
// layout (PageLayouts.h), lets the user choose the printer and opens the
// preview, from which the user prints the copies.

#include "backoffice/sales/Tdmpedidos.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/registers/TdtmEmpresa.h"
#include "backoffice/stock/TdtmProduto.h"
#include "report/Bands.h"

#include <QDate>
#include <QString>

class TNucleo;

// The highest late-payment interest a sale contract may carry, in percent a
// month: conventional interest between private parties is capped at twice
// the legal rate (Decreto 22.626/1933, art. 1; Código Civil, art. 406 and
// 591), which the courts hold at 1% a month.
inline constexpr qint64 kMaxContractLateRatePercent = 1;

class PageDocuments {
public:
    explicit PageDocuments(TNucleo& nucleo);

    // Titles "VENDA", "ORÇAMENTO", "CAUTELA", "SAÍDAS DIVERSAS", "DEVOLUÇÃO";
    // a caution asks "EMITIR COM PREÇOS ?" and on No hides the prices.
    void PreviewA4Document(const QString& title, const QString& number, const QString& store, const QString& dateText,
                           const QString& statusText, int copies);
    void PreviewA4DocumentWithLots(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                   const QString& statusText, int copies);
    void PreviewPartsQuote(const QString& title, const QString& number, const QString& store, const QString& dateText,
                           const QString& statusText, int copies);
    // The items of the document after its item afterItem (those added to a
    // closed pre-sale) on the 80-column layout, labelled "VENDA:".
    void PreviewAddedItems(const QString& number, const QString& store, const QString& dateText, const QString& statusText,
                           int afterItem);
    void PreviewCommercialInvoice(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                  const QString& statusText, int copies);
    void PreviewButcherQuote(const QString& title, const QString& number, const QString& store, const QString& dateText,
                             const QString& statusText, int copies);
    // Copies from PrintCopies.
    void PreviewExchangeA4(const QString& number, const QString& store, const QString& dateText, const QString& statusText);

    // The receipt with its promissory text, then the document's booklet
    // (the detailed one when GeralModeloCarne is 1) when it has instalments
    // and WJXClienteTipoCadastro is not 2.
    void PreviewDeliveryReceipt(const QString& title, const QString& number, const QString& store, const QString& dateText,
                                const QString& statusText, int copies);
    // Without instalments the plain booklet prints nothing; the detailed one
    // says "Não há Vencimentos para esta Nota!".
    void PreviewPaymentBooklet(const QString& companyName, const QString& cnpjText, const QString& bookletNumber, const QDate& date,
                               const QString& store, const QString& number, const QString& customerName);
    void PreviewDetailedPaymentBooklet(const QString& companyName, const QString& cnpjIeText, const QString& addressText,
                                       const QDate& date, const QString& store, const QString& number, const QString& sellerName,
                                       const QString& customerName, const QString& customerCode, const QString& phonesText);
    // The booklet of a document with the arguments its callers build from the
    // company row of the document's store (the year of the document's date,
    // "." and its number as the booklet number).
    void PreviewDocumentBooklet(const QString& store, const QString& number, const QDate& date);

    // The sale contract with retention of title. The buyer's RG comes from
    // the document's customer; the guarantor is the person named (none: the
    // contract has no guarantor clause), never the buyer. The late-payment
    // interest is the receivables' rate (WJXTaxaPadraoparaRecebimentos, per
    // month): a rate outside 0 to the legal maximum is refused and nothing
    // prints. False when refused.
    bool PreviewSaleContract(const QString& companyName, const QString& customerName, const QString& number, const QDate& date,
                             const QString& amountInWords, const QString& amountText, const QString& store,
                             const QString& guarantorName);

    // The agreement invoice over the calling screen's invoices; screenOrigin
    // 2 (the agreement purchases list) prints the due-date column.
    void PreviewAgreementInvoice(const QString& title, const QString& headingLine1, const QString& headingLine2,
                                 const QString& discountTitle, const QString& totalText, const QString& discountText,
                                 const QString& subtotalText, const report::DataSet& invoices, int screenOrigin);

private:
    bool load(const QString& number, const QString& store, const QString& dateText, const QString& statusText);
    bool askPrices(const QString& title);
    QString documentLabel(const QString& title, const QString& otherwise) const;
    QStringList paymentLines();
    QStringList dueDateLines();
    void logoOrWarning(report::Layout& layout, const QString& fileName);
    void preview(report::Layout& layout, int copies);
    QDateTime m_date;
    int m_status = 1;

    TNucleo& m_nucleo;
    TdtmVenda m_venda;
    Tdmpedidos m_pedidos;
    TdtmEmpresa m_empresa;
    TdtmProduto m_produto;
};

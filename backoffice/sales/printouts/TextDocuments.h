#pragma once
// The text-mode documents of the stored sales documents (UConstrutor_Rel_Dos):
// the sale document (sales, quotes, loans, returns and requisitions, 80
// columns condensed with page breaks or 40 columns with the payment
// blocks), the transfer document (also purchases and miscellaneous exits),
// the caution document, the parts-sale pre-sale and the exchange document.
// Each builds its file in the program folder's Temp with the line
// conventions of TextColumns.h and the text printer's output (TextPrinter),
// then sends it to its printer: the sale and parts-sale documents to the
// workstation's portaImpressora, the others to the text printer of
// config.ini. An input/output failure of the file (TextPrintError) ends the
// routine before anything is sent; a send that fails is reported.

#include "backoffice/sales/Tdmpedidos.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/stock/TdtmProduto.h"

#include <QString>

#include <functional>

class TNucleo;

namespace textdocs {

// The trade name of a company code ("0001").
using TradeName = std::function<QString(const QString& companyCode)>;
// "0001 - trade name" for a store or company code read as a number; empty
// when the code is not a number.
QString CompanyLabel(const QString& code, const TradeName& tradeName);

// The file names of the documents in the program folder's Temp.
inline const QString SaleFile = QStringLiteral("Venda.txt");
inline const QString TransferFile = QStringLiteral("Transf.txt");
inline const QString CautionFile = QStringLiteral("CauteSP.txt");
inline const QString ExchangeFile = QStringLiteral("TROCA.Txt");

// Columns: checkoutColuna 0 gives the 40-column layouts, any other value
// the 80-column ones. Party "S" reads the document's customer, any other
// its supplier; print mode "2" marks a reprint.
class TextDocuments {
public:
    explicit TextDocuments(TNucleo& nucleo);

    // Sends copies copies (none for 0 or less) to portaImpressora.
    void PrintSaleDocument(const QString& party, const QString& mode, const QString& number, const QString& store,
                           const QString& dateText, const QString& statusText, int copies);
    // 80 columns always (the document has no 40-column layout); PrintCopies
    // copies to portaImpressora, each followed by the Bematech paper cut
    // when checkoutAtivarGuilhotinaBematech is on.
    void PrintPartsSaleDocument(const QString& party, const QString& mode, const QString& number, const QString& store,
                                const QString& dateText, const QString& statusText, int copies);
    // PrintCopies copies to the text printer, never over an existing file.
    void PrintTransferDocument(const QString& party, const QString& mode, const QString& number, const QString& store,
                               const QString& dateText, const QString& statusText);
    // PrintCopies copies to the text printer.
    void PrintConsignmentDocument(const QString& party, const QString& mode, const QString& number, const QString& store,
                                  const QString& dateText, const QString& statusText);
    // Entries, exits, their values, the discount and the amount to receive
    // (total = exits - entries - discount, when 0 or more) or to give back
    // (its absolute value, when the refund notice is on); the date and time
    // of the printing. Asks "Deseja Imprimir esta Troca Agora !!!" and sends one
    // copy to the text printer on Yes. Empty customer or seller texts read
    // the document's.
    void PrintExchangeDocument(const QString& number, const QString& dateText, const QString& store, const QString& customerText,
                               const QString& sellerText);

private:
    TNucleo& m_nucleo;
    Tdmpedidos m_pedidos;
    TdtmVenda m_venda;
    TdtmProduto m_produto;
};

}  // namespace textdocs

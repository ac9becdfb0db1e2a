// Every printout names its preview window, its print job and its PDF as the
// paper names the document: its heading, or its label and number; never by
// the layout's own name.

#include "backoffice/reports/commissions/CommissionLayouts.h"
#include "backoffice/reports/rankings/RankingPrintouts.h"
#include "backoffice/sales/cash/CashLayouts.h"
#include "backoffice/sales/documents/PageLayouts.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "report/Bands.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// One stored document as the builders read it.
report::TableDataSet oneDocument()
{
    // The number stands under two spellings with the same value, so the expected titles do not
    // depend on which of them a builder asks for.
    report::TableDataSet set({u"Numnfi"_s, u"NUMNFI"_s, u"Terminal"_s, u"Dtanfi"_s, u"Horven"_s, u"NomCli"_s});
    // The values follow the order of the columns above. The expected titles below are made from
    // this row: number 000123 and terminal 02 give "000123 / 02", so changing either means
    // changing those titles.
    set.append({u"000123"_s, u"000123"_s, u"02"_s, QDate(2026, 12, 30), u"10:30"_s, u"MARIA DA SILVA"_s});
    return set;
}

// One row of the table below. The builders take different extra arguments; a lambda fixes them, so
// that the loop can call any layout with the data alone.
struct Case {
    // Used in the failure trace, not compared with anything.
    const char* what;
    std::function<report::Layout(const report::DataSet&)> build;
    QString title;  // empty: only that it is not the layout's name
};

// Tests the start of the title in any case: "TfrmX" and "TFRMX" both count as internal, while
// "TRANSFERÊNCIA" does not.
bool internalName(const QString& title) { return title.startsWith(u"tfrm"_s, Qt::CaseInsensitive); }

} // namespace

// The checks are EXPECTs, so one wrong title does not hide those of the layouts after it. Layouts
// are not discovered: a new one is covered once it has its own line in the table.
TEST(LayoutTitles, EveryLayoutIsTitledByThePaperNotByItsName)
{
    using namespace rolldocs;
    using namespace sheetdocs;
    using namespace cashlayouts;
    using namespace rankingprint;
    namespace cl = commissionlayouts;
    // Stands in for the text function that two of the sheets ask for: it answers an empty text for
    // any row, as the title is all that is looked at here.
    const auto none = [](const report::Row&) { return QString(); };
    // An expected title is either fixed text or a label joined to the row's values: "PEDIDO:
    // 000123 / 02" has number and terminal, "Orçamento: 000123" the number alone. Some builders
    // are handed their heading, such as the exits roll with "CANCELAMENTO". A builder whose flag
    // changes the heading has a line for each value: PeriodMovement gives "MOVIMENTO DE CAIXA"
    // with false and "Lista para Conferência" with true. A pair of braces in the last place makes
    // an empty title, which leaves the wording unchecked.
    const QList<Case> cases{
        // documents with a number: their label and number
        {"pre-sale roll", [](const auto& d) { return PreSale40(d, ItemLines::Short, nullptr); }, u"PEDIDO: 000123 / 02"_s},
        {"exchange voucher", [](const auto& d) { return ExchangeVoucher40(d, false); }, u"PEDIDO: 000123 / 02"_s},
        {"exchange slip", [](const auto& d) { return Exchange40(d, false); }, u"Troca: 000123 / 02"_s},
        {"exits roll", [](const auto& d) { return Exits40(d, u"CANCELAMENTO"_s); }, u"CANCELAMENTO 000123 / 02"_s},
        {"added items roll", [](const auto& d) { return AddedItems40(d, u"PEDIDO: 000123"_s, false); }, u"PEDIDO: 000123"_s},
        {"general sheet", [](const auto& d) { return GeneralA4(d); }, u"Orçamento: 000123"_s},
        {"delivery receipt", [](const auto& d) { return DeliveryReceiptA4(d); }, u"VENDA: 000123"_s},
        // the rest: their heading
        {"pre-sale delivery", [](const auto& d) { return PreSaleDeliveryData40(d); }, u"DADOS PARA ENTREGA"_s},
        {"simple delivery", [](const auto&) { return SimpleDeliveryData40(u"RUA A"_s, {}, u"CENTRO"_s); }, u"DADOS PARA ENTREGA"_s},
        {"purchase roll", [](const auto& d) { return Transfer40(d, true, 0, [](const QString& c) { return c; }); }, u"NOTA DE COMPRA"_s},
        {"transfer roll", [](const auto& d) { return Transfer40(d, false, 0, [](const QString& c) { return c; }); }, u"TRANSFERÊNCIA"_s},
        {"items sold roll", [](const auto& d) { return ItemsSold40(d, u"01"_s, {}, {}); }, u"ITENS VENDIDOS"_s},
        {"lots sheet", [](const auto& d) { return LotsA4(d); }, u"ORÇAMENTO DE VENDA"_s},
        {"parts quote", [none](const auto& d) { return PartsQuoteA4(d, none); }, {}},
        {"added items sheet", [none](const auto& d) { return AddedItemsA4(d, none); }, {}},
        {"commercial invoice", [](const auto& d) { return CommercialInvoiceA4(d); }, u"COMMERCIAL INVOICE - 000123"_s},
        {"butcher quote", [](const auto& d) { return ButcherQuoteLetter(d); }, {}},
        {"exchange sheet", [](const auto& d) { return ExchangeA4(d); }, {}},
        {"booklet", [](const auto& d) { return BookletA4(d); }, {}},
        {"detailed booklet", [](const auto& d) { return DetailedBookletA4(d); }, {}},
        {"sale contract", [](const auto& d) { return SaleContractA4(d); }, u"CONTRATO DE VENDA DE MERCADORIA COM RESERVA DE DOMÍNIO"_s},
        {"agreement invoice", [](const auto& d) { return AgreementInvoiceA4(d, true); }, {}},
        {"cash summary roll", [](const auto& d) { return CashSummary40(d, false); }, u"RESUMO DE CAIXA - GERENCIAL"_s},
        {"cash summary roll TDM", [](const auto& d) { return CashSummary40(d, true); }, {}},
        {"cash movements roll", [](const auto& d) { return CashMovements40(d); }, {}},
        {"period movement", [](const auto& d) { return PeriodMovement(d, false); }, u"MOVIMENTO DE CAIXA"_s},
        {"period check list", [](const auto& d) { return PeriodMovement(d, true); }, u"Lista para Conferência"_s},
        {"cash analysis roll", [](const auto& d) { return CashAnalysis40(d); }, u"RESUMO DE CAIXA - ANALÍTICO"_s},
        {"cash analysis sheet", [](const auto& d) { return CashAnalysisA4(d); }, u"ANALÍTICO DE CAIXA"_s},
        {"confirmed notes", [](const auto& d) { return ConfirmedNotes(d); }, u"NOTAS CONFIRMADAS"_s},
        {"cancelled notes roll", [](const auto& d) { return CancelledNotes40(d); }, u"NOTAS CANCELADAS"_s},
        {"cancelled notes sheet", [](const auto& d) { return CancelledNotesSheet(d); }, {}},
        {"instalments", [](const auto& d) { return Instalments(d, 0); }, {}},
        {"cards sheet", [](const auto& d) { return Cards(d, false); }, u"MOVIMENTO DE CAIXA - CARTÕES DE CRÉDITO"_s},
        {"cards roll", [](const auto& d) { return Cards40(d, false); }, {}},
        {"exchanged products", [](const auto& d) { return ExchangedProducts(d); }, u"PRODUTOS DE TROCA"_s},
        {"receipts summary", [](const auto& d) { return ReceiptsSummary(d, false); }, u"RECEBIMENTOS"_s},
        {"NFC-e roll", [](const auto& d) { return FiscalList40(d, false, false); }, {}},
        {"NFC-e by payment roll", [](const auto& d) { return FiscalList40(d, false, true); }, {}},
        {"NF-e roll", [](const auto& d) { return FiscalList40(d, true, false); }, u"DOCUMENTOS FISCAIS EMITIDOS"_s},
        {"fiscal list sheet", [](const auto& d) { return FiscalListSheet(d, SheetList::Nfe); }, u"DOCUMENTOS FISCAIS EMITIDOS"_s},
        {"seller ranking roll", [](const auto& d) { return SellerRanking40(d); }, u"RANKING DE VENDEDORES"_s},
        {"customer ranking roll", [](const auto& d) { return CustomerRanking40(d); }, {}},
        {"group ranking roll", [](const auto& d) { return GroupRanking40(d); }, {}},
        {"group ranking sheet", [](const auto& d) { return GroupRanking80(d); }, u"RANKING DE PRODUTOS"_s},
        {"seller ranking sheet", [](const auto& d) { return SellerRankingA4(d); }, u"RANKING DE VENDEDORES"_s},
        {"customer ranking sheet", [](const auto& d) { return CustomerRankingA4(d); }, {}},
        {"replenishment", [](const auto& d) { return Replenishment80(d); }, u"REPOSIÇÃO DE PRODUTOS"_s},
        {"commission by payment", [](const auto& d) { return cl::PaymentForm(d); }, {}},
        {"commission by department", [](const auto& d) { return cl::Department(d); }, {}},
        {"commission by product", [](const auto& d) { return cl::Product(d); }, {}},
        {"commission of executors", [](const auto& d) { return cl::ExecutorGeneral(d); }, {}},
        {"commission of deliveries", [](const auto& d) { return cl::Delivery(d); }, {}},
    };
    // The same row serves all the cases, including rankings, cash reports and commissions whose
    // own figures it does not have; those layouts have to render without them. It is declared
    // outside the loop, so it outlives the layouts built over it.
    const report::TableDataSet data = oneDocument();
    for (const Case& c : cases) {
        // The checks below sit on the same lines for all cases, so without this trace a failure
        // would not say which layout it is about.
        SCOPED_TRACE(c.what);
        // Kept in a variable because the composite at the end of the loop takes its address and
        // renders it a second time.
        const report::Layout l = c.build(data);
        // The title is taken from the rendered document, not from the layout, so what is checked
        // is the outcome of rendering.
        const QString shown = l.render().title;
        EXPECT_FALSE(internalName(shown)) << shown.toStdString();
        // Catches a layout that shows its own name when that name lacks the prefix looked for
        // above. Both sides are turned into std::string, which the test library can print as text
        // when they differ.
        EXPECT_NE(shown.toStdString(), l.name.toStdString());
        // An empty title would pass the prefix check, and the comparison with any name that is not
        // empty; trimming also rules out a title of nothing but spaces.
        EXPECT_FALSE(shown.trimmed().isEmpty());
        if (!c.title.isEmpty()) {
            // The comparison is exact, with case, accents and spacing: "Troca: 000123 / 02" would
            // not match "TROCA: 000123 / 02".
            EXPECT_EQ(shown.toStdString(), c.title.toStdString());
        }
        // a job of several layouts goes by its first
        EXPECT_EQ(report::Composite({&l}).render().title.toStdString(), shown.toStdString());
    }
}

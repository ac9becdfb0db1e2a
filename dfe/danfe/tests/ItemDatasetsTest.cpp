// Items, totals, transport, billing, payments and observations of the
// DANFE datasets.

#include "Fixtures.h"

#include "dfe/danfe/DanfeDatasets.h"

#include <gtest/gtest.h>

using namespace fscDANFE;
using namespace fscConversao;
using namespace fscConversaoNFe;
using fixtures::m;
using fscNFe::TNFe;

namespace {

// Joins the commercial and the taxable text inside one field, and ends the lines of the
// observations.
const QString CRLF = QStringLiteral("\r\n");

// QVariant::value gives a default Money when the variant holds none, so an empty field is tested
// with isNull() and not through this helper.
Money money(const QVariant& v) { return v.value<Money>(); }

// A note together with the dataset builder that reads it. The builder keeps a pointer to n, so a
// copied Engine would still read the note of the original.
struct Engine {
    TDanfeDatasetSettings settings;
    TNFe n;
    // Declared after settings because members are built in declaration order and this one takes
    // settings. The tests change settings later and fill again, and the new values take effect.
    TFscNFeFRClass fr{settings};
    Engine() {
        fixtures::fillNFeHeader(n);
        fr.note = &n;
    }
    // Returns a reference into the note itself, so a test can go on changing the item after it has
    // been added and then refill.
    fscNFe::TDetCollectionItem& item(const char* price = "100", const char* qty = "1") {
        return fixtures::addItem(n, "001", price, qty);
    }
};

}  // namespace

// The item is sold as 2 UN at 12.50 and taxed as 0.5 CX at 50.00, so a mix-up of the two pairs
// shows in the texts.
TEST(ItemDatasets, UnitsQuantitiesAndValuesShown) {
    Engine e;
    auto& p = e.item("12.5", "2").prod;
    p.uCom = "UN";
    p.uTrib = "CX";
    p.qTrib = m("0.5");
    p.vUnTrib = fixtures::d("50");
    p.xProd = "CAMISA;AZUL";
    // Both units are asked for, which puts the commercial value on the first line and the taxable
    // one on the second.
    e.settings.ImprimeValor = iuComercialETributavel;
    e.fr.FillItems();
    // A reference to the dataset inside fr, so it shows the new record after each later FillItems.
    const TDataset& ds = e.fr.DadosProdutos;
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.text("Unidade"), "UN" + CRLF + "CX");
    EXPECT_EQ(ds.text("Quantidade"), "2,00" + CRLF + "0,50");
    EXPECT_EQ(ds.text("ValorUnitario"), "12,50" + CRLF + "50,00");
    // A semicolon in the product name becomes a lone carriage return, not the CRLF used between
    // the two units.
    EXPECT_EQ(ds.text("XProd"), QStringLiteral("CAMISA\rAZUL"));
    // Beside the formatted texts the record keeps the raw numbers in their own types: Money for
    // the quantity, Decimal for the unit price.
    EXPECT_EQ(money(ds.value("QCom")), m("2"));
    EXPECT_EQ(ds.value("VUnCom").value<dfe::Decimal>(), fixtures::d("12.5"));
    EXPECT_EQ(ds.text("ChaveNFe"), QString::fromStdString(e.n.infNFe.Id));
    EXPECT_EQ(e.fr.Parametros.recordCount(), 1);  // filled on the way

    // With equal units the second line goes, although qTrib (0.5) and vUnTrib (50) still differ
    // from the commercial values: the unit decides, not the amounts.
    p.uTrib = "UN";
    e.fr.FillItems();
    EXPECT_EQ(ds.text("Unidade"), "UN");
    EXPECT_EQ(ds.text("Quantidade"), "2,00");
    EXPECT_EQ(ds.text("ValorUnitario"), "12,50");

    // The taxable pair alone is shown, even though both units now read UN.
    e.settings.ImprimeValor = iuTributavel;
    e.fr.FillItems();
    EXPECT_EQ(ds.text("Quantidade"), "0,50");
    EXPECT_EQ(ds.text("ValorUnitario"), "50,00");
}

// Gross value 100, discount 10 and other charges 3. The net columns give 100 - 10 = 90, while
// ValorAcrescimos gives 100 + 3 = 103 and leaves the discount out.
TEST(ItemDatasets, ItemValuesDiscountsAndTaxSituation) {
    Engine e;
    auto& it = e.item("100", "1");
    it.prod.vDesc = m("10");
    it.prod.vOutro = m("3");
    it.imposto.ICMS.CSOSN = csosn102;
    // The issuer's regime goes with the CSOSN set above; under it the CST column carries that
    // code, 102.
    e.n.emit.CRT = crtSimplesNacional;
    e.fr.FillItems();
    const TDataset& ds = e.fr.DadosProdutos;
    EXPECT_EQ(ds.text("VProd"), "90,00");
    EXPECT_EQ(ds.text("Valorliquido"), "90,00");
    EXPECT_EQ(ds.text("ValorAcrescimos"), "103,00");
    EXPECT_EQ(ds.text("vDesc"), "10,00");
    EXPECT_EQ(ds.text("CST"), "102");
    EXPECT_EQ(ds.text("VTotTrib"), "0,00");
    // VProd goes back to the gross 100, while Valorliquido stays at 90 whatever this setting says.
    e.settings.ImprimeTotalLiquido = false;
    e.settings.ImprimeDescPorPercentual = true;
    e.fr.FillItems();
    EXPECT_EQ(ds.text("VProd"), "100,00");
    EXPECT_EQ(ds.text("Valorliquido"), "90,00");
    EXPECT_EQ(ds.text("vDesc"), "10,00");  // 10 % of 100
}

TEST(ItemDatasets, TotalsChangeAndPayments) {
    Engine e;
    e.item();
    // Starts from an empty list, so that the row counts below depend on the payments added here
    // alone.
    e.n.pag.Clear();
    auto& t = e.n.total.ICMSTot;
    t.vNF = m("100");
    t.vProd = m("100");
    t.vTotTrib = m("12");
    auto& cash = e.n.pag.New();
    cash.tPag = fpDinheiro;
    cash.vPag = m("105");
    e.n.pag.vTroco = m("5");
    e.fr.FillTaxTotals();
    e.fr.FillPayments();
    const TDataset& tot = e.fr.CalculoImposto;
    // Cash of 105 less change of 5 leaves the 100 to pay; taxes of 12 on 100 make 12 percent.
    EXPECT_EQ(money(tot.value("vTroco")), m("5"));
    EXPECT_EQ(money(tot.value("vTotPago")), m("105"));
    EXPECT_EQ(money(tot.value("ValorApagar")), m("100"));
    EXPECT_EQ(money(tot.value("VTribPerc")), m("12"));
    // Stays null, not an empty text, until TextoFonteTributos is set further down.
    EXPECT_TRUE(tot.value("VTribFonte").isNull());
    const TDataset& pay = e.fr.Pagamento;
    // One payment plus one row for the change, which comes after the payments.
    ASSERT_EQ(pay.recordCount(), 2);
    EXPECT_EQ(pay.text(0, "tPag"), "Dinheiro");
    // A payment without a CNPJ still gets the mask, filled with zeros. The change row leaves the
    // field null instead.
    EXPECT_EQ(pay.text(0, "CNPJ"), "00.000.000/0000-00");
    EXPECT_EQ(pay.text(0, "tBand"), "");  // the payment names no brand
    EXPECT_EQ(pay.text(0, "cAut"), "");
    EXPECT_EQ(pay.text(1, "tPag"), "Troco R$");
    EXPECT_EQ(money(pay.value(1, "vPag")), m("5"));
    EXPECT_TRUE(pay.value(1, "CNPJ").isNull());

    auto& card = e.n.pag.New();
    card.tPag = fpCartaoDebito;
    // Thirteen digits: the formatted text below shows a zero put in front to make fourteen.
    card.CNPJ = "1444777000161";
    card.tBand = bcElo;
    // With zero change both the vTroco value and the change row disappear, so the two rows are now
    // the cash and the card.
    e.n.pag.vTroco = Money();
    e.settings.TextoFonteTributos = QStringLiteral("IBPT");
    e.fr.FillTaxTotals();
    e.fr.FillPayments();
    EXPECT_TRUE(tot.value("vTroco").isNull());
    // Without change the total paid reads 100, the value of the note, although the cash payment
    // still holds 105.
    EXPECT_EQ(money(tot.value("vTotPago")), m("100"));
    EXPECT_EQ(tot.text("VTribFonte"), "(Fonte: IBPT)");
    ASSERT_EQ(pay.recordCount(), 2);
    EXPECT_EQ(pay.text(1, "tPag"), "Cartão de Débito");
    EXPECT_EQ(pay.text(1, "CNPJ"), "01.444.777/0001-61");
    EXPECT_EQ(pay.text(1, "tBand"), "Elo");
}

// The wording of the freight mode depends on the layout version too: mfContaEmitente reads
// REMETENTE in 4.00 but EMITENTE in 3.10.
TEST(ItemDatasets, CarrierVehicleAndVolumes) {
    Engine e;
    const struct {
        double version;
        TfscModFrete mode;
        const char* text;
    } modes[] = {{4.0, mfSemFrete, "9 - SEM FRETE"},
                 {4.0, mfContaEmitente, "0 - REMETENTE"},
                 {3.1, mfContaEmitente, "0 - EMITENTE"},
                 {4.0, mfContaDestinatario, "1 - DESTINATARIO"},
                 {2.0, mfContaDestinatario, "1 - DEST/REM"}};
    for (const auto& c : modes) {
        e.n.infNFe.versao = c.version;
        e.n.transp.modFrete = c.mode;
        e.fr.FillCarrier();
        EXPECT_EQ(e.fr.Transportador.text("ModFrete"), c.text) << c.version;
    }
    e.n.transp.transporta.CNPJCPF = "11222333000181";
    e.n.transp.transporta.xMun = "São Paulo";
    e.n.transp.veicTransp.placa = "ABC1D23";
    auto& vol = e.n.transp.vol.New();
    vol.qVol = 3;
    vol.esp = "CAIXA";
    vol.pesoB = m("4.25");
    e.fr.FillCarrier();
    e.fr.FillVehicle();
    e.fr.FillVolumes();
    EXPECT_EQ(e.fr.Transportador.text("CNPJCPF"), "11.222.333/0001-81");
    // The town is printed in capitals and without its accent.
    EXPECT_EQ(e.fr.Transportador.text("XMun"), "SAO PAULO");
    EXPECT_EQ(e.fr.Veiculo.text("PLACA"), "ABC1D23");
    ASSERT_EQ(e.fr.Volumes.recordCount(), 1);
    // The volume count is an integer in the note but is stored as Money in the dataset.
    EXPECT_EQ(money(e.fr.Volumes.value("QVol")), m("3"));
    EXPECT_EQ(money(e.fr.Volumes.value("PesoB")), m("4.25"));
}

// One instalment stays in the note throughout; the steps change the version, payment form and
// settings around it and watch whether the two blocks appear.
TEST(ItemDatasets, InvoiceAndInstalments) {
    Engine e;
    auto& dup = e.n.cobr.dup.New();
    dup.nDup = "001";
    dup.dVenc = dfe::DateTime(2024, 4, 15);
    dup.vDup = m("50");

    // Layout 4.00 without an invoice group: no invoice block.
    e.n.infNFe.versao = 4.0;
    e.fr.FillInvoice();
    e.fr.FillDuplicates();
    EXPECT_EQ(e.fr.Fatura.recordCount(), 0);
    ASSERT_EQ(e.fr.Duplicatas.recordCount(), 1);
    EXPECT_EQ(e.fr.Duplicatas.text("DVenc"), "15/04/2024");

    e.n.cobr.fat.nFat = "F1";
    e.n.cobr.fat.vLiq = m("50");
    e.fr.FillInvoice();
    ASSERT_EQ(e.fr.Fatura.recordCount(), 1);
    EXPECT_EQ(e.fr.Fatura.text("Pagamento"), "DADOS DA FATURA");
    EXPECT_EQ(money(e.fr.Fatura.value("vLiq")), m("50"));

    // Layout 3.10 paid in cash: the heading, and no instalments.
    e.n.infNFe.versao = 3.1;
    e.n.ide.indPag = ipVista;
    // Emptying the number while vLiq stays at 50 leaves the payment form to choose the heading;
    // nFat is then null in the record.
    e.n.cobr.fat.nFat.clear();
    e.fr.FillInvoice();
    e.fr.FillDuplicates();
    ASSERT_EQ(e.fr.Fatura.recordCount(), 1);
    EXPECT_EQ(e.fr.Fatura.text("Pagamento"), "PAGAMENTO À VISTA");
    EXPECT_EQ(e.fr.Fatura.value("iForma").toInt(), 0);
    EXPECT_TRUE(e.fr.Fatura.value("nFat").isNull());
    EXPECT_EQ(e.fr.Duplicatas.recordCount(), 0);

    e.n.ide.indPag = ipPrazo;
    e.fr.FillInvoice();
    e.fr.FillDuplicates();
    EXPECT_EQ(e.fr.Fatura.text("Pagamento"), "PAGAMENTO A PRAZO");
    EXPECT_EQ(e.fr.Duplicatas.recordCount(), 1);

    e.n.ide.indPag = ipOutras;  // other payment without an invoice: no block
    e.fr.FillInvoice();
    EXPECT_EQ(e.fr.Fatura.recordCount(), 0);

    // Switching the invoice block off also lifts the rule that hides instalments of a cash sale:
    // the payment is ipVista again, yet the instalment is listed.
    e.settings.ExibeCampoFatura = false;
    e.n.ide.indPag = ipVista;
    e.fr.FillInvoice();
    e.fr.FillDuplicates();
    EXPECT_EQ(e.fr.Fatura.recordCount(), 0);
    EXPECT_EQ(e.fr.Duplicatas.recordCount(), 1);
}

TEST(ItemDatasets, AdditionalInformationLines) {
    Engine e;
    e.item();
    // A semicolon ends a line unless it stands inside quotes, and the quotes are dropped. A
    // closing semicolon adds no blank line, and blank text gives neither text nor a line count.
    // LinhasOBS is 1 even where OBS holds two lines.
    const struct {
        const char* cpl;
        QString obs;
        int lines;
    } cases[] = {{"A;B;", "A" + CRLF + "B" + CRLF, 1},
                 {"\"X;Y\";Z", "X;Y" + CRLF + "Z" + CRLF, 1},
                 {"   ", "", 0},
                 {"", "", 0}};
    for (const auto& c : cases) {
        e.n.infAdic.infCpl = c.cpl;
        e.fr.FillAdditionalInfo();
        EXPECT_EQ(e.fr.InformacoesAdicionais.text("OBS"), c.obs) << c.cpl;
        EXPECT_EQ(e.fr.InformacoesAdicionais.value("LinhasOBS").toInt(), c.lines) << c.cpl;
    }
    // The texts join in order: fiscal information, observations, then the
    // complement and the contingency sentence.
    e.n.infAdic.infAdFisco = "FISCO";
    e.n.infAdic.infCpl = "CPL";
    auto& o = e.n.infAdic.obsCont.New();
    o.xCampo = "Pedido";
    o.xTexto = "7";
    // The emission type by itself brings in the contingency sentence, which follows the complement
    // with no break between them.
    e.n.ide.tpEmis = teContingencia;
    e.fr.FillAdditionalInfo();
    EXPECT_EQ(e.fr.InformacoesAdicionais.text("OBS"),
              "FISCO" + CRLF + " Pedido: 7" + CRLF + " CPLDANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS" + CRLF);
}

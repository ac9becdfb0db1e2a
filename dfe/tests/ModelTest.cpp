// Defaults and ownership of the document model.

#include "dfe/model/fscNFe.h"

#include <gtest/gtest.h>

using namespace fscNFe;

TEST(DocumentModel, FreshDocumentDefaults)
{
    TNFe nfe;
    EXPECT_EQ(nfe.infNFe.GetVersao(), 2);
    EXPECT_EQ(nfe.infNFe.GetVersaoStr(), "versao=\"2.00\"");
    EXPECT_EQ(nfe.emit.enderEmit.xPais, "BRASIL");
    EXPECT_EQ(nfe.emit.enderEmit.cPais, 1058);
    EXPECT_EQ(nfe.dest.enderDest.xPais, "BRASIL");
    EXPECT_EQ(nfe.dest.enderDest.cPais, 1058);
    EXPECT_EQ(nfe.retirada.cPais, 0);
    EXPECT_EQ(nfe.entrega.cPais, 0);
    EXPECT_EQ(nfe.emit.CRT, crtRegimeNormal);
    EXPECT_EQ(CRTToStr(nfe.emit.CRT), "3");
    EXPECT_EQ(nfe.det.Count(), 0);
    EXPECT_EQ(nfe.pag.Count(), 0);
    EXPECT_FALSE(nfe.pag.vTroco.has_value());   // no change given
    EXPECT_EQ(nfe.autXML.Count(), 0);
    EXPECT_EQ(nfe.ide.NFref.Count(), 0);
    EXPECT_TRUE(nfe.infAdic.obsCont.empty() && nfe.infAdic.obsFisco.empty() && nfe.infAdic.procRef.empty());
    EXPECT_TRUE(nfe.cana.qTotMes.isZero() && nfe.cana.forDia.empty() && nfe.cana.deduc.empty());
}

TEST(DocumentModel, VersionAttribute)
{
    TInfNFe inf;
    inf.versao = 3.1;
    EXPECT_EQ(inf.GetVersaoStr(), "versao=\"3.10\"");
    inf.versao = 4;
    EXPECT_EQ(inf.GetVersaoStr(), "versao=\"4.00\"");
    inf.versao = -1;
    EXPECT_EQ(inf.GetVersao(), 2);
    EXPECT_EQ(inf.GetVersaoStr(), "versao=\"2.00\"");
}

TEST(DocumentModel, NewItemsAndLists)
{
    TNFe nfe;
    auto& item = nfe.det.New();
    EXPECT_EQ(item.prod.indEscala, ieNenhum);
    EXPECT_EQ(IndEscalaToStr(item.prod.indEscala), "");
    EXPECT_TRUE(item.prod.DI.empty() && item.prod.NVE.empty() && item.prod.rastro.empty() && item.prod.med.empty());
    EXPECT_EQ(item.prod.veicProd.chassi, "");
    EXPECT_EQ(item.prod.comb.cProdANP, 0);
    EXPECT_EQ(item.imposto.ICMS.CST, cst00);
    EXPECT_EQ(item.imposto.ICMS.CSOSN, csosnVazio);
    EXPECT_EQ(item.imposto.ICMS.modBC, dbiMargemValorAgregado);
    EXPECT_EQ(item.imposto.ICMS.orig, oeNacional);
    item.prod.SetCFOP("5.102");
    EXPECT_EQ(item.prod.CFOP, "5.102");

    auto& a = nfe.ide.NFref.Add();
    auto& b = nfe.ide.NFref.Add();
    EXPECT_NE(&a.refNF, &b.refNF);
    EXPECT_EQ(nfe.ide.NFref.Count(), 2);
    EXPECT_THROW(nfe.ide.NFref.Items(2), std::out_of_range);
    EXPECT_THROW(nfe.ide.NFref.GetItem(-1), std::out_of_range);

    auto& pay = nfe.pag.New();
    EXPECT_EQ(pay.indPag, ipNenhum);
    EXPECT_EQ(IndPagToStr(pay.indPag), "");
    nfe.pag.vTroco = Money::fromCents(250);
    nfe.pag.Clear();
    EXPECT_EQ(nfe.pag.vTroco, Money::fromCents(250));

    auto& vol = nfe.transp.vol.New();
    EXPECT_TRUE(vol.lacres.empty());
    vol.lacres.New().nLacre = "1";
    nfe.transp.vol.Delete(0);
    EXPECT_EQ(nfe.transp.vol.Count(), 0);

    // Rates are kept as money with four decimals: 18 % is 18.0000.
    item.imposto.ICMS.pICMS = Money::fromUnits(18);
    EXPECT_EQ(item.imposto.ICMS.pICMS.raw(), 180000);
}

// Defaults and ownership of the document model.

#include "dfe/model/fscNFe.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace fscNFe;

// Pins the values a new document starts with and the way its lists make, keep and free their
// elements. New and Add create an element inside the list and return a reference for the caller to
// fill. Rare groups of an item are reached through an arrow, and a const item reads them as empty
// without giving them. Optional amounts start with no value, which is different from zero. One
// test builds several documents in turn, so that new items follow freed ones.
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

// Items are made in storage earlier documents freed, and their rare groups
// (vehicle, fuel, the selective tax and IBS/CBS) only when written into: every item still starts empty and
// apart from the others, and a group read but never given stays empty.
TEST(DocumentModel, ItemsStartEmptyAfterFreedOnesAndKeepTheirOwnGroups)
{
    constexpr int kItems = 40;   // more than the storage kept between documents
    // Each round's document is destroyed at the end of the body, so rounds two and three follow 40
    // freed items, whose leftovers would show up in the checks for emptiness.
    for (int round = 0; round < 3; ++round) {
        TNFe nfe;
        std::set<const void*> seen;
        for (int i = 0; i < kItems; ++i) {
            auto& item = nfe.det.New();
            // The insertion fails if an address is already in the set, which would mean two live
            // items sharing one storage place.
            EXPECT_TRUE(seen.insert(&item).second) << "item " << i << " of round " << round;
            // Reading through a const reference selects the const arrow. Through item itself, the
            // checks would use the same access as the writes below.
            const TDetCollectionItem& given = item;
            EXPECT_EQ(given.prod.cProd, "");
            EXPECT_EQ(given.prod.veicProd->chassi, "");
            EXPECT_EQ(given.prod.comb->cProdANP, 0);
            EXPECT_TRUE(given.prod.comb->origComb.empty());
            EXPECT_EQ(given.imposto.IBSCBS->CST, "");
            EXPECT_FALSE(given.imposto.IBSCBS->gIBSCBS.has_value());
            EXPECT_FALSE(given.imposto.IS->vBCIS.has_value());
            EXPECT_EQ(given.imposto.ICMS.CSOSN, csosnVazio);
            EXPECT_FALSE(given.vItem.has_value());
            item.prod.cProd = std::to_string(round * 100 + i);
            // Only even items are given the rare groups: item 4 gets a chassi ending in 1004, item
            // 5 gets none. A group shared between neighbours would therefore be noticed.
            if (i % 2 == 0) {
                item.prod.veicProd->chassi = "9BWZZZ377VT00" + std::to_string(1000 + i);
                item.prod.comb->cProdANP = 320102001 + i;
                item.prod.comb->origComb.New().cUFOrig = 35;
                item.imposto.IBSCBS->CST = "000";
                item.imposto.IS->vBCIS = Money::fromCents(500 + i);
            }
            item.imposto.ICMS.CSOSN = csosn102;
            item.vItem = Money::fromCents(100 + i);
        }
        // The second pass runs after all the items are written, so a later item that disturbed an
        // earlier one is caught too.
        for (int i = 0; i < kItems; ++i) {
            const TDetCollectionItem& item = nfe.det[i];
            EXPECT_EQ(item.prod.cProd, std::to_string(round * 100 + i));
            EXPECT_EQ(item.prod.veicProd->chassi, i % 2 == 0 ? "9BWZZZ377VT00" + std::to_string(1000 + i) : "");
            EXPECT_EQ(item.prod.comb->cProdANP, i % 2 == 0 ? 320102001 + i : 0);
            EXPECT_EQ(item.prod.comb->origComb.Count(), i % 2 == 0 ? 1 : 0);
            EXPECT_EQ(item.imposto.IBSCBS->CST, i % 2 == 0 ? "000" : "");
            // Item 4 must hold 504 cents and item 5 no value at all; a zero would not pass.
            EXPECT_EQ(item.imposto.IS->vBCIS, i % 2 == 0 ? std::optional<Money>(Money::fromCents(500 + i)) : std::nullopt);
        }
        // The higher index goes first, so that index 2 still names the item made as number 2. That
        // one had its groups filled, the other had not.
        nfe.det.Delete(3);
        nfe.det.Delete(2);   // freed items are kept for the next made
        auto& again = nfe.det.New();
        // The cast gives the const read that a plain reference from New would not.
        EXPECT_EQ(static_cast<const TDetCollectionItem&>(again).prod.veicProd->chassi, "");
        EXPECT_EQ(again.prod.cProd, "");
    }
}

TEST(DocumentModel, VersionAttribute)
{
    TInfNFe inf;
    inf.versao = 3.1;
    EXPECT_EQ(inf.GetVersaoStr(), "versao=\"3.10\"");
    inf.versao = 4;
    EXPECT_EQ(inf.GetVersaoStr(), "versao=\"4.00\"");
    // A negative version is not printed as it stands: both getters fall back to 2, the same answer
    // a fresh document gives.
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
    EXPECT_EQ(item.prod.veicProd->chassi, "");
    EXPECT_EQ(item.prod.comb->cProdANP, 0);
    EXPECT_EQ(item.imposto.ICMS.CST, cst00);
    EXPECT_EQ(item.imposto.ICMS.CSOSN, csosnVazio);
    EXPECT_EQ(item.imposto.ICMS.modBC, dbiMargemValorAgregado);
    EXPECT_EQ(item.imposto.ICMS.orig, oeNacional);
    item.prod.SetCFOP("5.102");
    EXPECT_EQ(item.prod.CFOP, "5.102");

    auto& a = nfe.ide.NFref.Add();
    auto& b = nfe.ide.NFref.Add();
    // Different member addresses show that the second Add made an element of its own and left the
    // first reference usable.
    EXPECT_NE(&a.refNF, &b.refNF);
    EXPECT_EQ(nfe.ide.NFref.Count(), 2);
    // With two elements the valid indexes are 0 and 1. Both accessors check the range and throw,
    // below zero as well as past the end.
    EXPECT_THROW(nfe.ide.NFref.Items(2), std::out_of_range);
    EXPECT_THROW(nfe.ide.NFref.GetItem(-1), std::out_of_range);

    auto& pay = nfe.pag.New();
    EXPECT_EQ(pay.indPag, ipNenhum);
    EXPECT_EQ(IndPagToStr(pay.indPag), "");
    nfe.pag.vTroco = Money::fromCents(250);
    // Clear removes the payments only. vTroco belongs to the list object itself, so the 250 cents
    // stay until someone resets them.
    nfe.pag.Clear();
    EXPECT_EQ(nfe.pag.vTroco, Money::fromCents(250));

    auto& vol = nfe.transp.vol.New();
    EXPECT_TRUE(vol.lacres.empty());
    vol.lacres.New().nLacre = "1";
    // The reference vol must not be used after this, since its element has left the list; the
    // check that follows asks only for the count.
    nfe.transp.vol.Delete(0);
    EXPECT_EQ(nfe.transp.vol.Count(), 0);

    // Rates are kept as money with four decimals: 18 % is 18.0000.
    item.imposto.ICMS.pICMS = Money::fromUnits(18);
    // The raw value counts ten-thousandths: 18 x 10,000 = 180000.
    EXPECT_EQ(item.imposto.ICMS.pICMS.raw(), 180000);
}

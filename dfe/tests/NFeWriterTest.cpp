/*
 * Builds NF-e (model 55) and NFC-e (model 65) documents in memory, writes them as XML and checks
 * the text against the schema, against expected fragments and against a second writing. Control
 * goes from a builder to write, then validate, and for the round trips through TNFeR into an empty
 * TNFe that is written again. The tax cases are a table: each row carries a function that fills
 * one item, and a single test runs the whole table through the same steps. Writing also changes
 * the document it is given, since the access key tests read Id and cDV from it afterwards. Each
 * document is built afresh, so no test depends on another.
 */
#include "Fixtures.h"

#include "dfe/xml/XmlDocument.h"
#include "dfe/xml/fscAuxiliar.h"
#include "dfe/xml/fscNFeR.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace fscNFe;
using namespace fixtures;

// Two separate checks: w.ok is the writer's own verdict, with its alerts printed on failure, while
// validate judges the finished text and gives an empty string when it has nothing to report.
TEST(NFeFixtures, ModelFiftyFiveValidatesAgainstTheOfficialSchema)
{
    TNFe nfe;
    buildNFe(nfe);
    const auto w = write(nfe);
    EXPECT_TRUE(w.ok) << joined(w.alerts);
    EXPECT_EQ(validate(w.xml), "") << w.xml;
}

TEST(NFeFixtures, ModelSixtyFiveValidatesAgainstTheOfficialSchema)
{
    TNFe nfe;
    buildNFCe(nfe);
    const auto w = write(nfe);
    EXPECT_TRUE(w.ok) << joined(w.alerts);
    EXPECT_EQ(validate(w.xml), "") << w.xml;
}

namespace {

// Writes, reads back into a fresh document and writes again.
std::string rewrite(const std::string& xml, TNFe& again)
{
    // The caller has already done the first writing and passes its text in. The reader fills the
    // document it is bound to, so again has to be empty on entry, or old values could pass for
    // values that were read. A failed read is recorded but does not stop the function, which still
    // returns whatever the half-filled document gives.
    fscNFeR::TNFeR reader(again);
    EXPECT_TRUE(reader.LerXml(xml)) << reader.Erro;
    return write(again).xml;
}

// One row of the tax table. model picks the header (65 gives the NFC-e one, any other number the
// NF-e one) and name only labels a failure.
struct Variant {
    const char* name;
    int model;
    TfscCRT crt;
    // Gets the document as well as the item, because some cases also need header or total fields:
    // II sets ide.idDest, and ISSQN fills total.ISSQNtot.
    std::function<void(TNFe&, TDetCollectionItem&)> setup;
    // Each string is searched for on its own, so their order in the XML is not checked. Adjacent
    // literals without a comma between them join into one longer fragment, which does pin the
    // order and adjacency of its elements.
    std::vector<std::string> fragments;
};

// The item's own ICMS: 18% of 100 is 18. It sets CST, so the cases based on CSOSN fill their
// fields directly, and a case that needs another vICMS has to assign it after this call.
void icms(TDetCollectionItem& it, TfscCSTIcms cst)
{
    auto& i = it.imposto.ICMS;
    i.CST = cst;
    i.modBC = dbiValorOperacao;
    i.vBC = m("100");
    i.pICMS = m("18");
    i.vICMS = m("18");
}

// Adds the tax substitution fields and leaves CST and CSOSN to the caller. The figures fit those
// of icms: 100 plus a 35.5% margin is 135.5, 18% of that is 24.39, and less the 18 already charged
// leaves 6.39. They are fixed, so they stay the same where the case has another own tax or none.
void st(TDetCollectionItem& it)
{
    auto& i = it.imposto.ICMS;
    i.modBCST = dbisMargemValorAgregado;
    i.pMVAST = m("35.5");
    i.vBCST = m("135.5");
    i.pICMSST = m("18");
    i.vICMSST = m("6.39");
}

std::vector<Variant> variants()
{
    using V = Variant;
    // The expected text also fixes the number of decimals: amounts have two (100.00) and rates
    // mostly four (18.0000). Some rates have two instead: pMVAST, pICMSInter, pDevol, and pRedBC
    // inside ICMSPart, though pRedBC has four in ICMS20, ICMS70 and ICMS90.
    return {
        V{"ICMS00", 55, crtRegimeNormal, [](TNFe&, TDetCollectionItem& it) { icms(it, cst00); },
          {"<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>18.0000</pICMS><vICMS>18.00</vICMS></ICMS00>"}},
        V{"ICMS10", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              icms(it, cst10);
              st(it);
              // The FCP on substitution uses the same base as st: 2% of 135.5 is 2.71.
              it.imposto.ICMS.vBCFCPST = m("135.5");
              it.imposto.ICMS.pFCPST = m("2");
              it.imposto.ICMS.vFCPST = m("2.71");
          },
          {"<ICMS10>", "<vBCFCPST>135.50</vBCFCPST><pFCPST>2.0000</pFCPST><vFCPST>2.71</vFCPST></ICMS10>"}},
        V{"ICMS20", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              // In ICMS20 and ICMS70 pRedBC comes before vBC, while in ICMS90 and ICMSPart it
              // follows vBC. The fragments hold the writer to the order of each group.
              icms(it, cst20);
              it.imposto.ICMS.pRedBC = m("10");
              it.imposto.ICMS.vICMSDeson = m("2");
              it.imposto.ICMS.motDesICMS = mdiOutros;
          },
          {"<ICMS20><orig>0</orig><CST>20</CST><modBC>3</modBC><pRedBC>10.0000</pRedBC>",
           "<vICMSDeson>2.00</vICMSDeson><motDesICMS>9</motDesICMS></ICMS20>"}},
        V{"ICMS30", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              // Without a call to icms there is no own tax, so modBCST has to follow CST directly.
              it.imposto.ICMS.CST = cst30;
              st(it);
          },
          {"<ICMS30><orig>0</orig><CST>30</CST><modBCST>4</modBCST>"}},
        V{"ICMS40", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              // Codes 40, 41 and 50 share the element ICMS40 and differ only in the CST inside it.
              // The two rows after this one set no relief amount and expect vICMSDeson and
              // motDesICMS to be left out altogether.
              it.imposto.ICMS.CST = cst40;
              it.imposto.ICMS.vICMSDeson = m("5");
              it.imposto.ICMS.motDesICMS = mdiOutros;
          },
          {"<ICMS40><orig>0</orig><CST>40</CST><vICMSDeson>5.00</vICMSDeson><motDesICMS>9</motDesICMS></ICMS40>"}},
        V{"ICMS41", 55, crtRegimeNormal, [](TNFe&, TDetCollectionItem& it) { it.imposto.ICMS.CST = cst41; },
          {"<ICMS40><orig>0</orig><CST>41</CST></ICMS40>"}},
        V{"ICMS50", 55, crtRegimeNormal, [](TNFe&, TDetCollectionItem& it) { it.imposto.ICMS.CST = cst50; },
          {"<ICMS40><orig>0</orig><CST>50</CST></ICMS40>"}},
        V{"ICMS51", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              icms(it, cst51);
              // Deferral: 33.33% of 18 is 5.9994, rounded to 6.00, which leaves 12 to pay. The
              // last assignment replaces the 18 that icms put in vICMS, so it must stay after that
              // call.
              it.imposto.ICMS.vICMSOp = m("18");
              it.imposto.ICMS.pDif = m("33.33");
              it.imposto.ICMS.vICMSDif = m("6");
              it.imposto.ICMS.vICMS = m("12");
          },
          {"<ICMS51>", "<vICMSOp>18.00</vICMSOp><pDif>33.3300</pDif><vICMSDif>6.00</vICMSDif><vICMS>12.00</vICMS></ICMS51>"}},
        V{"ICMS60", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              it.imposto.ICMS.CST = cst60;
              it.imposto.ICMS.vBCSTRet = m("100");
              it.imposto.ICMS.pST = m("18");
              it.imposto.ICMS.vICMSSTRet = m("18");
              // A small rate on purpose: 0.01 has to come out as 0.0100, right after the retained
              // values, and not be rounded away or taken for zero.
              it.imposto.ICMS.pRedBCEfet = m("0.01");
              it.imposto.ICMS.vBCEfet = m("100");
              it.imposto.ICMS.pICMSEfet = m("18");
              it.imposto.ICMS.vICMSEfet = m("18");
          },
          {"<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>100.00</vBCSTRet><pST>18.0000</pST><vICMSSTRet>18.00</vICMSSTRet>"
           "<pRedBCEfet>0.0100</pRedBCEfet>"}},
        V{"ICMS70", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              icms(it, cst70);
              it.imposto.ICMS.pRedBC = m("20");
              st(it);
          },
          {"<ICMS70><orig>0</orig><CST>70</CST><modBC>3</modBC><pRedBC>20.0000</pRedBC>"}},
        V{"ICMS90", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              // The same code is tried twice, here with its optional fields and in the next row
              // with none, where only orig and CST may remain in the group.
              icms(it, cst90);
              it.imposto.ICMS.pRedBC = m("5");
              st(it);
          },
          {"<ICMS90><orig>0</orig><CST>90</CST><modBC>3</modBC><vBC>100.00</vBC><pRedBC>5.0000</pRedBC>",
           "<pMVAST>35.50</pMVAST>"}},
        V{"ICMS90 without values", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) { it.imposto.ICMS.CST = cst90; },
          {"<ICMS90><orig>0</orig><CST>90</CST></ICMS90>"}},
        V{"ICMSPart10", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              // cstPart10 and cst10 both print CST 10; the enum value is what selects ICMSPart
              // instead of ICMS10. The same goes for cstPart90 and cst90.
              icms(it, cstPart10);
              it.imposto.ICMS.pRedBC = m("10");
              st(it);
              it.imposto.ICMS.pBCOp = m("100");
              it.imposto.ICMS.UFST = "RJ";
          },
          {"<ICMSPart><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>100.00</vBC><pRedBC>10.00</pRedBC>",
           "<pBCOp>100.0000</pBCOp><UFST>RJ</UFST></ICMSPart>"}},
        V{"ICMSPart90", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              icms(it, cstPart90);
              st(it);
              it.imposto.ICMS.pBCOp = m("50");
              it.imposto.ICMS.UFST = "MG";
          },
          {"<ICMSPart><orig>0</orig><CST>90</CST>", "<UFST>MG</UFST></ICMSPart>"}},
        V{"ICMSST41", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              // cstRep41 also prints CST 41 but leads to ICMSST, whereas cst41 is written under
              // ICMS40. cstRep60 differs from cst60 in the same way.
              it.imposto.ICMS.CST = cstRep41;
              it.imposto.ICMS.vBCSTRet = m("100");
              it.imposto.ICMS.vICMSSTRet = m("18");
              it.imposto.ICMS.vBCSTDest = m("100");
              it.imposto.ICMS.vICMSSTDest = m("12");
          },
          {"<ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>100.00</vBCSTRet><vICMSSTRet>18.00</vICMSSTRet>"
           "<vBCSTDest>100.00</vBCSTDest><vICMSSTDest>12.00</vICMSSTDest></ICMSST>"}},
        V{"ICMSST60", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              it.imposto.ICMS.CST = cstRep60;
              it.imposto.ICMS.vBCSTRet = m("100");
              it.imposto.ICMS.pST = m("18");
              it.imposto.ICMS.vICMSSTRet = m("18");
          },
          {"<ICMSST><orig>0</orig><CST>60</CST>"}},
        V{"ICMSSN101", 55, crtSimplesNacional,
          [](TNFe&, TDetCollectionItem& it) {
              // With crtSimplesNacional the CSOSN names the group and CST is left alone. The
              // credit is 1.5% of 100, so 1.50.
              it.imposto.ICMS.CSOSN = csosn101;
              it.imposto.ICMS.pCredSN = m("1.5");
              it.imposto.ICMS.vCredICMSSN = m("1.50");
          },
          {"<ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>1.5000</pCredSN><vCredICMSSN>1.50</vCredICMSSN></ICMSSN101>"}},
        V{"ICMSSN102", 65, crtSimplesNacional,
          [](TNFe&, TDetCollectionItem& it) { it.imposto.ICMS.CSOSN = csosn102; },
          {"<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>"}},
        V{"ICMSSN103", 65, crtSimplesNacional,
          [](TNFe&, TDetCollectionItem& it) { it.imposto.ICMS.CSOSN = csosn103; },
          {"<ICMSSN102><orig>0</orig><CSOSN>103</CSOSN></ICMSSN102>"}},
        V{"ICMSSN300", 65, crtSimplesNacional,
          [](TNFe&, TDetCollectionItem& it) { it.imposto.ICMS.CSOSN = csosn300; },
          {"<ICMSSN102><orig>0</orig><CSOSN>300</CSOSN></ICMSSN102>"}},
        V{"ICMSSN400", 65, crtSimplesNacional,
          [](TNFe&, TDetCollectionItem& it) { it.imposto.ICMS.CSOSN = csosn400; },
          {"<ICMSSN102><orig>0</orig><CSOSN>400</CSOSN></ICMSSN102>"}},
        V{"ICMSSN201", 55, crtSimplesNacional,
          [](TNFe&, TDetCollectionItem& it) {
              it.imposto.ICMS.CSOSN = csosn201;
              st(it);
              it.imposto.ICMS.pCredSN = m("2");
              it.imposto.ICMS.vCredICMSSN = m("2");
          },
          {"<ICMSSN201><orig>0</orig><CSOSN>201</CSOSN><modBCST>4</modBCST>", "<pCredSN>2.0000</pCredSN>"}},
        V{"ICMSSN202", 65, crtSimplesNacional,
          [](TNFe&, TDetCollectionItem& it) {
              // Codes 202 and 203 share the element ICMSSN202, just as 102, 103, 300 and 400 share
              // ICMSSN102 in the rows above. Only the CSOSN inside tells them apart.
              it.imposto.ICMS.CSOSN = csosn202;
              st(it);
          },
          {"<ICMSSN202><orig>0</orig><CSOSN>202</CSOSN><modBCST>4</modBCST>"}},
        V{"ICMSSN203", 65, crtSimplesNacional,
          [](TNFe&, TDetCollectionItem& it) {
              it.imposto.ICMS.CSOSN = csosn203;
              st(it);
          },
          {"<ICMSSN202><orig>0</orig><CSOSN>203</CSOSN>"}},
        V{"ICMSSN500", 55, crtSimplesNacional,
          [](TNFe&, TDetCollectionItem& it) {
              it.imposto.ICMS.CSOSN = csosn500;
              // Retained tax: 18% of 50 is 9.
              it.imposto.ICMS.vBCSTRet = m("50");
              it.imposto.ICMS.pST = m("18");
              it.imposto.ICMS.vICMSSTRet = m("9");
          },
          {"<ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCSTRet>50.00</vBCSTRet><pST>18.0000</pST><vICMSSTRet>9.00</vICMSSTRet></ICMSSN500>"}},
        V{"ICMSSN900", 55, crtSimplesNacional,
          [](TNFe&, TDetCollectionItem& it) {
              it.imposto.ICMS.CSOSN = csosn900;
              // The own tax is filled by hand because icms would set a CST as well. 18% of 10 is
              // 1.8, and the credit of 1% of 10 is 0.1. pRedBC stays unset, so pICMS must follow
              // vBC directly.
              it.imposto.ICMS.modBC = dbiValorOperacao;
              it.imposto.ICMS.vBC = m("10");
              it.imposto.ICMS.pICMS = m("18");
              it.imposto.ICMS.vICMS = m("1.8");
              st(it);
              it.imposto.ICMS.pCredSN = m("1");
              it.imposto.ICMS.vCredICMSSN = m("0.1");
          },
          {"<ICMSSN900><orig>0</orig><CSOSN>900</CSOSN><modBC>3</modBC><vBC>10.00</vBC><pICMS>18.0000</pICMS>"}},
        V{"IPITrib by unit", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              icms(it, cst00);
              it.imposto.IPI.CST = ipi99;
              // Filling the unit fields gives the qUnid and vUnid form in place of vBC and pIPI:
              // 12 units at 0.50 make 6. cEnq is not set here and is still expected as 999.
              it.imposto.IPI.qUnid = m("12");
              it.imposto.IPI.vUnid = m("0.5");
              it.imposto.IPI.vIPI = m("6");
          },
          {"<IPI><cEnq>999</cEnq><IPITrib><CST>99</CST><qUnid>12.0000</qUnid><vUnid>0.5000</vUnid><vIPI>6.00</vIPI></IPITrib></IPI>"}},
        V{"IPITrib with only the framing code", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              icms(it, cst00);
              // The framing code alone is enough for an IPI group. It comes out with CST 00 and
              // zeros in the percentage form, not the unit form.
              it.imposto.IPI.cEnq = "999";
          },
          {"<IPITrib><CST>00</CST><vBC>0.00</vBC><pIPI>0.0000</pIPI><vIPI>0.00</vIPI></IPITrib>"}},
        V{"IPINT", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              icms(it, cst00);
              // This code leads to IPINT, which holds the CST and no amounts.
              it.imposto.IPI.CST = ipi53;
              it.imposto.IPI.cEnq = "301";
          },
          {"<IPI><cEnq>301</cEnq><IPINT><CST>53</CST></IPINT></IPI>"}},
        V{"II", 55, crtRegimeNormal,
          [](TNFe& n, TDetCollectionItem& it) {
              // No II amount is set, yet the whole group is expected with four zeros: in this
              // import case a zero tax is written out and not dropped.
              n.ide.idDest = doExterior;
              icms(it, cst00);
              it.prod.SetCFOP("3102");
          },
          {"<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>"}},
        V{"PISAliq 02 and COFINSAliq 02", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              icms(it, cst00);
              // Only the codes are set. PISAliq and COFINSAliq must still show base, rate and
              // amount as zeros, in contrast to PISNT and COFINSNT in the next row, which hold
              // nothing but the CST.
              it.imposto.PIS.CST = pis02;
              it.imposto.COFINS.CST = cof02;
          },
          {"<PIS><PISAliq><CST>02</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq></PIS>",
           "<COFINS><COFINSAliq><CST>02</CST><vBC>0.00</vBC><pCOFINS>0.0000</pCOFINS><vCOFINS>0.00</vCOFINS></COFINSAliq></COFINS>"}},
        V{"PISNT and COFINSNT", 65, crtSimplesNacional,
          [](TNFe&, TDetCollectionItem& it) {
              it.imposto.ICMS.CSOSN = csosn102;
              it.imposto.PIS.CST = pis04;
              it.imposto.COFINS.CST = cof09;
          },
          {"<PIS><PISNT><CST>04</CST></PISNT></PIS><COFINS><COFINSNT><CST>09</CST></COFINSNT></COFINS>"}},
        V{"PISOutr and COFINSOutr by quantity", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              icms(it, cst00);
              it.imposto.PIS.CST = pis99;
              // The quantity fields select the qBCProd form of the group. PIS is 3 at 0.25, so
              // 0.75, and COFINS is 3 at 0.50, so 1.50.
              it.imposto.PIS.qBCProd = m("3");
              it.imposto.PIS.vAliqProd = m("0.25");
              it.imposto.PIS.vPIS = m("0.75");
              it.imposto.COFINS.CST = cof98;
              it.imposto.COFINS.qBCProd = m("3");
              it.imposto.COFINS.vAliqProd = m("0.5");
              it.imposto.COFINS.vCOFINS = m("1.5");
          },
          {"<PISOutr><CST>99</CST><qBCProd>3.0000</qBCProd><vAliqProd>0.2500</vAliqProd><vPIS>0.75</vPIS></PISOutr>",
           "<COFINSOutr><CST>98</CST><qBCProd>3.0000</qBCProd><vAliqProd>0.5000</vAliqProd><vCOFINS>1.50</vCOFINS></COFINSOutr>"}},
        V{"PISST and COFINSST", 55, crtRegimeNormal,
          [](TNFe&, TDetCollectionItem& it) {
              icms(it, cst00);
              // One row covers both forms: PISST by percentage (1.65% of 100) and COFINSST by
              // quantity (2 at 1.00). The item's ordinary PIS and COFINS are separate fields and
              // are not touched.
              it.imposto.PISST.vBC = m("100");
              it.imposto.PISST.pPIS = m("1.65");
              it.imposto.PISST.vPIS = m("1.65");
              it.imposto.COFINSST.qBCProd = m("2");
              it.imposto.COFINSST.vAliqProd = m("1");
              it.imposto.COFINSST.vCOFINS = m("2");
          },
          {"<PISST><vBC>100.00</vBC><pPIS>1.6500</pPIS><vPIS>1.65</vPIS></PISST>",
           "<COFINSST><qBCProd>2.0000</qBCProd><vAliqProd>1.0000</vAliqProd><vCOFINS>2.00</vCOFINS></COFINSST>"}},
        V{"ISSQN", 55, crtRegimeNormal,
          [](TNFe& n, TDetCollectionItem& it) {
              // A service item, so icms is not called. The tax is 5% of 200, which is 10, and the
              // document totals below repeat the item's figures because they are assigned by hand
              // here.
              auto& s = it.imposto.ISSQN;
              s.vBC = m("200");
              s.vAliq = m("5");
              s.vISSQN = m("10");
              s.cMunFG = 3550308;
              s.cListServ = "14.01";
              s.indISS = iiExigivel;
              s.indIncentivo = iinNao;
              n.total.ISSQNtot.vServ = m("200");
              n.total.ISSQNtot.vBC = m("200");
              n.total.ISSQNtot.vISS = m("10");
              n.total.ISSQNtot.dCompet = dfe::DateTime(2024, 3, 15);
              // RTNenhum stands for no regime: the expected ISSQNtot closes right after dCompet,
              // without a cRegTrib element.
              n.total.ISSQNtot.cRegTrib = RTNenhum;
          },
          {"<ISSQN><vBC>200.00</vBC><vAliq>5.0000</vAliq><vISSQN>10.00</vISSQN><cMunFG>3550308</cMunFG>"
           "<cListServ>14.01</cListServ><indISS>1</indISS><indIncentivo>2</indIncentivo></ISSQN>",
           "<ISSQNtot><vServ>200.00</vServ><vBC>200.00</vBC><vISS>10.00</vISS><dCompet>2024-03-15</dCompet></ISSQNtot>"}},
        V{"ICMSUFDest and returned tax", 55, crtRegimeNormal,
          [](TNFe& n, TDetCollectionItem& it) {
              n.ide.idDest = doInterestadual;
              n.ide.indFinal = cfConsumidorFinal;
              n.ide.finNFe = fnDevolucao;
              icms(it, cst00);
              auto& u = it.imposto.ICMSUFDest;
              // The destination state gets the difference between the rates: 18% less 12% is 6% of
              // 100, so 6. pICMSInterPart at 100 gives it the whole of that, and the FCP adds 2%
              // of 100 on its own line.
              u.vBCUFDest = m("100");
              u.vBCFCPUFDest = m("100");
              u.pFCPUFDest = m("2");
              u.pICMSUFDest = m("18");
              u.pICMSInter = m("12");
              u.pICMSInterPart = m("100");
              u.vFCPUFDest = m("2");
              u.vICMSUFDest = m("6");
              // The returned tax belongs to the item and not to imposto, which is why the fragment
              // expects impostoDevol only after the closing imposto tag.
              it.pDevol = m("100");
              it.vIPIDevol = m("3.5");
          },
          {"<ICMSUFDest><vBCUFDest>100.00</vBCUFDest><vBCFCPUFDest>100.00</vBCFCPUFDest><pFCPUFDest>2.0000</pFCPUFDest>"
           "<pICMSUFDest>18.0000</pICMSUFDest><pICMSInter>12.00</pICMSInter><pICMSInterPart>100.0000</pICMSInterPart>",
           "</imposto><impostoDevol><pDevol>100.00</pDevol><IPI><vIPIDevol>3.50</vIPIDevol></IPI></impostoDevol>"}},
    };
}

} // namespace

// Runs each row of the table through a complete document, so a tax group is judged in its real
// place in the schema and not on its own.
TEST(NFeVariants, EachTaxVariantValidatesInsideAWholeDocumentAndReadsBack)
{
    for (const auto& v : variants()) {
        SCOPED_TRACE(v.name);
        TNFe nfe;
        if (v.model == 65)
            fillNFCeHeader(nfe);
        else
            fillNFeHeader(nfe);
        // Set after the header is filled, so that the row's regime is the one that counts whatever
        // the header put there. setup comes later still and has the last word on header, item and
        // totals.
        nfe.emit.CRT = v.crt;
        auto& item = addItem(nfe, "900", "100", "1");
        v.setup(nfe, item);
        placeholderSignature(nfe);
        const auto w = write(nfe);
        EXPECT_TRUE(w.ok) << joined(w.alerts);
        // The fragments catch what the round trip cannot: a field the writer leaves out is absent
        // from both texts, which would then still be equal.
        for (const auto& f : v.fragments)
            EXPECT_NE(w.xml.find(f), std::string::npos) << f << "\n" << w.xml;
        EXPECT_EQ(validate(w.xml), "");
        TNFe again;
        // Equality of the whole text means that a field the reader drops or reads differently
        // shows up as a difference in the second writing.
        EXPECT_EQ(rewrite(w.xml, again), w.xml);
    }
}

TEST(NFeFixtures, WritingReadingAndWritingAgainGivesTheSameXml)
{
    for (bool nfce : {false, true}) {
        TNFe nfe;
        if (nfce)
            buildNFCe(nfe);
        else
            buildNFe(nfe);
        // Groups the fixtures leave empty, so that every reader path runs.
        auto& ref = nfe.ide.NFref.New();
        // A full key of 44 digits, the same one the access key test works out below, so its check
        // digit is right.
        ref.refNFe = "35240311222333000181550010000012341123456781";
        auto& aut = nfe.autXML.New();
        // CNPJCPF is one field for both kinds of number: a CPF here, a CNPJ for the carrier and
        // the delivery place below.
        aut.CNPJCPF = kCpf;
        auto& item = nfe.det.Items(0);
        auto& r = item.prod.rastro.New();
        r.nLote = "L1";
        r.qLote = m("2");
        r.dFab = dfe::DateTime(2024, 1, 10);
        r.dVal = dfe::DateTime(2025, 1, 10);
        item.prod.NVE.New().NVE = "AB1234";
        item.prod.xPed = "PED1";
        item.prod.nItemPed = "1";
        nfe.transp.transporta.CNPJCPF = kCnpjDest;
        nfe.transp.transporta.xNome = "TRANSPORTES TESTE";
        nfe.transp.transporta.UF = "SP";
        nfe.transp.veicTransp.placa = "ABC1D23";
        nfe.transp.veicTransp.UF = "SP";
        nfe.infAdic.obsFisco.New() = TobsFiscoCollectionItem{"Regime", "Especial"};
        nfe.infAdic.procRef.New() = TprocRefCollectionItem{"PROC-1", ipOutros};
        nfe.compra.xPed = "COMPRA-9";
        nfe.entrega.CNPJCPF = kCnpjDest;
        nfe.entrega.xLgr = "RUA ENTREGA";
        nfe.entrega.nro = "5";
        nfe.entrega.xBairro = "BAIRRO";
        nfe.entrega.cMun = 3550308;
        nfe.entrega.xMun = "SAO PAULO";
        nfe.entrega.UF = "SP";
        const auto w = write(nfe);
        EXPECT_TRUE(w.ok) << joined(w.alerts);
        EXPECT_EQ(validate(w.xml), "");
        TNFe again;
        const std::string second = rewrite(w.xml, again);
        EXPECT_EQ(second, w.xml);
        // These compare the values in memory. Two documents could hold different numbers that are
        // formatted to the same text, and the comparison of the XML would not see it.
        EXPECT_EQ(again.det.Count(), nfe.det.Count());
        EXPECT_EQ(again.det.Items(0).prod.vUnCom, nfe.det.Items(0).prod.vUnCom);
        EXPECT_EQ(again.total.ICMSTot.vNF, nfe.total.ICMSTot.vNF);
        EXPECT_EQ(again.infNFeSupl.qrCode, nfe.infNFeSupl.qrCode);
        // With indentation the round trip holds as well.
        fscNFeW::TNFeW ind(nfe);
        // The option must be set before GerarXml, since the text is produced there and only
        // fetched afterwards.
        ind.Gerador.Opcoes.IdentarXML = true;
        ind.GerarXml();
        TNFe fromIndented;
        fscNFeR::TNFeR reader(fromIndented);
        // Stops the test on failure, as comparing a document that was not read would only add
        // noise. In that case the model still to come in the loop is not run either.
        ASSERT_TRUE(reader.LerXml(ind.Gerador.ArquivoFormatoXML())) << reader.Erro;
        // The second writing goes through the plain write, so equality with the unindented text
        // shows that line breaks and spaces between elements were not taken in as data.
        EXPECT_EQ(write(fromIndented).xml, w.xml);
    }
}

TEST(NFeFixtures, AccessKeyMatchesTheKeyComputedByHand)
{
    TNFe nfe;
    buildNFe(nfe);
    // The result is not used: the call is made for its effect on nfe, as writing is what puts the
    // key into Id and the check digit into cDV.
    write(nfe);
    // cUF 35 | YYMM 2403 | CNPJ 11222333000181 | mod 55 | serie 001 |
    // nNF 000001234 | tpEmis 1 | cNF 12345678 | DV: the weighted sum of the 43
    // digits (weights 2..9 from the right) is 494, 494 mod 11 = 10, DV = 1.
    EXPECT_EQ(nfe.infNFe.Id, "NFe35240311222333000181550010000012341123456781");
    // The digit is 11 less the remainder, here 11 - 10 = 1, and it is also the last digit of Id.
    EXPECT_EQ(nfe.ide.cDV, 1);
    // The numeric code given by the fixture must survive the writing, because it is part of the
    // key.
    EXPECT_EQ(nfe.ide.cNF, 12345678);

    TNFe nfce;
    buildNFCe(nfce);
    write(nfce);
    // The NFC-e: mod 65, serie 002, nNF 000098765; the sum is 651, 651 mod 11
    // = 2, DV = 9.
    EXPECT_EQ(nfce.infNFe.Id, "NFe35240311222333000181650020000987651123456789");
    // 11 - 2 = 9, again the last digit of the key.
    EXPECT_EQ(nfce.ide.cDV, 9);
}

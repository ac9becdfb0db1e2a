// Item lines of layout-4.00 documents as suppliers' systems write them
// (dfe/tests/data/nfe-itens-*.xml, each valid against the official schema):
// every group under det is read, written back with no field lost, and a code
// the layout does not have is refused by the reader and by the writer.

#include "Fixtures.h"

#include "dfe/xml/FscDFeUtil.h"
#include "dfe/xml/fscNFeR.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace fscNFe;
using namespace fixtures;

namespace {

// The fixtures that go through the full round trip. The tests further down also open these files
// by name and pick items by position, counted from 0, so inserting or moving a det in a file
// shifts what Items(n) means there.
const char* const kFiles[] = {"nfe-itens-produto.xml", "nfe-itens-combustivel.xml", "nfe-itens-st.xml",
                              "nfe-itens-simples.xml", "nfe-itens-reforma.xml", "nfce-itens-reforma.xml"};

// Edits the text in place and searches again from the start after each replacement. The
// replacement must therefore not contain the search text, and the search text must not be empty,
// or the loop would not end. Replacing "{YY}" by "25" is fine, because the result holds no further
// "{YY}".
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t p; (p = text.find(from)) != std::string::npos;)
        text.replace(p, from.size(), to);
}

// The fixtures' export registration and drawback numbers are of this year;
// an older document has a test of its own.
std::string rawFixture(const std::string& name)
{
    // Binary mode keeps the bytes and line ends as they are on disk. A file that cannot be opened
    // yields an empty string rather than an error, which is why the round-trip test asserts that
    // its text is not empty.
    std::ifstream in(std::string(DFE_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fills the placeholders of the raw text so that the document looks as if it were issued this
// year. Tests that need another year start from rawFixture and fill the placeholders themselves.
std::string readFixture(const std::string& name)
{
    std::string text = rawFixture(name);
    // Adding 100 and dropping the first character pads the year to two digits: 5 becomes "105" and
    // then "05", while 25 becomes "125" and then "25".
    const std::string yy = std::to_string(100 + FscDFeUtil::CurrentYearTwoDigits()).substr(1);
    const std::string drawback = yy + "000123";
    replaceAll(text, "{YY}", yy);
    // The check number is computed over the eight digits without the century. For the year 25
    // these are "25000123", and the text gets "20", then those digits, then the result of
    // Modulo11.
    replaceAll(text, "{DRAWBACK}", "20" + drawback + std::to_string(FscDFeUtil::Modulo11(drawback)));
    return text;
}

// Numbers compare by value: another system may write "40.0000" where ours
// writes "40.00".
std::string difference(const std::string& original, const std::string& written)
{
    return xmlDifference(original, written, true);
}

// Reads into the caller's model with a new reader for each call, so no reader state passes from
// one document to the next. The error text is copied on success as well as on failure; a caller
// that needs just the result leaves the pointer out.
bool read(const std::string& xml, TNFe& nfe, std::string* error = nullptr)
{
    fscNFeR::TNFeR reader(nfe);
    const bool ok = reader.LerXml(xml);
    if (error)
        *error = reader.Erro;
    return ok;
}

// The document is valid, reads, and writes back with no alert and no field
// lost into a document that is valid too.
Written expectWrittenBack(const std::string& original, TNFe& nfe)
{
    // The input is validated first, so that a badly edited fixture shows up as such and not as a
    // fault of the reader or writer. These checks are EXPECT and not ASSERT because the function
    // returns a value, and googletest's ASSERT macros need a void function. A failure here
    // therefore does not stop the steps that follow.
    EXPECT_EQ(validate(original), "");
    std::string error;
    EXPECT_TRUE(read(original, nfe, &error)) << error;
    const Written w = write(nfe);
    EXPECT_TRUE(w.ok) << joined(w.alerts);
    EXPECT_EQ(difference(original, w.xml), "");
    EXPECT_EQ(validate(w.xml), "");
    return w;
}

} // namespace

TEST(DocumentItems, EveryGroupIsWrittenBackWithNoFieldLost)
{
    // A file name in the trace tells which fixture failed, since the same assertions run for all
    // of them.
    for (const char* file : kFiles) {
        SCOPED_TRACE(file);
        const std::string original = readFixture(file);
        ASSERT_FALSE(original.empty());
        TNFe nfe;
        const Written first = expectWrittenBack(original, nfe);
        // What was written reads and writes again to the same text.
        TNFe again;
        std::string error;
        ASSERT_TRUE(read(first.xml, again, &error)) << error;
        // This compares plain text, which is stricter than difference(): there "40.00" and
        // "40.0000" are equal, here they are not. The first pass may change how a number is
        // written, but a second pass must change nothing more.
        EXPECT_EQ(write(again).xml, first.xml);
    }
}

// Optional item values and groups a document gives as zeros are written back.
TEST(DocumentItems, ValuesGivenAsZeroStayGiven)
{
    // A case swaps one fragment of a fixture for another, and an empty "to" takes the fragment
    // out. The edited document must still satisfy the schema, because expectWrittenBack validates
    // it before reading. Zeros and tag order in a new fragment therefore have to follow the
    // layout.
    struct Case {
        const char* what;
        const char* file;
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"a return of no share", "nfe-itens-produto.xml", "<pDevol>50.00</pDevol><IPI><vIPIDevol>1.00</vIPIDevol>",
         "<pDevol>0.00</pDevol><IPI><vIPIDevol>0.00</vIPIDevol>"},
        // (The PIS ST base cannot be zero: by base and rate it is never all zeros.)
        {"PIS ST by quantity, all zeros", "nfe-itens-st.xml",
         "<PISST><vBC>100.00</vBC><pPIS>1.6500</pPIS><vPIS>1.65</vPIS>",
         "<PISST><qBCProd>0.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vPIS>0.00</vPIS>"},
        {"COFINS ST by base and rate, all zeros", "nfe-itens-st.xml",
         "<COFINSST><qBCProd>10.0000</qBCProd><vAliqProd>0.7600</vAliqProd><vCOFINS>7.60</vCOFINS>",
         "<COFINSST><vBC>0.00</vBC><pCOFINS>0.0000</pCOFINS><vCOFINS>0.00</vCOFINS>"},
        {"COFINS ST by quantity, all zeros", "nfe-itens-st.xml",
         "<COFINSST><qBCProd>10.0000</qBCProd><vAliqProd>0.7600</vAliqProd><vCOFINS>7.60</vCOFINS>",
         "<COFINSST><qBCProd>0.0000</qBCProd><vAliqProd>0.0000</vAliqProd><vCOFINS>0.00</vCOFINS>"},
        {"GLP shares of zero on a petrol", "nfe-itens-combustivel.xml",
         "<descANP>GASOLINA C COMUM</descANP><UFCons>",
         "<descANP>GASOLINA C COMUM</descANP><pGLP>0.0000</pGLP><pGNn>0.0000</pGNn><pGNi>0.0000</pGNi>"
         "<vPart>0.00</vPart><UFCons>"},
        {"some GLP shares on an ethanol", "nfe-itens-combustivel.xml",
         "<descANP>ETANOL HIDRATADO COMUM</descANP><UFCons>",
         "<descANP>ETANOL HIDRATADO COMUM</descANP><pGNn>100.00</pGNn><UFCons>"},
        // The ST retained earlier of an NFC-e item (CSOSN 500) given as
        // zeros: every set, then the retained ST without the substitute.
        {"an NFC-e item's retained ST, FCP and effective values of zero", "nfce-itens-reforma.xml",
         "<ICMSSN500><orig>0</orig><CSOSN>500</CSOSN></ICMSSN500>",
         "<ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST>"
         "<vICMSSubstituto>0.00</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet><vBCFCPSTRet>0.00</vBCFCPSTRet>"
         "<pFCPSTRet>0.0000</pFCPSTRet><vFCPSTRet>0.00</vFCPSTRet><pRedBCEfet>0.0000</pRedBCEfet>"
         "<vBCEfet>0.00</vBCEfet><pICMSEfet>0.0000</pICMSEfet><vICMSEfet>0.00</vICMSEfet></ICMSSN500>"},
        {"an NFC-e item's retained ST of zero without the substitute", "nfce-itens-reforma.xml",
         "<ICMSSN500><orig>0</orig><CSOSN>500</CSOSN></ICMSSN500>",
         "<ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST>"
         "<vICMSSTRet>0.00</vICMSSTRet></ICMSSN500>"},
        {"CST 60 with the FCP and effective values of zero", "nfe-itens-st.xml",
         "<vBCFCPSTRet>80.00</vBCFCPSTRet><pFCPSTRet>2.0000</pFCPSTRet><vFCPSTRet>1.60</vFCPSTRet><pRedBCEfet>"
         "10.0000</pRedBCEfet><vBCEfet>90.00</vBCEfet><pICMSEfet>18.0000</pICMSEfet><vICMSEfet>16.20</vICMSEfet>"
         "</ICMS60>",
         "<vBCFCPSTRet>0.00</vBCFCPSTRet><pFCPSTRet>0.0000</pFCPSTRet><vFCPSTRet>0.00</vFCPSTRet><pRedBCEfet>"
         "0.0000</pRedBCEfet><vBCEfet>0.00</vBCEfet><pICMSEfet>0.0000</pICMSEfet><vICMSEfet>0.00</vICMSEfet>"
         "</ICMS60>"},
        // What a document leaves out stays out: the destination state's FCP.
        {"the destination state's ICMS without its FCP", "nfe-itens-st.xml",
         "<vBCFCPUFDest>100.00</vBCFCPUFDest><pFCPUFDest>2.0000</pFCPUFDest>", ""},
        {"the destination state's ICMS without its FCP value", "nfe-itens-st.xml",
         "<vFCPUFDest>2.00</vFCPUFDest><vICMSUFDest>", "<vICMSUFDest>"},
        {"the destination state's FCP of zero", "nfe-itens-st.xml",
         "<vBCFCPUFDest>100.00</vBCFCPUFDest><pFCPUFDest>2.0000</pFCPUFDest>",
         "<vBCFCPUFDest>0.00</vBCFCPUFDest><pFCPUFDest>0.0000</pFCPUFDest>"},
        // An additional-information group with nothing in it.
        {"an empty infAdic", "nfce-itens-reforma.xml", "</pag><infRespTec>", "</pag><infAdic/><infRespTec>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new model for each case, so that a value left by the case before cannot hide one that
        // the reader failed to set.
        TNFe nfe;
        expectWrittenBack(replaced(readFixture(c.file), c.from, c.to), nfe);
    }
    // The GLP itself keeps giving all its shares, zero when the model has none.
    TNFe fuel;
    ASSERT_TRUE(read(readFixture("nfe-itens-combustivel.xml"), fuel));
    // The cases above show that other fuels write back just the shares they were given, so an
    // ethanol with pGNn alone gets no pGNi. GLP follows another rule. The check of cProdANP makes
    // sure that item 1 is the product this rule is for before its shares are removed.
    auto& glp = *fuel.det.Items(1).prod.comb;
    ASSERT_EQ(glp.cProdANP, 210203001);
    glp.pGNi.reset();
    glp.vPart.reset();
    const Written w = write(fuel);
    // pGNn still has its value of 30, while the two shares that were reset come out as zeros in
    // their places. The search string spans all three tags, so it checks their order as well.
    EXPECT_NE(w.xml.find("<pGNn>30.0000</pGNn><pGNi>0.0000</pGNi><vPart>0.00</vPart>"), std::string::npos);
    EXPECT_EQ(validate(w.xml), "");
}

// A supplier's document of years ago: its drawback concession act, export
// registration and import declaration carry old years and write back as
// they are; what the layout cannot take stays an alert.
TEST(DocumentItems, AnOlderDocumentWritesBack)
{
    // The raw text is needed here: readFixture would already have put the current year into the
    // placeholders, leaving nothing to fill with 2009.
    std::string original = rawFixture("nfe-itens-produto.xml");
    replaceAll(original, "{YY}", "09");
    replaceAll(original, "{DRAWBACK}", "20090000001");
    original = replaced(original, "<nDI>25BR0000123456</nDI>", "<nDI>0912345678</nDI>");
    TNFe nfe;
    expectWrittenBack(original, nfe);

    // The rows mark the bounds of an export registration as the writer takes it: twelve digits
    // pass and so does a single digit, while a letter among twelve characters or a thirteenth
    // digit is refused.
    const struct {
        const char* nRE;
        bool ok;
    } registrations[] = {{"090000001001", true}, {"1", true}, {"09000000100A", false}, {"0900000010011", false}};
    for (const auto& r : registrations) {
        SCOPED_TRACE(r.nRE);
        TNFe changed;
        // Reads the document again for each row, so that a row changes the registration of the
        // fixture and not the one left by the row before.
        ASSERT_TRUE(read(original, changed));
        // Records that at least one registration was replaced. Without it, a fixture that gives no
        // nRE would let the accepted rows pass without testing anything.
        bool set = false;
        for (auto& item : changed.det)
            for (auto& e : item.prod.detExport)
                if (!e.nRE.empty()) {
                    e.nRE = r.nRE;
                    set = true;
                }
        ASSERT_TRUE(set);
        const Written again = write(changed);
        EXPECT_EQ(again.ok, r.ok) << joined(again.alerts);
        // Compares two truth values: an alert must name nRE exactly when the row expects a
        // refusal. For "1" both sides are false, for "09000000100A" both are true. A refusal for
        // some other reason therefore does not count.
        EXPECT_EQ(joined(again.alerts).find("/nRE") != std::string::npos, !r.ok) << joined(again.alerts);
    }
}

// What the reader fills in for an item: its number by position, an absent
// total indicator, the IPI situation of a group that gives none, and the
// consumption state of a fuel.
TEST(DocumentItems, WhatTheReaderFillsInForAnItem)
{
    const std::string product = readFixture("nfe-itens-produto.xml");
    {
        // The first three items become 5, 7 and 5, which gives a gap, a duplicate and a wrong
        // order at once. No new number is searched for by a later replacement, so the edits do not
        // disturb one another. The model must still count 1, 2, 3 and so on.
        std::string renumbered = product;
        replaceAll(renumbered, "<det nItem=\"1\">", "<det nItem=\"5\">");
        replaceAll(renumbered, "<det nItem=\"2\">", "<det nItem=\"7\">");
        replaceAll(renumbered, "<det nItem=\"3\">", "<det nItem=\"5\">");
        TNFe nfe;
        ASSERT_TRUE(read(renumbered, nfe));
        ASSERT_GE(nfe.det.Count(), 4);
        for (int i = 0; i < nfe.det.Count(); ++i)
            EXPECT_EQ(nfe.det[i].prod.nItem, i + 1);
    }
    {
        TNFe nfe;
        // The first item loses its indicator and the second keeps its own, so the two checks set
        // the value filled in for an absent tag beside one that was read.
        ASSERT_TRUE(read(replaced(product, "<indTot>1</indTot>", ""), nfe));
        EXPECT_EQ(nfe.det[0].prod.indTot, fscConversao::itNaoSomaTotalNFe);
        EXPECT_EQ(nfe.det[1].prod.indTot, fscConversao::itSomaTotalNFe);
    }
    // An IPI group that gives no situation takes the note's direction:
    // 53 on an entry, 03 on an exit; a group's own CST replaces it.
    struct Case {
        const char* tpNF;
        fscConversao::TfscCSTIpi cst;
    };
    for (const Case& c : {Case{"0", fscConversao::ipi53}, Case{"1", fscConversao::ipi03}}) {
        SCOPED_TRACE(c.tpNF);
        // For the entry case this puts back the same "0"; for the exit case it turns the note
        // around. The direction has to be in the text before reading, because the reader is what
        // derives the situation from it.
        std::string text = replaced(product, "<tpNF>0</tpNF>", std::string("<tpNF>") + c.tpNF + "</tpNF>");
        // Takes the situation out of one IPI group and adds a clEnq of "ABC", by which the loop
        // below recognises that item again.
        text = replaced(text, "<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>",
                        "<IPI><clEnq>ABC</clEnq><cEnq>999</cEnq></IPI>");
        TNFe nfe;
        ASSERT_TRUE(read(text, nfe));
        bool found = false;
        // The marked item must carry the situation derived from the direction. The item with a tax
        // of 10.00 at 10 percent gives its own CST, and must keep ipi50 on an entry and on an exit
        // alike.
        for (const auto& item : nfe.det)
            if (item.imposto.IPI.clEnq == "ABC") {
                EXPECT_EQ(item.imposto.IPI.CST, c.cst);
                found = true;
            } else if (item.imposto.IPI.vIPI == m("10.00") && item.imposto.IPI.pIPI == m("10")) {
                EXPECT_EQ(item.imposto.IPI.CST, fscConversao::ipi50);
            }
        // Fails if no item carried the mark, in which case the loop would have checked no derived
        // situation.
        EXPECT_TRUE(found);
    }
    {
        TNFe fuel;
        ASSERT_TRUE(read(readFixture("nfe-itens-combustivel.xml"), fuel));
        // Set when at least one item gives UFCons, so that the test cannot pass on a document
        // where the comparison was not reached.
        bool any = false;
        for (const auto& item : fuel.det)
            if (!item.prod.comb->UFCons.empty()) {
                EXPECT_EQ(item.prod.comb->ICMSCons.UFcons, item.prod.comb->UFCons);
                any = true;
            }
        EXPECT_TRUE(any);
    }
}

// The round-trip tests trust an empty result of difference(), so this test checks the comparison
// itself. If it returned an empty string for everything, a lost field would go unnoticed there.
TEST(DocumentItems, TheComparisonSeesALostOrAddedValue)
{
    const std::string original = readFixture("nfe-itens-st.xml");
    // The removed value is zero, so a comparison that took an absent tag for a zero would miss it.
    // The next check changes just the fourth decimal, and the last one drops trailing zeros, which
    // must not count as a difference.
    EXPECT_NE(difference(original, replaced(original, "<vICMSSTDeson>0.00</vICMSSTDeson><motDesICMSST>3</motDesICMSST>", "")), "");
    EXPECT_NE(difference(original, replaced(original, "<pMVAST>40.0000</pMVAST>", "<pMVAST>40.0001</pMVAST>")), "");
    EXPECT_EQ(difference(original, replaced(original, "<pMVAST>40.0000</pMVAST>", "<pMVAST>40.00</pMVAST>")), "");
}

// Looks at the model itself, because a round trip cannot show where a value was kept: if the
// reader and the writer both used the same wrong field, the text would still come back intact.
TEST(DocumentItems, WhatTheModelKeeps)
{
    TNFe p;
    ASSERT_TRUE(read(readFixture("nfe-itens-produto.xml"), p));
    // This refers to an item inside p and is used once more near the end of the test, after other
    // documents have been read. Those go into models of their own, and p must stay as it is until
    // then.
    const auto& imp = p.det.Items(0);
    EXPECT_EQ(imp.prod.cBarra, "ABC-123-XYZ");
    EXPECT_EQ(imp.prod.cBarraTrib, "ABC-123-TRIB");
    // Asserted and not just expected, since Items(1) is used next.
    // TheWriterRefusesWhatTheLayoutLacks also counts on these two entries when it goes past the
    // limit.
    ASSERT_EQ(imp.prod.gCred.Count(), 2);
    EXPECT_EQ(imp.prod.gCred.Items(1).cCredPresumido, "SP00000003");
    EXPECT_EQ(imp.prod.gCred.Items(1).pCredPresumido, m("1.5"));
    EXPECT_EQ(imp.prod.indBemMovelUsado, "1");
    const auto& di = imp.prod.DI.Items(0);
    EXPECT_EQ(di.nDI, "25BR0000123456");
    EXPECT_EQ(di.tpViaTransp, tvPorReboque);
    // The reader refuses an nAdicao given as 0, as a case in TheReaderRefusesWhatTheLayoutLacks
    // shows, so 0 in the model means that the addition gave no number.
    EXPECT_EQ(di.adi.Items(0).nAdicao, 0);
    EXPECT_EQ(di.adi.Items(0).nSeqAdic, 12345);
    EXPECT_EQ(imp.prod.infProdEmb.qVolEmb, m("12"));
    EXPECT_EQ(imp.prod.arma.Count(), 2);
    // An optional value present as zero stays present; an absent one stays absent.
    ASSERT_TRUE(imp.vItem.has_value());
    EXPECT_TRUE(imp.vItem->isZero());
    EXPECT_FALSE(p.det.Items(1).vItem.has_value());
    EXPECT_EQ(imp.obsItem.obsFisco.xCampo, "Processo");
    EXPECT_EQ(imp.DFeReferenciado.nItem, 3);
    EXPECT_EQ(p.det.Items(1).DFeReferenciado.nItem, 0);
    EXPECT_EQ(p.det.Items(1).imposto.ICMS.indDeduzDeson, "1");

    TNFe fuel;
    ASSERT_TRUE(read(readFixture("nfe-itens-combustivel.xml"), fuel));
    const auto& diesel = fuel.det.Items(0);
    EXPECT_EQ(diesel.prod.comb->pBio, m("14"));
    ASSERT_EQ(diesel.prod.comb->origComb.Count(), 2);
    EXPECT_EQ(diesel.prod.comb->origComb.Items(1).cUFOrig, 41);
    EXPECT_EQ(diesel.imposto.ICMS.CST, cst02);
    EXPECT_EQ(diesel.imposto.ICMS.vICMSMono, m("1120"));
    const auto& mono = diesel.imposto.IBSCBS->gIBSCBSMono;
    // Must hold before the arrows below are followed. Of the groups inside, one that the document
    // leaves out has to stay absent instead of appearing as a group of zeros, or the writer could
    // not tell the two apart.
    ASSERT_TRUE(mono.has_value());
    EXPECT_TRUE(mono->gMonoPadrao.has_value());
    EXPECT_FALSE(mono->gMonoReten.has_value());
    EXPECT_EQ(mono->gMonoDif->vCBSMonoDif, m("90"));
    EXPECT_EQ(fuel.det.Items(1).imposto.ICMS.CST, cst15);
    EXPECT_EQ(fuel.det.Items(1).imposto.ICMS.motRedAdRem, "1");
    const auto& deferred = fuel.det.Items(2).imposto.ICMS;
    EXPECT_EQ(deferred.CST, cst53);
    EXPECT_EQ(deferred.pDif, m("50"));
    EXPECT_FALSE(deferred.qBCMonoDif.has_value());
    EXPECT_FALSE(fuel.det.Items(4).imposto.ICMS.qBCMono.has_value());
    EXPECT_EQ(fuel.det.Items(3).imposto.ICMS.CST, cst61);
    const auto& paper = fuel.det.Items(5).imposto.ICMS;
    EXPECT_EQ(paper.cBenefRBC, "SP123456");
    EXPECT_EQ(paper.pFCPDif, m("50"));
    EXPECT_EQ(paper.vFCPEfet, m("0.9"));
    // A deferral group gives only what it has; the rest stays absent.
    const auto& total = fuel.det.Items(6).imposto.ICMS;
    EXPECT_TRUE(total.vICMS51);
    EXPECT_FALSE(total.vBC51);
    EXPECT_EQ(total.pDif, m("100"));
    const auto& bare = fuel.det.Items(7).imposto.ICMS;
    // An absent modBC has an enumerator of its own, dbiNenhum, whereas the amounts of the same
    // group are checked for being present at all.
    EXPECT_EQ(bare.modBC, dbiNenhum);
    EXPECT_FALSE(bare.pRedBC51 || bare.vBC51 || bare.pICMS51 || bare.vICMS51);
    EXPECT_FALSE(bare.vICMSOp || bare.pDif || bare.vICMSDif);

    TNFe st;
    ASSERT_TRUE(read(readFixture("nfe-itens-st.xml"), st));
    EXPECT_EQ(st.det.Items(0).imposto.ICMS.vICMSSTDeson, m("1"));
    EXPECT_EQ(st.det.Items(0).imposto.ICMS.motDesICMSST, mdiOutros);
    // A relief of zero still comes with its reason. TheComparisonSeesALostOrAddedValue removes
    // such a pair of zero value and reason from this same fixture and expects the loss to be
    // noticed.
    EXPECT_EQ(st.det.Items(3).imposto.ICMS.vICMSSTDeson, m("0"));
    EXPECT_EQ(st.det.Items(3).imposto.ICMS.motDesICMSST, mdiProdutorAgropecuario);
    EXPECT_EQ(st.det.Items(0).imposto.PISST.indSomaPISST, "1");
    EXPECT_EQ(st.det.Items(0).imposto.COFINSST.indSomaCOFINSST, "0");
    EXPECT_EQ(st.det.Items(5).imposto.ICMS.CST, cstPart10);
    EXPECT_EQ(st.det.Items(6).imposto.ICMS.CST, cstRep41);
    // Other operations given as zeros stay given; so do approximate taxes of zero.
    EXPECT_EQ(st.det.Items(8).imposto.ICMS.proprio90, true);
    EXPECT_EQ(st.det.Items(8).imposto.ICMS.st90, false);
    EXPECT_EQ(st.det.Items(8).imposto.vTotTrib, m("0"));
    EXPECT_FALSE(st.det.Items(7).imposto.vTotTrib.has_value());

    TNFe reform;
    ASSERT_TRUE(read(readFixture("nfe-itens-reforma.xml"), reform));
    const auto& t = reform.det.Items(0).imposto;
    EXPECT_EQ(t.IS->pISEspec, m("1.5"));
    EXPECT_EQ(t.IS->uTrib, "LT");
    const auto& g = t.IBSCBS->gIBSCBS;
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->gIBSUF.gRed->pAliqEfet, m("0.08"));
    EXPECT_EQ(g->gIBSUF.gDevTrib->vDevTrib, m("0"));
    EXPECT_FALSE(g->gIBSMun.gDif.has_value());
    EXPECT_EQ(g->gTribRegular->cClassTribReg, "000001");
    // The credit gives one of two values, the conditional one here, and the other must stay
    // absent. Filling it with zero would count as giving both, which the writer refuses.
    EXPECT_EQ(t.IBSCBS->gCredPresOper->gCBSCredPres->vCredPresCondSus, m("1"));
    EXPECT_FALSE(t.IBSCBS->gCredPresOper->gCBSCredPres->vCredPres.has_value());
    const auto& second = reform.det.Items(1);
    EXPECT_EQ(second.prod.tpCredPresIBSZFM, "2");
    EXPECT_FALSE(second.imposto.IS->vBCIS.has_value());
    EXPECT_EQ(second.imposto.IBSCBS->gCredPresIBSZFM->competApur, "2025-06");
    EXPECT_EQ(reform.det.Items(2).imposto.IBSCBS->indDoacao, "1");
    EXPECT_EQ(reform.det.Items(2).imposto.IBSCBS->gAjusteCompet->vCBS, m("2"));
    EXPECT_FALSE(reform.det.Items(3).imposto.IBSCBS->gIBSCBS.has_value());
    // An exemption of zero and a freight levy of zero on a road import stay.
    EXPECT_EQ(reform.det.Items(2).imposto.ICMS.vICMSDeson, m("0"));
    EXPECT_FALSE(reform.det.Items(1).imposto.ICMS.vICMSDeson.has_value());
    EXPECT_EQ(imp.prod.DI.Items(0).vAFRMM, m("0"));

    // ICMS retained earlier stays on a sale to a final consumer that gives it.
    TNFe consumer;
    ASSERT_TRUE(read(readFixture("nfe-itens-simples.xml"), consumer));
    // The check below says something just for a sale to a final consumer, so the fixture is first
    // confirmed to be one.
    ASSERT_EQ(consumer.ide.indFinal, cfConsumidorFinal);
    const Written w = write(consumer);
    EXPECT_NE(w.xml.find("<vBCSTRet>80.00</vBCSTRet><pST>18.0000</pST>"), std::string::npos);
}

TEST(DocumentItems, TheReaderRefusesWhatTheLayoutLacks)
{
    // A case makes one value unacceptable, and the element is the one the error has to name. Where
    // a tag occurs in more than one place, the fragment takes in its neighbour: the second item of
    // the reform fixture gives a tpCredPresIBSZFM of 2 under prod as well, and the "<vCred" that
    // follows picks the one inside the credit group.
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* element;   // named in the error
    };
    const Case cases[] = {
        {"nfe-itens-produto.xml", "<indBemMovelUsado>1<", "<indBemMovelUsado>2<", "indBemMovelUsado"},
        {"nfe-itens-produto.xml", "<tpCredPresIBSZFM>1<", "<tpCredPresIBSZFM>5<", "tpCredPresIBSZFM"},
        {"nfe-itens-produto.xml", "<tpViaTransp>13<", "<tpViaTransp>14<", "tpViaTransp"},
        {"nfe-itens-produto.xml", "<nAdicao>2<", "<nAdicao>0<", "nAdicao"},
        {"nfe-itens-produto.xml", "<nItem>3<", "<nItem>991<", "nItem"},
        {"nfe-itens-produto.xml", "<indDeduzDeson>1<", "<indDeduzDeson>2<", "indDeduzDeson"},
        {"nfe-itens-combustivel.xml", "<motRedAdRem>1<", "<motRedAdRem>2<", "motRedAdRem"},
        {"nfe-itens-combustivel.xml", "<indImport>1<", "<indImport>2<", "indImport"},
        {"nfe-itens-combustivel.xml", "<cUFOrig>41<", "<cUFOrig>99<", "cUFOrig"},
        {"nfe-itens-combustivel.xml", "<CST>61<", "<CST>62<", "CST"},
        {"nfe-itens-combustivel.xml", "<CST>620</CST><cClassTrib>620001<", "<CST>62</CST><cClassTrib>620001<", "CST"},
        {"nfe-itens-st.xml", "<motDesICMSST>9<", "<motDesICMSST>7<", "motDesICMSST"},
        {"nfe-itens-st.xml", "<indSomaPISST>1<", "<indSomaPISST>2<", "indSomaPISST"},
        {"nfe-itens-st.xml", "<indSomaCOFINSST>0<", "<indSomaCOFINSST>S<", "indSomaCOFINSST"},
        {"nfe-itens-reforma.xml", "<CSTIS>000</CSTIS><cClassTribIS>000001<", "<CSTIS>0A0</CSTIS><cClassTribIS>000001<",
         "CSTIS"},
        {"nfe-itens-reforma.xml", "<cClassTrib>800001<", "<cClassTrib>8000011<", "cClassTrib"},
        {"nfe-itens-reforma.xml", "<indDoacao>1<", "<indDoacao>0<", "indDoacao"},
        {"nfe-itens-reforma.xml", "<cCredPres>01<", "<cCredPres>1<", "cCredPres"},
        {"nfe-itens-reforma.xml", "<competApur>2025-05<", "<competApur>2025-13<", "competApur"},
        {"nfe-itens-reforma.xml", "<tpCredPresIBSZFM>2</tpCredPresIBSZFM><vCred", "<tpCredPresIBSZFM>9</tpCredPresIBSZFM><vCred",
         "tpCredPresIBSZFM"},
        // A value with more decimals than the model keeps is refused, not rounded.
        {"nfe-itens-reforma.xml", "<pIBSUF>0.1000<", "<pIBSUF>0.10005<", "pIBSUF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.to);
        TNFe nfe;
        // A mark set before reading. It must still be there after the refusal, which shows that a
        // document that fails part of the way leaves the caller's model untouched.
        nfe.ide.natOp = "UNCHANGED";
        std::string error;
        EXPECT_FALSE(read(replaced(readFixture(c.file), c.from, c.to), nfe, &error));
        // The slash makes the name begin a step of the path in the error, so an element whose
        // longer name merely ends the same way does not satisfy the check.
        EXPECT_NE(error.find(std::string("/") + c.element), std::string::npos) << error;
        EXPECT_EQ(nfe.ide.natOp, "UNCHANGED");
    }
}

TEST(DocumentItems, TheWriterRefusesWhatTheLayoutLacks)
{
    // An item of 0 or more is a position in the reform fixture, and change is applied to that
    // item. The values -1 and -2 stand for two cases that need another fixture; they have no
    // change function and are set up in the loop.
    struct Case {
        const char* what;
        int item;
        std::function<void(TDetCollectionItem&)> change;
        const char* alertTag;
    };
    // The changes build on what the fixture's first item already gives. It has gIBSCBS and
    // gCredPresOper, so adding gTransfCred or gCredPresIBSZFM makes a forbidden pair. A default
    // Money() put into vCredPresCondSus counts as given, since presence decides there, whereas in
    // qTrib it counts as no quantity.
    const Case cases[] = {
        {"IBS/CBS situation of two digits", 0, [](auto& it) { it.imposto.IBSCBS->CST = "00"; }, "CST"},
        {"classification with a letter", 0, [](auto& it) { it.imposto.IBSCBS->cClassTrib = "00000X"; }, "cClassTrib"},
        {"donation indicator other than 1", 2, [](auto& it) { it.imposto.IBSCBS->indDoacao = "2"; }, "indDoacao"},
        {"two of the exclusive IBS/CBS groups", 0,
         [](auto& it) { it.imposto.IBSCBS->gTransfCred.emplace(); }, "gIBSCBS"},
        {"both presumed-credit groups", 0,
         [](auto& it) { it.imposto.IBSCBS->gCredPresIBSZFM.emplace().tpCredPresIBSZFM = "1"; }, "gCredPresOper"},
        {"presumed credit with both values", 0,
         [](auto& it) { it.imposto.IBSCBS->gCredPresOper->gIBSCredPres->vCredPresCondSus = Money(); }, "vCredPres"},
        {"presumed credit with neither value", 0,
         [](auto& it) { it.imposto.IBSCBS->gCredPresOper->gIBSCredPres->vCredPres.reset(); }, "vCredPres"},
        {"selective tax per unit without a quantity", 0, [](auto& it) { it.imposto.IS->qTrib = Money(); }, "qTrib"},
        {"fuel origin of no state", -1, nullptr, "cUFOrig"},
        {"more than four presumed ICMS credits", -2, nullptr, "gCred"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TNFe nfe;
        // The faults are put into the model after a valid document has been read. The reader would
        // refuse a cUFOrig of 99 by itself, and the writer would not be reached. The two special
        // cases must be handled before the last branch, because calling their empty change
        // function would throw.
        if (c.item == -1) {
            ASSERT_TRUE(read(readFixture("nfe-itens-combustivel.xml"), nfe));
            nfe.det.Items(0).prod.comb->origComb.Items(0).cUFOrig = 99;
        } else if (c.item == -2) {
            ASSERT_TRUE(read(readFixture("nfe-itens-produto.xml"), nfe));
            // The fixture's first item already has two credits, so three more make five, one above
            // the limit of four.
            for (int i = 0; i < 3; ++i)
                nfe.det.Items(0).prod.gCred.New() = {"SP000009", m("1"), m("1")};
        } else {
            ASSERT_TRUE(read(readFixture("nfe-itens-reforma.xml"), nfe));
            c.change(nfe.det.Items(c.item));
        }
        const Written w = write(nfe);
        EXPECT_FALSE(w.ok);
        // Checking the tag as well as the failure makes sure that the writer objected to the
        // changed value and not to something else in the document.
        EXPECT_NE(joined(w.alerts).find(std::string("/") + c.alertTag), std::string::npos) << joined(w.alerts);
    }
}

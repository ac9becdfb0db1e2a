// Layout-4.00 documents as other systems write them (dfe/tests/data): each is
// read and written back element by element, and what a document cannot hold
// is refused.

#include "Fixtures.h"

#include "dfe/xml/FscDFeUtil.h"
#include "dfe/xml/XmlDocument.h"
#include "dfe/xml/fscAuxiliar.h"
#include "dfe/xml/fscNFeR.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

using namespace fscNFe;
using namespace fixtures;
using namespace dfe::xmlnode;

namespace {

// A name that cannot be opened gives an empty string and no error, because inserting the buffer of
// an unopened stream adds no characters. Tests that rely on the content must check for emptiness
// or fail on a later step.
std::string readFile(const std::string& name)
{
    // Binary mode hands the bytes over without line-end translation, so the text compared later is
    // the text on disk on each platform.
    std::ifstream in(std::string(DFE_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An empty result means the two texts agree. The tests compare it with "" so that a failure prints
// the difference itself.
std::string difference(const std::string& original, const std::string& written)
{
    return xmlDifference(original, written);
}

// The outcome of one pass through reader and writer. When read is false, written still has its
// default content, so a test must look at read first and print error.
struct Rewritten {
    bool read = false;
    std::string error;
    Written written;
};

// The document belongs to the caller, so a test can inspect the model after both the read and the
// write. That is how the tests below see that writing leaves the model's own values as they were
// read.
Rewritten readAndWrite(const std::string& xml, TNFe& nfe)
{
    Rewritten r;
    fscNFeR::TNFeR reader(nfe);
    // Erro is copied out because the reader ends with this function, while the message is needed
    // by the assertion in the caller.
    r.read = reader.LerXml(xml);
    r.error = reader.Erro;
    // Writing after a refused read would produce the alerts of an empty document and hide the real
    // cause.
    if (r.read)
        r.written = write(nfe);
    return r;
}

// A plain, case-sensitive substring search over the raw text. It knows nothing of elements, so
// callers pass enough of the surrounding tags to make the match mean one place.
bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The text with `from` replaced by `to` fails to read, the error names the
// element, and the document it was given is left as it was.
void expectRefused(std::string xml, const std::string& from, const std::string& to, const std::string& element)
{
    // A case whose text does not occur in the document must fail here, since replacing at npos
    // would throw. The assertion returns from this helper alone, so the caller's loop goes on with
    // its next case.
    ASSERT_NE(xml.find(from), std::string::npos);
    // The first occurrence alone is changed. A tag that occurs more than once in the document
    // needs a longer `from`, such as "<emit><CNPJ>...", to reach the intended one.
    xml.replace(xml.find(from), from.size(), to);
    TNFe nfe;
    // A marker no input contains. It tells an untouched document from one that was cleared before
    // reading as well as from one that was partly filled.
    nfe.ide.natOp = "ANTES DA LEITURA";
    fscNFeR::TNFeR reader(nfe);
    EXPECT_FALSE(reader.LerXml(xml));
    // The error is looked for as parent/element, for instance "ide/nNF", so a refusal for an
    // unrelated reason does not pass.
    EXPECT_TRUE(has(reader.Erro, element)) << reader.Erro;
    EXPECT_EQ(nfe.ide.natOp, "ANTES DA LEITURA");
    // The items stand before the payments in the layout. A refusal at detPag/tPag therefore comes
    // after items have been met, and a count of zero shows that nothing of them was left in the
    // caller's document.
    EXPECT_EQ(nfe.det.Count(), 0);
    EXPECT_EQ(nfe.pag.Count(), 0);
    EXPECT_TRUE(nfe.infNFe.Id.empty());
}

} // namespace

// Runs each file under two detection modes. The offsets in the files must come back as written
// there, so a writer that took the offset from the setting instead of from the document would
// differ in one of the passes.
TEST(Documents, ReadAndWrittenBackElementByElement)
{
    // The time-zone setting a workstation may have must not matter.
    fscAuxiliar::TTimeZoneConf saved;
    // The configuration is one object shared by the whole test program. A copy of its values is
    // taken before the first change, and the last line of the test puts them back for the tests
    // that follow.
    saved.Assign(fscAuxiliar::GetTimeZoneConf());
    for (auto mode : {fscAuxiliar::tzSistema, fscAuxiliar::tzPCN}) {
        fscAuxiliar::GetTimeZoneConf().SetModoDeteccao(mode);
        for (const char* file : {"nfce-am-pix.xml", "nfeproc-ac.xml", "nfe-pe-noronha.xml"}) {
            SCOPED_TRACE(file);
            const std::string original = readFile(file);
            // An unreadable data file would otherwise show up as a thrown exception at the replace
            // below.
            ASSERT_FALSE(original.empty());
            // The comparison itself sees a changed offset.
            std::string changed = original;
            // The offset is the six characters before the closing tag: "15:30:00-04:00</dhEmi>"
            // becomes "15:30:00-03:00</dhEmi>". The three files carry -04:00, -05:00 and -02:00,
            // so -03:00 is a real change in each of them.
            changed.replace(changed.find("</dhEmi>") - 6, 6, "-03:00");
            // Without this check, a comparison that ignored offsets would let the equality further
            // down pass for the wrong reason.
            ASSERT_NE(difference(original, changed), "");
            // The tag is searched without its closing bracket because it may carry attributes. The
            // answer selects the schema for the text read and for the text written, so a document
            // that came with its protocol must be written with it too.
            const bool proc = has(original, "<nfeProc");
            ASSERT_EQ(validate(original, proc ? "procNFe_v4.00.xsd" : "nfe_v4.00.xsd"), "");
            TNFe nfe;
            const auto r = readAndWrite(original, nfe);
            // Asserted before the written text is looked at, which has no meaning after a failed
            // read.
            ASSERT_TRUE(r.read) << r.error;
            EXPECT_TRUE(r.written.ok) << joined(r.written.alerts);
            EXPECT_EQ(difference(original, r.written.xml), "");
            EXPECT_EQ(validate(r.written.xml, proc ? "procNFe_v4.00.xsd" : "nfe_v4.00.xsd"), "");
        }
    }
    // Later tests in the same process read this configuration, so it has to leave here as it was
    // found.
    fscAuxiliar::GetTimeZoneConf().Assign(saved);
}

// Looks at the values in the model. A round trip alone would not notice a code or field that is
// misread and then written back through the same mistake.
TEST(Documents, WhatTheReaderKeeps)
{
    TNFe pix;
    ASSERT_TRUE(readAndWrite(readFile("nfce-am-pix.xml"), pix).read);
    // The count is asserted before any Items(i), so that a short list ends the test here and not
    // at an index out of range.
    ASSERT_EQ(pix.pag.Count(), 3);
    const auto& p = pix.pag.Items(0);
    EXPECT_EQ(p.tPag, fpPagamentoInstantaneo);
    EXPECT_EQ(p.tpIntegra, tiPagIntegrado);
    EXPECT_EQ(p.CNPJ, "11444777000161");
    EXPECT_EQ(p.tBand, bcNaoInformado);
    EXPECT_EQ(p.CNPJReceb, "11222333000181");
    EXPECT_EQ(p.idTermPag, "PDV-01");
    EXPECT_EQ(pix.pag.Items(1).tPag, fpPagamentoInstantaneoEstatico);
    EXPECT_EQ(pix.pag.Items(2).xPag, "CARTEIRA DE PONTOS DA LOJA");
    EXPECT_EQ(pix.pag.Items(2).dPag, dfe::DateTime(2025, 3, 14));
    EXPECT_EQ(pix.pag.Items(2).UFPag, "AM");
    // utcOffset counts minutes: -04:00 is -4 * 60 = -240.
    EXPECT_EQ(pix.ide.dEmi.utcOffset, -240);

    TNFe proc;
    ASSERT_TRUE(readAndWrite(readFile("nfeproc-ac.xml"), proc).read);
    EXPECT_EQ(proc.ide.dEmi.utcOffset, -300);
    // The protocol's time was stamped elsewhere than the note's. Within one document the issue
    // time has -05:00 (-300) and the receipt -03:00 (-180), so each date-time must keep its own
    // offset.
    EXPECT_EQ(proc.procNFe.dhRecbto.utcOffset, -180);
    EXPECT_EQ(proc.pag.Items(0).tBand, bcDiscover);
    // Id is kept with its "NFe" prefix, followed by the 44 digits of the key.
    EXPECT_EQ(proc.infNFe.Id, "NFe12250211444777000161550030001002341518273641");

    // Counts as wide as the layout's (15 digits) fit.
    std::string wide = readFile("nfeproc-ac.xml");
    // 14 is the length of "<qVol>4</qVol>": 6 for the opening tag, 1 for the digit and 7 for the
    // closing tag.
    wide.replace(wide.find("<qVol>4</qVol>"), 14, "<qVol>300000000000000</qVol>");
    TNFe many;
    const auto r = readAndWrite(wide, many);
    ASSERT_TRUE(r.read) << r.error;
    // The value is far above 2147483647, so it fails if the count passes through a 32-bit integer
    // at any point of the reading.
    EXPECT_EQ(many.transp.vol.Items(0).qVol, 300000000000000);
    EXPECT_EQ(difference(wide, r.written.xml), "");

    TNFe island;
    ASSERT_TRUE(readAndWrite(readFile("nfe-pe-noronha.xml"), island).read);
    EXPECT_EQ(island.ide.dEmi.utcOffset, -120);
    EXPECT_EQ(island.ide.indIntermed, iiComIntermediador);
    EXPECT_EQ(island.infIntermed.idCadIntTran, "LOJA-ILHA-0042");
    // The order is that of the payments in the file, so the loop checks the code of each payment
    // and also that the list keeps the document's sequence.
    const TfscTPag kinds[] = {fpTransferenciaBancaria, fpDepositoBancario, fpProgramaFidelidade, fpCreditoEmLoja,
                              fpPagamentoEletronicoNaoInformado};
    // The loop below runs to a fixed 5, the length of kinds, and relies on this assertion.
    ASSERT_EQ(island.pag.Count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(island.pag.Items(i).tPag, kinds[i]) << i;
}

TEST(Documents, ImportDeclarationKeepsItsPartyAsGiven)
{
    // The acquirer or ordering party of an import is a company or a person;
    // the layout takes either, and a person's CPF stays a CPF.
    struct Case {
        // The tag that holds the number, or nullptr when the import is on the issuer's own account
        // and no party is written at all.
        const char* party;
        const char* number;
    };
    // The third case pairs the null tag with an empty number, which is then what the model is
    // expected to hold.
    for (const Case c : {Case{"CNPJ", "11444777000161"}, Case{"CPF", "52998224725"}, Case{nullptr, ""}}) {
        // The null tag must not reach the trace, which builds text from its argument, so that case
        // gets a name of its own.
        SCOPED_TRACE(c.party ? c.party : "own account");
        std::string xml = readFile("nfe-pe-noronha.xml");
        // A registration number of this year (the writer checks its year).
        char nDI[13];
        // The conversion ends at the d, and the digits after it are literal. For the year 25 the
        // result is 250123456789: 2 + 10 digits and the terminator fill the 13 characters exactly.
        std::snprintf(nDI, sizeof nDI, "%02d0123456789", FscDFeUtil::CurrentYearTwoDigits());
        std::string di = std::string("<DI><nDI>") + nDI + "</nDI><dDI>2025-03-01</dDI>"
                         + "<xLocDesemb>PORTO DE SUAPE</xLocDesemb><UFDesemb>PE</UFDesemb><dDesemb>2025-03-05</dDesemb><tpViaTransp>1</tpViaTransp>"
                         "<vAFRMM>12.50</vAFRMM>";
        // With a party, tpIntermedio is 2 and the party's tag, number and state follow it. Without
        // one it is 1 and nothing follows. The branch keeps the elements in the order the schema
        // asks for.
        if (c.party)
            di += std::string("<tpIntermedio>2</tpIntermedio><") + c.party + ">" + c.number + "</" + c.party
                + "><UFTerceiro>SP</UFTerceiro>";
        else
            di += "<tpIntermedio>1</tpIntermedio>";
        di += "<cExportador>EXP-001</cExportador><adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic>"
              "<cFabricante>FAB-9</cFabricante></adi></DI>";
        // 18 is the length of "<indTot>1</indTot>", so the declaration goes directly behind that
        // element in the first item. Any other position would break the element order of the
        // layout.
        xml.insert(xml.find("<indTot>1</indTot>") + 18, di);
        // The built text must be valid before it is read. A mistake in the strings above then
        // fails here and is not taken for one of the reader.
        ASSERT_EQ(validate(xml), "");
        TNFe nfe;
        const auto r = readAndWrite(xml, nfe);
        ASSERT_TRUE(r.read) << r.error;
        // One field of the model, named CNPJ, holds the number of either kind: in the second case
        // it is expected to hold the CPF 52998224725. Code that uses the field cannot assume
        // fourteen digits.
        EXPECT_EQ(nfe.det.Items(0).prod.DI.Items(0).CNPJ, c.number);
        EXPECT_TRUE(r.written.ok) << joined(r.written.alerts);
        // This is what proves the tag: a CPF written back under <CNPJ> would show as a difference
        // although the number in the model is right.
        EXPECT_EQ(difference(xml, r.written.xml), "");
        EXPECT_EQ(validate(r.written.xml), "");
    }
}

// Covers a file that lacks an element the writer has to supply. The element is expected in the
// output, and taking it out again must give back the original.
TEST(Documents, RecipientWithoutIndicatorStaysWithoutOne)
{
    const std::string original = readFile("nfce-sp-sem-indiedest.xml");
    TNFe nfe;
    const auto r = readAndWrite(original, nfe);
    ASSERT_TRUE(r.read) << r.error;
    // The absence is kept as a value of its own, so it can be told from a document that gave 9.
    EXPECT_EQ(nfe.dest.indIEDest, inNaoInformado);
    // The layout requires the indicator: the writer gives the NFC-e's 9, and
    // nothing else changes.
    EXPECT_TRUE(r.written.ok) << joined(r.written.alerts);
    // A copy, because the indicator is cut out of it further down while r stays constant.
    std::string written = r.written.xml;
    // The text includes the name before and </dest> after, so it checks the place of the indicator
    // as well as its value.
    const std::string indicator = "<xNome>MARIA DA SILVA</xNome><indIEDest>9</indIEDest></dest>";
    ASSERT_TRUE(has(written, indicator)) << written;
    EXPECT_EQ(validate(written), "");
    // With the supplied element removed, the comparison below must find nothing. Any second change
    // made by the writer would remain visible.
    written.replace(written.find(indicator), indicator.size(), "<xNome>MARIA DA SILVA</xNome></dest>");
    EXPECT_EQ(difference(original, written), "");
    // The default goes into the output alone. If the writer stored it in the model, a later write
    // could no longer tell a given 9 from a supplied one.
    EXPECT_EQ(nfe.dest.indIEDest, inNaoInformado);
}

// The indicator supplied by the writer depends on the model of the note and on whether the
// recipient has a registration: 65 gives 9, 55 with a registration gives 1, and 55 without one
// gives 9.
TEST(Documents, IndicatorDefaultFollowsTheModel)
{
    struct Case {
        const char* name;
        int model;
        const char* ie;
        const char* expected;
    };
    for (const Case& c : {Case{"NFC-e", 65, "", "<indIEDest>9</indIEDest>"},
                          Case{"NF-e with a registration", 55, "110042490114", "<indIEDest>1</indIEDest><IE>110042490114</IE>"},
                          Case{"NF-e without one", 55, "", "<indIEDest>9</indIEDest>"}}) {
        SCOPED_TRACE(c.name);
        TNFe nfe;
        // The two builders set up a whole document of their model. The recipient's fields are
        // assigned afterwards so that they replace whatever the builder put there.
        if (c.model == 65)
            buildNFCe(nfe);
        else
            buildNFe(nfe);
        nfe.dest.CNPJCPF = kCpf;
        nfe.dest.xNome = "CONSUMIDOR";
        nfe.dest.IE = c.ie;
        // Assigned explicitly, so the indicator in the output can come from the writer's choice
        // and not from the builder.
        nfe.dest.indIEDest = inNaoInformado;
        const auto w = write(nfe);
        // For the registered recipient the expected text holds the indicator directly followed by
        // the IE, which also fixes their order.
        EXPECT_TRUE(has(w.xml, c.expected)) << w.xml;
        EXPECT_EQ(validate(w.xml), "");
        EXPECT_EQ(nfe.dest.indIEDest, inNaoInformado);
    }
}

// Checks the other source of an offset: a document built in memory, whose dates were not read from
// a text that carries one.
TEST(Documents, NewDocumentTakesTheOffsetOfItsIssuersState)
{
    fscAuxiliar::TTimeZoneConf saved;
    // The shared configuration is changed inside the loop and restored after it, as in the
    // round-trip test.
    saved.Assign(fscAuxiliar::GetTimeZoneConf());
    struct Case {
        int cUF;
        const char* offset;
    };
    // The codes are those of Amazonas, Acre and São Paulo, one for each of three different
    // offsets. A constant offset could satisfy one of the cases at most.
    for (const Case& c : {Case{13, "-04:00"}, Case{12, "-05:00"}, Case{35, "-03:00"}}) {
        TNFe nfe;
        buildNFe(nfe);
        // Set after the builder has run, so this is the mode in force when the document is
        // written.
        fscAuxiliar::GetTimeZoneConf().SetModoDeteccao(fscAuxiliar::tzSistema);   // the default setting
        nfe.ide.cUF = c.cUF;
        const auto w = write(nfe);
        // The clock time stays 10:30:00 in each case while the offset varies. The offset is
        // attached to the local time, and the time is not converted by it.
        EXPECT_TRUE(has(w.xml, std::string("<dhEmi>2024-03-15T10:30:00") + c.offset + "</dhEmi>")) << c.cUF;
        EXPECT_TRUE(has(w.xml, std::string("<dhSaiEnt>2024-03-15T11:00:00") + c.offset + "</dhSaiEnt>")) << c.cUF;
    }
    fscAuxiliar::GetTimeZoneConf().Assign(saved);
}

TEST(Documents, AccessKeyIsKeptAndAMismatchIsAnAlert)
{
    const std::string original = readFile("nfeproc-ac.xml");
    TNFe nfe;
    ASSERT_TRUE(readAndWrite(original, nfe).read);
    // A copy taken before the write, as the comparison afterwards would prove nothing against the
    // same string.
    const std::string key = nfe.infNFe.Id;
    // The key carries the number as 000100234, which no longer matches the field after this
    // assignment.
    nfe.ide.nNF = 100235;   // no longer the number of the key
    const auto w = write(nfe);
    // A mismatch makes the result not ok, yet a text is still produced, and it must carry the key
    // that was read. Building a new key from the changed fields would fail the two checks that
    // follow.
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(nfe.infNFe.Id, key);
    EXPECT_TRUE(has(w.xml, "Id=\"" + key + "\""));
    bool alerted = false;
    // The alerts are searched one by one because others may stand beside the one expected.
    for (const auto& a : w.alerts)
        alerted = alerted || has(a, "Chave de acesso não confere com os campos do documento");
    EXPECT_TRUE(alerted) << joined(w.alerts);

    // A protocol of another key is an alert as well.
    TNFe other;
    ASSERT_TRUE(readAndWrite(original, other).read);
    // Here the fields and Id still agree with each other. The protocol alone names another key,
    // also of 44 digits, so the alert must come from comparing the two keys.
    other.procNFe.chNFe = "35250511444777000161650050000000311192837462";
    const auto p = write(other);
    EXPECT_FALSE(p.ok);
    EXPECT_TRUE(has(joined(p.alerts), "Chave de acesso do protocolo difere")) << joined(p.alerts);
}

TEST(Documents, ValuesTheModelCannotHoldAreRefused)
{
    const std::string original = readFile("nfce-am-pix.xml");
    struct Case {
        // Text that occurs in the file. Its first occurrence is replaced by `to`, and the rest of
        // the document stays valid.
        const char* from;
        const char* to;
        const char* element;   // named in the error
    };
    // The values sit at limits. 922337203685478.00 lies just past 922337203685477.5807, the
    // largest signed 64-bit count of ten-thousandths. 2147483648 is one more than a signed 32-bit
    // integer holds. 10.00001 has a fifth decimal and 15.00000000001 an eleventh. 13O2603 has the
    // letter O in place of a zero, -04:60 has sixty minutes, and February has no day 30. Refusing
    // these keeps a value from being rounded, wrapped or cut without notice.
    const Case cases[] = {
        {"<vProd>150.00</vProd>", "<vProd>1e308</vProd>", "prod/vProd"},
        {"<vProd>150.00</vProd>", "<vProd>922337203685478.00</vProd>", "prod/vProd"},
        {"<qCom>10.0000</qCom>", "<qCom>99999999999999999999</qCom>", "prod/qCom"},
        {"<qCom>10.0000</qCom>", "<qCom>10.00001</qCom>", "prod/qCom"},
        {"<vUnCom>15.0000000000</vUnCom>", "<vUnCom>15.00000000001</vUnCom>", "prod/vUnCom"},
        {"<nNF>4521</nNF>", "<nNF>2147483648</nNF>", "ide/nNF"},
        {"<nNF>4521</nNF>", "<nNF>-4521</nNF>", "ide/nNF"},
        {"<cMunFG>1302603</cMunFG>", "<cMunFG>13O2603</cMunFG>", "ide/cMunFG"},
        {"<dhEmi>2025-03-14T15:30:00-04:00</dhEmi>", "<dhEmi>2025-03-14T15:30:00-04:60</dhEmi>", "ide/dhEmi"},
        {"<dhEmi>2025-03-14T15:30:00-04:00</dhEmi>", "<dhEmi>2025-02-30T15:30:00-04:00</dhEmi>", "ide/dhEmi"},
        {"<tPag>17</tPag>", "<tPag>23</tPag>", "detPag/tPag"},
        {"<tpIntegra>1</tpIntegra>", "<tpIntegra>3</tpIntegra>", "card/tpIntegra"},
        {"<CSOSN>102</CSOSN>", "<CSOSN>104</CSOSN>", "ICMSSN102/CSOSN"},
        {"<det nItem=\"1\">", "<det nItem=\"x\">", "det/@nItem"},
        // A CPF or CNPJ of the wrong length would be written back under the
        // other tag.
        {"<emit><CNPJ>11222333000181</CNPJ>", "<emit><CPF>112223330001</CPF>", "emit/CPF"},
        {"<emit><CNPJ>11222333000181</CNPJ>", "<emit><CNPJ>1122233300018</CNPJ>", "emit/CNPJ"},
        {"</emit>", "</emit><dest><CPF>529982247250</CPF><indIEDest>9</indIEDest></dest>", "dest/CPF"},
        {"</emit>", "</emit><dest><CPF>5299822472</CPF><indIEDest>9</indIEDest></dest>", "dest/CPF"},
    };
    for (const auto& c : cases) {
        // Traced by `to`, since several cases share the same `from`.
        SCOPED_TRACE(c.to);
        expectRefused(original, c.from, c.to, c.element);
    }
}

namespace {

// The groups outside the items, each in a small document made from the island
// note: what each case changes in it. Every document is checked against the
// official schema before it is read.
struct Variant {
    // Printed in failures and also used as the key by which variant() finds the entry, so renaming
    // one means changing the tests that ask for it.
    const char* name;
    // Pairs of text to find and text to put in its place. They are applied in order, each to the
    // result of the one before, and every `from` must occur in the text at that moment.
    std::vector<std::pair<std::string, std::string>> changes;
};

// The first three keys stand in the reference elements of the debit note, each under a different
// tag.
const std::string kKeyNFe = "35250311444777000161550010000123451000000010";
const std::string kKeyUnsigned = "26250311222333000181550010000007001000000027";
const std::string kKeyCTe = "43250111444777000161570010000000421000000038";
// The last digit is the modulo-11 check digit. The first 43 digits, weighted 2 to 9 in turn from
// the right, add up to 532; 532 mod 11 is 4, and 11 - 4 = 7. The alert tests below use the same
// key ending in 0.
const std::string kKeyAdvance = "26250411222333000181550010000007701123456787";

// Built once, on the first call, and kept until the program ends. The references that this
// function and variant() hand out therefore stay valid, and callers must not need to change an
// entry.
const std::vector<Variant>& variants()
{
    // Most replacements repeat the text they are anchored on, so "</dhEmi>" becomes
    // "</dhEmi><dhSaiEnt>..." and the new element lands right behind it. Elements must be listed
    // in schema order, as each result is validated. The tax authority's form puts the CNPJ of its
    // avulsa group into the key, and so changes Id and the signature's URI together. The variants
    // made of zeros exist because a given zero and an absent element must be written back
    // differently.
    static const std::vector<Variant> v{
        {"debit note with references, government purchase and advance payment",
         {{"</dhEmi>", "</dhEmi><dhSaiEnt>2025-04-10T09:30:00-02:00</dhSaiEnt><dPrevEntrega>2025-04-20</dPrevEntrega>"},
          {"<cMunFG>2605459</cMunFG>", "<cMunFG>2605459</cMunFG><cMunFGIBS>2611606</cMunFGIBS>"},
          {"<finNFe>1</finNFe>", "<finNFe>6</finNFe><tpNFDebito>04</tpNFDebito>"},
          {"<verProc>ILHA 1.0</verProc></ide>",
           "<verProc>ILHA 1.0</verProc><NFref><refNFe>" + kKeyNFe + "</refNFe></NFref><NFref><refNFeSig>" + kKeyUnsigned
               + "</refNFeSig></NFref><NFref><refNF><cUF>26</cUF><AAMM>2503</AAMM><CNPJ>11444777000161</CNPJ>"
                 "<mod>01</mod><serie>1</serie><nNF>1234</nNF></refNF></NFref><NFref><refNFP><cUF>26</cUF>"
                 "<AAMM>2502</AAMM><CPF>52998224725</CPF><IE>ISENTO</IE><mod>04</mod><serie>0</serie><nNF>55</nNF>"
                 "</refNFP></NFref><NFref><refCTe>" + kKeyCTe + "</refCTe></NFref><NFref><refECF><mod>2D</mod>"
                 "<nECF>001</nECF><nCOO>000123</nCOO></refECF></NFref><gCompraGov><tpEnteGov>4</tpEnteGov>"
                 "<pRedutor>12.3456</pRedutor><tpOperGov>2</tpOperGov></gCompraGov><gPagAntecipado><refNFe>"
               + kKeyAdvance + "</refNFe><refNFe>" + kKeyNFe + "</refNFe></gPagAntecipado></ide>"}}},
        {"credit note",
         {{"<finNFe>1</finNFe>", "<finNFe>5</finNFe><tpNFCredito>03</tpNFCredito>"},
          {"<indPres>2</indPres>", "<indPres>5</indPres>"}}},
        {"issuer of the individuals' regime, a note of the tax authority's form",
         {{"Id=\"NFe26250411222333000181550010000007771627384950\"",
           "Id=\"NFe26250411444777000161550010000007771627384950\""},
          {"URI=\"#NFe26250411222333000181550010000007771627384950\"",
           "URI=\"#NFe26250411444777000161550010000007771627384950\""},
          {"<procEmi>0</procEmi>", "<procEmi>1</procEmi>"},
          {"<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC><pICMS>20.5000</pICMS>"
           "<vICMS>20.50</vICMS></ICMS00>",
           "<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102>"},
          {"<xNome>POUSADA E EMPORIO DA ILHA LTDA</xNome>",
           "<xNome>POUSADA E EMPORIO DA ILHA LTDA</xNome><xFant>EMPORIO DA ILHA</xFant>"},
          {"<xPais>BRASIL</xPais></enderEmit>", "<xPais>BRASIL</xPais><fone>8133330000</fone></enderEmit>"},
          {"<IE>032141840</IE><CRT>3</CRT></emit>",
           "<IE>032141840</IE><IEST>1234567890</IEST><IM>98765</IM><CNAE>4711302</CNAE><CRT>4</CRT></emit>"
           "<avulsa><CNPJ>11444777000161</CNPJ><xOrgao>SECRETARIA DA FAZENDA</xOrgao><matr>12345</matr>"
           "<xAgente>ANA SOUZA</xAgente><fone>8133334444</fone><UF>PE</UF><nDAR>DAR-778</nDAR><dEmi>2025-04-09</dEmi>"
           "<vDAR>35.10</vDAR><repEmi>RECIFE</repEmi><dPag>2025-04-09</dPag></avulsa>"}}},
        {"recipient abroad, pick-up and delivery places, authorised readers",
         {{"<dest><CPF>52998224725</CPF><xNome>JOAO PEREIRA DOS SANTOS</xNome><enderDest><xLgr>RUA DO BOLDRO</xLgr>"
           "<nro>12B</nro><xBairro>BOLDRO</xBairro><cMun>2605459</cMun><xMun>FERNANDO DE NORONHA</xMun><UF>PE</UF>"
           "<CEP>53990000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais></enderDest><indIEDest>9</indIEDest>"
           "<email>joao@exemplo.com.br</email></dest>",
           "<dest><idEstrangeiro>AB1234567</idEstrangeiro><xNome>JOHN SMITH</xNome><enderDest><xLgr>MAIN STREET</xLgr>"
           "<nro>100</nro><xBairro>DOWNTOWN</xBairro><cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>"
           "<cPais>2496</cPais><xPais>ESTADOS UNIDOS</xPais><fone>12125550100</fone></enderDest>"
           "<indIEDest>9</indIEDest><email>john@example.com</email></dest>"
           "<retirada><CPF>52998224725</CPF><xNome>DEPOSITO DO PORTO</xNome><xLgr>RUA DO PORTO</xLgr><nro>500</nro>"
           "<xCpl>GALPAO 2</xCpl><xBairro>CENTRO</xBairro><cMun>2611606</cMun><xMun>RECIFE</xMun><UF>PE</UF>"
           "<CEP>50030230</CEP><cPais>1058</cPais><xPais>BRASIL</xPais><fone>8133221100</fone>"
           "<email>deposito@exemplo.com.br</email><IE>ISENTO</IE></retirada>"
           "<entrega><CNPJ>11444777000161</CNPJ><xNome>LOJA DO CENTRO</xNome><xLgr>AV CONDE DA BOA VISTA</xLgr>"
           "<nro>800</nro><xBairro>BOA VISTA</xBairro><cMun>2611606</cMun><xMun>RECIFE</xMun><UF>PE</UF>"
           "<CEP>50060004</CEP><cPais>1058</cPais><xPais>BRASIL</xPais><IE>032141840</IE></entrega>"
           "<autXML><CNPJ>11444777000161</CNPJ></autXML><autXML><CPF>52998224725</CPF></autXML>"}}},
        {"totals of services, withholdings, single-phase ICMS and the reform",
         {{"<vICMSDeson>0.00</vICMSDeson>",
           "<vICMSDeson>0.00</vICMSDeson><vFCPUFDest>1.00</vFCPUFDest><vICMSUFDest>2.00</vICMSUFDest>"
           "<vICMSUFRemet>0.50</vICMSUFRemet>"},
          {"<vFCPSTRet>0.00</vFCPSTRet>",
           "<vFCPSTRet>0.00</vFCPSTRet><qBCMono>100.00</qBCMono><vICMSMono>12.00</vICMSMono>"
           "<qBCMonoReten>50.00</qBCMonoReten><vICMSMonoReten>6.00</vICMSMonoReten><qBCMonoRet>20.00</qBCMonoRet>"
           "<vICMSMonoRet>2.40</vICMSMonoRet>"},
          {"<vNF>100.00</vNF></ICMSTot></total>",
           "<vNF>100.00</vNF><vTotTrib>31.45</vTotTrib></ICMSTot><ISSQNtot><vServ>50.00</vServ><vBC>50.00</vBC>"
           "<vISS>2.50</vISS><vPIS>0.33</vPIS><vCOFINS>1.52</vCOFINS><dCompet>2025-04-10</dCompet>"
           "<vDeducao>1.00</vDeducao><vOutro>0.50</vOutro><vDescIncond>0.40</vDescIncond><vDescCond>0.30</vDescCond>"
           "<vISSRet>0.20</vISSRet><cRegTrib>6</cRegTrib></ISSQNtot><retTrib><vRetPIS>0.65</vRetPIS>"
           "<vRetCOFINS>3.00</vRetCOFINS><vRetCSLL>1.00</vRetCSLL><vBCIRRF>100.00</vBCIRRF><vIRRF>1.50</vIRRF>"
           "<vBCRetPrev>100.00</vBCRetPrev><vRetPrev>11.00</vRetPrev></retTrib><ISTot><vIS>3.00</vIS></ISTot>"
           "<IBSCBSTot><vBCIBSCBS>100.00</vBCIBSCBS><gIBS><gIBSUF><vDif>0.00</vDif><vDevTrib>0.00</vDevTrib>"
           "<vIBSUF>0.10</vIBSUF></gIBSUF><gIBSMun><vDif>0.01</vDif><vDevTrib>0.02</vDevTrib><vIBSMun>0.00</vIBSMun>"
           "</gIBSMun><vIBS>0.10</vIBS><vCredPres>0.03</vCredPres><vCredPresCondSus>0.04</vCredPresCondSus></gIBS>"
           "<gCBS><vDif>0.05</vDif><vDevTrib>0.06</vDevTrib><vCBS>0.90</vCBS><vCredPres>0.07</vCredPres>"
           "<vCredPresCondSus>0.08</vCredPresCondSus></gCBS><gMono><vIBSMono>1.00</vIBSMono><vCBSMono>2.00</vCBSMono>"
           "<vIBSMonoReten>0.50</vIBSMonoReten><vCBSMonoReten>0.60</vCBSMonoReten><vIBSMonoRet>0.30</vIBSMonoRet>"
           "<vCBSMonoRet>0.40</vCBSMonoRet></gMono><gEstornoCred><vIBSEstCred>0.09</vIBSEstCred>"
           "<vCBSEstCred>0.11</vCBSEstCred></gEstornoCred></IBSCBSTot><vNFTot>104.00</vNFTot></total>"}}},
        {"totals of the CBS alone",
         {{"<vNF>100.00</vNF></ICMSTot></total>",
           "<vNF>100.00</vNF></ICMSTot><IBSCBSTot><vBCIBSCBS>100.00</vBCIBSCBS><gCBS><vDif>0.00</vDif>"
           "<vDevTrib>0.00</vDevTrib><vCBS>0.90</vCBS><vCredPres>0.00</vCredPres><vCredPresCondSus>0.00</vCredPresCondSus>"
           "</gCBS></IBSCBSTot></total>"}}},
        {"road transport with trailers and sealed volumes, billing and a card payment",
         {{"<transp><modFrete>9</modFrete></transp>",
           "<transp><modFrete>0</modFrete><transporta><CNPJ>11444777000161</CNPJ>"
           "<xNome>TRANSPORTES DO AGRESTE LTDA</xNome><IE>032141840</IE><xEnder>RODOVIA BR 232 KM 10</xEnder>"
           "<xMun>CARUARU</xMun><UF>PE</UF></transporta><retTransp><vServ>80.00</vServ><vBCRet>80.00</vBCRet>"
           "<pICMSRet>12.3456</pICMSRet><vICMSRet>9.88</vICMSRet><CFOP>5353</CFOP><cMunFG>2604106</cMunFG>"
           "</retTransp><veicTransp><placa>ABC1D23</placa><UF>PE</UF><RNTC>12345678</RNTC></veicTransp>"
           "<reboque><placa>XYZ9876</placa><UF>PB</UF><RNTC>87654321</RNTC></reboque><reboque><placa>KLM4E56</placa>"
           "<UF>PE</UF></reboque><vol><qVol>2</qVol><esp>CAIXA</esp><marca>ILHA</marca><nVol>1-2</nVol>"
           "<pesoL>10.500</pesoL><pesoB>11.250</pesoB><lacres><nLacre>L-001</nLacre></lacres><lacres>"
           "<nLacre>L-002</nLacre></lacres></vol><vol><qVol>1</qVol><esp>SACO</esp></vol></transp>"
           "<cobr><fat><nFat>FAT-777</nFat><vOrig>100.00</vOrig><vDesc>0.00</vDesc><vLiq>100.00</vLiq></fat>"
           "<dup><nDup>001</nDup><dVenc>2025-05-10</dVenc><vDup>50.00</vDup></dup><dup><nDup>002</nDup>"
           "<dVenc>2025-06-10</dVenc><vDup>50.00</vDup></dup></cobr>"},
          {"<pag><detPag><tPag>18</tPag>",
           "<pag><detPag><indPag>1</indPag><tPag>03</tPag><xPag>CARTAO PARCELADO</xPag><vPag>80.00</vPag>"
           "<dPag>2025-04-10</dPag><CNPJPag>11444777000161</CNPJPag><UFPag>PE</UFPag><card><tpIntegra>2</tpIntegra>"
           "<CNPJ>11222333000181</CNPJ><tBand>02</tBand><cAut>AUT123456</cAut><CNPJReceb>11444777000161</CNPJReceb>"
           "<idTermPag>TERM-9</idTermPag></card></detPag><detPag><indPag>0</indPag><tPag>18</tPag>"},
          {"<vPag>5.00</vPag></detPag></pag>", "<vPag>5.00</vPag></detPag><vTroco>10.00</vTroco></pag>"}}},
        {"rail transport",
         {{"<transp><modFrete>9</modFrete></transp>", "<transp><modFrete>1</modFrete><vagao>VAGAO-77</vagao><vol><pesoL>1.000</pesoL><pesoB>1.200</pesoB></vol></transp>"}}},
        {"river transport",
         {{"<transp><modFrete>9</modFrete></transp>", "<transp><modFrete>3</modFrete><balsa>BALSA-12</balsa></transp>"}}},
        {"additional information, export, purchase, sugar cane, technical contact, NFF request and pesticides",
         {{"</infIntermed>",
           "</infIntermed><infAdic><infAdFisco>DOCUMENTO COM REGIME ESPECIAL</infAdFisco>"
           "<infCpl>PEDIDO 4455 - ENTREGA AGENDADA</infCpl><obsCont xCampo=\"Pedido\"><xTexto>4455</xTexto></obsCont>"
           "<obsCont xCampo=\"Vendedor\"><xTexto>MARIA</xTexto></obsCont><obsFisco xCampo=\"Regime\">"
           "<xTexto>ESPECIAL 12</xTexto></obsFisco><procRef><nProc>PROC-2025-01</nProc><indProc>0</indProc>"
           "<tpAto>10</tpAto></procRef><procRef><nProc>CONVENIO 52/2025</nProc><indProc>4</indProc></procRef>"
           "</infAdic><exporta><UFSaidaPais>PE</UFSaidaPais><xLocExporta>PORTO DE SUAPE</xLocExporta>"
           "<xLocDespacho>RECINTO ALFANDEGADO</xLocDespacho></exporta><compra><xNEmp>2025NE000123</xNEmp>"
           "<xPed>PED-4455</xPed><xCont>CONTRATO 9/2025</xCont></compra><cana><safra>2024/2025</safra>"
           "<ref>03/2025</ref><forDia dia=\"1\"><qtde>10.1234567891</qtde></forDia><forDia dia=\"2\">"
           "<qtde>12.0000000000</qtde></forDia><qTotMes>22.1234567891</qTotMes><qTotAnt>100.0000000000</qTotAnt>"
           "<qTotGer>122.1234567891</qTotGer><deduc><xDed>TAXA DE TRANSPORTE</xDed><vDed>5.00</vDed></deduc>"
           "<vFor>1000.00</vFor><vTotDed>5.00</vTotDed><vLiqFor>995.00</vLiqFor></cana>"},
          {"<fone>1133334444</fone></infRespTec>",
           "<fone>5581999887766</fone><idCSRT>01</idCSRT><hashCSRT>EfatjsUqKYSrqv18O1FlA3hcIHI=</hashCSRT>"
           "</infRespTec><infSolicNFF><xSolic>SOLICITO A EMISSAO DA NOTA PELO FORMULARIO DO FISCO</xSolic>"
           "</infSolicNFF><agropecuario><defensivo><nReceituario>REC-2025-0001</nReceituario>"
           "<CPFRespTec>52998224725</CPFRespTec></defensivo><defensivo><nReceituario>REC-2025-0002</nReceituario>"
           "<CPFRespTec>52998224725</CPFRespTec></defensivo></agropecuario>"}}},
        {"optional totals given as zeros",
         {{"<vICMSDeson>0.00</vICMSDeson>",
           "<vICMSDeson>0.00</vICMSDeson><vFCPUFDest>0.00</vFCPUFDest><vICMSUFDest>0.00</vICMSUFDest>"
           "<vICMSUFRemet>0.00</vICMSUFRemet>"},
          {"<vFCPSTRet>0.00</vFCPSTRet>",
           "<vFCPSTRet>0.00</vFCPSTRet><qBCMono>0.00</qBCMono><vICMSMono>0.00</vICMSMono>"
           "<qBCMonoReten>0.00</qBCMonoReten><vICMSMonoReten>0.00</vICMSMonoReten><qBCMonoRet>0.00</qBCMonoRet>"
           "<vICMSMonoRet>0.00</vICMSMonoRet>"},
          {"<vNF>100.00</vNF></ICMSTot></total>",
           "<vNF>100.00</vNF><vTotTrib>0.00</vTotTrib></ICMSTot><ISTot><vIS>0.00</vIS></ISTot><IBSCBSTot>"
           "<vBCIBSCBS>0.00</vBCIBSCBS><gIBS><gIBSUF><vDif>0.00</vDif><vDevTrib>0.00</vDevTrib><vIBSUF>0.00</vIBSUF>"
           "</gIBSUF><gIBSMun><vDif>0.00</vDif><vDevTrib>0.00</vDevTrib><vIBSMun>0.00</vIBSMun></gIBSMun>"
           "<vIBS>0.00</vIBS><vCredPres>0.00</vCredPres><vCredPresCondSus>0.00</vCredPresCondSus></gIBS><gCBS>"
           "<vDif>0.00</vDif><vDevTrib>0.00</vDevTrib><vCBS>0.00</vCBS><vCredPres>0.00</vCredPres>"
           "<vCredPresCondSus>0.00</vCredPresCondSus></gCBS><gMono><vIBSMono>0.00</vIBSMono><vCBSMono>0.00</vCBSMono>"
           "<vIBSMonoReten>0.00</vIBSMonoReten><vCBSMonoReten>0.00</vCBSMonoReten><vIBSMonoRet>0.00</vIBSMonoRet>"
           "<vCBSMonoRet>0.00</vCBSMonoRet></gMono><gEstornoCred><vIBSEstCred>0.00</vIBSEstCred>"
           "<vCBSEstCred>0.00</vCBSEstCred></gEstornoCred></IBSCBSTot></total>"}}},
        {"services totals of a date alone",
         {{"<vNF>100.00</vNF></ICMSTot></total>",
           "<vNF>100.00</vNF></ICMSTot><ISSQNtot><dCompet>2025-04-10</dCompet></ISSQNtot></total>"}}},
        {"reform totals of a zero base alone",
         {{"<vNF>100.00</vNF></ICMSTot></total>",
           "<vNF>100.00</vNF></ICMSTot><IBSCBSTot><vBCIBSCBS>0.00</vBCIBSCBS></IBSCBSTot></total>"}}},
        {"transport withholding, volumes, billing and change given as zeros",
         {{"<transp><modFrete>9</modFrete></transp>",
           "<transp><modFrete>0</modFrete><retTransp><vServ>0.00</vServ><vBCRet>0.00</vBCRet>"
           "<pICMSRet>0.0000</pICMSRet><vICMSRet>0.00</vICMSRet><CFOP>5353</CFOP><cMunFG>2605459</cMunFG>"
           "</retTransp><vol><qVol>0</qVol><pesoL>0.000</pesoL><pesoB>0.000</pesoB></vol><vol><esp>PALETE</esp>"
           "</vol></transp><cobr><fat><nFat>FAT-0</nFat><vOrig>0.00</vOrig><vDesc>0.00</vDesc><vLiq>0.00</vLiq>"
           "</fat></cobr>"},
          {"<vPag>5.00</vPag></detPag></pag>", "<vPag>5.00</vPag></detPag><vTroco>0.00</vTroco></pag>"}}},
        {"transit permit of agricultural goods",
         {{"</infRespTec>",
           "</infRespTec><agropecuario><guiaTransito><tpGuia>7</tpGuia><UFGuia>PA</UFGuia><serieGuia>A1</serieGuia>"
           "<nGuia>000123456</nGuia></guiaTransito></agropecuario>"}}},
    };
    return v;
}

// Starts from the file on every call, so the changes of one variant do not reach another.
std::string variantXml(const Variant& v)
{
    std::string xml = readFile("nfe-pe-noronha.xml");
    for (const auto& [from, to] : v.changes) {
        // Searched before replacing, because the position is needed and a replace at npos would
        // throw without saying which text was wanted.
        const auto at = xml.find(from);
        // The text returned here is no XML document, so the schema check or the read in the
        // calling test fails. It also carries the fragment that was not found.
        if (at == std::string::npos)
            return "missing: " + from;
        // One occurrence per pair is replaced, the first. To change a repeated element, the pair
        // has to include enough of its surroundings.
        xml.replace(at, from.size(), to);
    }
    return xml;
}

// The names are compared as std::string, since comparing two char pointers would compare addresses
// and not text.
const Variant& variant(const char* name)
{
    for (const auto& v : variants())
        if (std::string(v.name) == name)
            return v;
    // A misspelt name ends the test with an exception that carries the name, instead of running it
    // on some other document.
    throw std::invalid_argument(name);
}

} // namespace

// Runs over the whole table, so a new entry in variants() is covered without a test of its own. It
// also shows that each unmodified variant can be read, which the refusal tests further down build
// on.
TEST(Documents, EveryGroupOutsideTheItemsIsWrittenBack)
{
    for (const auto& v : variants()) {
        SCOPED_TRACE(v.name);
        const std::string original = variantXml(v);
        // Separates a mistake in the table from one in the reader or writer.
        ASSERT_EQ(validate(original), "");
        TNFe nfe;
        const auto r = readAndWrite(original, nfe);
        ASSERT_TRUE(r.read) << r.error;
        EXPECT_TRUE(r.written.ok) << joined(r.written.alerts);
        EXPECT_EQ(difference(original, r.written.xml), "");
        EXPECT_EQ(validate(r.written.xml), "");
        // And the written text reads into the same document again.
        TNFe again;
        // Reads what the writer produced, not the original, and writes it a second time.
        const auto twice = readAndWrite(r.written.xml, again);
        ASSERT_TRUE(twice.read) << twice.error;
        // This compares the exact text, which is stricter than the element comparison above: the
        // output of the second pass must be identical to the first in every character.
        EXPECT_EQ(twice.written.xml, r.written.xml);
    }
}

// The round trip shows that values survive; this shows where they arrive and which constant a code
// becomes.
TEST(Documents, TheHeaderGroupsReadIntoTheModel)
{
    TNFe debit;
    ASSERT_TRUE(readAndWrite(variantXml(variant("debit note with references, government purchase and advance payment")),
                             debit).read);
    EXPECT_EQ(debit.ide.dPrevEntrega, dfe::DateTime(2025, 4, 20));
    EXPECT_EQ(debit.ide.cMunFGIBS, 2611606);
    // finNFe 6 with tpNFDebito 04 is a debit note. The credit type beside it is not in the
    // document and must stay at its "none" value, so the two types cannot be mixed up.
    EXPECT_EQ(debit.ide.finNFe, fnNotaDebito);
    EXPECT_EQ(debit.ide.tpNFDebito, tdMultaJuros);
    EXPECT_EQ(debit.ide.tpNFCredito, tcNenhum);
    // The six references are of six different kinds in one list. The indexes 1, 3 and 5 below
    // follow their order in the text: the coded key, the rural producer's note and the fiscal
    // coupon.
    ASSERT_EQ(debit.ide.NFref.Count(), 6);
    EXPECT_EQ(debit.ide.NFref.Items(1).refNFeSig, kKeyUnsigned);
    // This reference gave a CPF, and the model holds it in the field shared by both kinds of
    // number.
    EXPECT_EQ(debit.ide.NFref.Items(3).refNFP.CNPJCPF, kCpf);
    EXPECT_EQ(debit.ide.NFref.Items(5).refECF.mod, ECFModRef2D);
    EXPECT_EQ(debit.ide.gCompraGov.tpEnteGov, tegMunicipios);
    // Four decimals must arrive in full; rounding to two would give 12.35.
    EXPECT_EQ(debit.ide.gCompraGov.pRedutor, m("12.3456"));
    EXPECT_EQ(debit.ide.gCompraGov.tpOperGov, togRecebimentoPagamento);
    ASSERT_EQ(debit.ide.gPagAntecipado.Count(), 2);
    // The table lists the advance payment's key first, so this also checks that the list keeps the
    // order of the document.
    EXPECT_EQ(debit.ide.gPagAntecipado.Items(0).refNFe, kKeyAdvance);

    TNFe credit;
    ASSERT_TRUE(readAndWrite(variantXml(variant("credit note")), credit).read);
    // The mirror of the debit note: finNFe 5 with a credit type of 03, while the debit type stays
    // at "none".
    EXPECT_EQ(credit.ide.finNFe, fnNotaCredito);
    EXPECT_EQ(credit.ide.tpNFCredito, tcRetornoRecusaEntrega);
    EXPECT_EQ(credit.ide.tpNFDebito, tdNenhum);

    TNFe form;
    ASSERT_TRUE(readAndWrite(variantXml(variant("issuer of the individuals' regime, a note of the tax authority's form")),
                             form).read);
    EXPECT_EQ(form.emit.CRT, crtSimplesNacionalMEI);
    // The variant replaces the item's ICMS00 group by ICMSSN102, so the code must now be found in
    // CSOSN.
    EXPECT_EQ(form.det.Items(0).imposto.ICMS.CSOSN, csosn102);
    EXPECT_EQ(form.avulsa.vDAR, m("35.10"));
}

TEST(Documents, TheTotalAndClosingGroupsReadIntoTheModel)
{
    TNFe t;
    ASSERT_TRUE(readAndWrite(variantXml(variant("totals of services, withholdings, single-phase ICMS and the reform")),
                             t).read);
    EXPECT_EQ(t.total.ICMSTot.qBCMonoReten, m("50.00"));
    EXPECT_EQ(t.total.ICMSTot.vICMSMonoRet, m("2.40"));
    // The groups are optional, and using -> or * on one without a value is undefined. Asserting
    // them first ends the test here instead.
    ASSERT_TRUE(t.total.ISTot && t.total.IBSCBSTot);
    EXPECT_EQ(t.total.ISTot->vIS, m("3.00"));
    const auto& b = *t.total.IBSCBSTot;
    // The same guard one level down, for the four groups inside the IBS/CBS totals.
    ASSERT_TRUE(b.gIBS && b.gCBS && b.gMono && b.gEstornoCred);
    EXPECT_EQ(b.vBCIBSCBS, m("100.00"));
    // The municipal group has 0.01 for vDif and 0.02 for vDevTrib, while the state group has zeros
    // in both, so this tells the two fields and the two groups apart.
    EXPECT_EQ(b.gIBS->gIBSMun.vDevTrib, m("0.02"));
    EXPECT_EQ(b.gIBS->vCredPresCondSus, m("0.04"));
    EXPECT_EQ(b.gCBS->vCBS, m("0.90"));
    EXPECT_EQ(b.gMono->vCBSMonoReten, m("0.60"));
    EXPECT_EQ(b.gEstornoCred->vCBSEstCred, m("0.11"));
    // The total stands next to the IBS/CBS group in the model and not inside it.
    EXPECT_EQ(t.total.vNFTot, m("104.00"));

    TNFe road;
    ASSERT_TRUE(readAndWrite(variantXml(variant("road transport with trailers and sealed volumes, billing and a card payment")),
                             road).read);
    ASSERT_TRUE(road.transp.retTransp);
    EXPECT_EQ(road.transp.retTransp->pICMSRet, m("12.3456"));
    // The variant puts its card payment in front of the file's own payments, which makes it item
    // 0.
    EXPECT_EQ(road.pag.Items(0).indPag, ipPrazo);

    TNFe rest;
    ASSERT_TRUE(readAndWrite(variantXml(variant("additional information, export, purchase, sugar cane, technical contact, NFF request and pesticides")),
                             rest).read);
    EXPECT_EQ(rest.infAdic.procRef.Items(0).tpAto, tpaRegimeEspecial);
    EXPECT_EQ(rest.infAdic.procRef.Items(1).indProc, ipCONFAZ);
    // The second process gives no tpAto. Its value must be the "none" constant and not the one
    // read for the process before it.
    EXPECT_EQ(rest.infAdic.procRef.Items(1).tpAto, tpaNenhum);
    // Ten decimals are significant here, so the expected value is built with d().
    EXPECT_EQ(rest.cana.forDia.Items(0).qtde, d("10.1234567891"));
    // The text is "01" while the model holds the number 1, so the leading zero has to be supplied
    // again on writing.
    EXPECT_EQ(rest.infRespTec.idCSRT, 1);
    EXPECT_EQ(rest.infRespTec.hashCSRT, "EfatjsUqKYSrqv18O1FlA3hcIHI=");
    EXPECT_EQ(rest.infSolicNFF.xSolic, "SOLICITO A EMISSAO DA NOTA PELO FORMULARIO DO FISCO");
    ASSERT_EQ(rest.agropecuario.defensivo.Count(), 2);
    EXPECT_EQ(rest.agropecuario.defensivo.Items(1).nReceituario, "REC-2025-0002");
    // The pesticide group and the transit permit are alternatives. A document with prescriptions
    // leaves the permit's type at "none".
    EXPECT_EQ(rest.agropecuario.guiaTransito.tpGuia, tgNenhum);

    TNFe permit;
    ASSERT_TRUE(readAndWrite(variantXml(variant("transit permit of agricultural goods")), permit).read);
    EXPECT_EQ(permit.agropecuario.guiaTransito.tpGuia, tgGuiaFlorestal);
    // The permit's number is text: its leading zeros are part of it and would be lost in an
    // integer.
    EXPECT_EQ(permit.agropecuario.guiaTransito.nGuia, "000123456");
    EXPECT_TRUE(permit.agropecuario.defensivo.empty());
}

// What a document gives as zero stays given in the model; what it lacks
// stays absent.
TEST(Documents, OptionalValuesGivenAsZeroStayGiven)
{
    TNFe none;
    ASSERT_TRUE(readAndWrite(readFile("nfe-pe-noronha.xml"), none).read);
    const auto& bare = none.total.ICMSTot;
    // An optional counts as true when it has a value, even a zero one. Joined by ||, a single
    // field that was filled without being in the document makes the check fail.
    EXPECT_FALSE(bare.vFCPUFDest || bare.vICMSUFDest || bare.vICMSUFRemet || bare.vTotTrib || bare.qBCMono
                 || bare.vICMSMonoRet);
    EXPECT_FALSE(none.total.ISTot || none.total.IBSCBSTot || none.transp.retTransp || none.pag.vTroco);

    TNFe t;
    ASSERT_TRUE(readAndWrite(variantXml(variant("optional totals given as zeros")), t).read);
    // An optional without a value does not equal Money(), so this passes for a zero that was given
    // and fails for an absent one.
    EXPECT_EQ(t.total.ICMSTot.vFCPUFDest, Money());
    EXPECT_EQ(t.total.ICMSTot.vTotTrib, Money());
    EXPECT_EQ(t.total.ICMSTot.qBCMonoRet, Money());
    ASSERT_TRUE(t.total.ISTot && t.total.IBSCBSTot);
    // Every amount in these groups is zero, yet the groups must exist, because the document has
    // them.
    EXPECT_TRUE(t.total.IBSCBSTot->gIBS && t.total.IBSCBSTot->gCBS && t.total.IBSCBSTot->gMono
                && t.total.IBSCBSTot->gEstornoCred);
    TNFe base;
    ASSERT_TRUE(readAndWrite(variantXml(variant("reform totals of a zero base alone")), base).read);
    ASSERT_TRUE(base.total.IBSCBSTot);
    // The opposite case: the parent has a zero base and nothing else, and its presence must not
    // create the groups below it.
    EXPECT_FALSE(base.total.IBSCBSTot->gIBS || base.total.IBSCBSTot->gCBS || base.total.IBSCBSTot->gMono
                 || base.total.IBSCBSTot->gEstornoCred);

    TNFe road;
    ASSERT_TRUE(readAndWrite(variantXml(variant("transport withholding, volumes, billing and change given as zeros")),
                             road).read);
    ASSERT_TRUE(road.transp.retTransp);
    // The municipality is the one non-zero number checked in a group whose amounts are all zero.
    EXPECT_EQ(road.transp.retTransp->cMunFG, 2605459);
    EXPECT_EQ(road.transp.vol.Items(0).qVol, 0);
    EXPECT_EQ(road.transp.vol.Items(0).pesoB, Money());
    // The second volume gives a description alone. Its count and weight must be absent, while
    // those of the first volume are present as zeros.
    EXPECT_FALSE(road.transp.vol.Items(1).qVol || road.transp.vol.Items(1).pesoL);
    EXPECT_EQ(road.pag.vTroco, Money());

    // A tax collection document of no value, and an invoice of zeros without
    // a number (written back as it is when the invoice fields are not all
    // required).
    const std::string form = replaced(variantXml(variant("issuer of the individuals' regime, a note of the tax authority's form")),
                                      "<vDAR>35.10</vDAR>", "<vDAR>0.00</vDAR>");
    // The edited text is validated again, since the schema check of the variants does not cover
    // this replacement.
    ASSERT_EQ(validate(form), "");
    TNFe avulsa;
    const auto r = readAndWrite(form, avulsa);
    ASSERT_TRUE(r.read) << r.error;
    EXPECT_EQ(avulsa.avulsa.vDAR, Money());
    EXPECT_EQ(difference(form, r.written.xml), "");

    const std::string invoice = replaced(readFile("nfe-pe-noronha.xml"), "</transp>",
                                         "</transp><cobr><fat><vOrig>0.00</vOrig><vLiq>0.00</vLiq></fat></cobr>");
    ASSERT_EQ(validate(invoice), "");
    TNFe billed;
    // Reader and writer are used directly here because the test has to change an option of the
    // writer between reading and writing, which readAndWrite does not allow.
    fscNFeR::TNFeR reader(billed);
    ASSERT_TRUE(reader.LerXml(invoice)) << reader.Erro;
    fscNFeW::TNFeW writer(billed);
    // Must be set before GerarXml. The invoice in this document has no nFat, and with the invoice
    // fields not all required it is written as it stands.
    writer.Opcoes.CamposFatObrigatorios = false;
    EXPECT_TRUE(writer.GerarXml()) << writer.Gerador.AlertText();
    EXPECT_EQ(difference(invoice, writer.Gerador.ArquivoFormatoXML()), "");
}

TEST(Documents, UnknownCodesOutsideTheItemsAreRefused)
{
    struct Case {
        // The name of the entry in variants() on which the replacement is made.
        const char* variant;
        const char* from;
        // May be empty, in which case the element is taken out and the case checks that it is
        // required.
        const char* to;
        const char* element;   // named in the error
    };
    // These copies must equal the names in the table letter for letter, because variant() throws
    // for any other text.
    const char* debit = "debit note with references, government purchase and advance payment";
    const char* credit = "credit note";
    const char* road = "road transport with trailers and sealed volumes, billing and a card payment";
    const char* rest = "additional information, export, purchase, sugar cane, technical contact, NFF request and pesticides";
    const char* totals = "totals of services, withholdings, single-phase ICMS and the reform";
    const char* permit = "transit permit of agricultural goods";
    // The cases fall into a few kinds: a code without a meaning (finNFe 7), a code in the wrong
    // width ("4" for "04"), an empty element, a required element taken out, a day that does not
    // exist, a letter O in a number, and more decimals than the field holds. The element is named
    // with its direct parent, so "gCBS/vCBS" identifies the group as well.
    const Case cases[] = {
        {debit, "<finNFe>6</finNFe>", "<finNFe>7</finNFe>", "ide/finNFe"},
        {debit, "<tpNFDebito>04</tpNFDebito>", "<tpNFDebito>09</tpNFDebito>", "ide/tpNFDebito"},
        {debit, "<tpNFDebito>04</tpNFDebito>", "<tpNFDebito>4</tpNFDebito>", "ide/tpNFDebito"},
        {debit, "<tpNFDebito>04</tpNFDebito>", "<tpNFDebito></tpNFDebito>", "ide/tpNFDebito"},
        {credit, "<tpNFCredito>03</tpNFCredito>", "<tpNFCredito>06</tpNFCredito>", "ide/tpNFCredito"},
        {debit, "<dPrevEntrega>2025-04-20</dPrevEntrega>", "<dPrevEntrega>2025-02-30</dPrevEntrega>", "ide/dPrevEntrega"},
        {debit, "<cMunFGIBS>2611606</cMunFGIBS>", "<cMunFGIBS>26116O6</cMunFGIBS>", "ide/cMunFGIBS"},
        {debit, "<tpEnteGov>4</tpEnteGov>", "<tpEnteGov>5</tpEnteGov>", "gCompraGov/tpEnteGov"},
        {debit, "<tpEnteGov>4</tpEnteGov>", "", "gCompraGov/tpEnteGov"},
        {debit, "<tpOperGov>2</tpOperGov>", "<tpOperGov>3</tpOperGov>", "gCompraGov/tpOperGov"},
        {debit, "<tpOperGov>2</tpOperGov>", "", "gCompraGov/tpOperGov"},
        {debit, "<pRedutor>12.3456</pRedutor>", "", "gCompraGov/pRedutor"},
        {debit, "<pRedutor>12.3456</pRedutor>", "<pRedutor>12.34567</pRedutor>", "gCompraGov/pRedutor"},
        {debit, "<mod>2D</mod>", "<mod>2E</mod>", "refECF/mod"},
        {credit, "<CRT>3</CRT>", "<CRT>5</CRT>", "emit/CRT"},
        {credit, "<indPres>5</indPres>", "<indPres>6</indPres>", "ide/indPres"},
        {credit, "<idDest>1</idDest>", "<idDest>4</idDest>", "ide/idDest"},
        {road, "<modFrete>0</modFrete>", "<modFrete>5</modFrete>", "transp/modFrete"},
        {road, "<indPag>1</indPag>", "<indPag>2</indPag>", "detPag/indPag"},
        {road, "<tBand>02</tBand>", "<tBand>28</tBand>", "card/tBand"},
        {totals, "<cRegTrib>6</cRegTrib>", "<cRegTrib>7</cRegTrib>", "ISSQNtot/cRegTrib"},
        {totals, "<vIS>3.00</vIS>", "<vIS>3.O0</vIS>", "ISTot/vIS"},
        {totals, "<vCBS>0.90</vCBS>", "<vCBS>0.90001</vCBS>", "gCBS/vCBS"},
        {rest, "<indProc>0</indProc>", "<indProc>5</indProc>", "procRef/indProc"},
        {rest, "<tpAto>10</tpAto>", "<tpAto>11</tpAto>", "procRef/tpAto"},
        {rest, "<qtde>10.1234567891</qtde>", "<qtde>10.12345678912</qtde>", "forDia/qtde"},
        {permit, "<tpGuia>7</tpGuia>", "<tpGuia>8</tpGuia>", "guiaTransito/tpGuia"},
        {permit, "<tpGuia>7</tpGuia>", "", "guiaTransito/tpGuia"},
        {permit, "<nGuia>000123456</nGuia>", "", "guiaTransito/nGuia"},
        {rest, "<CPFRespTec>52998224725</CPFRespTec></defensivo><defensivo>", "</defensivo><defensivo>",
         "defensivo/CPFRespTec"},
    };
    for (const auto& c : cases) {
        // The variant's name is part of the trace because `to` is empty in the cases that remove
        // an element.
        SCOPED_TRACE(std::string(c.variant) + ": " + c.to);
        // Each variant is built anew. That the unchanged variant reads without error is shown by
        // the write-back test, so the refusal comes from this one replacement.
        expectRefused(variantXml(variant(c.variant)), c.from, c.to, c.element);
    }
}

// Here the values are set in the model directly and do not pass through the reader, so it is the
// writer that has to report them.
TEST(Documents, ValuesOutsideTheItemsTheLayoutCannotTakeAreAlerts)
{
    struct Case {
        const char* name;
        // Changes a document that is complete and writable. It receives the document by reference
        // and runs once for each case.
        std::function<void(TNFe&)> set;
        const char* alert;   // part of the alert expected
    };
    // An expected alert starts with the field's identifier and name in the layout, such as
    // "ID:B36/refNFe", so an alert about some other field does not satisfy the case. The count of
    // advance payments is matched by its limit instead.
    const Case cases[] = {
        {"advance payment key with a wrong check digit",
         [](TNFe& n) { n.ide.gPagAntecipado.New().refNFe = "26250411222333000181550010000007701123456780"; },
         "ID:B36/refNFe"},
        {"more than 99 advance payment keys",
         [](TNFe& n) {
             // 100 keys are one more than the limit. The key itself has a right check digit, so
             // the alert looked for is the one about the number of entries.
             for (int i = 0; i < 100; ++i)
                 n.ide.gPagAntecipado.New().refNFe = kKeyAdvance;
         },
         "Máximo 99"},
        {"municipality of the IBS/CBS event", [](TNFe& n) { n.ide.cMunFGIBS = 123; }, "ID:B12b/cMunFGIBS"},
        {"prescriptions and a transit permit together",
         [](TNFe& n) {
             // Each half is allowed alone. The case is about giving both, which the layout treats
             // as a choice.
             auto& d = n.agropecuario.defensivo.New();
             d.nReceituario = "REC-1";
             d.CPFRespTec = kCpf;
             n.agropecuario.guiaTransito.tpGuia = tgGTA;
         },
         "ID:ZF04/guiaTransito"},
        {"prescription with a wrong CPF",
         [](TNFe& n) {
             auto& d = n.agropecuario.defensivo.New();
             d.nReceituario = "REC-1";
             // The last check digit of the CPF 52998224725 is changed from 5 to 0, while the
             // length stays right. A check of the length alone would miss it.
             d.CPFRespTec = "52998224720";
         },
         "ID:ZF03a/CPFRespTec"},
        {"transit permit of a state abroad",
         [](TNFe& n) {
             n.agropecuario.guiaTransito.tpGuia = tgGTA;
             // "EX" stands for abroad and is accepted in a recipient's address, as one of the
             // variants shows, but not as the state that issued a permit.
             n.agropecuario.guiaTransito.UFGuia = "EX";
             n.agropecuario.guiaTransito.nGuia = "12";
         },
         "ID:ZF06/UFGuia"},
        {"transit permit number with letters",
         [](TNFe& n) {
             n.agropecuario.guiaTransito.tpGuia = tgGTA;
             n.agropecuario.guiaTransito.UFGuia = "PE";
             n.agropecuario.guiaTransito.nGuia = "12A";
         },
         "ID:ZF08/nGuia"},
        {"negative total of the selective tax", [](TNFe& n) { n.total.ISTot.emplace().vIS = m("-3.00"); },
         "ID:W33/vIS(Valor total do Imposto Seletivo) - Valor negativo não permitido"},
        {"negative total of the note", [](TNFe& n) { n.total.ICMSTot.vNF = m("-0.01"); },
         "ID:W16/vNF(Valor Total do DF-e) - Valor negativo não permitido"},
        {"negative withholding rate of the transport",
         [](TNFe& n) {
             // emplace creates the optional group and returns a reference to it. The service
             // value, CFOP and municipality get ordinary values, which leaves the negative rate as
             // the wrong one.
             auto& r = n.transp.retTransp.emplace();
             r.vServ = m("10.00");
             r.pICMSRet = m("-12.00");
             r.CFOP = "5353";
             r.cMunFG = 2604106;
         },
         "ID:X14/pICMSRet(Alíquota da Retenção) - Valor negativo não permitido"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TNFe nfe;
        buildNFe(nfe);
        // The unchanged document must be written without alerts. Only then does the failure after
        // c.set(nfe) prove anything about the change.
        ASSERT_TRUE(write(nfe).ok);
        c.set(nfe);
        const auto w = write(nfe);
        EXPECT_FALSE(w.ok);
        // Part of the joined text is enough, because one change may raise further alerts.
        EXPECT_TRUE(has(joined(w.alerts), c.alert)) << joined(w.alerts);
    }
}

// No number of the layout has a sign: a negative one is an alert whatever its
// format (two, three, four or ten decimals, or a count).
TEST(Documents, NegativeNumbersOfEveryFormatAreAlerts)
{
    struct Case {
        const char* name;
        std::function<void(TNFe&)> set;
        const char* alert;
    };
    // Each number goes through a different format. -0.0000000001 and -0.001 are the smallest steps
    // below zero with ten and three decimals: a check made after rounding to fewer decimals would
    // see zero and let them through.
    const Case cases[] = {
        {"quantity of four decimals", [](TNFe& n) { n.det.Items(0).prod.qCom = m("-1"); }, "ID:I10/qCom"},
        {"unit value of ten decimals", [](TNFe& n) { n.det.Items(0).prod.vUnTrib = d("-0.0000000001"); },
         "ID:I14a/vUnTrib"},
        {"quantity of a fuel's levy base",
         [](TNFe& n) {
             n.det.Items(0).imposto.PISST.porQtde = true;
             n.det.Items(0).imposto.PISST.qBCProd = m("-2");
         },
         "ID:R04/qBCProd"},
        {"weight of three decimals", [](TNFe& n) { n.transp.vol.Items(0).pesoL = m("-0.001"); }, "ID:X31/pesoL"},
        {"count of volumes", [](TNFe& n) { n.transp.vol.Items(0).qVol = -2; }, "ID:X27/qVol"},
        {"government purchase reduction of four decimals",
         [](TNFe& n) {
             // The type of entity and of operation are filled in as well, so the group is complete
             // apart from its negative reduction.
             n.ide.gCompraGov.tpEnteGov = tegUniao;
             n.ide.gCompraGov.pRedutor = m("-1.5");
             n.ide.gCompraGov.tpOperGov = togFornecimento;
         },
         "ID:B33/pRedutor"},
        {"monthly sugar-cane quantity of ten decimals",
         [](TNFe& n) {
             // The harvest and the month of reference are given so that the group has its
             // identifying fields and the quantity is what is wrong.
             n.cana.safra = "2024/2025";
             n.cana.ref = "03/2025";
             n.cana.qTotMes = d("-22.5");
         },
         "ID:ZC07/qTotMes"},
        {"share returned", [](TNFe& n) { n.det.Items(0).pDevol = m("-10"); }, "ID:U51/pDevol"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TNFe nfe;
        buildNFe(nfe);
        c.set(nfe);
        const auto w = write(nfe);
        EXPECT_FALSE(w.ok);
        const std::string alerts = joined(w.alerts);
        // Finds where the alert of this field begins. The assertion after it is needed because the
        // position is then used as the start of another search.
        const size_t at = alerts.find(c.alert);
        ASSERT_NE(at, std::string::npos) << alerts;
        // Searching from that position keeps an earlier alert about a negative value of another
        // field from counting.
        EXPECT_NE(alerts.find("Valor negativo não permitido", at), std::string::npos) << alerts;
    }
}

// The note's identity and layout come from the attributes of infNFe: an Id
// without the key's digits, or a version that is no number, is refused by
// its attribute's name and nothing is read.
TEST(Documents, AnIdWithoutDigitsOrAVersionThatIsNoNumberIsRefused)
{
    const std::string original = readFile("nfce-am-pix.xml");
    // The whole attribute as it stands in the file, kept in a variable that outlives the table,
    // since the cases store the pointer from c_str().
    const std::string id = "Id=\"NFe13250311222333000181650010000045211731928468\"";
    struct Case {
        const char* from;
        const char* to;
        // Passed to expectRefused in the place of the element's name, so the error must contain
        // this whole message.
        const char* error;
    };
    // "Id" is part of the text searched for so that the version changed is the one standing before
    // it in infNFe. The replacement keeps "Id", otherwise the case would also damage that
    // attribute.
    const Case cases[] = {
        {id.c_str(), "Id=\"NFe\"", "Não encontrei o atributo: Id"},
        {id.c_str(), "", "Não encontrei o atributo: Id"},
        {"versao=\"4.00\" Id", "versao=\"quatro\" Id", "Não encontrei o atributo: versao"},
        {"versao=\"4.00\" Id", "Id", "Não encontrei o atributo: versao"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // Besides the message, this checks that the caller's Id is still empty, which matters here
        // because the attributes are met before any element of the note.
        expectRefused(original, c.from, c.to, c.error);
    }
    // the version in single quotes reads as in double ones
    std::string single = original;
    // 16 is the length of versao="4.00" Id: 7 up to the equals sign, 6 for the quoted number, 1
    // for the space and 2 for Id.
    single.replace(single.find("versao=\"4.00\" Id"), 16, "versao='4.00' Id");
    TNFe nfe;
    fscNFeR::TNFeR reader(nfe);
    EXPECT_TRUE(reader.LerXml(single)) << reader.Erro;
    // The version is held as a number. 4.0 is exact in floating point, so comparing for equality
    // is reliable.
    EXPECT_EQ(nfe.infNFe.versao, 4.0);
}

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
#include <sstream>

using namespace fscNFe;
using namespace fixtures;
using namespace dfe::xmlnode;

namespace {

std::string readFile(const std::string& name)
{
    std::ifstream in(std::string(DFE_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string difference(const std::string& original, const std::string& written)
{
    return xmlDifference(original, written);
}

struct Rewritten {
    bool read = false;
    std::string error;
    Written written;
};

Rewritten readAndWrite(const std::string& xml, TNFe& nfe)
{
    Rewritten r;
    fscNFeR::TNFeR reader(nfe);
    r.read = reader.LerXml(xml);
    r.error = reader.Erro;
    if (r.read)
        r.written = write(nfe);
    return r;
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(Documents, ReadAndWrittenBackElementByElement)
{
    // The time-zone setting a workstation may have must not matter.
    fscAuxiliar::TTimeZoneConf saved;
    saved.Assign(fscAuxiliar::GetTimeZoneConf());
    for (auto mode : {fscAuxiliar::tzSistema, fscAuxiliar::tzPCN}) {
        fscAuxiliar::GetTimeZoneConf().SetModoDeteccao(mode);
        for (const char* file : {"nfce-am-pix.xml", "nfeproc-ac.xml", "nfe-pe-noronha.xml"}) {
            SCOPED_TRACE(file);
            const std::string original = readFile(file);
            ASSERT_FALSE(original.empty());
            // The comparison itself sees a changed offset.
            std::string changed = original;
            changed.replace(changed.find("</dhEmi>") - 6, 6, "-03:00");
            ASSERT_NE(difference(original, changed), "");
            const bool proc = has(original, "<nfeProc");
            ASSERT_EQ(validate(original, proc ? "procNFe_v4.00.xsd" : "nfe_v4.00.xsd"), "");
            TNFe nfe;
            const auto r = readAndWrite(original, nfe);
            ASSERT_TRUE(r.read) << r.error;
            EXPECT_TRUE(r.written.ok) << joined(r.written.alerts);
            EXPECT_EQ(difference(original, r.written.xml), "");
            EXPECT_EQ(validate(r.written.xml, proc ? "procNFe_v4.00.xsd" : "nfe_v4.00.xsd"), "");
        }
    }
    fscAuxiliar::GetTimeZoneConf().Assign(saved);
}

TEST(Documents, WhatTheReaderKeeps)
{
    TNFe pix;
    ASSERT_TRUE(readAndWrite(readFile("nfce-am-pix.xml"), pix).read);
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
    EXPECT_EQ(pix.ide.dEmi.utcOffset, -240);

    TNFe proc;
    ASSERT_TRUE(readAndWrite(readFile("nfeproc-ac.xml"), proc).read);
    EXPECT_EQ(proc.ide.dEmi.utcOffset, -300);
    EXPECT_EQ(proc.procNFe.dhRecbto.utcOffset, -180);
    EXPECT_EQ(proc.pag.Items(0).tBand, bcDiscover);
    EXPECT_EQ(proc.infNFe.Id, "NFe12250211444777000161550030001002341518273641");

    // Counts as wide as the layout's (15 digits) fit.
    std::string wide = readFile("nfeproc-ac.xml");
    wide.replace(wide.find("<qVol>4</qVol>"), 14, "<qVol>300000000000000</qVol>");
    TNFe many;
    const auto r = readAndWrite(wide, many);
    ASSERT_TRUE(r.read) << r.error;
    EXPECT_EQ(many.transp.vol.Items(0).qVol, 300000000000000);
    EXPECT_EQ(difference(wide, r.written.xml), "");

    TNFe island;
    ASSERT_TRUE(readAndWrite(readFile("nfe-pe-noronha.xml"), island).read);
    EXPECT_EQ(island.ide.dEmi.utcOffset, -120);
    EXPECT_EQ(island.ide.indIntermed, iiComIntermediador);
    EXPECT_EQ(island.infIntermed.idCadIntTran, "LOJA-ILHA-0042");
    const TfscTPag kinds[] = {fpTransferenciaBancaria, fpDepositoBancario, fpProgramaFidelidade, fpCreditoEmLoja,
                              fpPagamentoEletronicoNaoInformado};
    ASSERT_EQ(island.pag.Count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(island.pag.Items(i).tPag, kinds[i]) << i;
}

TEST(Documents, ImportDeclarationKeepsItsPartyAsGiven)
{
    // The acquirer or ordering party of an import is a company or a person;
    // the layout takes either, and a person's CPF stays a CPF.
    struct Case {
        const char* party;
        const char* number;
    };
    for (const Case c : {Case{"CNPJ", "11444777000161"}, Case{"CPF", "52998224725"}, Case{nullptr, ""}}) {
        SCOPED_TRACE(c.party ? c.party : "own account");
        std::string xml = readFile("nfe-pe-noronha.xml");
        // A registration number of this year (the writer checks its year).
        char nDI[13];
        std::snprintf(nDI, sizeof nDI, "%02d0123456789", FscDFeUtil::CurrentYearTwoDigits());
        std::string di = std::string("<DI><nDI>") + nDI + "</nDI><dDI>2025-03-01</dDI>"
                         + "<xLocDesemb>PORTO DE SUAPE</xLocDesemb><UFDesemb>PE</UFDesemb><dDesemb>2025-03-05</dDesemb><tpViaTransp>1</tpViaTransp>"
                         "<vAFRMM>12.50</vAFRMM>";
        if (c.party)
            di += std::string("<tpIntermedio>2</tpIntermedio><") + c.party + ">" + c.number + "</" + c.party
                + "><UFTerceiro>SP</UFTerceiro>";
        else
            di += "<tpIntermedio>1</tpIntermedio>";
        di += "<cExportador>EXP-001</cExportador><adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic>"
              "<cFabricante>FAB-9</cFabricante></adi></DI>";
        xml.insert(xml.find("<indTot>1</indTot>") + 18, di);
        ASSERT_EQ(validate(xml), "");
        TNFe nfe;
        const auto r = readAndWrite(xml, nfe);
        ASSERT_TRUE(r.read) << r.error;
        EXPECT_EQ(nfe.det.Items(0).prod.DI.Items(0).CNPJ, c.number);
        EXPECT_TRUE(r.written.ok) << joined(r.written.alerts);
        EXPECT_EQ(difference(xml, r.written.xml), "");
        EXPECT_EQ(validate(r.written.xml), "");
    }
}

TEST(Documents, RecipientWithoutIndicatorStaysWithoutOne)
{
    const std::string original = readFile("nfce-sp-sem-indiedest.xml");
    TNFe nfe;
    const auto r = readAndWrite(original, nfe);
    ASSERT_TRUE(r.read) << r.error;
    EXPECT_EQ(nfe.dest.indIEDest, inNaoInformado);
    // The layout requires the indicator: the writer gives the NFC-e's 9, and
    // nothing else changes.
    EXPECT_TRUE(r.written.ok) << joined(r.written.alerts);
    std::string written = r.written.xml;
    const std::string indicator = "<xNome>MARIA DA SILVA</xNome><indIEDest>9</indIEDest></dest>";
    ASSERT_TRUE(has(written, indicator)) << written;
    EXPECT_EQ(validate(written), "");
    written.replace(written.find(indicator), indicator.size(), "<xNome>MARIA DA SILVA</xNome></dest>");
    EXPECT_EQ(difference(original, written), "");
    EXPECT_EQ(nfe.dest.indIEDest, inNaoInformado);
}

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
        if (c.model == 65)
            buildNFCe(nfe);
        else
            buildNFe(nfe);
        nfe.dest.CNPJCPF = kCpf;
        nfe.dest.xNome = "CONSUMIDOR";
        nfe.dest.IE = c.ie;
        nfe.dest.indIEDest = inNaoInformado;
        const auto w = write(nfe);
        EXPECT_TRUE(has(w.xml, c.expected)) << w.xml;
        EXPECT_EQ(validate(w.xml), "");
        EXPECT_EQ(nfe.dest.indIEDest, inNaoInformado);
    }
}

TEST(Documents, NewDocumentTakesTheOffsetOfItsIssuersState)
{
    fscAuxiliar::TTimeZoneConf saved;
    saved.Assign(fscAuxiliar::GetTimeZoneConf());
    struct Case {
        int cUF;
        const char* offset;
    };
    for (const Case& c : {Case{13, "-04:00"}, Case{12, "-05:00"}, Case{35, "-03:00"}}) {
        TNFe nfe;
        buildNFe(nfe);
        fscAuxiliar::GetTimeZoneConf().SetModoDeteccao(fscAuxiliar::tzSistema);   // the default setting
        nfe.ide.cUF = c.cUF;
        const auto w = write(nfe);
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
    const std::string key = nfe.infNFe.Id;
    nfe.ide.nNF = 100235;   // no longer the number of the key
    const auto w = write(nfe);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(nfe.infNFe.Id, key);
    EXPECT_TRUE(has(w.xml, "Id=\"" + key + "\""));
    bool alerted = false;
    for (const auto& a : w.alerts)
        alerted = alerted || has(a, "Chave de acesso não confere com os campos do documento");
    EXPECT_TRUE(alerted) << joined(w.alerts);

    // A protocol of another key is an alert as well.
    TNFe other;
    ASSERT_TRUE(readAndWrite(original, other).read);
    other.procNFe.chNFe = "35250511444777000161650050000000311192837462";
    const auto p = write(other);
    EXPECT_FALSE(p.ok);
    EXPECT_TRUE(has(joined(p.alerts), "Chave de acesso do protocolo difere")) << joined(p.alerts);
}

TEST(Documents, ValuesTheModelCannotHoldAreRefused)
{
    const std::string original = readFile("nfce-am-pix.xml");
    struct Case {
        const char* from;
        const char* to;
        const char* element;   // named in the error
    };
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::string xml = original;
        ASSERT_NE(xml.find(c.from), std::string::npos);
        xml.replace(xml.find(c.from), std::string(c.from).size(), c.to);
        // A failed read leaves the document it was given as it was.
        TNFe nfe;
        nfe.ide.natOp = "ANTES DA LEITURA";
        fscNFeR::TNFeR reader(nfe);
        EXPECT_FALSE(reader.LerXml(xml));
        EXPECT_TRUE(has(reader.Erro, c.element)) << reader.Erro;
        EXPECT_EQ(nfe.ide.natOp, "ANTES DA LEITURA");
        EXPECT_EQ(nfe.det.Count(), 0);
        EXPECT_EQ(nfe.pag.Count(), 0);
        EXPECT_TRUE(nfe.infNFe.Id.empty());
    }
}

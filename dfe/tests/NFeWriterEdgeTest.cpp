// Branches of the NF-e writer: wrapper and signature, layout versions, the
// party rules, limits and the values that must not break the document.

#include "Fixtures.h"

#include "dfe/xml/XmlDocument.h"
#include "dfe/xml/fscAuxiliar.h"
#include "dfe/xml/FscDFeUtil.h"
#include "dfe/xml/fscNFeR.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <unistd.h>

using namespace fscNFe;
using namespace fixtures;

namespace {

// A plain byte search over the serialised text, so a needle pins tag order, attribute order and
// spacing as well as the value. An empty needle matches any text.
bool has(const std::string& xml, const std::string& part)
{
    return xml.find(part) != std::string::npos;
}

// Matches a fragment anywhere inside an alert, so tests can give just the field id or the whole
// message. An empty fragment matches as soon as there is one alert, so tables with an empty "no
// alert" entry have to test for emptiness first.
bool anyAlert(const std::vector<std::string>& alerts, const std::string& part)
{
    for (const auto& a : alerts)
        if (a.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(NFeWriter, PlainDocumentWithoutSignatureOrSupplement)
{
    TNFe nfe;
    buildNFe(nfe);
    // The document from buildNFe carries a signature, so it is reset here to get an unsigned one.
    nfe.signature = fscDFe::TSignature();
    const auto w = write(nfe);
    // rfind with position 0 can match only at index 0, which makes this a "starts with" check. It
    // pins the root, its namespace and the order of versao before Id.
    EXPECT_EQ(w.xml.rfind("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe", 0), 0u);
    EXPECT_FALSE(has(w.xml, "<Signature"));
    EXPECT_FALSE(has(w.xml, "infNFeSupl"));
    EXPECT_FALSE(has(w.xml, "nfeProc"));
    EXPECT_TRUE(dfe::XmlDocument::IsWellFormed(w.xml));
    // Without the signature the document still follows the layout types.
    const std::string err = validate(w.xml);
    // An unsigned document is expected to fail the schema, and the error has to name the Signature
    // element.
    EXPECT_TRUE(has(err, "Signature")) << err;
}

// The writer decides on the signature group from two inputs: the mode in Opcoes and whether the
// document already holds a signature. The two conditional modes are tried both ways; taNunca is
// tried on a signed document and taSempre on an unsigned one, where the mode has to override the
// state of the document.
TEST(NFeWriter, SignatureDecision)
{
    struct Case {
        TfscTagAssinatura mode;
        bool signedDoc;
        bool written;
    };
    const Case cases[] = {{taNunca, true, false}, {taSempre, false, true}, {taSomenteSeAssinada, true, true},
                          {taSomenteSeAssinada, false, false}, {taSomenteParaNaoAssinada, true, false},
                          {taSomenteParaNaoAssinada, false, true}};
    for (const auto& c : cases) {
        TNFe nfe;
        buildNFe(nfe);
        if (!c.signedDoc)
            nfe.signature = fscDFe::TSignature();
        fscNFeW::TNFeW w(nfe);
        w.Opcoes.GerarTagAssinatura = c.mode;
        w.GerarXml();
        EXPECT_EQ(has(w.Gerador.ArquivoFormatoXML(), "<Signature xmlns="), c.written) << int(c.mode) << c.signedDoc;
        if (c.written) {
            // The reference must point at the Id of infNFe. The Id is read after GerarXml because
            // the writer itself stores the key it builds in the model.
            EXPECT_TRUE(has(w.Gerador.ArquivoFormatoXML(), "<Reference URI=\"#" + nfe.infNFe.Id + "\">"));
        }
    }
}

// A filled procNFe makes the writer put nfeProc around the NFe and add protNFe after it. Reading
// the result back and writing it again has to give the same bytes, so reader and writer are held
// to the same mapping.
TEST(NFeWriter, DocumentWithProtocolIsWrapped)
{
    TNFe nfe;
    buildNFe(nfe);
    // A reference into the document, so the later changes to p are picked up by the next write.
    auto& p = nfe.procNFe;
    p.nProt = "135240000012345";
    p.tpAmb = taHomologacao;
    p.verAplic = "SP_NFE_PL009_V4";
    p.dhRecbto = dfe::DateTime(2024, 3, 15, 10, 31, 2);
    p.digVal = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    p.cStat = 100;
    p.xMotivo = "Autorizado o uso da NF-e <teste> & \"ok\"";
    // The first write is there to give the document its Id. The protocol must quote the same
    // access key, so chNFe is taken from that Id without its "NFe" prefix, and the second write is
    // the one that is checked.
    auto w = write(nfe);
    p.chNFe = fscAuxiliar::OnlyDigits(nfe.infNFe.Id);
    w = write(nfe);
    EXPECT_EQ(w.xml.rfind("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe ", 0), 0u);
    EXPECT_TRUE(has(w.xml, "</NFe><protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb>"));
    // The value set has no time zone; the writer adds the -03:00 offset.
    EXPECT_TRUE(has(w.xml, "<dhRecbto>2024-03-15T10:31:02-03:00</dhRecbto>"));
    EXPECT_TRUE(has(w.xml, "<xMotivo>Autorizado o uso da NF-e &lt;teste&gt; &amp; &quot;ok&quot;</xMotivo>"));
    EXPECT_FALSE(has(w.xml, "<cMsg>"));
    // The wrapped document has a schema of its own, so the file name is passed. An empty result
    // means no validation error.
    EXPECT_EQ(validate(w.xml, "procNFe_v4.00.xsd"), "");
    TNFe again;
    fscNFeR::TNFeR r(again);
    // ASSERT rather than EXPECT, because the comparisons below mean nothing if the document could
    // not be read.
    ASSERT_TRUE(r.LerXml(w.xml)) << r.Erro;
    EXPECT_EQ(again.procNFe.xMotivo, p.xMotivo);
    EXPECT_EQ(write(again).xml, w.xml);

    p.cMsg = 7;
    p.xMsg = "mensagem";
    // cMsg and xMsg were absent while cMsg was unset; once set they have to be the last two
    // elements of infProt.
    EXPECT_TRUE(has(write(nfe).xml, "<cMsg>7</cMsg><xMsg>mensagem</xMsg></infProt>"));
}

// Checks which fields feed the access key and where they land. The Id is "NFe" followed by 44
// digits: state (2), year and month (4), issuer (14), model (2), series (3), number (9), emission
// type (1), numeric code (8) and check digit (1).
TEST(NFeWriter, AccessKeyParties)
{
    TNFe nfe;
    buildNFe(nfe);
    nfe.avulsa.CNPJ = kCnpjDest;
    nfe.avulsa.xOrgao = "SEFAZ";
    write(nfe);
    // The issuer's number starts at 3 + 2 + 4 = 9 in the Id. When avulsa holds a CNPJ, that number
    // goes into the key in place of the one in emit.
    EXPECT_EQ(nfe.infNFe.Id.substr(9, 14), kCnpjDest);

    TNFe cpf;
    buildNFe(cpf);
    cpf.emit.CNPJCPF = kCpf;
    write(cpf);
    // A CPF has 11 digits and the field 14, so it is filled up with three zeros on the left.
    EXPECT_EQ(cpf.infNFe.Id.substr(9, 14), "000" + kCpf);

    TNFe random;
    buildNFe(random);
    // Zero asks the writer to draw a numeric code. The drawn value is stored in the model, and the
    // key, the cNF element and the model all have to agree on it.
    random.ide.cNF = 0;
    const auto w = write(random);
    const std::string key = random.infNFe.Id.substr(3);
    EXPECT_NE(random.ide.cNF, 0);
    // Without the "NFe" prefix the code starts at 2 + 4 + 14 + 2 + 3 + 9 + 1 = 35 and fills eight
    // places, so a short code needs leading zeros. Position 43, the last one, is the check digit.
    EXPECT_EQ(key.substr(35, 8), fscAuxiliar::FormatIntZeroPadded(random.ide.cNF, 8));
    EXPECT_TRUE(has(w.xml, "<cNF>" + key.substr(35, 8) + "</cNF>"));
    EXPECT_TRUE(has(w.xml, "<cDV>" + key.substr(43, 1) + "</cDV>"));
    // Regenerating keeps the code drawn the first time.
    const int drawn = random.ide.cNF;
    write(random);
    EXPECT_EQ(random.ide.cNF, drawn);
}

// The same fixture is written under older layouts, changing versao and little else. What differs
// is which elements exist, how many decimals a rate has (18.0000 in 3.10, 18.00 in 3.00) and
// whether dates carry a time.
TEST(NFeWriter, LayoutVersionsSelectTheirBranches)
{
    TNFe v310;
    buildNFe(v310);
    v310.infNFe.versao = 3.1;
    v310.ide.indPag = ipPrazo;
    auto w = write(v310);
    EXPECT_TRUE(has(w.xml, "<indPag>1</indPag>"));
    EXPECT_TRUE(has(w.xml, "<dhEmi>2024-03-15T10:30:00-03:00</dhEmi>"));
    EXPECT_TRUE(has(w.xml, "<pICMS>18.0000</pICMS>"));
    // At 3.10 this invoice has neither the detPag groups nor a pag element, while the consumer
    // document at the end of the test does write pag.
    EXPECT_FALSE(has(w.xml, "<detPag>"));
    EXPECT_FALSE(has(w.xml, "<pag>"));
    EXPECT_FALSE(has(w.xml, "<infRespTec>"));
    EXPECT_FALSE(has(w.xml, "<vFCP>"));

    TNFe v300;
    buildNFe(v300);
    v300.infNFe.versao = 3.0;
    v300.dest.indIEDest = inNaoContribuinte;
    w = write(v300);
    EXPECT_TRUE(has(w.xml, "<pICMS>18.00</pICMS>"));
    EXPECT_FALSE(has(w.xml, "<indIEDest>"));
    EXPECT_EQ(v300.dest.indIEDest, inNaoContribuinte);   // the writer leaves the document as it is
    EXPECT_FALSE(has(w.xml, "<vICMSDeson>"));

    TNFe v200;
    buildNFe(v200);
    v200.infNFe.versao = 2.0;
    w = write(v200);
    // Layout 2.00 writes dates without time or offset, under the older names dEmi and dSaiEnt.
    EXPECT_TRUE(has(w.xml, "<dEmi>2024-03-15</dEmi><dSaiEnt>2024-03-15</dSaiEnt>"));
    EXPECT_FALSE(has(w.xml, "<idDest>"));

    TNFe nfce310;
    buildNFCe(nfce310);
    nfce310.infNFe.versao = 3.1;
    w = write(nfce310);
    // In 3.10 each of these payments gets a pag element of its own, with tPag directly inside and
    // no detPag level.
    EXPECT_TRUE(has(w.xml, "<pag><tPag>01</tPag><vPag>20.00</vPag></pag><pag><tPag>03</tPag>"));
    EXPECT_FALSE(has(w.xml, "<urlChave>"));
}

// Consumer documents leave out the exit date even when it is set, and leave out dest when there is
// no buyer. In the test environment a fixed text replaces an item description, but not that of
// PRODUTO 102.
TEST(NFeWriter, ConsumerDocumentRules)
{
    TNFe nfce;
    buildNFCe(nfce);
    nfce.ide.dSaiEnt = dfe::DateTime(2024, 3, 15, 12, 0);
    // A fresh TICMS drops the values from the fixture, so what appears for this item comes from
    // CST 60 alone. The normal regime set below makes the writer go by CST rather than CSOSN.
    nfce.det.Items(1).imposto.ICMS = TICMS();
    nfce.det.Items(1).imposto.ICMS.CST = cst60;
    nfce.emit.CRT = crtRegimeNormal;
    const auto w = write(nfce);
    EXPECT_FALSE(has(w.xml, "<dhSaiEnt>"));
    EXPECT_FALSE(has(w.xml, "<dest>"));
    EXPECT_TRUE(has(w.xml, "<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd>"));
    EXPECT_TRUE(has(w.xml, "<xProd>PRODUTO 102</xProd>"));
    EXPECT_TRUE(has(w.xml, "<ICMS60><orig>0</orig><CST>60</CST></ICMS60>"));
    EXPECT_FALSE(has(w.xml, "<IPI>"));

    // An identified consumer without an address.
    TNFe buyer;
    buildNFCe(buyer);
    buyer.dest.CNPJCPF = kCpf;
    buyer.dest.indIEDest = inNaoContribuinte;
    const auto b = write(buyer);
    // The whole dest group is compared in one string, which also proves that no address element
    // stands between the name and indIEDest.
    EXPECT_TRUE(has(b.xml, "<dest><CPF>" + kCpf + "</CPF><xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome><indIEDest>9</indIEDest></dest>"));
    EXPECT_EQ(validate(b.xml), "");
}

TEST(NFeWriter, RecipientNumberOfNeitherLengthIsRefusedUnwritten)
{
    // 12 digits (a CPF with one too many), 15 digits: neither a CPF nor a
    // CNPJ element is written, and the document is not given as good.
    for (const std::string& number : {kCpf + "0", std::string("112223330001810")}) {
        SCOPED_TRACE(number);
        TNFe nfe;
        buildNFe(nfe);
        nfe.dest.CNPJCPF = number;
        const auto w = write(nfe);
        EXPECT_FALSE(w.ok);
        // xNome directly after the opening of dest shows that no identification element was
        // written in between.
        EXPECT_TRUE(has(w.xml, "<dest><xNome>")) << w.xml;
        // The refused number must not turn up under some other element either.
        EXPECT_FALSE(has(w.xml, number));
        EXPECT_TRUE(anyAlert(w.alerts, "ID:E02-E03/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido")) << joined(w.alerts);
    }
}

// Covers a recipient abroad, the exempt and non-contributor forms of the state registration, and
// the registration check that has to be switched on.
TEST(NFeWriter, RecipientAbroadAndRegistrationRules)
{
    TNFe nfe;
    buildNFe(nfe);
    nfe.dest.CNPJCPF.clear();
    nfe.dest.enderDest.cPais = 2496;
    nfe.dest.enderDest.xPais = "ESTADOS UNIDOS";
    nfe.dest.indIEDest = inNaoContribuinte;
    nfe.dest.IE.clear();
    nfe.ide.idDest = doExterior;
    auto w = write(nfe);
    EXPECT_TRUE(has(w.xml, "<dest><idEstrangeiro/>"));
    // For a country other than Brazil the municipality and state are replaced by the fixed codes
    // for abroad. The replacement is made in the output only: the model still holds 3550308
    // afterwards.
    EXPECT_TRUE(has(w.xml, "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>"));
    EXPECT_EQ(nfe.dest.enderDest.cMun, 3550308);
    EXPECT_TRUE(w.ok) << joined(w.alerts);
    EXPECT_EQ(validate(w.xml), "");

    TNFe exempt;
    buildNFe(exempt);
    exempt.dest.indIEDest = inIsento;
    // The email tag in the needle ties the check to the recipient, since the issuer also writes an
    // IE element.
    EXPECT_FALSE(has(write(exempt).xml, "<IE>" + kIeSP + "</IE><email>"));
    exempt.dest.indIEDest = inNaoContribuinte;
    exempt.dest.IE = "ISENTO";
    EXPECT_TRUE(has(write(exempt).xml, "<indIEDest>9</indIEDest><IE>ISENTO</IE>"));

    TNFe checked;
    buildNFe(checked);
    // The last digit is wrong. Under the São Paulo rule the first eleven digits give a weighted
    // sum of 125, which leaves 4 when divided by 11, so the number ending in 114 passes and this
    // one does not.
    checked.dest.IE = "110042490115";
    fscNFeW::TNFeW v(checked);
    v.Opcoes.ValidarInscricoes = true;
    EXPECT_FALSE(v.GerarXml());
    EXPECT_TRUE(anyAlert(v.Gerador.ListaDeAlertas, "ID:E17/IE(Inscrição Estadual) - Conteúdo inválido."));
}

TEST(NFeWriter, AddressNumbersAndMunicipalities)
{
    TNFe nfe;
    buildNFe(nfe);
    // The issuer's country is written as 1058 BRASIL whatever the model holds, so this 249 must
    // not reach the output.
    nfe.emit.enderEmit.cPais = 249;
    nfe.emit.enderEmit.nro = "7A";
    auto w = write(nfe);
    EXPECT_TRUE(has(w.xml, "<nro>7A</nro>"));
    EXPECT_TRUE(has(w.xml, "<cPais>1058</cPais><xPais>BRASIL</xPais><fone>1133334444</fone></enderEmit>"));

    TNFe plain;
    buildNFe(plain);
    fscNFeW::TNFeW noAdjust(plain);
    // With the adjustment off, a one-digit house number is written as it stands, with nothing
    // added. The 7A above shows that a number with a letter is left alone too.
    noAdjust.Opcoes.AjustarTagNro = false;
    noAdjust.GerarXml();
    EXPECT_TRUE(has(noAdjust.Gerador.ArquivoFormatoXML(), "<nro>7</nro>"));

    TNFe mun;
    buildNFe(mun);
    mun.entrega.CNPJCPF = kCnpjDest;
    mun.entrega.xLgr = "RUA";
    mun.entrega.nro = "1";
    mun.entrega.xBairro = "B";
    // One digit away from the code of São Paulo. The check digit of 355030 is computed with
    // weights 1 and 2 in turn: 3 + 1 + 5 + 0 + 3 + 0 = 12, and 8 more reach 20, so 3550308 is
    // valid and 3550309 is not.
    mun.entrega.cMun = 3550309;
    mun.entrega.xMun = "SAO PAULO";
    mun.entrega.UF = "SP";
    w = write(mun);
    EXPECT_TRUE(anyAlert(w.alerts, "ID:G07/cMun(Código do Município) - Conteúdo inválido."));
}

// Three lists are filled to one entry over their maximum (11 of 10, 6 of 5, 11 of 10). Exceeding a
// limit is reported but drops nothing, so the caller still sees all the data.
TEST(NFeWriter, OccurrenceLimitsAddOneAlertAndWriteEverything)
{
    TNFe nfe;
    buildNFe(nfe);
    for (int i = 0; i < 11; ++i)
        nfe.autXML.New().CNPJCPF = kCnpjDest;
    for (int i = 0; i < 6; ++i) {
        auto& r = nfe.transp.reboque.New();
        r.placa = "ABC1234";
        r.UF = "SP";
    }
    for (int i = 0; i < 11; ++i)
        nfe.infAdic.obsFisco.New() = TobsFiscoCollectionItem{"C", "T"};
    const auto w = write(nfe);
    // Counts occurrences by restarting the search one character after each hit. The obsFisco
    // needle ends in a space because that tag has an attribute.
    auto count = [&](const std::string& s) {
        size_t n = 0;
        for (size_t p = w.xml.find(s); p != std::string::npos; p = w.xml.find(s, p + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("<autXML>"), 11u);
    EXPECT_EQ(count("<reboque>"), 6u);
    EXPECT_EQ(count("<obsFisco "), 11u);
    EXPECT_TRUE(anyAlert(w.alerts, "ID:G50/autXML() - Número de ocorrências maior que o máximo permitido - Máximo 10."));
    EXPECT_TRUE(anyAlert(w.alerts, "Máximo 5"));
    EXPECT_TRUE(anyAlert(w.alerts, "ID:Z07/obsFisco"));
    // One alert for each list, not one for each surplus entry, and nothing else in the document
    // raises one.
    EXPECT_EQ(w.alerts.size(), 3u) << joined(w.alerts);
}

// Referenced documents and the additions of one import declaration: 999 each
// from layout 4.00, 500 and 100 in the layouts before it.
TEST(NFeWriter, ReferenceAndAdditionLimitsFollowTheLayoutVersion)
{
    // Each row uses one count for both lists. At 3.10, 100 fits both limits, 101 exceeds the
    // additions alone (100), and 501 exceeds the references (500) as well. At 4.00 both limits are
    // 999, so 999 passes and 1000 fails twice.
    const struct {
        double version;
        int count;
        const char* refsAlert;   // empty: none
        const char* adiAlert;
    } cases[] = {
        {4.0, 999, "", ""},
        {4.0, 1000, "ID:B12a/NFref(Quantidade de Documento Fiscal) - Número de ocorrências maior que o máximo "
                    "permitido - Máximo 999.",
         "ID:I25/adi(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 999."},
        {3.1, 100, "", ""},
        {3.1, 501, "ID:B12a/NFref(Quantidade de Documento Fiscal) - Número de ocorrências maior que o máximo "
                   "permitido - Máximo 500.",
         "ID:I25/adi(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 100."},
        {3.1, 101, "", "ID:I25/adi(Numero do item) - Número de ocorrências maior que o máximo permitido - Máximo 100."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " " + std::to_string(c.count));
        TNFe nfe;
        buildNFe(nfe);
        nfe.infNFe.versao = c.version;
        for (int i = 0; i < c.count; ++i)
            nfe.ide.NFref.New().refNFe = "35240311222333000181550010000012341123456781";
        addImport(nfe, c.count);
        const auto w = write(nfe);
        // First compares whether any alert for the field exists with whether the row expects one,
        // which also covers the rows with none. The exact text is looked up afterwards, and only
        // when it is not empty, because an empty fragment would match any alert.
        EXPECT_EQ(anyAlert(w.alerts, "/NFref("), *c.refsAlert != '\0') << joined(w.alerts);
        EXPECT_EQ(anyAlert(w.alerts, "/adi("), *c.adiAlert != '\0') << joined(w.alerts);
        if (*c.refsAlert) {
            EXPECT_TRUE(anyAlert(w.alerts, c.refsAlert)) << joined(w.alerts);
        }
        if (*c.adiAlert) {
            EXPECT_TRUE(anyAlert(w.alerts, c.adiAlert)) << joined(w.alerts);
        }
    }
}

// Puts several faulty values into one document and expects an alert for each. Alerts do not hold
// back the output: the faulty reference key is still written.
TEST(NFeWriter, ReferencedDocumentsAndContentChecks)
{
    TNFe nfe;
    buildNFe(nfe);
    auto& ref = nfe.ide.NFref.New();
    // The check digit should be 1: the first 43 digits, weighted 2 to 9 from the right, sum to
    // 494, which leaves 10 when divided by 11, and 11 - 10 = 1. Ending the key in 2 breaks just
    // that rule.
    ref.refNFe = "35240311222333000181550010000012341123456782";
    auto& paper = nfe.ide.NFref.New();
    paper.refNF.cUF = 35;
    // The last two digits are the month, and 13 is out of range.
    paper.refNF.AAMM = "2413";
    paper.refNF.CNPJ = kCnpjDest;
    paper.refNF.mod = 1;
    paper.refNF.serie = 1;
    paper.refNF.nNF = 10;
    auto& ecf = nfe.ide.NFref.New();
    ecf.refECF.mod = ECFModRef2D;
    // Short numbers are padded with zeros on the left: nECF to three digits (1 becomes 001) and
    // nCOO to six (123 becomes 000123).
    ecf.refECF.nECF = "1";
    ecf.refECF.nCOO = "123";
    auto& item = nfe.det.Items(0);
    // An EAN-8 with a wrong check digit: 27 + 6 + 9 + 8 + 15 + 0 + 21 = 86, so the eighth digit
    // has to be 4 to reach 90.
    item.prod.cEAN = "96385075";
    item.prod.NVE.New().NVE = "A12345";
    auto& med = item.prod.med.New();
    med.cProdANVISA = "123456";
    med.vPMC = m("10");
    const auto w = write(nfe);
    EXPECT_TRUE(has(w.xml, "<refNFe>35240311222333000181550010000012341123456782</refNFe>"));
    EXPECT_TRUE(has(w.xml, "<refECF><mod>2D</mod><nECF>001</nECF><nCOO>000123</nCOO></refECF>"));
    EXPECT_TRUE(anyAlert(w.alerts, "ID:B13/refNFe(Chave de acesso das NF-e referenciadas) - Conteúdo inválido."));
    EXPECT_TRUE(anyAlert(w.alerts, "ID:B16/AAMM(Ano e Mês) - Periodo inválido."));
    EXPECT_TRUE(anyAlert(w.alerts, "ID:I03/cEAN"));
    EXPECT_TRUE(anyAlert(w.alerts, "ID:I05a/NVE"));
    EXPECT_TRUE(anyAlert(w.alerts, "ID:K01a/cProdANVISA(Código de Produto da ANVISA) - Valor inválido.."));
}

// Whether a zero vICMSSubstituto is written depends on the mode and, for fgtSomenteProducao, on
// the environment. The other two modes are each run in the environment that would give the
// opposite answer there, to show that it does not count for them.
TEST(NFeWriter, RetainedSubstituteValueForcing)
{
    for (auto [mode, amb, written] : {std::tuple{fgtSomenteProducao, taProducao, true},
                                      std::tuple{fgtSomenteProducao, taHomologacao, false},
                                      std::tuple{fgtSempre, taHomologacao, true}, std::tuple{fgtNunca, taProducao, false}}) {
        TNFe nfe;
        buildNFe(nfe);
        nfe.ide.tpAmb = amb;
        fscNFeW::TNFeW w(nfe);
        w.Opcoes.ForcarGerarTagRejeicao938 = mode;
        w.GerarXml();
        EXPECT_EQ(has(w.Gerador.ArquivoFormatoXML(), "<vICMSSubstituto>0.00</vICMSSubstituto>"), written);
    }
}

TEST(NFeWriter, BillingTransportAndAdditionalInformation)
{
    TNFe nfe;
    buildNFe(nfe);
    // Resets the invoice group so that the number is its only content. The three amounts then
    // appear as 0.00 because CamposFatObrigatorios is on, and vanish in the second writer below,
    // where it is off.
    nfe.cobr.fat = TFat();
    nfe.cobr.fat.nFat = "F1";
    nfe.transp.transporta.xNome = "SO O NOME";
    nfe.infAdic.obsCont.Items(0).xCampo = "  Campo \"x\" & <y>";
    // Surrounding spaces are trimmed from the name in obsFisco, whereas the name in obsCont keeps
    // its leading ones.
    nfe.infAdic.obsFisco.New() = TobsFiscoCollectionItem{"  Fisco  ", "texto"};
    // The name has 22 characters against a limit of 20.
    nfe.infAdic.obsCont.New() = TobsContCollectionItem{"NomeDeCampoComMaisDe20", "t"};
    auto w = write(nfe);
    EXPECT_TRUE(has(w.xml, "<fat><nFat>F1</nFat><vOrig>0.00</vOrig><vDesc>0.00</vDesc><vLiq>0.00</vLiq></fat>"));
    EXPECT_TRUE(has(w.xml, "<transporta><xNome>SO O NOME</xNome></transporta>"));
    EXPECT_TRUE(has(w.xml, "<obsCont xCampo=\"  Campo &quot;x&quot; &amp; &lt;y&gt;\">"));
    EXPECT_TRUE(has(w.xml, "<obsFisco xCampo=\"Fisco\">"));
    EXPECT_TRUE(anyAlert(w.alerts, "ID:ZO5/xCampo(Identificação do Campo) - Tamanho maior que o máximo permitido."));
    EXPECT_TRUE(dfe::XmlDocument::IsWellFormed(w.xml));
    TNFe again;
    fscNFeR::TNFeR r(again);
    ASSERT_TRUE(r.LerXml(w.xml));
    // Attribute values have to come back from the reader with entities resolved and leading spaces
    // intact.
    EXPECT_EQ(again.infAdic.obsCont.Items(0).xCampo, "  Campo \"x\" & <y>");

    fscNFeW::TNFeW off(nfe);
    off.Opcoes.CamposFatObrigatorios = false;
    off.GerarXml();
    EXPECT_TRUE(has(off.Gerador.ArquivoFormatoXML(), "<fat><nFat>F1</nFat></fat>"));
}

// The identifier alone writes nothing: idCSRT and hashCSRT appear together, once the code is set
// too. The code itself goes into the hash and must not show up in the document.
TEST(NFeWriter, TechnicalResponsibleHash)
{
    TNFe nfe;
    buildNFe(nfe);
    fscNFeW::TNFeW w(nfe);
    w.IdCSRT = 1;
    w.GerarXml();
    EXPECT_TRUE(has(w.Gerador.ArquivoFormatoXML(), "<fone>1133334444</fone></infRespTec>"));
    w.CSRT = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
    w.GerarXml();
    // The hash covers the access key, so it is computed from the Id after GerarXml has set it,
    // without the "NFe" prefix. The identifier is written with two digits, 1 as 01.
    const std::string hash = FscDFeUtil::CalcHashCSRT(w.CSRT, nfe.infNFe.Id.substr(3));
    EXPECT_TRUE(has(w.Gerador.ArquivoFormatoXML(), "<idCSRT>01</idCSRT><hashCSRT>" + hash + "</hashCSRT></infRespTec>"));
    EXPECT_FALSE(has(w.Gerador.ArquivoFormatoXML(), w.CSRT));
    EXPECT_EQ(validate(w.Gerador.ArquivoFormatoXML()), "");
}

TEST(NFeWriter, QrCodeCarryingCDataMarkersCannotBreakTheDocument)
{
    TNFe nfe;
    buildNFCe(nfe);
    write(nfe);
    // The first characters would close a CDATA section, which would let the rest be parsed as
    // markup. The final byte, 0x01, is not a legal character in XML 1.0.
    nfe.infNFeSupl.qrCode += "]]><injected/><![CDATA[ & <x> \x01";
    nfe.infNFeSupl.urlChave = "https://example.gov.br/consulta?a=1&b=<2>";
    const auto w = write(nfe);
    std::string err;
    ASSERT_TRUE(dfe::XmlDocument::IsWellFormed(w.xml, &err)) << err;
    EXPECT_FALSE(has(w.xml, "]]><injected/>"));
    TNFe again;
    fscNFeR::TNFeR r(again);
    ASSERT_TRUE(r.LerXml(w.xml));
    // The text survives the round trip unchanged except for its last character, the control byte,
    // which comes back as a space.
    EXPECT_EQ(again.infNFeSupl.qrCode, nfe.infNFeSupl.qrCode.substr(0, nfe.infNFeSupl.qrCode.size() - 1) + " ");
    EXPECT_EQ(again.infNFeSupl.urlChave, nfe.infNFeSupl.urlChave);
    EXPECT_EQ(write(again).xml, w.xml);
}

// Three inputs LerXml has to refuse: text cut off in mid-tag, a well-formed document with the
// wrong root, and one with a document type declaration.
TEST(NFeReader, RefusesWhatIsNotASafeNFe)
{
    TNFe nfe;
    fscNFeR::TNFeR r(nfe);
    EXPECT_FALSE(r.LerXml("<NFe><infNFe"));
    EXPECT_FALSE(r.LerXml("<other/>"));
    EXPECT_FALSE(r.LerXml("<?xml version=\"1.0\"?><!DOCTYPE NFe [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
                          "<NFe><infNFe><ide><natOp>&x;</natOp></ide></infNFe></NFe>"));
    // The refusal has to name the DOCTYPE, and natOp has to stay empty, which shows that the
    // external entity was not read into the model.
    EXPECT_NE(r.Erro.find("DOCTYPE"), std::string::npos) << r.Erro;
    EXPECT_EQ(nfe.ide.natOp, "");
}

// The text form is produced alongside the XML: fields parted by bars, and lines ended by CR LF.
TEST(NFeWriter, TxtRenderingInTheSamePass)
{
    TNFe nfe;
    buildNFe(nfe);
    fscNFeW::TNFeW w(nfe);
    w.Opcoes.GerarTXTSimultaneamente = true;
    EXPECT_TRUE(w.GerarXml()) << w.Gerador.AlertText();
    const std::string& t = w.Gerador.ArquivoFormatoTXT;
    EXPECT_EQ(t.rfind("A|4.00|" + nfe.infNFe.Id + "\r\nB|35|12345678|VENDA DE MERCADORIA|55|1|1234|", 0), 0u) << t;
    EXPECT_TRUE(has(t, "\r\nC02|11222333000181\r\n")) << t;
    EXPECT_TRUE(has(t, "\r\nH|1|\r\n")) << t;
    // The figures follow from a base of 21.00: 18% gives 3.78 and 2% gives 0.42.
    EXPECT_TRUE(has(t, "\r\nN02|0|00|3|21.00|18.0000|3.78|2.0000|0.42\r\n")) << t;
    // These two bytes are the character U+00A8 in UTF-8, which must not remain in the finished
    // text.
    EXPECT_FALSE(has(t, "\xC2\xA8"));
    // The XML itself is the same with or without the TXT.
    TNFe same;
    buildNFe(same);
    // A second document can be compared byte for byte because the fixture sets a fixed numeric
    // code, so both get the same key.
    EXPECT_EQ(write(same).xml, w.Gerador.ArquivoFormatoXML());
}

// With NormatizarMunicipios on, the writer completes a municipality from a table on disk, in both
// directions: code from name and name from code. The second half covers the service list check.
TEST(NFeWriter, MunicipalityCompletionAndServiceListOptions)
{
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("dfe_mun_w_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // One table per state, named by the state's code. The stream is a temporary that is closed at
    // the end of this statement, so the file is complete before the writer opens it.
    std::ofstream(dir / "MunIBGE-UF35.txt") << "3550308 SAO PAULO\n3509502 CAMPINAS\n";
    TNFe nfe;
    buildNFe(nfe);
    // No code but a name: the lookup ignores case, finds 3509502, and the name is still written as
    // the caller spelled it. The issuer below is the reverse case, a code whose name is missing.
    nfe.dest.enderDest.cMun = 0;
    nfe.dest.enderDest.xMun = "Campinas";
    nfe.emit.enderEmit.xMun.clear();
    fscNFeW::TNFeW w(nfe);
    w.Opcoes.NormatizarMunicipios = true;
    w.Opcoes.PathArquivoMunicipios = dir.string();
    EXPECT_TRUE(w.GerarXml()) << w.Gerador.AlertText();
    EXPECT_TRUE(has(w.Gerador.ArquivoFormatoXML(), "<cMun>3550308</cMun><xMun>SAO PAULO</xMun>"));
    EXPECT_TRUE(has(w.Gerador.ArquivoFormatoXML(), "<cMun>3509502</cMun><xMun>Campinas</xMun>"));
    // The model keeps what the caller set.
    EXPECT_EQ(nfe.dest.enderDest.cMun, 0);
    // Only EXPECT checks come before this, and they do not leave the test on failure, so the
    // directory is removed then as well.
    std::filesystem::remove_all(dir);

    TNFe service;
    fillNFeHeader(service);
    auto& item = addItem(service, "S1", "10", "1");
    item.imposto.ISSQN.cListServ = "07.14";
    item.imposto.ISSQN.cMunFG = 3550308;
    fscNFeW::TNFeW s(service);
    s.Opcoes.ValidarListaServicos = true;
    EXPECT_FALSE(s.GerarXml());
    EXPECT_TRUE(anyAlert(s.Gerador.ListaDeAlertas, "ID:U06/cListServ(Lista Prestação de Serviços) - Conteúdo inválido."));
    EXPECT_FALSE(has(s.Gerador.ArquivoFormatoXML(), "<ICMS>"));
    // item refers into the same document the writer holds, so a second GerarXml sees the new code.
    // It has to succeed although the run before it failed.
    item.imposto.ISSQN.cListServ = "14.01";
    EXPECT_TRUE(s.GerarXml()) << s.Gerador.AlertText();
}

// The largest 64-bit values go into fields that cannot hold them. Scaling such a number to more
// decimals in 64 bits would overflow, so the test asks for size alerts, no exception, and
// unaltered digits.
TEST(NFeWriter, ValuesTooLargeForTheLayoutAreAlertsNeverExceptions)
{
    TNFe nfe;
    buildNFe(nfe);
    const Money max = Money::fromRaw(std::numeric_limits<int64_t>::max());
    auto& p = nfe.det.Items(0).prod;
    // The raw value counts ten-thousandths: 922337203685477.5807, which is written with two
    // decimals as 922337203685477.58.
    p.vProd = max;
    p.vUnCom = dfe::Decimal(std::numeric_limits<int64_t>::max(), 0);   // 19 digits, 10 more places
    nfe.cana.safra = "2024/2025";
    nfe.cana.ref = "03/2024";
    nfe.cana.forDia.New().qtde = dfe::Decimal(std::numeric_limits<int64_t>::max(), 4);   // written with ten places
    // Declared outside the macro because ASSERT_NO_THROW runs its statement in a block of its own.
    fixtures::Written w;
    ASSERT_NO_THROW(w = write(nfe));
    EXPECT_FALSE(w.ok);
    EXPECT_TRUE(anyAlert(w.alerts, "vProd(")) << joined(w.alerts);
    EXPECT_TRUE(anyAlert(w.alerts, "vUnCom(")) << joined(w.alerts);
    EXPECT_TRUE(anyAlert(w.alerts, "qtde(")) << joined(w.alerts);
    // No alert on these three fields may give a reason other than the size.
    for (const auto& a : w.alerts) {
        if (has(a, "vProd(") || has(a, "vUnCom(") || has(a, "qtde(")) {
            EXPECT_TRUE(has(a, "Tamanho maior que o máximo permitido")) << a;
        }
    }
    // The amounts are written as they are, never wrapped or cut.
    EXPECT_TRUE(has(w.xml, "<vProd>922337203685477.58</vProd>"));
    EXPECT_TRUE(has(w.xml, "<vUnCom>9223372036854775807.0000000000</vUnCom>"));
}

// An alert starts with the path of the groups open when it was raised. Errors are planted in three
// places of the document to show that the path grows and shrinks with the nesting.
TEST(NFeWriter, AlertsQuoteTheGroupsOpenWhereTheyAreRaised)
{
    TNFe nfe;
    buildNFCe(nfe);
    addItem(nfe, "200", "1.00", "1");
    // Items counts from 0 and nItem from 1, so this is the item shown as 2.
    nfe.det.Items(1).prod.cEAN = "96385075";
    nfe.emit.enderEmit.cMun = 123;
    nfe.total.ICMSTot.vDesc = m("-1");
    const auto w = write(nfe);
    // the root and infNFe stand outside every path; a closed item leaves it
    const std::vector<std::string> expected = {
        "TAG:<emit><enderEmit> ID:C10/cMun",
        "TAG:<det nItem=\"2\"><prod> ID:I03/cEAN",
        "TAG:<total><ICMSTot> ID:W10/vDesc",
    };
    // Keeps the expected prefixes in the order of the alerts that start with them. Comparing the
    // lists therefore checks presence, order and that none occurs twice; alerts on other fields
    // are ignored.
    std::vector<std::string> got;
    for (const auto& a : w.alerts)
        for (const auto& e : expected)
            if (a.compare(0, e.size(), e) == 0)
                got.push_back(e);
    EXPECT_EQ(got, expected) << joined(w.alerts);
}

// These numbers are strings in the model, so letters and marks can get in. After a correct first
// row, each row breaks a single value, and the alert has to quote it between brackets as it was
// given. The last model has the letter O in place of a zero.
TEST(NFeWriter, ReferencedNumbersKeptAsTextMustBeDigits)
{
    struct Case {
        std::string nECF, nCOO, producerModel, alert;
    } cases[] = {
        {"1", "123", "04", ""},
        {"1A", "123", "04", "ID:B20l/nECF(Número de ordem seqüencial do ECF) - Conteúdo inválido [1A]."},
        {"1", "12.3", "04", "ID:B20m/nCOO(Número do Contador de Ordem de Operação - COO) - Conteúdo inválido [12.3]."},
        {"1", "", "04", "ID:B20m/nCOO(Número do Contador de Ordem de Operação - COO) - Conteúdo inválido []."},
        {"1", "123", "O4", "ID:B20f/mod(Modelo) - Conteúdo inválido [O4]."},
    };
    for (const auto& c : cases) {
        TNFe nfe;
        buildNFe(nfe);
        auto& ecf = nfe.ide.NFref.New();
        ecf.refECF.mod = ECFModRef2D;
        ecf.refECF.nECF = c.nECF;
        ecf.refECF.nCOO = c.nCOO;
        auto& producer = nfe.ide.NFref.New();
        producer.refNFP.cUF = 35;
        producer.refNFP.AAMM = "2401";
        producer.refNFP.CNPJCPF = kCnpjDest;
        producer.refNFP.IE = "ISENTO";
        producer.refNFP.mod = c.producerModel;
        producer.refNFP.serie = 1;
        producer.refNFP.nNF = 7;
        const auto w = write(nfe);
        if (c.alert.empty())
            EXPECT_FALSE(anyAlert(w.alerts, "Conteúdo inválido [")) << c.nECF;
        else
            EXPECT_TRUE(anyAlert(w.alerts, c.alert)) << c.alert;
    }
}

// Runs one rule over five parties, each with its own alert id. Dots, hyphens and slashes are
// removed before writing, but a letter is not dropped to make the number fit: it raises an alert
// that quotes the original text with its marks.
TEST(NFeWriter, StateRegistrationsLoseTheirMarksButNotTheirLetters)
{
    struct Case {
        const char* id;
        std::function<void(TNFe&, const std::string&)> set;
    };
    // Each entry pairs an alert id with a function that places the registration. Those for pickup
    // and delivery fill in the rest of the group as well.
    const std::vector<Case> parties = {
        {"C17", [](TNFe& n, const std::string& ie) { n.emit.IE = ie; }},
        {"E17", [](TNFe& n, const std::string& ie) { n.dest.IE = ie; }},
        {"F15", [](TNFe& n, const std::string& ie) {
             n.retirada.CNPJCPF = kCnpjDest;
             n.retirada.xLgr = "RUA A";
             n.retirada.nro = "10";
             n.retirada.xBairro = "CENTRO";
             n.retirada.cMun = 3550308;
             n.retirada.xMun = "SAO PAULO";
             n.retirada.UF = "SP";
             n.retirada.IE = ie;
         }},
        {"G15", [](TNFe& n, const std::string& ie) {
             n.entrega.CNPJCPF = kCnpjDest;
             n.entrega.xLgr = "RUA B";
             n.entrega.nro = "20";
             n.entrega.xBairro = "CENTRO";
             n.entrega.cMun = 3550308;
             n.entrega.xMun = "SAO PAULO";
             n.entrega.UF = "SP";
             n.entrega.IE = ie;
         }},
        {"X07", [](TNFe& n, const std::string& ie) {
             n.transp.transporta.xNome = "TRANSPORTES";
             n.transp.transporta.IE = ie;
         }},
    };
    for (const auto& p : parties) {
        TNFe typed;
        buildNFe(typed);
        p.set(typed, "110.042.490/114");
        const auto ok = write(typed);
        EXPECT_TRUE(has(ok.xml, "<IE>110042490114</IE>")) << p.id;
        EXPECT_FALSE(anyAlert(ok.alerts, std::string("ID:") + p.id + "/IE")) << p.id << joined(ok.alerts);

        TNFe lettered;
        buildNFe(lettered);
        p.set(lettered, "P-110042490114");
        const auto bad = write(lettered);
        EXPECT_TRUE(anyAlert(bad.alerts, std::string("ID:") + p.id
                                             + "/IE(Inscrição Estadual) - Conteúdo inválido [P-110042490114]."))
            << p.id << joined(bad.alerts);
    }
}

// Codes that are reduced to digits must not lose a letter unnoticed: 5X102 would otherwise become
// the valid-looking 5102. Marks alone are removed without an alert, as the second document shows.
TEST(NFeWriter, ItemCodesTakenAsDigitsRefuseLetters)
{
    struct Case {
        const char* alert;
        std::function<void(TNFe&)> set;
    } cases[] = {
        {"ID:I05c/CEST(Código Identificador da Substitução Tributária) - Conteúdo inválido [12A34567].",
         [](TNFe& n) { n.det.Items(0).prod.CEST = "12A34567"; }},
        {"ID:I08/CFOP(CFOP) - Conteúdo inválido [5X102].", [](TNFe& n) { n.det.Items(0).prod.CFOP = "5X102"; }},
        {"ID:I31/nItemPed(Item do Pedido de Compra da DI – adição) - Conteúdo inválido [1A].",
         [](TNFe& n) { n.det.Items(0).prod.nItemPed = "1A"; }},
        {"ID:X16/CFOP(CFOP) - Conteúdo inválido [53A52].", [](TNFe& n) {
             // The withheld transport tax is optional in the model, so it has to be created before
             // its fields can be set.
             auto& r = n.transp.retTransp.emplace();
             r.vServ = m("10");
             r.CFOP = "53A52";
             r.cMunFG = 3550308;
         }},
    };
    for (const auto& c : cases) {
        TNFe nfe;
        buildNFe(nfe);
        c.set(nfe);
        const auto w = write(nfe);
        EXPECT_TRUE(anyAlert(w.alerts, c.alert)) << c.alert << "\n" << joined(w.alerts);
    }
    TNFe marked;
    buildNFe(marked);
    marked.det.Items(0).prod.CEST = "28.038.00";
    marked.det.Items(0).prod.CFOP = "5.102";
    const auto w = write(marked);
    EXPECT_TRUE(has(w.xml, "<CEST>2803800</CEST>"));
    EXPECT_TRUE(has(w.xml, "<CFOP>5102</CFOP>"));
    EXPECT_FALSE(anyAlert(w.alerts, "Conteúdo inválido [")) << joined(w.alerts);
}

// The key has eight places for the code. Nine digits would shift what follows them, so they are
// refused, while 99999998 still fits.
TEST(NFeWriter, ANumericCodeTooLongForTheKeyIsRefused)
{
    TNFe nfe;
    buildNFe(nfe);
    nfe.infNFe.Id.clear();
    nfe.ide.cNF = 123456789;
    const auto w = write(nfe);
    EXPECT_TRUE(anyAlert(w.alerts, "ID:B03/cNF(Número da Nota Fiscal Eletrônica) - Conteúdo inválido [123456789]."))
        << joined(w.alerts);

    TNFe fits;
    buildNFe(fits);
    fits.infNFe.Id.clear();
    fits.ide.cNF = 99999998;
    EXPECT_FALSE(anyAlert(write(fits).alerts, "ID:B03/cNF"));
}

TEST(NFeWriter, ObservationNamesCountCharactersAndTheTechnicalPhoneIsDigits)
{
    TNFe nfe;
    buildNFe(nfe);
    // twenty characters, twenty-four bytes
    nfe.infAdic.obsCont.New() = TobsContCollectionItem{"INFORMAÇÃO ADICIONÁL", "t"};
    nfe.infAdic.obsFisco.New() = TobsFiscoCollectionItem{"INFORMAÇÃO ADICIONÁL", "t"};
    nfe.infRespTec.CNPJ = kCnpjDest;
    nfe.infRespTec.xContato = "SUPORTE";
    nfe.infRespTec.email = "suporte@exemplo.com.br";
    nfe.infRespTec.fone = "1133334444";
    auto w = write(nfe);
    EXPECT_FALSE(anyAlert(w.alerts, "/xCampo")) << joined(w.alerts);
    EXPECT_FALSE(anyAlert(w.alerts, "ID:#085")) << joined(w.alerts);

    // Unlike a state registration, the phone is written exactly as given, marks included, and the
    // alert comes on top of that.
    nfe.infRespTec.fone = "(11)3333-4444";
    w = write(nfe);
    EXPECT_TRUE(has(w.xml, "<fone>(11)3333-4444</fone></infRespTec>"));
    EXPECT_TRUE(anyAlert(w.alerts, "ID:#085/fone(Telefone) - Conteúdo inválido [(11)3333-4444]."))
        << joined(w.alerts);
}

// A CST without a group of its own in the layout has to raise an alert, or the item would go out
// without its tax and nobody would know.
TEST(NFeWriter, SituationsTheLayoutHasNoGroupForAreRefused)
{
    using namespace fscConversao;
    // The second member is how the code appears in the alert. For the last two only the opening
    // bracket is checked, leaving their text open.
    const std::pair<TfscCSTIcms, const char*> refused[] = {
        {cst45, "[45]"}, {cst80, "[80]"}, {cst81, "[81]"}, {cstVazio, "[]"}, {cstICMSOutraUF, "["}, {cstICMSSN, "["}};
    for (const auto& [cst, shown] : refused) {
        TNFe nfe;
        buildNFe(nfe);
        // The normal regime makes the writer look at CST; under the simplified regime it goes by
        // CSOSN.
        nfe.emit.CRT = crtRegimeNormal;
        nfe.det.Items(0).imposto.ICMS.CST = cst;
        const auto w = write(nfe);
        EXPECT_TRUE(anyAlert(w.alerts, std::string("ID:N12/CST(Código da situação tributária) - Código desconhecido ")
                                           + shown))
            << int(cst) << "\n" << joined(w.alerts);
    }
    TNFe taxed;
    buildNFe(taxed);
    taxed.emit.CRT = crtRegimeNormal;
    taxed.det.Items(0).imposto.ICMS.CST = cst00;
    EXPECT_FALSE(anyAlert(write(taxed).alerts, "ID:N12/CST"));
}

TEST(NFeWriter, ASimpleRegimeItemWithoutItsSituationIsRefused)
{
    using namespace fscConversao;
    TNFe nfe;
    buildNFe(nfe);
    nfe.emit.CRT = crtSimplesNacional;
    nfe.det.Items(0).imposto.ICMS.CSOSN = csosnVazio;
    const auto w = write(nfe);
    EXPECT_TRUE(anyAlert(w.alerts, "ID:N12a/CSOSN(Código de Situação da Operação – Simples Nacional) - Código desconhecido [0]"))
        << joined(w.alerts);
    for (const TfscCSOSNIcms c : {csosn101, csosn102, csosn500, csosn900}) {
        TNFe given;
        buildNFe(given);
        given.emit.CRT = crtSimplesNacional;
        // Every item gets the code, since a single one left empty could raise the alert this loop
        // rules out.
        for (auto& item : given.det)
            item.imposto.ICMS.CSOSN = c;
        EXPECT_FALSE(anyAlert(write(given).alerts, "ID:N12a/CSOSN")) << int(c);
    }
}

TEST(NFeWriter, ATaxOfficeCNPJThatIsNotDigitsIsRefused)
{
    TNFe nfe;
    buildNFe(nfe);
    // Fourteen characters, the right length for a CNPJ, so the alert can come only from the letter
    // at the end.
    nfe.avulsa.CNPJ = "1122233300018A";
    nfe.avulsa.xOrgao = "SEFAZ";
    const auto w = write(nfe);
    EXPECT_TRUE(anyAlert(w.alerts, "ID:D02/CNPJ(CNPJ(MF)) - Conteúdo inválido [1122233300018A]."))
        << joined(w.alerts);

    TNFe digits;
    buildNFe(digits);
    digits.avulsa.CNPJ = kCnpjDest;
    digits.avulsa.xOrgao = "SEFAZ";
    EXPECT_FALSE(anyAlert(write(digits).alerts, "ID:D02/CNPJ"));
}

// These three fields are not stripped of marks as IE is, so punctuation is itself an error here.
// The same document is then corrected and written again, and the alerts have to disappear.
TEST(NFeWriter, RegistrationsAndActivityCodeWrittenAsGivenMustBeDigits)
{
    TNFe nfe;
    buildNFe(nfe);
    nfe.emit.IEST = "110.042.490";
    // The layout allows CNAE only together with IM, so IM is filled in as well.
    nfe.emit.IM = "12345";
    nfe.emit.CNAE = "4711-30";
    nfe.dest.ISUF = "1234.5678";
    auto w = write(nfe);
    EXPECT_TRUE(anyAlert(w.alerts, "ID:E18/ISUF(Inscrição na SUFRAMA) - Conteúdo inválido [1234.5678]."))
        << joined(w.alerts);
    EXPECT_TRUE(anyAlert(w.alerts, "ID:C18/IEST(Inscrição Estadual do Substituto tributário) - Conteúdo inválido "
                                   "[110.042.490]."))
        << joined(w.alerts);
    EXPECT_TRUE(anyAlert(w.alerts, "ID:C20/CNAE(Classificação Nacional de Atividades Econômicas) - Conteúdo "
                                   "inválido [4711-30]."))
        << joined(w.alerts);

    nfe.emit.IEST = "110042490";
    nfe.emit.CNAE = "4711302";
    nfe.dest.ISUF = "123456789";
    w = write(nfe);
    EXPECT_FALSE(anyAlert(w.alerts, "ID:C18/")) << joined(w.alerts);
    EXPECT_FALSE(anyAlert(w.alerts, "ID:C20/")) << joined(w.alerts);
    EXPECT_FALSE(anyAlert(w.alerts, "ID:E18/ISUF(Inscrição na SUFRAMA) - Conteúdo inválido")) << joined(w.alerts);
}

TEST(NFeWriter, TheCardAcquirersAndBeneficiarysCNPJAreDigits)
{
    TNFe nfe;
    buildNFCe(nfe);
    // Refers to the second payment, so the corrected numbers set further down reach the next
    // write. Marks are not removed from these two fields.
    auto& card = nfe.pag.Items(1);
    card.CNPJ = "11.222.333/0001";
    card.CNPJReceb = "1122233300018X";
    auto w = write(nfe);
    EXPECT_TRUE(anyAlert(w.alerts, "ID:YA05/CNPJ(CNPJ(MF)) - Conteúdo inválido [11.222.333/0001]."))
        << joined(w.alerts);
    EXPECT_TRUE(anyAlert(w.alerts, "ID:YA07a/CNPJReceb(CNPJ do beneficiário do pagamento) - Conteúdo inválido "
                                   "[1122233300018X]."))
        << joined(w.alerts);

    card.CNPJ = kCnpjDest;
    card.CNPJReceb = kCnpjDest;
    w = write(nfe);
    EXPECT_FALSE(anyAlert(w.alerts, "ID:YA05/")) << joined(w.alerts);
    EXPECT_FALSE(anyAlert(w.alerts, "ID:YA07a/")) << joined(w.alerts);
}

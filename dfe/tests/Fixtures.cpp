/*
 * Supplies the tests with sample notes and with the means to write, validate and compare their
 * XML. buildNFe and buildNFCe each fill a header, add items through addItem, set totals and
 * payments as literals and finish with the signature fields. A test may then alter the note, pass
 * it to write() for the XML and alerts, and check the result with validate() or xmlDifference().
 * Both of these answer with an empty string on success and a readable reason otherwise. Filling a
 * header also switches the shared time zone setting to the offsets by state.
 */
#include "Fixtures.h"

#include "dfe/xml/XmlDocument.h"
#include "dfe/xml/fscAuxiliar.h"

#include <filesystem>
#include <stdexcept>

namespace fixtures {

using namespace fscNFe;

// A mistyped number in a fixture throws with the offending text, instead of going on as some other
// amount.
Money m(const char* text)
{
    const auto v = dfe::Decimal::parse(text);
    if (!v)
        throw std::invalid_argument(text);
    return v->toMoney();
}

// For values that must stay Decimal and not pass through Money, such as the unit price
// 1.2345678901 in buildNFe.
dfe::Decimal d(const char* text)
{
    return *dfe::Decimal::parse(text);
}

// The setting is shared and is not put back here, so it stays in force after the note is filled
// until something else changes it.
static void usePcnTimeZone()
{
    auto& tz = fscAuxiliar::GetTimeZoneConf();
    tz.SetModoDeteccao(fscAuxiliar::tzPCN);
}

// Expects a fresh note: the payment is appended, so a second call on the same note would leave
// two.
void fillNFeHeader(TNFe& nfe)
{
    usePcnTimeZone();
    nfe.infNFe.versao = 4.0;
    auto& ide = nfe.ide;
    ide.cUF = 35;
    ide.cNF = 12345678;
    ide.natOp = "VENDA DE MERCADORIA";
    ide.mod = 55;
    ide.serie = 1;
    ide.nNF = 1234;
    ide.dEmi = dfe::DateTime(2024, 3, 15, 10, 30, 0);
    ide.dSaiEnt = dfe::DateTime(2024, 3, 15, 11, 0, 0);
    ide.tpNF = tnSaida;
    ide.idDest = doInterna;
    ide.cMunFG = 3550308;
    ide.tpImp = tiRetrato;
    ide.tpEmis = teNormal;
    ide.tpAmb = taHomologacao;
    ide.finNFe = fnNormal;
    ide.indFinal = cfNao;
    ide.indPres = pcPresencial;
    ide.procEmi = peAplicativoContribuinte;
    ide.verProc = "Quorvel 1.0";

    auto& e = nfe.emit;
    e.CNPJCPF = kCnpjEmit;
    e.xNome = "COMERCIO DE TESTE LTDA";
    e.xFant = "LOJA TESTE";
    e.enderEmit.xLgr = "RUA DAS FLORES";
    e.enderEmit.nro = "7";
    e.enderEmit.xBairro = "CENTRO";
    e.enderEmit.cMun = 3550308;
    e.enderEmit.xMun = "SAO PAULO";
    e.enderEmit.UF = "SP";
    // The CEP is held as a number, which loses the leading zero: the eight digits 01001000 become
    // 1001000.
    e.enderEmit.CEP = 1001000;
    e.enderEmit.fone = "(11) 3333-4444";
    e.IE = kIeSP;
    e.CRT = crtRegimeNormal;

    auto& dst = nfe.dest;
    dst.CNPJCPF = kCnpjDest;
    dst.xNome = "CLIENTE DE TESTE S/A";
    dst.enderDest.xLgr = "AVENIDA PAULISTA";
    dst.enderDest.nro = "1000";
    dst.enderDest.xCpl = "SALA 5";
    dst.enderDest.xBairro = "BELA VISTA";
    dst.enderDest.cMun = 3550308;
    dst.enderDest.xMun = "SAO PAULO";
    dst.enderDest.UF = "SP";
    dst.enderDest.CEP = 1310100;
    dst.indIEDest = inContribuinte;
    dst.IE = kIeSP;
    dst.email = "compras@cliente.com.br";

    nfe.transp.modFrete = mfSemFrete;
    auto& pag = nfe.pag.New();
    pag.indPag = ipVista;
    pag.tPag = fpDinheiro;
    // A provisional amount for tests that use the header alone. buildNFe overwrites it with the
    // note's total and buildNFCe clears the list.
    pag.vPag = m("1000.00");

    nfe.infRespTec.CNPJ = kCnpjEmit;
    nfe.infRespTec.xContato = "Suporte Quorvel";
    nfe.infRespTec.email = "suporte@quorvel.com.br";
    nfe.infRespTec.fone = "1133334444";
}

void fillNFCeHeader(TNFe& nfe)
{
    // The NF-e values must come first, since the lines below override or clear part of them.
    fillNFeHeader(nfe);
    nfe.ide.mod = 65;
    nfe.ide.serie = 2;
    nfe.ide.nNF = 98765;
    nfe.ide.tpImp = tiNFCe;
    nfe.ide.indFinal = cfConsumidorFinal;
    // An empty date removes the exit time set by the NF-e header, which an NFC-e does not carry.
    nfe.ide.dSaiEnt = dfe::DateTime();
    // Under this regime the items state a CSOSN instead of a CST, as those of buildNFCe do.
    nfe.emit.CRT = crtSimplesNacional;
    // An NFC-e without an identified buyer has no recipient.
    nfe.dest.CNPJCPF.clear();
    nfe.dest.xNome.clear();
    // A new object drops all the address fields at once, including any added to the header later.
    nfe.dest.enderDest = TenderDest();
    nfe.dest.enderDest.cPais = 1058;
    nfe.dest.IE.clear();
    nfe.dest.email.clear();
    nfe.infNFeSupl.urlChave = "https://www.fazenda.sp.gov.br/nfce/consulta";
}

// Call it after the header is filled, because the form of the CFOP depends on ide.mod. The item
// returned belongs to nfe.det and already has a product and exempt PIS and COFINS; the caller adds
// ICMS and replaces what its case needs.
TDetCollectionItem& addItem(TNFe& nfe, const char* code, const char* price, const char* qty)
{
    auto& item = nfe.det.New();
    auto& p = item.prod;
    // Read after New(), so the count includes this item and numbering starts at 1.
    p.nItem = nfe.det.Count();
    p.cProd = code;
    p.cEAN = "SEM GTIN";
    p.xProd = std::string("PRODUTO ") + code;
    p.NCM = "61091000";
    // The NF-e branch passes the code with its dot, so both ways of typing it go through SetCFOP.
    p.SetCFOP(nfe.ide.mod == 65 ? "5102" : "5.102");
    // each text read once: the bench of NFC-e signing fills its notes here
    const Money quantity = m(qty);
    const dfe::Decimal unitPrice = d(price);
    p.uCom = "UN";
    p.qCom = quantity;
    p.vUnCom = unitPrice;
    // Rounded to cents after multiplying: 1.2345678901 by 10 gives 12.35, and 4.99 by 3 gives
    // 14.97.
    p.vProd = (unitPrice.toMoney().mul(quantity)).round2();
    p.cEANTrib = "SEM GTIN";
    p.uTrib = "UN";
    p.qTrib = quantity;
    p.vUnTrib = unitPrice;
    p.indTot = itSomaTotalNFe;
    auto& imp = item.imposto;
    // Defaults that stay on items whose builder sets no PIS or COFINS, such as item 004 of
    // buildNFe.
    imp.PIS.CST = pis07;
    imp.COFINS.CST = cof07;
    return item;
}

// The layout requires a Signature group, so a note that is not really signed needs these fields to
// be valid under the schema. They do not depend on the note's content, so the call may come at any
// point of the building.
void placeholderSignature(TNFe& nfe)
{
    nfe.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    nfe.signature.SignatureValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    nfe.signature.X509Certificate = "MIIBAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
}

void buildNFe(TNFe& nfe)
{
    fillNFeHeader(nfe);
    {
        // Fully taxed item on a base of 10.5 x 2 = 21.00: ICMS at 18% is 3.78, FCP at 2% is 0.42
        // and IPI at 5% is 1.05. PIS at 1.65% is 0.3465, rounded to 0.35, and COFINS at 7.6% is
        // 1.596, rounded to 1.60.
        auto& it = addItem(nfe, "001", "10.5", "2");
        auto& i = it.imposto.ICMS;
        i.CST = cst00;
        i.modBC = dbiValorOperacao;
        i.vBC = m("21.00");
        i.pICMS = m("18");
        i.vICMS = m("3.78");
        i.pFCP = m("2");
        i.vFCP = m("0.42");
        it.imposto.IPI.cEnq = "999";
        it.imposto.IPI.CST = ipi50;
        it.imposto.IPI.vBC = m("21.00");
        it.imposto.IPI.pIPI = m("5");
        it.imposto.IPI.vIPI = m("1.05");
        it.imposto.PIS.CST = pis01;
        it.imposto.PIS.vBC = m("21.00");
        it.imposto.PIS.pPIS = m("1.65");
        it.imposto.PIS.vPIS = m("0.35");
        it.imposto.COFINS.CST = cof01;
        it.imposto.COFINS.vBC = m("21.00");
        it.imposto.COFINS.pCOFINS = m("7.6");
        it.imposto.COFINS.vCOFINS = m("1.60");
    }
    {
        // Item with tax substitution. The base 12.35 plus the 40% margin is 17.29; 18% of that is
        // 3.11, less the 2.22 of the item's own ICMS, leaves 0.89. PIS and COFINS are charged by
        // quantity here: 10 units at 0.1 and at 0.2 give 1.00 and 2.00.
        auto& it = addItem(nfe, "002", "1.2345678901", "10");
        auto& i = it.imposto.ICMS;
        i.CST = cst10;
        i.modBC = dbiValorOperacao;
        i.vBC = m("12.35");
        i.pICMS = m("18");
        i.vICMS = m("2.22");
        i.modBCST = dbisMargemValorAgregado;
        i.pMVAST = m("40");
        i.vBCST = m("17.29");
        i.pICMSST = m("18");
        i.vICMSST = m("0.89");
        it.imposto.IPI.CST = ipi53;
        it.imposto.PIS.CST = pis03;
        it.imposto.PIS.qBCProd = m("10");
        it.imposto.PIS.vAliqProd = m("0.1");
        it.imposto.PIS.vPIS = m("1.00");
        it.imposto.COFINS.CST = cof03;
        it.imposto.COFINS.qBCProd = m("10");
        it.imposto.COFINS.vAliqProd = m("0.2");
        it.imposto.COFINS.vCOFINS = m("2.00");
    }
    {
        // Reduced base: 100 less 33.33% is 66.67, and 12% of it rounds to 8.00. PIS is given by
        // percentage and COFINS by quantity, so one item covers both forms for the "other"
        // situations.
        auto& it = addItem(nfe, "003", "100", "1");
        auto& i = it.imposto.ICMS;
        i.CST = cst20;
        i.orig = oeEstrangeiraImportacaoDireta;
        i.modBC = dbiValorOperacao;
        i.pRedBC = m("33.33");
        i.vBC = m("66.67");
        i.pICMS = m("12");
        i.vICMS = m("8.00");
        it.imposto.PIS.CST = pis99;
        it.imposto.PIS.vBC = m("100");
        it.imposto.PIS.pPIS = m("0.65");
        it.imposto.PIS.vPIS = m("0.65");
        it.imposto.COFINS.CST = cof49;
        it.imposto.COFINS.qBCProd = m("1");
        it.imposto.COFINS.vAliqProd = m("3");
        it.imposto.COFINS.vCOFINS = m("3.00");
    }
    {
        // ICMS already withheld at an earlier stage: 18% of 150 is 27, reported but not part of
        // the note's own ICMS.
        auto& it = addItem(nfe, "004", "50", "3");
        it.imposto.ICMS.CST = cst60;
        it.imposto.ICMS.vBCSTRet = m("150");
        it.imposto.ICMS.pST = m("18");
        it.imposto.ICMS.vICMSSTRet = m("27");
        // The ampersand, the angle brackets and the accents make the writer escape and encode free
        // text.
        it.infAdProd = "Item com ST retida anteriormente & <observação>";
    }
    {
        auto& it = addItem(nfe, "005", "80", "1");
        auto& i = it.imposto.ICMS;
        i.CST = cst90;
        i.modBC = dbiValorOperacao;
        i.vBC = m("80");
        i.pICMS = m("18");
        i.vICMS = m("14.40");
    }
    // The totals are literals and do not follow the items, so a change to an item's tax must be
    // carried here by hand. For instance, vICMS is 3.78 + 2.22 + 8.00 + 14.40 = 28.40, and vPIS is
    // 0.35 + 1.00 + 0.65 = 2.00.
    auto& t = nfe.total.ICMSTot;
    t.vBC = m("179.02");
    t.vICMS = m("28.40");
    t.vFCP = m("0.42");
    t.vBCST = m("17.29");
    t.vST = m("0.89");
    t.vProd = m("533.35");
    t.vIPI = m("1.05");
    t.vPIS = m("2.00");
    t.vCOFINS = m("6.60");
    // Substitution tax and IPI are added on top of the products: 533.35 + 0.89 + 1.05 = 535.29.
    // ICMS, PIS and COFINS are already inside the prices. The payment, the invoice and its single
    // installment repeat this amount and have to change with it.
    t.vNF = m("535.29");
    nfe.pag.Items(0).vPag = m("535.29");
    nfe.cobr.fat.nFat = "1234";
    nfe.cobr.fat.vOrig = m("535.29");
    nfe.cobr.fat.vLiq = m("535.29");
    auto& dup = nfe.cobr.dup.New();
    dup.nDup = "001";
    dup.dVenc = dfe::DateTime(2024, 4, 15);
    dup.vDup = m("535.29");
    auto& vol = nfe.transp.vol.New();
    vol.qVol = 2;
    vol.esp = "CAIXA";
    vol.pesoL = m("3.5");
    vol.pesoB = m("4.25");
    vol.lacres.New().nLacre = "L-0001";
    nfe.infAdic.infCpl = "Documento emitido em ambiente de testes";
    auto& obs = nfe.infAdic.obsCont.New();
    obs.xCampo = "Pedido";
    obs.xTexto = "PED-778";
    placeholderSignature(nfe);
}

void buildNFCe(TNFe& nfe)
{
    fillNFCeHeader(nfe);
    {
        auto& it = addItem(nfe, "101", "4.99", "3");
        it.imposto.ICMS.CSOSN = csosn102;
    }
    {
        auto& it = addItem(nfe, "102", "12.9", "1");
        it.imposto.ICMS.CSOSN = csosn500;
        it.imposto.ICMS.orig = oeNacionalConteudoImportacaoInferiorIgual40;
    }
    {
        // The only item of this note with ICMS, PIS and COFINS amounts, all on 20 x 2 = 40: 18% is
        // 7.20, the 1.25% credit is 0.50, and 0.65% and 3% are 0.26 and 1.20. The note's tax
        // totals are therefore these same values.
        auto& it = addItem(nfe, "103", "20", "2");
        auto& i = it.imposto.ICMS;
        i.CSOSN = csosn900;
        i.modBC = dbiValorOperacao;
        i.vBC = m("40");
        i.pICMS = m("18");
        i.vICMS = m("7.20");
        i.pCredSN = m("1.25");
        i.vCredICMSSN = m("0.50");
        it.imposto.PIS.CST = pis49;
        it.imposto.PIS.vBC = m("40");
        it.imposto.PIS.pPIS = m("0.65");
        it.imposto.PIS.vPIS = m("0.26");
        it.imposto.COFINS.CST = cof99;
        it.imposto.COFINS.vBC = m("40");
        it.imposto.COFINS.pCOFINS = m("3");
        it.imposto.COFINS.vCOFINS = m("1.20");
    }
    auto& t = nfe.total.ICMSTot;
    t.vBC = m("40");
    t.vICMS = m("7.20");
    // The three items add up to 14.97 + 12.90 + 40.00 = 67.87, and with nothing charged on top vNF
    // is the same.
    t.vProd = m("67.87");
    t.vPIS = m("0.26");
    t.vCOFINS = m("1.20");
    t.vNF = m("67.87");
    t.vTotTrib = m("9.10");
    // Removes the 1000.00 payment left by the header, which would otherwise be counted with the
    // two below.
    nfe.pag.Clear();
    auto& cash = nfe.pag.New();
    cash.tPag = fpDinheiro;
    cash.vPag = m("20.00");
    auto& card = nfe.pag.New();
    card.tPag = fpCartaoCredito;
    card.vPag = m("50.00");
    card.tpIntegra = tiPagNaoIntegrado;
    card.CNPJ = kCnpjDest;
    card.tBand = bcMasterCard;
    card.cAut = "A1B2C3";
    // Change given back: 20.00 in cash and 50.00 by card make 70.00, less 67.87 is 2.13.
    nfe.pag.vTroco = m("2.13");
    placeholderSignature(nfe);
}

// The note must already have an item, as the declaration goes to the first one. Each call appends
// one more declaration, with its additions numbered from 1; zero leaves it without any.
void addImport(TNFe& nfe, int additions)
{
    auto& di = nfe.det.Items(0).prod.DI.New();
    di.nDI = "2412345678";
    di.dDI = dfe::DateTime(2024, 3, 1);
    di.xLocDesemb = "SANTOS";
    di.UFDesemb = "SP";
    di.dDesemb = dfe::DateTime(2024, 3, 5);
    di.cExportador = "EXP01";
    for (int i = 1; i <= additions; ++i) {
        auto& a = di.adi.New();
        a.nSeqAdic = i;
        a.cFabricante = "FAB01";
    }
}

// Works on the caller's note and changes it: the key and, for an NFC-e, the QR code stay in it. A
// code already present is kept, so a test that changes the key and writes again has to clear
// qrCode first.
Written write(TNFe& nfe)
{
    fscNFeW::TNFeW w(nfe);
    Written r;
    // The QR code carries the access key: write once for the key, then again.
    if (nfe.ide.mod == 65 && nfe.infNFeSupl.qrCode.empty()) {
        // Run for the Id it leaves in the note; its result is dropped because the QR code is still
        // absent.
        w.GerarXml();
        nfe.infNFeSupl.qrCode = "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/"
                                "ConsultaQRCode.aspx?p="
            + fscAuxiliar::OnlyDigits(nfe.infNFe.Id) + "|2|2|1|0123456789abcdef0123456789ABCDEF01234567";
    }
    r.ok = w.GerarXml();
    // Taken even when GerarXml returned false, so a test can look at the faulty XML next to its
    // alerts.
    r.xml = w.Gerador.ArquivoFormatoXML();
    r.alerts = w.Gerador.ListaDeAlertas;
    return r;
}

std::string schemaDir()
{
    return DFE_XSD_DIR;
}

std::string validate(const std::string& xml, const std::string& schema)
{
    std::vector<std::string> errors;
    if (dfe::ValidateAgainstSchema(xml, schemaDir() + "/" + schema, errors))
        return {};
    // A failure without messages still returns some text, because an empty string means valid to
    // the callers.
    return errors.empty() ? std::string("invalid") : joined(errors);
}

namespace {

// Lists the attributes in document order, so two elements with the same attributes in another
// order count as different. Namespace declarations are not compared, since libxml2 keeps them
// apart from the properties.
std::string attributesOf(xmlNodePtr n)
{
    std::string r;
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        const char* an = reinterpret_cast<const char*>(a->name);
        r += std::string(" ") + an + "=\"" + dfe::xmlnode::attribute(n, an) + "\"";
    }
    return r;
}

bool sameLeaf(const std::string& a, const std::string& b, bool sameNumbers)
{
    if (a == b)
        return true;
    // Numbers written differently, such as 10.50 and 10.5, match only when the caller asks for it.
    // Text with a comma is never treated as a number and must match exactly.
    if (!sameNumbers || a.find(',') != std::string::npos || b.find(',') != std::string::npos)
        return false;
    const auto da = dfe::Decimal::parse(a), db = dfe::Decimal::parse(b);
    return da && db && *da == *db;
}

// Walks both trees in step, depth first, and returns the first difference with its path. Here a is
// the expected side and b the one under test. Name and attributes are checked before the content,
// so a message about content always concerns the same element on both sides.
std::string treeDifference(xmlNodePtr a, xmlNodePtr b, const std::string& path, bool sameNumbers)
{
    using namespace dfe::xmlnode;
    const std::string here = path + "/" + name(a);
    if (name(a) != name(b))
        return here + ": element " + name(b) + " instead";
    if (attributesOf(a) != attributesOf(b))
        return here + ": attributes" + attributesOf(b) + " instead of" + attributesOf(a);
    const auto ca = children(a), cb = children(b);
    if (ca.empty() && cb.empty())
        return sameLeaf(content(a), content(b), sameNumbers)
            ? std::string()
            : here + ": \"" + content(b) + "\" instead of \"" + content(a) + "\"";
    // Common positions are compared before the counts. An element missing in the middle thus shows
    // up as a wrong name at its place, which says more than a count; only one missing or added at
    // the end reaches the check below.
    for (size_t i = 0; i < ca.size() && i < cb.size(); ++i)
        if (auto d = treeDifference(ca[i], cb[i], here, sameNumbers); !d.empty())
            return d;
    if (ca.size() != cb.size())
        return here + ": " + std::to_string(cb.size()) + " children instead of " + std::to_string(ca.size());
    return {};
}

} // namespace

// Changes the first occurrence only, in its own copy of the text. It throws when there is none, so
// a test cannot go on with XML it believes it has altered.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t p = text.find(from);
    if (p == std::string::npos)
        throw std::invalid_argument("not in the text: " + from);
    text.replace(p, from.size(), to);
    return text;
}

std::string xmlDifference(const std::string& original, const std::string& written, bool sameNumbers)
{
    // Both documents have to stay alive during the walk, because the nodes belong to them; the
    // result is plain text and outlives them.
    const auto a = dfe::XmlDocument::Parse(original);
    const auto b = dfe::XmlDocument::Parse(written);
    return treeDifference(a.root(), b.root(), "", sameNumbers);
}

// Ends each line with a break, the last one too, and gives an empty string for an empty list.
std::string joined(const std::vector<std::string>& lines)
{
    std::string r;
    for (const auto& l : lines)
        r += l + "\n";
    return r;
}

} // namespace fixtures

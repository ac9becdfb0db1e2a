/*
 * Turns the XML of one CT-e or CT-e OS into the TCTe model the reader was bound to. ReadXml parses
 * the text, finds infCte, takes Id and version from it and walks the groups, passing each present
 * one to its own routine. The version is handed down, because tag names and places differ below 2,
 * below 3 and from 3 on. The order of groups matters below version 2: the documents inside rem
 * have to be loaded before the road group copies its date to them. Small wrappers at the top fix
 * what a missing tag stores; bad values end in exceptions.
 */
#include "dfe/cte/fscteCTeR.h"

#include "dfe/xml/XmlFields.h"

#include <functional>

namespace fscteCTeR {

using namespace fscteCTe;
using namespace dfe::xmlnode;
using dfe::DateTime;
using dfe::Decimal;
using dfe::xmlfields::cnpjOrCpf;
using dfe::xmlfields::refuse;
using dfe::xmlfields::required;
using dfe::xmlfields::toDateTime;
using dfe::xmlfields::toDecimal;
using dfe::xmlfields::toInt;
namespace conv = fscteConversaoCTe;
namespace shared = fscConversao;
namespace fields = dfe::xmlfields;

namespace {

// Inside a group the document carries, every tag the reader knows is
// stored: one that is missing stores the empty text, 0, the zero date or
// the value of an empty code, so a preset of the document list survives
// only where its whole group is missing. A missing group (a null node) is
// skipped by its caller.
void str(xmlNodePtr n, const char* tag, std::string& out)
{
    // Each wrapper resets its target before the lookup, so the result does not depend on whether
    // the shared helper writes anything for a missing tag.
    out.clear();
    fields::str(n, tag, out);
}
void integer(xmlNodePtr n, const char* tag, int& out)
{
    out = 0;
    fields::integer(n, tag, out);
}
void money(xmlNodePtr n, const char* tag, Money& out)
{
    out = Money();
    fields::money(n, tag, out);
}
// Reads several amounts at once from pairs of tag and member pointer; T is taken from the object,
// so a member of another group does not compile.
template <class T>
void moneyFields(xmlNodePtr n, T& obj, std::initializer_list<std::pair<const char*, Money T::*>> list)
{
    for (const auto& [tag, member] : list)
        money(n, tag, obj.*member);
}
// A date ("AAAA-MM-DD") or a date and time: a missing one is the zero date.
void date(xmlNodePtr n, const char* tag, DateTime& out)
{
    out = DateTime();
    fields::date(n, tag, out);
}
// A time of day ("hh:mm:ss") cannot be left out of its group.
void timeOfDay(xmlNodePtr n, const char* tag, DateTime& out)
{
    required(n, {tag});
    out = toDateTime(n, tag, text(n, tag));
}
// A coded tag: a missing one takes the code table's value of an empty text.
template <class E, class F>
void code(xmlNodePtr n, const char* tag, E& out, F conv)
{
    // The ok flag is dropped here on purpose of the rule above: a table that does not know the
    // empty text still supplies a value and raises nothing. A tag that is present goes through the
    // checked conversion instead.
    if (!has(n, tag)) {
        bool ok = false;
        out = conv(ok, std::string());
        return;
    }
    fields::code(n, tag, out, conv);
}

// First element of that local name at any depth below (or at) the node.
xmlNodePtr find(xmlNodePtr node, std::string_view tag)
{
    // Null in, null out lets calls be chained, such as looking for Reference inside a signature
    // that may not exist.
    if (!node)
        return nullptr;
    // The node itself is tested before its children, so the search runs depth first in document
    // order and also finds a tag that is the root.
    if (node->type == XML_ELEMENT_NODE && name(node) == tag)
        return node;
    for (xmlNodePtr c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            if (xmlNodePtr f = find(c, tag))
                return f;
    return nullptr;
}

// A whole number of the digits of the text, a CEP written "69000-000"
// included.
void cep(xmlNodePtr n, const char* tag, int& out)
{
    out = 0;
    if (!has(n, tag))
        return;
    std::string t = fscAuxiliar::Trim(text(n, tag));
    // Only the form with five digits, a hyphen and three more is rewritten: "69000-000" has 9
    // characters with the hyphen at index 5 and becomes 69000000. Other forms reach toInt
    // unchanged.
    if (t.size() == 9 && t[5] == '-')
        t.erase(5, 1);
    out = toInt(n, tag, t);
}

// A code kept as its text: one of `allowed`, or refused.
void codeText(xmlNodePtr n, const char* tag, std::string& out, std::initializer_list<std::string_view> allowed)
{
    out.clear();
    if (!has(n, tag))
        return;
    // The text has to equal an allowed entry exactly, so "1" does not pass where "01" is expected.
    // The field was cleared above and stays empty when the code is refused.
    const std::string t = text(n, tag);
    for (std::string_view a : allowed)
        if (t == a) {
            out = t;
            return;
        }
    refuse(n, tag, "Código desconhecido", t);
}

void decimalValue(xmlNodePtr n, const char* tag, double& out)
{
    out = 0;
    if (!has(n, tag))
        return;
    Decimal d = toDecimal(n, tag, text(n, tag), 10);
    // Printing with the value's own number of decimals loses none of them before the conversion to
    // double: "12.50" goes through as 12.5.
    out = std::stod(d.toFixed(d.scale()));
}

// One routine for TEndereco, TEnderEmit and TEnderFerro, which share these field names. Callers
// may pass the result of child() directly, since a null node leaves the address untouched.
template <class Address>
void readAddress(xmlNodePtr g, Address& a)
{
    if (!g)
        return;
    str(g, "xLgr", a.xLgr);
    str(g, "nro", a.nro);
    str(g, "xCpl", a.xCpl);
    str(g, "xBairro", a.xBairro);
    integer(g, "cMun", a.cMun);
    str(g, "xMun", a.xMun);
    cep(g, "CEP", a.CEP);
    str(g, "UF", a.UF);
    // Decided at compile time: the country tags are read only into types that have cPais.
    // TEnderEmit and TEnderFerro would not compile without this test.
    if constexpr (requires { a.cPais; }) {
        integer(g, "cPais", a.cPais);
        str(g, "xPais", a.xPais);
    }
}

// Serves both the collection place of the sender and the delivery place of the recipient; a null
// node changes nothing.
void readLocal(xmlNodePtr g, TLocColeta& l)
{
    if (!g)
        return;
    l.CNPJCPF = cnpjOrCpf(g);
    str(g, "xNome", l.xNome);
    str(g, "xLgr", l.xLgr);
    str(g, "nro", l.nro);
    str(g, "xCpl", l.xCpl);
    str(g, "xBairro", l.xBairro);
    integer(g, "cMun", l.cMun);
    str(g, "xMun", l.xMun);
    str(g, "UF", l.UF);
}

// Covers the fields common to toma, rem, exped, receb and dest. xFant is left to the callers,
// because not every one of these types has it. The node is not tested here, so callers check it
// first.
template <class Party>
void readPartyContacts(xmlNodePtr g, Party& p)
{
    p.CNPJCPF = cnpjOrCpf(g);
    str(g, "IE", p.IE);
    str(g, "xNome", p.xNome);
    str(g, "fone", p.fone);
    str(g, "email", p.email);
}

void readIde(xmlNodePtr g, TIde& ide, double versao)
{
    // Checked before anything is stored, so a document lacking one of the three leaves the whole
    // ide group as it was preset.
    required(g, {"cCT", "CFOP", "mod"});
    integer(g, "cUF", ide.cUF);
    integer(g, "cCT", ide.cCT);
    integer(g, "CFOP", ide.CFOP);
    str(g, "natOp", ide.natOp);
    // The payment form belongs to layouts before 3. Reading it for later ones would store the
    // table's value of an empty code as if the document had stated it.
    if (versao < 3)
        code(g, "forPag", ide.forPag, conv::StrToForPag);
    integer(g, "mod", ide.mod);
    integer(g, "serie", ide.serie);
    integer(g, "nCT", ide.nCT);
    date(g, "dhEmi", ide.dhEmi);
    code(g, "tpImp", ide.tpImp, shared::StrToTpImp);
    code(g, "tpEmis", ide.tpEmis, shared::StrToTpEmis);
    integer(g, "cDV", ide.cDV);
    code(g, "tpAmb", ide.tpAmb, shared::StrToTpAmb);
    code(g, "tpCTe", ide.tpCTe, conv::StrToTpCTe);
    code(g, "procEmi", ide.procEmi, shared::StrToProcEmi);
    str(g, "verProc", ide.verProc);
    // The tag is compared directly instead of converted: absent, empty or any text but "1" means
    // no. Below version 3 the preset of the list stays.
    if (versao >= 3)
        ide.indGlobalizado = text(g, "indGlobalizado") == "1" ? shared::tieSim : shared::tieNao;
    str(g, "refCTE", ide.refCTE);
    integer(g, "cMunEnv", ide.cMunEnv);
    str(g, "xMunEnv", ide.xMunEnv);
    str(g, "UFEnv", ide.UFEnv);
    code(g, "modal", ide.modal, shared::StrToModal);
    code(g, "tpServ", ide.tpServ, conv::StrToTpServ);
    integer(g, "cMunIni", ide.cMunIni);
    str(g, "xMunIni", ide.xMunIni);
    str(g, "UFIni", ide.UFIni);
    integer(g, "cMunFim", ide.cMunFim);
    str(g, "xMunFim", ide.xMunFim);
    str(g, "UFFim", ide.UFFim);
    code(g, "retira", ide.retira, conv::StrToRetira);
    str(g, "xDetRetira", ide.xDetRetira);
    date(g, "dhCont", ide.dhCont);
    str(g, "xJust", ide.xJust);
    if (versao >= 3)
        code(g, "indIEToma", ide.indIEToma, shared::StrToIndIEDest);
    // Each infPercurso element contributes one state, kept in an item of its own.
    for (xmlNodePtr p : children(g, "infPercurso"))
        str(p, "UFPer", ide.infPercurso.New().UFPer);

    // Layouts name this group toma03 or toma3; the second name is tried only when the first is
    // absent.
    xmlNodePtr t3 = child(g, "toma03");
    if (!t3)
        t3 = child(g, "toma3");
    if (t3)
        code(t3, "toma", ide.toma03.toma, conv::StrToToma);
    if (xmlNodePtr t4 = child(g, "toma4")) {
        TToma4& t = ide.toma4;
        code(t4, "toma", t.toma, conv::StrToToma);
        // toma4 is read after toma03 and its code is copied there, so callers can ask toma03.toma
        // whichever group the document used.
        ide.toma03.toma = t.toma;
        t.CNPJCPF = cnpjOrCpf(t4);
        str(t4, "IE", t.IE);
        str(t4, "xNome", t.xNome);
        str(t4, "xFant", t.xFant);
        str(t4, "fone", t.fone);
        str(t4, "email", t.email);
        readAddress(child(t4, "enderToma"), t.enderToma);
    }
}

void readCompl(xmlNodePtr g, TCompl& c)
{
    str(g, "xCaracAd", c.xCaracAd);
    str(g, "xCaracSer", c.xCaracSer);
    str(g, "xEmi", c.xEmi);
    str(g, "origCalc", c.origCalc);
    str(g, "destCalc", c.destCalc);
    str(g, "xObs", c.xObs);
    if (xmlNodePtr f = child(g, "fluxo")) {
        str(f, "xOrig", c.fluxo.xOrig);
        str(f, "xDest", c.fluxo.xDest);
        str(f, "xRota", c.fluxo.xRota);
        for (xmlNodePtr p : children(f, "pass"))
            str(p, "xPass", c.fluxo.pass.New().xPass);
    }
    TEntrega& e = c.Entrega;
    // Both selectors are reset before the search, so a compl without Entrega reports "not
    // informed" rather than the member defaults.
    e.grupoData = tdNaoInformado;
    e.grupoHora = thNaoInformado;
    if (xmlNodePtr en = child(g, "Entrega")) {
        // The tests are independent, not a chain: if a document held several date groups, each
        // would be stored and the last one tested here would set grupoData. The time groups below
        // work the same way.
        if (xmlNodePtr s = child(en, "semData")) {
            e.grupoData = tdSemData;
            code(s, "tpPer", e.semData.tpPer, conv::StrToTpPer);
        }
        if (xmlNodePtr s = child(en, "comData")) {
            // The selector comes from the group's tag, not from its tpPer code; the code is stored
            // separately and may say something finer, so the two need not be equal.
            e.grupoData = tdNaData;
            code(s, "tpPer", e.comData.tpPer, conv::StrToTpPer);
            date(s, "dProg", e.comData.dProg);
        }
        if (xmlNodePtr s = child(en, "noPeriodo")) {
            e.grupoData = tdNoPeriodo;
            code(s, "tpPer", e.noPeriodo.tpPer, conv::StrToTpPer);
            date(s, "dIni", e.noPeriodo.dIni);
            date(s, "dFim", e.noPeriodo.dFim);
        }
        if (xmlNodePtr s = child(en, "semHora")) {
            e.grupoHora = thSemHorario;
            code(s, "tpHor", e.semHora.tpHor, conv::StrToTpHor);
        }
        if (xmlNodePtr s = child(en, "comHora")) {
            e.grupoHora = thNoHorario;
            code(s, "tpHor", e.comHora.tpHor, conv::StrToTpHor);
            // Unlike a date, the time is mandatory in its group, as it is in noInter, so a missing
            // hProg is refused instead of becoming zero.
            timeOfDay(s, "hProg", e.comHora.hProg);
        }
        if (xmlNodePtr s = child(en, "noInter")) {
            e.grupoHora = thNoIntervalo;
            code(s, "tpHor", e.noInter.tpHor, conv::StrToTpHor);
            timeOfDay(s, "hIni", e.noInter.hIni);
            timeOfDay(s, "hFim", e.noInter.hFim);
        }
    }
    // Both observation lists have the same shape, so the loop pairs each tag with its target list.
    // xCampo is an attribute of the element, while xTexto is a child tag.
    for (auto [tag, list] : {std::pair{"ObsCont", &c.ObsCont}, std::pair{"ObsFisco", &c.ObsFisco}})
        for (xmlNodePtr o : children(g, tag)) {
            TObsContCollectionItem& item = list->New();
            item.xCampo = attribute(o, "xCampo");
            str(o, "xTexto", item.xTexto);
        }
}

// Chooses the tax group by its tag and confirms it by the CST inside. A group whose CST does not
// fit is skipped entirely: ICMS00 holding "20" stores nothing and leaves grupoICMS unchanged.
void readICMS(xmlNodePtr g, TICMS& i)
{
    auto cst = [](xmlNodePtr s, TfscCSTIcms& out) {
        code(s, "CST", out, shared::StrToCSTICMS);
    };
    if (xmlNodePtr s = child(g, "ICMS00"); s && text(s, "CST") == "00") {
        i.grupoICMS = shared::cst00;
        cst(s, i.ICMS00.CST);
        moneyFields(s, i.ICMS00, {{"vBC", &TCST00::vBC}, {"pICMS", &TCST00::pICMS}, {"vICMS", &TCST00::vICMS}});
    }
    if (xmlNodePtr s = child(g, "ICMS20"); s && text(s, "CST") == "20") {
        i.grupoICMS = shared::cst20;
        cst(s, i.ICMS20.CST);
        moneyFields(s, i.ICMS20, {{"pRedBC", &TCST20::pRedBC}, {"vBC", &TCST20::vBC}, {"pICMS", &TCST20::pICMS},
                                  {"vICMS", &TCST20::vICMS}});
    }
    // One tag covers three codes, so the selector is taken from the converted code: CST 41 gives
    // the enumeration value for 41, not for 45.
    if (xmlNodePtr s = child(g, "ICMS45")) {
        const std::string t = text(s, "CST");
        if (t == "40" || t == "41" || t == "51") {
            cst(s, i.ICMS45.CST);
            i.grupoICMS = i.ICMS45.CST;
        }
    }
    if (xmlNodePtr s = child(g, "ICMS60"); s && text(s, "CST") == "60") {
        i.grupoICMS = shared::cst60;
        cst(s, i.ICMS60.CST);
        moneyFields(s, i.ICMS60, {{"vBCSTRet", &TCST60::vBCSTRet}, {"vICMSSTRet", &TCST60::vICMSSTRet},
                                  {"pICMSSTRet", &TCST60::pICMSSTRet}, {"vCred", &TCST60::vCred}});
    }
    if (xmlNodePtr s = child(g, "ICMS90"); s && text(s, "CST") == "90") {
        i.grupoICMS = shared::cst90;
        cst(s, i.ICMS90.CST);
        moneyFields(s, i.ICMS90, {{"pRedBC", &TCST90::pRedBC}, {"vBC", &TCST90::vBC}, {"pICMS", &TCST90::pICMS},
                                  {"vICMS", &TCST90::vICMS}, {"vCred", &TCST90::vCred}});
    }
    // The CST is 90 here as in ICMS90, so the selector gets a value of its own; otherwise a
    // consumer could not tell which set of amounts was filled.
    if (xmlNodePtr s = child(g, "ICMSOutraUF"); s && text(s, "CST") == "90") {
        i.grupoICMS = shared::cstICMSOutraUF;
        cst(s, i.ICMSOutraUF.CST);
        moneyFields(s, i.ICMSOutraUF,
                    {{"pRedBCOutraUF", &TICMSOutraUF::pRedBCOutraUF}, {"vBCOutraUF", &TICMSOutraUF::vBCOutraUF},
                     {"pICMSOutraUF", &TICMSOutraUF::pICMSOutraUF}, {"vICMSOutraUF", &TICMSOutraUF::vICMSOutraUF}});
    }
    // This group is accepted without a look at any CST, because only its indSN flag is read.
    if (xmlNodePtr s = child(g, "ICMSSN")) {
        i.grupoICMS = shared::cstICMSSN;
        integer(s, "indSN", i.ICMSSN.indSN);
    }
}

// The three tax groups are optional and independent. One that is missing leaves its amounts as
// they were, while vTotTrib and infAdFisco are reset even when absent.
void readImp(xmlNodePtr g, TImp& imp)
{
    money(g, "vTotTrib", imp.vTotTrib);
    str(g, "infAdFisco", imp.infAdFisco);
    if (xmlNodePtr i = child(g, "ICMS"))
        readICMS(i, imp.ICMS);
    if (xmlNodePtr u = child(g, "ICMSUFFim"))
        moneyFields(u, imp.ICMSUFFim,
                    {{"vBCUFFim", &TICMSUFFim::vBCUFFim}, {"pFCPUFFim", &TICMSUFFim::pFCPUFFim},
                     {"pICMSUFFim", &TICMSUFFim::pICMSUFFim}, {"pICMSInter", &TICMSUFFim::pICMSInter},
                     {"pICMSInterPart", &TICMSUFFim::pICMSInterPart}, {"vFCPUFFim", &TICMSUFFim::vFCPUFFim},
                     {"vICMSUFFim", &TICMSUFFim::vICMSUFFim}, {"vICMSUFIni", &TICMSUFFim::vICMSUFIni}});
    if (xmlNodePtr f = child(g, "infTribFed"))
        moneyFields(f, imp.infTribFed,
                    {{"vPIS", &TinfTribFed::vPIS}, {"vCOFINS", &TinfTribFed::vCOFINS}, {"vIR", &TinfTribFed::vIR},
                     {"vINSS", &TinfTribFed::vINSS}, {"vCSLL", &TinfTribFed::vCSLL}});
}

// The tag is a parameter because the element around nLacre is named differently in each parent,
// for example lacUnidCarga, lacUnidTransp and lacRodo.
void readSeals(xmlNodePtr g, const char* tag, TLacreCollection& list)
{
    for (xmlNodePtr l : children(g, tag))
        str(l, "nLacre", list.New().nLacre);
}

// Called for a transport unit or for a cargo document directly; the caller's list decides where
// the units end up.
void readCargoUnits(xmlNodePtr g, TinfUnidCargaCollection& list)
{
    for (xmlNodePtr u : children(g, "infUnidCarga")) {
        TinfUnidCargaCollectionItem& item = list.New();
        codeText(u, "tpUnidCarga", item.tpUnidCarga, {"1", "2", "3", "4"});
        str(u, "idUnidCarga", item.idUnidCarga);
        readSeals(u, "lacUnidCarga", item.lacUnidCarga);
        decimalValue(u, "qtdRat", item.qtdRat);
    }
}

// The transport units of one document, or its cargo units when it has none.
template <class Doc>
void readUnits(xmlNodePtr g, Doc& doc)
{
    // Kept in a variable because the loop uses the units and the test after it needs to know
    // whether there were any.
    const auto units = children(g, "infUnidTransp");
    for (xmlNodePtr u : units) {
        TinfUnidTranspCollectionItem& item = doc.infUnidTransp.New();
        codeText(u, "tpUnidTransp", item.tpUnidTransp, {"1", "2", "3", "4", "5", "6", "7"});
        str(u, "idUnidTransp", item.idUnidTransp);
        readSeals(u, "lacUnidTransp", item.lacUnidTransp);
        readCargoUnits(u, item.infUnidCarga);
        decimalValue(u, "qtdRat", item.qtdRat);
    }
    // With transport units present, the cargo units were read inside each of them above, so the
    // document's own list stays empty.
    if (units.empty())
        readCargoUnits(g, doc.infUnidCarga);
}

// The node is infDoc from version 2 on and rem below it; the three kinds of cargo document have
// the same tags under both. Items are added to the lists, which are not cleared first.
void readDocuments(xmlNodePtr g, TInfDoc& d)
{
    for (xmlNodePtr n : children(g, "infNF")) {
        TInfNFCollectionItem& item = d.infNF.New();
        str(n, "nRoma", item.nRoma);
        str(n, "nPed", item.nPed);
        // Kept as text to preserve the leading zero; only the two listed models are accepted.
        codeText(n, "mod", item.mod, {"01", "04"});
        str(n, "serie", item.serie);
        str(n, "nDoc", item.nDoc);
        date(n, "dEmi", item.dEmi);
        moneyFields(n, item, {{"vBC", &TInfNFCollectionItem::vBC}, {"vICMS", &TInfNFCollectionItem::vICMS},
                              {"vBCST", &TInfNFCollectionItem::vBCST}, {"vST", &TInfNFCollectionItem::vST},
                              {"vProd", &TInfNFCollectionItem::vProd}, {"vNF", &TInfNFCollectionItem::vNF},
                              {"nPeso", &TInfNFCollectionItem::nPeso}});
        integer(n, "nCFOP", item.nCFOP);
        str(n, "PIN", item.PIN);
        date(n, "dPrev", item.dPrev);
        readUnits(n, item);
    }
    // An electronic note is stored by its key. Its amounts are not among the tags read, so there
    // is nothing to fill beyond key, PIN, date and units.
    for (xmlNodePtr n : children(g, "infNFe")) {
        TInfNFeCollectionItem& item = d.infNFe.New();
        str(n, "chave", item.chave);
        str(n, "PIN", item.PIN);
        date(n, "dPrev", item.dPrev);
        readUnits(n, item);
    }
    for (xmlNodePtr n : children(g, "infOutros")) {
        TInfOutrosCollectionItem& item = d.infOutros.New();
        // The code is converted through its own table for other documents, not the one used for
        // earlier transport documents.
        code(n, "tpDoc", item.tpDoc, conv::StrToTpDocOutros);
        str(n, "descOutros", item.descOutros);
        str(n, "nDoc", item.nDoc);
        date(n, "dEmi", item.dEmi);
        money(n, "vDocFisc", item.vDocFisc);
        date(n, "dPrev", item.dPrev);
        readUnits(n, item);
    }
}

// Adds to the given list without clearing it, since it is called for the air group and again for
// the normal group, both with n.peri as target.
void readDangerous(xmlNodePtr g, TPeriCollection& list)
{
    for (xmlNodePtr p : children(g, "peri")) {
        TPeriCollectionItem& item = list.New();
        str(p, "nONU", item.nONU);
        str(p, "xNomeAE", item.xNomeAE);
        str(p, "xClaRisco", item.xClaRisco);
        str(p, "grEmb", item.grEmb);
        str(p, "qTotProd", item.qTotProd);
        str(p, "qVolTipo", item.qVolTipo);
        str(p, "pontoFulgor", item.pontoFulgor);
        str(p, "qTotEmb", item.qTotEmb);
        // The unit stands inside infTotAP in some layouts and directly under peri in others.
        // Testing for the group avoids a version check.
        if (xmlNodePtr i = child(p, "infTotAP"))
            code(i, "uniAP", item.uniAP, conv::StrToUniAP);
        else
            code(p, "uniAP", item.uniAP, conv::StrToUniAP);
    }
}

// The modal groups other than the road group of the CT-e: the CT-e OS road
// group, air, waterway, rail, pipeline and multimodal.
void readModals(xmlNodePtr m, TInfCTeNorm& n, double versao)
{
    // Each modal is looked up by its tag, independently of ide.modal, and a modal without its tag
    // keeps its defaults. The node is infModal, or the normal group itself when the document has
    // no such wrapper.
    if (xmlNodePtr r = child(m, "rodoOS")) {
        TRodoOS& os = n.rodoOS;
        str(r, "TAF", os.TAF);
        str(r, "NroRegEstadual", os.NroRegEstadual);
        if (xmlNodePtr v = child(r, "veic")) {
            str(v, "placa", os.veic.placa);
            str(v, "RENAVAM", os.veic.RENAVAM);
            str(v, "UF", os.veic.UF);
            if (xmlNodePtr p = child(v, "prop")) {
                TPropOS& prop = os.veic.prop;
                prop.CNPJCPF = cnpjOrCpf(p);
                str(p, "TAF", prop.TAF);
                str(p, "NroRegEstadual", prop.NroRegEstadual);
                str(p, "xNome", prop.xNome);
                str(p, "IE", prop.IE);
                str(p, "UF", prop.UF);
                codeText(p, "tpProp", prop.tpProp, {"0", "1", "2"});
            }
        }
        if (xmlNodePtr f = child(r, "infFretamento")) {
            code(f, "tpFretamento", os.infFretamento.tpFretamento, conv::StrToTpFretamento);
            date(f, "dhViagem", os.infFretamento.dhViagem);
        }
    }
    if (xmlNodePtr a = child(m, "aereo")) {
        TAereo& air = n.aereo;
        integer(a, "nMinu", air.nMinu);
        str(a, "nOCA", air.nOCA);
        date(a, "dPrevAereo", air.dPrevAereo);
        str(a, "xLAgEmi", air.xLAgEmi);
        str(a, "IdT", air.IdT);
        if (xmlNodePtr t = child(a, "tarifa")) {
            str(t, "CL", air.tarifa.CL);
            str(t, "cTar", air.tarifa.cTar);
            money(t, "vTar", air.tarifa.vTar);
        }
        if (xmlNodePtr c = child(a, "natCarga")) {
            str(c, "xDime", air.natCarga.xDime);
            str(c, "cIMP", air.natCarga.cIMP);
            // The list is emptied before the codes are added, so it holds just the codes of this
            // group.
            air.natCarga.cInfManu.Clear();
            // The tag itself repeats and holds the code, so the loop takes the content of each
            // element. The code() wrapper looks a tag up by name under its parent and does not fit
            // here.
            for (xmlNodePtr i : children(c, "cInfManu")) {
                bool ok = false;
                const std::string t = content(i);
                // The handling codes have one table for layouts before 3 and another from 3 on, so
                // the same text can need a different conversion.
                const TInfManuseioCTe v = versao >= 3 ? conv::StrToInfManuseio(ok, t) : conv::StrToInfManuseioV2(ok, t);
                // Tested before New, so an unknown code does not leave a default item in the list.
                if (!ok)
                    refuse(c, "cInfManu", "Código desconhecido", t);
                air.natCarga.cInfManu.New().cInfManu = v;
            }
        }
        // Dangerous goods listed inside the air group join the same list as those directly under
        // the normal group.
        readDangerous(a, n.peri);
    }
    if (xmlNodePtr a = child(m, "aquav")) {
        TAquav& w = n.aquav;
        money(a, "vPrest", w.vPrest);
        money(a, "vAFRMM", w.vAFRMM);
        str(a, "nBooking", w.nBooking);
        str(a, "nCtrl", w.nCtrl);
        str(a, "xNavio", w.xNavio);
        str(a, "nViag", w.nViag);
        code(a, "direc", w.direc, conv::StrToDirec);
        str(a, "prtEmb", w.prtEmb);
        str(a, "prtTrans", w.prtTrans);
        str(a, "prtDest", w.prtDest);
        codeText(a, "tpNav", w.tpNav, {"0", "1"});
        str(a, "irin", w.irin);
        for (xmlNodePtr b : children(a, "balsa"))
            str(b, "xBalsa", w.balsa.New().xBalsa);
        for (xmlNodePtr d : children(a, "detCont")) {
            TdetContCollectionItem& item = w.detCont.New();
            str(d, "nCont", item.nCont);
            // Both spellings of the tag are tried, since XML names are case sensitive. A container
            // normally uses one of them, and the other call then adds nothing.
            readSeals(d, "lacre", item.Lacre);
            readSeals(d, "Lacre", item.Lacre);
            if (xmlNodePtr docs = child(d, "infDoc")) {
                // Container documents have their own item types with just number or key and
                // unidRat, so readDocuments cannot be used for them.
                for (xmlNodePtr f : children(docs, "infNF")) {
                    TInfNFAquavCollectionItem& nf = item.infDoc.infNF.New();
                    str(f, "serie", nf.serie);
                    str(f, "nDoc", nf.nDoc);
                    decimalValue(f, "unidRat", nf.unidRat);
                }
                for (xmlNodePtr f : children(docs, "infNFe")) {
                    TInfNFeAquavCollectionItem& nfe = item.infDoc.infNFe.New();
                    str(f, "chave", nfe.chave);
                    decimalValue(f, "unidRat", nfe.unidRat);
                }
            }
        }
    }
    if (xmlNodePtr f = child(m, "ferrov")) {
        TFerrov& rail = n.ferrov;
        code(f, "tpTraf", rail.tpTraf, conv::StrToTpTraf);
        str(f, "fluxo", rail.fluxo);
        str(f, "idTrem", rail.idTrem);
        money(f, "vFrete", rail.vFrete);
        // The railways involved are listed inside trafMut but stored in rail.ferroEnv, next to it.
        // Without trafMut the list gets no items and both codes keep their defaults.
        if (xmlNodePtr t = child(f, "trafMut")) {
            code(t, "respFat", rail.trafMut.respFat, conv::StrToFerrovia);
            code(t, "ferrEmi", rail.trafMut.ferrEmi, conv::StrToFerrovia);
            for (xmlNodePtr e : children(t, "ferroEnv")) {
                TFerroEnvCollectionItem& item = rail.ferroEnv.New();
                str(e, "CNPJ", item.CNPJ);
                str(e, "cInt", item.cInt);
                str(e, "IE", item.IE);
                str(e, "xNome", item.xNome);
                readAddress(child(e, "enderFerro"), item.enderFerro);
            }
        }
        for (xmlNodePtr v : children(f, "detVag")) {
            TDetVagCollectionItem& item = rail.detVag.New();
            integer(v, "nVag", item.nVag);
            money(v, "cap", item.cap);
            str(v, "tpVag", item.tpVag);
            money(v, "pesoR", item.pesoR);
            money(v, "pesoBC", item.pesoBC);
        }
    }
    // The pipeline group is just a tariff and a period; a missing date inside it becomes the zero
    // date.
    if (xmlNodePtr d = child(m, "duto")) {
        money(d, "vTar", n.duto.vTar);
        date(d, "dIni", n.duto.dIni);
        date(d, "dFim", n.duto.dFim);
    }
    if (xmlNodePtr u = child(m, "multimodal")) {
        TMultimodal& mm = n.multimodal;
        str(u, "COTM", mm.COTM);
        code(u, "indNegociavel", mm.indNegociavel, conv::StrToIndNegociavel);
        // the insurance tags live in seg (and its infSeg); without them the
        // multimodal group still stores them empty
        xmlNodePtr seg = child(u, "seg");
        xmlNodePtr insurer = child(seg, "infSeg");
        // The insurer's name and CNPJ sit one level deeper than the policy numbers, hence the two
        // different nodes.
        str(insurer, "xSeg", mm.xSeg);
        str(insurer, "CNPJ", mm.CNPJ);
        str(seg, "nApol", mm.nApol);
        str(seg, "nAver", mm.nAver);
    }
}

// Reads the group of a normal document. infDoc comes before the road group because that group may
// write its date into the documents already listed, and a later change of order would leave them
// without it.
void readNorm(xmlNodePtr g, TInfCTeNorm& n, double versao)
{
    str(g, "refCTeCanc", n.refCTeCanc);
    if (xmlNodePtr s = child(g, "infServico")) {
        str(s, "xDescServ", n.infServico.xDescServ);
        // A single quantity under infServico, unlike the repeated infQ under infCarga, though the
        // tag is the same.
        money(child(s, "infQ"), "qCarga", n.infServico.qCarga);
    }
    for (xmlNodePtr r : children(g, "infDocRef")) {
        TinfDocRefCollectionItem& item = n.infDocRef.New();
        str(r, "nDoc", item.nDoc);
        str(r, "serie", item.serie);
        str(r, "subserie", item.subserie);
        date(r, "dEmi", item.dEmi);
        money(r, "vDoc", item.vDoc);
    }
    if (xmlNodePtr c = child(g, "infCarga")) {
        money(c, "vCarga", n.infCarga.vCarga);
        str(c, "proPred", n.infCarga.proPred);
        str(c, "xOutCat", n.infCarga.xOutCat);
        money(c, "vCargaAverb", n.infCarga.vCargaAverb);
        for (xmlNodePtr q : children(c, "infQ")) {
            TInfQCollectionItem& item = n.infCarga.infQ.New();
            required(q, {"cUnid"});
            const int unit = toInt(q, "cUnid", text(q, "cUnid"));
            // The limit is tested while the code is still an int. After narrowing to uint8_t a
            // value such as 256 would wrap to 0 and pass for a valid unit.
            if (unit > 5)
                refuse(q, "cUnid", "Código desconhecido", text(q, "cUnid"));
            item.cUnid = uint8_t(unit);
            str(q, "tpMed", item.tpMed);
            money(q, "qCarga", item.qCarga);
        }
    }
    if (xmlNodePtr d = child(g, "infDoc"))
        readDocuments(d, n.infDoc);
    // Three levels are walked: issuer, group of documents, then paper and electronic documents,
    // each kept in its own list.
    if (xmlNodePtr d = child(g, "docAnt"))
        for (xmlNodePtr e : children(d, "emiDocAnt")) {
            TEmiDocAntCollectionItem& em = n.docAnt.emiDocAnt.New();
            em.CNPJCPF = cnpjOrCpf(e);
            str(e, "IE", em.IE);
            str(e, "UF", em.UF);
            str(e, "xNome", em.xNome);
            for (xmlNodePtr id : children(e, "idDocAnt")) {
                TIdDocAntCollectionItem& it = em.idDocAnt.New();
                for (xmlNodePtr p : children(id, "idDocAntPap")) {
                    TIdDocAntPapCollectionItem& pap = it.idDocAntPap.New();
                    code(p, "tpDoc", pap.tpDoc, conv::StrToTpDocAnterior);
                    str(p, "serie", pap.serie);
                    str(p, "subser", pap.subser);
                    str(p, "nDoc", pap.nDoc);
                    date(p, "dEmi", pap.dEmi);
                }
                for (xmlNodePtr el : children(id, "idDocAntEle")) {
                    TIdDocAntEleCollectionItem& ele = it.idDocAntEle.New();
                    // The key tag was renamed with layout 3, and each name has its own field; the
                    // other field stays empty.
                    if (versao >= 3)
                        str(el, "chCTe", ele.chCTe);
                    else
                        str(el, "chave", ele.chave);
                }
            }
        }
    // These entries are direct children of the normal group; the seg inside multimodal is handled
    // by readModals.
    for (xmlNodePtr s : children(g, "seg")) {
        TSegCollectionItem& item = n.seg.New();
        code(s, "respSeg", item.respSeg, conv::StrToRespSeg);
        str(s, "xSeg", item.xSeg);
        str(s, "nApol", item.nApol);
        str(s, "nAver", item.nAver);
        money(s, "vCarga", item.vCarga);
    }
    xmlNodePtr modal = child(g, "infModal");
    // The place is decided once: if infModal exists, rodo is sought only inside it, otherwise
    // directly under the normal group.
    if (xmlNodePtr r = modal ? child(modal, "rodo") : child(g, "rodo")) {
        TRodo& rodo = n.rodo;
        str(r, "RNTRC", rodo.RNTRC);
        date(r, "dPrev", rodo.dPrev);
        code(r, "lota", rodo.lota, conv::StrToLota);
        str(r, "CIOT", rodo.CIOT);
        // Below version 2 the delivery date is stated once for the whole road group. It replaces
        // the dPrev of every cargo document, including with the zero date when the road group has
        // none.
        if (versao < 2) {
            for (auto& d : n.infDoc.infNFe)
                d.dPrev = rodo.dPrev;
            for (auto& d : n.infDoc.infNF)
                d.dPrev = rodo.dPrev;
            for (auto& d : n.infDoc.infOutros)
                d.dPrev = rodo.dPrev;
        }
        for (xmlNodePtr o : children(r, "occ")) {
            TOccCollectionItem& item = rodo.occ.New();
            str(o, "serie", item.serie);
            integer(o, "nOcc", item.nOcc);
            date(o, "dEmi", item.dEmi);
            // The issuer of the collection order is optional and keeps its empty texts when
            // absent.
            if (xmlNodePtr e = child(o, "emiOcc")) {
                str(e, "CNPJ", item.emiOcc.CNPJ);
                str(e, "cInt", item.emiOcc.cInt);
                str(e, "IE", item.emiOcc.IE);
                str(e, "UF", item.emiOcc.UF);
                str(e, "fone", item.emiOcc.fone);
            }
        }
        for (xmlNodePtr v : children(r, "valePed")) {
            TValePedCollectionItem& item = rodo.valePed.New();
            str(v, "CNPJForn", item.CNPJForn);
            str(v, "nCompra", item.nCompra);
            str(v, "CNPJPg", item.CNPJPg);
            money(v, "vValePed", item.vValePed);
        }
        for (xmlNodePtr v : children(r, "veic")) {
            TVeicCollectionItem& item = rodo.veic.New();
            str(v, "cInt", item.cInt);
            str(v, "RENAVAM", item.RENAVAM);
            str(v, "placa", item.placa);
            integer(v, "tara", item.tara);
            integer(v, "capKG", item.capKG);
            integer(v, "capM3", item.capM3);
            // This code describes the vehicle and is converted. The tag of the same name inside
            // prop describes the owner and is kept as text, so the two reads go to different
            // types.
            code(v, "tpProp", item.tpProp, conv::StrToTpProp);
            code(v, "tpVeic", item.tpVeic, conv::StrToTpVeic);
            // Wheel set and body are checked against their lists and kept as two digits, so "1" in
            // place of "01" is refused.
            codeText(v, "tpRod", item.tpRod, {"00", "01", "02", "03", "04", "05", "06"});
            codeText(v, "tpCar", item.tpCar, {"00", "01", "02", "03", "04", "05"});
            str(v, "UF", item.UF);
            if (xmlNodePtr p = child(v, "prop")) {
                item.prop.CNPJCPF = cnpjOrCpf(p);
                str(p, "RNTRC", item.prop.RNTRC);
                str(p, "xNome", item.prop.xNome);
                str(p, "IE", item.prop.IE);
                str(p, "UF", item.prop.UF);
                codeText(p, "tpProp", item.prop.tpProp, {"0", "1", "2"});
            }
        }
        readSeals(r, "lacRodo", rodo.lacRodo);
        for (xmlNodePtr m : children(r, "moto")) {
            TMotoCollectionItem& item = rodo.moto.New();
            str(m, "xNome", item.xNome);
            str(m, "CPF", item.CPF);
        }
    }
    // The same fallback as for rodo: without infModal the modal groups are direct children of the
    // normal group.
    readModals(modal ? modal : g, n, versao);
    // Adds to whatever the air group has already put into the list; clearing it here would lose
    // those entries.
    readDangerous(g, n.peri);
    for (xmlNodePtr v : children(g, "veicNovos")) {
        TVeicNovosCollectionItem& item = n.veicNovos.New();
        str(v, "chassi", item.chassi);
        str(v, "cCor", item.cCor);
        str(v, "xCor", item.xCor);
        str(v, "cMod", item.cMod);
        money(v, "vUnit", item.vUnit);
        money(v, "vFrete", item.vFrete);
    }
    if (xmlNodePtr c = child(g, "cobr")) {
        xmlNodePtr f = child(c, "fat");
        // fat is not tested for null, as an invoice can have instalments only. The wrappers reset
        // each field before the lookup, so number and amounts do not keep older values.
        str(f, "nFat", n.cobr.fat.nFat);
        moneyFields(f, n.cobr.fat, {{"vOrig", &TFat::vOrig}, {"vDesc", &TFat::vDesc}, {"vLiq", &TFat::vLiq}});
        for (xmlNodePtr d : children(c, "dup")) {
            TDupCollectionItem& item = n.cobr.dup.New();
            str(d, "nDup", item.nDup);
            date(d, "dVenc", item.dVenc);
            money(d, "vDup", item.vDup);
        }
    }
    if (xmlNodePtr s = child(g, "infCteSub")) {
        TInfCteSub& sub = n.infCteSub;
        str(s, "chCte", sub.chCte);
        if (versao >= 3)
            str(s, "refCteAnu", sub.refCteAnu);
        // An absent or empty tag is skipped on purpose of the preset: Add sets tieNao, and calling
        // code() would replace it with the table's value for an empty text.
        if (!text(s, "indAlteraToma").empty())
            code(s, "indAlteraToma", sub.indAlteraToma, shared::StrToIndicadorSimNao);
        // tomaICMS and tomaNaoICMS are alternatives by layout, but they are tested separately and
        // stored in separate members.
        if (xmlNodePtr t = child(s, "tomaICMS")) {
            str(t, "refNFe", sub.tomaICMS.refNFe);
            str(t, "refCte", sub.tomaICMS.refCte);
            if (xmlNodePtr r = child(t, "refNF")) {
                TRefNF& ref = sub.tomaICMS.refNF;
                ref.CNPJCPF = cnpjOrCpf(r);
                str(r, "mod", ref.mod);
                integer(r, "serie", ref.serie);
                integer(r, "subserie", ref.subserie);
                integer(r, "nro", ref.nro);
                money(r, "valor", ref.valor);
                date(r, "dEmi", ref.dEmi);
            }
        }
        if (xmlNodePtr t = child(s, "tomaNaoICMS"))
            str(t, "refCteAnu", sub.tomaNaoICMS.refCteAnu);
    }
    if (xmlNodePtr s = child(g, "infGlobalizado"))
        str(s, "xObs", n.infGlobalizado.xObs);
    // Each infCTeMultimodal element gives one key.
    if (xmlNodePtr s = child(g, "infServVinc"))
        for (xmlNodePtr m : children(s, "infCTeMultimodal"))
            str(m, "chCTeMultimodal", n.infServVinc.infCTeMultimodal.New().chCTeMultimodal);
}

} // namespace

// Values go into the bound model as they are read, so an exception leaves the groups read so far
// in place. The nodes point into doc, which therefore has to live until the last of them is used.
bool TCTeR::ReadXml(const std::string& xml)
{
    const dfe::XmlDocument doc = dfe::XmlDocument::Parse(xml);
    // Searched at any depth by local name, so a bare CTe, a CTeOS and one inside a processing
    // wrapper are all accepted.
    xmlNodePtr inf = find(doc.root(), "infCte");
    // A text without infCte is reported with the same message as one without an Id, since the Id
    // is the first thing expected from that element.
    if (!inf)
        throw dfe::EFscDFeException("Não encontrei o atributo: Id");
    CTe.infCTe.Id = attribute(inf, "Id");
    // An Id needs at least one digit; a missing attribute, or a prefix alone, is refused.
    if (CTe.infCTe.Id.find_first_of("0123456789") == std::string::npos)
        throw dfe::EFscDFeException("Não encontrei o atributo: Id");
    const auto version = Decimal::parse(attribute(inf, "versao"));
    // Text that is no number, or a negative one, is refused here, because all the version branches
    // below compare this value.
    if (!version || version->isNegative())
        throw dfe::EFscDFeException("Não encontrei o atributo: versao");
    // Replaces the configured version preset by Add: the layout of the document decides how it is
    // read, not the settings.
    CTe.infCTe.versao = std::stod(version->toFixed(version->scale()));
    const double versao = CTe.infCTe.versao;

    if (xmlNodePtr g = child(inf, "ide"))
        readIde(g, CTe.ide, versao);
    if (xmlNodePtr g = child(inf, "compl"))
        readCompl(g, CTe.compl_);
    if (xmlNodePtr g = child(inf, "emit")) {
        TEmit& e = CTe.emit;
        str(g, "CNPJ", e.CNPJ);
        str(g, "IE", e.IE);
        str(g, "IEST", e.IEST);
        str(g, "xNome", e.xNome);
        str(g, "xFant", e.xFant);
        if (xmlNodePtr a = child(g, "enderEmit")) {
            readAddress(a, e.enderEmit);
            // The shared address routine has no phone tag, so the issuer's phone is read here from
            // the same node.
            str(a, "fone", e.enderEmit.fone);
        }
    }
    // The taker group directly under infCte is read from version 3 on; the taker given inside ide
    // is handled by readIde.
    if (versao >= 3)
        if (xmlNodePtr g = child(inf, "toma")) {
            TToma& t = CTe.toma;
            readPartyContacts(g, t);
            str(g, "xFant", t.xFant);
            readAddress(child(g, "enderToma"), t.enderToma);
        }
    if (xmlNodePtr g = child(inf, "rem")) {
        TRem& r = CTe.rem;
        readPartyContacts(g, r);
        str(g, "xFant", r.xFant);
        readAddress(child(g, "enderReme"), r.enderReme);
        readLocal(child(g, "locColeta"), r.locColeta);
        // Before version 2 the cargo documents are children of the sender. They are stored where
        // later layouts have them, and this has to happen before readNorm, which copies the road
        // date to them.
        if (versao < 2)
            readDocuments(g, CTe.infCTeNorm.infDoc);
    }
    if (xmlNodePtr g = child(inf, "exped")) {
        readPartyContacts(g, CTe.exped);
        readAddress(child(g, "enderExped"), CTe.exped.enderExped);
    }
    if (xmlNodePtr g = child(inf, "receb")) {
        readPartyContacts(g, CTe.receb);
        readAddress(child(g, "enderReceb"), CTe.receb.enderReceb);
    }
    // The recipient follows the same pattern as the sender: contacts, own tags, address, then the
    // optional separate place.
    if (xmlNodePtr g = child(inf, "dest")) {
        TDest& d = CTe.dest;
        readPartyContacts(g, d);
        str(g, "ISUF", d.ISUF);
        readAddress(child(g, "enderDest"), d.enderDest);
        readLocal(child(g, "locEnt"), d.locEnt);
    }
    if (xmlNodePtr g = child(inf, "vPrest")) {
        money(g, "vTPrest", CTe.vPrest.vTPrest);
        money(g, "vRec", CTe.vPrest.vRec);
        // The number of components is open; each becomes one named amount.
        for (xmlNodePtr c : children(g, "Comp")) {
            TCompCollectionItem& item = CTe.vPrest.Comp.New();
            str(c, "xNome", item.xNome);
            money(c, "vComp", item.vComp);
        }
    }
    if (xmlNodePtr g = child(inf, "imp"))
        readImp(g, CTe.imp);
    if (xmlNodePtr g = child(inf, "infCTeNorm"))
        readNorm(g, CTe.infCTeNorm, versao);
    // The key of the complemented document is tagged chCTe from version 3 on and chave before, and
    // both end in the same field.
    if (xmlNodePtr g = child(inf, "infCteComp"))
        str(g, versao >= 3 ? "chCTe" : "chave", CTe.infCteComp.chCTe);
    if (xmlNodePtr g = child(inf, "infCteAnu")) {
        str(g, "chCte", CTe.infCteAnu.chCte);
        date(g, "dEmi", CTe.infCteAnu.dEmi);
    }
    // These elements are children of infCte itself, each naming one party by a single document
    // number.
    for (xmlNodePtr a : children(inf, "autXML"))
        CTe.autXML.New().CNPJCPF = cnpjOrCpf(a);
    if (xmlNodePtr g = child(inf, "infRespTec")) {
        TinfRespTec& r = CTe.infRespTec;
        str(g, "CNPJ", r.CNPJ);
        str(g, "xContato", r.xContato);
        str(g, "email", r.email);
        str(g, "fone", r.fone);
        integer(g, "idCSRT", r.idCSRT);
        str(g, "hashCSRT", r.hashCSRT);
    }
    // the signature is read from the whole document: what it lacks is empty
    xmlNodePtr signature = find(doc.root(), "Signature");
    // The parts are searched inside the signature node only, at any depth, because they lie at
    // different levels below it. A missing signature gives a null node, which find passes on.
    CTe.Signature.URI = attribute(find(signature, "Reference"), "URI");
    CTe.Signature.DigestValue = content(find(signature, "DigestValue"));
    CTe.Signature.SignatureValue = content(find(signature, "SignatureValue"));
    CTe.Signature.X509Certificate = content(find(signature, "X509Certificate"));
    // Searched from the root because this group stands beside infCte, not within it.
    if (xmlNodePtr g = find(doc.root(), "infCTeSupl"))
        str(g, "qrCodCTe", CTe.infCTeSupl.qrCodCTe);
    // The protocol belongs to the wrapper around the document, so it too is sought from the root;
    // a bare document leaves protCTe at its defaults.
    if (xmlNodePtr prot = find(doc.root(), "protCTe")) {
        // The fields normally sit in infProt; when that level is absent they are read from protCTe
        // itself.
        xmlNodePtr g = child(prot, "infProt");
        if (!g)
            g = prot;
        fscteProcCTe::TProcCTe& p = CTe.protCTe;
        // This is the environment stated by the protocol; it is stored apart from ide.tpAmb and
        // not compared with it.
        code(g, "tpAmb", p.tpAmb, shared::StrToTpAmb);
        str(g, "verAplic", p.verAplic);
        str(g, "chCTe", p.chCTe);
        date(g, "dhRecbto", p.dhRecbto);
        str(g, "nProt", p.nProt);
        str(g, "digVal", p.digVal);
        integer(g, "cStat", p.cStat);
        str(g, "xMotivo", p.xMotivo);
        integer(g, "cMsg", p.cMsg);
        str(g, "xMsg", p.xMsg);
    }
    // The only normal result: every failure leaves this method as an exception, so callers have no
    // false to handle.
    return true;
}

} // namespace fscteCTeR

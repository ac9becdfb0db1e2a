/*
 * Turns the XML of an NF-e, bare or wrapped together with its protocol, into the TNFe model.
 * LerXml parses the text, finds infNFe and walks its groups in turn, handing the larger ones to a
 * reader per group; these pass each element to small field helpers that convert it into a member
 * of the model. Values outside the layout are refused, which ends the reading in the catch block
 * of LerXml. Everything goes into a local document that replaces NFe only at the very end. The
 * identification group has to be read before the items, because the IPI defaults depend on the
 * note's direction.
 */
#include "dfe/xml/fscNFeR.h"

#include "dfe/xml/DFeException.h"
#include "dfe/xml/XmlDocument.h"
#include "dfe/xml/XmlFields.h"
#include "dfe/xml/fscAuxiliar.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

namespace fscNFeR {

using namespace fscNFe;
using namespace dfe::xmlnode;
using dfe::DateTime;
using dfe::Decimal;
using namespace dfe::xmlfields;

namespace {

// ---- item-line helpers ----

// A code kept as its text: one of `allowed`, or refused.
void codeIn(xmlNodePtr n, const char* tag, std::string& out, std::initializer_list<std::string_view> allowed)
{
    // An absent element is no error and leaves out as it was, so the model's own default stands.
    if (!has(n, tag))
        return;
    const std::string t = text(n, tag);
    for (std::string_view a : allowed)
        if (t == a) {
            out = t;
            return;
        }
    // Reached when no allowed text was equal to t; the comparison is exact, so "01" does not pass
    // for "1".
    refuse(n, tag, "Código desconhecido", t);
}

// A code of exactly `length` digits (the reform's CST, cClassTrib, cCredPres).
void digitsCode(xmlNodePtr n, const char* tag, std::string& out, size_t length)
{
    if (!has(n, tag))
        return;
    // The code stays text because its leading zeros count: "000001" is a valid six-digit code,
    // while "1" is refused for its length.
    const std::string t = text(n, tag);
    bool ok = t.size() == length;
    for (char c : t)
        ok = ok && c >= '0' && c <= '9';
    // The assignment below has no else: it relies on refuse leaving by exception, as otherwise the
    // bad code would be stored.
    if (!ok)
        refuse(n, tag, "Código desconhecido", t);
    out = t;
}

// A period of assessment, "YYYY-MM".
void yearMonth(xmlNodePtr n, const char* tag, std::string& out)
{
    if (!has(n, tag))
        return;
    const std::string t = text(n, tag);
    // The length is tested first, so t[4] and the digit positions in the loop are known to exist.
    bool ok = t.size() == 7 && t[4] == '-';
    for (size_t i = 0; ok && i < 7; ++i)
        ok = i == 4 || (t[i] >= '0' && t[i] <= '9');
    if (ok) {
        // Computed only when all positions proved to be digits, as the subtraction means nothing
        // for other characters. "2026-13" gives 13 and is refused, "2026-00" likewise.
        const int month = (t[5] - '0') * 10 + (t[6] - '0');
        ok = month >= 1 && month <= 12;
    }
    if (!ok)
        refuse(n, tag, "Data inválida", t);
    out = t;
}

void readEndereco(xmlNodePtr n, TEndereco& a)
{
    // Serves both the issuer's and the recipient's address. It reads no party number, which those
    // two groups carry outside the address.
    str(n, "xLgr", a.xLgr);
    str(n, "nro", a.nro);
    str(n, "xCpl", a.xCpl);
    str(n, "xBairro", a.xBairro);
    integer(n, "cMun", a.cMun);
    str(n, "xMun", a.xMun);
    str(n, "UF", a.UF);
    integer(n, "CEP", a.CEP);
    integer(n, "cPais", a.cPais);
    str(n, "xPais", a.xPais);
    str(n, "fone", a.fone);
}

void readLocal(xmlNodePtr n, TLocal& l)
{
    // The model has one member for the party number, whichever of the two elements the XML uses.
    // The same helper does this for the other parties that may be a company or a person.
    l.CNPJCPF = cnpjOrCpf(n);
    str(n, "xNome", l.xNome);
    str(n, "xLgr", l.xLgr);
    str(n, "nro", l.nro);
    str(n, "xCpl", l.xCpl);
    str(n, "xBairro", l.xBairro);
    integer(n, "cMun", l.cMun);
    str(n, "xMun", l.xMun);
    str(n, "UF", l.UF);
    integer(n, "CEP", l.CEP);
    integer(n, "cPais", l.cPais);
    str(n, "xPais", l.xPais);
    str(n, "fone", l.fone);
    str(n, "email", l.email);
    str(n, "IE", l.IE);
}

void readIde(xmlNodePtr n, TIde& ide)
{
    integer(n, "cUF", ide.cUF);
    integer(n, "cNF", ide.cNF);
    str(n, "natOp", ide.natOp);
    // The converter is handed over as a function: it gets a flag and the text and returns the enum
    // value, as its direct use in readICMS shows. A new code needs such a converter, not a case
    // here.
    code(n, "indPag", ide.indPag, fscConversao::StrToIndPag);
    integer(n, "mod", ide.mod);
    integer(n, "serie", ide.serie);
    integer(n, "nNF", ide.nNF);
    // Two tag names feed one member: a date with time and zone, or the plain date of older
    // layouts. A document carries one of them; if both were there, the value read last would
    // stand. The exit date below works the same way.
    date(n, "dhEmi", ide.dEmi);
    date(n, "dEmi", ide.dEmi);
    date(n, "dhSaiEnt", ide.dSaiEnt);
    date(n, "dSaiEnt", ide.dSaiEnt);
    date(n, "hSaiEnt", ide.hSaiEnt);
    date(n, "dPrevEntrega", ide.dPrevEntrega);
    code(n, "tpNF", ide.tpNF, fscConversao::StrToTpNF);
    code(n, "idDest", ide.idDest, fscConversao::StrToIdDest);
    integer(n, "cMunFG", ide.cMunFG);
    integer(n, "cMunFGIBS", ide.cMunFGIBS);
    code(n, "tpImp", ide.tpImp, fscConversao::StrToTpImp);
    code(n, "tpEmis", ide.tpEmis, fscConversao::StrToTpEmis);
    integer(n, "cDV", ide.cDV);
    code(n, "tpAmb", ide.tpAmb, fscConversao::StrToTpAmb);
    code(n, "finNFe", ide.finNFe, fscConversaoNFe::StrToFinNFe);
    givenCode(n, "tpNFDebito", ide.tpNFDebito, fscConversaoNFe::StrToTpNFDebito, fscConversaoNFe::tdNenhum);
    givenCode(n, "tpNFCredito", ide.tpNFCredito, fscConversaoNFe::StrToTpNFCredito, fscConversaoNFe::tcNenhum);
    code(n, "indFinal", ide.indFinal, fscConversao::StrToIndFinal);
    code(n, "indPres", ide.indPres, fscConversao::StrToIndPres);
    code(n, "indIntermed", ide.indIntermed, fscConversaoNFe::StrToIndIntermed);
    code(n, "procEmi", ide.procEmi, fscConversao::StrToProcEmi);
    str(n, "verProc", ide.verProc);
    date(n, "dhCont", ide.dhCont);
    str(n, "xJust", ide.xJust);
    // Each NFref becomes an entry of its own, in document order. The kinds of reference are looked
    // for independently, so nothing here insists on exactly one of them per entry.
    for (xmlNodePtr r : children(n, "NFref")) {
        auto& ref = ide.NFref.New();
        str(r, "refNFe", ref.refNFe);
        str(r, "refNFeSig", ref.refNFeSig);
        str(r, "refCTe", ref.refCTe);
        if (xmlNodePtr nf = child(r, "refNF")) {
            integer(nf, "cUF", ref.refNF.cUF);
            str(nf, "AAMM", ref.refNF.AAMM);
            // This member is named CNPJ but is filled by the helper that also accepts a CPF, as is
            // the one of refNFP below.
            ref.refNF.CNPJ = cnpjOrCpf(nf);
            integer(nf, "mod", ref.refNF.mod);
            integer(nf, "serie", ref.refNF.serie);
            integer(nf, "nNF", ref.refNF.nNF);
        }
        if (xmlNodePtr p = child(r, "refNFP")) {
            integer(p, "cUF", ref.refNFP.cUF);
            str(p, "AAMM", ref.refNFP.AAMM);
            ref.refNFP.CNPJCPF = cnpjOrCpf(p);
            str(p, "IE", ref.refNFP.IE);
            str(p, "mod", ref.refNFP.mod);
            integer(p, "serie", ref.refNFP.serie);
            integer(p, "nNF", ref.refNFP.nNF);
        }
        if (xmlNodePtr e = child(r, "refECF")) {
            code(e, "mod", ref.refECF.mod, fscConversao::StrToECFModRef);
            str(e, "nECF", ref.refECF.nECF);
            str(e, "nCOO", ref.refECF.nCOO);
        }
    }
    if (xmlNodePtr g = child(n, "gCompraGov")) {
        // Presence is settled before any value of the group is taken. tpEnteGov is not in this
        // list; it goes through givenCode with the extra last argument, as tpGuia does in the
        // transit guide.
        required(g, {"pRedutor", "tpOperGov"});
        givenCode(g, "tpEnteGov", ide.gCompraGov.tpEnteGov, fscConversaoNFe::StrToTpEnteGov,
                  fscConversaoNFe::tegNenhum, true);
        money(g, "pRedutor", ide.gCompraGov.pRedutor);
        code(g, "tpOperGov", ide.gCompraGov.tpOperGov, fscConversaoNFe::StrToTpOperGov);
    }
    if (xmlNodePtr g = child(n, "gPagAntecipado"))
        for (xmlNodePtr k : children(g, "refNFe"))
            ide.gPagAntecipado.New().refNFe = content(k);
}

void readICMS(xmlNodePtr icmsGroup, TICMS& i)
{
    xmlNodePtr g = nullptr;
    // The child's name, not a field, tells which variant of the ICMS this is. The loop keeps the
    // last child element; an ICMS without children returns below and leaves the model's defaults.
    for (xmlNodePtr c : children(icmsGroup))
        g = c;
    if (!g)
        return;
    const std::string group = name(g);
    code(g, "orig", i.orig, fscConversao::StrToOrig);
    // rfind with position 0 is a test for the beginning of the text. It sends ICMSSN102, ICMSSN500
    // and the like to CSOSN, and the other groups to CST.
    if (group.rfind("ICMSSN", 0) == 0) {
        if (has(g, "CSOSN")) {
            const std::string c = text(g, "CSOSN");
            bool ok = false;
            // "0" is handed to the converter as an empty text. c itself stays unchanged, so a
            // refusal still shows what the document said.
            const auto v = fscConversao::StrToCSOSNIcms(ok, c == "0" ? std::string() : c);
            if (!ok)
                refuse(g, "CSOSN", "Código desconhecido", c);
            i.CSOSN = v;
        }
    } else if (has(g, "CST")) {
        std::string c = text(g, "CST");
        // The same CST can occur in several groups, so the group's name is worked into the text
        // before conversion: "10" in ICMSPart becomes "10part", "41" in ICMSST becomes "41rep",
        // and "60" in ICMS60 becomes "60rep" only when vBCSTDest is there.
        if (group == "ICMSPart")
            c += "part";
        else if (group == "ICMSST" || (group == "ICMS60" && has(g, "vBCSTDest")))
            c += "rep";
        else if (group == "ICMS" && c == "90")
            c = "91";
        bool ok = false;
        const auto v = fscConversao::StrToCSTICMS(ok, c);
        // An empty CST is accepted as cstVazio once the converter has turned it down. The refusal
        // below quotes the element again, because c may carry a suffix that the document never
        // had.
        if (ok)
            i.CST = v;
        else if (c.empty())
            i.CST = fscConversao::cstVazio;
        else
            refuse(g, "CST", "Código desconhecido", text(g, "CST"));
    }
    code(g, "modBC", i.modBC, fscConversao::StrToModBC);
    code(g, "modBCST", i.modBCST, fscConversao::StrToModBCST);
    code(g, "motDesICMS", i.motDesICMS, fscConversao::StrToMotDesICMS);
    str(g, "UFST", i.UFST);
    // All variants share one flat TICMS, so a single table of tag and member pointer serves every
    // group. A new amount of this member type needs just one more pair here.
    moneyFields(g, i, {{"pRedBC", &TICMS::pRedBC}, {"vBC", &TICMS::vBC}, {"pICMS", &TICMS::pICMS},
                       {"vICMS", &TICMS::vICMS}, {"pMVAST", &TICMS::pMVAST}, {"pRedBCST", &TICMS::pRedBCST},
                       {"vBCST", &TICMS::vBCST}, {"pICMSST", &TICMS::pICMSST}, {"vICMSST", &TICMS::vICMSST},
                       {"pBCOp", &TICMS::pBCOp}, {"vBCSTRet", &TICMS::vBCSTRet}, {"vICMSSTRet", &TICMS::vICMSSTRet},
                       {"pCredSN", &TICMS::pCredSN}, {"vCredICMSSN", &TICMS::vCredICMSSN},
                       {"vBCSTDest", &TICMS::vBCSTDest}, {"vICMSSTDest", &TICMS::vICMSSTDest},
                       {"vBCFCP", &TICMS::vBCFCP}, {"pFCP", &TICMS::pFCP},
                       {"vFCP", &TICMS::vFCP}, {"vBCFCPST", &TICMS::vBCFCPST}, {"pFCPST", &TICMS::pFCPST},
                       {"vFCPST", &TICMS::vFCPST}, {"vBCFCPSTRet", &TICMS::vBCFCPSTRet},
                       {"pFCPSTRet", &TICMS::pFCPSTRet}, {"vFCPSTRet", &TICMS::vFCPSTRet}, {"pST", &TICMS::pST},
                       {"pRedBCEfet", &TICMS::pRedBCEfet}, {"vBCEfet", &TICMS::vBCEfet},
                       {"pICMSEfet", &TICMS::pICMSEfet}, {"vICMSEfet", &TICMS::vICMSEfet},
                       {"vICMSSubstituto", &TICMS::vICMSSubstituto}, {"vFCPDif", &TICMS::vFCPDif},
                       {"adRemICMSReten", &TICMS::adRemICMSReten}, {"vICMSMonoReten", &TICMS::vICMSMonoReten},
                       {"adRemICMSRet", &TICMS::adRemICMSRet}, {"vICMSMonoRet", &TICMS::vICMSMonoRet}});
    // From here on each amount is passed to money by itself instead of standing in the table
    // above. A field moved between the two must fit the member pointer type that moneyFields
    // takes.
    money(g, "vICMSDeson", i.vICMSDeson);
    money(g, "vICMSSTDeson", i.vICMSSTDeson);
    if (has(g, "motDesICMSST")) {
        // The exempted ICMS ST takes only three of the reasons.
        std::string reason;
        // codeIn is used only as a gate here and its text is thrown away; the next call converts
        // the same element into the enum. Without the gate, any reason known for motDesICMS would
        // pass.
        codeIn(g, "motDesICMSST", reason, {"3", "9", "12"});
        code(g, "motDesICMSST", i.motDesICMSST, fscConversao::StrToMotDesICMS);
    }
    codeIn(g, "indDeduzDeson", i.indDeduzDeson, {"0", "1"});
    str(g, "cBenefRBC", i.cBenefRBC);
    money(g, "pFCPDif", i.pFCPDif);
    money(g, "vFCPEfet", i.vFCPEfet);
    money(g, "qBCMono", i.qBCMono);
    money(g, "adRemICMS", i.adRemICMS);
    money(g, "vICMSMono", i.vICMSMono);
    money(g, "qBCMonoReten", i.qBCMonoReten);
    money(g, "pRedAdRem", i.pRedAdRem);
    codeIn(g, "motRedAdRem", i.motRedAdRem, {"1", "9"});
    money(g, "vICMSMonoOp", i.vICMSMonoOp);
    money(g, "vICMSOp", i.vICMSOp);
    money(g, "pDif", i.pDif);
    money(g, "vICMSDif", i.vICMSDif);
    // A zero amount does not show whether its element was there, so these flags keep which
    // optional blocks the group had. vBC stands for the issuer's own ICMS and vBCST for the ST
    // block.
    if (group == "ICMS90" || group == "ICMSSN900") {
        i.proprio90 = has(g, "vBC");
        i.st90 = has(g, "vBCST");
        if (group == "ICMSSN900")
            i.credSN900 = has(g, "pCredSN");
    }
    // The same bookkeeping for tax withheld earlier: one element speaks for each block. An ICMS60
    // with vBCSTRet and no pRedBCEfet sets stRet60 and clears efet60.
    if (group == "ICMS60" || group == "ICMSSN500") {
        i.stRet60 = has(g, "vBCSTRet");
        i.substituto60 = has(g, "vICMSSubstituto");
        i.fcpRet60 = has(g, "vBCFCPSTRet");
        i.efet60 = has(g, "pRedBCEfet");
    }
    if (group == "ICMS51") {
        // Set only after the general read above, to turn an absent modBC into an explicit "none"
        // that differs from a real mode left by default.
        if (!has(g, "modBC"))
            i.modBC = fscConversao::dbiNenhum;
        // In ICMS51 these elements are recorded one by one and not as a block, so pRedBC may be
        // present while vICMS is not.
        i.pRedBC51 = has(g, "pRedBC");
        i.vBC51 = has(g, "vBC");
        i.pICMS51 = has(g, "pICMS");
        i.vICMS51 = has(g, "vICMS");
    }
    money(g, "vICMSMonoDif", i.vICMSMonoDif);
    money(g, "qBCMonoDif", i.qBCMonoDif);
    money(g, "adRemICMSDif", i.adRemICMSDif);
    money(g, "qBCMonoRet", i.qBCMonoRet);
}

void readIBSCBSParte(xmlNodePtr g, const char* rate, const char* value, TIBSCBSParte& p)
{
    // The state, municipal and CBS parts have the same shape and differ in the tags of rate and
    // amount alone, so the caller passes those: "pIBSUF" with "vIBSUF", for example.
    money(g, rate, p.pAliq);
    // emplace creates the optional group as soon as its element exists, so a group whose amounts
    // are all zero still counts as present. The same pattern runs through the other optional
    // groups of the reform.
    if (xmlNodePtr d = child(g, "gDif")) {
        auto& dif = p.gDif.emplace();
        money(d, "pDif", dif.pDif);
        money(d, "vDif", dif.vDif);
    }
    if (xmlNodePtr d = child(g, "gDevTrib"))
        money(d, "vDevTrib", p.gDevTrib.emplace().vDevTrib);
    if (xmlNodePtr r = child(g, "gRed")) {
        auto& red = p.gRed.emplace();
        money(r, "pRedAliq", red.pRedAliq);
        money(r, "pAliqEfet", red.pAliqEfet);
    }
    money(g, value, p.vTrib);
}

void readCredPres(xmlNodePtr g, TCredPres& c)
{
    // Shared by the IBS and the CBS credit, whose groups use identical tags.
    money(g, "pCredPres", c.pCredPres);
    money(g, "vCredPres", c.vCredPres);
    money(g, "vCredPresCondSus", c.vCredPresCondSus);
}

void readIS(xmlNodePtr g, TIS& is)
{
    // Situation and classification are checked for their shape, 3 and 6 digits, and not against a
    // table of known codes.
    digitsCode(g, "CSTIS", is.CSTIS, 3);
    digitsCode(g, "cClassTribIS", is.cClassTribIS, 6);
    money(g, "vBCIS", is.vBCIS);
    money(g, "pIS", is.pIS);
    money(g, "pISEspec", is.pISEspec);
    str(g, "uTrib", is.uTrib);
    money(g, "qTrib", is.qTrib);
    money(g, "vIS", is.vIS);
}

void readIBSCBS(xmlNodePtr g, TIBSCBS& t)
{
    digitsCode(g, "CST", t.CST, 3);
    digitsCode(g, "cClassTrib", t.cClassTrib, 6);
    // "1" is the one value allowed: an item that is no donation leaves the element out, and "0" is
    // refused.
    codeIn(g, "indDoacao", t.indDoacao, {"1"});
    // This group and those after it are looked for independently. Any combination the document
    // holds is stored; whether it makes sense is not decided here.
    if (xmlNodePtr c = child(g, "gIBSCBS")) {
        auto& v = t.gIBSCBS.emplace();
        money(c, "vBC", v.vBC);
        if (xmlNodePtr p = child(c, "gIBSUF"))
            readIBSCBSParte(p, "pIBSUF", "vIBSUF", v.gIBSUF);
        if (xmlNodePtr p = child(c, "gIBSMun"))
            readIBSCBSParte(p, "pIBSMun", "vIBSMun", v.gIBSMun);
        // Taken as written, not added up from the state and municipal parts read just before.
        money(c, "vIBS", v.vIBS);
        if (xmlNodePtr p = child(c, "gCBS"))
            readIBSCBSParte(p, "pCBS", "vCBS", v.gCBS);
        // The taxation that would apply regularly has its own pair of codes, which follow the same
        // 3 and 6 digit rule as the item's CST and cClassTrib.
        if (xmlNodePtr r = child(c, "gTribRegular")) {
            auto& reg = v.gTribRegular.emplace();
            digitsCode(r, "CSTReg", reg.CSTReg, 3);
            digitsCode(r, "cClassTribReg", reg.cClassTribReg, 6);
            moneyFields(r, reg, {{"pAliqEfetRegIBSUF", &TTribRegular::pAliqEfetRegIBSUF},
                                 {"vTribRegIBSUF", &TTribRegular::vTribRegIBSUF},
                                 {"pAliqEfetRegIBSMun", &TTribRegular::pAliqEfetRegIBSMun},
                                 {"vTribRegIBSMun", &TTribRegular::vTribRegIBSMun},
                                 {"pAliqEfetRegCBS", &TTribRegular::pAliqEfetRegCBS},
                                 {"vTribRegCBS", &TTribRegular::vTribRegCBS}});
        }
        // The group is created in the call itself, so it exists before its first amount is read.
        if (xmlNodePtr r = child(c, "gTribCompraGov"))
            moneyFields(r, v.gTribCompraGov.emplace(),
                        {{"pAliqIBSUF", &TTribCompraGov::pAliqIBSUF}, {"vTribIBSUF", &TTribCompraGov::vTribIBSUF},
                         {"pAliqIBSMun", &TTribCompraGov::pAliqIBSMun}, {"vTribIBSMun", &TTribCompraGov::vTribIBSMun},
                         {"pAliqCBS", &TTribCompraGov::pAliqCBS}, {"vTribCBS", &TTribCompraGov::vTribCBS}});
    }
    // Single-phase taxation. Its four subgroups stand for separate stages and are each optional,
    // while the two totals read at the end belong to the enclosing group.
    if (xmlNodePtr c = child(g, "gIBSCBSMono")) {
        auto& m = t.gIBSCBSMono.emplace();
        if (xmlNodePtr p = child(c, "gMonoPadrao"))
            moneyFields(p, m.gMonoPadrao.emplace(),
                        {{"qBCMono", &TMonoPadrao::qBCMono}, {"adRemIBS", &TMonoPadrao::adRemIBS},
                         {"adRemCBS", &TMonoPadrao::adRemCBS}, {"vIBSMono", &TMonoPadrao::vIBSMono},
                         {"vCBSMono", &TMonoPadrao::vCBSMono}});
        if (xmlNodePtr p = child(c, "gMonoReten"))
            moneyFields(p, m.gMonoReten.emplace(),
                        {{"qBCMonoReten", &TMonoReten::qBCMonoReten}, {"adRemIBSReten", &TMonoReten::adRemIBSReten},
                         {"vIBSMonoReten", &TMonoReten::vIBSMonoReten}, {"adRemCBSReten", &TMonoReten::adRemCBSReten},
                         {"vCBSMonoReten", &TMonoReten::vCBSMonoReten}});
        if (xmlNodePtr p = child(c, "gMonoRet"))
            moneyFields(p, m.gMonoRet.emplace(),
                        {{"qBCMonoRet", &TMonoRet::qBCMonoRet}, {"adRemIBSRet", &TMonoRet::adRemIBSRet},
                         {"vIBSMonoRet", &TMonoRet::vIBSMonoRet}, {"adRemCBSRet", &TMonoRet::adRemCBSRet},
                         {"vCBSMonoRet", &TMonoRet::vCBSMonoRet}});
        if (xmlNodePtr p = child(c, "gMonoDif"))
            moneyFields(p, m.gMonoDif.emplace(),
                        {{"pDifIBS", &TMonoDif::pDifIBS}, {"vIBSMonoDif", &TMonoDif::vIBSMonoDif},
                         {"pDifCBS", &TMonoDif::pDifCBS}, {"vCBSMonoDif", &TMonoDif::vCBSMonoDif}});
        money(c, "vTotIBSMonoItem", m.vTotIBSMonoItem);
        money(c, "vTotCBSMonoItem", m.vTotCBSMonoItem);
    }
    // The vIBS and vCBS of this group are those of the transferred credit; equal tags in gIBSCBS
    // and gAjusteCompet go to other members, so each is read from its own node.
    if (xmlNodePtr c = child(g, "gTransfCred")) {
        auto& v = t.gTransfCred.emplace();
        money(c, "vIBS", v.vIBS);
        money(c, "vCBS", v.vCBS);
    }
    if (xmlNodePtr c = child(g, "gAjusteCompet")) {
        auto& v = t.gAjusteCompet.emplace();
        // The period stays text, such as "2026-01", after its month was checked.
        yearMonth(c, "competApur", v.competApur);
        money(c, "vIBS", v.vIBS);
        money(c, "vCBS", v.vCBS);
    }
    if (xmlNodePtr c = child(g, "gEstornoCred")) {
        auto& v = t.gEstornoCred.emplace();
        money(c, "vIBSEstCred", v.vIBSEstCred);
        money(c, "vCBSEstCred", v.vCBSEstCred);
    }
    if (xmlNodePtr c = child(g, "gCredPresOper")) {
        auto& v = t.gCredPresOper.emplace();
        money(c, "vBCCredPres", v.vBCCredPres);
        // Two digits, so a code below ten needs its zero: "01" passes and "1" does not.
        digitsCode(c, "cCredPres", v.cCredPres, 2);
        if (xmlNodePtr p = child(c, "gIBSCredPres"))
            readCredPres(p, v.gIBSCredPres.emplace());
        if (xmlNodePtr p = child(c, "gCBSCredPres"))
            readCredPres(p, v.gCBSCredPres.emplace());
    }
    if (xmlNodePtr c = child(g, "gCredPresIBSZFM")) {
        auto& v = t.gCredPresIBSZFM.emplace();
        yearMonth(c, "competApur", v.competApur);
        // The same list of codes applies to the product's element of this name in readProd; a new
        // code has to be added in both places.
        codeIn(c, "tpCredPresIBSZFM", v.tpCredPresIBSZFM, {"0", "1", "2", "3", "4"});
        money(c, "vCredPresIBSZFM", v.vCredPresIBSZFM);
    }
}

void readImposto(xmlNodePtr n, TDetCollectionItem& item, fscConversao::TfscTpNF tpNF)
{
    auto& imp = item.imposto;
    // The approximate tax total stands directly in imposto, beside the groups.
    money(n, "vTotTrib", imp.vTotTrib);
    if (xmlNodePtr icms = child(n, "ICMS"))
        readICMS(icms, imp.ICMS);
    if (xmlNodePtr ipi = child(n, "IPI")) {
        auto& p = imp.IPI;
        str(ipi, "clEnq", p.clEnq);
        str(ipi, "CNPJProd", p.CNPJProd);
        str(ipi, "cSelo", p.cSelo);
        integer(ipi, "qSelo", p.qSelo);
        str(ipi, "cEnq", p.cEnq);
        // The situation by the note's direction, until a group gives its own.
        p.CST = tpNF == fscConversao::tnEntrada ? fscConversao::ipi53 : fscConversao::ipi03;
        for (xmlNodePtr g : children(ipi)) {
            const std::string gn = name(g);
            // The children of IPI include plain fields such as cEnq as well as the group with the
            // amounts. Only the two group names go on to the CST and the amounts.
            if (gn != "IPINT" && gn != "IPITrib")
                continue;
            code(g, "CST", p.CST, fscConversao::StrToCSTIPI);
            moneyFields(g, p, {{"vBC", &TIPI::vBC}, {"qUnid", &TIPI::qUnid}, {"vUnid", &TIPI::vUnid},
                               {"pIPI", &TIPI::pIPI}, {"vIPI", &TIPI::vIPI}});
        }
    }
    if (xmlNodePtr ii = child(n, "II"))
        moneyFields(ii, imp.II, {{"vBC", &TII::vBC}, {"vDespAdu", &TII::vDespAdu}, {"vII", &TII::vII}, {"vIOF", &TII::vIOF}});
    if (xmlNodePtr pis = child(n, "PIS")) {
        // The name of the group inside PIS is not looked at: the variants share their tags, so
        // each child is read with the same table. COFINS below is handled alike.
        for (xmlNodePtr g : children(pis)) {
            code(g, "CST", imp.PIS.CST, fscConversao::StrToCSTPIS);
            moneyFields(g, imp.PIS, {{"vBC", &TPIS::vBC}, {"pPIS", &TPIS::pPIS}, {"vPIS", &TPIS::vPIS},
                                     {"qBCProd", &TPIS::qBCProd}, {"vAliqProd", &TPIS::vAliqProd}});
        }
    }
    // All PISST elements are read into the one PISST of the model, so they do not build a list.
    for (xmlNodePtr g : children(n, "PISST")) {
        moneyFields(g, imp.PISST, {{"vBC", &TPISST::vBC}, {"pPIS", &TPISST::pPIS}, {"qBCProd", &TPISST::qBCProd},
                                   {"vAliqProd", &TPISST::vAliqProd}, {"vPIS", &TPISST::vPIS}});
        codeIn(g, "indSomaPISST", imp.PISST.indSomaPISST, {"0", "1"});
        // The contribution is charged by quantity if either the quantity or the rate per unit is
        // given, and by percentage otherwise. With qBCProd alone the flag is already true.
        imp.PISST.porQtde = has(g, "qBCProd") || has(g, "vAliqProd");
    }
    if (xmlNodePtr cof = child(n, "COFINS")) {
        for (xmlNodePtr g : children(cof)) {
            code(g, "CST", imp.COFINS.CST, fscConversao::StrToCSTCOFINS);
            moneyFields(g, imp.COFINS, {{"vBC", &TCOFINS::vBC}, {"pCOFINS", &TCOFINS::pCOFINS},
                                        {"vCOFINS", &TCOFINS::vCOFINS}, {"qBCProd", &TCOFINS::qBCProd},
                                        {"vAliqProd", &TCOFINS::vAliqProd}});
        }
    }
    for (xmlNodePtr g : children(n, "COFINSST")) {
        moneyFields(g, imp.COFINSST, {{"vBC", &TCOFINSST::vBC}, {"pCOFINS", &TCOFINSST::pCOFINS},
                                      {"qBCProd", &TCOFINSST::qBCProd}, {"vAliqProd", &TCOFINSST::vAliqProd},
                                      {"vCOFINS", &TCOFINSST::vCOFINS}});
        // Decided by the presence of the elements and not by their amounts, so a quantity of zero
        // still counts as charged by quantity.
        imp.COFINSST.porQtde = has(g, "qBCProd") || has(g, "vAliqProd");
    }
    if (xmlNodePtr g = child(n, "COFINSST"))
        codeIn(g, "indSomaCOFINSST", imp.COFINSST.indSomaCOFINSST, {"0", "1"});
    if (xmlNodePtr s = child(n, "ISSQN")) {
        auto& q = imp.ISSQN;
        moneyFields(s, q, {{"vBC", &TISSQN::vBC}, {"vAliq", &TISSQN::vAliq}, {"vISSQN", &TISSQN::vISSQN},
                           {"vDeducao", &TISSQN::vDeducao}, {"vOutro", &TISSQN::vOutro},
                           {"vDescIncond", &TISSQN::vDescIncond}, {"vDescCond", &TISSQN::vDescCond},
                           {"vISSRet", &TISSQN::vISSRet}});
        // cMunFG here and cMun further down are two different municipalities in the model and must
        // not be merged.
        integer(s, "cMunFG", q.cMunFG);
        str(s, "cListServ", q.cListServ);
        code(s, "cSitTrib", q.cSitTrib, fscConversao::StrToISSQNcSitTrib);
        code(s, "indISS", q.indISS, fscConversao::StrToIndISS);
        str(s, "cServico", q.cServico);
        integer(s, "cMun", q.cMun);
        integer(s, "cPais", q.cPais);
        str(s, "nProcesso", q.nProcesso);
        code(s, "indIncentivo", q.indIncentivo, fscConversao::StrToIndIncentivo);
    }
    if (xmlNodePtr d = child(n, "ICMSUFDest")) {
        moneyFields(d, imp.ICMSUFDest,
                    {{"vBCUFDest", &TICMSUFDest::vBCUFDest}, {"pICMSUFDest", &TICMSUFDest::pICMSUFDest},
                     {"pICMSInter", &TICMSUFDest::pICMSInter}, {"pICMSInterPart", &TICMSUFDest::pICMSInterPart},
                     {"vICMSUFDest", &TICMSUFDest::vICMSUFDest}, {"vICMSUFRemet", &TICMSUFDest::vICMSUFRemet}});
        // The FCP amounts of the destination state are passed one by one, as in readICMS, and not
        // through the table above.
        money(d, "vBCFCPUFDest", imp.ICMSUFDest.vBCFCPUFDest);
        money(d, "pFCPUFDest", imp.ICMSUFDest.pFCPUFDest);
        money(d, "vFCPUFDest", imp.ICMSUFDest.vFCPUFDest);
    }
    if (xmlNodePtr g = child(n, "IS"))
        readIS(g, *imp.IS);
    if (xmlNodePtr g = child(n, "IBSCBS"))
        readIBSCBS(g, *imp.IBSCBS);
}

void readProd(xmlNodePtr n, TProd& p)
{
    str(n, "cProd", p.cProd);
    str(n, "cEAN", p.cEAN);
    str(n, "cBarra", p.cBarra);
    str(n, "xProd", p.xProd);
    str(n, "NCM", p.NCM);
    // NVE repeats without any inner element, so the value is the node's own text.
    for (xmlNodePtr v : children(n, "NVE"))
        p.NVE.New().NVE = content(v);
    str(n, "CEST", p.CEST);
    code(n, "indEscala", p.indEscala, fscConversaoNFe::StrToIndEscala);
    str(n, "CNPJFab", p.CNPJFab);
    str(n, "cBenef", p.cBenef);
    // Each presumed credit carries its code, rate and amount together, hence one entry per
    // element.
    for (xmlNodePtr g : children(n, "gCred")) {
        auto& c = p.gCred.New();
        str(g, "cCredPresumido", c.cCredPresumido);
        money(g, "pCredPresumido", c.pCredPresumido);
        money(g, "vCredPresumido", c.vCredPresumido);
    }
    codeIn(n, "tpCredPresIBSZFM", p.tpCredPresIBSZFM, {"0", "1", "2", "3", "4"});
    str(n, "EXTIPI", p.EXTIPI);
    // The CFOP goes through a setter instead of the member, and only when it is present, so an
    // absent element does not call the setter with an empty text.
    if (has(n, "CFOP"))
        p.SetCFOP(text(n, "CFOP"));
    str(n, "uCom", p.uCom);
    money(n, "qCom", p.qCom);
    // Unit prices go through decimal where quantities and amounts go through money. vUnTrib below
    // is treated the same way; keep the two alike.
    decimal(n, "vUnCom", p.vUnCom);
    money(n, "vProd", p.vProd);
    str(n, "cEANTrib", p.cEANTrib);
    str(n, "cBarraTrib", p.cBarraTrib);
    str(n, "uTrib", p.uTrib);
    money(n, "qTrib", p.qTrib);
    decimal(n, "vUnTrib", p.vUnTrib);
    money(n, "vFrete", p.vFrete);
    money(n, "vSeg", p.vSeg);
    money(n, "vDesc", p.vDesc);
    money(n, "vOutro", p.vOutro);
    // An absent indicator reads as not added to the total.
    p.indTot = fscConversao::itNaoSomaTotalNFe;
    code(n, "indTot", p.indTot, fscConversao::StrToIndTot);
    codeIn(n, "indBemMovelUsado", p.indBemMovelUsado, {"1"});
    // An import declaration holds its additions, so the lists are nested: each DI gets an entry,
    // and each adi inside it an entry in that DI's own list.
    for (xmlNodePtr d : children(n, "DI")) {
        auto& di = p.DI.New();
        str(d, "nDI", di.nDI);
        date(d, "dDI", di.dDI);
        str(d, "xLocDesemb", di.xLocDesemb);
        str(d, "UFDesemb", di.UFDesemb);
        date(d, "dDesemb", di.dDesemb);
        code(d, "tpViaTransp", di.tpViaTransp, fscConversao::StrToTpViaTransp);
        money(d, "vAFRMM", di.vAFRMM);
        code(d, "tpIntermedio", di.tpIntermedio, fscConversao::StrToTpIntermedio);
        // The acquirer or ordering party of an import may be a person.
        di.CNPJ = cnpjOrCpf(d);
        str(d, "UFTerceiro", di.UFTerceiro);
        str(d, "cExportador", di.cExportador);
        for (xmlNodePtr a : children(d, "adi")) {
            auto& ad = di.adi.New();
            integer(a, "nAdicao", ad.nAdicao);
            // 0 stands for an absent number in the model.
            if (has(a, "nAdicao") && ad.nAdicao == 0)
                refuse(a, "nAdicao", "Número fora do limite", text(a, "nAdicao"));
            // Unlike nAdicao, this number has no test for zero.
            integer(a, "nSeqAdic", ad.nSeqAdic);
            str(a, "cFabricante", ad.cFabricante);
            money(a, "vDescDI", ad.vDescDI);
            str(a, "nDraw", ad.nDraw);
        }
    }
    for (xmlNodePtr e : children(n, "detExport")) {
        auto& ex = p.detExport.New();
        str(e, "nDraw", ex.nDraw);
        // The fields of the inner exportInd are stored flat in the export entry. Without that
        // group the entry holds just the drawback number.
        if (xmlNodePtr ind = child(e, "exportInd")) {
            str(ind, "nRE", ex.nRE);
            str(ind, "chNFe", ex.chNFe);
            money(ind, "qExport", ex.qExport);
        }
    }
    str(n, "xPed", p.xPed);
    str(n, "nItemPed", p.nItemPed);
    str(n, "nFCI", p.nFCI);
    // One entry per batch, so an item drawn from several batches keeps the quantity and the dates
    // of each.
    for (xmlNodePtr r : children(n, "rastro")) {
        auto& ra = p.rastro.New();
        str(r, "nLote", ra.nLote);
        money(r, "qLote", ra.qLote);
        date(r, "dFab", ra.dFab);
        date(r, "dVal", ra.dVal);
        str(r, "cAgreg", ra.cAgreg);
    }
    if (xmlNodePtr f = child(n, "infProdNFF")) {
        str(f, "cProdFisco", p.infProdNFF.cProdFisco);
        str(f, "cOperNFF", p.infProdNFF.cOperNFF);
    }
    if (xmlNodePtr e = child(n, "infProdEmb")) {
        str(e, "xEmb", p.infProdEmb.xEmb);
        money(e, "qVolEmb", p.infProdEmb.qVolEmb);
        str(e, "uEmb", p.infProdEmb.uEmb);
    }
    if (xmlNodePtr v = child(n, "veicProd")) {
        // The vehicle object must already be there, since it is dereferenced without being
        // created; comb further down is used in the same way.
        auto& vp = *p.veicProd;
        code(v, "tpOp", vp.tpOp, fscConversaoNFe::StrToTpOP);
        str(v, "chassi", vp.chassi);
        str(v, "cCor", vp.cCor);
        str(v, "xCor", vp.xCor);
        str(v, "pot", vp.pot);
        str(v, "cilin", vp.cilin);
        // cilin and CM3 are two tag names for one member. The one read later stands if a document
        // has both.
        str(v, "CM3", vp.cilin);
        str(v, "pesoL", vp.pesoL);
        str(v, "pesoB", vp.pesoB);
        str(v, "nSerie", vp.nSerie);
        str(v, "tpComb", vp.tpComb);
        str(v, "nMotor", vp.nMotor);
        str(v, "CMT", vp.CMT);
        // CMKG is a second tag name for CMT and shares its member in the same manner.
        str(v, "CMKG", vp.CMT);
        str(v, "dist", vp.dist);
        integer(v, "anoMod", vp.anoMod);
        integer(v, "anoFab", vp.anoFab);
        str(v, "tpPint", vp.tpPint);
        integer(v, "tpVeic", vp.tpVeic);
        integer(v, "espVeic", vp.espVeic);
        str(v, "VIN", vp.VIN);
        code(v, "condVeic", vp.condVeic, fscConversaoNFe::StrToCondVeic);
        str(v, "cMod", vp.cMod);
        str(v, "cCorDENATRAN", vp.cCorDENATRAN);
        integer(v, "lota", vp.lota);
        integer(v, "tpRest", vp.tpRest);
    }
    for (xmlNodePtr m : children(n, "med")) {
        auto& md = p.med.New();
        str(m, "cProdANVISA", md.cProdANVISA);
        // The reason for exemption and the batch fields are all looked for, so one reader serves
        // entries that give either.
        str(m, "xMotivoIsencao", md.xMotivoIsencao);
        str(m, "nLote", md.nLote);
        money(m, "qLote", md.qLote);
        date(m, "dFab", md.dFab);
        date(m, "dVal", md.dVal);
        money(m, "vPMC", md.vPMC);
    }
    for (xmlNodePtr a : children(n, "arma")) {
        auto& ar = p.arma.New();
        code(a, "tpArma", ar.tpArma, fscConversaoNFe::StrToTpArma);
        str(a, "nSerie", ar.nSerie);
        str(a, "nCano", ar.nCano);
        str(a, "descr", ar.descr);
    }
    if (xmlNodePtr c = child(n, "comb")) {
        auto& cb = *p.comb;
        integer(c, "cProdANP", cb.cProdANP);
        money(c, "pMixGN", cb.pMixGN);
        str(c, "descANP", cb.descANP);
        money(c, "pGLP", cb.pGLP);
        money(c, "pGNn", cb.pGNn);
        money(c, "pGNi", cb.pGNi);
        money(c, "vPart", cb.vPart);
        // CODIF is kept as text, unlike the product code of the same group, which is read as a
        // number.
        str(c, "CODIF", cb.CODIF);
        money(c, "qTemp", cb.qTemp);
        str(c, "UFCons", cb.UFCons);
        // The consumption state is also that of the consumption ICMS group.
        cb.ICMSCons.UFcons = cb.UFCons;
        // The groups below hold the fuel's amounts in objects that are members of the fuel data,
        // so an absent group simply leaves its object at the defaults.
        if (xmlNodePtr cide = child(c, "CIDE"))
            moneyFields(cide, cb.CIDE, {{"qBCProd", &TCIDE::qBCProd}, {"vAliqProd", &TCIDE::vAliqProd}, {"vCIDE", &TCIDE::vCIDE}});
        if (xmlNodePtr e = child(c, "encerrante")) {
            integer(e, "nBico", cb.encerrante.nBico);
            integer(e, "nBomba", cb.encerrante.nBomba);
            integer(e, "nTanque", cb.encerrante.nTanque);
            money(e, "vEncIni", cb.encerrante.vEncIni);
            money(e, "vEncFin", cb.encerrante.vEncFin);
        }
        if (xmlNodePtr g = child(c, "ICMSComb"))
            moneyFields(g, cb.ICMSComb, {{"vBCICMS", &TICMSComb::vBCICMS}, {"vICMS", &TICMSComb::vICMS},
                                         {"vBCICMSST", &TICMSComb::vBCICMSST}, {"vICMSST", &TICMSComb::vICMSST}});
        if (xmlNodePtr g = child(c, "ICMSInter"))
            moneyFields(g, cb.ICMSInter, {{"vBCICMSSTDest", &TICMSInter::vBCICMSSTDest},
                                          {"vICMSSTDest", &TICMSInter::vICMSSTDest}});
        if (xmlNodePtr g = child(c, "ICMSCons")) {
            moneyFields(g, cb.ICMSCons, {{"vBCICMSSTCons", &TICMSCons::vBCICMSSTCons},
                                         {"vICMSSTCons", &TICMSCons::vICMSSTCons}});
            // Has to come after the copy made above: the state named inside the group takes
            // precedence over the one of the fuel group, and the opposite order would overwrite
            // it.
            str(g, "UFCons", cb.ICMSCons.UFcons);
        }
        money(c, "pBio", cb.pBio);
        for (xmlNodePtr o : children(c, "origComb")) {
            auto& orig = cb.origComb.New();
            codeIn(o, "indImport", orig.indImport, {"0", "1"});
            integer(o, "cUFOrig", orig.cUFOrig);
            // Only a given code is tested; an absent one leaves the number at its default without
            // a refusal. The message quotes the element's text, not the converted number.
            if (has(o, "cUFOrig") && !fscAuxiliar::IsValidUFCode(orig.cUFOrig))
                refuse(o, "cUFOrig", "Código desconhecido", text(o, "cUFOrig"));
            money(o, "pOrig", orig.pOrig);
        }
    }
    str(n, "nRECOPI", p.nRECOPI);
}

void readTotal(xmlNodePtr n, TTotal& t)
{
    if (xmlNodePtr g = child(n, "ICMSTot")) {
        // These totals are stored as the document gives them; none is compared with the sum of the
        // items.
        moneyFields(g, t.ICMSTot,
                    {{"vBC", &TICMSTot::vBC}, {"vICMS", &TICMSTot::vICMS}, {"vICMSDeson", &TICMSTot::vICMSDeson},
                     {"vFCP", &TICMSTot::vFCP}, {"vBCST", &TICMSTot::vBCST},
                     {"vST", &TICMSTot::vST}, {"vFCPST", &TICMSTot::vFCPST}, {"vFCPSTRet", &TICMSTot::vFCPSTRet},
                     {"vProd", &TICMSTot::vProd}, {"vFrete", &TICMSTot::vFrete}, {"vSeg", &TICMSTot::vSeg},
                     {"vDesc", &TICMSTot::vDesc}, {"vII", &TICMSTot::vII}, {"vIPI", &TICMSTot::vIPI},
                     {"vIPIDevol", &TICMSTot::vIPIDevol}, {"vPIS", &TICMSTot::vPIS}, {"vCOFINS", &TICMSTot::vCOFINS},
                     {"vOutro", &TICMSTot::vOutro}, {"vNF", &TICMSTot::vNF}});
        // Ten totals take the way through money, one call each. The braced list compiles only if
        // all ten members have the same type, so a member of another type needs a call of its own.
        for (auto [tag, field] : {std::pair{"vFCPUFDest", &t.ICMSTot.vFCPUFDest},
                                  std::pair{"vICMSUFDest", &t.ICMSTot.vICMSUFDest},
                                  std::pair{"vICMSUFRemet", &t.ICMSTot.vICMSUFRemet},
                                  std::pair{"vTotTrib", &t.ICMSTot.vTotTrib}, std::pair{"qBCMono", &t.ICMSTot.qBCMono},
                                  std::pair{"vICMSMono", &t.ICMSTot.vICMSMono},
                                  std::pair{"qBCMonoReten", &t.ICMSTot.qBCMonoReten},
                                  std::pair{"vICMSMonoReten", &t.ICMSTot.vICMSMonoReten},
                                  std::pair{"qBCMonoRet", &t.ICMSTot.qBCMonoRet},
                                  std::pair{"vICMSMonoRet", &t.ICMSTot.vICMSMonoRet}})
            money(g, tag, *field);
    }
    if (xmlNodePtr g = child(n, "ISSQNtot")) {
        auto& s = t.ISSQNtot;
        moneyFields(g, s, {{"vServ", &TISSQNtot::vServ}, {"vBC", &TISSQNtot::vBC}, {"vISS", &TISSQNtot::vISS},
                           {"vPIS", &TISSQNtot::vPIS}, {"vCOFINS", &TISSQNtot::vCOFINS},
                           {"vDeducao", &TISSQNtot::vDeducao}, {"vOutro", &TISSQNtot::vOutro},
                           {"vDescIncond", &TISSQNtot::vDescIncond}, {"vDescCond", &TISSQNtot::vDescCond},
                           {"vISSRet", &TISSQNtot::vISSRet}});
        date(g, "dCompet", s.dCompet);
        // The regime is set to "none" first, so an ISSQNtot without cRegTrib does not look as if a
        // regime had been given.
        s.cRegTrib = fscConversao::RTNenhum;
        code(g, "cRegTrib", s.cRegTrib, fscConversao::StrToCRegTrib);
    }
    if (xmlNodePtr g = child(n, "retTrib"))
        moneyFields(g, t.retTrib, {{"vRetPIS", &TretTrib::vRetPIS}, {"vRetCOFINS", &TretTrib::vRetCOFINS},
                                   {"vRetCSLL", &TretTrib::vRetCSLL}, {"vBCIRRF", &TretTrib::vBCIRRF},
                                   {"vIRRF", &TretTrib::vIRRF}, {"vBCRetPrev", &TretTrib::vBCRetPrev},
                                   {"vRetPrev", &TretTrib::vRetPrev}});
    // The optional total exists exactly when the element does, even if the amount is zero.
    if (xmlNodePtr g = child(n, "ISTot"))
        money(g, "vIS", t.ISTot.emplace().vIS);
    if (xmlNodePtr g = child(n, "IBSCBSTot")) {
        auto& b = t.IBSCBSTot.emplace();
        money(g, "vBCIBSCBS", b.vBCIBSCBS);
        // The IBS totals are nested: one group each for state and municipality, then the overall
        // amounts, which stand directly in gIBS and are read from that node last.
        if (xmlNodePtr i = child(g, "gIBS")) {
            auto& gIBS = b.gIBS.emplace();
            if (xmlNodePtr u = child(i, "gIBSUF"))
                moneyFields(u, gIBS.gIBSUF, {{"vDif", &TgIBSUFTot::vDif}, {"vDevTrib", &TgIBSUFTot::vDevTrib},
                                             {"vIBSUF", &TgIBSUFTot::vIBSUF}});
            // vDif and vDevTrib have the same tags as in the state's group; reading them from the
            // child node m keeps the two apart.
            if (xmlNodePtr m = child(i, "gIBSMun"))
                moneyFields(m, gIBS.gIBSMun, {{"vDif", &TgIBSMunTot::vDif}, {"vDevTrib", &TgIBSMunTot::vDevTrib},
                                              {"vIBSMun", &TgIBSMunTot::vIBSMun}});
            moneyFields(i, gIBS, {{"vIBS", &TgIBSTot::vIBS}, {"vCredPres", &TgIBSTot::vCredPres},
                                  {"vCredPresCondSus", &TgIBSTot::vCredPresCondSus}});
        }
        if (xmlNodePtr c = child(g, "gCBS"))
            moneyFields(c, b.gCBS.emplace(), {{"vDif", &TgCBSTot::vDif}, {"vDevTrib", &TgCBSTot::vDevTrib},
                                    {"vCBS", &TgCBSTot::vCBS}, {"vCredPres", &TgCBSTot::vCredPres},
                                    {"vCredPresCondSus", &TgCBSTot::vCredPresCondSus}});
        if (xmlNodePtr m = child(g, "gMono"))
            moneyFields(m, b.gMono.emplace(), {{"vIBSMono", &TgMonoTot::vIBSMono}, {"vCBSMono", &TgMonoTot::vCBSMono},
                                     {"vIBSMonoReten", &TgMonoTot::vIBSMonoReten},
                                     {"vCBSMonoReten", &TgMonoTot::vCBSMonoReten},
                                     {"vIBSMonoRet", &TgMonoTot::vIBSMonoRet}, {"vCBSMonoRet", &TgMonoTot::vCBSMonoRet}});
        if (xmlNodePtr e = child(g, "gEstornoCred"))
            moneyFields(e, b.gEstornoCred.emplace(), {{"vIBSEstCred", &TgEstornoCredTot::vIBSEstCred},
                                            {"vCBSEstCred", &TgEstornoCredTot::vCBSEstCred}});
    }
    // vNFTot stands beside the groups, directly in total, and so is read from n.
    money(n, "vNFTot", t.vNFTot);
}

void readTransp(xmlNodePtr n, TTransp& t)
{
    code(n, "modFrete", t.modFrete, fscConversaoNFe::StrToModFrete);
    if (xmlNodePtr c = child(n, "transporta")) {
        // The carrier may be a company or a person, so both elements are considered. The rest of
        // the group is plain text, the address being one line here.
        t.transporta.CNPJCPF = cnpjOrCpf(c);
        str(c, "xNome", t.transporta.xNome);
        str(c, "IE", t.transporta.IE);
        str(c, "xEnder", t.transporta.xEnder);
        str(c, "xMun", t.transporta.xMun);
        str(c, "UF", t.transporta.UF);
    }
    if (xmlNodePtr r = child(n, "retTransp")) {
        // Created only when the document has the group, so a note without withheld freight tax
        // keeps the optional empty.
        auto& ret = t.retTransp.emplace();
        moneyFields(r, ret, {{"vServ", &TretTransp::vServ}, {"vBCRet", &TretTransp::vBCRet},
                             {"pICMSRet", &TretTransp::pICMSRet}, {"vICMSRet", &TretTransp::vICMSRet}});
        str(r, "CFOP", ret.CFOP);
        integer(r, "cMunFG", ret.cMunFG);
    }
    if (xmlNodePtr v = child(n, "veicTransp")) {
        str(v, "placa", t.veicTransp.placa);
        str(v, "UF", t.veicTransp.UF);
        str(v, "RNTC", t.veicTransp.RNTC);
    }
    // Trailers repeat and become a list, whereas the towing vehicle above is a single object with
    // the same three fields.
    for (xmlNodePtr r : children(n, "reboque")) {
        auto& b = t.reboque.New();
        str(r, "placa", b.placa);
        str(r, "UF", b.UF);
        str(r, "RNTC", b.RNTC);
    }
    str(n, "vagao", t.vagao);
    str(n, "balsa", t.balsa);
    for (xmlNodePtr v : children(n, "vol")) {
        auto& vol = t.vol.New();
        // The quantity may have up to 15 digits, more than an int holds, so it is read as a 64-bit
        // number with that upper limit. An absent qVol leaves the default.
        if (has(v, "qVol"))
            vol.qVol = toInt64(v, "qVol", text(v, "qVol"), 999999999999999);
        str(v, "esp", vol.esp);
        str(v, "marca", vol.marca);
        str(v, "nVol", vol.nVol);
        money(v, "pesoL", vol.pesoL);
        money(v, "pesoB", vol.pesoB);
        // Each lacres element holds one seal, so a volume with three of them gets three entries.
        for (xmlNodePtr l : children(v, "lacres"))
            vol.lacres.New().nLacre = text(l, "nLacre");
    }
}

void readPayment(xmlNodePtr n, TpagCollectionItem& p)
{
    // The converter knows more codes than a payment line may have, so the general read comes first
    // and the narrower test after it. The has in that test spares lines that leave the element
    // out.
    code(n, "indPag", p.indPag, fscConversao::StrToIndPag);
    // A payment line is paid at sight or in instalments; "2" (other) belongs
    // to the older layouts' identification group only.
    if (has(n, "indPag") && (p.indPag == fscConversao::ipOutras || p.indPag == fscConversao::ipNenhum))
        refuse(n, "indPag", "Código desconhecido", text(n, "indPag"));
    // The form of payment is the one element a line cannot do without. The test stands before the
    // conversion so that its absence gets its own message.
    if (!has(n, "tPag"))
        refuse(n, "tPag", "Elemento obrigatório ausente", "");
    code(n, "tPag", p.tPag, fscConversao::StrToTPag);
    str(n, "xPag", p.xPag);
    money(n, "vPag", p.vPag);
    date(n, "dPag", p.dPag);
    str(n, "CNPJPag", p.CNPJPag);
    str(n, "UFPag", p.UFPag);
    // The card data has no object of its own: it goes into the payment line. The CNPJ read here is
    // that of the card group, while CNPJPag above belongs to the line itself.
    if (xmlNodePtr c = child(n, "card")) {
        code(c, "tpIntegra", p.tpIntegra, fscConversao::StrToTpIntegra);
        str(c, "CNPJ", p.CNPJ);
        code(c, "tBand", p.tBand, fscConversao::StrToTBand);
        str(c, "cAut", p.cAut);
        str(c, "CNPJReceb", p.CNPJReceb);
        str(c, "idTermPag", p.idTermPag);
    }
}

} // namespace

// Returns true with NFe replaced, or false with the reason in Erro and NFe untouched. Exceptions
// derived from std::exception do not leave the method, so callers test the result and need no try
// block.
bool TNFeR::LerXml(const std::string& xml)
{
    // Cleared at once, so that a successful call does not leave the message of an earlier failure
    // behind.
    Erro.clear();
    try {
        // Read into a fresh document: a failed read leaves the target as it was.
        TNFe doc;
        // The node pointers used below point into this parsed document, so it must stay alive
        // until the last of them has been read.
        const dfe::XmlDocument parsed = dfe::XmlDocument::Parse(xml);
        xmlNodePtr root = parsed.root();
        // The root may be the note itself or a wrapper that holds it. root is kept apart from nfe
        // because the protocol is looked for under the wrapper further down.
        xmlNodePtr nfe = name(root) == "NFe" ? root : child(root, "NFe");
        xmlNodePtr inf = child(nfe, "infNFe");
        // The one failure that returns directly and not through the catch block; it too leaves NFe
        // alone, since doc is still local.
        if (!inf) {
            Erro = "Elemento infNFe não encontrado";
            return false;
        }
        // the note's key and its layout: an Id without the key's digits or a
        // version that is no number is no note to read
        doc.infNFe.Id = attribute(inf, "Id");
        // One digit is enough to pass, and an empty Id fails because none_of is true for an empty
        // range. The parameter is unsigned char because isdigit is undefined for negative values.
        if (std::none_of(doc.infNFe.Id.begin(), doc.infNFe.Id.end(), [](unsigned char c) { return std::isdigit(c); }))
            throw dfe::EFscDFeException("Não encontrei o atributo: Id");
        const std::string version = attribute(inf, "versao");
        const char* const versionText = version.c_str();
        char* versionEnd = nullptr;
        // Only the end pointer matters here. "4.00" is consumed whole; for "4.00x" the pointer
        // stops at the "x", and for "abc" it stays at the start, so both are refused.
        std::strtod(versionText, &versionEnd);
        if (version.empty() || versionEnd == versionText || *versionEnd != '\0')
            throw dfe::EFscDFeException("Não encontrei o atributo: versao");
        // The version passes through an integer: "3.10" becomes the mantissa 310 and then 310 /
        // 100.0, which is the same double as the literal 3.10. Comparisons with such literals
        // therefore hold.
        doc.infNFe.versao = toDecimal(inf, "@versao", version, 2).rescaled(2).mantissa() / 100.0;

        // Must stay ahead of the items: readImposto gets doc.ide.tpNF and derives the default IPI
        // situation from it.
        if (xmlNodePtr n = child(inf, "ide"))
            readIde(n, doc.ide);
        if (xmlNodePtr n = child(inf, "emit")) {
            auto& e = doc.emit;
            // The issuer can be a person as well, so the number is taken from either element.
            e.CNPJCPF = cnpjOrCpf(n);
            str(n, "xNome", e.xNome);
            str(n, "xFant", e.xFant);
            if (xmlNodePtr a = child(n, "enderEmit"))
                readEndereco(a, e.enderEmit);
            str(n, "IE", e.IE);
            str(n, "IEST", e.IEST);
            str(n, "IM", e.IM);
            str(n, "CNAE", e.CNAE);
            code(n, "CRT", e.CRT, fscConversao::StrToCRT);
        }
        // Filled for notes issued by a tax office. dEmi and dPag are plain members of this group
        // and have nothing to do with the dates of the identification or the payments.
        if (xmlNodePtr n = child(inf, "avulsa")) {
            auto& a = doc.avulsa;
            str(n, "CNPJ", a.CNPJ);
            str(n, "xOrgao", a.xOrgao);
            str(n, "matr", a.matr);
            str(n, "xAgente", a.xAgente);
            str(n, "fone", a.fone);
            str(n, "UF", a.UF);
            str(n, "nDAR", a.nDAR);
            date(n, "dEmi", a.dEmi);
            money(n, "vDAR", a.vDAR);
            str(n, "repEmi", a.repEmi);
            date(n, "dPag", a.dPag);
        }
        if (xmlNodePtr n = child(inf, "dest")) {
            auto& d = doc.dest;
            d.CNPJCPF = cnpjOrCpf(n);
            // A foreign recipient is identified by this element in place of a CNPJ or CPF; it has
            // its own member, so the two kinds cannot be confused.
            str(n, "idEstrangeiro", d.idEstrangeiro);
            str(n, "xNome", d.xNome);
            if (xmlNodePtr a = child(n, "enderDest"))
                readEndereco(a, d.enderDest);
            code(n, "indIEDest", d.indIEDest, fscConversao::StrToIndIEDest);
            str(n, "IE", d.IE);
            str(n, "ISUF", d.ISUF);
            str(n, "IM", d.IM);
            str(n, "email", d.email);
        }
        if (xmlNodePtr n = child(inf, "retirada"))
            readLocal(n, doc.retirada);
        if (xmlNodePtr n = child(inf, "entrega"))
            readLocal(n, doc.entrega);
        // Each autXML names one party allowed to fetch the XML and becomes one entry.
        for (xmlNodePtr n : children(inf, "autXML"))
            doc.autXML.New().CNPJCPF = cnpjOrCpf(n);
        for (xmlNodePtr n : children(inf, "det")) {
            // The attribute must be a number; the item is numbered by its
            // position in the document.
            toInt(n, "@nItem", attribute(n, "nItem"));
            auto& item = doc.det.New();
            // The count is taken after New has added the item, so the first item gets 1. Taking it
            // before would number from 0.
            item.prod.nItem = doc.det.Count();
            if (xmlNodePtr p = child(n, "prod"))
                readProd(p, item.prod);
            if (xmlNodePtr i = child(n, "imposto"))
                readImposto(i, item, doc.ide.tpNF);
            if (xmlNodePtr d = child(n, "impostoDevol")) {
                // pDevol is demanded as soon as the group exists, while the returned IPI amount
                // below is optional.
                required(d, {"pDevol"});
                money(d, "pDevol", item.pDevol);
                if (xmlNodePtr ipi = child(d, "IPI"))
                    money(ipi, "vIPIDevol", item.vIPIDevol);
            }
            str(n, "infAdProd", item.infAdProd);
            if (xmlNodePtr o = child(n, "obsItem")) {
                // Both notes have the same shape, an attribute with the field's name and a child
                // with its text, so one loop serves them through pointers. The two members must
                // share one type for this list to compile.
                for (auto [tag, field] : {std::pair{"obsCont", &item.obsItem.obsCont},
                                          std::pair{"obsFisco", &item.obsItem.obsFisco}})
                    if (xmlNodePtr c = child(o, tag)) {
                        field->xCampo = attribute(c, "xCampo");
                        str(c, "xTexto", field->xTexto);
                    }
            }
            money(n, "vItem", item.vItem);
            if (xmlNodePtr r = child(n, "DFeReferenciado")) {
                str(r, "chaveAcesso", item.DFeReferenciado.chaveAcesso);
                integer(r, "nItem", item.DFeReferenciado.nItem);
                // The referenced item lies between 1 and 990; 0 and 991 are refused. Without the
                // element the test is skipped, so a reference to a whole document passes.
                if (has(r, "nItem") && (item.DFeReferenciado.nItem < 1 || item.DFeReferenciado.nItem > 990))
                    refuse(r, "nItem", "Número fora do limite", text(r, "nItem"));
            }
        }
        if (xmlNodePtr n = child(inf, "total"))
            readTotal(n, doc.total);
        if (xmlNodePtr n = child(inf, "transp"))
            readTransp(n, doc.transp);
        if (xmlNodePtr n = child(inf, "cobr")) {
            // Invoice and instalments are independent: a cobr group may have the one without the
            // other, and the instalments are not compared with vLiq.
            if (xmlNodePtr f = child(n, "fat")) {
                str(f, "nFat", doc.cobr.fat.nFat);
                money(f, "vOrig", doc.cobr.fat.vOrig);
                money(f, "vDesc", doc.cobr.fat.vDesc);
                money(f, "vLiq", doc.cobr.fat.vLiq);
            }
            for (xmlNodePtr d : children(n, "dup")) {
                auto& dup = doc.cobr.dup.New();
                str(d, "nDup", dup.nDup);
                date(d, "dVenc", dup.dVenc);
                money(d, "vDup", dup.vDup);
            }
        }
        for (xmlNodePtr n : children(inf, "pag")) {
            const auto details = children(n, "detPag");
            // Two layouts are read. In the older one each pag is itself a payment, so two pag
            // elements give two lines; in the newer one a pag holds detPag lines. tPag directly
            // under pag marks the older form.
            if (details.empty() && has(n, "tPag")) {
                readPayment(n, doc.pag.New());
            } else {
                for (xmlNodePtr d : details)
                    readPayment(d, doc.pag.New());
                // The change belongs to the whole pag and not to a line. A pag with neither detPag
                // nor tPag also comes here and adds no line.
                money(n, "vTroco", doc.pag.vTroco);
            }
        }
        if (xmlNodePtr n = child(inf, "infIntermed")) {
            str(n, "CNPJ", doc.infIntermed.CNPJ);
            str(n, "idCadIntTran", doc.infIntermed.idCadIntTran);
        }
        if (xmlNodePtr n = child(inf, "infAdic")) {
            auto& a = doc.infAdic;
            // Marks that the group was in the document, which its texts and lists could not show
            // when they are all empty.
            a.Informado = true;
            str(n, "infAdFisco", a.infAdFisco);
            str(n, "infCpl", a.infCpl);
            for (xmlNodePtr o : children(n, "obsCont")) {
                auto& c = a.obsCont.New();
                // The field's name is an attribute and the text a child element, hence the two
                // different reads.
                c.xCampo = attribute(o, "xCampo");
                str(o, "xTexto", c.xTexto);
            }
            for (xmlNodePtr o : children(n, "obsFisco")) {
                auto& c = a.obsFisco.New();
                c.xCampo = attribute(o, "xCampo");
                str(o, "xTexto", c.xTexto);
            }
            for (xmlNodePtr p : children(n, "procRef")) {
                auto& r = a.procRef.New();
                str(p, "nProc", r.nProc);
                code(p, "indProc", r.indProc, fscConversao::StrToIndProc);
                // The referenced process may lack tpAto, and the value for "none" is handed to
                // givenCode beside the converter.
                givenCode(p, "tpAto", r.tpAto, fscConversaoNFe::StrToTpAto, fscConversaoNFe::tpaNenhum);
            }
        }
        if (xmlNodePtr n = child(inf, "exporta")) {
            auto& e = doc.exporta;
            str(n, "UFSaidaPais", e.UFSaidaPais);
            str(n, "xLocExporta", e.xLocExporta);
            str(n, "xLocDespacho", e.xLocDespacho);
            str(n, "UFEmbarq", e.UFEmbarq);
            str(n, "xLocEmbarq", e.xLocEmbarq);
        }
        if (xmlNodePtr n = child(inf, "compra")) {
            str(n, "xNEmp", doc.compra.xNEmp);
            str(n, "xPed", doc.compra.xPed);
            str(n, "xCont", doc.compra.xCont);
        }
        if (xmlNodePtr n = child(inf, "cana")) {
            auto& c = doc.cana;
            str(n, "safra", c.safra);
            str(n, "ref", c.ref);
            for (xmlNodePtr f : children(n, "forDia")) {
                auto& d = c.forDia.New();
                // The day is an attribute of forDia, so it is converted from the attribute's text;
                // "@dia" is the name shown for it in a refusal, in the style of "@nItem" above.
                d.dia = toInt(f, "@dia", attribute(f, "dia"));
                decimal(f, "qtde", d.qtde);
            }
            // Quantities of cane go through decimal like the daily ones, and the values in money
            // further down through money. The three totals are taken as written, not summed from
            // the days.
            decimal(n, "qTotMes", c.qTotMes);
            decimal(n, "qTotAnt", c.qTotAnt);
            decimal(n, "qTotGer", c.qTotGer);
            for (xmlNodePtr d : children(n, "deduc")) {
                auto& dd = c.deduc.New();
                str(d, "xDed", dd.xDed);
                money(d, "vDed", dd.vDed);
            }
            money(n, "vFor", c.vFor);
            money(n, "vTotDed", c.vTotDed);
            money(n, "vLiqFor", c.vLiqFor);
        }
        if (xmlNodePtr n = child(inf, "infRespTec")) {
            auto& r = doc.infRespTec;
            str(n, "CNPJ", r.CNPJ);
            str(n, "xContato", r.xContato);
            str(n, "email", r.email);
            str(n, "fone", r.fone);
            // The identifier is stored as a number, so "01" and "1" cannot be told apart
            // afterwards; the hash beside it stays text.
            integer(n, "idCSRT", r.idCSRT);
            str(n, "hashCSRT", r.hashCSRT);
        }
        if (xmlNodePtr n = child(inf, "infSolicNFF"))
            str(n, "xSolic", doc.infSolicNFF.xSolic);
        if (xmlNodePtr n = child(inf, "agropecuario")) {
            auto& a = doc.agropecuario;
            for (xmlNodePtr d : children(n, "defensivo")) {
                // Checked before New, so an incomplete entry is turned down before it is added to
                // the list.
                required(d, {"nReceituario", "CPFRespTec"});
                auto& item = a.defensivo.New();
                str(d, "nReceituario", item.nReceituario);
                str(d, "CPFRespTec", item.CPFRespTec);
            }
            if (xmlNodePtr g = child(n, "guiaTransito")) {
                required(g, {"UFGuia", "nGuia"});
                // Follows the same calls as gCompraGov in readIde: required for the plain fields,
                // givenCode with its last argument set for the code.
                givenCode(g, "tpGuia", a.guiaTransito.tpGuia, fscConversaoNFe::StrToTpGuia,
                          fscConversaoNFe::tgNenhum, true);
                str(g, "UFGuia", a.guiaTransito.UFGuia);
                str(g, "serieGuia", a.guiaTransito.serieGuia);
                str(g, "nGuia", a.guiaTransito.nGuia);
            }
        }
        // The supplement is a sibling of infNFe, so it is looked for in nfe, not in inf. The
        // signature follows the same rule.
        if (xmlNodePtr n = child(nfe, "infNFeSupl")) {
            str(n, "qrCode", doc.infNFeSupl.qrCode);
            str(n, "urlChave", doc.infNFeSupl.urlChave);
        }
        if (xmlNodePtr s = child(nfe, "Signature")) {
            if (xmlNodePtr si = child(s, "SignedInfo"))
                if (xmlNodePtr ref = child(si, "Reference")) {
                    // The reference's URI is an attribute, while the digest is a child of the same
                    // node. Both stay empty when SignedInfo or Reference is missing, without an
                    // error.
                    doc.signature.URI = attribute(ref, "URI");
                    str(ref, "DigestValue", doc.signature.DigestValue);
                }
            str(s, "SignatureValue", doc.signature.SignatureValue);
            if (xmlNodePtr ki = child(s, "KeyInfo"))
                if (xmlNodePtr xd = child(ki, "X509Data"))
                    str(xd, "X509Certificate", doc.signature.X509Certificate);
        }
        // The protocol stands beside the note under the wrapper. When the root is the bare note,
        // nothing is found there and procNFe keeps its defaults.
        if (xmlNodePtr prot = child(root, "protNFe")) {
            auto& p = doc.procNFe;
            p.Versao = attribute(prot, "versao");
            if (xmlNodePtr ip = child(prot, "infProt")) {
                code(ip, "tpAmb", p.tpAmb, fscConversao::StrToTpAmb);
                str(ip, "verAplic", p.verAplic);
                str(ip, "chNFe", p.chNFe);
                date(ip, "dhRecbto", p.dhRecbto);
                str(ip, "nProt", p.nProt);
                str(ip, "digVal", p.digVal);
                integer(ip, "cStat", p.cStat);
                str(ip, "xMotivo", p.xMotivo);
                integer(ip, "cMsg", p.cMsg);
                str(ip, "xMsg", p.xMsg);
                // The protocol's own Id, an attribute of infProt; the note's key is the chNFe
                // element read above.
                p.IdProt = attribute(ip, "Id");
            }
        }
        // The single place where the target changes. It has to stay the last step before the
        // return, as a throw after it would report a failure on a document already replaced.
        NFe = std::move(doc);
        return true;
    } catch (const std::exception& e) {
        // Refusals, missing required elements and parse errors meet here and differ by their
        // message alone. doc is destroyed on the way, along with what had been read into it.
        Erro = e.what();
        return false;
    }
}

} // namespace fscNFeR

/*
 * Turns a filled fscNFe document into the XML text of an NF-e or NFC-e, and into the TXT layout
 * when that option is on. GerarXml clears the alerts and runs GerarXmlDocumento, which settles the
 * version and the access key and then calls the Gerar methods in the order their elements take in
 * the XML. Those methods read NFe, branch on the layout version, and send their fields through the
 * text, number, dec2, dec4 and rate helpers to the shared writer Gerador. Bad content does not
 * stop the writing: it is recorded as an alert, and a single alert makes GerarXml return false. A
 * run can also change the document, since a missing key, an empty IPI cEnq and the signature
 * settings are filled in on the way.
 */
#include "dfe/xml/fscNFeW.h"

#include "dfe/xml/FscDFeUtil.h"
#include "dfe/xml/fscAuxiliar.h"
#include "dfe/xml/fscLayoutTXT.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace fscNFeW {

using namespace fscNFe;
using namespace fscGerador;
using namespace fscAuxiliar;
using fscDFe::NAMESPACE_NFE;

namespace {

// The limit itself is appended by the caller, as in kMaxMsg + "10". The groups past the limit are
// still written; the alert is what makes the result false.
const std::string kMaxMsg = "Número de ocorrências maior que o máximo permitido - Máximo ";

// Strictly above zero, so zero and negative amounts both count as not given wherever a group is
// opened by its values.
bool pos(Money m) { return m.isPositive(); }

// Characters, not bytes, of a UTF-8 text.
size_t characters(const std::string& text)
{
    // Continuation bytes of UTF-8 have the form 10xxxxxx, so masking with 0xC0 gives 0x80 for
    // them; counting the other bytes counts the characters. "ção" has five bytes, two of them
    // continuations, and counts as 3. The cast to unsigned char keeps a negative char from being
    // widened with its sign before the mask.
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The tags of the Simples Nacional ICMS groups, "<ICMSSNnnn>" and
// "</ICMSSNnnn>" of each situation, made once: every item of the regime
// writes one of them.
struct SnGroupTags {
    // Both tags are kept together so that GerarICMSSN opens and closes an item with the same entry
    // and cannot mix the names of two situations.
    GroupTagBlock start, end;
};
// Copies a tag into the fixed buffer of a GroupTagBlock, with its length beside it; no terminating
// zero is added, so readers must go by size.
GroupTagBlock groupTagBlock(const std::string& tag)
{
    GroupTagBlock b;
    // The length is capped at the buffer before the copy, so a longer name would be cut short
    // rather than written past the end.
    b.size = std::min(tag.size(), sizeof b.text);   // "</ICMSSNnnn>": twelve
    std::memcpy(b.text, tag.data(), b.size);
    return b;
}
// Gives the ready-made tags of one situation by using the enum value as index. This relies on the
// enum running without gaps from 0 to csosn900 and on csosn900 being its last value: a situation
// added after it would fall outside the table and get the entry of index 0.
const SnGroupTags& snGroupTags(fscConversao::TfscCSOSNIcms c)
{
    // A function-level static is built on the first call and once only, also when several threads
    // arrive together, and is just read afterwards.
    static const std::array<SnGroupTags, fscConversao::csosn900 + 1> tags = [] {
        std::array<SnGroupTags, fscConversao::csosn900 + 1> t;
        for (size_t i = 0; i < t.size(); ++i) {
            const std::string name = "ICMSSN" + fscConversao::CSOSNIcmsToGrupo(fscConversao::TfscCSOSNIcms(i));
            t[i] = {groupTagBlock("<" + name + ">"), groupTagBlock("</" + name + ">")};
        }
        return t;
    }();
    // The cast to size_t turns a negative value into a very large one, so the single comparison
    // covers both ends of the range.
    return tags[size_t(c) < tags.size() ? size_t(c) : 0];   // a value outside the list has no group number, as csosnVazio
}

// The sets of CST 60 and CSOSN 500: those a read document gives, else those
// whose values are above zero (the ST retained earlier always on an NF-e to
// a taxpayer).
bool retainedGiven(const TICMS& i, const TNFe& nfe)
{
    // An explicit value in stRet60 wins, false included, so a document that was read and had no
    // such set does not gain one when it is written again. Only without it do the rules on the
    // right decide: a model 55 note whose recipient is not a final consumer gets the set even when
    // all its values are zero, while a model 65 note needs at least one value above zero.
    return i.stRet60.value_or((nfe.ide.indFinal != fscConversao::cfConsumidorFinal && nfe.ide.mod == 55)
                              || pos(i.vBCSTRet) || pos(i.pST) || pos(i.vICMSSubstituto) || pos(i.vICMSSTRet));
}
bool fcpRetainedGiven(const TICMS& i)
{
    // The same pattern as retainedGiven, but without a rule on the kind of note: lacking an
    // explicit answer, only values above zero open the set.
    return i.fcpRet60.value_or(pos(i.vBCFCPSTRet) || pos(i.pFCPSTRet) || pos(i.vFCPSTRet));
}
bool effectiveGiven(const TICMS& i)
{
    // A read document's own answer comes first here too, so a set of effective values that was all
    // zeros survives reading and writing again.
    return i.efet60.value_or(pos(i.pRedBCEfet) || pos(i.vBCEfet) || pos(i.pICMSEfet) || pos(i.vICMSEfet));
}

std::string ieDigitsOrIsento(const std::string& ie)
{
    // Blanks around the word are ignored, but its case counts. Anything else is reduced to its
    // digits, so "12.345-6" gives "123456". Letters drop out silently here, which is why the
    // callers also run ieMarks on the original text.
    return TrimmedView(ie) == "ISENTO" ? std::string("ISENTO") : OnlyDigits(ie);
}

} // namespace

TNFeW::TNFeW(TNFe& document) : NFe(document)
{
    Gerador.PathIgnoreList = "|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|";
}

// None of the layout's amounts, quantities and rates has a sign: a negative
// value is written as it is and recorded as an alert. Every number goes
// through here, whatever its decimals.
void TNFeW::number(TXmlFieldType type, std::string_view id, std::string_view tag, int minSize, int maxSize,
                   int occ, const FieldValue& value, std::string_view desc)
{
    // The sign has to be tested on the form the value is held in, so integers and decimals are
    // asked separately. A value that cannot be read as its kind gives false and is not taken as
    // negative; it goes on to WriteField as it is.
    dfe::Decimal d;
    long long i = 0;
    const bool negative = value.kind() == FieldValue::Kind::Integer ? value.asInteger(i) && i < 0
                                                                     : value.asDecimal(d) && d.isNegative();
    // The value is still written after this, so the XML shows what the document held, while the
    // alert makes the whole run return false.
    if (negative)
        Gerador.AddAlert(id, tag, "Valor negativo não permitido", desc);
    Gerador.WriteField(type, id, tag, minSize, maxSize, occ, value, desc);
}

namespace {

// Together with the FieldTagText overload below, this lets the decimalField template name the tag
// in an alert whichever of the two forms the caller passed.
std::string_view tagName(std::string_view tag)
{
    return tag;
}

std::string_view tagName(const FieldTagText& tag)
{
    return tag.name();
}

} // namespace

// A decimal or an amount, the same as above, written without the generic
// value around it.
template <typename Tag>
inline void TNFeW::decimalField(TXmlFieldType type, std::string_view id, const Tag& tag, int minSize, int maxSize,
                                int occ, const dfe::Decimal& value, std::string_view desc)
{
    // The alert comes before the field and does not replace it. The amount and rate overloads all
    // end in this function or in the FieldRule overload below, which makes the same test.
    if (value.isNegative())
        Gerador.AddAlert(id, tagName(tag), "Valor negativo não permitido", desc);
    Gerador.WriteDecimalField(type, id, tag, minSize, maxSize, occ, value, desc);
}

// For fields whose identifier, tag, sizes and description are bundled in one FieldRule. It repeats
// the sign test of decimalField, because it calls the writer directly and does not pass through
// that template.
inline void TNFeW::number(TXmlFieldType type, const FieldRule& field, const dfe::Decimal& value)
{
    if (value.isNegative())
        Gerador.AddAlert(field.identifier, field.tag.name(), "Valor negativo não permitido", field.description);
    Gerador.WriteDecimalField(type, field, value);
}

inline void TNFeW::number(TXmlFieldType type, const FieldRule& field, Money value)
{
    // Money keeps its amount as an integer with four implied decimals, so a raw value of 15000
    // means 1.5000. The scale of 4 must match that everywhere a Money becomes a Decimal; another
    // scale would shift the point of every amount written.
    number(type, field, dfe::Decimal(value.raw(), 4));
}

// Fixes the two-decimal type that the layout uses for most amounts, while the sign test still
// happens in number.
inline void TNFeW::dec2(const FieldRule& field, Money value)
{
    number(xfDecimal2, field, value);
}

inline void TNFeW::text(const FieldRule& field, const std::string& value)
{
    Gerador.WriteTextField(field, value);
}

template <typename Tag>
inline void TNFeW::rateField(std::string_view id, const Tag& tag, int occ, Money value, std::string_view desc)
{
    // From 3.10 a rate has four decimals in up to seven characters, before that two decimals in up
    // to five: 12.5 is written 12.5000 or 12.50. The choice rests on m_ver310, so it is valid only
    // after GerarXmlDocumento has set that flag.
    if (m_ver310)
        decimalField(xfDecimal4, id, tag, 1, 7, occ, dfe::Decimal(value.raw(), 4), desc);
    else
        decimalField(xfDecimal2, id, tag, 1, 5, occ, dfe::Decimal(value.raw(), 4), desc);
}

// This and the three overloads after it only bring plain tags and prepared tags, decimals and
// amounts, to the one template decimalField, so that the sign rule has a single place for all of
// them.
inline void TNFeW::number(TXmlFieldType type, std::string_view id, std::string_view tag, int minSize, int maxSize, int occ,
                   const dfe::Decimal& value, std::string_view desc)
{
    decimalField(type, id, tag, minSize, maxSize, occ, value, desc);
}

inline void TNFeW::number(TXmlFieldType type, std::string_view id, const FieldTagText& tag, int minSize, int maxSize,
                          int occ, const dfe::Decimal& value, std::string_view desc)
{
    decimalField(type, id, tag, minSize, maxSize, occ, value, desc);
}

inline void TNFeW::number(TXmlFieldType type, std::string_view id, std::string_view tag, int minSize, int maxSize, int occ,
                   Money value, std::string_view desc)
{
    decimalField(type, id, tag, minSize, maxSize, occ, dfe::Decimal(value.raw(), 4), desc);
}

inline void TNFeW::number(TXmlFieldType type, std::string_view id, const FieldTagText& tag, int minSize, int maxSize,
                          int occ, Money value, std::string_view desc)
{
    decimalField(type, id, tag, minSize, maxSize, occ, dfe::Decimal(value.raw(), 4), desc);
}

void TNFeW::rate(std::string_view id, std::string_view tag, int occ, Money value, std::string_view desc)
{
    rateField(id, tag, occ, value, desc);
}

void TNFeW::rate(std::string_view id, const FieldTagText& tag, int occ, Money value, std::string_view desc)
{
    rateField(id, tag, occ, value, desc);
}

inline void TNFeW::dec2(std::string_view id, std::string_view tag, int occ, Money value, std::string_view desc,
                 int minSize, int maxSize)
{
    number(xfDecimal2, id, tag, minSize, maxSize, occ, value, desc);
}

inline void TNFeW::dec2(std::string_view id, const FieldTagText& tag, int occ, Money value, std::string_view desc,
                        int minSize, int maxSize)
{
    number(xfDecimal2, id, tag, minSize, maxSize, occ, value, desc);
}

inline void TNFeW::text(std::string_view id, std::string_view tag, int minSize, int maxSize, int occ,
                 const std::string& value, std::string_view desc)
{
    Gerador.WriteTextField(id, tag, minSize, maxSize, occ, value, desc);
}

inline void TNFeW::text(std::string_view id, const FieldTagText& tag, int minSize, int maxSize, int occ,
                        const std::string& value, std::string_view desc)
{
    Gerador.WriteTextField(id, tag, minSize, maxSize, occ, value, desc);
}

// Adds the alert without looking at a count: the comparison with the limit has to be made before
// it is called.
void TNFeW::limitAlertRaised(int max, std::string_view id, std::string_view tag, std::string_view desc)
{
    Gerador.AddAlert(id, tag, kMaxMsg + std::to_string(max), desc);
}

// Gives the code, name and state to write for an address, leaving the document untouched. Callers
// must take all three from the returned value and not from the address, or the code and the name
// could come to belong to different places.
TNFeW::Municipio TNFeW::NormalizeMunicipality(int cMun, const std::string& xMun, const std::string& uf,
                                              int cPais) const
{
    Municipio m{cMun, xMun, uf};
    // 1058 is Brazil in the country table. With any other code, zero included, the three fields
    // are replaced by the fixed values for abroad, whatever the address held.
    if (cPais != 1058) {
        m = Municipio{CMUN_EXTERIOR, XMUN_EXTERIOR, UF_EXTERIOR};
    }
    // Runs after the replacement for abroad, and both branches test for those fixed values so that
    // a foreign address is not looked up. At most one gap is filled: a missing code from name and
    // state, or else a missing name from code and state. With both present nothing is looked up,
    // and they are not compared with each other.
    if (Opcoes.NormatizarMunicipios) {
        if (m.cMun == 0 && m.xMun != XMUN_EXTERIOR)
            m.cMun = FscDFeUtil::GetMunicipalityCode(m.xMun, m.UF, Opcoes.PathArquivoMunicipios);
        else if (m.xMun.empty() && m.cMun != CMUN_EXTERIOR)
            m.xMun = FscDFeUtil::GetMunicipalityName(m.UF, m.cMun, Opcoes.PathArquivoMunicipios);
    }
    return m;
}

bool TNFeW::GerarXml()
{
    // The list belongs to the writer and outlives a run. Without clearing it, an alert of an
    // earlier run would make this one return false as well.
    Gerador.ListaDeAlertas.clear();
    try {
        // True means the text was written to its end and no alert was raised. With false because
        // of alerts the full XML is still in Gerador, but after an overflow it stops wherever the
        // exception left it.
        return GerarXmlDocumento();
    } catch (const std::overflow_error& e) {
        // A value or a sum beyond the range of its type: an alert, and the
        // document is not complete.
        Gerador.AddAlert("", "", std::string("Valor fora do limite: ") + e.what(), "");
        // Only overflow_error is turned into an alert. Other exceptions, such as one for lack of
        // memory, pass on to the caller.
        return false;
    }
}

bool TNFeW::GerarXmlDocumento()
{
    // Version, flag and text are set before anything is written, because the groups below choose
    // their fields, sizes and order by them. They are read anew at each run, so the same writer
    // can produce the document again after its version has changed.
    m_versao = NFe.infNFe.GetVersao();
    m_ver310 = ge(3.10);
    // versao="4.00": its number, and the attribute as the groups write it
    const std::string versao = NFe.infNFe.GetVersaoStr();
    // The text versao=" takes eight characters, so the four from index 8 are the number itself. A
    // version text of another shape would break this cut.
    m_versaoStr = versao.substr(8, 4);

    // Access key and identifier. A document that has a key (one read from a
    // file, an authorised one) keeps it; a key that does not match the
    // fields is an alert. A new document gets its key, written back into it.
    std::string party = NFe.emit.CNPJCPF;
    // In a note issued by the tax office itself, the CNPJ of the avulsa group takes the emitter's
    // place in the key. GerarAvulsa uses the same blank test to decide whether the group is
    // written, so key and group agree.
    if (!TrimmedView(NFe.avulsa.CNPJ).empty())
        party = NFe.avulsa.CNPJ;
    const std::string tpEmisCode = fscConversao::TpEmisToStr(NFe.ide.tpEmis);
    // An emission type without a code gives an empty text, on which std::stoi would throw
    // invalid_argument; GerarXml does not catch that, so the case becomes 0 here.
    const int tpEmis = tpEmisCode.empty() ? 0 : std::stoi(tpEmisCode);
    // A reference, not a copy: once the new key is stored in the document below, id shows it too.
    // The canonical text further down relies on this to carry the Id of a note that had none when
    // it came in.
    const std::string& id = NFe.infNFe.Id;
    if (id.empty()) {
        int numericCode = NFe.ide.cNF;
        // the key holds eight digits of it: a longer code would lose its first
        if (numericCode > 99999999 || numericCode < -1)
            Gerador.AddAlert("B03", "cNF", "Conteúdo inválido [" + std::to_string(numericCode) + "]",
                             "Número da Nota Fiscal Eletrônica");
        m_chave = FscDFeUtil::GenerateAccessKey(NFe.ide.cUF, party, NFe.ide.serie, NFe.ide.dEmi, NFe.ide.nNF,
                                                tpEmis, numericCode, NFe.ide.mod);
        // From here on the document has an Id, so a second GerarXml takes the other branch: it
        // keeps this key and checks it instead of drawing up a new one. Check digit and numeric
        // code are taken back out of the finished key so that the fields and the key agree.
        NFe.infNFe.Id = "NFe" + m_chave;
        NFe.ide.cDV = GetCheckDigitFromKey(m_chave);
        NFe.ide.cNF = GetNumericCodeFromKey(m_chave);
    } else {
        // Drops the three-letter prefix. An Id of three characters or fewer gives an empty key,
        // and the length test that follows then reports it.
        m_chave = id.size() > 3 ? id.substr(3) : std::string();
        // A valid Id has 47 characters: "NFe" and the 44 digits of the key. Comparing the key with
        // its own digits finds any letter or mark in it. The comparison with the fields is left to
        // the other branch, since a malformed key could not match.
        if (id.size() != 47 || id.compare(0, 3, "NFe") != 0 || OnlyDigits(m_chave) != m_chave) {
            Gerador.AddAlert("A03", "Id", "Conteúdo inválido [" + id + "]", "Identificador da TAG a ser assinada");
        } else {
            // Rebuilds the key from the fields to see whether somebody changed the document after
            // its key was made. A code of zero or below cannot give the original key, so the
            // rebuilt text stays empty; it then differs from the 44 digits and the alert says that
            // cNF is missing.
            int numericCode = NFe.ide.cNF < 0 ? 0 : NFe.ide.cNF;
            const std::string fromFields = numericCode == 0 ? std::string()
                : FscDFeUtil::GenerateAccessKey(NFe.ide.cUF, party, NFe.ide.serie, NFe.ide.dEmi, NFe.ide.nNF,
                                                tpEmis, numericCode, NFe.ide.mod);
            // The check digit is compared on its own because the rebuilt key is not made from
            // ide.cDV: a wrong cDV would otherwise go unseen while both keys match.
            if (fromFields != m_chave || NFe.ide.cDV != GetCheckDigitFromKey(m_chave))
                Gerador.AddAlert("A03", "Id",
                                 "Chave de acesso não confere com os campos do documento ["
                                     + (fromFields.empty() ? std::string("cNF não informado") : fromFields) + "]",
                                 "Identificador da TAG a ser assinada");
        }
        // Applies to a new key as well as to a given one: a protocol left in the document from
        // another note is noticed here. An empty chNFe is not compared.
        if (!NFe.procNFe.chNFe.empty() && NFe.procNFe.chNFe != m_chave)
            Gerador.AddAlert("PR08", "chNFe", "Chave de acesso do protocolo difere da chave do documento ["
                                                  + NFe.procNFe.chNFe + "]",
                             "Chave de Acesso da NF-e");
    }

    // Emptied at every run, because code further down takes a non-empty layout to mean that the
    // TXT is wanted. Lines left from an earlier run would switch it on against the option.
    Gerador.LayoutArquivoTXT.clear();
    if (Opcoes.GerarTXTSimultaneamente)
        Gerador.LayoutArquivoTXT = LayoutTXTLines(m_versaoStr);
    Gerador.ClearXml();
    Gerador.ArquivoFormatoTXT.clear();
    // about 700 characters an item, 2,500 the rest: written without growing
    Gerador.ReserveXml(3072 + 1024 * size_t(NFe.det.Count()));

    // the namespace and the root's tag, the same for every note: made once
    static const std::string ns = "xmlns=\"" + std::string(NAMESPACE_NFE) + "\"";
    static const std::string root = "NFe " + ns;
    // Decided once and used for both the opening and the closing of nfeProc. A protocol counts as
    // present by its number alone.
    const bool withProt = !NFe.procNFe.nProt.empty();
    if (withProt)
        Gerador.WriteGroup("nfeProc " + versao + " " + ns);
    Gerador.WriteGroup(root);
    Gerador.WriteGroup("infNFe " + versao + " Id=\"" + EscapeXml(NFe.infNFe.Id) + "\"");
    // Must be read right after the start tag of infNFe, as the canonical text is made from
    // everything after this point behind a start tag of its own.
    const size_t bodyAt = Gerador.XmlSize();
    Gerador.BeginCanonical();
    CanonicalInfNFe.Clear();

    // The order of these calls is the order of the elements in the XML, which the schema fixes.
    // Each method decides by itself whether its group has anything to show, so several of them may
    // write nothing.
    GerarIde();
    GerarEmit();
    GerarAvulsa();
    // Model 55 and any other model but 65 have a recipient group in every note. An NFC-e gets one
    // only if the buyer is identified by document, by foreign identification or by an address
    // abroad; an anonymous sale has none.
    if (!NFe.dest.CNPJCPF.empty() || !NFe.dest.idEstrangeiro.empty() || NFe.dest.enderDest.UF == "EX"
        || NFe.ide.mod != 65)
        GerarDest();
    GerarRetirada();
    GerarEntrega();
    GerarAutXML();
    GerarDet();
    GerarTotal();
    GerarTransp();
    GerarCobr();
    // Payments came with layout 3 for models other than 55 and with layout 4 for all of them. At
    // 3.10 an NFC-e has the group and an NF-e does not.
    if ((ge(3) && NFe.ide.mod != 55) || ge(4))
        GerarPag();
    if (ge(4))
        GerarInfIntermed();
    GerarInfAdic();
    GerarExporta();
    GerarCompra();
    GerarCana();
    if (ge(4)) {
        GerarInfRespTec();
        GerarInfSolicNFF();
        GerarAgropecuario();
    }
    // Written before the canonical text is taken, because the canonical form of the element
    // includes its own end tag.
    Gerador.WriteGroup<"/infNFe">();
    // Its canonical start tag: the namespace in scope, then the attributes
    // in the order of their names (an Id of letters and digits, as the key
    // makes it, reads the same there).
    const auto lettersAndDigits = [](const std::string& t) {
        // With letters and digits alone the value needs no escaping, so it can be put into the
        // canonical tag as it stands. An empty text fails the test.
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
    };
    // If any condition fails, CanonicalInfNFe stays cleared from above: no text is better here
    // than one that differs from the canonical form of what was written.
    if (Gerador.WrittenCanonical() && lettersAndDigits(id) && versao.find('&') == std::string::npos) {
        // A view into the writer's buffer, with no copy made. It is used up before anything more
        // is written, since further writing could move the buffer and leave the view pointing at
        // freed memory.
        const std::string_view body = Gerador.XmlView().substr(bodyAt);
        std::string canonical = dfe::TakeSpareText(body.size() + 128);
        // The extra 128 characters are for the start tag: namespace, Id and version. With them the
        // appends below do not have to enlarge the text.
        canonical.reserve(body.size() + 128);
        // Here Id comes before versao, the reverse of the tag written above, because canonical XML
        // puts the namespace first and then sorts the attributes by name, and a capital letter
        // sorts before a small one. A digest made from the order written above would not match.
        canonical += "<infNFe ";
        canonical += ns;
        canonical += " Id=\"";
        canonical += id;
        canonical += "\" ";
        canonical += versao;
        canonical += '>';
        canonical += body;
        // written in canonical form, nothing went in as given: every tag is
        // one of the groups and fields above, and the values are escaped
        CanonicalInfNFe.Assign(std::move(canonical), true);
    }

    // Written after infNFe is closed, so the QR-code group is outside the signed element and not
    // part of its canonical text.
    if (!NFe.infNFeSupl.qrCode.empty())
        GerarInfNFeSupl();

    const auto& sig = NFe.signature;
    bool writeSignature = false;
    // The two conditional settings are not opposites. One asks for digest, signature value and
    // certificate all present, the other for all three absent, so a signature with only some of
    // them is written by neither.
    switch (Opcoes.GerarTagAssinatura) {
    case fscConversao::taNunca: writeSignature = false; break;
    case fscConversao::taSempre: writeSignature = true; break;
    case fscConversao::taSomenteSeAssinada:
        writeSignature = !sig.DigestValue.empty() && !sig.SignatureValue.empty() && !sig.X509Certificate.empty();
        break;
    case fscConversao::taSomenteParaNaoAssinada:
        writeSignature = sig.DigestValue.empty() && sig.SignatureValue.empty() && sig.X509Certificate.empty();
        break;
    }
    // The signature has its own generator. It is set up before it runs: the same indentation as
    // this one, nesting from zero, and its alert list emptied so that nothing of an earlier run
    // stays in it.
    if (writeSignature) {
        // The reference has to equal the Id attribute of infNFe with a # in front. Taking the
        // digits of the Id and putting the prefix back gives that for a well-formed key.
        NFe.signature.URI = "#NFe" + OnlyDigits(NFe.infNFe.Id);
        NFe.signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
        NFe.signature.Gerador.Opcoes.NestingLevel = 0;
        NFe.signature.Gerador.ListaDeAlertas.clear();
        NFe.signature.GerarXml();
        Gerador.WriteText(NFe.signature.Gerador.ArquivoFormatoXML());
    }
    Gerador.WriteGroup<"/NFe">();
    if (withProt) {
        // The protocol comes as one finished text, already escaped by ProtocolText, and must
        // follow the end of NFe inside nfeProc.
        Gerador.WriteText(ProtocolText());
        Gerador.WriteGroup<"/nfeProc">();
    }
    Gerador.FinishTXT(NFe.infNFe.Id);
    // Covers every alert raised since GerarXml began, including those about the key, before the
    // first tag was written.
    return Gerador.ListaDeAlertas.empty();
}

// The offset depends on the state as well as on the moment, since Brazil spans several time zones.
// The state comes from ide.cUF and, if that code is unknown, from the emitter's address.
std::string TNFeW::UTCOffset(const DateTime& dt) const
{
    std::string uf = GetUFFromCode(NFe.ide.cUF);
    if (uf.empty())
        uf = NFe.emit.enderEmit.UF;
    return DocumentUTCOffset(dt, uf);
}

std::string TNFeW::ProtocolText() const
{
    const auto& p = NFe.procNFe;
    // The protocol values come unescaped from the reply reader; they are
    // escaped here so that none can break the document.
    auto el = [](const std::string& name, const std::string& value) {
        return "<" + name + ">" + EscapeXml(value) + "</" + name + ">";
    };
    // The receipt time gets its offset only from 3.10 on; older protocols have the plain date and
    // time.
    std::string dh = FormatDateTimeXml(p.dhRecbto);
    if (m_ver310)
        dh += UTCOffset(p.dhRecbto);
    // The attribute is left out whole when there is no identifier, rather than being written
    // empty.
    const std::string protId = p.IdProt.empty() ? std::string() : " Id=\"" + EscapeXml(p.IdProt) + "\"";
    std::string t = "<protNFe " + NFe.infNFe.GetVersaoStr() + "><infProt" + protId + ">" + el("tpAmb", fscConversao::TpAmbToStr(p.tpAmb))
        + el("verAplic", p.verAplic) + el("chNFe", p.chNFe) + el("dhRecbto", dh) + el("nProt", p.nProt)
        + el("digVal", p.digVal) + el("cStat", std::to_string(p.cStat)) + el("xMotivo", p.xMotivo);
    // Code and message go as a pair: if either is given both are written, so a message without a
    // code appears with cMsg 0.
    if (p.cMsg > 0 || !p.xMsg.empty())
        t += el("cMsg", std::to_string(p.cMsg)) + el("xMsg", p.xMsg);
    return t + "</infProt></protNFe>";
}

// ---- ide ------------------------------------------------------------------------------------

void TNFeW::GerarIde()
{
    const auto& ide = NFe.ide;
    Gerador.WriteGroup<"ide">("B01");
    Gerador.WriteIntegerField("B02", "cUF", 2, 2, 1, ide.cUF, "Código do UF (Unidade da Federação)");
    if (!IsValidUFCode(ide.cUF))
        Gerador.AddAlert("B02", "cUF", "Conteúdo inválido", "Código do UF (Unidade da Federação)");
    // The key holds the code with eight digits, so it is padded the same way here: 123 becomes
    // 00000123. As a plain integer it would lose the zeros and no longer look like its part of the
    // key.
    text(KnownField<"cNF", "B03", 8, 8, 1, "Número da Nota Fiscal Eletrônica">, FormatIntZeroPadded(ide.cNF, 8));
    text(KnownField<"natOp", "B04", 1, 60, 1, "Descrição da Natureza da Operação">, ide.natOp);
    if (lt(4))
        text(KnownField<"indPag", "B05", 1, 1, 1, "Indicador da forma de pagamento">, fscConversao::IndPagToStr(ide.indPag));
    Gerador.WriteIntegerField("B06", "mod", 2, 2, 1, ide.mod, "Modelo");
    Gerador.WriteIntegerField("B07", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal");
    Gerador.WriteIntegerField("B08", "nNF", 1, 9, 1, ide.nNF, "Número do Documento Fiscal");
    const std::string uf = GetUFFromCode(ide.cUF);
    // From layout 3 the date and time go together with the UTC offset: 19 characters and 6 for the
    // offset make the fixed size of 25. Before that the date and the hour of exit are separate
    // fields without an offset.
    if (ge(3)) {
        text(KnownField<"dhEmi", "B09", 25, 25, 1, "Data de emissão">, FormatDateTimeXml(ide.dEmi) + UTCOffset(ide.dEmi));
        // Limited to model 55, so an exit date set on an NFC-e is left out without an alert.
        if (ide.mod == 55 && ide.dSaiEnt.isSet())
            text("B10", KnownTag<"dhSaiEnt">, 25, 25, 0, FormatDateTimeXml(ide.dSaiEnt) + UTCOffset(ide.dSaiEnt),
                 "Data de saída ou entrada da mercadoria/produto");
        if (ge(4) && ide.dPrevEntrega.isSet())
            Gerador.WriteField(xfDate, "B10b", "dPrevEntrega", 10, 10, 0, ide.dPrevEntrega,
                               "Data da previsão de entrega ou disponibilização do bem");
    } else {
        Gerador.WriteField(xfDate, "B09", "dEmi", 10, 10, 1, ide.dEmi, "Data de emissão");
        Gerador.WriteField(xfDate, "B10", "dSaiEnt", 10, 10, 0, ide.dSaiEnt,
                           "Data de saída ou entrada da mercadoria/produto");
        // The hour has no mark of its own for being given, so it follows the date: without
        // dSaiEnt, hSaiEnt is not written.
        if (ide.dSaiEnt.isSet())
            Gerador.WriteField(xfTime, "B10a", "hSaiEnt", 8, 8, 0, ide.hSaiEnt,
                               "Hora de saída ou entrada da mercadoria/produto");
    }
    text(KnownField<"tpNF", "B11", 1, 1, 1, "Tipo do Documento Fiscal">, fscConversao::TpNFToStr(ide.tpNF));
    if (ge(3))
        text(KnownField<"idDest", "B11a", 1, 1, 1, "Destino da Operação">, fscConversao::IdDestToStr(ide.idDest));
    Gerador.WriteIntegerField("B12", "cMunFG", 7, 7, 1, ide.cMunFG, "Código do Município FG");
    if (!IsValidMunicipalCode(ide.cMunFG))
        Gerador.AddAlert("B12", "cMunFG", "Conteúdo inválido", "Código do Município FG");
    // Zero means that the document names no separate municipality for the new taxes. The field is
    // then left out and not checked.
    if (ge(4) && ide.cMunFGIBS != 0) {
        Gerador.WriteIntegerField("B12b", "cMunFGIBS", 7, 7, 1, ide.cMunFGIBS,
                           "Código do Município do fato gerador do IBS/CBS");
        if (!IsValidMunicipalCode(ide.cMunFGIBS))
            Gerador.AddAlert("B12b", "cMunFGIBS", "Conteúdo inválido", "Código do Município do fato gerador do IBS/CBS");
    }
    // Older layouts have the references here, in the middle of the group, while from layout 3 they
    // come near its end. The two conditions exclude each other, so they are written once. The
    // level goes back to B01 because the groups inside GerarRefs have moved it on.
    if (lt(3)) {
        GerarRefs();
        Gerador.IDNivel = "B01";
    }
    text(KnownField<"tpImp", "B21", 1, 1, 1, "Formato de Impressão do Documento Auxiliar">, fscConversao::TpImpToStr(ide.tpImp));
    text(KnownField<"tpEmis", "B22", 1, 1, 1, "Forma de Emissão do DF-e">, fscConversao::TpEmisToStr(ide.tpEmis));
    Gerador.WriteIntegerField("B23", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
    text(KnownField<"tpAmb", "B24", 1, 1, 1, "Identificação do Ambiente">, fscConversao::TpAmbToStr(ide.tpAmb));
    text(KnownField<"finNFe", "B25", 1, 1, 1, "Finalidade de emissão da NFe">, fscConversaoNFe::FinNFeToStr(ide.finNFe));
    // Debit and credit types each have a value for "none", and the element exists only for the
    // others; writing the empty choice would put an unknown code into the note.
    if (ge(4) && ide.tpNFDebito != fscConversaoNFe::tdNenhum)
        text(KnownField<"tpNFDebito", "B25d", 2, 2, 1, "Tipo de Nota de Débito">, fscConversaoNFe::TpNFDebitoToStr(ide.tpNFDebito));
    if (ge(4) && ide.tpNFCredito != fscConversaoNFe::tcNenhum)
        text("B25e", KnownTag<"tpNFCredito">, 2, 2, 1, fscConversaoNFe::TpNFCreditoToStr(ide.tpNFCredito),
             "Tipo de Nota de Crédito");
    if (ge(3)) {
        text("B25a", KnownTag<"indFinal">, 1, 1, 1, fscConversao::IndFinalToStr(ide.indFinal),
             "Indicador de Operação com Consumidor Final");
        text("B25b", KnownTag<"indPres">, 1, 1, 1, fscConversao::IndPresToStr(ide.indPres),
             "Indicador de Presença do Consumidor Final");
        if (ge(4))
            text("B25c", KnownTag<"indIntermed">, 1, 1, 0, fscConversaoNFe::IndIntermedToStr(ide.indIntermed),
                 "Indicador de intermediador/marketplace");
    }
    text(KnownField<"procEmi", "B26", 1, 1, 1, "Processo de emissão do DF-e">, fscConversao::ProcEmiToStr(ide.procEmi));
    text(KnownField<"verProc", "B27", 1, 20, 1, "Versão do Processo de emissão do DF-e">, ide.verProc);
    // Either the time or the reason is enough to show contingency, and then both fields are
    // written as required ones. A reason without a time, or the other way round, thus shows up as
    // a bad field instead of being dropped.
    if (ide.dhCont.isSet() || !ide.xJust.empty()) {
        if (ge(3))
            text("B28", KnownTag<"dhCont">, 25, 25, 1, FormatDateTimeXml(ide.dhCont) + UTCOffset(ide.dhCont),
                 "Data e Hora de entrada em contingencia");
        else
            text(KnownField<"dhCont", "B28", 19, 19, 1, "Data e Hora de entrada em contingencia">, FormatDateTimeXml(ide.dhCont));
        text(KnownField<"xJust", "B29", 1, 256, 1, "Justificativa de entrada em contingencia">, ide.xJust);
    }
    if (ge(3))
        GerarRefs();
    if (ge(4)) {
        GerarCompraGov();
        GerarPagAntecipado();
    }
    Gerador.WriteGroup<"/ide">();
}

// Without a type of government entity the group is not opened, and a reduction set on its own has
// no effect.
void TNFeW::GerarCompraGov()
{
    const auto& g = NFe.ide.gCompraGov;
    if (g.tpEnteGov == fscConversaoNFe::tegNenhum)
        return;
    Gerador.WriteGroup<"gCompraGov">("B31");
    text(KnownField<"tpEnteGov", "B32", 1, 1, 1, "Tipo de ente governamental">, fscConversaoNFe::TpEnteGovToStr(g.tpEnteGov));
    number(xfDecimal4, "B33", KnownTag<"pRedutor">, 1, 8, 1, g.pRedutor,
           "Percentual de redução de alíquota em compra governamental");
    text("B34", KnownTag<"tpOperGov">, 1, 1, 1, fscConversaoNFe::TpOperGovToStr(g.tpOperGov),
         "Tipo da operação com ente governamental");
    Gerador.WriteGroup<"/gCompraGov">();
}

// Writes the keys of the notes that recorded an advance payment. An empty list gives no group at
// all, as the layout has no empty form of it.
void TNFeW::GerarPagAntecipado()
{
    const auto& keys = NFe.ide.gPagAntecipado;
    if (keys.empty())
        return;
    Gerador.WriteGroup<"gPagAntecipado">("B35");
    for (const auto& k : keys) {
        // The digits alone go into the XML, while the check that follows sees the text as given,
        // so marks typed into a key are judged and not quietly accepted.
        Gerador.WriteField(xfDigits, "B36", "refNFe", 44, 44, 1, OnlyDigits(k.refNFe),
                           "Chave de acesso da NF-e de antecipação de pagamento");
        if (!ValidateAccessKey(k.refNFe))
            Gerador.AddAlert("B36", "refNFe", "Conteúdo inválido", "Chave de acesso da NF-e de antecipação de pagamento");
    }
    // Counted after the loop, so all keys are in the text even when there are more than 99 and the
    // alert reports them.
    limitAlert(keys.Count(), 99, "B35", "gPagAntecipado", "Chave de acesso da NF-e de antecipação de pagamento");
    Gerador.WriteGroup<"/gPagAntecipado">();
}

// A number kept as text and written as an integer: one that is not all
// digits would be written as zeros, so it is refused.
void TNFeW::digitsOnly(std::string_view id, std::string_view tag, const std::string& value, std::string_view desc)
{
    // Blanks at the ends are allowed. Callers with an optional field test it for being empty
    // first, so that a missing value is not reported here as a bad one.
    if (!IsNumeric(TrimmedView(value)))
        Gerador.AddAlert(id, tag, "Conteúdo inválido [" + value + "]", desc);
}

// Each entry of the list becomes one NFref. The kinds of reference inside it are tested one after
// the other and not as alternatives, so an entry filled with two kinds writes both into the same
// group.
void TNFeW::GerarRefs()
{
    const auto& refs = NFe.ide.NFref;
    for (const auto& r : refs) {
        Gerador.WriteGroup<"NFref">("B12a");
        if (!r.refNFe.empty()) {
            Gerador.WriteField(xfDigits, "B13", "refNFe", 44, 44, 1, OnlyDigits(r.refNFe),
                               "Chave de acesso das NF-e referenciadas");
            if (!ValidateAccessKey(r.refNFe))
                Gerador.AddAlert("B13", "refNFe", "Conteúdo inválido", "Chave de acesso das NF-e referenciadas");
        }
        if (!r.refNFeSig.empty() && ge(4)) {
            Gerador.WriteField(xfDigits, "B13a", "refNFeSig", 44, 44, 1, OnlyDigits(r.refNFeSig),
                               "Chave de acesso da NF-e referenciada sem assinatura");
            if (!ValidateAccessKey(r.refNFeSig))
                Gerador.AddAlert("B13a", "refNFeSig", "Conteúdo inválido",
                                 "Chave de acesso da NF-e referenciada sem assinatura");
        }
        // A number above zero is the sign that a paper note is referenced; an entry with state and
        // period but no number is passed over.
        if (r.refNF.nNF > 0) {
            Gerador.WriteGroup<"refNF">("B14");
            Gerador.WriteIntegerField("B15", "cUF", 2, 2, 1, r.refNF.cUF, "Código do UF (Unidade da Federação)");
            if (!IsValidUFCode(r.refNF.cUF))
                Gerador.AddAlert("B15", "cUF", "Conteúdo inválido", "Código do UF (Unidade da Federação)");
            Gerador.WriteField(xfDigits, "B16", "AAMM", 4, 4, 1, r.refNF.AAMM, "Ano e Mês");
            if (!IsValidYearMonth(r.refNF.AAMM))
                Gerador.AddAlert("B16", "AAMM", "Periodo inválido", "Ano e Mês");
            Gerador.WriteCNPJCPF("B17", "B17", r.refNF.CNPJ, true, true, "da nota referenciada", m_versaoStr);
            Gerador.WriteIntegerField("B18", "mod", 2, 2, 1, r.refNF.mod, "Modelo");
            if (!IsValidReferencedModel(r.refNF.mod, m_versao))
                Gerador.AddAlert("B18", "mod", "Modelo de documento inválido", "Modelo");
            Gerador.WriteIntegerField("B19", "serie", 1, 3, 1, r.refNF.serie, "Série do Documento Fiscal");
            Gerador.WriteIntegerField("B20", "nNF", 1, 9, 1, r.refNF.nNF, "Número do Documento Fiscal");
            Gerador.WriteGroup<"/refNF">();
        }
        // The producer's note follows the same rule as the paper note above, but its model is kept
        // as text, hence the additional digit check on it.
        if (r.refNFP.nNF > 0) {
            Gerador.WriteGroup<"refNFP">("B20a");
            Gerador.WriteIntegerField("B20b", "cUF", 2, 2, 1, r.refNFP.cUF, "Código do UF (Unidade da Federação)");
            if (!IsValidUFCode(r.refNFP.cUF))
                Gerador.AddAlert("B20b", "cUF", "Conteúdo inválido", "Código do UF (Unidade da Federação)");
            Gerador.WriteField(xfDigits, "B20c", "AAMM", 4, 4, 1, r.refNFP.AAMM, "Ano e Mês");
            if (!IsValidYearMonth(r.refNFP.AAMM))
                Gerador.AddAlert("B20c", "AAMM", "Periodo inválido", "Ano e Mês");
            Gerador.WriteCNPJCPF("B20d", "B20e", r.refNFP.CNPJCPF, true, true, "do produtor referenciado", m_versaoStr);
            text(KnownField<"IE", "B20f", 1, 14, 1, "Inscrição Estadual">, r.refNFP.IE);
            Gerador.WriteField(xfInteger, "B20f", "mod", 2, 2, 1, r.refNFP.mod, "Modelo");
            digitsOnly("B20f", "mod", r.refNFP.mod, "Modelo");
            Gerador.WriteIntegerField("B20g", "serie", 1, 3, 1, r.refNFP.serie, "Série do Documento Fiscal");
            Gerador.WriteIntegerField("B20h", "nNF", 1, 9, 1, r.refNFP.nNF, "Número do Documento Fiscal");
            Gerador.WriteGroup<"/refNFP">();
        }
        if (!r.refCTe.empty()) {
            Gerador.WriteField(xfDigits, "B20i", "refCTe", 44, 44, 1, OnlyDigits(r.refCTe),
                               "Chave de acesso do CT-e referenciado");
            if (!ValidateAccessKey(r.refCTe))
                Gerador.AddAlert("B20i", "refCTe", "Conteúdo inválido", "Chave de acesso do CT-e referenciado");
        }
        // For a receipt printer the machine number is the sign of presence. It and the counter are
        // texts written as integers, so both are passed through digitsOnly.
        if (!r.refECF.nECF.empty()) {
            Gerador.WriteGroup<"refECF">("B20j");
            text(KnownField<"mod", "B20k", 2, 2, 1, "Modelo">, fscConversao::ECFModRefToStr(r.refECF.mod));
            Gerador.WriteField(xfInteger, "B20l", "nECF", 3, 3, 1, r.refECF.nECF, "Número de ordem seqüencial do ECF");
            digitsOnly("B20l", "nECF", r.refECF.nECF, "Número de ordem seqüencial do ECF");
            Gerador.WriteField(xfInteger, "B20m", "nCOO", 6, 6, 1, r.refECF.nCOO,
                               "Número do Contador de Ordem de Operação - COO");
            digitsOnly("B20m", "nCOO", r.refECF.nCOO, "Número do Contador de Ordem de Operação - COO");
            Gerador.WriteGroup<"/refECF">();
        }
        Gerador.WriteGroup<"/NFref">();
    }
    // Layout 4.00 takes up to 999 referenced documents (500 before): a
    // note with more than 500 is valid there and must not be refused.
    const int maxRefs = ge(4) ? 999 : 500;
    if (refs.Count() > maxRefs)
        Gerador.AddAlert("B12a", "NFref", kMaxMsg + std::to_string(maxRefs), "Quantidade de Documento Fiscal");
}

// ---- parties ----------------------------------------------------------------------------------

// A state registration is written as its digits: the marks it is typed
// with go, but a letter or any other character would change the number
// the document gives, so it is refused.
void TNFeW::ieMarks(std::string_view id, const std::string& ie)
{
    // "ISENTO" is the one word allowed in place of a number, with or without blanks around it, so
    // its letters must not reach the check for marks.
    if (TrimmedView(ie) != "ISENTO")
        digitsAndMarks(id, "IE", ie, "Inscrição Estadual");
}

// The same for every number the layout takes as digits alone.
void TNFeW::digitsAndMarks(std::string_view id, std::string_view tag, const std::string& value, std::string_view desc)
{
    // Digits, dot, hyphen, slash and blank pass; the first other character raises one alert and
    // ends the search. "123.456-7" is accepted and "12A4B" gives one alert, not two. An empty text
    // has nothing to object to.
    for (const char c : value)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '/' || c == ' ')) {
            Gerador.AddAlert(id, tag, "Conteúdo inválido [" + value + "]", desc);
            return;
        }
}

void TNFeW::GerarEmit()
{
    // The address is a group of its own in the middle of the emitter's fields, so GerarEnderEmit
    // is called between name and registration as the layout orders them.
    const auto& e = NFe.emit;
    Gerador.WriteGroup<"emit">("C01");
    Gerador.WriteCNPJCPF("C02", "C02a", e.CNPJCPF, true, true, "do emitente", m_versaoStr);
    text(KnownField<"xNome", "C03", 2, 60, 1, "Razão Social ou Nome">, e.xNome);
    text(KnownField<"xFant", "C04", 1, 60, 0, "Nome de Fantasia">, e.xFant);
    GerarEnderEmit();
    // Writing the address moved the level to its own group. It is put back so that the fields
    // after it belong to C01 again.
    Gerador.IDNivel = "C01";
    text(KnownField<"IE", "C17", 0, 14, 1, "Inscrição Estadual">, ieDigitsOrIsento(e.IE));
    ieMarks("C17", e.IE);
    // The validation depends on the option and is skipped for notes issued by the tax office
    // itself. The registration is checked against the state of ide.cUF, not the one in the
    // address.
    if (Opcoes.ValidarInscricoes && NFe.ide.procEmi != fscConversao::peAvulsaFisco) {
        if (e.IE.empty())
            Gerador.AddAlert("C17", "IE", "Nenhum valor informado", "Inscrição Estadual");
        else if (!IsValidIE(e.IE, GetUFFromCode(NFe.ide.cUF)))
            Gerador.AddAlert("C17", "IE", "Conteúdo inválido", "Inscrição Estadual");
    }
    text(KnownField<"IEST", "C18", 2, 14, 0, "Inscrição Estadual do Substituto tributário">, e.IEST);
    if (!e.IEST.empty())
        digitsOnly("C18", "IEST", e.IEST, "Inscrição Estadual do Substituto tributário");
    text(KnownField<"IM", "C19", 1, 15, 0, "Inscrição Municipal">, e.IM);
    // The activity code is tied to the municipal registration: without IM it is left out even if
    // the document has it, and the digit check below uses the same condition.
    if (!e.IM.empty())
        text(KnownField<"CNAE", "C20", 7, 7, 0, "Classificação Nacional de Atividades Econômicas">, e.CNAE);
    if (!e.IM.empty() && !e.CNAE.empty())
        digitsOnly("C20", "CNAE", e.CNAE, "Classificação Nacional de Atividades Econômicas");
    if (ge(2))
        text(KnownField<"CRT", "C21", 1, 1, 1, "Código de Regime Tributário">, fscConversao::CRTToStr(e.CRT));
    Gerador.WriteGroup<"/emit">();
}

void TNFeW::GerarEnderEmit()
{
    const auto& a = NFe.emit.enderEmit;
    // An emitter is taken to be in Brazil whatever its address says: 1058 is passed here and
    // written as cPais below. The replacement for abroad therefore cannot happen; only missing
    // codes or names are looked up.
    const Municipio m = NormalizeMunicipality(a.cMun, a.xMun, a.UF, 1058);
    Gerador.WriteGroup<"enderEmit">("C05");
    text(KnownField<"xLgr", "C06", 2, 60, 1, "Logradouro">, a.xLgr);
    // The house number passes through AdjustAddressNumber with the AjustarTagNro option, as in the
    // other address groups, so that the handling of this required field is decided in one place.
    text(KnownField<"nro", "C07", 1, 60, 1, "Número">, AdjustAddressNumber(Opcoes.AjustarTagNro, a.nro));
    text(KnownField<"xCpl", "C08", 1, 60, 0, "Complemento (Endereço)">, a.xCpl);
    text(KnownField<"xBairro", "C09", 2, 60, 1, "Bairro">, a.xBairro);
    Gerador.WriteIntegerField("C10", "cMun", 1, 7, 1, m.cMun, "Código do Município");
    if (!IsValidMunicipalCode(m.cMun))
        Gerador.AddAlert("C10", "cMun", "Conteúdo inválido", "Código do Município");
    text(KnownField<"xMun", "C11", 2, 60, 1, "Nome do Município">, m.xMun);
    text(KnownField<"UF", "C12", 2, 2, 1, "Sigla da UF">, m.UF);
    if (!IsValidUF(m.UF))
        Gerador.AddAlert("C12", "UF", "Conteúdo inválido", "Sigla da UF");
    Gerador.WriteIntegerField("C13", "CEP", 8, 8, 1, a.CEP, "CEP");
    Gerador.WriteIntegerField("C14", "cPais", 4, 4, 0, 1058, "Código do País");
    text(KnownField<"xPais", "C15", 1, 60, 0, "Nome do País">, a.xPais);
    text(KnownField<"fone", "C16", 6, 14, 0, "Telefone">, OnlyDigits(a.fone));
    Gerador.WriteGroup<"/enderEmit">();
}

// The agent's group exists only with a CNPJ. The other fields alone do not open it, matching the
// test that picks the party for the access key.
void TNFeW::GerarAvulsa()
{
    const auto& a = NFe.avulsa;
    if (TrimmedView(a.CNPJ).empty())
        return;
    Gerador.WriteGroup<"avulsa">("D01");
    text(KnownField<"CNPJ", "D02", 14, 14, 1, "CNPJ(MF)">, a.CNPJ);
    digitsOnly("D02", "CNPJ", a.CNPJ, "CNPJ(MF)");
    text(KnownField<"xOrgao", "D03", 1, 60, 1, "Orgão emitente">, a.xOrgao);
    text(KnownField<"matr", "D04", 1, 60, 1, "Matrícula do agente">, a.matr);
    text(KnownField<"xAgente", "D05", 1, 60, 1, "Nome do agente">, a.xAgente);
    text(KnownField<"fone", "D06", 6, 14, 0, "Telefone">, OnlyDigits(a.fone));
    text(KnownField<"UF", "D07", 2, 2, 1, "Sigla da UF">, a.UF);
    if (!IsValidUF(a.UF))
        Gerador.AddAlert("D07", "UF", "Conteúdo inválido", "Sigla da UF");
    text(KnownField<"nDAR", "D08", 1, 60, 0, "Número do Documento Arrecadação de Receita">, a.nDAR);
    Gerador.WriteField(xfDate, "D09", "dEmi", 10, 10, 0, a.dEmi, "Data de emissão");
    // The amount is optional: a given zero is written, a missing one leaves no element.
    optDec2("D10", "vDAR", a.vDAR, "Valor total constante no Documento de arrecadação de Receita");
    text(KnownField<"repEmi", "D11", 1, 60, 1, "Repartição Fiscal emitente">, a.repEmi);
    Gerador.WriteField(xfDate, "D12", "dPag", 10, 10, 0, a.dPag, "Data de pagamento do Documento de Arrecadação");
    Gerador.WriteGroup<"/avulsa">();
}

// Writes the recipient. Nearly every choice here depends on three things: the model of the note,
// whether the recipient is abroad, and the layout version, which decides if the indicator exists
// and when IE may be left out.
void TNFeW::GerarDest()
{
    auto& d = NFe.dest;
    const bool mod55 = NFe.ide.mod == 55;
    Gerador.WriteGroup<"dest">("E01");
    // In this method 0 means that no country was given and counts as Brazil; the tests for abroad
    // therefore ask for a code that is neither 0 nor 1058.
    const int cPais = d.enderDest.cPais;
    // From layout 3 a foreign recipient has idEstrangeiro in place of CNPJ or CPF. The element is
    // required there but may be empty, so a country abroad without a document number still gets
    // it.
    if (ge(3) && (!d.idEstrangeiro.empty() || (cPais != 0 && cPais != 1058)))
        text(KnownField<"idEstrangeiro", "E03a", 0, 20, 1, "Documento de Identificação do Estrangeiro">, d.idEstrangeiro);
    else
        Gerador.WriteCNPJCPF("E02", "E03", d.CNPJCPF, mod55, true, "do destinatário", m_versaoStr);
    // In the test environment the recipient's name is replaced by the fixed sentence, for every
    // model; the name in the document is not changed.
    const std::string nome = NFe.ide.tpAmb == fscConversao::taHomologacao
        ? std::string("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL") : d.xNome;
    text("E04", KnownTag<"xNome">, 2, 60, mod55 ? 1 : 0, nome, "Razão Social ou Nome");
    // Filled by GerarEnderDest with the state as it was written, after normalisation. It stays
    // empty when an NFC-e has no street and so no address group, and the check of the IE below
    // then has no state to go by.
    std::string destUF;
    if (mod55 || !d.enderDest.xLgr.empty())
        destUF = GerarEnderDest();
    Gerador.IDNivel = "E01";
    // An indicator the document does not give follows the layout's rule:
    // always 9 on an NFC-e and for a recipient abroad; on an NF-e 1 with a
    // state registration, 2 for "ISENTO", 9 otherwise.
    fscConversao::TfscIndIEDest ind = d.indIEDest;
    if (ind == fscConversao::inNaoInformado) {
        // Example: an NF-e to a recipient in Brazil with IE " ISENTO " gets the indicator for
        // exempt, one with "123.456" the contributor's, and one with an empty IE that for
        // non-contributors. Trimming comes first so that blanks alone do not count as a
        // registration.
        const std::string ie = Trim(d.IE);
        if (NFe.ide.mod == 65 || !d.idEstrangeiro.empty() || (cPais != 0 && cPais != 1058))
            ind = fscConversao::inNaoContribuinte;
        else if (ie == "ISENTO")
            ind = fscConversao::inIsento;
        else if (!OnlyDigits(ie).empty())
            ind = fscConversao::inContribuinte;
        else
            ind = fscConversao::inNaoContribuinte;
    }
    // Layouts before 3.10 have no indicator: the IE rule below reads it as
    // a contributor's. Only the written value takes it; the document keeps
    // its own, so writing it again under 4.00 (or reading it back) does not
    // turn a consumer into a contributor.
    if (!m_ver310)
        ind = fscConversao::inContribuinte;
    if (m_ver310)
        text(KnownField<"indIEDest", "E16a", 1, 1, 1, "Indicador da IE do Destinatário">, fscConversao::IndIEDestToStr(ind));
    // An exempt recipient has no IE element, and from layout 3 an empty one is left out as well.
    // Before that the indicator has just been set to contributor, so an empty IE still leads to
    // the field being written, which is the case of the first branch below.
    const bool skipIE = ind == fscConversao::inIsento || (d.IE.empty() && ge(3));
    if (!skipIE) {
        if (d.IE.empty()) {
            text(KnownField<"IE", "E17", 0, 14, 1, "Inscrição Estadual">, "");
        } else if (d.IE == "ISENTO") {
            text(KnownField<"IE", "E17", 0, 14, 1, "Inscrição Estadual">, "ISENTO");
        } else if (!(NFe.ide.mod == 65 && TrimmedView(d.IE).empty())) {
            // The digits are written and the original is then checked for characters that had no
            // business there, so "12.345" passes and "12X45" raises an alert.
            text(KnownField<"IE", "E17", 0, 14, 1, "Inscrição Estadual">, OnlyDigits(d.IE));
            ieMarks("E17", d.IE);
            if (Opcoes.ValidarInscricoes && !IsValidIE(d.IE, destUF))
                Gerador.AddAlert("E17", "IE", "Conteúdo inválido", "Inscrição Estadual");
        }
    }
    text(KnownField<"ISUF", "E18", 8, 9, 0, "Inscrição na SUFRAMA">, d.ISUF);
    // Two separate checks: the digits are tested in every run, the check digit only when the
    // option asks for registrations to be validated.
    if (!d.ISUF.empty())
        digitsOnly("E18", "ISUF", d.ISUF, "Inscrição na SUFRAMA");
    if (Opcoes.ValidarInscricoes && !d.ISUF.empty() && !IsValidSUFRAMA(d.ISUF))
        Gerador.AddAlert("E18", "ISUF", "Conteúdo inválido", "Inscrição na SUFRAMA");
    text(KnownField<"IM", "E18a", 1, 15, 0, "Inscrição Municipal">, d.IM);
    text(KnownField<"email", "E19", 1, 60, 0, "Endereço de Email">, d.email);
    Gerador.WriteGroup<"/dest">();
}

// Writes the recipient's address and returns the state that went into it. For an address abroad
// that is the fixed foreign state and not the one in the document, which is what GerarDest needs
// for its check of the IE.
std::string TNFeW::GerarEnderDest()
{
    const auto& a = NFe.dest.enderDest;
    const Municipio m = NormalizeMunicipality(a.cMun, a.xMun, a.UF, a.cPais);
    Gerador.WriteGroup<"enderDest">("E05");
    text(KnownField<"xLgr", "E06", 2, 60, 1, "Logradouro">, a.xLgr);
    text(KnownField<"nro", "E07", 1, 60, 1, "Número">, AdjustAddressNumber(Opcoes.AjustarTagNro, a.nro));
    text(KnownField<"xCpl", "E08", 1, 60, 0, "Complemento (Endereço)">, a.xCpl);
    text(KnownField<"xBairro", "E09", 1, 60, 1, "Bairro">, a.xBairro);
    Gerador.WriteIntegerField("E10", "cMun", 1, 7, 1, m.cMun, "Código do Município");
    if (!IsValidMunicipalCode(m.cMun))
        Gerador.AddAlert("E10", "cMun", "Conteúdo inválido", "Código do Município");
    text(KnownField<"xMun", "E11", 2, 60, 1, "Nome do Município">, m.xMun);
    text(KnownField<"UF", "E12", 2, 2, 1, "Sigla da UF">, m.UF);
    if (!IsValidUF(m.UF))
        Gerador.AddAlert("E12", "UF", "Conteúdo inválido", "Sigla da UF");
    Gerador.WriteIntegerField("E13", "CEP", 8, 8, 0, a.CEP, "CEP");
    Gerador.WriteIntegerField("E14", "cPais", 2, 4, 0, a.cPais, "Código do País");
    // A country of zero is not checked, because the field is optional and zero stands for not
    // given.
    if (a.cPais > 0 && CheckCountryCode(a.cPais) != 1)
        Gerador.AddAlert("E14", "cPais", "Conteúdo inválido", "Código do País");
    text(KnownField<"xPais", "E15", 2, 60, 0, "Nome do País">, a.xPais);
    text(KnownField<"fone", "E16", 6, 14, 0, "Telefone">, OnlyDigits(a.fone));
    Gerador.WriteGroup<"/enderDest">();
    return m.UF;
}

void TNFeW::GerarRetirada()
{
    const auto& r = NFe.retirada;
    // The street decides whether there is a pickup place. With a blank xLgr the rest of the
    // address is ignored, even if a CNPJ or a name was filled in.
    if (TrimmedView(r.xLgr).empty())
        return;
    const Municipio m = NormalizeMunicipality(r.cMun, r.xMun, r.UF, NFe.emit.enderEmit.cPais);
    Gerador.WriteGroup<"retirada">("F01");
    Gerador.WriteCNPJCPF("F02", "F02a", r.CNPJCPF, true, false, "do local de retirada", m_versaoStr);
    text(KnownField<"xNome", "F02b", 2, 60, 0, "Razão Social ou Nome">, r.xNome);
    text(KnownField<"xLgr", "F03", 2, 60, 1, "Logradouro">, r.xLgr);
    text(KnownField<"nro", "F04", 1, 60, 1, "Número">, AdjustAddressNumber(Opcoes.AjustarTagNro, r.nro));
    text(KnownField<"xCpl", "F05", 1, 60, 0, "Complemento (Endereço)">, r.xCpl);
    text(KnownField<"xBairro", "F06", 1, 60, 1, "Bairro">, r.xBairro);
    Gerador.WriteIntegerField("F07", "cMun", 1, 7, 1, m.cMun, "Código do Município");
    if (!IsValidMunicipalCode(m.cMun))
        Gerador.AddAlert("F07", "cMun", "Conteúdo inválido", "Código do Município");
    text(KnownField<"xMun", "F08", 2, 60, 1, "Nome do Município">, m.xMun);
    text(KnownField<"UF", "F09", 2, 2, 1, "Sigla da UF">, m.UF);
    if (!IsValidUF(m.UF))
        Gerador.AddAlert("F09", "UF", "Conteúdo inválido", "Sigla da UF");
    Gerador.WriteIntegerField("F10", "CEP", 8, 8, 0, r.CEP, "CEP");
    Gerador.WriteIntegerField("F11", "cPais", 2, 4, 0, r.cPais, "Código do País");
    if (r.cPais > 0 && CheckCountryCode(r.cPais) != 1)
        Gerador.AddAlert("F11", "cPais", "Conteúdo inválido", "Código do País");
    text(KnownField<"xPais", "F12", 2, 60, 0, "Nome do País">, r.xPais);
    text(KnownField<"fone", "F13", 6, 14, 0, "Telefone">, OnlyDigits(r.fone));
    text(KnownField<"email", "F14", 1, 60, 0, "Endereço de Email">, r.email);
    // The word is written as a required field and a number as an optional one of 2 to 14 digits,
    // so a missing registration leaves no element. ieMarks then looks at the original text in both
    // cases.
    if (TrimmedView(r.IE) == "ISENTO")
        text(KnownField<"IE", "F15", 0, 14, 1, "Inscrição Estadual">, "ISENTO");
    else
        text(KnownField<"IE", "F15", 2, 14, 0, "Inscrição Estadual">, OnlyDigits(r.IE));
    ieMarks("F15", r.IE);
    Gerador.WriteGroup<"/retirada">();
}

void TNFeW::GerarEntrega()
{
    const auto& r = NFe.entrega;
    // The delivery place follows the street in the same way as the pickup place: no xLgr, no
    // group.
    if (TrimmedView(r.xLgr).empty())
        return;
    Gerador.WriteGroup<"entrega">("G01");
    Gerador.WriteCNPJCPF("G02", "G02a", r.CNPJCPF, true, false, "do local de entrega", m_versaoStr);
    text(KnownField<"xNome", "G02b", 2, 60, 0, "Razão Social ou Nome">, r.xNome);
    text(KnownField<"xLgr", "G03", 2, 60, 1, "Logradouro">, r.xLgr);
    text(KnownField<"nro", "G04", 1, 60, 1, "Número">, AdjustAddressNumber(Opcoes.AjustarTagNro, r.nro));
    text(KnownField<"xCpl", "G05", 1, 60, 0, "Complemento (Endereço)">, r.xCpl);
    text(KnownField<"xBairro", "G06", 1, 60, 1, "Bairro">, r.xBairro);
    Gerador.WriteIntegerField("G07", "cMun", 1, 7, 1, r.cMun, "Código do Município");
    if (!IsValidMunicipalCode(r.cMun))
        Gerador.AddAlert("G07", "cMun", "Conteúdo inválido", "Código do Município");
    text(KnownField<"xMun", "G08", 2, 60, 1, "Nome do Município">, r.xMun);
    text(KnownField<"UF", "G09", 2, 2, 1, "Sigla da UF">, r.UF);
    if (!IsValidUF(r.UF))
        Gerador.AddAlert("G09", "UF", "Conteúdo inválido", "Sigla da UF");
    Gerador.WriteIntegerField("G10", "CEP", 8, 8, 0, r.CEP, "CEP");
    Gerador.WriteIntegerField("G11", "cPais", 2, 4, 0, r.cPais, "Código do País");
    if (r.cPais > 0 && CheckCountryCode(r.cPais) != 1)
        Gerador.AddAlert("G11", "cPais", "Conteúdo inválido", "Código do País");
    text(KnownField<"xPais", "G12", 2, 60, 0, "Nome do País">, r.xPais);
    text(KnownField<"fone", "G13", 6, 14, 0, "Telefone">, OnlyDigits(r.fone));
    text(KnownField<"email", "G14", 1, 60, 0, "Endereço de Email">, r.email);
    if (TrimmedView(r.IE) == "ISENTO")
        text(KnownField<"IE", "G15", 0, 14, 1, "Inscrição Estadual">, "ISENTO");
    else
        text(KnownField<"IE", "G15", 2, 14, 0, "Inscrição Estadual">, OnlyDigits(r.IE));
    ieMarks("G15", r.IE);
    Gerador.WriteGroup<"/entrega">();
}

void TNFeW::GerarAutXML()
{
    for (const auto& a : NFe.autXML) {
        Gerador.WriteGroup<"autXML">("G50");
        Gerador.WriteCNPJCPF("G51", "G52", a.CNPJCPF, true, true, "autorizado a obter o XML", m_versaoStr);
        Gerador.WriteGroup<"/autXML">();
    }
    // The limit of 10 is checked once after the loop, so all authorised parties are in the text
    // and the alert refuses the note as a whole.
    if (NFe.autXML.Count() > 10)
        Gerador.AddAlert("G50", "autXML", kMaxMsg + "10", "");
}

// ---- items --------------------------------------------------------------------------------

void TNFeW::GerarDet()
{
    // The loop takes the items by non-const reference because GerarImposto may complete an item's
    // IPI while writing it. The order inside is the layout's: product, taxes, returned tax, then
    // the item's own notes.
    for (auto& item : NFe.det) {
        // "<det nItem="N">" put together where it is written from: a plain
        // name and an attribute of digits, written as a known group's tag
        GroupTagBlock start;
        // Twelve is the length of the text up to and including the opening quote. The digits of
        // the number start right behind it, and no terminating zero is copied.
        std::memcpy(start.text, "<det nItem=\"", 12);
        const std::to_chars_result number =
            std::to_chars(start.text + 12, start.text + sizeof start.text - 2, item.prod.nItem);
        number.ptr[0] = '"';
        number.ptr[1] = '>';
        start.size = size_t(number.ptr + 2 - start.text);
        Gerador.WriteGroupTag(start, "H01");
        // In the XML the number is an attribute and passes no field method, so the TXT line has to
        // be given it by hand. A non-empty layout is the sign that the TXT is being made.
        if (!Gerador.LayoutArquivoTXT.empty())
            Gerador.FillTXTField("nItem", std::to_string(item.prod.nItem));
        GerarProd(item);
        GerarImposto(item);
        // Opened by the percentage being given, not by its value, so a return of zero percent
        // still has its group. GerarImpostoDevol dereferences pDevol and depends on this test.
        if (item.pDevol)
            GerarImpostoDevol(item);
        // The taxes have moved the level on; infAdProd belongs to the item itself again.
        Gerador.IDNivel = "H01";
        text(KnownField<"infAdProd", "V01", 1, 500, 0, "Informações adicionais do Produto">, item.infAdProd);
        if (ge(4)) {
            GerarObsItem(item.obsItem);
            optDec2("VB01", "vItem", item.vItem, "Valor total do item");
            GerarDFeReferenciado(item.DFeReferenciado);
        }
        Gerador.WriteGroup<"/det">();
    }
    if (NFe.det.Count() > 990)
        Gerador.AddAlert("H02", "nItem", kMaxMsg + "990", "Numero do item");
}

void TNFeW::GerarProd(const TDetCollectionItem& item)
{
    // The product fields have a fixed order, so the version tests are spread among them instead of
    // being gathered in one place. A new field must go in at its place in the layout, not at the
    // end.
    const auto& p = item.prod;
    Gerador.WriteGroup<"prod">("I01");
    text(KnownField<"cProd", "I02", 1, 60, 1, "Código do produto ou serviço">, p.cProd);
    text(KnownField<"cEAN", "I03", 0, 14, 1, "Código de Barra do Item">, p.cEAN);
    // "SEM GTIN" is the layout's own text for a product without a bar code. It and an empty code
    // are not checked as numbers; anything else goes through ValidateGTIN, whose message becomes
    // the alert.
    if (!p.cEAN.empty() && p.cEAN != "SEM GTIN") {
        const std::string err = ValidateGTIN(p.cEAN);
        if (!err.empty())
            Gerador.AddAlert("I03", "cEAN", err, "Código de Barra do Item");
    }
    static const std::string kHomologacao = "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
    // Only the first item of an NFC-e in the test environment has its description replaced. Both
    // sides of the choice are const strings that outlive the method, so the reference binds to one
    // of them without copying the text.
    const std::string& xProd =
        (p.nItem == 1 && NFe.ide.mod == 65 && NFe.ide.tpAmb == fscConversao::taHomologacao) ? kHomologacao : p.xProd;
    if (ge(4))
        text(KnownField<"cBarra", "I03a", 3, 30, 0, "Código de barras diferente do padrão GTIN">, p.cBarra);
    text(KnownField<"xProd", "I04", 1, 120, 1, "Descrição do Produto ou Serviço">, xProd);
    // The NCM is required from layout 2 on and optional before it; the only difference between the
    // two calls is that occurrence.
    if (ge(2))
        text(KnownField<"NCM", "I05", 2, 8, 1, "Código NCM">, p.NCM);
    else
        text(KnownField<"NCM", "I05", 2, 8, 0, "Código NCM">, p.NCM);
    for (const auto& n : p.NVE) {
        text(KnownField<"NVE", "I05a", 6, 6, 0, "Nomenclatura de Valor Aduaneiro e Estatística">, n.NVE);
        if (!FscDFeUtil::IsValidNVE(n.NVE))
            Gerador.AddAlert("I05a", "NVE", "Conteúdo inválido", "Nomenclatura de Valor Aduaneiro e Estatística");
    }
    if (p.NVE.Count() > 8)
        Gerador.AddAlert("I05a", "NVE", kMaxMsg + "8", "Numero do item");
    // The digits are taken once for both versions, and digitsAndMarks then judges the original.
    // "12.345.67" is written as 1234567 without an alert.
    const std::string cest = p.CEST.empty() ? std::string() : OnlyDigits(p.CEST);
    if (ge(4)) {
        // In layout 4 the scale indicator and the maker's CNPJ only make sense beside a CEST, so
        // without one they are left out even if the item has them.
        if (!cest.empty()) {
            text(KnownField<"CEST", "I05c", 7, 7, 1, "Código Identificador da Substitução Tributária">, cest);
            digitsAndMarks("I05c", "CEST", p.CEST, "Código Identificador da Substitução Tributária");
            text("I05d", KnownTag<"indEscala">, 1, 1, 0, fscConversaoNFe::IndEscalaToStr(p.indEscala),
                 "Indicador de Escala de Produção");
            text(KnownField<"CNPJFab", "I05e", 14, 14, 0, "CNPJ do Fabricante da Mercadoria">, p.CNPJFab);
        }
        text(KnownField<"cBenef", "I05f", 8, 10, 0, "Código de Benefício Fiscal na UF aplicado ao item">, p.cBenef);
        for (const auto& c : p.gCred) {
            Gerador.WriteGroup<"gCred">("I05g");
            text("I05h", "cCredPresumido", 8, 10, 1, c.cCredPresumido, "Código de Benefício Fiscal de Crédito Presumido");
            dec4("I05i", "pCredPresumido", 1, c.pCredPresumido, "Percentual do Crédito Presumido", 8);
            dec2("I05j", "vCredPresumido", 1, c.vCredPresumido, "Valor do Crédito Presumido");
            Gerador.WriteGroup<"/gCred">();
        }
        limitAlert(p.gCred.Count(), 4, "I05g", "gCred", "Crédito Presumido");
        codeIn("I05k", "tpCredPresIBSZFM", 0, p.tpCredPresIBSZFM, {"0", "1", "2", "3", "4"},
               "Classificação para subapuração do IBS na ZFM");
    } else {
        text(KnownField<"CEST", "I05w", 7, 7, 0, "Código Identificador da Substitução Tributária">, cest);
        digitsAndMarks("I05w", "CEST", p.CEST, "Código Identificador da Substitução Tributária");
    }
    text(KnownField<"EXTIPI", "I06", 2, 3, 0, "EX_TIPI">, p.EXTIPI);
    // The shorter path is for a code of digits alone. The other one strips the marks: "5.102" is
    // written as 5102 with no alert, while a letter in it raises one.
    if (IsNumeric(p.CFOP)) {
        // digits alone, as the till gives them: nothing to take out or flag
        Gerador.WriteDigitsField(KnownField<"CFOP", "I08", 4, 4, 1, "CFOP">, p.CFOP);
    } else {
        Gerador.WriteField(xfDigits, "I08", "CFOP", 4, 4, 1, OnlyDigits(p.CFOP), "CFOP");
        digitsAndMarks("I08", "CFOP", p.CFOP, "CFOP");
    }
    text(KnownField<"uCom", "I09", 1, 6, 1, "Unidade Comercial">, p.uCom);
    number(xfDecimal4, KnownField<"qCom", "I10", 0, 15, 1, "Quantidade Comercial">, p.qCom);
    // Unit prices have ten decimals from layout 2 and four before. vUnTrib below follows the same
    // rule, so the commercial and the taxable price keep the same precision.
    number(ge(2) ? xfDecimal10 : xfDecimal4, KnownField<"vUnCom", "I10a", 0, 21, 1, "Valor Unitário de Comercialização">,
           p.vUnCom);
    dec2(KnownField<"vProd", "I11", 0, 15, 1, "Valor Total Bruto dos Produtos ou Serviços">, p.vProd);
    text(KnownField<"cEANTrib", "I12", 0, 14, 1, "Código de Barra do Item Tributação">, p.cEANTrib);
    if (!p.cEANTrib.empty() && p.cEANTrib != "SEM GTIN") {
        const std::string err = ValidateGTIN(p.cEANTrib);
        if (!err.empty())
            Gerador.AddAlert("I12", "cEANTrib", err, "Código de Barra do Item Tributação");
    }
    if (ge(4))
        text(KnownField<"cBarraTrib", "I12a", 3, 30, 0, "Código de barras da unidade tributável diferente do GTIN">, p.cBarraTrib);
    text(KnownField<"uTrib", "I13", 1, 6, 1, "Unidade Tributável">, p.uTrib);
    number(xfDecimal4, KnownField<"qTrib", "I14", 0, 15, 1, "Quantidade Tributável">, p.qTrib);
    number(ge(2) ? xfDecimal10 : xfDecimal4, KnownField<"vUnTrib", "I14a", 0, 21, 1, "Valor unitário de Tributação">,
           p.vUnTrib);
    dec2(KnownField<"vFrete", "I15", 0, 15, 0, "Valor Total do Frete">, p.vFrete);
    dec2(KnownField<"vSeg", "I16", 0, 15, 0, "Valor Total do Seguro">, p.vSeg);
    dec2(KnownField<"vDesc", "I17", 0, 15, 0, "Valor do desconto">, p.vDesc);
    dec2(KnownField<"vOutro", "I17a", 0, 15, 0, "Outras Despesas Acessórias">, p.vOutro);
    if (ge(2))
        text(KnownField<"indTot", "I17b", 1, 1, 1, "Indicador de soma no total da NFe">, fscConversao::IndTotToStr(p.indTot));
    if (ge(4))
        codeIn("I17c", "indBemMovelUsado", 0, p.indBemMovelUsado, {"1"}, "Indicador de bem móvel usado");
    // the lists an item most often leaves empty are not gone into
    if (p.DI.Count() != 0)
        GerarDI(p);
    if (p.detExport.Count() != 0)
        GerarDetExport(p);
    text(KnownField<"xPed", "I30", 1, 15, 0, "Pedido">, p.xPed);
    if (!p.nItemPed.empty() || !Gerador.LayoutArquivoTXT.empty()) {
        // an empty one writes nothing in the XML and raises nothing
        text(KnownField<"nItemPed", "I31", 1, 6, 0, "Item do Pedido de Compra da DI – adição">, OnlyDigits(p.nItemPed));
        digitsAndMarks("I31", "nItemPed", p.nItemPed, "Item do Pedido de Compra da DI – adição");
    }
    text(KnownField<"nFCI", "I70", 36, 36, 0, "Número de Controle da FCI">, p.nFCI);
    if (ge(4)) {
        // Lots are a list of the product in layout 4. Earlier layouts have the lot fields inside
        // the medicine group, which GerarMed writes.
        if (p.rastro.Count() != 0)
            GerarRastro(p);
        if (!p.infProdNFF.cProdFisco.empty()) {
            Gerador.WriteGroup<"infProdNFF">("I90");
            text(KnownField<"cProdFisco", "I91", 14, 14, 1, "Código Fiscal do Produto">, p.infProdNFF.cProdFisco);
            text(KnownField<"cOperNFF", "I92", 1, 5, 1, "Código da operação selecionada na NFF">, p.infProdNFF.cOperNFF);
            // The code may have fewer than five characters, so only its content is compared: it
            // must equal its own digits.
            if (OnlyDigits(p.infProdNFF.cOperNFF) != p.infProdNFF.cOperNFF)
                Gerador.AddAlert("I92", "cOperNFF", "Conteúdo inválido", "Código da operação selecionada na NFF");
            Gerador.WriteGroup<"/infProdNFF">();
        }
        // The packaging group goes by its name. A volume without a package name is not written.
        if (!p.infProdEmb.xEmb.empty()) {
            Gerador.WriteGroup<"infProdEmb">("I93");
            text(KnownField<"xEmb", "I94", 1, 8, 1, "Embalagem do produto">, p.infProdEmb.xEmb);
            number(xfDecimal3, KnownField<"qVolEmb", "I95", 1, 12, 1, "Volume do produto na embalagem">, p.infProdEmb.qVolEmb);
            text(KnownField<"uEmb", "I96", 1, 8, 1, "Unidade de medida da embalagem">, p.infProdEmb.uEmb);
            Gerador.WriteGroup<"/infProdEmb">();
        }
    }
    // given() has to be asked first, because GerarVeicProd dereferences veicProd without a test of
    // its own. The same goes for comb and GerarComb.
    if (p.veicProd.given())
        GerarVeicProd(p);
    if (p.med.Count() != 0)
        GerarMed(p);
    if (p.arma.Count() != 0)
        GerarArma(p);
    if (p.comb.given())
        GerarComb(p);
    text(KnownField<"nRECOPI", "L109", 20, 20, 0, "Número do RECOPI">, p.nRECOPI);
    // Blanks alone count as no number. The check gets the trimmed text, so blanks at the ends do
    // not make a good number fail.
    if (!TrimmedView(p.nRECOPI).empty() && !FscDFeUtil::IsValidRECOPI(Trim(p.nRECOPI)))
        Gerador.AddAlert("L109", "nRECOPI", "Conteúdo inválido", "Número do RECOPI");
    Gerador.WriteGroup<"/prod">();
}

void TNFeW::GerarDI(const TProd& p)
{
    // One DI group for each import declaration, with its additions nested inside. The caller skips
    // the call when the list is empty, and an empty one would write nothing here either.
    for (const auto& di : p.DI) {
        Gerador.WriteGroup<"DI">("I18");
        // Any declaration number of 1 to 15 characters, of any year (a
        // DUImp number is not all digits).
        text(KnownField<"nDI", "I19", 1, 15, 1, "Numero do Documento de Importação DI/DSI/DA/DUImp">, di.nDI);
        Gerador.WriteField(xfDate, "I20", "dDI", 10, 10, 1, di.dDI, "Data de registro da DI/DSI/DA");
        text(KnownField<"xLocDesemb", "I21", 1, 60, 1, "Local de Desembaraço">, di.xLocDesemb);
        text(KnownField<"UFDesemb", "I22", 2, 2, 1, "Sigla da UF onde ocorreu o Desembaraço Aduaneiro">, di.UFDesemb);
        if (!IsValidUF(di.UFDesemb))
            Gerador.AddAlert("I22", "UFDesemb", "Conteúdo inválido", "Sigla da UF onde ocorreu o Desembaraço Aduaneiro");
        Gerador.WriteField(xfDate, "I23", "dDesemb", 10, 10, 1, di.dDesemb, "Data do Desembaraço Aduaneiro");
        if (ge(3)) {
            text("I23a", KnownTag<"tpViaTransp">, 1, 2, 1, fscConversao::TpViaTranspToStr(di.tpViaTransp),
                 "Via de Transporte Internacional");
            // The freight surcharge is required for transport by sea, so there it is written as
            // zero when the document has none. For other routes it appears only if it was given.
            if (di.vAFRMM || di.tpViaTransp == fscConversao::tvMaritima)
                dec2(KnownField<"vAFRMM", "I23b", 0, 15, 1, "Valor da AFRMM">, di.vAFRMM.value_or(Money()));
            text(KnownField<"tpIntermedio", "I23c", 1, 1, 1, "Forma de Importação">, fscConversao::TpIntermedioToStr(di.tpIntermedio));
            // The buyer's CNPJ depends on the form of import, so a blank one is left out instead
            // of being written as an empty required field.
            if (!TrimmedView(di.CNPJ).empty())
                Gerador.WriteCNPJCPF("I23d", "I23d", di.CNPJ, false, false, "do adquirente da importação", m_versaoStr);
            text(KnownField<"UFTerceiro", "I23e", 2, 2, 0, "Sigla da UF">, di.UFTerceiro);
            if (!di.UFTerceiro.empty() && !IsValidUF(di.UFTerceiro))
                Gerador.AddAlert("I23e", "UFTerceiro", "Conteúdo inválido", "Sigla da UF");
        }
        text(KnownField<"cExportador", "I24", 1, 60, 1, "Código do exportador">, di.cExportador);
        for (const auto& a : di.adi) {
            Gerador.WriteGroup<"adi">("I25");
            Gerador.WriteIntegerField("I26", "nAdicao", 1, 3, 0, a.nAdicao, "Numero da Adição");
            Gerador.WriteIntegerField("I27", "nSeqAdic", 1, 5, 1, a.nSeqAdic,
                               "Numero seqüencial do item dentro da adição");
            text(KnownField<"cFabricante", "I28", 1, 60, 1, "Fabricante">, a.cFabricante);
            dec2(KnownField<"vDescDI", "I29", 0, 15, 0, "Valor do desconto do item da DI – adição">, a.vDescDI);
            // The layout takes any concession act of 1 to 20 characters,
            // whatever its year.
            text(KnownField<"nDraw", "I29a", 1, 20, 0, "Número do Drawback">, a.nDraw);
            Gerador.WriteGroup<"/adi">();
        }
        // Layout 4.00 takes up to 999 additions in one declaration (100
        // before): a declaration with more is valid there.
        const int maxAdi = ge(4) ? 999 : 100;
        if (di.adi.Count() > maxAdi)
            Gerador.AddAlert("I25", "adi", kMaxMsg + std::to_string(maxAdi), "Numero do item");
        Gerador.WriteGroup<"/DI">();
    }
    if (p.DI.Count() > 100)
        Gerador.AddAlert("I18", "DI", kMaxMsg + "100", "Numero do item");
}

void TNFeW::GerarDetExport(const TProd& p)
{
    for (const auto& e : p.detExport) {
        Gerador.WriteGroup<"detExport">("I50");
        text(KnownField<"nDraw", "I51", 1, 20, 0, "Número do Drawback">, e.nDraw);
        // Registration number and key belong to one indirect export: either of them opens the
        // group, and then number, key and quantity are all written.
        if (!e.nRE.empty() || !e.chNFe.empty()) {
            Gerador.WriteGroup<"exportInd">("I52");
            // Up to 12 digits, of any year: a registration of an older
            // export stays as it was given.
            text(KnownField<"nRE", "I53", 0, 12, 1, "Número do Registro de Exportação">, e.nRE);
            // Unlike fields that pass through digitsAndMarks, no dots or hyphens are tolerated
            // here, since the text is written as it was given.
            if (OnlyDigits(e.nRE) != e.nRE)
                Gerador.AddAlert("I53", "nRE", "Conteúdo inválido", "Número do Registro de Exportação");
            Gerador.WriteField(xfDigits, "I54", "chNFe", 44, 44, 1, OnlyDigits(e.chNFe),
                               "Chave de acesso das NF-e referenciadas");
            if (!ValidateAccessKey(e.chNFe))
                Gerador.AddAlert("I54", "chNFe", "Conteúdo inválido", "Chave de acesso das NF-e referenciadas");
            number(xfDecimal4, KnownField<"qExport", "I55", 0, 15, 1, "Qtde Exportada">, e.qExport);
            Gerador.WriteGroup<"/exportInd">();
        }
        Gerador.WriteGroup<"/detExport">();
    }
    if (p.detExport.Count() > 500)
        Gerador.AddAlert("I50", "detExport", kMaxMsg + "500", "Numero do item");
}

void TNFeW::GerarRastro(const TProd& p)
{
    for (const auto& r : p.rastro) {
        Gerador.WriteGroup<"rastro">("I80");
        text(KnownField<"nLote", "I81", 1, 20, 1, "Número do Lote do medicamento">, r.nLote);
        number(xfDecimal3, KnownField<"qLote", "I82", 0, 11, 1, "Quantidade de produto no Lote do medicamento">, r.qLote);
        Gerador.WriteField(xfDate, "I83", "dFab", 10, 10, 1, r.dFab, "Data de fabricação");
        Gerador.WriteField(xfDate, "I84", "dVal", 10, 10, 1, r.dVal, "Data de validade");
        text(KnownField<"cAgreg", "I85", 1, 20, 0, "Código de Agregação">, r.cAgreg);
        Gerador.WriteGroup<"/rastro">();
    }
    if (p.rastro.Count() > 500)
        Gerador.AddAlert("I80", "rastro", kMaxMsg + "500", "Numero do item");
}

void TNFeW::GerarVeicProd(const TProd& p)
{
    // The dereference relies on the caller having asked given(). A vehicle record with a blank
    // chassis number counts as empty and writes nothing.
    const auto& v = *p.veicProd;
    if (TrimmedView(v.chassi).empty())
        return;
    Gerador.WriteGroup<"veicProd">("J01");
    text(KnownField<"tpOp", "J02", 1, 1, 1, "Tipo da operação">, fscConversaoNFe::TpOPToStr(v.tpOp));
    text(KnownField<"chassi", "J03", 17, 17, 1, "Número do chassi">, v.chassi);
    text(KnownField<"cCor", "J04", 4, 4, 1, "Cor do Veículo">, v.cCor);
    text(KnownField<"xCor", "J05", 1, 40, 1, "Descrição da Cor">, v.xCor);
    text(KnownField<"pot", "J06", 1, 4, 1, "Potência Motor">, v.pot);
    // Layout 2 renamed two elements without changing their content: CM3 became cilin and CMKG,
    // further down, became CMT. The old names are needed to write the older layouts.
    text("J07", ge(2) ? "cilin" : "CM3", 4, 4, 1, v.cilin, "Cilindradas");
    text(KnownField<"pesoL", "J08", 0, 9, 1, "Peso Líquido (em kg)">, v.pesoL);
    text(KnownField<"pesoB", "J09", 0, 9, 1, "Peso Bruto (em kg)">, v.pesoB);
    text(KnownField<"nSerie", "J10", 0, 9, 1, "Número de série">, v.nSerie);
    text(KnownField<"tpComb", "J11", 2, 2, 1, "Tipo de combustível">, v.tpComb);
    text(KnownField<"nMotor", "J12", 0, 21, 1, "Número de Motor">, v.nMotor);
    text("J13", ge(2) ? "CMT" : "CMKG", 9, 9, 1, v.CMT, "Capacidade Máxima de Tração");
    text(KnownField<"dist", "J14", 0, 4, 1, "Distância entre os eixos">, v.dist);
    Gerador.WriteIntegerField("J16", "anoMod", 0, 4, 1, v.anoMod, "Ano do Modelo de Fabricação");
    Gerador.WriteIntegerField("J17", "anoFab", 0, 4, 1, v.anoFab, "Ano de Fabricação");
    text(KnownField<"tpPint", "J18", 0, 1, 1, "Tipo de Pintura">, v.tpPint);
    Gerador.WriteIntegerField("J19", "tpVeic", 0, 2, 1, v.tpVeic, "Tipo de Veículo");
    Gerador.WriteIntegerField("J20", "espVeic", 0, 1, 1, v.espVeic, "Espécie de veículo");
    text(KnownField<"VIN", "J21", 0, 1, 1, "Condição do VIN">, v.VIN);
    text(KnownField<"condVeic", "J22", 0, 1, 1, "Condições do Veículo">, fscConversaoNFe::CondVeicToStr(v.condVeic));
    text(KnownField<"cMod", "J23", 0, 6, 1, "Modelo do Veículo">, v.cMod);
    if (ge(2)) {
        text(KnownField<"cCorDENATRAN", "J24", 0, 2, 1, "Código da Cor DENATRAN">, v.cCorDENATRAN);
        Gerador.WriteIntegerField("J25", "lota", 1, 3, 1, v.lota, "Indicador de lotação");
        Gerador.WriteIntegerField("J26", "tpRest", 1, 1, 1, v.tpRest, "Restrição");
    }
    Gerador.WriteGroup<"/veicProd">();
}

void TNFeW::GerarMed(const TProd& p)
{
    for (const auto& m : p.med) {
        Gerador.WriteGroup<"med">("K01");
        // Layout 4 identifies the medicine by its ANVISA code; before it, lot, quantity and dates
        // stand here. The maximum price is common to both.
        if (ge(4)) {
            text(KnownField<"cProdANVISA", "K01a", 6, 13, 1, "Código de Produto da ANVISA">, m.cProdANVISA);
            // Six characters are allowed only because "ISENTO" has six. A code such as 123456 fits
            // the size limits of the field and is caught by this test.
            if (m.cProdANVISA.size() == 6 && m.cProdANVISA != "ISENTO")
                Gerador.AddAlert("K01a", "cProdANVISA", "Valor inválido.", "Código de Produto da ANVISA");
            text("K01b", "xMotivoIsencao", 1, 255, 0, m.xMotivoIsencao, "Motivo da isenção da ANVISA");
        } else {
            text(KnownField<"nLote", "K02", 1, 20, 1, "Número do Lote do medicamento">, m.nLote);
            number(xfDecimal3, KnownField<"qLote", "K03", 0, 11, 1, "Quantidade de produto no Lote do medicamento">, m.qLote);
            Gerador.WriteField(xfDate, "K04", "dFab", 10, 10, 1, m.dFab, "Data de fabricação");
            Gerador.WriteField(xfDate, "K05", "dVal", 10, 10, 1, m.dVal, "Data de validade");
        }
        dec2(KnownField<"vPMC", "K06", 0, 15, 1, "Preço Máximo ao Consumidor">, m.vPMC);
        Gerador.WriteGroup<"/med">();
    }
    // As the lots moved out of the group with layout 4, an item has a single medicine group there,
    // where it could have up to 500 before.
    const int max = ge(4) ? 1 : 500;
    if (p.med.Count() > max)
        Gerador.AddAlert("K01", "med", kMaxMsg + std::to_string(max), "Numero do item");
}

void TNFeW::GerarArma(const TProd& p)
{
    // One group for each weapon, since serial and barrel numbers belong to a single piece; the
    // limit is checked after the loop.
    for (const auto& a : p.arma) {
        Gerador.WriteGroup<"arma">("L01");
        text(KnownField<"tpArma", "L02", 1, 1, 1, "Indicador do tipo de arma de fogo">, fscConversaoNFe::TpArmaToStr(a.tpArma));
        text(KnownField<"nSerie", "L03", 1, 15, 1, "Número de série">, a.nSerie);
        text(KnownField<"nCano", "L04", 1, 15, 1, "Numero de série do cano">, a.nCano);
        text(KnownField<"descr", "L05", 1, 256, 1, "Descrição completa">, a.descr);
        Gerador.WriteGroup<"/arma">();
    }
    if (p.arma.Count() > 500)
        Gerador.AddAlert("L01", "arma", kMaxMsg + "500", "Numero do item");
}

void TNFeW::GerarComb(const TProd& p)
{
    // The caller has checked that a fuel record exists. A product code of zero or below means that
    // it was not filled in, and then no group is written.
    const auto& c = *p.comb;
    if (c.cProdANP <= 0)
        return;
    Gerador.WriteGroup<"comb">("L01");
    Gerador.WriteIntegerField("L102", "cProdANP", 9, 9, 1, c.cProdANP, "Código do produto ANP");
    if (ge(4)) {
        text(KnownField<"descANP", "LA03", 2, 95, 1, "Descrição do produto conforme ANP">, c.descANP);
        // GLP (210203001) always gives its shares and starting value; any
        // other product gives those it has.
        const bool glpProduct = c.cProdANP == 210203001;
        // A share that is missing is skipped, except for GLP, where it becomes a zero in a
        // required field. Tag and identifier come as arguments so that the three shares follow the
        // same rule.
        auto glp = [&](const std::string& id, const std::string& tag, const std::optional<Money>& given,
                       const std::string& desc) {
            if (!given && !glpProduct)
                return;
            const Money v = given.value_or(Money());
            // Exactly 100 has to be written with two decimals: 100.0000 takes eight characters
            // where the field has seven, while 100.00 takes six. Every other share keeps its four
            // decimals, as in 33.3333.
            if (v == Money::fromUnits(100))
                number(xfDecimal2, id, tag, 1, 7, 0, v, desc);
            else
                number(xfDecimal4, id, tag, 1, 7, 1, v, desc);
        };
        glp("LA03a", "pGLP", c.pGLP, "Percentual do GLP derivado do petróleo no produto GLP");
        glp("LA03b", "pGNn", c.pGNn, "Percentual de Gás Natural Nacional – GLGNn para o produto GLP");
        glp("LA03c", "pGNi", c.pGNi, "Percentual de Gás Natural Importado – GLGNi para o produto GLP");
        // The starting value follows the GLP rule as well, but it is an amount with two decimals
        // and needs no special case at 100.
        if (c.vPart || glpProduct)
            dec2(KnownField<"vPart", "LA03d", 1, 15, 1, "Valor de partida">, c.vPart.value_or(Money()));
    } else {
        number(xfDecimal4, KnownField<"pMixGN", "L102a", 0, 6, 0, "Percentual de Gás Natural">, c.pMixGN);
    }
    if (!TrimmedView(c.CODIF).empty())
        Gerador.WriteField(xfDigits, "L103", "CODIF", 0, 21, 1, c.CODIF, "Código de autorização / registro do CODIF");
    if (!c.qTemp.isZero())
        number(xfDecimal4, "L104", KnownTag<"qTemp">, 1, 16, 1, c.qTemp,
               "Quantidade de combustível faturada à temperatura ambiente.");
    // A closure because the fuel contribution is written in both branches below, each time at a
    // different place among its neighbours. It opens its group only if one of its three values is
    // above zero.
    auto cide = [&]() {
        if (pos(c.CIDE.qBCProd) || pos(c.CIDE.vAliqProd) || pos(c.CIDE.vCIDE)) {
            Gerador.WriteGroup<"CIDE">("L105");
            number(xfDecimal4, KnownField<"qBCProd", "L106", 1, 16, 1, "BC da CIDE">, c.CIDE.qBCProd);
            number(xfDecimal4, KnownField<"vAliqProd", "L107", 1, 15, 1, "Valor da alíquota (em reais)">, c.CIDE.vAliqProd);
            dec2(KnownField<"vCIDE", "L108", 1, 15, 1, "Valor da CIDE">, c.CIDE.vCIDE);
            Gerador.WriteGroup<"/CIDE">();
        }
    };
    // Asks whether any of the old ICMS groups of fuels has a value. It matters only before layout
    // 2, as the condition below shows.
    const bool anyIcms = pos(c.ICMSComb.vBCICMS) || pos(c.ICMSComb.vICMS) || pos(c.ICMSComb.vBCICMSST)
        || pos(c.ICMSComb.vICMSST) || pos(c.ICMSInter.vBCICMSSTDest) || pos(c.ICMSInter.vICMSSTDest)
        || pos(c.ICMSCons.vBCICMSSTCons) || pos(c.ICMSCons.vICMSSTCons);
    // The consumer state stands directly in comb from layout 2, or in an older note without ICMS
    // values. An older note with such values takes the other branch, where the state belongs to
    // the group ICMSCons.
    if (ge(2) || !anyIcms) {
        text(KnownField<"UFCons", "L120", 2, 2, 1, "Sigla da UF de consumo">, c.UFCons);
        if (!IsValidUF(c.UFCons))
            Gerador.AddAlert("L120", "UFcons", "Conteúdo inválido", "Sigla da UF de consumo");
        cide();
        // The pump readings are written only with a nozzle number; initial and final readings
        // without one are ignored.
        if (c.encerrante.nBico > 0) {
            Gerador.WriteGroup<"encerrante">("LA11");
            Gerador.WriteIntegerField("LA12", "nBico", 1, 3, 1, c.encerrante.nBico, "Número de identificação do bico");
            Gerador.WriteIntegerField("LA13", "nBomba", 1, 3, 0, c.encerrante.nBomba, "Número de identificação da bomba");
            Gerador.WriteIntegerField("LA14", "nTanque", 1, 3, 1, c.encerrante.nTanque, "Número de identificação do tanque");
            number(xfDecimal3, "LA15", KnownTag<"vEncIni">, 1, 15, 1, c.encerrante.vEncIni,
                   "Valor do Encerrante no início do abastecimento");
            number(xfDecimal3, "LA16", KnownTag<"vEncFin">, 1, 15, 1, c.encerrante.vEncFin,
                   "Valor do Encerrante no final do abastecimento");
            Gerador.WriteGroup<"/encerrante">();
        }
        if (ge(4)) {
            optDec4("LA17", "pBio", c.pBio, "Percentual do índice de mistura do Biodiesel", 8);
            // Each origin gives an import flag, a state and its share. The shares are written as
            // they are, and their sum is not checked here.
            for (const auto& o : c.origComb) {
                Gerador.WriteGroup<"origComb">("LA18");
                codeIn("LA19", "indImport", 1, o.indImport, {"0", "1"}, "Indicador de importação");
                Gerador.WriteIntegerField("LA20", "cUFOrig", 2, 2, 1, o.cUFOrig, "UF de origem do produtor ou do importado");
                if (!IsValidUFCode(o.cUFOrig))
                    Gerador.AddAlert("LA20", "cUFOrig", "Conteúdo inválido", "UF de origem do produtor ou do importado");
                dec4("LA21", KnownTag<"pOrig">, 1, o.pOrig, "Percentual originário para a UF", 8);
                Gerador.WriteGroup<"/origComb">();
            }
            limitAlert(c.origComb.Count(), 30, "LA18", "origComb", "Origem do combustível");
        }
    } else {
        cide();
        Gerador.WriteGroup<"ICMSComb">("L109");
        dec2(KnownField<"vBCICMS", "L110", 1, 15, 1, "BC do ICMS">, c.ICMSComb.vBCICMS);
        dec2(KnownField<"vICMS", "L111", 1, 15, 1, "Valor do ICMS">, c.ICMSComb.vICMS);
        dec2(KnownField<"vBCICMSST", "L112", 1, 15, 1, "BC do ICMS ST retido">, c.ICMSComb.vBCICMSST);
        dec2(KnownField<"vICMSST", "L113", 1, 15, 1, "Valor do ICMS Substituição Tributaria">, c.ICMSComb.vICMSST);
        Gerador.WriteGroup<"/ICMSComb">();
        if (pos(c.ICMSInter.vBCICMSSTDest) || pos(c.ICMSInter.vICMSSTDest)) {
            Gerador.WriteGroup<"ICMSInter">("L114");
            dec2(KnownField<"vBCICMSSTDest", "L115", 1, 15, 1, "BC do ICMS ST da UF de destino">, c.ICMSInter.vBCICMSSTDest);
            dec2("L116", KnownTag<"vICMSSTDest">, 1, c.ICMSInter.vICMSSTDest,
                 "Valor do ICMS Substituição Tributaria da UF de Destino");
            Gerador.WriteGroup<"/ICMSInter">();
        }
        // The consumer state alone is enough to open this group, so that it is not lost when both
        // amounts are zero.
        if (pos(c.ICMSCons.vBCICMSSTCons) || pos(c.ICMSCons.vICMSSTCons) || !c.ICMSCons.UFcons.empty()) {
            Gerador.WriteGroup<"ICMSCons">("L117");
            dec2(KnownField<"vBCICMSSTCons", "L118", 1, 15, 1, "Valor do ICMS ST da UF de consumo">, c.ICMSCons.vBCICMSSTCons);
            dec2(KnownField<"vICMSSTCons", "L119", 1, 15, 1, "Valor do ICMS Substituição Tributaria da UF de Consumo">, c.ICMSCons.vICMSSTCons);
            text(KnownField<"UFCons", "L120", 2, 2, 1, "Sigla da UF de consumo">, c.ICMSCons.UFcons);
            if (!IsValidUF(c.ICMSCons.UFcons))
                Gerador.AddAlert("L120", "UFcons", "Conteúdo inválido", "Sigla da UF de consumo");
            Gerador.WriteGroup<"/ICMSCons">();
        }
    }
    Gerador.WriteGroup<"/comb">();
}

// ---- taxes ----------------------------------------------------------------------------------

void TNFeW::GerarImposto(TDetCollectionItem& item)
{
    // Not const, since GerarIPI may fill in a missing framing code. The order of the calls is that
    // of the elements in the layout, and each method leaves its group out if it has nothing to
    // show.
    auto& imp = item.imposto;
    Gerador.WriteGroup<"imposto">("M01");
    optDec2("M02", "vTotTrib", imp.vTotTrib, "Valor Aproximado Total de Tributos");
    // An item is a service if it has an ISSQN situation or, in layouts above 3.00, a service list
    // code, because those layouts no longer write the situation. The small tolerance keeps a
    // version held as a floating-point 3.00 from counting as above 3, while 3.10 does.
    const bool service = imp.ISSQN.cSitTrib != fscConversao::ISSQNcSitTribVazio
        || (m_versao > 3 + 1e-9 && !imp.ISSQN.cListServ.empty());
    // Goods and services exclude each other: a service has ISSQN in place of ICMS and import tax.
    // It may have an IPI group from layout 3 on, and that comes before ISSQN.
    if (service) {
        if (ge(3))
            GerarIPI(imp.IPI);
        GerarISSQN(imp.ISSQN);
    } else {
        GerarICMS(imp.ICMS);
        GerarIPI(imp.IPI);
        // The CFOP goes along because an import operation needs the group even when all its
        // amounts are zero.
        GerarII(imp.II, item.prod.CFOP);
    }
    GerarPIS(imp.PIS);
    GerarPISST(imp.PISST);
    GerarCOFINS(imp.COFINS);
    GerarCOFINSST(imp.COFINSST);
    // The sharing percentage is the sign that a sale goes to a consumer in another state. With
    // that at zero, the other values of ICMSUFDest do not open the group.
    if (pos(imp.ICMSUFDest.pICMSInterPart))
        GerarICMSUFDest(imp.ICMSUFDest);
    if (ge(4)) {
        // imp is not const in this method, so as_const is needed to reach both records by their
        // const access; writing them must not alter the item.
        GerarIS(*std::as_const(imp).IS);
        GerarIBSCBS(*std::as_const(imp).IBSCBS);
    }
    Gerador.WriteGroup<"/imposto">();
}

bool TNFeW::vICMSSubstitutoMandatory() const
{
    using namespace fscConversao;
    // The answer becomes the occurrence of vICMSSubstituto in the groups of retained ST: true
    // makes it a required field, written as zero too, false leaves it to the value. Two of the
    // settings tie that to the environment, so production and test notes can differ.
    switch (Opcoes.ForcarGerarTagRejeicao938) {
    case fgtSempre: return true;
    case fgtSomenteProducao: return NFe.ide.tpAmb == taProducao;
    case fgtSomenteHomologacao: return NFe.ide.tpAmb == taHomologacao;
    default: return false;
    }
}

void TNFeW::GerarICMS(const TICMS& icms)
{
    Gerador.WriteGroup<"ICMS">("N01");
    // The emitter's tax regime decides for the whole note which codes count: CSOSN for the simple
    // regime, CST otherwise. The code of the other family, if an item has one, is ignored.
    if (fscConversao::CRTUsesCSOSN(NFe.emit.CRT))
        GerarICMSSN(icms);
    else
        GerarICMSCST(icms);
    Gerador.WriteGroup<"/ICMS">();
}

void TNFeW::GerarICMSCST(const TICMS& i)
{
    using namespace fscConversao;
    // The group is written in three steps: its name is found from the situation, the small
    // closures describe runs of fields, and the switch at the end puts them in order for each
    // situation.
    const TfscCSTIcms cst = i.CST;
    std::string suffix;
    switch (cst) {
    case cst00: suffix = "00"; break;
    case cst10: suffix = "10"; break;
    case cst20: suffix = "20"; break;
    case cst30: suffix = "30"; break;
    // Three situations share the group ICMS40, so the name of the group does not tell them apart;
    // the CST element inside it holds 40, 41 or 50.
    case cst40: case cst41: case cst50: suffix = "40"; break;
    case cst51: suffix = "51"; break;
    case cst60: suffix = "60"; break;
    case cst70: suffix = "70"; break;
    case cst80: suffix = "80"; break;
    case cst81: suffix = "81"; break;
    case cst90: suffix = "90"; break;
    case cstPart10: case cstPart90: suffix = "Part"; break;
    case cstRep41: suffix = "ST"; break;
    // The earlier-retained ST of a transfer belongs to ICMS60 before layout 4 and to ICMSST from
    // it on. The fields are picked by the situation further down and not by this name.
    case cstRep60: suffix = ge(4) ? "ST" : "60"; break;
    case cst02: suffix = "02"; break;
    case cst15: suffix = "15"; break;
    case cst53: suffix = "53"; break;
    case cst61: suffix = "61"; break;
    // An unknown situation leaves the suffix empty, so the group is plainly called ICMS. The tags
    // still balance, and the alert below refuses the listed codes without a group.
    default: suffix.clear();
    }
    const std::string group = "ICMS" + suffix;
    Gerador.WriteGroup(group, "N" + CSTICMSToGrupoId(cst));
    text(KnownField<"orig", "N11", 1, 1, 1, "Origem da mercadoria">, OrigToStr(i.orig));
    text(KnownField<"CST", "N12", 2, 2, 1, "Código da situação tributária ">, CSTICMSToStr(cst));
    // Situations of other documents (the transport document's 45, 80, 81,
    // its other-state 90 and simple regime) or none: the layout has no
    // group for them.
    if (cst == cst45 || cst == cst80 || cst == cst81 || cst == cstVazio || cst == cstICMSOutraUF || cst == cstICMSSN)
        Gerador.AddAlert("N12", "CST", "Código desconhecido [" + CSTICMSToStr(cst) + "]",
                         "Código da situação tributária ");

    // These closures hold references to the item and to the writer, and nothing is written until
    // the switch calls them. Because the XML order is the order of the calls, moving a call in the
    // switch moves the element.
    auto modBC = [&] { text(KnownField<"modBC", "N13", 1, 1, 1, "Modalidade de determinação da BC do ICMS">, ModBCToStr(i.modBC)); };
    auto vBC = [&] { dec2(KnownField<"vBC", "N15", 1, 15, 1, "Valor da BC do ICMS">, i.vBC); };
    auto pICMS = [&] { rate("N16", KnownTag<"pICMS">, 1, i.pICMS, "Alíquota do imposto"); };
    auto vICMS = [&] { dec2(KnownField<"vICMS", "N17", 1, 15, 1, "Valor do ICMS">, i.vICMS); };
    // The poverty-fund fields exist from layout 4 and appear only if one of them is above zero.
    // Groups without a base pass withBase as false, and then a base in the document neither opens
    // the set nor is written. The identifiers differ between the groups, so they come as
    // arguments.
    auto fcp = [&](int occ, const char* idB, const char* idP, const char* idV, bool withBase) {
        if (ge(4) && ((withBase && pos(i.vBCFCP)) || pos(i.pFCP) || pos(i.vFCP))) {
            if (withBase)
                dec2(idB, "vBCFCP", occ, i.vBCFCP, "Valor da Base de Cálculo do FCP");
            rate(idP, "pFCP", occ, i.pFCP, "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
            dec2(idV, "vFCP", occ, i.vFCP, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
        }
    };
    // The flag concerns only the precision of the added-value margin: two decimals for the groups
    // of situation 90, the precision of the version's rates for the others.
    auto st = [&](bool pMVAasDecimal2) {
        text(KnownField<"modBCST", "N18", 1, 1, 1, "Modalidade de determinação da BC do ICMS ST">, ModBCSTToStr(i.modBCST));
        if (pMVAasDecimal2)
            dec2(KnownField<"pMVAST", "N19", 1, 5, 0, "Percentual da margem de valor Adicionado do ICMS ST">, i.pMVAST);
        else
            rate("N19", KnownTag<"pMVAST">, 0, i.pMVAST, "Percentual da margem de valor Adicionado do ICMS ST");
        rate("N20", KnownTag<"pRedBCST">, 0, i.pRedBCST, "Percentual da Redução de BC do ICMS ST");
        dec2(KnownField<"vBCST", "N21", 1, 15, 1, "Valor da BC do ICMS ST">, i.vBCST);
        rate("N22", KnownTag<"pICMSST">, 1, i.pICMSST, "Alíquota do imposto do ICMS ST");
        dec2(KnownField<"vICMSST", "N23", 1, 15, 1, "Valor do ICMS Substituição Tributaria">, i.vICMSST);
    };
    auto fcpst = [&](int occ) {
        if (ge(4) && (pos(i.vBCFCPST) || pos(i.pFCPST) || pos(i.vFCPST))) {
            dec2("N23a", KnownTag<"vBCFCPST">, occ, i.vBCFCPST, "Valor da Base de Cálculo do FCP por Substituição Tributária");
            rate("N23b", KnownTag<"pFCPST">, occ, i.pFCPST, "Percentual do FCP retido por Substituição Tributária");
            dec2("N23d", KnownTag<"vFCPST">, occ, i.vFCPST, "Valor do FCP retido por Substituição Tributária");
        }
    };
    // Tells whether the relieved tax is taken off the item's value. It belongs to the relief
    // fields, so it is called only where those have been written.
    auto deduz = [&] {
        if (ge(4))
            codeIn("N28b", "indDeduzDeson", 0, i.indDeduzDeson, {"0", "1"},
                   "Indica se o valor do ICMS desonerado deduz do valor do item");
    };
    // Goes by the relief amount being given, not by it being above zero, so a zero that was read
    // is kept. The caller says whether the version has these fields, since that differs between
    // the groups.
    auto deson = [&](bool versionOk) {
        if (i.vICMSDeson && versionOk) {
            dec2(KnownField<"vICMSDeson", "N27a", 1, 15, 1, "Valor do ICMS Desoneração">, *i.vICMSDeson);
            text(KnownField<"motDesICMS", "N28", 1, 2, 1, "Motivo da desoneração do ICMS">, MotDesICMSToStr(i.motDesICMS));
            deduz();
        }
    };
    auto stDeson = [&] {
        if (ge(4) && i.vICMSSTDeson) {
            dec2(KnownField<"vICMSSTDeson", "N33a", 1, 15, 1, "Valor do ICMS-ST desonerado">, *i.vICMSSTDeson);
            text(KnownField<"motDesICMSST", "N33b", 1, 2, 1, "Motivo da desoneração do ICMS-ST">, MotDesICMSToStr(i.motDesICMSST));
        }
    };
    // Monophasic fuel ICMS: quantities and ad rem rates of four decimals.
    auto monoQty = [&](const char* id, const char* tag, const std::optional<Money>& v, const char* desc) {
        optDec4(id, tag, v, desc);
    };
    auto monoRate = [&](const char* id, const char* tag, Money v, const char* desc) { dec4(id, tag, 1, v, desc, 8); };
    // Sharing between states applies if the destination state or the own-operation share is given,
    // or if the situation itself is the partition one. In that last case the fields are written
    // even when both are empty.
    auto partCond = [&](TfscCSTIcms partValue) {
        return !i.UFST.empty() || !i.pBCOp.isZero() || cst == partValue;
    };
    auto part = [&](TfscCSTIcms partValue) {
        if (partCond(partValue)) {
            rate("N25", KnownTag<"pBCOp">, 1, i.pBCOp, "Percentual da BC operação própria");
            text(KnownField<"UFST", "N24", 2, 2, 1, "UF para qual é devido o ICMS ST">, i.UFST);
        }
    };
    auto fcpret = [&](int occ, const char* idB, const char* idP, const char* idV, const char* dB, const char* dP,
                      const char* dV) {
        // As required fields (occ 1) the set follows fcpRetainedGiven, where a read document's own
        // answer comes first. As optional ones it goes by the values alone.
        if (occ == 1 ? fcpRetainedGiven(i) : pos(i.vBCFCPSTRet) || pos(i.pFCPSTRet) || pos(i.vFCPSTRet)) {
            dec2(idB, "vBCFCPSTRet", occ, i.vBCFCPSTRet, dB);
            rate(idP, "pFCPSTRet", occ, i.pFCPSTRet, dP);
            dec2(idV, "vFCPSTRet", occ, i.vFCPSTRet, dV);
        }
    };
    auto efet = [&] {
        if (effectiveGiven(i)) {
            rate("N34", KnownTag<"pRedBCEfet">, 1, i.pRedBCEfet, "Percentual de redução da base de cálculo efetiva");
            dec2(KnownField<"vBCEfet", "N35", 1, 15, 1, "Valor da base de cálculo efetiva">, i.vBCEfet);
            rate("N36", KnownTag<"pICMSEfet">, 1, i.pICMSEfet, "Alíquota do ICMS efetiva");
            dec2(KnownField<"vICMSEfet", "N37", 1, 15, 1, "Valor do ICMS efetivo">, i.vICMSEfet);
        }
    };
    // Worked out once before the switch, because more than one situation uses it as the occurrence
    // of the substitute's tax.
    const int substOcc = vICMSSubstitutoMandatory() ? 1 : 0;

    switch (cst) {
    case cst00:
        // Full taxation: only the four basic fields, and the fund without a base of its own, since
        // it uses the one just written.
        modBC(); vBC(); pICMS(); vICMS();
        fcp(1, "N17a", "N17b", "N17c", false);
        break;
    case cst10:
    case cstPart10:
        modBC(); vBC();
        // The reduction comes between base and rate and is written only for an operation shared
        // between states. The pair of share and state that belongs to it follows at the end of the
        // group.
        if (partCond(cstPart10))
            dec2(KnownField<"pRedBC", "N14", 1, 5, 0, "Percentual da Redução de BC">, i.pRedBC);
        pICMS(); vICMS();
        fcp(1, "N17a", "N17b", "N17c", true);
        st(false);
        fcpst(1);
        if (cst == cst10)
            stDeson();
        part(cstPart10);
        break;
    case cst20:
        // Here the reduction is a required field and comes before the base, as the base is the
        // already reduced amount. The relief fields exist from 3.10.
        modBC();
        rate("N14", KnownTag<"pRedBC">, 1, i.pRedBC, "Percentual da Redução de BC");
        vBC(); pICMS(); vICMS();
        fcp(1, "N17a", "N17b", "N17c", true);
        deson(m_ver310);
        break;
    case cst30:
        // No own tax in this situation, only that of the substitution, so the four basic fields
        // are absent.
        st(false);
        fcpst(1);
        deson(m_ver310);
        break;
    case cst40:
    case cst41:
    case cst50:
        // Before 3.10 the relieved amount was written as vICMS, with its reason only if the amount
        // was above zero. From 3.10 it has its own element, written whenever it is given, with
        // reason and deduction indicator.
        if (!m_ver310) {
            dec2(KnownField<"vICMS", "N17", 1, 15, 0, "Valor do ICMS">, i.vICMS);
            if (pos(i.vICMS))
                text(KnownField<"motDesICMS", "N28", 1, 1, 0, "Motivo da desoneração do ICMS">, MotDesICMSToStr(i.motDesICMS));
        } else if (i.vICMSDeson) {
            dec2(KnownField<"vICMSDeson", "N13a", 1, 15, 1, "Valor do ICMS Desoneração">, *i.vICMSDeson);
            text(KnownField<"motDesICMS", "N13b", 1, 2, 1, "Motivo da desoneração do ICMS">, MotDesICMSToStr(i.motDesICMS));
            deduz();
        }
        break;
    case cst51:
        // With deferral nearly every element is optional, and zero is a possible value. Each one
        // therefore goes by its own mark of being given, and a read document comes out with the
        // elements it came in with.
        if (i.modBC != dbiNenhum)
            modBC();
        if (i.pRedBC51)
            rate("N14", KnownTag<"pRedBC">, 1, i.pRedBC, "Percentual da Redução de BC");
        if (ge(4))
            text(KnownField<"cBenefRBC", "N14a", 8, 10, 0, "Código de Benefício Fiscal na UF aplicado ao item">, i.cBenefRBC);
        if (i.vBC51)
            vBC();
        if (i.pICMS51)
            pICMS();
        optDec2("N16a", "vICMSOp", i.vICMSOp, "Valor do ICMS");
        if (i.pDif)
            rate("N16b", KnownTag<"pDif">, 1, *i.pDif, "Percentual do diferimento");
        optDec2("N16c", "vICMSDif", i.vICMSDif, "Valor do ICMS");
        if (i.vICMS51)
            vICMS();
        fcp(1, "N17a", "N17b", "N17c", true);
        // The deferred part of the fund is opened by its percentage. The amount deferred then
        // follows as a required field, and the effective amount only if it is there.
        if (ge(4) && i.pFCPDif) {
            dec4("N17d", KnownTag<"pFCPDif">, 1, *i.pFCPDif, "Percentual do diferimento do ICMS relativo ao FCP", 8);
            dec2(KnownField<"vFCPDif", "N17e", 1, 15, 1, "Valor do ICMS relativo ao FCP diferido">, i.vFCPDif);
            optDec2("N17f", "vFCPEfet", i.vFCPEfet, "Valor efetivo do ICMS relativo ao FCP");
        }
        break;
    case cst02:
        // Single-phase fuel tax is a quantity times a fixed amount per unit. The quantity may be
        // missing, while rate and value are required and become zero if the item lacks them.
        monoQty("N37a", "qBCMono", i.qBCMono, "Quantidade tributada");
        monoRate("N37b", "adRemICMS", i.adRemICMS.value_or(Money()), "Alíquota ad rem do imposto");
        dec2(KnownField<"vICMSMono", "N37c", 1, 15, 1, "Valor do ICMS próprio">, i.vICMSMono.value_or(Money()));
        break;
    case cst15:
        monoQty("N37a", "qBCMono", i.qBCMono, "Quantidade tributada");
        monoRate("N37b", "adRemICMS", i.adRemICMS.value_or(Money()), "Alíquota ad rem do imposto");
        dec2(KnownField<"vICMSMono", "N37c", 1, 15, 1, "Valor do ICMS próprio">, i.vICMSMono.value_or(Money()));
        // The part retained for later operations stands beside the own tax and has its own
        // quantity, rate and value; the last two are written even when they are zero.
        monoQty("N37d", "qBCMonoReten", i.qBCMonoReten, "Quantidade tributada sujeita a retenção");
        monoRate("N37e", "adRemICMSReten", i.adRemICMSReten, "Alíquota ad rem do imposto com retenção");
        dec2("N37f", "vICMSMonoReten", 1, i.vICMSMonoReten, "Valor do ICMS com retenção");
        // The reduction of the unit rate and its reason come together: without the percentage the
        // reason is not written, and with it the reason must be 1 or 9.
        if (i.pRedAdRem) {
            dec2(KnownField<"pRedAdRem", "N37g", 1, 6, 1, "Percentual de redução do valor da alíquota ad rem do ICMS">, *i.pRedAdRem);
            codeIn("N37h", "motRedAdRem", 1, i.motRedAdRem, {"1", "9"}, "Motivo da redução do ad rem");
        }
        break;
    case cst53:
        // Deferred single-phase tax: all of its elements are optional, so the group may hold
        // nothing but origin and situation.
        monoQty("N37a", "qBCMono", i.qBCMono, "Quantidade tributada");
        if (i.adRemICMS)
            monoRate("N37b", "adRemICMS", *i.adRemICMS, "Alíquota ad rem do imposto");
        optDec2("N37i", "vICMSMonoOp", i.vICMSMonoOp, "Valor do ICMS da operação");
        optDec4("N37j", "pDif", i.pDif, "Percentual do diferimento", 8);
        optDec2("N37k", "vICMSMonoDif", i.vICMSMonoDif, "Valor do ICMS diferido");
        optDec2("N37c", "vICMSMono", i.vICMSMono, "Valor do ICMS próprio devido");
        monoQty("N37l", "qBCMonoDif", i.qBCMonoDif, "Quantidade tributada diferida");
        optDec4("N37m", "adRemICMSDif", i.adRemICMSDif, "Alíquota ad rem do imposto diferido", 8);
        break;
    case cst61:
        // The tax was retained in an earlier operation, so only the retained quantity, rate and
        // value are given; rate and value are required ones.
        monoQty("N37n", "qBCMonoRet", i.qBCMonoRet, "Quantidade tributada retida anteriormente");
        monoRate("N37o", "adRemICMSRet", i.adRemICMSRet, "Alíquota ad rem do imposto retido anteriormente");
        dec2(KnownField<"vICMSMonoRet", "N37p", 1, 15, 1, "Valor do ICMS retido anteriormente">, i.vICMSMonoRet);
        break;
    case cst60:
        if (ge(2)) {
            // Required of an NF-e to a taxpayer; kept whenever the values are given.
            if (retainedGiven(i, NFe)) {
                dec2(KnownField<"vBCSTRet", "N26", 1, 15, 1, "Valor da BC do ICMS ST Retido">, i.vBCSTRet);
                if (ge(4)) {
                    rate("N26a", KnownTag<"pST">, 1, i.pST, "Alíquota suportada pelo Consumidor Final");
                    // Required if the setting forces it or if the document that was read had the
                    // element; otherwise a zero is left to the writer as an optional field.
                    dec2("N26b", "vICMSSubstituto", substOcc || i.substituto60.value_or(false) ? 1 : 0,
                         i.vICMSSubstituto, "Valor do ICMS Substituto");
                }
                dec2(KnownField<"vICMSSTRet", "N27", 1, 15, 1, "Valor do ICMS Substituição Tributaria Retido">, i.vICMSSTRet);
            }
            if (ge(4)) {
                // The retained fund and the effective values are independent of the retained ST
                // above: each set opens by its own rule, so one may appear without the others.
                fcpret(1, "N23a", "N27b", "N27d", "Valor da Base de Cálculo do FCP por Substituição Tributária",
                       "Percentual do FCP retido anteriormente por Substituição Tributária",
                       "Valor do FCP retido por Substituição Tributária");
                efet();
            }
        } else {
            // Before layout 2 the situation has no retained fields, and the ordinary ST base and
            // value stand in their place.
            dec2(KnownField<"vBCST", "N21", 1, 15, 1, "Valor da BC do ICMS ST">, i.vBCST);
            dec2(KnownField<"vICMSST", "N23", 1, 15, 1, "Valor do ICMS Substituição Tributaria">, i.vICMSST);
        }
        break;
    case cst70:
        modBC();
        rate("N14", KnownTag<"pRedBC">, 1, i.pRedBC, "Percentual da Redução de BC");
        vBC(); pICMS(); vICMS();
        fcp(1, "N23a", "N23b", "N23d", true);
        st(false);
        fcpst(1);
        // Here the relief fields are accepted from layout 3 on, where the other groups ask for
        // 3.10.
        deson(ge(3));
        stDeson();
        break;
    case cst90:
    case cstPart90:
        // The partition group always has both sets.
        if (cst == cstPart90 || i.proprio90.value_or(pos(i.vBC) || pos(i.vICMS))) {
            // The own tax is one block: if the document says it was there, or base or tax is above
            // zero, all its required fields are written. In this group the base comes before its
            // reduction.
            modBC(); vBC();
            rate("N14", KnownTag<"pRedBC">, 0, i.pRedBC, "Percentual da Redução de BC");
            pICMS(); vICMS();
        }
        fcp(0, "N17a", "N17b", "N17c", true);
        if (cst == cstPart90 || i.st90.value_or(pos(i.vBCST) || pos(i.vICMSST)))
            st(true);
        // In situation 90 the fund fields are optional ones, so a single zero among them need not
        // appear although the others do.
        fcpst(0);
        // Relief belongs to the plain 90 and not to the partition group, which ends with share and
        // destination state instead.
        deson(cst == cst90 && m_ver310);
        if (cst == cst90)
            stDeson();
        part(cstPart90);
        break;
    case cstRep41:
    case cstRep60:
        // These situations pass on tax retained for another state, so the retained values are
        // followed by those of the destination state, all required even at zero.
        dec2(KnownField<"vBCSTRet", "N26", 1, 15, 1, "BC do ICMS ST retido">, i.vBCSTRet);
        if (ge(4)) {
            rate("N26a", KnownTag<"pST">, substOcc, i.pST, "Alíquota suportada pelo Consumidor Final");
            dec2("N26b", "vICMSSubstituto", substOcc, i.vICMSSubstituto, "Valor do ICMS Substituto");
        }
        dec2(KnownField<"vICMSSTRet", "N27", 1, 15, 1, "Valor do ICMS Substituição Tributaria Retido">, i.vICMSSTRet);
        fcpret(0, "N27a", "N27b", "N27c", "Valor da Base de Cálculo do FCP",
               "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)",
               "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
        dec2(KnownField<"vBCSTDest", "N31", 1, 15, 1, "BC do ICMS ST da UF de destino">, i.vBCSTDest);
        dec2(KnownField<"vICMSSTDest", "N32", 1, 15, 1, "Valor do ICMS ST da UF de destino">, i.vICMSSTDest);
        efet();
        break;
    default:
        break;
    }
    // Built from the same name as the start tag, so that the two match for every suffix, the empty
    // one included.
    Gerador.WriteGroup("/" + group);
}

void TNFeW::GerarICMSSN(const TICMS& i)
{
    using namespace fscConversao;
    const TfscCSOSNIcms c = i.CSOSN;
    const SnGroupTags& group = snGroupTags(c);
    // the group's identifier only picks the TXT layout's lines
    Gerador.WriteGroupTag(group.start, Gerador.LayoutArquivoTXT.empty() ? std::string() : "N" + CSOSNIcmsToGrupoId(c));
    text(KnownField<"orig", "N11", 1, 1, 1, "Origem da mercadoria">, OrigToStr(i.orig));
    text(KnownField<"CSOSN", "N12a", 3, 3, 1, "Código de Situação da Operação – Simples Nacional">, CSOSNIcmsToStr(c));
    // An item of the simple regime without a situation: the layout has no
    // group for it.
    if (c == csosnVazio)
        Gerador.AddAlert("N12a", "CSOSN", "Código desconhecido [" + CSOSNIcmsToStr(c) + "]",
                         "Código de Situação da Operação – Simples Nacional");
    // The credit passed on to the buyer: rate and amount are required fields, so wherever this is
    // called both are written, zeros too.
    auto sncred = [&] {
        rate("N29", KnownTag<"pCredSN">, 1, i.pCredSN, "Alíquota aplicável de cálculo do crédito (Simples Nacional).");
        dec2("N30", KnownTag<"vCredICMSSN">, 1, i.vCredICMSSN,
             "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples Nacional)");
    };
    // The same substitution fields as in GerarICMSCST, with the margin written as a rate in every
    // case. A change to these fields in the layout has to be made in both methods.
    auto st = [&] {
        text(KnownField<"modBCST", "N18", 1, 1, 1, "Modalidade de determinação da BC do ICMS ST">, ModBCSTToStr(i.modBCST));
        rate("N19", KnownTag<"pMVAST">, 0, i.pMVAST, "Percentual da margem de valor Adicionado do ICMS ST");
        rate("N20", KnownTag<"pRedBCST">, 0, i.pRedBCST, "Percentual da Redução de BC do ICMS ST");
        dec2(KnownField<"vBCST", "N21", 1, 15, 1, "Valor da BC do ICMS ST">, i.vBCST);
        rate("N22", KnownTag<"pICMSST">, 1, i.pICMSST, "Alíquota do imposto do ICMS ST");
        dec2(KnownField<"vICMSST", "N23", 1, 15, 1, "Valor do ICMS Substituição Tributaria">, i.vICMSST);
    };
    auto fcpst = [&](int occ) {
        if (ge(4) && (pos(i.vBCFCPST) || pos(i.pFCPST) || pos(i.vFCPST))) {
            dec2("N23a", KnownTag<"vBCFCPST">, occ, i.vBCFCPST, "Valor da Base de Cálculo do FCP por Substituição Tributária");
            rate("N23b", KnownTag<"pFCPST">, occ, i.pFCPST, "Percentual do FCP retido por Substituição Tributária");
            dec2("N23d", KnownTag<"vFCPST">, occ, i.vFCPST, "Valor do FCP retido por Substituição Tributária");
        }
    };
    // Situations without a case of their own, such as those exempt from tax, have origin and code
    // and nothing more.
    switch (c) {
    case csosn101:
        sncred();
        break;
    case csosn201:
        // 201 is the substitution with a credit for the buyer, so its credit fields close the
        // group; 202 and 203 below have no credit and end with the fund.
        st();
        fcpst(0);
        sncred();
        break;
    case csosn202:
    case csosn203:
        st();
        fcpst(1);
        break;
    case csosn500:
        if (retainedGiven(i, NFe)) {
            // Mirrors situation 60 of the normal regime and uses the same marks of the document,
            // so retainedGiven and its companions serve both regimes.
            dec2(KnownField<"vBCSTRet", "N26", 1, 15, 1, "Valor da BC do ICMS ST Retido">, i.vBCSTRet);
            if (ge(4)) {
                rate("N26.1", KnownTag<"pST">, 1, i.pST, "Alíquota suportada pelo Consumidor Final");
                dec2("N26b", "vICMSSubstituto", vICMSSubstitutoMandatory() || i.substituto60.value_or(false) ? 1 : 0,
                     i.vICMSSubstituto, "Valor do ICMS Substituto");
            }
            dec2(KnownField<"vICMSSTRet", "N27", 1, 15, 1, "Valor do ICMS Substituição Tributaria Retido">, i.vICMSSTRet);
        }
        if (ge(4)) {
            if (fcpRetainedGiven(i)) {
                dec2(KnownField<"vBCFCPSTRet", "N27a", 1, 15, 1, "Valor da Base de Cálculo do FCP por Substituição Tributária">, i.vBCFCPSTRet);
                rate("N27b", KnownTag<"pFCPSTRet">, 1, i.pFCPSTRet, "Percentual do FCP retido anteriormente por Substituição Tributária");
                dec2(KnownField<"vFCPSTRet", "N27d", 1, 15, 1, "Valor do FCP retido por Substituição Tributária">, i.vFCPSTRet);
            }
            if (effectiveGiven(i)) {
                rate("N34", KnownTag<"pRedBCEfet">, 1, i.pRedBCEfet, "Percentual de redução da base de cálculo efetiva");
                dec2(KnownField<"vBCEfet", "N35", 1, 15, 1, "Valor da base de cálculo efetiva">, i.vBCEfet);
                rate("N36", KnownTag<"pICMSEfet">, 1, i.pICMSEfet, "Alíquota do ICMS efetiva");
                dec2(KnownField<"vICMSEfet", "N37", 1, 15, 1, "Valor do ICMS efetivo">, i.vICMSEfet);
            }
        }
        break;
    case csosn900:
        // Own tax, substitution and credit are three separate blocks, each opened by the mark of a
        // read document or else by its values. An item with all of them at zero and no marks has
        // only origin and code.
        if (i.proprio90.value_or(pos(i.vBC) || pos(i.vICMS))) {
            text(KnownField<"modBC", "N13", 1, 1, 1, "Modalidade de determinação da BC do ICMS">, ModBCToStr(i.modBC));
            dec2(KnownField<"vBC", "N15", 1, 15, 1, "Valor da BC do ICMS">, i.vBC);
            rate("N14", KnownTag<"pRedBC">, 0, i.pRedBC, "Percentual da Redução de BC");
            rate("N16", KnownTag<"pICMS">, 1, i.pICMS, "Alíquota do imposto");
            dec2(KnownField<"vICMS", "N17", 1, 15, 1, "Valor do ICMS">, i.vICMS);
        }
        if (i.st90.value_or(pos(i.vBCST) || pos(i.vICMSST)))
            st();
        fcpst(1);
        // Only the credit rate is looked at when the document gives no answer of its own; a credit
        // amount without a rate does not open the fields.
        if (i.credSN900.value_or(pos(i.pCredSN)))
            sncred();
        break;
    default:
        break;
    }
    Gerador.WriteGroupTag(group.end);
}

// Takes the item by non-const reference because a missing framing code is filled in and stays in
// the document after the run.
void TNFeW::GerarIPI(TIPI& ipi)
{
    using namespace fscConversao;
    // Only the NF-e has this tax group. An NFC-e leaves it out whatever the item holds.
    if (NFe.ide.mod != 55)
        return;
    // Four codes count as taxed, all others as untaxed. The untaxed ones are written only if the
    // option asks for it, and they get a group holding the code alone.
    const bool untaxed = ipi.CST != ipi00 && ipi.CST != ipi49 && ipi.CST != ipi50 && ipi.CST != ipi99;
    if (untaxed && !Opcoes.GerarTagIPIparaNaoTributado)
        return;
    // An untouched record has code 00 and zeros throughout, which looks the same as a taxed item
    // with nothing in it. It is taken as not filled in, and a framing code or any amount is enough
    // to make it count.
    if (ipi.cEnq.empty() && ipi.CST == ipi00 && ipi.vBC.isZero() && ipi.qUnid.isZero() && ipi.vUnid.isZero()
        && ipi.pIPI.isZero() && ipi.vIPI.isZero())
        return;
    Gerador.WriteGroup<"IPI">("O01");
    if (lt(4))
        text(KnownField<"clEnq", "O02", 1, 5, 0, "Classe de enquadramento do IPI para Cigarros e Bebidas">, ipi.clEnq);
    text(KnownField<"CNPJProd", "O03", 14, 14, 0, "CNPJ do produtor da mercadoria, quando diferente do emitente">, ipi.CNPJProd);
    text(KnownField<"cSelo", "O04", 1, 60, 0, "Código do selo">, ipi.cSelo);
    Gerador.WriteIntegerField("O05", "qSelo", 1, 12, 0, ipi.qSelo, "Quantidade de selo de controle");
    // The framing code is a required field. 999 is put in for a missing one, and since it is
    // stored in the item, writing the document again gives the same text.
    if (ipi.cEnq.empty())
        ipi.cEnq = "999";
    text(KnownField<"cEnq", "O06", 3, 3, 1, "Código de Enquadramento Legal do IPI">, ipi.cEnq);
    if (untaxed) {
        Gerador.WriteGroup<"IPINT">("O08");
        text(KnownField<"CST", "O09", 2, 2, 1, "Código da situação tributária ">, CSTIPIToStr(ipi.CST));
        Gerador.WriteGroup<"/IPINT">();
    } else {
        // Tax by quantity or by percentage, found from the values: 10 units at 0.50 give qUnid and
        // vUnid, otherwise base and rate are written. With both kinds filled in the quantity form
        // is written and an alert raised. A sum too large for its type throws, and GerarXml turns
        // that into an alert.
        const bool byUnit = pos(ipi.vUnid + ipi.qUnid);
        if (pos(ipi.pIPI + ipi.vBC) && byUnit)
            Gerador.AddAlert("O07", "IPITrib",
                             "As TAG <vBC> e <pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>",
                             "IPI Tributável");
        Gerador.WriteGroup<"IPITrib">("O07");
        text(KnownField<"CST", "O09", 2, 2, 1, "Código da situação tributária ">, CSTIPIToStr(ipi.CST));
        if (byUnit) {
            number(xfDecimal4, "O11", KnownTag<"qUnid">, 1, 16, 1, ipi.qUnid,
                   "Quantidade total na unidade padrão para tributação (somente para os produtos tributados por unidade)");
            number(xfDecimal4, KnownField<"vUnid", "O12", 1, 15, 1, "Valor por Unidade Tributável">, ipi.vUnid);
        } else {
            dec2(KnownField<"vBC", "O10", 1, 15, 1, "Valor da BC do IPI">, ipi.vBC);
            rate("O13", KnownTag<"pIPI">, 1, ipi.pIPI, "Alíquota do IPI");
        }
        dec2(KnownField<"vIPI", "O14", 1, 15, 1, "Valor do Imposto sobre Produtos Industrializados">, ipi.vIPI);
        Gerador.WriteGroup<"/IPITrib">();
    }
    Gerador.WriteGroup<"/IPI">();
}

void TNFeW::GerarII(const TII& ii, const std::string& cfop)
{
    // The first digit of the CFOP is 3 for goods entering from abroad, and then the group is
    // written even with zeros. The test for an empty text comes before the look at its first
    // character.
    if (!(pos(ii.vBC) || pos(ii.vDespAdu) || pos(ii.vII) || pos(ii.vIOF) || (!cfop.empty() && cfop[0] == '3')))
        return;
    Gerador.WriteGroup<"II">("P01");
    dec2(KnownField<"vBC", "P02", 1, 15, 1, "Valor BC do Imposto de Importação">, ii.vBC);
    dec2(KnownField<"vDespAdu", "P03", 1, 15, 1, "Valor das despesas aduaneiras">, ii.vDespAdu);
    dec2(KnownField<"vII", "P04", 1, 15, 1, "Valor do Imposto de Importação">, ii.vII);
    dec2(KnownField<"vIOF", "P04", 1, 15, 1, "Valor do Imposto sobre operações Financeiras">, ii.vIOF);
    Gerador.WriteGroup<"/II">();
}

void TNFeW::GerarPIS(const TPIS& p)
{
    using namespace fscConversao;
    const std::string cstText = CSTPISToStr(p.CST);
    // A view of cstText, which lives to the end of the method. Making the view straight from the
    // function's result would leave it pointing at a destroyed string.
    const std::string_view cst = cstText;
    // Comparing as text works because the codes have two digits: "04" to "09" sort as their
    // numbers do, "49" sorts after "09" and an empty text before "04".
    const bool nt = cst >= "04" && cst <= "09";
    // Outside model 55 the group may be missing, so an item whose values are all zero is skipped.
    // Codes 04 to 09, 49 and 99 are kept even then: a zero under code 01 gives no PIS group, while
    // code 06 gives PISNT.
    if (NFe.ide.mod != 55 && p.vBC.isZero() && p.pPIS.isZero() && p.vPIS.isZero() && p.qBCProd.isZero()
        && p.vAliqProd.isZero() && !nt && cst != "49" && cst != "99")
        return;
    Gerador.WriteGroup<"PIS">("Q01");
    // The closures give the fields shared by the four forms of the group; each branch below then
    // only has to name them in order.
    auto cstField = [&] { text(KnownField<"CST", "Q06", 2, 2, 1, "Código da situação tributária ">, cstText); };
    auto byValue = [&] {
        dec2(KnownField<"vBC", "Q07", 1, 15, 1, "Valor da Base de Cálculo do PIS">, p.vBC);
        rate("Q08", KnownTag<"pPIS">, 1, p.pPIS, "Alíquota do PIS (em percentual)");
    };
    auto byQty = [&] {
        number(xfDecimal4, KnownField<"qBCProd", "Q10", 1, 16, 1, "Quantidade Vendida">, p.qBCProd);
        number(xfDecimal4, KnownField<"vAliqProd", "Q11", 1, 15, 1, "Valor da alíquota (em reais)">, p.vAliqProd);
    };
    auto vPIS = [&] { dec2(KnownField<"vPIS", "Q09", 1, 15, 1, "Valor do PIS">, p.vPIS); };
    // each group with its closing tag
    if (cst == "01" || cst == "02") {
        Gerador.WriteGroup<"PISAliq">("Q02");
        cstField(); byValue(); vPIS();
        Gerador.WriteGroup<"/PISAliq">();
    } else if (cst == "03") {
        Gerador.WriteGroup<"PISQtde">("Q03");
        cstField(); byQty(); vPIS();
        Gerador.WriteGroup<"/PISQtde">();
    } else if (nt) {
        Gerador.WriteGroup<"PISNT">("Q04");
        cstField();
        Gerador.WriteGroup<"/PISNT">();
    } else {
        // Other operations may be taxed either way. Quantity wins if it has any value, and base
        // with percentage is the form used when everything is zero. If both are filled in, the
        // alert tells the user that the note mixes them.
        const bool qty = pos(p.vAliqProd + p.qBCProd);
        if (pos(p.pPIS + p.vBC) && qty)
            Gerador.AddAlert("Q05", "PISOutr",
                             "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
                             "Grupo PIS outras operações");
        Gerador.WriteGroup<"PISOutr">("Q05");
        cstField();
        if (qty) byQty(); else byValue();
        vPIS();
        Gerador.WriteGroup<"/PISOutr">();
    }
    Gerador.WriteGroup<"/PIS">();
}

void TNFeW::GerarPISST(const TPISST& p)
{
    // A group the document gives keeps its form, zeros included; one built
    // here is judged by its values.
    if (!p.porQtde && !(pos(p.vBC) || pos(p.pPIS) || pos(p.qBCProd) || pos(p.vAliqProd) || pos(p.vPIS)))
        return;
    // Both readings of the values are made even when porQtde is set, because the alert about
    // mixing them applies to a document that was read as well.
    const bool valuesByValue = pos(p.pPIS + p.vBC);
    const bool valuesByQty = pos(p.vAliqProd + p.qBCProd);
    // A given porQtde settles the form and allows exactly one of the two. Without it the values
    // decide, so percentages or quantities above zero lead to their own form.
    const bool byValue = p.porQtde ? !*p.porQtde : valuesByValue;
    const bool byQty = p.porQtde ? *p.porQtde : valuesByQty;
    if (valuesByValue && valuesByQty)
        Gerador.AddAlert("R01", "PISST",
                         "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
                         "Grupo PIS Substituição Tributária");
    // The indicator of layout 4 closes the group in both forms, hence a closure called from each
    // of them.
    auto pisInd = [&] {
        if (ge(4))
            codeIn("R07", "indSomaPISST", 0, p.indSomaPISST, {"0", "1"}, "Indica se o valor do PISST compõe o valor total da NF-e");
    };
    if (byValue) {
        Gerador.WriteGroup<"PISST">("R01");
        dec2(KnownField<"vBC", "R02", 1, 15, 1, "Valor da Base de Cálculo do PIS ST">, p.vBC);
        rate("R03", KnownTag<"pPIS">, 1, p.pPIS, "Alíquota do PIS (em percentual)");
        dec2(KnownField<"vPIS", "R06", 1, 15, 1, "Valor do PIS">, p.vPIS);
        pisInd();
        Gerador.WriteGroup<"/PISST">();
    }
    if (byQty) {
        Gerador.WriteGroup<"PISST">("R01");
        number(xfDecimal4, KnownField<"qBCProd", "R04", 1, 16, 1, "Quantidade Vendida">, p.qBCProd);
        number(xfDecimal4, KnownField<"vAliqProd", "R05", 1, 15, 1, "Valor da alíquota (em reais)">, p.vAliqProd);
        dec2(KnownField<"vPIS", "R06", 1, 15, 1, "Valor do PIS">, p.vPIS);
        pisInd();
        Gerador.WriteGroup<"/PISST">();
    }
}

void TNFeW::GerarCOFINS(const TCOFINS& c)
{
    using namespace fscConversao;
    // The same steps as GerarPIS with the codes of this tax. The two are kept parallel, so a
    // change in the choice of form most likely belongs in both.
    const std::string cstText = CSTCOFINSToStr(c.CST);
    const std::string_view cst = cstText;
    // The codes that have only their situation written, compared as text in the same way as for
    // PIS.
    const bool nt = cst >= "04" && cst <= "09";
    if (NFe.ide.mod != 55 && c.vBC.isZero() && c.pCOFINS.isZero() && c.vCOFINS.isZero() && c.qBCProd.isZero()
        && c.vAliqProd.isZero() && !nt && cst != "49" && cst != "99")
        return;
    Gerador.WriteGroup<"COFINS">("S01");
    auto cstField = [&] { text(KnownField<"CST", "S06", 2, 2, 1, "Código da situação tributária ">, cstText); };
    auto byValue = [&] {
        dec2(KnownField<"vBC", "S07", 1, 15, 1, "Valor da Base de Cálculo da COFINS">, c.vBC);
        rate("S08", KnownTag<"pCOFINS">, 1, c.pCOFINS, "Alíquota da COFINS (em percentual)");
    };
    auto byQty = [&] {
        number(xfDecimal4, KnownField<"qBCProd", "S09", 1, 16, 1, "Quantidade Vendida">, c.qBCProd);
        number(xfDecimal4, KnownField<"vAliqProd", "S10", 1, 15, 1, "Valor da alíquota (em reais)">, c.vAliqProd);
    };
    auto vCOFINS = [&] { dec2(KnownField<"vCOFINS", "S11", 1, 15, 1, "Valor do COFINS">, c.vCOFINS); };
    // each group with its closing tag
    if (cst == "01" || cst == "02") {
        Gerador.WriteGroup<"COFINSAliq">("S02");
        cstField(); byValue(); vCOFINS();
        Gerador.WriteGroup<"/COFINSAliq">();
    } else if (cst == "03") {
        Gerador.WriteGroup<"COFINSQtde">("S03");
        cstField(); byQty(); vCOFINS();
        Gerador.WriteGroup<"/COFINSQtde">();
    } else if (nt) {
        Gerador.WriteGroup<"COFINSNT">("S04");
        cstField();
        Gerador.WriteGroup<"/COFINSNT">();
    } else {
        // Quantity form if rate or quantity is above zero, otherwise base and percentage, so a
        // group of zeros is written with base and percentage.
        const bool qty = pos(c.vAliqProd + c.qBCProd);
        if (pos(c.pCOFINS + c.vBC) && qty)
            Gerador.AddAlert("S05", "COFINSOutr",
                             "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
                             "Grupo COFINS outras operações");
        Gerador.WriteGroup<"COFINSOutr">("S05");
        cstField();
        if (qty) byQty(); else byValue();
        vCOFINS();
        Gerador.WriteGroup<"/COFINSOutr">();
    }
    Gerador.WriteGroup<"/COFINS">();
}

void TNFeW::GerarCOFINSST(const TCOFINSST& c)
{
    if (!c.porQtde && !(pos(c.vBC) || pos(c.pCOFINS) || pos(c.qBCProd) || pos(c.vAliqProd) || pos(c.vCOFINS)))
        return;
    // Follows GerarPISST: the values are read both ways for the alert, and porQtde, when the
    // document has it, chooses the form written.
    const bool valuesByValue = pos(c.pCOFINS + c.vBC);
    const bool valuesByQty = pos(c.vAliqProd + c.qBCProd);
    const bool byValue = c.porQtde ? !*c.porQtde : valuesByValue;
    const bool byQty = c.porQtde ? *c.porQtde : valuesByQty;
    if (valuesByValue && valuesByQty)
        Gerador.AddAlert("T01", "COFINSST",
                         "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>",
                         "Grupo de COFINS Substituição Tributária");
    auto cofinsInd = [&] {
        if (ge(4))
            codeIn("T07", "indSomaCOFINSST", 0, c.indSomaCOFINSST, {"0", "1"},
                   "Indica se o valor da COFINS ST compõe o valor total da NF-e");
    };
    if (byValue) {
        Gerador.WriteGroup<"COFINSST">("T01");
        dec2(KnownField<"vBC", "T02", 1, 15, 1, "Valor da Base de Cálculo da COFINS ST">, c.vBC);
        rate("T03", KnownTag<"pCOFINS">, 1, c.pCOFINS, "Alíquota da COFINS (em percentual)");
        dec2(KnownField<"vCOFINS", "T06", 1, 15, 1, "Valor do COFINS">, c.vCOFINS);
        cofinsInd();
        Gerador.WriteGroup<"/COFINSST">();
    }
    if (byQty) {
        Gerador.WriteGroup<"COFINSST">("T01");
        number(xfDecimal4, KnownField<"qBCProd", "T04", 1, 16, 1, "Quantidade Vendida">, c.qBCProd);
        number(xfDecimal4, KnownField<"vAliqProd", "T05", 1, 15, 1, "Valor da alíquota (em reais)">, c.vAliqProd);
        dec2(KnownField<"vCOFINS", "T06", 1, 15, 1, "Valor do COFINS">, c.vCOFINS);
        cofinsInd();
        Gerador.WriteGroup<"/COFINSST">();
    }
}

void TNFeW::GerarISSQN(const TISSQN& s)
{
    using namespace fscConversao;
    // Any amount, a municipality or a list code is enough to open the group. The caller already
    // treats the item as a service, so a service without any of these has no ISSQN at all.
    if (!(pos(s.vBC) || pos(s.vAliq) || pos(s.vISSQN) || s.cMunFG >= 1 || !s.cListServ.empty()))
        return;
    Gerador.WriteGroup<"ISSQN">("U01");
    dec2(KnownField<"vBC", "U02", 1, 15, 1, "Valor da Base de Cálculo do ISSQN">, s.vBC);
    rate("U03", KnownTag<"vAliq">, 1, s.vAliq, "Alíquota");
    dec2(KnownField<"vISSQN", "U04", 1, 15, 1, "Valor do Imposto sobre Serviço de Qualquer Natureza">, s.vISSQN);
    Gerador.WriteIntegerField("U05", "cMunFG", 7, 7, 1, s.cMunFG, "Código do Município FG");
    if (!IsValidMunicipalCode(s.cMunFG))
        Gerador.AddAlert("U05", "cMunFG", "Conteúdo inválido", "Código do Município FG");
    // From 3.10 the list code has five characters with a dot, as in 14.01; before that it has
    // three or four.
    if (m_ver310)
        text(KnownField<"cListServ", "U06", 5, 5, 1, "Lista Prestação de Serviços">, s.cListServ);
    else
        text(KnownField<"cListServ", "U06", 3, 4, 1, "Lista Prestação de Serviços">, s.cListServ);
    if (Opcoes.ValidarListaServicos && !s.cListServ.empty()) {
        // The check needs a plain number, so the dot is cut out: "14.01" gives "14" + "01" =
        // "1401" and then 1401. The size is tested before the second cut, because substr throws if
        // it starts past the end of the text.
        std::string code = s.cListServ;
        if (m_ver310)
            code = code.substr(0, 2) + (code.size() > 3 ? code.substr(3, 2) : std::string());
        // Fewer than ten digits keeps std::stoi inside the range of int, and testing for digits
        // first keeps it from throwing on letters. Anything else becomes 0, which is then looked
        // up like any other number.
        const int n = IsNumeric(code) && code.size() < 10 ? std::stoi(code) : 0;
        if (!IsValidServiceItem(n))
            Gerador.AddAlert("U06", "cListServ", "Conteúdo inválido", "Lista Prestação de Serviços");
    }
    // Layout 3.00 is a case of its own with neither the old situation code nor the fields of 3.10.
    // The version is a floating-point number, so it is compared within a small margin.
    const bool v300 = m_versao > 3 - 1e-9 && m_versao < 3 + 1e-9;
    if (!v300) {
        if (ge(2) && lt(3))
            text(KnownField<"cSitTrib", "U07", 1, 1, 1, "Código de Tributação do ISSQN">, ISSQNcSitTribToStr(s.cSitTrib));
        if (m_ver310) {
            // The deductions and discounts are optional, while the indicators of liability and
            // incentive further down are required.
            dec2(KnownField<"vDeducao", "U07", 1, 15, 0, "Valor da Dedução">, s.vDeducao);
            dec2(KnownField<"vOutro", "U08", 1, 15, 0, "Valor Outras Deduções">, s.vOutro);
            dec2(KnownField<"vDescIncond", "U09", 1, 15, 0, "Valor Desconto Incondicionado">, s.vDescIncond);
            dec2(KnownField<"vDescCond", "U10", 1, 15, 0, "Valor Desconto Condicionado">, s.vDescCond);
            dec2(KnownField<"vISSRet", "U12", 1, 15, 0, "Valor Retenção ISS">, s.vISSRet);
            text(KnownField<"indISS", "U13", 1, 1, 1, "Indicador da Exigibilidade do ISS">, IndISSToStr(s.indISS));
            text(KnownField<"cServico", "U14", 1, 20, 0, "Código do Serviço">, s.cServico);
            Gerador.WriteIntegerField("U15", "cMun", 1, 7, 0, s.cMun, "Código do Município");
            Gerador.WriteIntegerField("U16", "cPais", 1, 4, 0, s.cPais, "Código do País");
            text(KnownField<"nProcesso", "U17", 1, 30, 0, "Número do Processo">, s.nProcesso);
            text(KnownField<"indIncentivo", "U18", 1, 1, 1, "Indicador de Incentivo Fiscal">, IndIncentivoToStr(s.indIncentivo));
        }
    }
    Gerador.WriteGroup<"/ISSQN">();
}

// Splits the tax between the states of sender and recipient. GerarImposto has already found the
// sharing percentage to be above zero, so no further test is made here.
void TNFeW::GerarICMSUFDest(const TICMSUFDest& d)
{
    Gerador.WriteGroup<"ICMSUFDest">("NA01");
    dec2(KnownField<"vBCUFDest", "NA03", 1, 15, 1, "Valor da BC do ICMS na UF do destinatário">, d.vBCUFDest);
    if (ge(4))
        optDec2("NA04", "vBCFCPUFDest", d.vBCFCPUFDest, "Valor da BC FCP na UF de destino");
    // Rate and amount of the fund are each optional on their own, because a state may have no such
    // fund; a zero that was given is kept.
    if (d.pFCPUFDest)
        rate("NA05", KnownTag<"pFCPUFDest">, 1, *d.pFCPUFDest, "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza");
    rate("NA07", KnownTag<"pICMSUFDest">, 1, d.pICMSUFDest, "Alíquota interna da UF do destinatário");
    dec2(KnownField<"pICMSInter", "NA09", 1, 5, 1, "Alíquota interestadual das UF envolvidas">, d.pICMSInter);
    rate("NA11", "pICMSInterPart", 1, d.pICMSInterPart, "Percentual provisório de partilha entre os Estados");
    optDec2("NA13", "vFCPUFDest", d.vFCPUFDest, "Valor do ICMS realtivo ao Fundo de Combate à Pobreza");
    dec2(KnownField<"vICMSUFDest", "NA15", 1, 15, 1, "Valor do ICMS de partilha para a UF do destinatário">, d.vICMSUFDest);
    dec2(KnownField<"vICMSUFRemet", "NA17", 1, 15, 1, "Valor do ICMS de partilha para a UF do remetente">, d.vICMSUFRemet);
    Gerador.WriteGroup<"/ICMSUFDest">();
}

// The returned share of the goods and the IPI given back with it. It is a group beside imposto,
// not inside it, and its inner IPI is another one than that of GerarIPI.
void TNFeW::GerarImpostoDevol(const TDetCollectionItem& item)
{
    Gerador.WriteGroup<"impostoDevol">("U50");
    dec2(KnownField<"pDevol", "U51", 1, 5, 1, "Percentual da Mercadoria Devolvida">, *item.pDevol);
    Gerador.WriteGroup<"IPI">("U60");
    dec2(KnownField<"vIPIDevol", "U61", 1, 15, 1, "Valor do IPI Devolvido">, item.vIPIDevol);
    Gerador.WriteGroup<"/IPI">();
    Gerador.WriteGroup<"/impostoDevol">();
}

void TNFeW::optDec2(std::string_view id, std::string_view tag, const std::optional<Money>& value,
                    std::string_view desc)
{
    // Being given is what counts, not the amount: an optional holding zero is written as a
    // required field, an empty one leaves no element. This keeps a read document's zeros.
    if (value)
        dec2(id, tag, 1, *value, desc);
}

// Four decimals whatever the version, unlike rate, which falls back to two before 3.10. Callers
// pass 8 as the size for percentages, enough for 100.0000.
void TNFeW::dec4(std::string_view id, std::string_view tag, int occ, Money value, std::string_view desc, int maxSize)
{
    number(xfDecimal4, id, tag, 1, maxSize, occ, value, desc);
}

void TNFeW::dec4(std::string_view id, const FieldTagText& tag, int occ, Money value, std::string_view desc,
                 int maxSize)
{
    number(xfDecimal4, id, tag, 1, maxSize, occ, value, desc);
}

void TNFeW::optDec4(std::string_view id, std::string_view tag, const std::optional<Money>& value,
                    std::string_view desc, int maxSize)
{
    // The four-decimal counterpart of optDec2, with the same rule: an empty optional writes
    // nothing and a zero is written.
    if (value)
        dec4(id, tag, 1, *value, desc, maxSize);
}

void TNFeW::codeGiven(std::string_view id, std::string_view tag, int occ, const std::string& value,
                      std::initializer_list<std::string_view> allowed, std::string_view desc)
{
    // Written first and judged afterwards, so an unknown code can be seen in the XML as well as in
    // the alert. The comparison is exact: "01" does not pass where "1" is allowed.
    text(id, tag, 1, 2, occ, value, desc);
    for (std::string_view a : allowed)
        if (value == a)
            return;
    Gerador.AddAlert(id, tag, "Código desconhecido [" + value + "]", desc);
}

void TNFeW::digitsCode(std::string_view id, std::string_view tag, const std::string& value, size_t length,
                       std::string_view desc)
{
    text(id, tag, int(length), int(length), 1, value, desc);
    // The code must have exactly the given length and consist of digits. For length 3, "000"
    // passes while "00" and "0A0" raise the alert; leading zeros matter, which is why these codes
    // are kept as text.
    if (value.size() != length || OnlyDigits(value) != value)
        Gerador.AddAlert(id, tag, "Código desconhecido [" + value + "]", desc);
}

void TNFeW::GerarIS(const TIS& is)
{
    // The situation code opens the group; amounts without it are ignored.
    if (is.CSTIS.empty())
        return;
    Gerador.WriteGroup<"IS">("UB01");
    digitsCode("UB02", "CSTIS", is.CSTIS, 3, "Código da Situação Tributária do Imposto Seletivo");
    digitsCode("UB03", "cClassTribIS", is.cClassTribIS, 6, "Código de Classificação Tributária do Imposto Seletivo");
    // The base decides about the whole set of amounts: without it only the two codes are written.
    // Inside the set the specific rate and the unit with its quantity are optional.
    if (is.vBCIS) {
        dec2(KnownField<"vBCIS", "UB05", 1, 15, 1, "Valor da Base de Cálculo do Imposto Seletivo">, *is.vBCIS);
        dec4("UB06", KnownTag<"pIS">, 1, is.pIS, "Alíquota do Imposto Seletivo", 8);
        optDec4("UB07", "pISEspec", is.pISEspec, "Alíquota específica por unidade de medida apropriada", 8);
        // A unit of measure needs a quantity above zero beside it, so a zero is written and
        // reported.
        if (!is.uTrib.empty()) {
            text(KnownField<"uTrib", "UB09", 1, 6, 1, "Unidade de medida apropriada">, is.uTrib);
            dec4("UB10", KnownTag<"qTrib">, 1, is.qTrib, "Quantidade com base no campo uTrib informado");
            if (!pos(is.qTrib))
                Gerador.AddAlert("UB10", "qTrib", "Conteúdo inválido", "Quantidade com base no campo uTrib informado");
        }
        dec2(KnownField<"vIS", "UB04", 1, 15, 1, "Valor do Imposto Seletivo">, is.vIS);
    }
    Gerador.WriteGroup<"/IS">();
}

// The state, municipal and federal shares have the same structure and differ only in three names,
// which come as arguments. The parameter called rate hides the method of that name inside this
// function, so percentages go through dec4 here.
void TNFeW::GerarIBSCBSParte(const TIBSCBSParte& p, const char* group, const char* rate, const char* value)
{
    Gerador.WriteGroup(group);
    dec4("UB18", rate, 1, p.pAliq, "Alíquota", 8);
    // Deferral, returned tax and reduction are three independent optional parts, written in the
    // order of the layout between the rate and the resulting amount.
    if (p.gDif) {
        Gerador.WriteGroup<"gDif">();
        dec4("UB20", KnownTag<"pDif">, 1, p.gDif->pDif, "Percentual do diferimento", 8);
        dec2(KnownField<"vDif", "UB21", 1, 15, 1, "Valor do diferimento">, p.gDif->vDif);
        Gerador.WriteGroup<"/gDif">();
    }
    if (p.gDevTrib) {
        Gerador.WriteGroup<"gDevTrib">();
        dec2(KnownField<"vDevTrib", "UB23", 1, 15, 1, "Valor do tributo devolvido">, p.gDevTrib->vDevTrib);
        Gerador.WriteGroup<"/gDevTrib">();
    }
    if (p.gRed) {
        Gerador.WriteGroup<"gRed">();
        dec4("UB25", KnownTag<"pRedAliq">, 1, p.gRed->pRedAliq, "Percentual da redução de alíquota", 8);
        dec4("UB26", KnownTag<"pAliqEfet">, 1, p.gRed->pAliqEfet, "Alíquota efetiva", 8);
        Gerador.WriteGroup<"/gRed">();
    }
    dec2("UB35", value, 1, p.vTrib, "Valor do tributo");
    Gerador.WriteGroup(std::string("/") + group);
}

void TNFeW::GerarCredPres(const TCredPres& c, const char* group)
{
    Gerador.WriteGroup(group);
    dec4("UB124", KnownTag<"pCredPres">, 1, c.pCredPres, "Percentual do crédito presumido", 8);
    // The two flags are equal when both amounts are given or neither is, and exactly one is
    // wanted. In the first case the plain amount is written, in the second the suspended one as
    // zero, each with the alert.
    if (c.vCredPres.has_value() == c.vCredPresCondSus.has_value())
        Gerador.AddAlert("UB125", "vCredPres",
                         "Informe o valor do crédito presumido ou o valor sob condição suspensiva, um deles",
                         "Valor do crédito presumido");
    if (c.vCredPres)
        dec2(KnownField<"vCredPres", "UB125", 1, 15, 1, "Valor do crédito presumido">, *c.vCredPres);
    else
        dec2("UB126", "vCredPresCondSus", 1, c.vCredPresCondSus.value_or(Money()),
             "Valor do crédito presumido em condição suspensiva");
    Gerador.WriteGroup(std::string("/") + group);
}

// Writes the two taxes on consumption that came with layout 4. Situation and classification are
// common to all forms; after them comes one of four alternative groups, then the reversal and the
// presumed credit, which have conditions of their own.
void TNFeW::GerarIBSCBS(const TIBSCBS& t)
{
    if (t.CST.empty())
        return;
    Gerador.WriteGroup<"IBSCBS">("UB12");
    digitsCode("UB13", "CST", t.CST, 3, "Código de Situação Tributária do IBS e CBS");
    digitsCode("UB14", "cClassTrib", t.cClassTrib, 6, "Código de Classificação Tributária do IBS e CBS");
    codeIn("UB14a", "indDoacao", 0, t.indDoacao, {"1"}, "Indicador de doação");
    // Counts how many of the alternatives the item holds, each has_value being 0 or 1. Above one
    // an alert is raised, and the chain below writes only the first in its order; none at all is
    // accepted.
    const int alternatives = int(t.gIBSCBS.has_value()) + int(t.gIBSCBSMono.has_value())
        + int(t.gTransfCred.has_value()) + int(t.gAjusteCompet.has_value());
    if (alternatives > 1)
        Gerador.AddAlert("UB15", "gIBSCBS",
                         "Informe apenas um dos grupos gIBSCBS, gIBSCBSMono, gTransfCred e gAjusteCompet",
                         "Grupo de informações do IBS e da CBS");
    if (t.gIBSCBS) {
        const auto& g = *t.gIBSCBS;
        Gerador.WriteGroup<"gIBSCBS">("UB15");
        dec2(KnownField<"vBC", "UB16", 1, 15, 1, "Base de cálculo do IBS e CBS">, g.vBC);
        // The order is part of the layout: state, municipality, their sum vIBS, then the federal
        // tax. The sum is taken from the document and not added up here.
        GerarIBSCBSParte(g.gIBSUF, "gIBSUF", "pIBSUF", "vIBSUF");
        GerarIBSCBSParte(g.gIBSMun, "gIBSMun", "pIBSMun", "vIBSMun");
        dec2(KnownField<"vIBS", "UB54", 1, 15, 1, "Valor do IBS">, g.vIBS);
        GerarIBSCBSParte(g.gCBS, "gCBS", "pCBS", "vCBS");
        // Shows what the taxation would be under the regular rule, with its own codes and with
        // rate and amount for each of the three shares.
        if (g.gTribRegular) {
            const auto& r = *g.gTribRegular;
            Gerador.WriteGroup<"gTribRegular">("UB68");
            digitsCode("UB69", "CSTReg", r.CSTReg, 3, "Código de Situação Tributária do IBS e CBS");
            digitsCode("UB70", "cClassTribReg", r.cClassTribReg, 6, "Código de Classificação Tributária do IBS e CBS");
            dec4("UB71", "pAliqEfetRegIBSUF", 1, r.pAliqEfetRegIBSUF, "Alíquota efetiva de tributação regular do IBS estadual", 8);
            dec2(KnownField<"vTribRegIBSUF", "UB72", 1, 15, 1, "Valor da tributação regular do IBS estadual">, r.vTribRegIBSUF);
            dec4("UB73", "pAliqEfetRegIBSMun", 1, r.pAliqEfetRegIBSMun, "Alíquota efetiva de tributação regular do IBS municipal", 8);
            dec2("UB74", "vTribRegIBSMun", 1, r.vTribRegIBSMun, "Valor da tributação regular do IBS municipal");
            dec4("UB75", "pAliqEfetRegCBS", 1, r.pAliqEfetRegCBS, "Alíquota efetiva de tributação regular da CBS", 8);
            dec2(KnownField<"vTribRegCBS", "UB76", 1, 15, 1, "Valor da tributação regular da CBS">, r.vTribRegCBS);
            Gerador.WriteGroup<"/gTribRegular">();
        }
        if (g.gTribCompraGov) {
            const auto& c = *g.gTribCompraGov;
            Gerador.WriteGroup<"gTribCompraGov">("UB82a");
            dec4("UB82b", KnownTag<"pAliqIBSUF">, 1, c.pAliqIBSUF, "Alíquota do IBS de competência do estado", 8);
            dec2(KnownField<"vTribIBSUF", "UB82c", 1, 15, 1, "Valor do tributo do IBS da UF calculado">, c.vTribIBSUF);
            dec4("UB82d", KnownTag<"pAliqIBSMun">, 1, c.pAliqIBSMun, "Alíquota do IBS de competência do município", 8);
            dec2(KnownField<"vTribIBSMun", "UB82e", 1, 15, 1, "Valor do tributo do IBS do município calculado">, c.vTribIBSMun);
            dec4("UB82f", KnownTag<"pAliqCBS">, 1, c.pAliqCBS, "Alíquota da CBS", 8);
            dec2(KnownField<"vTribCBS", "UB82g", 1, 15, 1, "Valor do tributo da CBS calculado">, c.vTribCBS);
            Gerador.WriteGroup<"/gTribCompraGov">();
        }
        Gerador.WriteGroup<"/gIBSCBS">();
    } else if (t.gIBSCBSMono) {
        const auto& m = *t.gIBSCBSMono;
        Gerador.WriteGroup<"gIBSCBSMono">("UB84");
        // Standard, retained, earlier retained and deferred are parts that may appear in any
        // combination. The two totals of the item after them are written in every case.
        if (m.gMonoPadrao) {
            const auto& g = *m.gMonoPadrao;
            Gerador.WriteGroup<"gMonoPadrao">("UB84a");
            dec4("UB85", KnownTag<"qBCMono">, 1, g.qBCMono, "Quantidade tributada na monofasia");
            dec4("UB86", KnownTag<"adRemIBS">, 1, g.adRemIBS, "Alíquota ad rem do IBS", 8);
            dec4("UB87", KnownTag<"adRemCBS">, 1, g.adRemCBS, "Alíquota ad rem da CBS", 8);
            dec2(KnownField<"vIBSMono", "UB88", 1, 15, 1, "Valor do IBS monofásico">, g.vIBSMono);
            dec2(KnownField<"vCBSMono", "UB89", 1, 15, 1, "Valor da CBS monofásica">, g.vCBSMono);
            Gerador.WriteGroup<"/gMonoPadrao">();
        }
        if (m.gMonoReten) {
            const auto& g = *m.gMonoReten;
            Gerador.WriteGroup<"gMonoReten">("UB90");
            dec4("UB91", KnownTag<"qBCMonoReten">, 1, g.qBCMonoReten, "Quantidade tributada sujeita a retenção na monofasia");
            dec4("UB92", KnownTag<"adRemIBSReten">, 1, g.adRemIBSReten, "Alíquota ad rem do IBS sujeito a retenção", 8);
            dec2(KnownField<"vIBSMonoReten", "UB93", 1, 15, 1, "Valor do IBS monofásico sujeito a retenção">, g.vIBSMonoReten);
            dec4("UB93a", KnownTag<"adRemCBSReten">, 1, g.adRemCBSReten, "Alíquota ad rem da CBS sujeita a retenção", 8);
            dec2(KnownField<"vCBSMonoReten", "UB93b", 1, 15, 1, "Valor da CBS monofásica sujeita a retenção">, g.vCBSMonoReten);
            Gerador.WriteGroup<"/gMonoReten">();
        }
        if (m.gMonoRet) {
            const auto& g = *m.gMonoRet;
            Gerador.WriteGroup<"gMonoRet">("UB94");
            dec4("UB95", KnownTag<"qBCMonoRet">, 1, g.qBCMonoRet, "Quantidade tributada retida anteriormente");
            dec4("UB96", KnownTag<"adRemIBSRet">, 1, g.adRemIBSRet, "Alíquota ad rem do IBS retido anteriormente", 8);
            dec2(KnownField<"vIBSMonoRet", "UB97", 1, 15, 1, "Valor do IBS retido anteriormente">, g.vIBSMonoRet);
            dec4("UB97a", KnownTag<"adRemCBSRet">, 1, g.adRemCBSRet, "Alíquota ad rem da CBS retida anteriormente", 8);
            dec2(KnownField<"vCBSMonoRet", "UB97b", 1, 15, 1, "Valor da CBS retida anteriormente">, g.vCBSMonoRet);
            Gerador.WriteGroup<"/gMonoRet">();
        }
        if (m.gMonoDif) {
            const auto& g = *m.gMonoDif;
            Gerador.WriteGroup<"gMonoDif">("UB98");
            dec4("UB99", KnownTag<"pDifIBS">, 1, g.pDifIBS, "Percentual do diferimento do imposto monofásico", 8);
            dec2(KnownField<"vIBSMonoDif", "UB100", 1, 15, 1, "Valor do IBS monofásico diferido">, g.vIBSMonoDif);
            dec4("UB101", KnownTag<"pDifCBS">, 1, g.pDifCBS, "Percentual do diferimento do imposto monofásico", 8);
            dec2(KnownField<"vCBSMonoDif", "UB102", 1, 15, 1, "Valor da CBS monofásica diferida">, g.vCBSMonoDif);
            Gerador.WriteGroup<"/gMonoDif">();
        }
        dec2("UB103", "vTotIBSMonoItem", 1, m.vTotIBSMonoItem, "Total de IBS monofásico do item");
        dec2("UB104", "vTotCBSMonoItem", 1, m.vTotCBSMonoItem, "Total da CBS monofásica do item");
        Gerador.WriteGroup<"/gIBSCBSMono">();
    } else if (t.gTransfCred) {
        Gerador.WriteGroup<"gTransfCred">("UB106");
        dec2(KnownField<"vIBS", "UB107", 1, 15, 1, "Valor do IBS a ser transferido">, t.gTransfCred->vIBS);
        dec2(KnownField<"vCBS", "UB108", 1, 15, 1, "Valor da CBS a ser transferida">, t.gTransfCred->vCBS);
        Gerador.WriteGroup<"/gTransfCred">();
    } else if (t.gAjusteCompet) {
        const auto& a = *t.gAjusteCompet;
        Gerador.WriteGroup<"gAjusteCompet">("UB112a");
        text(KnownField<"competApur", "UB112b", 7, 7, 1, "Ano e mês de referência do período de apuração">, a.competApur);
        dec2(KnownField<"vIBS", "UB112c", 1, 15, 1, "Valor do IBS">, a.vIBS);
        dec2(KnownField<"vCBS", "UB112d", 1, 15, 1, "Valor da CBS">, a.vCBS);
        Gerador.WriteGroup<"/gAjusteCompet">();
    }
    // Stands outside the chain above, so a reversal of credits can go together with any of the
    // alternatives or with none.
    if (t.gEstornoCred) {
        Gerador.WriteGroup<"gEstornoCred">("UB112e");
        dec2(KnownField<"vIBSEstCred", "UB112f", 1, 15, 1, "Valor do IBS a ser estornado">, t.gEstornoCred->vIBSEstCred);
        dec2(KnownField<"vCBSEstCred", "UB112g", 1, 15, 1, "Valor da CBS a ser estornada">, t.gEstornoCred->vCBSEstCred);
        Gerador.WriteGroup<"/gEstornoCred">();
    }
    // A presumed credit is either the operation's or that of the free zone. With both given the
    // alert is raised and the operation's is written.
    if (t.gCredPresOper && t.gCredPresIBSZFM)
        Gerador.AddAlert("UB109", "gCredPresOper", "Informe apenas um dos grupos gCredPresOper e gCredPresIBSZFM",
                         "Crédito presumido");
    if (t.gCredPresOper) {
        const auto& c = *t.gCredPresOper;
        Gerador.WriteGroup<"gCredPresOper">("UB120");
        dec2(KnownField<"vBCCredPres", "UB121", 1, 15, 1, "Valor da base de cálculo do crédito presumido">, c.vBCCredPres);
        digitsCode("UB122", "cCredPres", c.cCredPres, 2, "Código de classificação do crédito presumido");
        // Each tax has its own credit part. They are tested separately, so an operation may give
        // credit for one of the two taxes only.
        if (c.gIBSCredPres)
            GerarCredPres(*c.gIBSCredPres, "gIBSCredPres");
        if (c.gCBSCredPres)
            GerarCredPres(*c.gCBSCredPres, "gCBSCredPres");
        Gerador.WriteGroup<"/gCredPresOper">();
    } else if (t.gCredPresIBSZFM) {
        const auto& z = *t.gCredPresIBSZFM;
        Gerador.WriteGroup<"gCredPresIBSZFM">("UB109");
        text(KnownField<"competApur", "UB110", 7, 7, 1, "Ano e mês de referência do período de apuração">, z.competApur);
        codeIn("UB111", "tpCredPresIBSZFM", 1, z.tpCredPresIBSZFM, {"0", "1", "2", "3", "4"},
               "Tipo de classificação do crédito presumido IBS ZFM");
        dec2("UB112", "vCredPresIBSZFM", 1, z.vCredPresIBSZFM, "Valor do crédito presumido IBS ZFM");
        Gerador.WriteGroup<"/gCredPresIBSZFM">();
    }
    Gerador.WriteGroup<"/IBSCBS">();
}

void TNFeW::GerarObsItem(const TobsItem& o)
{
    if (o.obsCont.xCampo.empty() && o.obsFisco.xCampo.empty())
        return;
    Gerador.WriteGroup<"obsItem">("VA01");
    // Both notes have the same fields and differ only in the tag, so one loop writes them, the
    // taxpayer's before the tax office's. The pairs hold pointers, so nothing is copied.
    for (auto [tag, field] : {std::pair{"obsCont", &o.obsCont}, std::pair{"obsFisco", &o.obsFisco}}) {
        if (field->xCampo.empty())
            continue;
        // The attribute value is escaped so that it cannot break the document.
        Gerador.WriteGroup(std::string(tag) + " xCampo=\"" + EscapeXml(field->xCampo) + "\"", "VA02");
        if (field->xCampo.size() > 20)
            Gerador.AddAlert("VA03", "xCampo", "Tamanho maior que o máximo permitido", "Identificação do Campo");
        text(KnownField<"xTexto", "VA04", 1, 60, 1, "Conteúdo do Campo">, field->xTexto);
        Gerador.WriteGroup(std::string("/") + tag);
    }
    Gerador.WriteGroup<"/obsItem">();
}

void TNFeW::GerarDFeReferenciado(const TDFeReferenciado& r)
{
    // The key of the other document opens the group; an item number alone has nothing to refer to.
    if (r.chaveAcesso.empty())
        return;
    Gerador.WriteGroup<"DFeReferenciado">("VC01");
    Gerador.WriteField(xfDigits, "VC02", "chaveAcesso", 44, 44, 1, r.chaveAcesso, "Chave de acesso do DF-e referenciado");
    if (!ValidateAccessKey(r.chaveAcesso))
        Gerador.AddAlert("VC02", "chaveAcesso", "Conteúdo inválido", "Chave de acesso do DF-e referenciado");
    // The number is compared with the 990 items a note may have. Zero passes, because the field is
    // optional and zero stands for the document as a whole.
    if (r.nItem < 0 || r.nItem > 990)
        Gerador.AddAlert("VC03", "nItem", "Conteúdo inválido", "Número do item do documento referenciado");
    Gerador.WriteIntegerField("VC03", "nItem", 1, 3, 0, r.nItem, "Número do item do documento referenciado");
    Gerador.WriteGroup<"/DFeReferenciado">();
}

// ---- totals, transport, billing, payments ----------------------------------------------------

void TNFeW::GerarTotal()
{
    // All totals are written as the document holds them; nothing is added up or compared with the
    // items here. Whoever changes an item has to bring the totals up to date before writing.
    const auto& t = NFe.total.ICMSTot;
    Gerador.WriteGroup<"total">("W01");
    Gerador.WriteGroup<"ICMSTot">("W02");
    dec2(KnownField<"vBC", "W03", 1, 15, 1, "Valor da BC do ICMS">, t.vBC);
    dec2(KnownField<"vICMS", "W04", 1, 15, 1, "Valor do ICMS">, t.vICMS);
    // The shares for the destination state are optional even in the versions that have them, while
    // the relieved amount is required from 3.10 and so appears as zero too.
    if (m_ver310) {
        dec2(KnownField<"vICMSDeson", "W04a", 1, 15, 1, "Valor do ICMS Desoneração">, t.vICMSDeson);
        optDec2("W04c", "vFCPUFDest", t.vFCPUFDest, "Valor do ICMS");
        optDec2("W04e", "vICMSUFDest", t.vICMSUFDest, "Valor do ICMS");
        optDec2("W04g", "vICMSUFRemet", t.vICMSUFRemet, "Valor do ICMS");
    }
    if (ge(4))
        dec2(KnownField<"vFCP", "W04h", 1, 15, 1, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)">, t.vFCP);
    dec2(KnownField<"vBCST", "W05", 1, 15, 1, "Valor da BC do ICMS ST">, t.vBCST);
    dec2(KnownField<"vST", "W06", 1, 15, 1, "Valor TOTAL Icms substituição Tributária">, t.vST);
    if (ge(4)) {
        dec2(KnownField<"vFCPST", "W06a", 1, 15, 1, "Valor do FCP retido por Substituição Tributária">, t.vFCPST);
        dec2(KnownField<"vFCPSTRet", "W06b", 1, 15, 1, "Valor do FCP retido por Substituição Tributária">, t.vFCPSTRet);
        // Totals of single-phase fuel appear only when given, so a note without fuels is not
        // filled with zeros.
        optDec2("W06c", "qBCMono", t.qBCMono, "Quantidade tributada do ICMS monofásico próprio");
        optDec2("W06d", "vICMSMono", t.vICMSMono, "Valor total do ICMS monofásico próprio");
        optDec2("W06e", "qBCMonoReten", t.qBCMonoReten, "Quantidade tributada do ICMS monofásico sujeito a retenção");
        optDec2("W06f", "vICMSMonoReten", t.vICMSMonoReten, "Valor total do ICMS monofásico sujeito a retenção");
        optDec2("W06g", "qBCMonoRet", t.qBCMonoRet, "Quantidade tributada do ICMS monofásico retido anteriormente");
        optDec2("W06h", "vICMSMonoRet", t.vICMSMonoRet, "Valor do ICMS monofásico retido anteriormente");
    }
    dec2(KnownField<"vProd", "W07", 1, 15, 1, "Valor Total Bruto dos Produtos ou Serviços">, t.vProd);
    dec2(KnownField<"vFrete", "W08", 1, 15, 1, "Valor Total do Frete">, t.vFrete);
    dec2(KnownField<"vSeg", "W09", 1, 15, 1, "Valor Total do Seguro">, t.vSeg);
    dec2(KnownField<"vDesc", "W10", 1, 15, 1, "Valor do desconto">, t.vDesc);
    dec2(KnownField<"vII", "W11", 1, 15, 1, "Valor do Imposto de Importação">, t.vII);
    dec2(KnownField<"vIPI", "W12", 1, 15, 1, "Valor do Imposto sobre Produtos Industrializados">, t.vIPI);
    if (ge(4))
        dec2(KnownField<"vIPIDevol", "W12a", 1, 15, 1, "Valor do IPI Devolvido">, t.vIPIDevol);
    dec2(KnownField<"vPIS", "W13", 1, 15, 1, "Valor do PIS">, t.vPIS);
    dec2(KnownField<"vCOFINS", "W14", 1, 15, 1, "Valor do COFINS">, t.vCOFINS);
    dec2(KnownField<"vOutro", "W15", 1, 15, 1, "Outras Despesas Acessórias">, t.vOutro);
    dec2(KnownField<"vNF", "W16", 1, 15, 1, "Valor Total do DF-e">, t.vNF);
    optDec2("W16a", "vTotTrib", t.vTotTrib, "Valor Aproximado Total de Tributos");
    Gerador.WriteGroup<"/ICMSTot">();

    const auto& s = NFe.total.ISSQNtot;
    // The totals of services are opened by any amount above zero. Deductions, discounts, retention
    // and the date count only from 3.10, since before that they would open a group in which they
    // are not written.
    if (pos(s.vServ) || pos(s.vBC) || pos(s.vISS) || pos(s.vPIS) || pos(s.vCOFINS)
        || (m_ver310 && (pos(s.vDeducao) || pos(s.vOutro) || pos(s.vDescIncond) || pos(s.vDescCond)
                         || pos(s.vISSRet) || s.dCompet.isSet()))) {
        Gerador.WriteGroup<"ISSQNtot">("W17");
        dec2(KnownField<"vServ", "W18", 1, 15, 0, "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço">, s.vServ);
        dec2(KnownField<"vBC", "W19", 1, 15, 0, "Base de Cálculo do ISS">, s.vBC);
        dec2(KnownField<"vISS", "W20", 1, 15, 0, "Valor do Imposto sobre Serviço">, s.vISS);
        dec2(KnownField<"vPIS", "W21", 1, 15, 0, "Valor do PIS">, s.vPIS);
        dec2(KnownField<"vCOFINS", "W22", 1, 15, 0, "Valor do COFINS">, s.vCOFINS);
        if (m_ver310) {
            Gerador.WriteField(xfDate, "W22a", "dCompet", 10, 10, 1, s.dCompet, "Data da Prestação do Serviço");
            dec2(KnownField<"vDeducao", "W22b", 1, 15, 0, "Valor da Dedução">, s.vDeducao);
            dec2(KnownField<"vOutro", "W22c", 1, 15, 0, "Valor Outras Deduções">, s.vOutro);
            dec2(KnownField<"vDescIncond", "W22d", 1, 15, 0, "Valor Desconto Incondicionado">, s.vDescIncond);
            dec2(KnownField<"vDescCond", "W22e", 1, 15, 0, "Valor Desconto Condicionado">, s.vDescCond);
            dec2(KnownField<"vISSRet", "W22f", 1, 15, 0, "Valor Retenção ISS">, s.vISSRet);
            // The special regime has a value for none, and then the element is left out.
            if (s.cRegTrib != fscConversao::RTNenhum)
                text("W22g", KnownTag<"cRegTrib">, 1, 1, 0, fscConversao::CRegTribToStr(s.cRegTrib),
                     "Código do Regime Especial de Tributação");
        }
        Gerador.WriteGroup<"/ISSQNtot">();
    }

    const auto& r = NFe.total.retTrib;
    // Taxes retained at the source: one value above zero opens the group, and its fields are all
    // optional, so those at zero need not appear.
    if (pos(r.vRetPIS) || pos(r.vRetCOFINS) || pos(r.vRetCSLL) || pos(r.vBCIRRF) || pos(r.vIRRF)
        || pos(r.vBCRetPrev) || pos(r.vRetPrev)) {
        Gerador.WriteGroup<"retTrib">("W23");
        dec2(KnownField<"vRetPIS", "W24", 1, 15, 0, "Valor Retido do PIS">, r.vRetPIS);
        dec2(KnownField<"vRetCOFINS", "W25", 1, 15, 0, "Valor Retido do COFINS">, r.vRetCOFINS);
        dec2(KnownField<"vRetCSLL", "W26", 1, 15, 0, "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO">, r.vRetCSLL);
        dec2(KnownField<"vBCIRRF", "W27", 1, 15, 0, "Base de Cálculo do IRRF">, r.vBCIRRF);
        dec2(KnownField<"vIRRF", "W28", 1, 15, 0, "Valor do Imposto de Renda Retido na Fonte">, r.vIRRF);
        dec2(KnownField<"vBCRetPrev", "W29", 1, 15, 0, "Base de Cálculo da Retenção da Previdência Social">, r.vBCRetPrev);
        dec2(KnownField<"vRetPrev", "W30", 1, 15, 0, "Valor da Retenção da Previdência Social">, r.vRetPrev);
        Gerador.WriteGroup<"/retTrib">();
    }
    // The totals of the new taxes come after all the older ones, and the grand total including
    // them closes the group.
    if (ge(4)) {
        GerarISTot();
        GerarIBSCBSTot();
        dec2(KnownField<"vNFTot", "W60", 1, 15, 0, "Valor total da NF-e com IBS / CBS / IS">, NFe.total.vNFTot);
    }
    Gerador.WriteGroup<"/total">();
}

void TNFeW::GerarISTot()
{
    // The optional itself decides, not its amount: a total of zero that was given is written.
    if (!NFe.total.ISTot)
        return;
    Gerador.WriteGroup<"ISTot">("W31");
    dec2(KnownField<"vIS", "W33", 1, 15, 1, "Valor total do Imposto Seletivo">, NFe.total.ISTot->vIS);
    Gerador.WriteGroup<"/ISTot">();
}

void TNFeW::GerarIBSCBSTot()
{
    if (!NFe.total.IBSCBSTot)
        return;
    const auto& t = *NFe.total.IBSCBSTot;
    Gerador.WriteGroup<"IBSCBSTot">("W34");
    dec2(KnownField<"vBCIBSCBS", "W35", 1, 15, 1, "Valor total da BC do IBS e da CBS">, t.vBCIBSCBS);
    // The reference names the optional, and the condition asks whether it holds a value. Inside
    // the block the arrow reaches the contents without copying them. The other parts below are
    // tested in the same way.
    if (const auto& i = t.gIBS) {
        Gerador.WriteGroup<"gIBS">("W36");
        Gerador.WriteGroup<"gIBSUF">("W37");
        dec2(KnownField<"vDif", "W38", 1, 15, 1, "Valor total do diferimento">, i->gIBSUF.vDif);
        dec2(KnownField<"vDevTrib", "W39", 1, 15, 1, "Valor total de devoluções de tributos">, i->gIBSUF.vDevTrib);
        dec2(KnownField<"vIBSUF", "W40", 1, 15, 1, "Valor total do IBS da UF">, i->gIBSUF.vIBSUF);
        Gerador.WriteGroup<"/gIBSUF">();
        Gerador.WriteGroup<"gIBSMun">("W41");
        dec2(KnownField<"vDif", "W42", 1, 15, 1, "Valor total do diferimento">, i->gIBSMun.vDif);
        dec2(KnownField<"vDevTrib", "W43", 1, 15, 1, "Valor total de devoluções de tributos">, i->gIBSMun.vDevTrib);
        dec2(KnownField<"vIBSMun", "W44", 1, 15, 1, "Valor total do IBS do município">, i->gIBSMun.vIBSMun);
        Gerador.WriteGroup<"/gIBSMun">();
        dec2(KnownField<"vIBS", "W45", 1, 15, 1, "Valor total do IBS">, i->vIBS);
        dec2(KnownField<"vCredPres", "W46", 1, 15, 1, "Valor total do crédito presumido">, i->vCredPres);
        dec2("W47", "vCredPresCondSus", 1, i->vCredPresCondSus, "Valor total do crédito presumido em condição suspensiva");
        Gerador.WriteGroup<"/gIBS">();
    }
    if (const auto& c = t.gCBS) {
        Gerador.WriteGroup<"gCBS">("W48");
        dec2(KnownField<"vDif", "W49", 1, 15, 1, "Valor total do diferimento">, c->vDif);
        dec2(KnownField<"vDevTrib", "W50", 1, 15, 1, "Valor total de devoluções de tributos">, c->vDevTrib);
        dec2(KnownField<"vCBS", "W51", 1, 15, 1, "Valor total da CBS">, c->vCBS);
        dec2(KnownField<"vCredPres", "W52", 1, 15, 1, "Valor total do crédito presumido">, c->vCredPres);
        dec2("W53", "vCredPresCondSus", 1, c->vCredPresCondSus, "Valor total do crédito presumido em condição suspensiva");
        Gerador.WriteGroup<"/gCBS">();
    }
    if (const auto& m = t.gMono) {
        Gerador.WriteGroup<"gMono">("W54");
        dec2(KnownField<"vIBSMono", "W55", 1, 15, 1, "Valor total do IBS monofásico">, m->vIBSMono);
        dec2(KnownField<"vCBSMono", "W56", 1, 15, 1, "Valor total da CBS monofásica">, m->vCBSMono);
        dec2(KnownField<"vIBSMonoReten", "W56a", 1, 15, 1, "Valor total do IBS monofásico sujeito a retenção">, m->vIBSMonoReten);
        dec2(KnownField<"vCBSMonoReten", "W56b", 1, 15, 1, "Valor total da CBS monofásica sujeita a retenção">, m->vCBSMonoReten);
        dec2(KnownField<"vIBSMonoRet", "W57", 1, 15, 1, "Valor do IBS monofásico retido anteriormente">, m->vIBSMonoRet);
        dec2(KnownField<"vCBSMonoRet", "W58", 1, 15, 1, "Valor da CBS monofásica retida anteriormente">, m->vCBSMonoRet);
        Gerador.WriteGroup<"/gMono">();
    }
    if (const auto& e = t.gEstornoCred) {
        Gerador.WriteGroup<"gEstornoCred">("W59");
        dec2(KnownField<"vIBSEstCred", "W59a", 1, 15, 1, "Valor total do IBS estornado">, e->vIBSEstCred);
        dec2(KnownField<"vCBSEstCred", "W59b", 1, 15, 1, "Valor total da CBS estornada">, e->vCBSEstCred);
        Gerador.WriteGroup<"/gEstornoCred">();
    }
    Gerador.WriteGroup<"/IBSCBSTot">();
}

void TNFeW::GerarTransp()
{
    const auto& t = NFe.transp;
    Gerador.WriteGroup<"transp">("X01");
    // The freight mode is the one field every note has here, so transp is written even when nobody
    // is named as carrier.
    text(KnownField<"modFrete", "X02", 1, 1, 1, "Modalidade do Frete">, fscConversaoNFe::ModFreteToStr(t.modFrete));
    const auto& c = t.transporta;
    // Any identifying field opens the carrier's group, blanks not counting. The document number is
    // then written only if there is one.
    if (!TrimmedView(c.CNPJCPF).empty() || !TrimmedView(c.xNome).empty() || !TrimmedView(c.IE).empty() || !TrimmedView(c.xEnder).empty()
        || !TrimmedView(c.xMun).empty() || !TrimmedView(c.UF).empty()) {
        Gerador.WriteGroup<"transporta">("X03");
        if (!c.CNPJCPF.empty())
            Gerador.WriteCNPJCPF("X04", "X05", c.CNPJCPF, true, true, "do transportador", m_versaoStr);
        text(KnownField<"xNome", "X06", 1, 60, 0, "Razão Social ou Nome">, c.xNome);
        text(KnownField<"IE", "X07", 2, 14, 0, "Inscrição Estadual">, ieDigitsOrIsento(c.IE));
        ieMarks("X07", c.IE);
        // The registration is checked against the carrier's own state, which may differ from the
        // emitter's. The exempt word is excluded from the check.
        if (Opcoes.ValidarInscricoes && !c.IE.empty() && TrimmedView(c.IE) != "ISENTO" && !IsValidIE(c.IE, c.UF))
            Gerador.AddAlert("X07", "IE", "Conteúdo inválido", "Inscrição Estadual");
        text(KnownField<"xEnder", "X08", 1, 60, 0, "Endereço Completo">, c.xEnder);
        text(KnownField<"xMun", "X09", 1, 60, 0, "Nome do Município">, c.xMun);
        if (!TrimmedView(c.UF).empty()) {
            text(KnownField<"UF", "X10", 1, 2, 0, "Sigla da UF">, c.UF);
            if (!IsValidUF(c.UF))
                Gerador.AddAlert("X10", "UF", "Conteúdo inválido", "Sigla da UF");
        }
        Gerador.WriteGroup<"/transporta">();
    }
    // The retained freight tax is an optional record: once it exists all its fields are required,
    // zeros included.
    if (t.retTransp) {
        const auto& r = *t.retTransp;
        Gerador.WriteGroup<"retTransp">("X11");
        dec2(KnownField<"vServ", "X12", 1, 15, 1, "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço">, r.vServ);
        dec2(KnownField<"vBCRet", "X13", 1, 15, 1, "BC da Retenção do ICMS">, r.vBCRet);
        // A rate like every other of the layout: its schema takes four
        // decimals, and two would round the one a document gives.
        rate("X14", KnownTag<"pICMSRet">, 1, r.pICMSRet, "Alíquota da Retenção");
        dec2(KnownField<"vICMSRet", "X15", 1, 15, 1, "Valor do ICMS Retido">, r.vICMSRet);
        Gerador.WriteField(xfDigits, "X16", "CFOP", 4, 4, 1, OnlyDigits(r.CFOP), "CFOP");
        digitsAndMarks("X16", "CFOP", r.CFOP, "CFOP");
        text(KnownField<"cMunFG", "X17", 7, 7, 1, "Código do Município FG">, std::to_string(r.cMunFG));
        if (!IsValidMunicipalCode(r.cMunFG))
            Gerador.AddAlert("X17", "cMunFG", "Conteúdo inválido", "Código do Município FG");
        Gerador.WriteGroup<"/retTransp">();
    }
    const auto& v = t.veicTransp;
    // Plate, state or registry opens the group, but plate and state are required inside it, so a
    // vehicle given only by its registry is reported for the rest.
    if (!TrimmedView(v.placa).empty() || !TrimmedView(v.UF).empty() || !TrimmedView(v.RNTC).empty()) {
        Gerador.WriteGroup<"veicTransp">("X18");
        text(KnownField<"placa", "X19", 6, 7, 1, "Placa do Veículo">, v.placa);
        text(KnownField<"UF", "X20", 2, 2, 1, "Sigla da UF">, v.UF);
        if (!IsValidUF(v.UF))
            Gerador.AddAlert("X20", "UF", "Conteúdo inválido", "Sigla da UF");
        text(KnownField<"RNTC", "X21", 1, 20, 0, "Registro Nacional de Transportador de Carga (ANTT)">, v.RNTC);
        Gerador.WriteGroup<"/veicTransp">();
    }
    // Tested before the loop, so the alert about the number of trailers comes ahead of those about
    // single trailers.
    if (t.reboque.Count() > 5)
        Gerador.AddAlert("X22", "reboque", kMaxMsg + "5", "Reboque");
    for (const auto& b : t.reboque) {
        Gerador.WriteGroup<"reboque">("X22");
        text(KnownField<"placa", "X23", 6, 7, 1, "Placa do Veículo">, b.placa);
        text(KnownField<"UF", "X24", 2, 2, 1, "Sigla da UF">, b.UF);
        if (!IsValidUF(b.UF))
            Gerador.AddAlert("X24", "UF", "Conteúdo inválido", "Sigla da UF");
        text(KnownField<"RNTC", "X25", 1, 20, 0, "Registro Nacional de Transportador de Carga (ANTT)">, b.RNTC);
        Gerador.WriteGroup<"/reboque">();
    }
    text(KnownField<"vagao", "X25a", 1, 20, 0, "Identificação do vagão">, t.vagao);
    text(KnownField<"balsa", "X25b", 1, 20, 0, "Identificação da balsa">, t.balsa);
    // One group for each kind of volume. Count and weights are optionals, written if given, while
    // the texts are left out when empty; the seals are nested inside the volume.
    for (const auto& vol : t.vol) {
        Gerador.WriteGroup<"vol">("X26");
        // Optional: a volume given by its weights alone has no count.
        if (vol.qVol)
            number(xfInteger, "X27", "qVol", 1, 15, 1, *vol.qVol, "Quantidade de volumes transportados");
        text(KnownField<"esp", "X28", 1, 60, 0, "Espécie dos volumes transportados">, vol.esp);
        text(KnownField<"marca", "X29", 1, 60, 0, "Marca dos volumes transportados">, vol.marca);
        text(KnownField<"nVol", "X30", 1, 60, 0, "Numeração dos volumes transportados">, vol.nVol);
        if (vol.pesoL)
            number(xfDecimal3, KnownField<"pesoL", "X31", 1, 15, 1, "Peso Líquido (em kg)">, *vol.pesoL);
        if (vol.pesoB)
            number(xfDecimal3, KnownField<"pesoB", "X32", 1, 15, 1, "Peso Bruto (em kg)">, *vol.pesoB);
        for (const auto& l : vol.lacres) {
            Gerador.WriteGroup<"lacres">("X33");
            text(KnownField<"nLacre", "X34", 1, 60, 1, "Número dos Lacres">, l.nLacre);
            Gerador.WriteGroup<"/lacres">();
        }
        Gerador.WriteGroup<"/vol">();
    }
    Gerador.WriteGroup<"/transp">();
}

void TNFeW::GerarCobr()
{
    const auto& f = NFe.cobr.fat;
    // The invoice counts as present by a number or by any of its amounts being given, even zero.
    // Without it and without instalments the billing group is left out.
    const bool hasFat = !TrimmedView(f.nFat).empty() || f.vOrig || f.vDesc || f.vLiq;
    if (!hasFat && NFe.cobr.dup.empty())
        return;
    Gerador.WriteGroup<"cobr">("Y01");
    if (hasFat) {
        // With the setting on, layout 4 makes the four invoice fields required. Otherwise each
        // appears only when the document has it.
        const int occ = Opcoes.CamposFatObrigatorios && ge(4) ? 1 : 0;
        Gerador.WriteGroup<"fat">("Y02");
        text("Y03", KnownTag<"nFat">, 1, 60, occ, f.nFat, "Número da fatura");
        // A value the invoice gives is written, zero too; one it lacks only
        // when the settings want every field.
        dec2("Y04", KnownTag<"vOrig">, f.vOrig ? 1 : occ, f.vOrig.value_or(Money()), "Valor Original da Fatura");
        dec2("Y05", KnownTag<"vDesc">, f.vDesc ? 1 : occ, f.vDesc.value_or(Money()), "Valor do desconto");
        dec2("Y06", KnownTag<"vLiq">, f.vLiq ? 1 : occ, f.vLiq.value_or(Money()), "Valor Líquido da Fatura");
        Gerador.WriteGroup<"/fat">();
    }
    // For instalments the number and the due date are required from layout 4 whatever the setting
    // says. This occ is another variable than the one inside the invoice block.
    const int occ = ge(4) ? 1 : 0;
    for (const auto& d : NFe.cobr.dup) {
        Gerador.WriteGroup<"dup">("Y07");
        text("Y08", KnownTag<"nDup">, 1, 60, occ, d.nDup, "Número da duplicata");
        Gerador.WriteField(xfDate, "Y09", "dVenc", 10, 10, occ, d.dVenc, "Data de vencimento");
        dec2(KnownField<"vDup", "Y10", 1, 15, 1, "Valor da duplicata">, d.vDup);
        Gerador.WriteGroup<"/dup">();
    }
    if (NFe.cobr.dup.Count() > 120)
        Gerador.AddAlert("Y07", "dup", kMaxMsg + "120", "Numero do item");
    Gerador.WriteGroup<"/cobr">();
}

void TNFeW::GerarPag()
{
    using namespace fscConversao;
    // The nesting changed with layout 4: one pag now holds a detPag for each payment, where before
    // each payment was a pag of its own. The outer tags are therefore written only for version 4,
    // and the inner ones change their name.
    const bool v4 = ge(4);
    if (v4)
        Gerador.WriteGroup<"pag">("YA01");
    for (const auto& p : NFe.pag) {
        if (v4) {
            Gerador.WriteGroup<"detPag">("YA01a");
            text(KnownField<"indPag", "YA01b", 1, 1, 0, "Indicador da forma de pagamento">, IndPagToStr(p.indPag));
        } else {
            Gerador.WriteGroup<"pag">("YA01");
        }
        // An unknown kind of payment has an empty code. The field is still written and the alert
        // names it.
        const std::string kind = TPagToStr(p.tPag);
        text(KnownField<"tPag", "YA02", 2, 2, 1, "Forma de Pagamento">, kind);
        if (kind.empty())
            Gerador.AddAlert("YA02", "tPag", "Conteúdo inválido", "Forma de Pagamento");
        if (v4)
            text(KnownField<"xPag", "YA02a", 2, 60, 0, "Descrição do Meio de Pagamento">, p.xPag);
        dec2(KnownField<"vPag", "YA03", 1, 15, 1, "Valor do Pagamento">, p.vPag);
        if (v4) {
            Gerador.WriteField(xfDate, "YA03a", "dPag", 10, 10, 0, p.dPag, "Data do Pagamento");
            // The establishment that processed the payment is given by CNPJ and state together:
            // either one opens the pair, and both are then checked.
            if (!p.CNPJPag.empty() || !p.UFPag.empty()) {
                Gerador.WriteField(xfDigits, "YA03b", "CNPJPag", 14, 14, 1, p.CNPJPag, "CNPJ transacional do pagamento");
                if (!IsValidCNPJ(p.CNPJPag))
                    Gerador.AddAlert("YA03b", "CNPJPag", "Conteúdo inválido", "CNPJ transacional do pagamento");
                text(KnownField<"UFPag", "YA03c", 2, 2, 1, "UF do CNPJ do estabelecimento onde o pagamento foi processado">, p.UFPag);
                if (!IsValidUF(p.UFPag))
                    Gerador.AddAlert("YA03c", "UFPag", "Conteúdo inválido", "UF do CNPJ do estabelecimento onde o pagamento foi processado");
            }
        }
        // The card group goes with every kind that carries it (cards, PIX,
        // slips and other electronic payments).
        if (p.tpIntegra != tiNaoInformado || !p.CNPJ.empty() || p.tBand != bcNaoInformado || !p.cAut.empty()
            || !p.CNPJReceb.empty() || !p.idTermPag.empty()) {
            Gerador.WriteGroup<"card">("YA04");
            text(KnownField<"tpIntegra", "YA04a", 1, 1, 1, "Tipo de Integração para pagamento">, TpIntegraToStr(p.tpIntegra));
            text(KnownField<"CNPJ", "YA05", 14, 14, 0, "CNPJ(MF)">, p.CNPJ);
            if (!p.CNPJ.empty())
                digitsOnly("YA05", "CNPJ", p.CNPJ, "CNPJ(MF)");
            text(KnownField<"tBand", "YA06", 2, 2, 0, "Bandeira da Operadora de Cartão">, TBandToStr(p.tBand));
            text(KnownField<"cAut", "YA07", 1, 128, 0, "Número da Autorização">, p.cAut);
            if (v4) {
                text(KnownField<"CNPJReceb", "YA07a", 14, 14, 0, "CNPJ do beneficiário do pagamento">, p.CNPJReceb);
                if (!p.CNPJReceb.empty())
                    digitsOnly("YA07a", "CNPJReceb", p.CNPJReceb, "CNPJ do beneficiário do pagamento");
                text(KnownField<"idTermPag", "YA07b", 1, 40, 0, "Identificador do terminal de pagamento">, p.idTermPag);
            }
            Gerador.WriteGroup<"/card">();
        }
        // Closes whichever group was opened at the top of the loop, so this choice has to follow
        // the same flag.
        Gerador.WriteGroup(v4 ? "/detPag" : "/pag");
    }
    if (v4) {
        // The change belongs to the whole of the payments, so it comes after the last detPag and
        // before pag is closed. Older layouts have no place for it.
        optDec2("YA09", "vTroco", NFe.pag.vTroco, "Valor do troco");
        Gerador.WriteGroup<"/pag">();
    }
    if (NFe.pag.Count() > 100)
        Gerador.AddAlert("YA01", "pag", kMaxMsg + "100", "");
}

void TNFeW::GerarInfIntermed()
{
    const auto& i = NFe.infIntermed;
    // Either the intermediary's CNPJ or the seller's identifier there opens the group, and both
    // are then written.
    if (TrimmedView(i.CNPJ).empty() && TrimmedView(i.idCadIntTran).empty())
        return;
    Gerador.WriteGroup<"infIntermed">("YB01");
    Gerador.WriteCNPJ("YB02", i.CNPJ, 1058, true, "do intermediador", m_versaoStr);
    text(KnownField<"idCadIntTran", "YB03", 2, 60, 1, "Identificador cadastrado no intermediador">, i.idCadIntTran);
    Gerador.WriteGroup<"/infIntermed">();
}

// ---- additional information and the rest ---------------------------------------------------

void TNFeW::GerarInfAdic()
{
    const auto& a = NFe.infAdic;
    // ignored
    if (!a.Informado && TrimmedView(a.infAdFisco).empty() && TrimmedView(a.infCpl).empty() && a.obsCont.empty()
        && a.obsFisco.empty() && a.procRef.empty())
        return;
    Gerador.WriteGroup<"infAdic">("Z01");
    text(KnownField<"infAdFisco", "Z02", 1, 2000, 0, "Informações adicionais de interesse do Fisco">, a.infAdFisco);
    text(KnownField<"infCpl", "Z03", 1, 5000, 0, "Informações complementares de interesse do contribuinte">, a.infCpl);
    // Tested before the notes are written; those beyond the tenth are written as well.
    if (a.obsCont.Count() > 10)
        Gerador.AddAlert("Z04", "obsCont", kMaxMsg + "10", "Observações de interesse do contribuite");
    for (const auto& o : a.obsCont) {
        // The attribute value is escaped so that it cannot break the document.
        Gerador.WriteGroup("obsCont xCampo=\"" + EscapeXml(o.xCampo) + "\"", "Z04");
        const std::string name = Trim(o.xCampo);
        // Characters are counted and not bytes, so a name with accents is not refused early:
        // twenty letters ç take forty bytes and still pass.
        if (characters(name) > 20)
            Gerador.AddAlert("ZO5", "xCampo", "Tamanho maior que o máximo permitido", "Identificação do Campo");
        else if (name.empty())
            Gerador.AddAlert("ZO5", "xCampo", "Nenhum valor informado", "Identificação do Campo");
        text(KnownField<"xTexto", "Z06", 1, 60, 1, "Conteúdo do Campo">, o.xTexto);
        Gerador.WriteGroup<"/obsCont">();
    }
    if (a.obsFisco.Count() > 10)
        Gerador.AddAlert("Z07", "obsFisco", kMaxMsg + "10", "Observações de interesse do fisco");
    for (const auto& o : a.obsFisco) {
        // The name is trimmed before it is written and measured, so blanks around it neither
        // appear in the attribute nor count towards the twenty.
        const std::string name = Trim(o.xCampo);
        Gerador.WriteGroup("obsFisco xCampo=\"" + EscapeXml(name) + "\"", "Z07");
        if (characters(name) > 20)
            Gerador.AddAlert("ZO8", "xCampo", "Tamanho maior que o máximo permitido", "Identificação do Campo");
        else if (name.empty())
            Gerador.AddAlert("ZO8", "xCampo", "Nenhum valor informado", "Identificação do Campo");
        text(KnownField<"xTexto", "Z09", 1, 60, 1, "Conteúdo do Campo">, o.xTexto);
        Gerador.WriteGroup<"/obsFisco">();
    }
    for (const auto& p : a.procRef) {
        Gerador.WriteGroup<"procRef">("Z10");
        text(KnownField<"nProc", "Z11", 1, 60, 1, "Identificador do processo ou ato concessório">, p.nProc);
        text(KnownField<"indProc", "Z12", 1, 1, 1, "Indicador da origem do processo">, fscConversao::IndProcToStr(p.indProc));
        // The type of act exists from layout 4 and has a value for none, which leaves the element
        // out.
        if (ge(4) && p.tpAto != fscConversaoNFe::tpaNenhum)
            text(KnownField<"tpAto", "Z13", 2, 2, 1, "Tipo do ato concessório">, fscConversaoNFe::TpAtoToStr(p.tpAto));
        Gerador.WriteGroup<"/procRef">();
    }
    Gerador.WriteGroup<"/infAdic">();
}

void TNFeW::GerarExporta()
{
    const auto& e = NFe.exporta;
    // With 3.10 both fields were renamed and the document keeps them apart. The pair that fits the
    // version is chosen first, so values filled in for the other one do not open the group.
    const std::string uf = m_ver310 ? e.UFSaidaPais : e.UFEmbarq;
    const std::string local = m_ver310 ? e.xLocExporta : e.xLocEmbarq;
    if (TrimmedView(uf).empty() && TrimmedView(local).empty())
        return;
    const std::string ufTag = m_ver310 ? "UFSaidaPais" : "UFEmbarq";
    Gerador.WriteGroup<"exporta">("ZA01");
    text("ZA02", ufTag, 2, 2, 1, uf, "Sigla da UF onde ocorrerá o embarque dos produtos");
    if (!IsValidUF(uf))
        Gerador.AddAlert("ZA02", ufTag, "Conteúdo inválido", "Sigla da UF onde ocorrerá o embarque dos produtos");
    text("ZA03", m_ver310 ? "xLocExporta" : "xLocEmbarq", 1, 60, 1, local, "Local onde ocorrerá o embarque dos produtos");
    if (m_ver310)
        text(KnownField<"xLocDespacho", "ZA04", 1, 60, 0, "Local de Despacho">, e.xLocDespacho);
    Gerador.WriteGroup<"/exporta">();
}

void TNFeW::GerarCompra()
{
    const auto& c = NFe.compra;
    if (TrimmedView(c.xNEmp).empty() && TrimmedView(c.xPed).empty() && TrimmedView(c.xCont).empty())
        return;
    Gerador.WriteGroup<"compra">("ZB01");
    text(KnownField<"xNEmp", "ZB02", 1, 22, 0, "Nota de Empenho">, c.xNEmp);
    text(KnownField<"xPed", "ZB03", 1, 60, 0, "Pedido">, c.xPed);
    text(KnownField<"xCont", "ZB04", 1, 60, 0, "Contrato">, c.xCont);
    Gerador.WriteGroup<"/compra">();
}

void TNFeW::GerarCana()
{
    const auto& c = NFe.cana;
    // The supply of sugar cane counts as present by harvest, reference month, daily deliveries or
    // deductions; totals on their own do not open the group.
    if (TrimmedView(c.safra).empty() && TrimmedView(c.ref).empty() && c.forDia.empty() && c.deduc.empty())
        return;
    Gerador.WriteGroup<"cana">("ZC01");
    text(KnownField<"safra", "ZC02", 4, 9, 0, "Identificação da safra">, c.safra);
    text(KnownField<"ref", "ZC03", 4, 9, 0, "Mês e ano de referência">, c.ref);
    // One delivery for each day, so 31 is the most a month can have, and the alert comes from 32
    // on.
    if (c.forDia.Count() >= 32)
        Gerador.AddAlert("ZC04", "forDia", kMaxMsg + "31", "Grupo de Fornecimento diário de cana");
    for (const auto& f : c.forDia) {
        Gerador.WriteGroup("forDia dia=\"" + std::to_string(f.dia) + "\"", "ZC04");
        number(xfDecimal10, KnownField<"qtde", "ZC06", 11, 21, 1, "Quantidade">, f.qtde);
        Gerador.WriteGroup<"/forDia">();
    }
    // The quantities have ten decimals, unlike the amounts at the end of the group. The totals are
    // taken from the document and not added up from the days.
    number(xfDecimal10, KnownField<"qTotMes", "ZC07", 1, 21, 1, "Quantidade Total do Mês">, c.qTotMes);
    number(xfDecimal10, KnownField<"qTotAnt", "ZC08", 1, 21, 1, "Quantidade Total Anterior">, c.qTotAnt);
    number(xfDecimal10, KnownField<"qTotGer", "ZC09", 1, 21, 1, "Quantidade Total Geral">, c.qTotGer);
    if (c.deduc.Count() > 10)
        Gerador.AddAlert("ZC10", "deduc", kMaxMsg + "10", "Grupo de Deduções – Taxas e Contribuições");
    for (const auto& d : c.deduc) {
        Gerador.WriteGroup<"deduc">("ZC10");
        text(KnownField<"xDed", "ZC11", 1, 60, 1, "Descrição da Dedução">, d.xDed);
        dec2(KnownField<"vDed", "ZC12", 1, 15, 1, "Valor da Dedução">, d.vDed);
        Gerador.WriteGroup<"/deduc">();
    }
    dec2(KnownField<"vFor", "ZC13", 1, 15, 1, "Valor dos Fornecimentos">, c.vFor);
    dec2(KnownField<"vTotDed", "ZC14", 1, 15, 1, "Valor Total da Dedução">, c.vTotDed);
    dec2(KnownField<"vLiqFor", "ZC15", 1, 15, 1, "Valor Líquido dos Fornecimentos">, c.vLiqFor);
    Gerador.WriteGroup<"/cana">();
}

void TNFeW::GerarInfRespTec()
{
    const auto& r = NFe.infRespTec;
    // The CNPJ of the software's technical contact opens the group. The contact data after it are
    // all required.
    if (r.CNPJ.empty())
        return;
    Gerador.WriteGroup<"infRespTec">("#081");
    Gerador.WriteCNPJ("#82", r.CNPJ, 1058, true, "do responsável técnico", m_versaoStr);
    text(KnownField<"xContato", "#083", 2, 60, 1, "Nome do Contato">, r.xContato);
    text(KnownField<"email", "#084", 6, 60, 1, "Endereço de Email">, r.email);
    // The schema takes 6 to 14 digits and nothing else: a phone of that
    // size is written, one with marks or letters is an alert, never sent.
    text(KnownField<"fone", "#085", 6, 14, 1, "Telefone">, r.fone);
    if (!r.fone.empty())
        digitsOnly("#085", "fone", r.fone, "Telefone");
    // The hash of the writer's own CSRT; a document read from a file keeps
    // the one it has.
    if (IdCSRT != 0 && !CSRT.empty()) {
        Gerador.WriteIntegerField("#086", "idCSRT", 2, 2, 1, IdCSRT,
                           "Identificador CSRT - Código de Segurança do Responsável Técnico");
        // The hash depends on the access key, so m_chave must be settled first, which
        // GerarXmlDocumento does before any group. 28 characters are what a 20-byte hash takes in
        // Base64.
        text("#087", KnownTag<"hashCSRT">, 28, 28, 1, FscDFeUtil::CalcHashCSRT(CSRT, m_chave),
             "Hash do CSRT - Código de Segurança do Responsável Técnico");
    } else if (!r.hashCSRT.empty()) {
        // Without a CSRT of the writer the identifier and hash come from the document as a pair;
        // they are not worked out again, as that would need the secret.
        Gerador.WriteIntegerField("#086", "idCSRT", 2, 2, 1, r.idCSRT,
                           "Identificador CSRT - Código de Segurança do Responsável Técnico");
        text(KnownField<"hashCSRT", "#087", 28, 28, 1, "Hash do CSRT - Código de Segurança do Responsável Técnico">, r.hashCSRT);
    }
    Gerador.WriteGroup<"/infRespTec">();
}

void TNFeW::GerarInfSolicNFF()
{
    const auto& s = NFe.infSolicNFF;
    // Only a request with text opens the group; blanks alone do not.
    if (TrimmedView(s.xSolic).empty())
        return;
    Gerador.WriteGroup<"infSolicNFF">("ZD01");
    text(KnownField<"xSolic", "ZD02", 2, 5000, 1, "Solicitação do pedido de emissão da NFF">, s.xSolic);
    Gerador.WriteGroup<"/infSolicNFF">();
}

void TNFeW::GerarAgropecuario()
{
    const auto& a = NFe.agropecuario;
    // The permit is present if it has a type. Its other fields without a type count as nothing.
    const bool guia = a.guiaTransito.tpGuia != fscConversaoNFe::tgNenhum;
    if (a.defensivo.empty() && !guia)
        return;
    Gerador.WriteGroup<"agropecuario">("ZF01");
    if (!a.defensivo.empty()) {
        // The group holds either the prescriptions or the permit.
        if (guia)
            Gerador.AddAlert("ZF04", "guiaTransito", "Informe o receituário ou a guia de trânsito, não ambos",
                             "Guia de trânsito");
        // Prescriptions win over a permit: if both are there, only the prescriptions are written,
        // after the alert has been raised.
        for (const auto& d : a.defensivo) {
            Gerador.WriteGroup<"defensivo">("ZF02");
            text(KnownField<"nReceituario", "ZF03", 1, 30, 1, "Número do receituário ou receita do defensivo">, d.nReceituario);
            Gerador.WriteField(xfDigits, "ZF03a", "CPFRespTec", 11, 11, 1, OnlyDigits(d.CPFRespTec),
                               "CPF do responsável técnico pelo receituário");
            if (!IsValidCPF(d.CPFRespTec))
                Gerador.AddAlert("ZF03a", "CPFRespTec", "Conteúdo inválido", "CPF do responsável técnico pelo receituário");
            Gerador.WriteGroup<"/defensivo">();
        }
        limitAlert(a.defensivo.Count(), 20, "ZF02", "defensivo", "Defensivo agrícola");
    } else {
        const auto& g = a.guiaTransito;
        Gerador.WriteGroup<"guiaTransito">("ZF04");
        text(KnownField<"tpGuia", "ZF05", 1, 1, 1, "Tipo da guia">, fscConversaoNFe::TpGuiaToStr(g.tpGuia));
        text(KnownField<"UFGuia", "ZF06", 2, 2, 1, "UF de emissão da guia">, g.UFGuia);
        // The code for abroad is refused by name, because a permit is issued by a Brazilian state
        // while the general check of states may let that code through.
        if (!IsValidUF(g.UFGuia) || g.UFGuia == UF_EXTERIOR)
            Gerador.AddAlert("ZF06", "UFGuia", "Conteúdo inválido", "UF de emissão da guia");
        text(KnownField<"serieGuia", "ZF07", 1, 9, 0, "Série da guia">, g.serieGuia);
        Gerador.WriteField(xfDigits, "ZF08", "nGuia", 1, 9, 1, g.nGuia, "Número da guia");
        if (OnlyDigits(g.nGuia) != g.nGuia)
            Gerador.AddAlert("ZF08", "nGuia", "Conteúdo inválido", "Número da guia");
        Gerador.WriteGroup<"/guiaTransito">();
    }
    Gerador.WriteGroup<"/agropecuario">();
}

void TNFeW::GerarInfNFeSupl()
{
    // A CDATA section cannot hold "]]>": any occurrence is split across two
    // sections, so the QR-code text cannot end the section early.
    const std::string_view qr = NFe.infNFeSupl.qrCode;
    // Collects the text with its splits. It stays empty as long as no end marker has been found,
    // and the branch after the loop depends on that.
    std::string safe;
    size_t from = 0;
    // Each round copies the text up to the marker and then puts the split in its place, continuing
    // three characters later. For a]]>b the first section ends after a]] and the next begins with
    // >b, so a reader gets the same text back.
    for (size_t p; (p = qr.find("]]>", from)) != std::string_view::npos; from = p + 3) {
        safe += qr.substr(from, p - from);
        safe += "]]]]><![CDATA[>";
    }
    // most often the text as it stands: not copied first
    if (from == 0) {
        safe = ReplaceInvalidXmlChars(qr);
    } else {
        safe += qr.substr(from);
        safe = ReplaceInvalidXmlChars(safe);
    }
    std::string section;
    // The opening marker has nine characters and the closing one three, which makes the twelve.
    section.reserve(safe.size() + 12);
    section += "<![CDATA[";
    section += safe;
    section += "]]>";
    Gerador.WriteGroup<"infNFeSupl">();
    // The section is complete as it is, and so the last argument is false: escaping it again would
    // turn its own markers into plain text. urlChave below is escaped by hand before it goes the
    // same way.
    Gerador.WriteField(xfText, "ZX02", "qrCode", 100, 600, 1, std::move(section),
                       "Texto com o QR-Code impresso no DANFE NFC-e.", false);
    if (ge(4))
        Gerador.WriteField(xfText, "ZX03", "urlChave", 21, 85, 1, EscapeXml(NFe.infNFeSupl.urlChave),
                           "URL de consulta por chave de acesso a ser impressa no DANFE NFC-e", false);
    Gerador.WriteGroup<"/infNFeSupl">();
}

} // namespace fscNFeW

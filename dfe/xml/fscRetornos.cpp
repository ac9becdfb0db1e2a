/*
 * Turns the XML replies of the NF-e services into objects. A LerXml method first calls Verificar,
 * then narrows the shared Leitor to a group and copies its fields, so the order of extractions
 * decides which group a tag is read from. Four of the readers report a failure through MsgErro and
 * a false result, while TRetDistDFeInt throws. That last one also unpacks the compressed documents
 * inside the reply and reads them with a second reader. TRetConsSitNFe hands its nested events to
 * TRetEventoNFe objects.
 */
#include "dfe/xml/fscRetornos.h"

#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/xml/DFeException.h"
#include "dfe/xml/XmlDocument.h"
#include "dfe/xml/fscAuxiliar.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace fscRetornos {

using dfe::EFscDFeException;
using fscGerador::xfDate;
using fscGerador::xfDateTime;
using fscGerador::xfDecimal2;
using fscGerador::xfInteger;
using fscGerador::xfText;
using fscLeitor::TLeitor;

namespace {

// An absent field comes back as empty text, and the callers rely on that to tell an optional field
// that is missing from one that holds a code.
std::string txt(TLeitor& l, const std::string& tag)
{
    return l.ReadField(xfText, tag).asText();
}

int num(TLeitor& l, const std::string& tag)
{
    // Starts at zero, so a field from which asInteger stores nothing reads as 0.
    long long v = 0;
    l.ReadField(xfInteger, tag).asInteger(v);
    return int(v);
}

// For numbers that may not fit an int: 3000000000 is above the 2147483647 a 32-bit int can hold,
// and num would narrow it.
long long num64(TLeitor& l, const std::string& tag)
{
    long long v = 0;
    l.ReadField(xfInteger, tag).asInteger(v);
    return v;
}

// An absent date is expected to give a zero date-time, which the distribution reader tests with
// isZero before it falls back to dEmi.
DateTime dt(TLeitor& l, const std::string& tag)
{
    return l.ReadField(xfDateTime, tag).asDateTime();
}

// A coded field: an unknown code is an error, an absent one keeps the default.
TfscTipoAmbiente amb(TLeitor& l)
{
    const std::string code = txt(l, "tpAmb");
    if (code.empty())
        return fscConversao::taProducao;
    bool ok = true;
    const auto v = fscConversao::StrToTpAmb(ok, code);
    if (!ok)
        throw EFscDFeException("tpAmb desconhecido: " + code);
    return v;
}

// The document kind goes along with the code into the conversion. The distribution reader passes
// its own m_kind, and the event reader relies on the NFe default. An absent code gives
// teNaoMapeado, but an unknown one throws.
fscConversao::TfscTpEvento evento(TLeitor& l, const std::string& kind = "NFe")
{
    const std::string code = txt(l, "tpEvento");
    if (code.empty())
        return fscConversao::teNaoMapeado;
    bool ok = true;
    const auto v = fscConversao::StrToTpEventoDFe(ok, code, kind);
    if (!ok)
        throw EFscDFeException("tpEvento desconhecido: " + code);
    return v;
}

// The value of the first `name` attribute after `after` in the group read last.
std::string attr(TLeitor& l, const std::string& name, const std::string& after = {})
{
    const std::string& g = l.Grupo;
    // With a marker, the search starts where the marker stands, so attributes before it are passed
    // over. A marker that is not found gives an empty result, not a search from the start.
    size_t from = after.empty() ? 0 : g.find(after);
    if (from == std::string::npos)
        return {};
    // In a group that starts with <infProt Id="ID1">, the name Id is found at 9, the value starts
    // at 9 + 2 + 2 = 13, the closing quote is at 16, and 16 - 9 - 2 - 2 = 3 characters are taken:
    // ID1.
    const size_t a = g.find(name + "=\"", from);
    if (a == std::string::npos)
        return {};
    const size_t b = g.find('"', a + name.size() + 2);
    return b == std::string::npos ? std::string() : g.substr(a + name.size() + 2, b - a - name.size() - 2);
}

// Groups cut out of a larger document carry no declaration of their own, so one is put in front
// before they are kept as documents. Text that already starts with one is returned unchanged, and
// text shorter than five characters simply compares as different.
std::string withDeclaration(const std::string& xml)
{
    if (xml.compare(0, 5, "<?xml") == 0)
        return xml;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml;
}

} // namespace

// The common gate of the LerXml methods. When it refuses the text they return before assigning a
// field, so the object still holds what an earlier reading left in it.
bool TRetornoBase::Verificar()
{
    // Cleared first, so that a message from an earlier reading cannot be taken for the outcome of
    // this one.
    MsgErro.clear();
    std::string error;
    if (!dfe::XmlDocument::IsWellFormed(Leitor.Arquivo, &error)) {
        MsgErro = "Resposta recusada: " + error;
        return false;
    }
    return true;
}

// False has two meanings. With MsgErro filled, the text was refused or a field could not be read.
// With MsgErro empty, the text is well formed but has no retEnviNFe group.
bool TretEnvNFe::LerXml()
{
    if (!Verificar())
        return false;
    try {
        Leitor.Grupo = Leitor.Arquivo;
        if (Leitor.ExtractGroup(1, "retEnviNFe").empty())
            return false;
        versao = attr(Leitor, "versao");
        // An unknown environment code throws here and ends in the catch below. By then versao is
        // already the new one while cStat and the later fields keep their former values, so the
        // fields are to be used only after a true result.
        tpAmb = amb(Leitor);
        verAplic = txt(Leitor, "verAplic");
        cStat = num(Leitor, "cStat");
        xMotivo = txt(Leitor, "xMotivo");
        cUF = num(Leitor, "cUF");
        infRec.nRec = txt(Leitor, "nRec");
        infRec.dhRecbto = dt(Leitor, "dhRecbto");
        infRec.tMed = num(Leitor, "tMed");
        return true;
    } catch (const std::exception& e) {
        MsgErro = e.what();
        return false;
    }
}

bool TRetConsReciDFe::LerXml()
{
    if (!Verificar())
        return false;
    try {
        // The kind completes the names of the groups and of the key: with NFe they are
        // retConsReciNFe, protNFe and chNFe.
        const std::string root = "retConsReci" + m_kind;
        Leitor.Grupo = Leitor.Arquivo;
        if (Leitor.ExtractGroup(1, root).empty())
            return false;
        versao = attr(Leitor, "versao", root);
        tpAmb = amb(Leitor);
        verAplic = txt(Leitor, "verAplic");
        nRec = txt(Leitor, "nRec");
        cStat = num(Leitor, "cStat");
        xMotivo = txt(Leitor, "xMotivo");
        cUF = num(Leitor, "cUF");
        cMsg = num(Leitor, "cMsg");
        xMsg = txt(Leitor, "xMsg");
        // Emptied before the status is tested, so a reply with another status leaves no protocols
        // from an earlier reading.
        ProtDFe.clear();
        if (cStat == 104) {
            // Occurrences are counted from 1 and the first empty extraction ends the list. An
            // exception in one protocol fails the whole reading, but the items added so far, the
            // one in progress included, stay in ProtDFe.
            for (int i = 1;; ++i) {
                const std::string prot = Leitor.ExtractGroup(1, "prot" + m_kind, {}, i);
                if (prot.empty())
                    break;
                TProtDFeCollectionItem& item = ProtDFe.emplace_back();
                // Stored before infProt is looked for, so a protocol without that group still
                // keeps its text and its place in the list, with the other fields at their initial
                // values.
                item.XMLprotDFe = prot;
                if (Leitor.ExtractGroup(2, "infProt").empty())
                    continue;
                item.Id = attr(Leitor, "Id", "infProt");
                item.tpAmb = amb(Leitor);
                item.verAplic = txt(Leitor, "verAplic");
                item.chDFe = txt(Leitor, "ch" + m_kind);
                item.dhRecbto = dt(Leitor, "dhRecbto");
                item.nProt = txt(Leitor, "nProt");
                item.digVal = txt(Leitor, "digVal");
                item.cStat = num(Leitor, "cStat");
                item.xMotivo = txt(Leitor, "xMotivo");
            }
        }
        return true;
    } catch (const std::exception& e) {
        MsgErro = e.what();
        return false;
    }
}

// Reads up to two things from one text: the event as it was sent, and the service's reply to it.
// Either is enough for a true result. If neither is there the result is false with MsgErro empty.
bool TRetEventoNFe::LerXml()
{
    if (!Verificar())
        return false;
    // Becomes true only once an evento with its infEvento has been read. It is the answer when the
    // text holds no reply.
    bool result = false;
    try {
        if (!Leitor.ExtractGroup(1, "evento").empty() && !Leitor.ExtractGroup(2, "infEvento").empty()) {
            InfEvento.Id = attr(Leitor, "Id");
            InfEvento.cOrgao = num(Leitor, "cOrgao");
            InfEvento.tpAmb = amb(Leitor);
            InfEvento.CNPJ = txt(Leitor, "CNPJ");
            // The author is identified by one of two tags, so CPF is tried when CNPJ is absent and
            // both end up in the same field.
            if (InfEvento.CNPJ.empty())
                InfEvento.CNPJ = txt(Leitor, "CPF");
            InfEvento.chNFe = txt(Leitor, "chNFe");
            InfEvento.dhEvento = dt(Leitor, "dhEvento");
            InfEvento.tpEvento = evento(Leitor);
            InfEvento.nSeqEvento = num(Leitor, "nSeqEvento");
            // The version goes through a decimal, so versaoEvento holds the decimal's own
            // rendering and not necessarily the characters of the document.
            dfe::Decimal v;
            Leitor.ReadField(xfDecimal2, "verEvento").asDecimal(v);
            InfEvento.versaoEvento = v.toString();
            if (!Leitor.ExtractGroup(3, "detEvento").empty()) {
                auto& d = InfEvento.detEvento;
                d.descEvento = txt(Leitor, "descEvento");
                d.xCorrecao = txt(Leitor, "xCorrecao");
                d.SetxCondUso(txt(Leitor, "xCondUso"));
                d.nProt = txt(Leitor, "nProt");
                d.xJust = txt(Leitor, "xJust");
                d.cOrgaoAutor = num(Leitor, "cOrgaoAutor");
                bool ok = true;
                // An absent code leaves tpAutor as it was. An unknown one throws, which the catch
                // below turns into MsgErro and a false result. tpNF is handled the same way
                // further down.
                if (const std::string t = txt(Leitor, "tpAutor"); !t.empty()) {
                    d.tpAutor = fscConversao::StrToTpAutor(ok, t);
                    if (!ok)
                        throw EFscDFeException("tpAutor desconhecido: " + t);
                }
                d.verAplic = txt(Leitor, "verAplic");
                d.dhEmi = dt(Leitor, "dhEmi");
                if (const std::string t = txt(Leitor, "tpNF"); !t.empty()) {
                    d.tpNF = fscConversao::StrToTpNF(ok, t);
                    if (!ok)
                        throw EFscDFeException("tpNF desconhecido: " + t);
                }
                // Has to be read before dest is extracted: dest has a tag of the same name, and
                // once the reader stands on that group IE means the recipient's.
                d.IE = txt(Leitor, "IE");
                if (!Leitor.ExtractGroup(4, "dest").empty()) {
                    d.dest.UF = txt(Leitor, "UF");
                    d.dest.CNPJCPF = Leitor.ReadCNPJOrCPF();
                    d.dest.idEstrangeiro = txt(Leitor, "idEstrangeiro");
                    d.dest.IE = txt(Leitor, "IE");
                    // The three amounts are read while dest is the current group, so they are
                    // filled in only when the event has a dest.
                    auto money = [&](const std::string& tag) {
                        dfe::Decimal v;
                        Leitor.ReadField(xfDecimal2, tag).asDecimal(v);
                        return v.toMoney();
                    };
                    d.vNF = money("vNF");
                    d.vICMS = money("vICMS");
                    d.vST = money("vST");
                }
            }
            // Goes back to the evento group before asking for the Signature, because the reader
            // has meanwhile moved down into infEvento and perhaps detEvento and dest.
            Leitor.ExtractGroup(1, "evento");
            if (!Leitor.ExtractGroup(2, "Signature").empty()) {
                signature.URI = attr(Leitor, "URI", "Reference");
                signature.DigestValue = txt(Leitor, "DigestValue");
                signature.SignatureValue = txt(Leitor, "SignatureValue");
                signature.X509Certificate = txt(Leitor, "X509Certificate");
            }
            result = true;
        }
        // A reply to a batch has retEnvEvento around it. A single event's reply, such as the one
        // inside a procEventoNFe, is found under retEvento instead.
        std::string group = Leitor.ExtractGroup(1, "retEnvEvento");
        if (group.empty())
            group = Leitor.ExtractGroup(1, "retEvento");
        if (group.empty())
            return result;
        versao = attr(Leitor, "versao");
        // Read as 64 bits because a batch number can be longer than an int holds.
        idLote = num64(Leitor, "idLote");
        tpAmb = amb(Leitor);
        verAplic = txt(Leitor, "verAplic");
        cOrgao = num(Leitor, "cOrgao");
        cStat = num(Leitor, "cStat");
        xMotivo = txt(Leitor, "xMotivo");
        retEvento.clear();
        // The same numbering from 1 as for protocols. Here the level 1 group stays the reply found
        // above, and the index picks the infEvento within it.
        for (int i = 1;; ++i) {
            const std::string inf = Leitor.ExtractGroup(2, "infEvento", {}, i);
            if (inf.empty())
                break;
            TRetInfEvento& r = retEvento.emplace_back();
            r.XML = inf;
            r.Id = attr(Leitor, "Id");
            r.tpAmb = amb(Leitor);
            r.verAplic = txt(Leitor, "verAplic");
            r.cOrgao = num(Leitor, "cOrgao");
            r.cStat = num(Leitor, "cStat");
            r.xMotivo = txt(Leitor, "xMotivo");
            r.chNFe = txt(Leitor, "chNFe");
            r.tpEvento = evento(Leitor);
            r.xEvento = txt(Leitor, "xEvento");
            r.nSeqEvento = num(Leitor, "nSeqEvento");
            r.CNPJDest = txt(Leitor, "CNPJDest");
            if (r.CNPJDest.empty())
                r.CNPJDest = txt(Leitor, "CPFDest");
            r.emailDest = txt(Leitor, "emailDest");
            r.cOrgaoAutor = num(Leitor, "cOrgaoAutor");
            r.dhRegEvento = dt(Leitor, "dhRegEvento");
            r.nProt = txt(Leitor, "nProt");
            // Kept as the last step for the entry: extracting a pending key moves the reader away
            // from infEvento, and the fields above would then be looked for inside that key's
            // element.
            for (int j = 1;; ++j) {
                const std::string pend = Leitor.ExtractGroup(3, "chNFePend", {}, j);
                if (pend.empty())
                    break;
                r.chNFePend.push_back(txt(Leitor, "chNFePend"));
            }
        }
        return true;
    } catch (const std::exception& e) {
        MsgErro = e.what();
        return false;
    }
}

// Reads the state of one document in four steps: the reply's own fields, the protocol, the
// cancellation and the events. The status decides whether the middle two are read, while the
// events are read whatever it is.
bool TRetConsSitNFe::LerXml()
{
    if (!Verificar())
        return false;
    try {
        if (Leitor.ExtractGroup(1, "retConsSitNFe").empty())
            return false;
        versao = attr(Leitor, "versao");
        tpAmb = amb(Leitor);
        verAplic = txt(Leitor, "verAplic");
        nRec = txt(Leitor, "nRec");
        cStat = num(Leitor, "cStat");
        xMotivo = txt(Leitor, "xMotivo");
        cUF = num(Leitor, "cUF");
        dhRecbto = dt(Leitor, "dhRecbto");
        chNFe = txt(Leitor, "chNFe");
        // The statuses for which a protocol is looked for. With another status, or when the reply
        // has no protNFe, the protocol fields are not touched.
        static const int withProtocol[] = {100, 101, 104, 110, 150, 151, 155, 301, 302, 303};
        if (std::find(std::begin(withProtocol), std::end(withProtocol), cStat) != std::end(withProtocol)) {
            const std::string prot = Leitor.ExtractGroup(1, "protNFe");
            if (!prot.empty()) {
                // The text is kept even if infProt is missing inside it.
                XMLprotNFe = prot;
                if (!Leitor.ExtractGroup(2, "infProt").empty()) {
                    protNFe.tpAmb = amb(Leitor);
                    protNFe.verAplic = txt(Leitor, "verAplic");
                    protNFe.chNFe = txt(Leitor, "chNFe");
                    protNFe.dhRecbto = dt(Leitor, "dhRecbto");
                    protNFe.nProt = txt(Leitor, "nProt");
                    protNFe.digVal = txt(Leitor, "digVal");
                    protNFe.cStat = num(Leitor, "cStat");
                    protNFe.xMotivo = txt(Leitor, "xMotivo");
                    protNFe.cMsg = num(Leitor, "cMsg");
                    protNFe.xMsg = txt(Leitor, "xMsg");
                }
            }
        }
        // Reset on each reading, so a zero here tells that this reply brought no cancellation
        // data. It is filled again only for 101, 151 or 155, and then only if infCanc is present.
        retCancNFe.cStat = 0;
        if (cStat == 101 || cStat == 151 || cStat == 155) {
            if (!Leitor.ExtractGroup(1, "infCanc").empty()) {
                retCancNFe.tpAmb = amb(Leitor);
                retCancNFe.verAplic = txt(Leitor, "verAplic");
                retCancNFe.cStat = num(Leitor, "cStat");
                retCancNFe.xMotivo = txt(Leitor, "xMotivo");
                retCancNFe.cUF = num(Leitor, "cUF");
                retCancNFe.chNFe = txt(Leitor, "chNFe");
                retCancNFe.dhRecbto = dt(Leitor, "dhRecbto");
                retCancNFe.nProt = txt(Leitor, "nProt");
            }
        }
        procEventoNFe.clear();
        for (int i = 1;; ++i) {
            const std::string proc = Leitor.ExtractGroup(1, "procEventoNFe", {}, i);
            if (proc.empty())
                break;
            // Each event gets a reader of its own, so its extractions do not disturb the groups of
            // this one, which goes on to look for the next occurrence.
            auto item = std::make_unique<TRetEventoNFe>();
            item->Leitor.Arquivo = proc;
            item->XML = proc;
            // The result is not examined: an event that could not be read still joins the list,
            // with its text in XML and the reason in its own MsgErro.
            item->LerXml();
            procEventoNFe.push_back(std::move(item));
        }
        return true;
    } catch (const std::exception& e) {
        MsgErro = e.what();
        return false;
    }
}

// Decodes base64 and inflates the result piece by piece, so memory stays bounded by the limit and
// not by what the compressed data expands to. Output of exactly limit bytes is accepted. Refused
// data gives an exception, never partial text.
std::string UnpackDocZip(const std::string& base64, size_t limit)
{
    const std::string packed = FscDFeSSL::Base64Decode(base64);
    // Zeroed because inflateInit2 reads the allocator fields, where null selects zlib's default
    // allocator.
    z_stream zs{};
    // 15 + 32: gzip or zlib header detected.
    if (inflateInit2(&zs, 15 + 32) != Z_OK)
        throw EFscDFeException("Erro ao descompactar o documento");
    // zlib declares the input pointer without const but does not write through it. The buffer
    // belongs to packed, which has to outlive the loop.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    zs.avail_in = uInt(packed.size());
    std::string out;
    char buf[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        // Covers corrupt data and also input cut short: when a call can neither consume nor
        // produce anything, inflate returns Z_BUF_ERROR. Empty input ends here too. The state is
        // released by hand before each throw in this loop.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            throw EFscDFeException("Erro ao descompactar o documento: dados compactados inválidos");
        }
        const size_t n = sizeof buf - zs.avail_out;
        // Tested before the piece is appended, so out never grows past the limit. With a limit of
        // 20000, a first piece of 16384 fits, and a second of 4000 would make 20384 and throws.
        if (out.size() + n > limit) {
            inflateEnd(&zs);
            throw EFscDFeException("Documento compactado excede o limite de " + std::to_string(limit) + " bytes");
        }
        out.append(buf, n);
        // Input that ends after being consumed without giving output, for example within the
        // header, is reported as soon as it is seen, without another call to inflate.
        if (rc == Z_OK && n == 0 && zs.avail_in == 0) {
            inflateEnd(&zs);
            throw EFscDFeException("Erro ao descompactar o documento: dados compactados incompletos");
        }
    }
    inflateEnd(&zs);
    return out;
}

// Unlike the other readers, this one lets failures inside the reply out as exceptions, so callers
// have to expect both a false result and an EFscDFeException. False means the text was refused,
// or, with MsgErro empty, that it has no retDistDFeInt group.
bool TRetDistDFeInt::LerXml()
{
    if (!Verificar())
        return false;
    XML = Leitor.Arquivo;
    if (Leitor.ExtractGroup(1, "retDistDFeInt").empty())
        return false;
    try {
        versao = attr(Leitor, "versao", "retDistDFeInt");
        tpAmb = amb(Leitor);
        verAplic = txt(Leitor, "verAplic");
        cStat = num(Leitor, "cStat");
        xMotivo = txt(Leitor, "xMotivo");
        dhResp = dt(Leitor, "dhResp");
        ultNSU = txt(Leitor, "ultNSU");
        maxNSU = txt(Leitor, "maxNSU");
        docZip.clear();
        // The kind appears in two spellings: as given in names such as resNFe and procEventoNFe,
        // and in lower case in nfeProc.
        std::string lowerKind = m_kind;
        // The character passes through unsigned char because tolower is undefined for negative
        // values, which a plain char may hold.
        std::transform(lowerKind.begin(), lowerKind.end(), lowerKind.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        // One document that cannot be unpacked or read ends the whole reading with an exception.
        // The items before it, and the one in progress, remain in docZip.
        for (int i = 1;; ++i) {
            const std::string group = Leitor.ExtractGroup(2, "docZip", {}, i);
            if (group.empty())
                break;
            TdocZipCollectionItem& item = docZip.emplace_back();
            item.NSU = attr(Leitor, "NSU");
            item.schema = fscConversao::StrToSchemaDFe(attr(Leitor, "schema"));
            // Takes the text between the end of the start tag and the closing tag. For
            // <docZip>QUJD</docZip>, gt is 7 and end is 12, so 12 - 7 - 1 = 4 characters from
            // position 8 give QUJD.
            const size_t gt = group.find('>');
            const size_t end = group.find("</docZip");
            item.InfZip = group.substr(gt + 1, end - gt - 1);
            // The limit holds for each document separately, not for their sum.
            const std::string xml = UnpackDocZip(item.InfZip, TamanhoMaximoDocumento);
            std::string error;
            // Verificar saw this document only as base64 text, so its own well-formedness has to
            // be checked once it is unpacked.
            if (!dfe::XmlDocument::IsWellFormed(xml, &error))
                throw EFscDFeException("Documento do NSU " + item.NSU + " recusado: " + error);
            // A separate reader for the unpacked document: Leitor must stay on the reply, since
            // the next docZip is extracted from it.
            TLeitor doc;
            doc.Arquivo = xml;
            // Used for names and descriptions, where entities may stand for reserved characters.
            // Codes, keys and dates are read without decoding.
            auto decoded = [&](const std::string& tag) { return fscAuxiliar::DecodeXmlEntities(txt(doc, tag)); };
            // The kind of document is settled by the group it contains, not by the schema
            // attribute. If none of the groups tried here and below is found, the item still has
            // its NSU, schema and InfZip.
            if (const std::string res = doc.ExtractGroup(1, "res" + m_kind); !res.empty()) {
                item.XML = withDeclaration(res);
                TresDFe& r = item.resDFe;
                r.chDFe = txt(doc, "ch" + m_kind);
                r.CNPJCPF = txt(doc, "CNPJ");
                if (r.CNPJCPF.empty())
                    r.CNPJCPF = txt(doc, "CPF");
                r.xNome = decoded("xNome");
                r.IE = txt(doc, "IE");
                r.dhEmi = dt(doc, "dhEmi");
                bool ok = true;
                if (const std::string t = txt(doc, "tpNF"); !t.empty()) {
                    r.tpNF = fscConversao::StrToTpNF(ok, t);
                    if (!ok)
                        throw EFscDFeException("tpNF desconhecido: " + t);
                }
                dfe::Decimal v;
                doc.ReadField(xfDecimal2, "vNF").asDecimal(v);
                r.vNF = v.toMoney();
                r.digVal = txt(doc, "digVal");
                r.dhRecbto = dt(doc, "dhRecbto");
                r.nProt = txt(doc, "nProt");
                if (const std::string s = txt(doc, "cSitNFe"); !s.empty()) {
                    r.cSitDFe = fscConversao::StrToCSitNFe(ok, s);
                    if (!ok)
                        throw EFscDFeException("cSitNFe desconhecido: " + s);
                }
            }
            if (const std::string res = doc.ExtractGroup(1, "resEvento"); !res.empty()) {
                item.XML = withDeclaration(res);
                TresEvento& r = item.resEvento;
                r.cOrgao = num(doc, "cOrgao");
                r.CNPJCPF = txt(doc, "CNPJ");
                if (r.CNPJCPF.empty())
                    r.CNPJCPF = txt(doc, "CPF");
                r.chDFe = txt(doc, "ch" + m_kind);
                r.dhEvento = dt(doc, "dhEvento");
                r.tpEvento = evento(doc, m_kind);
                r.nSeqEvento = num(doc, "nSeqEvento");
                r.xEvento = decoded("xEvento");
                r.dhRecbto = dt(doc, "dhRecbto");
                r.nProt = txt(doc, "nProt");
            }
            std::string proc = doc.ExtractGroup(1, lowerKind + "Proc");
            // The alternative wrapper is tried only when the usual one is absent: for the kind CTe
            // the two names are cteProc and cteOSProc.
            if (proc.empty())
                proc = doc.ExtractGroup(1, lowerKind + "OSProc");
            if (!proc.empty()) {
                item.XML = withDeclaration(proc);
                TresDFe& r = item.resDFe;
                // The key is the 44 characters after the kind in the Id attribute. For NFe the
                // marker is Id="NFe, 7 characters long, so the key starts 7 places after the
                // match. Without a match chDFe stays as it was.
                const std::string marker = "Id=\"" + m_kind;
                const size_t id = proc.find(marker);
                if (id != std::string::npos)
                    r.chDFe = proc.substr(id + marker.size(), 44);
                // The reader is narrowed to the issuer first, because tags such as CNPJ and IE can
                // also occur in the recipient's group.
                if (!doc.ExtractGroup(2, "emit").empty()) {
                    r.CNPJCPF = txt(doc, "CNPJ");
                    if (r.CNPJCPF.empty())
                        r.CNPJCPF = txt(doc, "CPF");
                    r.xNome = decoded("xNome");
                    r.IE = txt(doc, "IE");
                }
                doc.ExtractGroup(1, lowerKind + "Proc");
                if (!doc.ExtractGroup(2, "ide").empty()) {
                    r.dhEmi = dt(doc, "dhEmi");
                    // A document without dhEmi is dated by dEmi, which carries a date and no time.
                    if (r.dhEmi.isZero())
                        r.dhEmi = doc.ReadField(xfDate, "dEmi").asDateTime();
                    bool ok = true;
                    if (const std::string t = txt(doc, "tpNF"); !t.empty()) {
                        r.tpNF = fscConversao::StrToTpNF(ok, t);
                        if (!ok)
                            throw EFscDFeException("tpNF desconhecido: " + t);
                    }
                }
                doc.ExtractGroup(1, lowerKind + "Proc");
                if (!doc.ExtractGroup(2, "total").empty()) {
                    dfe::Decimal v;
                    doc.ReadField(xfDecimal2, "vNF").asDecimal(v);
                    r.vNF = v.toMoney();
                }
                // The test is on the value, not on the kind of document. A note whose total really
                // is zero also comes through here, and keeps zero when it has no vPrest.
                if (r.vNF.isZero()) {
                    // a transport document has no total: its value is the
                    // service's
                    doc.ExtractGroup(1, lowerKind + "Proc");
                    if (!doc.ExtractGroup(2, "vPrest").empty()) {
                        dfe::Decimal v;
                        doc.ReadField(xfDecimal2, "vTPrest").asDecimal(v);
                        r.vNF = v.toMoney();
                    }
                }
                doc.ExtractGroup(1, lowerKind + "Proc");
                if (!doc.ExtractGroup(2, "infProt").empty()) {
                    r.digVal = txt(doc, "digVal");
                    r.dhRecbto = dt(doc, "dhRecbto");
                    r.nProt = txt(doc, "nProt");
                    // Only these four statuses are translated. Another one leaves cSitDFe at the
                    // value the new item started with.
                    switch (num(doc, "cStat")) {
                    case 100: r.cSitDFe = fscConversao::csnAutorizado; break;
                    case 110: r.cSitDFe = fscConversao::csnDenegado; break;
                    case 101: r.cSitDFe = fscConversao::csnCancelado; break;
                    case 132: r.cSitDFe = fscConversao::csnEncerrado; break;
                    default: break;
                    }
                }
            }
            // An event comes as the event itself and the service's reply to it. The first fills
            // procEvento and its detEvento, the second RetinfEvento.
            if (const std::string pe = doc.ExtractGroup(1, "procEvento" + m_kind); !pe.empty()) {
                item.XML = withDeclaration(pe);
                TprocEvento& p = item.procEvento;
                p.Id = attr(doc, "Id");
                p.cOrgao = num(doc, "cOrgao");
                p.tpAmb = amb(doc);
                p.CNPJ = txt(doc, "CNPJ");
                p.chDFe = txt(doc, "ch" + m_kind);
                p.dhEvento = dt(doc, "dhEvento");
                p.tpEvento = evento(doc, m_kind);
                p.nSeqEvento = num(doc, "nSeqEvento");
                p.verEvento = txt(doc, "verEvento");
                if (!doc.ExtractGroup(2, "detEvento").empty()) {
                    TprocEvento_DetEvento& d = p.detEvento;
                    d.versao = attr(doc, "versao");
                    d.descEvento = decoded("descEvento");
                    d.nProt = txt(doc, "nProt");
                    d.xJust = decoded("xJust");
                    d.xCorrecao = decoded("xCorrecao");
                    // Kept as a plain number, so a code that is not known is no error here,
                    // whereas TRetEventoNFe converts it and throws.
                    d.tpAutor = num(doc, "tpAutor");
                    d.verAplic = txt(doc, "verAplic");
                    // Extracted only after the event's own fields, since nProt exists on both
                    // levels and would then be read from the CTe group.
                    if (!doc.ExtractGroup(3, "CTe").empty()) {
                        d.CTe.chCTe = txt(doc, "chCTe");
                        if (const std::string m = txt(doc, "modal"); !m.empty()) {
                            bool ok = true;
                            d.CTe.modal = fscConversao::StrToModal(ok, m);
                            if (!ok)
                                throw EFscDFeException("modal desconhecido: " + m);
                        }
                        d.CTe.dhEmi = dt(doc, "dhEmi");
                        d.CTe.nProt = txt(doc, "nProt");
                        d.CTe.dhRecbto = dt(doc, "dhRecbto");
                    }
                    doc.ExtractGroup(2, "detEvento");
                    if (!doc.ExtractGroup(3, "emit").empty()) {
                        d.emit.CNPJ = txt(doc, "CNPJ");
                        d.emit.IE = txt(doc, "IE");
                        d.emit.xNome = decoded("xNome");
                    }
                    d.itensAverbados.clear();
                    for (int k = 1;; ++k) {
                        // Selected again on each round, because the previous one left the reader
                        // inside an itensAverbados element. The index k then counts within
                        // detEvento.
                        doc.ExtractGroup(2, "detEvento");
                        if (doc.ExtractGroup(3, "itensAverbados", {}, k).empty())
                            break;
                        TitensAverbadosCollectionItem& it = d.itensAverbados.emplace_back();
                        it.dhEmbarque = dt(doc, "dhEmbarque");
                        it.dhAverbacao = dt(doc, "dhAverbacao");
                        it.nDue = txt(doc, "nDue");
                        it.nItem = num(doc, "nItem");
                        it.nItemDue = num(doc, "nItemDue");
                        dfe::Decimal q;
                        const std::string qText = txt(doc, "qItem");
                        // An absent quantity keeps the decimal's initial value, while one that is
                        // present but cannot be read as a number throws instead of being taken for
                        // that value.
                        if (!qText.empty() && !doc.ReadField(fscGerador::xfDecimal4, "qItem").asDecimal(q))
                            throw EFscDFeException("qItem inválido: " + qText);
                        it.qItem = q.toMoney();
                        it.motAlteracao = num(doc, "motAlteracao");
                    }
                }
                doc.ExtractGroup(1, "procEvento" + m_kind);
                // The reply is named either plainly or with the kind added, as in retEventoNFe. An
                // event without one leaves RetinfEvento at its initial values.
                std::string ret = doc.ExtractGroup(2, "retEvento");
                if (ret.empty())
                    ret = doc.ExtractGroup(2, "retEvento" + m_kind);
                if (!ret.empty()) {
                    TRetInfEvento& r = p.RetinfEvento;
                    r.Id = attr(doc, "Id");
                    r.tpAmb = amb(doc);
                    r.verAplic = txt(doc, "verAplic");
                    r.cOrgao = num(doc, "cOrgao");
                    r.cStat = num(doc, "cStat");
                    r.xMotivo = decoded("xMotivo");
                    r.chNFe = txt(doc, "ch" + m_kind);
                    r.tpEvento = evento(doc, m_kind);
                    r.xEvento = decoded("xEvento");
                    r.nSeqEvento = num(doc, "nSeqEvento");
                    r.CNPJDest = txt(doc, "CNPJDest");
                    r.dhRegEvento = dt(doc, "dhRegEvento");
                    r.nProt = txt(doc, "nProt");
                }
            }
        }
        return true;
    } catch (const std::exception& e) {
        // Whatever standard exception was raised above leaves as one type with its text kept, so
        // callers need to catch only EFscDFeException for failures from this block.
        throw EFscDFeException(e.what());
    }
}

} // namespace fscRetornos

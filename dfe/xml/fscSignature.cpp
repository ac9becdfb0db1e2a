/*
 * Writes two pieces of XML through a generator member: the Signature block of a document and the
 * nfeProc envelope that joins a signed NF-e to its protocol. The signature side only lays out
 * values already stored in the object; it computes no digest and signs nothing. The envelope side
 * works in two stages: it first fills XmlNFe and XmlProt from files or fields when both are empty,
 * then wraps them. Problems are gathered as alerts on the generator, and both GerarXml methods
 * answer true only when that list is empty.
 */
#include "dfe/xml/fscSignature.h"

#include "dfe/xml/fscAuxiliar.h"
#include "dfe/xml/fscLeitor.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fscDFe {

using namespace fscGerador;
using namespace fscAuxiliar;

namespace {

const std::string kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";

// Answers false for an empty path, a missing file, a directory or a file that cannot be opened,
// and leaves `out` as it was. An existing but empty file answers true with empty text.
bool readFile(const std::string& path, std::string& out)
{
    // The error_code overload reports a failed lookup as false instead of throwing, so a bad path
    // ends as an alert in the caller.
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return false;
    // Binary mode keeps line ends as stored; translating them would change the text that the
    // signature covers.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Plain text search, not parsing: the first `from` wins, then the first `to` after it, and a
// missing marker gives empty text. With "<a>7</a>" and the markers "<a>" and "</a>", the result is
// "7". A marker without its ">", such as "<infProt", also matches a tag with attributes, and the
// result then begins with the rest of that tag.
std::string between(const std::string& text, const std::string& from, const std::string& to)
{
    const size_t a = text.find(from);
    if (a == std::string::npos)
        return {};
    const size_t b = text.find(to, a + from.size());
    if (b == std::string::npos)
        return {};
    return text.substr(a + from.size(), b - a - from.size());
}

// "<name>" + the text of the first such element in `source` + "</name>".
std::string copyElement(const std::string& source, const std::string& name)
{
    // The value is copied without escaping because it comes from XML and is escaped already;
    // escaping again would turn "&amp;" into "&amp;amp;". A tag not found gives an empty element.
    return "<" + name + ">" + between(source, "<" + name + ">", "</" + name + ">") + "</" + name + ">";
}

// For plain field values, which must be escaped here, unlike the text copyElement takes from a
// reply.
std::string element(const std::string& name, const std::string& value)
{
    return "<" + name + ">" + EscapeXml(value) + "</" + name + ">";
}

} // namespace

bool TSignature::GerarXml()
{
    Gerador.ClearXml();
    Gerador.Opcoes.TagVaziaNoFormatoResumido = false;
    Gerador.IndentIgnoreList = "|Reference URI|SignatureMethod|Transform Algorithm=\"" + kC14N
        + "\"|/Transforms|/Reference|";
    // The namespace ends in "#", so appending "rsa-sha1", "sha1" or "enveloped-signature" below
    // gives the full algorithm identifier.
    const std::string dsig = NAMESPACE_DSIG;
    Gerador.WriteGroup("Signature xmlns=\"" + dsig + "\"", "XS01");
    Gerador.WriteGroup("SignedInfo", "XS02");
    // A trailing slash makes an element that closes itself, so it has no matching call; a group
    // opened without one needs its "/Name" call later, in reverse order of opening.
    Gerador.WriteGroup("CanonicalizationMethod Algorithm=\"" + kC14N + "\"/", "XS03");
    Gerador.WriteGroup("SignatureMethod Algorithm=\"" + dsig + "rsa-sha1\"/", "XS05");
    Gerador.WriteGroup("Reference URI=\"" + EscapeXml(URI) + "\"", "XS07");
    Gerador.WriteGroup("Transforms", "XS10");
    // Transforms apply in the order written: the signature is first taken out of the document,
    // then the rest is canonicalised. The digest must have been computed the same way, so changing
    // this order or the algorithms makes existing digests fail.
    Gerador.WriteGroup("Transform Algorithm=\"" + dsig + "enveloped-signature\"/", "SX12");
    Gerador.WriteGroup("Transform Algorithm=\"" + kC14N + "\"/", "SX12");
    Gerador.WriteGroup("/Transforms");
    Gerador.WriteGroup("DigestMethod Algorithm=\"" + dsig + "sha1\"/", "XS15");
    // Base64 values: escaped all the same, so that no value can break the block.
    Gerador.WriteField(xfText, "XS17", "DigestValue", 0, 999, 1, EscapeXml(DigestValue), "Digest Value", false);
    Gerador.WriteGroup("/Reference");
    Gerador.WriteGroup("/SignedInfo");
    Gerador.WriteField(xfText, "XS18", "SignatureValue", 0, 999, 1, EscapeXml(SignatureValue), "Signature Value",
                       false);
    Gerador.WriteGroup("KeyInfo", "XS19");
    Gerador.WriteGroup("X509Data", "XS20");
    Gerador.WriteField(xfText, "XS21", "X509Certificate", 0, 999, 1, EscapeXml(X509Certificate),
                       "X509 Certificate", false);
    Gerador.WriteGroup("/X509Data");
    Gerador.WriteGroup("/KeyInfo");
    Gerador.WriteGroup("/Signature");
    return Gerador.ListaDeAlertas.empty();
}

// Copies the four signature values only; the target keeps its own generator, with its text,
// options and alerts.
void TSignature::Assign(const TSignature& source)
{
    URI = source.URI;
    DigestValue = source.DigestValue;
    SignatureValue = source.SignatureValue;
    X509Certificate = source.X509Certificate;
}

// Setting XmlNFe or XmlProt beforehand skips the file stage. Texts built here stay in those
// fields, so a later call on the same object wraps them again without rereading the files.
bool TProcNFe::GerarXml()
{
    Gerador.ListaDeAlertas.clear();
    if (XmlNFe.empty() && XmlProt.empty()) {
        std::string nfeText;
        if (!readFile(NFeFilePath, nfeText))
            Gerador.AddAlert("XR04", "NFE", "Arquivo não encontrado", "NFE");
        // The key is what follows the seven characters of Id="NFe, up to the closing quote. A key
        // found in the file replaces the chNFe set by the caller; otherwise the caller's value
        // stands.
        const size_t idPos = nfeText.find("Id=\"NFe");
        if (idPos != std::string::npos) {
            const size_t start = idPos + 7;
            const size_t end = nfeText.find('"', start);
            if (end != std::string::npos)
                chNFe = nfeText.substr(start, end - start);
        }
        if (Trim(chNFe).empty())
            Gerador.AddAlert("XR01", "ID/NFE", "Nenhum valor informado", "Numero da chave da NFe");

        std::string prot;
        const bool receipt = !ReceiptReplyFilePath.empty();
        const bool situation = !SituationReplyFilePath.empty();
        // With neither reply file named, the protocol is rebuilt from this object's own fields,
        // which needs at least a key or a protocol number.
        if (!receipt && !situation) {
            if (!chNFe.empty() || !nProt.empty()) {
                // The state is taken from the first two letters of verAplic. "SV" is no state, so
                // in that case the state comes from the code inside the access key. It is used
                // only to choose a UTC offset.
                std::string uf = verAplic.substr(0, std::min<size_t>(2, verAplic.size()));
                if (uf == "SV")
                    uf = GetUFFromCode(GetUFCodeFromKey(chNFe));
                std::string dh = FormatDateTimeXml(dhRecbto);
                // The offset the reply gave; else the authorising state's.
                if (Versao >= "3.10")
                    dh += dhRecbto.utcOffset ? dhRecbto.offsetText() : GetUTCOffsetForUF(uf, dhRecbto);
                // The Id attribute needs the "ID" prefix: "135" becomes "ID135", while a number
                // already holding "ID" is left alone.
                const std::string id = nProt.find("ID") != std::string::npos ? nProt : "ID" + nProt;
                prot = "<protNFe versao=\"" + EscapeXml(Versao) + "\"><infProt Id=\"" + EscapeXml(id) + "\">"
                    + element("tpAmb", fscConversao::TpAmbToStr(tpAmb)) + element("verAplic", verAplic)
                    + element("chNFe", chNFe) + element("dhRecbto", dh) + element("nProt", nProt)
                    + element("digVal", digVal) + element("cStat", std::to_string(cStat))
                    + element("xMotivo", xMotivo) + element("cMsg", std::to_string(cMsg))
                    + element("xMsg", xMsg) + "</infProt></protNFe>";
            } else {
                Gerador.AddAlert("XR06", "RECIBO/SITUAÇÃO", "Arquivo não encontrado", "RECIBO/SITUAÇÃO");
            }
        } else if (receipt && !situation) {
            std::string reply;
            if (readFile(ReceiptReplyFilePath, reply)) {
                fscLeitor::TLeitor leitor;
                leitor.Arquivo = reply;
                // Occurrences are counted from 1, and an empty group means there are no more.
                // ReadField then reads within the group just extracted.
                for (int i = 1;; ++i) {
                    const std::string group = leitor.ExtractGroup(1, "protNFe", "", i);
                    if (group.empty())
                        break;
                    if (leitor.ReadField(xfText, "chNFe").asText() == chNFe)
                        nProt = leitor.ReadField(xfText, "nProt").asText();
                    if (!Trim(nProt).empty()) {
                        prot = group;
                        Gerador.ListaDeAlertas.clear();
                        break;
                    }
                    Gerador.AddAlert("XR01", "PROTOCOLO/NFe", "Nenhum valor informado", "Numero do protocolo");
                }
            } else {
                Gerador.AddAlert("XR06", "PROTOCOLO", "Arquivo não encontrado", "PROTOCOLO");
            }
        } else if (situation && !receipt) {
            std::string reply;
            if (readFile(SituationReplyFilePath, reply)) {
                const std::string cStatText = between(reply, "<cStat>", "</cStat>");
                const bool cancelled = cStatText == "101" || cStatText == "151" || cStatText == "155";
                // For the three cancellation statuses, the protocol number and time come from the
                // cancellation group; otherwise they come from infProt. The remaining elements are
                // the first of their name in the whole reply.
                const std::string source = cancelled ? between(reply, "<infCanc", "</infCanc>")
                                                     : between(reply, "<infProt", "</infProt>");
                const std::string number = between(source, "<nProt>", "</nProt>");
                prot = "<protNFe versao=\"" + EscapeXml(Versao) + "\"><infProt Id=\"ID" + number + "\">"
                    + copyElement(reply, "tpAmb") + copyElement(reply, "verAplic") + copyElement(reply, "chNFe")
                    + copyElement(source, "dhRecbto") + copyElement(source, "nProt") + copyElement(reply, "digVal")
                    + copyElement(reply, "cStat") + copyElement(reply, "xMotivo") + copyElement(reply, "cMsg")
                    + copyElement(reply, "xMsg") + "</infProt></protNFe>";
            } else {
                Gerador.AddAlert("XR06", "SITUAÇÃO", "Arquivo não encontrado", "SITUAÇÃO");
            }
        }
        XmlNFe = nfeText;
        XmlProt = prot;
    }
    if (Gerador.ListaDeAlertas.empty() && !XmlNFe.empty() && !XmlProt.empty()) {
        Gerador.ClearXml();
        Gerador.WriteGroup("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
        Gerador.WriteGroup("nfeProc versao=\"" + EscapeXml(Versao) + "\" xmlns=\"" + std::string(NAMESPACE_NFE) + "\"");
        // Cutting from the NFe tag to its end leaves out the XML declaration the source may carry,
        // since the envelope has just written its own and a second one inside it would be
        // ill-formed. The 10 is the length of "<NFe xmlns".
        const size_t a = XmlNFe.find("<NFe xmlns");
        const size_t b = XmlNFe.find("</NFe>");
        if (a != std::string::npos && b != std::string::npos && b > a)
            Gerador.WriteText("<NFe xmlns" + XmlNFe.substr(a + 10, b - a - 10) + "</NFe>");
        Gerador.WriteText(XmlProt);
        Gerador.WriteGroup("/nfeProc");
    }
    return Gerador.ListaDeAlertas.empty();
}

} // namespace fscDFe

/*
 * Judges a supplier's NF-e or a carrier's CT-e file from its own signatures and protocol,
 * gathering Portuguese sentences of doubt instead of a yes or no. CheckSupplierNote and
 * CheckCarrierBill raise when the document is of the wrong kind, fill the key, issuer, recipient
 * and environment, and only then hand over to judgeSignatures, which compares the protocol with
 * those fields. A doubt about the document goes to noteDoubts and one about SEFAZ's permission to
 * authorisationDoubts, so a caller can still ask SEFAZ about the second. JudgeConsultation judges
 * that answer, and NotConfirmed words the doubts that remain when it does not confirm.
 */
#include "dfe/component/SupplierNoteCheck.h"

#include "dfe/xml/DFeException.h"
#include "dfe/xml/XmlDocument.h"
#include "dfe/xml/fscRetornos.h"
#include "dfe/xml/fscSignature.h"

#include <QDateTime>
#include <QRegularExpression>

#include <optional>

using namespace Qt::StringLiterals;

namespace FscNFe {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
// Strips punctuation but keeps letters as well as digits: "12.345.678/0001-90" becomes
// "12345678000190", and a letter inside a CNPJ survives to be compared.
QString digitsOf(const std::string& s) { return q(s).remove(QRegularExpression(u"[^0-9A-Za-z]"_s)); }

// A moment as a document writes it (ISO 8601 with its offset), in seconds
// since 1970.
std::optional<long long> momentOf(const QString& text)
{
    // The offset in the text is honoured, so 10:00:00-03:00 and 13:00:00Z give the same second. Qt
    // reads a text without an offset as the workstation's local time.
    const QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid())
        return std::nullopt;
    return t.toSecsSinceEpoch();
}

// The CNPJ of the CT-e's taker: the party toma3 names (0 sender, 1
// shipper, 2 receiver, 3 recipient), or toma4's (of an OS, toma's).
QString takerOf(xmlNodePtr inf, xmlNodePtr ide)
{
    // The forms are tried in the order toma4, toma, toma3, and the first one present decides even
    // if it holds no CNPJ. An empty result is allowed: it matches no signer's root later on.
    if (const xmlNodePtr other = dfe::xmlnode::child(ide, "toma4"))
        return q(dfe::xmlnode::text(other, "CNPJ"));
    if (const xmlNodePtr os = dfe::xmlnode::child(inf, "toma"))
        return q(dfe::xmlnode::text(os, "CNPJ"));
    // The order of this table is the meaning of the code: "1" picks parties[1], "exped". The range
    // test below must follow any change in its length.
    static const char* const parties[] = {"rem", "exped", "receb", "dest"};
    const QString code = q(dfe::xmlnode::text(dfe::xmlnode::child(ide, "toma3"), "toma"));
    bool ok = false;
    const int i = code.toInt(&ok);
    // A missing or non-numeric code leaves ok false, so the table is not indexed with the 0 that
    // toInt returns on failure.
    if (!ok || i < 0 || i > 3)
        return {};
    return q(dfe::xmlnode::text(dfe::xmlnode::child(inf, parties[i]), "CNPJ"));
}

const char* const kNamespaceCTe = "http://www.portalfiscal.inf.br/cte";

// How a doubt names the document judged: "a nota" (an NF-e), "o CT-e".
struct Named {
    // Both forms are kept because the Portuguese article changes with the noun's gender, alone and
    // when joined to "de"; the messages can then be built for either document.
    QString it;   // "a nota"
    QString of;   // "da nota"
};
const Named kNote{u"a nota"_s, u"da nota"_s};
const Named kBill{u"o CT-e"_s, u"do CT-e"_s};

// A signature proves the document only when it verifies with the key of its
// one certificate, that certificate is of the issuer (its CNPJ field shares
// the issuer's root, as SEFAZ itself requires), and ICP-Brasil certified it
// with every link valid when the document was issued.
QStringList signerDoubts(const FscDFeSSL::TAssinaturaVerificada& s, const QString& issuer, const Named& doc = kNote)
{
    // A failed verification is the only doubt returned, since nothing further can be concluded
    // from the certificate. Past the two early returns the doubts add up: a certificate of another
    // company with a broken chain gives two.
    if (!s.Erro.empty())
        return {u"a assinatura "_s + doc.of + u" não se verifica ("_s + q(s.Erro).simplified() + u")"_s};
    const FscDFeSSL::TCertificadoAssinante& signer = s.Assinante;
    if (!signer.Lido)
        return {u"o certificado da assinatura não pôde ser lido"_s};
    QStringList doubts;
    const QString holder = q(signer.Titular);
    const QString certCnpj = digitsOf(signer.CNPJ);
    // The values go to a single arg call, which replaces the markers in one pass; a holder's name
    // containing "%3" is therefore left as it is, which chained calls would not ensure.
    if (certCnpj.isEmpty())
        doubts << u"o certificado que assinou %1 (%2) não traz o campo CNPJ; o emitente é %3"_s.arg(doc.it, holder, issuer);
    else if (issuer.size() != 14 || certCnpj.size() != 14 || certCnpj.left(8) != issuer.left(8))
        doubts << u"o certificado que assinou %1 é do CNPJ %2 (%3), não da raiz do CNPJ %4 do emitente"_s.arg(
            doc.it, certCnpj, holder, issuer);
    if (!s.Cadeia.empty())
        doubts << u"o certificado que assinou "_s + doc.it + u" não se verifica pela ICP-Brasil ("_s + q(s.Cadeia) + u")"_s;
    return doubts;
}

// A name as words of capitals without accents.
QStringList wordsOf(const QString& name)
{
    // Decomposition turns "Ç" into "C" plus a combining mark, which the next line removes. Both
    // must come before the split, or "TRIBUTAÇÃO" would break at its accented letters instead of
    // giving "TRIBUTACAO".
    QString folded = name.normalized(QString::NormalizationForm_D).toUpper();
    folded.remove(QRegularExpression(u"\\p{Mn}"_s));
    return folded.split(QRegularExpression(u"[^A-Z0-9]+"_s), Qt::SkipEmptyParts);
}

// A secretariat of the state's (or the Union's) finance, revenue, taxation
// or economy: the holders of the tax administrations that authorise NF-e
// (the states' own, the virtual authorisers they run for others, and the
// Federal Revenue's national environment).
bool namesTaxAdministration(const QString& name)
{
    // Whole words are compared, not substrings, and "SECRETARIA" must come first: "Secretaria de
    // Estado da Fazenda" passes, "Empresa Fazenda Ltda" does not.
    const QStringList words = wordsOf(name);
    if (words.isEmpty() || words.first() != u"SECRETARIA"_s)
        return false;
    // Tested before the subjects, because "SECRETARIA MUNICIPAL DA FAZENDA" also holds an accepted
    // subject and would otherwise pass.
    for (const QString& municipal : {u"MUNICIPAL"_s, u"MUNICIPIO"_s, u"PREFEITURA"_s})
        if (words.contains(municipal))
            return false;
    for (const QString& subject : {u"FAZENDA"_s, u"RECEITA"_s, u"TRIBUTACAO"_s, u"ECONOMIA"_s})
        if (words.contains(subject))
            return true;
    return false;
}

} // namespace

QStringList SupplierNoteCheck::NotConfirmed(const QString& why) const
{
    QStringList out;
    // The doubt is recognised by its exact text, so this literal and the one judgeSignatures adds
    // must change together; otherwise `why` would not be attached to it.
    for (const QString& d : authorisationDoubts)
        out << (protocolUnsigned && d == u"o protocolo de autorização não traz assinatura"_s
                    ? d + u" e não foi confirmado na SEFAZ ("_s + why + u")"_s
                    : d);
    // With a signed or absent protocol there is no such sentence to extend, so the answer becomes
    // an entry of its own: one doubt in, two out.
    if (!protocolUnsigned)
        out << u"a autorização não foi confirmada na SEFAZ ("_s + why + u")"_s;
    return out;
}

QString ProtocolSignerDoubt(const FscDFeSSL::TCertificadoAssinante& signer, const QString& issuer,
                            const QString& recipient)
{
    // The tests run from the certificate itself to its holder's name, and only the first reason
    // found is returned. The length test comes before the root comparisons, which need a full
    // CNPJ.
    if (!signer.Lido)
        return u"o certificado que assinou o protocolo não pôde ser lido"_s;
    const QString cnpj = digitsOf(signer.CNPJ);
    const QString name = q(signer.Nome).simplified();
    if (cnpj.size() != 14)
        return u"o protocolo de autorização foi assinado por %1 (%2), um certificado sem o campo CNPJ de uma pessoa "
               "jurídica: não é de uma autoridade fiscal"_s.arg(name, q(signer.Titular));
    // A party without a 14-character CNPJ matches nothing, so an empty recipient does not raise
    // the recipient's doubt.
    const auto sameRoot = [&](const QString& other) { return other.size() == 14 && other.left(8) == cnpj.left(8); };
    if (sameRoot(issuer))
        return u"o protocolo de autorização foi assinado pelo próprio emitente (%1, CNPJ %2), não por uma autoridade "
               "fiscal"_s.arg(name, cnpj);
    if (sameRoot(recipient))
        return u"o protocolo de autorização foi assinado pelo destinatário (%1, CNPJ %2), não por uma autoridade "
               "fiscal"_s.arg(name, cnpj);
    if (!namesTaxAdministration(name))
        return u"o protocolo de autorização foi assinado por %1 (CNPJ %2), que não é uma autoridade fiscal"_s.arg(name, cnpj);
    return {};
}

namespace {

// The issuer's signature of `infElement` judged at the moment of issue
// (`issuedText`), then SEFAZ's authorisation: a tax authority's protocol
// `prot` (its infProt) of this key (`keyTag`) and content. `unsignedDoubt`:
// a protocol without a signature is a doubt (otherwise only flagged).
void judgeSignatures(const std::string& xml, FscDFeSSL::TDFeSSL& ssl, const QString& issuedText, const char* infElement,
                     xmlNodePtr prot, const char* keyTag, const Named& doc, bool unsignedDoubt, SupplierNoteCheck& out)
{
    // Chosen before either verification below, so that the document's and the protocol's
    // signatures go through the same library. The setting stays on the caller's `ssl` after the
    // return.
    ssl.SetSSLXmlSignLib(FscDFeSSL::xsLibXml2);
    const std::optional<long long> issued = momentOf(issuedText);
    if (!issued) {
        out.noteDoubts << u"a data de emissão \"%1\" não se lê: a assinatura não pôde ser conferida"_s.arg(issuedText);
    } else {
        const FscDFeSSL::TAssinaturaVerificada signature = ssl.VerificarAssinatura(xml, infElement, *issued, issuedText.toStdString());
        // The digest is kept whenever the signature itself verifies, even if signerDoubts objects
        // to the certificate: the content is then known, and SEFAZ can still be asked about it.
        out.noteDoubts << signerDoubts(signature, out.issuer, doc);
        if (signature.Erro.empty())
            out.digest = q(signature.DigestValue);
    }

    const xmlNodePtr infProt = prot ? dfe::xmlnode::child(prot, "infProt") : nullptr;
    // Leaves protocolUnsigned false: that flag tells of a protocol that is there without a
    // signature, not of a missing one.
    if (!infProt) {
        out.authorisationDoubts << doc.it + u" não traz o protocolo de autorização"_s;
        return;
    }
    out.protocol = q(dfe::xmlnode::text(infProt, "nProt"));
    // Status, key and digest are each checked without returning, so the user sees every mismatch
    // at once.
    const QString status = q(dfe::xmlnode::text(infProt, "cStat"));
    if (status != u"100"_s && status != u"150"_s)
        out.authorisationDoubts << u"o protocolo não autoriza o uso "_s + doc.of + u" (cStat "_s + status + u")"_s;
    if (q(dfe::xmlnode::text(infProt, keyTag)) != out.key)
        out.authorisationDoubts << u"o protocolo é de outra chave"_s;
    const QString authorised = q(dfe::xmlnode::text(infProt, "digVal"));
    // Without a digest there is nothing to compare digVal with. When the issue date was
    // unreadable, noteDoubts already says so and neither branch adds a message.
    if (out.digest.isEmpty() && issued)
        out.authorisationDoubts << u"a assinatura "_s + doc.of + u" não se verifica: não se sabe se o protocolo autoriza este conteúdo"_s;
    else if (!out.digest.isEmpty() && authorised != out.digest)
        out.authorisationDoubts << u"o protocolo autoriza outro conteúdo (digVal %1; a assinatura %2 traz %3)"_s.arg(
            authorised, doc.of, out.digest);
    // The signature is looked for beside infProt, directly under the protocol element. The content
    // checks above have already run, so an unsigned protocol is still held to its key, status and
    // digest.
    if (!dfe::xmlnode::has(prot, "Signature")) {
        out.protocolUnsigned = true;
        if (unsignedDoubt)
            out.authorisationDoubts << u"o protocolo de autorização não traz assinatura"_s;
        return;
    }
    const QString receivedText = q(dfe::xmlnode::text(infProt, "dhRecbto"));
    const std::optional<long long> received = momentOf(receivedText);
    if (!received) {
        out.authorisationDoubts << u"a data de recebimento \"%1\" do protocolo não se lê: sua assinatura não pôde ser conferida"_s.arg(
            receivedText);
        return;
    }
    // Judged at the time of receipt, not of issue, since that is the moment the protocol speaks
    // for; a failure ends here because the signer's identity would then prove nothing.
    const FscDFeSSL::TAssinaturaVerificada p = ssl.VerificarAssinatura(xml, "infProt", *received, receivedText.toStdString());
    if (!p.Erro.empty()) {
        out.authorisationDoubts << u"a assinatura do protocolo não confere ("_s + q(p.Erro).simplified() + u")"_s;
        return;
    }
    // A chain doubt does not stop the check of who signed, so both can be reported.
    if (!p.Cadeia.empty())
        out.authorisationDoubts << u"o certificado que assinou o protocolo não se verifica pela ICP-Brasil ("_s + q(p.Cadeia) + u")"_s;
    const QString signer = ProtocolSignerDoubt(p.Assinante, out.issuer, out.recipient);
    if (!signer.isEmpty())
        out.authorisationDoubts << signer;
}

} // namespace

SupplierNoteCheck CheckSupplierNote(const std::string& xml, FscDFeSSL::TDFeSSL& ssl, const QString& source)
{
    // Builds the exception without throwing it; each caller writes `throw refuse(...)`, which
    // keeps the end of the path visible there.
    const auto refuse = [&](const QString& why) {
        return dfe::EFscDFeException((u"NF-e recusada ("_s + source + u"): "_s + why).toStdString());
    };
    // The node pointers taken below lead into this document's tree, so it has to live until the
    // function ends.
    const dfe::XmlDocument doc = dfe::XmlDocument::Parse(xml);
    const xmlNodePtr root = doc.root();
    const std::string ns = root && root->ns && root->ns->href ? reinterpret_cast<const char*>(root->ns->href) : "";
    const std::string rootName = root ? dfe::xmlnode::name(root) : std::string();
    if (ns != fscDFe::NAMESPACE_NFE || (rootName != "nfeProc" && rootName != "NFe"))
        throw refuse(u"o documento não é uma NF-e (elemento \""_s + q(rootName) + u"\", namespace \""_s + q(ns) + u"\")."_s);
    const xmlNodePtr nfe = rootName == "NFe" ? root : dfe::xmlnode::child(root, "NFe");
    const xmlNodePtr inf = nfe ? dfe::xmlnode::child(nfe, "infNFe") : nullptr;
    if (!inf)
        throw refuse(u"o documento não traz infNFe."_s);
    const QString version = q(dfe::xmlnode::attribute(inf, "versao"));
    // Compared as text: "4.0" is refused just like "3.10".
    if (version != u"4.00"_s)
        throw refuse(u"versão \""_s + version + u"\" do leiaute não é a 4.00."_s);
    SupplierNoteCheck out;
    // Drops the three-letter prefix of the Id, so "NFe" plus 44 characters leaves the 44 that
    // Consultable asks for. The prefix itself is not checked.
    out.key = q(dfe::xmlnode::attribute(inf, "Id")).mid(3);
    const xmlNodePtr ide = dfe::xmlnode::child(inf, "ide");
    out.issuer = q(dfe::xmlnode::text(dfe::xmlnode::child(inf, "emit"), "CNPJ"));
    out.recipient = q(dfe::xmlnode::text(dfe::xmlnode::child(inf, "dest"), "CNPJ"));
    out.environment = q(dfe::xmlnode::text(ide, "tpAmb"));
    // A bare NFe has no place for a protocol; the null passed on becomes an authorisation doubt,
    // not a refusal.
    const xmlNodePtr prot = rootName == "nfeProc" ? dfe::xmlnode::child(root, "protNFe") : nullptr;
    judgeSignatures(xml, ssl, q(dfe::xmlnode::text(ide, "dhEmi")), "infNFe", prot, "chNFe", kNote, true, out);
    return out;
}

QString JudgeConsultation(const fscRetornos::TRetConsSitNFe& r, const QString& key, const QString& protocol,
                          const QString& digest)
{
    // The tests return at the first mismatch: status, then key and protocol number, then content.
    // The number is filled in by its own arg call before the text, so the reason SEFAZ gives
    // cannot disturb the first marker.
    if (r.cStat != 100 && r.cStat != 150)
        return u"a SEFAZ responde %1 - %2"_s.arg(r.cStat).arg(q(r.xMotivo));
    // An empty `protocol` skips only the number; the key must still agree. One message serves both
    // cases, as it shows the key and the number SEFAZ returned.
    if (q(r.protNFe.chNFe) != key || (!protocol.isEmpty() && q(r.protNFe.nProt) != protocol))
        return u"a SEFAZ dá à chave %1 o protocolo %2, não o %3 do arquivo"_s.arg(q(r.protNFe.chNFe), q(r.protNFe.nProt), protocol);
    if (q(r.protNFe.digVal) != digest)
        return u"a SEFAZ autorizou outro conteúdo (digVal %1, o arquivo traz %2)"_s.arg(q(r.protNFe.digVal), digest);
    return {};
}

SupplierNoteCheck CheckCarrierBill(const std::string& xml, FscDFeSSL::TDFeSSL& ssl, const QString& source)
{
    const auto refuse = [&](const QString& why) {
        return dfe::EFscDFeException((u"CT-e recusado ("_s + source + u"): "_s + why).toStdString());
    };
    const dfe::XmlDocument doc = dfe::XmlDocument::Parse(xml);
    const xmlNodePtr root = doc.root();
    const std::string ns = root && root->ns && root->ns->href ? reinterpret_cast<const char*>(root->ns->href) : "";
    const std::string rootName = root ? dfe::xmlnode::name(root) : std::string();
    // (the document list takes "procCTe" and "procCTeOS" for processed files too)
    const bool processed = rootName == "cteProc" || rootName == "cteOSProc" || rootName == "procCTe" || rootName == "procCTeOS";
    if (ns != kNamespaceCTe || (!processed && rootName != "CTe" && rootName != "CTeOS"))
        throw refuse(u"o documento não é um CT-e (elemento \""_s + q(rootName) + u"\", namespace \""_s + q(ns) + u"\")."_s);
    // A bare document is its own root. In a processed one the CTe child is tried first and CTeOS
    // only when it is absent, whatever the wrapper is called.
    xmlNodePtr cte = processed ? dfe::xmlnode::child(root, "CTe") : root;
    if (processed && !cte)
        cte = dfe::xmlnode::child(root, "CTeOS");
    const xmlNodePtr inf = cte ? dfe::xmlnode::child(cte, "infCte") : nullptr;
    if (!inf)
        throw refuse(u"o documento não traz infCte."_s);
    SupplierNoteCheck out;
    out.key = q(dfe::xmlnode::attribute(inf, "Id")).mid(3);
    const xmlNodePtr ide = dfe::xmlnode::child(inf, "ide");
    out.issuer = q(dfe::xmlnode::text(dfe::xmlnode::child(inf, "emit"), "CNPJ"));
    // The taker stands as recipient here, not the party in "dest", so a protocol signed under the
    // taker's own CNPJ root is doubted.
    out.recipient = takerOf(inf, ide);
    out.environment = q(dfe::xmlnode::text(ide, "tpAmb"));
    // The CT-e layout leaves the protocol's signature optional, and no CT-e
    // consultation settles an unsigned one here: such a protocol, of this
    // key and this content, is taken as the file says (the carrier's own
    // signature still proves the content); one that carries a signature
    // must be a tax authority's.
    judgeSignatures(xml, ssl, q(dfe::xmlnode::text(ide, "dhEmi")), "infCte",
                    processed ? dfe::xmlnode::child(root, "protCTe") : nullptr, "chCTe", kBill, false, out);
    return out;
}

} // namespace FscNFe

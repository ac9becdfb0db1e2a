#pragma once
// The test supplier's NF-e (the fixture nfe-compra.xml) as its program sends
// it: signed with the supplier's certificate and authorised by a protocol
// SEFAZ signed, both certificates of the test authority; and copies of it
// changed after the signature.
//
// The test authority stands for ICP-Brasil in these tests: its root is
// handed to each importer's verifier (trustTestAuthority), its intermediate
// authority goes where the shop unpacks ITI's archive of intermediates
// (icp-brasil/ of the data folder, which the test points at a folder of its
// own first).

#include "core/DataFolder.h"
#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/ssl/ICPBrasil.h"
#include "dfe/tests/TestPki.h"
#include "programs/xmporta/XmlStaging.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

namespace xmportatest {

inline const QString kFixture = QStringLiteral(XMPORTA_TEST_DATA) + QStringLiteral("/nfe-compra.xml");

inline const std::string& folder()
{
    static QTemporaryDir dir;
    static const std::string path = dir.path().toStdString();
    return path;
}

// The test authority (its intermediate valid from eleven years back), and a
// second one whose intermediate was certified a month ago only.
inline const testpki::Authority& authority()
{
    static const testpki::Authority a = testpki::MakeAuthority(folder(), "AC RAIZ DE TESTE");
    return a;
}
inline const testpki::Authority& lateAuthority()
{
    static const testpki::Authority a = testpki::MakeAuthority(folder(), "AC RAIZ RECENTE", -30, 3650);
    return a;
}

// An importer's verifier takes the authority's root for a root of
// ICP-Brasil, and the intermediates folder of the data folder holds its
// intermediate. The data folder must be the test's own.
inline void trustTestAuthority(FscDFeSSL::ICPBrasilTrust& trust, const testpki::Authority& a = authority())
{
    const QString data = QDir(apppaths::dataFolder()).absolutePath();
    if (!data.startsWith(QDir::tempPath()))
        throw std::logic_error("the test's data folder is not set: " + data.toStdString());
    trust.TrustRootForTests(testpki::ReadFile(a.rootPem));
    const QString intermediates = FscDFeSSL::ICPBrasilTrust::IntermediatesFolder();
    QDir().mkpath(intermediates);
    const std::string name = std::filesystem::path(a.intermediatePem).filename().string();
    testpki::WriteFile(QDir(intermediates).filePath(QString::fromStdString(name)).toStdString(),
                       testpki::ReadFile(a.intermediatePem));
}
inline void trustTestAuthority(xmporta::XmlStaging& s, const testpki::Authority& a = authority())
{
    trustTestAuthority(s.SignerTrust(), a);
}

// Whose certificate signs the note: the supplier's of the test authority
// (valid from eleven years back, so on the fixture's issue date too) by
// default.
struct Signer {
    std::string holder = "CONFECCOES PAULISTA SA";
    std::string cnpj = "77888999000181";
    int fromDays = -4000;
    int toDays = 365;
};

inline std::string withoutDeclaration(std::string xml)
{
    if (xml.rfind("<?xml", 0) == 0)
        xml.erase(0, xml.find("?>") + 2);
    return xml;
}

// The NF-e of the processed note `xml` signed again with `c`.
inline std::string signedWith(const std::string& xml, const testpki::Certificate& c)
{
    FscDFeSSL::TDFeSSL ssl;
    ssl.SetSSLCryptLib(FscDFeSSL::cryOpenSSL);
    ssl.SetSSLXmlSignLib(FscDFeSSL::xsLibXml2);
    ssl.SetArquivoPFX(c.pfxPath);
    ssl.SetSenha("senha");
    const size_t from = xml.find("<NFe "), to = xml.find("</NFe>") + 6;
    std::string note = xml.substr(from, to - from);
    const size_t sig = note.find("<Signature"), sigEnd = note.find("</Signature>") + 12;
    note.erase(sig, sigEnd - sig);
    return xml.substr(0, from) + withoutDeclaration(ssl.SignXml(note, "NFe", "infNFe")) + xml.substr(to);
}

inline std::string signedBySupplier(const std::string& xml, const std::string& where, const Signer& s = {},
                                    const testpki::Authority& a = authority())
{
    return signedWith(xml, testpki::Issue(a, where, "fornecedor", "senha", s.holder, s.cnpj, s.fromDays, s.toDays));
}

// The text between the first `open` and the `close` after it.
inline std::string between(const std::string& xml, const std::string& open, const std::string& close)
{
    const size_t a = xml.find(open);
    if (a == std::string::npos)
        return {};
    const size_t b = xml.find(close, a + open.size());
    return b == std::string::npos ? std::string() : xml.substr(a + open.size(), b - a - open.size());
}

// The protocol of a processed note made for the note as signed (its digVal
// the note's digest), as SEFAZ sends it without a signature.
inline std::string withProtocolOfTheNote(std::string xml)
{
    const std::string digest = between(xml, "<DigestValue>", "</DigestValue>");
    const std::string old = between(xml, "<digVal>", "</digVal>");
    xml.replace(xml.find("<digVal>" + old), 8 + old.size(), "<digVal>" + digest);
    return xml;
}

// That protocol signed with `c` as SEFAZ signs it.
inline std::string withProtocolSignedBy(const std::string& xml, const testpki::Certificate& c)
{
    FscDFeSSL::TDFeSSL ssl;
    ssl.SetSSLCryptLib(FscDFeSSL::cryOpenSSL);
    ssl.SetSSLXmlSignLib(FscDFeSSL::xsLibXml2);
    ssl.SetArquivoPFX(c.pfxPath);
    ssl.SetSenha("senha");
    const size_t from = xml.find("<protNFe"), to = xml.find("</protNFe>") + 10;
    std::string prot = xml.substr(from, to - from);
    prot.replace(prot.find("<protNFe "), 9, "<protNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" ");
    prot.replace(prot.find("<infProt>"), 9, "<infProt Id=\"ID135190009876543\">");
    return xml.substr(0, from) + withoutDeclaration(ssl.SignXml(prot, "protNFe", "infProt")) + xml.substr(to);
}

// The supplier's certificate that has expired since (valid on the issue
// date, a month out of validity now) and one of the same key valid now:
// whatever `current` signs, `expired` carries (expiredSigned).
struct ExpiredSupplier {
    testpki::Certificate current, expired;
};
inline const ExpiredSupplier& expiredSupplier()
{
    static const ExpiredSupplier s = [] {
        ExpiredSupplier out;
        out.current = testpki::Issue(authority(), folder(), "fornecedor-chave", "senha", "CONFECCOES PAULISTA SA",
                                     "77888999000181", -4000, 365);
        out.expired = testpki::IssueForKey(authority(), folder(), "fornecedor-vencido", "senha", out.current.keyPem,
                                           "CONFECCOES PAULISTA SA", "77888999000181", -4000, -30);
        return out;
    }();
    return s;
}
// The signatures of `xml` made with the key of `s` shown with its expired
// certificate, as its holder would have made them back then.
inline std::string expiredSigned(const std::string& xml, const ExpiredSupplier& s = expiredSupplier())
{
    std::string out = xml;
    const std::string now = FscDFeSSL::Base64Encode(testpki::ReadFile(s.current.certDer));
    const std::string then = FscDFeSSL::Base64Encode(testpki::ReadFile(s.expired.certDer));
    for (size_t p; (p = out.find(now)) != std::string::npos;)
        out.replace(p, now.size(), then);
    return out;
}

// SEFAZ's certificate of the test authority.
inline const testpki::Certificate& sefaz()
{
    static const testpki::Certificate c =
        testpki::Issue(authority(), folder(), "sefaz", "senha", "SECRETARIA DA FAZENDA", "46377222000129", -4000, 365);
    return c;
}

// The note as the supplier sends it: signed by the supplier, authorised by
// a protocol of that content signed by SEFAZ.
inline std::string asSent(const std::string& xml, const std::string& where, const Signer& s = {})
{
    return withProtocolSignedBy(withProtocolOfTheNote(signedBySupplier(xml, where, s)), sefaz());
}

inline std::string replaced(std::string text, std::initializer_list<std::pair<std::string, std::string>> edits)
{
    for (const auto& [a, b] : edits)
        for (size_t p; (p = text.find(a)) != std::string::npos;)
            text.replace(p, a.size(), b);
    return text;
}

inline QString written(const char* name, const std::string& text)
{
    const std::string path = folder() + "/" + name;
    testpki::WriteFile(path, text);
    return QString::fromStdString(path);
}

struct Notes {
    QString good, changedValue, foreignNamespace, noNamespace, withoutProtocol, negative;
    // re-signed with a certificate of another CNPJ, and with one out of its
    // validity on the issue date
    QString otherCompany, outOfValidity;
    // the protocol as it is but without SEFAZ's signature, and signed but
    // changed after
    QString protocolUnsigned, protocolChanged;
};

inline const Notes& notes()
{
    static const Notes n = [] {
        const std::string fixture = testpki::ReadFile(kFixture.toStdString());
        const std::string good = asSent(fixture, folder());
        const std::string cheap = "<vUnCom>0.0100000000</vUnCom>";
        Notes out;
        out.good = written("boa.xml", good);
        out.changedValue = written("valor.xml", replaced(good, {{"<vUnCom>12.5000000000</vUnCom>", cheap}}));
        out.foreignNamespace =
            written("ns.xml", replaced(good, {{"http://www.portalfiscal.inf.br/nfe", "http://example.com/nfe"}}));
        out.noNamespace = written("semns.xml", replaced(good, {{" xmlns=\"http://www.portalfiscal.inf.br/nfe\"", ""}}));
        const size_t prot = good.find("<protNFe"), protEnd = good.find("</protNFe>") + 10;
        out.withoutProtocol = written("semprot.xml", good.substr(0, prot) + good.substr(protEnd));
        out.negative = written("negativa.xml", replaced(good, {{"<qCom>20.0000</qCom>", "<qCom>-20.0000</qCom>"}}));
        const std::string changed = replaced(fixture, {{"<vUnCom>12.5000000000</vUnCom>", cheap}});
        out.otherCompany = written("outra.xml", signedBySupplier(changed, folder(), {"QUALQUER PESSOA", "11222333000181"}));
        out.outOfValidity = written("vencido.xml", signedBySupplier(fixture, folder(), {.fromDays = -30}));
        out.protocolUnsigned = written("protsemassinatura.xml", withProtocolOfTheNote(signedBySupplier(fixture, folder())));
        out.protocolChanged = written("protalterado.xml", replaced(good, {{"<cStat>100</cStat>", "<cStat>150</cStat>"}}));
        return out;
    }();
    return n;
}

} // namespace xmportatest

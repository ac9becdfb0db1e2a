#pragma once
// The test supplier's NF-e (the fixture nfe-compra.xml) as its program sends
// it: signed with the supplier's certificate, made here by the test
// authority; and copies of it changed after the signature.

#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/tests/TestPki.h"

#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <string>
#include <utility>

namespace xmportatest {

inline const QString kFixture = QStringLiteral(XMPORTA_TEST_DATA) + QStringLiteral("/nfe-compra.xml");

struct Notes {
    QString good, changedValue, foreignNamespace, noNamespace, withoutProtocol, negative;
    // re-signed with a certificate of another CNPJ, and with one out of its
    // validity on the issue date
    QString otherCompany, outOfValidity;
    // the protocol signed by SEFAZ, as it is and with its text changed after
    QString protocolSigned, protocolChanged;
};

// The supplier's processed NF-e (an nfeProc) signed again with its
// certificate, made by the test authority in folder (valid from eleven
// years back, so on the fixture's issue date too); or with another one.
struct Signer {
    std::string holder = "CONFECCOES PAULISTA SA";
    std::string cnpj = "77888999000181";
    int fromDays = -4000;
    int toDays = 365;
};

inline std::string signedBySupplier(const std::string& xml, const std::string& folder, const Signer& s = {})
{
    const testpki::Certificate c = testpki::Make(folder, "fornecedor", "senha", s.holder, s.cnpj, s.fromDays, s.toDays);
    FscDFeSSL::TDFeSSL ssl;
    ssl.SetSSLCryptLib(FscDFeSSL::cryOpenSSL);
    ssl.SetSSLXmlSignLib(FscDFeSSL::xsLibXml2);
    ssl.SetArquivoPFX(c.pfxPath);
    ssl.SetSenha("senha");
    const size_t from = xml.find("<NFe "), to = xml.find("</NFe>") + 6;
    std::string note = xml.substr(from, to - from);
    const size_t sig = note.find("<Signature"), sigEnd = note.find("</Signature>") + 12;
    note.erase(sig, sigEnd - sig);
    std::string signedNote = ssl.SignXml(note, "NFe", "infNFe");
    if (signedNote.rfind("<?xml", 0) == 0)
        signedNote.erase(0, signedNote.find("?>") + 2);
    return xml.substr(0, from) + signedNote + xml.substr(to);
}

// The protocol of a processed note signed as SEFAZ signs it, with a
// certificate of the test authority.
inline std::string withSignedProtocol(const std::string& xml, const std::string& folder)
{
    const testpki::Certificate c = testpki::Make(folder, "sefaz", "senha", "SECRETARIA DA FAZENDA", "46377222000129");
    FscDFeSSL::TDFeSSL ssl;
    ssl.SetSSLCryptLib(FscDFeSSL::cryOpenSSL);
    ssl.SetSSLXmlSignLib(FscDFeSSL::xsLibXml2);
    ssl.SetArquivoPFX(c.pfxPath);
    ssl.SetSenha("senha");
    const size_t from = xml.find("<protNFe"), to = xml.find("</protNFe>") + 10;
    std::string prot = xml.substr(from, to - from);
    prot.replace(prot.find("<protNFe "), 9, "<protNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" ");
    prot.replace(prot.find("<infProt>"), 9, "<infProt Id=\"ID135190009876543\">");
    std::string signedProt = ssl.SignXml(prot, "protNFe", "infProt");
    if (signedProt.rfind("<?xml", 0) == 0)
        signedProt.erase(0, signedProt.find("?>") + 2);
    return xml.substr(0, from) + signedProt + xml.substr(to);
}

inline const Notes& notes()
{
    static QTemporaryDir dir;
    static const Notes n = [] {
        const std::string folder = dir.path().toStdString();
        const std::string good = signedBySupplier(testpki::ReadFile(kFixture.toStdString()), folder);
        const auto write = [&](const char* name, std::string text, std::initializer_list<std::pair<std::string, std::string>> edits) {
            for (const auto& [a, b] : edits)
                for (size_t p; (p = text.find(a)) != std::string::npos;)
                    text.replace(p, a.size(), b);
            const std::string path = folder + "/" + name;
            testpki::WriteFile(path, text);
            return QString::fromStdString(path);
        };
        Notes out;
        out.good = write("boa.xml", good, {});
        out.changedValue = write("valor.xml", good, {{"<vUnCom>12.5000000000</vUnCom>", "<vUnCom>0.0100000000</vUnCom>"}});
        out.foreignNamespace = write("ns.xml", good, {{"http://www.portalfiscal.inf.br/nfe", "http://example.com/nfe"}});
        out.noNamespace = write("semns.xml", good, {{" xmlns=\"http://www.portalfiscal.inf.br/nfe\"", ""}});
        const size_t prot = good.find("<protNFe"), protEnd = good.find("</protNFe>") + 10;
        out.withoutProtocol = write("semprot.xml", good.substr(0, prot) + good.substr(protEnd), {});
        out.negative = write("negativa.xml", good, {{"<qCom>20.0000</qCom>", "<qCom>-20.0000</qCom>"}});
        const std::string fixture = testpki::ReadFile(kFixture.toStdString());
        const std::string changed = [&] {
            std::string t = fixture;
            t.replace(t.find("<vUnCom>12.5000000000</vUnCom>"), 30, "<vUnCom>0.0100000000</vUnCom>");
            return t;
        }();
        out.otherCompany = write("outra.xml", signedBySupplier(changed, folder, {"QUALQUER PESSOA", "11222333000181"}), {});
        out.outOfValidity = write("vencido.xml", signedBySupplier(fixture, folder, {.fromDays = -30}), {});
        const std::string protocol = withSignedProtocol(good, folder);
        out.protocolSigned = write("protassinado.xml", protocol, {});
        out.protocolChanged = write("protalterado.xml", protocol, {{"<cStat>100</cStat>", "<cStat>150</cStat>"}});
        return out;
    }();
    return n;
}

} // namespace xmportatest

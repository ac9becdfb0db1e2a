#pragma once
// SEFAZ asked by the key of the test supplier's note: the stand-in SEFAZ
// answering the consultations with recorded replies, the workstation's
// config.ini naming it and its authority, and the store's certificate to
// ask it with, saved by the company register as a user saves it.

#include "backoffice/registers/TfrmEmpresaRules.h"
#include "core/TNucleo.h"
#include "dfe/testing/MockSefaz.h"
#include "dfe/tests/TestPki.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace xmportatest {

// The access key of the fixture nfe-compra.xml.
inline const std::string kNoteKey = "35191277888999000181550010000456781000456782";

// SEFAZ's answer to the consultation by the key of the fixture's note.
inline std::string situationReply(int cStat, const std::string& motivo, const std::string& protocol, const std::string& digVal)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/"
           "soap-envelope\"><soap:Body><nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
           "NFeConsultaProtocolo4\"><retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
           "<tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>"
        + std::to_string(cStat) + "</cStat><xMotivo>" + motivo + "</xMotivo><cUF>35</cUF><dhRecbto>"
        + "2024-03-15T10:45:00-03:00</dhRecbto><chNFe>" + kNoteKey
        + "</chNFe><protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" + kNoteKey
        + "</chNFe><dhRecbto>2019-12-03T09:16:02-03:00</dhRecbto><nProt>" + protocol + "</nProt><digVal>" + digVal
        + "</digVal><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>" + motivo
        + "</xMotivo></infProt></protNFe></retConsSitNFe></nfeResultMsg></soap:Body></soap:Envelope>";
}

// The stand-in SEFAZ answering with `replies` in turn (the last one
// repeated), in the program folder `folder`; `writeConfig` writes the
// [DFe] section into the workstation's config.ini; the company "0001" of
// the recipient gets its certificate through the company register.
inline std::unique_ptr<dfetesting::MockSefaz> sefazAnswering(const QString& folder, TNucleo& nucleo,
                                                             const std::function<void(const QString&)>& writeConfig,
                                                             const std::vector<std::string>& replies)
{
    const std::string dir = folder.toStdString();
    const dfetesting::ServerPki server = dfetesting::MakeServerPki(dir, "sefaz", "AC SEFAZ TESTE", {"localhost"}, {"127.0.0.1"});
    const testpki::Certificate store = testpki::Make(dir, "loja", "senha", "LOJA CENTRO MANAUS LTDA", "44555666000181");
    std::string files;
    for (size_t i = 0; i < replies.size(); ++i) {
        const std::string file = dir + "/consulta" + std::to_string(i) + ".xml";
        testpki::WriteFile(file, replies[i]);
        files += (files.empty() ? "" : ";") + file;
    }
    dfetesting::MockSefaz::Options o;
    o.server = server;
    o.clientCaPem = store.caPem;
    o.replies["/ws/NFeConsultaProtocolo4.asmx"] = files;
    o.recordFolder = dir + "/pedidos";
    std::filesystem::create_directories(o.recordFolder);
    auto mock = std::make_unique<dfetesting::MockSefaz>(o);
    const std::string services = dir + "/servicos.ini";
    testpki::WriteFile(services, "[NFe_SP_P]\nNfeConsultaProtocolo_4.00=" + mock->url("/ws/NFeConsultaProtocolo4.asmx") + "\n");
    // the schemas beside the program, as installed
    const QString schemas = QDir(folder).filePath(QStringLiteral("schemas"));
    if (!QFile::exists(schemas)) {
        EXPECT_TRUE(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/schemas"), schemas));
    }
    writeConfig(QStringLiteral("[DFe]\nCABundle=") + QString::fromStdString(server.caPem) + QStringLiteral("\nIniServicos=")
                + QString::fromStdString(services) + QStringLiteral("\n"));
    TfrmEmpresaRules companies(nucleo);
    companies.FormShow();
    EXPECT_EQ(companies.company(), QStringLiteral("0001"));
    companies.SaveCertificate(0, QString(), QStringLiteral("senha"), QString(), QString(), QString::fromStdString(store.pfxPath));
    return mock;
}

} // namespace xmportatest

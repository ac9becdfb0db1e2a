// The chains a signer's certificate is judged by: the roots the programs
// ship, believed by their pinned fingerprints, and intermediates that count
// only when they lead to one.

#include "TestPki.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "dfe/ssl/ICPBrasil.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

using FscDFeSSL::ICPBrasilTrust;

namespace {

// The test program as a program: it lives in the build's bin folder, where
// the build put the roots beside it.
struct AsAProgram {
    int argc = 1;
    char name[10] = "dfe_tests";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

TEST(ICPBrasil, TheShippedRootsAreThePinnedOnes)
{
    AsAProgram program;
    EXPECT_EQ(ICPBrasilTrust::RootsFolder(), QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/icp-brasil")));
    ICPBrasilTrust trust;
    const std::vector<std::string> roots = trust.Roots();
    ASSERT_EQ(roots.size(), 3u);
    for (const char* name : {"Raiz Brasileira v2", "Raiz Brasileira v5", "Raiz Brasileira v12"})
        EXPECT_EQ(std::count_if(roots.begin(), roots.end(),
                                [&](const std::string& r) {
                                    return r.starts_with("C=BR, O=ICP-Brasil, OU=Instituto Nacional de Tecnologia da "
                                                         "Informacao - ITI, CN=Autoridade Certificadora ")
                                        && r.ends_with(name);
                                }),
                  1)
            << name;

    // an installation without them says so
    QTemporaryDir elsewhere;
    apppaths::setProgramFolder(elsewhere.path());
    ICPBrasilTrust without;
    EXPECT_EQ(without.Check(testpki::ReadFile(testpki::Make(elsewhere.path().toStdString(), "empresa", "senha").certDer), {},
                            std::time(nullptr), "agora"),
              "as raízes da ICP-Brasil que acompanham o programa não estão em " + elsewhere.path().toStdString()
                  + "/icp-brasil");
    apppaths::setProgramFolder(QString());
}

// A certificate counts only through a chain to a root this verifier
// trusts, every link valid at the moment asked; the intermediates come from
// the document or from the data folder's icp-brasil/, and a root named as
// ICP-Brasil's counts for nothing.
TEST(ICPBrasil, ACertificateCountsOnlyThroughAChainToATrustedRoot)
{
    AsAProgram program;
    QTemporaryDir data;
    apppaths::setDataFolder(data.path());
    const std::string dir = data.path().toStdString();
    const testpki::Authority a = testpki::MakeAuthority(dir, "AC RAIZ DE TESTE");
    const testpki::Authority fake = testpki::MakeAuthority(dir, "Autoridade Certificadora Raiz Brasileira v5");
    const std::string leaf = testpki::ReadFile(testpki::Issue(a, dir, "empresa", "senha", "EMPRESA LTDA", "11222333000181").certDer);
    const std::string fakeLeaf =
        testpki::ReadFile(testpki::Issue(fake, dir, "imitacao", "senha", "EMPRESA LTDA", "11222333000181").certDer);
    const std::string intermediate = testpki::ReadFile(a.intermediateDer);
    const std::string folder = ICPBrasilTrust::IntermediatesFolder().toStdString();
    const long long now = std::time(nullptr);
    const long long longAgo = now - 4500LL * 86400;   // the root was valid, the intermediate not yet

    const struct {
        const char* name;
        std::string certificate;
        std::vector<std::string> fromDocument;
        bool rootTrusted;
        bool inFolder;
        long long at;
        std::string reason;   // empty: it chains
    } cases[] = {
        {"the intermediate from the document, the root not trusted", leaf, {intermediate}, false, false, now,
         "falta o certificado da autoridade \"C=BR, O=ICP-Brasil, CN=AC RAIZ DE TESTE\", que emitiu \"C=BR, O=ICP-Brasil, "
         "CN=AC RAIZ DE TESTE - AC INTERMEDIARIA\""},
        {"no intermediate anywhere", leaf, {}, true, false, now,
         "falta o certificado da autoridade \"C=BR, O=ICP-Brasil, CN=AC RAIZ DE TESTE - AC INTERMEDIARIA\", que emitiu "
         "\"C=BR, O=ICP-Brasil, CN=EMPRESA LTDA:11222333000181\": nenhuma cadeia leva a uma raiz ICP-Brasil (as "
         "autoridades intermediárias da ICP-Brasil ficam em " + folder + ")"},
        {"the intermediate from the document", leaf, {intermediate}, true, false, now, ""},
        {"the intermediate from the shop's folder", leaf, {}, true, true, now, ""},
        {"a moment the intermediate was not valid yet", leaf, {intermediate}, true, false, longAgo,
         "o certificado \"C=BR, O=ICP-Brasil, CN=AC RAIZ DE TESTE - AC INTERMEDIARIA\" não era válido em 15/03/2012"},
        {"a self-made root named as ICP-Brasil's", fakeLeaf,
         {testpki::ReadFile(fake.intermediateDer), testpki::ReadFile(fake.rootDer)}, true, false, now,
         "o certificado \"C=BR, O=ICP-Brasil, CN=Autoridade Certificadora Raiz Brasileira v5\" é auto-assinado e não é "
         "uma raiz ICP-Brasil"},
        {"no certificate at all", "not a certificate", {}, true, false, now, "o certificado da assinatura não se lê"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QString::fromStdString(folder)).removeRecursively();
        if (c.inFolder) {
            QDir().mkpath(QString::fromStdString(folder));
            testpki::WriteFile(folder + "/intermediaria.crt", testpki::ReadFile(a.intermediatePem));
        }
        ICPBrasilTrust trust;
        if (c.rootTrusted)
            trust.TrustRootForTests(testpki::ReadFile(a.rootPem));
        const std::string reason = trust.Check(c.certificate, c.fromDocument, c.at, "15/03/2012");
        if (c.reason.empty())
            EXPECT_EQ(reason, "");
        else
            EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason) << reason;
    }

    // a root handed to one verifier is that verifier's alone
    ICPBrasilTrust trusting, other;
    trusting.TrustRootForTests(testpki::ReadFile(a.rootPem));
    EXPECT_EQ(trusting.Check(leaf, {intermediate}, now, "agora"), "");
    EXPECT_NE(other.Check(leaf, {intermediate}, now, "agora"), "");
    apppaths::setDataFolder(QString());
}

} // namespace

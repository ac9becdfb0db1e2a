// Whose certificate is believed to sign SEFAZ's authorisation of a
// supplier's note: a tax administration's, told by the holder's name the
// authority certified (never by the organisational units, which name the
// authorities on every ICP-Brasil certificate) and never the issuer's or
// the recipient's CNPJ root.

#include "TestPki.h"

#include "dfe/component/SupplierNoteCheck.h"
#include "dfe/ssl/FscDFeSSL.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kIssuer = u"77888999000181"_s;
const QString kRecipient = u"44555666000181"_s;

TEST(SupplierNoteCheck, OnlyATaxAdministrationSignsTheProtocol)
{
    const struct {
        const char* name;
        const char* cnpj;
        const char* doubt;   // empty: believed
    } cases[] = {
        {"SECRETARIA DA FAZENDA E PLANEJAMENTO", "46377222000129", ""},
        {"SECRETARIA DE ESTADO DE FAZENDA DE MINAS GERAIS", "16907746000113", ""},
        {"Secretaria de Estado da Tributação", "24519654000194", ""},
        {"SECRETARIA DE ESTADO DA ECONOMIA", "01409655000180", ""},
        {"SECRETARIA ESPECIAL DA RECEITA FEDERAL DO BRASIL", "00394460000141", ""},
        {"SECRETARIA MUNICIPAL DA FAZENDA", "04312419000130", "que não é uma autoridade fiscal"},
        {"SECRETARIA DE FINANÇAS DO MUNICÍPIO DE MANAUS", "04312419000130", "que não é uma autoridade fiscal"},
        {"FAZENDA SANTA RITA LTDA", "11222333000181", "que não é uma autoridade fiscal"},
        {"SEFAZ INFORMATICA LTDA", "11222333000181", "que não é uma autoridade fiscal"},
        {"SECRETARIA DA FAZENDA", "77888999000262", "pelo próprio emitente"},
        {"SECRETARIA DA FAZENDA", "44555666000262", "pelo destinatário"},
        {"SECRETARIA DA FAZENDA", "", "sem o campo CNPJ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FscDFeSSL::TCertificadoAssinante signer;
        signer.Lido = true;
        signer.Nome = c.name;
        signer.CNPJ = c.cnpj;
        signer.Titular = std::string("C=BR, O=ICP-Brasil, CN=") + c.name + ":" + c.cnpj;
        const QString doubt = FscNFe::ProtocolSignerDoubt(signer, kIssuer, kRecipient);
        if (*c.doubt == 0)
            EXPECT_TRUE(doubt.isEmpty()) << doubt.toStdString();
        else
            EXPECT_TRUE(doubt.contains(QString::fromUtf8(c.doubt))) << doubt.toStdString();
    }
    FscDFeSSL::TCertificadoAssinante unread;
    EXPECT_FALSE(FscNFe::ProtocolSignerDoubt(unread, kIssuer, kRecipient).isEmpty());
}

// The holder's name is the common name without its CNPJ, or a server's
// company name field; the units "Secretaria da Receita Federal do Brasil -
// RFB" every certificate carries never make a company a tax authority.
TEST(SupplierNoteCheck, TheHolderIsTheCertifiedName)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const testpki::Authority authority = testpki::MakeAuthority(folder);
    const auto read = [](const testpki::Certificate& c) {
        return FscDFeSSL::LerCertificadoAssinanteDer(testpki::ReadFile(c.certDer));
    };
    const FscDFeSSL::TCertificadoAssinante company =
        read(testpki::Issue(authority, folder, "empresa", "senha", "CONFECCOES PAULISTA SA", "77888999000181"));
    EXPECT_EQ(company.Nome, "CONFECCOES PAULISTA SA");
    EXPECT_EQ(company.CNPJ, "77888999000181");

    const FscDFeSSL::TCertificadoAssinante sefaz = read(testpki::IssueServer(
        authority, folder, "servidor", "senha", "nfe.fazenda.sp.gov.br", "SECRETARIA DA FAZENDA E PLANEJAMENTO", "46377222000129"));
    EXPECT_EQ(sefaz.Nome, "SECRETARIA DA FAZENDA E PLANEJAMENTO");
    EXPECT_NE(sefaz.Titular.find("CN=nfe.fazenda.sp.gov.br"), std::string::npos) << sefaz.Titular;
    EXPECT_TRUE(FscNFe::ProtocolSignerDoubt(sefaz, kIssuer, kRecipient).isEmpty());

    const FscDFeSSL::TCertificadoAssinante shop = read(testpki::IssueServer(
        authority, folder, "servidor-loja", "senha", "nfe.lojaexemplo.com.br", "LOJA EXEMPLO LTDA", "11222333000181"));
    EXPECT_EQ(shop.Nome, "LOJA EXEMPLO LTDA");
    EXPECT_NE(shop.Titular.find("Secretaria da Receita Federal do Brasil"), std::string::npos) << shop.Titular;
    EXPECT_TRUE(FscNFe::ProtocolSignerDoubt(shop, kIssuer, kRecipient).contains(u"que não é uma autoridade fiscal"_s));
}

} // namespace

#include "Fixtures.h"

#include "dfe/xml/fscConsultas.h"

#include <gtest/gtest.h>

using namespace fscRetornos;

TEST(RegistryReply, RecordsAndPaddedNumbers)
{
    auto reply = [](const std::string& records) {
        return "<retConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\"><infCons><verAplic>SP-CAD"
               "</verAplic><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>SP</UF>"
               "<CNPJ>1222333000181</CNPJ><dhCons>2024-01-15T10:00:00-03:00</dhCons><cUF>35</cUF>"
            + records + "</infCons></retConsCad>";
    };
    auto record = [](const std::string& ie, const std::string& name) {
        return "<infCad><IE>" + ie + "</IE><CNPJ>1222333000181</CNPJ><UF>SP</UF><cSit>1</cSit><indCredNFe>1"
               "</indCredNFe><indCredCTe>4</indCredCTe><xNome>" + name + "</xNome><xRegApur>NORMAL</xRegApur>"
               "<CNAE>4711302</CNAE><dIniAtiv>2001-02-03</dIniAtiv><ender><xLgr>RUA A</xLgr><nro>10</nro>"
               "<xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><CEP>1001000</CEP></ender>"
               "</infCad>";
    };
    TRetConsCad two;
    two.Leitor.Arquivo = reply(record("110042490114", "LOJA UM") + record("110042490115", "LOJA DOIS"));
    ASSERT_TRUE(two.LerXml()) << two.MsgErro;
    EXPECT_EQ(two.versao, "2.00");
    EXPECT_EQ(two.CNPJ, "01222333000181");   // the lost leading zero back
    EXPECT_EQ(two.cStat, 111);
    ASSERT_EQ(two.InfCad.size(), 2u);
    EXPECT_EQ(two.InfCad[0].xNome, "LOJA UM");
    EXPECT_EQ(two.InfCad[0].CNPJ, "01222333000181");
    EXPECT_EQ(two.InfCad[0].CNAE, 4711302);
    EXPECT_EQ(two.InfCad[0].dIniAtiv, dfe::DateTime(2001, 2, 3));
    EXPECT_EQ(two.InfCad[0].cMun, 3550308);
    EXPECT_EQ(two.InfCad[1].IE, "110042490115");

    TRetConsCad none;
    none.Leitor.Arquivo = reply("");
    ASSERT_TRUE(none.LerXml());
    ASSERT_EQ(none.InfCad.size(), 1u);
    EXPECT_EQ(none.InfCad[0].xNome, "");
    EXPECT_EQ(none.InfCad[0].cSit, 0);

    TRetConsCad refused;
    refused.Leitor.Arquivo = "<retConsCad versao=\"2.00\"><cStat>259</cStat></retConsCad>";
    EXPECT_FALSE(refused.LerXml());
}

TEST(CscAdministration, RequestAndReply)
{
    TAdmCSCNFCe consult;
    consult.tpAmb = fscConversao::taHomologacao;
    consult.raizCNPJ = "11222333";
    EXPECT_TRUE(consult.GerarXml()) << consult.Gerador.AlertText();
    EXPECT_EQ(consult.Gerador.ArquivoFormatoXML(),
              "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1"
              "</indOp><raizCNPJ>11222333</raizCNPJ></admCscNFCe>");

    TAdmCSCNFCe revoke = consult;
    revoke.indOp = fscConversao::ioRevogaCSC;
    revoke.idCsc = 2;
    revoke.codigoCsc = "0123456789ABCDEF";
    EXPECT_TRUE(revoke.GerarXml()) << revoke.Gerador.AlertText();
    EXPECT_NE(revoke.Gerador.ArquivoFormatoXML().find("<indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>"
                                                     "000002</idCsc><codigoCsc>0123456789ABCDEF</codigoCsc></dadosCsc>"),
              std::string::npos)
        << revoke.Gerador.ArquivoFormatoXML();
    revoke.codigoCsc = "0123456789ABCDE";
    EXPECT_FALSE(revoke.GerarXml());

    TRetAdmCSCNFCe two;
    two.Leitor.Arquivo = "<retAdmCscNFCe versao=\"1.00\"><tpAmb>2</tpAmb><indOp>1</indOp><cStat>150</cStat>"
                         "<xMotivo>Consulta realizada</xMotivo><dadosCsc><idCsc>1</idCsc><codigoCsc>AAAABBBBCCCCDDDD"
                         "</codigoCsc></dadosCsc><dadosCsc><idCsc>2</idCsc><codigoCsc>EEEEFFFFGGGGHHHH</codigoCsc>"
                         "</dadosCsc></retAdmCscNFCe>";
    ASSERT_TRUE(two.LerXml()) << two.MsgErro;
    EXPECT_EQ(two.indOp, fscConversao::ioConsultaCSC);
    ASSERT_EQ(two.dadosCsc.size(), 2u);
    EXPECT_EQ(two.dadosCsc[1].idCsc, 2);
    EXPECT_EQ(two.dadosCsc[1].codigoCsc, "EEEEFFFFGGGGHHHH");
    TRetAdmCSCNFCe none;
    none.Leitor.Arquivo = "<retAdmCscNFCe versao=\"1.00\"><tpAmb>2</tpAmb><cStat>151</cStat></retAdmCscNFCe>";
    ASSERT_TRUE(none.LerXml());
    ASSERT_EQ(none.dadosCsc.size(), 1u);
    EXPECT_EQ(none.dadosCsc[0].idCsc, 0);
}

TEST(DistributionRequest, OneQueryFormValidAgainstTheSchema)
{
    TDistDFeInt q("1.01", "xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "", "consChNFe", "chNFe", true);
    q.tpAmb = fscConversao::taHomologacao;
    q.cUFAutor = 35;
    q.CNPJCPF = "11222333000181";
    q.ultNSU = "123";
    ASSERT_TRUE(q.GerarXml()) << q.Gerador.AlertText();
    EXPECT_NE(q.Gerador.ArquivoFormatoXML().find("<distNSU><ultNSU>000000000000123</ultNSU></distNSU>"),
              std::string::npos);
    EXPECT_EQ(fixtures::validate(q.Gerador.ArquivoFormatoXML(), "distDFeInt_v1.01.xsd"), "");

    q.NSU = "77";
    q.chDFe = "35240111222333000181550010000000011000000018";
    ASSERT_TRUE(q.GerarXml());
    EXPECT_NE(q.Gerador.ArquivoFormatoXML().find("<consNSU><NSU>000000000000077</NSU></consNSU>"), std::string::npos);
    EXPECT_EQ(q.Gerador.ArquivoFormatoXML().find("consChNFe"), std::string::npos);
    EXPECT_EQ(fixtures::validate(q.Gerador.ArquivoFormatoXML(), "distDFeInt_v1.01.xsd"), "");

    q.NSU.clear();
    ASSERT_TRUE(q.GerarXml()) << q.Gerador.AlertText();
    EXPECT_NE(q.Gerador.ArquivoFormatoXML().find("<consChNFe><chNFe>" + q.chDFe + "</chNFe></consChNFe>"),
              std::string::npos);
    EXPECT_EQ(fixtures::validate(q.Gerador.ArquivoFormatoXML(), "distDFeInt_v1.01.xsd"), "");

    TDistDFeInt wrapped;
    wrapped.CNPJCPF = "11222333000181";
    wrapped.GerarXml();
    EXPECT_EQ(wrapped.Gerador.ArquivoFormatoXML().rfind("<nfeDadosMsg><distDFeInt ", 0), 0u);
    EXPECT_EQ(wrapped.Gerador.ArquivoFormatoXML().find("cUFAutor"), std::string::npos);   // 0: not written
}

TEST(CscAdministration, AnIdentifierOfMoreThanSixDigitsIsRefusedNotCut)
{
    TAdmCSCNFCe revoke;
    revoke.tpAmb = fscConversao::taHomologacao;
    revoke.raizCNPJ = "11222333";
    revoke.indOp = fscConversao::ioRevogaCSC;
    revoke.codigoCsc = "0123456789ABCDEF";
    for (const int id : {1234567, -1}) {
        revoke.idCsc = id;
        EXPECT_FALSE(revoke.GerarXml()) << id;
        EXPECT_NE(revoke.Gerador.AlertText().find("ID:AP07/idCsc(Identificador do CSC) - Conteúdo inválido ["
                                                  + std::to_string(id) + "]."),
                  std::string::npos)
            << revoke.Gerador.AlertText();
    }
    revoke.idCsc = 999999;
    EXPECT_TRUE(revoke.GerarXml()) << revoke.Gerador.AlertText();
}

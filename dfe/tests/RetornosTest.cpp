#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/model/Decimal.h"
#include "dfe/xml/fscMensagensSefaz.h"
#include "dfe/xml/fscRetornos.h"

#include <zlib.h>

#include <gtest/gtest.h>

using namespace fscRetornos;

namespace {

const std::string kKey1 = "35240111222333000181550010000000011000000011";
const std::string kKey2 = "35240111222333000181550010000000021000000027";
const std::string kKey3 = "35240111222333000181550010000000031000000032";

std::string prot(const std::string& key, const std::string& nProt, int cStat)
{
    return "<protNFe versao=\"4.00\"><infProt Id=\"ID" + nProt + "\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
           "<chNFe>" + key + "</chNFe><dhRecbto>2024-01-15T10:20:30-03:00</dhRecbto><nProt>" + nProt
        + "</nProt><digVal>qZk+NkcGgWq6PiVxeFDCbJzQ2J0=</digVal><cStat>" + std::to_string(cStat)
        + "</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>";
}

std::string receipt(int cStat, const std::string& protocols)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><retConsReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
           "versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><nRec>351000000123456</nRec><cStat>"
        + std::to_string(cStat) + "</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF><dhRecbto>"
          "2024-01-15T10:20:31-03:00</dhRecbto>" + protocols + "</retConsReciNFe>";
}

std::string gzipBase64(const std::string& text)
{
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&zs, uLong(text.size())) + 64, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = uInt(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return FscDFeSSL::Base64Encode(out);
}

std::string distribution(const std::string& docZips)
{
    return "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>1</tpAmb>"
           "<verAplic>1.4.0</verAplic><cStat>138</cStat><xMotivo>Documento(s) localizado(s)</xMotivo>"
           "<dhResp>2024-01-15T10:20:30-03:00</dhResp><ultNSU>000000000000201</ultNSU>"
           "<maxNSU>000000000000201</maxNSU><loteDistDFeInt>" + docZips + "</loteDistDFeInt></retDistDFeInt>";
}

const std::string kResNFe =
    "<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>" + kKey1
    + "</chNFe><CNPJ>11222333000181</CNPJ><xNome>LOJA EXEMPLO &amp; CIA</xNome><IE>110042490114</IE>"
      "<dhEmi>2024-01-15T09:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>1234.56</vNF>"
      "<digVal>qZk+NkcGgWq6PiVxeFDCbJzQ2J0=</digVal><dhRecbto>2024-01-15T09:01:00-03:00</dhRecbto>"
      "<nProt>135240000000001</nProt><cSitNFe>1</cSitNFe></resNFe>";

} // namespace

TEST(Replies, SubmissionAndReceipt)
{
    TretEnvNFe env;
    env.Leitor.Arquivo = "<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                         "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>103</cStat><xMotivo>Lote recebido com sucesso"
                         "</xMotivo><cUF>35</cUF><dhRecbto>2024-01-15T10:20:30-03:00</dhRecbto><infRec>"
                         "<nRec>351000000123456</nRec><tMed>1</tMed></infRec></retEnviNFe>";
    ASSERT_TRUE(env.LerXml()) << env.MsgErro;
    EXPECT_EQ(env.versao, "4.00");
    EXPECT_EQ(env.tpAmb, fscConversao::taHomologacao);
    EXPECT_EQ(env.cStat, 103);
    EXPECT_EQ(env.cUF, 35);
    EXPECT_EQ(env.infRec.nRec, "351000000123456");
    EXPECT_EQ(env.infRec.tMed, 1);
    EXPECT_EQ(env.infRec.dhRecbto, dfe::DateTime(2024, 1, 15, 10, 20, 30));

    TretEnvNFe fault;
    fault.Leitor.Arquivo = "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                           "<soap:Fault><soap:Reason>erro</soap:Reason></soap:Fault></soap:Body></soap:Envelope>";
    EXPECT_FALSE(fault.LerXml());

    TRetConsReciDFe r104;
    r104.Leitor.Arquivo = receipt(104, prot(kKey1, "135240000000001", 100) + prot(kKey2, "135240000000002", 100)
                                           + "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>" + kKey3
                                           + "</chNFe><cStat>539</cStat><xMotivo>Rejeicao: Duplicidade</xMotivo>"
                                             "</infProt></protNFe>");
    ASSERT_TRUE(r104.LerXml()) << r104.MsgErro;
    EXPECT_EQ(r104.versao, "4.00");
    EXPECT_EQ(r104.nRec, "351000000123456");
    ASSERT_EQ(r104.ProtDFe.size(), 3u);
    EXPECT_EQ(r104.ProtDFe[0].chDFe, kKey1);
    EXPECT_EQ(r104.ProtDFe[0].Id, "ID135240000000001");
    EXPECT_EQ(r104.ProtDFe[0].nProt, "135240000000001");
    EXPECT_EQ(r104.ProtDFe[0].cStat, 100);
    EXPECT_EQ(r104.ProtDFe[0].digVal, "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    EXPECT_EQ(r104.ProtDFe[1].chDFe, kKey2);
    EXPECT_EQ(r104.ProtDFe[2].chDFe, kKey3);
    EXPECT_EQ(r104.ProtDFe[2].cStat, 539);
    EXPECT_EQ(r104.ProtDFe[2].nProt, "");
    EXPECT_NE(r104.ProtDFe[1].XMLprotDFe.find(kKey2), std::string::npos);
    EXPECT_EQ(r104.ProtDFe[1].XMLprotDFe.find(kKey1), std::string::npos);

    TRetConsReciDFe r105;
    r105.Leitor.Arquivo = receipt(105, "");
    ASSERT_TRUE(r105.LerXml());
    EXPECT_EQ(r105.cStat, 105);
    EXPECT_TRUE(r105.ProtDFe.empty());

    // A protocol group without infProt still gives an item.
    TRetConsReciDFe bare;
    bare.Leitor.Arquivo = receipt(104, "<protNFe versao=\"4.00\"></protNFe>");
    ASSERT_TRUE(bare.LerXml());
    ASSERT_EQ(bare.ProtDFe.size(), 1u);
    EXPECT_EQ(bare.ProtDFe[0].XMLprotDFe, "<protNFe versao=\"4.00\"></protNFe>");

    // An environment code the layout does not have is an error, not a value.
    TRetConsReciDFe unknown;
    unknown.Leitor.Arquivo = receipt(105, "");
    unknown.Leitor.Arquivo.replace(unknown.Leitor.Arquivo.find("<tpAmb>2"), 8, "<tpAmb>7");
    EXPECT_FALSE(unknown.LerXml());
}

TEST(Replies, SituationOfACancelledNFe)
{
    TRetConsSitNFe sit;
    sit.Leitor.Arquivo =
        "<retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
        "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo>"
        "<cUF>35</cUF><dhRecbto>2024-01-16T08:00:00-03:00</dhRecbto><chNFe>" + kKey1 + "</chNFe>"
        + prot(kKey1, "135240000000001", 100)
        + "<retCancNFe versao=\"2.00\"><infCanc><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>101"
          "</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>35</cUF><chNFe>" + kKey1
        + "</chNFe><dhRecbto>2024-01-16T08:00:00-03:00</dhRecbto><nProt>135240000000009</nProt></infCanc>"
          "</retCancNFe>"
          "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110111" + kKey1
        + "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>" + kKey1
        + "</chNFe><dhEvento>2024-01-16T07:59:00-03:00</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1"
          "</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento"
          "</descEvento><nProt>135240000000001</nProt><xJust>Erro na digitacao dos itens</xJust></detEvento>"
          "</infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP_EVENTOS"
          "</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e"
          "</xMotivo><chNFe>" + kKey1 + "</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>"
          "<dhRegEvento>2024-01-16T08:00:00-03:00</dhRegEvento><nProt>135240000000009</nProt></infEvento>"
          "</retEvento></procEventoNFe></retConsSitNFe>";
    ASSERT_TRUE(sit.LerXml()) << sit.MsgErro;
    EXPECT_EQ(sit.cStat, 101);
    EXPECT_EQ(sit.chNFe, kKey1);
    EXPECT_EQ(sit.protNFe.nProt, "135240000000001");
    EXPECT_EQ(sit.protNFe.cStat, 100);
    EXPECT_EQ(sit.XMLprotNFe.rfind("<protNFe", 0), 0u);
    EXPECT_EQ(sit.retCancNFe.cStat, 101);
    EXPECT_EQ(sit.retCancNFe.nProt, "135240000000009");
    ASSERT_EQ(sit.procEventoNFe.size(), 1u);
    const TRetEventoNFe& ev = *sit.procEventoNFe[0];
    EXPECT_EQ(ev.InfEvento.tpEvento, fscConversao::teCancelamento);
    EXPECT_EQ(ev.InfEvento.Id, "ID110111" + kKey1 + "01");
    EXPECT_EQ(ev.InfEvento.detEvento.xJust, "Erro na digitacao dos itens");
    ASSERT_EQ(ev.retEvento.size(), 1u);
    EXPECT_EQ(ev.retEvento[0].cStat, 135);

    // An authorised one: no cancellation data.
    TRetConsSitNFe ok;
    ok.Leitor.Arquivo = "<retConsSitNFe versao=\"4.00\"><tpAmb>2</tpAmb><cStat>100</cStat><chNFe>" + kKey1
        + "</chNFe>" + prot(kKey1, "135240000000001", 100) + "</retConsSitNFe>";
    ASSERT_TRUE(ok.LerXml());
    EXPECT_EQ(ok.retCancNFe.cStat, 0);
    EXPECT_EQ(ok.protNFe.cStat, 100);
}

TEST(Replies, EventReplyWithTwoEvents)
{
    auto ret = [](const std::string& key, int cStat, const std::string& nProt, const std::string& extra) {
        return "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP_EVENTOS</verAplic><cOrgao>35"
               "</cOrgao><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>Evento registrado</xMotivo><chNFe>"
            + key + "</chNFe><tpEvento>110110</tpEvento><xEvento>Carta de Correcao</xEvento><nSeqEvento>1"
              "</nSeqEvento>" + extra + "<dhRegEvento>2024-01-16T08:00:00-03:00</dhRegEvento><nProt>" + nProt
            + "</nProt></infEvento></retEvento>";
    };
    TRetEventoNFe r;
    r.Leitor.Arquivo = "<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>42</idLote>"
                       "<tpAmb>2</tpAmb><verAplic>SP_EVENTOS</verAplic><cOrgao>35</cOrgao><cStat>128</cStat>"
                       "<xMotivo>Lote de Evento Processado</xMotivo>"
        + ret(kKey1, 135, "135240000000011", "<CPFDest>52998224725</CPFDest>")
        + ret(kKey2, 573, "", "<chNFePend>" + kKey1 + "</chNFePend><chNFePend>" + kKey2 + "</chNFePend><chNFePend>"
                                  + kKey3 + "</chNFePend>")
        + "</retEnvEvento>";
    ASSERT_TRUE(r.LerXml()) << r.MsgErro;
    EXPECT_EQ(r.idLote, 42);
    EXPECT_EQ(r.cStat, 128);
    ASSERT_EQ(r.retEvento.size(), 2u);
    EXPECT_EQ(r.retEvento[0].cStat, 135);
    EXPECT_EQ(r.retEvento[0].nProt, "135240000000011");
    EXPECT_EQ(r.retEvento[0].CNPJDest, "52998224725");
    EXPECT_EQ(r.retEvento[0].tpEvento, fscConversao::teCCe);
    EXPECT_EQ(r.retEvento[1].cStat, 573);
    EXPECT_EQ(r.retEvento[1].chNFe, kKey2);
    EXPECT_EQ(r.retEvento[1].chNFePend, (std::vector<std::string>{kKey1, kKey2, kKey3}));

    TRetEventoNFe none;
    none.Leitor.Arquivo = "<outra/>";
    EXPECT_FALSE(none.LerXml());
}

TEST(Replies, DistributionUnpacksItsDocuments)
{
    const std::string nfeProc = "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe "
                                "Id=\"NFe" + kKey2 + "\" versao=\"4.00\"><ide><tpNF>0</tpNF><dhEmi>2024-01-10T08:00:00"
                                "-03:00</dhEmi></ide><emit><CNPJ>11444777000161</CNPJ><xNome>FORNECEDOR</xNome>"
                                "<IE>110042490114</IE></emit><total><ICMSTot><vNF>10.50</vNF></ICMSTot></total>"
                                "</infNFe></NFe>" + prot(kKey2, "135240000000002", 100) + "</nfeProc>";
    TRetDistDFeInt r;
    r.Leitor.Arquivo = distribution("<docZip NSU=\"000000000000200\" schema=\"resNFe_v1.01.xsd\">" + gzipBase64(kResNFe)
                                    + "</docZip><docZip NSU=\"000000000000201\" schema=\"procNFe_v4.00.xsd\">"
                                    + gzipBase64(nfeProc) + "</docZip>");
    ASSERT_TRUE(r.LerXml()) << r.MsgErro;
    EXPECT_EQ(r.cStat, 138);
    EXPECT_EQ(r.ultNSU, "000000000000201");
    ASSERT_EQ(r.docZip.size(), 2u);
    const auto& res = r.docZip[0];
    EXPECT_EQ(res.NSU, "000000000000200");
    EXPECT_EQ(res.schema, fscConversao::schresNFe);
    EXPECT_EQ(res.XML, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kResNFe);
    EXPECT_EQ(res.resDFe.chDFe, kKey1);
    EXPECT_EQ(res.resDFe.xNome, "LOJA EXEMPLO & CIA");
    EXPECT_EQ(res.resDFe.vNF, dfe::Decimal::parse("1234.56")->toMoney());
    EXPECT_EQ(res.resDFe.tpNF, fscConversao::tnSaida);
    EXPECT_EQ(res.resDFe.nProt, "135240000000001");
    const auto& full = r.docZip[1];
    EXPECT_EQ(full.schema, fscConversao::schprocNFe);
    EXPECT_EQ(full.resDFe.chDFe, kKey2);
    EXPECT_EQ(full.resDFe.CNPJCPF, "11444777000161");
    EXPECT_EQ(full.resDFe.tpNF, fscConversao::tnEntrada);
    EXPECT_EQ(full.resDFe.vNF, dfe::Decimal::parse("10.50")->toMoney());
    EXPECT_EQ(full.resDFe.cSitDFe, fscConversao::csnAutorizado);
    EXPECT_EQ(full.resDFe.nProt, "135240000000002");

    TRetDistDFeInt empty;
    empty.Leitor.Arquivo = distribution("");
    EXPECT_TRUE(empty.LerXml());
    EXPECT_TRUE(empty.docZip.empty());

    TRetDistDFeInt unknownSchema;
    unknownSchema.Leitor.Arquivo =
        distribution("<docZip NSU=\"1\" schema=\"outro_v9.xsd\">" + gzipBase64(kResNFe) + "</docZip>");
    EXPECT_THROW(unknownSchema.LerXml(), dfe::EFscDFeException);
}

TEST(Replies, DistributionKeepsTheDetailOfProcessedEvents)
{
    // A CT-e authorised for the note, and an export registration of two
    // items (the second a correction of a negative quantity).
    auto procEvento = [](const std::string& tpEvento, const std::string& detail) {
        return "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\">"
               "<infEvento Id=\"ID" + tpEvento + kKey1 + "01\"><cOrgao>91</cOrgao><tpAmb>1</tpAmb>"
               "<CNPJ>11444777000161</CNPJ><chNFe>" + kKey1 + "</chNFe><dhEvento>2024-02-01T09:00:00-03:00"
               "</dhEvento><tpEvento>" + tpEvento + "</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento>"
               "<detEvento versao=\"1.00\">" + detail + "</detEvento></infEvento></evento><retEvento versao=\"1.00\">"
               "<infEvento Id=\"ID891240000000009\"><tpAmb>1</tpAmb><verAplic>AN_1.0</verAplic><cOrgao>91</cOrgao>"
               "<cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" + kKey1 +
               "</chNFe><tpEvento>" + tpEvento + "</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>"
               "2024-02-01T09:00:05-03:00</dhRegEvento><nProt>891240000000009</nProt></infEvento></retEvento>"
               "</procEventoNFe>";
    };
    const std::string cte = procEvento(
        "610600", "<descEvento>CT-e Autorizado</descEvento><cOrgaoAutor>91</cOrgaoAutor><tpAutor>5</tpAutor>"
                  "<verAplic>CTE_1.0</verAplic><CTe><chCTe>43240111444777000161570010000000421000000038</chCTe>"
                  "<modal>02</modal><dhEmi>2024-02-01T08:00:00-03:00</dhEmi><nProt>143240000000001</nProt>"
                  "<dhRecbto>2024-02-01T08:01:00-03:00</dhRecbto></CTe><emit><CNPJ>11222333000181</CNPJ>"
                  "<IE>110042490114</IE><xNome>TRANSPORTES &amp;amp; CIA</xNome></emit>");
    const std::string averbacao = procEvento(
        "790700", "<descEvento>Averbacao para Exportacao</descEvento><tpAutor>5</tpAutor><verAplic>AN</verAplic>"
                  "<itensAverbados><dhEmbarque>2024-02-02T10:00:00-03:00</dhEmbarque><dhAverbacao>"
                  "2024-02-03T11:00:00-03:00</dhAverbacao><nDue>24BR0000001234</nDue><nItem>1</nItem>"
                  "<nItemDue>1</nItemDue><qItem>10.5000</qItem></itensAverbados><itensAverbados><dhEmbarque>"
                  "2024-02-02T10:00:00-03:00</dhEmbarque><dhAverbacao>2024-02-04T11:00:00-03:00</dhAverbacao>"
                  "<nDue>24BR0000001234</nDue><nItem>2</nItem><nItemDue>3</nItemDue><qItem>-2.2500</qItem>"
                  "<motAlteracao>2</motAlteracao></itensAverbados>");
    TRetDistDFeInt r;
    r.Leitor.Arquivo = distribution("<docZip NSU=\"000000000000200\" schema=\"procEventoNFe_v1.00.xsd\">"
                                    + gzipBase64(cte) + "</docZip><docZip NSU=\"000000000000201\" "
                                    "schema=\"procEventoNFe_v1.00.xsd\">" + gzipBase64(averbacao) + "</docZip>");
    ASSERT_TRUE(r.LerXml()) << r.MsgErro;
    ASSERT_EQ(r.docZip.size(), 2u);

    const auto& a = r.docZip[0].procEvento;
    EXPECT_EQ(a.tpEvento, fscConversao::teRegistroCTe);
    EXPECT_EQ(a.detEvento.versao, "1.00");
    EXPECT_EQ(a.detEvento.descEvento, "CT-e Autorizado");
    EXPECT_EQ(a.detEvento.tpAutor, 5);
    EXPECT_EQ(a.detEvento.verAplic, "CTE_1.0");
    EXPECT_EQ(a.detEvento.CTe.chCTe, "43240111444777000161570010000000421000000038");
    EXPECT_EQ(a.detEvento.CTe.modal, fscConversao::mdAereo);
    EXPECT_EQ(a.detEvento.CTe.dhEmi, dfe::DateTime(2024, 2, 1, 8, 0, 0));
    EXPECT_EQ(a.detEvento.CTe.nProt, "143240000000001");
    EXPECT_EQ(a.detEvento.CTe.dhRecbto, dfe::DateTime(2024, 2, 1, 8, 1, 0));
    EXPECT_EQ(a.detEvento.emit.CNPJ, "11222333000181");
    EXPECT_EQ(a.detEvento.emit.IE, "110042490114");
    EXPECT_EQ(a.detEvento.emit.xNome, "TRANSPORTES & CIA");
    EXPECT_TRUE(a.detEvento.itensAverbados.empty());
    EXPECT_EQ(a.RetinfEvento.nProt, "891240000000009");

    const auto& b = r.docZip[1].procEvento;
    EXPECT_EQ(b.tpEvento, fscConversao::teAverbacaoExportacao);
    ASSERT_EQ(b.detEvento.itensAverbados.size(), 2u);
    const auto& i1 = b.detEvento.itensAverbados[0];
    const auto& i2 = b.detEvento.itensAverbados[1];
    EXPECT_EQ(i1.dhEmbarque, dfe::DateTime(2024, 2, 2, 10, 0, 0));
    EXPECT_EQ(i1.dhAverbacao, dfe::DateTime(2024, 2, 3, 11, 0, 0));
    EXPECT_EQ(i1.nDue, "24BR0000001234");
    EXPECT_EQ(i1.nItem, 1);
    EXPECT_EQ(i1.qItem, dfe::Decimal::parse("10.5")->toMoney());
    EXPECT_EQ(i1.motAlteracao, 0);
    EXPECT_EQ(i2.nItem, 2);
    EXPECT_EQ(i2.nItemDue, 3);
    EXPECT_EQ(i2.qItem, dfe::Decimal::parse("-2.25")->toMoney());
    EXPECT_EQ(i2.motAlteracao, 2);
    EXPECT_TRUE(b.detEvento.CTe.chCTe.empty());
}

TEST(Replies, HostileRepliesAreRefused)
{
    const std::string good = receipt(105, "");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"doctype", "<!DOCTYPE retConsReciNFe SYSTEM \"http://example.com/x.dtd\">" + good.substr(good.find("<ret"))},
        {"entity bomb", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;"
                        "&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                        "<retConsReciNFe versao=\"4.00\"><cStat>105</cStat><xMotivo>&c;</xMotivo></retConsReciNFe>"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><retConsReciNFe><xMotivo>&x;"
                            "</xMotivo></retConsReciNFe>"},
    };
    for (const auto& [what, text] : cases) {
        TRetConsReciDFe r;
        r.Leitor.Arquivo = text;
        EXPECT_FALSE(r.LerXml()) << what;
        EXPECT_FALSE(r.MsgErro.empty()) << what;
        EXPECT_EQ(r.cStat, 0) << what;
    }

    // A zip bomb: 64 MiB of zeros packed into a few tens of kilobytes.
    const std::string zeros(64u * 1024u * 1024u, '0');
    const std::string bomb = gzipBase64("<resNFe>" + zeros + "</resNFe>");
    ASSERT_LT(bomb.size(), 200000u);
    TRetDistDFeInt d;
    d.Leitor.Arquivo = distribution("<docZip NSU=\"1\" schema=\"resNFe_v1.01.xsd\">" + bomb + "</docZip>");
    try {
        d.LerXml();
        ADD_FAILURE() << "zip bomb read";
    } catch (const dfe::EFscDFeException& e) {
        EXPECT_NE(std::string(e.what()).find("excede o limite de 16777216 bytes"), std::string::npos) << e.what();
    }
    // Packed bytes that end before their stream does.
    const std::string packed = FscDFeSSL::Base64Decode(gzipBase64(kResNFe));
    TRetDistDFeInt cut;
    cut.Leitor.Arquivo = distribution("<docZip NSU=\"1\" schema=\"resNFe_v1.01.xsd\">"
                                      + FscDFeSSL::Base64Encode(packed.substr(0, packed.size() / 2)) + "</docZip>");
    EXPECT_THROW(cut.LerXml(), dfe::EFscDFeException);
}

// A reply's date-times keep the offset they were given, so the instant is the
// one the authority reported, whatever the workstation's zone.
TEST(Replies, DateTimesKeepTheirOffset)
{
    const auto status = [](const std::string& dh) {
        return "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
               "<verAplic>SVRS202401</verAplic><cStat>107</cStat><xMotivo>Servico em Operacao</xMotivo>"
               "<cUF>43</cUF><dhRecbto>" + dh + "</dhRecbto><tMed>1</tMed></retConsStatServ>";
    };
    struct Case {
        const char* name;
        std::string text;
        std::optional<int> offset;
    };
    const std::vector<Case> cases = {
        {"Brasília", status("2024-05-10T14:30:12-03:00"), -180},
        {"Amazon time", status("2024-05-10T13:30:12-04:00"), -240},
        {"Fernando de Noronha", status("2024-05-10T15:30:12-02:00"), -120},
        {"UTC", status("2024-05-10T17:30:12Z"), 0},
        {"fraction of a second", status("2024-05-10T14:30:12.250-03:00"), -180},
        {"no zone", status("2024-05-10T14:30:12"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fscRetornos::TRetConsStatServ r;
        r.Leitor.Arquivo = c.text;
        ASSERT_TRUE(r.LerXml()) << r.MsgErro;
        EXPECT_EQ(r.dhRecbto.utcOffset, c.offset);
        EXPECT_EQ(r.dhRecbto.second, 12);
        EXPECT_EQ(r.dhRecbto.toSeconds() - int64_t(r.dhRecbto.utcOffset.value_or(0)) * 60,
                  c.offset ? dfe::DateTime(2024, 5, 10, 17, 30, 12).toSeconds()
                           : dfe::DateTime(2024, 5, 10, 14, 30, 12).toSeconds());
    }
    for (const char* bad : {"2024-05-10T14:30:12-3:00", "2024-05-10T14:30:12 -03:00", "2024-05-10T14:30:12-15:00",
                            "2024-05-10T14:30:12.-03:00", "2024-05-10T14:30:12UTC"}) {
        SCOPED_TRACE(bad);
        fscRetornos::TRetConsStatServ r;
        r.Leitor.Arquivo = status(bad);
        EXPECT_FALSE(r.LerXml());
        EXPECT_FALSE(r.MsgErro.empty());
    }

    // The other replies read their date-times the same way.
    TretEnvNFe env;
    env.Leitor.Arquivo = "<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                         "<cStat>103</cStat><xMotivo>Lote recebido</xMotivo><cUF>13</cUF>"
                         "<dhRecbto>2024-01-15T10:20:30-04:00</dhRecbto><infRec><nRec>131000000123456</nRec>"
                         "<tMed>1</tMed></infRec></retEnviNFe>";
    ASSERT_TRUE(env.LerXml()) << env.MsgErro;
    EXPECT_EQ(env.infRec.dhRecbto.utcOffset, -240);
    TRetConsReciDFe rec;
    rec.Leitor.Arquivo = receipt(104, prot(kKey1, "135240000000001", 100));
    ASSERT_TRUE(rec.LerXml()) << rec.MsgErro;
    ASSERT_EQ(rec.ProtDFe.size(), 1u);
    EXPECT_EQ(rec.ProtDFe[0].dhRecbto.utcOffset, -180);
    fscRetornos::TRetInutNFe inut;
    inut.Leitor.Arquivo = "<retInutNFe versao=\"4.00\"><infInut><tpAmb>2</tpAmb><cStat>102</cStat>"
                          "<xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>50</cUF>"
                          "<dhRecbto>2024-05-10T10:00:00-04:00</dhRecbto><nProt>150240000000001</nProt>"
                          "</infInut></retInutNFe>";
    ASSERT_TRUE(inut.LerXml()) << inut.MsgErro;
    EXPECT_EQ(inut.dhRecbto.utcOffset, -240);
    TRetDistDFeInt dist;
    dist.Leitor.Arquivo = distribution("");
    ASSERT_TRUE(dist.LerXml()) << dist.MsgErro;
    EXPECT_EQ(dist.dhResp.utcOffset, -180);
}

TEST(Replies, DistributionTakesTheServiceValueOfAFullTransportDocument)
{
    const std::string key = "35240111222333000181570010000000011000000010";
    const std::string cteProc = "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTe><infCte "
                                "Id=\"CTe" + key + "\" versao=\"4.00\"><ide><tpCTe>0</tpCTe><dhEmi>2024-01-10T08:00:00"
                                "-03:00</dhEmi></ide><emit><CNPJ>11444777000161</CNPJ><xNome>TRANSPORTADORA</xNome>"
                                "<IE>110042490114</IE></emit><vPrest><vTPrest>350.75</vTPrest><vRec>350.75</vRec>"
                                "</vPrest></infCte></CTe><protCTe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><chCTe>"
        + key + "</chCTe><dhRecbto>2024-01-10T08:01:00-03:00</dhRecbto><nProt>135240000000009</nProt>"
                "<cStat>100</cStat></infProt></protCTe></cteProc>";
    TRetDistDFeInt r("CTe");
    r.Leitor.Arquivo = "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"1.00\"><tpAmb>1</tpAmb>"
                       "<cStat>138</cStat><loteDistDFeInt><docZip NSU=\"000000000000007\" schema=\"procCTe_v4.00.xsd\">"
        + gzipBase64(cteProc) + "</docZip></loteDistDFeInt></retDistDFeInt>";
    ASSERT_TRUE(r.LerXml()) << r.MsgErro;
    ASSERT_EQ(r.docZip.size(), 1u);
    const auto& d = r.docZip[0].resDFe;
    EXPECT_EQ(d.chDFe, key);
    EXPECT_EQ(d.xNome, "TRANSPORTADORA");
    EXPECT_EQ(d.vNF, dfe::Decimal::parse("350.75")->toMoney());
    EXPECT_EQ(d.cSitDFe, fscConversao::csnAutorizado);
}

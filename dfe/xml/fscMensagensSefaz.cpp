#include "dfe/xml/fscMensagensSefaz.h"

#include "dfe/xml/DFeException.h"
#include "dfe/xml/fscAuxiliar.h"

namespace fscRetornos {

using namespace fscGerador;

namespace {

void begin(TGerador& g, const std::string& root)
{
    g.ArquivoFormatoXML.clear();
    g.ListaDeAlertas.clear();
    g.WriteGroup(root);
}

bool end(TGerador& g, const std::string& root)
{
    g.WriteGroup("/" + root);
    return g.ListaDeAlertas.empty();
}

} // namespace

TConsStatServ::TConsStatServ(std::string versao, bool gerarCUF, std::string sufixo, std::string namespaceAttribute)
    : m_versao(std::move(versao)), m_sufixo(std::move(sufixo)), m_ns(std::move(namespaceAttribute)),
      m_gerarCUF(gerarCUF)
{
}

bool TConsStatServ::GerarXML()
{
    const std::string root = "consStatServ" + m_sufixo;
    begin(Gerador, root + " " + m_ns + " versao=\"" + m_versao + "\"");
    Gerador.WriteField(xfText, "FP03", "tpAmb", 1, 1, 1, fscConversao::TpAmbToStr(tpAmb), "Identificação do Ambiente");
    if (m_gerarCUF)
        Gerador.WriteField(xfInteger, "FP04", "cUF", 2, 2, 1, cUF, "Código do UF (Unidade da Federação)");
    Gerador.WriteField(xfText, "FP05", "xServ", 6, 6, 1, "STATUS", "Descrição do serviço");
    return end(Gerador, root);
}

bool TRetConsStatServ::LerXml()
{
    if (!Verificar())
        return false;
    try {
        const std::string root = "retConsStatServ" + m_sufixo;
        Leitor.Grupo = Leitor.Arquivo;
        if (Leitor.ExtractGroup(1, root).empty())
            return false;
        versao = Leitor.ReadAttribute("versao", root);
        const std::string amb = Leitor.ReadField(xfText, "tpAmb").asText();
        bool ok = true;
        tpAmb = fscConversao::StrToTpAmb(ok, amb);
        if (!ok) {
            MsgErro = "tpAmb desconhecido: " + amb;
            return false;
        }
        long long n = 0;
        verAplic = Leitor.ReadField(xfText, "verAplic").asText();
        Leitor.ReadField(xfInteger, "cStat").asInteger(n);
        cStat = int(n);
        xMotivo = Leitor.ReadField(xfText, "xMotivo").asText();
        n = 0;
        Leitor.ReadField(xfInteger, "cUF").asInteger(n);
        cUF = int(n);
        dhRecbto = Leitor.ReadField(xfDateTime, "dhRecbto").asDateTime();
        n = 0;
        Leitor.ReadField(xfInteger, "tMed").asInteger(n);
        tMed = int(n);
        dhRetorno = Leitor.ReadField(xfDateTime, "dhRetorno").asDateTime();
        xObs = Leitor.ReadField(xfText, "xObs").asText();
        return true;
    } catch (const std::exception& e) {
        MsgErro = e.what();
        return false;
    }
}

bool TConsSitNFe::GerarXML()
{
    begin(Gerador, "consSitNFe " + NFeNamespaceAttribute() + " versao=\"" + Versao + "\"");
    Gerador.WriteField(xfText, "EP03", "tpAmb", 1, 1, 1, fscConversao::TpAmbToStr(tpAmb), "Identificação do Ambiente");
    Gerador.WriteField(xfText, "EP04", "xServ", 9, 9, 1, "CONSULTAR", "Descrição do serviço");
    Gerador.WriteField(xfDigits, "EP05", "chNFe", 44, 44, 1, chNFe, "Chave da NFe");
    return end(Gerador, "consSitNFe");
}

TConsReciDFe::TConsReciDFe(std::string versao, std::string tipo, std::string namespaceAttribute)
    : m_versao(std::move(versao)), m_tipo(std::move(tipo)), m_ns(std::move(namespaceAttribute))
{
}

bool TConsReciDFe::GerarXML()
{
    const std::string root = "consReci" + m_tipo;
    begin(Gerador, root + " " + m_ns + " versao=\"" + m_versao + "\"");
    Gerador.WriteField(xfText, "BP03", "tpAmb", 1, 1, 1, fscConversao::TpAmbToStr(tpAmb), "Identificação do Ambiente");
    Gerador.WriteField(xfDigits, "BP04", "nRec", 15, 15, 1, nRec, "Numero do recibo");
    return end(Gerador, root);
}

bool TConsCad::GerarXML()
{
    begin(Gerador, "ConsCad " + NFeNamespaceAttribute() + " versao=\"" + Versao + "\"");
    Gerador.WriteGroup("infCons");
    Gerador.WriteField(xfText, "GP04", "xServ", 8, 8, 1, "CONS-CAD", "Descrição do serviço");
    Gerador.WriteField(xfText, "GP05", "UF", 2, 2, 1, UF, "Sigla da UF");
    if (!IE.empty())
        Gerador.WriteField(xfText, "GP06", "IE", 2, 14, 1, IE, "Inscrição Estadual");
    else if (!CNPJ.empty())
        Gerador.WriteCNPJCPF("GP07", "GP08", CNPJ);
    else if (!CPF.empty())
        Gerador.WriteCNPJCPF("GP07", "GP08", CPF);
    Gerador.WriteGroup("/infCons");
    return end(Gerador, "ConsCad");
}

} // namespace fscRetornos

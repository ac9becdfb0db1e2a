/*
 * Writes the small request documents and reads two of the replies. Each GerarXML works between
 * begin, which empties the writer and opens the root, and end, which closes the root and turns the
 * alert list into the result; the calls in between give the order of the elements. An alert does
 * not stop a writer, so the text is there even when the result is false. Each LerXml calls
 * Verificar, cuts the reply's root group with Leitor and reads the fields from the group cut last.
 */
#include "dfe/xml/fscMensagensSefaz.h"

#include "dfe/xml/DFeException.h"
#include "dfe/xml/fscAuxiliar.h"

namespace fscRetornos {

using namespace fscGerador;

namespace {

// The clearing lets GerarXML run again on the same object without carrying old text or alerts
// along. root may include attributes here, while end needs the bare name.
void begin(TGerador& g, const std::string& root)
{
    g.ClearXml();
    g.ListaDeAlertas.clear();
    g.WriteGroup(root);
}

bool end(TGerador& g, const std::string& root)
{
    g.WriteGroup("/" + root);
    return g.ListaDeAlertas.empty();
}

// Accents off and doubled blanks collapsed when the writer's options say
// so, every line break replaced by ";", trimmed.
std::string filterJustification(const std::string& text, const TGeradorOpcoes& o)
{
    std::string t = o.RetirarAcentos ? fscAuxiliar::RemoveAccents(text) : text;
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        // A CR LF pair is one break and gives one ";", not two.
        if (t[i] == '\r') {
            out += ';';
            if (i + 1 < t.size() && t[i + 1] == '\n')
                ++i;
        } else if (t[i] == '\n') {
            out += ';';
        } else if (o.RetirarEspacos && t[i] == ' ' && !out.empty() && out.back() == ' ') {
            // The comparison is with the last character written, so the first blank after a
            // replaced break stays: a line feed and two blanks give "; ".
            continue;
        } else {
            out += t[i];
        }
    }
    return fscAuxiliar::Trim(out);
}

// The group's tpAmb; false with the reason for a code the layout lacks.
bool readAmbiente(fscLeitor::TLeitor& leitor, fscConversao::TfscTipoAmbiente& tpAmb, std::string& msgErro)
{
    const std::string amb = leitor.ReadField(xfText, "tpAmb").asText();
    bool ok = true;
    tpAmb = fscConversao::StrToTpAmb(ok, amb);
    if (!ok)
        msgErro = "tpAmb desconhecido: " + amb;
    return ok;
}

std::string padded(long long value, int width)
{
    return fscAuxiliar::FormatIntZeroPadded(value, width);
}

} // namespace

TConsStatServ::TConsStatServ(std::string versao, bool gerarCUF, std::string sufixo, std::string namespaceAttribute)
    : m_versao(std::move(versao)), m_sufixo(std::move(sufixo)), m_ns(std::move(namespaceAttribute)),
      m_gerarCUF(gerarCUF)
{
}

bool TConsStatServ::GerarXML()
{
    // The suffix belongs to the root's name in the opening and the closing tag; TRetConsStatServ
    // builds the reply's name the same way.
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
        if (!readAmbiente(Leitor, tpAmb, MsgErro))
            return false;
        long long n = 0;
        verAplic = Leitor.ReadField(xfText, "verAplic").asText();
        Leitor.ReadField(xfInteger, "cStat").asInteger(n);
        cStat = int(n);
        xMotivo = Leitor.ReadField(xfText, "xMotivo").asText();
        // n goes back to 0 before each read, so a field that asInteger does not set cannot take
        // over the number of the field before it.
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
        // A malformed date ends here. Fields read before it keep their new values, so the result
        // alone tells whether the reply was read to the end.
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
    // At most one identification is written, in the order IE, CNPJ, CPF: with IE and CNPJ both
    // filled, IE goes out alone.
    if (!IE.empty())
        Gerador.WriteField(xfText, "GP06", "IE", 2, 14, 1, IE, "Inscrição Estadual");
    else if (!CNPJ.empty())
        Gerador.WriteCNPJCPF("GP07", "GP08", CNPJ);
    else if (!CPF.empty())
        Gerador.WriteCNPJCPF("GP07", "GP08", CPF);
    Gerador.WriteGroup("/infCons");
    return end(Gerador, "ConsCad");
}

bool TinutNFe::GerarXML()
{
    // 2024 and 24 both give 24.
    const int year = ano > 2000 ? ano - 2000 : ano;
    // Composed first because the opening tag of infInut carries it. For cUF 35, ano 2024, mod 55,
    // serie 1 and the numbers 1 to 10 it is "ID", "35", "24", the digits of the CNPJ, "55", "001",
    // "000000001" and "000000010".
    Id = "ID" + padded(cUF, 2) + padded(year, 4).substr(2) + fscAuxiliar::OnlyDigits(CNPJ) + padded(mod, 2)
         + padded(serie, 3) + padded(nNFIni, 9) + padded(nNFFin, 9);
    begin(Gerador, "inutNFe " + NFeNamespaceAttribute() + " versao=\"" + Versao + "\"");
    Gerador.WriteGroup("infInut Id=\"" + Id + "\"");
    // Two letters and 2 + 2 + 14 + 2 + 3 + 9 + 9 digits make 43; an empty CNPJ gives 29 and raises
    // the alert.
    if (Id.size() < 43)
        Gerador.AddAlert("DP04", "ID", "ID de inutilização inválido", "");
    Gerador.WriteField(xfText, "DP05", "tpAmb", 1, 1, 1, fscConversao::TpAmbToStr(tpAmb), "Identificação do Ambiente");
    Gerador.WriteField(xfText, "DP06", "xServ", 10, 10, 1, "INUTILIZAR", "Descrição do serviço");
    Gerador.WriteField(xfInteger, "DP07", "cUF", 2, 2, 1, cUF, "Código do UF (Unidade da Federação)");
    if (!fscAuxiliar::IsValidUFCode(cUF))
        Gerador.AddAlert("DP07", "cUF", "Conteúdo inválido", "Código do UF (Unidade da Federação)");
    Gerador.WriteField(xfInteger, "DP08", "ano", 2, 2, 1, year, "Ano");
    const std::optional<std::string> typed = Gerador.PartyNumber("DP09", CNPJ, "do emitente", Versao);
    // Without a value from PartyNumber the field is written from an empty text, and the validity
    // test below is skipped.
    const std::string cnpj = typed.value_or(std::string());
    Gerador.WriteField(xfText, "DP09", "CNPJ", 14, 14, 1, cnpj, "CNPJ(MF)");
    if (typed && !fscAuxiliar::IsValidCNPJ(cnpj))
        Gerador.AddAlert("DP09", "CNPJ", "Conteúdo inválido", "CNPJ(MF)");
    Gerador.WriteField(xfInteger, "DP10", "mod", 2, 2, 1, mod, "Modelo");
    Gerador.WriteField(xfInteger, "DP11", "serie", 1, 3, 1, serie, "Série do Documento Fiscal");
    Gerador.WriteField(xfInteger, "DP12", "nNFIni", 1, 9, 1, nNFIni, "Numero inicial");
    Gerador.WriteField(xfInteger, "DP13", "nNFFin", 1, 9, 1, nNFFin, "Numero final");
    // Equal numbers pass: they void a single number.
    if (nNFFin < nNFIni)
        Gerador.AddAlert("DP13", "nNFFin", "O numero final não pode ser menor que o inicial", "Numero final");
    // The limits of 15 and 255 characters apply to the filtered text, not to xJust as the caller
    // set it.
    Gerador.WriteField(xfText, "CP14", "xJust", 15, 255, 1, filterJustification(xJust, Gerador.Opcoes), "Justificativa");
    Gerador.WriteGroup("/infInut");
    // The signature has a writer of its own; its text goes in after infInut is closed and before
    // end closes the root. Its alerts are appended so that one of them also makes the result
    // false.
    if (!Signature.URI.empty()) {
        Signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
        Signature.GerarXml();
        Gerador.WriteText(Signature.Gerador.ArquivoFormatoXML());
        Gerador.ListaDeAlertas.insert(Gerador.ListaDeAlertas.end(), Signature.Gerador.ListaDeAlertas.begin(),
                                      Signature.Gerador.ListaDeAlertas.end());
    }
    return end(Gerador, "inutNFe");
}

bool TRetInutNFe::LerXml()
{
    if (!Verificar())
        return false;
    try {
        const std::string whole = Leitor.Arquivo;
        Leitor.Grupo = whole;
        // Level 1 always starts from Arquivo, so the same document can be cut several times. The
        // request part, when there is one, gives the Id.
        if (!Leitor.ExtractGroup(1, "inutNFe").empty())
            Id = Leitor.ReadAttribute("Id", "infInut");
        Leitor.Grupo = whole;
        std::string root = "retInutNFe";
        // Without the outer element, infInut itself serves as the root, and versao is then looked
        // for from that name on.
        if (Leitor.ExtractGroup(1, root).empty()) {
            root = "infInut";
            Leitor.Grupo = whole;
            if (Leitor.ExtractGroup(1, root).empty())
                return false;
        }
        versao = Leitor.ReadAttribute("versao", root);
        if (!readAmbiente(Leitor, tpAmb, MsgErro))
            return false;
        auto integer = [&](const char* tag) {
            long long n = 0;
            Leitor.ReadField(xfInteger, tag).asInteger(n);
            return int(n);
        };
        verAplic = Leitor.ReadField(xfText, "verAplic").asText();
        cStat = integer("cStat");
        xMotivo = Leitor.ReadField(xfText, "xMotivo").asText();
        cUF = integer("cUF");
        ano = integer("ano");
        CNPJ = Leitor.ReadField(xfText, "CNPJ").asText();
        mod = integer("mod");
        serie = integer("serie");
        nNFIni = integer("nNFIni");
        nNFFin = integer("nNFFin");
        dhRecbto = Leitor.ReadField(xfDateTime, "dhRecbto").asDateTime();
        nProt = Leitor.ReadField(xfText, "nProt").asText();
        // Back to the whole text: in a processed document the first infInut is the request's, and
        // xJust is taken from it. Grupo no longer holds the reply afterwards.
        Leitor.Grupo = whole;
        if (!Leitor.ExtractGroup(1, "infInut").empty())
            xJust = Leitor.ReadField(xfText, "xJust").asText();
        return true;
    } catch (const std::exception& e) {
        MsgErro = e.what();
        return false;
    }
}

} // namespace fscRetornos

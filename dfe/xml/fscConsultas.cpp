/*
 * Reads the service's replies to a taxpayer registry query and to NFC-e CSC administration, and
 * writes the CSC administration and document distribution requests. Each reader first calls
 * Verificar, then narrows Leitor from the whole text to an outer group and to its repeated inner
 * groups, copying tags into members. Anything thrown while parsing ends up in MsgErro with a false
 * result. Each writer fills Gerador from members set beforehand and returns true only when no
 * alert was collected, though the XML is built either way.
 */
#include "dfe/xml/fscConsultas.h"

#include "dfe/xml/DFeException.h"
#include "dfe/xml/fscAuxiliar.h"

#include <cstdio>

namespace fscRetornos {

using dfe::EFscDFeException;
using namespace fscGerador;

namespace {

std::string txt(fscLeitor::TLeitor& l, const std::string& tag)
{
    return l.ReadField(xfText, tag).asText();
}

// The zero start value is what the caller gets when the conversion stores nothing, so a missing
// number and a real 0 look alike.
int num(fscLeitor::TLeitor& l, const std::string& tag)
{
    long long v = 0;
    l.ReadField(xfInteger, tag).asInteger(v);
    return int(v);
}

// Finds the first name=" anywhere in the text, whichever element carries it, and returns empty
// text when it or the closing quote is missing. With versao="4.00" at offset 0, the value starts
// at 8, the quote is at 12 and the length is 12 - 0 - 6 - 2 = 4.
std::string firstAttribute(const std::string& text, const std::string& name)
{
    const size_t a = text.find(name + "=\"");
    if (a == std::string::npos)
        return {};
    const size_t b = text.find('"', a + name.size() + 2);
    return b == std::string::npos ? std::string() : text.substr(a + name.size() + 2, b - a - name.size() - 2);
}

// Restores leading zeros: "191" at width 14 gets eleven zeros in front. Empty text stays empty, so
// an absent CNPJ or CPF does not turn into a row of zeros, and longer text is never cut.
std::string padded(const std::string& value, size_t width)
{
    const std::string v = fscAuxiliar::Trim(value);
    if (v.empty() || v.size() >= width)
        return v;
    return std::string(width - v.size(), '0') + v;
}

// An absent tpAmb counts as production; an unknown code throws, which the calling LerXml turns
// into MsgErro.
fscConversao::TfscTipoAmbiente ambiente(fscLeitor::TLeitor& l)
{
    const std::string code = txt(l, "tpAmb");
    if (code.empty())
        return fscConversao::taProducao;
    bool ok = true;
    const auto v = fscConversao::StrToTpAmb(ok, code);
    if (!ok)
        throw EFscDFeException("tpAmb desconhecido: " + code);
    return v;
}

long long number(const std::string& text)
{
    const std::string t = fscAuxiliar::Trim(text);
    // Fifteen digits always fit a long long, so stoll cannot overflow. Empty, longer or non-digit
    // text gives 0.
    if (t.empty() || t.size() > 15 || fscAuxiliar::OnlyDigits(t) != t)
        return 0;
    return std::stoll(t);
}

} // namespace

bool TRetConsCad::LerXml()
{
    if (!Verificar())
        return false;
    try {
        Leitor.Grupo = Leitor.Arquivo;
        // Taken from the whole text before infCons is extracted, so it is the versao of the first
        // element that carries one.
        versao = firstAttribute(Leitor.Arquivo, "versao");
        if (Leitor.ExtractGroup(1, "infCons").empty())
            return false;
        // The same tags are read again for each infCad below; the group extracted last decides
        // which value comes back, so these header reads must stay ahead of the loop.
        CNPJ = padded(txt(Leitor, "CNPJ"), 14);
        CPF = padded(txt(Leitor, "CPF"), 11);
        verAplic = txt(Leitor, "verAplic");
        cStat = num(Leitor, "cStat");
        xMotivo = txt(Leitor, "xMotivo");
        UF = txt(Leitor, "UF");
        IE = txt(Leitor, "IE");
        dhCons = Leitor.ReadField(xfDateTime, "dhCons").asDateTime();
        cUF = num(Leitor, "cUF");
        InfCad.clear();
        // Occurrences are numbered from 1, and the first empty extraction ends the list.
        for (int i = 1;; ++i) {
            if (Leitor.ExtractGroup(2, "infCad", {}, i).empty())
                break;
            TInfCadCollectionItem& c = InfCad.emplace_back();
            c.CNPJ = padded(txt(Leitor, "CNPJ"), 14);
            c.CPF = padded(txt(Leitor, "CPF"), 11);
            c.IE = txt(Leitor, "IE");
            c.UF = txt(Leitor, "UF");
            c.cSit = num(Leitor, "cSit");
            c.indCredNFe = num(Leitor, "indCredNFe");
            c.indCredCTe = num(Leitor, "indCredCTe");
            c.xNome = txt(Leitor, "xNome");
            c.xFant = txt(Leitor, "xFant");
            c.xRegApur = txt(Leitor, "xRegApur");
            c.CNAE = num(Leitor, "CNAE");
            c.dIniAtiv = Leitor.ReadField(xfDate, "dIniAtiv").asDateTime();
            c.dUltSit = Leitor.ReadField(xfDate, "dUltSit").asDateTime();
            c.dBaixa = Leitor.ReadField(xfDate, "dBaixa").asDateTime();
            c.IEUnica = txt(Leitor, "IEUnica");
            c.IEAtual = txt(Leitor, "IEAtual");
            c.xLgr = txt(Leitor, "xLgr");
            c.nro = txt(Leitor, "nro");
            c.xCpl = txt(Leitor, "xCpl");
            c.xBairro = txt(Leitor, "xBairro");
            c.cMun = num(Leitor, "cMun");
            c.xMun = txt(Leitor, "xMun");
            c.CEP = num(Leitor, "CEP");
        }
        // A reply without infCad still leaves one blank entry, so InfCad is never empty after
        // success and its size alone does not prove that a taxpayer was found.
        if (InfCad.empty())
            InfCad.emplace_back();
        return true;
    } catch (const std::exception& e) {
        // Members read before the exception keep their new values; a false result therefore does
        // not mean the object is untouched.
        MsgErro = e.what();
        return false;
    }
}

bool TAdmCSCNFCe::GerarXml()
{
    Gerador.ClearXml();
    // The result depends on this list being empty, so alerts left from an earlier call would make
    // a good request fail.
    Gerador.ListaDeAlertas.clear();
    Gerador.WriteGroup("admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" + Versao + "\"");
    Gerador.WriteField(xfText, "AP03", "tpAmb", 1, 1, 1, fscConversao::TpAmbToStr(tpAmb), "Identificação do Ambiente");
    Gerador.WriteField(xfText, "AP04", "indOp", 1, 1, 1, fscConversao::IndOpToStr(indOp), "Indicador de Operação");
    Gerador.WriteField(xfText, "AP05", "raizCNPJ", 8, 8, 1, raizCNPJ, "Raiz do CNPJ");
    // Only a revocation names an existing CSC; for the other operations idCsc and codigoCsc are
    // ignored.
    if (indOp == fscConversao::ioRevogaCSC) {
        Gerador.WriteGroup("dadosCsc");
        Gerador.WriteField(xfText, "AP07", "idCsc", 6, 6, 1, fscAuxiliar::FormatIntZeroPadded(idCsc, 6),
                           "Identificador do CSC");
        // Tests the number itself, since the field above receives only its padded text, such as
        // "000042" for 42.
        if (idCsc < 0 || idCsc > 999999)
            Gerador.AddAlert("AP07", "idCsc", "Conteúdo inválido [" + std::to_string(idCsc) + "]",
                             "Identificador do CSC");
        Gerador.WriteField(xfText, "AP08", "codigoCsc", 16, 16, 1, codigoCsc, "Código do CSC");
        Gerador.WriteGroup("/dadosCsc");
    }
    Gerador.WriteGroup("/admCscNFCe");
    return Gerador.ListaDeAlertas.empty();
}

bool TRetAdmCSCNFCe::LerXml()
{
    if (!Verificar())
        return false;
    try {
        Leitor.Grupo = Leitor.Arquivo;
        if (Leitor.ExtractGroup(1, "retAdmCscNFCe").empty())
            return false;
        // Unlike the registry reply, this reads the extracted group, so a versao on an enclosing
        // element is not picked up.
        versao = firstAttribute(Leitor.Grupo, "versao");
        tpAmb = ambiente(Leitor);
        // When the tag is absent, indOp keeps the value it had before the call.
        if (const std::string op = txt(Leitor, "indOp"); !op.empty()) {
            bool ok = true;
            indOp = fscConversao::StrToIndOp(ok, op);
            if (!ok)
                throw EFscDFeException("indOp desconhecido: " + op);
        }
        cStat = num(Leitor, "cStat");
        xMotivo = txt(Leitor, "xMotivo");
        dadosCsc.clear();
        for (int i = 1;; ++i) {
            if (Leitor.ExtractGroup(2, "dadosCsc", {}, i).empty())
                break;
            TRetdadosCscCollectionItem& d = dadosCsc.emplace_back();
            d.idCsc = num(Leitor, "idCsc");
            d.codigoCsc = txt(Leitor, "codigoCsc");
        }
        // As with InfCad, one blank entry stands in for an empty list.
        if (dadosCsc.empty())
            dadosCsc.emplace_back();
        return true;
    } catch (const std::exception& e) {
        MsgErro = e.what();
        return false;
    }
}

// The wrapper and key group are also written as closing tags with "/" in front, so they must be
// bare names without attributes. The namespace is the reverse: it goes into the opening tag as it
// stands and must be the complete attribute text. An empty wrapper leaves distDFeInt as the
// outermost group.
TDistDFeInt::TDistDFeInt(std::string versao, std::string namespaceText, std::string wrapper, std::string keyGroup,
                         std::string keyElement, bool writeCUFAutor)
    : m_versao(std::move(versao)), m_namespace(std::move(namespaceText)), m_wrapper(std::move(wrapper)),
      m_keyGroup(std::move(keyGroup)), m_keyElement(std::move(keyElement)), m_writeCUFAutor(writeCUFAutor)
{
}

bool TDistDFeInt::GerarXml()
{
    Gerador.ClearXml();
    Gerador.ListaDeAlertas.clear();
    if (!m_wrapper.empty())
        Gerador.WriteGroup(m_wrapper);
    Gerador.WriteGroup("distDFeInt " + m_namespace + " versao=\"" + m_versao + "\"");
    Gerador.WriteField(xfText, "A03", "tpAmb", 1, 1, 1, fscConversao::TpAmbToStr(tpAmb), "Identificação do Ambiente");
    if (m_writeCUFAutor)
        Gerador.WriteField(xfInteger, "A04", "cUFAutor", 2, 2, 0, cUFAutor, "Sigla da UF");
    Gerador.WriteCNPJCPF("A05", "A06", CNPJCPF, true, true);
    // Exactly one query is written, by precedence: a specific NSU, then an access key, then
    // everything after ultNSU. A leftover NSU therefore hides chDFe, and both must be empty for
    // ultNSU to be used.
    if (!NSU.empty()) {
        Gerador.WriteGroup("consNSU");
        Gerador.WriteField(xfText, "A10", "NSU", 1, 15, 1, fscAuxiliar::FormatIntZeroPadded(number(NSU), 15),
                           "NSU específico");
        Gerador.WriteGroup("/consNSU");
    } else if (!chDFe.empty()) {
        Gerador.WriteGroup(m_keyGroup);
        Gerador.WriteField(xfText, "A12", m_keyElement, 44, 44, 1, chDFe, "Chave do DFe");
        // An invalid key is still written; the alert is what makes the method return false.
        if (!fscAuxiliar::ValidateAccessKey(chDFe))
            Gerador.AddAlert("A12", m_keyElement, "Chave do DFe inválida", "");
        Gerador.WriteGroup("/" + m_keyGroup);
    } else {
        Gerador.WriteGroup("distNSU");
        // "123" goes out as "000000000000123", and an empty ultNSU as fifteen zeros.
        Gerador.WriteField(xfText, "A08", "ultNSU", 1, 15, 1, fscAuxiliar::FormatIntZeroPadded(number(ultNSU), 15),
                           "Último NSU recebido pela Empresa");
        Gerador.WriteGroup("/distNSU");
    }
    Gerador.WriteGroup("/distDFeInt");
    if (!m_wrapper.empty())
        Gerador.WriteGroup("/" + m_wrapper);
    return Gerador.ListaDeAlertas.empty();
}

} // namespace fscRetornos

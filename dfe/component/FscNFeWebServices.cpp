/*
 * Exchanges requests and replies with the SEFAZ services for NF-e and NFC-e. Each service class
 * overrides steps of TDFeWebService: it picks the address and SOAP names, builds the request in
 * DadosMsg, and reads the reply into its Retorno or reply object. The address step often settles
 * the layout, version and state that the later steps use, so the order counts. Services that
 * receive a protocol attach it to the notes of the component's shared list and may save them.
 * TWebServices holds the services and chains the submission of a batch with the query of its
 * result.
 */
#include "dfe/component/FscNFeWebServices.h"

#include "dfe/component/FscIntegrador.h"
#include "dfe/xml/DFeException.h"
#include "dfe/xml/FscDFeUtil.h"
#include "dfe/xml/fscAuxiliar.h"
#include "dfe/xml/fscMensagensSefaz.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

namespace FscNFe {

using dfe::EFscNFeException;
using FscDFe::TfscVersaoDF;

namespace {

// Versions and amounts go out as text with two decimals, so 4.0 becomes 4.00 and 3.1 becomes 3.10.
std::string twoDecimals(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Every " xmlns=\"<NF-e namespace>\"", in any letter case.
std::string removeNFeNamespace(std::string xml)
{
    // The needle includes the blank before xmlns, so removing the attribute leaves the rest of the
    // tag correctly spaced. A declaration with a prefix, such as xmlns:ds, doesn't match and
    // stays.
    const std::string needle = LowerAscii(std::string(" xmlns=\"") + fscDFe::NAMESPACE_NFE + "\"");
    std::string low = LowerAscii(xml);
    // The search runs on the lower-case copy while the erasing is done on both strings at the same
    // position. Both must keep the same length, or the next position found would point at the
    // wrong place in the original text.
    for (size_t p; (p = low.find(needle)) != std::string::npos;) {
        xml.erase(p, needle.size());
        low.erase(p, needle.size());
    }
    return xml;
}

// The content of the first element `name` (any prefix, any case), trimmed.
std::string elementContent(const std::string& raw, const std::string& name)
{
    const std::string low = LowerAscii(raw);
    const std::string n = LowerAscii(name);
    // Positions found in the lower-case copy are used to cut the original text, which works
    // because lowering ASCII letters keeps the length. Closing tags, declarations and comments are
    // skipped by looking at their second character.
    for (size_t p = low.find('<'); p != std::string::npos; p = low.find('<', p + 1)) {
        size_t q = p + 1;
        if (q < low.size() && (low[q] == '/' || low[q] == '?' || low[q] == '!'))
            continue;
        size_t e = q;
        while (e < low.size() && low[e] != '>' && low[e] != ' ' && low[e] != '/')
            ++e;
        std::string tag = low.substr(q, e - q);
        // Only the part after the colon is compared, so env:Body matches Body. The closing tag is
        // then searched with the prefix included.
        const size_t colon = tag.find(':');
        if (colon != std::string::npos)
            tag = tag.substr(colon + 1);
        if (tag != n)
            continue;
        const size_t gt = low.find('>', e);
        if (gt == std::string::npos)
            return {};
        // A self-closing element has no content, so it gives the same empty result as a missing
        // one.
        if (low[gt - 1] == '/')
            return {};
        const std::string qname = low.substr(q, e - q);
        const size_t close = low.find("</" + qname, gt);
        if (close == std::string::npos)
            return {};
        return fscAuxiliar::Trim(raw.substr(gt + 1, close - gt - 1));
    }
    return {};
}

std::string replaceAllNoCase(std::string text, const std::string& what, const std::string& with)
{
    std::string low = LowerAscii(text);
    const std::string w = LowerAscii(what);
    // Going on after the inserted text keeps the loop finite even when the replacement contains
    // the searched text.
    for (size_t p = low.find(w); p != std::string::npos; p = low.find(w, p + with.size())) {
        text.replace(p, what.size(), with);
        low.replace(p, what.size(), LowerAscii(with));
    }
    return text;
}

// Packs the batch with gzip and returns it as Base64, a text form that fits into the XML body. A
// failure at either zlib step raises instead of returning a partial text.
std::string gzipBase64(const std::string& data)
{
    z_stream zs{};
    // In zlib, 15 window bits plus 16 ask for a gzip header and trailer instead of the zlib ones.
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw dfe::EFscDFeException("Erro ao compactar o lote");
    // deflateBound gives an upper limit for the output, so one deflate call with Z_FINISH can
    // complete the work. Any result other than Z_STREAM_END therefore counts as a failure.
    std::string out(deflateBound(&zs, uLong(data.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    // The stream is released before the result is tested, so the throw below doesn't leak zlib's
    // state. total_out stays readable afterwards because it is a field of the local struct.
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw dfe::EFscDFeException("Erro ao compactar o lote");
    out.resize(zs.total_out);
    return FscDFeSSL::Base64Encode(out);
}

// The day comes first, as in 05/03/2024 14:07:09. With emptyWhenZero an unset date gives an empty
// text; without it the fields are printed as they are.
std::string dateText(const dfe::DateTime& dt, bool emptyWhenZero)
{
    if (emptyWhenZero && !dt.isSet())
        return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", dt.day, dt.month, dt.year, dt.hour, dt.minute,
                  dt.second);
    return buf;
}

std::string ambText(fscConversao::TfscTipoAmbiente a)
{
    return fscConversao::TpAmbToStr(a);
}

std::string ufText(int cUF)
{
    return fscConversao::CUFToUF(cUF);
}

// The version of the first note speaks for the whole batch. A note without a version (0 or less)
// counts as 2.00, and an empty list falls back to the configured version.
TfscVersaoDF batchVersion(TNotasFiscais& notas, const FscDFe::TConfiguracoesNFe& conf)
{
    if (notas.Count() == 0)
        return conf.Geral().VersaoDF;
    const double v = notas.Items(0).NFe().infNFe.versao;
    return VersaoDFDeNumero(v > 0 ? v : 2.00);
}

// Model and state of a batch: those of its first note (whose environment
// must be the configured one), else the configured ones.
void batchModelAndState(TNotasFiscais& notas, const FscDFe::TConfiguracoesNFe& c, FscDFe::TfscModeloDF& model,
                        int& cUF)
{
    // The configured values are assigned first so that both outputs are filled even when the list
    // is empty.
    model = c.Geral().ModeloDF();
    cUF = c.WebServices().UFCodigo();
    if (notas.Count() == 0)
        return;
    const fscNFe::TNFe& first = notas.Items(0).NFe();
    model = first.ide.mod == 65 ? FscDFe::moNFCe : FscDFe::moNFe;
    cUF = first.ide.cUF;
    // The address is looked up for the configured environment, so a note written for another one
    // is refused while the address is being chosen. Only the first note is compared.
    if (first.ide.tpAmb != c.WebServices().Ambiente)
        throw EFscNFeException("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                               "(Configuracoes.WebServices.Ambiente)");
}

} // namespace

TfscVersaoDF VersaoDFDeNumero(double v)
{
    if (v < 3.00 - 1e-9)
        return FscDFe::ve200;
    if (v < 3.10 - 1e-9)
        return FscDFe::ve300;
    if (v < 4.00 - 1e-9)
        return FscDFe::ve310;
    return FscDFe::ve400;
}

// ---- TNFeWebService --------------------------------------------------------------

TNFeWebService::TNFeWebService(TFscNFe& owner) : TDFeWebService(owner), m_nfe(owner)
{
    // A derived class that sets no layout of its own keeps this one.
    Layout = fscConversaoNFe::LayNfeStatusServico;
}

// Resets the part shared by the services. The derived versions set their own Status after this
// call, because it puts Status back to 0.
void TNFeWebService::Limpar()
{
    TDFeWebService::Limpar();
    Status = 0;
    m_nfe.SSL().UseCertificateHTTP = true;
}

// Saves the SSL type and the header element that EncerrarServico puts back, so the two methods
// work as a pair.
void TNFeWebService::PrepararServico()
{
    TDFeWebService::PrepararServico();
    m_oldSSLType = m_nfe.SSL().SSLType;
    m_oldCabecalho = ElementoCabecalho;
    // The header element is cleared only after it was saved. In the other order the batch
    // services, which take it from m_oldCabecalho for versions below 4.00, would find it empty.
    if (ConfiguracoesNFe().Geral().VersaoDF == FscDFe::ve400)
        ElementoCabecalho.clear();
    m_nfe.SetStatus(Status);
}

void TNFeWebService::DefinirURL()
{
    // Emptied so that nothing of an earlier call stays in place when the look-up finds less. The
    // methods that settle the service names also rely on empty values to know where their defaults
    // are needed.
    VersaoDados.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    TfscVersaoDF version = ConfiguracoesNFe().Geral().VersaoDF;
    std::string wsdl;
    m_nfe.GetServiceUrl(Layout, version, URL, wsdl, SoapAction);
    Servico = wsdl;
    // GetServiceUrl takes the version by reference, so the text is built from its value after the
    // call and not from the configured one.
    VersaoDados = twoDecimals(FscDFe::VersaoDFToDouble(version));
}

// Chooses the authoriser before the look-up: the state of the given code, or a SVC contingency
// authoriser when the form of emission asks for one. In normal emission code 35 leads to SP; with
// teSVCRS the same code leads to SVC-RS.
void TNFeWebService::DefinirURLPara(FscDFe::TfscModeloDF model, int cUF, TfscVersaoDF version)
{
    const auto& c = ConfiguracoesNFe();
    std::string authoriser = fscConversao::CUFToUF(cUF);
    if (c.Geral().FormaEmissao == fscConversao::teSVCAN)
        authoriser = "SVC-AN";
    else if (c.Geral().FormaEmissao == fscConversao::teSVCRS)
        authoriser = "SVC-RS";
    BuscarURL(FscDFe::ModeloDFToPrefixo(model), authoriser, c.WebServices().Ambiente,
              FscDFe::VersaoDFToDouble(version));
}

void TNFeWebService::BuscarURL(const std::string& modelo, const std::string& autorizador,
                               fscConversao::TfscTipoAmbiente amb, double versao)
{
    VersaoDados.clear();
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    // The look-up works on a copy, and VersaoDados is taken from that copy afterwards instead of
    // from the parameter.
    double v = versao;
    std::string wsdl;
    m_nfe.LoadServiceUrl(modelo, autorizador, amb, fscConversaoNFe::LayOutToServico(Layout), v, URL, wsdl,
                         SoapAction);
    Servico = wsdl;
    VersaoDados = twoDecimals(v);
}

// Settles service and action names after the address look-up. Below 4.00 both are built from the
// root and overwrite what the look-up found; from 4.00 on the names found win and the built ones
// only fill gaps. With nome400 NFeAutorizacao4 and operacao400 nfeAutorizacaoLote, an empty action
// becomes the service name followed by /nfeAutorizacaoLote.
void TNFeWebService::NomesServico(bool anterior, bool antes400, const std::string& nomeAnterior,
                                  const std::string& nome310, const std::string& nome400,
                                  const std::string& operacao400)
{
    const std::string root = UrlWsdl();
    if (anterior || antes400) {
        // anterior decides the name first, so the older layout gets nomeAnterior even though
        // antes400 may hold as well.
        Servico = root + (anterior ? nomeAnterior : nome310);
        SoapAction = Servico;
        return;
    }
    if (Servico.empty())
        Servico = root + nome400;
    if (SoapAction.empty())
        SoapAction = Servico + "/" + operacao400;
}

std::string TNFeWebService::GerarVersaoDadosSoap()
{
    // The address look-up normally fills VersaoDados. When it is still empty the value is fetched
    // here and kept, so later readers see the same version.
    if (VersaoDados.empty())
        VersaoDados = m_nfe.GetServiceVersion(Layout);
    return "<versaoDados>" + VersaoDados + "</versaoDados>";
}

void TNFeWebService::EncerrarServico()
{
    m_nfe.SSL().SSLType = m_oldSSLType;
    ElementoCabecalho = m_oldCabecalho;
    // TNFeRetRecepcao::Executar turns this flag off while it repeats its query, so the component
    // doesn't go idle between attempts.
    if (m_restoreStatus)
        m_nfe.SetStatus(0);
}

void TNFeWebService::TransmitirEnvelope()
{
    // Only NFC-e traffic passes through the MF-e Integrador.
    FscDFe::TFscIntegrador* integrador = m_nfe.Integrador();
    // For an NF-e the link is taken off just for this call and put back on both ways out; the bare
    // throw passes on the original exception. Without the restore in the catch block one failed
    // call would leave the component without its Integrador.
    if (integrador && ConfiguracoesNFe().Geral().ModeloDF() == FscDFe::moNFe) {
        m_nfe.SetIntegrador(nullptr);
        try {
            TDFeWebService::TransmitirEnvelope();
        } catch (...) {
            m_nfe.SetIntegrador(integrador);
            throw;
        }
        m_nfe.SetIntegrador(integrador);
        return;
    }
    TDFeWebService::TransmitirEnvelope();
}

void TNFeWebService::DefinirParametrosIntegrador()
{
    TDFeWebService::DefinirParametrosIntegrador();
    if (FscDFe::TFscIntegrador* i = m_nfe.Integrador()) {
        std::string name = FscDFe::ModeloDFToPrefixo(ConfiguracoesNFe().Geral().ModeloDF());
        // The lambda takes an unsigned char because std::toupper has undefined behaviour for
        // negative char values.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
        i->ComponentName = name;
    }
}

// Names the method to call, together with the data version. It does nothing without an Integrador,
// so the services can call it unconditionally. The last argument is true in the homologation
// environment.
void TNFeWebService::MetodoIntegrador(const std::string& metodo, const std::string& versaoDados)
{
    FscDFe::TFscIntegrador* i = m_nfe.Integrador();
    if (!i)
        return;
    i->SetParameter("versaoDados", versaoDados);
    i->SetNomeMetodo(metodo, ConfiguracoesNFe().WebServices().Ambiente == fscConversao::taHomologacao);
}

// Describes the note to the Integrador: the digits of its Id, the issue time without separators
// and the total with two decimals. An issue time of 5 March 2024, 14:07:09 is passed as
// 20240305140709.
void TNFeWebService::NotaIntegrador(const fscNFe::TNFe& note)
{
    FscDFe::TFscIntegrador* i = m_nfe.Integrador();
    if (!i)
        return;
    const dfe::DateTime& d = note.ide.dEmi;
    char when[32];
    std::snprintf(when, sizeof when, "%04d%02d%02d%02d%02d%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    i->SetParameter("NumeroNFCe", fscAuxiliar::OnlyDigits(note.infNFe.Id));
    i->SetParameter("DataHoraNFCeGerado", when);
    i->SetParameter("ValorNFCe", note.total.ICMSTot.vNF.toDecimalString(2).toStdString());
}

std::string TNFeWebService::VersaoDFTexto() const
{
    return twoDecimals(FscDFe::VersaoDFToDouble(ConfiguracoesNFe().Geral().VersaoDF));
}

// Takes the content of the first candidate element that isn't empty, in the order given. When no
// candidate matches, the text is empty as ExigirResposta runs. The NF-e namespace is removed last,
// so the text can be embedded in a document that declares it at its root, as the voiding service
// does.
void TNFeWebService::LerResultado(std::initializer_list<const char*> candidates)
{
    RespostaServico.clear();
    for (const char* c : candidates) {
        RespostaServico = elementContent(RespostaBruta, c);
        if (!RespostaServico.empty())
            break;
    }
    ExigirResposta();
    RespostaServico = removeNFeNamespace(RespostaServico);
}

// ---- attaching a protocol ------------------------------------------------------

void AnexarProtocolo(TFscNFe& component, NotaFiscal& note, const fscDFe::TProcNFe& prot, const std::string& protXml,
                     const std::string& version, bool onlyProcessed, bool digestIgnoringCase)
{
    auto& conf = component.Configuracoes();
    fscNFe::TNFe& nfe = note.NFe();
    // The digest is compared before the note is touched, so a protocol that belongs to other
    // content raises and leaves the note unchanged. A protocol without a digest, or the option
    // switched off, skips the test.
    if (conf.Geral().ValidarDigest && !prot.digVal.empty()) {
        const std::string& mine = nfe.signature.DigestValue;
        const bool same = digestIgnoringCase ? LowerAscii(mine) == LowerAscii(prot.digVal) : mine == prot.digVal;
        if (!same)
            throw EFscNFeException("DigestValue do documento " + note.GetAccessKey() + " não confere.");
    }
    auto& p = nfe.procNFe;
    p.tpAmb = prot.tpAmb;
    p.verAplic = prot.verAplic;
    p.chNFe = prot.chNFe;
    p.dhRecbto = prot.dhRecbto;
    p.nProt = prot.nProt;
    p.digVal = prot.digVal;
    p.cStat = prot.cStat;
    p.xMotivo = prot.xMotivo;
    // Status and reason are already copied at this point, so a refused note still shows why it was
    // refused. With onlyProcessed its XML and its file are left alone.
    if (onlyProcessed && !TFscNFe::IsProcessedStatus(prot.cStat))
        return;

    fscDFe::TProcNFe proc;
    proc.Gerador.Opcoes.FormatoAlerta = conf.Geral().FormatoAlerta();
    proc.Gerador.Opcoes.RetirarAcentos = conf.Geral().RetirarAcentos;
    proc.Gerador.Opcoes.RetirarEspacos = conf.Geral().RetirarEspacos;
    proc.Gerador.Opcoes.IdentarXML = conf.Geral().IdentarXML;
    proc.Versao = version;
    std::string signedXml = note.GetSignedXml();
    // The note is placed inside another document, and XML allows a declaration only at the very
    // start, so the one of the signed text is cut off first.
    if (signedXml.compare(0, 2, "<?") == 0) {
        const size_t e = signedXml.find("?>");
        if (e != std::string::npos)
            signedXml = signedXml.substr(e + 2);
    }
    proc.XmlNFe = signedXml;
    proc.XmlProt = protXml;
    proc.GerarXml();
    // The combined document becomes the note's stored XML. This has to come before the saving,
    // which writes the stored text.
    note.SetXmlOriginal(proc.Gerador.ArquivoFormatoXML());

    GravarNotaAtualizada(component, note);
}

// Writes the note's stored XML if saving is on and, where only processed notes are wanted, the
// note counts as processed. Callers bring the XML up to date first.
void GravarNotaAtualizada(TFscNFe& component, NotaFiscal& note)
{
    const auto& files = component.Configuracoes().Arquivos();
    if (files.Salvar && (!files.SalvarApenasNFeProcessadas || note.GetProcessed())) {
        // A file the note is already linked to is updated in place, provided it still exists. If
        // its name differs from the default one, SaveXml is called as well, so two files can
        // result.
        if (!note.NomeArq().empty() && std::filesystem::exists(note.NomeArq()))
            component.SaveXmlFile(note.NomeArq(), note.XmlOriginal(), {}, true);
        const std::string defaultName = note.BuildFileName();
        if (note.NomeArq() != defaultName)
            note.SaveXml();
    }
}

// ---- TNFeRecepcao ---------------------------------------------------------------

TNFeRecepcao::TNFeRecepcao(TFscNFe& owner, TNotasFiscais& notas) : TNFeWebService(owner), m_notas(notas)
{
    Limpar();
}

void TNFeRecepcao::Limpar()
{
    TNFeWebService::Limpar();
    Status = 2;
    Layout = fscConversaoNFe::LayNfeAutorizacao;
    ArquivoEnvio = "env-lot";
    ArquivoResposta = "rec";
    nRec.clear();
    Retorno = {};
    dhRecbto = {};
    tMed = 0;
    // New readers for both reply forms, so no field of an earlier reply survives. TratarResposta
    // fills just one of them.
    AsyncReply = std::make_unique<fscRetornos::TretEnvNFe>();
    SyncReply = std::make_unique<fscRetornos::TRetConsSitNFe>();
}

void TNFeRecepcao::PrepararServico()
{
    // LayoutVersion has to be known before DefinirURL, which chooses layout and address from it.
    LayoutVersion = batchVersion(m_notas, ConfiguracoesNFe());
    TNFeWebService::PrepararServico();
    // The batch's own version decides whether a SOAP header is sent.
    ElementoCabecalho = LayoutVersion < FscDFe::ve400 ? m_oldCabecalho : std::string();
}

void TNFeRecepcao::DefinirURL()
{
    auto& c = ConfiguracoesNFe();
    FscDFe::TfscModeloDF model;
    int cUF;
    batchModelAndState(m_notas, c, model, cUF);
    Retorno.tpAmb = c.WebServices().Ambiente;
    // The layout chosen here steers later steps: DefinirServicoEAction and DefinirDadosMsg test
    // it, so this method has to run before them.
    Layout = TFscNFe::UsesAuthorizationLayout(LayoutVersion, model, cUF) ? fscConversaoNFe::LayNfeAutorizacao
                                                                          : fscConversaoNFe::LayNfeRecepcao;
    DefinirURLPara(model, cUF, LayoutVersion);
}

void TNFeRecepcao::DefinirServicoEAction()
{
    NomesServico(Layout == fscConversaoNFe::LayNfeRecepcao, LayoutVersion < FscDFe::ve400, "NfeRecepcao2",
                 "NfeAutorizacao", "NFeAutorizacao4", "nfeAutorizacaoLote");
    // Compression changes the action and the body element but not the service name. With the built
    // names, NfeAutorizacao becomes NfeAutorizacaoLoteZip below 4.00, and nfeAutorizacaoLote
    // becomes nfeAutorizacaoLoteZIP from 4.00 on. The suffix doesn't pile up over several
    // sendings, because the address look-up clears the action each time.
    if (Compressed) {
        SoapAction += LayoutVersion < FscDFe::ve400 ? "LoteZip" : "ZIP";
        ElementoCorpo = "nfeDadosMsgZip";
    } else {
        // Set on this path too, as the body element of an earlier compressed sending would
        // otherwise remain.
        ElementoCorpo = "nfeDadosMsg";
    }
}

void TNFeRecepcao::DefinirDadosMsg()
{
    // The batch number goes out as given: 1 to 15 digits.
    const std::string lote = fscAuxiliar::Trim(idLote);
    if (lote.empty() || lote.size() > 15 || !std::all_of(lote.begin(), lote.end(), [](unsigned char ch) {
            return std::isdigit(ch) != 0;
        }))
        throw EFscNFeException("Número do lote inválido: \"" + lote + "\" (de 1 a 15 dígitos)");
    // indSinc goes out with the authorisation layout, with NFC-e as the configured model, or from
    // 3.10 on. An NF-e batch under the older reception layout is sent without it.
    std::string indicator;
    if (Layout == fscConversaoNFe::LayNfeAutorizacao || ConfiguracoesNFe().Geral().ModeloDF() == FscDFe::moNFCe
        || LayoutVersion >= FscDFe::ve310)
        indicator = std::string("<indSinc>") + (indSinc ? "1" : "0") + "</indSinc>";
    std::string notes;
    for (int i = 0; i < m_notas.Count(); ++i) {
        // Only the NFe element is taken, from its opening tag through the 6 characters of its
        // closing tag. That leaves behind a declaration or an enclosing nfeProc, while the signed
        // text itself goes out unchanged.
        const std::string& xml = m_notas.Items(i).GetSignedXml();
        const size_t a = xml.find("<NFe");
        const size_t b = a == std::string::npos ? a : xml.find("</NFe>", a);
        if (a != std::string::npos && b != std::string::npos)
            notes += xml.substr(a, b + 6 - a);
    }
    DadosMsg = std::string("<enviNFe xmlns=\"") + fscDFe::NAMESPACE_NFE + "\" versao=\"" + VersaoDados + "\">"
               + "<idLote>" + fscAuxiliar::Trim(idLote) + "</idLote>" + indicator + notes + "</enviNFe>";
    if (Compressed)
        DadosMsg = gzipBase64(DadosMsg);
    // The limit of 512000 bytes is 500 times 1024 and applies to the final text, so a compressed
    // batch is measured after gzip and Base64. As Base64 turns 3 bytes into 4, that leaves room
    // for about 384000 bytes of gzip data.
    if (DadosMsg.size() > 512000)
        LancarErro("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: "
                   + std::to_string(DadosMsg.size() / 1024) + " Kbytes");
    // PrefixoArquivo prefers the receipt number in synchronous mode, so one left from an earlier
    // reply would name the files of this request.
    nRec.clear();
}

void TNFeRecepcao::DefinirParametrosIntegrador()
{
    TNFeWebService::DefinirParametrosIntegrador();
    // An empty list has no note to describe, so only the method and the configured version are
    // passed on.
    if (m_notas.Count() == 0) {
        MetodoIntegrador("NfeAutorizacaoLote12", VersaoDFTexto());
        return;
    }
    const fscNFe::TNFe& first = m_notas.Items(0).NFe();
    MetodoIntegrador("NfeAutorizacaoLote12", twoDecimals(first.infNFe.versao));
    NotaIntegrador(first);
}

// Tells which reply form to expect. Even a batch sent as synchronous is read in the asynchronous
// form when the configured model is NF-e and the version lies below 3.10.
bool TNFeRecepcao::leituraAssincrona() const
{
    return !indSinc || (ConfiguracoesNFe().Geral().ModeloDF() == FscDFe::moNFe && LayoutVersion < FscDFe::ve310);
}

bool TNFeRecepcao::TratarResposta()
{
    LerResultado({"nfeAutorizacaoLoteResult", "nfeAutorizacaoResult", "nfeAutorizacaoLoteZipResult", "nfeResultMsg",
                  "nfeResultMsgZip", "nfeRecepcaoLote2Result"});
    if (leituraAssincrona()) {
        AsyncReply->Leitor.Arquivo = RespostaServico;
        if (!AsyncReply->LerXml())
            throw dfe::EFscDFeException("Resposta inválida do serviço: " + AsyncReply->MsgErro);
        Retorno.versao = AsyncReply->versao;
        Retorno.tpAmb = AsyncReply->tpAmb;
        Retorno.verAplic = AsyncReply->verAplic;
        Retorno.cStat = AsyncReply->cStat;
        Retorno.xMotivo = AsyncReply->xMotivo;
        Retorno.cUF = AsyncReply->cUF;
        dhRecbto = AsyncReply->infRec.dhRecbto;
        tMed = AsyncReply->infRec.tMed;
        nRec = fscAuxiliar::Trim(AsyncReply->infRec.nRec);
        Mensagem = Retorno.xMotivo;
        // In the asynchronous form only status 103 is a success. The receipt number read above is
        // what TWebServices::Envia hands to the batch query.
        return Retorno.cStat == 103;
    }

    // The synchronous reply goes through the reader of the situation query, so its root element is
    // first renamed to retConsSitNFe. Both the test and the replacement ignore letter case.
    std::string text = RespostaServico;
    if (LowerAscii(text).find("retenvinfe") != std::string::npos)
        text = replaceAllNoCase(text, "retEnviNFe", "retConsSitNFe");
    else if (LowerAscii(text).find("retconsrecinfe") != std::string::npos)
        text = replaceAllNoCase(text, "retConsReciNFe", "retConsSitNFe");
    SyncReply->Leitor.Arquivo = text;
    if (!SyncReply->LerXml())
        throw dfe::EFscDFeException("Resposta inválida do serviço: " + SyncReply->MsgErro);
    const auto& r = *SyncReply;
    Retorno.versao = r.versao;
    Retorno.tpAmb = r.tpAmb;
    Retorno.verAplic = r.verAplic;
    nRec = fscAuxiliar::Trim(r.nRec);
    Retorno.cUF = r.cUF;
    // The protocol's status and reason take precedence over those of the batch: with batch status
    // 104 and protocol status 100, Retorno.cStat is 100. The success test below therefore reads
    // r.cStat and not Retorno.
    Retorno.cStat = r.protNFe.cStat > 0 ? r.protNFe.cStat : r.cStat;
    Retorno.xMotivo = !r.protNFe.xMotivo.empty() ? r.protNFe.xMotivo : r.xMotivo;
    Mensagem = Retorno.xMotivo;
    dhRecbto = r.dhRecbto;
    // The suffix of the reply's file depends on whether a receipt number came back, and
    // PrefixoArquivo makes the same distinction for the part in front of it.
    ArquivoResposta = nRec.empty() ? "pro-lot" : "pro-rec";

    const bool ok = r.cStat == 104 && TFscNFe::IsProcessedStatus(r.protNFe.cStat);
    if (!ok)
        return false;
    // The protocol is matched by the digits of the access key, so the position of the note in the
    // list doesn't matter. The loop ends at the first match, and a key without a note in the list
    // isn't an error.
    const std::string key = fscAuxiliar::OnlyDigits(r.protNFe.chNFe);
    for (int i = 0; i < m_notas.Count(); ++i) {
        NotaFiscal& n = m_notas.Items(i);
        if (n.GetAccessKey() != key)
            continue;
        fscDFe::TProcNFe prot;
        prot.tpAmb = r.tpAmb;
        prot.verAplic = r.verAplic;
        prot.chNFe = r.protNFe.chNFe;
        prot.dhRecbto = r.protNFe.dhRecbto;
        prot.nProt = r.protNFe.nProt;
        prot.digVal = r.protNFe.digVal;
        prot.cStat = r.protNFe.cStat;
        prot.xMotivo = r.protNFe.xMotivo;
        AnexarProtocolo(Componente(), n, prot, r.XMLprotNFe, VersaoDados, false);
        break;
    }
    return true;
}

std::string TNFeRecepcao::PrefixoArquivo()
{
    return indSinc && !nRec.empty() ? nRec : fscAuxiliar::Trim(idLote);
}

std::string TNFeRecepcao::TextoLogResposta()
{
    const auto& R = Retorno;
    // In synchronous mode the log shows the protocol's own status and reason, not the merged
    // values kept in Retorno.
    if (indSinc)
        return "Versão Layout: " + R.versao + " \r\nAmbiente: " + ambText(R.tpAmb) + " \r\nVersão Aplicativo: "
               + R.verAplic + " \r\nStatus Código: " + std::to_string(SyncReply->protNFe.cStat)
               + " \r\nStatus Descrição: " + SyncReply->protNFe.xMotivo + " \r\nUF: " + ufText(R.cUF)
               + " \r\ndhRecbto: " + dateText(dhRecbto, false) + " \r\nchNFe: " + SyncReply->chNFe + " \r\n";
    return "Versão Layout: " + R.versao + " \r\nAmbiente: " + ambText(R.tpAmb) + " \r\nVersão Aplicativo: "
           + R.verAplic + " \r\nStatus Código: " + std::to_string(R.cStat) + " \r\nStatus Descrição: " + R.xMotivo
           + " \r\nUF: " + ufText(R.cUF) + " \r\nRecibo: " + nRec + " \r\nRecebimento: " + dateText(dhRecbto, true)
           + " \r\nTempo Médio: " + std::to_string(tMed) + " \r\n";
}

// ---- TNFeRetRecepcao ---------------------------------------------------------------

TNFeRetRecepcao::TNFeRetRecepcao(TFscNFe& owner, TNotasFiscais& notas) : TNFeWebService(owner), m_notas(notas)
{
    Limpar();
}

// Before the last reply is discarded, its protocols are matched by key to the notes and wiped from
// them, so the next attempt starts without the old status. This must precede LimparConsulta, which
// replaces the very reply being read. During construction BatchReply is still null and the loop is
// skipped.
void TNFeRetRecepcao::Limpar()
{
    // Only the protocols of the last attempt stay on the notes.
    if (BatchReply)
        for (const auto& prot : BatchReply->ProtDFe)
            for (int i = 0; i < m_notas.Count(); ++i) {
                NotaFiscal& n = m_notas.Items(i);
                if (n.GetAccessKey() != fscAuxiliar::OnlyDigits(prot.chDFe))
                    continue;
                auto& p = n.NFe().procNFe;
                p.verAplic.clear();
                p.chNFe.clear();
                p.dhRecbto = {};
                p.nProt.clear();
                p.digVal.clear();
                p.cStat = 0;
                p.xMotivo.clear();
            }
    LimparConsulta();
}

// The part of the reset that leaves the notes alone, shared with TNFeRecibo. Until a reply
// arrives, Retorno holds the configured environment and state. The receipt number isn't reset
// here.
void TNFeRetRecepcao::LimparConsulta()
{
    TNFeWebService::Limpar();
    Status = 3;
    Layout = fscConversaoNFe::LayNfeRetAutorizacao;
    ArquivoEnvio = "ped-rec";
    ArquivoResposta = "pro-rec";
    Retorno = {};
    Retorno.tpAmb = ConfiguracoesNFe().WebServices().Ambiente;
    Retorno.cUF = ConfiguracoesNFe().WebServices().UFCodigo();
    cMsg = 0;
    xMsg.clear();
    BatchReply = std::make_unique<fscRetornos::TRetConsReciDFe>("NFe");
}

void TNFeRetRecepcao::PrepararServico()
{
    // As in the submission, the batch's version is settled before the address is chosen.
    LayoutVersion = batchVersion(m_notas, ConfiguracoesNFe());
    TNFeWebService::PrepararServico();
    ElementoCabecalho = LayoutVersion < FscDFe::ve400 ? m_oldCabecalho : std::string();
}

void TNFeRetRecepcao::DefinirURL()
{
    auto& c = ConfiguracoesNFe();
    FscDFe::TfscModeloDF model;
    int cUF;
    batchModelAndState(m_notas, c, model, cUF);
    // The same test as in TNFeRecepcao::DefinirURL, so a batch is queried through the counterpart
    // of the layout it was sent with.
    Layout = TFscNFe::UsesAuthorizationLayout(LayoutVersion, model, cUF) ? fscConversaoNFe::LayNfeRetAutorizacao
                                                                          : fscConversaoNFe::LayNfeRetRecepcao;
    DefinirURLPara(model, cUF, LayoutVersion);
}

void TNFeRetRecepcao::DefinirServicoEAction()
{
    NomesServico(Layout == fscConversaoNFe::LayNfeRetRecepcao, LayoutVersion < FscDFe::ve400, "NfeRetRecepcao2",
                 "NfeRetAutorizacao", "NFeRetAutorizacao4", "nfeRetAutorizacaoLote");
}

void TNFeRetRecepcao::DefinirDadosMsg()
{
    fscRetornos::TConsReciDFe msg(VersaoDados, "NFe");
    ConfigurarGerador(msg.Gerador);
    msg.tpAmb = ConfiguracoesNFe().WebServices().Ambiente;
    // The receipt number comes from outside this class; TWebServices::Envia copies it from the
    // submission.
    msg.nRec = fscAuxiliar::Trim(nRec);
    msg.GerarXML();
    DadosMsg = msg.Gerador.ArquivoFormatoXML();
}

void TNFeRetRecepcao::DefinirParametrosIntegrador()
{
    TNFeWebService::DefinirParametrosIntegrador();
    MetodoIntegrador("NfeRetAutorizacaoLote12", VersaoDFTexto());
}

bool TNFeRetRecepcao::TratarResposta()
{
    LerResultado({"nfeRetAutorizacaoResult", "nfeRetAutorizacaoLoteResult", "nfeResultMsg", "nfeRetRecepcao2Result"});
    BatchReply->Leitor.Arquivo = RespostaServico;
    if (!BatchReply->LerXml())
        throw dfe::EFscDFeException("Resposta inválida do serviço: " + BatchReply->MsgErro);
    const auto& r = *BatchReply;
    Retorno.versao = r.versao;
    Retorno.tpAmb = r.tpAmb;
    Retorno.verAplic = r.verAplic;
    Retorno.cStat = r.cStat;
    Retorno.cUF = r.cUF;
    Retorno.xMotivo = r.xMotivo;
    cMsg = r.cMsg;
    xMsg = r.xMsg;
    Mensagem = r.xMotivo;
    // True means that the batch is still being processed, not that the query succeeded. Executar
    // repeats the call while this holds and then judges the outcome by Retorno.cStat.
    return r.cStat == 105;
}

// Queries the receipt until the batch is no longer in process or the attempts run out, then
// attaches the protocols. With ws.Tentativas() equal to 5 there are at most 6 queries, the first
// one plus 5 repeats.
bool TNFeRetRecepcao::Executar()
{
    auto& ws = ConfiguracoesNFe().WebServices();
    Componente().SetStatus(3);
    // Keeps EncerrarServico from setting the component idle between repeats. Both ways out below
    // turn the flag on again and set the idle state themselves.
    m_restoreStatus = false;
    Tentativas = 0;
    try {
        // This first wait can come from the average time of a status reply, which
        // TNFeStatusServico::TratarResposta may store in the same setting.
        if (ws.AguardarConsultaRet > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ws.AguardarConsultaRet));
        int retries = 0;
        ++Tentativas;
        bool inProcess = Processar();
        while (inProcess && retries < ws.Tentativas()) {
            // The pause is at least one second: a configured interval of 200 ms still waits 1000
            // ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max(1000u, ws.IntervaloTentativas())));
            ++retries;
            ++Tentativas;
            inProcess = Processar();
        }
    } catch (...) {
        m_restoreStatus = true;
        Componente().SetStatus(0);
        throw;
    }
    m_restoreStatus = true;
    Componente().SetStatus(0);
    // The protocols are looked at only after status 104. With any other status, also when the
    // attempts ran out, the notes stay as they are and the result is false.
    return Retorno.cStat == 104 && anexarProtocolos();
}

// Gives each protocol to the note with its key and then reports on the batch as a whole. One
// confirmed note is enough for true, so a batch of three with one refusal succeeds while Mensagem
// lists the refused note.
bool TNFeRetRecepcao::anexarProtocolos()
{
    const auto& prots = BatchReply->ProtDFe;
    if (!prots.empty()) {
        Mensagem = prots.front().xMotivo;
        Retorno.xMotivo = prots.front().xMotivo;
    }
    for (const auto& prot : prots) {
        const std::string key = fscAuxiliar::OnlyDigits(prot.chDFe);
        for (int i = 0; i < m_notas.Count(); ++i) {
            NotaFiscal& n = m_notas.Items(i);
            if (n.GetAccessKey() != key)
                continue;
            fscDFe::TProcNFe p;
            p.tpAmb = prot.tpAmb;
            p.verAplic = prot.verAplic;
            p.chNFe = prot.chDFe;
            p.dhRecbto = prot.dhRecbto;
            p.nProt = prot.nProt;
            p.digVal = prot.digVal;
            p.cStat = prot.cStat;
            p.xMotivo = prot.xMotivo;
            // Called for processed notes only: a refused note gets its status and reason but keeps
            // its XML and file.
            AnexarProtocolo(Componente(), n, p, prot.XMLprotDFe, VersaoDados, true);
            break;
        }
    }
    bool anyConfirmed = false;
    std::string missing;
    for (int i = 0; i < m_notas.Count(); ++i) {
        NotaFiscal& n = m_notas.Items(i);
        if (n.GetConfirmed()) {
            anyConfirmed = true;
            continue;
        }
        // Adds a line such as 12->302-reason, made of the note's number, its status code and the
        // reason.
        missing += std::to_string(n.NFe().ide.nNF) + "->" + std::to_string(n.GetStatusCode()) + "-"
                   + n.GetProtocolReason() + "\r\n";
    }
    if (!missing.empty())
        Mensagem = "Nota(s) não confirmadas:\r\n" + missing;
    // The first protocol's status replaces the batch's one in Retorno only now, after Executar
    // tested it for 104. Afterwards Retorno.cStat describes that first note, not the batch.
    if (!prots.empty()) {
        chNFe = prots.front().chDFe;
        nProt = prots.front().nProt;
        Retorno.cStat = prots.front().cStat;
    }
    return anyConfirmed;
}

std::string TNFeRetRecepcao::TextoLogResposta()
{
    const auto& R = Retorno;
    return "Versão Layout: " + R.versao + " \r\nAmbiente: " + ambText(R.tpAmb) + " \r\nVersão Aplicativo: "
           + R.verAplic + " \r\nRecibo: " + nRec + " \r\nStatus Código: " + std::to_string(R.cStat)
           + " \r\nStatus Descrição: " + R.xMotivo + " \r\nUF: " + ufText(R.cUF) + " \r\ncMsg: "
           + std::to_string(cMsg) + " \r\nxMsg: " + xMsg + " \r\n";
}

// ---- TNFeRecibo ----------------------------------------------------------------------

void TNFeRecibo::Limpar()
{
    // A receipt query reads the protocols without touching the notes.
    LimparConsulta();
    // Set after LimparConsulta, which leaves Status at 3.
    Status = 7;
}

bool TNFeRecibo::TratarResposta()
{
    // The base result only says whether the batch is still in process, so it is dropped and
    // replaced by the test for 104. The call itself is needed because it reads the reply into
    // Retorno.
    TNFeRetRecepcao::TratarResposta();
    return Retorno.cStat == 104;
}


// ---- TNFeStatusServico ---------------------------------------------------------------

TNFeStatusServico::TNFeStatusServico(TFscNFe& owner) : TNFeWebService(owner)
{
    Limpar();
}

void TNFeStatusServico::Limpar()
{
    TNFeWebService::Limpar();
    Status = 1;
    Layout = fscConversaoNFe::LayNfeStatusServico;
    ArquivoEnvio = "ped-sta";
    ArquivoResposta = "sta";
    Retorno = fscRetornos::TRetConsStatServ();
    Retorno.tpAmb = ConfiguracoesNFe().WebServices().Ambiente;
    Retorno.cUF = ConfiguracoesNFe().WebServices().UFCodigo();
}

void TNFeStatusServico::DefinirParametrosIntegrador()
{
    TNFeWebService::DefinirParametrosIntegrador();
    MetodoIntegrador("NfeStatusServico2Soap12", VersaoDFTexto());
}

void TNFeStatusServico::DefinirServicoEAction()
{
    const std::string root = UrlWsdl();
    const auto& c = ConfiguracoesNFe();
    if (c.Geral().VersaoDF < FscDFe::ve400) {
        // State 29 with NF-e 3.10 in normal emission has a service name without the 2 and an
        // action that names the operation. The other cases below 4.00 use the same text for
        // service and action.
        if (c.WebServices().UFCodigo() == 29 && c.Geral().ModeloDF() == FscDFe::moNFe
            && c.Geral().VersaoDF == FscDFe::ve310 && c.Geral().FormaEmissao == fscConversao::teNormal) {
            Servico = root + "NfeStatusServico";
            SoapAction = Servico + "/NfeStatusServicoNF";
        } else {
            Servico = root + "NfeStatusServico2";
            SoapAction = Servico;
        }
        return;
    }
    // From 4.00 on the names found by the address look-up win, and these defaults fill only what
    // it left empty.
    if (Servico.empty())
        Servico = root + "NFeStatusServico4";
    if (SoapAction.empty())
        SoapAction = Servico + "/nfeStatusServicoNF";
}

void TNFeStatusServico::DefinirDadosMsg()
{
    fscRetornos::TConsStatServ msg(VersaoDados, true);
    ConfigurarGerador(msg.Gerador);
    msg.tpAmb = ConfiguracoesNFe().WebServices().Ambiente;
    msg.cUF = ConfiguracoesNFe().WebServices().UFCodigo();
    msg.GerarXML();
    DadosMsg = msg.Gerador.ArquivoFormatoXML();
}

// Adjusts the receipt time of a reply from the host named in hostSVRS, searched in the URL without
// regard to case. The time moves back one hour when it lies more than 50 minutes from the local
// time and the state isn't in summer time. A reply of 15:00 at local 14:00 is 60 minutes apart and
// becomes 14:00.
dfe::DateTime StatusReceiptTime(const dfe::DateTime& dhRecbto, const dfe::DateTime& now, const std::string& url,
                                const std::string& hostSVRS, int cUF)
{
    const std::string host = fscAuxiliar::UpperCase(fscAuxiliar::Trim(hostSVRS));
    // An empty host has to be caught here, because searching for an empty text succeeds at
    // position 0 and would match every URL.
    if (host.empty() || !dhRecbto.isSet() || fscAuxiliar::UpperCase(url).find(host) == std::string::npos)
        return dhRecbto;
    int64_t apart = dhRecbto.toSeconds() - now.toSeconds();
    if (apart < 0)
        apart = -apart;
    // The integer division drops the seconds, so a gap of 50 minutes 59 seconds leaves the time
    // alone and 51 minutes is the first that can shift it.
    if (apart / 60 <= 50 || fscAuxiliar::IsSummerTime(fscAuxiliar::GetUFFromCode(cUF), dhRecbto))
        return dhRecbto;
    const int64_t seconds = dhRecbto.toSeconds() - 3600;
    // Rounds down for negative values too, so the time of day stays between 0 and 86399. For -1
    // second, days is -1 and time is 86399, the last second of the day before. Plain division
    // would give day 0 and a negative time.
    const int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const int64_t time = seconds - days * 86400;
    dfe::DateTime earlier = dfe::DateTime::fromDayNumber(days);
    earlier.hour = int(time / 3600);
    earlier.minute = int(time / 60 % 60);
    earlier.second = int(time % 60);
    // The day and time computed above carry no offset, so it is copied from the original time.
    earlier.utcOffset = dhRecbto.utcOffset;
    return earlier;
}

bool TNFeStatusServico::TratarResposta()
{
    LerResultado({"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult", "nfeResultMsg"});
    Retorno.Leitor.Arquivo = RespostaServico;
    if (!Retorno.LerXml())
        throw dfe::EFscDFeException("Resposta inválida do serviço: " + Retorno.MsgErro);
    Mensagem = Retorno.xMotivo + "\r\n" + Retorno.xObs;
    auto& ws = ConfiguracoesNFe().WebServices();
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the local struct instead of the static one that localtime shares between
    // threads. tm_year counts from 1900 and tm_mon from 0, hence the additions in the next
    // statement.
    localtime_r(&t, &local);
    const dfe::DateTime now(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                            local.tm_sec);
    // URL tells which host was asked, and the reply's state code is used unless it is 0.
    Retorno.dhRecbto = StatusReceiptTime(Retorno.dhRecbto, now, URL, ws.HostSVRS,
                                         Retorno.cUF ? Retorno.cUF : ws.UFCodigo());
    // The average time is turned from seconds into milliseconds: 2 gives 2000, and a negative
    // value counts as 0. The result goes into the shared configuration, where
    // TNFeRetRecepcao::Executar reads it before its first query.
    if (ws.AjustaAguardaConsultaRet)
        ws.AguardarConsultaRet = unsigned(std::max(0, Retorno.tMed)) * 1000u;
    return Retorno.cStat == 107;
}

std::string TNFeStatusServico::TextoLogResposta()
{
    const auto& R = Retorno;
    return "Versão Layout: " + R.versao + " \r\nAmbiente: " + ambText(R.tpAmb) + "\r\nVersão Aplicativo: "
           + R.verAplic + " \r\nStatus Código: " + std::to_string(R.cStat) + "\r\nStatus Descrição: " + R.xMotivo
           + "\r\nUF: " + ufText(R.cUF) + "\r\nRecebimento: " + dateText(R.dhRecbto, true) + "\r\nTempo Médio: "
           + std::to_string(R.tMed) + "\r\nRetorno: " + dateText(R.dhRetorno, true) + "\r\nObservação: " + R.xObs
           + "\r\n";
}

std::string TNFeStatusServico::TextoErro(const std::exception&)
{
    // The exception's own text isn't used; this fixed message stands for any failure.
    return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---- TNFeConsulta ---------------------------------------------------------------------

TNFeConsulta::TNFeConsulta(TFscNFe& owner, TNotasFiscais& notas) : TNFeWebService(owner), m_notas(notas)
{
    Limpar();
}

// Accepts the key with or without separators and stores only its digits. A key that fails the
// check raises before m_chNFe changes, so the former key stays. The early return also covers an
// empty key while none is set, which therefore doesn't raise.
void TNFeConsulta::SetChNFe(const std::string& key)
{
    if (key == m_chNFe)
        return;
    const std::string digits = fscAuxiliar::OnlyDigits(key);
    if (!fscAuxiliar::ValidateAccessKey(digits))
        throw EFscNFeException("Chave \"" + key + "\" inválida.");
    m_chNFe = digits;
}

// The access key isn't reset here: it stays as SetChNFe left it until another one is set.
void TNFeConsulta::Limpar()
{
    TNFeWebService::Limpar();
    Status = 4;
    Layout = fscConversaoNFe::LayNfeConsulta;
    ArquivoEnvio = "ped-sit";
    ArquivoResposta = "sit";
    Retorno = {};
    Retorno.tpAmb = ConfiguracoesNFe().WebServices().Ambiente;
    Retorno.cUF = ConfiguracoesNFe().WebServices().UFCodigo();
    nProt.clear();
    dhRecbto = {};
    NFeDFeXml.clear();
    Reply = std::make_unique<fscRetornos::TRetConsSitNFe>();
}

void TNFeConsulta::DefinirURL()
{
    // Characters 21 and 22 of a 44-digit key hold the model and the first two the state, so both
    // come from the key and not from the configuration. Without a key the model is NF-e and the
    // state the configured one.
    const auto model = m_chNFe.size() == 44 && m_chNFe.substr(20, 2) == "65" ? FscDFe::moNFCe : FscDFe::moNFe;
    m_cUF = m_chNFe.size() >= 2 ? std::stoi(m_chNFe.substr(0, 2)) : ConfiguracoesNFe().WebServices().UFCodigo();
    Retorno.cUF = m_cUF;
    // DefinirDadosMsg sends this environment, so the address step has to come first. The first
    // note of the list supplies it when there is one.
    Retorno.tpAmb =
        m_notas.Count() > 0 ? m_notas.Items(0).NFe().ide.tpAmb : ConfiguracoesNFe().WebServices().Ambiente;
    DefinirURLPara(model, m_cUF, ConfiguracoesNFe().Geral().VersaoDF);
}

void TNFeConsulta::DefinirParametrosIntegrador()
{
    TNFeWebService::DefinirParametrosIntegrador();
    MetodoIntegrador("NfeConsulta2Soap12", VersaoDFTexto());
}

void TNFeConsulta::DefinirServicoEAction()
{
    const auto& c = ConfiguracoesNFe();
    // The same exception for state 29 as in the status service, but tested on the state of the
    // queried key, which DefinirURL stored in m_cUF.
    const bool ba = m_cUF == 29 && c.Geral().ModeloDF() == FscDFe::moNFe && c.Geral().VersaoDF == FscDFe::ve310
                    && c.Geral().FormaEmissao == fscConversao::teNormal;
    NomesServico(false, c.Geral().VersaoDF < FscDFe::ve400, {}, ba ? "NfeConsulta" : "NfeConsulta2",
                 "NFeConsultaProtocolo4", "nfeConsultaNF");
}

std::string TNFeConsulta::MontarUFSoap()
{
    return "<cUF>" + std::to_string(m_cUF) + "</cUF>";
}

void TNFeConsulta::DefinirDadosMsg()
{
    fscRetornos::TConsSitNFe msg;
    ConfigurarGerador(msg.Gerador);
    msg.tpAmb = Retorno.tpAmb;
    msg.chNFe = m_chNFe;
    msg.Versao = VersaoDados;
    msg.GerarXML();
    DadosMsg = msg.Gerador.ArquivoFormatoXML();
}

bool TNFeConsulta::TratarResposta()
{
    LerResultado({"NfeConsultaNF2Result", "NfeConsultaNFResult", "nfeResultMsg"});
    Reply->Leitor.Arquivo = RespostaServico;
    if (!Reply->LerXml())
        throw dfe::EFscDFeException("Resposta inválida do serviço: " + Reply->MsgErro);
    const auto& r = *Reply;
    Retorno.versao = r.versao;
    Retorno.tpAmb = r.tpAmb;
    Retorno.verAplic = r.verAplic;
    Retorno.cStat = r.cStat;
    Retorno.xMotivo = r.xMotivo;
    Retorno.cUF = r.cUF;
    Mensagem = r.xMotivo;

    bool cancelledByProtocol = false;
    // Cancellations are looked for first: the cancellation reply, then the events 110111 and
    // 110112, where a later one overrides an earlier. The authorisation protocol is used only when
    // none is found, so for a cancelled note nProt and dhRecbto hold the cancellation's values.
    if (r.retCancNFe.cStat > 0) {
        nProt = r.retCancNFe.nProt;
        dhRecbto = r.retCancNFe.dhRecbto;
        cancelledByProtocol = true;
    }
    for (const auto& ev : r.procEventoNFe)
        for (const auto& info : ev->retEvento) {
            const std::string type = fscConversao::TpEventoToStr(info.tpEvento);
            if (type == "110111" || type == "110112") {
                nProt = info.nProt;
                dhRecbto = info.dhRegEvento;
                Mensagem = info.xMotivo;
                cancelledByProtocol = true;
            }
        }
    if (!cancelledByProtocol && !r.protNFe.nProt.empty()) {
        nProt = r.protNFe.nProt;
        dhRecbto = r.protNFe.dhRecbto;
        Mensagem = r.protNFe.xMotivo;
    }
    // A processed and a cancelled note are both successful answers to the query. This is settled
    // before the list is searched, so a key can be queried without its note being loaded.
    const bool result = TFscNFe::IsProcessedStatus(r.cStat) || TFscNFe::IsCancelledStatus(r.cStat);

    NotaFiscal* note = nullptr;
    for (int i = 0; i < m_notas.Count() && !note; ++i)
        if (m_notas.Items(i).GetAccessKey() == m_chNFe)
            note = &m_notas.Items(i);
    if (!note)
        return result;
    const bool atualizarCancelado = ConfiguracoesNFe().Geral().AtualizarXMLCancelado;
    // The note is updated when the reply carries a protocol, except for a cancelled note while
    // AtualizarXMLCancelado is off. A processed status in the protocol itself lifts that exception
    // on the next lines.
    bool update = !r.XMLprotNFe.empty() && !(TFscNFe::IsCancelledStatus(r.cStat) && !atualizarCancelado);
    if (TFscNFe::IsProcessedStatus(r.protNFe.cStat))
        update = true;
    auto& p = note->NFe().procNFe;
    // Tested before the note changes, so a mismatch leaves it as it was. Letter case is ignored,
    // and an empty digest on either side skips this test.
    if (update && ConfiguracoesNFe().Geral().ValidarDigest && !r.protNFe.digVal.empty()
        && !note->NFe().signature.DigestValue.empty()
        && LowerAscii(r.protNFe.digVal) != LowerAscii(note->NFe().signature.DigestValue))
        throw EFscNFeException("DigestValue do documento " + m_chNFe + " não confere.");
    // The status is recorded even when nothing else of the note is updated.
    p.cStat = r.cStat;
    if (!update)
        return result;
    // For a cancellation the model gets the values found above and the XML is generated from it
    // again. The other branch keeps the signed text and joins the received protocol to it.
    if (TFscNFe::IsCancelledStatus(r.cStat) && atualizarCancelado) {
        p.tpAmb = r.tpAmb;
        p.verAplic = r.verAplic;
        p.chNFe = r.chNFe;
        p.dhRecbto = dhRecbto;
        p.nProt = nProt;
        p.cStat = r.cStat;
        p.xMotivo = r.xMotivo;
        note->GenerateXml();
        if (result)
            GravarNotaAtualizada(Componente(), *note);
    } else {
        const std::string version = r.protNFe.Versao.empty() ? VersaoDados : r.protNFe.Versao;
        AnexarProtocolo(Componente(), *note, r.protNFe, r.XMLprotNFe, version, false, true);
    }

    const size_t events = RespostaServico.find("<procEventoNFe");
    if (events != std::string::npos) {
        // Read after the update above, which may have replaced the stored XML. Only the content
        // between the nfeProc tags is taken, and it stays empty when the document has no such
        // wrapper.
        const std::string& doc = note->XmlOriginal();
        const size_t a = doc.find("<nfeProc");
        const size_t a2 = a == std::string::npos ? a : doc.find('>', a);
        const size_t b = doc.rfind("</nfeProc>");
        const std::string content = a2 != std::string::npos && b != std::string::npos && b > a2
                                        ? doc.substr(a2 + 1, b - a2 - 1)
                                        : std::string();
        // The events run from the first procEventoNFe to the closing tag of the reply's root;
        // without that tag the rest of the text is taken.
        const size_t end = RespostaServico.find("</retConsSitNFe", events);
        NFeDFeXml = std::string(FscDFe::Utf8Declaration()) + "<NFeDFe><procNFe versao=\"" + r.versao + "\">"
                    + content + "</procNFe><procEventoNFe versao=\"" + r.versao + "\">"
                    + RespostaServico.substr(events, end == std::string::npos ? std::string::npos : end - events)
                    + "</procEventoNFe></NFeDFe>";
    }
    auto& files = ConfiguracoesNFe().Arquivos();
    if (result && files.Salvar && !NFeDFeXml.empty()) {
        const fscNFe::TNFe& nfe = note->NFe();
        // With EmissaoPathNFe the issue date takes part in choosing the folder; otherwise an empty
        // date is passed.
        const std::string folder = files.GetPathNFe(files.EmissaoPathNFe ? nfe.ide.dEmi : dfe::DateTime(),
                                                    nfe.emit.CNPJCPF, nfe.ide.mod);
        Componente().SaveXmlFile(m_chNFe + "-NFeDFe.xml", NFeDFeXml, folder, true);
    }
    return result;
}

std::string TNFeConsulta::TextoLogResposta()
{
    const auto& R = Retorno;
    return "Versão Layout: " + R.versao + " \r\nIdentificador: " + m_chNFe + " \r\nAmbiente: " + ambText(R.tpAmb)
           + " \r\nVersão Aplicativo: " + R.verAplic + " \r\nStatus Código: " + std::to_string(R.cStat)
           + " \r\nStatus Descrição: " + R.xMotivo + " \r\nUF: " + ufText(R.cUF) + " \r\nChave Acesso: " + m_chNFe
           + " \r\nRecebimento: " + dateText(dhRecbto, false) + " \r\nProtocolo: " + nProt
           + " \r\nDigest Value: " + Reply->protNFe.digVal + " \r\n";
}

// ---- TNFeInutilizacao -------------------------------------------------------------------

TNFeInutilizacao::TNFeInutilizacao(TFscNFe& owner) : TNFeWebService(owner)
{
    Limpar();
}

void TNFeInutilizacao::SetXJust(const std::string& text)
{
    // Blanks at both ends are removed before the length test, so they don't count towards the
    // minimum of 15.
    m_xJust = fscAuxiliar::Trim(text);
    if (m_xJust.empty())
        LancarErro("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica");
    else if (m_xJust.size() < 15)
        LancarErro("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 "
                   "caracteres");
}

void TNFeInutilizacao::Limpar()
{
    TNFeWebService::Limpar();
    Status = 6;
    Layout = fscConversaoNFe::LayNfeInutilizacao;
    ArquivoEnvio = "ped-inu";
    ArquivoResposta = "inu";
    Retorno = fscRetornos::TRetInutNFe();
    Retorno.tpAmb = ConfiguracoesNFe().WebServices().Ambiente;
    Retorno.cUF = ConfiguracoesNFe().WebServices().UFCodigo();
    // The request data (issuer, model, series, numbers and justification) isn't reset here;
    // TWebServices::Inutiliza sets it on each call.
    ProcInutXml.clear();
}

void TNFeInutilizacao::DefinirURL()
{
    // The model picks the section of the look-up, so a number other than 55 or 65 is refused
    // first.
    if (mod != 55 && mod != 65)
        throw EFscNFeException("Modelo Inválido: " + std::to_string(mod));
    const auto& c = ConfiguracoesNFe();
    // The configured state is asked directly, without the switch to a contingency authoriser that
    // DefinirURLPara makes.
    BuscarURL(mod == 65 ? "NFCe" : "NFe", c.WebServices().UF(), c.WebServices().Ambiente,
              FscDFe::VersaoDFToDouble(c.Geral().VersaoDF));
}

void TNFeInutilizacao::DefinirParametrosIntegrador()
{
    TNFeWebService::DefinirParametrosIntegrador();
    MetodoIntegrador("NfeInutilizacao2Soap12", VersaoDFTexto());
}

void TNFeInutilizacao::DefinirServicoEAction()
{
    const std::string root = UrlWsdl();
    const auto& c = ConfiguracoesNFe();
    if (c.Geral().VersaoDF < FscDFe::ve400) {
        if (c.WebServices().UFCodigo() == 29 && mod == 55 && c.Geral().VersaoDF == FscDFe::ve310
            && c.Geral().FormaEmissao == fscConversao::teNormal) {
            // This path for state 29 is the only one below 4.00 in this method that keeps a
            // service name found by the look-up.
            if (Servico.empty())
                Servico = root + "NfeInutilizacao";
            SoapAction = Servico + "/NfeInutilizacao";
        } else {
            Servico = root + "NfeInutilizacao2";
            SoapAction = Servico;
        }
        return;
    }
    if (Servico.empty())
        Servico = root + "NFeInutilizacao4";
    if (SoapAction.empty())
        SoapAction = Servico + "/nfeInutilizacaoNF";
}

void TNFeInutilizacao::DefinirDadosMsg()
{
    const auto& c = ConfiguracoesNFe();
    fscRetornos::TinutNFe msg;
    ConfigurarGerador(msg.Gerador);
    msg.tpAmb = c.WebServices().Ambiente;
    msg.cUF = c.WebServices().UFCodigo();
    msg.ano = ano;
    msg.CNPJ = CNPJ;
    msg.mod = mod;
    msg.serie = serie;
    msg.nNFIni = nNFIni;
    msg.nNFFin = nNFFin;
    msg.xJust = m_xJust;
    msg.Versao = VersaoDados;
    // False means that the writer refused the data. Its alerts are joined, one to a line, so the
    // exception tells what was wrong.
    if (!msg.GerarXML()) {
        std::string alerts;
        for (const std::string& a : msg.Gerador.ListaDeAlertas)
            alerts += "\r\n" + a;
        throw EFscNFeException("Inutilização inválida:" + alerts);
    }
    // AssinarDados leaves the signed request in DadosMsg. The conversion to UTF-8 comes before the
    // signing, so the text isn't re-encoded between signing and sending.
    AssinarDados(FscDFe::ConverteXMLtoUTF8(msg.Gerador.ArquivoFormatoXML()), "inutNFe", "infInut",
                 "Falha ao assinar Inutilização Nota Fiscal Eletrônica ");
    Id = msg.Id;
}

void TNFeInutilizacao::GravarEnvio()
{
    TNFeWebService::GravarEnvio();
    auto& conf = ConfiguracoesNFe();
    // In addition to what the base does, a copy of the request goes to the voiding folder, which
    // is chosen by CNPJ when SepararPorCNPJ is on.
    if (conf.Geral().Salvar)
        Componente().SaveXmlFile(PrefixoArquivo() + "-ped-inu.xml", DadosMsg,
                                 conf.Arquivos().GetPathInu(conf.Arquivos().SepararPorCNPJ ? CNPJ : std::string()),
                                 true);
}

void TNFeInutilizacao::GravarResposta()
{
    TNFeWebService::GravarResposta();
    auto& conf = ConfiguracoesNFe();
    if (conf.Geral().Salvar && !RespostaServico.empty())
        Componente().SaveXmlFile(PrefixoArquivo() + "-inu.xml", RespostaServico,
                                 conf.Arquivos().GetPathInu(conf.Arquivos().SepararPorCNPJ ? CNPJ : std::string()),
                                 true);
}

bool TNFeInutilizacao::TratarResposta()
{
    LerResultado({"nfeInutilizacaoNF2Result", "nfeInutilizacaoNFResult", "nfeResultMsg"});
    Retorno.Leitor.Arquivo = RespostaServico;
    if (!Retorno.LerXml())
        throw dfe::EFscDFeException("Resposta inválida do serviço: " + Retorno.MsgErro);
    Mensagem = Retorno.xMotivo;
    // Both statuses build the combined document, but only 102 counts as a success. After 563 the
    // caller gets false although ProcInutXml is filled and possibly saved.
    if (Retorno.cStat == 102 || Retorno.cStat == 563) {
        // The request goes inside ProcInutNFe, which has its own declaration; a second one in the
        // middle would make the XML malformed.
        const std::string request = FscDFeUtil::WithoutDeclaration(DadosMsg);
        ProcInutXml = std::string(FscDFe::Utf8Declaration()) + "<ProcInutNFe versao=\"" + VersaoDados + "\" xmlns=\""
                      + fscDFe::NAMESPACE_NFE + "\">" + request + RespostaServico + "</ProcInutNFe>";
        auto& conf = ConfiguracoesNFe();
        const std::string folder = FscDFe::IncludeTrailingPathDelimiter(
            conf.Arquivos().GetPathInu(conf.Arquivos().SepararPorCNPJ ? CNPJ : std::string()));
        // FileName is set even when saving is off, so it names the place of the file but doesn't
        // prove that one was written.
        FileName = folder + PrefixoArquivo() + "-procInutNFe.xml";
        if (conf.Arquivos().Salvar)
            Componente().SaveXmlFile(FileName, ProcInutXml, {}, true);
    }
    return Retorno.cStat == 102;
}

std::string TNFeInutilizacao::TextoLogResposta()
{
    const auto& R = Retorno;
    return "Versão Layout: " + R.versao + " \r\nAmbiente: " + ambText(R.tpAmb) + " \r\nVersão Aplicativo: "
           + R.verAplic + " \r\nStatus Código: " + std::to_string(R.cStat) + " \r\nStatus Descrição: " + R.xMotivo
           + " \r\nUF: " + ufText(R.cUF) + " \r\nRecebimento: " + dateText(R.dhRecbto, true) + " \r\n";
}


// ---- TNFeEnvEvento --------------------------------------------------------------------

namespace {

// The n-th (1-based) element `name` of the text, whole; empty when missing.
std::string nthElement(const std::string& text, const std::string& name, int n)
{
    size_t from = 0;
    for (int i = 1;; ++i) {
        size_t a = text.find("<" + name, from);
        // The character after the name must be a blank or the end of the tag, so the search
        // doesn't stop at a longer name that begins the same way.
        while (a != std::string::npos && text[a + name.size() + 1] != ' ' && text[a + name.size() + 1] != '>')
            a = text.find("<" + name, a + 1);
        if (a == std::string::npos)
            return {};
        const size_t b = text.find("</" + name + ">", a);
        if (b == std::string::npos)
            return {};
        // The piece includes the closing tag, whose length is the name plus 3 characters for the
        // marks around it.
        if (i == n)
            return text.substr(a, b + name.size() + 3 - a);
        from = b;
    }
}

// Events with these codes go to the state's authoriser or its contingency one.
// TNFeEnvEvento::DefinirURL sends the others to AN, apart from one case of 110140.
bool isAuthoriserEvent(const std::string& code)
{
    for (const char* c : {"110110", "110111", "110112", "111500", "111501", "111502", "111503"})
        if (code == c)
            return true;
    return false;
}

// Gives the schema for the detail part of an event. An unknown code gives schErro, which
// DefinirDadosMsg takes as no schema.
TSchemaNFe eventSchema(const std::string& code)
{
    static const std::pair<const char*, TSchemaNFe> table[] = {
        {"110110", fscConversaoNFe::schEnvCCe},
        {"110111", fscConversaoNFe::schcancNFe},
        {"110112", fscConversaoNFe::schCancSubst},
        {"110140", fscConversaoNFe::schEnvEPEC},
        {"111500", fscConversaoNFe::schPedProrrog1},
        {"111501", fscConversaoNFe::schPedProrrog2},
        {"111502", fscConversaoNFe::schCanPedProrrog1},
        {"111503", fscConversaoNFe::schCanPedProrrog2},
        {"210200", fscConversaoNFe::schManifDestConfirmacao},
        {"210210", fscConversaoNFe::schManifDestCiencia},
        {"210220", fscConversaoNFe::schManifDestDesconhecimento},
        {"210240", fscConversaoNFe::schManifDestOperNaoRealizada},
    };
    for (const auto& [c, s] : table)
        if (code == c)
            return s;
    return fscConversaoNFe::schErro;
}

} // namespace

TNFeEnvEvento::TNFeEnvEvento(TFscNFe& owner, fscEventoNFe::TEventoNFe& eventos)
    : TNFeWebService(owner), m_eventos(eventos)
{
    Limpar();
}

void TNFeEnvEvento::Limpar()
{
    TNFeWebService::Limpar();
    Status = 11;
    Layout = fscConversaoNFe::LayNFeEvento;
    ArquivoEnvio = "ped-eve";
    ArquivoResposta = "eve";
    cStat = 0;
    xMotivo.clear();
    CNPJ.clear();
    tpAmb = ConfiguracoesNFe().WebServices().Ambiente;
    EventReply = std::make_unique<fscRetornos::TRetEventoNFe>();
    Resultados.clear();
}

void TNFeEnvEvento::DefinirURL()
{
    // Set again on each call, because the choice further down may have left another layout here
    // the last time.
    Layout = fscConversaoNFe::LayNFeEvento;
    if (m_eventos.Evento.empty())
        throw EFscNFeException("ERRO: Nenhum Evento adicionado ao Lote");
    // The first event decides address, environment and CNPJ for the whole batch; the others aren't
    // examined here.
    const auto& first = m_eventos.Evento.front().InfEvento;
    CNPJ = first.CNPJ;
    tpAmb = first.tpAmb;
    const std::string key = fscAuxiliar::OnlyDigits(first.chNFe);
    const auto model = key.size() == 44 && key.substr(20, 2) == "65" ? FscDFe::moNFCe : FscDFe::moNFe;
    const auto& c = ConfiguracoesNFe();
    std::string authoriser = key.size() >= 2 ? fscConversao::CUFToUF(std::stoi(key.substr(0, 2))) : c.WebServices().UF();
    if (c.Geral().FormaEmissao == fscConversao::teSVCAN)
        authoriser = "SVC-AN";
    else if (c.Geral().FormaEmissao == fscConversao::teSVCRS)
        authoriser = "SVC-RS";
    // This is decided after the contingency authoriser, so AN replaces it for events outside the
    // authoriser's list. The branch for state 35 changes only the layout and keeps the authoriser
    // chosen so far.
    const std::string code = first.GetEventTypeCode();
    if (code == "110140" && c.WebServices().UFCodigo() == 35 && c.Geral().ModeloDF() == FscDFe::moNFCe) {
        Layout = fscConversaoNFe::LayNFCeEPEC;
    } else if (!isAuthoriserEvent(code)) {
        Layout = fscConversaoNFe::LayNFeEventoAN;
        authoriser = "AN";
    }
    BuscarURL(FscDFe::ModeloDFToPrefixo(model), authoriser, tpAmb, FscDFe::VersaoDFToDouble(c.Geral().VersaoDF));
}

void TNFeEnvEvento::DefinirParametrosIntegrador()
{
    TNFeWebService::DefinirParametrosIntegrador();
    // A cancellation tells the Integrador about the note it cancels.
    TNotasFiscais& notas = Componente().NotasFiscais();
    if (!m_eventos.Evento.empty() && m_eventos.Evento.front().InfEvento.tpEvento == fscConversao::teCancelamento
        && notas.Count() > 0) {
        const fscNFe::TNFe& first = notas.Items(0).NFe();
        MetodoIntegrador("RecepcaoEvento", twoDecimals(first.infNFe.versao));
        NotaIntegrador(first);
        return;
    }
    MetodoIntegrador("RecepcaoEvento", VersaoDados);
}

void TNFeEnvEvento::DefinirServicoEAction()
{
    NomesServico(false, ConfiguracoesNFe().Geral().VersaoDF < FscDFe::ve400, {}, "RecepcaoEvento",
                 "NFeRecepcaoEvento4", "nfeRecepcaoEvento");
}

void TNFeEnvEvento::DefinirDadosMsg()
{
    // The events are copied into a separate request, so the caller's list stays untouched until
    // the message has passed its validation. Only the generated Ids are copied back at the end.
    fscEventoNFe::TEventoNFe request;
    request.idLote = idLote;
    TSchemaNFe schema = fscConversaoNFe::schErro;
    for (const auto& item : m_eventos.Evento) {
        auto& e = request.Evento.emplace_back();
        e.InfEvento = item.InfEvento;
        // Each event takes the batch's environment, which DefinirURL read from the first one.
        e.InfEvento.tpAmb = tpAmb;
        if (const TSchemaNFe s = eventSchema(item.InfEvento.GetEventTypeCode()); s != fscConversaoNFe::schErro)
            schema = s;
    }
    request.Versao = VersaoDados;
    ConfigurarGerador(request.Gerador);
    if (!request.GerarXml())
        throw EFscNFeException("Falha na validação dos dados do Evento: " + request.Gerador.AlertText());
    const std::string text = request.Gerador.ArquivoFormatoXML();

    const size_t firstEvent = text.find("<evento ");
    if (firstEvent == std::string::npos)
        throw EFscNFeException("ERRO: Nenhum Evento adicionado ao Lote");
    // All text before the first event is the head of the batch. Its declaration is set apart, and
    // the signed events are later put between the head and a new closing tag.
    std::string head = text.substr(0, firstEvent);
    const size_t declEnd = head.compare(0, 2, "<?") == 0 ? head.find("?>") : std::string::npos;
    std::string declaration;
    if (declEnd != std::string::npos) {
        declaration = head.substr(0, declEnd + 2);
        head = head.substr(declEnd + 2);
    }
    std::string joined;
    for (int i = 1;; ++i) {
        const std::string piece = nthElement(text, "evento", i);
        if (piece.empty())
            break;
        // Each event is signed as a document of its own. AssinarDados puts its result in DadosMsg,
        // which serves as a work variable in this loop and receives the whole batch only
        // afterwards.
        AssinarDados(FscDFe::ConverteXMLtoUTF8(piece), "evento", "infEvento", "Falha ao assinar o Envio de Evento ");
        std::string signedPiece = DadosMsg;
        // A declaration on the signed piece has to go, since the piece ends up in the middle of
        // the batch.
        if (signedPiece.compare(0, 2, "<?") == 0)
            signedPiece = signedPiece.substr(signedPiece.find("?>") + 2);
        joined += signedPiece;
    }
    DadosMsg = declaration + head + joined + "</envEvento>";

    Mensagem.clear();
    const std::string schemaFile = Componente().GetSchemaFileForLayout(Layout, std::stod(VersaoDados));
    std::string messages;
    // A missing schema file counts as a failed validation: the && then skips ValidateSchema and ok
    // stays false.
    const bool ok = !schemaFile.empty() && Componente().SSL().ValidateSchema(DadosMsg, schemaFile, messages);
    Mensagem = messages;
    if (ok && schema != fscConversaoNFe::schErro) {
        const std::string detSchema = Componente().GetSchemaFileName(schema, std::stod(VersaoDados));
        for (int i = 1;; ++i) {
            const std::string det = nthElement(text, "detEvento", i);
            if (det.empty())
                break;
            const size_t gt = det.find('>');
            // The closing tag of detEvento is 12 characters long, so the cut leaves just the inner
            // content. It is wrapped again with the namespace, because a fragment taken out of the
            // batch no longer inherits it from the elements around it.
            const std::string content = det.substr(gt + 1, det.size() - gt - 1 - 12);
            const std::string wrapped = "<detEvento versao=\"" + VersaoDados + "\" xmlns=\"" + fscDFe::NAMESPACE_NFE
                                        + "\">" + content + "</detEvento>";
            std::string detMessages;
            if (!Componente().SSL().ValidateSchema(wrapped, detSchema, detMessages)) {
                Mensagem = detMessages;
                throw EFscNFeException("Falha na validação dos dados do Evento: " + Mensagem);
            }
        }
        // The Ids go back to the caller's events because TratarResposta builds the file names from
        // them.
        for (size_t i = 0; i < m_eventos.Evento.size() && i < request.Evento.size(); ++i)
            m_eventos.Evento[i].InfEvento.Id = request.Evento[i].InfEvento.Id;
        return;
    }
    // Reached when the batch failed its validation or no event had a known schema. The second case
    // gets its own text only if the validator left none.
    if (schema == fscConversaoNFe::schErro && Mensagem.empty())
        Mensagem = "Schema do Evento não foi definido";
    throw EFscNFeException("Falha na validação da Mensagem do Evento: " + Mensagem);
}

std::string TNFeEnvEvento::pastaEventos()
{
    // Without an event the type is teNaoMapeado, so front() isn't called on an empty list.
    const auto type = m_eventos.Evento.empty() ? fscConversao::teNaoMapeado : m_eventos.Evento.front().InfEvento.tpEvento;
    return ConfiguracoesNFe().Arquivos().GetPathEvento(type, CNPJ);
}

void TNFeEnvEvento::GravarEnvio()
{
    // The base's saving isn't called, so request and envelope both go to the event folder. The
    // plain message and the SOAP envelope have separate switches, Geral().Salvar and
    // WebServices().Salvar.
    const auto& c = ConfiguracoesNFe();
    if (c.Geral().Salvar)
        Componente().SaveXmlFile(PrefixoArquivo() + "-ped-eve.xml", DadosMsg, pastaEventos(), true);
    if (c.WebServices().Salvar)
        Componente().SaveXmlFile(PrefixoArquivo() + "-ped-eve-soap.xml", EnvelopeSoap, pastaEventos(), true);
}

void TNFeEnvEvento::GravarResposta()
{
    const auto& c = ConfiguracoesNFe();
    if (c.Geral().Salvar && !RespostaServico.empty())
        Componente().SaveXmlFile(PrefixoArquivo() + "-eve.xml", RespostaServico, pastaEventos(), true);
    if (c.WebServices().Salvar && !RespostaBruta.empty())
        Componente().SaveXmlFile(PrefixoArquivo() + "-eve-soap.xml", RespostaBruta, pastaEventos(), true);
}

bool TNFeEnvEvento::TratarResposta()
{
    m_eventos.idLote = idLote;
    LerResultado({"nfeRecepcaoEventoResult", "nfeRecepcaoEventoNFResult", "nfeResultMsg"});
    EventReply->Leitor.Arquivo = RespostaServico;
    if (!EventReply->LerXml())
        throw dfe::EFscDFeException("Resposta inválida do serviço: " + EventReply->MsgErro);
    cStat = EventReply->cStat;
    xMotivo = EventReply->xMotivo;
    tpAmb = EventReply->tpAmb;
    Mensagem = xMotivo;
    // Holds one result for each event, in the same order. They are reset before the status test,
    // so after a status other than 128 they are all blank.
    Resultados.assign(m_eventos.Evento.size(), {});
    if (cStat != 128)
        return false;
    const std::string version = twoDecimals(std::stod(Componente().GetServiceVersion(fscConversaoNFe::LayNFeEvento)));
    const auto& replies = EventReply->retEvento;
    for (size_t i = 0; i < m_eventos.Evento.size(); ++i) {
        auto& ev = m_eventos.Evento[i].InfEvento;
        for (size_t j = 0; j < replies.size(); ++j) {
            const auto& r = replies[j];
            // Replies are matched to events by the digits of the access key and not by position,
            // so their order may differ. An event without a reply keeps its blank result.
            if (fscAuxiliar::OnlyDigits(r.chNFe) != fscAuxiliar::OnlyDigits(ev.chNFe))
                continue;
            TResultadoEvento& out = Resultados[i];
            out.tpAmb = r.tpAmb;
            out.nProt = r.nProt;
            out.dhRegEvento = r.dhRegEvento;
            out.cStat = r.cStat;
            out.xMotivo = r.xMotivo;
            if (r.cStat == 135 || r.cStat == 136 || r.cStat == 155) {
                const int n = int(i) + 1;
                // The stored document is put together from pieces: the signed parts by the event's
                // position in the request, the answer by the reply's position. nthElement counts
                // from 1, hence i + 1 and j + 1. The Signature wrapper is written again with its
                // namespace around the parts cut out of it.
                out.XML = "<procEventoNFe versao=\"" + version + "\" xmlns=\"" + fscDFe::NAMESPACE_NFE + "\">"
                          + "<evento versao=\"" + version + "\">" + nthElement(DadosMsg, "infEvento", n)
                          + "<Signature xmlns=\"" + fscDFe::NAMESPACE_DSIG + "\">"
                          + nthElement(DadosMsg, "SignedInfo", n) + nthElement(DadosMsg, "SignatureValue", n)
                          + nthElement(DadosMsg, "KeyInfo", n) + "</Signature></evento><retEvento versao=\""
                          + version + "\">" + nthElement(RespostaServico, "infEvento", int(j) + 1)
                          + "</retEvento></procEventoNFe>";
                if (ConfiguracoesNFe().Arquivos().Salvar) {
                    const std::string folder = FscDFe::IncludeTrailingPathDelimiter(
                        ConfiguracoesNFe().Arquivos().GetPathEvento(m_eventos.Evento.front().InfEvento.tpEvento,
                                                                     ev.CNPJ));
                    out.FileName = folder + fscAuxiliar::OnlyDigits(ev.Id) + "-procEventoNFe.xml";
                    Componente().SaveXmlFile(out.FileName, out.XML, {}, true);
                }
            }
            break;
        }
    }
    // True means that the batch was accepted and read. Whether a single event was registered shows
    // in its entry of Resultados.
    return true;
}

std::string TNFeEnvEvento::TextoLogResposta()
{
    const auto& R = *EventReply;
    std::string t = "Versão Layout: " + R.versao + " \r\nAmbiente: " + ambText(R.tpAmb) + " \r\nVersão Aplicativo: "
                    + R.verAplic + " \r\nStatus Código: " + std::to_string(R.cStat) + " \r\nStatus Descrição: "
                    + R.xMotivo + " \r\n";
    if (!R.retEvento.empty())
        t += "Recebimento: " + dateText(R.retEvento.front().dhRegEvento, true) + " \r\n";
    return t;
}


// ---- TNFeConsultaCadastro ---------------------------------------------------------------

TNFeConsultaCadastro::TNFeConsultaCadastro(TFscNFe& owner) : TNFeWebService(owner)
{
    Limpar();
}

void TNFeConsultaCadastro::Limpar()
{
    TNFeWebService::Limpar();
    Status = 8;
    Layout = fscConversaoNFe::LayNfeCadastro;
    ArquivoEnvio = "ped-cad";
    ArquivoResposta = "cad";
    RegistryReply = std::make_unique<fscRetornos::TRetConsCad>();
}

void TNFeConsultaCadastro::PrepararServico()
{
    TNFeWebService::PrepararServico();
    // Saved so that EncerrarServico can undo the change made for MT, which would otherwise stay in
    // place for the next state queried.
    m_oldCorpo = ElementoCorpo;
    // For MT under 4.00 another element takes the place of the usual body element; DefinirDadosMsg
    // then adds nfeDadosMsg around the request itself.
    if (ConfiguracoesNFe().Geral().VersaoDF == FscDFe::ve400 && FscDFe::TIniDoc::Upper(UF) == "MT")
        ElementoCorpo = "consultaCadastro";
}

void TNFeConsultaCadastro::EncerrarServico()
{
    TNFeWebService::EncerrarServico();
    if (!m_oldCorpo.empty())
        ElementoCorpo = m_oldCorpo;
}

void TNFeConsultaCadastro::DefinirURL()
{
    auto& c = ConfiguracoesNFe();
    // The configured state is stored in UF itself, because the request and MontarUFSoap read it
    // there too.
    if (UF.empty())
        UF = c.WebServices().UF();
    BuscarURL(Componente().DocumentModelName(), UF, c.WebServices().Ambiente,
              FscDFe::VersaoDFToDouble(c.Geral().VersaoDF));
}

void TNFeConsultaCadastro::DefinirParametrosIntegrador()
{
    TNFeWebService::DefinirParametrosIntegrador();
    MetodoIntegrador("CadConsultaCadastro2Soap12", VersaoDFTexto());
}

void TNFeConsultaCadastro::DefinirServicoEAction()
{
    NomesServico(false, ConfiguracoesNFe().Geral().VersaoDF < FscDFe::ve400, {}, "CadConsultaCadastro2",
                 "CadConsultaCadastro4", "consultaCadastro");
}

std::string TNFeConsultaCadastro::MontarUFSoap()
{
    return "<cUF>" + std::to_string(fscAuxiliar::GetCodeFromUF(UF)) + "</cUF>";
}

void TNFeConsultaCadastro::DefinirDadosMsg()
{
    fscRetornos::TConsCad msg;
    ConfigurarGerador(msg.Gerador);
    msg.UF = UF;
    msg.IE = IE;
    msg.CNPJ = CNPJ;
    msg.CPF = CPF;
    const bool mt = FscDFe::TIniDoc::Upper(UF) == "MT";
    // MT gets 2.00 whatever version the look-up found.
    msg.Versao = mt ? "2.00" : VersaoDados;
    msg.GerarXML();
    DadosMsg = msg.Gerador.ArquivoFormatoXML();
    if (mt && ConfiguracoesNFe().Geral().VersaoDF == FscDFe::ve400)
        DadosMsg = "<nfeDadosMsg>" + DadosMsg + "</nfeDadosMsg>";
}

bool TNFeConsultaCadastro::TratarResposta()
{
    LerResultado({"consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"});
    RegistryReply->Leitor.Arquivo = RespostaServico;
    if (!RegistryReply->LerXml())
        throw dfe::EFscDFeException("Resposta inválida do serviço: " + RegistryReply->MsgErro);
    Mensagem = RegistryReply->xMotivo;
    // Statuses 111 and 112 both count as a successful query.
    return RegistryReply->cStat == 111 || RegistryReply->cStat == 112;
}

std::string TNFeConsultaCadastro::TextoLogResposta()
{
    const auto& R = *RegistryReply;
    return "Versão Layout: " + R.versao + " \r\nVersão Aplicativo: " + R.verAplic + " \r\nStatus Código: "
           + std::to_string(R.cStat) + " \r\nStatus Descrição: " + R.xMotivo + " \r\nUF: " + ufText(R.cUF)
           + " \r\nConsulta: " + dateText(R.dhCons, false) + " \r\n";
}

// ---- TAdministrarCSCNFCe -----------------------------------------------------------------

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TFscNFe& owner) : TNFeWebService(owner)
{
    Limpar();
}

void TAdministrarCSCNFCe::Limpar()
{
    TNFeWebService::Limpar();
    Status = 14;
    Layout = fscConversaoNFe::LayAdministrarCSCNFCe;
    // Request and reply may carry CSC values: no files.
    ArquivoEnvio.clear();
    ArquivoResposta.clear();
    CscReply = std::make_unique<fscRetornos::TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::DefinirServicoEAction()
{
    // Both names are fixed below the root and replace those found by the look-up, in every
    // version.
    Servico = UrlWsdl() + "CscNFCe";
    SoapAction = Servico + "/admCscNFCe";
}

void TAdministrarCSCNFCe::DefinirDadosMsg()
{
    fscRetornos::TAdmCSCNFCe msg;
    ConfigurarGerador(msg.Gerador);
    msg.tpAmb = ConfiguracoesNFe().WebServices().Ambiente;
    msg.raizCNPJ = raizCNPJ;
    msg.indOp = indOp;
    msg.idCsc = idCsc;
    msg.codigoCsc = codigoCsc;
    msg.Versao = VersaoDados;
    msg.GerarXml();
    DadosMsg = msg.Gerador.ArquivoFormatoXML();
}

bool TAdministrarCSCNFCe::TratarResposta()
{
    LerResultado({"cscNFCeResult", "nfeResultMsg"});
    CscReply->Leitor.Arquivo = RespostaServico;
    if (!CscReply->LerXml())
        throw dfe::EFscDFeException("Resposta inválida do serviço: " + CscReply->MsgErro);
    Mensagem = CscReply->xMotivo;
    // The whole range from 150 to 153 counts as a success; the caller reads CscReply to tell the
    // statuses apart.
    return CscReply->cStat >= 150 && CscReply->cStat <= 153;
}

std::string TAdministrarCSCNFCe::TextoLogResposta()
{
    const auto& R = *CscReply;
    return "Versão Layout: " + R.versao + " \r\nAmbiente: " + ambText(R.tpAmb) + " \r\nStatus Código: "
           + std::to_string(R.cStat) + " \r\nStatus Descrição: " + R.xMotivo + " \r\n";
}

std::string TAdministrarCSCNFCe::TextoErro(const std::exception&)
{
    return "WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---- TDistribuicaoDFe ------------------------------------------------------------------

TDistribuicaoDFe::TDistribuicaoDFe(TFscNFe& owner) : TNFeWebService(owner)
{
    Limpar();
}

void TDistribuicaoDFe::Limpar()
{
    TNFeWebService::Limpar();
    Status = 15;
    Layout = fscConversaoNFe::LayDistDFeInt;
    ArquivoEnvio = "con-dist-dfe";
    ArquivoResposta = "dist-dfe";
    // This service has its own body element and no header. As the header is already empty here,
    // PrepararServico saves it as empty and EncerrarServico restores it that way.
    ElementoCorpo = "nfeDistDFeInteresse";
    ElementoCabecalho.clear();
    DistReply = std::make_unique<fscRetornos::TRetDistDFeInt>("NFe");
    CurrentFileName.clear();
    FileNames.clear();
}

void TDistribuicaoDFe::DefinirURL()
{
    const auto& c = ConfiguracoesNFe();
    // The look-up asks for AN; neither the configured state nor a contingency form of emission
    // changes that.
    BuscarURL(Componente().DocumentModelName(), "AN", c.WebServices().Ambiente,
              FscDFe::VersaoDFToDouble(c.Geral().VersaoDF));
}

void TDistribuicaoDFe::DefinirServicoEAction()
{
    Servico = UrlWsdl() + "NFeDistribuicaoDFe";
    SoapAction = Servico + "/nfeDistDFeInteresse";
}

void TDistribuicaoDFe::DefinirDadosMsg()
{
    fscRetornos::TDistDFeInt msg(VersaoDados, fscRetornos::NFeNamespaceAttribute(), "nfeDadosMsg", "consChNFe",
                                 "chNFe");
    ConfigurarGerador(msg.Gerador);
    msg.tpAmb = ConfiguracoesNFe().WebServices().Ambiente;
    msg.cUFAutor = cUFAutor;
    msg.CNPJCPF = fscAuxiliar::Trim(CNPJCPF);
    msg.ultNSU = fscAuxiliar::Trim(ultNSU);
    msg.NSU = fscAuxiliar::Trim(NSU);
    msg.chDFe = fscAuxiliar::Trim(chNFe);
    msg.GerarXml();
    DadosMsg = msg.Gerador.ArquivoFormatoXML();
}

bool TDistribuicaoDFe::TratarResposta()
{
    LerResultado({"nfeDistDFeInteresseResult", "nfeResultMsg"});
    DistReply->Leitor.Arquivo = RespostaServico;
    if (!DistReply->LerXml())
        throw dfe::EFscDFeException("Resposta inválida do serviço: " + DistReply->MsgErro);
    Mensagem = DistReply->xMotivo;
    auto& files = ConfiguracoesNFe().Arquivos();
    for (const auto& doc : DistReply->docZip) {
        if (doc.XML.empty())
            continue;
        // Cleared for each document, because a schema without a case below must leave the name
        // empty to be skipped. Otherwise it would take the name of the document before it.
        CurrentFileName.clear();
        bool isEvent = false;
        std::string folder;
        // The folder's date is the first one that is set among the document summary and the event
        // summary, else that of the full event. With EmissaoPathNFe off it stays empty.
        const dfe::DateTime when =
            !files.EmissaoPathNFe ? dfe::DateTime()
            : doc.resDFe.dhEmi.isSet() ? doc.resDFe.dhEmi
            : doc.resEvento.dhEvento.isSet() ? doc.resEvento.dhEvento
                                             : doc.procEvento.dhEvento;
        switch (doc.schema) {
        case fscConversao::schresNFe:
            CurrentFileName = fscAuxiliar::OnlyDigits(doc.resDFe.chDFe) + "-resNFe.xml";
            folder = files.GetPathDownload(doc.resDFe.xNome, doc.resDFe.CNPJCPF, when);
            break;
        case fscConversao::schresEvento: {
            char seq[8];
            // Gives the sequence at least two digits: for event 110111 with sequence 1 the name is
            // 110111, the digits of the key and then 01-resEventoNFe.xml.
            std::snprintf(seq, sizeof seq, "%02d", doc.resEvento.nSeqEvento);
            CurrentFileName = fscAuxiliar::OnlyDigits(fscConversao::TpEventoToStr(doc.resEvento.tpEvento))
                              + fscAuxiliar::OnlyDigits(doc.resEvento.chDFe) + seq + "-resEventoNFe.xml";
            folder = files.GetPathEvento(doc.resEvento.tpEvento, doc.resEvento.CNPJCPF, when);
            isEvent = true;
            break;
        }
        case fscConversao::schprocNFe:
            CurrentFileName = fscAuxiliar::OnlyDigits(doc.resDFe.chDFe) + "-nfe.xml";
            folder = files.GetPathDownload(doc.resDFe.xNome, doc.resDFe.CNPJCPF, when);
            break;
        case fscConversao::schprocEventoNFe:
            CurrentFileName = fscAuxiliar::OnlyDigits(doc.procEvento.Id) + "-procEventoNFe.xml";
            folder = files.GetPathEvento(doc.procEvento.tpEvento, doc.procEvento.CNPJ, when);
            isEvent = true;
            break;
        default:
            break;
        }
        if (CurrentFileName.empty())
            continue;
        // The name is listed whether or not the file is written, so FileNames shows the recognised
        // documents of this reply. Events need SalvarEvento in addition to Salvar before they are
        // written.
        FileNames.push_back(CurrentFileName);
        if (files.Salvar && (!isEvent || files.SalvarEvento))
            Componente().SaveXmlFile(CurrentFileName, doc.XML, folder, true);
    }
    // Both statuses count as a success, so the caller has to look at DistReply or FileNames to
    // learn whether documents came.
    return DistReply->cStat == 137 || DistReply->cStat == 138;
}

std::string TDistribuicaoDFe::TextoLogResposta()
{
    const auto& R = *DistReply;
    return "Versão Layout: " + R.versao + " \r\nAmbiente: " + ambText(R.tpAmb) + " \r\nVersão Aplicativo: "
           + R.verAplic + " \r\nStatus Código: " + std::to_string(R.cStat) + " \r\nStatus Descrição: " + R.xMotivo
           + " \r\nResposta: " + dateText(R.dhResp, true) + " \r\nÚltimo NSU: " + R.ultNSU + " \r\nMáximo NSU: "
           + R.maxNSU + " \r\n";
}

std::string TDistribuicaoDFe::TextoErro(const std::exception&)
{
    return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

// ---- TNFeEnvioWebService ------------------------------------------------------------------

TNFeEnvioWebService::TNFeEnvioWebService(TFscNFe& owner) : TNFeWebService(owner)
{
    Limpar();
}

void TNFeEnvioWebService::Limpar()
{
    TNFeWebService::Limpar();
    Status = 16;
    ArquivoEnvio.clear();
    ArquivoResposta.clear();
    // XMLEnvio and SoapActionEnvio are the caller's input and aren't reset here.
    versao.clear();
}

void TNFeEnvioWebService::PrepararServico()
{
    TNFeWebService::PrepararServico();
    Componente().SetStatus(16);
}

void TNFeEnvioWebService::DefinirServicoEAction()
{
    // The action given by the caller serves as the service name too, and a name found by a look-up
    // is overwritten.
    Servico = SoapActionEnvio;
    SoapAction = SoapActionEnvio;
}

// Sends the caller's text unchanged and reads versao from its first tag after any declaration. A
// root tag with the attribute versao set to 4.00 gives 4.00; without the attribute versao stays
// empty.
void TNFeEnvioWebService::DefinirDadosMsg()
{
    versao.clear();
    size_t start = XMLEnvio.find('<');
    while (start != std::string::npos && start + 1 < XMLEnvio.size() && XMLEnvio[start + 1] == '?')
        start = XMLEnvio.find('<', start + 1);
    if (start != std::string::npos) {
        const size_t end = XMLEnvio.find('>', start);
        // The search is limited to this one tag, so the versao of an inner element isn't taken for
        // that of the document.
        const std::string tag = XMLEnvio.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t v = tag.find("versao=\"");
        if (v != std::string::npos) {
            // The searched text has 8 characters, so the value begins at v + 8 and ends before the
            // next quote.
            const size_t q = tag.find('"', v + 8);
            if (q != std::string::npos)
                versao = tag.substr(v + 8, q - v - 8);
        }
    }
    DadosMsg = XMLEnvio;
}

bool TNFeEnvioWebService::TratarResposta()
{
    // The content of the SOAP body is taken as the reply without judging it, so the caller has to
    // read the status from it.
    LerResultado({"Body"});
    return true;
}

std::string TNFeEnvioWebService::TextoErro(const std::exception&)
{
    return "WebService: " + Servico + "\r\n- Inativo ou Inoperante tente novamente.";
}

// ---- TWebServices -------------------------------------------------------------------------

TWebServices::TWebServices(TFscNFe& owner)
    : StatusService(owner), Submission(owner, owner.NotasFiscais()), BatchResult(owner, owner.NotasFiscais()),
      ReceiptQuery(owner, owner.NotasFiscais()), ProtocolQuery(owner, owner.NotasFiscais()), Voiding(owner),
      RegistryQuery(owner), EventSending(owner, owner.EventoNFe()), CscAdministration(owner),
      Distribution(owner), GenericSending(owner), m_owner(owner)
{
}

// Submits the batch and, unless the reply already settled it, queries the result by receipt
// number. A failure at either stage goes to RaiseError with the message of the service concerned.
bool TWebServices::Envia(const std::string& lote, bool sincrono, bool zipado)
{
    Submission.Limpar();
    // The reset comes before the sending: it wipes the protocols of the last query from the notes,
    // and after a synchronous submission it could remove one that was just attached.
    BatchResult.Limpar();
    Submission.idLote = lote;
    Submission.indSinc = sincrono;
    Submission.Compressed = zipado;
    if (!Submission.Processar())
        m_owner.RaiseError(Submission.Mensagem);
    // A synchronous batch ends here unless a receipt with status 103 came back, which happens when
    // its reply was read in the asynchronous form, as for an NF-e below 3.10. The query then
    // follows as for an asynchronous batch.
    if (sincrono && (fscAuxiliar::Trim(Submission.nRec).empty() || Submission.Retorno.cStat != 103))
        return true;
    BatchResult.nRec = Submission.nRec;
    if (!BatchResult.Executar())
        m_owner.RaiseError(BatchResult.Mensagem);
    return true;
}

void TWebServices::Inutiliza(const std::string& cnpj, const std::string& justificativa, int ano, int modelo,
                             int serie, int numeroInicial, int numeroFinal)
{
    const std::string digits = fscAuxiliar::OnlyDigits(cnpj);
    // More than 11 digits are checked as a CNPJ, 11 or fewer as a CPF. An empty text therefore
    // goes to the CPF check.
    const bool valid = digits.size() > 11 ? fscAuxiliar::IsValidCNPJ(digits) : fscAuxiliar::IsValidCPF(digits);
    if (!valid)
        throw EFscNFeException("CNPJ: " + digits + ", inválido.");
    Voiding.CNPJ = digits;
    Voiding.mod = modelo;
    Voiding.serie = serie;
    Voiding.ano = ano;
    Voiding.nNFIni = numeroInicial;
    Voiding.nNFFin = numeroFinal;
    // The justification is checked here, before the request is built.
    Voiding.SetXJust(justificativa);
    if (!Voiding.Processar())
        m_owner.RaiseError(Voiding.Mensagem);
}

} // namespace FscNFe

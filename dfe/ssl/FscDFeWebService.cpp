/*
 * Runs one SOAP web-service call from start to end, with Processar as the driver. It asks the
 * concrete service for URL, action and message, wraps the message in an envelope, transmits it and
 * hands the reply to TratarResposta. Data moves through shared fields in a fixed order: DadosMsg
 * goes into EnvelopeSoap, the transport fills RespostaBruta, and RespostaServico holds the
 * service's part of the reply. The steps a service must supply have base versions here that only
 * report an error naming the class. Errors raised within a call go through LancarErro to the owner
 * component.
 */
#include "dfe/ssl/FscDFeWebService.h"

#include "core/Prompt.h"
#include "dfe/component/FscIntegrador.h"
#include "dfe/xml/DFeException.h"
#include "dfe/xml/FscDFeUtil.h"

#include <QDateTime>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace FscDFe {

using dfe::EFscDFeException;

namespace {

std::string lower(std::string s)
{
    // Taking the character as unsigned matters: std::tolower is undefined for negative values,
    // which accented UTF-8 bytes would give where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Judges form only: a non-empty length divisible by four, the plain alphabet, and at most two
// closing "=". "QQ==" passes with pad 2, "A===" fails with pad 3, and text with line breaks or
// blanks fails too.
bool isBase64(const std::string& s)
{
    if (s.empty() || s.size() % 4 != 0)
        return false;
    size_t pad = 0;
    while (pad < s.size() && s[s.size() - 1 - pad] == '=')
        ++pad;
    if (pad > 2)
        return false;
    for (size_t i = 0; i < s.size() - pad; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (!std::isalnum(c) && c != '+' && c != '/')
            return false;
    }
    return true;
}

} // namespace

TDFeWebService::TDFeWebService(TFscDFe& owner) : m_owner(owner)
{
    PrefixoSoap = "soap12";
    AtributosEnvelope = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                        "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"";
    ElementoCabecalho = "nfeCabecMsg";
    ElementoCorpo = "nfeDadosMsg";
    // Inside a constructor a virtual call reaches this class's own version, so a derived service
    // cannot count on an override of its own running here.
    Limpar();
}

// Empties the message and reply fields only. URL, Servico, SoapAction and EnvelopeSoap keep their
// values until the later steps of a call set them again.
void TDFeWebService::Limpar()
{
    DadosMsg.clear();
    RespostaBruta.clear();
    RespostaServico.clear();
    Mensagem.clear();
    if (UsaIntegrador())
        m_owner.Integrador()->Clear();
}

// The owner's log comes first. The user sees a prompt only if that log left `handled` false, the
// caller asked for it and the Visualizar setting is on.
void TDFeWebService::RegistrarLog(const std::string& text, bool show)
{
    if (text.empty())
        return;
    bool handled = false;
    m_owner.WriteLog(text, handled);
    if (!handled && show && Configuracoes().WebServices().Visualizar)
        prompts::info(QString::fromStdString(text));
}

void TDFeWebService::LancarErro(const std::string& text, const std::exception* cause)
{
    m_owner.RaiseError(text, cause);
}

void TDFeWebService::DefinirServicoEAction()
{
    Servico.clear();
    SoapAction.clear();
    LancarErro(std::string("DefinirServicoEAction não implementado para: ") + ClassName());
}

void TDFeWebService::DefinirURL()
{
    LancarErro(std::string("DefinirURL não implementado para: ") + ClassName());
}

void TDFeWebService::DefinirDadosMsg()
{
    DadosMsg.clear();
    LancarErro(std::string("DefinirDadosMsg não implementado para: ") + ClassName());
}

bool TDFeWebService::TratarResposta()
{
    LancarErro(std::string("TratarResposta não implementado para: ") + ClassName());
    return false;
}

std::string TDFeWebService::GerarVersaoDadosSoap()
{
    LancarErro(std::string("GerarVersaoDadosSoap não implementado para: ") + ClassName());
    return {};
}

// Limpar comes first so that nothing of an earlier call survives into this one. Each definition is
// checked right after the step that should set it, so the error names the missing item.
void TDFeWebService::PrepararServico()
{
    Limpar();
    DefinirURL();
    if (URL.empty())
        LancarErro(std::string("URL não definida para: ") + ClassName());
    DefinirServicoEAction();
    if (Servico.empty())
        LancarErro(std::string("Servico não definido para: ") + ClassName());
    if (SoapAction.empty())
        LancarErro(std::string("SoapAction não definido para: ") + ClassName());
    // "*" is how a service declares that it has no SOAP action on purpose: it passes the empty
    // check above and is then sent as empty.
    if (SoapAction == "*")
        SoapAction.clear();
}

void TDFeWebService::DefinirParametrosIntegrador()
{
    if (!UsaIntegrador())
        return;
    // Clearing here drops parameters of earlier calls, so this must run before TransmitirEnvelope
    // adds "dados" to the same list.
    TFscIntegrador& i = *m_owner.Integrador();
    i.Clear();
    i.AddParameter("versaoDados", VersaoDados);
    i.AddParameter("cUF", std::to_string(Configuracoes().WebServices().UFCodigo()));
}

std::string TDFeWebService::MontarUFSoap()
{
    return "<cUF>" + std::to_string(Configuracoes().WebServices().UFCodigo()) + "</cUF>";
}

std::string TDFeWebService::MontarCabecalhoSoap()
{
    return MontarUFSoap() + GerarVersaoDadosSoap();
}

// Servico serves as the default namespace of both the header and the body element. An empty
// ElementoCabecalho leaves the whole Header out, and GerarVersaoDadosSoap is then not called.
void TDFeWebService::MontarEnvelopeSoap()
{
    const std::string& p = PrefixoSoap;
    std::string t = "<" + p + ":Envelope " + AtributosEnvelope + ">";
    if (!ElementoCabecalho.empty())
        t += "<" + p + ":Header><" + ElementoCabecalho + " xmlns=\"" + Servico + "\">" + MontarCabecalhoSoap() + "</"
             + ElementoCabecalho + "></" + p + ":Header>";
    // the message as the body's content: a declaration its signer gave it
    // would make the envelope no XML at all
    t += "<" + p + ":Body><" + ElementoCorpo + " xmlns=\"" + Servico + "\">" + FscDFeUtil::WithoutDeclaration(DadosMsg) + "</"
         + ElementoCorpo + "></"
         + p + ":Body>";
    t += "</" + p + ":Envelope>";
    EnvelopeSoap = t;
}

std::string TDFeWebService::PrefixoArquivo()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString();
}

void TDFeWebService::gravar(const std::string& namePart, const std::string& data, const std::string& soap,
                            bool request)
{
    if (namePart.empty())
        return;
    // Taken once so that the message file and its "-soap" companion share a stamp, as in
    // 20240131101530-x.xml and 20240131101530-x-soap.xml. The two settings below are independent.
    const std::string prefix = PrefixoArquivo();
    if (Configuracoes().Geral().Salvar)
        m_owner.SaveXmlFile(prefix + "-" + namePart + ".xml", data, {},
                            request ? FscDFeUtil::XmlIsSigned(data) : true);
    if (Configuracoes().WebServices().Salvar)
        m_owner.SaveXmlFile(prefix + "-" + namePart + "-soap.xml", soap, {},
                            request ? FscDFeUtil::XmlIsSigned(soap) : true);
}

void TDFeWebService::GravarEnvio()
{
    gravar(ArquivoEnvio, DadosMsg, EnvelopeSoap, true);
}

void TDFeWebService::GravarResposta()
{
    gravar(ArquivoResposta, RespostaServico, RespostaBruta, false);
}

void TDFeWebService::ExigirResposta()
{
    if (!RespostaServico.empty())
        return;
    std::string text = "Erro ao obter resposta do webservice.";
    if (!RespostaBruta.empty())
        text += "\r\n" + RespostaBruta;
    throw EFscDFeException(text);
}

std::string TDFeWebService::UrlWsdl() const
{
    return m_owner.DocumentNamespace() + "/wsdl/";
}

void TDFeWebService::AssinarDados(const std::string& xml, const std::string& docElement,
                                  const std::string& infElement, const std::string& errorPrefix,
                                  const std::string& signatureNode, const std::string& selectionNamespaces,
                                  const std::string& idSignature)
{
    // DadosMsg is assigned only when signing succeeds; on failure it keeps what it held, and the
    // signer's text is reported below the prefix.
    try {
        DadosMsg = m_owner.SSL().SignXml(xml, docElement, infElement, signatureNode, selectionNamespaces,
                                         idSignature, {});
    } catch (const std::exception& e) {
        LancarErro(errorPrefix + (errorPrefix.empty() ? "" : "\r\n") + e.what());
    }
}

void TDFeWebService::ConfigurarGerador(fscGerador::TGerador& gerador)
{
    const TGeralConf& g = Configuracoes().Geral();
    gerador.Opcoes.FormatoAlerta = g.FormatoAlerta();
    gerador.Opcoes.RetirarAcentos = g.RetirarAcentos;
    gerador.Opcoes.RetirarEspacos = g.RetirarEspacos;
    gerador.Opcoes.IdentarXML = g.IdentarXML;
    // Unlike the options around it, the time zone is not stored in `gerador` but in the
    // configuration that GetTimeZoneConf returns.
    fscAuxiliar::GetTimeZoneConf().Assign(Configuracoes().WebServices().TimeZoneConf);
    gerador.Opcoes.QuebraLinha = Configuracoes().WebServices().QuebradeLinha;
}

void TDFeWebService::TransmitirEnvelope()
{
    RespostaServico.clear();
    RespostaBruta.clear();

    TCertificadosConf& cert = Configuracoes().Certificados();
    // This check stands outside the retry loop, so an expired certificate ends the call without
    // consulting OnTransmitError. Now is broken down in UTC before the comparison.
    if ((!cert.NumeroSerie().empty() || !cert.DadosPFX().empty() || !cert.ArquivoPFX().empty())
        && cert.VerificarValidade) {
        const dfe::DateTime expiry = m_owner.SSL().GetCertificateExpiry();
        const std::time_t t = std::time(nullptr);
        std::tm tm{};
        gmtime_r(&t, &tm);
        const dfe::DateTime now(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
        if (expiry < now) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", expiry.day, expiry.month, expiry.year);
            throw EFscDFeException(std::string("Data de Validade do Certificado já expirou: ") + buf);
        }
    }

    // Signed envelopes are left byte for byte as they are, since re-encoding could alter text
    // covered by the digest. The search uses lower case, so "<Signature" is found.
    if ((MimeType.empty() || lower(MimeType).find("xml") != std::string::npos)
        && lower(EnvelopeSoap).find("<signature") == std::string::npos)
        EnvelopeSoap = ConverteXMLtoUTF8(EnvelopeSoap);

    // Each attempt starts with empty replies and zero codes. There is no limit on attempts: the
    // loop repeats as long as OnTransmitError sets `retry`.
    while (true) {
        RespostaServico.clear();
        RespostaBruta.clear();
        int httpCode = 0;
        int internalCode = 0;
        try {
            // An installed OnTransmit replaces both other transports, and a non-zero internal code
            // is its way to report failure without throwing.
            if (m_owner.OnTransmit) {
                m_owner.OnTransmit(EnvelopeSoap, URL, SoapAction, MimeType, RespostaBruta, httpCode, internalCode);
                if (internalCode != 0)
                    throw EFscDFeException("Erro ao Transmitir");
            } else if (UsaIntegrador()) {
                TFscIntegrador& integrador = *m_owner.Integrador();
                integrador.SetParameter("dados", FscDFeSSL::Base64Encode(EnvelopeSoap));
                integrador.Send(true);
                const auto& replies = integrador.Replies;
                // Fewer than six replies means failure: with three to five, the third is the error
                // text; with fewer, a fixed text is used. With exactly six, the raw reply stays
                // empty.
                if (replies.size() < 6) {
                    if (replies.size() < 2)
                        throw EFscDFeException("Resposta do Integrador inválida");
                    throw EFscDFeException(replies.size() > 2 ? replies[2] : std::string("Resposta do Integrador inválida"));
                }
                const std::string seventh = replies.size() > 6 ? replies[6] : std::string();
                RespostaBruta = isBase64(seventh) ? FscDFeSSL::Base64Decode(seventh) : seventh;
            } else {
                try {
                    RespostaBruta = m_owner.SSL().Enviar(EnvelopeSoap, URL, SoapAction, MimeType);
                } catch (...) {
                    // The codes must be read before rethrowing, because the outer handler passes
                    // them to OnTransmitError.
                    httpCode = m_owner.SSL().HTTPResultCode();
                    internalCode = m_owner.SSL().InternalErrorCode();
                    throw;
                }
                httpCode = m_owner.SSL().HTTPResultCode();
                internalCode = m_owner.SSL().InternalErrorCode();
            }
            return;
        } catch (...) {
            bool retry = false;
            bool handled = false;
            if (m_owner.OnTransmitError)
                m_owner.OnTransmitError(httpCode, internalCode, URL, EnvelopeSoap, SoapAction, retry, handled);
            // `retry` wins over `handled`. With `handled` alone the method returns normally, so
            // Processar goes on to TratarResposta with whatever RespostaBruta holds, possibly
            // nothing.
            if (retry)
                continue;
            if (handled)
                return;
            throw;
        }
    }
}

bool TDFeWebService::Processar()
{
    RegistrarLog(std::string("Inicio ") + ClassName());
    // Kept outside the try: when preparation fails, EncerrarServico is not called.
    PrepararServico();
    try {
        DefinirDadosMsg();
        if (UsaIntegrador())
            DefinirParametrosIntegrador();
        MontarEnvelopeSoap();
        // Saved before transmission, so the request is on disk even if sending fails.
        // TransmitirEnvelope may still convert the envelope to UTF-8 afterwards.
        GravarEnvio();
    } catch (...) {
        EncerrarServico();
        throw;
    }
    bool result = false;
    try {
        TransmitirEnvelope();
        try {
            result = TratarResposta();
        } catch (...) {
            // A reply that could not be interpreted is logged and saved before the error travels
            // on, so it remains available for diagnosis.
            RegistrarLog(TextoLogResposta(), true);
            GravarResposta();
            throw;
        }
        RegistrarLog(TextoLogResposta(), true);
        GravarResposta();
    } catch (const std::exception& e) {
        result = false;
        try {
            // The inner try lets EncerrarServico run before the error raised by LancarErro leaves.
            // Should LancarErro return instead, the call closes below and gives false.
            LancarErro(TextoErro(e), &e);
        } catch (...) {
            EncerrarServico();
            throw;
        }
    }
    EncerrarServico();
    return result;
}

} // namespace FscDFe

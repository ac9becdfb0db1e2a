#include "dfe/component/FscIntegrador.h"
#include "dfe/xml/fscAuxiliar.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace FscDFe {

using namespace fscGerador;

namespace {

std::string now(const char* format)
{
    return QDateTime::currentDateTime().toString(QString::fromLatin1(format)).toStdString();
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string escapeAttribute(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The content of the first element `tag` of the text; false when absent.
bool elementContent(const std::string& text, const std::string& tag, std::string& content)
{
    size_t at = 0;
    while ((at = text.find("<" + tag, at)) != std::string::npos) {
        const size_t after = at + tag.size() + 1;
        if (after < text.size() && (text[after] == '>' || text[after] == ' ' || text[after] == '/'))
            break;
        at = after;
    }
    if (at == std::string::npos)
        return false;
    const size_t open = text.find('>', at);
    if (open == std::string::npos)
        return false;
    if (text[open - 1] == '/') {
        content.clear();
        return true;
    }
    const size_t close = text.find("</" + tag + ">", open);
    if (close == std::string::npos)
        return false;
    content = text.substr(open + 1, close - open - 1);
    return true;
}

std::string folderWithSeparator(const std::string& v)
{
    std::string t = fscAuxiliar::Trim(v);
    if (!t.empty() && t.back() != '/' && t.back() != '\\')
        t += '/';
    return t;
}

} // namespace

// --- reply record ----------------------------------------------------------------

void TIntegradorResposta::Clear()
{
    Identificador = 0;
    Codigo.clear();
    Valor.clear();
}

void TIntegradorResposta::Parse(const std::string& text)
{
    std::string integrador;
    if (!elementContent(text, "Integrador", integrador))
        return;
    std::string group, value;
    if (elementContent(integrador, "Identificador", group)
        && (elementContent(group, "valor", value) || elementContent(group, "Valor", value))) {
        const std::string v = fscAuxiliar::Trim(value);
        Identificador = (!v.empty() && v.size() < 10 && std::all_of(v.begin(), v.end(), ::isdigit)) ? std::stoi(v) : 0;
    }
    if (elementContent(integrador, "IntegradorResposta", group)) {
        if (elementContent(group, "Codigo", value))
            Codigo = value;
        if (elementContent(group, "Valor", value))
            Valor = value;
    }
}

// --- command object --------------------------------------------------------------

void TComandoIntegrador::SetPastaInput(const std::string& v)
{
    if (v != m_pastaInput)
        m_pastaInput = folderWithSeparator(v);
}

void TComandoIntegrador::SetPastaOutput(const std::string& v)
{
    if (v != m_pastaOutput)
        m_pastaOutput = folderWithSeparator(v);
}

void TComandoIntegrador::Clear()
{
    Erro.clear();
    ErroTimeout = false;
    Resposta.clear();
    IntegradorResposta.Clear();
}

void TComandoIntegrador::fail(const std::string& message)
{
    m_owner.WriteLog("EComandoIntegradorException: " + message);
    throw EComandoIntegradorException(message);
}

void TComandoIntegrador::createFile(const std::string& base, const std::string& xml, std::string& fileName)
{
    const std::string tmp = base + ".tmp";
    const std::string final = base + ".xml";
    m_owner.WriteLog("Criando arquivo: " + tmp);
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << xml;
    }
    std::error_code ec;
    if (!std::filesystem::exists(tmp, ec))
        fail("Erro ao criar o arquivo: " + tmp);
    m_owner.WriteLog("Renomeando arquivo: " + tmp + " para: " + final);
    std::filesystem::rename(tmp, final, ec);
    if (ec)
        fail("Erro ao renomear o arquivo: " + tmp + " para: " + final);
    fileName = final;
}

std::string TComandoIntegrador::SendCommand(int session, const std::string& command, int timeoutSeconds,
                                            const std::string& xml)
{
    using clock = std::chrono::steady_clock;
    Clear();
    const std::string base = m_pastaInput + lower(command) + "-" + std::to_string(session);
    std::string requestFile;
    createFile(base, xml, requestFile);

    const auto start = clock::now();
    auto nextResend = start + std::chrono::seconds(5);
    int wait = timeoutSeconds >= 1 ? timeoutSeconds : Timeout;
    if (wait <= 25)
        wait = 25;
    const auto deadline = start + std::chrono::seconds(wait);

    std::string reply = WaitReply(session);
    std::error_code ec;
    while (reply.empty() && clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        reply = WaitReply(session);
        if (reply.empty() && clock::now() > nextResend) {
            nextResend = clock::now() + std::chrono::seconds(5);
            if (std::filesystem::exists(requestFile, ec)) {
                // Not taken by the Integrador: written again under a new name.
                m_owner.WriteLog("Apagando arquivo não processado: " + requestFile);
                std::filesystem::remove(requestFile, ec);
                createFile(base + "-" + now("HHmmss"), xml, requestFile);
            }
        }
    }
    if (std::filesystem::exists(requestFile, ec)) {
        m_owner.WriteLog("Apagando arquivo: " + requestFile);
        std::filesystem::remove(requestFile, ec);
    }
    if (reply.empty()) {
        ErroTimeout = true;
        fail("Sem Resposta do Integrador");
    }
    m_owner.WriteLog("RespostaIntegrador: " + reply);
    Resposta = reply;
    IntegradorResposta.Parse(reply);
    if (IntegradorResposta.Codigo == "EE")
        return reply;
    return ExtractAnswer(reply);
}

std::string TComandoIntegrador::WaitReply(int session)
{
    m_owner.WriteLog(now("dd/MM/yyyy HH:mm:ss") + " - AguardaArqResposta, sessao: " + std::to_string(session));
    QDir dir(QString::fromStdString(m_pastaOutput));
    const QStringList names = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (const QString& n : names) {
        const std::string path = dir.filePath(n).toStdString();
        std::string text;
        for (int attempt = 0; attempt < 6; ++attempt) {
            std::ifstream f(path, std::ios::binary);
            if (f) {
                text.assign(std::istreambuf_iterator<char>(f), {});
                break;
            }
            if (attempt < 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        std::string group, value;
        if (elementContent(text, "Identificador", group)
            && (elementContent(group, "Valor", value) || elementContent(group, "valor", value))
            && fscAuxiliar::Trim(value) == std::to_string(session)) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
            return fscAuxiliar::Trim(text);
        }
    }
    return {};
}

std::string TComandoIntegrador::ExtractAnswer(const std::string& reply)
{
    std::string answer;
    if (!elementContent(reply, "retorno", answer))
        elementContent(reply, "Resposta", answer);
    std::string erro;
    if (elementContent(reply, "Erro", erro))
        Erro = erro;
    if (answer.empty() && Erro.empty())
        answer = reply;
    return answer;
}

// --- component ---------------------------------------------------------------------

TFscIntegrador::TFscIntegrador() : m_comando(*this)
{
    Clear();
}

void TFscIntegrador::Clear()
{
    SessionNumber = 0;
    NomeMetodo.clear();
    ComponentName.clear();
    Parameters.clear();
}

void TFscIntegrador::SetNomeMetodo(const std::string& name, bool homologacao)
{
    NomeMetodo = homologacao ? "H" + name : name;
}

void TFscIntegrador::AddParameter(const std::string& name, const std::string& value)
{
    Parameters.push_back(name + "=" + value);
}

void TFscIntegrador::SetParameter(const std::string& name, const std::string& value)
{
    for (std::string& line : Parameters)
        if (line.compare(0, name.size() + 1, name + "=") == 0) {
            line = name + "=" + value;
            return;
        }
    AddParameter(name, value);
}

void TFscIntegrador::WriteLog(const std::string& line)
{
    bool handled = false;
    if (OnGravarLog)
        OnGravarLog(line, handled);
    if (handled || ArqLOG.empty())
        return;
    std::ofstream f(ArqLOG, std::ios::binary | std::ios::app);
    if (f)
        f << now("dd/MM/yy HH:mm:ss:zzz") << " - " << line << "\r\n";
}

int TFscIntegrador::NewSessionNumber()
{
    const int drawn = int(QRandomGenerator::global()->bounded(999999));
    int n = drawn;
    if (OnGetNumeroSessao)
        OnGetNumeroSessao(n);
    return n <= 0 ? drawn : n;
}

std::string TFscIntegrador::BuildRequest()
{
    m_gerador.ClearXml();
    m_gerador.ListaDeAlertas.clear();
    m_gerador.WriteGroup("Integrador");
    m_gerador.WriteGroup("Identificador");
    m_gerador.WriteField(xfText, "", "Valor", 1, 99, 1, std::to_string(SessionNumber));
    m_gerador.WriteGroup("/Identificador");
    m_gerador.WriteGroup("Componente Nome=\"" + escapeAttribute(ComponentName) + "\"");
    m_gerador.WriteGroup("Metodo Nome=\"" + escapeAttribute(NomeMetodo) + "\"");
    m_gerador.WriteGroup("Parametros");
    for (const std::string& line : Parameters) {
        const size_t eq = line.find('=');
        const std::string name = line.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        m_gerador.WriteGroup("Parametro");
        m_gerador.WriteField(xfText, "", "Nome", 1, 99, 1, name);
        m_gerador.WriteField(xfText, "", "Valor", 1, 99, 1, value, {}, value.find("<![CDATA[") == std::string::npos);
        m_gerador.WriteGroup("/Parametro");
    }
    m_gerador.WriteGroup("/Parametros");
    m_gerador.WriteGroup("/Metodo");
    m_gerador.WriteGroup("/Componente");
    m_gerador.WriteGroup("/Integrador");
    return m_gerador.ArquivoFormatoXML();
}

std::string TFscIntegrador::Send(bool addSession)
{
    Replies.clear();
    m_comando.Clear();
    SessionNumber = NewSessionNumber();
    if (addSession)
        Parameters.insert(Parameters.begin(), "numeroSessao=" + std::to_string(SessionNumber));
    const std::string request = BuildRequest();
    if (NomeMetodo.empty()) {
        WriteLog("EIntegradorException: NomeMetodo não definido");
        throw EIntegradorException("NomeMetodo não definido");
    }
    const std::string command = NomeMetodo + "-" + now("yyyyMMddHHmmss");
    const std::string session = std::to_string(SessionNumber);
    WriteLog("Sessão: " + session + ", Dados: " + request);
    std::string answer = m_comando.SendCommand(SessionNumber, command, 0, request);
    WriteLog("Sessão: " + session + ", Resposta: " + answer);
    if (answer.empty()) {
        const std::string msg = m_comando.Erro.empty() ? std::string("Sem resposta do Integrador") : m_comando.Erro;
        WriteLog("EIntegradorException: " + msg);
        throw EIntegradorException(msg);
    }
    if (answer.compare(0, 2, "\\\"") == 0)
        answer.erase(0, 2);
    size_t start = 0;
    while (true) {
        const size_t bar = answer.find('|', start);
        Replies.push_back(answer.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return answer;
}

} // namespace FscDFe

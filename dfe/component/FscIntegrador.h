#pragma once
// The MF-e Integrador exchange: a request (component, method, session
// number, named parameters) written as an XML file into the Integrador's
// input folder, and the reply with the same session number taken from its
// output folder.

#include "dfe/xml/fscGerador.h"
#include "dfe/xml/fscLeitor.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace FscDFe {

class EIntegradorException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EComandoIntegradorException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TFscIntegrador;

class TIntegradorResposta {
public:
    int Identificador = 0;
    std::string Codigo;
    std::string Valor;
    void Parse(const std::string& text);
    void Clear();

private:
    fscLeitor::TLeitor m_leitor;
};

class TComandoIntegrador {
public:
    explicit TComandoIntegrador(TFscIntegrador& owner) : m_owner(owner) {}

    const std::string& PastaInput() const { return m_pastaInput; }
    const std::string& PastaOutput() const { return m_pastaOutput; }
    void SetPastaInput(const std::string& v);
    void SetPastaOutput(const std::string& v);
    int Timeout = 30;   // seconds
    bool ErroTimeout = false;
    std::string Erro;
    std::string Resposta;
    TIntegradorResposta IntegradorResposta;

    void Clear();
    // The answer text; the wait is `timeoutSeconds` (or Timeout when 0),
    // never below 25 seconds.
    std::string SendCommand(int session, const std::string& command, int timeoutSeconds, const std::string& xml);
    std::string WaitReply(int session);
    std::string ExtractAnswer(const std::string& reply);

private:
    [[noreturn]] void fail(const std::string& message);
    void createFile(const std::string& base, const std::string& xml, std::string& fileName);
    TFscIntegrador& m_owner;
    std::string m_pastaInput = "C:\\Integrador\\Input\\";
    std::string m_pastaOutput = "C:\\Integrador\\Output\\";
};

class TFscIntegrador {
public:
    TFscIntegrador();

    std::string ArqLOG;
    std::function<void(const std::string& ALogLine, bool& Tratado)> OnGravarLog;
    std::function<void(int& NumeroSessao)> OnGetNumeroSessao;

    const std::string& PastaInput() const { return m_comando.PastaInput(); }
    const std::string& PastaOutput() const { return m_comando.PastaOutput(); }
    void SetPastaInput(const std::string& v) { m_comando.SetPastaInput(v); }
    void SetPastaOutput(const std::string& v) { m_comando.SetPastaOutput(v); }
    int Timeout() const { return m_comando.Timeout; }
    void SetTimeout(int seconds) { m_comando.Timeout = seconds; }
    bool ErroTimeout() const { return m_comando.ErroTimeout; }
    TComandoIntegrador& ComandoIntegrador() { return m_comando; }

    std::string ComponentName;
    std::string NomeMetodo;
    int SessionNumber = 0;
    std::vector<std::string> Parameters;   // "name=value" lines, in order
    std::vector<std::string> Replies;

    void Clear();
    void SetNomeMetodo(const std::string& name, bool homologacao);
    void AddParameter(const std::string& name, const std::string& value);
    // Replaces the value of a parameter already there, else adds it.
    void SetParameter(const std::string& name, const std::string& value);
    std::string Send(bool addSession = true);
    void WriteLog(const std::string& line);
    int NewSessionNumber();
    std::string BuildRequest();

private:
    fscGerador::TGerador m_gerador;
    TComandoIntegrador m_comando;
};

} // namespace FscDFe

#include "dfe/ssl/CurlTexts.h"

#include <curl/curl.h>

namespace FscDFeSSL {

std::string CurlFailureText(int curlCode)
{
    switch (CURLcode(curlCode)) {
    case CURLE_UNSUPPORTED_PROTOCOL: return "Protocolo não suportado pelo endereço do serviço";
    case CURLE_URL_MALFORMAT: return "Endereço do serviço inválido";
    case CURLE_COULDNT_RESOLVE_PROXY: return "Servidor proxy não encontrado (verifique o nome do proxy)";
    case CURLE_COULDNT_RESOLVE_HOST: return "Servidor não encontrado (verifique o endereço e a conexão com a internet)";
    case CURLE_COULDNT_CONNECT: return "Não foi possível conectar ao servidor (servidor fora do ar ou conexão recusada)";
    case CURLE_WEIRD_SERVER_REPLY: return "Resposta do servidor em formato inesperado";
    case CURLE_REMOTE_ACCESS_DENIED: return "Acesso negado pelo servidor";
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return "Falha no protocolo HTTP com o servidor";
    case CURLE_HTTP_RETURNED_ERROR: return "O servidor respondeu com erro";
    case CURLE_WRITE_ERROR: return "Resposta do servidor grande demais ou não gravada";
    case CURLE_READ_ERROR: return "Falha ao ler os dados a enviar";
    case CURLE_OUT_OF_MEMORY: return "Memória insuficiente para a comunicação";
    case CURLE_OPERATION_TIMEDOUT: return "Tempo de espera esgotado sem resposta do servidor";
    case CURLE_SSL_CONNECT_ERROR: return "Falha na conexão segura (TLS) com o servidor";
    case CURLE_ABORTED_BY_CALLBACK: return "Envio interrompido";
    case CURLE_GOT_NOTHING: return "O servidor encerrou a conexão sem responder";
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED: return "Falha ao usar o dispositivo do certificado digital";
    case CURLE_SEND_ERROR: return "Falha ao enviar os dados ao servidor (conexão interrompida)";
    case CURLE_RECV_ERROR: return "Falha ao receber a resposta do servidor (conexão interrompida)";
    case CURLE_SSL_CERTPROBLEM: return "Problema com o certificado digital do cliente";
    case CURLE_SSL_CIPHER: return "Nenhuma cifra de segurança aceita pelo servidor";
    case CURLE_PEER_FAILED_VERIFICATION: return "O certificado do servidor não foi reconhecido como confiável ou não é deste endereço";
    case CURLE_BAD_CONTENT_ENCODING: return "Resposta do servidor com codificação desconhecida";
    case CURLE_LOGIN_DENIED: return "Usuário ou senha recusados pelo servidor";
    case CURLE_SSL_CACERT_BADFILE: return "Não foi possível ler o arquivo das autoridades certificadoras (CA)";
    case CURLE_REMOTE_FILE_NOT_FOUND: return "Arquivo não encontrado no servidor";
    case CURLE_SSL_SHUTDOWN_FAILED: return "Falha ao encerrar a conexão segura";
    case CURLE_SSL_CRL_BADFILE: return "Não foi possível ler a lista de certificados revogados";
    case CURLE_SSL_ISSUER_ERROR: return "O emissor do certificado do servidor não confere";
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return "A chave pública do servidor não confere";
    case CURLE_SSL_INVALIDCERTSTATUS: return "Situação do certificado do servidor inválida";
    case CURLE_PROXY: return "Falha no servidor proxy";
    case CURLE_SSL_CLIENTCERT: return "O servidor recusou o certificado digital do cliente";
    default: break;
    }
    return "Falha de comunicação (código " + std::to_string(curlCode) + ")";
}

} // namespace FscDFeSSL

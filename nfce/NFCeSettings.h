#pragma once
// The NFC-e console's settings: the keys of config.ini it reads and writes
// (sections Certificado, NFCE, NFCe, Geral, WebService, Proxy, NFE, Emitente,
// Email), the issuer panel, and the certificate's validity warning.
//
// Secrets never reach the file: the certificate password and the CSC are
// kept in the core's secret store under the names the company register and
// the document layer use for the issuer and environment
// (TDFeSSL::CertificatePasswordSecret, TGeralConfNFe::CSCSecret), the proxy
// password under TDFeSSL::ProxyPasswordSecret and the mail password under
// emailPasswordSecret(). A value an older file still holds in the clear
// (Certificado/Senha, Certificado/TokenNFCE, Proxy/Pass, Email/Pass) is moved
// into the store and its key removed from the file when the settings are
// read.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class SecretStore;

namespace nfce {

struct EmitterFields {
    QString code;          // CÓDIGO (the company code, four digits)
    QString legalName;     // *RAZÃO
    QString tradeName;     // NOME FANTASIA
    QString cnpj;          // *CNPJ
    QString ie;            // *I.E.
    QString iest;          // IE SUB.TRIB.
    QString im;            // I.M.
    QString cnae;          // *CNAE
    QString crt;           // CRT
    QString street;        // *LOGRADOURO
    QString number;        // *NUMERO
    QString complement;    // COMPLEMENTO
    QString district;      // *BAIRRO
    QString cep;           // CEP
    QString phone;         // FONE
    QString stateKey;      // *U.F. (the state's code)
    QString cityKey;       // *MUNICIPIO DE OCORRÊNCIA (state code + city code)
    QString series = QStringLiteral("001");   // SÉRIE
};

struct CertificateFields {
    QString path;          // Caminho (an A1 file)
    QString password;      // Senha (secret)
    QString serialNumber;  // Número de Série
    QString cscId;         // ID CSC (six digits)
    QString csc;           // Número do CSC (secret)
};

struct GeneralFields {
    int orderSource = 0;          // NFCE/Aplicativo
    int barCode = 1;              // NFCE/CodigoBarras
    QString printer;              // NFCE/Impressora
    int emissionForm = 0;         // NFCe/FormaEmissao, 0..5
    int sendMode = 0;             // Geral/Processamento: 0 manual, 1 automatic
    int interval = 1;             // Geral/Verificacao, minutes
    int synchronisation = 0;      // Geral/Sincronizacao: 0 asynchronous, 1 synchronous
    int printoutType = 0;         // Geral/TipoImpressaoNFCE, 0..3
    bool saveFiles = true;        // Geral/Salvar
    QString logFolder;            // Geral/PathSalvar
    QString xmlFolder;            // Geral/PathNFCe
    int danfe = 0;                // Geral/DANFE: 0 "Resumido", 1 "Detalhado"
    QString logo;                 // Geral/LogoMarca
};

struct WebServiceFields {
    QString state = QStringLiteral("AM");   // WebService/UF
    int environment = 0;                   // WebService/Ambiente: 0 production, 1 homologation
    bool showMessages = false;             // WebService/Visualizar
    bool adjustWait = true;                // AjustaAguardaConsultaRet (read only)
    int attempts = 20;                     // Tentativas (read only)
    int waitBeforeQuery = 7000;            // AguardarConsultaRet, ms (read only)
    int attemptInterval = 2000;            // IntervaloTentativas, ms (read only)
    int timeOut = 15000;                   // TimeOut, ms (read only)
    // (the [DFe] transport and zone settings the console applies through
    // FscDFe::TFscDFe::ApplyWorkstationSettings, as every program does)
    QString proxyHost, proxyPort, proxyUser, proxyPassword;
};

struct EmailFields {
    QString host, port, user, password, subject;
    bool ssl = false;
    // [Email] CABundle: the authorities the server's certificate is checked
    // against (a PEM file; empty: the system's), set in the file by hand
    QString caBundle;
    QStringList message;
};

struct NFCeSettings {
    EmitterFields emitter;
    CertificateFields certificate;
    GeneralFields general;
    WebServiceFields web;
    EmailFields email;
};

// The 27 state abbreviations of the destination-state box, "AC" to "TO".
const QStringList& StateAbbreviations();

// The secret of the mail password.
QString emailPasswordSecret();

// Reads the keys of the file (defaults for what is missing) and the secrets
// of the issuer and environment the file names; moves secrets found in the
// clear into the store.
NFCeSettings ReadSettings(const QString& iniPath, SecretStore& secrets, const QString& issuerCode);
// Writes every key in the order Certificado, NFCE, NFCe, Geral, WebService,
// Proxy, NFE, Emitente, Email, and the secrets into the store (a blank
// password or CSC keeps the one stored).
void WriteSettings(const QString& iniPath, SecretStore& secrets, const NFCeSettings& s);
// The secrets of an issuer and environment, read again (after the panel's
// issuer or environment changed).
void ReadSecrets(SecretStore& secrets, NFCeSettings& s);

// The issuer check: the first failing message, or empty when the issuer is
// complete (the series is then rewritten with three digits).
QString ValidateEmitter(EmitterFields& e);
// The same check with the field it refuses first (the first empty one
// of an empty fields' refusal), for the window to put the focus in it;
// none when the issuer is complete.
struct EmitterCheck {
    QString message;
    QString EmitterFields::* field = nullptr;
};
EmitterCheck CheckEmitter(EmitterFields& e);
// The line the refusal of empty issuer fields adds: their captions and the
// window where they are kept.
QString EmitterWindowText(const QStringList& emptyFields);

// The certificate's validity as the console shows it.
struct CertificateCheck {
    enum class Kind { NotConfigured, Unreadable, Expired, ExpiresSoon, Valid };
    Kind kind = Kind::NotConfigured;
    QString panelText;     // status panel 4
    QString warning;       // the box, empty when none
    bool red = false;      // red bold status bar
};
// No serial number: not configured; no expiry: unreadable. Otherwise today
// at midnight is compared with the expiry: on or after it, expired; on or
// after the expiry less 30 whole days, expiring soon.
CertificateCheck EvaluateCertificate(const QString& serialNumber, const std::optional<QDateTime>& expiry,
                                     const QDate& today = QDate::currentDate());

// Filter and panel formats.
QString FormatRegisterCode(const QString& text);   // "7" -> "07" (blank stays blank)
QString FormatOperatorCode(const QString& text);   // "12" -> "00012"
QString FormatCompanyCode(const QString& text);    // "12" -> "0012"
QString FormatCscId(const QString& text);          // "12" -> "000012"
QString LimitText(const QString& text);            // "" -> "0"
// Keys the limit and the series take: digits, backspace, Enter and Escape.
bool DigitKeyAccepted(int key, const QString& text);

} // namespace nfce

#pragma once
// The NF-e issuer's own settings: its sections of config.ini (the file the
// program was started with), their defaults, the issuer profile written into
// every note and the checks of that profile. The three passwords of the
// settings (certificate, proxy, e-mail) live in the core's secret store,
// never in the file; a password an older file still holds in the clear is
// read as a fallback and leaves the file at the next save.

#include <QString>
#include <QStringList>

class IniFile;
class SecretStore;

namespace nfe {

// The company data of the issuer group ("Emitente").
struct IssuerProfile {
    QString razao, cnpj, ie, logradouro, numero, complemento, bairro, cep, fone, fantasia, ieSub, im, cnae;
    QString codigo;   // the company code (four digits)
    QString crt;
    QString serie = QStringLiteral("001");
};

struct Settings {
    // Certificado
    QString certificateSerial;
    // NFCE
    int aplicativo = 0;
    // Geral
    int formaEmissao = 0;   // 0 Normal .. 4 FSDA
    bool salvar = true;
    bool logoEstendida = false;
    QString pathSalvar;
    QString pathNFe;
    int danfe = 0;          // 0 Retrato, 1 Paisagem, 2 Simplificado
    QString logo;
    // WebService
    QString uf = QStringLiteral("AM");
    int ambiente = 0;       // 0 production, 1 homologation
    bool visualizar = false;
    int tentativas = 15;
    int aguardarConsultaRet = 15000;
    bool ajustaAguardaConsultaRet = true;
    int intervaloTentativas = 1000;
    int timeOut = 15000;
    // Proxy
    QString proxyHost, proxyPort, proxyUser;
    // NFE
    QString impressora;
    // Emitente: the profile the file keeps (the fallback of the company row)
    IssuerProfile issuer;
    // Email
    QString emailHost, emailPort, emailUser, emailSubject;
    bool emailSsl = false;
    // CABundle: the authorities the server's certificate is checked against
    // (a PEM file; empty: the system's), set in the file by hand
    QString emailCaBundle;
    QString emailMessage;
    // MARLUNE
    int produto = 0, segmento = 0;
};

// The 27 state abbreviations in the order of the web-service box.
const QStringList& stateAbbreviations();
// "Normal", "Contingência", "SCAN", "DPEC", "FSDA".
const QStringList& emissionFormCaptions();
// The stored texts of the emission forms: "NORMAL", "CONTINGENCIA", ...;
// empty outside 0..4.
QString emissionFormText(int index);
// "PRODUÇÃO" for 0, "HOMOLOGAÇÃO" for 1.
QString environmentText(int index);
// The LIKE pattern that finds an environment's notes ("%PRODU%",
// "%HOMOL%"); empty for another index.
QString environmentPattern(int index);

// The settings of config.ini, with the defaults for what it lacks.
Settings LoadSettings(const IniFile& ini);
// Writes the editable keys (the read-only ones are left as they are) and
// the issuer profile into the file; the clear password keys an older file
// holds are removed. Throws std::runtime_error when the file cannot be
// written, std::invalid_argument for a value holding a line break.
void SaveSettings(const QString& iniPath, const Settings& s, const IssuerProfile& issuer);

// The names of the settings' passwords in the secret store.
QString certificatePasswordSecret();
QString proxyPasswordSecret();
QString emailPasswordSecret();
// The password of a secret, else the clear value an older config.ini keeps
// under section/key; empty when neither has one.
QString ReadPassword(const SecretStore& store, const QString& secretName, const IniFile& ini, const QString& section,
                     const QString& key);

// The checks of the issuer profile before the settings are saved: the
// mandatory fields, the CRT and the series (an integer above 0, then
// rewritten with three digits). The text of the first failure and the
// field it refused; no text when they pass.
struct IssuerCheck {
    QString message;
    QString IssuerProfile::* field = nullptr;
};
IssuerCheck CheckIssuerFields(IssuerProfile& issuer);
// A series typed as a number rewritten with three digits ("7" -> "007");
// empty when it is not an integer above 0 of at most three digits.
QString FormatSeries(const QString& typed);

} // namespace nfe

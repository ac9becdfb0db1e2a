/*
 * Carries the NFC-e settings between an INI file, a secret store and one settings structure, and
 * holds the checks and text formatting that go with them. Passwords and the CSC are kept in the
 * store, the plain values in the file; a read also takes secret keys still lying in the file out
 * of it. The certificate password and the CSC are named by issuer code and environment, so both
 * must be set before those secrets are looked up. The issuer and certificate checks return their
 * messages to the caller instead of showing them.
 */
#include "nfce/NFCeSettings.h"

#include "core/IniFile.h"
#include "core/SecretStore.h"
#include "dfe/component/FscConfiguracoesNFe.h"
#include "dfe/ssl/FscDFeSSL.h"

#include <QStringDecoder>
#include <QtCore/qnamespace.h>

using namespace Qt::StringLiterals;

namespace nfce {

namespace {

QString certificatePasswordName(const NFCeSettings& s)
{
    return FscDFeSSL::TDFeSSL::CertificatePasswordSecret(s.emitter.code, s.web.environment);
}

QString cscName(const NFCeSettings& s)
{
    return FscDFe::TGeralConfNFe::CSCSecret(s.emitter.code, s.web.environment);
}

// The default counts only for an absent key. A key that is there is true for 1, true or -1 in any
// letter case, and false for anything else, an empty value included.
bool boolValue(const IniFile& ini, const QString& section, const QString& key, bool def)
{
    if (!ini.contains(section, key))
        return def;
    const QString v = ini.readString(section, key).trimmed().toLower();
    return v == u"1"_s || v == u"true"_s || v == u"-1"_s;
}

QString boolText(bool v) { return v ? u"1"_s : u"0"_s; }

// Packs several lines into one INI value, which could not hold the line breaks itself: the lines
// "A" and "B" become 410D0A42.
QString hexText(const QStringList& lines)
{
    return QString::fromLatin1(lines.join(u"\r\n"_s).toUtf8().toHex().toUpper());
}

QStringList linesOfHex(const QString& hex)
{
    // Without this an empty value would come back as a list with one empty line.
    if (hex.trimmed().isEmpty())
        return {};
    const QByteArray bytes = QByteArray::fromHex(hex.trimmed().toLatin1());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The result is taken as a QString at once because the decoder does its work only on that
    // conversion; hasError means nothing before it. Bytes that are not valid UTF-8 are read as
    // Latin-1 instead, so a lone E7 gives "ç".
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    text.replace(u"\r\n"_s, u"\n"_s);
    return text.split(u'\n');
}

// A secret an older file kept in the clear moves into the store.
void moveClearSecret(const IniFile& ini, QList<IniEdit>& removals, SecretStore& secrets, const QString& section,
                     const QString& key, const QString& name)
{
    const QString clear = ini.readString(section, key);
    if (!ini.contains(section, key))
        return;
    // An empty value is not stored, so a blank key in the file cannot overwrite a secret already
    // in the store.
    if (!clear.isEmpty() && !name.isEmpty())
        secrets.set(name, clear);
    // The last member marks the key for deletion. The edits are collected so that the caller
    // rewrites the file once for all of them.
    removals << IniEdit{section, key, QString(), true};
}

} // namespace

// The 26 states and the Federal District in the order of their full names, which is why AP stands
// before AM. The list is built on the first call and shared by later ones.
const QStringList& StateAbbreviations()
{
    static const QStringList states{u"AC"_s, u"AL"_s, u"AP"_s, u"AM"_s, u"BA"_s, u"CE"_s, u"DF"_s, u"ES"_s, u"GO"_s,
                                    u"MA"_s, u"MT"_s, u"MS"_s, u"MG"_s, u"PA"_s, u"PB"_s, u"PR"_s, u"PE"_s, u"PI"_s,
                                    u"RJ"_s, u"RN"_s, u"RS"_s, u"RO"_s, u"RR"_s, u"SC"_s, u"SP"_s, u"SE"_s, u"TO"_s};
    return states;
}

// One name for all issuers and environments. Changing this text would leave passwords already
// stored out of reach.
QString emailPasswordSecret()
{
    return u"nfce.emailPassword"_s;
}

// The issuer code comes from the caller, not from the file. Reading may also write: the file is
// changed when it still holds secret keys.
NFCeSettings ReadSettings(const QString& iniPath, SecretStore& secrets, const QString& issuerCode)
{
    const IniFile ini(iniPath);
    NFCeSettings s;
    auto str = [&](const char* section, const char* key, const QString& def = QString()) {
        return ini.readString(QString::fromLatin1(section), QString::fromLatin1(key), def);
    };
    auto num = [&](const char* section, const char* key, int def) {
        return ini.readInt(QString::fromLatin1(section), QString::fromLatin1(key), def);
    };
    s.emitter.code = issuerCode;
    CertificateFields& c = s.certificate;
    c.path = str("Certificado", "Caminho");
    c.serialNumber = str("Certificado", "NumSerie");
    c.cscId = str("Certificado", "IdToken");
    GeneralFields& g = s.general;
    g.orderSource = num("NFCE", "Aplicativo", 0);
    g.barCode = num("NFCE", "CodigoBarras", 1);
    g.printer = str("NFCE", "Impressora");
    g.emissionForm = num("NFCe", "FormaEmissao", 0);
    // An emission form outside 0 to 5 falls back to 0, so 7 is read as 0.
    if (g.emissionForm < 0 || g.emissionForm > 5)
        g.emissionForm = 0;
    s.emitter.series = str("Emitente", "SerieNFCe", u"001"_s);
    g.sendMode = num("Geral", "Processamento", 0);
    g.interval = num("Geral", "Verificacao", 1);
    g.synchronisation = num("Geral", "Sincronizacao", 0);
    g.printoutType = num("Geral", "TipoImpressaoNFCE", 0);
    g.saveFiles = boolValue(ini, u"Geral"_s, u"Salvar"_s, true);
    g.logFolder = str("Geral", "PathSalvar");
    g.xmlFolder = str("Geral", "PathNFCe");
    g.danfe = num("Geral", "DANFE", 0);
    g.logo = str("Geral", "LogoMarca");
    WebServiceFields& w = s.web;
    w.state = str("WebService", "UF", u"AM"_s);
    // Only 1 is kept as 1; any other number, 2 included, becomes 0. The value goes into the secret
    // names, so it has to be settled before the moves further down.
    w.environment = num("WebService", "Ambiente", 0) == 1 ? 1 : 0;
    w.showMessages = boolValue(ini, u"WebService"_s, u"Visualizar"_s, false);
    w.adjustWait = boolValue(ini, u"WebService"_s, u"AjustaAguardaConsultaRet"_s, true);
    w.attempts = num("WebService", "Tentativas", 20);
    w.waitBeforeQuery = num("WebService", "AguardarConsultaRet", 7000);
    w.attemptInterval = num("WebService", "IntervaloTentativas", 2000);
    w.timeOut = num("WebService", "TimeOut", 15000);
    w.proxyHost = str("Proxy", "Host");
    w.proxyPort = str("Proxy", "Porta");
    w.proxyUser = str("Proxy", "User");
    EmitterFields& e = s.emitter;
    e.cnpj = str("Emitente", "CNPJ");
    e.ie = str("Emitente", "IE");
    e.iest = str("Emitente", "IESUB");
    e.im = str("Emitente", "IM");
    e.cnae = str("Emitente", "CNAE");
    e.crt = str("Emitente", "CRT");
    e.legalName = str("Emitente", "RazaoSocial");
    e.tradeName = str("Emitente", "Fantasia");
    e.phone = str("Emitente", "Fone");
    e.cep = str("Emitente", "CEP");
    e.street = str("Emitente", "Logradouro");
    e.number = str("Emitente", "Numero");
    e.complement = str("Emitente", "Complemento");
    e.district = str("Emitente", "Bairro");
    e.stateKey = str("Emitente", "UF");
    e.cityKey = str("Emitente", "Codcidade");
    EmailFields& m = s.email;
    m.host = str("Email", "Host");
    m.port = str("Email", "Port");
    m.user = str("Email", "User");
    m.subject = str("Email", "Assunto");
    m.ssl = boolValue(ini, u"Email"_s, u"SSL"_s, false);
    m.caBundle = str("Email", "CABundle");
    m.message = linesOfHex(str("Email", "Mensagem"));

    QList<IniEdit> removals;
    moveClearSecret(ini, removals, secrets, u"Certificado"_s, u"Senha"_s, issuerCode.isEmpty() ? QString() : certificatePasswordName(s));
    moveClearSecret(ini, removals, secrets, u"Certificado"_s, u"TokenNFCE"_s, issuerCode.isEmpty() ? QString() : cscName(s));
    moveClearSecret(ini, removals, secrets, u"Proxy"_s, u"Pass"_s, FscDFeSSL::TDFeSSL::ProxyPasswordSecret());
    moveClearSecret(ini, removals, secrets, u"Email"_s, u"Pass"_s, emailPasswordSecret());
    if (!removals.isEmpty())
        WriteIniValues(iniPath, removals);
    // Runs after the moves so that secrets just taken from the file are picked up as well.
    ReadSecrets(secrets, s);
    return s;
}

// Fills only the four secret fields. After the issuer code or environment in s has changed, a new
// call fetches the certificate password and CSC that belong to it; a secret not in the store gives
// an empty text.
void ReadSecrets(SecretStore& secrets, NFCeSettings& s)
{
    if (!s.emitter.code.isEmpty()) {
        s.certificate.password = secrets.get(certificatePasswordName(s)).value_or(QString());
        s.certificate.csc = secrets.get(cscName(s)).value_or(QString());
    } else {
        // The names need an issuer code, so without one the values of a previous issuer are
        // cleared rather than left in place.
        s.certificate.password.clear();
        s.certificate.csc.clear();
    }
    s.web.proxyPassword = secrets.get(FscDFeSSL::TDFeSSL::ProxyPasswordSecret()).value_or(QString());
    s.email.password = secrets.get(emailPasswordSecret()).value_or(QString());
}

void WriteSettings(const QString& iniPath, SecretStore& secrets, const NFCeSettings& s)
{
    const CertificateFields& c = s.certificate;
    const GeneralFields& g = s.general;
    const WebServiceFields& w = s.web;
    const EmitterFields& e = s.emitter;
    const EmailFields& m = s.email;
    // Each entry is section, key and value; a fourth value of true deletes the key instead.
    // Numbers are written as they stand, since the fallbacks for emission form and environment are
    // applied on reading.
    QList<IniEdit> edits{
        {u"Certificado"_s, u"Caminho"_s, c.path},
        {u"Certificado"_s, u"NumSerie"_s, c.serialNumber},
        {u"Certificado"_s, u"IdToken"_s, c.cscId},
        {u"NFCE"_s, u"Aplicativo"_s, QString::number(g.orderSource)},
        {u"NFCE"_s, u"CodigoBarras"_s, QString::number(g.barCode)},
        {u"NFCE"_s, u"Impressora"_s, g.printer},
        {u"NFCe"_s, u"FormaEmissao"_s, QString::number(g.emissionForm)},
        {u"Geral"_s, u"Processamento"_s, QString::number(g.sendMode)},
        {u"Geral"_s, u"Verificacao"_s, QString::number(g.interval)},
        {u"Geral"_s, u"Sincronizacao"_s, QString::number(g.synchronisation)},
        {u"Geral"_s, u"TipoImpressaoNFCE"_s, QString::number(g.printoutType)},
        {u"Geral"_s, u"Salvar"_s, boolText(g.saveFiles)},
        {u"Geral"_s, u"PathSalvar"_s, g.logFolder},
        {u"Geral"_s, u"PathNFCe"_s, g.xmlFolder},
        {u"Geral"_s, u"DANFE"_s, QString::number(g.danfe)},
        {u"Geral"_s, u"LogoMarca"_s, g.logo},
        {u"WebService"_s, u"UF"_s, w.state},
        {u"WebService"_s, u"Ambiente"_s, QString::number(w.environment)},
        {u"WebService"_s, u"Visualizar"_s, boolText(w.showMessages)},
        {u"Proxy"_s, u"Host"_s, w.proxyHost},
        {u"Proxy"_s, u"Porta"_s, w.proxyPort},
        {u"Proxy"_s, u"User"_s, w.proxyUser},
        {u"NFE"_s, u"TIPOFRETE"_s, u"2 - DO DESTINATÁRIO"_s},
        {u"Emitente"_s, u"CNPJ"_s, e.cnpj},
        {u"Emitente"_s, u"IE"_s, e.ie},
        {u"Emitente"_s, u"IESUB"_s, e.iest},
        {u"Emitente"_s, u"IM"_s, e.im},
        {u"Emitente"_s, u"CNAE"_s, e.cnae},
        {u"Emitente"_s, u"CRT"_s, e.crt},
        {u"Emitente"_s, u"RazaoSocial"_s, e.legalName},
        {u"Emitente"_s, u"Fantasia"_s, e.tradeName},
        {u"Emitente"_s, u"Fone"_s, e.phone},
        {u"Emitente"_s, u"CEP"_s, e.cep},
        {u"Emitente"_s, u"Logradouro"_s, e.street},
        {u"Emitente"_s, u"Numero"_s, e.number},
        {u"Emitente"_s, u"Complemento"_s, e.complement},
        {u"Emitente"_s, u"Bairro"_s, e.district},
        {u"Emitente"_s, u"UF"_s, e.stateKey},
        {u"Emitente"_s, u"Codcidade"_s, e.cityKey},
        {u"Emitente"_s, u"SerieNFCe"_s, e.series},
        {u"Email"_s, u"Host"_s, m.host},
        {u"Email"_s, u"Port"_s, m.port},
        {u"Email"_s, u"User"_s, m.user},
        {u"Email"_s, u"Assunto"_s, m.subject},
        {u"Email"_s, u"SSL"_s, boolText(m.ssl)},
        {u"Email"_s, u"Mensagem"_s, hexText(m.message)},
        // the secrets live in the store only
        {u"Certificado"_s, u"Senha"_s, QString(), true},
        {u"Certificado"_s, u"TokenNFCE"_s, QString(), true},
        {u"Proxy"_s, u"Pass"_s, QString(), true},
        {u"Email"_s, u"Pass"_s, QString(), true},
    };
    WriteIniValues(iniPath, edits);
    if (!s.emitter.code.isEmpty()) {
        // An empty field leaves the stored secret as it was, so clearing the field does not delete
        // it. The password is stored exactly as held, while the CSC is trimmed.
        if (!c.password.isEmpty())
            secrets.set(certificatePasswordName(s), c.password);
        if (!c.csc.trimmed().isEmpty())
            secrets.set(cscName(s), c.csc.trimmed());
    }
    if (!w.proxyPassword.isEmpty())
        secrets.set(FscDFeSSL::TDFeSSL::ProxyPasswordSecret(), w.proxyPassword);
    if (!m.password.isEmpty())
        secrets.set(emailPasswordSecret(), m.password);
}

QString EmitterWindowText(const QStringList& emptyFields)
{
    return u"EM BRANCO: "_s + emptyFields.join(u", "_s)
           + u" (CADASTRO \"Estabelecimentos\" DO RETAGUARDA, OU NA LISTA DE NFC-e \"Cupomar\": BOTÃO \"Config\", PÁGINA \"Emitente\")"_s;
}

QString ValidateEmitter(EmitterFields& e)
{
    return CheckEmitter(e).message;
}

// The checks run in order: blank fields, then CRT, then series. A refusal carries the message and
// a pointer to the member at fault, the first one in table order when several are blank; a pass
// gives an empty message. Only a pass changes e, by rewriting its series.
EmitterCheck CheckEmitter(EmitterFields& e)
{
    // each required field with its caption on the console's issuer page
    const std::pair<QString EmitterFields::*, const char*> required[] = {
        {&EmitterFields::legalName, "*RAZÃO"}, {&EmitterFields::cnpj, "*CNPJ"},         {&EmitterFields::ie, "*I.E."},
        {&EmitterFields::cnae, "*CNAE"},       {&EmitterFields::street, "*LOGRADOURO"}, {&EmitterFields::number, "*NUMERO"},
        {&EmitterFields::district, "*BAIRRO"}, {&EmitterFields::stateKey, "*U.F."},     {&EmitterFields::cityKey, "*MUNICIPIO DE OCORRÊNCIA"}};
    QStringList empty;
    QString EmitterFields::* first = nullptr;
    for (const auto& [field, caption] : required)
        if ((e.*field).trimmed().isEmpty()) {
            empty << QString::fromUtf8(caption);
            if (!first)
                first = field;
        }
    if (!empty.isEmpty())
        return {u"ALGUNS CAMPOS OBRIGATÓRIOS ESTÃO EM BRANCO! VOLTE AO CADASTRO DE EMITENTE E PREENCHA-OS CORRETAMENTE!"_s
                    + u"\r\n"_s + EmitterWindowText(empty),
                first};
    const QString crt = e.crt.trimmed();
    if (crt != u"1"_s && crt != u"2"_s && crt != u"3"_s)
        return {u"VOCÊ PRECISA INFORMAR UM VALOR VÁLIDO PARA O CAMPO CRT.\r\nINFORME: \r\n1 - SIMPLES NACIONAL\r\n"
                "2 - SIMPLES NACIONAL - EXCESSO SUBLIMITE\r\n3 - REGIME NORMAL"_s,
                &EmitterFields::crt};
    bool ok = false;
    // Accepted from 1 to 999: " 7 " becomes "007", while "0", "1000" and "A1" are refused.
    const int series = e.series.trimmed().toInt(&ok);
    if (!ok || series <= 0 || series > 999)
        return {u"VOCÊ PRECISA INFORMAR UM VALOR VÁLIDO PARA O CAMPO SÉRIE."_s, &EmitterFields::series};
    e.series = QString::number(series).rightJustified(3, u'0');
    return {};
}

// The caller gives today's date; the clock is not read here. The tests go from a missing serial
// number to an unreadable expiry to the dates, and the first that applies decides.
CertificateCheck EvaluateCertificate(const QString& serialNumber, const std::optional<QDateTime>& expiry, const QDate& today)
{
    CertificateCheck c;
    if (serialNumber.trimmed().isEmpty()) {
        c.kind = CertificateCheck::Kind::NotConfigured;
        c.panelText = u"Certificado: FALTA CONFIGURAR"_s;
        c.warning = u"CERTIFICADO DIGITAL NÃO CONFIGURADO"_s;
        return c;
    }
    if (!expiry || !expiry->isValid()) {
        c.kind = CertificateCheck::Kind::Unreadable;
        c.panelText = u"Certificado: NÃO ESTÁ CONFIGURADO CORRETAMENTE!"_s;
        c.warning = u"CERTIFICADO DIGITAL\r\n\r\nO CERTIFICADO DIGITAL NÃO ESTÁ CONFIGURADO CORRETAMENTE!\r\n"
                    "NÃO SERÁ POSSÍVEL EMITIR NOTA FISCAL\r\n\r\nPOR FAVOR INFORME AO SETOR RESPONSÁVEL!"_s;
        c.red = true;
        return c;
    }
    const QString shown = expiry->toString(u"dd/MM/yyyy hh:mm:ss"_s);
    c.panelText = u"Certificado: "_s + serialNumber + u" Validade: "_s + shown;
    // The day is judged by its first moment: a certificate ending on 10 May at 14:00 is not yet
    // expired during 10 May and counts as expired from 11 May.
    const QDateTime midnight(today, QTime(0, 0));
    if (midnight >= *expiry) {
        c.kind = CertificateCheck::Kind::Expired;
        c.red = true;
        c.warning = u"CERTIFICADO DIGITAL\r\n\r\nO CERTIFICADO DIGITAL ESTÁ VENCIDO: "_s + shown
                    + u"\r\n, NÃO SERÁ MAIS POSSÍVEL EMITIR NOTA FISCAL\r\n\r\nPOR FAVOR INFORME AO SETOR RESPONSÁVEL"_s;
    } else if (midnight >= expiry->addSecs(-30LL * 24 * 3600)) {
        // Reached when midnight today is at most 30 days before the expiry: for 10 May at 14:00
        // the warning starts on 11 April, as midnight of 10 April is 14 hours too early. The
        // expired case is tested first because it would meet this condition too.
        c.kind = CertificateCheck::Kind::ExpiresSoon;
        c.red = true;
        c.warning = u"CERTIFICADO DIGITAL\r\n\r\nO CERTIFICADO DIGITAL ATUALMENTE EM USO VENCERÁ EM : "_s + shown
                    + u"\r\n\r\nPOR FAVOR INFORME AO SETOR RESPONSÁVEL"_s;
    } else {
        c.kind = CertificateCheck::Kind::Valid;
    }
    return c;
}

// Pads a number to two digits without cutting longer ones: "7" and "007" give "07", "123" stays.
// Text that is no number, or too large for an int, is only trimmed.
QString FormatRegisterCode(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    return t.isEmpty() || !ok ? t : QString::number(n).rightJustified(2, u'0');
}

namespace {
// The same rule for a chosen width and with a 64-bit range: "12" at width 5 gives "00012".
QString padded(const QString& text, int width)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return t.isEmpty() || !ok ? t : QString::number(n).rightJustified(width, u'0');
}
} // namespace

QString FormatOperatorCode(const QString& text) { return padded(text, 5); }
QString FormatCompanyCode(const QString& text) { return padded(text, 4); }
QString FormatCscId(const QString& text) { return padded(text, 6); }

// A blank limit becomes "0"; other text is only trimmed, not checked to be a number.
QString LimitText(const QString& text)
{
    return text.trimmed().isEmpty() ? u"0"_s : text.trimmed();
}

// The editing and closing keys pass by key code because their text is no digit. Anything else must
// bring exactly one digit, so an arrow key, with its empty text, is refused.
bool DigitKeyAccepted(int key, const QString& text)
{
    if (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        return true;
    return text.size() == 1 && text.at(0).isDigit();
}

} // namespace nfce

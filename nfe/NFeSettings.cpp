/*
 * Moves the issuer's settings between config.ini and a Settings value, and checks the issuer
 * profile before it is saved. LoadSettings turns the file's texts into typed fields and repairs
 * out-of-range choices, and SaveSettings sends the editable part back in one WriteIniValues call.
 * The two must agree on section names, key names and encodings, so a key changed on one side has
 * to change on the other. Passwords take another path: SaveSettings marks their clear keys for
 * removal, and ReadPassword asks the secret store before the file. CheckIssuerFields belongs
 * before SaveSettings, because it also rewrites the series into its stored form.
 */
#include "nfe/NFeSettings.h"

#include "core/IniFile.h"
#include "core/SecretStore.h"
#include "nfce/NFCeSettings.h"
#include "dfe/ssl/FscDFeSSL.h"

#include <algorithm>

namespace nfe {

namespace {

// Accepts the words true and false in either case as well as integers, where a non-zero number is
// true: "TRUE" and "2" give true, "0" gives false. A missing key, an empty value or a text such as
// "yes" gives def.
bool readBool(const IniFile& ini, const QString& section, const QString& key, bool def)
{
    if (!ini.contains(section, key))
        return def;
    const QString v = ini.readString(section, key).trimmed();
    if (v.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n != 0 : def;
}

// Writes the digits that readBool takes through its integer branch, so a saved flag reads back
// unchanged.
QString boolText(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// The e-mail body is kept as the hexadecimal digits of its UTF-8 bytes.
QString fromHex(const QString& hex)
{
    // Digits decode in pairs and in either case: "4F6C61" becomes "Ola". An empty value gives an
    // empty message.
    const QByteArray bytes = QByteArray::fromHex(hex.trimmed().toLatin1());
    return QString::fromUtf8(bytes);
}

// Hexadecimal digits keep a message with line breaks on one ini line, where SaveSettings would
// otherwise fail on the break. "é" becomes "C3A9", which fromHex turns back.
QString toHex(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toHex().toUpper());
}

// Shared by LoadSettings and SaveSettings so that the profile is read from the section it was
// written to.
const QString kEmitente = QStringLiteral("Emitente");

} // namespace

const QStringList& stateAbbreviations()
{
    // Built once at the first call and handed out by reference. LoadSettings also uses the list to
    // decide whether a UF from the file is acceptable.
    static const QStringList list{
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PR"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"), QStringLiteral("SP"),
        QStringLiteral("SE"), QStringLiteral("TO")};
    return list;
}

const QStringList& emissionFormCaptions()
{
    static const QStringList list{QStringLiteral("Normal"), QStringLiteral("Contingência"), QStringLiteral("SCAN"),
                                  QStringLiteral("DPEC"), QStringLiteral("FSDA")};
    return list;
}

QString emissionFormText(int index)
{
    // The positions must match emissionFormCaptions: index 1 is "Contingência" on screen and
    // "CONTINGENCIA" when stored.
    static const QStringList list{QStringLiteral("NORMAL"), QStringLiteral("CONTINGENCIA"), QStringLiteral("SCAN"),
                                  QStringLiteral("DPEC"), QStringLiteral("FSDA")};
    // The range test comes first because at() must not be given an index outside the list; -1 and
    // 5 both give an empty text.
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

QString environmentText(int index)
{
    // There is no empty answer here, unlike environmentPattern: an index other than 1 counts as
    // production.
    return index == 1 ? QStringLiteral("HOMOLOGAÇÃO") : QStringLiteral("PRODUÇÃO");
}

QString environmentPattern(int index)
{
    // Both patterns stop before the accented letters, so the match does not depend on how "ÇÃO" is
    // stored or compared.
    if (index == 0)
        return QStringLiteral("%PRODU%");
    if (index == 1)
        return QStringLiteral("%HOMOL%");
    return QString();
}

// Starts from the defaults of the Settings struct, so a field not assigned below, such as the
// issuer's codigo or ieSub, keeps its initial value.
Settings LoadSettings(const IniFile& ini)
{
    Settings s;
    s.certificateSerial = ini.readString(QStringLiteral("Certificado"), QStringLiteral("NumSerie"));
    s.aplicativo = ini.readInt(QStringLiteral("NFCE"), QStringLiteral("Aplicativo"), 0);

    const QString g = QStringLiteral("Geral");
    s.formaEmissao = ini.readInt(g, QStringLiteral("FormaEmissao"), 0);
    // An unknown form goes back to 0 and is not moved to the nearest one: 7 becomes 0, Normal.
    // DANFE further down is clamped instead, so 7 becomes 2 there.
    if (s.formaEmissao < 0 || s.formaEmissao > 4)
        s.formaEmissao = 0;
    s.salvar = readBool(ini, g, QStringLiteral("Salvar"), true);
    s.logoEstendida = readBool(ini, g, QStringLiteral("LogomarcaEstendida"), false);
    s.pathSalvar = ini.readString(g, QStringLiteral("PathSalvar"));
    s.pathNFe = ini.readString(g, QStringLiteral("PathNFe"));
    // 0 "Retrato", 1 "Paisagem", 2 "Simplificado"
    s.danfe = std::clamp(ini.readInt(g, QStringLiteral("DANFE"), 0), 0, 2);
    s.logo = ini.readString(g, QStringLiteral("LogoMarca"));

    const QString w = QStringLiteral("WebService");
    const QString uf = ini.readString(w, QStringLiteral("UF"), QStringLiteral("AM")).trimmed().toUpper();
    // The text was trimmed and put in capitals first, so " sp " is accepted as SP, while an
    // abbreviation outside the list falls back to AM.
    s.uf = stateAbbreviations().contains(uf) ? uf : QStringLiteral("AM");
    // Homologation needs exactly 1; other numbers count as production.
    s.ambiente = ini.readInt(w, QStringLiteral("Ambiente"), 0) == 1 ? 1 : 0;
    s.visualizar = readBool(ini, w, QStringLiteral("Visualizar"), false);
    // The retry and waiting values from here to TimeOut, except for their defaults, come straight
    // from the file. SaveSettings does not write them back, so they change only by editing the
    // file.
    s.tentativas = ini.readInt(w, QStringLiteral("Tentativas"), 15);
    s.aguardarConsultaRet = ini.readInt(w, QStringLiteral("AguardarConsultaRet"), 15000);
    s.ajustaAguardaConsultaRet = readBool(ini, w, QStringLiteral("AjustaAguardaConsultaRet"), true);
    s.intervaloTentativas = ini.readInt(w, QStringLiteral("IntervaloTentativas"), 1000);
    s.timeOut = ini.readInt(w, QStringLiteral("TimeOut"), 15000);

    const QString p = QStringLiteral("Proxy");
    s.proxyHost = ini.readString(p, QStringLiteral("Host"));
    s.proxyPort = ini.readString(p, QStringLiteral("Porta"));
    s.proxyUser = ini.readString(p, QStringLiteral("User"));

    // The series belongs to the issuer profile but is kept under NFE, not Emitente. SaveSettings
    // writes it to the same place.
    s.issuer.serie = ini.readString(QStringLiteral("NFE"), QStringLiteral("SERIE"), QStringLiteral("001"));
    s.impressora = ini.readString(QStringLiteral("NFE"), QStringLiteral("Impressora"));

    // A reference, not a copy: the fields below go straight into s.issuer, next to the series set
    // above.
    IssuerProfile& e = s.issuer;
    e.cnpj = ini.readString(kEmitente, QStringLiteral("CNPJ"));
    e.ie = ini.readString(kEmitente, QStringLiteral("IE"));
    e.im = ini.readString(kEmitente, QStringLiteral("IM"));
    e.cnae = ini.readString(kEmitente, QStringLiteral("CNAE"));
    e.crt = ini.readString(kEmitente, QStringLiteral("CRT"));
    e.razao = ini.readString(kEmitente, QStringLiteral("RazaoSocial"));
    e.fantasia = ini.readString(kEmitente, QStringLiteral("Fantasia"));
    e.fone = ini.readString(kEmitente, QStringLiteral("Fone"));
    e.cep = ini.readString(kEmitente, QStringLiteral("CEP"));
    e.logradouro = ini.readString(kEmitente, QStringLiteral("Logradouro"));
    e.numero = ini.readString(kEmitente, QStringLiteral("Numero"));
    e.complemento = ini.readString(kEmitente, QStringLiteral("Complemento"));
    e.bairro = ini.readString(kEmitente, QStringLiteral("Bairro"));
    // IESUB is written and never read back: the field starts empty

    const QString m = QStringLiteral("Email");
    s.emailHost = ini.readString(m, QStringLiteral("Host"));
    s.emailPort = ini.readString(m, QStringLiteral("Port"));
    s.emailUser = ini.readString(m, QStringLiteral("User"));
    s.emailSubject = ini.readString(m, QStringLiteral("Assunto"));
    s.emailSsl = readBool(ini, m, QStringLiteral("SSL"), false);
    s.emailCaBundle = ini.readString(m, QStringLiteral("CABundle"));
    // Undoes the toHex of SaveSettings.
    s.emailMessage = fromHex(ini.readString(m, QStringLiteral("Mensagem")));

    s.produto = ini.readInt(QStringLiteral("MARLUNE"), QStringLiteral("PRODUTO"), 0);
    s.segmento = ini.readInt(QStringLiteral("MARLUNE"), QStringLiteral("SEGMENTO"), 0);
    return s;
}

// The profile written is the parameter e; s.issuer is not looked at, so a caller that edited the
// profile must pass it here. The entries are gathered first and go to the file together.
void SaveSettings(const QString& iniPath, const Settings& s, const IssuerProfile& e)
{
    using E = IniEdit;
    const QString g = QStringLiteral("Geral");
    const QString w = QStringLiteral("WebService");
    const QString p = QStringLiteral("Proxy");
    const QString m = QStringLiteral("Email");
    // The fourth value, true, marks a clear password key for removal. Once that is done
    // ReadPassword can find the password in the secret store alone, so it has to be stored there
    // before this runs.
    const QList<E> entries{
        {QStringLiteral("Certificado"), QStringLiteral("NumSerie"), s.certificateSerial},
        // the passwords live in the secret store
        {QStringLiteral("Certificado"), QStringLiteral("Senha"), QString(), true},
        {QStringLiteral("NFCE"), QStringLiteral("Aplicativo"), QString::number(s.aplicativo)},
        {g, QStringLiteral("FormaEmissao"), QString::number(s.formaEmissao)},
        {g, QStringLiteral("Salvar"), boolText(s.salvar)},
        {g, QStringLiteral("LogomarcaEstendida"), boolText(s.logoEstendida)},
        {g, QStringLiteral("PathSalvar"), s.pathSalvar},
        {g, QStringLiteral("PathNFe"), s.pathNFe},
        {g, QStringLiteral("DANFE"), QString::number(s.danfe)},
        {g, QStringLiteral("LogoMarca"), s.logo},
        {w, QStringLiteral("UF"), s.uf},
        {w, QStringLiteral("Ambiente"), QString::number(s.ambiente)},
        {w, QStringLiteral("Visualizar"), boolText(s.visualizar)},
        {p, QStringLiteral("Host"), s.proxyHost},
        {p, QStringLiteral("Porta"), s.proxyPort},
        {p, QStringLiteral("User"), s.proxyUser},
        {p, QStringLiteral("Pass"), QString(), true},
        {QStringLiteral("NFE"), QStringLiteral("SERIE"), e.serie},
        {QStringLiteral("NFE"), QStringLiteral("Impressora"), s.impressora},
        {kEmitente, QStringLiteral("CNPJ"), e.cnpj},
        {kEmitente, QStringLiteral("IE"), e.ie},
        {kEmitente, QStringLiteral("IESUB"), e.ieSub},
        {kEmitente, QStringLiteral("IM"), e.im},
        {kEmitente, QStringLiteral("CNAE"), e.cnae},
        {kEmitente, QStringLiteral("CRT"), e.crt},
        {kEmitente, QStringLiteral("RazaoSocial"), e.razao},
        {kEmitente, QStringLiteral("Fantasia"), e.fantasia},
        {kEmitente, QStringLiteral("Fone"), e.fone},
        {kEmitente, QStringLiteral("CEP"), e.cep},
        {kEmitente, QStringLiteral("Logradouro"), e.logradouro},
        {kEmitente, QStringLiteral("Numero"), e.numero},
        {kEmitente, QStringLiteral("Complemento"), e.complemento},
        {kEmitente, QStringLiteral("Bairro"), e.bairro},
        {m, QStringLiteral("Host"), s.emailHost},
        {m, QStringLiteral("Port"), s.emailPort},
        {m, QStringLiteral("User"), s.emailUser},
        {m, QStringLiteral("Pass"), QString(), true},
        {m, QStringLiteral("Assunto"), s.emailSubject},
        {m, QStringLiteral("SSL"), boolText(s.emailSsl)},
        {m, QStringLiteral("Mensagem"), toHex(s.emailMessage)},
    };
    WriteIniValues(iniPath, entries);
}

QString certificatePasswordSecret()
{
    // The name is taken from the TLS class instead of being repeated here, so the settings and the
    // connection look up the same secret.
    return FscDFeSSL::TDFeSSL::CertificatePasswordSecret();
}

QString proxyPasswordSecret()
{
    return FscDFeSSL::TDFeSSL::ProxyPasswordSecret();
}

QString emailPasswordSecret()
{
    // the [Email] section is the NFC-e console's too: one password for both
    return nfce::emailPasswordSecret();
}

QString ReadPassword(const SecretStore& store, const QString& secretName, const IniFile& ini, const QString& section,
                     const QString& key)
{
    // What counts is whether the store has an entry, not whether its text is filled: a stored
    // empty password still wins over the clear value in the file.
    if (const std::optional<QString> v = store.get(secretName))
        return *v;
    return ini.readString(section, key);
}

// Surrounding blanks and leading zeros are accepted: " 12 " gives "012" and "007" stays "007".
// "0", "-3", "1000" and "1A" give an empty text.
QString FormatSeries(const QString& typed)
{
    const QString t = typed.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n <= 0 || n > 999)
        return QString();
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Stops at the first failure and returns a pointer to the member it refused, so the caller can
// lead the user to that field. The profile is changed only after the last check has passed.
IssuerCheck CheckIssuerFields(IssuerProfile& e)
{
    using P = IssuerProfile;
    // The order of this list decides which field is reported when several are blank: with both
    // CNPJ and CNAE missing, CNAE is named. A field holding nothing but spaces counts as blank.
    for (QString P::* f : {&P::cnae, &P::bairro, &P::razao, &P::cnpj, &P::ie, &P::numero, &P::logradouro})
        if ((e.*f).trimmed().isEmpty())
            return {QStringLiteral("ALGUNS CAMPOS OBRIGATÓRIOS ESTÃO EM BRANCO! VOLTE AO CADASTRO DE EMITENTE E PREENCHA-OS CORRETAMENTE!"), f};
    const QString crt = e.crt.trimmed();
    if (crt != u"1" && crt != u"2" && crt != u"3")
        return {QStringLiteral("VOCÊ PRECISA INFORMAR UM VALOR VÁLIDO PARA O CAMPO CRT.\r\nINFORME: \r\n1 - SIMPLES NACIONAL\r\n"
                               "2 - SIMPLES NACIONAL - EXCESSO SUBLIMITE\r\n3 - REGIME NORMAL"),
                &P::crt};
    const QString series = FormatSeries(e.serie);
    if (series.isEmpty())
        return {QStringLiteral("VOCÊ PRECISA INFORMAR UM VALOR VÁLIDO PARA O CAMPO SÉRIE."), &P::serie};
    // Stores the three-digit form, so a typed "7" reaches SaveSettings as "007".
    e.serie = series;
    return {};
}

} // namespace nfe

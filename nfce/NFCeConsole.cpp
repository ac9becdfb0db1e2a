/*
 * Runs an NFC-e console: start-up, settings, operator shift, note list, user rights and the
 * signing certificate, on top of a fiscal component that talks to SEFAZ. FormCreate connects the
 * workstation and picks the order source, and FormShow then loads the configuration and, when the
 * console is not hosted, checks the shift and fills the list. Settings flow from config.ini and
 * the secret store through the issuer's database row into the settings member, and
 * applyToComponent copies them to the component. LoadConfiguration must therefore run before the
 * certificate check, the list filter and the folder paths are used. Methods share the settings,
 * filter, status and access members, and most report refusal by returning false after showing a
 * message.
 */
#include "nfce/NFCeConsole.h"

#include "core/AppPaths.h"
#include "core/ComputerRegistration.h"
#include "core/DataFolder.h"
#include "core/Prompt.h"
#include "core/SecretStore.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "dfe/component/FscConfiguracoesNFe.h"
#include "dfe/component/FscNFe.h"
#include "dfe/component/FscNFeAvisos.h"
#include "dfe/xml/DFeSchemas.h"
#include "nfce/OrderSources.h"
#include "pos/TLogOperadorCaixa.h"
#include "pos/TillCore.h"
#include "pos/TillParameters.h"

#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <QTimeZone>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace nfce {

namespace {

void warningBox(const QString& text)
{
    prompts::warning(text, Tmsn::defaultCaption());
}

std::string std8(const QString& s) { return s.toStdString(); }

QString cleaned(const QString& v) { return FscNFe::RemoveBlanks(FscNFe::RemoveSpecialChars(v)); }

} // namespace

// Only the first 24 characters are compared for an authorised note, so text following the
// authorised wording still gives green. Cancelled and voided need an exact match, and anything
// else, including an empty situation, falls through to black.
RowColour ColourOfSituation(const QString& situation)
{
    if (situation.left(24) == kAuthorised)
        return RowColour::Green;
    if (situation == kCancelled || situation == kVoided)
        return RowColour::Red;
    return RowColour::Black;
}

// Both callbacks capture this, so they act on the console's current state and on whichever
// showStatus handler is set when the component calls them.
NFCeConsole::NFCeConsole(TNucleo& nucleo, TdmNFCe& dm) : m_nucleo(nucleo), m_dm(dm), m_component(std::make_unique<FscNFe::TFscNFe>())
{
    // the component's warnings (a server whose certificate goes unchecked)
    // reach the status and the system log at every call
    m_component->ForwardWarnings([this](const QString& text) {
        // The log entry is cut at 250 characters, while the status handler receives the whole
        // text. The log is written even when no status handler is set.
        TdtmSistema(m_nucleo).WriteSystemLog(u"NFCe"_s, m_nucleo.GetUserName(), text.left(250));
        if (showStatus)
            showStatus(text);
    });
    // the status window says what the component is doing with SEFAZ
    m_component->OnStatusChange = [this] {
        // An empty text is still passed on and replaces what the window shows; a code without a
        // text yields no value and leaves the window as it was.
        if (const std::optional<QString> text = StatusWindowText(m_component->Status()))
            FscNFe::MostrarStatus(*text);
    };
}

// The two kinds of "nothing" differ: code 0 returns an empty string, which is an update, and an
// unlisted code returns nullopt, which is no update. A new component state stays invisible until
// it gets a case here.
std::optional<QString> NFCeConsole::StatusWindowText(int componentStatus)
{
    switch (componentStatus) {
    case 0: return QString();
    case 1: return u"Verificando Status do servico..."_s;
    case 2: return u"Enviando dados da NFCe..."_s;
    case 3: return u"Recebendo dados da NFCe..."_s;
    case 4: return u"Consultando NFCe..."_s;
    case 5:
    case 11: return u"Enviando cancelamento de NFCe..."_s;   // the cancellation goes as an event
    case 6: return u"Enviando pedido de Inutilização..."_s;
    case 7: return u"Consultando Recibo de Lote..."_s;
    case 8: return u"Consultando Cadastro..."_s;
    case 9: return u"Enviando Email..."_s;
    default: return std::nullopt;
    }
}

NFCeConsole::~NFCeConsole()
{
    // The callback is detached while the console is still whole, so a status change raised during
    // the component's own destruction cannot call back into it.
    m_component->OnStatusChange = nullptr;
}

// ---- life cycle

bool NFCeConsole::FormCreate()
{
    batchNumber = 1;
    // A hosted console skips the connection, registration and store check and uses the nucleo as
    // the host left it.
    if (!hosted()) {
        m_nucleo.SetStartupMode(0);
        if (!m_nucleo.conexao().Connect(u"NFCe"_s))
            return false;
        m_nucleo.GetServerDate();
        m_nucleo.parametro().EnsureParameterTable();
        // the workstation registered as every program registers it, before
        // its parameters are read
        computers::ComputerRegistration(m_nucleo, u"tbParametroSistema"_s);
        // This is a text comparison. An empty store code sorts before "00" and stops the start,
        // whereas "00" or "01" passes. Termination is requested as well as false returned.
        if (m_nucleo.parametro().GetIdEstoqueAcabado().trimmed() < u"00"_s) {
            prompts::cancelBox(Prompt::Icon::Warning,
                               u"ATENÇÃO\r\n\r\nFALTA DEFINIR PARÂMETRO DE INICIALIZAÇÃO LOJA (ESTABELECIMENTO)\r\n\r\nAPLICAÇÃO SERÁ ENCERRADA!!"_s,
                               Tmsn::defaultCaption());
            m_nucleo.RequestTermination();
            return false;
        }
    }
    // This early read serves to learn the order source; FormShow reads the settings again through
    // LoadConfiguration, together with the issuer's data.
    settings = ReadSettings(TWinini::ResolveIniPath(u"config.ini"_s), m_nucleo.secrets(),
                            TillParameters(m_nucleo).GetIdEmitenteNFCE());
    m_dm.orderSource = settings.general.orderSource;
    // All three modules are dropped first, so at most one exists afterwards even if this runs
    // again. A source other than 1, 2 or 3 leaves none, and FormShow then has no outside database
    // to connect.
    m_externo.reset();
    m_cdm.reset();
    m_oficina.reset();
    if (settings.general.orderSource == 1)
        m_externo = std::make_unique<TdmExterno>(m_nucleo);
    else if (settings.general.orderSource == 2)
        m_cdm = std::make_unique<TdmCDM>(m_nucleo);
    else if (settings.general.orderSource == 3)
        m_oficina = std::make_unique<TdmOficina>(m_nucleo);
    return true;
}

// The order matters: the certificate check works on the component that LoadConfiguration has just
// set up, and the cities are opened for the state it loaded. False is returned only when the
// operator shift is refused.
bool NFCeConsole::FormShow()
{
    busy = false;
    LoadConfiguration();
    CheckCertificate();
    m_dm.OpenIssuerCities(settings.emitter.stateKey);
    m_dm.OpenStates();
    m_dm.OpenCountries();
    status.date = u"Data: "_s + QDate::currentDate().toString(u"dd/MM/yyyy"_s);
    // the numbers whose issue never left: issued again or voided here
    const QString unissued = UnissuedWarningText();
    if (!unissued.isEmpty())
        prompts::cancelBox(Prompt::Icon::Warning, unissued, Tmsn::defaultCaption());
    // A hosted console stops here, so it gets the configuration, the certificate state and the
    // unissued warning, but no shift check, item table, outside connection or list.
    if (hosted())
        return true;
    // The filter takes the issuer's CNPJ and the environment from the loaded configuration, so it
    // can't be reset earlier than this.
    ResetListFilter();
    if (!CheckOperatorShift()) {
        m_nucleo.RequestTermination();
        return false;
    }
    m_dm.CreateTempItemTable();
    // the outside order source's database
    OutsideLink* link = m_externo ? &m_externo->dbGal() : m_cdm ? &m_cdm->dbCDM() : m_oficina ? &m_oficina->dbOficina() : nullptr;
    if (link) {
        // A failed connection to the order source only warns. The console still opens and lists
        // its notes, since those come through m_dm and not through this link.
        try {
            link->Connect();
        } catch (const NFCeDataError& e) {
            // This error type carries a message fit to be shown alone; other exceptions are
            // wrapped with the link's section so the user can tell which database failed.
            warningBox(e.message());
        } catch (const std::exception& e) {
            warningBox(u"NÃO FOI POSSÍVEL CONECTAR AO BANCO DE DADOS DA ORIGEM DOS PEDIDOS ["_s + link->section() + u"]:\r\n"_s
                       + QString::fromUtf8(e.what()));
        }
    }
    m_dm.OpenIssuers(u"%%"_s);
    RefreshList();
    const QString store = m_nucleo.parametro().GetIdEstoqueAcabado();
    const QString warning =
        PendingWarningText(tillcore::CountPendingNfce(m_nucleo, u"00"_s + store, m_nucleo.parametro().GetCaixa()));
    if (!warning.isEmpty())
        prompts::cancelBox(Prompt::Icon::Warning, warning, Tmsn::defaultCaption());
    return true;
}

// An empty result means there is nothing to show: no pending notes, or a workstation parameter
// that hides these notices. The parameter is read only when the count is above zero.
QString NFCeConsole::PendingWarningText(int count) const
{
    if (count <= 0 || TillParameters(m_nucleo).GetOcultarAvisosNFCe())
        return QString();
    return u"ATENÇÃO !!!\r\n\r\nEXISTE(M) "_s + Money::fromUnits(count).format(u"###,###,##0")
           + u" NFCe(S) VALIDADA(S) E NÃO ENVIADA(S)\r\nNESTE PERÍODO. POR FAVOR ENVIE-AS ASSIM QUE POSSÍVEL.\r\n\r\n"
             "EM CASO DE DÚVIDA CONTATE O RESPONSÁVEL"_s;
}

QString NFCeConsole::ErrorBoxText(const QString& form, const QString& control, int helpContext, const QString& message)
{
    return u"ERRO DE APLICATIVO\r\n \r\nOCORREU O SEGUINTE ERRO DURANTE A TENTIVA DE REALIZAR ESTA OPERAÇÃO:\r\nFORMULÁRIO: "_s + form
           + u"\r\nCONTROLE  : "_s + control + u"\r\nERRO: "_s + QString::number(helpContext) + u'-' + message;
}

// ---- the list

void NFCeConsole::ResetListFilter(const QDate& today)
{
    // The operator code is looked up with the register code assigned just above it, so those two
    // lines must keep their order. The validated flag is cleared here; the other situation flags
    // keep their values.
    auto assign = [&] {
        filter.issuerCnpj = settings.emitter.cnpj;
        filter.initialDate = today.toString(u"dd/MM/yyyy"_s);
        filter.finalDate = filter.initialDate;
        filter.registerCode = m_nucleo.parametro().GetCaixa();
        filter.operatorCode = tillcore::GetOpenCashierSessionCode(m_nucleo, u"00"_s + m_nucleo.parametro().GetIdEstoqueAcabado(),
                                                                  filter.registerCode);
        filter.environment = m_environment;
        filter.validated = false;
    };
    // A first failure is tried once more from the beginning. An exception from the second attempt
    // goes to the caller.
    try {
        assign();
    } catch (const std::exception&) {
        assign();
    }
}

// The query runs on a copy carrying the current note's number, and the filter that was really
// applied is then kept as the console's own. The locate number is cleared first, so it belongs to
// this refresh alone and does not stay in the filter.
void NFCeConsole::RefreshList()
{
    ListFilter f = filter;
    f.locateNumber = currentNumber;
    ListFilter used;
    m_dm.FilterNFCeList(f, settings.emitter.cnpj, &used);
    used.locateNumber.clear();
    filter = used;
    status.user = m_dm.CountPanelText();
    status.filter = m_dm.TotalPanelText();
}

// The number is sought under the CNPJ in settings, so the answer follows the issuer loaded last; a
// new issuer code has to go through LoadEmitter first.
QString NFCeConsole::GetNextNFCeNumber(int environment, const QString& series)
{
    return m_dm.NextNumber(settings.emitter.cnpj, series, environment);
}

QString NFCeConsole::TakeNFCeNumber(int environment, const QString& series)
{
    return m_dm.TakeNextNumber(settings.emitter.cnpj, series, environment);
}

void NFCeConsole::CheckSituation(int box)
{
    // The array order is the box number: 0 validated, 1 authorised, 2 cancelled, 3 voided, 4
    // other. Reordering it changes what each box selects. Numbers outside 0 to 4 are ignored.
    bool* boxes[] = {&filter.validated, &filter.authorised, &filter.cancelled, &filter.voided, &filter.other};
    if (box < 0 || box > 4)
        return;
    *boxes[box] = true;
    // Boxes 0 to 3 exclude all others: box 1 leaves authorised alone set and empties the free
    // text, which belongs to box 4.
    if (box < 4) {
        for (int i = 0; i < 5; ++i)
            if (i != box)
                *boxes[i] = false;
        filter.otherText.clear();
    } else {
        filter.validated = filter.authorised = filter.cancelled = false;
    }
}

// ---- rights

bool NFCeConsole::RequestRight(int mode, int number, const QString& key)
{
    // The old answer is wiped before asking, so a right granted earlier can't carry over. With no
    // dialog set, the request counts as refused.
    access.accessGranted = false;
    access.loginResult = false;
    access.mode = mode;
    access.requestNumber = number;
    access.rightKey = key;
    if (showLoginDialog)
        showLoginDialog();
    return access.accessGranted;
}

bool NFCeConsole::RequestMaintenanceRight()
{
    if (RequestRight(2, 6, u"ECFCancelarCupomFiscal"_s))
        return true;
    prompts::info(refusalText(), Tmsn::defaultCaption());
    return false;
}

// ---- the operator shift

bool NFCeConsole::CheckOperatorShift(const QDate& today)
{
    Tparametro& p = m_nucleo.parametro();
    const QString store = p.GetIdEstoqueAcabado();
    const QString company = u"00"_s + store;
    const QString till = p.GetCaixa();
    // Read afresh at each call, because closing or opening a shift in between changes the answer.
    // With no readable date the result is an invalid QDate, which never equals today.
    auto openingDate = [&] {
        return QDate::fromString(tillcore::GetOpenShiftField(m_nucleo, 2, company, till), u"dd/MM/yyyy"_s);
    };
    auto closeStale = [&] {
        if (openingDate() == today)
            return;
        // A failure to close is not reported here; the shift lookup and the date comparison
        // further down still run on whatever is stored.
        try {
            shiftbook::CloseStaleShifts(m_nucleo, till, today, QTime::currentTime().toString(u"hh:mm:ss"_s));
        } catch (const std::exception&) {
            // nothing to close
        }
    };
    // 1.-2.
    const int mode = p.GetModoCaixa();
    if (mode == 0) {
        closeStale();
    } else if (mode == 1) {
        if (TillParameters(m_nucleo).CountPendingSaleNotes(store, till) > 0)
            prompts::info(u"CAIXA COM NOTAS PENDENTES.\r\n\r\nPOR FAVOR FINALIZE OU CANCELE AS MESMAS."_s, Tmsn::defaultCaption());
        else
            closeStale();
    }
    // 3. no open shift: a supervisor lets the operator open one
    if (tillcore::GetOpenCashierSessionCode(m_nucleo, company, till).isEmpty()) {
        // The right is asked for before the dialog appears, and a missing dialog handler counts as
        // a refusal.
        if (!RequestRight(2, 7, u"GeralAbrirOperador"_s))
            return false;
        if (!openShiftDialog || !openShiftDialog())
            return false;
    }
    // 4.
    if (confirmOpeningDate)
        confirmOpeningDate();
    // 5.
    status.user = tillcore::GetOpenShiftField(m_nucleo, 1, company, till) + u'-'
                  + tillcore::GetOpenShiftField(m_nucleo, 10, company, till);
    // 6.
    const QDate opened = openingDate();
    if (opened != today)
        prompts::info(u"ATENÇÃO\n\r \n\rDATA DE MOVIMENTO DO SISTEMA ESTÁ DIFERENTE DA DATA\r\nATUAL DO COMPUTADOR.\r\n \r\n"
                      "POR FAVOR VERIFIQUE ESTA SITUAÇÃO E TENTE CORRIGÍ-LA\r\nPARA PODER OPERAR NORMALMENTE O REGISTRO DE VENDAS\r\n"
                      "COM A DATA DE MOVIMENTO ATUALMENTE REGISTRADA NO SISTEMA.\r\nDATA DO MOV. NO COMPUTADOR: "_s
                          + today.toString(u"dd/MM/yyyy"_s) + u"\r\nDATA DO MOV. NO SISTEMA   : "_s
                          + opened.toString(u"dd/MM/yyyy"_s) + u"\r\n \r\nEM CASO DE DUVIDA CONTATE O SUPORTE TÉCNICO."_s,
                      Tmsn::defaultCaption());
    return true;
}

// ---- configuration

int NFCeConsole::EmissionFormOfIndex(int index)
{
    if (index == 5)
        return fscConversao::teOffLine;
    return index >= 0 && index <= 4 ? index : fscConversao::teNormal;
}

void NFCeConsole::LoadConfiguration()
{
    TillParameters till(m_nucleo);
    const QString code = till.GetIdEmitenteNFCE();
    // All settings are replaced here, so edits not yet saved are lost. The issuer's row must be
    // laid over them afterwards, not before.
    settings = ReadSettings(TWinini::ResolveIniPath(u"config.ini"_s), m_nucleo.secrets(), code);
    // 1. the issuer of the workstation's parameter
    LoadEmitter(code);
    // 6. production when the parameter demands it
    m_environment = till.GetObrigarEmissaoNFeProducao() ? 0 : settings.web.environment;
    barCodeSetting = settings.general.barCode;
    m_dm.orderSource = settings.general.orderSource;
    applyToComponent();
}

// Copies settings one way into the component, so a later change in settings has no effect on it
// until this runs again. It needs m_environment to be decided already.
void NFCeConsole::applyToComponent()
{
    TillParameters till(m_nucleo);
    FscDFe::TConfiguracoesNFe& conf = m_component->Configuracoes();
    // 2. the document, the certificate and the transport
    FscDFe::TGeralConfNFe& g = conf.Geral();
    g.SetModeloDF(FscDFe::moNFCe);
    g.VersaoDF = FscDFe::ve400;
    const int qr = till.GetVersaoQrCodeNFCe();
    // Only 0 and 2 are told apart; 1 and any unexpected value give version 1.00.
    g.VersaoQRCode = qr == 0 ? FscDFe::veqr000 : qr == 2 ? FscDFe::veqr200 : FscDFe::veqr100;
    const CertificateFields& c = settings.certificate;
    // an A1 file is read through OpenSSL; otherwise the certificate of the
    // workstation's token, by its serial number
    if (!c.path.trimmed().isEmpty()) {
        g.SetSSLLib(FscDFe::libOpenSSL);
        conf.Certificados().SetArquivoPFX(std8(c.path.trimmed()));
    } else {
        g.SetSSLLib(FscDFe::libWinCrypt);
        conf.Certificados().SetNumeroSerie(std8(c.serialNumber.trimmed()));
    }
    conf.Certificados().SetSenha(std8(c.password.trimmed()));
    g.SetIdCSC(std8(c.cscId.trimmed()));
    g.SetCSC(std8(c.csc.trimmed()));
    // LT_all is what the transport offers, which is TLS 1.2 or newer only
    // (FscDFeHttp): neither choice lets an older protocol through
    conf.WebServices().SetSSLType(till.GetUsarTLS1_2() ? FscDFeSSL::LT_TLSv1_2 : FscDFeSSL::LT_all);
    // 4. the emission form; schema errors are shown
    g.FormaEmissao = static_cast<fscConversao::TfscTipoEmissao>(EmissionFormOfIndex(settings.general.emissionForm));
    g.ExibirErroSchema = true;
    // 6. the web services
    FscDFe::TWebServicesConf& w = conf.WebServices();
    w.SetUF(std8(settings.web.state));
    w.Ambiente = m_environment == 0 ? fscConversao::taProducao : fscConversao::taHomologacao;
    w.Visualizar = settings.web.showMessages;
    w.AjustaAguardaConsultaRet = settings.web.adjustWait;
    w.SetTentativas(settings.web.attempts);
    // Negative values are raised to 0 before the cast: -1 turned straight into unsigned would be
    // an enormous wait.
    w.AguardarConsultaRet = unsigned(std::max(0, settings.web.waitBeforeQuery));
    w.SetIntervaloTentativas(unsigned(std::max(0, settings.web.attemptInterval)));
    w.SetTimeOut(settings.web.timeOut);
    w.SetProxyHost(std8(settings.web.proxyHost));
    w.SetProxyPort(std8(settings.web.proxyPort));
    w.SetProxyUser(std8(settings.web.proxyUser));
    w.SetProxyPass(std8(settings.web.proxyPassword));
    // the transport and zone settings every program of the workstation shares
    const std::string zone = m_component->ApplyWorkstationSettings(TWinini::ResolveIniPath(u"config.ini"_s));
    // A returned text means the zone setting was not usable; it is shown and the set-up goes on.
    if (!zone.empty())
        warningBox(QString::fromStdString(zone) + u"\r\nAS NFC-e USAM O FUSO HORÁRIO DESTE COMPUTADOR."_s);
    // 9.
    SetFilePaths(settings.general.xmlFolder);
}

void NFCeConsole::SetFilePaths(const QString& baseFolder)
{
    // A blank folder falls back to the program's data folder. On Windows "C:\Dados" becomes
    // "C:/Dados/", giving "C:/Dados/NFCE/AUT" for authorised notes.
    QString base = baseFolder.trimmed().isEmpty() ? apppaths::dataFolder() : baseFolder.trimmed();
    base = QDir::fromNativeSeparators(base);
    if (!base.endsWith(u'/'))
        base += u'/';
    // NoteFolder builds on this base, so it must end in a slash and be set before a note is filed.
    m_base = base;
    FscDFe::TArquivosConfNFe& a = m_component->Configuracoes().Arquivos();
    a.Salvar = true;
    // the component writes a note into the authorised folder once SEFAZ has
    // processed it; the console files a note before that by its state
    // (NoteFolder)
    a.SalvarApenasNFeProcessadas = true;
    a.SepararPorAno = true;
    a.SetSepararPorMes(true);
    a.EmissaoPathNFe = true;
    a.PathNFe = std8(base + u"NFCE/AUT"_s);
    a.PathEvento = std8(base + u"NFCE/CAN"_s);
    a.PathInu = std8(base + u"NFCE/INU"_s);
    a.SetPathSalvar(std8(base + u"NFCE/Temp"_s));
    // the schemas shipped with the programs
    a.SetPathSchemas(dfe::SchemaFolder());
}

// Only builds the path and creates nothing. Month 3 is written as "03", so folders sort by date;
// an unset emission date files the note under the current month.
QString NFCeConsole::NoteFolder(const QString& state, const dfe::DateTime& emission) const
{
    const QString name = state == kUnissued ? u"NAO_EMITIDA"_s : state;
    const dfe::DateTime d = emission.isSet() ? emission : dfe::DateTime(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    return m_base + u"NFCE/"_s + name + u'/' + QString::number(d.year).rightJustified(4, u'0') + u'/'
           + QString::number(d.month).rightJustified(2, u'0') + u'/';
}

// The issuer code, CRT, state and city keys are not touched, so they keep their earlier values.
void NFCeConsole::ClearEmitterFields()
{
    EmitterFields& e = settings.emitter;
    for (QString* f : {&e.legalName, &e.tradeName, &e.street, &e.number, &e.complement, &e.cnpj, &e.ie, &e.im, &e.cnae,
                       &e.district, &e.cep, &e.phone})
        f->clear();
}

// Fills the issuer and certificate fields in memory. The sources are layered, and a later one wins
// only where it has a value, so the order of the steps decides the result.
void NFCeConsole::LoadEmitter(const QString& code)
{
    EmitterFields& e = settings.emitter;
    e.code = code;
    ReadSecrets(m_nucleo.secrets(), settings);
    const int environment = settings.web.environment;
    m_dm.OpenCertificate(code, environment);
    const QList<QSqlRecord> found = db::fetchAll(m_dm.connection(), u"SELECT * FROM Empresas WHERE Codemp = ?"_s, {code});
    // A blank or unknown code ends here with the issuer fields emptied, so the table's certificate
    // data and the stored file path are not applied.
    if (code.trimmed().isEmpty() || found.isEmpty()) {
        ClearEmitterFields();
        warningBox(u"EMITENTE NÃO CADASTRADA! Favor verificar o código ou Digite os dados do Emitente."_s);
        return;
    }
    const QSqlRecord& r = found.first();
    // what the company row leaves empty comes from config.ini
    auto take = [&](QString& field, const char* column, bool clean = false) {
        // A NULL column reads as an empty string, and the field then keeps what it held. The
        // emptiness test comes after the cleaning, so a value of nothing but removed characters
        // doesn't overwrite either.
        QString v = r.value(QString::fromLatin1(column)).toString().trimmed();
        if (clean)
            v = cleaned(v);
        if (!v.isEmpty())
            field = v;
    };
    take(e.legalName, "Razsoc");
    take(e.tradeName, "Nomfan");
    take(e.cnpj, "CODCGC", true);
    take(e.ie, "INSEST", true);
    take(e.im, "IM", true);
    take(e.cnae, "CNAE", true);
    const QString crt = r.value(u"CRT"_s).toString().trimmed();
    if (!crt.isEmpty())
        e.crt = crt.left(1);
    const QString state = r.value(u"idEstado"_s).toString().trimmed();
    if (!state.isEmpty()) {
        // The city key is the state followed by the city: state 35 and city 50308 give "3550308".
        // Both change together, and only when the row names a state.
        e.stateKey = state;
        e.cityKey = state + r.value(u"idCidade"_s).toString().trimmed();
        m_dm.OpenIssuerCities(state);
    }
    take(e.street, "ENDCOM");
    take(e.number, "Numero");
    take(e.complement, "Complemento");
    take(e.district, "BAIRRO");
    take(e.cep, "CODCEP", true);
    take(e.phone, "FONE01", true);
    CertificateFields& c = settings.certificate;
    const RowSet& cert = m_dm.qrCertificadoDigital();
    if (!cert.isEmpty()) {
        const QString serial = cert.value(u"numcertifdigital"_s).toString().trimmed();
        if (!serial.isEmpty())
            c.serialNumber = serial;
        const QString cscId = cert.value(u"idcsccertifdigital"_s).toString().trimmed();
        if (!cscId.isEmpty())
            c.cscId = cscId;
        // a CSC an older register kept in the table, until the store has one
        if (c.csc.isEmpty())
            c.csc = cert.value(u"numcsccertifdigital"_s).toString().trimmed();
    }
    // The file path is stored per issuer and environment and is applied last, so it replaces the
    // path from config.ini. A blank entry is ignored.
    const std::optional<QString> file = m_nucleo.secrets().get(FscDFeSSL::TDFeSSL::CertificateFileSecret(code, environment));
    if (file && !file->trimmed().isEmpty())
        c.path = *file;
}

// The typed code is formatted before the lookup. The component keeps the former issuer's
// certificate until the configuration is loaded again.
void NFCeConsole::EmitterCodeEntered(const QString& typed)
{
    LoadEmitter(FormatCompanyCode(typed));
}

bool NFCeConsole::ValidateEmitter()
{
    const nfce::EmitterCheck check = nfce::CheckEmitter(settings.emitter);
    // Stored before the message is tested, so a passing check also replaces the field remembered
    // from an earlier refusal.
    m_refusedEmitterField = check.field;
    if (check.message.isEmpty())
        return true;
    warningBox(check.message);
    return false;
}

void NFCeConsole::SaveConfiguration()
{
    WriteSettings(TWinini::ResolveIniPath(u"config.ini"_s), m_nucleo.secrets(), settings);
    TdtmSistema(m_nucleo).WriteSystemLog(u"NFCe"_s, m_nucleo.GetUserName(),
                                         u"Gravando Configuração da NFCe - Ambiente:"_s + QString::number(settings.web.environment));
}

bool NFCeConsole::SaveButton()
{
    if (!ValidateEmitter())
        return false;
    SaveConfiguration();
    // Reloading after the save is what brings the new values into the component, with the issuer's
    // database row laid over them again.
    LoadConfiguration();
    return true;
}

bool NFCeConsole::CancelButton()
{
    if (!ValidateEmitter())
        return false;
    // Nothing is written: reading the stored configuration again discards the edits and sets the
    // component up afresh.
    LoadConfiguration();
    return true;
}

// Returns an empty text when the needed secrets are present, otherwise the message explaining what
// is missing.
QString NFCeConsole::ReadCertificateSecrets()
{
    // what the console's settings saved since this program read them: the
    // file in config.ini, the password and the CSC in the secret store
    const NFCeSettings saved = ReadSettings(TWinini::ResolveIniPath(u"config.ini"_s), m_nucleo.secrets(),
                                            TillParameters(m_nucleo).GetIdEmitenteNFCE());
    CertificateFields& c = settings.certificate;
    const CertificateFields& now = saved.certificate;
    FscDFe::TConfiguracoesNFe& conf = m_component->Configuracoes();
    // The component's certificate is set again only if one of its three parts changed. The library
    // is chosen with the same rule as in applyToComponent: a file path means OpenSSL, otherwise
    // the serial number through Windows. The two places must stay in step.
    if (now.path != c.path || now.serialNumber != c.serialNumber || now.password != c.password) {
        if (!now.path.trimmed().isEmpty()) {
            conf.Geral().SetSSLLib(FscDFe::libOpenSSL);
            conf.Certificados().SetArquivoPFX(std8(now.path.trimmed()));
        } else {
            conf.Geral().SetSSLLib(FscDFe::libWinCrypt);
            conf.Certificados().SetNumeroSerie(std8(now.serialNumber.trimmed()));
        }
        conf.Certificados().SetSenha(std8(now.password.trimmed()));
    }
    if (now.cscId != c.cscId || now.csc != c.csc) {
        conf.Geral().SetIdCSC(std8(now.cscId.trimmed()));
        conf.Geral().SetCSC(std8(now.csc.trimmed()));
    }
    // The copy comes after both comparisons, which need the former values; the checks below then
    // judge the new ones.
    c = now;
    const QString where = u"\r\nGRAVE-O NO CUPOMAR (Config, Configurações, Certificado) E EMITA A NFC-e DE NOVO."_s;
    // Only a certificate file is refused for lacking a password; one found by serial number passes
    // this test without it.
    if (!c.path.trimmed().isEmpty() && c.password.isEmpty())
        return u"A SENHA DO CERTIFICADO DIGITAL ("_s + QDir::toNativeSeparators(c.path.trimmed())
               + u") NÃO ESTÁ GRAVADA NESTA ESTAÇÃO: NENHUMA NFC-e É ASSINADA SEM ELA."_s + where;
    // With both parts missing the message names the ID first, so the number is reported on the
    // next attempt.
    if (c.cscId.trimmed().isEmpty() || c.csc.trimmed().isEmpty())
        return u"O CSC DA NFC-e ("_s + (c.cscId.trimmed().isEmpty() ? u"ID CSC"_s : u"Número do CSC"_s)
               + u") NÃO ESTÁ GRAVADO NESTA ESTAÇÃO: SEM ELE O QR CODE DA NFC-e NÃO VALE."_s + where;
    return QString();
}

// One schema file stands for the whole folder; its presence gives an empty text, meaning there is
// nothing to report.
QString NFCeConsole::SchemasMissingText() const
{
    const QString folder = QString::fromStdString(m_component->Configuracoes().Arquivos().PathSchemas());
    if (QFileInfo::exists(QDir(folder).filePath(u"nfe_v4.00.xsd"_s)))
        return QString();
    return u"OS SCHEMAS DA NF-e NÃO FORAM ENCONTRADOS NA PASTA:\r\n"_s + QDir::toNativeSeparators(folder)
           + u"\r\nNENHUMA NFC-e É EMITIDA SEM ELES: REINSTALE OS PROGRAMAS OU ACIONE O SUPORTE TÉCNICO."_s;
}

CertificateCheck NFCeConsole::CheckCertificate(const QDate& today)
{
    FscDFeSSL::TDFeSSL& ssl = m_component->SSL();
    QString serial = settings.certificate.serialNumber.trimmed();
    std::optional<QDateTime> expiry;
    try {
        // The file is opened only when no serial number is known. The number found is kept in
        // settings, so it survives a failure to read the expiry and spares this step at the next
        // check.
        if (serial.isEmpty() && !settings.certificate.path.trimmed().isEmpty()) {
            // an A1 file tells its own serial number
            ssl.EnsureCertificate();
            serial = QString::fromStdString(ssl.GetCertificateData().NumeroSerie);
            settings.certificate.serialNumber = serial;
        }
        if (!serial.isEmpty()) {
            const dfe::DateTime t = ssl.GetCertificateExpiry();
            // The certificate's time is taken as UTC and turned into local time, which can shift
            // the day: 02:00 UTC is 23:00 of the day before at UTC-3.
            if (t.isSet() && t.isValid())
                expiry = QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), QTimeZone::utc()).toLocalTime();
        }
    } catch (const std::exception&) {
        // An unreadable certificate doesn't stop the console; it is evaluated as one without a
        // known expiry.
        expiry.reset();
    }
    const CertificateCheck check = EvaluateCertificate(serial, expiry, today);
    status.certificate = check.panelText;
    status.red = check.red;
    if (!check.warning.isEmpty())
        warningBox(check.warning);
    return check;
}

} // namespace nfce

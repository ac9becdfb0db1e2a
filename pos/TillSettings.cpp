#include "pos/TillSettings.h"

#include "core/IniFile.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "pos/TillParameters.h"

TillSettings& TillSettings::instance()
{
    static TillSettings s;
    return s;
}

namespace tillconfig {

namespace {

bool simNao(const IniFile& ini, const QString& section, const QString& key, const QString& def)
{
    return ini.readString(section, key, def) == u"SIM";
}

int colour(const IniFile& ini, const QString& key, int def)
{
    return ini.readInt(QStringLiteral("Caixa"), key, def) & 0xFF;
}

} // namespace

void ReadTillKeys(const IniFile& ini, TillSettings& s)
{
    const QString pv = QStringLiteral("PREVENDA");
    s.askCustomerName = ini.readInt(pv, QStringLiteral("PedeNomeCliente"), 0);
    s.itemDiscountKind = ini.readString(pv, QStringLiteral("TPDESCITEM"), QStringLiteral("P"));
    s.printExchangeNotice = simNao(ini, pv, QStringLiteral("EmiteAvisoDevolucaoTroca"), QStringLiteral("SIM"));
    s.askPassword = simNao(ini, pv, QStringLiteral("PEDESENHA"), QStringLiteral("SIM"));
    const QString cx = QStringLiteral("Caixa");
    s.mode = ini.readString(cx, QStringLiteral("Modo"), QStringLiteral("CHECKOUT"));
    s.autoSeconds = ini.readInt(cx, QStringLiteral("Tempo"), 10);
    s.printerId = ini.readString(cx, QStringLiteral("ECF"), QStringLiteral("NULO"));
    s.printerSerial = ini.readString(cx, QStringLiteral("SERIALECF"), QString());
    s.printerPort = ini.readString(cx, QStringLiteral("PORTAECF"), QStringLiteral("1"));
    s.red = colour(ini, QStringLiteral("CODIGORED"), 6);
    s.green = colour(ini, QStringLiteral("CODIGOGREEN"), 16);
    s.blue = colour(ini, QStringLiteral("CODIGOBLUE"), 66);
    s.wholesale = simNao(ini, QStringLiteral("Marlune"), QStringLiteral("ATACADO"), QStringLiteral("NAO"));
    s.itemDelaySeconds = ini.readInt(QStringLiteral("CUPOM"), QStringLiteral("DELAY"), 2);
    s.deliveryPlaceRequired = ini.readInt(QStringLiteral("Orcamento"), QStringLiteral("DefinirLocalEntregaObrigatorio"), 0) == 1;
    s.server = ini.readString(QStringLiteral("Conexao"), QStringLiteral("Server"), QString());
    const QString sh = QStringLiteral("SoftwareHouse");
    s.shRazaoSocial = ini.readString(sh, QStringLiteral("RazaoSocial"), QString()).trimmed();
    s.shIE = ini.readString(sh, QStringLiteral("IE"), QString()).trimmed();
    s.shIM = ini.readString(sh, QStringLiteral("IM"), QString()).trimmed();
    s.shNomeAplicativo = ini.readString(sh, QStringLiteral("NomeAplicativo"), QStringLiteral("PONTALVO")).trimmed();
    s.shVersaoAplicativo =
        ini.readString(sh, QStringLiteral("VersaoAplicativo"), QStringLiteral(QUORVEL_VERSION)).trimmed();
    s.shNumeroAplicativo = ini.readString(sh, QStringLiteral("NumeroAplicativo"), QString()).trimmed();
    s.shLinha1 = ini.readString(sh, QStringLiteral("Linha1"), QString());
    s.shLinha2 = ini.readString(sh, QStringLiteral("Linha2"), QString());
}

void ReadMfeKeys(const IniFile& ini, TillSettings& s)
{
    const QString m = QStringLiteral("MFE");
    s.mfeIssuer = ini.readString(m, QStringLiteral("EMITENTE"), QString());
    s.mfeMonitorInput = ini.readString(m, QStringLiteral("ENTRADAMONITOR"), QStringLiteral("C:\\Monitor\\ENT.TXT"));
    s.mfeMonitorOutput = ini.readString(m, QStringLiteral("SAIDAMONITOR"), QStringLiteral("C:\\Monitor\\SAI.TXT"));
    s.mfeIntegratorInput = ini.readString(m, QStringLiteral("ENTRADAINTEGRADOR"), QStringLiteral("C:\\Integrador\\Input\\"));
    s.mfeIntegratorOutput = ini.readString(m, QStringLiteral("SAIDAINTEGRADOR"), QStringLiteral("C:\\Integrador\\Output\\"));
}

void LoadTillSettings(TillSettings& s, TNucleo* nucleo)
{
    login::session().systemName = QStringLiteral("CAIXA");
    s.configPath = TWinini::ResolveIniPath(QStringLiteral("config.ini"));
    const IniFile ini(s.configPath);
    if (nucleo) {
        Tparametro& p = nucleo->parametro();
        s.registerCode = p.GetCaixa();
        s.terminal = p.GetTerminal();
        s.textPrinterPort = p.GetPortaImpressora();
        s.labelPrinterPort = TillParameters(*nucleo).GetGeralEtiquetaPortaImpressora();
        s.printType = p.GetCheckoutTipoImpressao();
    }
    ReadTillKeys(ini, s);
}

void LoadMfeSettings(TillSettings& s)
{
    const IniFile ini(s.configPath.isEmpty() ? TWinini::ResolveIniPath(QStringLiteral("config.ini")) : s.configPath);
    ReadMfeKeys(ini, s);
}

} // namespace tillconfig

/*
 * Fills two settings objects from one ini file: the general settings the shared screens read, and
 * the edition's own Settings. LoadConfigIniSettings resolves the file's path and passes the opened
 * file to ReadIniSettings, which runs the back office's reader first and then lays the edition's
 * values over it. LoadCompanyParameters takes its values through the nucleus instead of the file,
 * so VestraneStartup calls it only after the connection and the login, while the ini settings are
 * read before either.
 */
#include "clothing/ui/VestraneSettings.h"

#include "backoffice/general/Pickers.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/shell/ui/GeneralSettings.h"
#include "core/IniFile.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/Tparametro.h"

namespace vestrane {

Settings& Settings::instance()
{
    static Settings s;
    return s;
}

void ReadIniSettings(const IniFile& ini, GeneralSettings& g, Settings& s)
{
    // Starting again from the built-in defaults means a second read keeps nothing from an earlier
    // file.
    s = Settings();
    // the keys the back office shares with the edition, then the edition's own
    geral::ReadIniSettings(ini, g);
    const QString ab = QStringLiteral("Abertura");
    const QString orc = QStringLiteral("Orcamento");
    const QString pre = QStringLiteral("Prevenda");
    const QString mar = QStringLiteral("MARLUNE");
    s.store = ini.readString(ab, QStringLiteral("Loja"), QStringLiteral("01"));
    // The sales store has no key of its own here; it starts as whatever Loja gave, "01" when that
    // key is missing.
    s.salesStore = s.store;
    s.branch = ini.readString(ab, QStringLiteral("Filial"), QStringLiteral("01"));
    s.ecf = ini.readString(ab, QStringLiteral("ECF"));
    s.quoteCopies = ini.readInt(orc, QStringLiteral("QTD_PRINT_ORC"), 1);
    s.pageLines = ini.readInt(orc, QStringLiteral("Linhas"), 62);
    // Any number other than 0 turns this on.
    s.usesPassword = ini.readInt(QStringLiteral("Conexao"), QStringLiteral("Password"), 0) != 0;
    s.receiptPicture = ini.readString(QStringLiteral("Pictures"), QStringLiteral("Recibo"));
    s.quotePicture = ini.readString(QStringLiteral("Pictures"), QStringLiteral("Orcamento"));
    s.schoolListFooterPicture = ini.readString(QStringLiteral("Pictures"), QStringLiteral("RodapeListaEscolar"));
    s.itemDiscountKind = ini.readString(QStringLiteral("PREVENDA"), QStringLiteral("TPDESCITEM"), QStringLiteral("P"));
    s.stateSaleCfop = ini.readString(pre, QStringLiteral("Vendaestado"), QStringLiteral("5.102"));
    s.quantityDecimals = ini.readInt(pre, QStringLiteral("Decimal"), 0);
    s.noteModel = ini.readInt(QStringLiteral("NOTA FISCAL"), QStringLiteral("MODELO"), 1);
    s.bonusCode = ini.readString(QStringLiteral("Bonus"), QStringLiteral("Codigo"));
    s.instalmentCode = ini.readString(QStringLiteral("Crediario"), QStringLiteral("Codigo"));
    s.agreement = ini.readString(mar, QStringLiteral("Convenio"));
    s.eventCode = ini.readString(mar, QStringLiteral("CodEvento"), QStringLiteral("999"));
    s.product = ini.readInt(mar, QStringLiteral("Produto"), 1);
    s.priceTable = ini.readInt(mar, QStringLiteral("tpTabPreco"), 0);
    s.changePriceOnPurchase = geral::SimNao(ini, mar, QStringLiteral("ALTERAPRECONACOMPRA"), QStringLiteral("NAO"));
    s.pricePerCustomer = geral::SimNao(ini, mar, QStringLiteral("PrecoporCliente"), QStringLiteral("NAO"));
    // This is a text comparison: "1" or a missing key gives true, while "01" or "SIM" gives false.
    s.updateStockAtDestination = ini.readString(mar, QStringLiteral("ATUALIZA_ESTOQUE_DESTINO"), QStringLiteral("1")) == u"1";
    s.sqlVersion = ini.readString(QStringLiteral("SQL"), QStringLiteral("VERSAO"), QStringLiteral("SQL7"));
    // where the edition differs from the back office
    g.product = s.product;
    // One number, Produto, feeds both product fields; with 0 in it VestraneStartup::FormShow
    // refuses to go on.
    g.productEdition = s.product;
    // No key sets the segment: the reset above leaves it at 3, and assigning it after the shared
    // reader makes that value win over the file.
    g.segment = s.segment;
    // the edition's file spells this key so
    g.laserLabel = ini.readInt(mar, QStringLiteral("tpEtiqeutaLaser"), 0);
}

void LoadConfigIniSettings(int mode, GeneralSettings& g, Settings& s)
{
    ProgramValues& pv = ProgramValues::instance();
    switch (mode) {
    case 1: pv.systemName = QStringLiteral("WJX"); break;
    case 2: pv.systemName = QStringLiteral("ATENDIMENTO"); break;
    case 3: pv.systemName = QStringLiteral("CAIXA"); break;
    default: break;
    }
    // The resolved path is kept in the general settings, so later readers can open the same file
    // as this one.
    g.iniPath = TWinini::ResolveIniPath(QStringLiteral("Config.ini"));
    const IniFile ini(g.iniPath);
    g.server = ini.readString(QStringLiteral("Conexao"), QStringLiteral("Server"));
    g.database = ini.readString(QStringLiteral("Conexao"), QStringLiteral("Database"));
    g.ado = ini.readString(QStringLiteral("Conexao"), QStringLiteral("ADO"));
    ReadIniSettings(ini, g, s);
    // the edition's documents print the copies of [Orcamento] QTD_PRINT_ORC
    // until a print set-up chooses others
    PrintChoice::instance().copies = s.quoteCopies;
}

void LoadCompanyParameters(TNucleo& nucleo, GeneralSettings& g)
{
    // The shared loader has to run first, because the company name copied below is taken from g.
    geral::LoadCompanyParameters(nucleo, g);
    ProgramValues& pv = ProgramValues::instance();
    pv.companyName = g.companyName;
    pv.tradeName = nucleo.parametro().GetCompanyNomfan();
}

} // namespace vestrane

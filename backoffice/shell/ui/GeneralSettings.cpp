#include "backoffice/shell/ui/GeneralSettings.h"

#include "backoffice/finance/agreements/AgreementFiles.h"
#include "backoffice/sales/documents/RollDocuments.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/general/ProgramValues.h"
#include "backoffice/shell/ui/Tfabertura.h"
#include "core/IniFile.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/Tparametro.h"
#include "textprint/TextPrinter.h"

#include <QFileInfo>
#include <QPointer>

namespace geral {

namespace {
QPointer<Tfabertura>& splash()
{
    static QPointer<Tfabertura> s;
    return s;
}

QString iniPath()
{
    return TWinini::ResolveIniPath(QStringLiteral("Config.ini"));
}
} // namespace

void LoadConfigIniConnection(GeneralSettings& s)
{
    s.iniPath = iniPath();
    const IniFile ini(s.iniPath);
    s.server = ini.readString(QStringLiteral("Conexao"), QStringLiteral("Server"));
    s.database = ini.readString(QStringLiteral("Conexao"), QStringLiteral("Database"));
    s.ado = ini.readString(QStringLiteral("Conexao"), QStringLiteral("ADO"));
    s.odbc = ini.readString(QStringLiteral("Conexao"), QStringLiteral("ODBC"));
}

bool SimNao(const IniFile& ini, const QString& section, const QString& key, const QString& def)
{
    return ini.readString(section, key, def) == u"SIM";
}

void ReadIniSettings(const IniFile& ini, GeneralSettings& s)
{
    const QString orc = QStringLiteral("Orcamento");
    const QString pre = QStringLiteral("Prevenda");
    const QString mar = QStringLiteral("Marlune");
    s.establishment = ini.readString(QStringLiteral("Abertura"), QStringLiteral("ESTABELECIMENTO"), QStringLiteral("MATRIZ"));
    // the text printer and the nota-fiscal form, and where the roll documents print
    textprint::Settings::instance() = textprint::ReadSettings(ini);
    RollPrinterSettings::instance() = ReadRollPrinterSettings(ini);
    // where the agreement partners' files go
    agreements::ExportSettings::instance() = agreements::ReadExportSettings(ini);
    s.printPath = textprint::Settings::instance().printerPath;
    s.codebarPrintPath = ini.readString(orc, QStringLiteral("PATH_PRINT_CODEBAR"), QStringLiteral("Lpt1:"));
    s.labelColumns = ini.readInt(orc, QStringLiteral("COL_ETIQ_CODEBAR"), 2);
    s.labelPrintKind = ini.readInt(orc, QStringLiteral("TIPO_PRINT_CODEBAR"), 0);
    s.labelPrinterModel = ini.readInt(orc, QStringLiteral("TP_PRINTER_CODEBAR"), 0);
    s.printKind = ini.readInt(orc, QStringLiteral("Tipo_Impressao"), 1);
    s.deliveryPlaceRequired = ini.readInt(orc, QStringLiteral("DefinirLocalEntregaObrigatorio"), 0);
    s.showItemMessages = ini.readInt(orc, QStringLiteral("MostrarMsgItem"), 0);
    s.footer1 = ini.readString(pre, QStringLiteral("Rodape1"));
    s.footer2 = ini.readString(pre, QStringLiteral("Rodape2"));
    s.footer3 = ini.readString(pre, QStringLiteral("Rodape3"));
    s.printReturnNotices = SimNao(ini, pre, QStringLiteral("EmiteAvisoDevolucaoTroca"), QStringLiteral("SIM"));
    s.product = ini.readInt(mar, QStringLiteral("Produto"), 0);
    s.productEdition = s.product;
    s.productScreen = ini.readInt(mar, QStringLiteral("TelaProdutos"), 0);
    s.agreementExport = ini.readInt(mar, QStringLiteral("TpExpConv"), 0);
    s.printVariant = ini.readInt(mar, QStringLiteral("TpImp"), 0);
    s.segment = ini.readInt(mar, QStringLiteral("Segmento"), 0);
    s.receivablesScreen = ini.readInt(mar, QStringLiteral("tpReceber"), 0);
    s.noteList = ini.readInt(mar, QStringLiteral("tpListaNota"), 0);
    s.stockCount = ini.readInt(mar, QStringLiteral("tpContagemBalanco"), 0);
    s.boletoLayout = ini.readInt(mar, QStringLiteral("tpBoletoBancario"), 0);
    s.agreementInvoice = ini.readInt(mar, QStringLiteral("tpFaturaConv"), 1);
    s.codebarKind = ini.readInt(mar, QStringLiteral("tpCodebar"), 0);
    s.reportProductCode = ini.readInt(mar, QStringLiteral("tpCodeRelProduto"), 0);
    s.laserLabel = ini.readInt(mar, QStringLiteral("tpEtiquetaLaser"), 0);
    s.boletoInterest = Money::fromUnits(ini.readInt(mar, QStringLiteral("Vljurosboletobancario"), 0));
    s.centralStore = ini.readString(QStringLiteral("DATAMOVCONFIG"), QStringLiteral("CODCENTRAL"), QStringLiteral("01"));
    s.issueAgreementNote = SimNao(ini, mar, QStringLiteral("EmitirNFConvenio"), QStringLiteral("SIM"));
    s.stockEditable = SimNao(ini, mar, QStringLiteral("EnbEstoq"), QStringLiteral("NAO"));
    s.severalPrices = SimNao(ini, mar, QStringLiteral("PERMITEVARIOSPRECOS"), QStringLiteral("NAO"));
    s.transfersAtDestination = SimNao(ini, mar, QStringLiteral("BAIXATRANSFDESTINO"), QStringLiteral("NAO"));
    s.computeSalePrice = SimNao(ini, mar, QStringLiteral("Calcula_Preco_Venda"), QStringLiteral("NAO"));
    s.receivablePaymentDateEditable = SimNao(ini, mar, QStringLiteral("PERMITE_ALTERAR_DATA_PAGTO_RECEBER"), QStringLiteral("SIM"));
    s.additionalFields = SimNao(ini, mar, QStringLiteral("ENBADIC"), QStringLiteral("NAO"));
    s.registerAllCodes = SimNao(ini, mar, QStringLiteral("CADASTRATODOSCODIGOS"), QStringLiteral("SIM"));
    s.lotControl = SimNao(ini, mar, QStringLiteral("CONTROLALOTE"), QStringLiteral("NAO"));
    s.productCodeEditable = SimNao(ini, mar, QStringLiteral("PERMITEALTERARCODIGO"), QStringLiteral("NAO"));
    s.notesCancellable = SimNao(ini, mar, QStringLiteral("PERMITECANCELARNOTA"), QStringLiteral("NAO"));
    s.useSubstitutionBase = SimNao(ini, mar, QStringLiteral("USABASESUBSTITUICAO"), QStringLiteral("NAO"));
}

void LoadCompanyParameters(TNucleo& nucleo, GeneralSettings& s)
{
    Tparametro& p = nucleo.parametro();
    s.storeCode = p.GetIdEstoqueAcabado();
    s.companyName = p.GetCompanyRazsoc();
    s.cashRegister = p.GetCaixa();
    s.companyTaxNumber = p.GetCompanyCodcgc();
    s.stateRegistration = p.GetCompanyInsEst();
    s.municipalRegistration = p.GetCompanyIM();
    s.address = p.GetCompanyEndcom();
    s.number = p.GetCompanyNumero();
    s.complement = p.GetCompanyComplemento();
    s.district = p.GetCompanyBairro();
    s.postalCode = p.GetCompanyCodCep();
    s.responsible = p.GetCompanyResponsavel();
    s.phone = p.GetCompanyFone01();
    s.cityName = p.GetCompanyNomeMunic();
    s.stateName = p.GetCompanyNomeUf();
}

void LoadGeneralSettings(int programType, GeneralSettings& s, TNucleo* nucleo)
{
    s.iniPath = iniPath();
    const IniFile ini(s.iniPath);
    ProgramValues& pv = ProgramValues::instance();
    switch (programType) {
    case 1: pv.systemName = QStringLiteral("WJX"); break;
    case 2: pv.systemName = QStringLiteral("ATENDIMENTO"); break;
    case 3: pv.systemName = QStringLiteral("CAIXA"); break;
    case 4: pv.systemName = QStringLiteral("TACTIVO"); break;
    default: break;
    }

    ShowSplashMessage(QStringLiteral("Caregando Parametros: Empresa..."));
    if (nucleo)
        LoadCompanyParameters(*nucleo, s);
    ReadIniSettings(ini, s);
    ShowSplashMessage(QStringLiteral("Caregando Parametros: Orçamento..."));
    if (nucleo) {
        s.documentCopies = nucleo->parametro().GetCopiasCupom();
        // the program-wide copies of the documents until a print set-up
        // chooses others
        PrintChoice::instance().copies = s.documentCopies;
    }
    ShowSplashMessage(QStringLiteral("Caregando Parametros: Pictures..."));
    ShowSplashMessage(QStringLiteral("Caregando Parametros: Prevenda..."));
    ShowSplashMessage(QStringLiteral("Caregando Parametros: Marlune..."));
}

void ShowSplash(Tfabertura* form)
{
    splash() = form;
    if (form)
        form->ShowNow();
}

Tfabertura* Splash()
{
    return splash().data();
}

void CloseSplash()
{
    if (Tfabertura* f = splash().data()) {
        f->close();
        delete f;
    }
    splash() = nullptr;
}

void ShowSplashMessage(const QString& text)
{
    if (Tfabertura* f = splash().data())
        f->SetMessage(text);
}

QString FileDateTimeText(const QString& fileName)
{
    const QFileInfo fi(fileName);
    if (!fi.exists())
        return QStringLiteral("Nome de Arquivo Inválido");
    return fi.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace geral

/*
 * Fills the attendance's settings from two sources with different lifetimes.
 * Carrega_Parametros_Atendimento takes the run mode from the arguments and then copies the
 * config.ini keys into a settings object, so later edits to the file show only after another load.
 * AttendanceParameters reads the parameter row again on each getter call and keeps nothing. The F1
 * to F12 columns hold function numbers, which index the caption table to give the texts for the
 * keys.
 */
#include "attendance/AttendanceSettings.h"

#include "core/IniFile.h"
#include "core/ParameterDefaults.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace attendance {

namespace {

// The comparison is exact and case-sensitive: "sim" or "1" reads as off, even for a key whose
// default is SIM.
bool sim(const IniFile& ini, const QString& section, const QString& key, const QString& def)
{
    return ini.readString(section, key, def) == u"SIM";
}

// The position is the function number stored for a key, so entries can't be reordered or removed:
// 25 gives the price table switch and 38 the drawer. The empty texts at 17 and 49 hold their
// places.
const std::array<const char*, 50> kCaptions = {
    "DESATIVADO", "AJUDA", "DESCONTO NOTA", "SALTA P/ GRID ITENS", "CALCULADORA", "PESQUISA DE PRODUTOS",
    "PESQUISA CLIENTES (FONE)", "MOVIMENTAÇÃO DE PRODUTOS", "RANK DE VENDEDORES", "CALENDARIO", "MOVIMENTAÇÃO DE NOTAS",
    "RESUMO DO CAIXA", "REQUISIÇÃO DE PRODUTOS", "SOBRE SISTEMA", "PESQUISA CLIENTES (MATRICULA)",
    "PESQUISA CLIENTES (VEICULOS)", "FILTRO DEPARTAMENTO/SEÇÃO", "", "RESUMO DIARIO DO CAIXA", "SELECIONA VENDEDOR",
    "IMPORTACAO DE INVENTÁRIO", "RANKING DE PRODUTOS", "SANGRIA / SUPRIMENTO DE CAIXA", "SALDO DE CONVENIO",
    "CONTROLE DE LOCAL DE ENTREGAS", "SELECIONA TABELA ATACADO/VAREJO", "CONTROLE DE LISTA DE ENTREGAS",
    "ABERTURA DE OPERADOR", "ENCERRAMENTO DE OPERADOR", "GRAVAR ORCAMENTO", "LISTA NOTAS PENDENTES",
    "LISTA DE MATERIAL ESCOLAR", "MENU FISCAL", "LISTA DE PAGAMENTO", "FATURAR PEDIDOS", "EMITIR BOLETOS",
    "EMITIR PEDIDOS", "PESQUISA DE PRODUTO - SIMPLIFICADO", "ABRE GAVETA ECF", "RECUPERAR PREVENDA",
    "ENTREGA LOCAL - SIMPLES", "REGISTRAR DEVOLUÇÃO", "REGISTRA PAGAMENTO", "EMITIR CUPOM FISCAL", "LISTAR NFCe",
    "PESQUISA VEÍCULO", "DEVOLVER ITEM", "PESQUISA REVENDEDOR", "MUDAR OPERAÇÃO DE ATENDIMENTO", ""};

} // namespace

AttendanceSettings& AttendanceSettings::instance()
{
    static AttendanceSettings s;
    return s;
}

// A second argument turns the menu mode off, even when the first is MENU; "menu" alone turns it
// on.
bool IsMenuMode(const QStringList& arguments)
{
    return arguments.size() == 1 && arguments.first().toUpper() == u"MENU";
}

// Overwrites the ini-based fields and leaves menuMode and startArgument alone. The defaults repeat
// the initialisers in the struct, so a change to one has to be made in both places.
void ReadAttendanceKeys(const IniFile& ini, AttendanceSettings& s)
{
    const QString pv = u"PREVENDA"_s;
    s.askCustomerName = ini.readInt(pv, u"PedeNomeCliente"_s, 0);
    s.shortageArea = ini.readString(pv, u"AREA"_s, u"ATENDIMENTO"_s);
    s.correctCustomer = sim(ini, pv, u"CORRIGECADASTROCLIENTE"_s, u"NAO"_s);
    s.showCustomerHistory = sim(ini, pv, u"EXIBEHISTORICOCLIENTE"_s, u"NAO"_s);
    s.askPassword = sim(ini, pv, u"PEDESENHA"_s, u"SIM"_s);
    s.askSellerPassword = sim(ini, pv, u"PEDESENHAVENDEDOR"_s, u"NAO"_s);
    s.recoverOtherDay = sim(ini, pv, u"RECUPERARPREVENDADIADIFERENTE"_s, u"SIM"_s);
    s.askPresaleId = sim(ini, pv, u"PEDEIDPREVENDA"_s, u"NAO"_s);
    s.customerDocumentId = sim(ini, pv, u"GERARIDBRIVANT"_s, u"NAO"_s);
    s.askSellerCommission = sim(ini, pv, u"PEDECOMISSAOVENDEDOR"_s, u"NAO"_s);
    s.exchangeReturnNotice = sim(ini, pv, u"EmiteAvisoDevolucaoTroca"_s, u"SIM"_s);
    s.fiscalPrinterPort = ini.readString(u"CAIXA"_s, u"PORTAECF"_s, u"1"_s);
    const QString m = u"MARLUNE"_s;
    s.productCodeKind = ini.readInt(m, u"PRODUTO"_s, 0);
    s.segment = ini.readInt(m, u"SEGMENTO"_s, 0);
    s.codeInReports = ini.readInt(m, u"TPCODERELPRODUTO"_s, 0);
    s.bankSlipMode = ini.readInt(m, u"TPBOLETOBANCARIO"_s, 0);
    s.lotControl = sim(ini, m, u"CONTROLALOTE"_s, u"NAO"_s);
    s.server = ini.readString(u"CONEXAO"_s, u"SERVER"_s);
    s.showItemMessage = ini.readInt(u"Orcamento"_s, u"MostrarMsgItem"_s, 0);
    s.deliveryPlaceRequired = ini.readInt(u"Orcamento"_s, u"DefinirLocalEntregaObrigatorio"_s, 0);
}

// The progress texts are only announcements: the eleven texts of the loop are sent before the keys
// are read, so they don't show how far the reading has got. Without a progress function the load
// runs silently.
void Carrega_Parametros_Atendimento(const QStringList& arguments, AttendanceSettings& s, void (*progress)(const QString&))
{
    auto say = [&](const QString& text) {
        if (progress)
            progress(text);
    };
    s.startArgument = arguments.size() == 1 ? arguments.first().toUpper() : QString();
    s.menuMode = IsMenuMode(arguments);
    const IniFile ini(TWinini::ResolveIniPath(u"config.ini"_s));
    for (const char* t : {"Empresa", "Impressora", "Pictures", "Cupom", "Cliente", "Prevenda Teclas de Função", "Prevenda",
                          "Modo de Trabalho", "Marlune", "Conexão", "Liberando Objeto INI Setup"})
        say(u"Caregando Parametros: "_s + QString::fromUtf8(t) + u"..."_s);
    ReadAttendanceKeys(ini, s);
    say(u"Caregando Parametros: Objeto INI Setup Liberado com Sucesso..."_s);
}

// Each call is a query of its own. Spaces around the value are trimmed, so a blank column counts
// as empty in flag.
QString AttendanceParameters::text(const char* column)
{
    Tparametro& p = m_nucleo.parametro();
    return m_nucleo.conexao().QueryAsText(p.ParameterSelectSql(QString::fromLatin1(column)), p.ParameterKey()).trimmed();
}

// After lower-casing, 1, true and t are on and other text is off, so "T" gives true and "S" gives
// false. An empty column takes its default from parameterdefaults, where a non-zero number means
// on.
bool AttendanceParameters::flag(const char* column)
{
    const QString v = text(column).toLower();
    // an empty column reads as the parameter row's table says
    if (v.isEmpty())
        return parameterdefaults::whenEmpty(QString::fromLatin1(column)).toInt() != 0;
    return v == u"1" || v == u"true" || v == u"t";
}

bool AttendanceParameters::GetVendedorPadrao() { return flag("vendedorPadrao"); }
QString AttendanceParameters::GetCodigoVendedorPadrao() { return text("codigoVendedorPadrao"); }
bool AttendanceParameters::GetPesqProdResumido() { return flag("pesqProdResumido"); }
bool AttendanceParameters::GetClienteOrcamento() { return flag("clienteOrcamento"); }
bool AttendanceParameters::GetAbrirOperador() { return flag("abrirOperador"); }
bool AttendanceParameters::GetAvisaEstoqueNegativo() { return flag("AvisaEstoqueNegativo"); }
bool AttendanceParameters::GetPedirSenhaCancelamento() { return flag("pedirSenhaCancelamento"); }
bool AttendanceParameters::GetCheckoutPedirSenhaparaExcluirItem() { return flag("checkoutPedirSenhaparaExcluirItem"); }
bool AttendanceParameters::GetGeralPedirSenhaMovimentarProduto() { return flag("GeralPedirSenhaMovimentarProduto"); }
bool AttendanceParameters::GetIndentificaCliente() { return flag("IndentificaCliente"); }
bool AttendanceParameters::GetPermiteAlteraPreco() { return flag("permiteAlteraPreco"); }
bool AttendanceParameters::GetAcumulativoItem() { return flag("acumulativoItem"); }
bool AttendanceParameters::GetGeralSelecionarTabeladePrecos() { return flag("GeralSelecionarTabeladePrecos"); }
bool AttendanceParameters::GetGeralDiscriminarDiferencaPrecoDesconto() { return flag("GeralDiscriminarDiferencaPrecoDesconto"); }
bool AttendanceParameters::GetVerificaCadaItem() { return flag("verificaCadaItem"); }
// The range check protects keys[key - 1]: key 12 reads the last entry, F12, and 13 returns 0. An
// empty or non-numeric column also gives 0, the function DESATIVADO.
int AttendanceParameters::GetFunctionKey(int key)
{
    static const char* const keys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    if (key < 1 || key > 12)
        return 0;
    return text(keys[key - 1]).toInt();
}

QString AttendanceParameters::GetFunctionCaption(int index)
{
    if (index < 0 || index >= int(kCaptions.size()))
        return QString();
    return QString::fromUtf8(kCaptions[size_t(index)]);
}

// Empty captions stay in the list, so that a position in it is still the function number.
QStringList AttendanceParameters::BuildFunctionCaptions()
{
    QStringList out;
    for (int i = 0; i < int(kCaptions.size()); ++i)
        out << GetFunctionCaption(i);
    return out;
}

// Runs one query per key, twelve in all. If F3 holds 38 the entry is "F3 - ABRE GAVETA ECF"; a
// number outside the table leaves nothing after the dash.
QStringList AttendanceParameters::FunctionKeyCaptions()
{
    QStringList out;
    for (int k = 1; k <= 12; ++k)
        out << u"F"_s + QString::number(k) + u" - "_s + GetFunctionCaption(GetFunctionKey(k));
    return out;
}

} // namespace attendance

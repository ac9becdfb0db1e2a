// The windows each program of the suite opens from its menus, its buttons
// and its function keys, walked as a person at the keyboard walks them on
// a shop made by `make run` (a new database, the first administrator) and
// a 1366 x 768 screen: each program is started with a file of keys
// (QUORVEL_START_KEYS, core/ui/StartCheck.h) and every window the keys
// reach reports what of it the screen or the keyboard misses (outside the
// screen, a button Tab does not reach or without its key), as the first
// windows do in EveryProgramStartsTest.

#include "programs/tests/MadeShop.h"

#include "SefazStandIn.h"
#include "core/Db.h"
#include "core/IniFile.h"
#include "core/Money.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A program walked: each line of its keys is "window pattern, tab, keys"
// (the start check's file), the last one {Exit}.
struct Walk {
    const char* program;
    bool login;   // the first administrator logs in at its login first
    const char* keys;
    // what the counter's roll printer has received by the program's end
    // (a pattern; none: nothing is asked)
    const char* printed = nullptr;
};

const Walk kWalks[] = {
    // the settings: the template's parameters (walked by Enter over their
    // boxes and pages, none closing the editor), the function keys, the
    // computers' list, one computer's parameters, the list's questions; the
    // button pressed keeps the focus, so Enter opens its window again
    {"config", true,
     "^configui::TfrmMenu \\|\t{Alt+P}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Alt+G}{Enter}{Enter}{Enter}{Ctrl+Tab}{Enter}{Enter}{Ctrl+PgDown}{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Esc}\n"
     "^configui::TfrmMenu \\|\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Esc}\n"
     "^configui::TfrmMenu \\|\t{Alt+F}\n"
     "^configui::TfrmFuncao \\| Funções\t{Esc}\n"
     "^configui::TfrmMenu \\|\t{Enter}\n"
     "^configui::TfrmFuncao \\| Funções\t{Esc}\n"
     "^configui::TfrmMenu \\|\t{Alt+D}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Esc}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Esc}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Alt+C}\n"
     "^QMessageBox \\|.*transferir o cadastro padrão\t{Esc}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Alt+X}\n"
     "^QMessageBox \\|.*excluir esse registro de computador\t{Esc}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Exit}\n"},
    // the SPED file: its import panel and a block generated
    {"livrofix", false,
     "^spedappui::TfrmSpedFiscal \\|\t{Alt+I}\n"
     "^spedappui::TfrmSpedFiscal \\|\t{Esc}\n"
     "^spedappui::TfrmSpedFiscal \\|\t{Alt+R}\n"
     "^spedappui::TfrmSpedFiscal \\|\t{Exit}\n"},
    // the bank slips: the slip window behind the notice, its settings
    {"cobrix", false,
     "^QMessageBox \\|.*CONFIGURAÇÃO DE BOLETO NÃO PREENCHIDA\t{Enter}\n"
     "^boletoui::TfrmGeraBoleto \\| Gera Boleto\t{Alt+C}\n"
     "^QMessageBox \\|.*CONFIGURAÇÃO DE BOLETO NÃO PREENCHIDA\t{Enter}\n"
     "^boletoui::TfrmConfiguraBoleto \\| Configuração\t{Esc}\n"
     "^boletoui::TfrmGeraBoleto \\| Gera Boleto\t{Exit}\n"},
    // the transfers' console (no notification area offscreen): the
    // schedules and a schedule, the export, the import's file, and the
    // runs a shop without a network refuses
    {"transdal", true,
     "^QWidget \\| Transdal \\|\t{Alt+A}\n"
     "^QDialog \\| Agendamentos \\|\t{Alt+C}\n"
     "^QDialog \\| Agendamento \\|\t{Esc}\n"
     "^QDialog \\| Agendamentos \\|\t{Esc}\n"
     "^QWidget \\| Transdal \\|\t{Alt+E}\n"
     "^QDialog \\| Exportação \\|\t{Esc}\n"
     "^QWidget \\| Transdal \\|\t{Alt+B}\n"
     "^QDialog \\| Exportação \\|\t{Esc}\n"
     "^QWidget \\| Transdal \\|\t{Alt+I}\n"
     "^QFileDialog \\| Importar \\|\t{Esc}\n"
     "^QWidget \\| Transdal \\|\t{Alt+P}\n"
     "^QMessageBox \\|.*Operação disponível apenas para central\t{Enter}\n"
     "^QWidget \\| Transdal \\|\t{Alt+R}\n"
     "^QMessageBox \\|.*Operação disponível apenas para central\t{Enter}\n"
     "^QWidget \\| Transdal \\|\t{Alt+C}\n"
     "^QMessageBox \\| Operação interrompida \\|.*chave da rede\t{Enter}\n"
     "^QWidget \\| Transdal \\|\t{Alt+D}\n"
     "^QMessageBox \\| Operação interrompida \\|.*Servidor FTP\t{Enter}\n"
     "^QWidget \\| Transdal \\|\t{Exit}\n"},
    // the NF-e issuer: past the certificate's notice, its list, a new
    // note's entry form, the filter and the settings
    {"notarex", true,
     "^QMessageBox \\|.*CERTIFICADO DIGITAL NÃO CONFIGURADO\t{Esc}\n"
     "^TfrmListaNFe \\|\t{Alt+C}\n"
     "^TfrmNFe \\| Emissao de NF-e \\|\t{Esc}\n"
     "^TfrmListaNFe \\|\t{Alt+F}\n"
     "^TfrmListaNFe \\|.*Situação\t{Alt+O}\n"
     "^TfrmListaNFe \\|\t{Exit}\n"},

    // the back office: an employee who opens the tills, as a new shop
    // registers one from the menu (Vendas, Cadastros, Funcionários): the
    // register refuses it without a role, whose register its "..." opens,
    // then without a store, whose register (the first company) its other
    // "..." opens, then without the company picked; then the product the
    // tills sell (Estoque, Cadastros, Produtos; Ins): its brand's register
    // opened by F4 from the brand box, the department and the section
    // refused empty, each opening its register, the fiscal codes, the cost
    // and the price; and its stock, which the tills refuse to sell
    // without, counted in a stock adjustment (Ajuste de Estoque; Ins) and
    // confirmed from its list (F4) past its two questions
    {"marlune", true,
     "^TfrmMenu \\|\t{Alt+V}CF\n"
     "^Tfrmcadfuncionarios \\|\t{Alt+N}ANA MARIA SOUZA{Enter}ANA{Enter}{Enter}{Enter}{Enter}{Enter}SP{Enter}SÃO PAULO"
     "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}\n"
     "^QMessageBox \\|.*O CARGO DO FUNCIONÁRIO É OBRIGATÓRIO\t{Enter}\n"
     "^Tfrmcadfuncionarios \\|\t{Tab}{Enter}\n"
     "^TfrmcCargo \\|\t{Alt+N}CAIXA{Alt+C}\n"
     "^TfrmcCargo \\|\t{Alt+F}\n"
     "^Tfrmcadfuncionarios \\|\tCAIXA{Enter}{Tab}{Enter}\n"
     "^TfrmEmpresa \\|\t{Alt+N}MERCADINHO BOA VISTA LTDA{Enter}BOA VISTA{Enter}{Enter}44555666000181{Enter}{Enter}{Enter}{Enter}"
     "RUA DAS FLORES{Enter}7{Enter}{Enter}CENTRO{Enter}{Enter}BRASIL{Enter}SP{Enter}SÃO PAULO{Enter}{Alt+C}\n"
     "^TfrmEmpresa \\|.*CADASTRO DE ESTABELECIMENTOS / 0001 /\t{Alt+F}\n"
     "^Tfrmcadfuncionarios \\|\tBOA VISTA{Alt+C}\n"
     "^QMessageBox \\|.*O CAMPO EMPRESA É OBRIGATÓRIO\t{Enter}\n"
     "^Tfrmcadfuncionarios \\|\tMERCADINHO{Alt+C}\n"
     "^Tfrmcadfuncionarios \\|\t{Alt+F}\n"
     "^TfrmMenu \\|\t{Alt+E}CP\n"
     "^TfrmMenu \\|.* CADASTRO DE PRODUTOS -\t{Ins}\n"
     "^TfrmCadastroProduto\tCAFE TORRADO{Enter}PACOTE 500G{Enter}UN{Enter}{F4}\n"
     "^TfrmFabricantes\t{Alt+N}CAFE BOM DIA LTDA{Enter}BOM DIA{Enter}11222333000181{Enter}110042490114{Enter}{Enter}{Enter}{Enter}{Enter}\n"
     "^TfrmFabricantes\t{Enter}BRASIL{Enter}SP{Enter}SÃO PAULO{Enter}RUA DO CAFE{Enter}{Enter}100{Enter}CENTRO{Enter}{Enter}\n"
     "^TfrmFabricantes \\| .* / 0001 /\t{Alt+F}\n"
     "^TfrmCadastroProduto\tBOM DIA{Enter}{Enter}\n"
     "^QMessageBox \\|.*PREENCHIMENTO DE CAMPO OBRIGATÓRIO\t{Enter}\n"
     "^Tfrmcadauxiliares \\| .* Departamento\t{Alt+N}MERCEARIA{Enter}\n"
     "^Tfrmcadauxiliares \\| .* 0001 / Código / Departamento\t{Enter}{Enter}{Enter}\n"
     "^Tfrmcadauxiliares \\| .* 0001 / Código / Departamento\t{Alt+F}\n"
     "^TfrmCadastroProduto\tMERCEARIA{Enter}{Enter}\n"
     "^QMessageBox \\|.*PREENCHIMENTO DE CAMPO OBRIGATÓRIO\t{Enter}\n"
     "^Tfrmcadauxiliares \\| .* Código / Seção\t{Alt+N}CAFES{Enter}{Enter}{Enter}\n"
     "^Tfrmcadauxiliares \\| .* Código / Seção\t{Alt+F}\n"
     "^TfrmCadastroProduto\tCAFES{Enter}\n"
     "^TfrmCadastroProduto\t{Enter}{Enter}{Enter}{Enter}{Enter}09012100{Enter}0{Enter}00{Enter}18{Enter}{Enter}99{Enter}{Enter}99{Enter}{Enter}99{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}10,00{Enter}{Enter}15,00{Enter}{Alt+S}\n"
     "^TfrmMenu \\|.* CADASTRO DE PRODUTOS -.* Total: 1 /\t{Esc}\n"
     "^TfrmMenu \\|\t{Alt+E}CA\n"
     "^TfrmMenu \\|.*LISTA DE INVENTÁRIOS\t{Ins}\n"
     "^TfrmContaProdutos\t{F1}50{Enter}000001{Enter}\n"
     "^TfrmContaProdutos \\|.* Itens / 1 /\t{Esc}\n"
     "^TfrmMenu \\|.*LISTA DE INVENTÁRIOS\t{F4}\n"
     "^QMessageBox \\|.*Você tem Certeza de Realizar esta Operação\t{Alt+S}\n"
     "^QMessageBox \\| CUIDADO!!! \\|.*Seu Estoque será Alterado Definitivamente\t{Alt+S}\n"
     "^QMessageBox \\|.*INVENTÁRIO LANÇADO COM SUCESSO\t{Enter}\n"
     "^TfrmMenu \\|.*LISTA DE INVENTÁRIOS\t{Exit}\n"},
    // the till: the day's cash opening by that employee's code with its
    // float, the date confirmed, then from the sale screen its function
    // keys' windows (help, the discount refused without a coupon, the
    // calculator at work, the product and customer searches, the cash
    // movements, the notes, the cash summary), the program's end not
    // confirmed, a coupon opened (the consumer's document not given) and
    // what it opens (the discount refused on nothing sold, the end of a
    // sale not paid, the salespeople), the coupon left; then a sale: a
    // quantity refused, then two of the product, the coupon's discount with
    // the supervisor's right, a second line with its discount and its
    // cancellation from the fiscal menu, the payment form paid in cash and
    // the change; a coupon with a line left with the supervisor's right;
    // and the shift closed from the fiscal menu with the drawer's float and
    // sale, so the next program opens its own
    {"pontalvo", true,
     "^TfrmDlgMovCaixaLoja \\|.*ABERTURA DE CAIXA\t1{Enter}100,00{Enter}{Enter}\n"
     "^TfrmDataAbertura \\|\t@TODAY@{Enter}{Enter}\n"
     "^TfrmOrcamento \\|.*00001-ANA.*CAIXA DISPONÍVEL\t{F1}\n"
     "^TFrmAjuda \\|\t{Esc}\n"
     "^TfrmOrcamento \\|\t{F2}\n"
     "^QMessageBox \\|.*É obrigatório o CUPOM FISCAL estar aberto\t{Enter}\n"
     "^TfrmOrcamento \\|\t{F4}\n"
     "^TfrmCalculadora \\|\t12+3{Enter}\n"
     "^TfrmCalculadora \\| [^|]* \\| 15,00$\t{Del}\n"
     "^TfrmCalculadora \\| [^|]* \\| 0$\t{Esc}\n"
     "^TfrmOrcamento \\|\t{F5}\n"
     "^TfrmPesquisa \\| PESQUISA DE PRODUTOS\t{Esc}\n"
     "^TfrmOrcamento \\|\t{F6}\n"
     "^TfrmIDCliente \\|\t{Esc}\n"
     "^TfrmOrcamento \\|\t{F8}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmMovCaixaLoja \\| LISTA DE MOVIMENTAÇÃO DE CAIXA\t{Esc}\n"
     "^TfrmOrcamento \\|\t{F10}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmListaNotas \\|.*MOVIMENTAÇÃO DE NOTAS\t{Esc}\n"
     "^TfrmOrcamento \\|\t{F11}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmResumoCaixa \\|\t{Esc}\n"
     "^TfrmOrcamento \\|\t{End}\n"
     "^QMessageBox \\|.*Você Deseja Fechar este APLICATIVO\t{Esc}\n"
     "^TfrmOrcamento \\|\t{F3}\n"
     "^TfrmSolicitaDocCliente \\|\t{Esc}\n"
     "^TfrmOrcamento \\|.*VENDA EM ANDAMENTO\t{F2}\n"
     "^QMessageBox \\|.*NÃO PERMITI CONCEDER DESCONTO\t{Enter}\n"
     "^TfrmOrcamento \\|.*VENDA EM ANDAMENTO\t{F7}\n"
     "^TAguarde \\|.*Pressione F7 para Definir a Forma de Pagamento\t{Enter}\n"
     "^TfrmOrcamento \\|.*VENDA EM ANDAMENTO\t{F12}\n"
     "^TfrmListaVendedores \\|\t{Esc}\n"
     "^TfrmOrcamento \\|.*VENDA EM ANDAMENTO\t{Esc}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmOrcamento \\|.*CAIXA DISPONÍVEL\t{F3}\n"
     "^TfrmSolicitaDocCliente \\|\t{Esc}\n"
     "^TfrmOrcamento \\|.*VENDA EM ANDAMENTO\t0*\n"
     "^QMessageBox \\|.*QUANTIDADE NEGATIVA OU NULO BLOQUEADA\t{Enter}\n"
     "^TfrmOrcamento \\|.*VENDA EM ANDAMENTO\t{Backspace}2*\n"
     "^TfrmOrcamento \\|.* / 2X /\t1{Enter}\n"
     "^TfrmOrcamento \\|.* TOTAL DO CUPOM / 30,00 /\t{F2}\n"
     "^TfrmDesconto2016 \\|.* SUB-TOTAL: / 30,00 /\t1,00{Enter}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmDesconto2016 \\|.* TOTAL: / 29,00 /\t{Enter}\n"
     "^TfrmOrcamento \\|.* TOTAL DO CUPOM / 29,00 /\t1{Enter}\n"
     "^TfrmOrcamento \\|.* TOTAL DO CUPOM / 44,00 /\t{F9}\n"
     "^TFrmFuncoes \\|\t{Alt+D}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmDescItem \\|.*DESCONTO POR ITEM\t0,50{Enter}\n"
     "^QMessageBox \\|.*O VALOR DE DESCONTO ESTÁ ACIMA DO PERMITIDO\t{Enter}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TFrmFuncoes \\|\t{Alt+C}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmCancelaItem \\|.*CANCELAR ITEM\t2{Enter}\n"
     "^TFrmFuncoes \\|\t{Alt+V}\n"
     "^TfrmOrcamento \\|.* TOTAL DO CUPOM / 29,00 /\t{F7}\n"
     "^TfrmPagamento \\| FORMA DE PAGAMENTO DO CUPOM\t1{Enter}50,00{Enter}\n"
     "^QMessageBox \\| Aviso \\|.*TROCO R\\$ 21,00\t{Enter}\n"
     "^TfrmOrcamento \\|.*CAIXA DISPONÍVEL\t{F3}\n"
     "^TfrmSolicitaDocCliente \\|\t{Esc}\n"
     "^TfrmOrcamento \\|.*VENDA EM ANDAMENTO\t1{Enter}\n"
     "^TfrmOrcamento \\|.*VENDA EM ANDAMENTO.* TOTAL DO CUPOM / 15,00 /\t{Esc}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmOrcamento \\|.*CAIXA DISPONÍVEL\t{F9}\n"
     "^TFrmFuncoes \\|\t{Alt+E}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmDlgMovCaixaLoja \\|.*ENCERRAMENTO DE CAIXA / ANA\t129,00{Enter}{Enter}\n"
     "^QMessageBox \\|.*O caixa foi encerrado com sucesso\t{Enter}\n"
     "^TFrmFuncoes \\|\t{Exit}\n"},
    // the attendance's confirmation as a shop sets it up: the salesperson's
    // evaluation ticked in the settings (the computer's parameters from the
    // list, Tab to the pages, Tab to the Geral page's boxes and 30 more to
    // Avaliar Atendimento do Vendedor), kept
    {"config", true,
     "^configui::TfrmMenu \\|\t{Alt+D}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}"
     "{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Space}{Alt+C}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Exit}\n"},
    // the attendance: its opening, then its function keys' windows (help,
    // the discount refused on an empty note, the calculator, the product
    // and customer searches, the calendar, the cash movements, the notes,
    // the quote refused without items, the cash summary); then the
    // salesperson's code and the product, the note's discount, F3 to the
    // lines where the quantity is typed and F3 opens the description, the
    // line deleted with its right, the product again, the payment entry,
    // the confirmation refused without a customer (a new shop's attendance
    // identifies its customers), the customer register opened from the
    // identification (Ins in its list): refused without its CEP, the CEP
    // typed in its box straight after the refusal's notice and looked up,
    // the look-up's failure notice answered
    // (the shop's service refuses at once, see SetUp), the customer saved
    // and the register left: she is the sale's customer (the identification
    // F6 opens on a new shop lists the agreement's customers, which she is
    // not; the one registered from it is the one chosen); the sale
    // confirmed: its pre-sale card asked (PEDEIDPREVENDA, SetUp) and shown
    // on the screen, confirmed again, its change, the salesperson's
    // evaluation refusing 11 and taking 9, its document's printing asked
    // and the document printed on the counter's roll printer (SetUp); then
    // a sale to a customer of an agreement company that demands its
    // authorisation, both registered from the identification: the company
    // (Pessoa Jurídica) with Requer Autorização da Responsável ticked on
    // its Adicionais page's Financeiro tab (the supervisor authorising the
    // page, which the attendance asks; from the tab bar, the eleventh
    // box), chosen, then she, Conveniado with the company's code (the
    // supervisor again); past the
    // payment and her card the agreement's right asked, then the change,
    // the evaluation and its document on the roll with her name; and the
    // shift closed from the fiscal menu
    {"clivora", true,
     "^TfrmDlgMovCaixaLoja \\|.*ABERTURA DE CAIXA\t1{Enter}100,00{Enter}{Enter}\n"
     "^TfrmDataAbertura \\|\t@TODAY@{Enter}{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.*Operador: 00001-ANA\t{F1}\n"
     "^TFrmAjuda \\|\t{Esc}\n"
     "^attendanceui::TfrmOrcamento \\|\t{F2}\n"
     "^QMessageBox \\|.*Selecione os itens da nota\t{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|\t{F4}\n"
     "^TfrmCalculadora \\|\t{Esc}\n"
     "^attendanceui::TfrmOrcamento \\|\t{F5}\n"
     "^TfrmPesquisa \\| PESQUISA DE PRODUTOS\t{Esc}\n"
     "^attendanceui::TfrmOrcamento \\|\t{F6}\n"
     "^TfrmIDCliente \\|\t{Esc}\n"
     "^attendanceui::TfrmOrcamento \\|\t{F7}\n"
     "^attendanceui::TfrmCalendario \\|\t{Esc}\n"
     "^attendanceui::TfrmOrcamento \\|\t{F8}\n"
     "^TfrmMovCaixaLoja \\| LISTA DE MOVIMENTAÇÃO DE CAIXA\t{Esc}\n"
     "^attendanceui::TfrmOrcamento \\|\t{F10}\n"
     "^TfrmListaNotas \\|.*MOVIMENTAÇÃO DE NOTAS\t{Esc}\n"
     "^attendanceui::TfrmOrcamento \\|\t{F11}\n"
     "^QMessageBox \\|.*OBRIGATÓRIO ADICIONAR ITENS NO GRID\t{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|\t{F12}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmResumoCaixa \\|\t{Esc}\n"
     "^attendanceui::TfrmOrcamento \\|\t1{Enter}1{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.* Total: / 15,00 /\t{F2}\n"
     "^TfrmDesconto2016 \\|.* SUB-TOTAL: / 15,00 /\t1,00{Enter}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmDesconto2016 \\|.* TOTAL: / 14,00 /\t{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.* Total: / 14,00 /\t{F3}\n"
     "^attendanceui::TfrmOrcamento \\|\t3{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.* Total: / 44,00 /\t{F3}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^attendanceui::TfrmMudaDescriProduto \\| DESCRIÇÃO\t{Esc}\n"
     "^attendanceui::TfrmOrcamento \\|\t{Del}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.* Itens: / 0 /\t1{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.* Total: / 14,00 /\t{Enter}\n"
     "^TfrmPagamento \\|.*FORMA DE PAGAMENTO DO CUPOM\t1{Enter}20,00{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.* Total: / 14,00 /\t{Enter}\n"
     "^TAguarde \\|.*Você deve Selecionar um Cliente\t{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.* Total: / 14,00 /\t{F6}\n"
     "^TfrmIDCliente \\|\t{Enter}{Enter}{Enter}{Enter}{Enter}{Ins}\n"
     "^TfrmClienteVAREJO \\|\tMARIA DAS DORES{Enter}{Enter}52998224725{Enter}123456{Enter}{Enter}{Enter}{Enter}RUA DA BAHIA{Enter}100{Enter}CENTRO{Enter}{Enter}{Enter}{Enter}SÃO PAULO{Enter}{Enter}{Alt+C}\n"
     "^QMessageBox \\|.*O CAMPO CEP É OBRIGATÓRIO\t{Enter}\n"
     "^TfrmClienteVAREJO \\|\t01001000{Enter}\n"
     "^QMessageBox \\|.*O serviço de CEP não respondeu sobre o CEP 01001-000 \\(Não foi possível conectar ao servidor \\(servidor fora do ar ou conexão recusada\\)\\)\t{Enter}\n"
     "^TfrmClienteVAREJO \\|\t{Alt+C}\n"
     "^TfrmClienteVAREJO \\|.*CADASTRO: \\d\t{Esc}\n"
     "^attendanceui::TfrmOrcamento \\|.*MARIA DAS DORES.* Total: / 14,00 /\t{Enter}\n"
     "^TfrmPedeIDPrevenda \\| Pré-Venda \\|\t1001{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|(?=.* / 1001 /).*MARIA DAS DORES.* Total: / 14,00 /\t{Enter}\n"
     "^QMessageBox \\| Quorvel Marlune \\|.*Tem Certeza de Efetuar Esta VENDA DE MERCADORIA \\?\t{Alt+S}\n"
     "^QMessageBox \\| Aviso \\|.*OBRIGADO PELA PREFERÊNCIA TROCO 6,00\t{Enter}\n"
     "^TfrmAvaliacaoVendedor \\|.*AVALIAÇÃO DO ATENDIMENTO\t11{Enter}\n"
     "^QMessageBox \\|.*Avaliação somente entre 1 e 10!\t{Enter}\n"
     "^TfrmAvaliacaoVendedor \\|.*AVALIAÇÃO DO ATENDIMENTO\t9{Enter}\n"
     "^QMessageBox \\| Quorvel Marlune \\|.*Emitir Documento de VENDA DE MERCADORIA \\[\\d{6}\\] \\?\t{Alt+S}\n"
     "^TAguarde \\|.*BRIVANT:$\t{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|\t1{Enter}1{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.* Total: / 15,00 /\t{F6}\n"
     "^TfrmIDCliente \\|\t{Enter}{Enter}{Enter}{Enter}{Enter}{Ins}\n"
     "^TfrmClienteVAREJO \\|\tCOMERCIAL ALFA LTDA{Enter}{Down}{Enter}11444777000161{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}RUA DA BAHIA{Enter}100{Enter}CENTRO{Enter}{Enter}{Enter}{Enter}SÃO PAULO{Enter}{Enter}{Alt+C}\n"
     "^QMessageBox \\|.*O CAMPO CEP É OBRIGATÓRIO\t{Enter}\n"
     "^TfrmClienteVAREJO \\|\t01001000{Enter}\n"
     "^QMessageBox \\|.*O serviço de CEP não respondeu sobre o CEP 01001-000 \\(Não foi possível conectar ao servidor \\(servidor fora do ar ou conexão recusada\\)\\)\t{Enter}\n"
     "^TfrmClienteVAREJO \\|\t{Alt+S}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmClienteVAREJO \\|\t{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Space}{Alt+C}\n"
     "^TfrmClienteVAREJO \\|.*Conveniado / Convênio / Matrícula\t{Esc}\n"
     "^attendanceui::TfrmOrcamento \\|.*COMERCIAL ALFA LTDA.* Total: / 15,00 /\t{F6}\n"
     "^TfrmIDCliente \\|\t{Enter}{Enter}{Enter}{Enter}{Enter}{Ins}\n"
     "^TfrmClienteVAREJO \\|\tROSA LIMA{Enter}{Enter}12345678909{Enter}654987{Enter}{Enter}{Enter}{Enter}RUA DA BAHIA{Enter}100{Enter}CENTRO{Enter}{Enter}{Enter}{Enter}SÃO PAULO{Enter}{Enter}{Alt+C}\n"
     "^QMessageBox \\|.*O CAMPO CEP É OBRIGATÓRIO\t{Enter}\n"
     "^TfrmClienteVAREJO \\|\t01001000{Enter}\n"
     "^QMessageBox \\|.*O serviço de CEP não respondeu sobre o CEP 01001-000 \\(Não foi possível conectar ao servidor \\(servidor fora do ar ou conexão recusada\\)\\)\t{Enter}\n"
     "^TfrmClienteVAREJO \\|\t{Alt+S}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmClienteVAREJO \\|\t{Tab}{Tab}{Down}{Tab}100000002{Tab}{Alt+C}\n"
     "^TfrmClienteVAREJO \\|.*Conveniado / Convênio / Matrícula\t{Esc}\n"
     "^attendanceui::TfrmOrcamento \\|.*ROSA LIMA.* Total: / 15,00 /\t{Enter}\n"
     "^TfrmPagamento \\|.*FORMA DE PAGAMENTO DO CUPOM\t1{Enter}20,00{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.*ROSA LIMA.* Total: / 15,00 /\t{Enter}\n"
     "^TfrmPedeIDPrevenda \\| Pré-Venda \\|\t1006{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|(?=.* / 1006 /).*ROSA LIMA.* Total: / 15,00 /\t{Enter}\n"
     "^QMessageBox \\| Quorvel Marlune \\|.*Tem Certeza de Efetuar Esta VENDA DE MERCADORIA \\?\t{Alt+S}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^QMessageBox \\| Aviso \\|.*OBRIGADO PELA PREFERÊNCIA TROCO 5,00\t{Enter}\n"
     "^TfrmAvaliacaoVendedor \\|.*AVALIAÇÃO DO ATENDIMENTO\t5{Enter}\n"
     "^QMessageBox \\| Quorvel Marlune \\|.*Emitir Documento de VENDA DE MERCADORIA \\[\\d{6}\\] \\?\t{Alt+S}\n"
     "^TAguarde \\|.*BRIVANT:$\t{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|\t{F9}\n"
     "^TFrmFuncoes \\|\t{Alt+E}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmDlgMovCaixaLoja \\|.*ENCERRAMENTO DE CAIXA / ANA\t100,00{Enter}{Enter}\n"
     "^QMessageBox \\|.*O caixa foi encerrado com sucesso\t{Enter}\n"
     "^TFrmFuncoes \\|\t{Exit}\n",
     "Cliente: ROSA LIMA[\\s\\S]*CAFE TORRADO[\\s\\S]*Total +15,00"},
    // the sale's document on a sheet: in the settings the attendance's
    // Impressora Não Fiscal tab (Tab to the pages, Right to Atendimento, Tab
    // to its tabs, Right twice), Emitir Pré-Venda ticked, which lets its
    // printing be chosen, back to the pages (Shift+Tab twice) and Right to
    // Relatórios, whose Tipo de impressão (nine Tabs on, past the four
    // paths and their "...") takes its last item, JATO DE TINTA / LASER; kept
    {"config", true,
     "^configui::TfrmMenu \\|\t{Alt+D}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Right}{Tab}{Right}{Right}{Tab}{Space}{Shift+Tab}{Shift+Tab}"
     "{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{End}{Alt+C}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Exit}\n"},
    // the touch attendance, in its own language: the same, with its own
    // product search, notes and summary; the salesperson and the product,
    // its discount pad, its payment pad, the confirmation refused without a
    // customer, a customer registered from the identification as the
    // attendance's, the sale confirmed past its pre-sale card (the first
    // sale's, finished, is free again, but a card of its own is typed) and
    // its question whether to do the sale, its change, the evaluation, its printing asked and its document on a
    // sheet now, in its preview named "VENDA:" and its number; and its
    // questions on leaving the (empty) sale and the program not confirmed
    {"tactivo", true,
     "^tactivoui::TfrmDlgMovCaixaLoja \\|.*ACCESS\t1{Enter}100,00{Enter}{Enter}\n"
     "^TfrmDataAbertura \\|\t@TODAY@{Enter}{Enter}\n"
     "^tactivoui::TfrmOrcamento \\|.*00001-ANA\t{F1}\n"
     "^TFrmAjuda \\|\t{Esc}\n"
     "^tactivoui::TfrmOrcamento \\|\t{F2}\n"
     "^QMessageBox \\|.*Invalid discount function, CAUSE: Sale empty!\t{Enter}\n"
     "^tactivoui::TfrmOrcamento \\|\t{F4}\n"
     "^TfrmCalculadora \\|\t{Esc}\n"
     "^tactivoui::TfrmOrcamento \\|\t{F5}\n"
     "^tactivoui::TfrmPesquisa \\| PRODUCTS RESEARCH\t{Esc}\n"
     "^tactivoui::TfrmOrcamento \\|\t{F6}\n"
     "^TfrmIDCliente \\|\t{Esc}\n"
     "^tactivoui::TfrmOrcamento \\|\t{F7}\n"
     "^attendanceui::TfrmCalendario \\|\t{Esc}\n"
     "^tactivoui::TfrmOrcamento \\|\t{F8}\n"
     "^TfrmMovCaixaLoja \\| LISTA DE MOVIMENTAÇÃO DE CAIXA\t{Esc}\n"
     "^tactivoui::TfrmOrcamento \\|\t{F10}\n"
     "^tactivoui::TfrmListaNotas \\| SALES\t{Esc}\n"
     "^tactivoui::TfrmOrcamento \\|\t{F11}\n"
     "^QMessageBox \\|.*MANDATORY TO ADD GRID ITEMS\t{Enter}\n"
     "^tactivoui::TfrmOrcamento \\|\t{F12}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^tactivoui::TfrmResumoCaixa \\| SALES SUMMARY\t{Esc}\n"
     "^tactivoui::TfrmOrcamento \\|\t1{Enter}1{Enter}\n"
     "^tactivoui::TfrmOrcamento \\|.* / 15,00 / Client\t{F2}\n"
     "^tactivoui::TfrmDesconto2016 \\| DISCOUNT\t{Alt+C}1{Enter}{Alt+O}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^tactivoui::TfrmOrcamento \\|.* / 14,00 / Client\t{Enter}\n"
     "^tactivoui::TfrmPagamento \\| PAYMENT\t20{Alt+O}\n"
     "^tactivoui::TfrmOrcamento \\|.* / 14,00 / Client\t{Enter}\n"
     "^TAguarde \\|.*You must select a customer\t{Enter}\n"
     "^tactivoui::TfrmOrcamento \\|.* / 14,00 / Client\t{F6}\n"
     "^TfrmIDCliente \\|\t{Enter}{Enter}{Enter}{Enter}{Enter}{Ins}\n"
     "^TfrmClienteVAREJO \\|\tJOSE DA SILVA{Enter}{Enter}11144477735{Enter}654321{Enter}{Enter}{Enter}{Enter}RUA DO PARA{Enter}200{Enter}CENTRO{Enter}{Enter}{Enter}{Enter}SÃO PAULO{Enter}{Enter}{Alt+C}\n"
     "^QMessageBox \\|.*O CAMPO CEP É OBRIGATÓRIO\t{Enter}\n"
     "^TfrmClienteVAREJO \\|\t{Home}01001000{Enter}\n"
     "^QMessageBox \\|.*O serviço de CEP não respondeu sobre o CEP 01001-000 \\(Não foi possível conectar ao servidor \\(servidor fora do ar ou conexão recusada\\)\\)\t{Enter}\n"
     "^TfrmClienteVAREJO \\|\t{Alt+C}\n"
     "^TfrmClienteVAREJO \\|.*CADASTRO: \\d\t{Esc}\n"
     "^tactivoui::TfrmOrcamento \\|(?=.*JOSE DA SILVA).* / 14,00 /\t{Enter}\n"
     "^TfrmPedeIDPrevenda \\| Pré-Venda \\|\t1002{Enter}\n"
     "^tactivoui::TfrmOrcamento \\|(?=.*JOSE DA SILVA)(?=.* / 1002 /).* / 14,00 /\t{Enter}\n"
     "^QMessageBox \\| WJX - Quorvel \\|.*Are you sure you want to do this SALE \\?\t{Alt+S}\n"
     "^QMessageBox \\| Aviso \\|.*OBRIGADO PELA PREFERÊNCIA TROCO 6,00\t{Enter}\n"
     "^TfrmAvaliacaoVendedor \\|.*AVALIAÇÃO DO ATENDIMENTO\t10{Enter}\n"
     "^QMessageBox \\| Quorvel Marlune \\|.*Issue Document SALE \\[\\d{6}\\] \\?\t{Alt+S}\n"
     "^reportui::ReportPreview \\| VENDA: \\d{6} \\|\t{Alt+L}{Ctrl+End}{Tab}{Esc}\n"
     "^TAguarde \\|.*BRIVANT:$\t{Enter}\n"
     "^tactivoui::TfrmOrcamento \\|\t{Esc}\n"
     "^QMessageBox \\|.*Are you sure delete this Budget\t{Esc}\n"
     "^tactivoui::TfrmOrcamento \\|\t{End}\n"
     "^QMessageBox \\|.*Close this program\t{Esc}\n"
     "^tactivoui::TfrmOrcamento \\|\t{F9}\n"
     "^TFrmFuncoes \\|\t{Alt+E}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^tactivoui::TfrmDlgMovCaixaLoja \\|.*SHUTDOWN\t1{Enter}100,00{Enter}{Enter}\n"
     "^QMessageBox \\|.*successfully shutdown\t{Enter}\n"
     "^TFrmFuncoes \\|\t{Exit}\n"},
    // the attendance's F1 given to DEVOLVER ITEM (the Funções window, its
    // first box, the third item from the end) and F3 to MUDAR OPERAÇÃO (the
    // last item), the customer's identification
    // not required (the Atendimento page's Geral tab, its second box), on
    // the ECF page Obrigar Itens de Saída na Troca and Pedir Motivo para
    // Troca ticked (its 22nd and 23rd boxes), and Itens Acumulativo
    // unticked (the Itens da venda tab, its second box), so a product sold
    // after its return makes a line of its own; kept
    {"config", true,
     "^configui::TfrmMenu \\|\t{Alt+F}\n"
     "^configui::TfrmFuncao \\| Funções\t{End}{Up}{Up}{Tab}{Tab}{End}{Alt+C}\n"
     "^configui::TfrmMenu \\|\t{Alt+D}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Right}{Tab}{Tab}{Tab}{Space}{Alt+C}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Right}{Right}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros .*/ ECF / PORTA DE COMUNICAÇÃO /\t{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Space}{Tab}{Space}{Alt+C}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Right}{Tab}{Right}{Tab}{Tab}{Space}{Alt+C}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Exit}\n"},
    // the attendance on it: the salesperson's code and the sale confirmed
    // with nothing sold, the walk-in customer's name asked (PedeNomeCliente,
    // SetUp) and shown, then the notice of no items; a sale to her past the
    // payment, the pre-sale card, the change and the evaluation, its
    // document on a sheet now, and the table notice (GERARIDBRIVANT, SetUp;
    // a new shop has no tables, so it names none); then an exchange: the
    // product returned by F1, the confirmation refused without an item
    // going out, the product sold against it, the name and a card again,
    // the exchange's right, its reason (checked below), the evaluation, its
    // printing asked and its exchange document previewed, the table notice;
    // then a quote: the operation changed by F3 (MUDAR OPERAÇÃO, given that
    // key with F1's), the product, the name and a card, its question, the
    // evaluation, its printing asked and its sheet, the table notice; the
    // shift closed, and a confirmation without it refused
    {"clivora", true,
     "^TfrmDlgMovCaixaLoja \\|.*ABERTURA DE CAIXA\t1{Enter}100,00{Enter}{Enter}\n"
     "^TfrmDataAbertura \\|\t@TODAY@{Enter}{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.*Operador: 00001-ANA\t1{Enter}{Enter}\n"
     "^TfrmPedeNomeCliente \\|.*INFORME O NOME DO CLIENTE\tJOANA PRADO{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.*JOANA PRADO\t{Enter}\n"
     "^TAguarde \\|.*Favor Informe o Código do Produto!!!\t{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.*JOANA PRADO\t1{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.* Total: / 15,00 /\t{Enter}\n"
     "^TfrmPagamento \\|.*FORMA DE PAGAMENTO DO CUPOM\t1{Enter}20,00{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.* Total: / 15,00 /\t{Enter}\n"
     "^TfrmPedeIDPrevenda \\| Pré-Venda \\|\t1003{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|(?=.* / 1003 /).*JOANA PRADO.* Total: / 15,00 /\t{Enter}\n"
     "^QMessageBox \\| Quorvel Marlune \\|.*Tem Certeza de Efetuar Esta VENDA DE MERCADORIA \\?\t{Alt+S}\n"
     "^QMessageBox \\| Aviso \\|.*OBRIGADO PELA PREFERÊNCIA TROCO 5,00\t{Enter}\n"
     "^TfrmAvaliacaoVendedor \\|.*AVALIAÇÃO DO ATENDIMENTO\t8{Enter}\n"
     "^QMessageBox \\| Quorvel Marlune \\|.*Emitir Documento de VENDA DE MERCADORIA \\[\\d{6}\\] \\?\t{Alt+S}\n"
     "^reportui::ReportPreview \\| VENDA: \\d{6} \\|\t{Esc}\n"
     "^TAguarde \\|.*BRIVANT:$\t{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|\t1{Enter}{F1}\n"
     "^TfrmInformarItemDevolvido \\|.*INFORME O ITEM A SER DEVOLVIDO\t1{Enter}{Esc}\n"
     "^attendanceui::TfrmOrcamento \\|\t{Enter}\n"
     "^QMessageBox \\|.*VOCÊ PRECISA ADICIONAR ITENS DE SAÍDA PARA REALIZAR TROCA\t{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|\t1{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|\t{Enter}\n"
     "^TfrmPedeNomeCliente \\|.*INFORME O NOME DO CLIENTE\tJOANA PRADO{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.*JOANA PRADO\t{Enter}\n"
     "^TfrmPedeIDPrevenda \\| Pré-Venda \\|\t1004{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|(?=.* / 1004 /).*JOANA PRADO\t{Enter}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmMotivoTroca \\|.*MOTIVO DA TROCA\tPRODUTO COM DEFEITO{F2}\n"
     "^TfrmAvaliacaoVendedor \\|.*AVALIAÇÃO DO ATENDIMENTO\t7{Enter}\n"
     "^QMessageBox \\| Quorvel Marlune \\|.*Emitir Documento de Troca +\\[\\d{6}\\] \\?\t{Alt+S}\n"
     "^reportui::ReportPreview \\| TROCA DE PRODUTOS \\|\t{Esc}\n"
     "^TAguarde \\|.*BRIVANT:$\t{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|\t1{Enter}{F3}1{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.* OPERAÇÃO / ORC\\. /\t{Enter}\n"
     "^TfrmPedeNomeCliente \\|.*INFORME O NOME DO CLIENTE\tJOANA PRADO{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.*JOANA PRADO\t{Enter}\n"
     "^TfrmPedeIDPrevenda \\| Pré-Venda \\|\t1005{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|(?=.* / 1005 /).*JOANA PRADO\t{Enter}\n"
     "^QMessageBox \\| Quorvel Marlune \\|.*Tem Certeza de Efetuar Este Orcamento\\?\t{Alt+S}\n"
     "^TfrmAvaliacaoVendedor \\|.*AVALIAÇÃO DO ATENDIMENTO\t6{Enter}\n"
     "^QMessageBox \\| Quorvel Marlune \\|.*Emitir Documento de .*\\[\\d{6}\\] \\?\t{Alt+S}\n"
     "^reportui::ReportPreview \\|\t{Esc}\n"
     "^TAguarde \\|.*BRIVANT:$\t{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|\t{F9}\n"
     "^TFrmFuncoes \\|\t{Alt+E}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmDlgMovCaixaLoja \\|.*ENCERRAMENTO DE CAIXA / ANA\t100,00{Enter}{Enter}\n"
     "^QMessageBox \\|.*O caixa foi encerrado com sucesso\t{Enter}\n"
     "^TFrmFuncoes \\|\t{Esc}\n"
     "^attendanceui::TfrmOrcamento \\|\t1{Enter}{Enter}\n"
     "^QMessageBox \\|.*FALTA REALIZAR ABERTURA DE OPERADOR\t{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|\t{Exit}\n"},
    // the touch attendance on it: the salesperson's code and the sale
    // confirmed with nothing sold, the walk-in customer's name asked and
    // shown, then its notice of no items; the shift closed
    {"tactivo", true,
     "^tactivoui::TfrmDlgMovCaixaLoja \\|.*ACCESS\t1{Enter}100,00{Enter}{Enter}\n"
     "^TfrmDataAbertura \\|\t@TODAY@{Enter}{Enter}\n"
     "^tactivoui::TfrmOrcamento \\|.*00001-ANA\t1{Enter}{Enter}\n"
     "^TfrmPedeNomeCliente \\|.*INFORME O NOME DO CLIENTE\tPEDRO ALVES{Enter}\n"
     "^tactivoui::TfrmOrcamento \\|.*PEDRO ALVES\t{Enter}\n"
     "^TAguarde \\|.*Please Enter Product Code!!!\t{Enter}\n"
     "^tactivoui::TfrmOrcamento \\|.*PEDRO ALVES\t{F9}\n"
     "^TFrmFuncoes \\|\t{Alt+E}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^tactivoui::TfrmDlgMovCaixaLoja \\|.*SHUTDOWN\t1{Enter}100,00{Enter}{Enter}\n"
     "^QMessageBox \\|.*successfully shutdown\t{Enter}\n"
     "^TFrmFuncoes \\|\t{Exit}\n"},
    // the settings the attendances' walk changed put back for the tills: the
    // evaluation unticked, the computer's parameters opened again from the
    // list, the print type back to its first item, ARQUIVO TXT, the
    // customer's identification required again, the exchange's items going
    // out and its reason no longer asked, the items accumulated again; the
    // attendance's F1 back to AJUDA and F3 to SALTA P/ GRID ITENS
    {"config", true,
     "^configui::TfrmMenu \\|\t{Alt+F}\n"
     "^configui::TfrmFuncao \\| Funções\t{Home}{Down}{Tab}{Tab}{Home}{Down}{Down}{Down}{Alt+C}\n"
     "^configui::TfrmMenu \\|\t{Alt+D}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}"
     "{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Space}{Alt+C}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Home}{Alt+C}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Right}{Tab}{Tab}{Tab}{Space}{Alt+C}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Right}{Right}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros .*/ ECF / PORTA DE COMUNICAÇÃO /\t{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Space}{Tab}{Space}{Alt+C}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Right}{Tab}{Right}{Tab}{Tab}{Space}{Alt+C}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Exit}\n"},
    // the NFC-e till: its notices on a new shop, the cash opening, then its
    // console: a new NFC-e refused an order box left empty, the
    // filter panel, the service's status a shop without a certificate does
    // not reach, the numbers' voiding, and the settings, whose leaving
    // refuses an issuer without its required fields, typed then from the
    // box refused and saved
    {"cupomar", true,
     "^QMessageBox \\|.*EMITENTE NÃO CADASTRADA!\t{Enter}\n"
     "^QMessageBox \\|.*CERTIFICADO DIGITAL NÃO CONFIGURADO\t{Enter}\n"
     "^TfrmDlgMovCaixaLoja \\|.*ABERTURA DE CAIXA\t1{Enter}100,00{Enter}{Enter}\n"
     "^TfrmDataAbertura \\|\t@TODAY@{Enter}{Enter}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|\t{Alt+N}\n"
     "^nfceui::TfrmNFCe \\|\t{Enter}{Enter}\n"
     "^QMessageBox \\| 4. Erro BD \\|.*não é um número válido\t{Enter}\n"
     "^nfceui::TfrmNFCe \\|\t{Esc}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|\t{Alt+F}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|.*EMITENTE / \\*INICIAL\t{Alt+L}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\| NFC-e 2019 / ON-LINE / Data\t{Alt+S}\n"
     "^QMessageBox \\|.*CONEXÃO FALHOU\t{Enter}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|\t{Alt+U}\n"
     "^QDialog \\| Inutilizar \\|\t{Esc}\n"
     // the service out of reach: the console in contingency, its label says so
     "^nfceui::TfrmListaNFCe \\| Cupomar \\| NFC-e 2019 / OFF-LINE / Data\t{Alt+G}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|.*CÓDIGO / \\*RAZÃO\t{Alt+A}\n"
     "^QMessageBox \\|.*CAMPOS OBRIGATÓRIOS ESTÃO EM BRANCO\t{Enter}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|.*CÓDIGO / \\*RAZÃO\tMERCADINHO BOA VISTA LTDA{Enter}BOA VISTA{Enter}44555666000181{Enter}"
     "110042490114{Enter}{Enter}{Enter}4712100{Enter}1{Enter}RUA DAS FLORES{Enter}7{Enter}{Enter}CENTRO{Enter}{Enter}{Enter}SP{Enter}"
     "SÃO PAULO{Enter}{Alt+V}\n"
     "^QMessageBox \\|.*EMITENTE NÃO CADASTRADA!\t{Enter}\n"
     "^QMessageBox \\|.*CERTIFICADO DIGITAL NÃO CONFIGURADO\t{Enter}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\| NFC-e 2019 / OFF-LINE / Data\t{Exit}\n"},
    // the attendance as a price lookup beside the NFC-e till, whose shift
    // stays open: in the settings the Atendimento page's Geral tab, the
    // customer's identification unticked (its second box) and the Modo (its
    // seventh) set to its last item, CONSULTA; kept
    {"config", true,
     "^configui::TfrmMenu \\|\t{Alt+D}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Right}{Tab}{Tab}{Tab}{Space}{Tab}{Tab}{Tab}{Tab}{Tab}{End}{Alt+C}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Exit}\n"},
    // the attendance on it: no shift of its own, the till's one shown; the
    // salesperson's code and the product, the walk-in customer's name and
    // the pre-sale card asked, then the consultation mode's notice; the sale
    // left
    {"clivora", true,
     "^attendanceui::TfrmOrcamento \\|.*Operador: 00001-ANA\t1{Enter}1{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.* Total: / 15,00 /\t{Enter}\n"
     "^TfrmPedeNomeCliente \\|.*INFORME O NOME DO CLIENTE\tLUCAS MOTA{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.*LUCAS MOTA.* Total: / 15,00 /\t{Enter}\n"
     "^TfrmPedeIDPrevenda \\| Pré-Venda \\|\t1007{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|(?=.* / 1007 /).*LUCAS MOTA.* Total: / 15,00 /\t{Enter}\n"
     "^TAguarde \\|.*Modo CONSULTA serve apenas para Listar Preços!!!\t{Enter}\n"
     "^attendanceui::TfrmOrcamento \\|.* Total: / 15,00 /\t{Esc}\n"
     "^QMessageBox \\|.*Tem certeza de Apagar este Orçamento\t{Alt+S}\n"
     "^attendanceui::TfrmOrcamento \\|\t{Exit}\n"},
    // the mode back to CHECKOUT, its first item, and the identification
    // required again, for the till
    {"config", true,
     "^configui::TfrmMenu \\|\t{Alt+D}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Right}{Tab}{Tab}{Tab}{Space}{Tab}{Tab}{Tab}{Tab}{Tab}{Home}{Alt+C}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Exit}\n"},
    // the purchase XML, once the back office has registered the company
    // its supplier's note is addressed to: the file asked, saving with no
    // note, then the note (@DATA@, the test's notes) past its checks'
    // question, and on its items the margin (a value refused first), the
    // unit and the brand for every new item, the product search of the
    // first item's code and the lookups of its department, brand and
    // section
    {"xmporta", false,
     "^QWidget \\| XMPORTA \\|\t{Alt+B}\n"
     "^QFileDialog \\| Buscar Nota\t{Esc}\n"
     "^QWidget \\| XMPORTA \\|\t{Alt+S}\n"
     "^QMessageBox \\|.*Nenhuma nota fiscal selecionada!\t{Enter}\n"
     "^QWidget \\| XMPORTA \\|\t{Alt+B}\n"
     "^QFileDialog \\| Buscar Nota\t@DATA@/nfe-compra.xml{Enter}\n"
     "^QMessageBox \\|.*NÃO PASSOU NA VERIFICAÇÃO\t{Alt+S}\n"
     "^QWidget \\| XMPORTA \\|\t{F7}\n"
     "^QInputDialog \\| Margem\tabc{Enter}\n"
     "^QMessageBox \\|.*'abc' não é um valor válido\t{Enter}\n"
     "^QInputDialog \\| Margem\t{Esc}\n"
     "^QWidget \\| XMPORTA \\|\t{F8}\n"
     "^QInputDialog \\| Unidade\t{Esc}\n"
     "^QWidget \\| XMPORTA \\|\t{F9}\n"
     "^QInputDialog \\| Marca\t{Esc}\n"
     "^QWidget \\| XMPORTA \\|\t{Enter}\n"
     "^QDialog \\| Pesquisa Produto \\|\t{Esc}\n"
     "^QWidget \\| XMPORTA \\|\t{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Enter}\n"
     "^QDialog \\| frmPesquisaSegmento \\|\t{Esc}\n"
     "^QWidget \\| XMPORTA \\|\t{Right}{Enter}\n"
     "^QDialog \\| Pesquisa Marcas \\|\t{Esc}\n"
     "^QWidget \\| XMPORTA \\|\t{Right}{Enter}\n"
     "^QDialog \\| Pesquisa Grupos \\|\t{Esc}\n"
     "^QWidget \\| XMPORTA \\|\t{Exit}\n"},
    // the backup: its notices, then its settings
    {"guardix", false,
     "^QMessageBox \\|.*Não encontrou : backup.txt\t{Enter}\n"
     "^QMessageBox \\|.*Cadastro de informação não estão completos\t{Enter}\n"
     "^guardixui::TfrmConfigbackup \\| Configurações \\|\t{Exit}\n"},
    // the price lookups: a code not registered
    {"precolux", false,
     "^precoluxui::TfrmPesquisa \\|\t999{Enter}\n"
     "^precoluxui::TfrmPesquisa \\|.*F7 - FILIAIS\t{Exit}\n"},
    {"raruv", false,
     "^TfrmRaruv \\|\t999{Enter}\n"
     "^TfrmRaruv \\|.*PRODUTO NÃO CADASTRADO\t{Exit}\n"},
    // the replenishment: each of its panels
    {"repolvo", false,
     "^QWidget \\| REPOLVO \\|\t{Alt+D}\n"
     "^QWidget \\| REPOLVO \\|.*Acrescentar mercadoria\t{Alt+R}\n"
     "^QWidget \\| REPOLVO \\|.*Escolha a Loja\t{Alt+C}\n"
     "^QWidget \\| REPOLVO \\|.*DISTRIBUIÇÃO / Data Inicial / Data Final / ●\t{Alt+E}\n"
     "^QWidget \\| REPOLVO \\|.*ESTOQUE\t{Exit}\n"},
    // the legacy import: the file asked
    {"dbfolk", false,
     "^dbfolkui::TfrmConversao \\|\t{Alt+E}\n"
     "^QFileDialog \\| Abrir \\|\t{Esc}\n"
     "^dbfolkui::TfrmConversao \\|\t{Exit}\n"},
    // the shop's fiscal printer chosen in the settings, as on its first day:
    // the computer's parameters from the list, the ECF page (Tab to the
    // pages, Right to it, Tab to its printer box) and the first printer of
    // the list, the drawer's opening ticked (Abrir a gaveta, seven Tabs
    // on), kept; the suite's printers are simulated, their state in the
    // till's own folder under the data folder
    {"config", true,
     "^configui::TfrmMenu \\|\t{Alt+D}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Right}{Right}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros .*/ ECF / PORTA DE COMUNICAÇÃO /\t{Tab}{Tab}{Home}{Down}"
     "{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}{Space}{Alt+C}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Exit}\n"},
    // the till on that printer: the shift the NFC-e till left open, its
    // date confirmed, then a coupon sold
    // (its first item opens it on the printer) and paid, closed on the
    // printer; a second coupon cancelled on the printer from the fiscal
    // menu; the X reading, the fiscal memory read by dates, the printer's
    // status, the cash entry and the withdrawal, the Sintegra's pending
    // sales, the drawer opened, the PAF-ECF report (its lines checked
    // below), the product table's question declined, the MF-e
    // cancellation and the POS, acquirer and request key registers, the
    // TEF administration (no TEF manager answers on a new shop), the
    // program's end not confirmed, the shift closed with the drawer's
    // float, sale, entry less withdrawal, a new shift opened by the day's
    // opening and closed, and the day ended by the Z with its date
    // confirmed (the last program of the walk: nothing sells after it)
    {"pontalvo", true,
     "^TfrmDataAbertura \\|\t@TODAY@{Enter}{Enter}\n"
     "^TfrmOrcamento \\|.*00001-ANA.*CAIXA DISPONÍVEL\t1{Enter}\n"
     "^TfrmOrcamento \\|.*CUPOM FISCAL ABERTO.* TOTAL DO CUPOM / 15,00 /\t{F7}\n"
     "^TfrmPagamento \\| FORMA DE PAGAMENTO DO CUPOM\t1{Enter}20,00{Enter}\n"
     "^QMessageBox \\| Aviso \\|.*TROCO R\\$ 5,00\t{Enter}\n"
     "^TfrmOrcamento \\|.*CAIXA DISPONÍVEL\t1{Enter}\n"
     "^TfrmOrcamento \\|.*CUPOM FISCAL ABERTO.* TOTAL DO CUPOM / 15,00 /\t{F9}\n"
     "^TFrmFuncoes \\|\t{Alt+O}\n"
     "^QMessageBox \\|.*Deseja realmente Cancelar Cupom\t{Alt+S}\n"
     "^TFrmFuncoes \\|\t{Alt+X}\n"
     "^QMessageBox \\|.*Deseja realmente Leitura X\t{Alt+S}\n"
     "^TFrmFuncoes \\|\t{Alt+M}\n"
     "^QMessageBox \\|.*Deseja Realmente Realizar esta Operação\t{Alt+S}\n"
     "^TfrmLeituraMemoria \\|.*MEMÓRIA FISCAL\t{Tab}{Tab}@TODAY@{Enter}@TODAY@{Enter}{Enter}\n"
     "^TFrmFuncoes \\|\t{Alt+U}\n"
     "^QMessageBox \\|.*Deseja realmente Visualizar Status\t{Alt+S}\n"
     "^QMessageBox \\|.*ECF disponível para USO\t{Enter}\n"
     "^TFrmFuncoes \\|\t{Alt+S}\n"
     "^TfrmFundoTroco \\|.*FUNDO DE TROCO\t20,00{Enter}\n"
     "^TFrmFuncoes \\|\t{Alt+N}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmFundoTroco \\|.*SANGRIA\t10,00{Enter}\n"
     "^TFrmFuncoes \\|\t{Alt+R}\n"
     "^TfrmListaPrevenda \\|\t{Esc}\n"
     "^TFrmFuncoes \\|\t{Alt+G}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TFrmFuncoes \\|\t{Alt+P}\n"
     "^QMessageBox \\|.*Deseja realmente emitir Gerencial PAF-ECF\t{Alt+S}\n"
     "^TFrmFuncoes \\|\t{Alt+2}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^QMessageBox \\|.*Deseja Gerar Tabela de Produtos\t{Esc}\n"
     "^TFrmFuncoes \\|\t{Alt+L}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmCancelarCFe \\|\t{Esc}\n"
     "^TFrmFuncoes \\|\t{Alt+T}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^QDialog \\| Cadastrar POS\t{Esc}\n"
     "^TFrmFuncoes \\|\t{Alt+Q}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^QDialog \\| Adquirente\t{Esc}\n"
     "^TFrmFuncoes \\|\t{Alt+H}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^QDialog \\| Cadastro Chave Requisição\t{Esc}\n"
     "^TFrmFuncoes \\|\t{Alt+I}\n"
     "^QMessageBox \\|.*Gerenciador Padrão não está ativo\t{Enter}\n"
     "^TFrmFuncoes \\|\t{Alt+F}\n"
     "^QMessageBox \\|.*Você Deseja Fechar este APLICATIVO\t{Esc}\n"
     "^TFrmFuncoes \\|\t{Alt+E}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmDlgMovCaixaLoja \\|.*ENCERRAMENTO DE CAIXA / ANA\t125,00{Enter}{Enter}\n"
     "^QMessageBox \\|.*O caixa foi encerrado com sucesso\t{Enter}\n"
     "^TFrmFuncoes \\|\t{Alt+A}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmDlgMovCaixaLoja \\|.*ABERTURA DE CAIXA\t1{Enter}100,00{Enter}{Enter}\n"
     "^TFrmFuncoes \\|\t{Alt+E}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmDlgMovCaixaLoja \\|.*ENCERRAMENTO DE CAIXA / ANA\t100,00{Enter}{Enter}\n"
     "^QMessageBox \\|.*O caixa foi encerrado com sucesso\t{Enter}\n"
     "^TFrmFuncoes \\|\t{Alt+Z}\n"
     "^TfrmLogin \\| Permissão de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^QMessageBox \\|.*Deseja Realmente Encerrar o Dia\t{Alt+S}\n"
     "^TFrmDatLeitZ \\|.*Informe a data\t{Enter}\n"
     "^TFrmFuncoes \\|\t{Exit}\n"},
};

// The shop's first notes, once the NFC-e console has had its first day
// without a certificate: the README's SEFAZ stand-in started and the lines
// it prints added to config.ini (see startStandIn), the computer's printer
// a queue that keeps what it is sent.
const Walk kFirstNotes[] = {
    // the workstation's NFC-e issuer chosen in the settings: the computer's
    // parameters from the list, the NFCe page (Tab to the pages, Right to
    // it, Tab to its issuer box) and the first company of the list
    {"config", true,
     "^configui::TfrmMenu \\|\t{Alt+D}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Enter}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros\t{Tab}{Right}{Right}{Right}{Right}\n"
     "^configui::TfrmParametroSistema \\| Cadastro de Parametros .*/ Emitente NFCe: /\t{Tab}{Tab}{Tab}{Home}{Down}{Alt+C}\n"
     "^configui::TfrmMenu \\|.*DISPOSITIVOS\t{Exit}\n"},
    // the NFC-e console on that issuer: its settings, where the issuer's
    // regime (CRT 3, as its products' CST say) and CEP are typed on its
    // page, and on the settings' certificate page the certificate's
    // password and the CSC (the file's path is the one config.ini names),
    // and by Ctrl+Tab the e-mail page: the shop's mail server, its port, user
    // and password, the subject (the server's authority is the one
    // config.ini names, see startMailServer);
    // the service's status; a new NFC-e of the till's sale, signed, sent
    // and authorised (the day's total in the status bar) and printed (the
    // notice of a DANFCe the queue did not take would stop the walk); the
    // validated notes sent again (none left) and the note consulted; the
    // DANFCe's print preview; the note mailed to the address typed in the
    // e-mail panel (a failure's notice would stop the walk); the note
    // cancelled with its reason; and a number voided
    {"cupomar", true,
     "^QMessageBox \\|.*CERTIFICADO DIGITAL NÃO CONFIGURADO\t{Enter}\n"
     "^TfrmDataAbertura \\|\t@TODAY@{Enter}{Enter}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|\t{Alt+G}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|.*CÓDIGO / \\*RAZÃO\t{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}3"
     "{Enter}{Enter}{Enter}{Enter}{Enter}01001000{Ctrl+Tab}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|.*Caminho / Senha\t{Tab}{Tab}{Tab}@CERTIFICATE@{Tab}{Tab}{Tab}000001{Tab}"
     "CSC-DE-TESTE-0123456789{Ctrl+Tab}{Ctrl+Tab}{Ctrl+Tab}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|.*Servidor SMTP / Porta / Usuário / Senha\t@SMTPHOST@{Tab}@SMTPPORT@{Tab}@SMTPUSER@{Tab}"
     "@SMTPPASSWORD@{Tab}SUA NFC-E{Alt+V}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|.*Certificado: [0-9A-F]+ Validade\t{Alt+S}\n"
     "^QMessageBox \\|.*ESTADO DO SERVIÇO Ambiente: 2 - HOMOLOGAÇÃO .*STATUS: 107\t{Enter}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|\t{Alt+N}\n"
     "^nfceui::TfrmNFCe \\|\t{Enter}1{Enter}\n"
     "^nfceui::TfrmNFCe \\|.*DOCUMENTO ENCONTRADO.* Total / 29,00\t{Alt+G}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|.* NFCe\\(s\\): 1 / R\\$ 29,00 /\t{Alt+E}\n"
     "^QMessageBox \\| Enviar NFCe \\|.*Deseja enviar todas as notas validadas\t{Alt+S}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|.* NFCe\\(s\\): 1 / R\\$ 29,00 /\t{Alt+O}\n"
     "^QMessageBox \\| Consultar \\|.*Deseja consultar todas as notas validadas\t{Alt+N}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|.* NFCe\\(s\\): 1 / R\\$ 29,00 /\t{Alt+I}\n"
     "^reportui::ReportPreview \\| Nota Fiscal Eletrônica \\|\t{Esc}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|\t{Alt+M}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|.*EMAIL DO DESTINATÁRIO\tcliente@exemplo.com.br{Alt+V}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|\t{Alt+C}\n"
     "^QInputDialog \\| WebServices Eventos: Cancelamento \\|\tVENDA DESFEITA A PEDIDO DO CLIENTE{Enter}\n"
     "^QMessageBox \\|.*CANCELAMENTO REGISTRADO .*STATUS: 135\t{Enter}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|\t{Alt+U}\n"
     "^QDialog \\| Inutilizar \\|\t{Tab}{Tab}{Tab}2{Tab}2{Tab}NUMERO SALTADO NA SEQUENCIA{Tab}{Tab}{Enter}\n"
     "^QDialog \\| Inutilizar \\|\t{Esc}\n"
     "^nfceui::TfrmListaNFCe \\| Cupomar \\|\t{Exit}\n"},
    // the NF-e issuer's company as its notes need it (Estoque, Cadastros,
    // Estabelecimentos): Editar, Enter through the record, typing its state
    // registration and its CEP (this register looks no CEP up), to its
    // FISCAL page; the regime (REGIME NORMAL, CRT 3, as the product's CST
    // 00), the responsible, and by Tab the accountant's "...": its register,
    // a new accountant typed and saved, and picked in the company's box;
    // Ctrl+Tab to the certificate's tab, the homologation environment, the
    // A1 file's path and password, Salvar; the record confirmed
    {"marlune", true,
     "^TfrmMenu \\|\t{Alt+E}CE\n"
     "^TfrmEmpresa \\|\t{Alt+D}{Enter}{Enter}{Enter}{Enter}110042490114{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}01001000{Enter}"
     "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}\n"
     "^TfrmEmpresa \\|.*/ \\*REGIME /\tR{Tab}JOSE CARLOS PEREIRA{Tab}{Tab}{Enter}\n"
     "^TfrmContabilista \\|\t{Alt+N}MARCOS CONTABILIDADE{Enter}SP123456{Enter}11144477735{Enter}11222333000181{Enter}"
     "RUA DO CONTADOR{Enter}50{Enter}{Enter}CENTRO{Enter}01001000{Enter}{Enter}{Enter}CONTADOR@EXEMPLO.COM.BR{Enter}SP{Enter}SÃO PAULO{Enter}{Alt+S}\n"
     "^TfrmContabilista \\|\t{Alt+F}\n"
     "^TfrmEmpresa \\|\tM{Ctrl+Tab}\n"
     "^TfrmEmpresa \\|.*/ ARQUIVO / SENHA /\t{Right}{Tab}{Tab}{Tab}{Tab}@CERTIFICATEFILE@{Tab}@CERTIFICATE@{Tab}{Enter}\n"
     "^TfrmEmpresa \\|.*/ ARQUIVO / SENHA /\t{Alt+C}\n"
     "^TfrmEmpresa \\|\t{Alt+F}\n"
     "^TfrmMenu \\|\t{Exit}\n"},
    // the NF-e issuer on it: no certificate notice, the service's status
    // answered by the stand-in; a new note's entry form: Enter through the
    // header to the order, the till's sale found by it, Enter through the
    // identification to the nature (5102, typed), past RD.BS.% and the
    // items to the recipient's code box on its page, F4 to its pick-list,
    // the customer the attendance registered chosen there and loaded by
    // Enter; back to the items and Tab to Totalizar; Gerar NFe passes the
    // form's checks and the note is generated; sent, the stand-in
    // authorises it and its DANFE's preview opens; its settings, with the
    // supervisor's right: Ctrl+Tab to the settings' pages and through them
    // to the e-mail page, where the shop's mail server, its port, user and
    // password and the subject are typed, and Salvar, which refuses the
    // company's CNAE the register left empty with the focus in it, where it
    // is typed and saved; mailed to the address typed (through the mail
    // server typed in its settings); its correction letter, with the
    // supervisor's right, its sequence and text, past the sending notice to
    // SEFAZ's registration; its cancellation with its reason; and the next
    // number voided in the voiding panel, left by Esc
    {"notarex", true,
     "^TfrmListaNFe \\|.*Certificado: [0-9A-F]+ Validade\t{Alt+S}\n"
     "^QMessageBox \\|.*ESTADO DO SERVIÇO Ambiente: 2 - HOMOLOGAÇÃO .*STATUS: 107\t{Enter}\n"
     "^TfrmListaNFe \\|\t{Alt+C}\n"
     "^TfrmNFe \\| Emissao de NF-e \\|\t{Enter}{Enter}{Enter}{Enter}1{Enter}\n"
     "^TfrmNFe \\|.*DOCUMENTO ENCONTRADO\t{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}5{Enter}{Enter}{Enter}{F4}\n"
     "^(nfeui::)?TfrmListaCadastro \\|\t{Enter}MARIA{Enter}{Tab}{Enter}\n"
     "^TfrmNFe \\|\t{Enter}{Ctrl+Shift+Tab}{Tab}{Enter}{Alt+G}\n"
     "^QMessageBox \\|.*Arquivo gerado em: .*/NFE/AUT/.*-nfe\\.xml\t{Enter}\n"
     "^TfrmListaNFe \\|\t{Alt+E}\n"
     "^reportui::ReportPreview \\| DANFE - Nota fiscal nº 000\\.000\\.001 \\|\t{Esc}\n"
     "^TfrmListaNFe \\|\t{Alt+O}\n"
     "^nfceui::TfrmLoginNFCe \\| Login de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^TfrmListaNFe \\|.*\\*RAZÃO\t{Ctrl+Tab}{Tab}{Ctrl+Tab}{Ctrl+Tab}{Tab}{Tab}{Tab}{Ctrl+Tab}\n"
     "^TfrmListaNFe \\|.*Servidor SMTP\t@SMTPHOST@{Tab}@SMTPPORT@{Tab}@SMTPUSER@{Tab}@SMTPPASSWORD@{Tab}SUA NF-E{Alt+S}\n"
     "^QMessageBox \\|.*ALGUNS CAMPOS OBRIGATÓRIOS ESTÃO EM BRANCO\t{Enter}\n"
     "^TfrmListaNFe \\|.*\\*CNAE\t4711302{Alt+S}\n"
     "^TfrmListaNFe \\|\t{Alt+M}\n"
     "^QInputDialog \\| EMAIL DO DESTINATÁRIO \\|\tmaria@exemplo.com.br{Enter}\n"
     "^TfrmListaNFe \\|\t{Alt+R}\n"
     "^nfceui::TfrmLoginNFCe \\| Login de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^QInputDialog \\| WebServices Eventos: Carta de Correção \\|.*Sequencial\t{Enter}\n"
     "^QInputDialog \\| WebServices Eventos: Carta de Correção \\|.*Correção a ser considerada\tO BAIRRO DO DESTINATARIO E CENTRO{Enter}\n"
     "^QMessageBox \\|.*Enviando carta de correção\t{Enter}\n"
     "^QMessageBox \\|.*Carta de Correção na Sefaz\t{Enter}\n"
     "^TfrmListaNFe \\|\t{Alt+A}\n"
     "^nfceui::TfrmLoginNFCe \\| Login de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^QInputDialog \\| WebServices Eventos: Cancelamento \\|\tNOTA EMITIDA EM DUPLICIDADE{Enter}\n"
     "^QMessageBox \\|.*CANCELAMENTO REGISTRADO .*STATUS: 135\t{Enter}\n"
     "^TfrmListaNFe \\|\t{Alt+T}\n"
     "^nfceui::TfrmLoginNFCe \\| Login de Acesso\t@USER@{Enter}@PASSWORD@{Enter}\n"
     "^QDialog \\| Inutilizar Numeração \\|\t{Tab}{Tab}NUMERO SALTADO NA SEQUENCIA{Tab}{Tab}2{Tab}2{Tab}{Tab}{Enter}\n"
     "^QDialog \\| Inutilizar Numeração \\|\t{Esc}\n"
     "^TfrmListaNFe \\|\t{Exit}\n"},
};

// A window that cannot meet a check, with the reason: the program, a
// pattern of the window's report and one of the miss.
struct Allowed {
    const char* program;
    const char* window;
    const char* miss;
    const char* reason;
};

// (none now: every window walked meets them)
const std::vector<Allowed> kAllowed = {};

// The attendances' confirmation opens, in its order: the notice of no
// operator's shift, the exchange's refusal without an item going out, the
// payment entry, the notice of the customer required, the walk-in
// customer's name, the notice of no items, the pre-sale card, the
// consultation mode's notice, the question of a document that is not a
// sale, the exchange's right, the agreement's right, the change, the
// exchange's reason, the evaluation, the printing's question, the document
// (on the roll or a sheet; an exchange its exchange document) and the table
// notice. The touch attendance walks those from the payment entry on but
// the consultation mode's, the other document's, the exchange's and the
// agreement's, which its confirmation (the one routine of both programs)
// opens as the same notice, question and login windows, in English, that
// clivora's walk checks; clivora walks all of them, its consultation mode's notice
// beside the NFC-e till's open shift (in Modo CONSULTA the attendance
// opens no shift of its own). Of the screen functions a shop gives the
// F-keys in the Funções window, the walk runs those of a new shop's keys,
// DEVOLVER ITEM and MUDAR OPERAÇÃO; the others open their windows in the
// attendances' screen tests (attendance/ui/tests,
// attendance/tactivo/ui/tests), each by its number.
// The windows the walks do not reach on a new shop, and why: the product
// table of the till's fiscal menu (Arquivo COTEP 25/04) is shown by the
// system's text viewer, a program outside the suite, so the walk declines
// its question; the touch attendance's F3 only takes the focus to the
// lines (it opens no window); the consoles' operations on a note are walked once the shop
// has its test certificate (kFirstNotes), the correction letter on the
// NF-e alone (an NFC-e has none).
// Their windows are opened in the programs' own screen tests
// (pos/ui/tests, attendance/ui/tests, attendance/tactivo/ui/tests,
// programs/cupomar/tests, nfe/ui/tests). The
// group limits (gradix) open no window of their own past the first one,
// which EveryProgramStartsTest checks; the back office's and `vestrane`'s
// other menus' screens have tests of their own.

class EveryProgramWindow : public testprog::MadeShop {
protected:
    // The shop's CEP service at an address of this computer where nothing
    // listens, as a shop without internet could set it: the look-up fails at
    // once and its notice comes before the walk's next keys, on a loaded
    // machine too.
    void SetUp() override
    {
        testprog::MadeShop::SetUp();
        if (HasFatalFailure())
            return;
        QFile f(config());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("\n[CEP]\nServico=http://127.0.0.1:1/ws\nTimeout=8000\n");
        // the counter's roll printer, an ESC/POS one: here a file of the shop's folder
        f.write("\n[Orcamento]\nESCPOS_ROLO=file:" + rollPrinter().toUtf8() + "\n");
        // the attendances' pre-sale cards, the walk-in customer's name and the
        // table a confirmed sale takes: keys of config.ini no program writes,
        // which a shop adds there as it adds the lines above
        f.write("\n[PREVENDA]\nPEDEIDPREVENDA=SIM\nPedeNomeCliente=1\nGERARIDBRIVANT=SIM\n");
    }
    QString rollPrinter() const { return path(u"rolo.prn"_s); }

    // Walks program by its keys; the problems found.
    QStringList walk(const Walk& w, const QString& login) const
    {
        const QString name = QString::fromLatin1(w.program);
        const QString keys = path(u"keys-%1.txt"_s.arg(name));
        {
            QFile f(keys);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return {name + u": no file of keys"_s};
            // the day's date as the tills' date confirmation asks it typed
            f.write(QByteArray(w.keys)
                        .replace("@DATA@", XMPORTA_TEST_DATA)
                        .replace("@TODAY@", QDate::currentDate().toString(u"dd/MM/yyyy"_s).toLatin1())
                        // a supervisor's right asked: the administrator types them
                        .replace("@USER@", m_admin.toUtf8())
                        .replace("@PASSWORD@", m_password.toUtf8())
                        // the test certificate's file and password, as its stand-in prints them
                        .replace("@CERTIFICATEFILE@", certificateFile().toUtf8())
                        .replace("@CERTIFICATE@", m_standin.password.toUtf8())
                        // the shop's mail server, as its provider gives it
                        .replace("@SMTPHOST@", "localhost")
                        .replace("@SMTPPORT@", m_smtpPort.toUtf8())
                        .replace("@SMTPUSER@", kSmtpUser)
                        .replace("@SMTPPASSWORD@", kSmtpPassword));
        }
        QProcessEnvironment env = programEnvironment();
        if (!m_printer.isEmpty())
            env.insert(u"PATH"_s, m_printer + u':' + qEnvironmentVariable("PATH"));
        env.insert(u"QUORVEL_START_KEYS"_s, keys);
        env.insert(u"QUORVEL_START_KEYS_WAIT"_s, u"20"_s);
        // Enter walked over the boxes of every window the keys reach, each
        // where the walk first shows it (the file lists those walked)
        env.insert(u"QUORVEL_START_ENTER_WALK"_s, path(u"enter-walked.txt"_s));
        if (w.login)
            env.insert(u"QUORVEL_START_LOGIN"_s, login);
        const testprog::Run r =
            testprog::run(QDir(QStringLiteral(PROGRAM_FOLDER)).filePath(name), {u"--config"_s, config()}, m_dir.path(), env);
        QStringList problems = testprog::keyRunProblems(name, r);
        // every window walked, and the one it ended at
        int walked = 0;
        auto it = QRegularExpression(u"(?:WINDOW WALKED|FIRST WINDOW): ([^\\n]*)\\n(?:WALKED|WINDOW) MISSES: ([^\\n]*)"_s).globalMatch(r.err);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            ++walked;
            const QString window = m.captured(1);
            for (const QString& miss : m.captured(2).split(u" / "_s, Qt::SkipEmptyParts)) {
                const bool allowed = std::any_of(kAllowed.begin(), kAllowed.end(), [&](const Allowed& a) {
                    return name == QString::fromLatin1(a.program)
                           && QRegularExpression(QString::fromUtf8(a.window)).match(window).hasMatch()
                           && QRegularExpression(QString::fromUtf8(a.miss)).match(miss).hasMatch();
                });
                if (!allowed)
                    problems << name + u": "_s + window.section(u" | "_s, 0, 1) + u": "_s + miss;
            }
        }
        // the documents its sales printed, and the printer cleared for the next
        if (w.printed) {
            QFile roll(rollPrinter());
            const QString received = roll.open(QIODevice::ReadOnly) ? QString::fromLatin1(roll.readAll()) : QString();
            if (!QRegularExpression(QString::fromUtf8(w.printed)).match(received).hasMatch())
                problems << name + u": the roll printer has not /"_s + QString::fromUtf8(w.printed) + u"/: "_s + received.right(600);
            roll.remove();
        }
        // the windows whose boxes Enter walked, counted for the program
        const qsizetype enterWalked = r.err.count(u"\nENTER WALKED: "_s);
        m_enterWalked[name] += int(enterWalked);
        for (const QString& line : r.err.split(u'\n').filter(QRegularExpression(u"^ENTER WALKED: "_s)))
            std::printf("%s: %s\n", w.program, line.mid(14).toUtf8().constData());
        // one report a line of keys, and the window it ended at
        const qsizetype lines = QString::fromUtf8(w.keys).count(u'\n');
        if (walked != lines + 1)
            problems << name + u": "_s + QString::number(walked) + u" windows reported for "_s + QString::number(lines)
                            + u" lines of keys: "_s + r.err.right(600);
        return problems;
    }

    // The README's SEFAZ stand-in for the shop's CNPJ, the lines it prints
    // set in config.ini as the shop adds them, and the computer's printer:
    // a queue (lp) that keeps each file it is sent. False when it did not
    // start.
    bool startStandIn()
    {
        m_standin = nfcetest::StartStandIn(QStringLiteral(NFCE_STANDIN_SCRIPT), u"44555666000181"_s, path(u"sefaz-teste"_s));
        if (!m_standin.process || m_standin.password.isEmpty())
            return false;
        WriteIniValues(config(), m_standin.edits);
        const QString printer = path(u"impressora"_s);
        if (!QDir().mkpath(printer + u"/fila"_s))
            return false;
        QFile lp(printer + u"/lp"_s);
        if (!lp.open(QIODevice::WriteOnly))
            return false;
        lp.write("#!/bin/sh\nfor a; do f=\"$a\"; done\ncp \"$f\" '" + printer.toUtf8() + "/fila/'\n");
        lp.close();
        lp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_printer = printer;
        return true;
    }

    // A mail server of the shop (the suite's test SMTP server, STARTTLS and
    // a login) on the stand-in's server certificate: its authority goes in
    // config.ini as the shop's technician sets it ([Email] CABundle), the
    // server's address, user and password are typed in the consoles'
    // settings. False when it did not start.
    bool startMailServer()
    {
        const QString folder = path(u"sefaz-teste"_s);
        QDir().mkpath(mailbox());
        m_smtp.setProcessChannelMode(QProcess::SeparateChannels);
        m_smtp.start(u"/usr/bin/python3"_s, {u"-u"_s, QStringLiteral(SMTP_STANDIN_SCRIPT), u"--cert"_s, folder + u"/sefaz-teste.pem"_s,
                                             u"--key"_s, folder + u"/sefaz-teste.key"_s, u"--user"_s, QString::fromLatin1(kSmtpUser),
                                             u"--password"_s, QString::fromLatin1(kSmtpPassword), u"--mailbox"_s, mailbox(),
                                             u"--lifetime"_s, u"1800"_s});
        if (!m_smtp.waitForReadyRead(20000))
            return false;
        const QString first = QString::fromUtf8(m_smtp.readLine()).trimmed();
        if (!first.startsWith(u"PORT "_s))
            return false;
        m_smtpPort = first.mid(5);
        WriteIniValues(config(), {{u"Email"_s, u"CABundle"_s, folder + u"/ac-sefaz-teste.pem"_s}});
        return true;
    }
    QString mailbox() const { return path(u"caixa-postal"_s); }

    // The messages the mail server received, oldest first.
    QList<QByteArray> mails() const
    {
        QList<QByteArray> out;
        QDir box(mailbox());
        for (const QString& name : box.entryList({u"*.eml"_s}, QDir::Files, QDir::Name)) {
            QFile f(box.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                out << f.readAll();
        }
        return out;
    }

    // The A1 file the stand-in made ([Certificado] Caminho of its lines).
    QString certificateFile() const
    {
        for (const IniEdit& e : m_standin.edits)
            if (e.section == u"Certificado"_s && e.key == u"Caminho"_s)
                return e.value;
        return QString();
    }

    // The services the stand-in was asked, one a request it read.
    QStringList standInRequests() const
    {
        QStringList out;
        QDir folder(path(u"sefaz-teste/pedidos"_s));
        for (const QString& name : folder.entryList({u"*.headers"_s}, QDir::Files, QDir::Name)) {
            QFile f(folder.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                out << QString::fromLatin1(f.readLine()).section(u' ', 1, 1).section(u'/', -1);
        }
        return out;
    }

    // What the stand-in read from the request `from` on (counted as
    // standInRequests counts them), each request's service and body.
    QStringList standInBodies(qsizetype from) const
    {
        QStringList out;
        QDir folder(path(u"sefaz-teste/pedidos"_s));
        const QStringList names = folder.entryList({u"*.headers"_s}, QDir::Files, QDir::Name);
        for (qsizetype i = from; i < names.size(); ++i) {
            QFile head(folder.filePath(names[i]));
            QFile body(folder.filePath(QString(names[i]).replace(u".headers"_s, u".body"_s)));
            if (head.open(QIODevice::ReadOnly) && body.open(QIODevice::ReadOnly))
                out << QString::fromLatin1(head.readLine()).section(u' ', 1, 1).section(u'/', -1) + u' '
                           + QString::fromUtf8(body.readAll());
        }
        return out;
    }

    // the windows walked by Enter, by program
    mutable QMap<QString, int> m_enterWalked;
    nfcetest::StandIn m_standin;
    QString m_printer;
    QProcess m_smtp;
    QString m_smtpPort;
    static constexpr const char* kSmtpUser = "loja@teste.com.br";
    static constexpr const char* kSmtpPassword = "segredo-do-provedor";
};

TEST_F(EveryProgramWindow, EveryWindowOfEveryProgramFitsAndAnswersTheKeyboard)
{
    const QString login = loginFile(m_admin, m_password);
    ASSERT_FALSE(login.isEmpty());
    QStringList problems;
    for (const Walk& w : kWalks) {
        problems << walk(w, login);
        // the console's first day done, the shop's first notes
        if (std::string_view(w.program) == "cupomar") {
            ASSERT_TRUE(startStandIn()) << m_standin.printed.join(u'\n').toStdString();
            ASSERT_TRUE(startMailServer()) << m_smtp.readAllStandardError().toStdString();
            // each console mails its note, the XML and the DANFE attached
            const QHash<QString, QString> mailedTo = {{u"cupomar"_s, u"cliente@exemplo.com.br|65"_s},
                                                      {u"notarex"_s, u"maria@exemplo.com.br|55"_s}};
            for (const Walk& n : kFirstNotes) {
                const qsizetype before = standInRequests().size();
                const qsizetype mailed = mails().size();
                problems << walk(n, login);
                if (const QString to = mailedTo.value(QString::fromLatin1(n.program)); !to.isEmpty()) {
                    QList<QByteArray> received = mails().mid(mailed);
                    for (int i = 0; i < 50 && received.isEmpty(); ++i) {
                        m_smtp.waitForReadyRead(100);
                        received = mails().mid(mailed);
                    }
                    ASSERT_EQ(received.size(), 1) << n.program << "\n" << problems.join(u'\n').toStdString();
                    const QString mail = QString::fromUtf8(received.first());
                    EXPECT_TRUE(mail.contains(u"X-Rcpt: "_s + to.section(u'|', 0, 0) + u"\r\n"_s)) << mail.left(600).toStdString();
                    EXPECT_TRUE(mail.contains(u"STARTTLS-USED: yes\r\n"_s)) << mail.left(600).toStdString();
                    for (const QString& attachment : {u"filename=\"\\d{20}%1\\d{22}-nfe\\.xml\""_s.arg(to.section(u'|', 1)),
                                                      u"filename=\"[^\"]+\\.pdf\""_s})
                        EXPECT_TRUE(QRegularExpression(attachment).match(mail).hasMatch())
                            << n.program << ": " << attachment.toStdString() << " in " << mail.left(1200).toStdString();
                }
                // the NF-e's own requests: its authorisation, the correction
                // letter and the cancellation with what was typed, the number
                // voided
                if (std::string_view(n.program) == "notarex") {
                    // mailed with the subject its e-mail page was typed with
                    const QList<QByteArray> sent = mails().mid(mailed);
                    const QByteArray subject = "\r\nSubject: =?UTF-8?B?" + QByteArray("SUA NF-E").toBase64() + "?=\r\n";
                    EXPECT_TRUE(!sent.isEmpty() && sent.first().contains(subject))
                        << (sent.isEmpty() ? QByteArray() : sent.first().left(600)).toStdString();
                    const QStringList read = standInBodies(before);
                    for (const QString& pattern :
                         {u"^NFeAutorizacao4\\.asmx .*<mod>55</mod><serie>1</serie><nNF>1</nNF>"_s,
                          u"^NFeRecepcaoEvento4\\.asmx .*<tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento>.*"
                          u"<xCorrecao>O BAIRRO DO DESTINATARIO E CENTRO</xCorrecao>"_s,
                          u"^NFeRecepcaoEvento4\\.asmx .*<tpEvento>110111</tpEvento>.*<xJust>NOTA EMITIDA EM DUPLICIDADE</xJust>"_s,
                          u"^NFeInutilizacao4\\.asmx .*<mod>55</mod><serie>1</serie><nNFIni>2</nNFIni><nNFFin>2</nNFFin>"
                          u"<xJust>NUMERO SALTADO NA SEQUENCIA</xJust>"_s}) {
                        const QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption);
                        EXPECT_TRUE(std::any_of(read.begin(), read.end(), [&](const QString& b) { return re.match(b).hasMatch(); }))
                            << pattern.toStdString() << ": " << standInRequests().mid(before).join(u' ').toStdString();
                    }
                    // the list's rows: the note cancelled, the number voided
                    QStringList rows;
                    for (const QSqlRecord& r : db::fetchAll(db, u"SELECT Num_NFe, Sit_NFe FROM tbNFe ORDER BY Num_NFe"_s, {}))
                        rows << r.value(0).toString().trimmed() + u' ' + r.value(1).toString().trimmed();
                    EXPECT_EQ(rows, (QStringList{u"000000001 Cancelamento de NF-e homologado"_s,
                                                 u"000000002 Inutilizacao de numero homologado"_s}));
                }
            }
            // the note authorised, its cancellation and the number voided
            const QStringList asked = standInRequests();
            for (const QString& service : {u"NFeAutorizacao4.asmx"_s, u"NFeRecepcaoEvento4.asmx"_s, u"NFeInutilizacao4.asmx"_s})
                EXPECT_TRUE(asked.contains(service)) << service.toStdString() << ": " << asked.join(u' ').toStdString();
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u"\n"_s).toStdString();
    // the windows of boxes Enter walked, by the program that showed each
    // first (the legacy import's only window, the file dialog, is the one
    // the transfers' import showed before it)
    for (auto it = m_enterWalked.cbegin(); it != m_enterWalked.cend(); ++it)
        std::printf("Enter walked %d windows of %s\n", it.value(), it.key().toUtf8().constData());
    for (const char* program : {"config", "livrofix", "cobrix", "transdal", "notarex", "marlune", "pontalvo", "clivora", "tactivo",
                                "cupomar", "xmporta", "guardix", "precolux", "raruv", "repolvo"})
        EXPECT_GT(m_enterWalked.value(QString::fromLatin1(program)), 0) << program;

    // each attendance's sale saved the pre-sale card typed at its
    // confirmation and the evaluation typed after it
    QStringList rated;
    for (const QSqlRecord& r :
         db::fetchAll(db, u"SELECT InfAdicional5, Avaliacao FROM Notven WHERE Status = ? AND Avaliacao IS NOT NULL AND InfAdicional5 > '' "
                          "ORDER BY Numnfi"_s,
                      {1}))
        rated << r.value(0).toString() + u' ' + r.value(1).toString();
    EXPECT_EQ(rated, (QStringList{u"1001 9"_s, u"1006 5"_s, u"1002 10"_s, u"1003 8"_s, u"1004 7"_s}));
    // and the quote its card
    EXPECT_EQ(db::scalar(db, u"SELECT COUNT(*) FROM Notven WHERE Status = ? AND InfAdicional5 = ?"_s, {5, u"1005"_s}).toInt(), 1);

    // the exchange saved the reason typed at its confirmation
    EXPECT_EQ(db::scalar(db, u"SELECT MotivoTroca FROM Notven WHERE InfAdicional5 = ?"_s, {u"1004"_s}).toString(), u"CORTESIA - PRODUTO COM DEFEITO"_s);

    // the fiscal menu's PAF-ECF report printed the identification the build
    // keeps beside the programs: the till's name and its MD5, the one its
    // coupons' footer prints
    QFile till(QDir(QStringLiteral(PROGRAM_FOLDER)).filePath(u"pontalvo"_s));
    ASSERT_TRUE(till.open(QIODevice::ReadOnly));
    QCryptographicHash md5(QCryptographicHash::Md5);
    md5.addData(&till);
    QDirIterator found(dataFolder(), {u"ECFSimulado.json"_s}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(found.hasNext()) << "the printer the till used";
    QFile state(found.next());
    ASSERT_TRUE(state.open(QIODevice::ReadOnly));
    const QStringList printed = QJsonDocument::fromJson(state.readAll())[u"printed"_s].toVariant().toStringList();
    const qsizetype report = printed.indexOf(u"------IDENTIFICACAO DO PAF-ECF-----------"_s);
    EXPECT_TRUE(report >= 0 && printed.mid(report).join(u'|').contains(
                                   u"Arquivo: pontalvo\r\n|MD5: "_s + QString::fromLatin1(md5.result().toHex().toUpper()) + u"\r\n"_s))
        << printed.join(u'|').toStdString();

    // the cash entry and the withdrawal typed in the fiscal menu's windows
    // (their "0,00" replaced by the amounts) reached the store's cash book,
    // beside the shifts' floats
    QStringList moves;
    for (const QSqlRecord& r : db::fetchAll(db, u"SELECT Tipmov, Valor, Observacao FROM tbMovCaixaLoja WHERE Observacao IN (?, ?)"_s,
                                            {u"SUPRIMENTO PARA FUNDO DE TROCO"_s, u"SANGRIA"_s}))
        moves << r.value(0).toString() + u' ' + Money::fromDb(r.value(1)).format(u"0.00") + u' ' + r.value(2).toString();
    for (const QString& move : {u"E 20,00 SUPRIMENTO PARA FUNDO DE TROCO"_s, u"S 10,00 SANGRIA"_s})
        EXPECT_EQ(moves.count(move), 1) << move.toStdString() << " in " << moves.join(u" | "_s).toStdString();
}

} // namespace

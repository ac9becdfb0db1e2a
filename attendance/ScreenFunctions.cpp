/*
 * Turns a screen function's number into the text that goes into the audit log. A range check
 * guards a table of names indexed directly by that number, and the row text is built on top of the
 * name lookup. A number outside the range gives an empty string at both levels.
 */
#include "attendance/ScreenFunctions.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace attendance {

namespace {

// The position is the function number, so a name inserted or removed in the middle shifts the ones
// after it. The empty entry fills slot 0, below the first function. A surplus name does not
// compile, but a missing one leaves a null pointer at the end.
const std::array<const char*, kLastScreenFunction + 1> kAuditNames = {
    "",
    "AJUDA",
    "DESCONTO NA NOTA",
    "SALTA P/ GRID ITENS",
    "CALCULADORA",
    "PESQUISA DE PRODUTOS",
    "PESQUISA CLIENTES (FONE)",
    "MOVIMENTAÇÃO DE PRODUTO",
    "RANK DE VENDEDORES",
    "CALENDARIO",
    "MOVIMENTAÇÃO DE NOTAS",
    "RESUMO DO CAIXA",
    "REQUISIÇÃO DE PRODUTOS",
    "SOBRE SISTEMA",
    "PESQUISA CLIENTES (MATRICULA)",
    "PESQUISA CLIENTES (VEICULOS)",
    "FILTRO DEPARTAMENTO/SEÇÃO",
    "PEDE NOME CLIENTE",
    "RESUMO DIARIO DO CAIXA",
    "SELECIONA VENDEDOR",
    "IMPORTACAO DE INVENTÁRIO",
    "RANKING DE PRODUTOS",
    "SANGRIA / SUPRIMENTO DE CAIXA",
    "SALDO DE CONVENIO",
    "CONTROLE DE LOCAL DE ENTREGAS",
    "SELECIONA TABELA ATACADO/VAREJO",
    "CONTROLE DE LISTA DE ENTREGAS",
    "ABERTURA DE OPERADOR",
    "ENCERRAMENTO DE OPERADOR",
    "GRAVAR ORÇAMENTO",
    "LISTA NOTAS PENDENTES",
    "LISTA DE MATERIAL ESCOLAR",
    "MENU FISCAL",
    "LISTA DE PAGAMENTO",
    "FATURAR PEDIDOS",
    "EMITIR BOLETOS",
    "EMITIR PEDIDOS",
    "PESQUISA DE PRODUTO - SIMPLIFICADO",
    "ABRE GAVETA ECF",
    "RECUPERAR PREVENDA",
    "ENTREGA LOCAL - SIMPLES",
    "REGISTRAR DEVOLUÇÃO",
    "REGISTRA PAGAMENTO",
    "EMITIR CUPOM FISCAL",
    "LISTAR NFCe",
    "PESQUISA VEÍCULO",
    "DEVOLVER ITEM",
    "PESQUISA REVENDEDOR",
    "MUDAR OPERACAO DO ATENDIMENTO",
};

} // namespace

bool IsScreenFunction(int n) { return n >= kFirstScreenFunction && n <= kLastScreenFunction; }

QString FunctionAuditName(int n)
{
    return IsScreenFunction(n) ? QString::fromUtf8(kAuditNames[size_t(n)]) : QString();
}

QString FunctionAuditText(int n)
{
    if (!IsScreenFunction(n))
        return QString();
    // the two product searches share one row text
    if (n == 5 || n == 37)
        return u"Solicitação da Função 5 - PESQUISA DE PRODUTOS OU 37 - PESQUISA DE PRODUTO - SIMPLIFICADO"_s;
    // For n = 9 this gives "Solicitação da Função 9 - CALENDARIO".
    return u"Solicitação da Função "_s + QString::number(n) + u" - "_s + FunctionAuditName(n);
}

} // namespace attendance

#include "dfe/model/fscDescricoes.h"

#include <array>

namespace fscConversao {

std::string PaymentKindToDescription(TfscTPag v)
{
    switch (v) {
    case fpDinheiro: return "Dinheiro";
    case fpCheque: return "Cheque";
    case fpCartaoCredito: return "Cartão de Crédito";
    case fpCartaoDebito: return "Cartão de Débito";
    case fpCreditoLoja: return "Crédito Loja";
    case fpValeAlimentacao: return "Vale Alimentação";
    case fpValeRefeicao: return "Vale Refeição";
    case fpValePresente: return "Vale Presente";
    case fpValeCombustivel: return "Vale Combustível";
    case fpDuplicataMercantil: return "Duplicata Mercantil";
    case fpBoletoBancario: return "Boleto Bancário";
    case fpSemPagamento: return "Sem Pagamento";
    case fpOutro: return "Outro";
    case fpDepositoBancario: return "Depósito Bancário";
    case fpPagamentoInstantaneo: return "PIX";
    case fpTransferenciaBancaria: return "Transferência Bancária";
    case fpProgramaFidelidade: return "Programa de Fidelidade";
    case fpPagamentoInstantaneoEstatico: return "PIX Estático";
    case fpCreditoEmLoja: return "Crédito em Loja";
    case fpPagamentoEletronicoNaoInformado: return "Pagamento Eletrônico";
    }
    return {};
}

std::string CardBrandToDescription(TfscTBand v)
{
    static constexpr std::array<const char*, bcNaoInformado> names = {
        "Visa",      "MasterCard", "AmericanExpress", "Sorocred", "Diners Club", "Elo",         "Hipercard",
        "Aura",      "Cabal",      "Outros",          "Alelo",    "Banescard",   "CalCard",     "Credz",
        "Discover",  "GoodCard",   "GreenCard",       "Hiper",    "JCB",         "Mais",        "MaxVan",
        "Policard",  "RedeCompras", "Sodexo",         "ValeCard", "Verocheque",  "VR",          "Ticket"};
    return v < names.size() ? names[v] : std::string();
}

} // namespace fscConversao

namespace fscConversaoNFe {

std::string ModFreteToDescription(TfscModFrete v, double layoutVersion)
{
    if (layoutVersion > 4.0)
        return {};
    const bool v4 = layoutVersion >= 4.0;
    switch (v) {
    case mfContaEmitente: return v4 ? "0 - REMETENTE" : "0 - EMITENTE";
    case mfContaDestinatario: return v4 ? "1 - DESTINATARIO" : "1 - DEST/REM";
    case mfContaTerceiros: return "2 - TERCEIROS";
    case mfProprioRemetente: return "3 - PROP/REMT";
    case mfProprioDestinatario: return "4 - PROP/DEST";
    case mfSemFrete: return "9 - SEM FRETE";
    }
    return {};
}

std::string TpOpToDescription(TfscTpOp v)
{
    switch (v) {
    case toVendaConcessionaria: return "1-VENDA CONCESSIONÁRIA";
    case toFaturamentoDireto: return "2-FAT. DIRETO CONS. FINAL";
    case toVendaDireta: return "3-VENDA DIRETA";
    case toOutros: return "0-OUTROS";
    }
    return {};
}

std::string TpCombToDescription(const std::string& code)
{
    static constexpr std::array<const char*, 18> names = {
        "01-ÁLCOOL",
        "02-GASOLINA",
        "03-DIESEL",
        "04-GASOGÊNIO",
        "05-GÁS METANO",
        "06-ELÉTRICO/FONTE INTERNA",
        "07-ELÉTRICO/FONTE EXTERNA",
        "08-GASOLINA/GÁS NATURAL COMBUSTÍVEL",
        "09-ÁLCOOL/GÁS NATURAL COMBUSTÍVEL",
        "10-DIESEL/GÁS NATURAL COMBUSTÍVEL",
        "11-VIDE CAMPO OBSERVAÇÃO",
        "12-ÁLCOOL/GÁS NATURAL VEICULAR",
        "13-GASOLINA/GÁS NATURAL VEICULAR",
        "14-DIESEL/GÁS NATURAL VEICULAR",
        "15-GÁS NATURAL VEICULAR",
        "16-ÁLCOOL/GASOLINA",
        "17-GASOLINA/ÁLCOOL/GÁS NATURAL VEICULAR",
        "18-GASOLINA/ELÉTRICO",
    };
    for (const char* n : names)
        if (code.size() == 2 && code.compare(0, 2, n, 2) == 0)
            return n;
    return "NÃO DEFINIDO";
}

std::string TpVeicToDescription(int code)
{
    static constexpr std::array<const char*, 19> names = {
        "01-BICICLETA", "02-CICLOMOTOR", "03-MOTONETA",     "04-MOTOCICLETA",       "05-TRICICLO",
        "06-AUTOMÓVEL", "07-MICROÔNIBUS", "08-ÔNIBUS",      "09-BONDE",             "10-REBOQUE",
        "11-SEMIRREBOQUE", "12-CHARRETE", "13-CAMIONETA",   "14-CAMINHÃO",          "15-CARROÇA",
        "16-CARRO DE MÃO", "17-CAMINHÃO TRATOR", "18-TRATOR DE RODAS", "19-TRATOR DE ESTEIRAS"};
    return code >= 1 && code <= int(names.size()) ? names[size_t(code - 1)] : "NÃO DEFINIDO";
}

std::string EspVeicToDescription(int code)
{
    static constexpr std::array<const char*, 7> names = {"01-PASSAGEIRO", "02-CARGA",    "03-MISTO",  "04-CORRIDA",
                                                         "05-TRAÇÃO",     "06-ESPECIAL", "07-COLEÇÃO"};
    return code >= 1 && code <= int(names.size()) ? names[size_t(code - 1)] : "NÃO DEFINIDA";
}

std::string VINToDescription(const std::string& code)
{
    if (code == "R")
        return "R-REMARCADO";
    if (code == "N")
        return "N-NORMAL";
    return "NÃO DEFINIDA";
}

std::string CondVeicToDescription(TfscCondVeic v)
{
    switch (v) {
    case cvAcabado: return "1-ACABADO";
    case cvInacabado: return "2-INACABADO";
    case cvSemiAcabado: return "3-SEMI-ACABADO";
    }
    return {};
}

std::string CorDENATRANToDescription(const std::string& code)
{
    static constexpr std::array<const char*, 16> names = {
        "01-AMARELO", "02-AZUL",   "03-BEGE",  "04-BRANCO", "05-CINZA", "06-DOURADO", "07-GRENÁ",  "08-LARANJA",
        "09-MARROM",  "10-PRATA",  "11-PRETO", "12-ROSA",   "13-ROXO",  "14-VERDE",   "15-VERMELHO", "16-FANTASIA"};
    for (const char* n : names)
        if (code.size() == 2 && code.compare(0, 2, n, 2) == 0)
            return n;
    return "NÃO DEFINIDA";
}

std::string TpRestToDescription(int code)
{
    switch (code) {
    case 0: return "0-NÃO HÁ";
    case 1: return "1-ALIENAÇÃO FIDUCIÁRIA";
    case 2: return "2-RESERVA DE DOMICÍLIO";
    case 3: return "3-RESERVA DE DOMÍNIO";
    case 4: return "4-PENHOR DE VEÍCULOS";
    case 9: return "9-OUTRAS";
    default: return "NÃO DEFINIDO";
    }
}

std::string TpArmaToDescription(TfscTpArma v)
{
    return v == taUsoRestrito ? "1-USO RESTRITO" : "0-USO PERMITIDO";
}

} // namespace fscConversaoNFe

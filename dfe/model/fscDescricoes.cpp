/*
 * Turns the document's enum values and numeric codes into the Portuguese texts to print, each
 * lookup being independent and working on constant tables. Payment kinds go through a switch and
 * card brands through an array indexed by the enum. The vehicle, firearm and freight texts come
 * from small code-to-text tables searched by one linear lookup. Two wrappers around that lookup
 * decide what a miss gives: byCode echoes the input with an "undefined" text, byOrdinal gives an
 * empty string. Codes that arrive as text are first turned into numbers by readCode.
 */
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
    // Reached by a value that matches no case, so an unlisted kind prints as nothing.
    return {};
}

std::string CardBrandToDescription(TfscTBand v)
{
    // Indexed by the enum's numeric value, so the names must stand in the enum's order. A brand
    // added before bcNaoInformado enlarges the array and needs its name at the same position;
    // otherwise later names shift and the last slot holds a null pointer, from which no
    // std::string can be built.
    static constexpr std::array<const char*, bcNaoInformado> names = {
        "Visa",      "MasterCard", "AmericanExpress", "Sorocred", "Diners Club", "Elo",         "Hipercard",
        "Aura",      "Cabal",      "Outros",          "Alelo",    "Banescard",   "CalCard",     "Credz",
        "Discover",  "GoodCard",   "GreenCard",       "Hiper",    "JCB",         "Mais",        "MaxVan",
        "Policard",  "RedeCompras", "Sodexo",         "ValeCard", "Verocheque",  "VR",          "Ticket"};
    // bcNaoInformado equals the array's size, so it fails this test and gives the empty text.
    return v < names.size() ? names[v] : std::string();
}

} // namespace fscConversao

namespace fscConversaoNFe {

namespace {

struct CodeText {
    int code;
    const char* text;
};

// Returns the table's own literal, or null when the code is missing; callers must test for null
// before building a string.
template <size_t N>
const char* find(const CodeText (&table)[N], int code)
{
    for (const CodeText& e : table)
        if (e.code == code)
            return e.text;
    return nullptr;
}

// A code text read as the number it holds: blanks around it allowed, a
// text that is no whole number reads 0.
int readCode(const std::string& text)
{
    size_t b = text.find_first_not_of(' ');
    size_t e = text.find_last_not_of(' ');
    // Covers both the empty text and one of blanks only, and must come before substr, which throws
    // when given npos as its start.
    if (b == std::string::npos)
        return 0;
    const std::string t = text.substr(b, e - b + 1);
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // Rejects a lone sign and anything over nine digits, which keeps the sum below within an int.
    // Leading zeros count as digits, so "0000000012" reads 0.
    if (i == t.size() || t.size() - i > 9)
        return 0;
    int v = 0;
    for (size_t k = i; k < t.size(); ++k) {
        if (t[k] < '0' || t[k] > '9')
            return 0;
        // For " 07 " the trimmed text is "07" and v goes 0, then 7, so padded and unpadded codes
        // find the same entry.
        v = v * 10 + (t[k] - '0');
    }
    return t[0] == '-' ? -v : v;
}

// The input is joined without a separator: restriction 5 gives "5NÃO DEFINIDO". Callers with a
// code text pass it untrimmed, so it is echoed exactly as received.
template <size_t N>
std::string byCode(const CodeText (&table)[N], int code, const std::string& input, const char* undefined)
{
    if (const char* t = find(table, code))
        return t;
    return input + undefined;
}

template <size_t N>
std::string byOrdinal(const CodeText (&table)[N], int ordinal)
{
    const char* t = find(table, ordinal);
    return t ? std::string(t) : std::string();
}

constexpr const char* kUndefinedM = "NÃO DEFINIDO";
constexpr const char* kUndefinedF = "NÃO DEFINIDA";

// Codes 5 to 8 do not exist here, so the position in the table is not the code and entries must be
// found by key.
constexpr CodeText kRestrictions[] = {{0, "0-NÃO HÁ"},
                                      {1, "1-ALIENAÇÃO FIDUCIÁRIA"},
                                      {2, "2-RESERVA DE DOMICÍLIO"},
                                      {3, "3-RESERVA DE DOMÍNIO"},
                                      {4, "4-PENHOR DE VEÍCULOS"},
                                      {9, "9-OUTRAS"}};

constexpr CodeText kColours[] = {{1, "01-AMARELO"}, {2, "02-AZUL"},     {3, "03-BEGE"},      {4, "04-BRANCA"},
                                 {5, "05-CINZA"},   {6, "06-DOURADA"},  {7, "07-GRENÁ"},     {8, "08-LARANJA"},
                                 {9, "09-MARROM"},  {10, "10-PRATA"},   {11, "11-PRETA"},    {12, "12-ROSA"},
                                 {13, "13-ROXA"},   {14, "14-VERDE"},   {15, "15-VERMELHA"}, {16, "16-FANTASIA"}};

// Keyed by the enum's ordinal, not by the printed digit, which is one higher: ordinal 0 prints
// "1-ACABADO".
constexpr CodeText kConditions[] = {{0, "1-ACABADO"}, {1, "2-INACABADO"}, {2, "3-SEMI-ACABADO"}};

constexpr CodeText kSpecies[] = {{1, "01-PASSAGEIRO"}, {2, "02-CARGA"},    {3, "03-MISTO"},  {4, "04-CORRIDA"},
                                 {5, "05-TRAÇÃO"},     {6, "06-ESPECIAL"}, {7, "07-COLEÇÃO"}};

constexpr CodeText kVehicleTypes[] = {
    {1, "01-BICICLETA"},       {2, "02-CICLOMOTOR"},        {3, "03-MOTONETA"},        {4, "04-MOTOCICLETA"},
    {5, "05-TRICICLO"},        {6, "06-AUTOMÓVEL"},         {7, "07-MICROONIBUS"},     {8, "08-ONIBUS"},
    {9, "09-BONDE"},           {10, "10-REBOQUE"},          {11, "11-SEMI-REBOQUE"},   {12, "12-CHARRETE"},
    {13, "13-CAMIONETA"},      {14, "14-CAMINHÃO"},         {15, "15-CARROÇA"},        {16, "16-CARRO DE MÃO"},
    {17, "17-CAMINHÃO TRATOR"}, {18, "18-TRATOR DE RODAS"}, {19, "19-TRATOR DE ESTEIRAS"}, {20, "20-TRATOR MISTO"},
    {21, "21-QUADRICICLO"},    {22, "22-CHASSI/PLATAFORMA"}, {23, "23-CAMINHONETE"},   {24, "24-SIDE-CAR"},
    {25, "25-UTILITÁRIO"},     {26, "26-MOTOR-CASA"}};

constexpr CodeText kFuels[] = {
    {1, "01-ÁLCOOL"},               {2, "02-GASOLINA"},          {3, "03-DIESEL"},
    {4, "04-GASOGÊNIO"},            {5, "05-GÁS METANO"},        {6, "06-ELETRICO/F INTERNA"},
    {7, "07-ELETRICO/F EXTERNA"},   {8, "08-GASOLINA/GNC"},      {9, "09-ÁLCOOL/GNC"},
    {10, "10-DIESEL / GNC"},        {11, "11-VIDE CAMPO OBSERVAÇÃO"}, {12, "12-ÁLCOOL/GNV"},
    {13, "13-GASOLINA/GNV"},        {14, "14-DIESEL/GNV"},       {15, "15-GÁS NATURAL VEICULAR"},
    {16, "16-ÁLCOOL/GASOLINA"},     {17, "17-GASOLINA/ÁLCOOL/GNV"}, {18, "18-GASOLINA/ELÉTRICO"}};

// The key is again the ordinal: 0 to 2 print digits 1 to 3, while ordinal 3 prints "0-OUTROS".
constexpr CodeText kSaleTypes[] = {
    {0, "1-VENDA CONCESSIONÁRIA"}, {1, "2-FAT. DIRETO CONS. FINAL"}, {2, "3-VENDA DIRETA"}, {3, "0-OUTROS"}};

constexpr CodeText kWeaponUses[] = {{0, "0-USO PERMITIDO"}, {1, "1-USO RESTRITO"}};

// Ordinal 5 prints as 9 in both freight tables. They differ only in the wording of ordinals 0 and
// 1.
constexpr CodeText kFreightOlder[] = {{0, "0 - EMITENTE"},  {1, "1 - DEST/REM"},  {2, "2 - TERCEIROS"},
                                      {3, "3 - PROP/REMT"}, {4, "4 - PROP/DEST"}, {5, "9 - SEM FRETE"}};
constexpr CodeText kFreight400[] = {{0, "0 - REMETENTE"}, {1, "1 - DESTINATARIO"}, {2, "2 - TERCEIROS"},
                                    {3, "3 - PROP/REMT"}, {4, "4 - PROP/DEST"},    {5, "9 - SEM FRETE"}};

} // namespace

// The tests run upwards, so each needs only its upper bound: 3.1 fails the first two and stops at
// the third as ve310. A note without a version, which GetVersao reports as 2, falls under ve200.
TfscVersaoLayout LayoutOfVersion(double version)
{
    if (version < 3.0)
        return ve200;
    if (version < 3.1)
        return ve300;
    if (version < 4.0)
        return ve310;
    return ve400;
}

std::string RestrictionToText(int code)
{
    return byCode(kRestrictions, code, std::to_string(code), kUndefinedM);
}

std::string ColourCodeToText(const std::string& codeText)
{
    return byCode(kColours, readCode(codeText), codeText, kUndefinedF);
}

std::string ConditionToText(int ordinal) { return byOrdinal(kConditions, ordinal); }

// Compares exactly, without trimming or case folding: "r" or an empty text gives the undefined
// text alone, without the input in front.
std::string VinToText(const std::string& text)
{
    if (text == "R")
        return "R-REMARCADO";
    if (text == "N")
        return "N-NORMAL";
    return kUndefinedF;
}

std::string SpeciesToText(int code) { return byCode(kSpecies, code, std::to_string(code), kUndefinedF); }

std::string VehicleTypeToText(int code) { return byCode(kVehicleTypes, code, std::to_string(code), kUndefinedM); }

std::string FuelToText(const std::string& codeText)
{
    return byCode(kFuels, readCode(codeText), codeText, kUndefinedM);
}

std::string SaleTypeToText(int ordinal) { return byOrdinal(kSaleTypes, ordinal); }

std::string WeaponUseToText(int ordinal) { return byOrdinal(kWeaponUses, ordinal); }

// Expects the ordinal, not the printed code: 5 gives "9 - SEM FRETE", while 9 is in neither table
// and gives an empty text.
std::string FreightModalityToText(int ordinal, TfscVersaoLayout layout)
{
    return layout == ve400 ? byOrdinal(kFreight400, ordinal) : byOrdinal(kFreightOlder, ordinal);
}

} // namespace fscConversaoNFe

// The texts printed after the vehicle, firearm and freight labels: every
// code and ordinal of each table, and what falls outside them.

#include "dfe/model/fscDescricoes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace fscConversaoNFe;

// Each table row turns its function into one shape, string in and string out, so a single loop can
// check functions that take a number and functions that take text.
TEST(DanfeTexts, EveryCodeAndOrdinalAndWhatFallsOutside)
{
    // The input is read with std::stoi, so "-1" reaches the function as -1. An empty or
    // non-numeric input would throw std::invalid_argument, so inputs such as "" and "X" appear
    // just in the tables wrapped by txt.
    const auto num = [](std::string (*f)(int)) { return [f](const std::string& in) { return f(std::stoi(in)); }; };
    // The text goes through unchanged, which lets the tables give a code with and without its
    // leading zero: "1" and "01" must both yield "01-ÁLCOOL".
    const auto txt = [](std::string (*f)(const std::string&)) { return [f](const std::string& in) { return f(in); }; };
    // The layout is captured by value, because the returned function is called long after this
    // lambda has ended.
    const auto freight = [](TfscVersaoLayout v) {
        return [v](const std::string& in) { return FreightModalityToText(std::stoi(in), v); };
    };
    // Some functions take the printed code, others an ordinal that differs from it:
    // ConditionToText(0) gives "1-ACABADO", SaleTypeToText(3) gives "0-OUTROS" and freight 5 gives
    // "9 - SEM FRETE". Input outside the table has three outcomes: the input followed by the
    // undefined text ("5NÃO DEFINIDO"), the undefined text alone for VinToText, or an empty string
    // for condition, sale type, weapon use and freight. VinToText also tells "r" from "R".
    const struct {
        const char* operation;
        std::function<std::string(const std::string&)> f;
        std::vector<std::pair<std::string, std::string>> cases;
    } tables[] = {
        {"RestrictionToText", num(RestrictionToText),
         {{"0", "0-NÃO HÁ"}, {"1", "1-ALIENAÇÃO FIDUCIÁRIA"}, {"2", "2-RESERVA DE DOMICÍLIO"},
          {"3", "3-RESERVA DE DOMÍNIO"}, {"4", "4-PENHOR DE VEÍCULOS"}, {"9", "9-OUTRAS"},
          {"5", "5NÃO DEFINIDO"}, {"10", "10NÃO DEFINIDO"}, {"-1", "-1NÃO DEFINIDO"}}},
        {"ColourCodeToText", txt(ColourCodeToText),
         {{"1", "01-AMARELO"}, {"2", "02-AZUL"}, {"3", "03-BEGE"}, {"4", "04-BRANCA"}, {"05", "05-CINZA"},
          {"6", "06-DOURADA"}, {"7", "07-GRENÁ"}, {"8", "08-LARANJA"}, {"9", "09-MARROM"}, {"10", "10-PRATA"},
          {"11", "11-PRETA"}, {"12", "12-ROSA"}, {"13", "13-ROXA"}, {"14", "14-VERDE"}, {"15", "15-VERMELHA"},
          {"16", "16-FANTASIA"}, {"17", "17NÃO DEFINIDA"}, {"X", "XNÃO DEFINIDA"}, {"", "NÃO DEFINIDA"},
          {"0", "0NÃO DEFINIDA"}}},
        {"ConditionToText", num(ConditionToText),
         {{"0", "1-ACABADO"}, {"1", "2-INACABADO"}, {"2", "3-SEMI-ACABADO"}, {"3", ""}}},
        {"VinToText", txt(VinToText), {{"R", "R-REMARCADO"}, {"N", "N-NORMAL"}, {"r", "NÃO DEFINIDA"}, {"", "NÃO DEFINIDA"}}},
        {"SpeciesToText", num(SpeciesToText),
         {{"1", "01-PASSAGEIRO"}, {"2", "02-CARGA"}, {"3", "03-MISTO"}, {"4", "04-CORRIDA"}, {"5", "05-TRAÇÃO"},
          {"6", "06-ESPECIAL"}, {"7", "07-COLEÇÃO"}, {"0", "0NÃO DEFINIDA"}, {"8", "8NÃO DEFINIDA"}}},
        {"VehicleTypeToText", num(VehicleTypeToText),
         {{"1", "01-BICICLETA"}, {"2", "02-CICLOMOTOR"}, {"3", "03-MOTONETA"}, {"4", "04-MOTOCICLETA"},
          {"5", "05-TRICICLO"}, {"6", "06-AUTOMÓVEL"}, {"7", "07-MICROONIBUS"}, {"8", "08-ONIBUS"}, {"9", "09-BONDE"},
          {"10", "10-REBOQUE"}, {"11", "11-SEMI-REBOQUE"}, {"12", "12-CHARRETE"}, {"13", "13-CAMIONETA"},
          {"14", "14-CAMINHÃO"}, {"15", "15-CARROÇA"}, {"16", "16-CARRO DE MÃO"}, {"17", "17-CAMINHÃO TRATOR"},
          {"18", "18-TRATOR DE RODAS"}, {"19", "19-TRATOR DE ESTEIRAS"}, {"20", "20-TRATOR MISTO"},
          {"21", "21-QUADRICICLO"}, {"22", "22-CHASSI/PLATAFORMA"}, {"23", "23-CAMINHONETE"}, {"24", "24-SIDE-CAR"},
          {"25", "25-UTILITÁRIO"}, {"26", "26-MOTOR-CASA"}, {"27", "27NÃO DEFINIDO"}, {"0", "0NÃO DEFINIDO"}}},
        {"FuelToText", txt(FuelToText),
         {{"01", "01-ÁLCOOL"}, {"02", "02-GASOLINA"}, {"03", "03-DIESEL"}, {"04", "04-GASOGÊNIO"},
          {"05", "05-GÁS METANO"}, {"06", "06-ELETRICO/F INTERNA"}, {"07", "07-ELETRICO/F EXTERNA"},
          {"08", "08-GASOLINA/GNC"}, {"09", "09-ÁLCOOL/GNC"}, {"10", "10-DIESEL / GNC"},
          {"11", "11-VIDE CAMPO OBSERVAÇÃO"}, {"12", "12-ÁLCOOL/GNV"}, {"13", "13-GASOLINA/GNV"},
          {"14", "14-DIESEL/GNV"}, {"15", "15-GÁS NATURAL VEICULAR"}, {"16", "16-ÁLCOOL/GASOLINA"},
          {"17", "17-GASOLINA/ÁLCOOL/GNV"}, {"18", "18-GASOLINA/ELÉTRICO"}, {"1", "01-ÁLCOOL"},
          {"19", "19NÃO DEFINIDO"}, {"GNV", "GNVNÃO DEFINIDO"}}},
        {"SaleTypeToText", num(SaleTypeToText),
         {{"0", "1-VENDA CONCESSIONÁRIA"}, {"1", "2-FAT. DIRETO CONS. FINAL"}, {"2", "3-VENDA DIRETA"},
          {"3", "0-OUTROS"}, {"4", ""}}},
        {"WeaponUseToText", num(WeaponUseToText), {{"0", "0-USO PERMITIDO"}, {"1", "1-USO RESTRITO"}, {"2", ""}}},
        {"FreightModalityToText ve400", freight(ve400),
         {{"0", "0 - REMETENTE"}, {"1", "1 - DESTINATARIO"}, {"2", "2 - TERCEIROS"}, {"3", "3 - PROP/REMT"},
          {"4", "4 - PROP/DEST"}, {"5", "9 - SEM FRETE"}, {"6", ""}}},
    };
    // EXPECT rather than ASSERT lets the run go on after a wrong row, and the message names the
    // function and its input, as in "SpeciesToText(8)".
    for (const auto& t : tables)
        for (const auto& [in, out] : t.cases)
            EXPECT_EQ(t.f(in), out) << t.operation << "(" << in << ")";

    // the layouts before 4.00 say the first two modalities apart
    for (TfscVersaoLayout v : {ve200, ve300, ve310}) {
        // Ordinal 0 reads "0 - REMETENTE" under ve400 but "0 - EMITENTE" here. Ordinal 5 reads the
        // same in all four layouts.
        EXPECT_EQ(FreightModalityToText(0, v), "0 - EMITENTE");
        EXPECT_EQ(FreightModalityToText(1, v), "1 - DEST/REM");
        EXPECT_EQ(FreightModalityToText(5, v), "9 - SEM FRETE");
    }
    // The fraction counts: 3.0 and 3.1 must lead to different layouts.
    EXPECT_EQ(LayoutOfVersion(2.0), ve200);
    EXPECT_EQ(LayoutOfVersion(3.0), ve300);
    EXPECT_EQ(LayoutOfVersion(3.1), ve310);
    EXPECT_EQ(LayoutOfVersion(4.0), ve400);
}

#pragma once
// Printed descriptions of the document's codes: what the DANFE and DANFCe
// write for a payment kind, a card brand, a freight mode, and the vehicle
// and firearm codes of an item.

#include "dfe/model/fscConversao.h"

#include <cstdint>
#include <string>

namespace fscConversao {

// "Dinheiro", "Cheque", "Cartão de Crédito", ...; the kinds added by later
// technical notes by their official names ("PIX", ...).
std::string PaymentKindToDescription(TfscTPag v);
// "Visa", "MasterCard", ... "Outros"; empty when the payment names no brand.
std::string CardBrandToDescription(TfscTBand v);

} // namespace fscConversao

namespace fscConversaoNFe {

// The layouts whose printed texts differ.
enum TfscVersaoLayout : uint8_t { ve200, ve300, ve310, ve400 };
// The layout of a note's version number (2.00 and before, 3.00, 3.10, 4.00 and after).
TfscVersaoLayout LayoutOfVersion(double version);

// The texts the DANFE prints after the labels of an item's vehicle and
// firearm lines and in the transport block. A code (or a code text, read as
// a whole number, a text that is none reading 0) missing from its table gives
// the input itself followed by "NÃO DEFINIDO" or "NÃO DEFINIDA"; an ordinal
// missing from its table gives an empty text.
std::string RestrictionToText(int code);                       // "RESTRIÇÃO: "
std::string ColourCodeToText(const std::string& codeText);     // "CÓDIGO COR DENATRAN: "
std::string ConditionToText(int ordinal);                      // "CONDIÇÃO DO VEÍCULO: "
std::string VinToText(const std::string& text);                // "VIN (CHASSI): "
std::string SpeciesToText(int code);                           // "ESPÉCIE DO VEÍCULO: "
std::string VehicleTypeToText(int code);                       // "TIPO DE VEÍCULO: "
std::string FuelToText(const std::string& codeText);           // "COMBUSTÍVEL: "
std::string SaleTypeToText(int ordinal);                       // "TIPO DA OPERAÇÃO: "
std::string WeaponUseToText(int ordinal);                      // "TIPO DE ARMA: "
std::string FreightModalityToText(int ordinal, TfscVersaoLayout layout);

} // namespace fscConversaoNFe

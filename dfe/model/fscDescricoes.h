#pragma once
// Printed descriptions of the document's codes: what the DANFE and DANFCe
// write for a payment kind, a card brand, a freight mode, and the vehicle
// codes of the national vehicle register (RENAVAM / DENATRAN tables).

#include "dfe/model/fscConversao.h"

#include <string>

namespace fscConversao {

// "Dinheiro", "Cheque", "Cartão de Crédito", ...; the kinds added by later
// technical notes by their official names ("PIX", ...).
std::string PaymentKindToDescription(TfscTPag v);
// "Visa", "MasterCard", ... "Outros"; empty when the payment names no brand.
std::string CardBrandToDescription(TfscTBand v);

} // namespace fscConversao

namespace fscConversaoNFe {

// Freight mode as printed for a layout version (2.00 to 3.10 and 4.00 say
// modes 0 and 1 differently); empty for a version beyond 4.00.
std::string ModFreteToDescription(TfscModFrete v, double layoutVersion);

// Vehicle codes of the item's vehicle group.
std::string TpOpToDescription(TfscTpOp v);
std::string TpCombToDescription(const std::string& code);        // "NÃO DEFINIDO" when unknown
std::string TpVeicToDescription(int code);                       // "NÃO DEFINIDO" when unknown
std::string EspVeicToDescription(int code);                      // "NÃO DEFINIDA" when unknown
std::string VINToDescription(const std::string& code);           // "NÃO DEFINIDA" when unknown
std::string CondVeicToDescription(TfscCondVeic v);
std::string CorDENATRANToDescription(const std::string& code);   // "NÃO DEFINIDA" when unknown
std::string TpRestToDescription(int code);                       // "NÃO DEFINIDO" when unknown
std::string TpArmaToDescription(TfscTpArma v);

} // namespace fscConversaoNFe

#pragma once
// Documents the writer tests build: an NF-e (model 55) and an NFC-e
// (model 65), each with items of several tax variants, and the helpers that
// write and validate them.

#include "dfe/model/fscNFe.h"
#include "dfe/xml/fscNFeW.h"

#include <memory>
#include <string>
#include <vector>

namespace fixtures {

// Valid numbers used throughout.
inline const std::string kCnpjEmit = "11222333000181";
inline const std::string kCnpjDest = "11444777000161";
inline const std::string kCpf = "52998224725";
inline const std::string kIeSP = "110042490114";

Money m(const char* text);
dfe::Decimal d(const char* text);

// Identification, issuer and totals of a model 55 document, without items.
void fillNFeHeader(fscNFe::TNFe& nfe);
// The same for an NFC-e (model 65), issuer under the simplified regime.
void fillNFCeHeader(fscNFe::TNFe& nfe);
// A goods item with product data; the caller sets its taxes.
fscNFe::TDetCollectionItem& addItem(fscNFe::TNFe& nfe, const char* code, const char* price, const char* qty);
// Placeholder signature values (valid Base64, not a real signature), so
// that the writer emits the Signature block the complete schema requires.
void placeholderSignature(fscNFe::TNFe& nfe);

// The complete NF-e fixture: items with CST 00, 10, 20, 40, 51, 60, 70, 90,
// IPI taxed and untaxed, PIS/COFINS by rate, by quantity, untaxed and other.
void buildNFe(fscNFe::TNFe& nfe);
// The complete NFC-e fixture: CSOSN 102, 500 and 900, card payment, QR code.
void buildNFCe(fscNFe::TNFe& nfe);

struct Written {
    bool ok = false;
    std::string xml;
    std::vector<std::string> alerts;
};
Written write(fscNFe::TNFe& nfe);

// An import declaration on the first item with `additions` additions.
void addImport(fscNFe::TNFe& nfe, int additions);

// The project's copy of the official schemas.
std::string schemaDir();
// Validates against nfe_v4.00.xsd; the errors, if any, joined.
std::string validate(const std::string& xml, const std::string& schema = "nfe_v4.00.xsd");

std::string joined(const std::vector<std::string>& lines);

// The text with the first `from` replaced by `to`; a `from` the text lacks
// throws std::invalid_argument naming it.
std::string replaced(std::string text, const std::string& from, const std::string& to);

// The first difference between two XML texts (names, attributes, the text of
// leaf elements, the order and count of children), as a path; empty when
// equal. With `sameNumbers`, leaf texts that are the same number ("40.0000"
// and "40.00") are equal.
std::string xmlDifference(const std::string& original, const std::string& written, bool sameNumbers = false);

} // namespace fixtures

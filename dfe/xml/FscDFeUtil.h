#pragma once
// Routines shared by the NF-e writer and the signing layer: access key and
// numeric code, signature template, checks of import, export, drawback and
// RECOPI numbers, municipality files and the CSRT hash.

#include "dfe/model/DateTime.h"

#include <string>
#include <string_view>

namespace FscDFeUtil {

using dfe::DateTime;

enum TSSLDgst : unsigned char { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };

int GenerateNumericCode(int documentNumber);
std::string GenerateAccessKey(int cUF, const std::string& issuerId, int serie, const DateTime& emission,
                              int nNF, int tpEmis, int& numericCode, int model);
// The signature and digest method URIs of a digest (SHA-1 for any other).
struct SignatureMethods {
    const char* signature;
    const char* digest;
};
SignatureMethods SignatureMethodsOf(TSSLDgst digest);
std::string MakeSignatureTemplate(const std::string& referenceId, bool withCertificate,
                                  const std::string& extraAttributes, TSSLDgst digest);
// Throws dfe::EFscDFeException when the value has no opening or closing quote.
std::string ExtractURI(const std::string& xml, const std::string& element = {},
                       const std::string& idAttribute = "Id");
bool XmlIsSigned(const std::string& xml);
// True when the first 50 characters declare the UTF-8 encoding.
bool DeclaresUtf8(const std::string& xml);
// The document without its leading XML declaration: a message placed
// inside another document (a SOAP body) carries none of its own.
std::string WithoutDeclaration(const std::string& xml);

bool IsValidImportDocumentDV(std::string_view text);
bool IsValidImportDocument(std::string_view text);
bool IsValidRENumber(std::string_view text);
bool IsValidDrawback(std::string_view text);
bool IsValidRECOPI(std::string_view text);
bool IsValidNVE(std::string_view text);

// The modulus-11 digit of the validator: weights from `first` to `last`
// applied from the rightmost digit leftwards, repeating.
int Modulo11(std::string_view digits, int first = 2, int last = 9);

std::string GetMunicipalityName(const std::string& uf, int code, const std::string& folder = {});
int GetMunicipalityCode(const std::string& name, const std::string& uf, const std::string& folder = {});

std::string CalcHashCSRT(const std::string& csrt, const std::string& accessKey);

// The current year's last two digits, read from the workstation's clock;
// tests may fix it.
int CurrentYearTwoDigits();
void SetCurrentYearForTests(int fourDigitYear);

} // namespace FscDFeUtil

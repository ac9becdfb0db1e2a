#pragma once
// The official NF-e / NFC-e schemas the project ships (package PL_010b,
// layout 4.00). The build and the installation put them in
// "schemas/nfe-PL_010b" beside the programs; every document is checked
// against them before it leaves.

#include <string>
#include <string_view>
#include <vector>

namespace dfe {

// Name of the schema package folder inside "schemas".
inline constexpr const char* SCHEMA_PACKAGE = "nfe-PL_010b";

// The folder of the schemas: the one set by SetSchemaFolder, otherwise
// "schemas/nfe-PL_010b" of the files shipped with the programs
// (apppaths::shippedPath: the build's bin or the installation's share).
std::string SchemaFolder();
// Sets the folder; an empty text goes back to the shipped copy.
void SetSchemaFolder(const std::string& folder);

// Validates an NF-e or NFC-e (an NFe root against nfe_v4.00.xsd, an nfeProc
// root against procNFe_v4.00.xsd) with the schemas of SchemaFolder(). Each
// problem is one line of `errors`; a missing schema folder is a problem too.
bool ValidateNFeXml(std::string_view xml, std::vector<std::string>& errors);

// The CT-e schema packages (layouts 3.00 and 4.00), beside the NF-e one in
// "schemas".
inline constexpr const char* CTE_SCHEMA_PACKAGE_300 = "cte-PL_CTe_300a";
inline constexpr const char* CTE_SCHEMA_PACKAGE_400 = "cte-PL_CTe_400";

// Validates a CT-e (a CTe root against cte_vX.xsd, a cteProc root against
// procCTe_vX.xsd) with the package of the versao attribute of its infCte
// ("3.00" or "4.00"); another version is a problem of its own.
bool ValidateCTeXml(std::string_view xml, std::vector<std::string>& errors);

} // namespace dfe

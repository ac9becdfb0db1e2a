/*
 * Picks the XSD that fits a fiscal document and checks the document against it. Both validators
 * parse the text once to read its root name, and for a CT-e its version, then pass the untouched
 * text to ValidateAgainstSchema, which parses it again. Problems are appended to the caller's
 * list, which is not cleared first. The folder override is shared by all threads behind one mutex.
 */
#include "dfe/xml/DFeSchemas.h"

#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "dfe/xml/XmlDocument.h"

#include <QDir>

#include <filesystem>
#include <mutex>

namespace dfe {

namespace {

std::mutex& folderMutex()
{
    static std::mutex m;
    return m;
}

std::string& folderOverride()
{
    static std::string f;
    return f;
}

} // namespace

std::string SchemaFolder()
{
    {
        // The override is copied into the result while the lock is held, so a concurrent
        // SetSchemaFolder cannot change it midway.
        std::lock_guard lock(folderMutex());
        if (!folderOverride().empty())
            return folderOverride();
    }
    return apppaths::shippedPath(QStringLiteral("schemas/") + QLatin1String(SCHEMA_PACKAGE)).toStdString();
}

void SetSchemaFolder(const std::string& folder)
{
    std::lock_guard lock(folderMutex());
    folderOverride() = folder;
}

bool ValidateNFeXml(std::string_view xml, std::vector<std::string>& errors)
{
    const std::string folder = SchemaFolder();
    std::error_code ec;
    // With the error_code overload a path that cannot be read counts as missing instead of
    // throwing.
    if (!std::filesystem::is_regular_file(folder + "/nfe_v4.00.xsd", ec)) {
        errors.push_back("Esquemas da NF-e não encontrados em " + folder);
        return false;
    }
    std::string root;
    try {
        root = xmlnode::name(XmlDocument::Parse(xml).root());
    } catch (const std::exception& e) {
        errors.push_back(e.what());
        return false;
    }
    const std::string schema = root == "nfeProc" ? "procNFe_v4.00.xsd" : "nfe_v4.00.xsd";
    return ValidateAgainstSchema(xml, folder + "/" + schema, errors);
}

bool ValidateCTeXml(std::string_view xml, std::vector<std::string>& errors)
{
    std::string root, version;
    try {
        const XmlDocument doc = XmlDocument::Parse(xml);
        root = xmlnode::name(doc.root());
        // Without a CTe or infCte the lookups pass null along and the version stays empty, which
        // is refused below as a version without a schema.
        xmlNodePtr cte = root == "cteProc" ? xmlnode::child(doc.root(), "CTe") : doc.root();
        version = xmlnode::attribute(xmlnode::child(cte, "infCte"), "versao");
    } catch (const std::exception& e) {
        errors.push_back(e.what());
        return false;
    }
    const char* package = version == "3.00" ? CTE_SCHEMA_PACKAGE_300 : version == "4.00" ? CTE_SCHEMA_PACKAGE_400 : nullptr;
    if (!package) {
        errors.push_back("Versão de CT-e sem esquema: \"" + version + "\"");
        return false;
    }
    // The CT-e package is a sibling of the NF-e one: ".../schemas/nfe-PL_010b" becomes
    // ".../schemas/cte-PL_CTe_400". A folder set by the caller must therefore end in the package
    // name, without a trailing slash.
    const std::string folder = std::filesystem::path(SchemaFolder()).parent_path().string() + "/" + package;
    const std::string schema = (root == "cteProc" ? "procCTe_v" : "cte_v") + version + ".xsd";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(folder + "/" + schema, ec)) {
        errors.push_back("Esquemas do CT-e não encontrados em " + folder);
        return false;
    }
    return ValidateAgainstSchema(xml, folder + "/" + schema, errors);
}

} // namespace dfe

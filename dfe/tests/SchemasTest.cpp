#include "Fixtures.h"

#include "core/AppPaths.h"
#include "dfe/xml/DFeSchemas.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>

using namespace fixtures;

namespace {

// Restores the library's schema setting and the program folder.
struct SchemaSettingGuard {
    ~SchemaSettingGuard()
    {
        dfe::SetSchemaFolder({});
        apppaths::setProgramFolder({});
    }
};

} // namespace

TEST(Schemas, ShipWithTheProjectAndTheTestsUseThatCopy)
{
    EXPECT_TRUE(std::filesystem::is_regular_file(schemaDir() + "/nfe_v4.00.xsd")) << schemaDir();
    EXPECT_TRUE(std::filesystem::is_regular_file(schemaDir() + "/procNFe_v4.00.xsd")) << schemaDir();
    EXPECT_NE(schemaDir().find("/dfe/schemas/nfe-PL_010b"), std::string::npos) << schemaDir();
}

TEST(Schemas, LibraryFindsTheCopyBesideTheProgram)
{
    SchemaSettingGuard guard;
    // The test program lives in the build's bin folder, where the build put
    // the schemas beside it.
    int argc = 1;
    char name[] = "dfe_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const std::string folder = dfe::SchemaFolder();
    EXPECT_EQ(folder, QCoreApplication::applicationDirPath().toStdString() + "/schemas/nfe-PL_010b");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/nfe_v4.00.xsd")) << folder;

    fscNFe::TNFe nfe;
    buildNFe(nfe);
    const auto w = write(nfe);
    std::vector<std::string> errors;
    EXPECT_TRUE(dfe::ValidateNFeXml(w.xml, errors)) << joined(errors);

    // A broken document is refused with the schema's reasons.
    errors.clear();
    std::string broken = w.xml;
    broken.replace(broken.find("<natOp>"), 7, "<natOpX>");
    broken.replace(broken.find("</natOp>"), 8, "</natOpX>");
    EXPECT_FALSE(dfe::ValidateNFeXml(broken, errors));
    EXPECT_NE(joined(errors).find("natOpX"), std::string::npos) << joined(errors);
}

TEST(Schemas, FolderCanBeSetAndAMissingFolderIsAnError)
{
    SchemaSettingGuard guard;
    dfe::SetSchemaFolder(schemaDir());
    EXPECT_EQ(dfe::SchemaFolder(), schemaDir());

    // the program's own folder named elsewhere (its config.ini) does not
    // move the schemas that ship beside the executable
    dfe::SetSchemaFolder({});
    apppaths::setProgramFolder(QStringLiteral("/nonexistent/program"));
    EXPECT_EQ(dfe::SchemaFolder().find("/nonexistent/program"), std::string::npos) << dfe::SchemaFolder();
    dfe::SetSchemaFolder("/nonexistent/program/schemas/nfe-PL_010b");
    std::vector<std::string> errors;
    fscNFe::TNFe nfe;
    buildNFe(nfe);
    EXPECT_FALSE(dfe::ValidateNFeXml(write(nfe).xml, errors));
    EXPECT_NE(joined(errors).find("/nonexistent/program/schemas/nfe-PL_010b"), std::string::npos) << joined(errors);
}

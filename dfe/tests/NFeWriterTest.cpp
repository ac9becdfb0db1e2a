#include "Fixtures.h"

#include "dfe/xml/XmlDocument.h"
#include "dfe/xml/fscAuxiliar.h"
#include "dfe/xml/fscNFeR.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace fscNFe;
using namespace fixtures;

// Skips when the schema folder is truly absent; in CI it must be there.
#define REQUIRE_SCHEMAS()                                                                                   \
    if (schemaDir().empty()) {                                                                             \
        if (std::getenv("CI"))                                                                             \
            FAIL() << "Official schema folder not found at " DFE_XSD_DIR;                                  \
        GTEST_SKIP() << "Official schema folder not found at " DFE_XSD_DIR "; schema validation skipped";   \
    }

TEST(NFeFixtures, ModelFiftyFiveValidatesAgainstTheOfficialSchema)
{
    REQUIRE_SCHEMAS();
    TNFe nfe;
    buildNFe(nfe);
    const auto w = write(nfe);
    EXPECT_TRUE(w.ok) << joined(w.alerts);
    EXPECT_EQ(validate(w.xml), "") << w.xml;
}

TEST(NFeFixtures, ModelSixtyFiveValidatesAgainstTheOfficialSchema)
{
    REQUIRE_SCHEMAS();
    TNFe nfe;
    buildNFCe(nfe);
    const auto w = write(nfe);
    EXPECT_TRUE(w.ok) << joined(w.alerts);
    EXPECT_EQ(validate(w.xml), "") << w.xml;
}

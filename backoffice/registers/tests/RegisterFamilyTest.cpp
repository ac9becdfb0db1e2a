// The document checks the registers share.

#include "backoffice/registers/RegisterFamily.h"

#include <gtest/gtest.h>

// Checks the shared state registration rule from a table of cases: an accepted pair gives an empty
// text and a refused one gives the common refusal text.
TEST(StateRegistration, ExemptOrBlankNeedsNoStateWhileANumberDoes)
{
    const QString refused = regfamily::invalidStateRegistrationText();
    const struct {
        const char* registration;
        const char* state;
        bool accepted;
    } cases[] = {
        {"", "", true},
        {"   ", "", true},
        {"ISENTO", "", true},
        {" isento ", "", true},
        {"ISENTO", "35", true},
        {"110.042.490.114", "35", true},
        {"110.042.490.115", "35", false},
        {"110.042.490.114", "", false},   // a number is checked for a state, and there is none
        {"110.042.490.114", "XX", false},
        {"ISENTA", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(regfamily::stateRegistrationProblem(QString::fromLatin1(c.registration), QString::fromLatin1(c.state)),
                  c.accepted ? QString() : refused)
            << c.registration << " / " << c.state;
}

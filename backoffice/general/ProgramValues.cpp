/*
 * Hands out one shared instance of each settings struct, built with its defaults on first use.
 */
#include "backoffice/general/ProgramValues.h"

ProgramValues& ProgramValues::instance()
{
    static ProgramValues v;
    return v;
}

GeneralSettings& GeneralSettings::instance()
{
    static GeneralSettings s;
    return s;
}

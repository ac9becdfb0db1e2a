/*
 * Keeps the program's single NFC-e maker, empty until one is assigned.
 */
#include "pos/ui/TillNfce.h"

TillNfceMaker& tillNfceMaker()
{
    static TillNfceMaker maker;
    return maker;
}

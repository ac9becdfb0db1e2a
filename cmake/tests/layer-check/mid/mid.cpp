/*
 * Adds 1 to low(), so mid() gives 1 + 1 = 2.
 */
#include "mid/mid.h"
#include "low/low.h"

int mid() { return low() + 1; }

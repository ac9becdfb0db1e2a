/*
 * Supplies the constant 1 on which mid() and peer() build.
 */
#include "low/low.h"

int low() { return 1; }

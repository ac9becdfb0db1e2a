/*
 * Adds 2 to low(), so peer() gives 1 + 2 = 3.
 */
#include "peer/peer.h"
#include "low/low.h"

int peer() { return low() + 2; }

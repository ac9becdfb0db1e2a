/*
 * Adds mid() and peer(), so high() gives 2 + 3 = 5.
 */
#include "high/high.h"
#include "mid/mid.h"
#include "peer/peer.h"

int high() { return mid() + peer(); }

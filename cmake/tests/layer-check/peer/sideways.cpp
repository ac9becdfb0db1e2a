#include "peer/peer.h"
#include "mid/mid.h"

#pragma once
// The data modules' row sets live in the core (core/RowSet.h).
#include "core/RowSet.h"

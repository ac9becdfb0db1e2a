#include "sped/efd/FscTXTClass.h"
#include <gtest/gtest.h>
TEST(X, Y) {}

#include <gtest/gtest.h>
TEST(TactivoScreen, Builds) {}

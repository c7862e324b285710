/*
 * An empty test, passing whenever the test program builds and starts.
 */
#include <gtest/gtest.h>
TEST(VorlagenBau, Leer) {}

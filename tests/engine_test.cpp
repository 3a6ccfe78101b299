#include <gtest/gtest.h>

#include "platform/engine.h"

TEST(Smoke, Builds) { ps::Engine e; EXPECT_EQ(e.FrameCount(), 0); }

#pragma once
// A time checked to the frame: within the frame that crosses `expected`.
#include <gtest/gtest.h>

#define EXPECT_AT(actual, expected, frame)                                                    \
  EXPECT_TRUE((actual) >= (expected) - 1e-4f && (actual) < (expected) + (frame) + 1e-4f) \
      << "at " << (actual) << " s, expected " << (expected) << " s"

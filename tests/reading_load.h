// A vector load of a small inline stream in a chosen reading, for the tests of the readings.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "tests/load_rig.h"
#include "tests/support/nap_test_support.h"

// The vector load of hex read in reading (and profile, when given); the load must succeed.
inline LoadOutcome VectorLoadIn(const char* reading, std::string_view hex,
                                const char* profile = nullptr) {
  const ReadingScope scope(reading, profile);
  LoadOutcome out = RunLoad(Entry::kVector, Hex(hex));
  EXPECT_EQ(out.result, 1);
  return out;
}

// Threads follow the cores the process may use, not the machine's count.
#include <gtest/gtest.h>

#include "engine/cores.h"

namespace eng {
namespace {

TEST(CoresTest, CgroupQuotaCapsTheAffinityCount) {
  struct Case {
    int affinity;
    const char* cpuMax;
    int want;
  } cases[] = {
      {15, nullptr, 15},          // no cgroup file
      {15, "max 100000", 15},     // no quota
      {15, "200000 100000", 2},   // two cores' worth
      {15, "150000 100000", 2},   // a part core still runs a thread
      {15, "50000 100000", 1},
      {1, "800000 100000", 1},    // taskset -c 0 in a roomy container
      {4, "garbage", 4},          // a broken file is ignored
      {4, "-5 100000", 4},
      {4, "100000 0", 4},
      {0, nullptr, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UsableCoresFrom(c.affinity, c.cpuMax), c.want) << c.affinity << " / " << (c.cpuMax ? c.cpuMax : "none");
  EXPECT_GE(UsableCores(), 1);
}

}  // namespace
}  // namespace eng

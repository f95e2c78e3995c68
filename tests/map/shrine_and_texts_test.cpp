// The shrine's heal and the region texts.
#include <gtest/gtest.h>

#include "map/map_ui.h"
#include "map/shrine_node.h"

namespace ember {
namespace {

// The limit is the total minus the heal, 40 - 10 = 30. Below it the whole heal is added, so 29
// gives 39; from 30 upwards the result is the total itself, so no row can pass 40.
TEST(Shrine, HealsUpToTheMaximum) {
  struct Case {
    int current, total, heal, expected;
  } cases[] = {
      {25, 40, 10, 35},
      {32, 40, 10, 40},  // 32 is not below 30: filled up
      {30, 40, 10, 40},
      {29, 40, 10, 39},
      {40, 40, 10, 40},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShrineNode::HealedHealth(c.current, c.total, c.heal), c.expected) << c.current << "/" << c.total;
}

TEST(MapUIText, RegionAndDistanceByPlanet) {
  struct Case {
    int planet;
    const char* region;
    const char* distance;
  } cases[] = {
      {0, "PLUTO REGION", "9th before The Sun"}, {6, "EARTH REGION", "3rd before The Sun"},
      {7, "VENUS REGION", "2nd before The Sun"}, {8, "MERCURY REGION", "1st before The Sun"},
      {9, "SUN REGION", "Terminus"},
  };
  for (const Case& c : cases) {
    std::string region, distance;
    ASSERT_TRUE(MapUIText::TextsFor(c.planet, region, distance));
    EXPECT_EQ(region, c.region);
    EXPECT_EQ(distance, c.distance);
  }
  // Planet 10 has no texts. The preset word shows that a refused lookup leaves the region as the
  // caller had it.
  std::string region = "kept", distance = "kept";
  EXPECT_FALSE(MapUIText::TextsFor(10, region, distance));
  EXPECT_EQ(region, "kept");
}

}  // namespace
}  // namespace ember

// Every enemy of the shipped roster keeps its name on one line beside the
// portrait: a second line would fall on the health bar.
#include <gtest/gtest.h>

#include "battle/setup/battle_setup.h"
#include "scenes/battle_dressing.h"
#include "procgen/roster.h"
#include "engine/backend/sdl/text_renderer.h"
#include "support/data_files.h"

namespace ember {
namespace {

TEST(EnemyNameFit, EveryRosterNameFitsItsLabelOnOneLineAtTheSmallestSize) {
  eng::sdl::TextRenderer text;
  std::string why;
  ASSERT_TRUE(text.LoadFonts(&why)) << why;
  const BattleLayout layout = BattleScreenLayout();
  ASSERT_TRUE(layout.enemyName.has_value());
  const eng::Vec2 box = layout.enemyName->size;
  // In reference pixels: the canvas scale is 1 here.
  eng::sdl::TextStyle style;
  style.bold = true;
  style.px = int(kEnemyNameMinSize);
  for (const auto& planet : procgen::ParseRoster(ShippedData(procgen::kRosterFile)))
    for (const std::string& name : planet) {
      int w = 0, h = 0;
      text.Measure(name, style, {}, w, h);
      EXPECT_LE(w, box.x) << name;
      EXPECT_LE(h, box.y) << name;
    }
}

}  // namespace
}  // namespace ember

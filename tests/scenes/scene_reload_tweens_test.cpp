// Every scene change ends the tweens its scene started: the count of live
// tweens stays the same however often the scenes come back (a backdrop's
// endless loop that outlived its scene made each journey slower than the last).
#include <gtest/gtest.h>

#include "core/game_names.h"
#include "engine/engine.h"
#include "engine/tween/tween.h"
#include "support/game_options.h"
#include "support/harness.h"

namespace {

using namespace ember;

TEST(SceneReloads, LeaveNoTweensBehind) {
  eng::test::Harness h(test::GameOptions());
  // Long enough in each scene for its loops to have come round.
  auto tour = [&] {
    for (const char* scene : {scenes::kCombat, scenes::kMap, scenes::kTitle}) {
      h.Load(scene);
      h.RunFor(3);
    }
  };
  tour();
  const int afterOne = eng::tween::ActiveCount();
  for (int i = 0; i < 5; ++i) tour();
  EXPECT_LE(eng::tween::ActiveCount(), afterOne);
}

}  // namespace

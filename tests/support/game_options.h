#pragma once
// A harness that starts the whole game headless at every start, as the
// game's own start-up does: its configuration and all its content.
#include "content/content.h"
#include "scenes/game_setup.h"
#include "support/harness.h"

namespace ember::test {

inline eng::test::Harness::Options GameOptions(GameConfig config = {false, false, true}) {
  eng::test::Harness::Options o;
  o.setup = [config] {
    ConfigureGame(config);
    RegisterContent();
  };
  return o;
}

}  // namespace ember::test

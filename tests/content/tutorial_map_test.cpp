// The first map visit's hints on a stand-in for the map scene (the objects
// the hints point at, by the names of data/tutorial.json), played through by
// a bot as the map's bot will.
#include <gtest/gtest.h>

#include "battle/setup/enemy_info.h"
#include "content/content.h"
#include "content/game_setup.h"
#include "content/tutorial_content.h"
#include "core/save_slot.h"
#include "devtools/autoplay/hint_player.h"
#include "engine/engine.h"
#include "engine/ui/ui_build.h"
#include "support/game_options.h"
#include "support/harness.h"
#include "tutorial/hint_manager.h"

namespace {

using namespace ember;

using ember::test::GameOptions;

// Taps through hints and nothing else.
class HintBot : public eng::Component {
 public:
  void Update() override { PlayHints(); }
};

// The button listeners keep a pointer to this object, so it must stay where it was built and not
// be copied or moved.
struct MapStandIn {
  eng::test::Harness h{GameOptions()};
  HintManager* hints = nullptr;
  std::vector<std::string> clicked;

  explicit MapStandIn(bool fromTitle, int curNode = 1) {
    h.Build([&] {
      SaveDataGeneric<int32_t>("CurNode").SetValue(curNode);
      auto* carrier = eng::GameObject::Create("EnemyInfo")->AddComponent<EnemyInfo>();
      carrier->fromMainMenu = fromTitle;
      // Wakes the carrier within the build, with its flag already set, so it is awake when
      // BuildMapTutorial() runs a few lines later.
      eng::Engine::Get().WakeNow(&carrier->gameObject());
      auto* root = eng::GameObject::CreateUI("MapCanvas");
      root->AddComponent<eng::Canvas>();
      auto button = [&](const std::string& name, eng::Vec2 at) {
        eng::Transform* t = eng::build::Rect(name, &root->transform(), at, {200, 120});
        eng::build::Picture(*t, "", eng::Color::White(), true);
        t->gameObject().AddComponent<eng::Button>()->AddListener([this, name] { clicked.push_back(name); });
      };
      button("MapNode1", {0, -600});
      eng::build::Picture(*eng::build::Rect("StatBox", &root->transform(), {0, -300}, {500, 250}), "");
      button("TravelButton", {0, -380});
      button("FightButton", {0, -1000});
      // Comes after the node, the stat box and the buttons, since the hints point at these objects
      // by name.
      hints = BuildMapTutorial();
      eng::GameObject::Create("Bot")->AddComponent<HintBot>();
    }, "MapScene");
  }
};

TEST(MapTutorial, TheFirstVisitTeachesNodeStatBoxTravelAndFightInOrder) {
  MapStandIn s(/*fromTitle=*/true);
  ASSERT_TRUE(s.hints);
  s.h.RunFor(3.4f);
  EXPECT_EQ(s.h.LogCount("[HintDisplay] Pausing game"), 0);  // the overview's zoom still plays
  ASSERT_TRUE(s.h.RunUntil([&] { return s.clicked.size() == 3; }, 30));
  EXPECT_EQ(s.clicked, (std::vector<std::string>{"MapNode1", "TravelButton", "FightButton"}));
  // Four pauses for three clicks: the stat box has a picture but no button, so its hint is tapped
  // through without adding to the clicked names.
  EXPECT_EQ(s.h.LogCount("[HintDisplay] Pausing game"), 4);
  s.h.Step(2);
  // The hints pause the game, so time has to run at normal speed again once the last one closes.
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_FALSE(s.hints->Display()->Visible());
}

TEST(MapTutorial, NoHintsOnceThePlayerHasMovedOn) {
  // Both conditions differ from the first test: the visit does not come from the title, and the
  // player stands on node 4.
  MapStandIn s(/*fromTitle=*/false, /*curNode=*/4);
  s.h.RunFor(5);
  EXPECT_EQ(s.h.LogCount("[HintDisplay] Pausing game"), 0);
  EXPECT_TRUE(s.clicked.empty());
}

}  // namespace

/*
 * Plays lists of hints through the manager on the overlay of HintScene, with taps and turn changes
 * as input, and checks which hint is up, whether the game pauses and when the end of the list is
 * reported. The tests fill the list after the scene is built, because the hints point at its
 * pictures and buttons, and before the first Step, when the manager starts on it. Combat hints
 * also depend on the global turn state, which SetTurn changes. The map tests put two gates beside
 * the manager that delay it or switch it off.
 */
#include "support/battle_seams.h"
#include "tutorial/hint_manager.h"

#include <gtest/gtest.h>

#include "battle/setup/enemy_info.h"
#include "battle/turn_state.h"
#include "battle/zones/number_card_zone.h"
#include "core/analytics.h"
#include "core/game_names.h"
#include "core/save_slot.h"
#include "engine/services/analytics_service.h"
#include "tutorial/hint_fixture.h"
#include "tutorial/hint_gates.h"

namespace ember::test {
namespace {

using HT = HintManager::HintType;

// A hint sequence on the fixture's display; `hints` is filled by each test.
struct SequenceScene : HintScene {
  HintManager* manager;  // set in the body: the base's build runs before members initialise
  int done;
  explicit SequenceScene(std::vector<HintManager::Hint> hints,
                         const std::function<void(eng::GameObject&)>& more = {})
      : HintScene([&](eng::GameObject& d) {
          auto* m = d.AddComponent<HintManager>();
          m->Hints = std::move(hints);
          // The callback writes to a member that gets its 0 only after the base is built, so the
          // list must not end during the build. It holds this, so the scene must stay where it was
          // made.
          m->OnHintsDone.push_back([this] { ++done; });
          if (more) more(d);
        }) {
    manager = display->GetComponent<HintManager>();
    done = 0;
  }
};

// Starts from a normal hint and ties it to one turn number and one side; both have to fit before
// the hint is due.
HintManager::Hint CombatHint(eng::UIImage* image, const std::string& text, int turn, TurnState during) {
  HintManager::Hint h = NormalHint(image, text);
  h.CombatHint = true;
  h.TurnNumber = turn;
  h.ShowDuringTurn = during;
  return h;
}

// The turn state is global and outlives a scene, so a test that calls this sets NONE and 0 again
// at its end. The start turn is passed back as it was read.
void SetTurn(TurnState state, int number) {
  TurnStateSeam::Set(state, TurnStatics::StartTurn(), number);
}

TEST(HintManager, AnEmptyListHidesTheDisplayOnTheFirstFrameAndEndsAtOnce) {
  SequenceScene s({});
  // Several steps, so that an end reported on each frame would push the count above 1.
  s.h.Step(5);
  EXPECT_EQ(s.Group().alpha, 0);
  EXPECT_EQ(s.Pauses(), 0);
  EXPECT_EQ(s.done, 1);
  EXPECT_EQ(s.manager->CurrentHint(), nullptr);
}

TEST(HintManager, NormalHintsShowInOrderAndATapAnywhereCompletesEach) {
  SequenceScene s({});
  s.manager->Hints = {NormalHint(s.picture, "one"), NormalHint(s.picture, "two")};
  s.h.Step(2);
  EXPECT_EQ(s.Text(), "one");
  EXPECT_EQ(eng::Time::timeScale(), 0.f);
  EXPECT_TRUE(s.display->CardHighlight->raycastTarget);  // a tap-to-go-on hint keeps taps off the game
  s.h.TapAt({900, 100});
  s.h.Step();
  EXPECT_EQ(s.Text(), "two");
  EXPECT_EQ(s.done, 0);
  s.h.TapAt({50, 1800});
  s.h.Step();
  EXPECT_EQ(s.done, 1);
  EXPECT_EQ(s.Group().alpha, 0);
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

TEST(HintManager, ACombatHintWhoseTurnHasPassedIsSkippedForTheNextAtOnce) {
  SequenceScene s({});
  SetTurn(TurnState::PLAYER, 3);
  // The battle is in turn 3, so a hint for turn 2 can no longer come due. The skip is seen in the
  // log and in the index, which stands at 1, the second entry.
  s.manager->Hints = {CombatHint(s.picture, "too late", 2, TurnState::PLAYER), NormalHint(s.picture, "next")};
  s.h.Step(2);
  EXPECT_EQ(s.h.LogCount("SKIPPING HINT"), 1);
  EXPECT_EQ(s.Text(), "next");
  EXPECT_EQ(s.manager->Index(), 1);
  SetTurn(TurnState::NONE, 0);
}

TEST(HintManager, ACombatHintForTheEnemysTurnWaitsThroughThePlayersTurn) {
  SequenceScene s({});
  SetTurn(TurnState::PLAYER, 2);
  // The turn number already fits and only the side is wrong, so this checks the side by itself.
  s.manager->Hints = {CombatHint(s.picture, "enemy", 2, TurnState::ENEMY)};
  s.h.Step(30);
  EXPECT_EQ(s.Pauses(), 0);
  EXPECT_TRUE(s.manager->BetweenHints());
  EXPECT_FALSE(s.manager->HintDue());
  SetTurn(TurnState::ENEMY, 2);
  // HintDue looks at the turn state as it is now and turns true before any step; the display needs
  // frames to follow.
  EXPECT_TRUE(s.manager->HintDue());
  s.h.Step(2);
  EXPECT_EQ(s.Text(), "enemy");
  EXPECT_EQ(s.Pauses(), 1);
  SetTurn(TurnState::NONE, 0);
}

TEST(HintManager, AButtonHintIsCompletedByItsButtonOnly) {
  SequenceScene s({});
  HintManager::Hint hint;
  hint.Type = HT::Button;
  hint.Button = eng::Ref<eng::Button>(s.button);
  hint.Image = eng::Ref<eng::UIImage>(s.button->GetComponent<eng::UIImage>());
  hint.Text = "press";
  hint.CombatHint = false;
  s.manager->Hints = {hint};
  s.h.Step(2);
  EXPECT_FALSE(s.display->CardHighlight->raycastTarget);  // the tap goes through to the button
  // Both taps miss the button, which is 300 x 80 around (700, 1200): one hits another object, the
  // other lands at y 1800.
  s.h.Tap("Picture");
  s.h.TapAt({540, 1800});
  s.h.Step(3);
  EXPECT_EQ(s.done, 0);
  EXPECT_EQ(s.Text(), "press");
  s.h.Tap("Button");
  s.h.Step();
  EXPECT_EQ(s.done, 1);
}

TEST(HintManager, AHintOnACardThatIsNotThereIsLeftOutRatherThanWaitedOnForever) {
  SequenceScene s({});
  HintManager::Hint hint;
  hint.Type = HT::NumberCard;
  hint.CardIndex = 2;
  hint.CombatHint = false;
  hint.Text = "tap the third card";
  // The zone is added to the scene that already stands. It holds no cards, so index 2 finds
  // nothing and the hint after it must show.
  eng::Engine::Get().Build([&] {
    auto* zone = eng::GameObject::CreateUI("EmptyZone")->AddComponent<TableZone>();
    hint.NumberCardZone = eng::Ref<NumberCardZone>(zone);
  });
  s.manager->Hints = {hint, NormalHint(s.picture, "after")};
  s.h.Step(2);
  EXPECT_TRUE(s.h.LogHas("no card at index 2"));
  EXPECT_EQ(s.Text(), "after");
}

TEST(HintManager, ReportsShowingAndCompletionWithEachHintsLocation) {
  // Declared before the scene and so destroyed after it, because the manager is given its address.
  ProgressionEvent tutorialEvent("TutorialHint");
  SequenceScene s({});
  // The sink is in place before the first step, so the start of the first hint is recorded too.
  auto sink = eng::services::AnalyticsService::UseMemorySink();
  s.manager->tutorialEvent = &tutorialEvent;
  for (const char* text : {"first", "second"}) {
    s.manager->Hints.push_back(NormalHint(s.picture, text));
    s.manager->Hints.back().AnalyticsEventTrigger = true;
  }
  s.h.Step(2);
  s.h.RunFor(2);  // the game is paused: no game time passes for the duration
  s.h.TapAt({10, 10});
  s.h.Step(2);
  s.h.TapAt({10, 10});
  s.h.Step(2);
  std::vector<std::string> seen;
  // Other events may reach the sink, so only this name is kept. Each line reads kind, location,
  // duration: in "progressionEnd tutorial hint number 1 0" the 1 is the hint's index and the 0 its
  // duration.
  for (const auto& r : sink->reports)
    if (r.name == "TutorialHint")
      seen.push_back(r.kind + " " + r.progression.sourceLocation + " " + std::to_string(r.progression.duration));
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "progressionStart tutorial hint number 0 0", "progressionEnd tutorial hint number 0 0",
                      "progressionStart tutorial hint number 1 0", "progressionEnd tutorial hint number 1 0"}));
}

// The map's gates, on a stand-in for the map scene: the carrier, the saved
// node and the overlay with one hint.
struct MapStandIn : SequenceScene {
  explicit MapStandIn(bool fromTitle, int curNode = 0)
      : SequenceScene({}, [fromTitle, curNode](eng::GameObject& d) {
          // A node of 0 writes nothing to the save slot. Any other value is stored during the
          // build, before the gates wake.
          if (curNode) SaveDataGeneric<int32_t>(keys::kCurNode).SetValue(curNode);
          // The carrier comes from the title scene: it is there before the map wakes.
          auto* carrier = eng::GameObject::Create("EnemyInfo")->AddComponent<EnemyInfo>();
          carrier->fromMainMenu = fromTitle;
          // Wakes the carrier in the middle of the build, with its flag already set, while the
          // overlay's own objects wait for the build to end.
          eng::Engine::Get().WakeNow(&carrier->gameObject());
          d.AddComponent<DelayHintIfComingFromTitle>();
          d.AddComponent<DisableHintIfMovedNode>()->NodeToShowHintsFor = 1;
        }) {}
};

HintManager::Hint MapHint(eng::UIImage* image) {
  HintManager::Hint h = NormalHint(image, "node");
  h.DelayBeforeShowing = 0.5f;
  return h;
}

TEST(MapHints, ComingFromTheTitleTheFirstHintWaitsForTheOpeningTransition) {
  for (bool fromTitle : {true, false}) {
    SCOPED_TRACE(fromTitle ? "from the title" : "from a battle");
    MapStandIn s(fromTitle);
    s.manager->Hints = {MapHint(s.picture)};
    ASSERT_TRUE(s.h.RunUntil([&] { return s.display->Visible(); }, 10));
    // The hint's own half second is added to the gate's delay: kDelay + 0.5 from the title, 0.5
    // from a battle. The bounds allow 1 ms of rounding below and 0.1 s of frames above.
    const float expected = (fromTitle ? DelayHintIfComingFromTitle::kDelay : 0) + 0.5f;
    EXPECT_GE(eng::Time::time(), expected - 1e-3f);
    EXPECT_LT(eng::Time::time(), expected + 0.1f);
  }
}

TEST(MapHints, NoHintUnlessThePlayerStandsOnTheHintsNode) {
  struct Case {
    int curNode;
    bool shown;
  } cases[] = {{1, true}, {5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.curNode);
    MapStandIn s(false, c.curNode);
    s.manager->Hints = {MapHint(s.picture)};
    // Two seconds are well past the hint's delay of 0.5 s, so a count of 0 on node 5 means the
    // gate for node 1 held it back, not that it was still waiting.
    s.h.RunFor(2);
    EXPECT_EQ(s.Pauses(), c.shown ? 1 : 0);
    EXPECT_EQ(s.manager->gameObject().activeSelf(), c.shown);
  }
}

}  // namespace
}  // namespace ember::test

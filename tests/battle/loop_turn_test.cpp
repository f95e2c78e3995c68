// The turn loop: the opening deal and the first turn, turn numbers and round
// events over whole hands, the end of a hand, the winner check.
#include "core/game_names.h"
#include "loop_fixture.h"

#include "core/save_slot.h"
#include "core/tutorial_stage.h"
#include "engine/services/analytics_service.h"
#include "support/battle_seams.h"

namespace ember::loop_test {
namespace {

namespace svc = eng::services;

int CustomReports(const svc::AnalyticsService::MemorySink& sink, const std::string& name) {
  int n = 0;
  for (auto& r : sink.reports)
    if (r.kind == "custom" && r.name == name) ++n;
  return n;
}

// Hand 1 has no capture at all: 5 9 6 8 7 4 dealt, 10 10 10 10 on the table.
// Every card is laid (the enemy's 8 finds only 5 + 6 below it, its 4 nothing).
const std::vector<int> kAllLays = {5, 9, 6, 8, 7, 4, 10, 10, 10, 10, 1, 2, 3, 1, 2, 3};

TEST(TurnLoop, OpeningDealAndTheFirstTurn) {
  Battle t(Battle::Setup().Deck(kAllLays));
  auto sink = svc::AnalyticsService::UseMemorySink();
  eng::Transform& deck = t.b.deck->transform();
  const eng::Vec2 deckAt = deck.anchoredPosition();

  struct Arrival {
    float time;
    char zone;
  };
  std::vector<Arrival> arrivals;
  float playerTurnAt = -1, drawAt = -1;
  size_t p = 0, e = 0, tb = 0;
  for (int k = 1; k <= 180; ++k) {
    t.h.Step();
    const float now = float(k) * t.Frame();
    if (k == 1) {
      // The deck takes the table's card width and steps aside by 1.5 widths.
      const float w = t.b.table->GetCardDimensions().first;
      EXPECT_GT(w, 0);
      EXPECT_NEAR(deck.size().x, w, 0.01f);
      EXPECT_NEAR(deck.anchoredPosition().x, deckAt.x - 1.5f * w, 0.01f);
      EXPECT_EQ(SoundCount(sounds::kLongShuffle), 2) << "both shuffles sound when the deal is built";
      EXPECT_EQ(CustomReports(*sink, "CombatStart"), 1);
    }
    for (; p < t.b.hand->CardList().size(); ++p) arrivals.push_back({now, 'P'});
    for (; e < t.b.enemyHand->CardList().size(); ++e) arrivals.push_back({now, 'E'});
    for (; tb < t.b.table->CardList().size(); ++tb) arrivals.push_back({now, 'T'});
    if (drawAt < 0 && t.drawCards > 0) drawAt = now;
    if (playerTurnAt < 0 && TurnStatics::CurrentTurn() == TurnState::PLAYER) {
      playerTurnAt = now;
      EXPECT_EQ(TurnStatics::TurnNumber(), 1);
    }
    if (k < 134) {
      EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE) << "frame " << k;
    }
  }
  const std::string order = "PEPEPETTTT";
  ASSERT_EQ(arrivals.size(), order.size());
  for (size_t i = 0; i < arrivals.size(); ++i) {
    EXPECT_EQ(arrivals[i].zone, order[i]);
    EXPECT_AT(arrivals[i].time, 0.7f + 0.1f * float(i), t.Frame());
  }
  EXPECT_EQ(Values(*t.b.hand), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(Values(*t.b.enemyHand), (std::vector<int>{9, 8, 4}));
  EXPECT_EQ(Values(*t.b.table), (std::vector<int>{10, 10, 10, 10}));
  EXPECT_AT(drawAt, 2.1f, t.Frame());
  EXPECT_AT(playerTurnAt, 2.25f, t.Frame());
  EXPECT_EQ(t.drawCards, 1);
  EXPECT_EQ(t.h.LogCount("[TurnManager] Turn state: PLAYER"), 1);
  EXPECT_EQ(t.h.LogCount("[TurnManager] Turn number: 1"), 1);
  // The deck is back where it was placed.
  EXPECT_NEAR(deck.anchoredPosition().x, deckAt.x - 1.5f * t.b.table->GetCardDimensions().first, 0.01f);
  // The enemy's cards stay face down, the player's and the table's face up.
  for (NumberCard* c : t.b.enemyHand->CardList()) EXPECT_EQ(c->Image()->sprite, c->CardBack);
  for (NumberCard* c : t.b.hand->CardList()) EXPECT_EQ(c->Image()->sprite, c->CardFace);
}

// Counts rising edges of an indicator's alpha.
struct FlashCounter {
  const eng::UIImage* img;
  bool lit = false;
  int flashes = 0;
  void Sample() {
    const bool now = img->color.a > 0.01f;
    if (now && !lit) ++flashes;
    lit = now;
  }
};

// Two hands of nothing but lays (kAllLays). The player opens hand 1 and
// waits 40 frames before the first lay; the enemy opens hand 2. Every
// frame samples both indicators. Each test plays as far as its rule needs.
class TwoHandsOfLays : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveManager::SetData(keys::kPlanetNumber, int32_t(2));
    t.b.player->Mana = 5;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      t.h.Step();
      Sample();
    }
  }
  bool WaitFor(TurnState s) {
    for (int i = 0; i < 1200 && TurnStatics::CurrentTurn() != s; ++i) Step();
    return TurnStatics::CurrentTurn() == s;
  }
  void Lay(int value) {
    t.Tap(t.HandCard(value));
    Step();
    t.h.Tap(*t.b.placeButton);  // two frames: the click lands on the second
    Sample();
  }
  void OpenHandOne() {
    ASSERT_TRUE(WaitFor(TurnState::PLAYER));
    Step(40);  // the player may wait as long as they like
  }
  // After the player's 5: the enemy's move, the player's 6, the enemy's,
  // the player's 7 (the enemy's last card is still to come).
  void LayRestOfHandOne() {
    ASSERT_TRUE(WaitFor(TurnState::ENEMY));
    ASSERT_TRUE(WaitFor(TurnState::PLAYER));
    Lay(6);
    ASSERT_TRUE(WaitFor(TurnState::PLAYER));
    Lay(7);
  }
  // The enemy's last card, the end of hand 1, the next deal, and the
  // enemy's turn that opens hand 2.
  void OpenHandTwo() {
    for (int i = 0; i < 1200 && TurnStatics::StartTurn() != TurnState::ENEMY; ++i) Step();
    ASSERT_TRUE(WaitFor(TurnState::ENEMY));
  }
  void PlayHandOne() {
    ASSERT_NO_FATAL_FAILURE(OpenHandOne());
    Lay(5);
    ASSERT_NO_FATAL_FAILURE(LayRestOfHandOne());
    ASSERT_NO_FATAL_FAILURE(OpenHandTwo());
  }
  void Sample() {
    playerFlash.Sample();
    enemyFlash.Sample();
  }

  Battle t{Battle::Setup().Deck(kAllLays)};
  FlashCounter playerFlash{t.b.playerIndicator}, enemyFlash{t.b.enemyIndicator};
};

TEST_F(TwoHandsOfLays, ThePlayersTurnWaitsAndItsPerFrameStepsRun) {
  ASSERT_NO_FATAL_FAILURE(OpenHandOne());
  EXPECT_EQ(TurnStatics::StartTurn(), TurnState::PLAYER);
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::PLAYER);
  // The turn came in the tween step of a frame; its per-frame steps start
  // with the next frame.
  EXPECT_EQ(t.roundNumber.Value(), 40) << "one count per frame of the player's turn";
  EXPECT_EQ(t.playerTurnEvents, 40) << "raised every frame, not once a turn";
}

TEST_F(TwoHandsOfLays, ALayEndsTheTurnAtOnceWithOneManaMore) {
  ASSERT_NO_FATAL_FAILURE(OpenHandOne());
  Lay(5);
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE) << "the move ends the turn at once";
  EXPECT_EQ(t.b.player->Mana, 6) << "+1 mana at the start of the lay";
  ASSERT_NO_FATAL_FAILURE(LayRestOfHandOne());
  EXPECT_EQ(t.b.player->Mana, 8);
}

TEST_F(TwoHandsOfLays, EachRoundEndIsReportedWithItsNumber) {
  ASSERT_NO_FATAL_FAILURE(OpenHandOne());
  Lay(5);
  ASSERT_EQ(t.roundEndEvent.calls.size(), 1u);
  EXPECT_EQ(IntParam(t.roundEndEvent.calls[0], "Round number"), 1);
  EXPECT_EQ(t.roundEndEvent.calls[0].size(), 1u);
  ASSERT_NO_FATAL_FAILURE(LayRestOfHandOne());
  ASSERT_NO_FATAL_FAILURE(OpenHandTwo());
  // The state went PLAYER (after the enemy's last move) -> NONE (end of the
  // hand) without a player move: one more report with the same number.
  ASSERT_EQ(t.roundEndEvent.calls.size(), 4u);
  EXPECT_EQ(IntParam(t.roundEndEvent.calls[2], "Round number"), 3);
  EXPECT_EQ(IntParam(t.roundEndEvent.calls[3], "Round number"), 3);
}

TEST_F(TwoHandsOfLays, TurnsAlternateAndOnlyTheOpenersTurnsAreCounted) {
  ASSERT_NO_FATAL_FAILURE(OpenHandOne());
  EXPECT_EQ(TurnStatics::TurnNumber(), 1);
  Lay(5);
  ASSERT_TRUE(WaitFor(TurnState::ENEMY));
  ASSERT_TRUE(WaitFor(TurnState::PLAYER));
  EXPECT_EQ(TurnStatics::TurnNumber(), 2);
  EXPECT_EQ(Values(*t.b.table), (std::vector<int>{10, 10, 10, 10, 5, 9}));
  Lay(6);
  ASSERT_TRUE(WaitFor(TurnState::PLAYER));
  EXPECT_EQ(TurnStatics::TurnNumber(), 3);
  Lay(7);
  ASSERT_NO_FATAL_FAILURE(OpenHandTwo());
  EXPECT_EQ(TurnStatics::StartTurn(), TurnState::ENEMY);
  EXPECT_EQ(TurnStatics::TurnNumber(), 4);
  ASSERT_TRUE(WaitFor(TurnState::PLAYER));
  EXPECT_EQ(TurnStatics::TurnNumber(), 4) << "counts the opener's turns only";
  Lay(1);
  ASSERT_TRUE(WaitFor(TurnState::ENEMY));
  EXPECT_EQ(TurnStatics::TurnNumber(), 5);
}

TEST_F(TwoHandsOfLays, AHandOfEqualCountersEndsWithoutAnExchangeAndDealsAgain) {
  ASSERT_NO_FATAL_FAILURE(PlayHandOne());
  EXPECT_EQ(Values(*t.b.table), (std::vector<int>{10, 10, 10, 10, 5, 9, 6, 8, 7, 4}));
  EXPECT_EQ(Values(*t.b.hand), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(t.drawCards, 2);
  EXPECT_EQ(t.b.player->Health, 100);
  EXPECT_EQ(t.b.enemy->Health, 100);
}

TEST_F(TwoHandsOfLays, IndicatorsFlashForEachTurnButNotAfterAHandsLastMove) {
  ASSERT_NO_FATAL_FAILURE(OpenHandOne());
  Lay(5);
  ASSERT_NO_FATAL_FAILURE(LayRestOfHandOne());
  const int playerFlashesBefore = playerFlash.flashes;
  ASSERT_NO_FATAL_FAILURE(OpenHandTwo());
  EXPECT_EQ(playerFlash.flashes, playerFlashesBefore) << "no indicator after the sixth move";
  ASSERT_TRUE(WaitFor(TurnState::PLAYER));
  // 1, 3, 2 against a table of 10s and 4 to 9 (the enemy laid its 2): the 1
  // cannot capture.
  Lay(1);
  ASSERT_TRUE(WaitFor(TurnState::ENEMY));
  Step(5);
  EXPECT_EQ(enemyFlash.flashes, 5) << "after moves 1, 3 and 5 of hand 1, at hand 2's opening, after its move 2";
  EXPECT_EQ(playerFlash.flashes, 4) << "the opening, after moves 2 and 4 of hand 1, after move 1 of hand 2";
}

TEST_F(TwoHandsOfLays, TheTurnManagerLogsItsFirstStatesInOrder) {
  ASSERT_NO_FATAL_FAILURE(OpenHandOne());
  Lay(5);
  ASSERT_TRUE(WaitFor(TurnState::ENEMY));
  const std::vector<std::string> expectedOrder = {"[TurnManager] Turn state: PLAYER", "[TurnManager] Turn number: 1",
                                                  "[TurnManager] Turn state: NONE", "[TurnManager] Turn state: ENEMY"};
  std::vector<std::string> firstLines;
  for (auto& l : eng::Log::Lines())
    if (l.text.rfind("[TurnManager] ", 0) == 0 && firstLines.size() < expectedOrder.size()) firstLines.push_back(l.text);
  EXPECT_EQ(firstLines, expectedOrder);
}

TEST(TurnLoop, ABattleWonInTheFirstHand) {
  // The player's 7 takes 3 + 4; every other card is laid. 2 charges against
  // none: two hits of 4 on an enemy with 8 health.
  Battle t(Battle::Setup().Deck({7, 9, 5, 8, 6, 4, 3, 4, 10, 10}).WithRecord());
  auto sink = svc::AnalyticsService::UseMemorySink();
  t.b.enemy->Health = 8;
  t.b.enemy->MaxHealth = 8;
  t.b.player->Mana = 5;
  ASSERT_TRUE(t.WaitForTurn(TurnState::PLAYER));
  EXPECT_EQ(t.levelOfEnemy.Value(), 7) << "written from the carrier at creation";
  t.Tap(t.HandCard(7));
  t.h.Step();
  t.Tap(t.TableCard(3));
  t.h.Step();
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::PLAYER);
  t.Tap(t.TableCard(4));
  t.h.Step();
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE) << "the capture starts on the frame the sums agree";
  for (int value : {5, 6}) {
    ASSERT_TRUE(t.WaitForTurn(TurnState::PLAYER));
    t.Tap(t.HandCard(value));
    t.h.Step();
    t.b.mover->PlayerClick();
    t.h.Step();
  }
  const float ended = t.StepUntil([&] { return t.gameEnds > 0; }, 15);
  ASSERT_GE(ended, 0);
  t.h.RunFor(1.0f);

  EXPECT_EQ(t.b.enemy->Health, 0);
  EXPECT_EQ(t.gameEnds, 1);
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE);
  EXPECT_EQ(t.battlesFought.Value(), 1);
  EXPECT_TRUE(SaveDataGeneric<bool>(keys::kJustWon).Value());
  EXPECT_EQ(t.b.winOverlay->GetComponent<eng::UIGroup>()->alpha, 1);
  EXPECT_EQ(t.b.loseOverlay->GetComponent<eng::UIGroup>()->alpha, 0);
  EXPECT_TRUE(t.b.enemy->Animator()->GetBool("IsDead"));
  EXPECT_FALSE(t.b.player->Animator()->GetBool("IsDead"));
  EXPECT_EQ(t.enemyDeath->calls, 1);
  EXPECT_EQ(t.playerDeath->calls, 0);
  EXPECT_EQ(SoundCount(sounds::kDeath), 1);
  EXPECT_EQ(SoundCount(music::kMapTheme), 1) << "the map's music is asked for";
  EXPECT_EQ(CustomReports(*sink, "CombatWin"), 1);
  EXPECT_EQ(CustomReports(*sink, "CombatLoss"), 0);
  EXPECT_EQ(t.record->victories, 1);
  EXPECT_EQ(t.record->carriedHealth, 100);
  EXPECT_EQ(t.record->carriedMana, 7);
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FIGHT1);
  EXPECT_TRUE(t.lossEvent.calls.empty());
  // The loop idles: no new deal, nobody gets the turn.
  t.h.RunFor(5);
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::NONE);
  EXPECT_EQ(t.drawCards, 1);
}

struct Ending {
  const char* what;
  float playerHealth, enemyHealth;
  bool defeat, victory;
};

class WinnerCheck : public ::testing::TestWithParam<Ending> {};

TEST_P(WinnerCheck, DefeatComesBeforeVictory) {
  const Ending& c = GetParam();
  Battle t(Battle::Setup().WithRecord().TurnsOff());
  auto sink = svc::AnalyticsService::UseMemorySink();
  t.h.Step();
  t.b.player->Health = c.playerHealth;
  t.b.enemy->Health = c.enemyHealth;
  TurnManagerSeam::WinCheck(*t.b.turnManager);
  t.h.Step();
  EXPECT_EQ(t.b.loseOverlay->GetComponent<eng::UIGroup>()->alpha, c.defeat ? 1 : 0);
  EXPECT_EQ(t.b.winOverlay->GetComponent<eng::UIGroup>()->alpha, c.victory ? 1 : 0);
  EXPECT_EQ(t.record->losses, c.defeat ? 1 : 0);
  EXPECT_EQ(t.record->victories, c.victory ? 1 : 0);
  EXPECT_EQ(t.battlesFought.Value(), (c.defeat || c.victory) ? 1 : 0);
  EXPECT_EQ(t.gameEnds, (c.defeat || c.victory) ? 1 : 0);
  EXPECT_EQ(CustomReports(*sink, "CombatLoss"), c.defeat ? 1 : 0);
  EXPECT_EQ(t.b.player->Animator()->GetBool("IsDead"), c.defeat);
  EXPECT_EQ(t.b.enemy->Animator()->GetBool("IsDead"), c.victory);
  if (c.defeat) {
    ASSERT_EQ(t.lossEvent.calls.size(), 1u);
    const ParamMap& p = t.lossEvent.calls[0];
    EXPECT_EQ(p.size(), 3u);
    EXPECT_EQ(IntParam(p, "Enemy level"), 7);
    EXPECT_EQ(IntParam(p, "Player level"), 4);
    EXPECT_EQ(IntParam(p, "Planet number"), 3);
    EXPECT_EQ(t.playerDeath->calls, 1);
    EXPECT_FALSE(SaveManager::GetData(keys::kJustWon) == SaveValue(true));
  } else {
    EXPECT_TRUE(t.lossEvent.calls.empty());
  }
  if (!c.defeat && !c.victory) {
    // The next hand: dealt, then the other side opens it.
    t.h.RunFor(2.0f);
    EXPECT_EQ(TurnStatics::StartTurn(), TurnState::ENEMY);
    EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::ENEMY);
    EXPECT_EQ(t.b.hand->Count(), 3);
    EXPECT_EQ(t.b.enemyHand->Count(), 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, WinnerCheck,
                         ::testing::Values(Ending{"both at 0", 0, 0, true, false},
                                           Ending{"player at 0", 0, 30, true, false},
                                           Ending{"enemy at 0", 30, 0, false, true},
                                           Ending{"nobody down", 30, 30, false, false}));

TEST(TurnLoop, WithoutARecordTheReportsTakeTheCombatants) {
  Battle t(Battle::Setup().TurnsOff());
  auto sink = svc::AnalyticsService::UseMemorySink();
  t.h.Step();
  t.b.player->Attack = 6;
  t.b.player->Health = 0;
  TurnManagerSeam::WinCheck(*t.b.turnManager);
  ASSERT_EQ(t.lossEvent.calls.size(), 1u);
  EXPECT_EQ(IntParam(t.lossEvent.calls[0], "Player level"), 4);
  EXPECT_EQ(IntParam(t.lossEvent.calls[0], "Enemy level"), 0);
  EXPECT_EQ(t.b.turnManager->PlayerStats()[0], 6);
  EXPECT_EQ(t.b.turnManager->PlayerStats()[6], 4);
  EXPECT_EQ(CustomReports(*sink, "CombatLoss"), 1);
}

}  // namespace
}  // namespace ember::loop_test

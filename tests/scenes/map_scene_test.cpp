// The map scene as the game builds it: what a won battle, a defeat, a move
// and a boss victory leave on the map, the overview's flight, the comet and
// the shrine, and the bots' round trip through a battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "battle/record/player_info.h"
#include "battle/setup/enemy_info.h"
#include "content/content.h"
#include "scenes/map_scene.h"
#include "assets/roster.h"
#include "scenes/game_setup.h"
#include "core/game_names.h"
#include "core/save_slot.h"
#include "devtools/autoplay/autoplayer.h"
#include "devtools/autoplay/map_autoplayer.h"
#include "engine/engine.h"
#include "map/map_graph.h"
#include "map/map_manager.h"
#include "map/map_node.h"
#include "map/shrine_node.h"
#include "map/solar_system.h"
#include "support/game_options.h"
#include "support/harness.h"

namespace ember {
namespace {

// Autoplay is off by default, so in the fixture only the test's own taps move the player.
eng::test::Harness::Options GameOptions(bool autoplay = false) {
  return ember::test::GameOptions({autoplay, false, true});
}

// The type is part of the read: a key must be read as the type it was saved with. The
// damaged-values test breaks this on purpose.
int Int(const std::string& key) { return SaveDataGeneric<int32_t>(key).Value(); }
void SetInt(const std::string& key, int v) { SaveDataGeneric<int32_t>(key).SetValue(v); }
// A null saved list reads as empty, and the result is a copy, so it stays as it was when the map
// later changes the save.
std::vector<int> Beaten() {
  IntListPtr l = SaveDataGeneric<IntListPtr>(keys::kDefeatedNodes).Value();
  return l ? std::vector<int>(l->begin(), l->end()) : std::vector<int>{};
}

struct MapFixture : ::testing::Test {
  // googletest builds a new fixture for each test, so every test starts with its own harness and
  // none inherits another's progress.
  eng::test::Harness h{GameOptions()};

  // The map built once on a fresh save, ready for taps.
  void SetUp() override {
    h.Load(scenes::kMap);
    ASSERT_TRUE(h.RunUntil([] { return MapManager::Instance() && MapManager::Instance()->Ready(); }, 5));
  }
  // Looked up on each call, because every return to the map replaces the manager and its nodes.
  // References taken from Map() or Node() before a Return must not be used after it.
  MapManager& Map() { return *MapManager::Instance(); }
  MapNode& Node(int id) { return *h.engine().FindIncludingInactive("MapNode" + std::to_string(id))->GetComponent<MapNode>(); }
  // One colour channel tells the state: 1.0 is open, 0.7 is shut but not beaten, 0.4 is beaten or
  // locked behind the player.
  float Tint(int id) { return Node(id).NodeImage->color.r; }
  // A missing object counts as not shown, and so does one that is active itself under an inactive
  // parent.
  bool Shown(const std::string& name) {
    eng::GameObject* go = h.engine().FindIncludingInactive(name);
    return go && go->activeInHierarchy();
  }
  // Comes back to the map as the end of a battle does.
  void Return(bool won, bool boss) {
    // Both flags must be set before the load, since the new map reads them while it is built.
    SaveDataGeneric<bool>(keys::kJustWon).SetValue(won);
    EnemyInfo::Instance()->isBoss = boss;
    h.engine().LoadSceneAsync(scenes::kMap);
    WaitForNewMap();
  }
  // Until the map of the scene being replaced is gone and the new one is ready.
  void WaitForNewMap() {
    // The load is asynchronous, so for some frames the old manager is still there and still Ready.
    // Waiting for that alone would succeed at once, on the wrong map; the Ref turning null shows
    // that the old one is gone.
    eng::Ref<MapManager> before(MapManager::Instance());
    ASSERT_TRUE(h.RunUntil([&before] {
      MapManager* m = MapManager::Instance();
      return !before && m && m->Ready();
    }, 5));
  }
  // A new game already has one checkpoint, so the counts in the tests start from 1, not 0.
  size_t Checkpoints() { return PlayerInfo::Instance()->CheckpointSaves()->Count(); }
  void Travel(int id) {
    // The node's second child is the part that takes the tap. The first tap only selects the node
    // and opens the box; the move happens on the button, so a shut node stops at the assertion.
    h.Tap(h.engine().FindIncludingInactive("MapNode" + std::to_string(id))->transform().GetChild(1)->gameObject());
    h.Step();
    ASSERT_TRUE(Shown("StatBox")) << "node " << id;
    h.Tap("TravelButton");
    h.Step(2);
  }
};

TEST_F(MapFixture, ANewGameStandsOnTheFirstNodeWithTheFightButton) {
  EXPECT_EQ(Map().Current()->enemyIndex, 1);
  EXPECT_FALSE(Node(1).disabled);
  EXPECT_TRUE(Shown("FightButton"));
  EXPECT_FALSE(Shown("SolarSystem")) << "no overview outside the title and a boss";
  EXPECT_FLOAT_EQ(Tint(2), 0.7f);
  EXPECT_FALSE(Node(2).Available());
  EXPECT_EQ(h.engine().Find("RegionText")->GetComponent<eng::Text>()->text, "PLUTO REGION");
}

TEST_F(MapFixture, AVictoryMarksTheNodeBeatenAndOpensItsNeighbours) {
  Return(/*won=*/true, /*boss=*/false);
  EXPECT_TRUE(Map().PlayerVictory());
  EXPECT_EQ(Beaten(), std::vector<int>{1});
  EXPECT_TRUE(Node(1).disabled);
  EXPECT_FLOAT_EQ(Tint(1), 0.4f);
  // Node 1's neighbours open, while the others keep the shut tint, so a victory opens no more than
  // one step ahead.
  for (int open : {2, 4, 5}) {
    EXPECT_TRUE(Node(open).Available()) << open;
    EXPECT_TRUE(Node(open).GlowEffect->gameObject().activeSelf()) << open;
    EXPECT_FLOAT_EQ(Tint(open), 1.0f) << open;
  }
  for (int shut : {3, 6, 9, 13}) {
    EXPECT_FALSE(Node(shut).Available()) << shut;
    EXPECT_FLOAT_EQ(Tint(shut), 0.7f) << shut;
  }
  EXPECT_FALSE(Shown("FightButton"));
  // The map clears the flag once it has used it, so that the same victory is not counted again on
  // the next load.
  EXPECT_FALSE(SaveDataGeneric<bool>(keys::kJustWon).Value());
}

TEST_F(MapFixture, AnOpenNodesGlowPulsesAndAnotherCallDoesNotMakeItGrow) {
  Return(true, false);
  eng::Transform& glow = Node(2).GlowEffect->transform();
  const float base = glow.localScale().x;
  float largest = 0;
  // Each round calls SetAvailable again while the glow is already pulsing. If a call took the
  // current size as its new base, the peaks could climb from 1.1 to 1.21 and 1.331 times the base.
  // The tolerance of one hundredth of the base tells these apart.
  for (int round = 0; round < 3; ++round) {
    Node(2).SetAvailable(true);
    for (int f = 0; f < 150; ++f) {
      h.Step();
      largest = std::max(largest, glow.localScale().x);
    }
  }
  EXPECT_NEAR(largest, base * 1.1f, base * 0.01f);
  Node(2).SetAvailable(false);
  EXPECT_FALSE(glow.gameObject().activeSelf());
  EXPECT_FALSE(Node(2).NodeButton()->interactable);
}

TEST_F(MapFixture, TapsSelectOnlyOpenNeighboursAndTravelWithinARing) {
  Return(true, false);
  h.Tap(h.engine().FindIncludingInactive("MapNode9")->transform().GetChild(1)->gameObject());
  h.Step();
  EXPECT_FALSE(Shown("StatBox")) << "node 9 is not next to node 1";
  Travel(2);  // selects, then travels
  EXPECT_EQ(Map().Current()->enemyIndex, 2);
  EXPECT_EQ(Int(keys::kCurNode), 2);
  EXPECT_EQ(Checkpoints(), 1u) << "no checkpoint within a ring";
  // Standing on node 2, which is not beaten, shuts the other neighbours of node 1 again, while
  // node 1 keeps its beaten tint.
  EXPECT_FLOAT_EQ(Tint(4), 0.7f);
  EXPECT_FLOAT_EQ(Tint(5), 0.7f);
  EXPECT_FLOAT_EQ(Tint(1), 0.4f);
  EXPECT_TRUE(Shown("FightButton"));
  EXPECT_FALSE(Shown("StatBox"));
}

TEST_F(MapFixture, TheStatBoxShowsTheEnemyAndASecondTapClosesIt) {
  Return(true, false);
  eng::GameObject& five = h.engine().FindIncludingInactive("MapNode5")->transform().GetChild(1)->gameObject();
  h.Tap(five);
  h.Step();
  ASSERT_TRUE(Shown("StatBox"));
  EXPECT_EQ(h.engine().Find("StatBoxLevel")->GetComponent<eng::Text>()->text, std::to_string(Node(5).EnemyLevel));
  // The roster is asked for planet 0 and enemy index 5, the same pair the tapped node stands for.
  EXPECT_EQ(h.engine().Find("StatBoxEnemyName")->GetComponent<eng::Text>()->text,
            EnemyList::Instance()->Find(0, 5)->name);
  h.Tap(five);
  h.Step();
  EXPECT_FALSE(Shown("StatBox"));
  // Closing the box must also drop the selection, or the map would still hold a chosen node with
  // no box on the screen.
  EXPECT_FALSE(Map().selectedNode);
}

TEST_F(MapFixture, ATapWhereANodeWasDrawnALittleEarlierSelectsItAndTheOpenBoxHoldsStill) {
  Return(true, false);
  eng::Transform& node = Node(2).transform();
  std::vector<eng::Vec2> drawn;
  for (int f = 0; f < 30; ++f) {
    h.Step();
    drawn.push_back(node.position().xy());
  }
  // Of 30 recorded positions this takes index 11, which is 18 frames before the last, and 18
  // frames at 60 a second are 0.3 seconds.
  const eng::Vec2 aim = drawn[drawn.size() - 1 - 18];  // 0.3 s ago
  // Makes sure the old spot really differs from the present one; otherwise the tap would prove
  // nothing about late aim.
  ASSERT_GT((node.position().xy() - aim).Length(), 1) << "the node orbits";
  h.TapAt(aim);
  ASSERT_TRUE(Shown("StatBox"));
  EXPECT_EQ(Map().selectedNode.get(), &Node(2));

  // The box and its buttons stay where they opened while the node goes on.
  const eng::Vec3 box = h.Get("StatBox")->transform().position();
  const eng::Vec3 travel = h.Get("TravelButton")->transform().position();
  const eng::Vec3 nodeAtOpen = node.position();
  h.RunFor(3);
  EXPECT_GT((node.position() - nodeAtOpen).Length(), 40) << "three seconds of orbit";
  EXPECT_EQ(h.Get("StatBox")->transform().position(), box);
  EXPECT_EQ(h.Get("TravelButton")->transform().position(), travel);
  // The button has to act on the node chosen at the tap, although that node has moved on since.
  h.Tap("TravelButton");
  h.Step(2);
  EXPECT_EQ(Map().Current()->enemyIndex, 2);
}

TEST_F(MapFixture, NodesReadAsLevelsAndTheHealthAgainstItsMost) {
  Return(true, false);
  h.Step();
  for (int id : {1, 2, 5, 13}) {
    const eng::GameObject* badge = h.engine().Find("LevelBadge" + std::to_string(id));
    ASSERT_NE(badge, nullptr) << id;
    EXPECT_EQ(badge->transform().Find("LevelBadgeText")->gameObject().GetComponent<eng::Text>()->text,
              "Lv " + std::to_string(Node(id).EnemyLevel))
        << id;
  }
  const PlayerInfo& p = *PlayerInfo::Instance();
  EXPECT_EQ(h.Get("PlayerHealthText")->GetComponent<eng::Text>()->text,
            std::to_string(p.currentHealth) + " / " + std::to_string(p.totalHealth));
  // Reads the small label under a badge. Only the shrine and the boss carry a word there; an
  // ordinary enemy's label is empty.
  auto kind = [this](int id) {
    eng::GameObject* badge = h.engine().FindIncludingInactive("LevelBadge" + std::to_string(id));
    return badge->transform().Find("NodeKind")->Find("NodeKindLabel")->gameObject().GetComponent<eng::Text>()->text;
  };
  EXPECT_EQ(kind(12), "SHRINE");
  EXPECT_EQ(kind(13), "BOSS");
  EXPECT_EQ(kind(2), "");
}

// A badge with its kind label under it, as one rectangle on the screen.
eng::Rect BadgeBounds(const eng::Transform& badge) {
  eng::Vec3 c[4];
  // The bounds start inside out, so the first corner replaces all four values. Taking the extremes
  // of every corner keeps the rectangle right for a tilted badge too.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  auto add = [&](const eng::Transform& t) {
    t.GetWorldCorners(c);
    for (const eng::Vec3& p : c) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  };
  add(badge);
  // A hidden label takes no room on the screen, so it must not widen the badge.
  if (const eng::Transform* kind = badge.Find("NodeKind"); kind && kind->gameObject().activeSelf()) add(*kind);
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST_F(MapFixture, NoTwoBadgesOverlapOverAWholeOrbit) {
  for (int seed : {1, 2, 3, 2237551, 2239584}) {
    // The seed is saved before the restart so that the map loaded afterwards is laid out from it.
    SetInt(keys::kMapSeed, seed);
    h.Restart();
    h.Load(scenes::kMap);
    ASSERT_TRUE(h.RunUntil([] { return MapManager::Instance() && MapManager::Instance()->Ready(); }, 5));
    // The list is rebuilt for each seed because the restart destroys the transforms it points to.
    std::vector<std::pair<int, eng::Transform*>> badges;
    for (const auto& n : Map().AllNodes)
      badges.emplace_back(n->enemyIndex, &h.engine().FindIncludingInactive("LevelBadge" + std::to_string(n->enemyIndex))->transform());
    int overlaps = 0;
    // Looks every half second for two minutes, which is up to 240 samples for each seed. After
    // five overlaps it gives up, so that a bad layout does not flood the output.
    for (float t = 0; t < 120 && overlaps < 5; t += 0.5f) {
      h.RunFor(0.5f);
      for (size_t i = 0; i < badges.size(); ++i)
        for (size_t j = i + 1; j < badges.size(); ++j) {
          const eng::Rect a = BadgeBounds(*badges[i].second), b = BadgeBounds(*badges[j].second);
          if (a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax())
            ADD_FAILURE() << "seed " << seed << ", " << t << " s: badges " << badges[i].first << " and " << badges[j].first
                          << (++overlaps, "");
        }
    }
  }
}

TEST_F(MapFixture, MovingInwardLocksTheRingBehindAndTakesACheckpoint) {
  Return(true, false);
  Travel(5);
  EXPECT_EQ(Map().Current()->enemyIndex, 5);
  // Crossing into the next ring locks every node behind, including 2, 3 and 4, which were never
  // beaten; hence 0.4 and not 0.7.
  for (int behind : {1, 2, 3, 4}) EXPECT_FLOAT_EQ(Tint(behind), 0.4f) << behind;
  // The starting checkpoint and the one taken on entering the ring make two.
  ASSERT_EQ(Checkpoints(), 2u);
  EXPECT_EQ(PlayerInfo::Instance()->CheckpointSaves()->Peek().node, 5);
  // The map built again keeps it all.
  Return(false, false);
  EXPECT_EQ(Map().Current()->enemyIndex, 5);
  EXPECT_FLOAT_EQ(Tint(2), 0.4f);
  EXPECT_TRUE(Shown("FightButton"));
}

TEST_F(MapFixture, ADefeatStandsThePlayerOnTheCheckpointWithNothingBeaten) {
  Return(true, false);
  Travel(5);
  Return(true, false);
  Travel(8);  // the checkpoint of node 8 returns to 7 or 5
  // Read before the move to the boss, because the defeat must bring the player back to exactly
  // this node.
  const int back = PlayerInfo::Instance()->CheckpointSaves()->Peek().node;
  EXPECT_TRUE(back == 7 || back == 5) << back;
  Return(true, false);
  Travel(13);
  // The loss is applied before the map loads, as the new map places the player from the values it
  // leaves.
  PlayerInfo::Instance()->UpdatePlayerInfoLoss();  // lost at the boss
  Return(false, false);
  EXPECT_EQ(Map().Current()->enemyIndex, back);
  EXPECT_TRUE(Beaten().empty());
  EXPECT_FALSE(Map().Current()->disabled);
  EXPECT_TRUE(Shown("FightButton"));
  EXPECT_FLOAT_EQ(Tint(1), 0.4f) << "the ring behind stays locked";
  EXPECT_FLOAT_EQ(Tint(8), 0.7f) << "beaten before the defeat, unbeaten again";
}

TEST_F(MapFixture, ABossVictoryOnSaturnFliesToJupiter) {
  // Planet and node are written straight into the save, which puts the player at the boss of
  // planet 3 without playing the way there.
  SetInt(keys::kPlanetNumber, 3);
  SetInt(keys::kCurNode, 13);
  const int seed = Int(keys::kMapSeed);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a new tick count for the seed
  Return(true, /*boss=*/true);
  EXPECT_EQ(Int(keys::kPlanetNumber), 4);
  EXPECT_EQ(Map().Current()->enemyIndex, 1);
  EXPECT_FALSE(Map().Current()->disabled);
  EXPECT_TRUE(Beaten().empty());
  // A new planet needs a new layout, so the seed must change with it.
  EXPECT_NE(Int(keys::kMapSeed), seed);
  // Checkpoints do not carry over to the next planet: the only one left stands on its first node.
  ASSERT_EQ(Checkpoints(), 1u);
  EXPECT_EQ(PlayerInfo::Instance()->CheckpointSaves()->Peek().node, 1);
  EXPECT_TRUE(Map().ArrivedAtNewPlanet());
  EXPECT_EQ(Node(3).planetNum, 4);
}

TEST_F(MapFixture, TheOverviewsPointerReachesTheNewPlanetAtTwoAndAHalfSeconds) {
  const MapGraph& g = MapGraph::Shipped();
  SetInt(keys::kPlanetNumber, 3);
  SetInt(keys::kCurNode, 13);
  SaveDataGeneric<bool>(keys::kJustWon).SetValue(true);
  EnemyInfo::Instance()->isBoss = true;
  // The load is started by hand and not through Return, which waits until the new map is ready and
  // could miss the start of the flight. Here the clock starts as soon as the overview exists.
  h.engine().LoadSceneAsync(scenes::kMap);
  ASSERT_TRUE(h.RunUntil([] { return eng::FindObjectOfType<SolarSystem>() != nullptr; }, 5));
  const float start = eng::Time::time();
  eng::Transform* pointer = &h.Get("PlayerPointer")->transform();
  h.Step();
  EXPECT_FLOAT_EQ(pointer->anchoredPosition().y, g.planets[3].pointerY) << "starts at the planet left";
  EXPECT_FLOAT_EQ(pointer->anchoredPosition().x, 50);
  // Runs only what is left of the 1.4 seconds, since the step above has used some. At 60 frames a
  // second one step takes about 0.017, leaving about 1.383.
  h.RunFor(1.4f - (eng::Time::time() - start));
  EXPECT_FLOAT_EQ(pointer->anchoredPosition().y, g.planets[3].pointerY) << "waits 1.5 s";
  // The pointer waits 1.5 seconds and flies for one, so it lands at 2.5. The extra 0.02 is a
  // little more than one frame, which lets the last step of the movement finish.
  h.RunFor(2.5f - (eng::Time::time() - start) + 0.02f);
  EXPECT_NEAR(pointer->anchoredPosition().y, g.planets[4].pointerY, 0.01f);
  // Then the zoom into the planet, after which the map takes taps.
  EXPECT_TRUE(h.RunUntil([] { return !eng::FindObjectOfType<SolarSystem>(); }, 4));
  EXPECT_NEAR(h.engine().Find("ZoneOrbit")->transform().localScale().x, 1, 1e-4f);
}

TEST_F(MapFixture, FromTheTitleAfterABossTheZoomStartsWithoutTheFlight) {
  const MapGraph& g = MapGraph::Shipped();
  SetInt(keys::kPlanetNumber, 5);
  SetInt(keys::kCurNode, 13);
  EnemyInfo::Instance()->fromMainMenu = true;
  Return(true, true);
  EXPECT_EQ(Int(keys::kPlanetNumber), 6);
  // The map uses the flag up, so that a later return is not taken for another entry from the
  // title.
  EXPECT_FALSE(EnemyInfo::Instance()->fromMainMenu);
  EXPECT_FALSE(Map().completedPlanet);
  // The zoom alone takes 2.5 s; with the flight first it would take 5.
  EXPECT_TRUE(h.RunUntil([this] { return !Shown("SolarSystem"); }, 2.6f));
  // Planet 6 is already saved, yet the pointer still stands at entry 5, which shows that no flight
  // was played.
  EXPECT_FLOAT_EQ(h.engine().FindIncludingInactive("PlayerPointer")->transform().anchoredPosition().y,
                  g.planets[5].pointerY)
      << "the pointer never left the planet before";
}

TEST_F(MapFixture, AfterTheSunTheJourneyGoesOnAtNeptune) {
  SetInt(keys::kPlanetNumber, 9);
  SetInt(keys::kCurNode, 13);
  Return(true, true);
  // After planet 9 the count goes on at 1, not 0: the opening region, Pluto, is not visited again.
  EXPECT_EQ(Int(keys::kPlanetNumber), 1);
  EXPECT_EQ(Map().Current()->enemyIndex, 1);
  EXPECT_EQ(h.engine().Find("RegionText")->GetComponent<eng::Text>()->text, "NEPTUNE REGION");
}

TEST_F(MapFixture, TheCometAndTheEnemiesStayAcrossRebuilds) {
  SetInt(keys::kPlanetNumber, 3);
  Return(false, false);
  // The saved number is used directly as an index into AllNodes, not as a node's enemyIndex.
  const int comet = Int(keys::kMoonNum);
  ASSERT_TRUE(SaveDataGeneric<bool>(keys::kMoonCometExists).Value());
  // Plain numbers are copied because the nodes themselves are destroyed by the next load. Level,
  // attack and defence must all come out the same in the second build.
  std::vector<std::array<int, 3>> enemies;
  for (const auto& n : Map().AllNodes) enemies.push_back({n->EnemyLevel, n->attackStat, n->defenseStat});
  EXPECT_TRUE(Map().AllNodes[size_t(comet)]->isComet);
  Return(false, false);
  EXPECT_EQ(Int(keys::kMoonNum), comet);
  MapNode& again = *Map().AllNodes[size_t(comet)];
  EXPECT_TRUE(again.isComet);
  EXPECT_EQ(again.transform().GetChild(1)->gameObject().GetComponent<eng::UIImage>()->sprite,
            eng::Resources::Get().LoadSprite("Map/Comet"));
  EXPECT_FLOAT_EQ(again.transform().GetChild(1)->localScale().x, 2);
  EXPECT_NEAR(again.transform().localEulerAngles().z, 45, 0.01f) << "the comet's tilt";
  for (size_t i = 0; i < enemies.size(); ++i) {
    const MapNode& n = *Map().AllNodes[i];
    // The outer parentheses are needed: without them the macro would split its arguments at the
    // commas inside the array type and its braces.
    EXPECT_EQ((std::array<int, 3>{n.EnemyLevel, n.attackStat, n.defenseStat}), enemies[i]) << i;
  }
}

TEST_F(MapFixture, AShrineHealsAndCountsAsBeaten) {
  Return(true, false);
  // Node 12 cannot be reached from the start, so the way leads over node 4, which has to be beaten
  // as well.
  Travel(4);
  Return(true, false);
  Travel(12);
  ASSERT_TRUE(Shown("ShrineUI"));
  EXPECT_FALSE(Shown("FightButton"));
  EXPECT_EQ(h.engine().Find("ShrineText")->GetComponent<eng::Text>()->text, "Welcome to the Charon Shrine");
  EXPECT_EQ(h.engine().Find("UseShrineButtonLabel")->GetComponent<eng::Text>()->text, "Use Shrine to heal 10 health.");
  PlayerInfo& p = *PlayerInfo::Instance();
  // Set so that the whole heal fits: 25 plus 10 is 35, still under the most of 40.
  p.totalHealth = 40;
  p.currentHealth = 25;
  const size_t checkpoints = Checkpoints();
  // The carrier still says boss, as a fresh start leaves it; a shrine is none.
  EnemyInfo::Instance()->isBoss = true;
  h.Tap("UseShrineButton");
  WaitForNewMap();
  EXPECT_EQ(p.currentHealth, 35);
  // Had the leftover boss flag counted, the planet would have moved on as after a boss victory.
  EXPECT_EQ(Int(keys::kPlanetNumber), 0);
  EXPECT_EQ(Checkpoints(), checkpoints);
  EXPECT_TRUE(Node(12).disabled);
  EXPECT_FLOAT_EQ(Tint(12), 0.4f);
  // The shrine's neighbours open just as if a battle had been won there, so using it can never
  // leave the player stuck.
  for (int open : {5, 7, 11}) EXPECT_TRUE(Node(open).Available()) << open;
}

TEST_F(MapFixture, AtFullHealthTheShrineSaysSoAndThePlayerMayMoveOnWithoutIt) {
  Return(true, false);
  Travel(4);
  Return(true, false);
  Travel(12);
  ASSERT_TRUE(Shown("ShrineUI"));
  PlayerInfo& p = *PlayerInfo::Instance();
  p.totalHealth = 40;
  p.currentHealth = 40;
  // One step lets the shrine's text and button take up the health set just above.
  h.Step();
  EXPECT_NE(h.Get("ShrineHealthText")->GetComponent<eng::Text>()->text.find("full"), std::string::npos);
  EXPECT_FALSE(h.Get("UseShrineButton")->GetComponent<eng::Button>()->IsInteractable());
  // Tapped although it is disabled: the shrine must stay open, and the visit must not be used up.
  h.Tap("UseShrineButton");
  h.Step(2);
  EXPECT_TRUE(Shown("ShrineUI")) << "a heal of nothing does nothing";
  // Leaving rebuilds the map and marks the node beaten too, so declining costs only the heal.
  h.Tap("LeaveShrineButton");
  WaitForNewMap();
  EXPECT_EQ(p.currentHealth, 40);
  EXPECT_TRUE(Node(12).disabled);
  for (int open : {5, 7, 11}) EXPECT_TRUE(Node(open).Available()) << open;
}

TEST_F(MapFixture, HurtThePlayerMayStillDeclineTheShrine) {
  Return(true, false);
  Travel(4);
  Return(true, false);
  Travel(12);
  PlayerInfo& p = *PlayerInfo::Instance();
  p.totalHealth = 40;
  p.currentHealth = 25;
  h.Step();
  // The text gives the health after the heal as well, 25 plus 10, while the player can still
  // choose.
  EXPECT_EQ(h.Get("ShrineHealthText")->GetComponent<eng::Text>()->text, "Your health: 25 / 40\nafter: 35 / 40");
  h.Tap("LeaveShrineButton");
  WaitForNewMap();
  EXPECT_EQ(p.currentHealth, 25);
  EXPECT_TRUE(Node(12).disabled);
}

TEST_F(MapFixture, DamagedMapValuesAreReplacedAndTheMapStillOpens) {
  // The first two values are saved with the wrong type, the next two have the right type but name
  // nothing on the map. Both kinds must be replaced while the map loads, and the replacements must
  // end up in the save.
  SaveDataGeneric<bool>(keys::kPlanetNumber).SetValue(true);
  SaveDataGeneric<int32_t>(keys::kDefeatedNodes).SetValue(5);
  SetInt(keys::kMoonNum, 99);
  SetInt(keys::kCurNode, 77);
  Return(false, false);
  EXPECT_TRUE(h.LogHas("[MapManager] "));
  EXPECT_EQ(Int(keys::kPlanetNumber), 0);
  EXPECT_TRUE(Beaten().empty());
  const int comet = Int(keys::kMoonNum);
  EXPECT_GE(comet, 1);
  EXPECT_LE(comet, 11);
  // The replacement must be put to use as well as saved: the node it names is the comet in this
  // very build.
  EXPECT_TRUE(Map().AllNodes[size_t(comet)]->isComet);
  EXPECT_EQ(Map().Current()->enemyIndex, 1) << "an unknown node: the map's start node";
  // The second pass has the right type and only the range is wrong, so the message must name the
  // key, the value and the limits.
  SetInt(keys::kPlanetNumber, -4);
  Return(false, false);
  EXPECT_EQ(Int(keys::kPlanetNumber), 0);
  EXPECT_TRUE(h.LogHas("Saved value \"planetNumber\" = -4 is outside 0 to 9; using 0"));
}

TEST(MapContent, TheRosterHasAnEnemyForEveryEnemyNodeOfEveryPlanet) {
  eng::test::Harness h;
  // Emptied first, so that a complaint found afterwards can only come from CheckMapContent.
  eng::Log::Clear();
  CheckMapContent();
  EXPECT_FALSE(h.LogHas("data/map.json")) << "no complaint about the map's data";
  const std::vector<AZone> roster = EnemyRoster();
  // One zone for each planet number from 0 to 9.
  ASSERT_EQ(roster.size(), 10u);
  for (const AZone& zone : roster)
    for (int index : MapGraph::Shipped().EnemyIndices()) EXPECT_LT(index, int(zone.enemyList.size()));
}

TEST(MapBots, PlayABattleFromTheMapAndComeBack) {
  eng::test::Harness h(GameOptions(/*autoplay=*/true));
  std::vector<std::string> lines;
  MapAutoplayer::SetReporter([&](const std::string& l) { lines.push_back(l); });
  // Both reporters write into the same list, so its order is the order of events: the map, the
  // battle, then the map again.
  Autoplayer::SetReporter([&](const BattleSummary& s) { lines.push_back(Autoplayer::FormatSummary(s)); });
  h.Load(scenes::kMap);
  ASSERT_TRUE(h.RunUntil([&] { return lines.size() >= 3; }, 900));
  EXPECT_EQ(lines[0], "map planet=0 node=1 ring=0 level=1");
  // Only the beginning is fixed, because the bot may win or lose. The node on the next line is
  // left open for the same reason.
  EXPECT_EQ(lines[1].rfind("battle 1 result=", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("map planet=0 node=", 0), 0u) << lines[2];
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), scenes::kMap);
}

}  // namespace
}  // namespace ember

#pragma once
// The progress components in the headless engine: a services scene (save
// store, the game's audio with silent clips, the enemy carrier, roster and
// player record) and a battle scene built as the game builds one (the battle
// wiring, the set-up, the victory screen). Shared variables are made afresh at every
// start of the app, as the game's assets are, so a restart starts clean on
// the same data folder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/cards/tutorial_deck.h"
#include "battle/record/player_info.h"
#include "battle/setup/battle_init.h"
#include "battle/setup/battle_setup.h"
#include "battle/setup/enemy_info.h"
#include "battle/skills/skill.h"
#include "battle/skills/skill_deck.h"
#include "battle/skills/skill_definition.h"
#include "battle/turn/battle_wiring.h"
#include "battle/victory/victory_screen.h"
#include "battle/victory/win_stats_increase.h"
#include "core/art_paths.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "core/save_manager.h"
#include "core/save_slot.h"
#include "engine/engine.h"
#include "engine/fx/fx.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "support/fakes.h"
#include "support/harness.h"
#include "support/played_audio.h"
#include "support/recording_event.h"

namespace ember::progress_test {

using eng::test::FakeSprite;
using eng::test::SoundCount;
using ember::test::IntParam;
using ember::test::RecordingEvent;

// The test roster: zone z, index i is "Enemy z-i" with portrait "Test/z_i".
constexpr int kZones = 10;
constexpr int kPerZone = 14;
inline std::string EnemyName(int z, int i) { return "Enemy " + std::to_string(z) + "-" + std::to_string(i); }
inline std::vector<AZone> TestRoster() {
  std::vector<AZone> zones(kZones);
  for (int z = 0; z < kZones; ++z)
    for (int i = 0; i < kPerZone; ++i)
      zones[size_t(z)].enemyList.push_back({EnemyName(z, i), "Test/" + std::to_string(z) + "_" + std::to_string(i)});
  return zones;
}

// Every skill id a victory can grant.
inline std::vector<std::string> GrantableIds() {
  std::vector<std::string> ids;
  for (const auto* table : {&SkillDeck::TutorialSkills, &SkillDeck::UnlockableSkills})
    for (const auto& group : *table) ids.insert(ids.end(), group.begin(), group.end());
  return ids;
}

inline void RegisterTestContent() {
  auto& res = eng::Resources::Get();
  std::vector<eng::SpritePtr> faces;
  for (int v = 1; v <= 10; ++v) faces.push_back(FakeSprite("face" + std::to_string(v)));
  res.AddSprites(art::kNumberCardSprites, faces);
  res.AddSprite(art::kCardBack, FakeSprite("back"));
  for (int z = 0; z < kZones; ++z)
    for (int i = 0; i < kPerZone; ++i) {
      const std::string name = "Test/" + std::to_string(z) + "_" + std::to_string(i);
      res.AddTemplate(art::kPortraitsFolder + name, [name](eng::Transform* parent) {
        auto* go = eng::GameObject::CreateUI("Portrait " + name, parent);
        go->AddComponent<eng::UIImage>()->sprite = FakeSprite(name);
        go->AddComponent<eng::AnimationController>();
        return go;
      });
    }
  // Other tests of this program may have registered real assets at these ids.
  std::vector<SkillDefinition> definitions;
  int cost = 1;
  for (const std::string& id : GrantableIds())
    if (!FindSkillAsset(id)) {
      res.AddSprite(art::kSkillsFolder + id, FakeSprite("art " + id));
      definitions.push_back({id, SkillKind::Modifier, "Name of " + id, "About " + id, cost, {1}, ""});
      cost = cost % 5 + 1;
    }
  RegisterSkills(res, definitions);
}

// The game's shared variables and report assets, made afresh at each start.
struct Assets {
  intVar playerLevel{"playerLevel", 0};
  intVar runID{keys::kRunId, 0};
  RecordingEvent levelUpEvent{"LevelUp"};
};

struct SceneConfig {
  std::vector<int> deck;        // a stacked deck; empty: the plain shuffled one
  bool tutorialDeck = false;
  bool turns = false;           // the turn manager runs the battle
  std::function<void()> beforeScene;  // runs first in every scene build
  std::function<void(BattleWiring&)> afterBattle;  // more wiring, before anything wakes
};

// What the scene builders read; reset by each World.
inline Assets* g_assets = nullptr;
inline SceneConfig g_config;
inline BattleWiring g_battle;

class StackedDeck : public Deck {
 public:
  std::vector<int> order;
  void Shuffle() override {
    if (order.empty()) return Deck::Shuffle();
    deck = order;
    curTopCard = 0;
  }
};

inline void BuildServices() {
  if (g_config.beforeScene) g_config.beforeScene();
  eng::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
  eng::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
  BuildProgressServices(&g_assets->playerLevel, &g_assets->runID, TestRoster());
}

inline void BuildBattle() {
  BuildServices();
  BattleOptions o;
  o.assets.playerLevel = &g_assets->playerLevel;
  o.addDeck = [](eng::GameObject& go) -> Deck* {
    if (g_config.tutorialDeck) return go.AddComponent<TutorialDeck>();
    auto* d = go.AddComponent<StackedDeck>();
    d->order = g_config.deck;
    return d;
  };
  g_battle = BuildBattleWiring(o);
  AddBattleSetup(g_battle);
  VictoryScreenOptions v;
  v.winOverlay = g_battle.winOverlay;
  v.loseOverlay = g_battle.loseOverlay;
  v.overlayLabel = g_battle.winOverlayLabel;
  v.playerLevel = &g_assets->playerLevel;
  v.levelUpEvent = &g_assets->levelUpEvent;
  BuildVictoryScreen(v);
  if (g_config.afterBattle) g_config.afterBattle(g_battle);
  if (!g_config.turns) g_battle.turnManager->SetEnabled(false);
}

inline void RegisterScenes() {
  eng::Engine::RegisterScene("ProgressServices", [] { BuildServices(); });
  eng::Engine::RegisterScene("ProgressBattle", [] { BuildBattle(); });
}

// One app on one data folder.
struct World {
  std::unique_ptr<Assets> assets;
  std::unique_ptr<eng::test::Harness> harness;

  explicit World(SceneConfig config = {}, std::string dataDir = {}) {
    g_config = std::move(config);
    g_battle = {};
    eng::test::Harness::Options o;
    o.dataDir = std::move(dataDir);
    o.setup = [this] {
      assets = std::make_unique<Assets>();
      g_assets = assets.get();
      RegisterTestContent();
      RegisterScenes();
    };
    harness = std::make_unique<eng::test::Harness>(o);
  }
  ~World() {
    harness.reset();
    g_assets = nullptr;
    g_battle = {};
  }

  eng::test::Harness& h() { return *harness; }
  // Loads a scene and runs its first frame.
  void Open(const std::string& scene) {
    h().Load(scene);
    h().Step();
  }
  void Restart() {
    g_battle = {};
    h().Restart();
  }

  PlayerInfo& Record() {
    PlayerInfo* p = PlayerInfo::Instance();
    EXPECT_NE(p, nullptr);
    return *p;
  }
  EnemyInfo& Carrier() {
    EnemyInfo* e = EnemyInfo::Instance();
    EXPECT_NE(e, nullptr);
    return *e;
  }
  WinStatsIncrease& Screen() {
    WinStatsIncrease* w = WinStatsIncrease::instance();
    EXPECT_NE(w, nullptr);
    return *w;
  }
  int Level() const { return assets->playerLevel.Value(); }
};

// The stored stat array under `key`, or empty.
inline std::vector<int32_t> StoredArray(const std::string& key) {
  auto v = SaveManager::GetData(key);
  auto* a = std::get_if<IntArrayPtr>(&v);
  if (!a || !*a) return {};
  return std::vector<int32_t>((*a)->begin(), (*a)->end());
}

inline CheckpointStackPtr StoredStack() {
  auto v = SaveManager::GetData(keys::kCheckpointSaves);
  auto* s = std::get_if<CheckpointStackPtr>(&v);
  return s ? *s : nullptr;
}

inline std::vector<std::string> StoredSkills() {
  auto v = SaveManager::GetData(keys::kSkillsSave);
  auto* s = std::get_if<StringListPtr>(&v);
  if (!s || !*s) return {};
  return std::vector<std::string>((*s)->begin(), (*s)->end());
}

inline std::vector<int32_t> Stats(const PlayerInfo& p) {
  const StatArray a = p.ToStatArray();
  return std::vector<int32_t>(a.begin(), a.end());
}

}  // namespace ember::progress_test

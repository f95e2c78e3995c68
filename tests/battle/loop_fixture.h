#pragma once
// A whole battle in the headless engine, built with BuildBattleWiring: a
// stacked deck, recording analytics events, shared variables and events,
// and the game's audio manager with silent clips (PlayedAudio hears them).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/cards/card_template.h"
#include "battle/cards/refusal.h"
#include "battle/seams.h"
#include "battle/turn/battle_wiring.h"
#include "core/art_paths.h"
#include "core/audio_manager.h"
#include "core/save_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"
#include "support/card_values.h"
#include "support/expect_at.h"
#include "support/fakes.h"
#include "support/harness.h"
#include "support/played_audio.h"
#include "support/recording_event.h"

namespace ember::loop_test {

// Deals the given values in order (player, enemy, player, enemy, player,
// enemy, then four to the table in the first hand), then starts them again.
class StackedDeck : public Deck {
 public:
  std::vector<int> order;
  void Shuffle() override {
    if (order.empty()) {
      Deck::Shuffle();
      return;
    }
    deck = order;
    curTopCard = 0;
  }
};

using ember::test::IntParam;
using ember::test::RecordingEvent;
using ember::test::Values;

// The player record and the enemy carrier as the later libraries will
// provide them; placed in the scene before the battle.
class FakeRecord : public eng::Component, public IBattleRecord {
 public:
  StatArray stats{5, 3, 40, 50, 4, 15, 2, 0, 0, 0, 0};
  int victories = 0, losses = 0;
  int carriedHealth = -1, carriedMana = -1;
  StatArray RecordStats() const override { return stats; }
  void SetCurrentHealthAndMana(int h, int m) override {
    carriedHealth = h;
    carriedMana = m;
  }
  void UpdatePlayerInfoVictory() override { ++victories; }
  void UpdatePlayerInfoLoss() override { ++losses; }
};

class FakeCarrier : public eng::Component, public IEnemyStats {
 public:
  int level = 7, zone = 3;
  int EnemyLevel() const override { return level; }
  int ZoneNum() const override { return zone; }
  EnemyReport Report() const override {
    EnemyReport r;
    r.enemyLevel = level;
    r.zoneNum = zone;
    return r;
  }
};

class CountingDeathEffect : public eng::Component, public IDeathEffect {
 public:
  int calls = 0;
  void OnDeath() override { ++calls; }
};

// The battle screen's note strip, keeping what it was told.
class RecordingNote : public eng::Component, public IRefusalNote {
 public:
  std::vector<std::string> shown;
  void Show(const std::string& text) override { shown.push_back(text); }
  std::string Last() const { return shown.empty() ? std::string() : shown.back(); }
};

using eng::test::FakeSprite;
using eng::test::SoundCount;

inline int LogCountPrefix(const std::string& prefix) {
  int n = 0;
  for (auto& l : eng::Log::Lines())
    if (l.text.rfind(prefix, 0) == 0) ++n;
  return n;
}

struct Battle {
  struct Setup {
    std::vector<int> deck;
    bool record = false;   // a player record and an enemy carrier in the scene
    bool startTurns = true;  // false: the turn manager stays off (damage tests)
    float mulliganEffect = 0.5f;
    std::function<void()> beforeBattle;  // more scene objects, built first
    std::function<void(BattleWiring&)> afterBattle;  // wiring added before anything wakes

    Setup& Deck(std::vector<int> values) { deck = std::move(values); return *this; }
    Setup& WithRecord() { record = true; return *this; }
    Setup& TurnsOff() { startTurns = false; return *this; }
    Setup& MulliganEffect(float seconds) { mulliganEffect = seconds; return *this; }
    Setup& After(std::function<void(BattleWiring&)> fn) { afterBattle = std::move(fn); return *this; }
  };

  eng::test::Harness h;
  BattleWiring b;
  StackedDeck* deck = nullptr;
  FakeRecord* record = nullptr;
  FakeCarrier* carrier = nullptr;
  CountingDeathEffect* playerDeath = nullptr;
  CountingDeathEffect* enemyDeath = nullptr;

  intVar playerLevel{"playerLevel", 4};
  intVar levelOfEnemy{"levelOfEnemy", 0};
  intVar roundNumber{"roundNumber", 0};
  intVar battlesFought{"battlesFought", 0};
  UniteEvent onDrawCard{"OnDrawCard"}, onEnemyTurn{"OnEnemyTurn"}, onPlayerTurn{"OnPlayerTurn"}, onGameEnd{"OnGameEnd"};
  RecordingEvent lossEvent{"BattleLost"}, roundEndEvent{"RoundEnd"}, skillCardEvent{"SkillCardUsed"};
  int drawCards = 0, enemyTurnEvents = 0, playerTurnEvents = 0, gameEnds = 0;

  explicit Battle(const Setup& s) {
    std::vector<eng::SpritePtr> faces;
    for (int v = 1; v <= 10; ++v) faces.push_back(FakeSprite("face" + std::to_string(v)));
    eng::Resources::Get().AddSprites(art::kNumberCardSprites, faces);
    eng::Resources::Get().AddSprite(art::kCardBack, FakeSprite("back"));
    onDrawCard.RegisterListener([this] { ++drawCards; });
    onEnemyTurn.RegisterListener([this] { ++enemyTurnEvents; });
    onPlayerTurn.RegisterListener([this] { ++playerTurnEvents; });
    onGameEnd.RegisterListener([this] { ++gameEnds; });
    h.Build([&] {
      eng::GameObject::Create("Audio")->AddComponent<AudioManager>();
      if (s.record) {
        eng::GameObject* keep = eng::GameObject::Create("PlayerRecord");
        record = keep->AddComponent<FakeRecord>();
        carrier = keep->AddComponent<FakeCarrier>();
      }
      if (s.beforeBattle) s.beforeBattle();
      BattleOptions o;
      o.assets = {&onDrawCard, &onEnemyTurn, &onPlayerTurn, &onGameEnd, &lossEvent, &roundEndEvent,
                  &skillCardEvent, &roundNumber, &battlesFought, &levelOfEnemy, &playerLevel};
      o.mulliganEffectDuration = s.mulliganEffect;
      o.addDeck = [&](eng::GameObject& go) {
        deck = go.AddComponent<StackedDeck>();
        deck->order = s.deck;
        return deck;
      };
      b = BuildBattleWiring(o);
      playerDeath = b.playerPortrait->AddComponent<CountingDeathEffect>();
      enemyDeath = b.enemyPortrait->AddComponent<CountingDeathEffect>();
      if (!s.startTurns) b.turnManager->SetEnabled(false);
      if (s.afterBattle) s.afterBattle(b);
    });
  }

  float Frame() const { return h.frame(); }
  // Steps until `done` holds; returns the seconds stepped, or -1.
  float StepUntil(const std::function<bool()>& done, float maxSeconds = 20) {
    const int frames = int(maxSeconds / h.frame());
    for (int k = 0; k <= frames; ++k) {
      if (done()) return float(k) * h.frame();
      h.Step();
    }
    return -1;
  }
  bool WaitForTurn(TurnState t, float maxSeconds = 20) {
    return StepUntil([t] { return TurnStatics::CurrentTurn() == t; }, maxSeconds) >= 0;
  }
  // A card of `value` added to `zone`, as a deal gives it.
  NumberCard* Give(NumberCardZone& zone, int value) {
    eng::GameObject* go = eng::Engine::Get().Instantiate(NumberCardTemplate(), nullptr);
    auto* card = go->GetComponent<NumberCard>();
    card->SetCardValue(value);
    if (value >= 1 && value <= int(Deck::CardFaces().size())) card->CardFace = Deck::CardFaces()[size_t(value - 1)];
    zone.AddCard(card);
    return card;
  }
  std::vector<NumberCard*> Give(NumberCardZone& zone, const std::vector<int>& values) {
    std::vector<NumberCard*> out;
    for (int v : values) out.push_back(Give(zone, v));
    return out;
  }
  // A tap as the card's button gives it.
  void Tap(NumberCard* card) { card->OnClick(); }
  NumberCard* HandCard(int value) { return Find(*b.hand, value); }
  NumberCard* TableCard(int value) { return Find(*b.table, value); }
  static NumberCard* Find(const NumberCardZone& zone, int value) {
    for (NumberCard* c : zone.CardList())
      if (c->CardValue() == value) return c;
    ADD_FAILURE() << "no card of value " << value;
    return nullptr;
  }
};

}  // namespace ember::loop_test

#pragma once
// A battle table in the headless engine: canvas, the three number zones with
// the lay component, the match manager with its counters and transition
// holder, two combatants and a deck. Cards are dealt by value.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/cards/card_template.h"
#include "battle/cards/deck.h"
#include "battle/cards/number_card.h"
#include "battle/characters/character.h"
#include "battle/match/match_manager.h"
#include "battle/match/move_to_table.h"
#include "battle/match/void_out.h"
#include "battle/turn_state.h"
#include "core/art_paths.h"
#include "core/audio_manager.h"
#include "battle/zones/number_card_zone.h"
#include "engine/engine.h"
#include "engine/fx/fx.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_build.h"
#include "support/card_values.h"
#include "support/expect_at.h"
#include "support/fakes.h"
#include "support/harness.h"
#include "support/played_audio.h"

namespace ember::table_test {

class TestCharacter : public Character {
 public:
  eng::tween::Sequence TurnUpdate() override { return {}; }
};

class CountingBanner : public eng::Component, public IVoidOutBanner {
 public:
  int calls = 0;
  void VOVFX() override { ++calls; }
};

using eng::build::Rect;
using eng::test::FakeSprite;
using eng::test::SoundCount;
using ember::test::Values;


struct Table {
  eng::test::Harness h;
  eng::Canvas* canvas = nullptr;
  eng::GameObject* playArea = nullptr;
  PlayerZone* hand = nullptr;
  TableZone* table = nullptr;
  EnemyZone* enemyHand = nullptr;
  MoveToTable* mover = nullptr;
  MatchManager* matcher = nullptr;
  CountingBanner* banner = nullptr;
  TestCharacter* player = nullptr;
  TestCharacter* enemy = nullptr;
  eng::Transform* transition = nullptr;
  eng::Transform* playerCircle = nullptr;
  eng::Transform* enemyCircle = nullptr;
  eng::SpritePtr back = FakeSprite("back");
  std::vector<eng::SpritePtr> faces;

  Table() {
    for (int v = 1; v <= 10; ++v) faces.push_back(FakeSprite("face" + std::to_string(v)));
    eng::Resources::Get().AddSprites(art::kNumberCardSprites, faces);
    eng::Resources::Get().AddSprite(art::kCardBack, back);
    h.Build([&] {
      // The game's sound names with silent clips; PlayedAudio hears them.
      eng::GameObject::Create("Audio")->AddComponent<AudioManager>();
      auto* root = eng::GameObject::CreateUI("Canvas");
      canvas = root->AddComponent<eng::Canvas>();
      eng::Transform* c = &root->transform();
      playArea = eng::GameObject::CreateUI("PlayArea", c);
      playArea->transform().Stretch();
      eng::Transform* pa = &playArea->transform();

      eng::Transform* tz = Rect("TableCardZone", pa, {0, 0}, {1000, 700});
      table = tz->gameObject().AddComponent<TableZone>();
      table->MaxRows = 2;
      table->MaxCardsPerRow = 8;
      mover = tz->gameObject().AddComponent<MoveToTable>();
      eng::Transform* hz = Rect("PlayerCardZone", pa, {0, -900}, {1000, 400});
      hand = hz->gameObject().AddComponent<PlayerZone>();
      eng::Transform* ez = Rect("EnemyCardZone", pa, {0, 900}, {1000, 400});
      enemyHand = ez->gameObject().AddComponent<EnemyZone>();
      mover->SetPlayerHand(hand);

      transition = Rect("TransitionZone", c, {0, 0}, {10, 10});
      transition->gameObject().SetTag("TransitionZone");
      playerCircle = Rect("PlayerAttackCircle", c, {-400, -600}, {100, 100});
      enemyCircle = Rect("EnemyAttackCircle", c, {400, 600}, {100, 100});

      eng::GameObject* m = eng::GameObject::CreateUI("MatchManager", c);
      matcher = m->AddComponent<MatchManager>();
      banner = m->AddComponent<CountingBanner>();
      matcher->Wire({table, playArea, playerCircle, enemyCircle});

      player = MakeCharacter("Player", c);
      enemy = MakeCharacter("Enemy", c);
    });
    // First frame: the zones size their cards.
    h.Step();
  }

  TestCharacter* MakeCharacter(const std::string& name, eng::Transform* parent) {
    eng::GameObject* go = eng::GameObject::CreateUI(name, parent);
    // Out of the way of the cards' taps.
    go->transform().SetAnchoredPosition({-500, name == "Player" ? -1150.0f : 1150.0f});
    auto* ch = go->AddComponent<TestCharacter>();
    auto* portrait = eng::GameObject::CreateUI(name + "Portrait", &go->transform());
    Character::Wiring w;
    w.portrait = &portrait->transform();
    w.animator = portrait->AddComponent<eng::AnimationController>();
    w.collectedText = eng::GameObject::CreateUI(name + "Collected", &go->transform())->AddComponent<eng::Text>();
    w.healthText = eng::GameObject::CreateUI(name + "HealthText", &go->transform())->AddComponent<eng::Text>();
    auto* bar = eng::GameObject::CreateUI(name + "HealthBar", &go->transform())->AddComponent<eng::UIImage>();
    bar->type = eng::ImageType::Filled;
    bar->raycastTarget = false;
    w.healthBar = bar;
    w.table = table;
    w.mover = mover;
    w.matcher = matcher;
    ch->Wire(w);
    return ch;
  }

  // A card of `value` added to `zone` (face sprites as a deck would give).
  NumberCard* Give(NumberCardZone& zone, int value) {
    eng::GameObject* go = eng::Engine::Get().Instantiate(NumberCardTemplate(), nullptr);
    auto* card = go->GetComponent<NumberCard>();
    card->SetCardValue(value);
    card->CardBack = back;
    card->CardFace = faces[size_t(value - 1)];
    card->SpriteFlip(back);
    zone.AddCard(card);
    return card;
  }
  std::vector<NumberCard*> Give(NumberCardZone& zone, std::initializer_list<int> values) {
    std::vector<NumberCard*> out;
    for (int v : values) out.push_back(Give(zone, v));
    return out;
  }

  // Steps `seconds` frame by frame and returns (time, new value) for every
  // change of `probe`; time counts from the first advance of a sequence made
  // just before the call (frame k ends at k frames).
  struct Change {
    float time;
    int value;
  };
  std::vector<Change> Trace(const std::function<int()>& probe, float seconds) {
    std::vector<Change> out;
    int last = probe();
    const int frames = int(seconds / h.frame() + 0.5f);
    for (int k = 1; k <= frames; ++k) {
      h.Step();
      int now = probe();
      if (now != last) out.push_back({float(k) * h.frame(), now});
      last = now;
    }
    return out;
  }
  // Steps until `seq` is no longer active; returns its length in frames' time.
  float RunOut(const eng::tween::Sequence& seq, float maxSeconds = 10) {
    const int frames = int(maxSeconds / h.frame());
    for (int k = 1; k <= frames; ++k) {
      h.Step();
      if (!seq.IsActive()) return float(k) * h.frame();
    }
    return -1;
  }
  float Frame() const { return h.frame(); }
};

}  // namespace ember::table_test

#pragma once
// The battle screen's wiring without the set-up, skills and presentation
// effects that come with the full combat scene: canvas, play area, the three
// number zones, lay control, match manager, both combatants, deck, damage
// manager, turn manager, indicators and the two overlays. Tests build their
// battles with it and the combat scene builds on the same wiring.
#include <functional>

#include "battle/cards/deck.h"
#include "battle/damage/damage_manager.h"
#include "battle/enemy/enemy_character.h"
#include "battle/match/match_manager.h"
#include "battle/match/move_to_table.h"
#include "battle/player/mulligan.h"
#include "battle/player/player_character.h"
#include "battle/turn/turn_manager.h"
#include "battle/zones/number_card_zone.h"
#include "core/analytics.h"
#include "core/vars.h"
#include "engine/ui/ui.h"

namespace ember {

// The shared assets the loop reports to; any may be absent.
struct BattleAssets {
  UniteEvent* OnDrawCard = nullptr;
  UniteEvent* OnEnemyTurn = nullptr;
  UniteEvent* OnPlayerTurn = nullptr;
  UniteEvent* OnGameEnd = nullptr;
  AnalyticsEvent* lossEvent = nullptr;
  AnalyticsEvent* roundEndEvent = nullptr;
  AnalyticsEvent* skillCardEvent = nullptr;
  intVar* roundNumberVar = nullptr;
  intVar* battlesFoughtVar = nullptr;
  intVar* levelOfEnemy = nullptr;
  intVar* playerLevel = nullptr;
};

struct BattleOptions {
  BattleAssets assets;
  // Puts the deck component on the deck's object; a designed deck derives
  // from Deck. A plain shuffled Deck when empty.
  std::function<Deck*(eng::GameObject& deckObject)> addDeck;
  float mulliganEffectDuration = 0.5f;
  eng::Transform* parent = nullptr;  // the canvas's parent; a scene root when null
};

// What was built, for the caller to wire further. Valid while the scene lives.
struct MinimalBattle {
  eng::Canvas* canvas = nullptr;
  eng::GameObject* playArea = nullptr;
  TableZone* table = nullptr;
  MoveToTable* mover = nullptr;
  MatchManager* matcher = nullptr;
  PlayerZone* hand = nullptr;
  PlayerCharacter* player = nullptr;
  Mulligan* mulligan = nullptr;
  EnemyZone* enemyHand = nullptr;
  DumbEnemyAI* enemy = nullptr;
  Deck* deck = nullptr;
  DamageManager* damage = nullptr;
  TurnManager* turnManager = nullptr;
  eng::GameObject* placeButton = nullptr;      // lays the selected hand card
  eng::GameObject* mulliganButton = nullptr;   // confirms a mulligan
  eng::GameObject* winOverlay = nullptr;
  eng::GameObject* loseOverlay = nullptr;
  eng::UIImage* playerIndicator = nullptr;
  eng::UIImage* enemyIndicator = nullptr;
  eng::UIImage* skillsGlow = nullptr;
  eng::GameObject* playerPortrait = nullptr;
  eng::GameObject* enemyPortrait = nullptr;
};

// Builds the battle into the active scene. Inside a scene build the objects
// wake when the build ends; otherwise this runs its own build, so every field
// is wired before anything wakes. The combatants keep their default
// statistics until a set-up writes them.
MinimalBattle BuildMinimalBattle(const BattleOptions& options = {});

}  // namespace ember

#pragma once
// The battle screen's wiring without the set-up, skills and presentation
// effects that come with the full combat scene: canvas, play area, the three
// number zones, lay control, match manager, both combatants, deck, damage
// manager, turn manager, indicators and the two overlays. Tests build their
// battles with it and the combat scene builds on the same wiring.
#include <functional>
#include <optional>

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

// Where one thing of the battle screen sits in the canvas (centre origin)
// and its size.
struct BattleBox {
  eng::Vec2 position;
  eng::Vec2 size;
};

// Where one side's pieces sit: the player's below the table, the enemy's above.
struct BattleSideLayout {
  BattleBox portrait;
  BattleBox healthBar;
  BattleBox attackCircle;
  BattleBox indicator;  // the flash that says the side is on turn
};

// Where the wiring puts everything; a scene with its own look passes its
// own, so each thing is placed once.
struct BattleLayout {
  BattleBox deck{{-300, 0}, {160, 160 / Card::ASPECT_RATIO}};
  BattleBox table{{0, 0}, {1000, 700}};
  int tableCardsPerRow = 8;
  BattleBox enemyHand{{0, 720}, {1000, 360}};
  BattleBox playerHand{{0, -720}, {1000, 360}};
  BattleBox placeButton{{330, -455}, {300, 80}};
  BattleBox mulliganButton{{-330, -455}, {300, 80}};
  BattleBox skillsGlow{{-400, -1040}, {300, 300}};
  BattleSideLayout player{{{-400, -1040}, {240, 240}}, {{150, -1040}, {600, 50}}, {{430, -460}, {120, 120}},
                          {{0, -925}, {1000, 16}}};
  BattleSideLayout enemy{{{-400, 1040}, {240, 240}}, {{150, 1040}, {600, 50}}, {{430, 460}, {120, 120}},
                         {{0, 925}, {1000, 16}}};
  // The enemy's name label of the set-up; beside the enemy's portrait when absent.
  std::optional<BattleBox> enemyName;
};

struct BattleOptions {
  BattleAssets assets;
  BattleLayout layout;
  // Puts the deck component on the deck's object; a designed deck derives
  // from Deck. A plain shuffled Deck when empty.
  std::function<Deck*(eng::GameObject& deckObject)> addDeck;
  float mulliganEffectDuration = 0.5f;
  eng::Transform* parent = nullptr;  // the canvas's parent; a scene root when null
};

// What was built, for the caller to wire further. Valid while the scene lives.
struct BattleWiring {
  BattleLayout layout;  // where the wiring put things, for the builders that follow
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
  eng::GameObject* winOverlayLabel = nullptr;   // the overlays' plain headings
  eng::GameObject* loseOverlayLabel = nullptr;
  eng::UIImage* playerIndicator = nullptr;
  eng::UIImage* enemyIndicator = nullptr;
  eng::UIImage* skillsGlow = nullptr;
  eng::GameObject* playerPortrait = nullptr;
  eng::GameObject* enemyPortrait = nullptr;
  // The health bars' frames (the fills are the characters' HealthBar) and
  // the attack counters' pictures.
  eng::UIImage* playerHealthBarBack = nullptr;
  eng::UIImage* enemyHealthBarBack = nullptr;
  eng::UIImage* playerAttackCircle = nullptr;
  eng::UIImage* enemyAttackCircle = nullptr;
};

// Builds the battle into the active scene. Inside a scene build the objects
// wake when the build ends; otherwise this runs its own build, so every field
// is wired before anything wakes. The combatants keep their default
// statistics until a set-up writes them.
BattleWiring BuildBattleWiring(const BattleOptions& options = {});

}  // namespace ember

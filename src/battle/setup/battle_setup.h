#pragma once
// How a scene takes the progress components.
//
//  - BuildProgressServices, among a scene's persistent services (after the
//    save store): the enemy carrier, the enemy roster and the player record,
//    each kept across loads; the copies a later scene brings remove themselves.
//  - AddBattleSetup, inside the same build as BuildBattleWiring: the enemy's
//    name label and the two set-up components.
#include <vector>

#include "battle/setup/enemy_info.h"
#include "core/vars.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace ember {

struct BattleWiring;
class EnemyInit;
class PlayerInit;
class PlayerInfo;

struct ProgressServices {
  EnemyInfo* enemyInfo = nullptr;
  EnemyList* enemyList = nullptr;
  PlayerInfo* playerInfo = nullptr;
};

// `playerLevel` and `runID` are the shared variables of those names.
ProgressServices BuildProgressServices(intVar* playerLevel, intVar* runID, std::vector<AZone> roster);

// The enemy's name stays on one line and shrinks to this size for a long one.
inline constexpr float kEnemyNameMinSize = 32;  // 11 pt on a phone

struct BattleSetup {
  EnemyInit* enemyInit = nullptr;
  PlayerInit* playerInit = nullptr;
  eng::Text* enemyName = nullptr;  // on "EnemyName", beside the enemy's portrait
};

BattleSetup AddBattleSetup(const BattleWiring& battle);

}  // namespace ember

#pragma once
// The enemy carrier and the enemy roster. The map (or the title screen)
// writes the chosen enemy into the carrier before it loads a battle; the
// battle's set-up reads it, and after the battle it still describes the enemy
// just fought. Both components exist once per run and survive scene loads;
// a copy that a later scene brings removes itself.
#include <string>
#include <vector>

#include "battle/seams.h"
#include "core/analytics.h"
#include "engine/object.h"

namespace ember {

class EnemyInfo : public eng::Component, public IEnemyStats {
 public:
  // Mana of every enemy of the game.
  static constexpr int kEnemyMana = 15;

  // These start values are the first tutorial enemy's, so a battle opened
  // on a fresh start fights it.
  int enemyLevel = 1;
  int attackStat = 1;
  int defenseStat = 1;
  int enemyHealth = 8;
  int enemyMana = kEnemyMana;
  int enemyExp = 18;
  // Index of the enemy within its zone of the roster (the map node's index).
  int enemyIndex = 0;
  // The planet number of the battle; index of the zone in the roster.
  int zoneNum = 0;
  bool isBoss = true;
  bool isComet = false;
  // Set by the title screen, cleared by the map's planet travel.
  bool fromMainMenu = false;

  // The instance that survives scene loads, or null.
  static EnemyInfo* Instance();

  // The first tutorial battle: level 1, attack 1, defense 1, 8 health, 15
  // mana, 18 experience, index 0 of zone 0, a boss. The comet and title flags
  // keep their values.
  void SetFirstTutorialValues();

  // IEnemyStats
  int EnemyLevel() const override { return enemyLevel; }
  int ZoneNum() const override { return zoneNum; }
  EnemyReport Report() const override;

  void Awake() override;
  std::string TypeName() const override { return "EnemyInfo"; }
};

// One enemy of the roster: its name and the name of its portrait template,
// loaded as "Portraits/" + portrait.
struct AnEnemy {
  std::string name;
  std::string portrait;
};

// The enemies of one planet, indexed by the map nodes' enemyIndex.
struct AZone {
  std::vector<AnEnemy> enemyList;
};

class EnemyList : public eng::Component {
 public:
  // One zone per planet number, filled by the scene.
  std::vector<AZone> zoneList;

  static EnemyList* Instance();

  // zoneList[zone].enemyList[index], or null when the roster has no such entry.
  const AnEnemy* Find(int zone, int index) const;
  // The enemy to show for a battle: the entry itself, else (logged) the
  // nearest the roster has: the zone clamped into range, the index wrapped
  // round the zone. Null only for an empty roster.
  const AnEnemy* EnemyFor(int zone, int index) const;

  void Awake() override;
  std::string TypeName() const override { return "EnemyList"; }
};

}  // namespace ember

#pragma once
// The battle's set-up: EnemyInit fills the enemy combatant from the carrier
// and its name and portrait from the roster at the scene's creation;
// PlayerInit fills the player's from the record on the first frame.
#include <string>

#include "battle/characters/character.h"
#include "battle/characters/skill_hooks.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace ember {

class EnemyInfo;
class EnemyList;
class PlayerInfo;
struct AnEnemy;

// The comet flying across a comet battle's backdrop; the backdrop implements it.
class ICometBackground {
 public:
  virtual ~ICometBackground() = default;
  virtual void Initialize() = 0;
};

// "8" for whole values, else the shortest decimal form ("7.5").
std::string StatText(float value);

class EnemyInit : public eng::Component {
 public:
  // ---- set by the scene
  eng::Ref<Character> enemyCharacter;
  eng::Ref<eng::GameObject> portraitBorder;  // the portrait is placed inside it
  eng::Ref<eng::Text> enemyName;

  void Awake() override;
  void InitializeEnemy();

  EnemyInfo* Carrier() const { return enemyInfo.get(); }
  // The portrait placed in the border, or null.
  eng::GameObject* Portrait() const { return portrait.get(); }

  std::string TypeName() const override { return "EnemyInit"; }

 private:
  // The roster entry's portrait inside the border; the combatant's portrait
  // and animator become the new picture's.
  void PlacePortrait(const AnEnemy& enemy);

  eng::Ref<EnemyInfo> enemyInfo;
  eng::Ref<EnemyList> enemyList;
  InterfaceRef<ICometBackground> background;
  eng::Ref<eng::GameObject> portrait;
};

class PlayerInit : public eng::Component {
 public:
  eng::Ref<Character> playerCharacter;  // set by the scene

  void Awake() override;
  void Start() override;
  void InitializePlayer();

  std::string TypeName() const override { return "PlayerInit"; }

 private:
  eng::Ref<PlayerInfo> playerInfo;
};

}  // namespace ember

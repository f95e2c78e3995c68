#pragma once
// What the battle loop needs of components that live in later libraries (the
// player record, the enemy carrier, the death and sizing effects, the skill
// hand). Those components implement these interfaces; the battle finds them
// by interface and carries on without them when a scene has none, saying so
// once in the log.
#include <string>
#include <typeinfo>
#include <vector>

#include "battle/characters/skill_hooks.h"
#include "core/analytics.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/tween/tween.h"

namespace ember {

// The persistent player record, as the end of a battle updates it.
class IBattleRecord {
 public:
  virtual ~IBattleRecord() = default;
  // The record as a stat array (the combat reports send it).
  virtual StatArray RecordStats() const = 0;
  // Health and mana the player carries out of a won battle.
  virtual void SetCurrentHealthAndMana(int currentHealth, int currentMana) = 0;
  // Puts the victory's outcome into the record and saves it, then plays the
  // victory screen's count of it.
  virtual void UpdatePlayerInfoVictory() = 0;
  // Back to the last checkpoint, then saves.
  virtual void UpdatePlayerInfoLoss() = 0;
};

// The carrier of the chosen enemy's statistics into the battle.
class IEnemyStats {
 public:
  virtual ~IEnemyStats() = default;
  virtual int EnemyLevel() const = 0;
  // The planet number of the battle.
  virtual int ZoneNum() const = 0;
  // What the combat reports send of the enemy.
  virtual EnemyReport Report() const = 0;
};

// An effect dropped where a combatant died (on the portrait objects).
class IDeathEffect {
 public:
  virtual ~IDeathEffect() = default;
  virtual void OnDeath() = 0;
};

// A rectangle that keeps the size of a reference rectangle (attack balls take
// the size of their counter through it).
class IRelativeSize {
 public:
  virtual ~IRelativeSize() = default;
  virtual void SetReference(eng::Transform* reference) = 0;
};

// The player's use of skill cards, as the turn control drives it. The skill
// hand (or another component on the player) implements it.
class ISkillUse {
 public:
  virtual ~ISkillUse() = default;
  struct SelectedSkill {
    int manaCost = 0;
    std::string name;
  };
  // The first selected skill card's skill; false when no skill card is selected.
  virtual bool FirstSelected(SelectedSkill& out) const = 0;
  // Asks the first selected skill card to act with the player's mana: its
  // effect, not yet played, or an empty handle while its targets are not
  // chosen (or it refused them).
  virtual eng::tween::Sequence TryActivate(int mana) = 0;
  // The used card leaves the hand; its skill goes to the discard.
  virtual void DiscardUsed() = 0;
};

// The first component on `go` that implements I.
template <class I>
InterfaceRef<I> InterfaceOn(const eng::GameObject* go) {
  if (!go) return {};
  for (auto& c : go->components())
    if (!c->destroyed())
      if (I* i = dynamic_cast<I*>(c.get())) return InterfaceRef<I>(c.get(), i);
  return {};
}

// Logs, once for each seam and place that asks, that no component of the
// running scenes implements `seam`.
void ReportMissingSeam(const std::type_info& seam, const char* file, int line);

// The first live component of the running scenes (kept objects included)
// that implements I; empty when there is none, which the log says once per
// seam and caller (a scene built without the piece, or a piece gone missing).
// The caller's place comes from the compiler's builtins as default arguments:
// clang 14 and the web's libc++ have no <source_location>.
template <class I>
InterfaceRef<I> FindInterface(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  for (eng::Component* c : eng::FindObjectsOfType<eng::Component>())
    if (I* i = dynamic_cast<I*>(c)) return InterfaceRef<I>(c, i);
  ReportMissingSeam(typeid(I), file, line);
  return {};
}

}  // namespace ember

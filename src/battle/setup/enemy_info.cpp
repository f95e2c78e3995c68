/*
 * Keeps one enemy carrier and one roster alive across scene loads and picks the roster entry to
 * show for a battle. Both Awake methods pass their component to ClaimSingle, which fills the slots
 * the Instance methods read, so Instance gives null until a first copy has woken. Find is the
 * strict lookup; EnemyFor tries it first, then settles for another entry and logs an error.
 */
#include "battle/setup/enemy_info.h"

#include <algorithm>

#include "battle/record/player_info.h"
#include "battle/record/start_values.h"
#include "engine/app_context.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace ember {

namespace {

// The live carrier and roster of the run.
struct Carriers {
  eng::Ref<EnemyInfo> carrier;
  eng::Ref<EnemyList> roster;
};
Carriers& Live() { return eng::AppContext::Current().Get<Carriers>(); }

// The first copy keeps its object across loads; a later one removes itself.
template <class T>
void ClaimSingle(T& self, eng::Ref<T>& slot) {
  // The test against self lets Awake run again on the kept copy without destroying it.
  if (T* live = slot.get(); live && live != &self) {
    eng::Destroy(&self.gameObject());
    return;
  }
  slot = &self;
  eng::DontDestroyOnLoad(&self.gameObject());
}

}  // namespace

EnemyInfo* EnemyInfo::Instance() { return Live().carrier.get(); }

void EnemyInfo::Awake() { ClaimSingle(*this, Live().carrier); }

void EnemyInfo::SetFirstTutorialValues() {
  enemyLevel = 1;
  attackStat = 1;
  defenseStat = 1;
  enemyHealth = 8;
  enemyMana = kEnemyMana;
  // Exactly what a new player needs for the next level.
  enemyExp = PlayerInfo::CalcExpReq(PlayerStart().level);
  enemyIndex = 0;
  zoneNum = 0;
  isBoss = true;
}

EnemyReport EnemyInfo::Report() const {
  EnemyReport r;
  r.enemyLevel = enemyLevel;
  r.enemyExp = enemyExp;
  r.isBoss = isBoss ? 1 : 0;
  r.enemyAttack = attackStat;
  r.enemyDefense = defenseStat;
  r.enemyHealth = enemyHealth;
  r.enemyMana = enemyMana;
  r.enemyIndex = enemyIndex;
  r.zoneNum = zoneNum;
  return r;
}

EnemyList* EnemyList::Instance() { return Live().roster.get(); }

void EnemyList::Awake() { ClaimSingle(*this, Live().roster); }

const AnEnemy* EnemyList::Find(int zone, int index) const {
  if (zone < 0 || zone >= int(zoneList.size())) return nullptr;
  const auto& enemies = zoneList[size_t(zone)].enemyList;
  if (index < 0 || index >= int(enemies.size())) return nullptr;
  // Points into the zone's own vector, so it holds only until the roster is changed.
  return &enemies[size_t(index)];
}

const AnEnemy* EnemyList::EnemyFor(int zone, int index) const {
  if (const AnEnemy* e = Find(zone, index)) return e;
  // Walk inward from the asked zone to one that has enemies.
  const int zones = int(zoneList.size());
  // With no zones the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  int z = std::clamp(zone, 0, std::max(zones - 1, 0));
  // Steps upward and wraps: with 3 zones, asked zone 7 starts at 2, then tries 0 and 1. The limit
  // on tries ends the walk after one round.
  for (int tries = 0; tries < zones && (z >= zones || zoneList[size_t(z)].enemyList.empty()); ++tries)
    z = (z + 1) % zones;
  if (zones == 0 || zoneList[size_t(z)].enemyList.empty()) {
    eng::Log::Error("[EnemyList] The roster holds no enemies; zone " + std::to_string(zone) + ", index " +
                    std::to_string(index) + " has no name or portrait");
    return nullptr;
  }
  const auto& enemies = zoneList[size_t(z)].enemyList;
  const int n = int(enemies.size());
  // % keeps the sign of index, so n is added before the second %: with n = 4, -1 gives 3 and 5
  // gives 1.
  const int i = ((index % n) + n) % n;
  eng::Log::Error("[EnemyList] No roster entry for zone " + std::to_string(zone) + ", index " + std::to_string(index) +
                  "; showing zone " + std::to_string(z) + ", index " + std::to_string(i) + " instead");
  return &enemies[size_t(i)];
}

}  // namespace ember

/*
 * Fills the two combatants of a battle from longer-lived data and logs the resulting stats. The
 * enemy side runs in Awake: it looks up its carrier, roster and comet backdrop, then places the
 * portrait and copies name and stats. The player side only looks up its record in Awake and copies
 * from it in Start, once the record has been made to load. Missing pieces are logged or skipped,
 * and a combatant that gets no data keeps the stats it already had.
 */
#include "battle/setup/battle_init.h"

#include <cmath>
#include <sstream>

#include "battle/record/player_info.h"
#include "battle/seams.h"
#include "battle/setup/enemy_info.h"
#include "core/art_paths.h"
#include "engine/engine.h"
#include "engine/fx/fx.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace ember {

std::string StatText(float value) {
  // The size limit keeps the cast to an integer in range and turns infinity away, which would pass
  // the trunc test: 12.0 prints as "12", while 7.5 goes to the stream below.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e9f)
    return std::to_string(static_cast<long long>(value));
  std::ostringstream s;
  s << value;
  return s.str();
}

namespace {

std::string StatsLine(const char* who, const Character& c) {
  return std::string(who) + " stats - MaxHealth: " + std::to_string(c.MaxHealth) + ", Health: " + StatText(c.Health) +
         ", MaxMana: " + std::to_string(c.MaxMana) + ", Mana: " + StatText(c.Mana) +
         ", Attack: " + std::to_string(c.Attack) + ", Defense: " + std::to_string(c.Defense);
}

template <class T>
T* Live(T* (*instance)()) {
  // Falls back to a scene search when no instance is registered; the result can still be null, so
  // callers test it.
  if (T* t = instance()) return t;
  return eng::FindObjectOfType<T>();
}

}  // namespace

// ---- EnemyInit -----------------------------------------------------------------

void EnemyInit::Awake() {
  // All three lookups come before InitializeEnemy, which reads them.
  enemyInfo = Live<EnemyInfo>(&EnemyInfo::Instance);
  enemyList = Live<EnemyList>(&EnemyList::Instance);
  background = FindInterface<ICometBackground>();
  if (enemyInfo) {
    InitializeEnemy();
    return;
  }
  // A battle opened on its own: the first enemy's face, the combatant's own stats.
  if (const EnemyList* roster = enemyList.get())
    if (const AnEnemy* first = roster->EnemyFor(0, 0)) PlacePortrait(*first);
}

void EnemyInit::PlacePortrait(const AnEnemy& enemy) {
  eng::GameObject* border = portraitBorder.get();
  if (!border) {
    eng::Log::Error("[EnemyInit] No portrait border in the scene; " + enemy.name + " has no portrait");
    return;
  }
  const std::string path = art::kPortraitsFolder + enemy.portrait;
  const eng::Template* tmpl = eng::Resources::Get().LoadTemplate(path);
  if (!tmpl) {
    eng::Log::Error("[EnemyInit] No portrait template \"" + path + "\" for " + enemy.name);
    return;
  }
  // Destroyed only once the new template has loaded, so an unknown portrait path leaves the
  // earlier picture standing, and a repeated call replaces the picture instead of stacking a
  // second one.
  if (eng::GameObject* old = portrait.get()) eng::Destroy(old);
  eng::Transform& frame = border->transform();
  eng::GameObject* made = eng::Engine::Get().Instantiate(*tmpl, eng::Vec3{0, 0, -10}, frame.rotation(), &frame);
  if (!made) {
    eng::Log::Error("[EnemyInit] The portrait template \"" + path + "\" built nothing");
    return;
  }
  eng::Transform& t = made->transform();
  t.SetLocalPosition({0, 0, -10});
  // With both offsets at zero the picture's edges lie on its anchors, so its size follows the
  // border only as far as the template's anchors are stretched.
  t.SetOffsetMin({0, 0});
  t.SetOffsetMax({0, 0});
  // Under whatever the scene draws on the border (its frame ring).
  t.SetAsFirstSibling();
  portrait = made;
  if (Character* c = enemyCharacter.get()) {
    c->SetPortrait(&t, made->GetComponentInChildren<eng::AnimationController>(true));
  }
}

void EnemyInit::InitializeEnemy() {
  const EnemyInfo* info = enemyInfo.get();
  if (!info) return;
  if (const EnemyList* roster = enemyList.get()) {
    // A roster without an entry for this zone and index leaves name and portrait as they are; the
    // stats below are still copied.
    if (const AnEnemy* e = roster->EnemyFor(info->zoneNum, info->enemyIndex)) {
      PlacePortrait(*e);
      if (eng::Text* name = enemyName.get()) name->text = e->name;
    }
  } else {
    eng::Log::Error("[EnemyInit] No enemy roster in the scene; the enemy has no name or portrait");
  }

  Character* c = enemyCharacter.get();
  if (!c) {
    eng::Log::Error("[EnemyInit] No enemy combatant to set up");
    return;
  }
  // The enemy starts full: one carrier number sets both maximum and current, so 20 gives 20 of 20.
  // Both are written before ModifyHealth(0), which therefore runs on the new pair.
  c->MaxHealth = info->enemyHealth;
  c->Health = float(info->enemyHealth);
  c->ModifyHealth(0);
  c->MaxMana = info->enemyMana;
  c->Mana = float(info->enemyMana);
  c->ModifyMana(0);
  c->Attack = info->attackStat;
  c->Defense = info->defenseStat;
  eng::Log::Info(StatsLine("Enemy", *c));

  if (info->isComet) {
    if (ICometBackground* comet = background.get())
      comet->Initialize();
    else
      eng::Log::Warning("[EnemyInit] A comet battle without a comet background");
  }
}

// ---- PlayerInit ----------------------------------------------------------------

void PlayerInit::Awake() { playerInfo = Live<PlayerInfo>(&PlayerInfo::Instance); }

void PlayerInit::Start() { InitializePlayer(); }

void PlayerInit::InitializePlayer() {
  Character* c = playerCharacter.get();
  if (!c) {
    eng::Log::Error("[PlayerInit] No player combatant to set up");
    return;
  }
  PlayerInfo* record = playerInfo.get();
  // Asked again because the lookup in Awake may have come up empty before the record registered
  // itself.
  if (!record) record = PlayerInfo::Instance();
  if (!record) {
    eng::Log::Error("[PlayerInit] No player record; the player keeps the combatant's own stats");
    return;
  }
  // On the app's first frame the record may not have read the save yet.
  record->EnsureLoaded();
  // Unlike the enemy, the player can start below the maximum: a total of 16 with 9 current begins
  // at 9 of 16.
  c->MaxHealth = record->totalHealth;
  c->Health = float(record->currentHealth);
  c->ModifyHealth(0);
  c->MaxMana = record->totalMana;
  c->Mana = float(record->currentMana);
  if (ManaOrbsManager* orbs = c->ManaOrbBar()) orbs->Initialize(c->MaxMana, c->Mana);
  // The opening deal is built on the turn manager's first frame, which may
  // come before this one: cards already dealt were told the default mana.
  c->UpdateSkillCardsMana();
  c->Attack = record->attackStat;
  c->Defense = record->defenseStat;
  eng::Log::Info(StatsLine("Player", *c));
}

}  // namespace ember

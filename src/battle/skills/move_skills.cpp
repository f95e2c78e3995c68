#include "battle/skills/move_skills.h"

#include "battle/cards/tweens.h"
#include "battle/damage/damage_manager.h"
#include "battle/match/move_to_table.h"
#include "battle/zones/number_card_zone.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"

namespace ember {

namespace {

std::vector<int> Valid(const std::vector<int>& picked, size_t count) {
  std::vector<int> out;
  for (int i : picked)
    if (i >= 0 && size_t(i) < count) out.push_back(i);
  return out;
}

void InsertIf(eng::tween::Sequence& seq, float time, const eng::tween::Tween& t) {
  if (t) seq.Insert(time, t);
}

// More than one table card refused; exactly one chosen.
int OneTableCard(const std::vector<int>& t, SkillJudgement& j) {
  if (t.size() > 1) {
    j.deselectTable = t;
    return -1;
  }
  return t.empty() ? -1 : t[0];
}

}  // namespace

// ---- SwapSkill

SkillJudgement SwapSkill::Judge(const BattleView& view, const SkillTargets& selection) const {
  SkillJudgement j;
  const int table = OneTableCard(Valid(selection.table, view.table.size()), j);
  const std::vector<int> h = Valid(selection.hand, view.hand.size());
  const int hand = h.empty() ? -1 : h[0];
  if (table >= 0 && hand >= 0) {
    j.effect = true;
    j.tableTarget = table;
    j.handTarget = hand;
  }
  return j;
}

std::vector<SkillTargets> SwapSkill::Candidates(const BattleView& view) const {
  std::vector<SkillTargets> out;
  for (int t = 0; t < int(view.table.size()); ++t)
    for (int h = 0; h < int(view.hand.size()); ++h) out.push_back({{t}, {h}});
  return out;
}

eng::tween::Sequence SwapSkill::BuildEffect(NumberCard* tableTarget, NumberCard* handTarget) {
  if (!tableTarget || !handTarget) return {};
  eng::Ref<NumberCard> fromTable(tableTarget), fromHand(handTarget);
  eng::Ref<TableZone> table(tableZone);
  eng::Ref<PlayerZone> hand(playerZone);
  auto seq = eng::tween::NewSequence();
  InsertIf(seq, 0, Glow(*tableTarget, 1, HALF_EFFECT));
  InsertIf(seq, 0, Glow(*handTarget, 1, HALF_EFFECT));
  seq.InsertCallback(HALF_EFFECT, [fromTable, table, hand] {
    if (TableZone* t = table.get())
      if (NumberCard* c = fromTable.get()) t->SwitchZone(c, hand.get());
    MoveToTable::ClearHasMatch();
  });
  seq.InsertCallback(HALF_EFFECT, [fromHand, table, hand] {
    if (PlayerZone* h = hand.get())
      if (NumberCard* c = fromHand.get()) h->SwitchZone(c, table.get());
    MoveToTable::ClearHasMatch();
  });
  InsertIf(seq, HALF_EFFECT, Glow(*tableTarget, 0, HALF_EFFECT));
  InsertIf(seq, HALF_EFFECT, Glow(*handTarget, 0, HALF_EFFECT));
  seq.InsertCallback(EFFECT_DURATION, [table, hand] {
    if (TableZone* t = table.get()) t->DeselectAll();
    if (PlayerZone* h = hand.get()) h->DeselectAll();
  });
  return seq;
}

std::optional<double> SwapSkill::ExpectedScore(const BattleView& view, const SkillTargets& selection) const {
  const SkillJudgement j = Judge(view, selection);
  if (!j.effect) return std::nullopt;
  BattleView after = view;
  std::swap(after.table[size_t(j.tableTarget)], after.hand[size_t(j.handTarget)]);
  return CaptureScore(after);
}

// ---- TransferSkill

EnemyZone* TransferSkill::EnemyHand() const { return enemyZone.get(); }

void TransferSkill::LookUpZones() {
  Skill::LookUpZones();
  if (!enemyZone && eng::Engine::Exists()) enemyZone = eng::FindObjectOfType<EnemyZone>();
}

BattleView TransferSkill::CurrentView() const {
  return ReadBattleView(playerZone.get(), tableZone.get(), enemyZone.get(), nullptr);
}

SkillJudgement TransferSkill::Judge(const BattleView& view, const SkillTargets& selection) const {
  SkillJudgement j;
  const std::vector<int> h = Valid(selection.hand, view.hand.size());
  // Table cards take no part; refusing them does not stop a transfer.
  j.deselectTable = Valid(selection.table, view.table.size());
  if (h.empty()) return j;
  if (view.enemyHandCount <= 0) {
    j.deselectHand = {h[0]};
    return j;
  }
  j.effect = true;
  j.handTarget = h[0];
  return j;
}

eng::tween::Sequence TransferSkill::BuildEffect(NumberCard*, NumberCard* handTarget) {
  EnemyZone* enemy = enemyZone.get();
  if (!handTarget || !enemy) return {};
  const std::vector<NumberCard*> enemyCards = enemy->CardList();
  if (enemyCards.empty()) return {};
  NumberCard* theirs = enemyCards[size_t(eng::Random::Range(0, int(enemyCards.size())))];

  eng::Ref<NumberCard> mine(handTarget), taken(theirs);
  eng::Ref<EnemyZone> enemyRef(enemy);
  eng::Ref<PlayerZone> hand(playerZone);
  auto seq = eng::tween::NewSequence();
  InsertIf(seq, 0, Glow(*handTarget, 1, HALF_EFFECT));
  InsertIf(seq, 0, Glow(*theirs, 1, HALF_EFFECT));
  // Hidden before it travels: the enemy does not show its hand.
  seq.InsertCallback(0, [mine] {
    if (NumberCard* c = mine.get()) c->FlipFaceDown();
  });
  seq.InsertCallback(HALF_EFFECT, [taken, enemyRef, hand] {
    if (EnemyZone* e = enemyRef.get())
      if (NumberCard* c = taken.get()) e->SwitchZone(c, hand.get());
    MoveToTable::ClearHasMatch();
  });
  seq.InsertCallback(HALF_EFFECT, [mine, enemyRef, hand] {
    if (PlayerZone* h = hand.get())
      if (NumberCard* c = mine.get()) h->SwitchZone(c, enemyRef.get());
    MoveToTable::ClearHasMatch();
  });
  InsertIf(seq, HALF_EFFECT, Glow(*handTarget, 0, HALF_EFFECT));
  InsertIf(seq, HALF_EFFECT, Glow(*theirs, 0, HALF_EFFECT));
  seq.InsertCallback(EFFECT_DURATION, [enemyRef, hand] {
    if (EnemyZone* e = enemyRef.get()) e->DeselectAll();
    if (PlayerZone* h = hand.get()) h->DeselectAll();
  });
  return seq;
}

std::optional<SkillTargets> TransferSkill::FallbackSuggestion(const BattleView& view,
                                                              const std::vector<SkillTargets>& accepted) const {
  for (const SkillTargets& s : accepted)
    if (!s.hand.empty() && CardsCaptured(view.hand[size_t(s.hand[0])].value, view.table) == 0) return s;
  return std::nullopt;
}

// ---- DeleteCardSkill

SkillJudgement DeleteCardSkill::Judge(const BattleView& view, const SkillTargets& selection) const {
  SkillJudgement j;
  const int table = OneTableCard(Valid(selection.table, view.table.size()), j);
  // A deletion takes only a table card; a hand selection is refused but
  // does not stop it.
  j.deselectHand = Valid(selection.hand, view.hand.size());
  if (table >= 0) {
    j.effect = true;
    j.tableTarget = table;
  }
  return j;
}

eng::tween::Sequence DeleteCardSkill::BuildEffect(NumberCard* tableTarget, NumberCard*) {
  if (!tableTarget) return {};
  eng::Ref<NumberCard> c(tableTarget);
  eng::Ref<TableZone> table(tableZone);
  auto seq = eng::tween::NewSequence();
  InsertIf(seq, 0, Glow(*tableTarget, 1, HALF_EFFECT));
  seq.Insert(0, anim::Scale(tableTarget->transform(), {0, 0, 0}, HALF_EFFECT));
  seq.InsertCallback(HALF_EFFECT, [c, table] {
    NumberCard* x = c.get();
    if (!x) return;
    if (TableZone* t = table.get())
      t->DestroyCard(x);
    else
      eng::Destroy(&x->gameObject());
    MoveToTable::ClearHasMatch();
  });
  InsertIf(seq, HALF_EFFECT, Glow(*tableTarget, 0, HALF_EFFECT));
  seq.InsertCallback(EFFECT_DURATION, [table] {
    if (TableZone* t = table.get()) t->DeselectAll();
  });
  return seq;
}

std::optional<double> DeleteCardSkill::ExpectedScore(const BattleView& view, const SkillTargets& selection) const {
  const SkillJudgement j = Judge(view, selection);
  if (!j.effect) return std::nullopt;
  BattleView after = view;
  after.table.erase(after.table.begin() + j.tableTarget);
  return CaptureScore(after);
}

// ---- Shield

DamageManager* Shield::Damage() const { return enemyAttack.get(); }

void Shield::LookUpZones() {
  Skill::LookUpZones();
  if (!enemyAttack && eng::Engine::Exists()) enemyAttack = eng::FindObjectOfType<DamageManager>();
}

BattleView Shield::CurrentView() const {
  return ReadBattleView(playerZone.get(), tableZone.get(), nullptr, enemyAttack.get());
}

bool Shield::Ready() const {
  if (enemyAttack) return true;
  if (!reportedMissing_) {
    eng::Log::Error("Shield: the battle has no DamageManager; the shield is refused");
    reportedMissing_ = true;
  }
  return false;
}

SkillJudgement Shield::Judge(const BattleView& view, const SkillTargets& selection) const {
  SkillJudgement j;
  const int table = OneTableCard(Valid(selection.table, view.table.size()), j);
  if (table >= 0) {
    j.effect = true;
    j.tableTarget = table;
  }
  return j;
}

eng::tween::Sequence Shield::BuildEffect(NumberCard* tableTarget, NumberCard*) {
  if (!tableTarget) return {};
  // Up from the moment the skill is used, before the animation ends.
  if (DamageManager* d = enemyAttack.get()) d->shieldActive = true;
  eng::Ref<TableZone> table(tableZone);
  auto seq = eng::tween::NewSequence();
  InsertIf(seq, 0, Glow(*tableTarget, 1, HALF_EFFECT));
  InsertIf(seq, HALF_EFFECT, Glow(*tableTarget, 0, HALF_EFFECT));
  seq.InsertCallback(EFFECT_DURATION, [table] {
    if (TableZone* t = table.get()) t->DeselectAll();
  });
  return seq;
}

std::optional<SkillTargets> Shield::FallbackSuggestion(const BattleView& view,
                                                       const std::vector<SkillTargets>& accepted) const {
  if (view.shieldActive || accepted.empty()) return std::nullopt;
  return accepted.front();
}

}  // namespace ember

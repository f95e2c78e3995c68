/*
 * Implements the skills that swap, trade or delete number cards and the one that raises the
 * shield. Skill::TryActivate passes the selected indices to Judge, which decides without touching
 * the scene, and then gives the chosen cards to BuildEffect, which returns a sequence: glow in
 * from 0 s, glow out from 0.4 s, deselect at 0.8 s. Cards move or vanish at 0.4 s, in callbacks
 * that hold Refs and check them again when they run. For bots, ExpectedScore replays a swap or
 * deletion on a copy of the view, while transfer and shield rely on FallbackSuggestion.
 */
#include "battle/skills/move_skills.h"

#include "battle/cards/tweens.h"
#include "battle/damage/damage_manager.h"
#include "battle/zones/number_card_zone.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"

namespace ember {

namespace {

// Moves `card` from `from` to `to` at `time` of `seq`.
template <class From, class To>
void InsertMove(eng::tween::Sequence& seq, float time, NumberCard& card, From* from, To* to) {
  // The callback runs later in the sequence, when the card or a zone may be gone, so it holds Refs
  // and skips the move if the card or its source is missing.
  eng::Ref<NumberCard> moved(&card);
  eng::Ref<From> source(from);
  eng::Ref<To> destination(to);
  seq.InsertCallback(time, [moved, source, destination] {
    if (From* zone = source.get())
      if (NumberCard* c = moved.get()) zone->SwitchZone(c, destination.get());
  });
}

// More than one table card refused; exactly one chosen.
int OneTableCard(const std::vector<int>& t, SkillJudgement& j) {
  // All the selected cards are handed back for deselection, not just the extra ones: {0, 2}
  // refuses both. A result of -1 with deselectTable empty means that nothing is selected yet.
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
  const int table = OneTableCard(ValidIndices(selection.table, view.table.size()), j);
  const std::vector<int> h = ValidIndices(selection.hand, view.hand.size());
  // Further hand cards are neither used nor refused; the first one counts.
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
  // Replaces the base list, which tries one card at a time and so would find no swap. 3 table
  // cards and 4 hand cards give 12 pairs.
  for (int t = 0; t < int(view.table.size()); ++t)
    for (int h = 0; h < int(view.hand.size()); ++h) out.push_back({{t}, {h}});
  return out;
}

eng::tween::Sequence SwapSkill::BuildEffect(NumberCard* tableTarget, NumberCard* handTarget) {
  if (!tableTarget || !handTarget) return {};
  eng::Ref<TableZone> table(tableZone);
  eng::Ref<PlayerZone> hand(playerZone);
  auto seq = eng::tween::NewSequence();
  InsertGlow(seq, 0, *tableTarget, 1);
  InsertGlow(seq, 0, *handTarget, 1);
  // Both cards change zone at the same moment, 0.4 s, when the glow-in has ended.
  InsertMove(seq, kHalfEffect, *tableTarget, tableZone.get(), playerZone.get());
  InsertMove(seq, kHalfEffect, *handTarget, playerZone.get(), tableZone.get());
  InsertGlow(seq, kHalfEffect, *tableTarget, 0);
  InsertGlow(seq, kHalfEffect, *handTarget, 0);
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
  // Judge has checked both indices, so the copy can be indexed directly.
  std::swap(after.table[size_t(j.tableTarget)], after.hand[size_t(j.handTarget)]);
  return CaptureScore(after);
}

// ---- TransferSkill

void TransferSkill::LookUpZones() {
  Skill::LookUpZones();
  if (!enemyZone && eng::Engine::Exists()) enemyZone = eng::FindObjectOfType<EnemyZone>();
}

BattleView TransferSkill::CurrentView() const {
  // The enemy zone is passed for the enemyHandCount that Judge reads.
  return ReadBattleView(playerZone.get(), tableZone.get(), enemyZone.get(), nullptr);
}

SkillJudgement TransferSkill::Judge(const BattleView& view, const SkillTargets& selection) const {
  SkillJudgement j;
  const std::vector<int> h = ValidIndices(selection.hand, view.hand.size());
  // Table cards take no part; refusing them does not stop a transfer.
  j.deselectTable = ValidIndices(selection.table, view.table.size());
  if (h.empty()) return j;
  // The hand card is refused here rather than left waiting, so the player sees why nothing
  // happens.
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
  // Picked once, while building, so the glow and the move act on the same card.
  NumberCard* theirs = enemyCards[size_t(eng::Random::Range(0, int(enemyCards.size())))];

  eng::Ref<NumberCard> mine(handTarget);
  eng::Ref<EnemyZone> enemyRef(enemy);
  eng::Ref<PlayerZone> hand(playerZone);
  auto seq = eng::tween::NewSequence();
  InsertGlow(seq, 0, *handTarget, 1);
  InsertGlow(seq, 0, *theirs, 1);
  // Hidden before it travels: the enemy does not show its hand.
  seq.InsertCallback(0, [mine] {
    if (NumberCard* c = mine.get()) c->FlipFaceDown();
  });
  InsertMove(seq, kHalfEffect, *theirs, enemy, playerZone.get());
  InsertMove(seq, kHalfEffect, *handTarget, playerZone.get(), enemy);
  InsertGlow(seq, kHalfEffect, *handTarget, 0);
  InsertGlow(seq, kHalfEffect, *theirs, 0);
  seq.InsertCallback(EFFECT_DURATION, [enemyRef, hand] {
    if (EnemyZone* e = enemyRef.get()) e->DeselectAll();
    if (PlayerZone* h = hand.get()) h->DeselectAll();
  });
  return seq;
}

std::optional<SkillTargets> TransferSkill::FallbackSuggestion(const BattleView& view,
                                                              const std::vector<SkillTargets>& accepted) const {
  // Transfer has no ExpectedScore of its own, so SuggestTargets comes here whenever a transfer is
  // accepted. The first fitting card in hand order wins.
  for (const SkillTargets& s : accepted)
    if (!s.hand.empty() && CardsCaptured(view.hand[size_t(s.hand[0])].value, view.table) == 0) return s;
  return std::nullopt;
}

// ---- DeleteCardSkill

SkillJudgement DeleteCardSkill::Judge(const BattleView& view, const SkillTargets& selection) const {
  SkillJudgement j;
  const int table = OneTableCard(ValidIndices(selection.table, view.table.size()), j);
  // A deletion takes only a table card; a hand selection is refused but
  // does not stop it.
  j.deselectHand = ValidIndices(selection.hand, view.hand.size());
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
  InsertGlow(seq, 0, *tableTarget, 1);
  // The card stays on the table for the 0.4 s it takes to shrink, so taps are shut off first.
  seq.InsertCallback(0, [c] {
    if (NumberCard* x = c.get()) x->TakeNoTaps();
  });
  seq.Insert(0, anim::Scale(tableTarget->transform(), {0, 0, 0}, kHalfEffect));
  seq.InsertCallback(kHalfEffect, [c, table] {
    NumberCard* x = c.get();
    if (!x) return;
    // The zone removes the card while it exists; without a zone the object is destroyed directly.
    if (TableZone* t = table.get())
      t->DestroyCard(x);
    else
      eng::Destroy(&x->gameObject());
  });
  InsertGlow(seq, kHalfEffect, *tableTarget, 0);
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
  // The DamageManager is passed for the shieldActive flag that FallbackSuggestion reads.
  return ReadBattleView(playerZone.get(), tableZone.get(), nullptr, enemyAttack.get());
}

bool Shield::Ready() const {
  if (enemyAttack) return true;
  // Each new attempt by the player can ask again; the flag keeps this object to one log line.
  if (!reportedMissing_) {
    eng::Log::Error("Shield: the battle has no DamageManager; the shield is refused");
    reportedMissing_ = true;
  }
  return false;
}

SkillJudgement Shield::Judge(const BattleView& view, const SkillTargets& selection) const {
  SkillJudgement j;
  // view.shieldActive plays no part in the judgement; only FallbackSuggestion holds back while a
  // shield is up.
  const int table = OneTableCard(ValidIndices(selection.table, view.table.size()), j);
  if (table >= 0) {
    j.effect = true;
    j.tableTarget = table;
  }
  return j;
}

// Changes the battle while building: the shield goes up even if the returned sequence is never
// played, so call this only when the skill is really being used. The sequence itself only glows
// and deselects.
eng::tween::Sequence Shield::BuildEffect(NumberCard* tableTarget, NumberCard*) {
  if (!tableTarget) return {};
  // Up from the moment the skill is used, before the animation ends.
  if (DamageManager* d = enemyAttack.get()) d->RaiseShield();
  eng::Ref<TableZone> table(tableZone);
  auto seq = eng::tween::NewSequence();
  InsertGlow(seq, 0, *tableTarget, 1);
  InsertGlow(seq, kHalfEffect, *tableTarget, 0);
  seq.InsertCallback(EFFECT_DURATION, [table] {
    if (TableZone* t = table.get()) t->DeselectAll();
  });
  return seq;
}

std::optional<SkillTargets> Shield::FallbackSuggestion(const BattleView& view,
                                                       const std::vector<SkillTargets>& accepted) const {
  // The target makes no difference to the shield, so the first accepted card will do.
  if (view.shieldActive || accepted.empty()) return std::nullopt;
  return accepted.front();
}

}  // namespace ember

/*
 * Changes or marks number cards in three steps: Judge decides on a BattleView which card is taken
 * or refused, BuildEffect turns the live card into a tween sequence, and ExpectedScore rates the
 * table that would result. The modifiers and chaos judge and score through the same FirstTarget,
 * so both steps look at the same card. BuildEffect does not run Judge again and relies on a target
 * that was accepted. Its callbacks hold eng::Ref handles and look the card up again, because it
 * may be gone when the tween reaches them.
 */
#include "battle/skills/value_skills.h"

#include <algorithm>

#include "battle/cards/card_template.h"
#include "battle/cards/deck.h"
#include "battle/cards/packaged_template.h"
#include "battle/match/move_to_table.h"
#include "battle/skills/skill_card.h"
#include "battle/zones/number_card_zone.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"

namespace ember {

namespace {

// One card of the view: on the table or in the hand.
struct Pick {
  bool table = false;
  int index = -1;
};

// The single-target rule: the first selected table card, else the first
// selected hand card.
std::optional<Pick> FirstTarget(const BattleView& view, const SkillTargets& sel) {
  // Indices outside the view are dropped before the first one is taken: a table selection of 7, 1
  // on three cards yields 1. The hand is looked at only when no valid table index is left.
  const std::vector<int> t = ValidIndices(sel.table, view.table.size());
  if (!t.empty()) return Pick{true, t[0]};
  const std::vector<int> h = ValidIndices(sel.hand, view.hand.size());
  if (!h.empty()) return Pick{false, h[0]};
  return std::nullopt;
}

// Does no range check, so the pick must come from FirstTarget on the same view.
const CardView& At(const BattleView& view, Pick p) {
  return p.table ? view.table[size_t(p.index)] : view.hand[size_t(p.index)];
}

void Target(SkillJudgement& j, Pick p) {
  j.effect = true;
  (p.table ? j.tableTarget : j.handTarget) = p.index;
}

void RefuseOne(SkillJudgement& j, Pick p) { (p.table ? j.deselectTable : j.deselectHand).push_back(p.index); }

// The single-target judgement: the first target is taken when its value is
// accepted, else refused.
template <class Accepts>
SkillJudgement JudgeFirstTarget(const BattleView& view, const SkillTargets& selection, Accepts accepts) {
  // With nothing valid selected the judgement stays empty, which is neither an effect nor a
  // refusal.
  SkillJudgement j;
  const std::optional<Pick> p = FirstTarget(view, selection);
  if (!p) return j;
  if (accepts(At(view, *p).value))
    Target(j, *p);
  else
    RefuseOne(j, *p);
  return j;
}

// The view is taken by value, so the change stays in the copy and the caller's view can be reused
// for the next outcome. The card keeps its mark and its place.
BattleView WithValue(BattleView view, Pick p, int value) {
  (p.table ? view.table[size_t(p.index)] : view.hand[size_t(p.index)]).value = value;
  return view;
}

// Whether a hand card can capture a set holding table card `i`.
bool HandCanTake(const BattleView& view, int i) {
  const int v = view.table[size_t(i)].value;
  std::vector<CardView> others = view.table;
  // Card i is part of the capture already, so it must not be counted again: without the erase, a
  // lone 4 would seem to give a hand 8 its 4 + 4. For a 4 beside 2 and 3, a hand 9 needs 5 more
  // and finds it in 2 + 3.
  others.erase(others.begin() + i);
  for (const CardView& h : view.hand) {
    // An exact match needs its own test, since CardsCaptured answers 0 for a remainder of 0.
    if (h.value == v) return true;
    if (h.value > v && CardsCaptured(h.value - v, others) > 0) return true;
  }
  return false;
}

// The table card wins when both are given, the same preference FirstTarget has.
NumberCard* OneOf(NumberCard* a, NumberCard* b) { return a ? a : b; }

const PackagedTemplate splitPrefab{"NumberCard", NumberCardTemplate};

}  // namespace

// ---- ModifierSkill

SkillJudgement ModifierSkill::Judge(const BattleView& view, const SkillTargets& selection) const {
  return JudgeFirstTarget(view, selection, [this](int v) { return IsCardValue(v + ModifierValue); });
}

eng::tween::Sequence ModifierSkill::BuildEffect(NumberCard* tableTarget, NumberCard* handTarget) {
  NumberCard* target = OneOf(tableTarget, handTarget);
  if (!target) return {};
  // The new value is fixed when the sequence is built, so the callback writes this number whatever
  // the card holds by then.
  const int next = target->CardValue() + ModifierValue;
  eng::Ref<NumberCard> c(target);
  return UsualForm({target}, [c, next] {
    if (NumberCard* x = c.get()) SetValueAndFace(*x, next);
  });
}

std::optional<double> ModifierSkill::ExpectedScore(const BattleView& view, const SkillTargets& selection) const {
  const std::optional<Pick> p = FirstTarget(view, selection);
  if (!p) return std::nullopt;
  return CaptureScore(WithValue(view, *p, At(view, *p).value + ModifierValue));
}

// ---- RandomModifierSkill

SkillJudgement RandomModifierSkill::Judge(const BattleView& view, const SkillTargets& selection) const {
  return JudgeFirstTarget(view, selection, [this](int v) {
    // The empty list is tested by itself because all_of is true for it. With modifiers -2 and 3,
    // cards from 3 to 7 are accepted: a 2 could drop to 0 and an 8 could rise to 11.
    return !PossibleModifiers.empty() &&
           std::all_of(PossibleModifiers.begin(), PossibleModifiers.end(), [v](int m) { return IsCardValue(v + m); });
  });
}

eng::tween::Sequence RandomModifierSkill::BuildEffect(NumberCard* tableTarget, NumberCard* handTarget) {
  NumberCard* target = OneOf(tableTarget, handTarget);
  if (!target || PossibleModifiers.empty()) return {};
  // Drawn once here, so the sequence has a settled outcome before it plays.
  const int m = PossibleModifiers[size_t(eng::Random::Range(0, int(PossibleModifiers.size())))];
  eng::Ref<NumberCard> c(target);
  return UsualForm({target}, [c, m] {
    // Adds to the value the card has when the callback runs, not the one that was judged, so the
    // clamp keeps the result in range if the card changed in between.
    if (NumberCard* x = c.get()) SetValueAndFace(*x, std::clamp(x->CardValue() + m, 1, 10));
  });
}

std::optional<double> RandomModifierSkill::ExpectedScore(const BattleView& view, const SkillTargets& selection) const {
  const std::optional<Pick> p = FirstTarget(view, selection);
  if (!p || PossibleModifiers.empty()) return std::nullopt;
  double sum = 0;
  // The mean over all entries; a modifier listed twice weighs twice, just as it fills two places
  // in the draw.
  for (int m : PossibleModifiers) sum += CaptureScore(WithValue(view, *p, At(view, *p).value + m));
  return sum / double(PossibleModifiers.size());
}

// ---- ChaosSkill

void ChaosSkill::Initialize(SkillCard& card) {
  Skill::Initialize(card);
  deck = eng::FindObjectOfType<Deck>();
}

std::vector<int> ChaosSkill::DrawableValues(int current) const {
  std::vector<int> out;
  bool skipped = false;
  for (int v : PossibleValues) {
    if (!IsCardValue(v)) continue;
    // With values 3, 5, 8 and a card of 5, the draw is left with 3 and 8.
    if (!skipped && v == current) {
      skipped = true;
      continue;
    }
    out.push_back(v);
  }
  return out;
}

SkillJudgement ChaosSkill::Judge(const BattleView& view, const SkillTargets& selection) const {
  // A card that has nothing else to become is refused, such as a 5 when 5 is the only possible
  // value.
  return JudgeFirstTarget(view, selection, [this](int v) { return !DrawableValues(v).empty(); });
}

eng::tween::Sequence ChaosSkill::BuildEffect(NumberCard* tableTarget, NumberCard* handTarget) {
  NumberCard* target = OneOf(tableTarget, handTarget);
  if (!target) return {};
  const std::vector<int> values = DrawableValues(target->CardValue());
  if (values.empty()) return {};
  const int next = values[size_t(eng::Random::Range(0, int(values.size())))];
  eng::Ref<NumberCard> c(target);
  return UsualForm({target}, [c, next] {
    if (NumberCard* x = c.get()) SetValueAndFace(*x, next);
  });
}

std::optional<double> ChaosSkill::ExpectedScore(const BattleView& view, const SkillTargets& selection) const {
  const std::optional<Pick> p = FirstTarget(view, selection);
  if (!p) return std::nullopt;
  const std::vector<int> values = DrawableValues(At(view, *p).value);
  if (values.empty()) return std::nullopt;
  double sum = 0;
  for (int v : values) sum += CaptureScore(WithValue(view, *p, v));
  return sum / double(values.size());
}

// ---- SplitSkill

const eng::Template& SplitSkill::NumberCardPrefab() { return splitPrefab.Get(); }

SkillJudgement SplitSkill::Judge(const BattleView& view, const SkillTargets& selection) const {
  SkillJudgement j;
  const std::vector<int> t = ValidIndices(selection.table, view.table.size());
  const std::vector<int> h = ValidIndices(selection.hand, view.hand.size());
  int target = -1;
  // Unlike the single-target rule, several table cards are all refused instead of the first being
  // taken, and target stays -1, so there is no effect.
  if (t.size() > 1)
    j.deselectTable = t;
  else if (t.size() == 1)
    target = t[0];
  // A split takes only a table card; a hand selection is refused but does
  // not stop a split whose table card is chosen.
  j.deselectHand = h;
  if (target < 0) return j;
  // Halving a 1 would leave a 0, which is no card value.
  if (view.table[size_t(target)].value <= 1) {
    j.deselectTable = {target};
    return j;
  }
  j.effect = true;
  j.tableTarget = target;
  return j;
}

eng::tween::Sequence SplitSkill::BuildEffect(NumberCard* tableTarget, NumberCard*) {
  if (!tableTarget) return {};
  const int v = tableTarget->CardValue();
  // The second half is the remainder, not another division, so no point is lost: a 7 becomes 3 and
  // 4. From 2 upwards both halves are at least 1.
  const int first = v / 2, second = v - v / 2;
  eng::Ref<NumberCard> c(tableTarget);
  eng::Ref<TableZone> table(tableZone);
  auto seq = eng::tween::NewSequence();
  seq.InsertCallback(0, [table] {
    if (TableZone* t = table.get()) t->DeselectAll();
  });
  // Glow can hand back an empty tween, so it is tested before it goes into the sequence.
  if (eng::tween::Tween glow = Glow(*tableTarget, 1, kHalfEffect)) seq.Insert(0, glow);
  seq.InsertCallback(kHalfEffect, [c, first] {
    NumberCard* x = c.get();
    if (!x) return;
    SetValueAndFace(*x, first);
    Glow(*x, 0, kHalfEffect);
  });
  // Inserted after the callback that rewrites the old card and at the same time, so both halves
  // change at the middle of the effect. It needs the table, but not the old card.
  seq.InsertCallback(kHalfEffect, [c, table, second] {
    TableZone* t = table.get();
    if (!t) return;
    NumberCard* x = c.get();
    // The new card starts where the old one lies; if that one is gone, the table's own position is
    // used and the second half still arrives.
    const eng::Vec3 at = x ? x->transform().position() : t->transform().position();
    eng::GameObject* go = eng::Engine::Get().Instantiate(NumberCardPrefab(), at, eng::Quat(), &t->transform());
    NumberCard* card = go ? go->GetComponent<NumberCard>() : nullptr;
    if (!card) {
      eng::Log::Error("SplitSkill: the number card template made no number card; the split card is lost");
      // The object already hangs under the table, so it has to be removed here or it would stay
      // there without a card.
      if (go) eng::Destroy(go);
      return;
    }
    if (x) {
      // Back and size come from the old card, so the two halves look alike.
      card->CardBack = x->CardBack;
      go->transform().SetSizeDelta(x->transform().sizeDelta());
    }
    // Face up before it joins the table, so it does not flip over.
    card->SetCardValue(second);
    card->CardFace = FaceFor(second);
    card->SpriteFlip(card->CardFace);
    t->AddCard(card);
    if (eng::UIImage* glow = card->CardGlow.get()) {
      // The glow starts white and runs to 0 over the second half, in step with the old card's.
      glow->color = eng::Color::White();
      Glow(*card, 0, kHalfEffect);
    }
    MoveToTable::ClearHasMatch();
  });
  return seq;
}

std::optional<double> SplitSkill::ExpectedScore(const BattleView& view, const SkillTargets& selection) const {
  const SkillJudgement j = Judge(view, selection);
  if (!j.effect) return std::nullopt;
  BattleView after = view;
  const int v = view.table[size_t(j.tableTarget)].value;
  // A 7 leaves a 3 in its place, with its mark, and adds an unmarked 4 at the end. Both are scored
  // as separate cards, so a hand 7 that took one card before now takes two.
  after.table[size_t(j.tableTarget)].value = v / 2;
  after.table.push_back({v - v / 2, false});
  return CaptureScore(after);
}

// ---- AffectHealthByCardValueSkill

SkillJudgement AffectHealthByCardValueSkill::Judge(const BattleView& view, const SkillTargets& selection) const {
  SkillJudgement j;
  const std::vector<int> t = ValidIndices(selection.table, view.table.size());
  const std::vector<int> h = ValidIndices(selection.hand, view.hand.size());
  // The table's selection first; more than one card, or a marked one, is refused.
  const bool table = !t.empty();
  const std::vector<int>& picked = table ? t : h;
  if (picked.empty()) return j;
  const std::vector<CardView>& cards = table ? view.table : view.hand;
  if (picked.size() > 1 || cards[size_t(picked[0])].marked)
    (table ? j.deselectTable : j.deselectHand) = picked;
  else
    Target(j, {table, picked[0]});
  return j;
}

eng::tween::Sequence AffectHealthByCardValueSkill::BuildEffect(NumberCard* tableTarget, NumberCard* handTarget) {
  NumberCard* target = OneOf(tableTarget, handTarget);
  if (!target) return {};
  // Compared while building, so the callback carries two flags and does not depend on the skill. A
  // string that is neither of the two sets no mark.
  const bool give = GiveOrDrain == kGive, drain = GiveOrDrain == kDrain;
  eng::Ref<NumberCard> c(target);
  return UsualForm({target}, [c, give, drain] {
    NumberCard* x = c.get();
    if (!x) return;
    if (give)
      x->HealthOnPickup();
    else if (drain)
      x->HealthDrainOnPickup();
  });
}

std::optional<SkillTargets> AffectHealthByCardValueSkill::FallbackSuggestion(
    const BattleView& view, const std::vector<SkillTargets>& accepted) const {
  if (GiveOrDrain == kGive) {
    // All hand picks are tried before any table pick, whatever order the accepted list mixes them
    // in. The indices are used unchecked, so the list must belong to this view.
    for (const SkillTargets& s : accepted)
      if (!s.hand.empty() && CardsCaptured(view.hand[size_t(s.hand[0])].value, view.table) > 0) return s;
    for (const SkillTargets& s : accepted)
      if (!s.table.empty() && HandCanTake(view, s.table[0])) return s;
    return std::nullopt;
  }
  if (GiveOrDrain == kDrain) {
    std::optional<SkillTargets> best;
    int bestValue = 0;
    for (const SkillTargets& s : accepted) {
      // With a hand 5 and a table of 2, 3, 8, the 2 and 3 are passed over because 2 + 3 makes 5,
      // and the 8 is suggested.
      if (s.table.empty() || HandCanTake(view, s.table[0])) continue;
      const int v = view.table[size_t(s.table[0])].value;
      // The strict comparison keeps the earliest of equal values. If the hand can take every
      // candidate, best stays empty and nothing is suggested.
      if (v > bestValue) {
        bestValue = v;
        best = s;
      }
    }
    return best;
  }
  return std::nullopt;
}

}  // namespace ember

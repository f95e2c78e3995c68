/*
 * Reduces the live zones to plain numbers and answers capture questions on them without touching a
 * card. ReadBattleView copies the values, CaptureScore asks CardsCaptured about each hand card in
 * turn, and SelectTargets carries a chosen selection back to the zones. Indices link the two
 * sides, so they hold only while the zones keep the card order the view was read in.
 */
#include "battle/skills/skill_targets.h"

#include <algorithm>

#include "battle/damage/damage_manager.h"
#include "battle/zones/number_card_zone.h"

namespace ember {

namespace {

std::vector<CardView> ViewOf(const NumberCardZone* zone) {
  std::vector<CardView> out;
  if (!zone) return out;
  for (const NumberCard* c : zone->CardList())
    out.push_back({c->CardValue(), c->GivesHealthOnPickup || c->DrainsHealthOnPickup});
  return out;
}

}  // namespace

std::vector<int> ValidIndices(const std::vector<int>& picked, size_t count) {
  std::vector<int> out;
  for (int i : picked)
    if (i >= 0 && size_t(i) < count) out.push_back(i);
  return out;
}

int CardsCaptured(int value, const std::vector<CardView>& table) {
  if (value <= 0) return 0;
  // best[s]: most cards reaching sum s; -1 unreachable. Values are small, so
  // this stays a handful of operations per table card.
  std::vector<int> best(size_t(value) + 1, -1);
  best[0] = 0;
  for (const CardView& c : table) {
    if (c.value <= 0 || c.value > value) continue;
    // Sums run downwards so that a table card counts once: upwards, a single 2 would reach 2 and
    // then 4. For value 5 and table 2, 3, 5, the pair 2 + 3 sets best[5] to 2, and the lone 5 does
    // not lower it.
    for (int s = value; s >= c.value; --s)
      if (best[size_t(s - c.value)] >= 0) best[size_t(s)] = std::max(best[size_t(s)], best[size_t(s - c.value)] + 1);
  }
  return std::max(best[size_t(value)], 0);
}

BattleView ReadBattleView(const PlayerZone* hand, const TableZone* table, const EnemyZone* enemyHand,
                          const DamageManager* damage) {
  BattleView v;
  v.hand = ViewOf(hand);
  v.table = ViewOf(table);
  v.enemyHandCount = enemyHand ? int(enemyHand->CardList().size()) : 0;
  v.shieldActive = damage && damage->ShieldActive();
  return v;
}

void SelectTargets(const SkillTargets& targets, PlayerZone& hand, TableZone& table) {
  const std::vector<NumberCard*> handCards = hand.CardList();
  const std::vector<NumberCard*> tableCards = table.CardList();
  for (int i : targets.hand)
    if (i >= 0 && size_t(i) < handCards.size() && !hand.IsInSelected(handCards[size_t(i)]))
      hand.SelectCard(handCards[size_t(i)]);
  for (int i : targets.table)
    if (i >= 0 && size_t(i) < tableCards.size() && !table.IsInSelected(tableCards[size_t(i)]))
      table.SelectCard(tableCards[size_t(i)]);
}

int CaptureScore(const BattleView& view) {
  int score = 0;
  for (const CardView& h : view.hand) {
    const int taken = CardsCaptured(h.value, view.table);
    if (taken == 0) continue;
    // With 2 and 3 on the table, a hand 5 takes both and scores 4, while a hand 3 scores 1.
    score = std::max(score, taken == int(view.table.size()) ? taken * 2 : taken);
  }
  return score;
}

}  // namespace ember

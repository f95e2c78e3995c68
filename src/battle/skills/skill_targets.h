#pragma once
// The table and hands as a skill sees them, reduced to values and marks, and
// the selection a skill reads. Skills judge selections on this view with pure
// functions, so the same rules serve the skill cards in battle and a bot that
// wants to know which selection a skill accepts before it taps anything.
//
//   BattleView view = ReadBattleView(hand, table, enemyHand, damage);
//   if (auto pick = skill.SuggestTargets(view)) SelectTargets(*pick, hand, table);
#include <optional>
#include <vector>

#include "battle/rules/capture.h"

namespace ember {

class PlayerZone;
class TableZone;
class EnemyZone;
class DamageManager;

struct CardView {
  int value = 0;
  // Already gives or drains health when captured.
  bool marked = false;
  bool operator==(const CardView&) const = default;
};

struct BattleView {
  std::vector<CardView> table;  // in table order
  std::vector<CardView> hand;   // the player's hand, in hand order
  int enemyHandCount = 0;
  bool shieldActive = false;
};

// Selected cards by index into the view, in selection order.
struct SkillTargets {
  std::vector<int> table;
  std::vector<int> hand;
  bool operator==(const SkillTargets&) const = default;
};

// What a skill makes of a selection. An effect with refusals is possible: a
// split refuses a stray hand selection yet splits its table card.
struct SkillJudgement {
  bool effect = false;
  int tableTarget = -1;  // index into view.table, or -1
  int handTarget = -1;   // index into view.hand, or -1
  // The refused selection, cleared with the refusal animation.
  std::vector<int> deselectTable;
  std::vector<int> deselectHand;

  bool Refused() const { return !deselectTable.empty() || !deselectHand.empty(); }
};

// The view of the live zones (any may be null: it then reads as empty).
BattleView ReadBattleView(const PlayerZone* hand, const TableZone* table, const EnemyZone* enemyHand,
                          const DamageManager* damage);

// Selects the targets like the player's taps would (hand first, then table).
// Indices outside the zones are skipped.
void SelectTargets(const SkillTargets& targets, PlayerZone& hand, TableZone& table);

// The indices of `picked` that lie inside a zone of `count` cards, in
// selection order.
std::vector<int> ValidIndices(const std::vector<int>& picked, size_t count);

// Whether `value` is a number card's: 1 to 10.
inline bool IsCardValue(int value) { return value >= rules::kMinCardValue && value <= rules::kMaxCardValue; }

// The most cards of `table` whose values add up exactly to `value` (0 when
// none do): what a hand card of that value can capture.
int CardsCaptured(int value, const std::vector<CardView>& table);

// How good the table is for the player's next capture: the most table cards
// one hand card can take, doubled for a void-out (taking the whole table
// counts every card twice). 0 when no hand card captures.
int CaptureScore(const BattleView& view);

}  // namespace ember

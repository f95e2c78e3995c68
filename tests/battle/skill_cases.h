#pragma once
// Accepted and refused selections of every skill, as one table: the pure
// rules (Judge) and the skill cards in a battle must both give these answers.
#include <ostream>
#include <string>
#include <vector>

#include "battle/skills/skill_targets.h"

namespace ember::skill_test {

struct SelectionCase {
  std::string name;
  std::string skill;  // test skill id below "Skills/Test/"
  std::vector<int> table, hand;
  SkillTargets selection;
  // Expected.
  bool effect = false;
  int tableTarget = -1, handTarget = -1;
  std::vector<int> deselectTable, deselectHand;
  // Cards already marked to give health, by index.
  std::vector<int> markedTable, markedHand;
  int enemyCards = 3;
};

inline std::ostream& operator<<(std::ostream& os, const SelectionCase& c) { return os << c.name; }

// A selection of table and hand cards, by index, with nothing expected yet.
inline SelectionCase C(std::string name, std::string skill, std::vector<int> table, std::vector<int> hand,
                       std::vector<int> selectTable, std::vector<int> selectHand) {
  SelectionCase c;
  c.name = std::move(name);
  c.skill = std::move(skill);
  c.table = std::move(table);
  c.hand = std::move(hand);
  c.selection = {std::move(selectTable), std::move(selectHand)};
  return c;
}

inline std::vector<SelectionCase> SelectionCases() {
  auto Effect = [](SelectionCase c, int t, int h) {
    c.effect = true;
    c.tableTarget = t;
    c.handTarget = h;
    return c;
  };
  auto Refuse = [](SelectionCase c, std::vector<int> t, std::vector<int> h) {
    c.deselectTable = std::move(t);
    c.deselectHand = std::move(h);
    return c;
  };
  auto Marked = [](SelectionCase c, std::vector<int> t, std::vector<int> h) {
    c.markedTable = std::move(t);
    c.markedHand = std::move(h);
    return c;
  };
  auto Enemy = [](SelectionCase c, int n) {
    c.enemyCards = n;
    return c;
  };
  return {
      // Modifiers: the table's first selected card, else the hand's.
      Refuse(C("PlusTwoOnANineIsRefused", "Plus2", {9, 5}, {4}, {0}, {}), {0}, {}),
      Effect(C("PlusTwoOnAnEightIsTaken", "Plus2", {8}, {4}, {0}, {}), 0, -1),
      Effect(C("TableCardWinsOverHandCard", "Plus2", {3, 6}, {4}, {1}, {0}), 1, -1),
      Effect(C("HandCardWhenTheTableHasNone", "Plus2", {3}, {4}, {}, {0}), -1, 0),
      Refuse(C("MinusOneOnAOneIsRefused", "Minus1", {5}, {1}, {}, {0}), {}, {0}),
      C("NothingSelectedIsIncomplete", "Plus2", {3}, {4}, {}, {}),
      Refuse(C("RandomOneOrTwoOnANineIsRefused", "Wild", {9}, {4}, {0}, {}), {0}, {}),
      Effect(C("RandomOneOrTwoOnAnEight", "Wild", {8}, {4}, {0}, {}), 0, -1),
      Effect(C("RandomDownOnAThree", "WildDown", {3}, {4}, {0}, {}), 0, -1),
      Refuse(C("RandomDownOnATwoIsRefused", "WildDown", {2}, {4}, {0}, {}), {0}, {}),
      Effect(C("ChaosOnAnyCard", "Chaos", {4}, {4}, {}, {0}), -1, 0),
      // Split: one table card above 1; a hand selection is refused alone.
      Refuse(C("SplitWithTwoTableCardsIsRefused", "Split", {6, 8}, {4}, {0, 1}, {}), {0, 1}, {}),
      Refuse(C("SplitOfAOneIsRefused", "Split", {1, 8}, {4}, {0}, {}), {0}, {}),
      Effect(C("SplitOfATwo", "Split", {2}, {4}, {0}, {}), 0, -1),
      Refuse(Effect(C("SplitGoesOnDespiteAHandCard", "Split", {9}, {4}, {0}, {0}), 0, -1), {}, {0}),
      Refuse(C("SplitOfAHandCardIsRefused", "Split", {9}, {4}, {}, {0}), {}, {0}),
      // Health marks: one unmarked card, the table first.
      Refuse(C("HealthOnTwoTableCardsIsRefused", "Sap", {3, 5}, {4}, {0, 1}, {}), {0, 1}, {}),
      Refuse(Marked(C("HealthOnAMarkedTableCardIsRefused", "Sap", {3, 5}, {4}, {1}, {}), {1}, {}), {1}, {}),
      Refuse(Marked(C("HealthOnAMarkedHandCardIsRefused", "Sap", {3}, {4}, {}, {0}), {}, {0}), {}, {0}),
      Effect(C("HealthOnAnUnmarkedHandCard", "Sap", {3}, {4}, {}, {0}), -1, 0),
      Refuse(C("HealthOnTwoHandCardsIsRefused", "Drain", {3}, {4, 6}, {}, {0, 1}), {}, {0, 1}),
      Effect(C("HealthTakesTheTableCardOverTheHand", "Drain", {3}, {4}, {0}, {0}), 0, -1),
      // Swap: one table card and one hand card.
      Effect(C("SwapOfATableCardAndAHandCard", "Swap", {7}, {3}, {0}, {0}), 0, 0),
      Refuse(C("SwapWithTwoTableCardsIsRefusedAndKeepsTheHand", "Swap", {7, 2}, {3}, {0, 1}, {0}), {0, 1}, {}),
      C("SwapWithATableCardAloneWaits", "Swap", {7}, {3}, {0}, {}),
      // Transfer: one hand card; table cards are refused alone.
      Effect(C("TransferOfAHandCard", "Transfer", {7}, {3}, {}, {0}), -1, 0),
      Refuse(C("TransferOfATableCardIsRefused", "Transfer", {7}, {3}, {0}, {}), {0}, {}),
      Refuse(Effect(C("TransferGoesOnDespiteATableCard", "Transfer", {7}, {3}, {0}, {0}), -1, 0), {0}, {}),
      Refuse(Enemy(C("TransferWithAnEmptyEnemyHandIsRefused", "Transfer", {7}, {3}, {}, {0}), 0), {}, {0}),
      // Delete: one table card; hand cards are refused alone.
      Refuse(Effect(C("DeleteGoesOnDespiteAHandCard", "Delete", {7, 2}, {3}, {1}, {0}), 1, -1), {}, {0}),
      Refuse(C("DeleteWithTwoTableCardsIsRefused", "Delete", {7, 2}, {3}, {0, 1}, {}), {0, 1}, {}),
      // Shield: one table card; the hand is not looked at.
      Effect(C("ShieldOnATableCard", "Shield", {7}, {3}, {0}, {}), 0, -1),
      Refuse(C("ShieldWithTwoTableCardsIsRefused", "Shield", {7, 2}, {3}, {0, 1}, {}), {0, 1}, {}),
      C("ShieldWithAHandCardAloneWaits", "Shield", {7}, {3}, {}, {0}),
      Effect(C("ShieldIgnoresTheHand", "Shield", {7}, {3}, {0}, {0}), 0, -1),
  };
}

inline BattleView ViewOf(const SelectionCase& c) {
  BattleView v;
  for (int x : c.table) v.table.push_back({x, false});
  for (int x : c.hand) v.hand.push_back({x, false});
  for (int i : c.markedTable) v.table[size_t(i)].marked = true;
  for (int i : c.markedHand) v.hand[size_t(i)].marked = true;
  v.enemyHandCount = c.enemyCards;
  return v;
}

}  // namespace ember::skill_test

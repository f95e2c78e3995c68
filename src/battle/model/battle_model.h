#pragma once
// A battle's state and the moves that change it, without the engine: both
// hands, the table, the attack counters, health, mana, the shield and the
// turn. Each move returns what happened as events, in order; the battle's
// components play the same rules (battle/rules, model/exchange) and animate
// their results, and a test or a tool can play a whole battle here without
// a frame.
#include <cstddef>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "battle/model/exchange.h"
#include "battle/rules/damage.h"
#include "battle/turn_state.h"

namespace ember::model {

using rules::Side;

struct Card {
  int value = 1;
  // Marks of the health skills: the capturer gains or loses planet x value.
  bool givesHealth = false;
  bool drainsHealth = false;

  bool operator==(const Card&) const = default;
};

struct Fighter {
  std::vector<Card> hand;
  int collected = 0;  // the attack counter
  double health = 100;
  int maxHealth = 100;
  double mana = 15;
  int maxMana = 15;
  int attack = 0;
  int defense = 0;
};

// ---- events

struct Dealt {
  std::optional<Side> to;  // empty: the table
  int value = 0;
};
struct Captured {
  Side side = Side::PLAYER;
  Card played;
  std::vector<Card> taken;
  bool voidOut = false;
  int charges = 0;       // added to the capturer's counter
  int healthChange = 0;  // from marked cards, before the 0..max limit
};
struct Laid {
  Side side = Side::PLAYER;
  Card card;
  int manaGained = 0;
};
// A lay the rules refuse: the card can capture.
struct Refused {
  Card card;
};
struct ExchangePlayed {
  Exchange exchange;
};
struct TurnChanged {
  TurnState current = TurnState::NONE;
  TurnState start = TurnState::PLAYER;
  int turnNumber = 0;
};
struct BattleEnded {
  Side winner = Side::PLAYER;
};

using Event = std::variant<Dealt, Captured, Laid, Refused, ExchangePlayed, TurnChanged, BattleEnded>;
using Events = std::vector<Event>;

// The loop's fixed numbers.
inline constexpr int kCardsPerHand = 3;
inline constexpr int kOpeningTableCards = 4;
inline constexpr int kManaOnDrop = 1;

class BattleModel {
 public:
  struct Setup {
    Fighter player;
    Fighter enemy;
    int planetNumber = 0;
    // The deck: the value of the next card dealt, in the turn manager's order
    // (player, enemy, three times, then the table in the first hand).
    std::function<int()> draw;
  };

  explicit BattleModel(Setup setup);

  // The opening deal; the player then has the first turn (turn number 1).
  Events Start();

  // ---- moves of the side on turn; a move by the wrong side, or with cards
  // it does not hold, throws std::logic_error.
  // The hand card at `hand` takes the table cards at `table` (any order);
  // their values must add up to the hand card's.
  Events Capture(Side side, std::size_t hand, std::vector<std::size_t> table);
  // Lays the hand card at `hand`: refused (nothing changes) while it can
  // capture; the player gains kManaOnDrop mana.
  Events Lay(Side side, std::size_t hand);
  // The enemy's move: rules::ChooseEnemyMove, then its capture or lay.
  Events EnemyMove();
  // The shield skill: the next exchange with hits deals half damage.
  void RaiseShield() { shield_ = true; }

  const Fighter& Player() const { return player_; }
  const Fighter& Enemy() const { return enemy_; }
  const Fighter& Of(Side side) const { return side == Side::PLAYER ? player_ : enemy_; }
  const std::vector<Card>& Table() const { return table_; }
  TurnState CurrentTurn() const { return current_; }
  TurnState StartTurn() const { return start_; }
  int TurnNumber() const { return turnNumber_; }
  bool ShieldActive() const { return shield_; }
  // Set once the winner check has found one.
  std::optional<Side> Winner() const { return winner_; }

 private:
  Fighter& Mutable(Side side) { return side == Side::PLAYER ? player_ : enemy_; }
  void RequireTurn(Side side) const;
  void Deal(Events& out, bool withTable);
  void ChangeTurn(Events& out, TurnState state);
  // After a move: the turn passes, and when it comes back to the hand's
  // opener with both hands empty, the exchange, the winner check and the
  // next hand follow.
  void PassTurn(Events& out, Side mover);
  void EndOfHand(Events& out);
  void ModifyHealth(Fighter& f, int delta);
  bool HandsHoldCards() const { return !player_.hand.empty() || !enemy_.hand.empty(); }

  Fighter player_;
  Fighter enemy_;
  std::vector<Card> table_;
  int planet_ = 0;
  std::function<int()> draw_;
  bool shield_ = false;
  TurnState current_ = TurnState::NONE;
  TurnState start_ = TurnState::PLAYER;
  int turnNumber_ = 0;
  std::optional<Side> winner_;
};

// Who has won once the exchange is over, if anyone: a player at 0 loses even
// when the enemy is down too.
std::optional<Side> WinnerOf(double playerHealth, double enemyHealth);

// Whether the move whose turn passes to `next` gets the side's indicator: the
// move that ends a hand does not (the next opener gets its own).
bool ShowsIndicatorAfterMove(int turnNumber, TurnState next, TurnState start);

}  // namespace ember::model

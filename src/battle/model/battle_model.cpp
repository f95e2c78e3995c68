/*
 * Plays a whole battle as plain state changes and reports the steps as events. Start deals and
 * opens the first turn; after that a move checks its arguments before touching anything, changes
 * hand, table and fighter, and ends in PassTurn. When the turn returns to the opener with both
 * hands empty, EndOfHand plays the exchange, then either names a winner or deals again with the
 * other side opening.
 */
#include "battle/model/battle_model.h"

#include <algorithm>
#include <stdexcept>

#include "battle/rules/capture.h"

namespace ember::model {

namespace {

TurnState TurnOf(Side side) { return side == Side::PLAYER ? TurnState::PLAYER : TurnState::ENEMY; }
Side Other(Side side) { return side == Side::PLAYER ? Side::ENEMY : Side::PLAYER; }

std::vector<int> ValuesOf(const std::vector<Card>& cards) {
  std::vector<int> v;
  v.reserve(cards.size());
  for (const Card& c : cards) v.push_back(c.value);
  return v;
}

}  // namespace

std::optional<Side> WinnerOf(double playerHealth, double enemyHealth) {
  if (playerHealth <= 0) return Side::ENEMY;
  if (enemyHealth <= 0) return Side::PLAYER;
  return std::nullopt;
}

// Expects the number in force while the move was made. The second side's move in turn 3 gives 3 %
// 3 == 0 and passes to the opener, so no indicator; the same move in turn 2 gets one.
bool ShowsIndicatorAfterMove(int turnNumber, TurnState next, TurnState start) {
  return !(turnNumber % kCardsPerHand == 0 && next == start);
}

BattleModel::BattleModel(Setup setup)
    : player_(std::move(setup.player)),
      enemy_(std::move(setup.enemy)),
      planet_(setup.planetNumber),
      draw_(std::move(setup.draw)) {
  // Tests the member, because setup.draw has already been moved from.
  if (!draw_) throw std::invalid_argument("a battle needs a deck to draw from");
}

void BattleModel::RequireTurn(Side side) const {
  if (winner_) throw std::logic_error("the battle is over");
  // Before Start current_ is NONE, which matches neither side, so early moves throw here.
  if (current_ != TurnOf(side)) throw std::logic_error("not this side's turn");
}

// Draws alternate between the sides, so a scripted deck must supply 6 values a hand, and 10 for
// the opening one with its table cards.
void BattleModel::Deal(Events& out, bool withTable) {
  for (int i = 0; i < kCardsPerHand; ++i)
    for (Side side : {Side::PLAYER, Side::ENEMY}) {
      const int value = draw_();
      rules::RequireCardValue(value);
      Mutable(side).hand.push_back({value});
      out.push_back(Dealt{side, value});
    }
  if (!withTable) return;
  for (int i = 0; i < kOpeningTableCards; ++i) {
    const int value = draw_();
    rules::RequireCardValue(value);
    table_.push_back({value});
    out.push_back(Dealt{std::nullopt, value});
  }
}

void BattleModel::ChangeTurn(Events& out, TurnState state) {
  current_ = state;
  // Counts once per round, when the opener's turn comes with cards still held. start_ is never
  // NONE, so the pauses between turns do not count.
  if (current_ == start_ && HandsHoldCards()) ++turnNumber_;
  out.push_back(TurnChanged{current_, start_, turnNumber_});
}

Events BattleModel::Start() {
  // A won battle also rests at NONE, so the turn number is needed to tell it from a new one.
  if (current_ != TurnState::NONE || turnNumber_ != 0) throw std::logic_error("the battle has begun");
  Events out;
  Deal(out, true);
  ChangeTurn(out, start_);
  return out;
}

void BattleModel::ModifyHealth(Fighter& f, int delta) {
  // Reaching 0 here does not end the battle; the winner is looked for only in EndOfHand.
  f.health = std::clamp(f.health + delta, 0.0, double(f.maxHealth));
}

Events BattleModel::Capture(Side side, std::size_t hand, std::vector<std::size_t> table) {
  RequireTurn(side);
  Fighter& f = Mutable(side);
  if (hand >= f.hand.size()) throw std::logic_error("no such hand card");
  // Health changes land card by card in the order the cards were picked.
  const std::vector<std::size_t> picked = table;
  // Sorting puts duplicates side by side and the largest index last, so one look at each finds bad
  // input. The empty test must come first, since back() needs an element.
  std::sort(table.begin(), table.end());
  if (table.empty() || std::adjacent_find(table.begin(), table.end()) != table.end() || table.back() >= table_.size())
    throw std::logic_error("no such table cards");
  int sum = 0;
  for (std::size_t i : table) sum += table_[i].value;
  if (sum != f.hand[hand].value) throw std::logic_error("the values do not add up");

  Captured c;
  c.side = side;
  c.played = f.hand[hand];
  c.voidOut = table.size() == table_.size();
  c.charges = rules::CaptureCharges(int(table.size()), c.voidOut);
  // The limit applies after each card, so order matters: at 95 of 100, +10 then -10 ends at 90,
  // but -10 then +10 ends at 95. healthChange is 0 both times.
  auto pickup = [&](const Card& card) {
    const int delta = rules::PickupHealth(planet_, card.value, card.givesHealth, card.drainsHealth);
    c.healthChange += delta;
    ModifyHealth(f, delta);
  };
  pickup(c.played);
  for (std::size_t i : picked) {
    c.taken.push_back(table_[i]);
    pickup(table_[i]);
  }
  // Erases from the highest index down, so the smaller indexes still point at the right cards.
  for (auto it = table.rbegin(); it != table.rend(); ++it) table_.erase(table_.begin() + long(*it));
  f.hand.erase(f.hand.begin() + long(hand));
  f.collected += c.charges;

  Events out{c};
  PassTurn(out, side);
  return out;
}

Events BattleModel::Lay(Side side, std::size_t hand) {
  RequireTurn(side);
  Fighter& f = Mutable(side);
  if (hand >= f.hand.size()) throw std::logic_error("no such hand card");
  const Card card = f.hand[hand];
  // Only the player is refused, and the turn stays with them because PassTurn is not reached.
  if (side == Side::PLAYER && rules::CaptureExists(card.value, ValuesOf(table_))) return {Refused{card}};
  const int mana = side == Side::PLAYER ? kManaOnDrop : 0;
  f.hand.erase(f.hand.begin() + long(hand));
  table_.push_back(card);
  // At full mana the gain is cut off, while the Laid event still carries it.
  f.mana = std::clamp(f.mana + mana, 0.0, double(f.maxMana));
  Events out{Laid{side, card, mana}};
  PassTurn(out, side);
  return out;
}

Events BattleModel::EnemyMove() {
  RequireTurn(Side::ENEMY);
  // ValuesOf keeps the order, so the chosen indexes fit enemy_.hand and table_ directly.
  const rules::EnemyChoice choice = rules::ChooseEnemyMove(ValuesOf(enemy_.hand), ValuesOf(table_));
  if (!choice.hand) {
    Events out;
    PassTurn(out, Side::ENEMY);
    return out;
  }
  if (choice.capture.empty()) return Lay(Side::ENEMY, *choice.hand);
  return Capture(Side::ENEMY, *choice.hand, choice.capture);
}

void BattleModel::PassTurn(Events& out, Side mover) {
  ChangeTurn(out, TurnState::NONE);
  Side next = Other(mover);
  ChangeTurn(out, TurnOf(next));
  // A side with nothing to play passes while the other still holds cards.
  while (HandsHoldCards() && Of(next).hand.empty()) {
    // Runs at most once per move: this hand is empty while cards remain, so the other side must
    // hold some.
    ChangeTurn(out, TurnState::NONE);
    next = Other(next);
    ChangeTurn(out, TurnOf(next));
  }
  if (current_ == start_ && !HandsHoldCards()) EndOfHand(out);
}

void BattleModel::EndOfHand(Events& out) {
  ChangeTurn(out, TurnState::NONE);
  const Exchange x = PlanExchangeSteps({.playerCollected = player_.collected,
                                        .enemyCollected = enemy_.collected,
                                        .playerAttack = player_.attack,
                                        .playerDefense = player_.defense,
                                        .enemyAttack = enemy_.attack,
                                        .enemyDefense = enemy_.defense,
                                        .planetNumber = planet_,
                                        .shieldActive = shield_},
                                       player_.health, enemy_.health);
  // If the plan has 3 collisions and then 2 hits by the player, counters of 5 and 3 both end at 0.
  player_.collected -= x.plan.collisions;
  enemy_.collected -= x.plan.collisions;
  if (x.plan.attacker) Mutable(*x.plan.attacker).collected -= x.plan.hits;
  player_.health = x.playerHealthAfter;
  enemy_.health = x.enemyHealthAfter;
  if (x.plan.shieldUsed) shield_ = false;
  out.push_back(ExchangePlayed{x});

  // On a win current_ stays NONE and no new hand is dealt.
  if ((winner_ = WinnerOf(player_.health, enemy_.health))) {
    out.push_back(BattleEnded{*winner_});
    return;
  }
  // Dealing comes before ChangeTurn, which counts a turn only if cards are held. After turns 1 to
  // 3 the second hand thus opens at turn 4, with the enemy.
  Deal(out, false);
  start_ = start_ == TurnState::ENEMY ? TurnState::PLAYER : TurnState::ENEMY;
  ChangeTurn(out, start_);
}

}  // namespace ember::model

/*
 * Plays the enemy's turn by turning zone contents into card values, letting the rules choose, and
 * mapping the chosen indexes back to cards. TurnUpdate first clears leftover selections, then
 * PlayCards selects the choice, records it and returns the sequence of a capture or a lay. The two
 * kinds of empty result differ: a default handle means no move yet, while a new sequence without
 * steps means the turn passes.
 */
#include "battle/enemy/enemy_character.h"

#include <stdexcept>

#include "battle/match/match_manager.h"
#include "battle/match/move_to_table.h"
#include "battle/rules/capture.h"
#include "engine/log.h"

namespace ember {

namespace {

// The order is kept, so index i of the values is index i of the cards; ChooseCard relies on this
// to find the cards again.
std::vector<int> ValuesOf(const std::vector<NumberCard*>& cards) {
  std::vector<int> v;
  v.reserve(cards.size());
  for (const NumberCard* c : cards) v.push_back(c->CardValue());
  return v;
}

bool HasSelection(const NumberCardZone* zone) { return zone && !zone->SelectedList().empty(); }

}  // namespace

// ---- EnemyCharacter

void EnemyCharacter::Awake() {
  Character::Awake();
  // A zone set beforehand is kept; the search only fills a gap.
  if (!enemyCardZone) enemyCardZone = GetComponent<EnemyZone>();
  if (!enemyCardZone) eng::Log::Error("[Enemy] No enemy hand zone on " + gameObject().name());
}

void EnemyCharacter::RecordMove(NumberCard& card, const CardList& taken) {
  Move m;
  // The serial grows by one with each record, so a reader can tell two moves with equal cards
  // apart.
  m.serial = lastMove_.serial + 1;
  m.card = card.CardValue();
  for (const auto& r : taken)
    if (const NumberCard* c = r.get()) m.taken.push_back(c->CardValue());
  m.played = &card;
  m.takenCards = taken;
  lastMove_ = std::move(m);
}

// ---- DumbEnemyAI

void DumbEnemyAI::Awake() { EnemyCharacter::Awake(); }

void DumbEnemyAI::ChooseCard(const std::vector<NumberCard*>& cardsInHand, const std::vector<NumberCard*>& cardsOnTable) {
  // The old choice is cleared before the empty-hand exit, so PlayCards sees a null card then and
  // not last turn's.
  chosenCombo = {};
  chosenCard = nullptr;
  if (cardsInHand.empty()) return;
  rules::EnemyChoice choice;
  try {
    choice = rules::ChooseEnemyMove(ValuesOf(cardsInHand), ValuesOf(cardsOnTable));
  } catch (const std::invalid_argument& e) {
    eng::Log::Error(std::string("[Enemy] ") + e.what());
    // Values the rules refuse still give a move: the first card of the hand, laid without a
    // capture.
    choice = {0, {}};
  }
  chosenCard = cardsInHand[choice.hand.value_or(0)];
  // A choice of hand 1 with capture {0, 2} picks the second hand card and the first and third
  // table cards.
  for (std::size_t i : choice.capture) chosenCombo.emplace_back(cardsOnTable[i]);
}

eng::tween::Sequence DumbEnemyAI::PlayCards() {
  EnemyZone* hand = enemyCardZone.get();
  TableZone* table = TableCardZone();
  const std::vector<NumberCard*> inHand = hand ? hand->CardList() : std::vector<NumberCard*>{};
  const std::vector<NumberCard*> onTable = table ? table->CardList() : std::vector<NumberCard*>{};
  ChooseCard(inHand, onTable);

  NumberCard* card = chosenCard.get();
  if (!card || !hand) {
    eng::Log::Warning("[Enemy] No card in hand; the turn passes");
    return eng::tween::NewSequence();
  }
  for (auto& r : chosenCombo)
    if (NumberCard* c = r.get()) {
      // The table needs no null test: without one the card list was empty, so there is no combo to
      // walk through.
      table->SelectCard(c);
      eng::Log::Info("[Enemy] Selecting card from table: " + std::to_string(c->CardValue()));
    }
  hand->SelectCard(card);
  RecordMove(*card, chosenCombo);

  if (chosenCombo.empty()) {
    eng::Log::Info("[Enemy] Move to table: " + std::to_string(card->CardValue()));
    if (MoveToTable* mover = Mover()) return mover->ToTable(*hand, *card);
    eng::Log::Error("[Enemy] No MoveToTable; the card stays in the hand and the turn passes");
    // A selection left standing would make the next TurnUpdate spend its call on clearing instead
    // of playing.
    hand->DeselectAll();
    return eng::tween::NewSequence();
  }
  eng::Log::Info("[Enemy] Matching card: " + std::to_string(card->CardValue()));
  if (MatchManager* matcher = Matcher()) return matcher->Match(*hand, *this);
  eng::Log::Error("[Enemy] No MatchManager; the capture is not resolved and the turn passes");
  hand->DeselectAll();
  table->DeselectAll();
  return eng::tween::NewSequence();
}

eng::tween::Sequence DumbEnemyAI::TurnUpdate() {
  EnemyZone* hand = enemyCardZone.get();
  TableZone* table = TableCardZone();
  if (HasSelection(hand) || HasSelection(table)) {
    if (hand) hand->DeselectAll();
    if (table) table->DeselectAll();
    // The default handle makes the caller ask again next frame, by which time the stray selections
    // should not join the new capture.
    return {};
  }
  return PlayCards();
}

}  // namespace ember

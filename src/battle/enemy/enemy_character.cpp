#include "battle/enemy/enemy_character.h"

#include <stdexcept>

#include "battle/match/match_manager.h"
#include "battle/match/move_to_table.h"
#include "battle/rules/capture.h"
#include "engine/log.h"

namespace ember {

namespace {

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
  if (!enemyCardZone) enemyCardZone = GetComponent<EnemyZone>();
  if (!enemyCardZone) eng::Log::Error("[Enemy] No enemy hand zone on " + gameObject().name());
}

int EnemyCharacter::ListSum(const std::vector<NumberCard*>& cards) {
  int sum = 0;
  for (const NumberCard* c : cards) sum += c->CardValue();
  return sum;
}

const EnemyCharacter::CardList* EnemyCharacter::ComboFor(const NumberCard* handCard) const {
  for (const Combo& c : combos)
    if (c.handCard.get() == handCard && handCard) return &c.tableCards;
  return nullptr;
}

void EnemyCharacter::Combination(const std::vector<NumberCard*>& cardsAvailable, NumberCard& handCard) {
  std::vector<NumberCard*> candidates;
  for (NumberCard* c : cardsAvailable)
    if (*c <= handCard) candidates.push_back(c);
  UniqueCombo(candidates, handCard);
}

// The walk over removal orders that defines the enemy's choice grows with the
// factorial of the table; the rules library gives its exact outcome at once.
void EnemyCharacter::UniqueCombo(const std::vector<NumberCard*>& candidates, NumberCard& handCard) {
  std::optional<std::vector<std::size_t>> best;
  try {
    best = rules::EnemyCapture(handCard.CardValue(), ValuesOf(candidates));
  } catch (const std::invalid_argument& e) {
    eng::Log::Error(std::string("[Enemy] ") + e.what());
    return;
  }
  if (!best) return;
  CardList found;
  for (std::size_t i : *best) found.emplace_back(candidates[i]);

  for (Combo& c : combos) {
    if (c.handCard.get() != &handCard) continue;
    const std::size_t stored = c.tableCards.size();
    if (found.size() == 1 || (stored < found.size() && stored != 1)) c.tableCards = std::move(found);
    return;
  }
  combos.push_back({eng::Ref<NumberCard>(&handCard), std::move(found)});
}

void EnemyCharacter::RecordMove(NumberCard& card, const CardList& taken) {
  Move m;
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
  chosenCombo = {};
  chosenCard = nullptr;
  for (NumberCard* h : cardsInHand) {
    Combination(cardsOnTable, *h);
    if (const CardList* combo = ComboFor(h)) {
      chosenCard = h;
      chosenCombo = *combo;
      return;
    }
  }
  if (!cardsInHand.empty()) chosenCard = cardsInHand.front();
}

eng::tween::Sequence DumbEnemyAI::PlayCards() {
  combos = {};
  EnemyZone* hand = enemyCardZone.get();
  TableZone* table = TableCardZone.get();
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
      table->SelectCard(c);
      eng::Log::Info("[Enemy] Selecting card from table: " + std::to_string(c->CardValue()));
    }
  hand->SelectCard(card);
  RecordMove(*card, chosenCombo);

  if (chosenCombo.empty()) {
    eng::Log::Info("[Enemy] Move to table: " + std::to_string(card->CardValue()));
    if (MoveToTable* mover = ToTable.get()) return mover->ToTable(*hand, *card);
    eng::Log::Error("[Enemy] No MoveToTable; the card stays in the hand and the turn passes");
    hand->DeselectAll();
    return eng::tween::NewSequence();
  }
  eng::Log::Info("[Enemy] Matching card: " + std::to_string(card->CardValue()));
  if (MatchManager* matcher = Matcher.get()) return matcher->Match(*hand, *this);
  eng::Log::Error("[Enemy] No MatchManager; the capture is not resolved and the turn passes");
  hand->DeselectAll();
  table->DeselectAll();
  return eng::tween::NewSequence();
}

eng::tween::Sequence DumbEnemyAI::TurnUpdate() {
  EnemyZone* hand = enemyCardZone.get();
  TableZone* table = TableCardZone.get();
  if (HasSelection(hand) || HasSelection(table)) {
    if (hand) hand->DeselectAll();
    if (table) table->DeselectAll();
    return {};
  }
  return PlayCards();
}

}  // namespace ember

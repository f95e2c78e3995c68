#include "battle/match/move_to_table.h"

#include <stdexcept>

#include "battle/cards/refusal.h"
#include "battle/cards/tweens.h"
#include "battle/rules/capture.h"
#include "battle/turn_state.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "engine/log.h"

namespace ember {

namespace {

std::vector<int> ValuesOf(const std::vector<NumberCard*>& cards) {
  std::vector<int> v;
  v.reserve(cards.size());
  for (const NumberCard* c : cards) v.push_back(c->CardValue());
  return v;
}
}  // namespace

const std::vector<MoveToTable::Found>* MoveToTable::Current() const {
  const TableZone* table = tableCardZone.get();
  if (!table || table->Version() != hasMatchVersion_) return nullptr;
  return &hasMatch_;
}

std::vector<eng::Ref<Card>> MoveToTable::HasMatch() const {
  std::vector<eng::Ref<Card>> out;
  if (const std::vector<Found>* found = Current())
    for (const Found& f : *found) {
      const auto* card = dynamic_cast<const NumberCard*>(f.card.get());
      if (card && card->CardValue() == f.value) out.push_back(f.card);
    }
  return out;
}

bool MoveToTable::HasMatchContains(const Card* card) const {
  if (!card) return false;
  for (auto& r : HasMatch())
    if (r.get() == card) return true;
  return false;
}

void MoveToTable::Record(NumberCard& card) {
  const TableZone* table = tableCardZone.get();
  const std::uint64_t version = table ? table->Version() : 0;
  if (version != hasMatchVersion_) {
    hasMatch_.clear();
    hasMatchVersion_ = version;
  }
  hasMatch_.push_back({eng::Ref<Card>(&card), card.CardValue()});
}

void MoveToTable::Awake() { tableCardZone = GetComponent<TableZone>(); }

void MoveToTable::PlayerClick() {
  // Only the player's turn step takes the request; at any other time the
  // turn loop drops it unanswered.
  if (TurnStatics::CurrentTurn() != TurnState::PLAYER) SignalRefusal(nullptr, refusal_notes::WaitForTurn());
  placeRequest_.Raise();
}

bool MoveToTable::PlayerCanMoveToTable() {
  PlayerZone* hand = playerHand_.get();
  if (!placeRequest_.Take() || !hand) return false;
  NumberCard* card = hand->FirstSelected();
  if (!card) {
    if (hand->CurState == PlayerZone::STATE::Normal) SignalRefusal(nullptr, refusal_notes::PickAHandCard());
    return false;
  }
  if (!MatchExists(*card)) return true;
  TweenShake(*card);
  SignalRefusal(card, refusal_notes::CanCapture(card->CardValue()));
  return false;
}

eng::tween::Sequence MoveToTable::ToTable(NumberCardZone& source, NumberCard& card) {
  if (TableZone* table = tableCardZone.get()) {
    source.SwitchZone(&card, table);
    source.DeselectAll();
    table->DeselectAll();
  } else {
    eng::Log::Error("MoveToTable: no table zone on " + gameObject().name());
  }
  auto seq = eng::tween::NewSequence();
  seq.AppendInterval(0.4f);
  PlaySound(sounds::kCardPlace);
  return seq;
}

// Both checks give the answers of the walk over removal orders, cache entries
// included, but run in linear time (see battle/rules/capture.h).
bool MoveToTable::MatchExists(NumberCard& card) {
  TableZone* table = tableCardZone.get();
  const std::vector<NumberCard*> cards = table ? table->CardList() : std::vector<NumberCard*>{};
  return ListMatch(cards, card);
}

bool MoveToTable::ListMatch(const std::vector<NumberCard*>& cards, NumberCard& card) {
  try {
    const rules::CaptureAnswer answer = rules::CheckCapture(card.CardValue(), ValuesOf(cards), HasMatchContains(&card));
    if (answer.record) Record(card);
    return answer.exists;
  } catch (const std::invalid_argument& e) {
    eng::Log::Error(std::string("MoveToTable: ") + e.what());
    return false;
  }
}

void MoveToTable::TweenShake(NumberCard& card) {
  eng::Transform& t = card.transform();
  auto seq = eng::tween::NewSequence();
  if (eng::UIImage* img = card.Image()) {
    seq.Append(anim::ColorTo(*img, eng::Color::Red(), 0.15f));
    seq.Append(anim::ColorTo(*img, eng::Color::White(), 0.15f));
  }
  seq.Insert(0, anim::LocalRotate(t, {0, 0, 0}, 0));
  seq.Insert(0, anim::PunchLocalRotation(t, {0, 0, 45}, 0.3f, 20, 1));
  seq.SetTarget(static_cast<const void*>(&card), card.weak_from_this());
}

}  // namespace ember

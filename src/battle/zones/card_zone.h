#pragma once
// A group of cards on the battle screen: the list of its cards in layout
// order, the list of its selected cards, and the layout that slides every
// card to its slot in centred rows.
//
// Adding and selecting take effect at once. Removing, deselecting and
// destroying are queued and land together at the zone's next per-frame step,
// so lists can be walked and requests made from taps, the turn loop and tween
// callbacks in any order within a frame.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/cards/card.h"
#include "battle/cards/tweens.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"

namespace ember {

template <class T>
class CardZone : public eng::Component {
 public:
  using CardRef = eng::Ref<T>;

  static constexpr float ADJUST_TWEEN_DURATION = 0.4f;

  // The cards of the zone in arrival order, which is the layout order.
  std::vector<CardRef> Cards;
  // The selected cards in selection order; always cards of `Cards`.
  std::vector<CardRef> Selected;
  int MaxRows = 1;
  int MaxCardsPerRow = 3;

  // Counts the changes of which cards lie here or of their values; answers
  // found for one version hold until the next (the capture cache).
  std::uint64_t Version() const { return version_; }
  // A card of this zone took a new value.
  void NoteValueChanged() { ++version_; }

  // ---- life cycle
  // First frame: prepares the layout (card size from the zone's rectangle).
  void Start() override;
  // Carries out the queued destructions, removals and deselections.
  void Update() override;

  // ---- requests
  virtual void AddCard(T* card) { if (card) AddCardInternal(card); }
  virtual void RemoveCard(T* card) { if (card) cardsToRemove.emplace_back(card); }
  virtual void SelectCard(T* card) { if (card) SelectCardInternal(card); }
  virtual void DeselectCard(T* card) { if (card) cardsToDeselect.emplace_back(card); }
  virtual void DestroyCard(T* card) { if (card) cardsToDestroy.emplace_back(card); }

  // The card joins `destination` at once and leaves this zone at this zone's
  // next per-frame step; in between both list it.
  void SwitchZone(T* card, CardZone<T>* destination);
  // Queues the deselection of every card selected now.
  void DeselectAll();

  // ---- layout
  std::pair<float, float> GetCardDimensions() const { return {cWidth, cHeight}; }
  // Logs "Cards: | ... | \nSelected: | ... | " with every card's ToString.
  void PrintCards() const;
  virtual void UpdateNumRows(int count);
  virtual void CalculateCardDimensions();
  virtual void AdjustCardPositions();

  // ---- queries
  bool Contains(const T* card) const { return IndexIn(Cards, card) >= 0; }
  bool IsInSelected(const T* card) const { return IndexIn(Selected, card) >= 0; }
  int Count() const { return int(Cards.size()); }
  // Live cards as pointers, for walking within one frame.
  std::vector<T*> CardList() const { return Live(Cards); }
  std::vector<T*> SelectedList() const { return Live(Selected); }
  T* FirstSelected() const {
    for (auto& r : Selected)
      if (T* c = r.get()) return c;
    return nullptr;
  }
  int NumRows() const { return numRows; }
  float CardSpacing() const { return cSpacing; }

  std::string TypeName() const override { return "CardZone"; }

  // ---- the changes themselves
  virtual void AddCardInternal(T* card);
  virtual void RemoveCardInternal(T* card);
  virtual void SelectCardInternal(T* card);
  virtual void DeselectCardInternal(T* card);
  virtual void DestroyCardInternal(T* card);

 protected:
  static int IndexIn(const std::vector<CardRef>& list, const T* card) {
    if (!card) return -1;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].get() == card) return int(i);
    return -1;
  }
  static bool EraseFirst(std::vector<CardRef>& list, const T* card) {
    int i = IndexIn(list, card);
    if (i < 0) return false;
    list.erase(list.begin() + i);
    return true;
  }
  static std::vector<T*> Live(const std::vector<CardRef>& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    for (auto& r : list)
      if (T* c = r.get()) out.push_back(c);
    return out;
  }
  // Cards whose objects were destroyed by someone else leave the lists.
  bool PruneDestroyed();
  std::uint64_t version_ = 0;
  // Card sizes, reading the zone's rectangle.
  float ZoneWidth() const;
  float ZoneHeight() const;

  std::vector<CardRef> cardsToRemove;
  std::vector<CardRef> cardsToDeselect;
  std::vector<CardRef> cardsToDestroy;

  int numRows = 1;
  float cAspectRatio = Card::ASPECT_RATIO;
  float cWidth = 0, cHeight = 0, cSpacing = 0;
  eng::Ref<eng::Transform> rectTransform;
};

// ---- implementation -----------------------------------------------------------

template <class T>
void CardZone<T>::Start() {
  rectTransform = &transform();
  // A stretched zone takes its size from the canvas: lay that out first.
  if (auto* canvas = GetComponentInParent<eng::Canvas>()) canvas->Refresh();
  cAspectRatio = 0.68824196f;
  CalculateCardDimensions();
}

template <class T>
bool CardZone<T>::PruneDestroyed() {
  bool pruned = false;
  for (size_t i = 0; i < Cards.size();) {
    if (Cards[i].get()) {
      ++i;
      continue;
    }
    UpdateNumRows(Count() - 1);
    Cards.erase(Cards.begin() + long(i));
    ++version_;
    pruned = true;
  }
  std::erase_if(Selected, [](const CardRef& r) { return !r.get(); });
  return pruned;
}

template <class T>
void CardZone<T>::Update() {
  bool changed = PruneDestroyed();
  // Index loops: a change may queue further requests. Those that land in a
  // list already walked wait for the next step instead of being lost.
  size_t destroyed = 0, removed = 0, deselected = 0;
  for (; destroyed < cardsToDestroy.size(); ++destroyed) {
    CardRef r = cardsToDestroy[destroyed];
    if (T* c = r.get()) DestroyCardInternal(c);
  }
  for (; removed < cardsToRemove.size(); ++removed) {
    CardRef r = cardsToRemove[removed];
    if (T* c = r.get()) RemoveCardInternal(c);
  }
  for (; deselected < cardsToDeselect.size(); ++deselected) {
    CardRef r = cardsToDeselect[deselected];
    if (T* c = r.get()) DeselectCardInternal(c);
  }
  if (removed > 0 || destroyed > 0 || changed) AdjustCardPositions();
  cardsToDestroy.erase(cardsToDestroy.begin(), cardsToDestroy.begin() + long(std::min(destroyed, cardsToDestroy.size())));
  cardsToRemove.erase(cardsToRemove.begin(), cardsToRemove.begin() + long(std::min(removed, cardsToRemove.size())));
  cardsToDeselect.erase(cardsToDeselect.begin(), cardsToDeselect.begin() + long(std::min(deselected, cardsToDeselect.size())));

  if (eng::Input::GetKeyDown(eng::Key::Space)) {
    PrintCards();
    AdjustCardPositions();
  }
}

template <class T>
void CardZone<T>::SwitchZone(T* card, CardZone<T>* destination) {
  if (!card || !destination) return;
  // A switch into the same zone would queue the card's own removal.
  if (destination == this) return;
  RemoveCard(card);
  destination->AddCard(card);
}

template <class T>
void CardZone<T>::DeselectAll() {
  for (T* c : Live(Selected)) DeselectCard(c);
}

template <class T>
void CardZone<T>::AddCardInternal(T* card) {
  if (Contains(card)) {
    // Already here (added twice): one entry, laid out again.
    AdjustCardPositions();
    return;
  }
  UpdateNumRows(Count() + 1);
  Cards.emplace_back(card);
  ++version_;
  AdjustCardPositions();
}

template <class T>
void CardZone<T>::RemoveCardInternal(T* card) {
  if (!Contains(card)) return;
  UpdateNumRows(Count() - 1);
  DeselectCardInternal(card);
  EraseFirst(Cards, card);
  ++version_;
}

template <class T>
void CardZone<T>::SelectCardInternal(T* card) {
  if (!Contains(card)) return;
  if (IsInSelected(card)) {
    // Selected again before a queued deselection landed: the later request
    // wins, and the card is never listed twice (its value would count twice).
    std::erase_if(cardsToDeselect, [card](const CardRef& r) { return r.get() == card; });
    card->SetSelected(true);
    return;
  }
  Selected.emplace_back(card);
  card->SetSelected(true);
  PlaySound(sounds::kCardSelect);
}

template <class T>
void CardZone<T>::DeselectCardInternal(T* card) {
  card->SetSelected(false);
  if (EraseFirst(Selected, card)) PlaySound(sounds::kCardDeselect);
}

template <class T>
void CardZone<T>::DestroyCardInternal(T* card) {
  if (Contains(card)) {
    UpdateNumRows(Count() - 1);
    EraseFirst(Cards, card);
    ++version_;
  }
  EraseFirst(Selected, card);
  eng::Destroy(&card->gameObject());
}

template <class T>
float CardZone<T>::ZoneWidth() const {
  const eng::Transform* t = rectTransform.get();
  return (t ? t : &transform())->rect().width;
}

template <class T>
float CardZone<T>::ZoneHeight() const {
  const eng::Transform* t = rectTransform.get();
  return (t ? t : &transform())->rect().height;
}

template <class T>
void CardZone<T>::CalculateCardDimensions() {
  const float H = ZoneHeight(), W = ZoneWidth();
  const int perRow = std::max(MaxCardsPerRow, 1);
  const int rows = std::max(MaxRows, 1);
  cSpacing = 0.05f * H;
  cWidth = (W - cSpacing * float(perRow + 1)) / float(perRow);
  cHeight = cWidth / cAspectRatio;
  if (H < cSpacing + (cSpacing + cHeight) * float(rows)) {
    cHeight = (H - cSpacing * float(rows + 1)) / float(rows);
    cWidth = cAspectRatio * cHeight;
  }
}

template <class T>
void CardZone<T>::UpdateNumRows(int count) {
  const int C = Count();
  const int half = MaxCardsPerRow / 2;
  if (C < count) {
    for (int n = C + 1; n <= count; ++n)
      if (numRows + 1 <= MaxRows && n > numRows * half) ++numRows;
  } else {
    for (int n = C - 1; n >= count; --n)
      if (numRows - 1 > 0 && n == (numRows - 1) * half) --numRows;
  }
}

template <class T>
void CardZone<T>::AdjustCardPositions() {
  const int R = numRows;
  if (R <= 0) return;
  std::vector<T*> cards = Live(Cards);
  const int N = int(cards.size());
  const float w = cWidth, h = cHeight, s = cSpacing;
  const int per = N / R;
  int extra = N % R;
  int index = 0;
  for (int r = 0; index < N; ++r) {
    int k = per;
    if (extra > 0) {
      ++k;
      --extra;
    }
    if (k <= 0) break;
    for (int c = 0; c < k && index < N; ++c, ++index) {
      T* card = cards[size_t(index)];
      eng::Transform& t = card->transform();
      const eng::Vec2 target{(w + s) * (float(c) - float(k - 1) * 0.5f),
                             -(h + s) * (float(r) - float(R - 1) * 0.5f)};
      t.SetParent(&transform(), true);
      t.SetLocalScale({1, 1, 1});
      eng::Vec3 ap = t.anchoredPosition3D();
      t.SetAnchoredPosition3D({ap.x, ap.y, -0.5f});

      card->layoutSequence.Kill();
      auto seq = eng::tween::NewSequence();
      seq.Insert(0, anim::AnchorPos(t, target, ADJUST_TWEEN_DURATION).SetEase(eng::tween::Ease::OutSine));
      seq.Insert(0, anim::SizeDelta(t, {cWidth, cHeight}, ADJUST_TWEEN_DURATION));
      eng::Ref<eng::Transform> tr(&t);
      seq.AppendCallback([tr] {
        if (eng::Transform* x = tr.get()) {
          eng::Vec3 p = x->anchoredPosition3D();
          x->SetAnchoredPosition3D({p.x, p.y, 0});
        }
      });
      seq.SetTarget(static_cast<const void*>(&t), t.weak_from_this());
      card->layoutSequence = seq;
    }
  }
}

template <class T>
void CardZone<T>::PrintCards() const {
  std::string line = "Cards: | ";
  for (T* c : Live(Cards)) line += c->ToString() + " | ";
  line += "\nSelected: | ";
  for (T* c : Live(Selected)) line += c->ToString() + " | ";
  eng::Log::Info(line);
}

}  // namespace ember

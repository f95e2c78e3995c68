#include "battle/cards/deck.h"

#include "battle/cards/number_card.h"
#include "core/art_paths.h"
#include "engine/app_context.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"

namespace ember {

namespace {
// The faces, loaded by the run's first deck, and the run's count of shuffles.
struct DeckShared {
  std::vector<eng::SpritePtr> cardFaces;
  bool facesLoaded = false;
  uint32_t shuffles = 0;
};
DeckShared& Shared() { return eng::AppContext::Current().Get<DeckShared>(); }
}  // namespace

const std::vector<eng::SpritePtr>& Deck::CardFaces() { return Shared().cardFaces; }
bool Deck::CardFacesLoaded() { return Shared().facesLoaded; }

void Deck::Awake() {
  auto& cardFaces = Shared().cardFaces;
  bool& facesLoaded = Shared().facesLoaded;
  if (!facesLoaded) {
    cardFaces = eng::Resources::Get().LoadAllSprites(art::kNumberCardSprites);
    // Nothing registered yet (a bare test scene): try again with the next deck.
    facesLoaded = !cardFaces.empty();
    if (facesLoaded && cardFaces.size() < 10)
      eng::Log::Warning("Deck: \"" + art::kNumberCardSprites + "\" holds " + std::to_string(cardFaces.size()) +
                        " faces; cards above that value show no face");
  }
  Shuffle();
}

void Deck::Shuffle() {
  if (!deck) {
    deck.emplace(kDeckSize);
    for (int i = 0; i < kDeckSize; ++i) (*deck)[size_t(i)] = (i % 10) + 1;
  }
  curTopCard = 0;
  // The clock, plus a count of shuffles: two shuffles within one millisecond
  // (a reshuffle, or two decks built together) must not deal alike.
  eng::Random::InitState(int(uint32_t(eng::SeededTicks()) ^ (++Shared().shuffles * 0x9E3779B9u)));
  std::vector<int>& d = *deck;
  const int n = int(d.size());
  for (int pass = 0; pass < SHUFFLE_COUNT; ++pass)
    for (int i = 0; i < n - 1; ++i) std::swap(d[size_t(i)], d[size_t(eng::Random::Range(i, n))]);
}

eng::GameObject* Deck::Draw() {
  if (!deck || curTopCard >= int(deck->size())) Shuffle();
  if (!deck || deck->empty()) {
    eng::Log::Error("Deck: no card values to draw from");
    return nullptr;
  }
  const eng::Template& tmpl = Card ? Card : NumberCardTemplate();
  eng::GameObject* go = eng::Engine::Get().Instantiate(tmpl, transform().position(), eng::Quat(), nullptr);
  if (!go) {
    eng::Log::Error("Deck: the card template built nothing");
    return nullptr;
  }
  const int value = (*deck)[size_t(curTopCard)];
  if (auto* card = go->GetComponent<NumberCard>()) {
    card->SetCardValue(value);
    // A scene without a back picture keeps the template's own.
    if (CardBack) {
      card->CardBack = CardBack;
      card->SpriteFlip(CardBack);
    }
    card->CardFace = (value >= 1 && size_t(value) <= CardFaces().size()) ? CardFaces()[size_t(value - 1)] : nullptr;
  } else {
    eng::Log::Error("Deck: the card template has no NumberCard");
  }
  ++curTopCard;
  return go;
}

}  // namespace ember

#pragma once
// The source of number cards: forty values (four of each of 1 to 10),
// shuffled, drawn one card object at a time and reshuffled when used up.
#include <optional>
#include <vector>

#include "battle/cards/card_template.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/resources.h"

namespace ember {

class Deck : public eng::Component {
 public:
  static constexpr int SHUFFLE_COUNT = 3;
  static constexpr int kDeckSize = 40;

  // The card object every draw copies; the built-in number card unless the
  // scene gives another.
  eng::Template Card = NumberCardTemplate();
  eng::SpritePtr CardBack;
  // Face pictures shared by every deck, loaded once per run from
  // "NumberCardSprites" by the first deck created: element i is the face of
  // value i + 1.
  static const std::vector<eng::SpritePtr>& CardFaces();
  static bool CardFacesLoaded();

  // Creation hook: loads the faces if needed, then Shuffle().
  void Awake() override;
  // Shuffles the values in their current order (creates the 1..10 x 4 array
  // first time). A derived deck builds its own order here.
  virtual void Shuffle();
  // A new card object at the deck's world position, face down, not yet in any
  // zone. Reshuffles first when the deck is used up. Null only when the card
  // template builds nothing.
  eng::GameObject* Draw();

  const std::optional<std::vector<int>>& Values() const { return deck; }
  int CurTopCard() const { return curTopCard; }

  std::string TypeName() const override { return "Deck"; }

 protected:
  std::optional<std::vector<int>> deck;
  int curTopCard = 0;
};

}  // namespace ember

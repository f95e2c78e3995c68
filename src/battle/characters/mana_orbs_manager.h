#pragma once
// Mana drawn as a row of orbs whose fill shows whether each is full; used in
// battle and on the map.
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace ember {

class ManaOrbsManager : public eng::Component {
 public:
  int MaxMana = 4;
  float CurrentMana = 4;
  // Orbs that fit the row; mana beyond them is shown as a number beside it,
  // so no saved maximum can make the row build without bound.
  int maxDrawnOrbs = 12;
  // One orb: a UI image (on the root or below it) whose fill is 1 full, 0 empty.
  eng::Template ManaOrbTemplate;

  // Builds the orbs once; a second call does nothing.
  void Initialize(int maxMana, float currentMana);
  // Fills or empties orbs, staggered when `showTween`, at once otherwise.
  void ChangeMana(int deltaMana, bool showTween);

  const std::vector<eng::Ref<eng::UIImage>>& Orbs() const { return manaOrbs; }
  // "+current/maximum" of the mana beyond the drawn orbs; empty when all fit.
  std::string RestText() const;

  std::string TypeName() const override { return "ManaOrbsManager"; }

 private:
  std::vector<eng::Ref<eng::UIImage>> manaOrbs;
  eng::tween::Sequence manaSequence;
  eng::Ref<eng::Text> restLabel_;
  bool initialized = false;
  void ShowRest();
};

}  // namespace ember

#pragma once
// The player's skills as a deck for one battle: the saved skill ids
// ("skillsSave") become private copies of their skill assets, shuffled; each
// draw deals the top one into the skill hand as a new skill card. A used
// skill goes to the discard, which is shuffled back when the deck runs out.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/characters/skill_hooks.h"
#include "core/save_slot.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/ui/ui.h"

namespace ember {

class Skill;
class SkillCardZone;

class SkillDeck : public eng::Component, public ISkillDeck {
 public:
  using IdGroups = std::vector<std::vector<std::string>>;
  // Skill ids granted together by victories ("Skills/" + id).
  static const IdGroups TutorialSkills;
  static const IdGroups UnlockableSkills;

  // ---- set by the scene
  // Starting skill ids, saved for a player who has none yet.
  std::vector<std::string> Skills;
  eng::Ref<eng::GameObject> SkillTextBox;
  eng::Ref<eng::Text> SkillText;
  eng::Ref<SkillCardZone> SkillZone;

  // The card template every draw copies: "SkillCard" from the packaged
  // resources, else the built-in skill card; loaded once per run.
  static const eng::Template& SkillCardPrefab();

  // Deck creation: reads (and for a new player fills) "skillsSave", loads a
  // copy of every saved skill, hides the text box and shuffles.
  void Awake() override;
  // The discard goes back under the deck, then the whole deck is mixed.
  virtual void Shuffle();
  // Deals the top skill into SkillZone as a new card; shuffles the discard
  // back first when the deck is empty; adds nothing when both are empty.
  void Draw() override;
  // Moves a used skill from the cards in play to the discard.
  void Discard(const std::shared_ptr<Skill>& skill);

  // Draw pile (top = back), skills whose cards are in the hand, used skills.
  const std::vector<std::shared_ptr<Skill>>& DeckSkills() const { return deck; }
  const std::vector<std::shared_ptr<Skill>>& InPlay() const { return inPlay; }
  const std::vector<std::shared_ptr<Skill>>& DiscardPile() const { return discard; }

  std::string TypeName() const override { return "SkillDeck"; }

 protected:
  std::optional<SaveDataGeneric<StringListPtr>> skillsSave;
  std::vector<std::shared_ptr<Skill>> deck;
  std::vector<std::shared_ptr<Skill>> inPlay;
  std::vector<std::shared_ptr<Skill>> discard;

 private:
  // The saved list, created or repaired as needed; never null.
  StringListPtr ReadSavedIds();
  StringListPtr savedIds_;
};

// The tutorial's deck: no mixing, so skills come off in the reverse order of
// the saved list (ids A, B, C deal C, B, A).
class TutorialSkillDeck : public SkillDeck {
 public:
  void Shuffle() override;
  std::string TypeName() const override { return "TutorialSkillDeck"; }
};

}  // namespace ember

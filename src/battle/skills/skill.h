#pragma once
// A skill: the shared data of one skill card (name, description, mana cost,
// artwork) and, through its class, what it does to the cards.
//
// Every skill reads the player's current selection of number cards, judges
// it and builds the effect. TryActivate is polled every frame while the skill
// card is selected and ends in one of three ways:
//  - incomplete: no effect yet, nothing changes;
//  - refused: the refusal animation plays on the skill card and the offending
//    selection is cleared, so the refusal shows once;
//  - complete: the effect sequence is returned, not yet played.
// The judging is a pure function of a BattleView (Judge), shared with bots.
//
// Assets are registered under "Skills/" + id and never used directly in
// battle: the skill deck makes a private copy (Clone) per card.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/skills/skill_targets.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"

namespace eng {
class Resources;
}

namespace ember {

class SkillCard;
class NumberCard;
class NumberCardZone;
class PlayerZone;
class TableZone;
class EnemyZone;

class Skill {
 public:
  // 0.4 s of glow in, the change, 0.4 s of glow out.
  static constexpr float EFFECT_DURATION = 0.8f;
  static constexpr float kHalfEffect = EFFECT_DURATION / 2;

  virtual ~Skill() = default;

  // "Modifiers/Plus1_Modifier": the path below "Skills/".
  std::string id;
  std::string Name;
  std::string Description;
  int ManaCost = 0;
  eng::SpritePtr Artwork;

  // The class, for logs and tools: "ModifierSkill", "Shield", ...
  virtual std::string ClassName() const = 0;
  // A private copy for one card: the asset's data, no card, no zones.
  virtual std::shared_ptr<Skill> Clone() const = 0;

  // Stores the card and looks up the scene's zones the skill works on.
  virtual void Initialize(SkillCard& card);
  // Polled while the card is selected; an empty handle when nothing happens.
  virtual eng::tween::Sequence TryActivate();
  // The refusal: the skill card flashes red and swings, 0.3 s.
  void ShowInvalid();
  // Refusals shown since the copy was made (the developer console and tests).
  int RefusalsShown() const { return refusalsShown_; }

  // ---- pure rules, shared with bots
  // What TryActivate does with this selection on this table.
  virtual SkillJudgement Judge(const BattleView& view, const SkillTargets& selection) const = 0;
  // Every smallest selection the skill accepts without a refusal, in table
  // order then hand order.
  virtual std::vector<SkillTargets> Candidates(const BattleView& view) const;
  // The accepted selection most likely to help the player now, or nothing
  // when no accepted selection helps (see each class for what "helps" means).
  virtual std::optional<SkillTargets> SuggestTargets(const BattleView& view) const;

  SkillCard* Card() const;
  TableZone* Table() const;
  PlayerZone* Hand() const;

 protected:
  // Builds the effect for a judged, complete selection (targets may be null
  // where the skill has none in that zone).
  virtual eng::tween::Sequence BuildEffect(NumberCard* tableTarget, NumberCard* handTarget) = 0;
  // The player's score after the effect, averaged over random outcomes;
  // nothing when it cannot be foreseen. SuggestTargets picks the candidate
  // that raises it most.
  virtual std::optional<double> ExpectedScore(const BattleView& view, const SkillTargets& selection) const;
  // Accepted selections worth suggesting when no score can be foreseen.
  virtual std::optional<SkillTargets> FallbackSuggestion(const BattleView& view,
                                                         const std::vector<SkillTargets>& accepted) const;

  // Finds the zones again if the scene had none at Initialize.
  virtual void LookUpZones();
  // The table and hand as the skill judges them.
  virtual BattleView CurrentView() const;
  // Whether the scene has what the effect needs; a complete selection is
  // refused while it has not, so no mana is spent on nothing.
  virtual bool Ready() const { return true; }

  // The glow-in, change at 0.4 s, glow-out form of most effects; afterwards
  // every table and hand card is deselected.
  eng::tween::Sequence UsualForm(const std::vector<NumberCard*>& targets, std::function<void()> change);
  // Glow of `card` to `alpha` over `duration` (a null tween when it has none).
  static eng::tween::Tween Glow(NumberCard& card, float alpha, float duration);
  // The glow of `card` to `alpha` over kHalfEffect, from `time` of `seq`.
  static void InsertGlow(eng::tween::Sequence& seq, float time, NumberCard& card, float alpha);
  // Sets the value and shows the face for it at once; empties the capture cache.
  static void SetValueAndFace(NumberCard& card, int value);
  // The number face of `value` (null outside 1..10 or before faces exist).
  static eng::SpritePtr FaceFor(int value);

  eng::Ref<SkillCard> skillCard;
  eng::Ref<TableZone> tableZone;
  eng::Ref<PlayerZone> playerZone;

 private:
  // The current selection, leaving out cards this skill has just refused
  // whose deselection has not landed yet.
  std::vector<NumberCard*> Live(NumberCardZone* zone);
  void Refuse(NumberCardZone& zone, NumberCard* card);
  struct Refused {
    eng::Ref<NumberCard> card;
    int frame = 0;
  };
  std::vector<Refused> refused_;
  int lastInvalidFrame_ = -1;
  int refusalsShown_ = 0;
};

// Clone for a concrete skill class.
template <class Derived>
class SkillOf : public Skill {
 public:
  std::shared_ptr<Skill> Clone() const override {
    auto copy = std::make_shared<Derived>(static_cast<const Derived&>(*this));
    copy->ResetForCopy();
    return copy;
  }

 protected:
  void ResetForCopy() {
    skillCard.reset();
    tableZone.reset();
    playerZone.reset();
  }
};

// The packaged skill assets. Registering stores the skill under "Skills/" + id.
void RegisterSkillAsset(eng::Resources& res, const std::string& id, std::shared_ptr<Skill> skill);
// The shared asset at "Skills/" + id, or null.
std::shared_ptr<Skill> FindSkillAsset(const std::string& id);
// A private copy of the asset at "Skills/" + id; null with `error` set when
// there is none.
std::shared_ptr<Skill> LoadSkill(const std::string& id, std::string* error = nullptr);

}  // namespace ember

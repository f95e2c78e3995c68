#pragma once
// The button that slides the player's number hand out to the left and the
// skill hand in, or back, turning over to show which hand the next press
// brings. Both hands share one place at the bottom of the screen: each is
// anchored so that (0, 0) is its shown position.
#include <string>

#include "engine/image.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace ember {

class PlayerZone;
class TableZone;
class SkillCardZone;

class SkillSwitchButton : public eng::Component {
 public:
  static constexpr float SWITCH_DURATION = 0.4f;

  // ---- set by the scene
  eng::SpritePtr ToSkills;  // shown while the number hand is shown
  eng::SpritePtr ToCards;   // shown while the skill hand is shown
  eng::Ref<PlayerZone> PlayerCardZone;
  eng::Ref<ember::SkillCardZone> SkillCardZone;
  eng::Ref<TableZone> TableCardZone;

  // Takes its image and button and the hands' rectangles; binds OnClick.
  void Awake() override;
  // Number hand shown, skill hand hidden.
  void Start() override;

  // The press: the other hand comes in; every selection is cleared. The
  // button is disabled until the switch ends.
  void OnClick();
  // A skill card was selected (number hand comes in to pick targets) or
  // deselected (skill hand comes back).
  void SwapForSelectingSkill();
  // Held locked by the skill hand while one of its cards is selected.
  void SetLockedBySkill(bool locked);

  void CalculateScreenPositions();
  eng::tween::Sequence ButtonFlipSequence();
  eng::tween::Sequence ZoneSwapSequence();

  bool ShowingSkills() const { return showingSkills; }
  bool Switching() const { return switching_; }

  std::string TypeName() const override { return "SkillSwitchButton"; }

 private:
  void RefreshButton();
  void DeselectEverything(bool skillCardsToo);

  eng::Ref<eng::UIImage> image;
  eng::Ref<eng::Transform> numberRect;
  eng::Ref<eng::Transform> skillRect;
  eng::Vec2 offscreenPos;
  eng::Vec2 onscreenPos;
  eng::Ref<eng::Button> button;
  bool showingSkills = false;
  bool switching_ = false;
  bool lockedBySkill_ = false;
  eng::tween::Sequence switchSequence_;
};

}  // namespace ember

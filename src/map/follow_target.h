#pragma once
// A UI rectangle that keeps itself on the screen position of a target
// transform, optionally pushed back inside the screen's edges. The map's
// player icon and stat box use it; the hint label derives from it.
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace ember {

class FollowTarget : public eng::Component {
 public:
  eng::Ref<eng::Transform> Target;
  bool ConfineToScreen = false;
  // Placed where SetTarget finds the target, then left there while the
  // target moves on: a box the player is about to tap holds still.
  bool HoldStill = false;
  // With ConfineToScreen: the gaps kept to the screen's edges, in layout units.
  struct Margins {
    float left = 0, right = 0, bottom = 0, top = 0;
  } ScreenMargins;

  // Stores the target, moves at once and shows the group.
  void SetTarget(eng::Transform* target);
  // Nothing without a live target; else the target's position, or with
  // ConfineToScreen the on-screen position.
  void UpdatePosition();
  void ToggleGroupVisibility(bool on);
  // Where the rectangle goes for a target at world position `p`: p's screen
  // point shifted back by whatever of the rectangle would leave the screen.
  eng::Vec3 OnScreenPosition(eng::Vec3 p) const;

  // Creation: takes the canvas, the nearest group and the rectangle.
  void Awake() override;
  // Follows at every physics step: moves (unless held still), then shows the
  // group only while the target lives.
  void FixedUpdate() override;
  std::string TypeName() const override { return "FollowTarget"; }

 protected:
  // Moves and shows or hides by the target's life; what each step runs.
  void Follow();
  eng::Canvas* canvas = nullptr;
  eng::UIGroup* canvasGroup = nullptr;
  eng::Transform* rectTransform = nullptr;
};

}  // namespace ember

#pragma once
// A nebula that now and then drifts across the screen at a random height and
// size: every 14 seconds a pass has seven chances in ten.
#include <string>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"

namespace ember {

class ScrollingNebula : public eng::Component {
 public:
  static constexpr float kPassTime = 14.0f;
  eng::Vec3 startingPosition;
  eng::Vec3 endingPosition;

  void Start() override;
  // New size, start and end; the nebula waits at the start.
  void PreparePass();
  // One chance of a pass; `roll` is the draw from 1 to 10 (a pass needs 4 or more).
  void ScrollNebula();
  void ScrollNebula(int roll);

  std::string TypeName() const override { return "ScrollingNebula"; }

 private:
  eng::Routine Repeat();
  eng::tween::Tween pass_;
};

}  // namespace ember

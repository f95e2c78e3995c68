#pragma once
// The part of a map node that takes taps. The nodes orbit, so a finger aimed
// at where a node was drawn a moment ago must still find it: the area keeps
// where it was drawn over the last `lateTap` seconds and takes a tap near any
// of those places. Of two open nodes whose areas meet, the nearer one takes
// the tap. It draws nothing; its rectangle is the area around the node.
#include <deque>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace eng {
class Button;
}

namespace ember {

class NodeTouchArea : public eng::Graphic {
 public:
  static constexpr float kLateTap = 0.3f;
  // How long a drawn place counts, in seconds of unscaled time.
  float lateTap = kLateTap;
  // Takes taps only while this button does (a node out of reach lets them
  // through to what lies around it).
  eng::Ref<eng::Button> button;

  // Distance in screen pixels from `p` to the nearest place the area was
  // drawn within `lateTap`, or a negative number when `p` is outside the
  // area at all of them.
  float Reach(eng::Vec2 p) const;
  // Inside, and no other open area is nearer.
  bool Raycast(eng::Vec2 screenPoint) const override;
  // The places kept, oldest first (for tests and the layout check).
  size_t Samples() const { return drawn_.size(); }

  void OnEnable() override;
  void OnDisable() override;
  // After the layout has moved the node for this frame: where it is drawn.
  void LateUpdate() override;
  std::string TypeName() const override { return "NodeTouchArea"; }

 private:
  struct Drawn {
    float time;
    eng::Vec2 centre;
    float radius;
  };
  bool Open() const;
  Drawn Now() const;
  std::deque<Drawn> drawn_;
};

}  // namespace ember

#pragma once
// The label that carries a hint's text: it sits on one side of the highlight
// (an anchor point per side) and keeps following it every frame, so it stays
// in place while a hint has stopped game time.
#include <map>

#include "map/follow_target.h"

namespace ember {

class HintLabel : public FollowTarget {
 public:
  enum class TextOrientation : int32_t { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3, CENTER = 4 };

  eng::Ref<eng::Transform> UpTarget, RightTarget, DownTarget, LeftTarget, CenterTarget;

  TextOrientation Orientation() const { return orientation; }
  void SetOrientation(TextOrientation o);
  // The pivot on the side facing the anchor, so the label grows away from it;
  // then follows that side's anchor.
  void AdjustOrientation();

  void Awake() override;
  // Physics steps stop while a hint shows; the label follows every frame instead.
  void FixedUpdate() override {}
  void Update() override { Follow(); }
  std::string TypeName() const override { return "HintLabel"; }

 private:
  TextOrientation orientation = TextOrientation::UP;
  std::map<TextOrientation, eng::Ref<eng::Transform>> targetDict;
};

// "UP", "RIGHT", ... and back; false for an unknown name.
const char* TextOrientationName(HintLabel::TextOrientation o);
bool ParseTextOrientation(const std::string& name, HintLabel::TextOrientation& out);

}  // namespace ember

#pragma once
// The label that carries a hint's text: it sits on one side of the highlight
// and keeps following it every frame, so it stays in place while a hint has
// stopped game time. Placed by room (PlaceBeside), it takes the side with
// space, away from what the player must see or tap; else it follows the
// anchor point of its orientation.
#include <map>
#include <vector>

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

  // Beside `subject` on the side with room (`preferred` when it has it),
  // covering neither it nor `keepClear`, inside the screen; followed every
  // frame until SetOrientation or another PlaceBeside.
  void PlaceBeside(eng::Transform* subject, std::vector<eng::Ref<eng::Transform>> keepClear, TextOrientation preferred);
  // Layout units between the subject's rim (and the screen's edge) and the label.
  float gap = 0;

  void Awake() override;
  // Physics steps stop while a hint shows; the label follows every frame instead.
  void FixedUpdate() override {}
  void Update() override;
  std::string TypeName() const override { return "HintLabel"; }

 private:
  void Place();

  TextOrientation orientation = TextOrientation::UP;
  TextOrientation preferred_ = TextOrientation::UP;
  std::map<TextOrientation, eng::Ref<eng::Transform>> targetDict;
  eng::Ref<eng::Transform> subject_;
  std::vector<eng::Ref<eng::Transform>> keepClear_;
};

// "UP", "RIGHT", ... and back; false for an unknown name.
const char* TextOrientationName(HintLabel::TextOrientation o);
bool ParseTextOrientation(const std::string& name, HintLabel::TextOrientation& out);

}  // namespace ember

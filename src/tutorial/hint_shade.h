#pragma once
// Dims the screen around a hint's highlight and rims it, leaving a hole over
// the target: the thing to tap stays bright and reachable, and while shown
// the dimmed parts keep taps off everything else.
#include <array>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace ember {

class HintShade : public eng::Component {
 public:
  static constexpr float kMargin = 10;  // screen pixels between the target and the rim
  static constexpr float kRim = 8;

  eng::Ref<eng::Transform> Highlight;
  eng::Color shadeColor = eng::Color(0.02f, 0.03f, 0.08f, 0.62f);
  eng::Color rimColor = eng::Color::Bytes(255, 214, 110, 255);

  void Awake() override;
  void LateUpdate() override { Layout(); }
  void Layout();
  std::string TypeName() const override { return "HintShade"; }

 private:
  void Place(eng::UIImage* piece, float x0, float y0, float x1, float y1) const;
  std::array<eng::UIImage*, 4> shade_{};
  std::array<eng::UIImage*, 4> rim_{};
  eng::Rect hole_;
};

}  // namespace ember

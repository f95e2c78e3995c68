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
  // Screen pixels between the target and the rim, and the rim's width: close
  // and thin, so that the rim stays off the labels beside the target.
  static constexpr float kMargin = 4;
  static constexpr float kRim = 6;

  eng::Ref<eng::Transform> Highlight;
  // Dim enough to lead the eye to the hole, light enough to read what the hint speaks of.
  eng::Color shadeColor = eng::Color(0.02f, 0.03f, 0.08f, 0.5f);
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

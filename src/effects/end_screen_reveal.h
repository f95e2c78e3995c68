#pragma once
// An end screen that lets the fall be seen: when its overlay is shown, the
// dark cover fades in and the panel pops up only after `delay`, so the
// death effect on the portrait plays in full view first.
#include <string>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace ember {

class EndScreenReveal : public eng::Component {
 public:
  float delay = 1.2f;
  eng::Ref<eng::UIGroup> group;  // the overlay's; shown means revealed
  eng::Ref<eng::UIImage> cover;  // the overlay's dark background
  eng::Ref<eng::Transform> panel;

  void Awake() override;
  void LateUpdate() override;
  std::string TypeName() const override { return "EndScreenReveal"; }

 private:
  void Reveal();
  bool wasShown_ = false;
  float coverAlpha_ = 0.7f;
  eng::tween::Sequence reveal_;
};

}  // namespace ember

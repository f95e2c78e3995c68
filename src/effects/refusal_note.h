#pragma once
// The line that says why a tap was refused ("Your 7 can capture: ..."), on a
// dark band across the table's lower edge, close to the hand. One note at a
// time: a new one replaces the last. It shows for kShown seconds, then fades.
#include <string>

#include "battle/cards/refusal.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace ember {

class RefusalNote : public eng::Component, public IRefusalNote {
 public:
  static constexpr float kShown = 1.8f;
  static constexpr float kFade = 0.4f;
  eng::Ref<eng::Text> text;
  eng::Ref<eng::UIImage> band;
  float bandAlpha = 0.92f;

  void Awake() override;
  void Show(const std::string& note) override;
  const std::string& Shown() const { return shown_; }
  // Seen now: on the screen and not yet faded out.
  bool Showing() const;
  std::string TypeName() const override { return "RefusalNote"; }

 private:
  void SetAlpha(float a);
  std::string shown_;
  eng::tween::Sequence fade_;
};

}  // namespace ember

#pragma once
// The hint overlay: a highlight that copies the look and screen placement of
// the thing a hint points at, the hint's text in a label beside it, and the
// game paused (time scale 0) while the hint is visible.
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/ui.h"
#include "tutorial/hint_label.h"

namespace ember {

using HintCallBack = std::function<void()>;

class HintDisplay : public eng::Component {
 public:
  // ---- set by the scene
  eng::Ref<eng::UIImage> CardHighlight;
  eng::Ref<eng::Text> HintText;
  eng::Ref<HintLabel> Label;

  // Points the highlight at `target` and writes `text` beside it ("\n" as two
  // characters is a line break). A hidden display shows itself and pauses the
  // game at the end of this frame; a visible one only changes its content.
  // `callback` (may be empty) replaces the earlier one. The label goes on the
  // side of the highlight with room (`orientation` when it has it), covering
  // neither the highlight nor `keepClear` (what the player taps next).
  void ShowHint(eng::UIImage* target, const std::string& text, HintLabel::TextOrientation orientation,
                bool blockRaycasts, HintCallBack callback, std::vector<eng::Transform*> keepClear = {});
  // Hidden, untouchable, time scale 1, then the callback, once: it belongs to
  // the hint it came with, so a later Hide() (the next list's first) does
  // not end that hint's section again.
  void Hide();

  // ---- set by the scene
  // Above 0: the label's height follows its text at this font size (layout
  // units), its width stays; the padding is what the text leaves free.
  float fitLabelFontSize = 0;
  eng::Vec2 labelPadding{0, 0};
  bool Visible() const { return canvasGroup && canvasGroup->alpha != 0; }
  // What the highlight copies; empty when hidden or the target is gone.
  eng::UIImage* Target() const { return target.get(); }

  void Awake() override;
  std::string TypeName() const override { return "HintDisplay"; }

 private:
  eng::Routine ShowAtEndOfFrame();
  // Screen pixels per layout unit of the canvas above `go` (1 without one).
  static float ScaleOf(const eng::GameObject& go);

  eng::Transform* highlightRect = nullptr;
  eng::Canvas* canvas = nullptr;
  eng::UIGroup* canvasGroup = nullptr;
  HintCallBack callback;
  eng::Ref<eng::UIImage> target;
};

}  // namespace ember

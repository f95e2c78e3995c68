/*
 * Shows a tutorial hint by laying a copy of the target's image over it, filling the label and
 * stopping game time. ShowHint changes the content at once, but leaves the showing and the pause
 * to ShowAtEndOfFrame when the display is hidden. Hide reverses both and then runs the stored
 * callback, which may call ShowHint again. Awake has to come first, since it finds the canvas, the
 * group and the highlight's transform that the others use.
 */
#include "tutorial/hint_display.h"

#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "tutorial/hint_placement.h"

namespace ember {

void HintDisplay::Awake() {
  if (eng::UIImage* h = CardHighlight.get()) highlightRect = &h->transform();
  canvas = GetComponentInParent<eng::Canvas>();
  canvasGroup = GetComponent<eng::UIGroup>();
  if (!canvasGroup) canvasGroup = gameObject().AddComponent<eng::UIGroup>();
  Hide();
}

float HintDisplay::ScaleOf(const eng::GameObject& go) {
  const eng::Canvas* c = go.GetComponentInParent<eng::Canvas>();
  return c && c->scaleFactor() > 0 ? c->scaleFactor() : 1.f;
}

void HintDisplay::ShowHint(eng::UIImage* hintTarget, const std::string& text, HintLabel::TextOrientation orientation,
                           bool blockRaycasts, HintCallBack newCallback, std::vector<eng::Transform*> keepClear) {
  target = eng::Ref<eng::UIImage>(hintTarget);
  eng::UIImage* highlight = CardHighlight.get();
  if (highlight && highlightRect) {
    highlight->raycastTarget = blockRaycasts;
    if (hintTarget) {
      const eng::Transform& t = hintTarget->transform();
      highlight->sprite = hintTarget->sprite;
      highlight->type = hintTarget->type;
      highlight->preserveAspect = hintTarget->preserveAspect;
      highlightRect->SetPivot(t.pivot());
      // Overlay canvases: the target's screen point is its world position.
      highlightRect->SetPosition(eng::rect_util::ScreenToWorld(eng::rect_util::WorldToScreen(t.position())));
      highlightRect->SetLocalScale(t.GlobalScale());
      highlightRect->SetRotation(t.rotation());
      // The same size on screen as the target, whichever canvas each sits on.
      const float ratio = ScaleOf(hintTarget->gameObject()) / (canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.f);
      highlightRect->SetSizeDelta(t.size() * ratio);
    }
  }
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The pair becomes one line break, and the extra ++i skips its "n". Other backslashes are
    // kept, including one at the very end.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      shown += '\n';
      ++i;
    } else {
      shown += text[i];
    }
  }
  if (eng::Text* hintText = HintText.get()) hintText->text = shown;
  if (HintLabel* label = Label.get()) {
    // The order matters: SetOrientation clears the label's subject, so it must not follow
    // PlaceBeside, and the height must be set before PlaceBeside reads the label's size.
    label->SetOrientation(orientation);
    if (fitLabelFontSize > 0) {
      eng::Transform& lt = label->transform();
      lt.SetSizeDelta({lt.size().x, HintLabelHeight(shown, fitLabelFontSize, lt.size().x, labelPadding)});
    }
    if (hintTarget && highlightRect) {
      std::vector<eng::Ref<eng::Transform>> clear;
      for (eng::Transform* t : keepClear)
        if (t) clear.emplace_back(t);
      label->PlaceBeside(highlightRect, std::move(clear), orientation);
    }
  }
  if (canvas) canvas->Refresh();
  // Alpha 0 means hidden. While a hint is already visible, no further routine is started.
  if (canvasGroup && canvasGroup->alpha == 0) StartRoutine(ShowAtEndOfFrame());
  callback = std::move(newCallback);
}

eng::Routine HintDisplay::ShowAtEndOfFrame() {
  co_await eng::EndOfFrame{};
  if (canvasGroup) canvasGroup->Show(true);
  eng::Log::Info("[HintDisplay] Pausing game");
  eng::Time::SetTimeScale(0);
}

void HintDisplay::Hide() {
  // The group is hidden before the callback runs, because a ShowHint called from there tests its
  // alpha to decide whether to start the routine.
  if (canvasGroup) canvasGroup->Show(false);
  eng::Log::Info("[HintDisplay] Unpausing game");
  eng::Time::SetTimeScale(1);
  // The callback may show the next hint, which sets its own: take it first.
  if (HintCallBack call = std::exchange(callback, nullptr)) call();
}

}  // namespace ember

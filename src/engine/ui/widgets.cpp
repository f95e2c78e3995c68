// Buttons, press handlers, aspect keepers and sliders.
#include <algorithm>
#include <cmath>

#include "engine/ui/ui.h"

namespace eng {

// ---- Button ---------------------------------------------------------------------

int Button::AddListener(std::function<void()> fn) {
  // Ids only count up, so an id kept after its listener was removed cannot hit a newer one.
  int id = nextId_++;
  listeners_.emplace_back(id, std::move(fn));
  return id;
}

void Button::RemoveListener(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](auto& p) { return p.first == id; }),
                   listeners_.end());
}


void Button::Click() {
  // A listener may add or remove listeners, or destroy this button: run the
  // list as it stood when the click happened, and touch no member afterwards.
  auto calls = listeners_;
  for (auto& [id, fn] : calls)
    if (fn) fn();
}

bool Button::IsInteractable() const { return interactable && GroupsInteractable(gameObject()); }

// Tries the assigned target, then the remembered one, then searches. A search that finds nothing
// stores null, so the next call searches again.
Graphic* Button::Target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  // Every frame tints the target: find it once, and again only once it is gone.
  if (Graphic* g = ownImage_.get()) return g;
  Graphic* found = GetComponent<UIImage>();
  // An invisible hit area (a whole-screen control, a node on a bare root)
  // shows its press on the first picture or text that a player sees in it.
  if (!found || found->color.a <= 0) {
    Graphic* seen = nullptr;
    detail::VisitTree<Graphic>(transform(), false, [&](Graphic* g) {
      // Returning true moves on to the next graphic. The button's own object is passed over, since
      // its picture was judged above.
      if (&g->gameObject() == &gameObject() || g->color.a <= 0) return true;
      seen = g;
      return false;
    });
    // With nothing visible below, a see-through picture of its own remains the target.
    if (seen) found = seen;
  }
  ownImage_ = found;
  return found;
}

void Button::ApplyTint() {
  Graphic* g = Target();
  if (!g) return;
  if (!IsInteractable())
    g->tintColor = disabledColor;
  else
    g->tintColor = pressed_ ? pressedColor : normalColor;
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  // A second press while held must not save the shrunken scale: with a pressed scale of 0.9 it
  // would go from 1 to 0.9 to 0.81, and release would stop at 0.9.
  if (!pressed_ && pressedScale != 1) {
    releasedScale_ = transform().localScale();
    transform().SetLocalScale(releasedScale_ * pressedScale);
  }
  pressed_ = true;
  ApplyTint();
}

void Button::Unpress() {
  // A scale that something else has changed since the press is left to it.
  if (pressed_ && pressedScale != 1) {
    // Compares the current scale with the one the press set, allowing for float error. Held at
    // 0.9, it goes back to 1; if an animation has moved it to 1.2, it stays there.
    const Vec3 now = transform().localScale(), held = releasedScale_ * pressedScale;
    if (std::fabs(now.x - held.x) < 1e-4f && std::fabs(now.y - held.y) < 1e-4f) transform().SetLocalScale(releasedScale_);
  }
  pressed_ = false;
}

void Button::OnPointerUp(const PointerEventData&) {
  Unpress();
  ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
  // Asked again here because the button may have been switched off between press and click.
  if (isActiveAndEnabled() && IsInteractable()) Click();
}

// Ends a press still held, so that the button does not come back shrunken or tinted.
void Button::OnDisable() {
  Unpress();
  if (Graphic* g = Target()) g->tintColor = normalColor;
}

// ---- PressHandler ---------------------------------------------------------------

void PressHandler::OnPointerDown(const PointerEventData&) {
  // Runs a copy, so a handler may change the list while it is being walked.
  auto calls = onPress;
  for (auto& fn : calls)
    if (fn) fn();
}

void PressHandler::OnPointerUp(const PointerEventData&) {
  auto calls = onRelease;
  for (auto& fn : calls)
    if (fn) fn();
}

// ---- AspectRatioKeeper ----------------------------------------------------------

void AspectRatioKeeper::Apply() {
  // Written as a negated comparison so that NaN is refused along with zero and negatives, before
  // anything divides by the ratio.
  if (!enabled() || mode == Mode::None || !(aspectRatio > 0)) return;
  Transform& t = transform();
  switch (mode) {
    case Mode::None:
      return;
    case Mode::WidthControlsHeight:
      // Axis 1 is the height: a width of 200 at ratio 2 gives 100.
      t.SetSizeWithCurrentAnchors(1, t.rect().width / aspectRatio);
      return;
    case Mode::HeightControlsWidth:
      t.SetSizeWithCurrentAnchors(0, t.rect().height * aspectRatio);
      return;
    case Mode::FitInParent:
    case Mode::EnvelopeParent: {
      Transform* p = t.parent();
      if (!p || !p->isRect()) return;
      Vec2 ps = p->rect().size();
      // A parent with no size yet has no usable ratio, so the rectangle is left as it is.
      if (ps.x <= 0 || ps.y <= 0) return;
      // Fit keeps the whole rectangle inside the parent; envelope covers it.
      bool parentWider = ps.x / ps.y > aspectRatio;
      // For a 200 x 100 parent and ratio 1 the parent is wider. Fit then takes the height and
      // gives 100 x 100; envelope takes the width and gives 200 x 200.
      bool heightLimits = mode == Mode::FitInParent ? parentWider : !parentWider;
      Vec2 size = heightLimits ? Vec2{ps.y * aspectRatio, ps.y} : Vec2{ps.x, ps.x / aspectRatio};
      // With both anchors on one point, the size delta set below is the full size and not an
      // addition to the parent's.
      t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      t.SetAnchoredPosition({0, 0});
      t.SetSizeDelta(size);
      return;
    }
  }
}

// ---- Slider ---------------------------------------------------------------------

namespace {
float Quantise(float v, float lo, float hi, bool whole) {
  // std::clamp needs its bounds in order, and a slider may run from high to low.
  if (lo > hi) std::swap(lo, hi);
  v = std::clamp(v, lo, hi);
  if (whole) {
    // Takes the whole numbers inside the range: for 0.5 to 3.7 they are 1 to 3, so 3.7 rounds to 4
    // and is brought back to 3. A range that holds none falls back to plain rounding.
    float wlo = std::ceil(lo), whi = std::floor(hi);
    v = wlo <= whi ? std::clamp(std::round(v), wlo, whi) : std::round(v);
  }
  return v;
}
}  // namespace

void Slider::SetValue(float v) {
  float nv = Quantise(v, minValue, maxValue, wholeNumbers);
  bool changed = nv != value_;
  value_ = nv;
  // Redrawn even when the value is the same, since the limits may have changed. Listeners run only
  // on a real change, after the new value is stored.
  UpdateVisuals();
  if (!changed) return;
  auto calls = onValueChanged;
  for (auto& fn : calls)
    if (fn) fn(nv);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Quantise(v, minValue, maxValue, wholeNumbers);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero. A reversed range works: 7.5 between 10 and 0 gives -2.5 /
  // -10 = 0.25.
  if (maxValue == minValue) return 0;
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }

bool Slider::IsInteractable() const { return interactable && GroupsInteractable(gameObject()); }

void Slider::SetFromScreen(Vec2 p) {
  if (!IsInteractable()) return;
  Vec2 local = rect_util::ScreenToLocal(transform(), p);
  Rect r = transform().rect();
  if (!(r.width > 0) || std::isnan(local.x)) return;
  // The rectangle's x is its left edge relative to the pivot: with x -100 and width 200, a local
  // 50 gives 0.75.
  SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& d) { SetFromScreen(d.position); }
void Slider::OnPointerUp(const PointerEventData&) {
  auto calls = onRelease;
  for (auto& fn : calls)
    if (fn) fn(value_);
}
void Slider::OnDrag(const PointerEventData& d) { SetFromScreen(d.position); }

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  // Moves only the right anchor, so the fill grows from its left one; the vertical anchors are
  // kept.
  if (Transform* f = fillRect.get()) f->SetAnchorMax({t, f->anchorMax().y});
  if (Transform* h = handleRect.get()) {
    // Both horizontal anchors meet at the value, so the handle travels without stretching.
    h->SetAnchorMin({t, h->anchorMin().y});
    h->SetAnchorMax({t, h->anchorMax().y});
  }
}

}  // namespace eng

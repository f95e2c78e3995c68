/*
 * Builds four dimming strips and four rim bars as child images, then lays them out again in every
 * LateUpdate, so they follow a target that moves. Only the strips take taps, which leaves the hole
 * between them open to touch.
 */
#include "tutorial/hint_shade.h"

#include <algorithm>

#include "engine/engine.h"

namespace ember {

void HintShade::Awake() {
  auto make = [this](const std::string& name, eng::Color c, bool touchable) {
    auto* go = eng::GameObject::CreateUI(name, &transform());
    eng::Transform& t = go->transform();
    // With anchors and pivot at the lower left, Place can set a piece by its corner and its size
    // alone.
    t.SetAnchors({0, 0}, {0, 0});
    t.SetPivot({0, 0});
    auto* img = go->AddComponent<eng::UIImage>();
    img->color = c;
    img->raycastTarget = touchable;
    return img;
  };
  for (size_t i = 0; i < shade_.size(); ++i) shade_[i] = make("Shade" + std::to_string(i), shadeColor, true);
  for (size_t i = 0; i < rim_.size(); ++i) rim_[i] = make("Rim" + std::to_string(i), rimColor, false);
  Layout();
}

void HintShade::Place(eng::UIImage* piece, float x0, float y0, float x1, float y1) const {
  if (!piece) return;
  const eng::Canvas* canvas = GetComponentInParent<eng::Canvas>();
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.f;
  eng::Transform& t = piece->transform();
  t.SetPosition(eng::rect_util::ScreenToWorld({x0, y0}));
  // Screen pixels become layout units here: 300 pixels at a canvas scale of 1.5 are 200 units.
  t.SetSizeDelta({std::max(0.f, x1 - x0) / scale, std::max(0.f, y1 - y0) / scale});
}

void HintShade::Layout() {
  const float w = eng::Screen::width(), h = eng::Screen::height();
  eng::Transform* target = Highlight.get();
  if (!target) {
    // Nothing to point at: the whole screen is dimmed.
    hole_ = eng::Rect(w / 2, h / 2, 0, 0);
  } else {
    eng::Rect r = eng::rect_util::ScreenRect(*target);
    // A target edge at x = 3 puts the hole's edge at -1; the clamp below raises x0 to 6, so the
    // left rim bar spans 0 to 6.
    hole_ = eng::Rect(r.x - kMargin, r.y - kMargin, r.width + 2 * kMargin, r.height + 2 * kMargin);
  }
  // A target at the screen's edge keeps its whole rim on the screen.
  const float x0 = std::clamp(hole_.x, kRim, w), x1 = std::clamp(hole_.xMax(), 0.f, w - kRim);
  const float y0 = std::clamp(hole_.y, kRim, h), y1 = std::clamp(hole_.yMax(), 0.f, h - kRim);
  Place(shade_[0], 0, 0, w, y0);    // below
  Place(shade_[1], 0, y1, w, h);    // above
  Place(shade_[2], 0, y0, x0, y1);  // left
  Place(shade_[3], x1, y0, w, y1);  // right
  // A target of no width makes a hole of exactly two margins and gets no rim.
  const bool rimmed = target && hole_.width > 2 * kMargin;
  for (eng::UIImage* piece : rim_)
    if (piece) piece->gameObject().SetActive(rimmed);
  if (!rimmed) return;
  Place(rim_[0], x0 - kRim, y0 - kRim, x1 + kRim, y0);
  Place(rim_[1], x0 - kRim, y1, x1 + kRim, y1 + kRim);
  Place(rim_[2], x0 - kRim, y0, x0, y1);
  Place(rim_[3], x1, y0, x1 + kRim, y1);
}

}  // namespace ember

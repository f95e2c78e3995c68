/*
 * Keeps a hint's label either at one of five fixed anchors or beside a given subject.
 * SetOrientation selects an anchor, which Follow() then tracks; PlaceBeside sets a subject
 * instead, and Place works out the spot again on each Update. subject_ decides between the two,
 * and SetOrientation clears it, so a caller that wants both calls SetOrientation first.
 */
#include "tutorial/hint_label.h"

#include "engine/engine.h"
#include "tutorial/hint_placement.h"

namespace ember {

using O = HintLabel::TextOrientation;

void HintLabel::Awake() {
  FollowTarget::Awake();
  targetDict = {{O::UP, UpTarget},
                {O::RIGHT, RightTarget},
                {O::DOWN, DownTarget},
                {O::LEFT, LeftTarget},
                {O::CENTER, CenterTarget}};
  orientation = O::UP;
  AdjustOrientation();
}

namespace {
// The pivot on the side facing the highlight, so the label grows away from it.
eng::Vec2 PivotFor(O o) {
  switch (o) {
    case O::UP: return {0.5f, 0};
    case O::RIGHT: return {0, 0.5f};
    case O::DOWN: return {0.5f, 1};
    case O::LEFT: return {1, 0.5f};
    case O::CENTER: break;
  }
  return {0.5f, 0.5f};
}
}  // namespace

void HintLabel::SetOrientation(TextOrientation o) {
  subject_ = {};
  keepClear_.clear();
  orientation = o;
  AdjustOrientation();
}

void HintLabel::AdjustOrientation() {
  transform().SetPivot(PivotFor(orientation));
  auto it = targetDict.find(orientation);
  SetTarget(it == targetDict.end() ? nullptr : it->second.get());
}

void HintLabel::PlaceBeside(eng::Transform* subject, std::vector<eng::Ref<eng::Transform>> keepClear,
                            TextOrientation preferred) {
  subject_ = eng::Ref<eng::Transform>(subject);
  keepClear_ = std::move(keepClear);
  preferred_ = preferred;
  // With the anchor dropped, Follow() has no target left to return to once the subject is gone.
  Target = {};
  Place();
  ToggleGroupVisibility(bool(subject_.get()));
}

void HintLabel::Place() {
  eng::Transform* subject = subject_.get();
  if (!subject || !rectTransform) return;
  // Rectangles here are in screen pixels, the label's size and gap in layout units. At scale 2 a
  // label 200 units wide asks for 400 pixels.
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.f;
  std::vector<eng::Rect> clear;
  // Objects that are gone or inactive reserve no space; this is judged anew on each call.
  for (const auto& k : keepClear_)
    if (eng::Transform* t = k.get(); t && t->gameObject().activeInHierarchy()) clear.push_back(eng::rect_util::ScreenRect(*t));
  const eng::Rect screen(0, 0, float(eng::Screen::width()), float(eng::Screen::height()));
  const HintPlacement p = PlaceHintLabel(screen, eng::rect_util::ScreenRect(*subject), rectTransform->size() * scale,
                                         preferred_, clear, gap * scale);
  // orientation records the side actually used, while preferred_ keeps the wish, so a later call
  // can return to the preferred side when there is room.
  orientation = p.side;
  const eng::Vec2 pivot = PivotFor(p.side);
  rectTransform->SetPivot(pivot);
  // A screen cut to the label's width keeps it whole.
  if (p.rect.width < rectTransform->size().x * scale) rectTransform->SetSizeDelta({p.rect.width / scale, rectTransform->size().y});
  // The position set is the pivot's, not the corner's: a rectangle at x 100, 400 wide, with pivot
  // x 0.5 gives x 300.
  eng::Vec3 world = eng::rect_util::ScreenToWorld({p.rect.x + pivot.x * p.rect.width, p.rect.y + pivot.y * p.rect.height});
  world.z = 0;
  rectTransform->SetPosition(world);
}

void HintLabel::Update() {
  if (!subject_.get()) {
    // Anchored, or its subject is gone (no target: hidden).
    Follow();
    return;
  }
  Place();
  ToggleGroupVisibility(true);
}

const char* TextOrientationName(O o) {
  switch (o) {
    case O::UP: return "UP";
    case O::RIGHT: return "RIGHT";
    case O::DOWN: return "DOWN";
    case O::LEFT: return "LEFT";
    case O::CENTER: return "CENTER";
  }
  return "?";
}

bool ParseTextOrientation(const std::string& name, O& out) {
  // The match is exact, including case, and `out` stays unchanged when no name fits.
  for (O o : {O::UP, O::RIGHT, O::DOWN, O::LEFT, O::CENTER})
    if (name == TextOrientationName(o)) {
      out = o;
      return true;
    }
  return false;
}

}  // namespace ember

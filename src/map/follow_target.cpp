/*
 * Keeps a UI rectangle on a target's world position, moving it when the target is set and again at
 * each physics step. Awake must run first, since it finds the canvas, group and rectangle that the
 * other methods use. Holding still stops the movement but not the visibility, which goes on
 * following whether the target lives.
 */
#include "map/follow_target.h"

#include "engine/engine.h"

namespace ember {

void FollowTarget::Awake() {
  canvas = GetComponentInParent<eng::Canvas>();
  canvasGroup = GetComponentInParent<eng::UIGroup>();
  rectTransform = &transform();
}

void FollowTarget::SetTarget(eng::Transform* target) {
  Target = eng::Ref<eng::Transform>(target);
  UpdatePosition();
  ToggleGroupVisibility(true);
}

void FollowTarget::ToggleGroupVisibility(bool on) {
  if (canvasGroup) canvasGroup->Show(on);
}

eng::Vec3 FollowTarget::OnScreenPosition(eng::Vec3 p) const {
  eng::Vec2 screen = eng::rect_util::WorldToScreen(p);
  const float scale = canvas ? canvas->scaleFactor() : 1.f;
  const eng::Vec2 size = rectTransform ? rectTransform->size() : eng::Vec2{};
  const eng::Vec2 pivot = rectTransform ? rectTransform->pivot() : eng::Vec2{0.5f, 0.5f};
  // Returns how far the rectangle overshoots on one axis, or 0 if it fits. With at 980, extent
  // 100, pivot 0.5 and highest 1000, high is 1030, so the result is 30 and the pivot lands on 950.
  // If both edges stick out, the high edge decides.
  auto offset = [](float at, float extent, float pivotAt, float lowest, float highest) {
    const float high = at + extent * (1 - pivotAt);
    const float low = at - extent * pivotAt;
    if (high > highest) return high - highest;
    if (low < lowest) return low - lowest;
    return 0.f;
  };
  const Margins& m = ScreenMargins;
  const float dx = offset(screen.x, size.x * scale, pivot.x, m.left * scale, eng::Screen::width() - m.right * scale);
  const float dy = offset(screen.y, size.y * scale, pivot.y, m.bottom * scale, eng::Screen::height() - m.top * scale);
  eng::Vec3 world = eng::rect_util::ScreenToWorld({screen.x - dx, screen.y - dy});
  world.z = 0;
  return world;
}

void FollowTarget::UpdatePosition() {
  eng::Transform* target = Target.get();
  if (!target || !rectTransform) return;
  rectTransform->SetPosition(ConfineToScreen ? OnScreenPosition(target->position()) : target->position());
}

void FollowTarget::Follow() {
  if (!HoldStill) UpdatePosition();
  ToggleGroupVisibility(bool(Target.get()));
}

void FollowTarget::FixedUpdate() { Follow(); }

}  // namespace ember

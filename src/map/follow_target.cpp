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
  const float margin = ScreenMargin * scale;
  auto offset = [margin](float at, float extent, float pivotAt, float screenExtent) {
    const float high = at + extent * (1 - pivotAt);
    const float low = at - extent * pivotAt;
    if (high > screenExtent - margin) return high - (screenExtent - margin);
    if (low < margin) return low - margin;
    return 0.f;
  };
  const float dx = offset(screen.x, size.x * scale, pivot.x, eng::Screen::width());
  const float dy = offset(screen.y, size.y * scale, pivot.y, eng::Screen::height());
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

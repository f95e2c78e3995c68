/*
 * Sizes, scales or turns a rectangle through the engine's frame calls: the size is redone when the
 * reference's changes, the scale is set once at start, and the rotation is reset each late frame.
 */
#include "effects/layout_helpers.h"

#include <algorithm>

#include "engine/engine.h"

namespace ember {

void RelativeDimensionsUI::SetReference(eng::Transform* r) {
  reference = r;
  Apply();
}

void RelativeDimensionsUI::Update() {
  eng::Transform* ref = reference.get();
  if (!ref) return;
  const eng::Vec2 size = ref->size();
  // Only the reference's size is watched; a new ratio alone waits for the next Apply.
  if (size.x != lastWidth || size.y != lastHeight) Apply();
}

void RelativeDimensionsUI::Apply() {
  eng::Transform* ref = reference.get();
  // Sized before it woke (set straight after it was made): its own rectangle.
  eng::Transform* own = rect ? rect.get() : &transform();
  if (!ref || !own) return;
  const eng::Vec2 size = ref->size();
  lastWidth = size.x;
  lastHeight = size.y;
  own->SetSizeWithCurrentAnchors(0, size.x * ratio.x);
  own->SetSizeWithCurrentAnchors(1, size.y * ratio.y);
}

void ScaleByReference::Start() {
  if (ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0) return;
  // A 2250 x 2436 screen over 1125 x 2436 gives 2 and 1, so the factor is 2.
  const float factor = std::max(eng::Screen::width() / ReferenceResolution.x, eng::Screen::height() / ReferenceResolution.y);
  transform().SetLocalScale(transform().localScale() * factor);
}

void ForceIdentityRotation::LateUpdate() { transform().SetRotation(eng::Quat::Identity()); }

}  // namespace ember

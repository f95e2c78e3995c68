#pragma once
// Small helpers that size or turn a UI rectangle: one follows another
// rectangle's size, one scales with the screen, one stays upright.
#include <string>

#include "battle/seams.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace ember {

// Keeps its size at the reference's size times `ratio`, anchors unchanged.
class RelativeDimensionsUI : public eng::Component, public IRelativeSize {
 public:
  eng::Ref<eng::Transform> reference;
  eng::Vec2 ratio{1, 1};
  float lastWidth = 0;
  float lastHeight = 0;

  void Awake() override { rect = &transform(); }
  void Start() override { Apply(); }
  void Update() override;
  void SetReference(eng::Transform* r) override;
  std::string TypeName() const override { return "RelativeDimensionsUI"; }

 private:
  void Apply();
  eng::Ref<eng::Transform> rect;
};

// Scales itself on its first frame by how much larger the screen is than
// the reference resolution, on the axis that grew more.
class ScaleByReference : public eng::Component {
 public:
  eng::Vec2 ReferenceResolution{1125, 2436};
  void Start() override;
  std::string TypeName() const override { return "ScaleByReference"; }
};

// Keeps its world rotation at the identity whatever its parents do.
class ForceIdentityRotation : public eng::Component {
 public:
  void LateUpdate() override;
  std::string TypeName() const override { return "ForceIdentityRotation"; }
};

}  // namespace ember

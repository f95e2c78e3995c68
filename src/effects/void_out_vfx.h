#pragma once
// The void-out banner: two halves slide in from the sides, a burst swells
// between them, then the halves slide on out the other side (3 s in all).
#include <string>

#include "battle/match/void_out.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"

namespace ember {

class VoidOutVFX : public eng::Component, public IVoidOutBanner {
 public:
  eng::Ref<eng::GameObject> VO1, VO2, VO3;

  void Awake() override { SetPositions(); }
  // Halves off screen, the centre piece shrunk away.
  void SetPositions();
  void VOVFX() override;
  bool Playing() const { return banner_.IsPlaying(); }

  std::string TypeName() const override { return "VoidOutVFX"; }

 private:
  eng::tween::Sequence banner_;
};

}  // namespace ember

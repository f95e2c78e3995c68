#pragma once
// Two helpers for particle objects: one removes its object once its
// particles are spent, the other freezes its system while the game is paused.
#include <string>

#include "engine/object.h"

namespace eng {
class ParticleSystem;
}

namespace ember {

// Destroys its object (duration + start lifetime) seconds after its first frame.
class ParticleSystemAutoDestroy : public eng::Component {
 public:
  void Start() override;
  // The wait: the system's main duration plus its start lifetime; 0 without a system.
  float Lifetime() const;
  std::string TypeName() const override { return "ParticleSystemAutoDestroy"; }

 private:
  eng::Routine DestroyLater(float seconds);
};

// Pauses its system below time scale 0.01 and plays it again above.
class AutoPauseParticle : public eng::Component {
 public:
  static constexpr float kPauseBelow = 0.01f;
  void Update() override;
  std::string TypeName() const override { return "AutoPauseParticle"; }
};

}  // namespace ember

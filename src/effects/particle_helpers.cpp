#include "effects/particle_helpers.h"

#include "engine/engine.h"
#include "engine/fx/fx.h"

namespace ember {

float ParticleSystemAutoDestroy::Lifetime() const {
  const auto* ps = GetComponent<eng::ParticleSystem>();
  return ps ? ps->duration + ps->startLifetime : 0.0f;
}

void ParticleSystemAutoDestroy::Start() { StartRoutine(DestroyLater(Lifetime())); }

eng::Routine ParticleSystemAutoDestroy::DestroyLater(float seconds) {
  co_await eng::Seconds{seconds};
  eng::Destroy(&gameObject());
}

void AutoPauseParticle::Update() {
  auto* ps = GetComponent<eng::ParticleSystem>();
  if (!ps) return;
  const float scale = eng::Time::timeScale();
  if (ps->simulationSpeed != 0 && scale < kPauseBelow) {
    ps->Pause();
    ps->simulationSpeed = 0;
  } else if (ps->simulationSpeed != 1 && scale > kPauseBelow) {
    // Only a paused system resumes: one whose burst had already ended before
    // the pause must not go off again.
    if (ps->isPaused()) ps->Play();
    ps->simulationSpeed = 1;
  }
}

}  // namespace ember

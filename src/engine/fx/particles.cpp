/*
 * Simulates particle systems on the CPU and keeps a shared list of the enabled ones. Update picks
 * the scaled or unscaled frame time and passes it to Simulate, which ages and moves the particles
 * already alive, then emits new ones, so a fresh particle first moves on the next step. Bursts and
 * steady emission both go through Emit, which stops at maxParticles.
 */
#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/fx/fx.h"
#include "engine/random.h"

namespace eng {

namespace {
std::vector<ParticleSystem*>& Registry() {
  static std::vector<ParticleSystem*> list;
  return list;
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::Active() { return Registry(); }

void ParticleSystem::OnEnable() {
  auto& list = Registry();
  // The search keeps a system from being listed twice.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void ParticleSystem::OnDisable() {
  auto& list = Registry();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // Resuming after a pause must not start a new cycle: a burst that already
  // went off would go off again when a paused game carries on.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_) return;
  playing_ = true;
  time_ = 0;
  emitCarry_ = 0;
  BeginCycle();
}

void ParticleSystem::Pause() { paused_ = true; }

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  paused_ = false;
  emitCarry_ = 0;
  if (clear) particles_.clear();
}

void ParticleSystem::BeginCycle() { Emit(burstCount); }

void ParticleSystem::Emit(int count) {
  // A spread of 90 gives angles from -45 to 45 degrees around +y.
  const float half = std::max(spreadDegrees, 0.0f) * 0.5f;
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
    Particle p;
    float a = Random::Range(-half, half) * kDeg2Rad;  // from +y, counter-clockwise
    p.velocity = Vec3{-std::sin(a), std::cos(a), 0} * startSpeed;
    p.size = std::max(0.0f, startSize * (1 + Random::Range(-startSizeVariance, startSizeVariance)));
    p.rotation = Random::Range(0.0f, 360.0f);
    p.lifetime = startLifetime;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  const Engine& e = Engine::Get();
  Simulate((useUnscaledTime ? e.unscaledDeltaTime() : e.deltaTime()) * simulationSpeed);
}

void ParticleSystem::Simulate(float dt) {
  // Written as a negation so that a NaN step is refused along with zero and negative ones.
  if (paused_ || !(dt > 0)) return;
  size_t w = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.color = Lerp(startColor, endColor, p.lifetime > 0 ? p.age / p.lifetime : 1.0f);
    // Survivors slide down over the expired ones, keeping their order, and the resize below cuts
    // the tail.
    particles_[w++] = p;
  }
  particles_.resize(w);
  // A stopped system gets this far too, so its remaining particles live out their time.
  if (!playing_) return;
  // Walk the frame cycle by cycle so a long frame still bursts once per cycle.
  const float dur = std::max(duration, 0.01f);
  float remaining = dt;
  for (int guard = 0; remaining > 0 && playing_ && guard < 10000; ++guard) {
    float step = std::min(remaining, std::max(0.0f, dur - time_));
    time_ += step;
    remaining -= step;
    // The fraction carries over: 50 particles per second over 0.03 s makes 1.5, so one is emitted
    // now and 0.5 waits.
    emitCarry_ += std::max(emissionRate, 0.0f) * step;
    int n = int(emitCarry_);
    emitCarry_ -= float(n);
    Emit(n);
    if (time_ >= dur) {
      if (loop) {
        time_ = 0;
        BeginCycle();
      } else {
        time_ = dur;
        playing_ = false;
      }
    }
  }
}

}  // namespace eng

#pragma once
// Particles and animation controllers in the least form the game needs; the
// front end draws particles from their live list.
#include <map>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/object.h"

namespace eng {

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vec3 position;  // local to the system's object
    Vec3 velocity;
    float age = 0, lifetime = 1;
    float size = 20;
    float rotation = 0;
    Color color = Color::White();
  };
  // Settings, set by the content that builds the system.
  float duration = 1;
  bool loop = false;
  bool playOnAwake = true;
  float startLifetime = 1;
  float startSpeed = 200;
  float startSize = 24;
  float startSizeVariance = 0.3f;
  Color startColor = Color::White();
  Color endColor = Color(1, 1, 1, 0);
  float emissionRate = 0;       // particles per second while playing
  int burstCount = 20;          // emitted at time 0 of each cycle
  float spreadDegrees = 360;    // cone around +y
  float gravity = 0;            // pixels/s^2 downward
  float simulationSpeed = 1;
  bool useUnscaledTime = false;
  int maxParticles = 500;
  SpritePtr sprite;             // null draws a soft dot

  void Play();
  void Pause();
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  // Emitting and not paused. A paused system keeps its particles and resumes
  // with Play; a stopped one restarts from time 0.
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Advances the simulation by `dt` seconds of its own clock (Update does this
  // with the frame time, scaled or not, times `simulationSpeed`).
  void Simulate(float dt);
  std::string TypeName() const override { return "ParticleSystem"; }

  // Enabled systems on active objects, in the order they were enabled.
  static const std::vector<ParticleSystem*>& Active();

 private:
  void BeginCycle();
  std::vector<Particle> particles_;
  bool playing_ = false, paused_ = false;
  float time_ = 0, emitCarry_ = 0;
};

// Named triggers and flags; a portrait reads them to play its hurt or death look.
class AnimationController : public Component {
 public:
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool v) { bools_[name] = v; }
  bool GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
  }
  // True once per trigger: the reader consumes it.
  bool ConsumeTrigger(const std::string& name);
  int TriggerCount(const std::string& name) const {
    auto it = fired_.find(name);
    return it == fired_.end() ? 0 : it->second;
  }
  // How long ago the last trigger of this name fired (scaled seconds), or a large value.
  float SinceTrigger(const std::string& name) const;
  std::string TypeName() const override { return "AnimationController"; }

 private:
  std::map<std::string, bool> bools_;
  std::map<std::string, bool> pending_;
  std::map<std::string, int> fired_;
  std::map<std::string, float> firedAt_;
};

}  // namespace eng

#pragma once
// Resolves a capture as one animation sequence: the selected hand card and
// table cards fly to a common point, shrink away and are destroyed, particles
// burst there and stream to the capturer's attack counter, which then counts
// up once per captured table card (twice on a void-out).
#include <string>
#include <utility>

#include "battle/cards/number_card.h"
#include "battle/zones/number_card_zone.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"

namespace ember {

class Character;

class MatchManager : public eng::Component {
 public:
  static constexpr float TWEEN_DURATION = 1.0f;
  static constexpr float ENEMY_ZONE_OFFSET = 1.0f;
  static constexpr float COUNTER_INCREMENT_INTERVAL = 0.1f;
  static constexpr int MANA_ON_MATCH = 0;
  // Particle lifetime of the burst and the stream.
  static constexpr float kParticleLifetime = 0.6f;
  static inline const eng::Color kVoidOutGlow = eng::Color::Bytes(216, 181, 43, 1);

  // What captures work with; the wiring fills it before anything wakes.
  struct Wiring {
    eng::Ref<TableZone> table;
    // Shakes when a capture drains the capturer's health.
    eng::Ref<eng::GameObject> playArea;
    // The attack counters on screen, where each side's particles fly.
    eng::Ref<eng::Transform> playerCounter;
    eng::Ref<eng::Transform> enemyCounter;
  };
  void Wire(const Wiring& wiring) { w_ = wiring; }
  // The burst at the vanishing point and the stream to the counter; either
  // may be absent.
  void SetParticleTemplates(eng::Template burst, eng::Template stream) {
    explosion_ = std::move(burst);
    particles_ = std::move(stream);
  }
  const eng::Template& BurstTemplate() const { return explosion_; }
  const eng::Template& StreamTemplate() const { return particles_; }

  // Finds the holder tagged "TransitionZone".
  void Awake() override;

  // The player's capture: "Card Place" at once, counter target the player's circle.
  eng::tween::Sequence Match(PlayerZone& hand, Character& capturer);
  // The enemy's capture: its hand card is revealed first, everything else
  // runs ENEMY_ZONE_OFFSET later.
  eng::tween::Sequence Match(EnemyZone& hand, Character& capturer);
  // Not yet played. The hand is the enemy's exactly when it is an EnemyZone.
  eng::tween::Sequence MatchInternal(NumberCardZone& hand, Character& capturer, eng::Transform* counter);
  // One card's flight to `point`, shrink and destruction in `zone`: 1.4 s,
  // destroyed at 1.0 s.
  eng::tween::Sequence VanishSequence(eng::Vec3 point, NumberCardZone& zone, NumberCard& card);
  // The vanishing point's x: the mean world x of the selected table cards.
  float AveragePos() const;
  eng::tween::Sequence CreateParticleSequence(eng::Vec3 point, eng::Transform* counter);
  // Banner and "Void Out".
  void StartVOTextCallback();

  eng::Transform* TransitionZone() const { return transitionZone.get(); }
  std::string TypeName() const override { return "MatchManager"; }

 private:
  void ApplyHealthEffect(NumberCard& card, Character& capturer);
  eng::Transform* ParticleParent() const;
  Wiring w_;
  eng::Template explosion_;
  eng::Template particles_;
  eng::Ref<eng::Transform> transitionZone;
};

}  // namespace ember

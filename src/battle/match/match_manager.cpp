/*
 * Turns a selected capture into a tween sequence for the caller to play. The card sound, health
 * changes and deselection happen while the sequence is being built; flights, particles, card
 * destruction and the counter's steps wait until it runs. The selection is therefore read first
 * and cleared last. Callbacks hold engine refs and test them, because a card, a zone or the
 * manager itself may be gone by the time they fire.
 */
#include "battle/match/match_manager.h"

#include <cmath>

#include "battle/cards/tweens.h"
#include "battle/characters/character.h"
#include "battle/match/void_out.h"
#include "battle/rules/capture.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "core/saved_values.h"
#include "engine/engine.h"
#include "engine/fx/fx.h"
#include "engine/log.h"

namespace ember {

namespace {

void KeepWorldUnder(eng::Transform& t, eng::Transform* parent) {
  // Without a holder the card keeps its present parent; with one, the true argument keeps its
  // world placement across the change.
  if (parent) t.SetParent(parent, true);
}

}  // namespace

void MatchManager::Awake() {
  if (eng::GameObject* holder = eng::Engine::Get().FindWithTag("TransitionZone"))
    transitionZone = &holder->transform();
  else
    eng::Log::Warning("MatchManager: no object tagged \"TransitionZone\"; captured cards stay under their zones");
}

eng::tween::Sequence MatchManager::Match(PlayerZone& hand, Character& capturer) {
  PlaySound(sounds::kCardPlace);
  return MatchInternal(hand, capturer, w_.playerCounter.get());
}

eng::tween::Sequence MatchManager::Match(EnemyZone& hand, Character& capturer) {
  PlaySound(sounds::kCardPlace);
  return MatchInternal(hand, capturer, w_.enemyCounter.get());
}

// With nothing selected the table's own x is used, which also avoids dividing by zero. Cards at x
// 100, 200 and 600 give 300.
float MatchManager::AveragePos() const {
  TableZone* table = w_.table.get();
  if (!table) return 0;
  const std::vector<NumberCard*> selected = table->SelectedList();
  if (selected.empty()) return table->transform().position().x;
  if (selected.size() == 1) return selected[0]->transform().position().x;
  float sum = 0;
  for (NumberCard* c : selected) sum += c->transform().position().x;
  return sum / float(selected.size());
}

eng::Transform* MatchManager::ParticleParent() const {
  auto* canvas = GetComponentInParent<eng::Canvas>();
  return canvas ? &canvas->transform() : nullptr;
}

eng::tween::Sequence MatchManager::MatchInternal(NumberCardZone& hand, Character& capturer, eng::Transform* counter) {
  auto seq = eng::tween::NewSequence();
  TableZone* table = w_.table.get();
  // Leaves with an empty sequence before any health change or deselection, though Match has
  // already played its sound.
  if (!table) {
    eng::Log::Error("MatchManager: no table zone; the capture is not resolved");
    return seq;
  }
  const bool enemy = dynamic_cast<EnemyZone*>(&hand) != nullptr;
  const float E = enemy ? ENEMY_ZONE_OFFSET : 0.0f;
  const bool voidOut = table->AllSelected();
  eng::Ref<MatchManager> self(this);
  // Goes in first, so the banner fires at time 0, ahead of the enemy's reveal too.
  if (voidOut)
    seq.AppendCallback([self] {
      if (MatchManager* m = self.get()) m->StartVOTextCallback();
    });

  const eng::Vec3 point{AveragePos(), table->transform().position().y, 0};
  // Tints the image on the card's first child while the sequence is built; a card without that
  // child or image stays as it is.
  auto goldGlow = [](NumberCard& card) {
    eng::Transform& t = card.transform();
    if (t.childCount() == 0) return;
    if (auto* glow = t.GetChild(0)->gameObject().GetComponent<eng::UIImage>()) glow->color = kVoidOutGlow;
  };

  for (NumberCard* card : hand.SelectedList()) {
    if (voidOut) goldGlow(*card);
    ApplyHealthEffect(*card, capturer);
    if (enemy) {
      eng::Ref<NumberCard> c(card);
      eng::Ref<eng::Transform> holder(transitionZone);
      // The enemy's card must leave its layout and parent before the reveal moves it.
      // VanishSequence does the same, but its part only starts at 1.0 s.
      seq.InsertCallback(0, [c, holder] {
        if (NumberCard* x = c.get()) {
          x->layoutSequence.Kill();
          KeepWorldUnder(x->transform(), holder.get());
        }
      });
      seq.InsertCallback(0, [c] {
        if (NumberCard* x = c.get()) x->FlipFaceUp();
      });
      // The revealed card comes 12 % of the way from the hand to the table.
      // Screen heights count from the bottom edge, so the offset is taken
      // from the table's height: from the bottom it would put the enemy's
      // card down over the player's hand.
      eng::Transform& t = card->transform();
      // With the table at y 500 and the card at 900 this gives 500 + 400 * 0.88 = 852.
      const float revealY = point.y + (t.position().y - point.y) * 0.88f;
      seq.Insert(0, anim::MoveY(t, revealY, 0.5f));
      seq.Insert(0, anim::Scale(t, {2, 2, 2}, 0.5f));
      // The 0.5 s reveal and this 0.5 s pause start the flight at 1.0 s, level with the table
      // cards inserted at ENEMY_ZONE_OFFSET. The sum holds for a single selected hand card.
      seq.AppendInterval(0.5f);
      seq.Append(VanishSequence(point, hand, *card));
    } else {
      seq.Insert(0, VanishSequence(point, hand, *card));
    }
  }

  const std::vector<NumberCard*> taken = table->SelectedList();
  for (NumberCard* card : taken) {
    if (voidOut) goldGlow(*card);
    ApplyHealthEffect(*card, capturer);
    seq.Insert(E, VanishSequence(point, *table, *card));
  }
  const int count = rules::CaptureCharges(int(taken.size()), voidOut);

  seq.Insert(E, CreateParticleSequence(point, counter));

  // The first step comes 1.0 + 0.1 = 1.1 s after E, just as the particle stream lands (0.5 s wait
  // plus 0.6 s flight). Further charges follow 0.1 s apart, so three of them end at 1.3 s.
  auto counterSeq = eng::tween::NewSequence();
  counterSeq.AppendInterval(TWEEN_DURATION);
  eng::Ref<Character> who(&capturer);
  for (int k = 0; k < count; ++k) {
    counterSeq.AppendInterval(COUNTER_INCREMENT_INTERVAL);
    counterSeq.AppendCallback([who] {
      if (Character* c = who.get()) c->IncrementCollected();
    });
  }
  seq.Insert(E, counterSeq);

  // Cleared only now because AveragePos and both card lists above read the selection. The tweens
  // hold the cards themselves and do not need it any more.
  hand.DeselectAll();
  table->DeselectAll();
  return seq;
}

eng::tween::Sequence MatchManager::VanishSequence(eng::Vec3 point, NumberCardZone& zone, NumberCard& card) {
  auto seq = eng::tween::NewSequence();
  eng::Transform& t = card.transform();
  seq.Append(anim::Move(t, point, 0.5f));
  seq.Append(anim::Scale(t, {0, 0, 0}, 0.5f));
  eng::Ref<NumberCard> c(&card);
  eng::Ref<NumberCardZone> z(&zone);
  // The zone destroys its own card; the object is destroyed directly only when the zone has gone
  // first.
  seq.AppendCallback([c, z] {
    NumberCard* x = c.get();
    NumberCardZone* zz = z.get();
    if (!x) return;
    if (zz)
      zz->DestroyCard(x);
    else
      eng::Destroy(&x->gameObject());
  });
  // Holds the sequence open after the card is destroyed, so a step appended behind it does not
  // start at once.
  seq.AppendInterval(0.4f);
  // Inserted at 0, the fade runs beside the flight and the shrink for the whole 1.0 s the card
  // still exists.
  if (eng::UIImage* glow = card.CardGlow.get()) seq.Insert(0, anim::FadeTo(*glow, 1, 1.0f));
  eng::Ref<eng::Transform> holder(transitionZone);
  seq.InsertCallback(0, [c, holder] {
    if (NumberCard* x = c.get()) {
      // Out of the zone's layout: a running slide would pull it back. A tap
      // would select it again while it flies away.
      x->layoutSequence.Kill();
      x->TakeNoTaps();
      KeepWorldUnder(x->transform(), holder.get());
    }
  });
  return seq;
}

// Called during the build, so health changes before the animation plays. A card with both marks
// takes the gain branch, and one with neither changes nothing. A drain's delta is negative, which
// is why the log negates it.
void MatchManager::ApplyHealthEffect(NumberCard& card, Character& capturer) {
  const int delta =
      rules::PickupHealth(SavedPlanet(), card.CardValue(), card.GivesHealthOnPickup, card.DrainsHealthOnPickup);
  if (card.GivesHealthOnPickup) {
    capturer.ModifyHealth(delta);
    eng::Log::Info("got back " + std::to_string(delta) + " health");
  } else if (card.DrainsHealthOnPickup) {
    capturer.ModifyHealth(delta);
    if (eng::GameObject* area = w_.playArea.get())
      anim::ShakePosition(area->transform(), 0.5f, {20, 20, 0}, 10, 60, false, true);
    if (eng::AnimationController* a = capturer.Animator()) a->SetTrigger("GotHurt");
    eng::Log::Info("lost " + std::to_string(-delta) + " health");
  }
}

// The 0.5 s wait equals the cards' flight time, so the sound, burst and stream start as the cards
// reach the point.
eng::tween::Sequence MatchManager::CreateParticleSequence(eng::Vec3 point, eng::Transform* counter) {
  auto seq = eng::tween::NewSequence();
  seq.AppendInterval(0.5f);
  seq.AppendCallback([] { PlaySound(sounds::kMatch); });
  eng::Ref<MatchManager> self(this);
  seq.AppendCallback([self, point] {
    MatchManager* m = self.get();
    if (!m || !m->explosion_) return;
    eng::GameObject* burst = eng::Engine::Get().Instantiate(m->explosion_, point, eng::Quat(), m->ParticleParent());
    if (!burst) return;
    for (auto* ps : burst->GetComponentsInChildren<eng::ParticleSystem>(true)) {
      ps->startLifetime = kParticleLifetime;
      // Particles emitted on creation took the template's lifetime.
      if (ps->isPlaying()) {
        ps->Stop(true);
        ps->Play();
      }
    }
  });
  eng::Ref<eng::Transform> target(counter);
  seq.AppendCallback([self, point, target] {
    MatchManager* m = self.get();
    if (!m || !m->particles_) return;
    eng::GameObject* stream = eng::Engine::Get().Instantiate(m->particles_, point, eng::Quat(), m->ParticleParent());
    if (!stream) return;
    if (auto* ps = stream->GetComponentInChildren<eng::ParticleSystem>(true)) {
      ps->startLifetime = kParticleLifetime;
      if (ps->isPlaying()) {
        ps->Stop(true);
        ps->Play();
      }
    }
    // Read when the stream starts rather than at build time, so it aims at where the counter is
    // then. Without a counter the stream stays at the point.
    const eng::Vec3 end = target.get() ? target->position() : point;
    eng::Ref<eng::GameObject> s(stream);
    // This tween is separate from the returned sequence and removes the stream object itself when
    // it lands.
    anim::Move(stream->transform(), end, kParticleLifetime)
        .SetEase(eng::tween::Ease::InQuad)
        .OnComplete([s] {
          if (eng::GameObject* g = s.get()) eng::Destroy(g);
        });
  });
  return seq;
}

void MatchManager::StartVOTextCallback() {
  for (auto& c : gameObject().components())
    if (auto* banner = dynamic_cast<IVoidOutBanner*>(c.get()); banner && !c->destroyed()) banner->VOVFX();
  PlaySound(sounds::kVoidOut);
}

}  // namespace ember

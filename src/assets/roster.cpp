/*
 * Builds the enemy zones and the portrait templates from the same planet and index pairs, so the
 * name stored with an enemy matches its template's. A template's code runs when a portrait is
 * asked for: it has the planet's art drawn, then puts image, animation controller and look on one
 * object. From then on the look polls the controller each frame and turns its flags into colour
 * and scale tweens, one sequence at a time.
 */
#include "assets/roster.h"

#include "battle/cards/tweens.h"
#include "procgen/paths.h"
#include "procgen/procgen.h"
#include "procgen/roster.h"
#include "engine/engine.h"
#include "engine/fx/fx.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_tweens.h"

namespace ember {

namespace {

const eng::Color kHurt = eng::Color::Bytes(255, 90, 90);
const eng::Color kDead = eng::Color::Bytes(90, 90, 100);

eng::GameObject* BuildPortrait(int planet, int index, eng::Transform* parent) {
  const std::string name = PortraitTemplateName(planet, index);
  auto* go = eng::GameObject::CreateUI("Portrait " + name, parent);
  go->transform().Stretch();
  // The planet's art is drawn the first time one of its enemies is shown.
  procgen::EnsurePortraits(planet);
  auto* img = go->AddComponent<eng::UIImage>();
  img->sprite = eng::Resources::Get().LoadSprite(procgen::PortraitArtPath(planet, index));
  img->preserveAspect = true;
  img->raycastTarget = false;
  go->AddComponent<eng::AnimationController>();
  go->AddComponent<PortraitLook>();
  return go;
}

}  // namespace

std::string PortraitTemplateName(int planet, int index) {
  const auto& zone = procgen::Roster(planet);
  if (index < 0 || index >= int(zone.size())) return {};
  return procgen::PlanetName(planet) + "/" + procgen::CompactName(zone[size_t(index)].name);
}

std::vector<AZone> EnemyRoster() {
  std::vector<AZone> zones;
  for (int p = 0; p < procgen::kPlanetCount; ++p) {
    AZone zone;
    const auto& entries = procgen::Roster(p);
    for (int i = 0; i < int(entries.size()); ++i) zone.enemyList.push_back({entries[size_t(i)].name, PortraitTemplateName(p, i)});
    zones.push_back(std::move(zone));
  }
  return zones;
}

void RegisterPortraitTemplates(eng::Resources& res) {
  for (int p = 0; p < procgen::kPlanetCount; ++p)
    for (int i = 0; i < int(procgen::Roster(p).size()); ++i)
      res.AddTemplate("Portraits/" + PortraitTemplateName(p, i),
                      [p, i](eng::Transform* parent) { return BuildPortrait(p, i, parent); });
}

void PortraitLook::Awake() {
  animator_ = GetComponentInChildren<eng::AnimationController>(true);
  image_ = GetComponent<eng::UIImage>();
}

void PortraitLook::Update() {
  eng::AnimationController* a = animator_.get();
  eng::UIImage* img = image_.get();
  if (!a || !img) return;
  // dead_ remembers that the fade has begun, so it starts once per death, not on every frame
  // IsDead stays set.
  if (!dead_ && a->GetBool("IsDead")) {
    dead_ = true;
    look_.Kill();
    look_ = eng::tween::NewSequence();
    look_.Append(anim::ColorTo(*img, kDead, kDeathTime));
    look_.Play();
    return;
  }
  if (dead_ && !a->GetBool("IsDead")) {
    dead_ = false;
    look_.Kill();
    img->color = eng::Color::White();
  }
  // The trigger is consumed before dead_ is tested, so a hurt raised during death is dropped
  // instead of flashing after a revival.
  if (a->ConsumeTrigger("GotHurt") && !dead_) {
    look_.Kill();
    // A jolt cut short can leave the scale off 1, and the next punch would start from there.
    transform().SetLocalScale({1, 1, 1});
    img->color = eng::Color::White();
    look_ = eng::tween::NewSequence();
    look_.Append(anim::ColorTo(*img, kHurt, kHurtTime / 2));
    look_.Append(anim::ColorTo(*img, eng::Color::White(), kHurtTime / 2));
    // Inserted at 0, the jolt runs beside both colour steps: 0.175 s to red and 0.175 s back make
    // up its 0.35 s.
    look_.Insert(0, eng::tween::PunchScale(transform(), {0.12f, 0.12f, 0}, kHurtTime, 8, 1));
    look_.Play();
  }
}

}  // namespace ember

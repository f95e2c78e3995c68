/*
 * Plays the overview shown over the map when it opens. Start reads the saved planet and two
 * one-time flags, places the pointer, and picks one of three paths: zoom in at once after the main
 * menu, fly the pointer to the next planet and then zoom, or hide the overview straight away. The
 * zoom and the hiding both end by setting done_. The flags are cleared after the choice, so a
 * later Start doesn't replay it.
 */
#include "map/solar_system.h"

#include "battle/setup/enemy_info.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "core/saved_values.h"
#include "engine/engine.h"
#include "engine/ui/ui_tweens.h"
#include "map/map_manager.h"

namespace ember {

float SolarSystem::PointerY(int planet) const {
  if (playerPointerPivots.empty()) return 0;
  // A planet outside the list uses the nearest end: with 10 entries, planet 12 reads entry 9.
  return playerPointerPivots[size_t(std::clamp(planet, 0, int(playerPointerPivots.size()) - 1))];
}

void SolarSystem::Start() {
  MapManager* map = MapManager::Instance();
  EnemyInfo* carrier = EnemyInfo::Instance();
  const bool completed = map && map->completedPlanet;
  const int planet = SavedPlanet();
  // The save already holds the new planet when one was completed, so the pointer starts one back:
  // saved planet 4 starts at 3 and flies to 4.
  currentPlanet = completed ? planet - 1 : planet;
  if (eng::Transform* p = playerPointer.get()) p->SetAnchoredPosition({50, PointerY(currentPlanet)});
  TransitionBetweenPlanets(carrier && carrier->fromMainMenu, completed);
  if (map) map->completedPlanet = false;
  if (carrier) carrier->fromMainMenu = false;
}

void SolarSystem::TransitionBetweenPlanets(bool lastSceneMain, bool completedPlanet) {
  if (lastSceneMain) {
    TransitionToPlanet(lastSceneMain);
  } else if (completedPlanet) {
    // The callback holds a reference and checks it, because the overview may be gone by the time
    // the flight ends.
    eng::Ref<SolarSystem> self(this);
    transition_ = eng::tween::NewSequence();
    if (eng::Transform* p = playerPointer.get())
      transition_.Insert(kFlightStart, eng::tween::AnchorPos(*p, {50, PointerY(currentPlanet + 1)}, kFlightTime)
                                          .SetEase(eng::tween::Ease::InOutSine));
    else
      transition_.AppendInterval(kFlightStart + kFlightTime);
    transition_.OnComplete([self] {
      if (SolarSystem* s = self.get()) s->TransitionToPlanet(false);
    });
    transition_.Play();
  } else {
    if (eng::GameObject* o = solarSystem.get()) o->SetActive(false);
    if (eng::UIImage* bg = background.get()) bg->gameObject().SetActive(false);
    if (eng::GameObject* z = zoneOrbit.get()) z->transform().SetLocalScale({1, 1, 1});
    done_ = true;
  }
}

void SolarSystem::TransitionToPlanet(bool) {
  PlaySound(sounds::kZoom);
  const int planet = SavedPlanet();
  eng::Transform* overview = solarSystem ? &solarSystem->transform() : nullptr;
  // The zoom grows around the pivot, so it is moved to the planet's height first.
  if (!planetPivots.empty())
    SetPivot(overview, {0.5f, planetPivots[size_t(std::clamp(planet, 0, int(planetPivots.size()) - 1))]});
  eng::Ref<SolarSystem> self(this);
  transition_ = eng::tween::NewSequence();
  if (overview) {
    transition_.Insert(1.1f,
                       eng::tween::Scale(*overview, eng::Vec3{22, 22, 1}, 1.1f).SetEase(eng::tween::Ease::InQuint));
    if (auto* group = overview->gameObject().GetComponent<eng::UIGroup>())
      transition_.Insert(1.3f, eng::tween::Fade(*group, 0, 1.0f).SetEase(eng::tween::Ease::InQuint));
  }
  if (eng::UIImage* bg = background.get())
    transition_.Insert(1.4f, eng::tween::Fade(*bg, 0, 1.1f).SetEase(eng::tween::Ease::InQuint));
  if (eng::GameObject* z = zoneOrbit.get())
    transition_.Insert(1.5f, eng::tween::Scale(z->transform(), eng::Vec3{1, 1, 1}, 1.0f));
  // Runs after the longest tween; with all the pictures set that is 2.5 seconds in, when the
  // background fade and the zone's scaling end.
  transition_.AppendCallback([self] {
    SolarSystem* s = self.get();
    if (!s) return;
    s->done_ = true;
    // The faded background would still catch touches meant for the map.
    if (eng::UIImage* bg = s->background.get()) bg->gameObject().SetActive(false);
    s->gameObject().SetActive(false);
  });
  transition_.Play();
}

void SolarSystem::SetPivot(eng::Transform* rect, eng::Vec2 pivot) {
  if (!rect) return;
  const eng::Vec2 size = rect->size();
  const eng::Vec2 old = rect->pivot();
  // Moving the pivot alone would shift the picture, so the position makes up for it. At height 100
  // and scale 1, going from 0.5 to 0.8 gives a shift of -30, and subtracting it raises the
  // position by 30.
  const eng::Vec3 shift{(old.x - pivot.x) * size.x, (old.y - pivot.y) * size.y, 0};
  rect->SetPivot(pivot);
  rect->SetLocalPosition(rect->localPosition() - shift);
}

}  // namespace ember

/*
 * Fills the resources with generated art: RegisterArt adds the shared pictures, while the Ensure
 * functions build one planet's background or portraits unless they are already there.
 * RegisterEverything does it all at once, sounds included.
 */
#include "content/procgen/art.h"
#include "content/procgen/procgen.h"

namespace ember::procgen {

void RegisterArt(eng::Resources& res) {
  detail::RegisterCards(res);
  detail::RegisterSkillArt(res);
  detail::RegisterSpace(res);
  detail::RegisterTitle(res);
  detail::RegisterInterface(res);
  detail::RegisterEffects(res);
  detail::RegisterPilot(res);
}

void EnsureBackground(int planet, eng::Resources& res) {
  if (planet < 0 || planet >= kPlanetCount) return;
  if (res.HasSprite(CombatBackgroundPath(planet, 0)) && res.HasSprite(MapBackgroundPath(planet))) return;
  detail::BuildBackground(planet, res);
}

void EnsurePortraits(int planet, eng::Resources& res) {
  if (planet < 0 || planet >= kPlanetCount) return;
  // The last roster slot's picture stands for the whole set: when it is present, no portrait of
  // this planet is built.
  if (res.HasSprite(PortraitArtPath(planet, kRosterSize - 1))) return;
  detail::BuildPortraits(planet, res);
}

void RegisterEverything(eng::Resources& res) {
  RegisterArt(res);
  for (int p = 0; p < kPlanetCount; ++p) {
    EnsureBackground(p, res);
    EnsurePortraits(p, res);
  }
  RegisterSounds(res);
}

}  // namespace ember::procgen

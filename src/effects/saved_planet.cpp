/*
 * Passes a valid saved number through and clamps any other into 0 to kPlanetCount - 1, logging a
 * warning.
 */
#include "effects/saved_planet.h"

#include <algorithm>
#include <string>

#include "battle/damage/damage_manager.h"
#include "engine/log.h"

namespace ember::effects {

int SavedPlanet() {
  const int p = SavedPlanetNumber();
  if (p >= 0 && p < kPlanetCount) return p;
  // So -3 shows planet 0 and 12 shows planet 9.
  const int nearest = std::clamp(p, 0, kPlanetCount - 1);
  eng::Log::Warning("\"planetNumber\" " + std::to_string(p) + " is not a planet; the backdrop shows planet " +
                    std::to_string(nearest));
  return nearest;
}

}  // namespace ember::effects

/*
 * Copies the last planet's picture out, or returns an empty image when it is missing.
 */
#include "procgen/app_icon.h"

#include "procgen/paths.h"

namespace ember {

eng::Image AppIcon(eng::Resources& res) {
  const eng::SpritePtr sun = res.LoadSprite(procgen::PlanetPath(kPlanetCount - 1));
  if (!sun || !sun->image) return {};
  return *sun->image;
}

}  // namespace ember

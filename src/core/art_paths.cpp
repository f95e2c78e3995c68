/*
 * Builds a backdrop layer's path, keeping the planet's capitals in the folder but not in the file:
 * "Mars" with layer 0 gives CombatBackgrounds/Mars/bg_mars_gradient.
 */
#include "core/art_paths.h"

#include <cctype>

namespace ember::art {

std::string CombatBackgroundPath(const std::string& planetName, int layer) {
  if (planetName.empty() || layer < 0 || layer >= int(kCombatBackgroundLayers.size())) return {};
  std::string lower = planetName;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return kCombatBackgrounds + "/" + planetName + "/bg_" + lower + kCombatBackgroundLayers[size_t(layer)];
}

}  // namespace ember::art

#pragma once
// The planet the backgrounds dress for, read from "planetNumber".
namespace ember::effects {

constexpr int kPlanetCount = 10;  // 0 Pluto .. 8 Mercury, 9 the Sun

// The saved planet number; a missing key is the first planet. A value that is
// not a planet (a damaged save) is logged and read as the nearest planet, so
// a backdrop always has pictures to show.
int SavedPlanet();

}  // namespace ember::effects

#pragma once
// "PlayerSeed": the one value the game keeps in the preferences store, drawn
// once from 1 to 999 and used by encounter stat generation.
#include <cstdint>

namespace ember {

inline constexpr int32_t kPlayerSeedMin = 1, kPlayerSeedMax = 999;

// The stored seed; absent, or edited into something else, it is drawn anew
// (and a bad value reported once).
int32_t PlayerSeed();

}  // namespace ember

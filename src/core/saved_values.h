#pragma once
// Readers of the saved values that several parts of the game read. Each judges
// what the store holds by its key's rule (save/save_keys.h), exactly as a save
// file is judged when it is read: a value of another kind becomes the key's
// default, a number outside the key's range its nearest sound value (or the
// default, for an identifier). The message is the file check's own, logged as
// an error, and the sound value is stored in place of the wrong one, so every
// reader agrees and the message comes once.
#include <cstdint>

#include "core/save/save_keys.h"

namespace ember {

inline constexpr int kPlanetCount = kMaxPlanet + 1;  // 0 the outermost planet .. 8 the innermost, 9 the Sun

// "planetNumber", 0 to kMaxPlanet; stored as 0 when the key has no value.
int SavedPlanet();

// "CurNode", the enemyIndex of the node the player stands on; `whenAbsent`
// while nothing is stored (the map has stored no move yet). Creates nothing.
int32_t SavedCurNode(int32_t whenAbsent);

}  // namespace ember

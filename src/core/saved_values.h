#pragma once
// Readers of the saved values that several parts of the game read. They only
// look up: the store holds sound values, judged by the save key table where
// they come in (the file, SaveManager::SetData).
#include <cstdint>

#include "core/save/save_keys.h"

namespace ember {

// The planet numbers a save can hold, from the save key table.
inline constexpr int kPlanetCount = kMaxPlanet + 1;  // 0 the outermost planet .. 8 the innermost, 9 the Sun

// "planetNumber", 0 to kMaxPlanet; 0 while nothing is stored.
int SavedPlanet();

// "CurNode", the enemyIndex of the node the player stands on; `whenAbsent`
// while nothing is stored (the map has stored no move yet).
int32_t SavedCurNode(int32_t whenAbsent);

}  // namespace ember

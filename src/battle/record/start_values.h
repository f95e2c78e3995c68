#pragma once
// A new player's record as designer data: data/player_start.json, read once
// and checked like the other data files; a file that breaks a rule is named
// and the built-in copy is used.
#include <nlohmann/json.hpp>

namespace ember {

inline constexpr const char* kPlayerStartFile = "player_start.json";

struct PlayerStartValues {
  int level = 1;
  int attack = 1;
  int defense = 1;
  int maxHealth = 16;
  int health = 16;
  int maxMana = 12;  // the first battle starts with a quarter of it
  int experience = 0;
  int experienceThisLevel = 0;
  int levelFromLastZone = 0;
};

// The rules: an object holding exactly the fields above (and "comment"),
// whole numbers within the stat ranges a save may hold, the level at least 1,
// the health at most its maximum, the experience this level at most the
// experience. Throws DataError naming the entry.
PlayerStartValues ParsePlayerStart(const nlohmann::json& doc);
const PlayerStartValues& PlayerStart();

}  // namespace ember

#pragma once
// The rules of data/roster.json, which names the enemies of every planet
// (Roster() in paths.h serves them with their portrait art paths).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ember::procgen {

inline constexpr const char* kRosterFile = "roster.json";
// About what two lines of the battle's enemy name beside the portrait hold.
inline constexpr size_t kMaxEnemyNameLength = 24;

// {"planets": [{"planet": "Pluto", "enemies": [14 names]}, ...]}: one entry
// per planet from Pluto to the Sun, each named as PlanetName() names it, with
// kRosterSize enemies, the boss last. A name is a text of 1 to
// kMaxEnemyNameLength characters without control characters, with a letter
// or digit, and no other enemy of its planet shares its CompactName (the
// portrait's name). Throws DataError naming the entry; returns the names per
// planet.
std::vector<std::vector<std::string>> ParseRoster(const nlohmann::json& doc);

// The letters and digits of an enemy's name, which name its portrait.
std::string CompactName(const std::string& name);

}  // namespace ember::procgen

// Who lives on each planet, read from data/roster.json at start-up.
#include "procgen/roster.h"

#include <cctype>
#include <map>

#include "procgen/paths.h"
#include "core/game_data.h"

namespace ember::procgen {

namespace {

using nlohmann::json;

// Characters, not bytes: a UTF-8 continuation byte adds none.
size_t Characters(const std::string& s) {
  size_t n = 0;
  // Counts lead bytes and plain ASCII. "é" is 0xC3 0xA9: 0xC3 masks to 0xC0 and counts, 0xA9 masks
  // to 0x80 and does not, giving 1.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string EnemyName(const json& value, const std::string& entry) {
  if (!value.is_string()) throw DataError(entry, "must be a name");
  const std::string name = value.get<std::string>();
  if (name.empty()) throw DataError(entry, "a name must not be empty");
  // The bytes are read as unsigned because a signed char would make UTF-8 bytes negative, and they
  // would fail the < 0x20 test.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) throw DataError(entry, "a name must not hold control characters");
  if (CompactName(name).empty()) throw DataError(entry, data::Quoted(name) + " needs a letter or digit (A-Z, 0-9)");
  if (const size_t n = Characters(name); n > kMaxEnemyNameLength)
    throw DataError(entry, data::Quoted(name) + " is " + std::to_string(n) + " characters; at most " +
                               std::to_string(kMaxEnemyNameLength));
  return name;
}

std::vector<std::string> ParsePlanet(const json& planet, const std::string& entry, int index) {
  const std::string name = data::Text(planet, entry, "planet");
  // The position in the list decides the planet; the written name only confirms it, so two swapped
  // entries are refused instead of trading enemies.
  if (name != PlanetName(index))
    throw DataError(entry, "\"planet\" must be \"" + PlanetName(index) + "\" (Pluto first, the Sun last), not " +
                               data::Quoted(name));
  const json& enemies = data::List(planet, entry, "enemies");
  // Roster() indexes kRosterSize names per planet without a check of its own and relies on this
  // one.
  if (enemies.size() != size_t(kRosterSize))
    throw DataError(entry, "needs " + std::to_string(kRosterSize) + " enemies, the boss last; it has " +
                               std::to_string(enemies.size()));
  std::vector<std::string> names;
  std::map<std::string, size_t> portraits;
  for (size_t i = 0; i < enemies.size(); ++i) {
    const std::string at = data::At(entry + ".enemies", i);
    names.push_back(EnemyName(enemies[i], at));
    // emplace keeps the earlier entry when the key is taken, so first->second is the index of the
    // enemy that had it. "Rex-1" and "Rex 1" clash, as both shorten to "Rex1"; "REX1" does not,
    // since case is kept.
    if (auto [first, fresh] = portraits.emplace(CompactName(names.back()), i); !fresh)
      throw DataError(at, "\"" + names.back() + "\" has the portrait name of enemies[" + std::to_string(first->second) +
                              "] \"" + names[first->second] + "\"");
  }
  return names;
}

}  // namespace

// Order and case are kept: "Dr. Zed-9" becomes "DrZed9". The cast is needed because isalnum is
// undefined for negative values other than EOF.
std::string CompactName(const std::string& name) {
  std::string out;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  return out;
}

std::vector<std::vector<std::string>> ParseRoster(const json& doc) {
  if (!doc.is_object()) throw DataError("", "the file must hold one object");
  const json& planets = data::List(doc, "", "planets");
  if (planets.size() != size_t(kPlanetCount))
    throw DataError("planets", "needs one entry for each planet, Pluto to the Sun; it has " +
                                   std::to_string(planets.size()));
  std::vector<std::vector<std::string>> names;
  for (size_t p = 0; p < planets.size(); ++p) names.push_back(ParsePlanet(planets[p], data::At("planets", p), int(p)));
  return names;
}

const std::vector<RosterEntry>& Roster(int planet) {
  // Built on the first call and shared afterwards; C++ makes other threads wait for it. If the
  // initialiser throws, the next call tries again.
  static const std::vector<std::vector<RosterEntry>> roster = [] {
    const auto names = GameData::Load<std::vector<std::vector<std::string>>>(kRosterFile, ParseRoster);
    std::vector<std::vector<RosterEntry>> all;
    for (int p = 0; p < kPlanetCount; ++p) {
      std::vector<RosterEntry> zone;
      for (int i = 0; i < kRosterSize; ++i)
        zone.push_back({names[size_t(p)][size_t(i)], PortraitArtPath(p, i), i == kRosterSize - 1});
      all.push_back(std::move(zone));
    }
    return all;
  }();
  // Static, so the reference returned for a planet out of range stays valid.
  static const std::vector<RosterEntry> none;
  return planet >= 0 && planet < kPlanetCount ? roster[size_t(planet)] : none;
}

}  // namespace ember::procgen

#pragma once
// Changed designer data for a simulation (`simulate --set FILE.json`), so a
// designer can ask how the journeys go with another shrine heal or other
// start values without editing data/:
//
//   {"name": "stronger shrines",
//    "changes": {"map.json": {"/planets/0/shrineHeal": 20, "/planets/1/shrineHeal": 25},
//                "player_start.json": {"/maxHealth": 20, "/health": 20}}}
//
// Each change names a value the shipped file holds (a JSON pointer) and gives
// one of the same kind; the changed files must pass the game's own checks.
// The journeys read them from an overlay folder (GameData::OverlayDir).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ember {

struct DataChange {
  std::string file;  // a name in data/, such as "map.json"
  std::string at;    // a JSON pointer into it
  nlohmann::json was, now;
};

struct DataSettings {
  std::string name;
  std::vector<DataChange> changes;  // by file, then pointer
  // The changed files whole, by name, as the overlay holds them.
  std::vector<std::pair<std::string, std::string>> files;
};

// The settings file read, applied to the shipped data and checked; nullopt
// with one line in `why` (naming the file and the change) on any fault.
std::optional<DataSettings> ReadDataSettings(const std::filesystem::path& file, std::string* why);

// The changed files written into `dir` (made if missing).
bool WriteDataOverlay(const DataSettings& settings, const std::filesystem::path& dir, std::string* why);

// What the report says was changed; null for the shipped data.
nlohmann::ordered_json SettingsJson(const DataSettings* settings);

// One line for the terminal: "the shipped data" or the name and each change.
std::string DescribeSettings(const nlohmann::ordered_json& settings);

}  // namespace ember

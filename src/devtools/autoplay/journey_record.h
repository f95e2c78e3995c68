#pragma once
// One machine-readable line per journey event, printed by the journey log and
// read back by `emberlode-tools simulate`:
//
//   record kind=battle planet=P node=N ring=R enemyLevel=E playerLevel=L result=victory|defeat seconds=S at=T
//   record kind=shrine planet=P node=N health=H at=T
//   record kind=arrival planet=P level=L attack=A defense=D health=H maxHealth=M mana=M at=T
//   record kind=complete at=T
//
// `at` is the simulated time since the start of the run, `seconds` the length
// of the battle, both in seconds with two decimals; `health` of a shrine is
// the health after healing, `mana` of an arrival the maximum mana. Fields are
// single-space separated key=value pairs; a reader ignores keys it does not
// know, so lines may grow without breaking older readers.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ember {

constexpr int kJourneyFirstPlanet = 0;
constexpr int kJourneySunPlanet = 9;

struct BattleEvent {
  int planet = 0;
  int node = 0;
  int ring = 0;
  int enemyLevel = 0;
  int playerLevel = 0;
  bool victory = false;
  double seconds = 0;  // simulated length of the battle
};

struct ShrineEvent {
  int planet = 0;
  int node = 0;
  int healthAfter = 0;
};

// The player on reaching a planet.
struct ArrivalEvent {
  int planet = 0;
  int level = 0;
  int attack = 0;
  int defense = 0;
  int health = 0;
  int maxHealth = 0;
  int maxMana = 0;
};

struct CompleteEvent {};

using JourneyEvent = std::variant<BattleEvent, ShrineEvent, ArrivalEvent, CompleteEvent>;

struct JourneyRecord {
  JourneyEvent event;
  double at = 0;  // simulated seconds since the start
};

inline constexpr std::string_view kRecordPrefix = "record ";

std::string FormatRecord(const JourneyRecord& record);

// A line that starts with kRecordPrefix and is not a valid record (unknown
// kind, a required key missing or given twice, a value that is not a number
// or out of range) gives nullopt, and so does any other line.
std::optional<JourneyRecord> ParseRecord(std::string_view line);

}  // namespace ember

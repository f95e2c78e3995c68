/*
 * Prints generated enemies as JSON, either for one node or for the whole map. RunEncounterCommand
 * reads the options, settles on a player seed, and passes planet, ring, node, comet flag and seed
 * to GenerateEncounter; AddStats copies the outcome into a row. The seed comes from the command
 * line if given there, otherwise from the data folder's preferences. Every refusal goes through
 * Fail, so it ends with the matching usage line and status 2.
 */
#include "tools/encounter_cli.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "core/game_names.h"
#include "core/tool_json.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "map/encounter.h"
#include "map/map_graph.h"

namespace ember {

namespace {

const char* const kEncounterUsage =
    "encounter --planet P --ring R --node N [--comet] [--player-seed S] [--data-dir DIR]";
const char* const kEncountersUsage = "encounters [--player-seed S] [--data-dir DIR]";

// The numbers are optional because 0 is a valid planet, ring and node, so it cannot stand for "not
// given".
struct Options {
  std::optional<int> planet, ring, node, seed;
  bool comet = false;
  std::string dataDir;
};

// Parses as long and narrows to int at the end; this loses nothing as long as the caller's limits
// fit an int, as those in the option table do.
std::optional<int> WholeNumber(const std::string& text, long lo, long hi) {
  long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end || value < lo || value > hi) return std::nullopt;
  return int(value);
}

// Returns the status so that a caller can report and leave in one statement.
int Fail(std::ostream& err, const std::string& cmd, const std::string& why) {
  err << cmd << ": " << why << '\n'
      << "usage: emberlode-tools " << (cmd == "encounter" ? kEncounterUsage : kEncountersUsage) << '\n';
  return 2;
}

// The seed the game uses: the preferences of the data folder. The tool only
// reads them; a folder where the game has not run yet has none.
std::optional<int> SeedFromPreferences(const Options& o, std::string* why) {
  const std::string dir = o.dataDir.empty() ? eng::AppPaths::PersistentDataPath() : o.dataDir;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    *why = "no data folder " + dir + "; pass --player-seed";
    return std::nullopt;
  }
  eng::AppPaths::SetPersistentDataPath(dir);
  eng::Prefs::Unload();
  // Asked before reading the value, so that an absent seed and one out of range get different
  // messages.
  if (!eng::Prefs::HasKey(keys::kPlayerSeed)) {
    *why = std::string("no \"") + keys::kPlayerSeed + "\" in " + eng::AppPaths::Join(dir, "prefs.json") +
           "; pass --player-seed";
    return std::nullopt;
  }
  // A value the game would draw again is no seed it plays with.
  const int seed = eng::Prefs::GetInt(keys::kPlayerSeed, 0);
  if (seed < kPlayerSeedMin || seed > kPlayerSeedMax) {
    *why = std::string("\"") + keys::kPlayerSeed + "\" in " + eng::AppPaths::Join(dir, "prefs.json") +
           " is not a whole number from 1 to 999; pass --player-seed";
    return std::nullopt;
  }
  return seed;
}

// ordered_json keeps insertion order, so these fields appear in this order, after any position
// fields the caller has already put in the row.
void AddStats(nlohmann::ordered_json& row, const EncounterStats& s) {
  row["level"] = s.level;
  row["attack"] = s.attack;
  row["defense"] = s.defense;
  row["health"] = s.health;
  row["exp"] = s.exp;
  row["boss"] = s.boss;
}


}  // namespace

void PrintEncounterToolsUsage(std::ostream& out) {
  out << "  " << kEncounterUsage << "\n"
      << "                                       {\"level\": L, \"attack\": A, \"defense\": D, \"health\": H, \"exp\": E, \"boss\": B}\n"
      << "  " << kEncountersUsage << "\n"
      << "                                       every planet's enemy nodes, comet or not, as a JSON list\n";
}

int RunEncounterCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || (args[0] != "encounter" && args[0] != "encounters")) return -1;
  const std::string& cmd = args[0];
  const bool one = cmd == "encounter";
  Options o;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out << "usage: emberlode-tools " << (one ? kEncounterUsage : kEncountersUsage) << '\n';
      return 0;
    }
    if (one && arg == "--comet") {
      o.comet = true;
      continue;
    }
    // Each row ties a flag to the option it fills and the range it accepts. Rows marked onlyOne
    // are passed over for "encounters", so "--planet" there ends up as an unexpected argument. The
    // ranges bound each number by itself; whether all three node numbers were given is checked
    // after the loop.
    struct Numeric {
      const char* flag;
      std::optional<int>* into;
      long lo, hi;
      bool onlyOne;
    } numerics[] = {
        {"--planet", &o.planet, 0, 9, true},
        {"--ring", &o.ring, 0, 3, true},
        {"--node", &o.node, 0, 3, true},
        {"--player-seed", &o.seed, INT32_MIN, INT32_MAX, false},
    };
    bool known = false;
    for (const Numeric& n : numerics) {
      if (arg != n.flag || (n.onlyOne && !one)) continue;
      known = true;
      if (i + 1 >= args.size()) return Fail(err, cmd, std::string(n.flag) + " needs a value");
      if (n.into->has_value()) return Fail(err, cmd, std::string(n.flag) + " given twice");
      const std::string& text = args[++i];
      *n.into = WholeNumber(text, n.lo, n.hi);
      if (!n.into->has_value())
        return Fail(err, cmd, std::string(n.flag) + " needs a whole number " + std::to_string(n.lo) + " to " +
                                  std::to_string(n.hi) + ", not \"" + text + "\"");
    }
    if (known) continue;
    if (arg == "--data-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return Fail(err, cmd, "--data-dir needs a folder");
      o.dataDir = args[++i];
      continue;
    }
    return Fail(err, cmd, "unexpected argument \"" + arg + "\"");
  }
  if (one && (!o.planet || !o.ring || !o.node)) return Fail(err, cmd, "--planet, --ring and --node are all needed");
  // Preferences are opened only when no seed was given. A seed on the command line may be any
  // 32-bit number, while a stored one has to lie in the game's range.
  if (!o.seed) {
    std::string why;
    o.seed = SeedFromPreferences(o, &why);
    if (!o.seed) return Fail(err, cmd, why);
  }

  if (one) {
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    AddStats(row, GenerateEncounter({*o.planet, *o.ring, *o.node, o.comet}, *o.seed));
    out << ToolJsonLine(row) << '\n';
    return 0;
  }
  // The array is written row by row, one node per line, instead of being built in memory first.
  const MapGraph& graph = MapGraph::Shipped();
  out << "[";
  bool first = true;
  for (int p = 0; p < MapGraph::kPlanets; ++p)
    for (size_t i = 0; i < graph.nodes.size(); ++i) {
      const MapGraphNode& n = graph.nodes[i];
      if (n.shrine) continue;
      // Only positions 1 to 11 without "NotMoon" can become the comet.
      const bool cometPossible = i >= 1 && i <= 11 && !n.HasTag("NotMoon");
      // A node that can become the comet gives two rows, the plain one first; the others give one.
      // Position 0, position 12 and a "NotMoon" node at position 5 each get only the row with
      // comet false.
      for (bool comet : {false, true}) {
        if (comet && !cometPossible) continue;
        nlohmann::ordered_json row = {{"planet", p}, {"ring", n.ring}, {"node", n.nodeIndex},
                                      {"enemyIndex", n.enemyIndex}, {"comet", comet}};
        AddStats(row, GenerateEncounter({p, n.ring, n.nodeIndex, comet}, *o.seed));
        // The separator goes before each row, so the last one has no trailing comma, which JSON
        // forbids.
        out << (first ? "\n  " : ",\n  ") << ToolJsonLine(row);
        first = false;
      }
    }
  out << "\n]\n";
  return 0;
}

}  // namespace ember

/*
 * Runs the capture, enemy-move and damage rules on values from the command line and prints the
 * result as one JSON line. The table in Commands() serves the dispatch, the option checks and the
 * usage text alike. RunRulesCommand finds the command's row, has ParseOptions split the arguments
 * into a map from name to text, and hands that map to the matching Run function, which converts
 * the texts and calls the rule. The parsers throw UsageError on bad input, and RunRulesCommand
 * turns it into a message and status 2.
 */
#include "tools/rules_cli.h"

#include <charconv>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "battle/rules/capture.h"
#include "battle/rules/damage.h"
#include "core/tool_json.h"

namespace ember::rules {
namespace {

constexpr int kMinPlanet = 0;
constexpr int kMaxPlanet = 9;

// One row per subcommand. The names in options carry no leading dashes, and ParseOptions refuses a
// name that is not among them.
struct Command {
  const char* name;
  const char* usage;
  const char* summary;
  std::set<std::string> options;
};

// The table is built on the first call and then kept, so the pointers FindCommand returns into it
// stay valid.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"capture", "capture --card V --table A,B,...", "{\"exists\": true|false}", {"card", "table"}},
      {"enemy-move", "enemy-move --hand A,B,... --table C,D,...", "the enemy's card and captured table cards",
       {"hand", "table"}},
      {"damage", "damage --attack A --defense D [--attacker player|enemy] [--planet P]", "{\"damage\": N}",
       {"attack", "defense", "attacker", "planet"}},
  };
  return commands;
}

const Command* FindCommand(const std::string& name) {
  for (const Command& c : Commands())
    if (name == c.name) return &c;
  return nullptr;
}

// A bad argument; the message names what was wrong.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A blank string gives an empty view. The result points into the caller's characters and must not
// outlive them.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// from_chars does not skip blanks itself, hence the Trim: " 7 " gives 7. "7 8", "+7", an empty
// text and a number too large for int all give nothing.
std::optional<int> ParseInt(std::string_view text) {
  text = Trim(text);
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

// Both bounds are inclusive. `what` completes the message after "needs".
int ParseRange(const std::string& option, const std::string& text, int lo, int hi,
               const std::string& what) {
  const auto value = ParseInt(text);
  if (!value || *value < lo || *value > hi)
    throw UsageError("--" + option + " needs " + what + ", not \"" + text + "\"");
  return *value;
}

int ParseCardValue(const std::string& option, std::string_view text) {
  const auto value = ParseInt(text);
  if (!value || *value < kMinCardValue || *value > kMaxCardValue)
    throw UsageError("--" + option + " takes card values " + std::to_string(kMinCardValue) +
                     " to " + std::to_string(kMaxCardValue) + ", not \"" + std::string(text) +
                     "\"");
  return *value;
}

std::vector<int> ParseCardList(const std::string& option, const std::string& text) {
  std::vector<int> values;
  // Without this return a blank list would reach ParseCardValue as one empty item and be refused,
  // though an empty table is allowed.
  if (Trim(text).empty()) return values;
  std::string_view rest = text;
  while (true) {
    const auto comma = rest.find(',');
    // On the last item comma is npos, and substr then takes all that is left. "3,5" is cut into
    // "3" and "5"; "3," into "3" and an empty item, which ParseCardValue refuses.
    values.push_back(ParseCardValue(option, rest.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return values;
}

using Options = std::map<std::string, std::string>;

Options ParseOptions(const Command& command, const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The size test refuses a bare "--", which has no name after it.
    if (arg.rfind("--", 0) != 0 || arg.size() == 2)
      throw UsageError("unexpected argument \"" + arg + "\"");
    std::string name = arg.substr(2);
    std::string value;
    if (const auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    } else {
      // Tested before the next argument is taken, so an unknown option at the end is reported as
      // unknown and not as lacking a value. The test after the branches is for the name=value
      // form.
      if (!command.options.count(name)) throw UsageError("unknown option \"" + arg + "\"");
      if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
      // The next argument is taken as it stands, even with dashes in front: "--attack --defense"
      // stores "--defense" as the attack's text, which fails later as a number.
      value = args[++i];
    }
    if (!command.options.count(name)) throw UsageError("unknown option \"--" + name + "\"");
    // emplace keeps the existing entry and reports false for a repeated name.
    if (!options.emplace(name, value).second) throw UsageError("--" + name + " given twice");
  }
  return options;
}

const std::string& Required(const Options& options, const std::string& name) {
  const auto it = options.find(name);
  if (it == options.end()) throw UsageError("missing --" + name);
  return it->second;
}

nlohmann::ordered_json RunCapture(const Options& options) {
  const int card = ParseCardValue("card", Required(options, "card"));
  const std::vector<int> table = ParseCardList("table", Required(options, "table"));
  return {{"exists", CaptureExists(card, table)}};
}

nlohmann::ordered_json RunEnemyMove(const Options& options) {
  const std::vector<int> hand = ParseCardList("hand", Required(options, "hand"));
  const std::vector<int> table = ParseCardList("table", Required(options, "table"));
  // This has to come before the choice is made, because choice.hand is read below without a test.
  if (hand.empty()) throw UsageError("--hand needs at least one card");
  const EnemyChoice choice = ChooseEnemyMove(hand, table);
  std::vector<int> captured;
  // The choice holds positions in the table, not card values: positions 0 and 2 in 4,6,5 come out
  // as 4 and 5.
  for (std::size_t i : choice.capture) captured.push_back(table[i]);
  return {{"card", hand[*choice.hand]}, {"capture", captured}};
}

nlohmann::ordered_json RunDamage(const Options& options) {
  constexpr int maxStat = std::numeric_limits<int>::max();
  const int attack = ParseRange("attack", Required(options, "attack"), 0, maxStat,
                                "a whole number 0 or more");
  const int defense = ParseRange("defense", Required(options, "defense"), 0, maxStat,
                                 "a whole number 0 or more");
  Side attacker = Side::PLAYER;
  if (const auto it = options.find("attacker"); it != options.end()) {
    if (it->second == "enemy")
      attacker = Side::ENEMY;
    else if (it->second != "player")
      throw UsageError("--attacker is player or enemy, not \"" + it->second + "\"");
  }
  std::optional<int> planet;
  if (const auto it = options.find("planet"); it != options.end())
    planet = ParseRange("planet", it->second, kMinPlanet, kMaxPlanet, "a planet number 0 to 9");
  // The enemy's damage hangs on the planet; guessing one would mislead.
  if (attacker == Side::ENEMY && !planet) throw UsageError("--attacker enemy needs --planet");
  // Only a player's attack can get here without a planet, and kMinPlanet then fills the parameter.
  return {{"damage", HitDamage(attacker, attack, defense, planet.value_or(kMinPlanet))}};
}

void PrintUsage(std::ostream& os) {
  bool first = true;
  for (const Command& c : Commands()) {
    os << (first ? "usage: " : "       ") << c.usage << '\n';
    first = false;
  }
}

}  // namespace

bool IsRulesCommand(const std::string& name) { return FindCommand(name) != nullptr; }

std::vector<std::pair<std::string, std::string>> RulesUsage() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Command& c : Commands()) out.emplace_back(c.usage, c.summary);
  return out;
}

int RunRulesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Command* command = args.empty() ? nullptr : FindCommand(args[0]);
  if (!command) {
    if (!args.empty()) err << "unknown command \"" << args[0] << "\"\n";
    PrintUsage(err);
    return 2;
  }
  // Help is looked for among all the arguments before any option is parsed, so it wins even after
  // a wrong option or in the place of a value.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      out << "usage: " << command->usage << '\n';
      return 0;
    }
  }
  try {
    const Options options = ParseOptions(*command, args);
    nlohmann::ordered_json result;
    const std::string name = command->name;
    // The last branch takes whatever the first two do not, so a new row in Commands() needs a
    // branch of its own here.
    if (name == "capture")
      result = RunCapture(options);
    else if (name == "enemy-move")
      result = RunEnemyMove(options);
    else
      result = RunDamage(options);
    // Printed only after the Run function has returned, so a refused argument leaves nothing on
    // `out`.
    out << ToolJsonLine(result) << '\n';
    return 0;
  } catch (const UsageError& e) {
    err << command->name << ": " << e.what() << '\n' << "usage: " << command->usage << '\n';
    return 2;
  }
}

}  // namespace ember::rules

/*
 * Turns one level number into a JSON line with the experience it requires and its maximum health,
 * both worked out by PlayerInfo. RunLevelCommand first collects the option's text, and ParseLevel
 * judges it only once the whole command line has been read. Rejected arguments leave through Fail,
 * which writes the reason and gives status 2.
 */
#include "tools/level_cli.h"

#include <charconv>
#include <optional>

#include "battle/record/player_info.h"
#include "core/tool_json.h"

namespace ember {

namespace {

const char* const kUsage = "level --level L";

}  // namespace

const char* LevelUsage() { return kUsage; }

namespace {

std::optional<int> ParseLevel(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars must stop exactly at the end, so "12x" fails although 12 was read. A number too
  // large for int sets ec.
  if (text.empty() || ec != std::errc{} || ptr != end || value < 0 || value > kMaxToolLevel) return std::nullopt;
  return value;
}

int Fail(std::ostream& err, const std::string& why) {
  err << "level: " << why << '\n' << "usage: " << kUsage << '\n';
  return 2;
}

}  // namespace

int RunLevelCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> text;
  for (size_t i = args.empty() ? 0 : 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out << "usage: " << kUsage << '\n';
      return 0;
    }
    std::string value;
    if (arg == "--level") {
      if (i + 1 >= args.size()) return Fail(err, "--level needs a value");
      value = args[++i];
    } else if (arg.rfind("--level=", 0) == 0) {
      value = arg.substr(8);
    } else {
      return Fail(err, "unexpected argument \"" + arg + "\"");
    }
    // text is set by the first --level, even to an empty value, so a second one is refused whether
    // or not the two agree.
    if (text) return Fail(err, "--level given twice");
    text = value;
  }
  if (!text) return Fail(err, "missing --level");
  const std::optional<int> level = ParseLevel(*text);
  if (!level)
    return Fail(err, "--level needs a whole number 0 to " + std::to_string(kMaxToolLevel) + ", not \"" + *text + "\"");
  nlohmann::ordered_json row;
  row["level"] = *level;
  row["required"] = PlayerInfo::CalcExpReq(*level);
  row["maxHealth"] = PlayerInfo::MaxHealthForLevel(*level);
  out << ToolJsonLine(row) << '\n';
  return 0;
}

}  // namespace ember

/*
 * Reads a save file and either prints its entries as JSON or lists what the check finds in it.
 * RunSaveCommand settles help, the form and the number of arguments before it touches the file.
 * Both forms then share one SaveFile::Read and part only afterwards. Usage mistakes give 2; a
 * failed read or a finding of the check gives 1.
 */
#include "tools/save_command.h"

#include "core/save/save_file.h"
#include "core/save/save_report.h"

namespace ember {

std::vector<std::pair<std::string, std::string>> SaveUsage() {
  return {{"save dump FILE", "the save file as JSON"},
          {"save check FILE", "exit 0 when the game reads FILE as it is, else what it would mend and exit 1"}};
}

int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto usage = [](std::ostream& to) {
    bool first = true;
    for (const auto& [usage, summary] : SaveUsage()) {
      to << (first ? "usage: " : "       ") << "emberlode-tools " << usage << "\n";
      first = false;
    }
  };
  auto isHelp = [](const std::string& a) { return a == "--help" || a == "-h"; };
  if (!args.empty() && isHelp(args[0])) {
    usage(out);
    return 0;
  }
  if (args.empty() || (args[0] != "dump" && args[0] != "check")) {
    if (!args.empty()) err << "emberlode-tools save: unknown command '" << args[0] << "'\n";
    usage(err);
    return 2;
  }
  // Help wins over the count of arguments below, so "dump a b --help" still prints the usage and
  // returns 0.
  for (size_t i = 1; i < args.size(); ++i)
    if (isHelp(args[i])) {
      out << "usage: emberlode-tools save " << args[0] << " FILE\n";
      return 0;
    }
  if (args.size() != 2) {
    err << "emberlode-tools save " << args[0] << ": "
        << (args.size() < 2 ? std::string("needs a FILE") : "one FILE only, not also '" + args[2] + "'") << "\n";
    usage(err);
    return 2;
  }
  const std::string& path = args[1];
  SaveFile::Result r = SaveFile::Read(path);
  if (!r.ok) {
    // Most reasons name the file already.
    err << (r.error.find(path) != std::string::npos ? r.error : path + ": " + r.error) << "\n";
    return 1;
  }
  if (args[0] == "dump") {
    // Values that cannot be read show as null; what they were is said apart.
    for (const SaveValueReport& u : r.unreadable) err << path << ": " << u.message << "\n";
    out << SaveDumpJson(r.entries) << "\n";
    // Unreadable values are reported on `err` only; they do not change the dump's status.
    return 0;
  }
  // The same judgement the game makes of every value it reads.
  const size_t count = r.entries.size();
  const std::vector<std::string> lines = SaveCheckLines(r);
  for (const std::string& line : lines) err << path << ": " << line << "\n";
  // The findings have gone to `err`; the ok line appears on `out` only when there are none.
  if (!lines.empty()) return 1;
  out << path << ": ok, " << count << (count == 1 ? " entry" : " entries") << "\n";
  return 0;
}

}  // namespace ember

// emberlode-tools simulate merge: the parts of a sharded run as the report of
// one run of all their journeys.
#include <filesystem>
#include <ostream>

#include "simulate/balance_report.h"
#include "simulate/journey_part.h"
#include "simulate/report_files.h"
#include "simulate/simulate_command.h"

namespace ember {

const char* const kSimulateMergeUsage = "simulate merge DIR... [--out DIR]";

namespace fs = std::filesystem;

// Both loops start from index 2, since "simulate" and "merge" fill the first two places. No folder
// is made until every part has been read and merged. Status 2 means bad arguments or parts that do
// not make one run, 1 a part that cannot be read or a failed write.
int RunSimulateMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto usage = [&](const std::string& why) {
    err << "simulate merge: " << why << "\nusage: " << kSimulateMergeUsage << "\n";
    return 2;
  };
  fs::path outDir = "simulation";
  bool outGiven = false;
  std::vector<fs::path> inputs;
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      out << "usage: " << kSimulateMergeUsage << "\n";
      return 0;
    }
    // "--out DIR" consumes the next argument, while "--out=DIR" is cut after its six leading
    // characters, so "--out=" gives an empty value and is refused below.
    if (a == "--out" || a.rfind("--out=", 0) == 0) {
      if (outGiven) return usage("--out given twice");
      if (a == "--out" && i + 1 >= args.size()) return usage("--out needs a folder");
      const std::string value = a == "--out" ? args[++i] : a.substr(6);
      if (value.empty()) return usage("--out needs a folder");
      outDir = value;
      outGiven = true;
    } else if (a.rfind("--", 0) == 0) {
      return usage("unknown option " + a);
    } else {
      inputs.emplace_back(a);
    }
  }
  if (inputs.empty()) return usage("give the folders the parts were written to (each holds part.json)");

  std::vector<SimulationPart> parts;
  std::vector<std::string> names;
  for (const fs::path& in : inputs) {
    std::error_code ec;
    // A folder stands for the part file inside it. Any other path, even one that does not exist,
    // goes to ReadPart as given, because is_directory with an error code answers false instead of
    // throwing.
    const fs::path file = fs::is_directory(in, ec) ? in / kPartFile : in;
    std::string why;
    std::optional<SimulationPart> part = ReadPart(file, &why);
    if (!part) {
      err << "simulate merge: " << why << "\n";
      return 1;
    }
    // names[i] describes parts[i], so both lists must grow together, and the label is built before
    // the part is moved from.
    names.push_back(file.string() + " (part " + std::to_string(part->shard.part) + "/" +
                    std::to_string(part->shard.parts) + ")");
    parts.push_back(std::move(*part));
  }
  std::string why;
  std::optional<SimulationPart> whole = MergeParts(std::move(parts), names, &why);
  if (!whole) {
    err << "simulate merge: " << why << "; nothing written\n";
    return 2;
  }

  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    err << "simulate merge: could not make " << outDir.string() << ": " << ec.message() << "\n";
    return 1;
  }
  // Summarise is handed only results, seed and cap, so the settings have to be copied over
  // separately.
  BalanceReport report = Summarise(whole->results, whole->seed, whole->secondsCap);
  report.settings = whole->settings;
  const bool written = WriteReportFiles(outDir, report, whole->results, err);
  out << ReportTable(report);
  const bool anyFailed = ReportUnfinished(whole->results, err);
  if (report.malformedLines > 0) err << "simulate: " << report.malformedLines << " malformed record lines skipped\n";
  err << "simulate merge: " << inputs.size() << " parts, " << report.journeys << " journeys, " << report.finished
      << " finished\n";
  if (written) err << "simulate: report in " << outDir.string() << "/\n";
  // The status the one run of all the journeys would have ended with.
  return written && !anyFailed && report.finished == report.journeys ? 0 : 1;
}

}  // namespace ember

/*
 * Plays a batch of journeys and reports on them, or hands over to merge or compare. Parse turns
 * the arguments into Options, which fill a JourneyPlan; RunJourneys plays the plan while a
 * ProgressLine shows how far it is. The results are then summarised and written either as one part
 * file or as the full report. A temporary work folder links the steps: the changed data goes into
 * it, stderr logs of failed journeys are read from it, and CleanUp empties it last.
 */
#include "simulate/simulate_command.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

#include "simulate/balance_report.h"
#include "simulate/data_settings.h"
#include "simulate/journey_part.h"
#include "simulate/journey_runner.h"
#include "simulate/report_files.h"

namespace ember {

const char* const kSimulateUsage =
    "simulate --journeys N [--seed S] [--jobs J] [--out DIR] [--game PATH] [--seconds CAP] [--wall-limit W] "
    "[--shard K/N] [--set FILE.json]";

namespace {

namespace fs = std::filesystem;

// Also used when a seed is drawn from the clock, to leave room above it for the largest run.
constexpr long long kMaxJourneys = 100000;
constexpr long long kMaxJobs = 1024;
// Simulated seconds a journey may take before it counts as stuck: far more
// than a journey through every planet needs.
constexpr long long kDefaultSecondsCap = 200000;
constexpr long long kDefaultWallLimit = 3600;

// Seed and shard are optional so that Parse can tell "not given" from a real value. Journeys needs
// no such wrapper: the option accepts 1 or more, so 0 means it was missing.
struct Options {
  int journeys = 0;
  std::optional<long long> seed;
  int jobs = 0;  // 0: the cores this process may use
  fs::path out = "simulation";
  std::string game;
  long long secondsCap = kDefaultSecondsCap;
  long long wallLimit = kDefaultWallLimit;
  std::optional<ShardSpec> shard;
  fs::path set;
};

// Thrown by Number and Parse, and caught in RunSimulateCommand, which prints the reason with the
// usage and returns 2.
struct BadArguments {
  std::string why;
};

// The whole text must be the number: "12x" stops before the end and is refused, as are "+5" and "
// 5", which from_chars does not accept. A value too large for long long sets the error code, so it
// is refused too instead of wrapping.
std::optional<long long> WholeNumber(const std::string& text, long long lo, long long hi) {
  long long v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc{} || ptr != end || v < lo || v > hi) return std::nullopt;
  return v;
}

long long Number(const std::string& name, const std::string& text, long long lo, long long hi) {
  auto v = WholeNumber(text, lo, hi);
  if (!v)
    throw BadArguments{name + " needs a whole number " + std::to_string(lo) + " to " + std::to_string(hi) + ", not \"" +
                       text + "\""};
  return *v;
}

// Works in two passes. The first pairs names with values and refuses repeats; the second converts
// them in the map's alphabetical order, not the order typed. Checks that involve two options come
// last, when all of them are known.
Options Parse(const std::vector<std::string>& args) {
  Options o;
  std::map<std::string, std::string> given;
  for (size_t i = 1; i < args.size(); ++i) {
    std::string name = args[i], value;
    // Only the first "=" splits, so "--out=a=b" gives the name "--out" and the value "a=b".
    const size_t eq = name.find('=');
    if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    } else {
      if (name.rfind("--", 0) != 0) throw BadArguments{"unexpected argument \"" + name + "\""};
      if (i + 1 >= args.size()) throw BadArguments{name + " needs a value"};
      value = args[++i];
    }
    if (!given.emplace(name, value).second) throw BadArguments{name + " given twice"};
  }
  for (const auto& [name, value] : given) {
    if (name == "--journeys") {
      o.journeys = int(Number(name, value, 1, kMaxJourneys));
    } else if (name == "--seed") {
      o.seed = Number(name, value, 0, INT_MAX);
    } else if (name == "--jobs") {
      o.jobs = int(Number(name, value, 1, kMaxJobs));
    } else if (name == "--seconds") {
      o.secondsCap = Number(name, value, 1, 1000000000);
    } else if (name == "--wall-limit") {
      o.wallLimit = Number(name, value, 0, 1000000000);
    } else if (name == "--out") {
      if (value.empty()) throw BadArguments{"--out needs a folder"};
      o.out = value;
    } else if (name == "--game") {
      if (value.empty()) throw BadArguments{"--game needs a program"};
      o.game = value;
    } else if (name == "--shard") {
      o.shard = ParseShard(value);
      if (!o.shard)
        throw BadArguments{"--shard needs K/N, part K of N parts with 1 <= K <= N (such as 2/4), not \"" + value +
                           "\""};
    } else if (name == "--set") {
      if (value.empty()) throw BadArguments{"--set needs a settings file"};
      o.set = value;
    } else {
      throw BadArguments{"unknown option " + name};
    }
  }
  if (o.journeys == 0) throw BadArguments{"missing --journeys"};
  // The last journey plays seed + journeys - 1, which must still fit an int. With seed 2147483640,
  // 8 journeys end exactly on 2147483647 and pass, while 9 are refused. The sum is done in long
  // long, so the check itself cannot overflow.
  if (o.seed && *o.seed + o.journeys - 1 > INT_MAX)
    throw BadArguments{"--seed plus --journeys must stay below " + std::to_string(INT_MAX)};
  if (o.shard && !o.seed) throw BadArguments{"--shard needs --seed, so that every part plays the journeys of one run"};
  if (o.shard && o.shard->parts > o.journeys)
    throw BadArguments{"--shard " + given["--shard"] + ": " + std::to_string(o.shard->parts) + " parts of " +
                       std::to_string(o.journeys) + " journeys would leave parts empty"};
  return o;
}

// The affinity mask counts the cores this process is allowed to run on, which can be fewer than
// the machine has. The fallback may report 0 for "unknown", so both paths give at least 1.
int UsableCores() {
#ifndef __EMSCRIPTEN__  // the web's C library declares the affinity call but has none
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
#endif
  return int(std::max(std::thread::hardware_concurrency(), 1u));
}

// The game sits beside this tools program.
std::string GameBesideTools() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // Without a readable link the bare name is returned, which the later access check resolves
  // against the current folder, not PATH.
  if (ec) return "emberlode";
  return (self.parent_path() / "emberlode").string();
}

std::optional<fs::path> MakeWorkFolder(std::ostream& err) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  // mkdtemp replaces the six X's in place, so the pattern has to be a writable string, and it
  // holds the real folder name afterwards.
  std::string pattern = (base / "emberlode-simulate-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    err << "simulate: could not make a folder in " << base.string() << "\n";
    return std::nullopt;
  }
  return fs::path(pattern);
}

// The last line a failed child wrote to its stderr, which usually says why.
std::string LastErrorLine(const fs::path& work, int journey) {
  std::ifstream f(work / ("journey-" + std::to_string(journey) + ".stderr.log"), std::ios::binary);
  if (!f) return "";
  f.seekg(0, std::ios::end);
  const std::streamoff size = f.tellg();
  // Reads at most the final 4096 bytes, so a huge log costs little; a last line longer than that
  // loses its beginning. Trailing line ends are stripped before the search: "a\nb\n" becomes
  // "a\nb", and the text after the last break is "b".
  const std::streamoff tail = std::min<std::streamoff>(size, 4096);
  f.seekg(size - tail);
  std::string text(size_t(tail), '\0');
  f.read(text.data(), tail);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const size_t start = text.rfind('\n');
  return start == std::string::npos ? text : text.substr(start + 1);
}

// Data of finished journeys goes; that of the others stays for a look.
void CleanUp(const fs::path& work, const std::vector<JourneyResult>& results, std::ostream& err) {
  std::error_code ec;
  bool kept = false;
  for (const JourneyResult& r : results) {
    if (!r.finished) {
      kept = true;
      continue;
    }
    // Errors in `ec` are ignored on purpose of the signature: a folder that cannot be removed does
    // not change the exit status.
    fs::remove_all(work / ("journey-" + std::to_string(r.index)), ec);
    fs::remove(work / ("journey-" + std::to_string(r.index) + ".stderr.log"), ec);
  }
  if (kept)
    err << "simulate: data folders and stderr logs of unfinished journeys kept in " << work.string() << "\n";
  else
    fs::remove_all(work, ec);
}

// Shows progress on one terminal line that is rewritten in place, or as separate lines in a log.
// On a terminal, "\r" returns to the start and the escape sequence erases what a longer earlier
// text left behind. The clock starts at construction, so the object should be made right before
// the run it times.
class ProgressLine {
 public:
  ProgressLine(std::ostream& err, int journeys, bool terminal) : err_(err), journeys_(journeys), terminal_(terminal) {}

  void Show(const JourneyProgress& p) {
    if (!terminal_ && p.done == lastDone_) return;  // a log file gets one line per finished journey
    lastDone_ = p.done;
    char buf[160];
    std::snprintf(buf, sizeof buf, "simulate: %d/%d journeys done, %d running, %d unfinished, %.0f s wall", p.done,
                  journeys_, p.running, p.unfinished, Elapsed());
    err_ << (terminal_ ? "\r" : "") << buf << (terminal_ ? "\x1b[K" : "\n") << std::flush;
  }
  void End() {
    if (terminal_) err_ << "\n";
  }
  double Elapsed() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

 private:
  std::ostream& err_;
  int journeys_;
  bool terminal_;
  // No real count is -1, so the first call prints even with nothing done yet.
  int lastDone_ = -1;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

// Checks come in order of cost: arguments, settings file and game program are all tested before
// any folder is made. From MakeWorkFolder on, each way out has to deal with the work folder,
// either by removing it or through CleanUp.
int RunSimulateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() > 1 && args[1] == "merge") return RunSimulateMerge(args, out, err);
  if (args.size() > 1 && args[1] == "compare") return RunSimulateCompare(args, out, err);
  // Must come before Parse, which would take "--help" for an option that needs a value.
  for (size_t i = 1; i < args.size(); ++i)
    if (args[i] == "--help" || args[i] == "-h") {
      out << "usage: " << kSimulateUsage << "\n       " << kSimulateMergeUsage << "\n       "
          << kSimulateCompareUsage << "\n";
      return 0;
    }
  Options o;
  try {
    o = Parse(args);
  } catch (const BadArguments& bad) {
    err << "simulate: " << bad.why << "\nusage: " << kSimulateUsage << "\n";
    return 2;
  }
  std::optional<DataSettings> settings;
  if (!o.set.empty()) {
    std::string why;
    settings = ReadDataSettings(o.set, &why);
    if (!settings) {
      err << "simulate: --set " << why << "\n";
      return 2;
    }
  }

  JourneyPlan plan;
  plan.game = o.game.empty() ? GameBesideTools() : o.game;
  if (access(plan.game.c_str(), X_OK) != 0) {
    err << "simulate: no game program at " << plan.game << " (give one with --game PATH)\n";
    return 1;
  }
  if (!o.seed) {
    // The remainder is at most 2147383646, so even 100000 journeys end at seed 2147483645, inside
    // an int. The seed is printed because it is the only way to repeat the run.
    o.seed = (long long)(std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1)) %
             (INT_MAX - kMaxJourneys);
    err << "simulate: seed " << *o.seed << " (give --seed " << *o.seed << " to play these journeys again)\n";
  }
  const ShardSpec shard = o.shard.value_or(ShardSpec{});
  const JourneyRange range = ShardRange(o.journeys, shard);
  plan.first = range.first;
  plan.journeys = range.count;
  plan.seed = *o.seed;
  // More jobs than journeys would have nothing to do. A shard is limited by its own count, not by
  // that of the whole run.
  plan.jobs = std::min(o.jobs > 0 ? o.jobs : UsableCores(), plan.journeys);
  plan.secondsCap = o.secondsCap;
  plan.wallLimit = o.wallLimit;
  std::error_code ec;
  fs::create_directories(o.out, ec);
  if (ec) {
    err << "simulate: could not make " << o.out.string() << ": " << ec.message() << "\n";
    return 1;
  }
  std::optional<fs::path> work = MakeWorkFolder(err);
  if (!work) return 1;
  plan.work = *work;
  if (settings) {
    std::string why;
    // The overlay lives inside the work folder, so it goes with it when all journeys finish and
    // stays beside the kept data when one does not.
    const fs::path overlay = plan.work / "changed-data";
    if (!WriteDataOverlay(*settings, overlay, &why)) {
      err << "simulate: " << why << "\n";
      // CleanUp is not reached from here, so the work folder is removed by hand.
      fs::remove_all(plan.work, ec);
      return 1;
    }
    plan.dataOverlay = overlay.string();
    err << "simulate: playing " << DescribeSettings(SettingsJson(&*settings)) << "\n";
  }
  if (o.shard)
    err << "simulate: part " << shard.part << "/" << shard.parts << ": journeys " << range.first << " to "
        << range.first + range.count - 1 << " of " << o.journeys << "\n";

  // isatty tells only about file descriptor 2, so `err` must also be std::cerr itself; another
  // stream gets plain lines without control characters.
  ProgressLine progress(err, plan.journeys, &err == &std::cerr && isatty(STDERR_FILENO));
  std::vector<JourneyResult> results = RunJourneys(plan, [&](const JourneyProgress& p) { progress.Show(p); });
  progress.End();
  // Taken before the report is built, so the wall time covers the journeys and not the writing of
  // files.
  const double wall = progress.Elapsed();

  BalanceReport report = Summarise(results, plan.seed, plan.secondsCap);
  report.settings = SettingsJson(settings ? &*settings : nullptr);
  bool written = false;
  if (o.shard) {
    // The part keeps the seed and journey count of the whole run, not its own first seed. With
    // seed 100, a part that starts at journey 5 plays 105 first but still stores 100. The results
    // are copied in, since the lists below need them again.
    SimulationPart part{plan.seed, o.journeys, shard, plan.secondsCap, report.settings, results};
    written = WriteWholeFile(o.out / kPartFile, PartJson(part), err);
  } else {
    written = WriteReportFiles(o.out, report, results, err);
  }

  out << ReportTable(report);
  const bool anyFailed =
      ReportUnfinished(results, err, [&](int journey) { return LastErrorLine(plan.work, journey); });
  if (report.malformedLines > 0) err << "simulate: " << report.malformedLines << " malformed record lines skipped\n";
  // The report counts in hundredths, so 12345 becomes 123.45 seconds.
  const double simulated = double(report.centiseconds) / 100.0;
  char summary[256];
  std::snprintf(summary, sizeof summary,
                "simulate: %d %s, %d finished, in %.1f s wall on %d %s; %.0f simulated s, %.0f simulated s "
                "per wall s\n",
                report.journeys, report.journeys == 1 ? "journey" : "journeys", report.finished, wall, plan.jobs,
                plan.jobs == 1 ? "job" : "jobs", simulated, wall > 0 ? simulated / wall : 0.0);
  err << summary;
  if (written && o.shard)
    err << "simulate: part " << shard.part << "/" << shard.parts << " in " << (o.out / kPartFile).string()
        << "; simulate merge puts the parts together\n";
  else if (written)
    err << "simulate: report in " << o.out.string() << "/\n";
  CleanUp(plan.work, results, err);
  // A run that finished fewer journeys than it was asked for is no success.
  return written && !anyFailed && report.finished == report.journeys ? 0 : 1;
}

}  // namespace ember

// emberlode-tools simulate compare: two balance reports side by side, per
// planet, with what each run changed and the differences.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "simulate/data_settings.h"
#include "simulate/simulate_command.h"
#include "core/game_data.h"
#include "devtools/autoplay/journey_record.h"
#include "engine/safe_file.h"

namespace ember {

const char* const kSimulateCompareUsage = "simulate compare A B";

namespace {

namespace fs = std::filesystem;
using ordered = nlohmann::ordered_json;

// The cap handed to the reader, 64 MiB.
constexpr size_t kMaxReportBytes = size_t(64) << 20;

struct Loaded {
  std::string name;
  ordered doc;
};

// Takes a report file or the folder holding report.json. On failure it returns nothing and puts a
// message in *why, which must not be null.
std::optional<Loaded> Load(const fs::path& in, std::string* why) {
  std::error_code ec;
  // The error_code form does not throw; a path that does not exist counts as no folder, and the
  // read below reports it.
  const fs::path file = fs::is_directory(in, ec) ? in / "report.json" : in;
  const std::string shown = data::Printable(file.string(), 200);
  eng::SafeFile::ReadResult r = eng::SafeFile::ReadRegular(file.string(), kMaxReportBytes, /*followLinks=*/true);
  if (r.status != eng::SafeFile::ReadStatus::Ok) {
    *why = shown + ": " + (r.status == eng::SafeFile::ReadStatus::Missing ? std::string("no such file")
                           : r.why.empty()                                ? std::string("cannot be read")
                                                                          : data::Printable(r.why));
    return std::nullopt;
  }
  // With exceptions switched off, bad JSON comes back as a discarded value, tested next. The check
  // on "planets" is what lets Planet index it without looking again.
  ordered doc = ordered::parse(r.bytes, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("planets") || !doc["planets"].is_array()) {
    *why = shown + ": not a balance report (simulate writes report.json)";
    return std::nullopt;
  }
  return Loaded{shown, std::move(doc)};
}

// A figure of the report, absent when missing, null or not a number.
std::optional<double> Number(const ordered& obj, const std::vector<const char*>& path) {
  const ordered* at = &obj;
  for (const char* key : path) {
    // Each step needs an object holding the key. For arrival, level, mean on a planet nobody
    // arrived at, level is null, so the walk stops at "mean" and the cell shows a dash.
    if (!at->is_object() || !at->contains(key)) return std::nullopt;
    at = &(*at)[key];
  }
  if (!at->is_number()) return std::nullopt;
  const double v = at->get<double>();
  return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

const ordered& Planet(const ordered& report, size_t i) {
  // Static, so that a reference to it can be returned; looking up any figure in it finds nothing.
  // The other result points into the report, which must outlive it.
  static const ordered kNone = ordered::object();
  const ordered& planets = report["planets"];
  return i < planets.size() && planets[i].is_object() ? planets[i] : kNone;
}

// A row of cells to compare: the keys leading from a planet's object to the number, and the
// decimals used for both values and their difference.
struct Figure {
  const char* title;
  std::vector<const char*> path;
  int decimals;
};

std::string Cell(std::optional<double> v, int decimals) {
  if (!v) return "-";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, *v);
  return buf;
}

// "=" when both are the same as shown, else the signed difference.
std::string Difference(std::optional<double> a, std::optional<double> b, int decimals) {
  // A star means that one side alone has the figure; blank means neither has.
  if (!a || !b) return a || b ? "*" : "";
  const std::string sa = Cell(a, decimals), sb = Cell(b, decimals);
  // Compares the printed text: 0.5001 and 0.5004 at three decimals both read 0.500 and give "=".
  if (sa == sb) return "=";
  char buf[48];
  // Subtracts the unrounded values, so the last digit may differ from what the two cells suggest:
  // 0.4 and 1.6 without decimals print as 0 and 2, with +1.
  std::snprintf(buf, sizeof buf, "%+.*f", decimals, *b - *a);
  return buf;
}

std::string Heading(const char* letter, const Loaded& r) {
  const ordered& d = r.doc;
  // A report without a "settings" key is described as one whose settings are null.
  std::string line = std::string(letter) + ": " + r.name + ": " +
                     DescribeSettings(d.contains("settings") ? d["settings"] : ordered(nullptr));
  line += "; " + Cell(Number(d, {"journeys"}), 0) + " journeys, seed " + Cell(Number(d, {"seed"}), 0) + ", " +
          Cell(Number(d, {"finished"}), 0) + " finished, " + Cell(Number(d, {"secondsToComplete", "mean"}), 0) +
          " simulated s to the Sun's fall on average";
  return line;
}

}  // namespace

int RunSimulateCompare(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The first two arguments are the command words. Help is looked for before the count is checked,
  // so it works with any number of arguments.
  for (size_t i = 2; i < args.size(); ++i)
    if (args[i] == "--help" || args[i] == "-h") {
      out << "usage: " << kSimulateCompareUsage << "\n";
      return 0;
    }
  // A leading "--" is refused here instead of being tried as a path. Wrong usage returns 2, a
  // report that fails to load 1.
  if (args.size() != 4 || args[2].rfind("--", 0) == 0 || args[3].rfind("--", 0) == 0) {
    err << "simulate compare: give two reports (a folder holding report.json, or the file)\nusage: "
        << kSimulateCompareUsage << "\n";
    return 2;
  }
  std::string why;
  std::optional<Loaded> a = Load(args[2], &why);
  // B is loaded only if A was, so `why` still holds the reason for A.
  std::optional<Loaded> b = a ? Load(args[3], &why) : std::nullopt;
  if (!a || !b) {
    err << "simulate compare: " << why << "\n";
    return 1;
  }

  const Figure figures[] = {
      {"win rate", {"winRate"}, 3},
      {"defeats", {"defeats"}, 0},
      {"arrival level", {"arrival", "level", "mean"}, 2},
      {"arrival health", {"arrival", "health", "mean"}, 2},
      {"shrines used", {"shrinesUsed"}, 0},
      {"s/journey", {"meanSecondsPerJourney"}, 1},
  };
  constexpr int kCell = 7;
  // Three cells of 7 and the two spaces after them make 23, so each title starts above its own
  // group.
  constexpr int kGroup = 3 * kCell + 2;
  out << Heading("A", *a) << "\n" << Heading("B", *b) << "\n";
  for (const char* key : {"seed", "journeys"})
    if (a->doc.value(key, ordered()) != b->doc.value(key, ordered())) {
      // A key missing from both reports counts as equal. The first differing key is named and the
      // loop ends, so the note appears at most once.
      out << "note: the two played other journeys (" << key << " differs), so chance is in the differences too\n";
      break;
    }

  char buf[64];
  // Twelve wide, like the row start below: two for the number, a space and nine for the name.
  std::string line = std::string(12, ' ');
  for (const Figure& f : figures) {
    std::snprintf(buf, sizeof buf, "%-*s", kGroup, f.title);
    line += buf;
  }
  auto trimmed = [](std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Drops the padding of the last column, so no line ends in spaces.
    return text;
  };
  out << trimmed(line) << "\n";
  line = "planet      ";
  for (size_t i = 0; i < std::size(figures); ++i) {
    std::snprintf(buf, sizeof buf, "%*s%*s%*s  ", kCell, "A", kCell, "B", kCell, "B-A");
    line += buf;
  }
  out << trimmed(line) << "\n";
  // The position in the array is the planet number, as ReportJson writes the planets from 0 up
  // without gaps.
  for (size_t p = kJourneyFirstPlanet; p <= size_t(kJourneySunPlanet); ++p) {
    const ordered& pa = Planet(a->doc, p);
    const ordered& pb = Planet(b->doc, p);
    // B supplies the name when A has no entry for the planet or no name in it.
    const ordered& named = pa.contains("name") ? pa : pb;
    const std::string name =
        named.contains("name") && named["name"].is_string() ? data::Printable(named["name"].get<std::string>(), 8) : "?";
    std::snprintf(buf, sizeof buf, "%-2zu %-9s", p, name.c_str());
    line = buf;
    for (const Figure& f : figures) {
      const auto va = Number(pa, f.path), vb = Number(pb, f.path);
      std::snprintf(buf, sizeof buf, "%*s%*s%*s  ", kCell, Cell(va, f.decimals).c_str(), kCell,
                    Cell(vb, f.decimals).c_str(), kCell, Difference(va, vb, f.decimals).c_str());
      line += buf;
    }
    out << trimmed(line) << "\n";
  }
  // Zero means the comparison was printed, even when the reports differ.
  return 0;
}

}  // namespace ember

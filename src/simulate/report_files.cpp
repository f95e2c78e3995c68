/*
 * Writes the simulator's output files and lists the journeys that did not finish. WriteReportFiles
 * turns a report and its results into three texts and passes each to WriteWholeFile, which goes
 * through a ".tmp" neighbour. Nothing here throws on a failed write: the message goes to `err` and
 * the result is false.
 */
#include "simulate/report_files.h"

#include <fstream>

#include "simulate/balance_chart.h"

namespace ember {

namespace fs = std::filesystem;

bool WriteWholeFile(const fs::path& path, const std::string& text, std::ostream& err) {
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f << text;
    // The stream buffers, so a full disk may show only at the flush; testing earlier could rename
    // a truncated file.
    f.flush();
    if (!f) {
      err << "simulate: could not write " << temp.string() << "\n";
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    err << "simulate: could not write " << path.string() << ": " << ec.message() << "\n";
    return false;
  }
  return true;
}

bool WriteReportFiles(const fs::path& dir, const BalanceReport& report, const std::vector<JourneyResult>& results,
                      std::ostream& err) {
  bool written = WriteWholeFile(dir / "report.json", ReportJson(report), err);
  // The call stands left of && so that it still runs after an earlier file failed.
  written = WriteWholeFile(dir / "journeys.csv", JourneysCsv(results), err) && written;
  written = WriteWholeFile(dir / "balance.svg", BalanceSvg(report), err) && written;
  return written;
}

bool ReportUnfinished(const std::vector<JourneyResult>& results, std::ostream& err,
                      const std::function<std::string(int journey)>& lastErrorLine) {
  bool anyFailed = false;
  for (const JourneyResult& r : results) {
    if (r.finished) continue;
    err << "simulate: journey " << r.index << " (seed " << r.seed << "): " << r.problem << "\n";
    if (!r.failed) continue;
    anyFailed = true;
    const std::string said = lastErrorLine ? lastErrorLine(r.index) : "";
    if (!said.empty()) err << "  its last line on stderr: " << said << "\n";
  }
  return anyFailed;
}

}  // namespace ember

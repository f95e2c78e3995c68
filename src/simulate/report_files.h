#pragma once
// The simulator's files on disk: each written beside its target and renamed
// over it, so a reader never sees half a file.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "simulate/balance_report.h"

namespace ember {

bool WriteWholeFile(const std::filesystem::path& path, const std::string& text, std::ostream& err);

// report.json, journeys.csv and balance.svg in `dir`; false when one could
// not be written (said on `err`).
bool WriteReportFiles(const std::filesystem::path& dir, const BalanceReport& report,
                      const std::vector<JourneyResult>& results, std::ostream& err);

// Lists the journeys that did not finish on `err`; true when one of them
// failed (died, hung, never started) rather than ran out of simulated time.
// `lastErrorLine` gives what a failed journey last said on stderr, if known.
bool ReportUnfinished(const std::vector<JourneyResult>& results, std::ostream& err,
                      const std::function<std::string(int journey)>& lastErrorLine = {});

}  // namespace ember

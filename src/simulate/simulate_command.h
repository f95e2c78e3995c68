#pragma once
// emberlode-tools simulate: whole journeys played by the game's bot in
// parallel child processes, summed up as a balance report in DIR:
// report.json, journeys.csv and balance.svg. Progress and wall times go to
// `err` only, so the same seed writes the same files. With --shard K/N it
// plays one part of the journeys and writes part.json, and `simulate merge`
// makes the report of the parts; `simulate compare` sets two reports side by
// side.
#include <ostream>
#include <string>
#include <vector>

namespace ember {

extern const char* const kSimulateUsage;
extern const char* const kSimulateMergeUsage;
extern const char* const kSimulateCompareUsage;

// `args` starts with "simulate". 0 when the report is written and no child
// failed (journeys that ran out of simulated time are figures, not faults);
// 1 when a child died or the report could not be written; 2 for bad arguments.
int RunSimulateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `args` starts with "simulate", "merge": the parts' report as one run of all
// their journeys would write it, and its status; 2 when the parts do not make
// one whole run (or bad arguments).
int RunSimulateMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `args` starts with "simulate", "compare": the per-planet figures of two
// reports and their differences. 0, or 1 when a report cannot be read, 2 for
// bad arguments.
int RunSimulateCompare(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ember

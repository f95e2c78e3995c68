#pragma once
// emberlode-tools simulate: whole journeys played by the game's bot in
// parallel child processes, summed up as a balance report in DIR:
// report.json, journeys.csv and balance.svg. Progress and wall times go to
// `err` only, so the same seed writes the same files.
#include <ostream>
#include <string>
#include <vector>

namespace ember {

extern const char* const kSimulateUsage;

// `args` starts with "simulate". 0 when the report is written and no child
// failed (journeys that ran out of simulated time are figures, not faults);
// 1 when a child died or the report could not be written; 2 for bad arguments.
int RunSimulateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ember

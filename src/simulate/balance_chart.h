#pragma once
// The balance report as a chart a designer reads at a glance: player and
// enemy level per planet as lines (the enemy's range as whiskers), defeats
// per planet as bars on their own axis. Plain SVG, fixed number formatting.
#include <string>

#include "simulate/balance_report.h"

namespace ember {

std::string BalanceSvg(const BalanceReport& report);

}  // namespace ember

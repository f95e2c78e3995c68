/*
 * Keeps the running totals of the bots' journey and prints a line for each reported event. Each
 * report updates the totals first, then formats a record stamped by Now() and sends it through
 * Print. Totals, printer, clock and limit share one state in the app context, so callers need no
 * log object.
 */
#include "devtools/autoplay/journey_log.h"

#include <cstdio>

#include "battle/record/player_info.h"
#include "engine/app_context.h"
#include "engine/engine.h"

namespace ember {

namespace {

struct JourneyState {
  JourneyTotals totals;
  std::function<void(const std::string&)> printer;
  std::function<double()> clock;
  int journeyLimit = 0;
};

JourneyState& S() { return eng::AppContext::Current().Get<JourneyState>(); }

// A clock that was set wins over the engine's; with neither, the time is 0.
double Now() {
  if (S().clock) return S().clock();
  return eng::Engine::Exists() ? double(eng::Engine::Get().unscaledTime()) : 0.0;
}

void Print(const std::string& line) {
  if (S().printer) {
    S().printer(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", s);
  return buf;
}

}  // namespace

ArrivalEvent ArrivalOf(const PlayerInfo& player, int planet) {
  return {.planet = planet,
          .level = player.Level(),
          .attack = player.attackStat,
          .defense = player.defenseStat,
          .health = player.currentHealth,
          .maxHealth = player.totalHealth,
          .maxMana = player.totalMana};
}

void JourneyLog::BattleFinished(const BattleEvent& battle) {
  ++S().totals.battles;
  if (!battle.victory) ++S().totals.defeats;
  Print(FormatRecord({battle, Now()}));
}

void JourneyLog::ShrineUsed(const ShrineEvent& shrine) {
  ++S().totals.shrines;
  Print(FormatRecord({shrine, Now()}));
}

void JourneyLog::PlanetReached(const ArrivalEvent& arrival) {
  JourneyTotals& t = S().totals;
  t.planet = arrival.planet;
  t.level = arrival.level;
  // Read once, so the record and the summary line carry the same time.
  const double now = Now();
  Print(FormatRecord({arrival, now}));
  Print("journey planet=" + std::to_string(t.planet) + " battles=" + std::to_string(t.battles) +
        " defeats=" + std::to_string(t.defeats) + " level=" + std::to_string(t.level) + " seconds=" + Seconds(now));
}

void JourneyLog::JourneyComplete() {
  ++S().totals.completions;
  const double now = Now();
  Print(FormatRecord({CompleteEvent{}, now}));
  Print("journey complete seconds=" + Seconds(now));
  // Checked after both lines are printed. With a limit of 2 the first completion plays on and the
  // second asks the engine to quit; a limit of 0 turns this off.
  if (S().journeyLimit > 0 && S().totals.completions >= S().journeyLimit && eng::Engine::Exists())
    eng::Engine::Get().RequestQuit();
}

void JourneyLog::SetJourneyLimit(int journeys) { S().journeyLimit = journeys; }

JourneyTotals JourneyLog::Totals() { return S().totals; }

void JourneyLog::SetPrinter(std::function<void(const std::string&)> printer) { S().printer = std::move(printer); }

void JourneyLog::SetClock(std::function<double()> clock) { S().clock = std::move(clock); }

}  // namespace ember

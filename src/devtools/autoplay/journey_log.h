#pragma once
// The bots' account of a whole journey. Bots report what happened; the log
// keeps the totals since the start of the run and prints, for each event, a
// record line (journey_record.h) and, on reaching a planet or the end of the
// journey, the summary line a person reads:
//   journey planet=P battles=B defeats=D level=L seconds=S
//   journey complete seconds=S
// Seconds are simulated: the unscaled game time since the start, so a hint
// that freezes play still counts as time the player spent.
#include <functional>
#include <string>

#include "devtools/autoplay/journey_record.h"

namespace ember {

class PlayerInfo;

// The player's record as an arrival on `planet`.
ArrivalEvent ArrivalOf(const PlayerInfo& player, int planet);

struct JourneyTotals {
  int battles = 0;  // victories and defeats
  int defeats = 0;
  int shrines = 0;
  int planet = kJourneyFirstPlanet;  // the last planet reached
  int level = 0;                      // the player's level on reaching it
  int completions = 0;                // times the Sun's boss fell
};

class JourneyLog {
 public:
  static void BattleFinished(const BattleEvent& battle);
  static void ShrineUsed(const ShrineEvent& shrine);
  static void PlanetReached(const ArrivalEvent& arrival);
  // The Sun's boss has fallen; the journey may go on at the next planet,
  // unless that was the last journey asked for: then the app quits.
  static void JourneyComplete();
  // Journeys to play before the app quits; 0 plays on.
  static void SetJourneyLimit(int journeys);

  static JourneyTotals Totals();

  // Each line goes to `printer`; nullptr prints to stdout and flushes, so a
  // reader of a pipe sees every line even if the game dies just after.
  static void SetPrinter(std::function<void(const std::string&)> printer);
  // Simulated seconds since the start; nullptr reads the engine's clock.
  static void SetClock(std::function<double()> clock);
};

}  // namespace ember

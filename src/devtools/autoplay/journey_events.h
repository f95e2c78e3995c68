#pragma once
// What the bots tell the journey log, read from the game's own state: the
// enemy carrier, the player record and the map graph.
#include "devtools/autoplay/journey_record.h"

namespace ember {

// The battle about to be fought: the carrier's planet, node and enemy level,
// the node's ring (a boss, the tutorial's included, is on the boss ring) and
// the player's level going in. `victory` and `seconds` are left for the end.
BattleEvent BattleAboutToStart();
// Logs the battle; a victory over the Sun's boss completes the journey.
void ReportBattleEnd(BattleEvent battle, bool victory, double seconds);
// The player on arriving at `planet`, from the player record.
void ReportArrival(int planet);

}  // namespace ember

/*
 * Builds the journey log's events from live game state. A battle is described in two steps: a
 * snapshot taken before it starts, then the outcome and length added when it ends.
 */
#include "devtools/autoplay/journey_events.h"

#include "battle/record/player_info.h"
#include "battle/setup/enemy_info.h"
#include "devtools/autoplay/journey_log.h"
#include "map/map_graph.h"

namespace ember {

namespace {
// The event carries no boss flag, so the carrier must still describe the battle just fought when
// this runs.
bool SunBossFell(const BattleEvent& b) {
  const EnemyInfo* carrier = EnemyInfo::Instance();
  return b.victory && b.planet == kJourneySunPlanet && carrier && carrier->isBoss;
}
}  // namespace

BattleEvent BattleAboutToStart() {
  BattleEvent b;
  if (const EnemyInfo* carrier = EnemyInfo::Instance()) {
    b.planet = carrier->zoneNum;
    b.node = carrier->enemyIndex;
    b.enemyLevel = carrier->enemyLevel;
    const MapGraphNode* node = MapGraph::Shipped().Find(carrier->enemyIndex);
    // The boss flag wins over the graph, and a node the graph lacks gets ring 0.
    b.ring = carrier->isBoss ? MapGraph::kBossRing : node ? node->ring : 0;
  }
  if (PlayerInfo* record = PlayerInfo::Instance()) {
    record->EnsureLoaded();
    b.playerLevel = record->Level();
  }
  return b;
}

void ReportBattleEnd(BattleEvent battle, bool victory, double seconds) {
  battle.victory = victory;
  battle.seconds = seconds;
  JourneyLog::BattleFinished(battle);
  if (SunBossFell(battle)) JourneyLog::JourneyComplete();
}

void ReportArrival(int planet) {
  PlayerInfo* record = PlayerInfo::Instance();
  if (!record) return;
  record->EnsureLoaded();
  JourneyLog::PlanetReached(ArrivalOf(*record, planet));
}

}  // namespace ember

/*
 * Copies the shipped map's nodes, kept in graph order, and the skill ids into one SaveWorld for
 * the save checks.
 */
#include "assets/save_world.h"

#include "assets/skills_data.h"
#include "core/save/save_keys.h"
#include "map/map_graph.h"

namespace ember {

void RegisterSaveWorld() {
  const MapGraph& graph = MapGraph::Shipped();
  SaveWorld world;
  world.startNode = graph.startNode;
  world.bossRing = MapGraph::kBossRing;
  for (const MapGraphNode& n : graph.nodes)
    world.nodes.push_back({n.enemyIndex, n.ring, {n.adjacent.begin(), n.adjacent.end()},
                           {n.checkpointReturnsTo.begin(), n.checkpointReturnsTo.end()}});
  // Loads the skill table if nothing has used it yet.
  for (const SkillDefinition& d : SkillDefinitions()) world.skills.push_back(d.id);
  SetSaveWorld(std::move(world));
}

}  // namespace ember

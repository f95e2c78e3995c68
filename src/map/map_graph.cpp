/*
 * Turns the map JSON into a MapGraph and refuses data that breaks the map's rules. Parse reads the
 * nodes first, refusing duplicate identifiers on the way, and then checks the rules that span
 * nodes: existing neighbours, a place for the comet, checkpoint returns and a path to the boss.
 * The planets come last. A broken rule throws a DataError naming the entry, so a caller of Parse
 * gets a checked graph or none. Shipped loads once and hands the same graph to later callers.
 */
#include "map/map_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "core/game_data.h"

namespace ember {

namespace {

using nlohmann::json;

using data::At;
using data::Field;
using data::Int;

float Number(const json& obj, const std::string& entry, const char* key) {
  const json& v = Field(obj, entry, key);
  if (!v.is_number()) throw DataError(entry, std::string("\"") + key + "\" must be a number");
  // 1e300 is a JSON number, but no float: checked before it is cut down.
  const double d = v.get<double>();
  // Written as a negated <= so that NaN, which fails the comparison, is refused as well.
  if (!(std::abs(d) <= std::numeric_limits<float>::max()))
    throw DataError(entry, std::string("\"") + key + "\" is out of range");
  return float(d);
}

std::vector<int> NodeList(const std::string& entry, const char* key, const json& list) {
  const std::string wrong = std::string("\"") + key + "\" must be a list of enemyIndex values";
  if (!list.is_array()) throw DataError(entry, wrong);
  std::vector<int> out;
  for (size_t i = 0; i < list.size(); ++i) {
    // A value such as 2.0 is refused too, because the JSON library holds it as floating point and
    // not as an integer.
    if (!list[i].is_number_integer()) throw DataError(entry, wrong);
    // Read whole: a huge value cut down to an int could name another node.
    out.push_back(Int(list[i], At(entry + "." + key, i)));
  }
  return out;
}

MapGraphNode ParseNode(const json& j, const std::string& entry) {
  MapGraphNode n;
  n.enemyIndex = Int(j, entry, "enemyIndex");
  n.ring = Int(j, entry, "ring");
  n.nodeIndex = Int(j, entry, "nodeIndex");
  if (n.enemyIndex < 0) throw DataError(entry, "enemyIndex must not be negative");
  if (n.ring < 0 || n.ring > MapGraph::kBossRing) throw DataError(entry, "ring must be 0 to 3");
  // MapLayout places a node at nodeIndex quarter turns, so an index of 4 would fall on the place
  // of 0.
  if (n.nodeIndex < 0 || n.nodeIndex > 3) throw DataError(entry, "nodeIndex must be 0 to 3");
  n.shrine = data::Bool(j, entry, "shrine", false);
  if (auto it = j.find("tags"); it != j.end()) {
    if (!it->is_array()) throw DataError(entry, "\"tags\" must be a list of texts");
    for (const json& t : *it) {
      if (!t.is_string()) throw DataError(entry, "\"tags\" must be a list of texts");
      n.tags.push_back(t.get<std::string>());
    }
  }
  n.adjacent = NodeList(entry, "adjacent", Field(j, entry, "adjacent"));
  if (auto it = j.find("checkpointReturnsTo"); it != j.end())
    n.checkpointReturnsTo = NodeList(entry, "checkpointReturnsTo", *it);
  return n;
}

MapPlanetEntry ParsePlanet(const json& j, const std::string& entry) {
  MapPlanetEntry p;
  p.background = data::NonEmptyText(j, entry, "background");
  p.planetSprite = data::NonEmptyText(j, entry, "planetSprite");
  p.shrine = data::NonEmptyText(j, entry, "shrine");
  p.shrineHeal = Int(j, entry, "shrineHeal");
  p.overviewPivot = Number(j, entry, "overviewPivot");
  p.pointerY = Number(j, entry, "pointerY");
  if (p.shrineHeal < 0) throw DataError(entry, "shrineHeal must not be negative");
  if (p.overviewPivot < 0 || p.overviewPivot > 1) throw DataError(entry, "overviewPivot must be 0 to 1");
  return p;
}

// From the start node, moving only to adjacent nodes on the same ring or
// further in (the rings behind lock), the boss must be reachable.
void CheckBossReachable(const MapGraph& g) {
  std::set<int> seen{g.startNode};
  std::vector<int> todo{g.startNode};
  while (!todo.empty()) {
    const MapGraphNode* n = g.Find(todo.back());
    todo.pop_back();
    if (!n) continue;
    if (n->ring == MapGraph::kBossRing) return;
    for (int a : n->adjacent) {
      const MapGraphNode* next = g.Find(a);
      // Links count in the direction they are listed, and one from ring 2 to ring 1 is ignored
      // even if it were the sole way on. The insert stands last so that a node refused for its
      // ring is not marked as seen and can still be reached from a ring further out. Marking on
      // insertion also ends loops of links.
      if (next && next->ring >= n->ring && seen.insert(a).second) todo.push_back(a);
    }
  }
  throw DataError("nodes", "no path of adjacent nodes leads from node " + std::to_string(g.startNode) +
                               " to the boss on ring 3 (a move never goes to an outer ring)");
}

// A checkpoint taken on arriving at a node may return the player to nodes of
// the ring before instead.
void CheckCheckpointReturns(const MapGraph& g, const MapGraphNode& n, const std::string& entry) {
  const std::string at = "a checkpoint at node " + std::to_string(n.enemyIndex);
  if (!n.checkpointReturnsTo.empty() && n.ring == 0) throw DataError(entry, at + " has no ring before it to return to");
  for (int back : n.checkpointReturnsTo) {
    const MapGraphNode* b = g.Find(back);
    // Exactly one ring back: a node on ring 2 may name nodes on ring 1, but not on ring 0 or on
    // its own ring.
    if (!b || b->ring != n.ring - 1)
      throw DataError(entry, at + " returns to node " + std::to_string(back) + ", which must be on ring " +
                                 std::to_string(n.ring - 1));
  }
}

}  // namespace

bool MapGraphNode::HasTag(const std::string& t) const { return std::find(tags.begin(), tags.end(), t) != tags.end(); }

// The result points into nodes, so it is valid only while that vector is neither changed nor
// destroyed. Parse refuses duplicates, so in a parsed graph the first match is the sole one.
const MapGraphNode* MapGraph::Find(int enemyIndex) const {
  for (const MapGraphNode& n : nodes)
    if (n.enemyIndex == enemyIndex) return &n;
  return nullptr;
}

std::vector<std::pair<int, int>> MapGraph::Edges() const {
  std::vector<std::pair<int, int>> out;
  std::set<std::pair<int, int>> seen;
  for (const MapGraphNode& n : nodes)
    for (int a : n.adjacent) {
      // The sorted pair makes both directions one key. If node 5 lists 2 and node 2 lists 5, both
      // give {2, 5}, and the edge is returned once, as (5, 2) when node 5 comes first. A link
      // listed on one side alone still counts.
      auto key = std::minmax(n.enemyIndex, a);
      if (seen.insert(key).second) out.emplace_back(n.enemyIndex, a);
    }
  return out;
}

std::vector<int> MapGraph::EnemyIndices() const {
  std::vector<int> out;
  for (const MapGraphNode& n : nodes)
    if (!n.shrine) out.push_back(n.enemyIndex);
  return out;
}

MapGraph MapGraph::Parse(const json& doc) {
  if (!doc.is_object()) throw DataError("", "the file must hold one object");
  MapGraph g;
  g.startNode = Int(doc, "startNode", "startNode");
  g.backgroundFolder = data::NonEmptyText(doc, "", "backgroundFolder");
  g.planetSpriteFolder = data::NonEmptyText(doc, "", "planetSpriteFolder");
  g.shrineSpriteFolder = data::NonEmptyText(doc, "", "shrineSpriteFolder");

  const json& nodes = Field(doc, "", "nodes");
  if (!nodes.is_array()) throw DataError("nodes", "must be a list");
  std::map<int, size_t> where;
  for (size_t i = 0; i < nodes.size(); ++i) {
    MapGraphNode n = ParseNode(nodes[i], At("nodes", i));
    // A failed emplace leaves the earlier entry in place, so the message can name the node that
    // took the number first.
    if (!where.emplace(n.enemyIndex, i).second)
      throw DataError(At("nodes", i), "enemyIndex " + std::to_string(n.enemyIndex) + " is already used by nodes[" +
                                          std::to_string(where[n.enemyIndex]) + "]");
    g.nodes.push_back(std::move(n));
  }
  // Twelve nodes fill positions 0 to 11, which covers the comet's whole range of 1 to 11.
  if (int(g.nodes.size()) < kMinNodes)
    throw DataError("nodes", "the map needs at least " + std::to_string(kMinNodes) + " nodes, it has " +
                                 std::to_string(g.nodes.size()));

  const int first = kPlanetStartNode;
  const std::string firstName = "enemyIndex " + std::to_string(first);
  // Looked up once the list is full, because a later push_back could move the nodes and leave this
  // pointer dangling.
  const MapGraphNode* one = g.Find(first);
  if (!one) throw DataError("nodes", "no node has " + firstName + ", where every planet starts");
  if (one->ring != 0) throw DataError(At("nodes", where[first]), firstName + " must be on ring 0");
  if (one->shrine) throw DataError(At("nodes", where[first]), firstName + " must hold an enemy, not a shrine");
  if (!g.Find(g.startNode)) throw DataError("startNode", "node " + std::to_string(g.startNode) + " does not exist");

  // A second pass is needed because a node may name neighbours that stand later in the list.
  for (size_t i = 0; i < g.nodes.size(); ++i) {
    const MapGraphNode& n = g.nodes[i];
    for (int a : n.adjacent) {
      if (a == n.enemyIndex) throw DataError(At("nodes", i), "a node must not be adjacent to itself");
      if (!g.Find(a)) throw DataError(At("nodes", i), "adjacent node " + std::to_string(a) + " does not exist");
    }
    if (n.shrine && n.ring == kBossRing) throw DataError(At("nodes", i), "the boss ring holds no shrine");
    // The comet draw looks at the tag and not at the shrine flag, so an untagged shrine could be
    // turned into the comet.
    if (n.shrine && !n.HasTag("NotMoon")) throw DataError(At("nodes", i), "a shrine must carry the tag \"NotMoon\"");
  }

  bool cometPossible = false;
  // These are positions in the list, not enemyIndex values. One untagged node is enough, since
  // MapManager::SetComet draws again until it hits one.
  for (size_t i = kFirstCometPosition; i <= size_t(kLastCometPosition) && i < g.nodes.size(); ++i)
    cometPossible |= !g.nodes[i].HasTag("NotMoon");
  if (!cometPossible)
    throw DataError("nodes", "one of nodes[" + std::to_string(kFirstCometPosition) + "] to nodes[" +
                                 std::to_string(kLastCometPosition) + "] must be free of the tag \"NotMoon\" for the comet");

  for (size_t i = 0; i < g.nodes.size(); ++i) CheckCheckpointReturns(g, g.nodes[i], At("nodes", i));
  bool boss = false;
  for (const MapGraphNode& n : g.nodes) boss |= n.ring == kBossRing;
  if (!boss) throw DataError("nodes", "no node is on ring 3, the boss");
  CheckBossReachable(g);

  const json& planets = Field(doc, "", "planets");
  if (!planets.is_array()) throw DataError("planets", "must be a list");
  // The planet number is the index into this list, so the count must match exactly.
  if (planets.size() != size_t(kPlanets))
    throw DataError("planets", "needs one entry for each planet 0 to " + std::to_string(kPlanets - 1) + ", it has " +
                                   std::to_string(planets.size()));
  for (size_t i = 0; i < planets.size(); ++i) g.planets.push_back(ParsePlanet(planets[i], At("planets", i)));
  return g;
}

const MapGraph& MapGraph::Shipped() {
  // A function-local static is initialised on the first call, and the returned reference stays
  // valid until the program ends.
  static const MapGraph graph = GameData::Load<MapGraph>(kFileName, &MapGraph::Parse);
  return graph;
}

}  // namespace ember

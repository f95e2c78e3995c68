// The map's designer data: the shipped file passes every rule, and each
// broken rule is named with its entry.
#include "map/map_graph.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/game_data.h"
#include "support/harness.h"

namespace ember {
namespace {

using nlohmann::json;

json Shipped() {
  auto text = GameData::BuiltIn(MapGraph::kFileName);
  EXPECT_TRUE(text.has_value());
  return json::parse(std::string(*text));
}

// The node entry with this enemyIndex.
json& NodeOf(json& doc, int enemyIndex) {
  for (json& n : doc["nodes"])
    if (n["enemyIndex"] == enemyIndex) return n;
  throw std::logic_error("no node " + std::to_string(enemyIndex));
}

TEST(MapGraph, TheShippedFileKeepsEveryRule) {
  const MapGraph g = MapGraph::Parse(Shipped());
  EXPECT_EQ(g.planets.size(), 10u);
  EXPECT_GE(g.nodes.size(), 12u);
  ASSERT_NE(g.Find(1), nullptr);
  EXPECT_EQ(g.Find(1)->ring, 0);
  EXPECT_EQ(g.startNode, 1);
  // The file on disk is the one built in.
  std::string why;
  auto onDisk = GameData::ReadText(MapGraph::kFileName, &why);
  ASSERT_TRUE(onDisk) << why;
  EXPECT_EQ(*onDisk, std::string(*GameData::BuiltIn(MapGraph::kFileName)));
}

TEST(MapGraph, EveryBrokenRuleNamesItsEntry) {
  struct Case {
    const char* name;
    std::function<void(json&)> breakIt;
    const char* entry;
    const char* rule;  // a part of the rule's text
  } cases[] = {
      {"node 1 off ring 0", [](json& d) { NodeOf(d, 1)["ring"] = 1; }, "nodes[0]", "enemyIndex 1 must be on ring 0"},
      {"no node 1", [](json& d) { NodeOf(d, 1)["enemyIndex"] = 99; }, "nodes", "no node has enemyIndex 1"},
      {"too few nodes", [](json& d) { d["nodes"].erase(d["nodes"].begin() + 10, d["nodes"].end() - 1); }, "nodes",
       "at least 12 nodes"},
      {"no comet candidate",
       [](json& d) {
         for (size_t i = 1; i <= 11; ++i) d["nodes"][i]["tags"] = json::array({"NotMoon"});
       },
       "nodes", "free of the tag \"NotMoon\""},
      {"planet entries missing", [](json& d) { d["planets"].erase(9); }, "planets", "each planet 0 to 9"},
      {"planet entry broken", [](json& d) { d["planets"][4].erase("shrine"); }, "planets[4]", "\"shrine\" is missing"},
      {"pivot outside 0..1", [](json& d) { d["planets"][2]["overviewPivot"] = 1.5; }, "planets[2]", "overviewPivot"},
      {"boss out of reach",
       [](json& d) {
         for (json& n : d["nodes"])
           if (n["ring"] == 2) n["adjacent"] = json::array();
       },
       "nodes", "to the boss on ring 3"},
      {"reach only by going outward",
       [](json& d) {
         for (int ring1 : {5, 6, 7, 12}) NodeOf(d, ring1)["adjacent"] = json::array({1});
       },
       "nodes", "to the boss"},
      {"checkpoint of node 8 not on the ring before", [](json& d) { NodeOf(d, 7)["ring"] = 2; }, "nodes[8]",
       "returns to node 7, which must be on ring 1"},
      {"checkpoint of node 8 missing", [](json& d) { NodeOf(d, 5)["enemyIndex"] = 55; }, "nodes", ""},
      {"adjacent node unknown", [](json& d) { NodeOf(d, 2)["adjacent"].push_back(42); }, "nodes[1]",
       "adjacent node 42 does not exist"},
      {"duplicate identifier", [](json& d) { NodeOf(d, 3)["enemyIndex"] = 2; }, "nodes[2]", "already used by nodes[1]"},
      {"ring out of range", [](json& d) { NodeOf(d, 2)["ring"] = 4; }, "nodes[1]", "ring must be 0 to 3"},
      {"shrine could be the comet", [](json& d) { NodeOf(d, 12).erase("tags"); }, "nodes[7]", "must carry the tag"},
      {"not a whole number", [](json& d) { NodeOf(d, 2)["nodeIndex"] = "one"; }, "nodes[1]", "whole number"},
  };
  for (const Case& c : cases) {
    json doc = Shipped();
    c.breakIt(doc);
    try {
      MapGraph::Parse(doc);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const DataError& e) {
      EXPECT_EQ(e.entry().rfind(c.entry, 0), 0u) << c.name << ": entry " << e.entry();
      EXPECT_NE(e.rule().find(c.rule), std::string::npos) << c.name << ": " << e.rule();
    }
  }
}

TEST(MapGraph, ABrokenFileIsReportedAndTheBuiltInCopyUsed) {
  eng::test::Harness h;
  json doc = Shipped();
  NodeOf(doc, 1)["ring"] = 2;
  std::ofstream(h.dataDir() + "/map.json") << doc.dump();
  GameData::SetDir(h.dataDir());
  const MapGraph g = GameData::Load<MapGraph>(MapGraph::kFileName, &MapGraph::Parse);
  GameData::SetDir("");
  EXPECT_TRUE(h.LogHas("data/map.json: nodes[0]: enemyIndex 1 must be on ring 0; using the built-in copy"));
  EXPECT_EQ(g.Find(1)->ring, 0);
}

TEST(MapGraph, EdgesListEveryAdjacentPairOnce) {
  const MapGraph g = MapGraph::Parse(Shipped());
  const auto edges = g.Edges();
  std::set<std::pair<int, int>> seen;
  for (auto [a, b] : edges) EXPECT_TRUE(seen.insert(std::minmax(a, b)).second) << a << "-" << b;
  for (const MapGraphNode& n : g.nodes)
    for (int a : n.adjacent) EXPECT_TRUE(seen.count(std::minmax(n.enemyIndex, a)));
}

}  // namespace
}  // namespace ember

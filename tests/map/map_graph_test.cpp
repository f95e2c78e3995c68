// The map's data file: the shipped file passes every rule, and each
// broken rule is named with its entry.
#include "map/map_graph.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/game_data.h"
#include "support/data_files.h"
#include "support/harness.h"

namespace ember {
namespace {

using nlohmann::json;

// Runs MapGraph::Parse on the shipped JSON and on edited forms of it, then checks the graph or the
// message of the refusal. The tests start from the document that Shipped() returns, and the edits
// reach single nodes through NodeOf, which hands out a reference so that an assignment changes the
// document itself. One test takes the longer way through a file on disk and GameData::Load, which
// falls back to the built-in copy when the rules refuse the file. The data folder is set by a
// static call, so it has to be in place before Load runs.
json Shipped() { return ShippedData(MapGraph::kFileName); }

// The node entry with this enemyIndex.
json& NodeOf(json& doc, int enemyIndex) {
  for (json& n : doc["nodes"])
    if (n["enemyIndex"] == enemyIndex) return n;
  // An index that no node carries throws, so a mistyped case cannot pass by editing nothing.
  throw std::logic_error("no node " + std::to_string(enemyIndex));
}

TEST(MapGraph, TheShippedFileKeepsEveryRule) {
  const MapGraph g = MapGraph::Parse(Shipped());
  EXPECT_EQ(g.planets.size(), 10u);
  EXPECT_GE(g.nodes.size(), 12u);
  // ASSERT ends the test on null, because the next line dereferences the result.
  ASSERT_NE(g.Find(1), nullptr);
  EXPECT_EQ(g.Find(1)->ring, 0);
  EXPECT_EQ(g.startNode, 1);
  // The file on disk is the one built in.
  std::string why;
  auto onDisk = GameData::ReadText(MapGraph::kFileName, &why);
  ASSERT_TRUE(onDisk) << why;
  // Compared as text, not as parsed JSON, so even a difference in spacing fails.
  EXPECT_EQ(*onDisk, std::string(*GameData::BuiltIn(MapGraph::kFileName)));
}

TEST(MapGraph, EveryBrokenRuleNamesItsEntry) {
  // Each row holds a name, the edit, the entry the message must name and the rule it must state.
  // Entries are zero-based list positions, not enemyIndex values: node 12 stands at nodes[7]. The
  // entry is empty for a fault at the top level, such as backgroundFolder.
  const BrokenData cases[] = {
      {"node 1 off ring 0", [](json& d) { NodeOf(d, 1)["ring"] = 1; }, "nodes[0]", "enemyIndex 1 must be on ring 0"},
      {"no node 1", [](json& d) { NodeOf(d, 1)["enemyIndex"] = 99; }, "nodes",
       "no node has enemyIndex 1, where every planet starts"},
      {"too few nodes", [](json& d) { d["nodes"].erase(d["nodes"].begin() + 10, d["nodes"].end() - 1); }, "nodes",
       "the map needs at least 12 nodes, it has 11"},
      {"no comet candidate",
       [](json& d) {
         // Counts list positions, not enemyIndex values, and overwrites each tag list, so none of
         // the eleven candidates is left.
         for (size_t i = 1; i <= 11; ++i) d["nodes"][i]["tags"] = json::array({"NotMoon"});
       },
       "nodes", "one of nodes[1] to nodes[11] must be free of the tag \"NotMoon\" for the comet"},
      {"planet entries missing", [](json& d) { d["planets"].erase(9); }, "planets",
       "needs one entry for each planet 0 to 9, it has 9"},
      {"planet entry broken", [](json& d) { d["planets"][4].erase("shrine"); }, "planets[4]", "\"shrine\" is missing"},
      {"picture name empty", [](json& d) { d["planets"][4]["planetSprite"] = ""; }, "planets[4]",
       "\"planetSprite\" must not be empty"},
      {"folder not a text", [](json& d) { d["backgroundFolder"] = 3; }, "", "\"backgroundFolder\" must be a text"},
      {"pivot outside 0..1", [](json& d) { d["planets"][2]["overviewPivot"] = 1.5; }, "planets[2]",
       "overviewPivot must be 0 to 1"},
      {"pointer past any float", [](json& d) { d["planets"][2]["pointerY"] = 1e300; }, "planets[2]",
       "\"pointerY\" is out of range"},
      {"boss out of reach",
       [](json& d) {
         // The ring 2 nodes stay in place and lose only their onward moves, so the rule on paths
         // is the one to answer.
         for (json& n : d["nodes"])
           if (n["ring"] == 2) n["adjacent"] = json::array();
       },
       "nodes", "no path of adjacent nodes leads from node 1 to the boss on ring 3 (a move never goes to an outer ring)"},
      {"reach only by going outward",
       [](json& d) {
         // Node 1 is on ring 0, so a list holding just 1 leaves these nodes nothing but the
         // outward move, which does not count as a path.
         for (int ring1 : {5, 6, 7, 12}) NodeOf(d, ring1)["adjacent"] = json::array({1});
       },
       "nodes", "no path of adjacent nodes leads from node 1 to the boss on ring 3 (a move never goes to an outer ring)"},
      {"checkpoint of node 8 not on the ring before", [](json& d) { NodeOf(d, 7)["ring"] = 2; }, "nodes[8]",
       "a checkpoint at node 8 returns to node 7, which must be on ring 1"},
      {"checkpoint of node 8 missing",
       [](json& d) {
         // Renames node 5 and then each mention of it in the adjacent lists. Without the second
         // step those lists would name a node that does not exist, which breaks a different rule.
         NodeOf(d, 5)["enemyIndex"] = 55;
         for (json& n : d["nodes"])
           for (json& a : n["adjacent"])
             if (a == 5) a = 55;
       },
       "nodes[8]", "a checkpoint at node 8 returns to node 5, which must be on ring 1"},
      {"checkpoint sent back from the outer ring", [](json& d) { NodeOf(d, 2)["checkpointReturnsTo"] = {1}; },
       "nodes[1]", "a checkpoint at node 2 has no ring before it to return to"},
      {"checkpoint sent to a node that does not exist", [](json& d) { NodeOf(d, 9)["checkpointReturnsTo"] = {6, 40}; },
       "nodes[9]", "a checkpoint at node 9 returns to node 40, which must be on ring 1"},
      {"checkpoint sent back as no list", [](json& d) { NodeOf(d, 8)["checkpointReturnsTo"] = 7; }, "nodes[8]",
       "\"checkpointReturnsTo\" must be a list of enemyIndex values"},
      {"adjacent node unknown", [](json& d) { NodeOf(d, 2)["adjacent"].push_back(42); }, "nodes[1]",
       "adjacent node 42 does not exist"},
      // 2^32 + 3 cut down to an int would be node 3, which exists.
      {"adjacent node past any int", [](json& d) { NodeOf(d, 2)["adjacent"].push_back(4294967299LL); },
       "nodes[1].adjacent[3]", "is out of range"},
      {"duplicate identifier", [](json& d) { NodeOf(d, 3)["enemyIndex"] = 2; }, "nodes[2]",
       "enemyIndex 2 is already used by nodes[1]"},
      {"ring out of range", [](json& d) { NodeOf(d, 2)["ring"] = 4; }, "nodes[1]", "ring must be 0 to 3"},
      {"shrine could be the comet", [](json& d) { NodeOf(d, 12).erase("tags"); }, "nodes[7]",
       "a shrine must carry the tag \"NotMoon\""},
      {"shrine not true or false", [](json& d) { NodeOf(d, 12)["shrine"] = 1; }, "nodes[7]",
       "\"shrine\" must be true or false"},
      {"not a whole number", [](json& d) { NodeOf(d, 2)["nodeIndex"] = "one"; }, "nodes[1]",
       "\"nodeIndex\" must be a whole number"},
  };
  ExpectEachRefused(&MapGraph::Parse, Shipped(), cases);
}

TEST(MapGraph, ABrokenFileIsReportedAndTheBuiltInCopyUsed) {
  eng::test::Harness h;
  json doc = Shipped();
  NodeOf(doc, 1)["ring"] = 2;
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // Load reads it.
  std::ofstream(h.dataDir() + "/map.json") << doc.dump();
  GameData::SetDir(h.dataDir());
  const MapGraph g = GameData::Load<MapGraph>(MapGraph::kFileName, &MapGraph::Parse);
  GameData::SetDir("");
  EXPECT_TRUE(h.LogHas("data/map.json: nodes[0]: enemyIndex 1 must be on ring 0; using the built-in copy"));
  // The written file had ring 2, so a 0 here shows that the graph came from the built-in copy.
  EXPECT_EQ(g.Find(1)->ring, 0);
}

TEST(MapGraph, EdgesListEveryAdjacentPairOnce) {
  const MapGraph g = MapGraph::Parse(Shipped());
  const auto edges = g.Edges();
  std::set<std::pair<int, int>> seen;
  // minmax puts the smaller index first, so 5-1 and 1-5 become the same key and a pair listed from
  // both ends fails the insert.
  for (auto [a, b] : edges) EXPECT_TRUE(seen.insert(std::minmax(a, b)).second) << a << "-" << b;
  for (const MapGraphNode& n : g.nodes)
    for (int a : n.adjacent) EXPECT_TRUE(seen.count(std::minmax(n.enemyIndex, a)));
}

}  // namespace
}  // namespace ember

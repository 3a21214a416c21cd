#include "collect/graph_ref.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"

namespace {

struct Weighted {
  std::string name;
  DWORD weight;
};

class VersionGraph : public GraphRef<std::string, Weighted> {
 public:
  VersionGraph() { DeleteOnRemove(true); }
  signed char CompareNodeItems(const std::string& a, const std::string& b) const override {
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  signed char CompareEdgeItems(const Weighted& a, const Weighted& b) const override { return a.name == b.name ? 0 : 1; }
  DWORD Weight(const Weighted& item) const override { return item.weight; }

  void Node(const char* name) { InsertNode(new std::string(name)); }
  void Edge(const char* from, const char* to, DWORD weight) {
    InsertEdge(from, to, new Weighted{std::string(from) + to, weight});
  }
  std::vector<std::string> Path(const char* from, const char* to) {
    EdgePath path;
    FindShortestPath(path, from, to);
    std::vector<std::string> names;
    for (DWORD i = 0; i < path.Count(); ++i) names.push_back(EdgeItem(path[i])->name);
    return names;
  }
};

TEST(Graph, ShortestPathsChooseTheCheaperChain) {
  VersionGraph g;
  for (const char* n : {"A", "B", "C"}) g.Node(n);
  g.Edge("A", "B", 1);
  g.Edge("B", "C", 1);
  g.Edge("A", "C", 5);
  EXPECT_EQ(g.Path("A", "C"), (std::vector<std::string>{"AB", "BC"}));
  VersionGraph h;
  for (const char* n : {"A", "B", "C"}) h.Node(n);
  h.Edge("A", "B", 1);
  h.Edge("B", "C", 1);
  h.Edge("A", "C", 2);
  EXPECT_EQ(h.Path("A", "C"), (std::vector<std::string>{"AC"}));
}

TEST(Graph, UnreachableEndsGiveAnEmptyPathAndCyclesAreHarmless) {
  VersionGraph g;
  for (const char* n : {"A", "B", "Z"}) g.Node(n);
  g.Edge("A", "B", 1);
  g.Edge("B", "A", 1);
  EXPECT_TRUE(g.Path("A", "Z").empty());
  EXPECT_TRUE(g.FindNode("B")->Settled());
  EXPECT_EQ(g.Path("A", "B"), (std::vector<std::string>{"AB"}));
  EXPECT_TRUE(g.Path("A", "missing").empty());
}

TEST(Graph, ZeroWeightCyclesEndTheBackwardWalk) {
  VersionGraph g;
  for (const char* n : {"A", "B", "C", "D"}) g.Node(n);
  g.Edge("A", "B", 0);
  g.Edge("B", "C", 0);
  g.Edge("C", "B", 0);
  g.Edge("C", "D", 0);
  std::vector<std::string> path = g.Path("A", "D");
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), "CD");
}

TEST(Graph, ParallelEdgesAndRemoval) {
  VersionGraph g;
  for (const char* n : {"A", "B", "C"}) g.Node(n);
  g.Edge("A", "B", 1);
  Weighted same{"AB", 1};
  EXPECT_FATAL(g.InsertEdge("A", "B", &same), "existingEdge == NULL");
  g.AllowParallelEdges(false);
  Weighted other{"AB2", 1};
  EXPECT_FATAL(g.InsertEdge("A", "B", &other), "!cursor.Valid()");
  g.Edge("B", "C", 1);
  g.Edge("C", "A", 1);
  EXPECT_EQ(g.EdgeCount(), 3u);
  g.RemoveNode("B");
  EXPECT_EQ(g.EdgeCount(), 1u);
  EXPECT_EQ(g.FindNode("A")->OutEdges().Count(), 0u);
  EXPECT_EQ(g.FindNode("C")->InEdges().Count(), 0u);
  EXPECT_EQ(g.NodeCount(), 2u);
}

TEST(Graph, UndirectedEdgesCountOnce) {
  VersionGraph g;
  g.IsDirected(false);
  g.Node("A");
  g.Node("B");
  g.Edge("A", "B", 1);
  EXPECT_EQ(g.EdgeCount(), 1u);
  EXPECT_EQ(g.FindNode("B")->OutEdges().Count(), 1u);
}

}  // namespace

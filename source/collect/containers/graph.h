// GraphBase: directed or undirected graphs with a single-source shortest-path search.
//
// Nodes live in a unique AVL tree by key; each node lists its outgoing and incoming edges
// (an undirected edge is listed in the outgoing lists of both ends). `_FindShortestPath` runs
// Dijkstra's algorithm with an AVL tree as priority queue and returns the path as a list of
// edges from the start to the end. The per-node working values of the search are kept in each
// node's named-value list ("SSSP_Settled", "SSSP_Distance", "DFS_Visited", "DFS_PostOrder").
// The typed graphs (include/collect/graph.h) make nodes and edges and supply comparisons and
// weights; weights are unsigned and distance sums must stay below 0xFFFFFFFE. Missing end nodes
// and unreachable ends are logged and give an empty path. A graph belongs to one thread at a
// time. Failed checks throw `Xfatal`.
#pragma once

#include <memory>

#include "collect/array.h"
#include "collect/containers/two_tuple.h"
#include "standard/widths.h"

class GraphBase {
 public:
  class Edge;
  using EdgeList = DynamicRefArray<Edge>;
  using EdgePath = DynamicRefArray<Edge>;
  static constexpr DWORD kUnreached = 0xFFFFFFFEu;

  class Node {
   public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    EdgeList& OutEdges() const;
    EdgeList& InEdges() const;
    EdgeList::Cursor GetOutEdgeCursor() const { return EdgeList::Cursor(OutEdges()); }
    EdgeList::Cursor GetInEdgeCursor() const { return EdgeList::Cursor(InEdges()); }
    TwoTupleList& AlgorithmData() const;

    bool Settled() const;
    void Settled(const bool& value);
    DWORD Distance() const;
    void Distance(const DWORD& value);
    bool Visited() const;
    void Visited(const bool& value);
    DWORD PostOrder() const;
    void PostOrder(const DWORD& value);

   private:
    std::unique_ptr<EdgeList> outEdges;
    std::unique_ptr<EdgeList> inEdges;
    std::unique_ptr<TwoTupleList> algorithmData;
  };

  class Edge {
   public:
    Edge(Node& fromNode, Node& toNode) : _fromNode(fromNode), _toNode(toNode) {}
    virtual ~Edge() = default;
    Node& FromNode() const { return _fromNode; }
    Node& ToNode() const { return _toNode; }
    // The end that is not `fromNode` (which must be one of the ends).
    Node& ToNode(const Node& fromNode) const;

   private:
    Node& _fromNode;
    Node& _toNode;
  };

  // Says which edges a search may use; a null filter lets every edge pass.
  class EdgeFilterBase {
   public:
    virtual ~EdgeFilterBase() = default;
    virtual bool Passes(const Edge& edge) const = 0;
  };

  GraphBase();
  virtual ~GraphBase();
  GraphBase(const GraphBase&) = delete;
  GraphBase& operator=(const GraphBase&) = delete;

  bool IsDirected() const noexcept { return directed; }
  void IsDirected(const bool& tf) noexcept { directed = tf; }
  bool AllowParallelEdges() const noexcept { return allowParallel; }
  void AllowParallelEdges(const bool& tf) noexcept { allowParallel = tf; }
  bool DeleteOnRemove() const noexcept { return deleteOnRemove; }
  void DeleteOnRemove(const bool& tf);

  DWORD NodeCount() const;
  DWORD EdgeCount() const;
  Node* _InsertNode(const void* item);
  Node* _FindNode(const void* key) const;
  void _RemoveNode(const void* key);
  void _RemoveDetachedNode(const Node* const& place);
  void Clear();
  Edge* _InsertEdge(const void* fromNodeKey, const void* toNodeKey, const void* item);
  Edge* _FindEdge(const void* fromNodeKey, const void* toNodeKey, const void* item) const;
  void RemoveEdge(const Edge* const& edgePlace);

  void _FindShortestPath(EdgePath& result, const void* fromNodeKey, const void* toNodeKey,
                         const EdgeFilterBase* filter) const;
  Edge* ShortestPathPredecessorEdge(const Node& node, const EdgeFilterBase* filter) const;

  // The nodes in key order.
  Node* FirstNode() const;
  Node* NextNode(const Node* node) const;

  virtual bool IsValueCollection() const = 0;
  virtual Node* CreateNode(const void* item) = 0;
  virtual void DestroyNode(Node* node) = 0;
  virtual Edge* CreateEdge(Node& fromNode, Node& toNode, const void* item) = 0;
  virtual void DestroyEdge(Edge* edge) = 0;
  virtual signed char CompareNodes(const Node& a, const Node& b) const = 0;
  virtual signed char CompareNodeKey(const Node& node, const void* key) const = 0;
  virtual signed char CompareEdgeItem(const Edge& edge, const void* item) const = 0;
  virtual DWORD EdgeWeight(const Edge& edge) const = 0;

 private:
  class GraphNodes;
  std::unique_ptr<GraphNodes> allNodes;
  bool allowParallel = true;
  bool deleteOnRemove = false;
  bool directed = true;
};

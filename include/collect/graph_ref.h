// The typed graphs over GraphBase.
//
// `GraphRef<N,E>`: nodes are items of type N (found by an N that compares equal), edges carry
// items of type E. `GraphRefNodeKey<N,K,E>`: nodes are found by a separate key type K. Items are
// the caller's; they are deleted with their nodes and edges only while `DeleteOnRemove()` is
// set. The concrete graph supplies the node order (`CompareNodeItems`, and `CompareNodeItemKey`
// for the keyed form), the edge equality (`CompareEdgeItems`) and the weights (`Weight`).
// The graph empties itself in its destructor.
#pragma once

#include "collect/containers/graph.h"  // the untyped base in source/collect/containers

namespace collect_detail {

template <class N, class K, class E>
class TypedGraph : public GraphBase {
 public:
  class ItemNode : public GraphBase::Node {
   public:
    explicit ItemNode(N* item) : item(item) {}
    N* item;
  };
  class ItemEdge : public GraphBase::Edge {
   public:
    ItemEdge(GraphBase::Node& from, GraphBase::Node& to, E* item) : Edge(from, to), item(item) {}
    E* item;
  };

  ~TypedGraph() override { Clear(); }

  bool IsValueCollection() const override { return false; }
  ItemNode* InsertNode(N* item) { return static_cast<ItemNode*>(_InsertNode(item)); }
  ItemNode* FindNode(const K& key) const { return static_cast<ItemNode*>(_FindNode(&key)); }
  void RemoveNode(const K& key) { _RemoveNode(&key); }
  ItemEdge* InsertEdge(const K& from, const K& to, E* item) { return static_cast<ItemEdge*>(_InsertEdge(&from, &to, item)); }
  ItemEdge* FindEdge(const K& from, const K& to, const E& item) const {
    return static_cast<ItemEdge*>(_FindEdge(&from, &to, &item));
  }
  void FindShortestPath(EdgePath& result, const K& from, const K& to, const EdgeFilterBase* filter = nullptr) const {
    _FindShortestPath(result, &from, &to, filter);
  }
  static N* NodeItem(const GraphBase::Node& node) { return static_cast<const ItemNode&>(node).item; }
  static E* EdgeItem(const GraphBase::Edge& edge) { return static_cast<const ItemEdge&>(edge).item; }

  virtual signed char CompareNodeItems(const N& a, const N& b) const = 0;
  virtual signed char CompareNodeItemKey(const N& item, const K& key) const = 0;
  virtual signed char CompareEdgeItems(const E& a, const E& b) const = 0;
  virtual DWORD Weight(const E& item) const = 0;

  GraphBase::Node* CreateNode(const void* item) override { return new ItemNode(static_cast<N*>(const_cast<void*>(item))); }
  void DestroyNode(GraphBase::Node* node) override {
    if (DeleteOnRemove()) delete NodeItem(*node);
    delete node;
  }
  GraphBase::Edge* CreateEdge(GraphBase::Node& from, GraphBase::Node& to, const void* item) override {
    return new ItemEdge(from, to, static_cast<E*>(const_cast<void*>(item)));
  }
  void DestroyEdge(GraphBase::Edge* edge) override {
    if (DeleteOnRemove()) delete EdgeItem(*edge);
    delete edge;
  }
  signed char CompareNodes(const GraphBase::Node& a, const GraphBase::Node& b) const override {
    return CompareNodeItems(*NodeItem(a), *NodeItem(b));
  }
  signed char CompareNodeKey(const GraphBase::Node& node, const void* key) const override {
    return CompareNodeItemKey(*NodeItem(node), *static_cast<const K*>(key));
  }
  signed char CompareEdgeItem(const GraphBase::Edge& edge, const void* item) const override {
    return CompareEdgeItems(*EdgeItem(edge), *static_cast<const E*>(item));
  }
  DWORD EdgeWeight(const GraphBase::Edge& edge) const override { return Weight(*EdgeItem(edge)); }
};

}  // namespace collect_detail

// Nodes found by an equal node item: the key comparison is the node comparison.
template <class N, class E>
class GraphRef : public collect_detail::TypedGraph<N, N, E> {
 public:
  signed char CompareNodeItemKey(const N& item, const N& key) const override { return this->CompareNodeItems(item, key); }
};

template <class N, class K, class E>
class GraphRefNodeKey : public collect_detail::TypedGraph<N, K, E> {};

#include "collect/containers/graph.h"

#include <vector>

#include "collect/avltree.h"
#include "standard/check.h"
#include "standard/debug_log.h"

#define kSourcePath "source\\collect\\graphbase"

// ---- the node tree and the priority queue ----

class GraphBase::GraphNodes : public iAVLTreeRefKeyUniq<GraphBase::Node, const void*> {
 public:
  explicit GraphNodes(const GraphBase& graph) : graph(graph) {}
  signed char Compare(const GraphBase::Node& a, const GraphBase::Node& b) const override {
    return graph.CompareNodes(a, b);
  }
  signed char CompareToKey(const GraphBase::Node& node, const void* const& key) const override {
    return graph.CompareNodeKey(node, key);
  }

 private:
  const GraphBase& graph;
};

namespace {

// Nodes by distance (unsigned); equal distances keep the order in which they entered.
class GraphNodePriorityQueue : public iAVLTreeRefDups<GraphBase::Node> {
 public:
  signed char Compare(const GraphBase::Node& a, const GraphBase::Node& b) const override {
    const DWORD da = a.Distance(), db = b.Distance();
    return da < db ? -1 : (da > db ? 1 : 0);
  }
  // Takes the node out (found by identity), gives it the distance and puts it back.
  void Update(GraphBase::Node& node, DWORD distance) {
    iAVLTreeBase::Node* place = _FindInstance(&node);
    const bool found = place != nullptr;
    KS_ASSERT(found);
    Remove(place);
    node.Distance(distance);
    Insert(&node);
  }
};

bool Passes(const GraphBase::EdgeFilterBase* filter, const GraphBase::Edge& edge) {
  return filter == nullptr || filter->Passes(edge);
}

}  // namespace

// ---- Node ----

GraphBase::Node::Node()
    : outEdges(std::make_unique<EdgeList>()), inEdges(std::make_unique<EdgeList>()),
      algorithmData(std::make_unique<TwoTupleList>()) {}

GraphBase::Node::~Node() {
  KS_ASSERT(inEdges != NULL && outEdges != NULL);
  KS_ASSERT(inEdges->Count() == 0 && outEdges->Count() == 0);
}

GraphBase::EdgeList& GraphBase::Node::OutEdges() const {
  KS_REQUIRE(outEdges != NULL);
  return *outEdges;
}

GraphBase::EdgeList& GraphBase::Node::InEdges() const {
  KS_REQUIRE(inEdges != NULL);
  return *inEdges;
}

TwoTupleList& GraphBase::Node::AlgorithmData() const {
  KS_REQUIRE(algorithmData != NULL);
  return *algorithmData;
}

namespace {

template <class T>
T WorkingValue(const TwoTupleList& data, const char* name, T missing) {
  const TwoTuple* pair = data.Find(name);
  return pair != nullptr ? static_cast<T>(static_cast<const Variable&>(*pair)) : missing;
}

}  // namespace

bool GraphBase::Node::Settled() const { return WorkingValue<bool>(AlgorithmData(), "SSSP_Settled", false); }
void GraphBase::Node::Settled(const bool& value) { AlgorithmData() += TwoTuple("SSSP_Settled", value); }
DWORD GraphBase::Node::Distance() const { return WorkingValue<DWORD>(AlgorithmData(), "SSSP_Distance", kUnreached); }
void GraphBase::Node::Distance(const DWORD& value) { AlgorithmData() += TwoTuple("SSSP_Distance", value); }
bool GraphBase::Node::Visited() const { return WorkingValue<bool>(AlgorithmData(), "DFS_Visited", false); }
void GraphBase::Node::Visited(const bool& value) { AlgorithmData() += TwoTuple("DFS_Visited", value); }
DWORD GraphBase::Node::PostOrder() const { return WorkingValue<DWORD>(AlgorithmData(), "DFS_PostOrder", DWORD(0)); }
void GraphBase::Node::PostOrder(const DWORD& value) { AlgorithmData() += TwoTuple("DFS_PostOrder", value); }

// ---- Edge ----

GraphBase::Node& GraphBase::Edge::ToNode(const Node& fromNode) const {
  // The given node must be one of the two ends.
  CheckCondition(&_fromNode != &fromNode && &_toNode != &fromNode, kSourcePath, __LINE__,
                 "&_fromNode == &fromNode || &_fromNode == &toNode", kPreCondition, true);
  return &_fromNode == &fromNode ? _toNode : _fromNode;
}

// ---- GraphBase ----

GraphBase::GraphBase() : allNodes(std::make_unique<GraphNodes>(*this)) { allNodes->DeleteOnRemove(false); }

GraphBase::~GraphBase() { KS_ASSERT(NodeCount() == 0 && EdgeCount() == 0); }

void GraphBase::DeleteOnRemove(const bool& tf) {
  KS_REQUIRE(!IsValueCollection() || !tf);
  deleteOnRemove = tf;
}

DWORD GraphBase::NodeCount() const { return allNodes->Count(); }

GraphBase::Node* GraphBase::FirstNode() const { return GraphNodes::At(allNodes->First()); }

GraphBase::Node* GraphBase::NextNode(const Node* node) const {
  iAVLTreeBase::Node* place = allNodes->_FindInstance(node);
  return place != nullptr ? GraphNodes::At(allNodes->Next(place)) : nullptr;
}

DWORD GraphBase::EdgeCount() const {
  DWORD count = 0;
  for (iAVLTreeBase::Node* n = allNodes->First(); n != nullptr; n = allNodes->Next(n))
    count += GraphNodes::At(n)->OutEdges().Count();
  if (directed) return count;
  KS_ASSERT(count % 2 == 0);
  return count / 2;
}

GraphBase::Node* GraphBase::_InsertNode(const void* item) {
  Node* item_node = CreateNode(item);
  KS_REQUIRE(item_node != NULL);
  Node* check = GraphNodes::At(allNodes->Insert(item_node));
  KS_ASSERT(check == item_node);
  return item_node;
}

GraphBase::Node* GraphBase::_FindNode(const void* key) const { return allNodes->FindItemByKey(key, EQ); }

void GraphBase::_RemoveNode(const void* key) {
  KS_REQUIRE(key != NULL);
  iAVLTreeBase::Node* p = allNodes->Find(key, EQ);
  KS_REQUIRE(p != NULL);
  const Node* place = GraphNodes::At(p);
  allNodes->Remove(p);
  _RemoveDetachedNode(place);
}

void GraphBase::_RemoveDetachedNode(const Node* const& place) {
  KS_REQUIRE(place != NULL);
  while (place->OutEdges().Count() != 0) RemoveEdge(&place->OutEdges()[0]);
  if (directed)
    while (place->InEdges().Count() != 0) RemoveEdge(&place->InEdges()[0]);
  KS_ASSERT(place->InEdges().Count() == 0 && place->OutEdges().Count() == 0);
  DestroyNode(const_cast<Node*>(place));
}

// Takes every node out of the tree at once (no comparisons: the typed graph may already be
// going away), then removes each with its edges, in key order.
void GraphBase::Clear() {
  std::vector<const Node*> nodes;
  for (iAVLTreeBase::Node* n = allNodes->First(); n != nullptr; n = allNodes->Next(n)) nodes.push_back(GraphNodes::At(n));
  allNodes->Clear();
  for (const Node* place : nodes) _RemoveDetachedNode(place);
}

GraphBase::Edge* GraphBase::_InsertEdge(const void* fromNodeKey, const void* toNodeKey, const void* item) {
  KS_REQUIRE(fromNodeKey != NULL && toNodeKey != NULL && fromNodeKey != toNodeKey);
  Node* fromNode = _FindNode(fromNodeKey);
  Node* toNode = _FindNode(toNodeKey);
  KS_REQUIRE(fromNode != NULL && toNode != NULL);
  if (!allowParallel) {
    EdgeList::Cursor cursor(fromNode->OutEdges());
    while (cursor.Valid() && &cursor->ToNode(*fromNode) != toNode) cursor++;
    KS_ASSERT(!cursor.Valid());
  }
  Edge* existingEdge = _FindEdge(fromNodeKey, toNodeKey, item);
  KS_ASSERT(existingEdge == NULL);
  Edge* edge = CreateEdge(*fromNode, *toNode, item);
  KS_REQUIRE(edge != NULL);
  fromNode->OutEdges().Append(edge);
  if (directed) toNode->InEdges().Append(edge); else toNode->OutEdges().Append(edge);
  return edge;
}

GraphBase::Edge* GraphBase::_FindEdge(const void* fromNodeKey, const void* toNodeKey, const void* item) const {
  KS_REQUIRE(fromNodeKey != NULL && toNodeKey != NULL && fromNodeKey != toNodeKey);
  Node* fromNode = _FindNode(fromNodeKey);
  Node* toNode = _FindNode(toNodeKey);
  KS_REQUIRE(fromNode != NULL && toNode != NULL);
  EdgeList& edges = fromNode->OutEdges();
  for (DWORD i = 0; i < edges.Count(); ++i) {
    Edge& edge = edges[i];
    if (&edge.ToNode(*fromNode) == toNode && CompareEdgeItem(edge, item) == 0) return &edge;
  }
  return nullptr;
}

void GraphBase::RemoveEdge(const Edge* const& edgePlace) {
  KS_REQUIRE(edgePlace != NULL);
  Edge* edge = const_cast<Edge*>(edgePlace);
  EdgeList::Cursor fromNodeOutEdges(edge->FromNode().OutEdges());
  while (fromNodeOutEdges.Valid() && &*fromNodeOutEdges != edge) fromNodeOutEdges++;
  KS_REQUIRE(fromNodeOutEdges.Valid());
  fromNodeOutEdges.Remove();
  if (directed) {
    EdgeList::Cursor toNodeInEdges(edge->ToNode().InEdges());
    while (toNodeInEdges.Valid() && &*toNodeInEdges != edge) toNodeInEdges++;
    KS_REQUIRE(toNodeInEdges.Valid());
    toNodeInEdges.Remove();
  } else {
    EdgeList::Cursor toNodeOutEdges(edge->ToNode().OutEdges());
    while (toNodeOutEdges.Valid() && &*toNodeOutEdges != edge) toNodeOutEdges++;
    KS_REQUIRE(toNodeOutEdges.Valid());
    toNodeOutEdges.Remove();
  }
  DestroyEdge(edge);
}

GraphBase::Edge* GraphBase::ShortestPathPredecessorEdge(const Node& node, const EdgeFilterBase* filter) const {
  KS_REQUIRE(IsDirected());
  KS_REQUIRE(node.Settled());
  Edge* best = nullptr;
  DWORD bestDistance = 0, bestWeight = 0;
  EdgeList& edges = node.InEdges();
  for (DWORD i = 0; i < edges.Count(); ++i) {
    Edge& edge = edges[i];
    if (!Passes(filter, edge) || !edge.FromNode().Settled()) continue;
    const DWORD from = edge.FromNode().Distance();
    const DWORD weight = EdgeWeight(edge);
    if (QWord(from) + weight != node.Distance()) continue;
    if (best == nullptr || from < bestDistance || (from == bestDistance && weight < bestWeight)) {
      best = &edge;
      bestDistance = from;
      bestWeight = weight;
    }
  }
  return best;
}

void GraphBase::_FindShortestPath(EdgePath& result, const void* fromNodeKey, const void* toNodeKey,
                                  const EdgeFilterBase* filter) const {
  result.Empty();
  KS_REQUIRE(fromNodeKey != NULL && toNodeKey != NULL && fromNodeKey != toNodeKey);
  if (NodeCount() == 0) return;

  GraphNodePriorityQueue queue;
  for (iAVLTreeBase::Node* n = allNodes->First(); n != nullptr; n = allNodes->Next(n)) {
    Node* node = GraphNodes::At(n);
    node->Distance(kUnreached);
    node->Settled(false);
    queue.Insert(node);
  }
  Node* fromNode = _FindNode(fromNodeKey);
  if (fromNode == nullptr) {
    DebugString("DijkstraShortestPath::FindShortestPath Error - could not find FROM node", kSourcePath, __LINE__);
    return;
  }
  if (_FindNode(toNodeKey) == nullptr) {
    DebugString("DijkstraShortestPath::FindShortestPath Error - could not find TO node", kSourcePath, __LINE__);
    return;
  }
  queue.Update(*fromNode, 0);

  while (queue.Count() != 0) {
    Node* u = GraphNodePriorityQueue::At(queue.First());
    if (u->Distance() == kUnreached) break;
    queue.Remove(queue.First());
    u->Settled(true);
    if (CompareNodeKey(*u, toNodeKey) == 0) break;
    EdgeList& edges = u->OutEdges();
    for (DWORD i = 0; i < edges.Count(); ++i) {
      Edge& edge = edges[i];
      if (!Passes(filter, edge)) continue;
      Node& v = edge.ToNode(*u);
      if (v.Settled()) continue;
      const QWord candidate = QWord(u->Distance()) + EdgeWeight(edge);
      if (candidate < v.Distance()) queue.Update(v, static_cast<DWORD>(candidate));
    }
  }

  const Node* node = _FindNode(toNodeKey);
  KS_ASSERT(node != NULL);
  if (!node->Settled()) {
    DebugString("GraphBase::_FindShortestPath: !node->Settled - Unable to find path between given nodes", kSourcePath,
                __LINE__);
    return;
  }
  // Backwards from the end; zero-weight cycles cannot turn the walk for more than one pass
  // over the nodes.
  EdgePath backwards;
  const Node* current = node;
  for (DWORD steps = 0; steps < NodeCount(); ++steps) {
    Edge* edge = ShortestPathPredecessorEdge(*current, filter);
    if (edge == nullptr) break;
    backwards.Append(edge);
    current = &edge->FromNode();
    if (CompareNodeKey(*current, fromNodeKey) == 0) break;
  }
  for (DWORD i = backwards.Count(); i-- > 0;) result.Append(&backwards[i]);
  if (directed && result.Count() != 0) {
    int test = CompareNodeKey(result[0].FromNode(), fromNodeKey);
    KS_ASSERT(test == 0);
    test = CompareNodeKey(result[result.Count() - 1].ToNode(), toNodeKey);
    KS_ASSERT(test == 0);
  }
}

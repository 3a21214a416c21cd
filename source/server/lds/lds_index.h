// LdsIndex: one keyed tree of the login data store with its optional secondary index.
//
// The primary is a unique value tree ordered by the record's identifier (or, for the link
// records, by their identifier tuple); it owns copies of its records. A kind that is searched by
// something else carries a secondary index: a tree of references to the primary's nodes, kept in
// step by the primary's insert and remove hooks, never owning a record. The traits class of a
// kind says what orders each tree:
//
//   using Record, Key;
//   static signed char Compare(const Record&, const Record&);          primary order
//   static signed char CompareToKey(const Record&, const Key&);        agrees with Compare
//   static constexpr bool kSecondary, kSecondaryUnique;
//   static signed char CompareSecondary(const Record&, const Record&); secondary order
//
// Not synchronised: the store's lock guards every index. Nodes handed out stay valid while the
// lock is held and the record stays in the tree.
#pragma once

#include "collect/avltree.h"
#include "standard/check.h"

namespace lds_detail {

// Three-way comparison of two numbers as the store orders identifiers.
inline signed char Order(DWORD a, DWORD b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace lds_detail

template <class Traits>
class LdsIndex : public iAVLTreeKeyUniq<typename Traits::Record, typename Traits::Key> {
 public:
  using Record = typename Traits::Record;
  using Key = typename Traits::Key;
  using Node = iAVLTreeBase::Node;

  // References to the primary's nodes in the secondary order.
  class Secondary : public iAVLTreeRef<Node> {
   public:
    Secondary() { this->SetUnique(Traits::kSecondaryUnique); }
    ~Secondary() override { this->Clear(); }
    static const Record& RecordOf(const Node& primaryNode) { return *static_cast<const Record*>(primaryNode.item); }
    signed char Compare(const Node& a, const Node& b) const override {
      return Traits::CompareSecondary(RecordOf(a), RecordOf(b));
    }
    // The first entry at or after a probe record in the secondary order (GE) or, with FIRST_EQ,
    // the first entry equal to it.
    Node* Seek(const Record& probe, FindRelationship relationship) const {
      Node probeNode;
      probeNode.item = const_cast<Record*>(&probe);
      Node* found = this->_Find(&probeNode, relationship);
      probeNode.item = nullptr;
      return found;
    }
    // The primary node an entry refers to.
    static Node* Target(const Node* entry) { return entry != nullptr ? static_cast<Node*>(entry->item) : nullptr; }
  };

  ~LdsIndex() override {
    secondary_.Clear();
    this->Clear();
  }

  signed char Compare(const Record& a, const Record& b) const override { return Traits::Compare(a, b); }
  signed char CompareToKey(const Record& item, const Key& key) const override { return Traits::CompareToKey(item, key); }

  const Secondary& SecondaryIndex() const { return secondary_; }
  static const Record& At(const Node* node) { return *static_cast<const Record*>(node->item); }
  static Record& MutableAt(Node* node) { return *static_cast<Record*>(node->item); }

  // Removes every record; the secondary goes first so that it never refers to a freed node.
  void RemoveAll() {
    secondary_.Clear();
    this->Clear();
  }

  // Replaces a stored record by `record`. When the change moves the record in the secondary
  // order, the record is removed and inserted again so that the secondary index never holds a
  // stale entry; otherwise it is assigned in place.
  void Replace(Node* node, const Record& record) {
    if constexpr (Traits::kSecondary) {
      if (Traits::CompareSecondary(At(node), record) != 0) {
        this->Remove(node);
        this->Insert(record);
        return;
      }
    }
    MutableAt(node) = record;
  }

 protected:
  void PostInsert(Node* node) override {
    if constexpr (Traits::kSecondary) secondary_.Insert(node);
  }

  bool PreRemove(Node* node) override {
    if constexpr (Traits::kSecondary) {
      // A clear empties the secondary first and then passes every node here: nothing to do.
      if (secondary_.Count() == 0) return true;
      // Walk the entries equal to the record until the one that refers to this very node.
      Node* entry = secondary_.Seek(At(node), FIRST_EQ);
      while (entry != nullptr && Secondary::Target(entry) != node &&
             Traits::CompareSecondary(Secondary::RecordOf(*Secondary::Target(entry)), At(node)) == 0)
        entry = secondary_.Next(entry);
      const bool found = entry != nullptr && Secondary::Target(entry) == node;
      if constexpr (Traits::kSecondaryUnique) {
        ::CheckCondition(!found, "source\\server\\baselds", __LINE__, "cursor2() == p", ::kPreCondition, true);
      }
      if (found) secondary_.Remove(entry);
    }
    return true;
  }

 private:
  Secondary secondary_;
};

// A collection of records owned by the record that holds it: made with it, copied record by
// record with it (a tree is emptied and refilled, an array replaced), destroyed with it.
// Streamed as the collection streams itself: an AVL tree as its count and its records level by
// level from the root, an array as its count and its records in order. In a field list it is a
// stream-only FIELD, and its class enters it in the field table as a collection
// (owned_records_impl.h).
#pragma once

#include <memory>

class InStream;
class OutStream;

template <class Container>
class OwnedRecords {
 public:
  OwnedRecords();
  OwnedRecords(const OwnedRecords& other);
  OwnedRecords& operator=(const OwnedRecords& other);
  ~OwnedRecords();

  Container& operator*() const { return *container_; }
  Container* operator->() const { return container_.get(); }
  Container* get() const { return container_.get(); }

  static void _Streamer(InStream* inStream, OutStream* outStream, OwnedRecords& a);

 private:
  std::unique_ptr<Container> container_;
};

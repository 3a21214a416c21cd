// An owning array of records held by a firm document (firm lists, ownership records, projects
// and their attributes, cash-flow tree nodes).
//
// Appending and copying store copies made with the record's copy constructor (so a data
// class's copies have its current version); reading reads each record in place, so a record
// keeps the version it was read at and is written back in that form. Streamed as its count,
// then each record through its own stream operators (in named mode "<field>.count" and
// "<field>[i]"); reading empties the array first, and a count larger than the bytes left
// raises `Xmsg` before anything is read. A record whose reading fails is removed again. Not
// synchronised.
#pragma once

#include "collect/array.h"
#include "standard/stream.h"

template <class T>
class RecordArray : public DynamicValueArray<T>, public ArrayStream {
 public:
  RecordArray() : ArrayStream(this) {}
  RecordArray(const RecordArray& other) : DynamicValueArray<T>(other), ArrayStream(this) {}
  RecordArray& operator=(const RecordArray& other) {
    DynamicValueArray<T>::operator=(other);
    return *this;
  }

  void In(const OutStream& source) override {
    this->_Append(nullptr);
    const unsigned int last = this->Count() - 1;
    try {
      source >> (*this)[last];
    } catch (...) {
      this->BaseArray::Remove(last);
      throw;
    }
  }
  void Out(InStream& sink, void* item) const override { sink << *static_cast<const T*>(item); }
};

// Variant and VariantList: anonymous typed values and positional lists of them.
//
// A `Variant` wraps one pair named "noname" (a new one holds the empty string) and converts as
// a Variable does (failures throw `Xmsg`). A `VariantList` holds private copies in order,
// addressed by position, with a lookup by value text ignoring case. Neither is streamed nor
// synchronised.
#pragma once

#include <memory>

#include "collect/containers/two_tuple.h"

template <class T>
class DynamicValueArray;

class Variant {
 public:
  Variant();
  Variant(const Variant& x);
  Variant& operator=(const Variant& x);
  virtual ~Variant();

  Variant& operator=(const LString& value) { return Assign(Variable(value)); }
  Variant& operator=(const char* value) { return Assign(Variable(value)); }
  Variant& operator=(const Date& value) { return Assign(Variable(value)); }
  Variant& operator=(const Time& value) { return Assign(Variable(value)); }
  Variant& operator=(const DateTime& value) { return Assign(Variable(value)); }
  Variant& operator=(const bool& value) { return Assign(Variable(value)); }
  Variant& operator=(const DWORD& value) { return Assign(Variable(value)); }
  Variant& operator=(const LONG& value) { return Assign(Variable(value)); }
  Variant& operator=(const WORD& value) { return Assign(Variable(value)); }
  Variant& operator=(const short& value) { return Assign(Variable(value)); }
  Variant& operator=(const double& value) { return Assign(Variable(value)); }
  Variant& operator=(const OId& value) { return Assign(Variable(value)); }

  operator LString() const;
  template <class X>
  explicit operator X() const requires requires(const TwoTuple& t) { static_cast<X>(t); } {
    return static_cast<X>(Pair());
  }
  // The pair's storage type code; 0 without a pair.
  DWORD StoredType() const;

 private:
  Variant& Assign(const Variable& value);
  const TwoTuple& Pair() const;

  std::unique_ptr<TwoTuple> data;
};

class VariantList {
 public:
  VariantList();
  // Copies of the given variants that are not null, in argument order.
  VariantList(const Variant* a, const Variant* b = nullptr, const Variant* c = nullptr, const Variant* d = nullptr);
  VariantList(const VariantList& x);
  VariantList& operator=(const VariantList& x);
  virtual ~VariantList();

  DWORD Count() const;
  const Variant& operator[](const unsigned int& index) const;
  void Append(const Variant& value);
  void Clear();
  // The first element whose text equals `text`, both lower-cased; null when none does.
  const Variant* Find(const LString& text) const;
  // The element at the index, or the fallback itself past the end.
  const Variant& Get(const unsigned int& index, const Variant& fallback) const;

 private:
  std::unique_ptr<DynamicValueArray<Variant>> data;
};

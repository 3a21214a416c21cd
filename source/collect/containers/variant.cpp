#include "collect/containers/variant.h"

#include "collect/array.h"
#include "standard/check.h"

#define kSourcePath "source\\collect\\variant"

// ---- Variant ----

Variant::Variant() : data(std::make_unique<TwoTuple>("noname", LString())) {}

Variant::Variant(const Variant& x) : data(std::make_unique<TwoTuple>()) { *this = x; }

Variant& Variant::operator=(const Variant& x) {
  KS_REQUIRE(data != NULL && x.data != NULL);
  *data = *x.data;
  return *this;
}

Variant::~Variant() = default;

Variant& Variant::Assign(const Variable& value) {
  data = std::make_unique<TwoTuple>("noname", value);
  return *this;
}

const TwoTuple& Variant::Pair() const {
  KS_REQUIRE(data != NULL);
  return *data;
}

Variant::operator LString() const { return static_cast<LString>(Pair()); }

DWORD Variant::StoredType() const { return data ? data->StoredType() : 0; }

// ---- VariantList ----

VariantList::VariantList() : data(std::make_unique<DynamicValueArray<Variant>>()) {}

VariantList::VariantList(const Variant* a, const Variant* b, const Variant* c, const Variant* d) : VariantList() {
  for (const Variant* v : {a, b, c, d})
    if (v != nullptr) data->Append(*v);
}

VariantList::VariantList(const VariantList& x) : VariantList() { *this = x; }

VariantList& VariantList::operator=(const VariantList& x) {
  KS_REQUIRE(data != NULL && x.data != NULL);
  if (this == &x) return *this;
  data->Empty();
  for (DWORD i = 0; i < x.data->Count(); ++i) data->Append((*x.data)[i]);
  return *this;
}

VariantList::~VariantList() = default;

DWORD VariantList::Count() const {
  KS_REQUIRE(data != NULL);
  return data->Count();
}

const Variant& VariantList::operator[](const unsigned int& index) const {
  KS_REQUIRE(data != NULL);
  return (*data)[index];
}

void VariantList::Append(const Variant& value) {
  KS_REQUIRE(data != NULL);
  data->Append(value);
}

void VariantList::Clear() {
  KS_REQUIRE(data != NULL);
  data->Empty();
}

const Variant* VariantList::Find(const LString& text) const {
  const LString wanted = to_lower(text);
  for (DWORD i = 0; i < Count(); ++i)
    if (to_lower(static_cast<LString>((*data)[i])) == wanted) return &(*data)[i];
  return nullptr;
}

const Variant& VariantList::Get(const unsigned int& index, const Variant& fallback) const {
  if (data == nullptr || index >= data->Count()) return fallback;
  return (*data)[index];
}

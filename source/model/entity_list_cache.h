// `EntityWithListCache<Data>`: the base of the entity classes that hand out cursors over lists
// decoded from their blob fields. The object keeps each decoded list under its lower-case key
// while it holds the same record: copying a record into the object (an assignment, the type
// buffer's record copy when a cursor moves on) or destroying it drops the lists, and a copy of
// the object starts with none. A cursor already handed out keeps its list alive.
#pragma once

#include <memory>

#include "model/blob_tables.h"

template <class Data>
class EntityWithListCache : public Data {
 public:
  EntityWithListCache() = default;
  EntityWithListCache(const EntityWithListCache& other) : Data(other) {}
  EntityWithListCache& operator=(const EntityWithListCache& other) {
    cache.reset();
    Data::operator=(other);
    return *this;
  }
  ~EntityWithListCache() override = default;
  void Clone(const ::Cloner& i) override {
    cache.reset();
    Data::Clone(i);
  }

 protected:
  // The cursor over the list kept under `key`, decoded by `getter` on first use.
  template <class Getter>
  TaggedValueObjectCursor CachedValues(Getter getter, const LString& key) const {
    return ListCache().GetValue(getter, key);
  }
  BlobListCache<TaggedValue>& ListCache() const {
    if (!cache) cache = std::make_unique<BlobListCache<TaggedValue>>();
    return *cache;
  }

 private:
  mutable std::unique_ptr<BlobListCache<TaggedValue>> cache;
};

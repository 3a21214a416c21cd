// DatabaseCursor: back-end cursor operations through the table's database.
#include "collect/database/database_cursor.h"

#include <atomic>
#include <typeinfo>

#include "collect/database/base_db.h"
#include "collect/database/database.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/record_model.h"
#include "standard/check.h"
#include "standard/exceptions.h"

namespace {

std::atomic<std::uint64_t> g_cursorRestricts{0};
std::atomic<std::uint64_t> g_cursorInserts{0};
std::atomic<std::uint64_t> g_cursorUpdates{0};
std::atomic<std::uint64_t> g_cursorRemoves{0};

}  // namespace

CursorOperationCounts CursorOperationTotals() {
  CursorOperationCounts counts;
  counts.restricts = g_cursorRestricts.load(std::memory_order_relaxed);
  counts.inserts = g_cursorInserts.load(std::memory_order_relaxed);
  counts.updates = g_cursorUpdates.load(std::memory_order_relaxed);
  counts.removes = g_cursorRemoves.load(std::memory_order_relaxed);
  return counts;
}

#define kSourcePath "source\\collect\\database\\dbcursor"

namespace {

// What the back-end's record creator is handed: the table's factory and its buffer size.
struct RecordFactory {
  baseDB::CreateBufferFunc factory;
  unsigned int bufferSize;
};

baseModel* CreateRecord(const void* argument) {
  const RecordFactory& made = *static_cast<const RecordFactory*>(argument);
  return made.factory(made.bufferSize);
}

}  // namespace

KeyOid::KeyOid(const OId& id) : baseKey(1, 0, &value, kfOId, TemplateField::Size(kfOId)), value(id) {
  FieldsUsed(1);
}

KeyOid::KeyOid(const KeyOid& other) : KeyOid(other.value) { FieldsUsed(other.FieldsUsed()); }

std::unique_ptr<baseKey> KeyOid::Clone() const { return std::make_unique<KeyOid>(*this); }

DatabaseCursor::DatabaseCursor(baseDB& table, const baseKey& key)
    : VirtualCursor(key), iCursorLink(table), table(&table) {
  const LString name = table.FindIndex(key);
  if (name != "Primary") indexName = name;
}

DatabaseCursor::DatabaseCursor(const DatabaseCursor& other)
    : VirtualCursor(other), iCursorLink(other), table(other.table), indexName(other.indexName) {
  if (other.cursor != nullptr) cursor = Functions().CopyCursor(other.cursor);
}

DatabaseCursor::~DatabaseCursor() {
  if (cursor == nullptr || OwnerDied()) return;
  try {
    Functions().CloseCursor(cursor);
  } catch (...) {
  }
}

DBFunctions& DatabaseCursor::Functions() const {
  KS_REQUIRE(!OwnerDied());
  return table->GetDatabase().Functions(true);
}

baseDB& DatabaseCursor::Table() const {
  KS_REQUIRE(table != NULL);
  KS_REQUIRE(!OwnerDied());
  return *table;
}

iCursorOwner* DatabaseCursor::DB() const { return table; }

void DatabaseCursor::operator+=(LONG n) {
  KS_REQUIRE(cursor != NULL);
  Functions().Move(cursor, n);
}

void DatabaseCursor::operator-=(LONG n) {
  KS_REQUIRE(cursor != NULL);
  Functions().Move(cursor, -n);
}

const DatabaseCursor& DatabaseCursor::Alike(const VirtualCursor& c) const {
  const DatabaseCursor* other = dynamic_cast<const DatabaseCursor*>(&c);
  if (other == nullptr) ThrowXmsg("can't compare different types of Database::Cursor");
  if (other->table != table) ThrowXmsg("can't compare DatabaseCursor's on different tables");
  return *other;
}

bool DatabaseCursor::operator==(const VirtualCursor& c) const {
  const DatabaseCursor& other = Alike(c);
  const bool valid = Valid();
  const bool otherValid = other.Valid();
  if (!valid || !otherValid) return valid == otherValid;
  if (indexName.compare(other.indexName) != 0) return CurrentOId() == other.CurrentOId();
  const int order = Functions().CompareCursors(cursor, other.cursor);
  return order == 0 || order == 2;
}

bool DatabaseCursor::operator>(const VirtualCursor& c) const {
  const DatabaseCursor& other = Alike(c);
  if (!Valid() || !other.Valid()) return false;
  if (indexName.compare(other.indexName) != 0) ThrowXmsg("attempted to get GT on un-alike indexes");
  return Functions().CompareCursors(cursor, other.cursor) == 1;
}

bool DatabaseCursor::Valid() const {
  KS_REQUIRE(cursor != NULL);
  return Functions().IsValidCursor(cursor);
}

void DatabaseCursor::InValid() {
  KS_REQUIRE(cursor != NULL);
  Functions().InValid(cursor);
}

void DatabaseCursor::ToFirst() {
  KS_REQUIRE(cursor != NULL);
  Functions().ToFirst(cursor);
}

void DatabaseCursor::ToLast() {
  KS_REQUIRE(cursor != NULL);
  Functions().ToLast(cursor);
}

bool DatabaseCursor::Remove() {
  KS_REQUIRE(cursor != NULL);
  g_cursorRemoves.fetch_add(1, std::memory_order_relaxed);
  Functions().Remove(cursor);
  return true;
}

bool DatabaseCursor::Find(const baseKey& k, const FindRelationship& relation) {
  KS_REQUIRE(cursor != NULL);
  return Functions().Find(cursor, table->Fields(), k, relation);
}

bool DatabaseCursor::Locked() const {
  KS_REQUIRE(cursor != NULL);
  return Functions().IsRecordLocked(cursor);
}

void DatabaseCursor::Lock() {
  KS_REQUIRE(cursor != NULL);
  DBFunctions& functions = Functions();
  const RecordFactory factory{table->GetCreateTypeBufferFunc(), table->BufferSize()};
  functions.Lock(cursor, table->Fields(), CreateRecord, &factory, true);
}

void DatabaseCursor::Unlock() {
  KS_REQUIRE(cursor != NULL);
  DBFunctions& functions = Functions();
  const RecordFactory factory{table->GetCreateTypeBufferFunc(), table->BufferSize()};
  functions.Lock(cursor, table->Fields(), CreateRecord, &factory, false);
}

DWORD DatabaseCursor::Items() const {
  KS_REQUIRE(cursor != NULL);
  return Functions().Items(cursor);
}

void DatabaseCursor::Restrict(const baseKey& k) {
  KS_REQUIRE(cursor != NULL);
  g_cursorRestricts.fetch_add(1, std::memory_order_relaxed);
  Functions().Restrict(cursor, table->Fields(), k, false);
}

void DatabaseCursor::SetTo(const VirtualCursor& c) {
  KS_REQUIRE(cursor != NULL);
  const VirtualCursor& a = c;
  KS_REQUIRE(typeid(a) == typeid(DatabaseCursor));
  const DatabaseCursor* cc = static_cast<const DatabaseCursor*>(&c);
  KS_REQUIRE(cc != NULL);
  Functions().SetTo(cursor, cc->cursor);
}

void DatabaseCursor::SetTo(const OId& id) {
  KS_REQUIRE(cursor != NULL);
  const KeyOid key(id);
  DatabaseCursor found(*table, GetKey());
  found.indexName = LString();
  found.Open(LString());
  if (found.Find(key, EQ))
    SetTo(found);
  else
    InValid();
}

const baseModel& DatabaseCursor::Get() const {
  KS_REQUIRE(cursor != NULL);
  DBFunctions& functions = Functions();
  const RecordFactory factory{table->GetCreateTypeBufferFunc(), table->BufferSize()};
  return *functions.GetFromDatabase(cursor, table->Fields(), CreateRecord, &factory);
}

void DatabaseCursor::Put(const baseModel& record, bool insert) {
  KS_REQUIRE(cursor != NULL);
  (insert ? g_cursorInserts : g_cursorUpdates).fetch_add(1, std::memory_order_relaxed);
  Functions().Put(cursor, table->Fields(), record, insert);
}

void DatabaseCursor::Get(Record& record) const {
  KS_REQUIRE(cursor != NULL);
  KS_REQUIRE(Valid());
  Functions().Get(cursor, table->Fields(), record);
}

void DatabaseCursor::GetBlob(BlobData& blob) {
  KS_REQUIRE(cursor != NULL);
  Functions().GetBlob(cursor, blob);
}

std::unique_ptr<VirtualCursor> DatabaseCursor::Clone() const { return std::make_unique<DatabaseCursor>(*this); }

void DatabaseCursor::Open(const LString& name) {
  KS_REQUIRE(cursor == NULL);
  KS_REQUIRE(!OwnerDied());
  table->StartedHandle();
  indexName = name;
  cursor = Functions().OpenCursor(table->TableName(), name);
  KS_REQUIRE(cursor != NULL);
  ToFirst();
}

OId DatabaseCursor::CurrentOId() const {
  KS_REQUIRE(cursor != NULL);
  KS_REQUIRE(Valid());
  return OId(Get().objID);
}

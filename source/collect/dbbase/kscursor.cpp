#include "collect/dbbase/kscursor.h"

#include <vector>

#include "collect/dbbase/record.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "system/critical_section.h"
#include "system/module_owned.h"

#define kSourcePath "source\\collect\\kscursor"

baseFilter::~baseFilter() = default;

// ---------------------------------------------------------------------------------------------
// VirtualCursor

VirtualCursor::VirtualCursor(const baseKey& k) : key(k.Clone()) { KS_ENSURE(key != NULL); }

VirtualCursor::VirtualCursor(const VirtualCursor& c) {
  KS_REQUIRE(c.key != NULL);
  SetKey(c.GetKey());
}

VirtualCursor& VirtualCursor::operator=(const VirtualCursor& c) {
  KS_REQUIRE(c.key != NULL);
  SetKey(c.GetKey());
  return *this;
}

VirtualCursor::~VirtualCursor() = default;

void VirtualCursor::SetKey(const baseKey& k) {
  if (key.get() == &k) return;
  key = k.Clone();
  KS_ENSURE(key != NULL);
}

const baseKey& VirtualCursor::GetKey() const {
  KS_REQUIRE(key != NULL);
  return *key;
}

// ---------------------------------------------------------------------------------------------
// ListVirtualCursor

ListVirtualCursor::ListVirtualCursor(const ListVirtualCursor& c) : VirtualCursor(c), cursor(c.cursor), record(c.record) {}

ListVirtualCursor& ListVirtualCursor::operator=(const ListVirtualCursor& c) {
  VirtualCursor::operator=(c);
  cursor = c.cursor;
  record = c.record;
  return *this;
}

ListVirtualCursor::~ListVirtualCursor() = default;

void ListVirtualCursor::operator+=(LONG n) {
  if (n < 0) {
    *this -= -n;
    return;
  }
  cursor += static_cast<DWORD>(n);
}

void ListVirtualCursor::operator-=(LONG n) {
  if (n < 0) {
    *this += -n;
    return;
  }
  cursor -= static_cast<DWORD>(n);
}

bool ListVirtualCursor::operator==(const VirtualCursor& c) const {
  const auto* cc = dynamic_cast<const ListVirtualCursor*>(&c);
  KS_REQUIRE(cc != NULL);
  return *this == *cc;
}

bool ListVirtualCursor::operator==(const ListVirtualCursor& c) const { return cursor == c.cursor; }

bool ListVirtualCursor::Valid() const { return cursor.Valid(); }

void ListVirtualCursor::InValid() { cursor.Invalidate(); }

void ListVirtualCursor::ToFirst() { cursor.ToFirst(); }

void ListVirtualCursor::ToLast() { cursor.ToLast(); }

bool ListVirtualCursor::Remove() { return cursor.Remove(); }

bool ListVirtualCursor::Find(const baseKey&, const FindRelationship&) {
  cursor.Invalidate();
  return false;
}

DWORD ListVirtualCursor::Items() const { return cursor.Owner().Count(); }

void ListVirtualCursor::Restrict(const baseKey&) { cursor.Invalidate(); }

void ListVirtualCursor::SetTo(const VirtualCursor& c) {
  const auto* cc = dynamic_cast<const ListVirtualCursor*>(&c);
  KS_REQUIRE(cc != NULL);
  SetTo(*cc);
}

void ListVirtualCursor::SetTo(const ListVirtualCursor& c) { cursor = c.cursor; }

void ListVirtualCursor::SetTo(const OId& id) {
  for (cursor.ToFirst(); cursor.Valid(); cursor++)
    if (static_cast<DWORD>(record(cursor.Current())->objID) == id.Number()) return;
}

const baseModel& ListVirtualCursor::Get() const {
  KS_REQUIRE(Valid());
  return *record(cursor.Current());
}

void ListVirtualCursor::Put(const baseModel&, bool) {
  ThrowXmsg("Put operation performed on a ListVirtualCursor - currently readonly");
}

void ListVirtualCursor::Get(Record&) const { ThrowXmsg("ListVirtualCursor::Get(Record) called"); }

void ListVirtualCursor::GetBlob(BlobData&) { KS_ASSERT(false); }

std::unique_ptr<VirtualCursor> ListVirtualCursor::Clone() const { return std::make_unique<ListVirtualCursor>(*this); }

void ListVirtualCursor::Open(const LString&) { KS_ASSERT(false); }

// ---------------------------------------------------------------------------------------------
// The type-buffer registry

namespace {

struct Registration {
  const char* name;
  baseTypeBuffer::Factory func;
  DWORD refs;
};

// Never destroyed: generated table libraries remove their type buffers from their exit steps.
std::vector<Registration>& Registry() {
  static ProcessLifetime<std::vector<Registration>> entries;
  return entries.get();
}

Registration* Entry(const char* className) {
  for (Registration& entry : Registry())
    if (LString(entry.name).icompare(className) == 0) return &entry;
  return nullptr;
}

}  // namespace

baseTypeBuffer::~baseTypeBuffer() = default;

void baseTypeBuffer::Add(const char* className, Factory func) {
  if (Registration* curr = Entry(className); curr != nullptr) {
    KS_REQUIRE(curr->func == func);
    ++curr->refs;
    return;
  }
  Registry().insert(Registry().begin(), Registration{className, func, 1});
}

void baseTypeBuffer::Remove(const char* className) {
  Registration* curr = Entry(className);
  if (curr == nullptr) return;
  KS_REQUIRE(curr->refs != 0);
  if (--curr->refs == 0) Registry().erase(Registry().begin() + (curr - Registry().data()));
}

baseTypeBuffer::Factory baseTypeBuffer::Get(const char* className) {
  const Registration* curr = Entry(className);
  return curr != nullptr ? curr->func : nullptr;
}

// ---------------------------------------------------------------------------------------------
// baseCursor: construction

baseCursor::baseCursor(std::unique_ptr<baseTypeBuffer> typeBuffer) : acc(std::move(typeBuffer)) {
  KS_REQUIRE(acc != NULL);
  Register();
}

baseCursor::baseCursor(const baseCursor& i) : iCursorLink() {
  KS_REQUIRE(i.acc != NULL);
  acc = i.acc->Clone();
  KS_ENSURE(acc != NULL);
  Register();
}

baseCursor::baseCursor(std::unique_ptr<baseTypeBuffer> typeBuffer, const baseCursor& c) : baseCursor(std::move(typeBuffer)) {
  KS_REQUIRE(c.vcursor != NULL);
  KS_REQUIRE(!c.Locked());
  vcursor = c.vcursor->Clone();
  KS_ENSURE(vcursor != NULL);
}

baseCursor::baseCursor(std::unique_ptr<baseTypeBuffer> typeBuffer, const VirtualCursor& v)
    : baseCursor(std::move(typeBuffer)) {
  vcursor = v.Clone();
  KS_ENSURE(vcursor != NULL);
}

void baseCursor::Register() {
  if (iCursorOwner* table = acc->GetTable(); table != nullptr) LateSet(*table);
}

baseCursor& baseCursor::operator=(const baseCursor& c) {
  if (this != &c) static_cast<const baseCursor&>(*this).SetTo(c);
  return *this;
}

baseCursor::~baseCursor() {
  if (tag != kTag) return;
  tag = 0;
  if (vcursor != nullptr) {
    try {
      Unlock();
    } catch (const Xmsg& failure) {
      DebugString("baseCursor::~baseCursor: exception thrown " + failure.why(), kSourcePath, __LINE__);
    } catch (...) {
      DebugString("baseCursor::~baseCursor: unknown exception thrown", kSourcePath, __LINE__);
    }
  }
}

std::unique_ptr<baseCursor> baseCursor::Clone() const { ThrowXmsg("baseCursor::Clone called"); }

void baseCursor::AssignCursor(std::unique_ptr<VirtualCursor> c) {
  KS_REQUIRE(c != NULL);
  if (vcursor != nullptr) {
    Unlock();
    vcursor.reset();
  }
  vcursor = std::move(c);
  KS_ENSURE(vcursor != NULL);
}

void baseCursor::AssignCursor(const VirtualCursor& c) { AssignCursor(c.Clone()); }

void baseCursor::CreateCursorSetup(const baseKey& key, WORD cursorNumber) {
  AssignCursor(acc->CreateVirtualCursor(key, cursorNumber));
  StdSetup();
}

void baseCursor::StdSetup() {}

void baseCursor::MoveSetup(const baseCursor& c) { KS_REQUIRE(COwner() == c.COwner()); }

// ---------------------------------------------------------------------------------------------
// baseCursor: positioning

bool baseCursor::Valid() const { return vcursor != nullptr && vcursor->Valid(); }

void baseCursor::InValid() {
  Unlock();
  vcursor->InValid();
}

// With the filter on, each step moves on until a record passes or the cursor runs out.
void baseCursor::MoveFiltered(LONG n) {
  const LONG step = n < 0 ? -1 : 1;
  for (LONG i = 0; i != n; i += step) {
    do {
      Unlock();
      *vcursor += step;
    } while (Valid() && !FilterValid());
    if (!Valid()) return;
  }
}

baseCursor& baseCursor::operator+=(LONG n) {
  Unlock();
  if (has_filter)
    MoveFiltered(n);
  else
    *vcursor += n;
  return *this;
}

baseCursor& baseCursor::operator-=(LONG n) {
  Unlock();
  if (has_filter)
    MoveFiltered(-n);
  else
    *vcursor -= n;
  return *this;
}

void baseCursor::ToFirst() {
  Unlock();
  vcursor->ToFirst();
  if (has_filter)
    while (Valid() && !FilterValid()) MoveFiltered(1);
}

void baseCursor::ToLast() {
  Unlock();
  vcursor->ToLast();
  if (has_filter)
    while (Valid() && !FilterValid()) MoveFiltered(-1);
}

bool baseCursor::Find(const baseKey& key, const FindRelationship& relation) {
  KS_REQUIRE(!has_filter);
  Unlock();
  return vcursor->Find(key, relation);
}

void baseCursor::Restrict(const baseKey& key) {
  Unlock();
  vcursor->Restrict(key);
  ToFirst();
}

void baseCursor::SetTo(const baseCursor& c) const {
  KS_REQUIRE(COwner() == c.COwner());
  KS_REQUIRE(!c.Locked());
  KS_REQUIRE(vcursor != NULL);
  vcursor->SetTo(*c.vcursor);
  if (has_filter && !FilterValid()) vcursor->InValid();
}

void baseCursor::SetTo(const baseCursor& c) {
  KS_REQUIRE(COwner() == c.COwner());
  KS_REQUIRE(!c.Locked());
  KS_REQUIRE(vcursor != NULL);
  Unlock();
  vcursor->SetTo(*c.vcursor);
  if (has_filter && !FilterValid()) InValid();
}

void baseCursor::SetTo(const OId& id) const {
  KS_REQUIRE(vcursor != NULL);
  const_cast<baseCursor&>(*this).Unlock();
  vcursor->SetTo(id);
  if (has_filter && !FilterValid()) vcursor->InValid();
}

void baseCursor::SetTo(const OId& id) {
  KS_REQUIRE(vcursor != NULL);
  Unlock();
  vcursor->SetTo(id);
  if (has_filter && !FilterValid()) InValid();
}

bool baseCursor::operator==(const baseCursor& c) const {
  KS_REQUIRE(COwner() == c.COwner());
  return *vcursor == *c.vcursor;
}

DWORD baseCursor::Items() const { return vcursor->Items(); }

void baseCursor::Filtered(bool b) {
  has_filter = b;
  if (b && Valid() && !FilterValid()) MoveFiltered(1);
}

void baseCursor::AddFilter(const baseFilter&) {}

bool baseCursor::FilterValid() const { return Valid(); }

// ---------------------------------------------------------------------------------------------
// baseCursor: records and the edit buffer

void baseCursor::Lock() {
  [[maybe_unused]] CriticalSection scope;  // marks the section; locks nothing
  if (Locked()) return;
  KS_REQUIRE(!vcursor->Locked());
  vcursor->Lock();
  try {
    editbuffer = acc->NewBuffer();
    editbuffer->Clone(vcursor->Get());
  } catch (...) {
    // The cursor stays unlocked; `Buffer` then fails its check.
    editbuffer.reset();
    vcursor->Unlock();
  }
}

void baseCursor::Unlock() {
  [[maybe_unused]] CriticalSection scope;  // marks the section; locks nothing
  if (!Locked()) return;
  KS_REQUIRE(editbuffer != NULL);
  vcursor->Put(*editbuffer, false);
  editbuffer.reset();
}

void baseCursor::Get() {
  KS_REQUIRE(Valid());
  Lock();
}

void baseCursor::Get() const { KS_REQUIRE(Valid()); }

void baseCursor::Get(Record& record) const {
  KS_REQUIRE(Valid());
  KS_REQUIRE(!Locked());
  vcursor->Get(record);
}

const baseModel& baseCursor::Buffer() const {
  KS_REQUIRE(Valid());
  return Locked() ? *editbuffer : vcursor->Get();
}

baseModel& baseCursor::Buffer() {
  KS_REQUIRE(Valid());
  if (!Locked()) Lock();
  KS_ASSERT(Locked());
  return *editbuffer;
}

void baseCursor::Update() {
  KS_REQUIRE(Valid());
  Unlock();
}

bool baseCursor::Remove() {
  KS_REQUIRE(Valid());
  Unlock();
  return vcursor->Remove();
}

bool baseCursor::InsertBaseModel(const baseModel& record) {
  try {
    Unlock();
    vcursor->Put(record, true);
    return true;
  } catch (const Xmsg& failure) {
    DebugString("baseCursor::InsertBaseModel: Error - " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("baseCursor::InsertBaseModel: Error - unknown", kSourcePath, __LINE__);
  }
  return false;
}

baseCursor::operator OId() const {
  KS_REQUIRE(acc != NULL);
  Get();
  return acc->GetOId(Buffer());
}

LString baseCursor::GetStringFromFieldName(const LString& name) const {
  Get();
  KS_REQUIRE(acc != NULL);
  return acc->GetStringFromFieldName(Buffer(), name);
}

LString baseCursor::GetStringFromFieldName(const LString& name, const VariantList& variants) const {
  Get();
  KS_REQUIRE(acc != NULL);
  return acc->GetStringFromFieldName(Buffer(), name, variants);
}

std::unique_ptr<baseCursor> baseCursor::GetCursorFromFieldName(const LString& name) const {
  Get();
  KS_REQUIRE(acc != NULL);
  return acc->GetCursorFromFieldName(Buffer(), name);
}

void baseCursor::GetBlob(BlobData& bdata) const {
  KS_REQUIRE(acc != NULL);
  KS_REQUIRE(Valid());
  CheckCondition(bdata.FieldNumber() == 0, kSourcePath, __LINE__, "bdata.FieldNumber() != NULL", kPreCondition, true);
  if (bdata.Loaded()) return;
  vcursor->GetBlob(bdata);
}

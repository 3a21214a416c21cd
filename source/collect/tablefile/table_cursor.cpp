#include "collect/tablefile/table_cursor.h"

#include "collect/dbbase/record_model.h"
#include "collect/tablefile/check_text.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_file.h"
#include "collect/tablefile/tables.h"
#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\collect\\tablefile\\table_cursor"

namespace {

// Lowers the present text values of a key's leading fields.
void LowerTextValues(baseKey& key, WORD fields) {
  for (WORD i = 0; i < fields; ++i) {
    if (key.FieldType(i) != baseKey::kfString || key.FieldPtr(i) == nullptr) continue;
    const LString lowered = to_lower(*static_cast<const LString*>(key.Value(i)));
    key.Value(i, &lowered);
  }
}

}  // namespace

TableCursor::TableCursor(TableDataIndex& owner)
    : cursor(std::make_unique<TableDataIndexCursor>(owner)), index(&owner) {
  index->AddCursor(this);
  ToFirst();
}

TableCursor::TableCursor(const TableCursor& other) : index(other.index), valid(other.valid), first(other.first), last(other.last) {
  KS_REQUIRE_AS(other.cursor != nullptr, "i.cursor != NULL");
  cursor = std::make_unique<TableDataIndexCursor>(*other.cursor);
  if (other.restriction) restriction = std::make_unique<_TableRestrictionKey>(*other.restriction);
  if (index != nullptr) index->AddCursor(this);
}

TableCursor::~TableCursor() {
  if (index != nullptr) index->RemoveCursor(this);
  restriction.reset();
  first = last = nullptr;
  cursor.reset();
}

TableDataIndex& TableCursor::Owner() const {
  KS_REQUIRE_AS(index != nullptr, "cursor != NULL");
  return *index;
}

const LString& TableCursor::TableName() const { return GetTable().TableName(); }

TableFile& TableCursor::GetTableFile() const { return GetTable().Owner(); }

bool TableCursor::Valid() const { return valid && index != nullptr && cursor->Valid(); }

void TableCursor::Settle(Node* node) {
  cursor->Place(node);
  valid = node != nullptr;
}

void TableCursor::ToFirst() {
  TableDataIndex& owner = Owner();
  if (owner.Count() == 0) {
    InValid();
  } else if (!restriction) {
    Settle(owner.First());
  } else if (first == nullptr) {
    InValid();
  } else {
    Settle(first);
  }
}

void TableCursor::ToLast() {
  TableDataIndex& owner = Owner();
  if (owner.Count() == 0) {
    InValid();
  } else if (!restriction) {
    Settle(owner.Last());
  } else if (last == nullptr) {
    InValid();
  } else {
    Settle(last);
  }
}

void TableCursor::Next(DWORD count) {
  TableDataIndex& owner = Owner();
  for (DWORD step = 0; step < count; ++step) {
    if (!Valid()) {
      ToFirst();
      if (!Valid()) return;
      continue;
    }
    Node* here = cursor->Place();
    if (restriction && here == last) {
      InValid();
      return;
    }
    Node* next = owner.Next(here);
    if (next == nullptr) {
      InValid();
      return;
    }
    Settle(next);
  }
  // A walk goes on to the following node and reads the entry of this one: start loading both.
  if (Node* here = valid ? cursor->Place() : nullptr) {
    __builtin_prefetch(here->item);
    __builtin_prefetch(here->right != nullptr ? here->right : here->parent);
  }
}

void TableCursor::Prev(DWORD count) {
  TableDataIndex& owner = Owner();
  for (DWORD step = 0; step < count; ++step) {
    if (!Valid()) {
      ToLast();
      if (!Valid()) return;
      continue;
    }
    Node* here = cursor->Place();
    if (restriction && here == first) {
      InValid();
      return;
    }
    Node* previous = owner.Prev(here);
    if (previous == nullptr) {
      InValid();
      return;
    }
    Settle(previous);
  }
}

bool TableCursor::CheckKey(const baseKey& key, bool quiet) const {
  const Table_Template_Key& model = Owner().TemplateKey();
  if (key.NumFields() > model.NumFields()) {
    if (quiet) return false;
    ThrowXmsg("Invalid key - different number of elements");
  }
  for (WORD i = 0; i < key.NumFields(); ++i) {
    if (key.FieldNum(i) != model.FieldNum(i) || key.FieldType(i) != model.FieldType(i)) {
      if (quiet) return false;
      ThrowXmsg("Mismatch in key fields");
    }
  }
  return true;
}

void TableCursor::Restrict(const baseKey& key) {
  CheckKey(key, false);
  Unrestrict();
  KS_REQUIRE(restriction == NULL);
  auto made = std::make_unique<_TableRestrictionKey>(Owner().TemplateKey());
  const WORD used = key.FieldsUsed() < key.NumFields() ? key.FieldsUsed() : key.NumFields();
  made->FieldsUsed(used);
  for (WORD i = 0; i < used; ++i)
    if (key.FieldPtr(i) != nullptr) made->Value(i, key.Value(i));
  if (!Owner().CaseSensitive()) LowerTextValues(*made, used);
  restriction = std::move(made);
  ComputeRange();
  ToFirst();
}

void TableCursor::Unrestrict() {
  restriction.reset();
  ComputeRange();
}

void TableCursor::ComputeRange() {
  first = last = nullptr;
  if (!restriction || index == nullptr) return;
  Node* lo = nullptr;
  Node* hi = nullptr;
  index->LeadingBounds(*restriction, restriction->FieldsUsed(), lo, hi);
  Node* candidateFirst = lo != nullptr ? index->Next(lo) : index->First();
  if (candidateFirst == nullptr || candidateFirst == hi) return;
  first = candidateFirst;
  last = hi != nullptr ? index->Prev(hi) : index->Last();
}

bool TableCursor::KeyInRestriction(const baseKey& currKey) const {
  KS_REQUIRE(restriction != NULL);
  KS_REQUIRE(currKey.NumFields() == restriction->NumFields());
  for (WORD i = 0; i < restriction->FieldsUsed(); ++i)
    if (restriction->FieldCompare(i, currKey) != 0) return false;
  return true;
}

bool TableCursor::InRestriction() const {
  KS_REQUIRE(restriction != NULL);
  if (!Valid()) return false;
  return KeyInRestriction(*CurrentKey());
}

bool TableCursor::FindRecordAtKey(baseKey& key, FindRelationship relationship) {
  TableDataIndex& owner = Owner();
  CheckKey(key, false);
  if (!owner.CaseSensitive()) LowerTextValues(key, key.NumFields());
  if (restriction && !KeyInRestriction(key)) {
    InValid();
    return false;
  }
  Node* found = owner.FindLeading(key, relationship);
  if (found != nullptr)
    Settle(found);
  else
    valid = false;
  if (restriction && Valid() &&
      (relationship == LT || relationship == GT || relationship == LE || relationship == GE) && !InRestriction()) {
    DebugString("TableCursor::FindRecordAtKey: Warning: Find outside of restriction - invalidating cursor", kSourcePath,
                __LINE__);
    InValid();
    return false;
  }
  return Valid();
}

void TableCursor::FindOId(const OId& oid) {
  TableDataIndex& owner = Owner();
  TableFile& file = GetTableFile();
  Node* primaryNode = GetTable().PrimaryIndex().FindOid(oid);
  if (primaryNode == nullptr) {
    InValid();
    return;
  }
  // The primary key is the identifier itself: only a secondary key needs the stored record.
  std::unique_ptr<Table_Template_Key> key =
      owner.IsPrimary() ? owner.EntryKey(primaryNode)
                        : owner.MakeKey(file.GetLowRec(TableDataIndex::At(primaryNode)->Address()));
  InValid();
  Node* found = nullptr;
  if (!restriction) {
    Node* p = owner.Find(*key, FIRST_EQ);
    if (p != nullptr && !owner.Unique()) {
      Node* q = owner.Find(*key, LAST_EQ);
      if (p != q) {
        for (Node* n = p;; n = owner.Next(n)) {
          if (TableDataIndex::At(n)->Oid() == oid) {
            found = n;
            break;
          }
          if (n == q) break;
        }
        p = found;
      }
    }
    found = p;
  } else if (first != nullptr && KeyInRestriction(*key)) {
    for (Node* n = first; n != nullptr; n = owner.Next(n)) {
      if (TableDataIndex::At(n)->Oid() == oid) {
        found = n;
        break;
      }
      if (n == last) break;
    }
  }
  if (found != nullptr) Settle(found);
}

bool TableCursor::SetTo(const TableCursor& other) {
  KS_REQUIRE(cursor != NULL);
  KS_REQUIRE(other.cursor != NULL);
  KS_REQUIRE(&Owner().GetTable() == &other.Owner().GetTable());
  if (!other.Valid()) {
    InValid();
    return false;
  }
  if (index == other.index) {
    Settle(other.cursor->Place());
    if (restriction && !InRestriction()) {
      InValid();
      return false;
    }
    return true;
  }
  FindOId(other.CurrentOId());
  return Valid();
}

DWORD TableCursor::Items() const {
  TableDataIndex& owner = Owner();
  if (!restriction) return owner.Count();
  if (first == nullptr) return 0;
  KS_REQUIRE(last != NULL);
  DWORD count = 1;
  for (Node* n = first; n != last && n != nullptr; n = owner.Next(n)) ++count;
  return count;
}

int TableCursor::Compare(const TableCursor& cur2) const {
  KS_REQUIRE(Valid());
  KS_REQUIRE(cur2.Valid());
  const bool sameShape = CheckKey(cur2.Owner().TemplateKey(), true);
  const OId mine = CurrentOId();
  const OId theirs = cur2.CurrentOId();
  if (mine == theirs) return 0;
  if (!sameShape) return mine.Number() > theirs.Number() ? 1 : -1;
  const int c = CompareTableKeys(*CurrentKey(), *cur2.CurrentKey());
  return c > 0 ? 1 : c == 0 ? 2 : -1;
}

std::unique_ptr<Table_Template_Key> TableCursor::KeyAt(const Node* node) const { return Owner().EntryKey(node); }

std::unique_ptr<Table_Template_Key> TableCursor::CurrentKey() const {
  KS_REQUIRE(cursor != NULL);
  KS_REQUIRE(Valid());
  return KeyAt(cursor->Place());
}

OId TableCursor::CurrentOId() const {
  if (cursor == nullptr || !Valid()) return OId();
  return TableDataIndex::OidAt(cursor->Place());
}

TableLowRecWrap TableCursor::LowRec() const {
  KS_REQUIRE(Valid());
  TableDataKey& entry = *TableDataIndex::At(cursor->Place());
  Owner().BindEntry(entry);
  return GetTableFile().GetLowRec(entry.Address());
}

void TableCursor::GetBlob(BlobData& field) const {
  KS_REQUIRE(Valid());
  if (field.Loaded()) field.Empty();
  KS_REQUIRE_AS(field.Address() != 0, "field.Address() != NULL");
  Blob blob;
  DateTime stamp;
  GetTableFile().ReadBlob(blob, field.Address(), GetTable().TableNumber(), field.FieldNumber(), CurrentOId(), stamp);
  field.Replace(blob);
  field.Changed() = false;
}

void TableCursor::NodeInserted(Node* p) {
  KS_REQUIRE(p != NULL);
  KS_REQUIRE(Owner().At(p) != NULL);
  if (!restriction) return;
  Owner().BindEntry(*TableDataIndex::At(p));
  if (!KeyInRestriction(*KeyAt(p))) return;
  if (first == nullptr) {
    first = last = p;
    return;
  }
  if (index->Next(p) == first) first = p;
  if (index->Prev(p) == last) last = p;
}

void TableCursor::NodeRemoved(Node* p) {
  KS_REQUIRE(p != NULL);
  KS_REQUIRE(cursor != NULL);
  if (!restriction) return;
  if (Valid() && cursor->Place() == p) InValid();
  if (p == first) {
    if (p == last)
      first = last = nullptr;
    else
      first = index->Next(p);
  } else if (p == last) {
    last = index->Prev(p);
  }
}

void TableCursor::IndexGone() {
  index = nullptr;
  valid = false;
  first = last = nullptr;
}

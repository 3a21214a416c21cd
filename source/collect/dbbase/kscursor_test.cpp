#include "collect/dbbase/kscursor.h"

#include <gtest/gtest.h>

#include <vector>

#include "collect/dbbase/record.h"
#include "collect_testing/expect_fatal.h"
#include "standard/formatters.h"
#include "support/debug_log_capture.h"

namespace {

class Row : public baseModel {
 public:
  Row() = default;
  Row(LONG id, LONG v) : value(v) { objID = id; }
  using baseModel::Clone;
  void Clone(const Cloner& other) override {
    const Row& row = dynamic_cast<const Row&>(other);
    objID = row.objID;
    value = row.value;
  }
  LONG value = 0;
};

class NoKey : public baseKey {
 public:
  std::unique_ptr<baseKey> Clone() const override { return std::make_unique<NoKey>(); }
};

// A writable storage over a vector; counts the writes it receives.
class VectorCursor : public VirtualCursor {
 public:
  VectorCursor(std::vector<Row>& rows, int* writes) : VirtualCursor(NoKey()), rows(&rows), writes(writes) {}
  void operator+=(LONG n) override { at += n; }
  void operator-=(LONG n) override { at -= n; }
  bool operator==(const VirtualCursor& c) const override { return at == dynamic_cast<const VectorCursor&>(c).at; }
  bool Valid() const override { return at >= 0 && at < static_cast<LONG>(rows->size()); }
  void InValid() override { at = -1; }
  void ToFirst() override { at = 0; }
  void ToLast() override { at = static_cast<LONG>(rows->size()) - 1; }
  bool Remove() override {
    rows->erase(rows->begin() + at);
    return true;
  }
  bool Find(const baseKey&, const FindRelationship&) override { return false; }
  bool Locked() const override { return locked; }
  void Lock() override { locked = true; }
  void Unlock() override { locked = false; }
  DWORD Items() const override { return static_cast<DWORD>(rows->size()); }
  void Restrict(const baseKey&) override {}
  void SetTo(const VirtualCursor& c) override { at = dynamic_cast<const VectorCursor&>(c).at; }
  void SetTo(const OId& id) override {
    for (at = 0; Valid() && static_cast<DWORD>((*rows)[at].objID) != id.Number(); ++at) {
    }
  }
  const baseModel& Get() const override { return (*rows)[at]; }
  void Put(const baseModel& record, bool insert) override {
    if (failPut) ThrowXmsg("disk full");
    const Row& row = dynamic_cast<const Row&>(record);
    if (insert)
      rows->push_back(row);
    else
      (*rows)[at] = row;
    locked = false;
    ++*writes;
  }
  void Get(Record&) const override {}
  void GetBlob(BlobData&) override {}
  std::unique_ptr<VirtualCursor> Clone() const override { return std::make_unique<VectorCursor>(*this); }
  void Open(const LString&) override {}
  iCursorOwner* DB() const override { return nullptr; }

  std::vector<Row>* rows;
  int* writes;
  LONG at = 0;
  bool locked = false;
  bool failPut = false;
};

class RowBuffer : public baseTypeBuffer {
 public:
  std::unique_ptr<baseTypeBuffer> Clone() const override { return std::make_unique<RowBuffer>(); }
  std::unique_ptr<baseModel> NewBuffer() const override { return std::make_unique<Row>(); }
  LString GetStringFromFieldName(const baseModel&, const LString&, const VariantList&) const override { return ""; }
  LString GetStringFromFieldName(const baseModel& record, const LString&) const override {
    return LargeInt2Str(dynamic_cast<const Row&>(record).value);
  }
  std::unique_ptr<baseCursor> GetCursorFromFieldName(const baseModel&, const LString&) const override { return nullptr; }
  void Assign(baseModel& record, const baseModel& source) const override { record.Clone(source); }
  OId GetOId(const baseModel& record) const override { return OId(record.objID); }
  iCursorOwner* GetTable() const override { return &table; }
  DeclareFunctionType DeclareFunction() const override { return nullptr; }
  std::unique_ptr<VirtualCursor> CreateVirtualCursor(const baseKey&, WORD) const override { return nullptr; }

  static inline iCursorOwner table;
};

// A cursor that hides rows with odd values.
class EvenCursor : public baseCursor {
 public:
  explicit EvenCursor(const VirtualCursor& v) : baseCursor(std::make_unique<RowBuffer>(), v) { Filtered(true); }
  bool FilterValid() const override {
    return baseCursor::FilterValid() && dynamic_cast<const Row&>(Buffer()).value % 2 == 0;
  }
};

struct Storage {
  std::vector<Row> rows{{1, 10}, {2, 11}, {3, 12}, {4, 13}, {5, 14}};
  int writes = 0;
  VectorCursor Cursor() { return VectorCursor(rows, &writes); }
};

TEST(baseCursor, EditsAreWrittenBackAtTheNextMove) {
  Storage storage;
  baseCursor cursor(std::make_unique<RowBuffer>(), storage.Cursor());
  cursor.ToFirst();
  dynamic_cast<Row&>(cursor.Buffer()).value = 100;
  EXPECT_TRUE(cursor.Locked());
  EXPECT_EQ(storage.rows[0].value, 10);
  cursor += 2;
  EXPECT_FALSE(cursor.Locked());
  EXPECT_EQ(storage.rows[0].value, 100);
  EXPECT_EQ(static_cast<OId>(cursor).Number(), 3u);

  dynamic_cast<Row&>(cursor.Buffer()).value = 200;
  cursor.ToFirst();
  EXPECT_EQ(storage.rows[2].value, 200);
  EXPECT_EQ(cursor.GetStringFromFieldName("value"), LString("100"));
}

TEST(baseCursor, ConstSetToDoesNotWriteBack) {
  Storage storage;
  baseCursor cursor(std::make_unique<RowBuffer>(), storage.Cursor());
  baseCursor other(std::make_unique<RowBuffer>(), storage.Cursor());
  other += 3;
  cursor.ToFirst();
  dynamic_cast<Row&>(cursor.Buffer()).value = 7;
  static_cast<const baseCursor&>(cursor).SetTo(other);
  EXPECT_EQ(storage.writes, 0);
  cursor.SetTo(OId(DWORD{2}));  // the non-const forms write back first
  EXPECT_EQ(storage.writes, 1);
  EXPECT_EQ(storage.rows[3].value, 7);  // written where the cursor stood by then
}

TEST(baseCursor, DestructionWritesBackAndLogsFailures) {
  Storage storage;
  {
    baseCursor cursor(std::make_unique<RowBuffer>(), storage.Cursor());
    dynamic_cast<Row&>(cursor.Buffer()).value = 55;
  }
  EXPECT_EQ(storage.rows[0].value, 55);

  DebugLogCapture log;
  VectorCursor failing = storage.Cursor();
  failing.failPut = true;
  {
    baseCursor cursor(std::make_unique<RowBuffer>(), failing);
    dynamic_cast<Row&>(cursor.Buffer()).value = 66;
  }
  EXPECT_TRUE(log.Contains("baseCursor::~baseCursor: exception thrown disk full"));
  EXPECT_EQ(storage.rows[0].value, 55);
}

TEST(baseCursor, FilteredMovesCountOnlyRecordsThatPass) {
  Storage storage;
  EvenCursor cursor(storage.Cursor());
  cursor.ToFirst();
  EXPECT_EQ(dynamic_cast<const Row&>(cursor.Buffer()).value, 10);
  cursor += 2;
  EXPECT_EQ(dynamic_cast<const Row&>(cursor.Buffer()).value, 14);
  cursor += 2;
  EXPECT_FALSE(cursor.Valid());
  EXPECT_FATAL(cursor.Find(NoKey(), EQ), "!has_filter");
}

TEST(baseCursor, CopiesHaveNoVirtualCursorAndCloneIsForDerivedCursors) {
  Storage storage;
  baseCursor cursor(std::make_unique<RowBuffer>(), storage.Cursor());
  baseCursor copy(cursor);
  EXPECT_FALSE(copy.Valid());
  EXPECT_EQ(copy.COwner(), &RowBuffer::table);
  EXPECT_XMSG(cursor.Clone(), "baseCursor::Clone called");
}

TEST(ListVirtualCursor, ReadOnlyWalkOverAList) {
  List<Row> rows;
  for (LONG i = 1; i <= 3; ++i) rows.Append(Row(i * 10, i));
  ListVirtualCursor list(rows, NoKey());
  baseCursor cursor(std::make_unique<RowBuffer>(), list);
  cursor.ToFirst();
  EXPECT_EQ(cursor.Items(), 3u);
  cursor++;
  EXPECT_EQ(dynamic_cast<const Row&>(static_cast<const baseCursor&>(cursor).Buffer()).value, 2);
  cursor.SetTo(OId(DWORD{30}));
  EXPECT_EQ(static_cast<OId>(cursor).Number(), 30u);
  EXPECT_FALSE(cursor.Find(NoKey(), EQ));
  EXPECT_FALSE(cursor.Valid());

  DebugLogCapture log;
  EXPECT_FALSE(cursor.InsertBaseModel(Row(40, 4)));
  EXPECT_TRUE(log.Contains(
      "baseCursor::InsertBaseModel: Error - Put operation performed on a ListVirtualCursor - currently readonly"));
  Record record;
  cursor.ToFirst();
  EXPECT_XMSG(cursor.Get(record), "ListVirtualCursor::Get(Record) called");
}

std::unique_ptr<baseTypeBuffer> MakeRowBuffer() { return std::make_unique<RowBuffer>(); }
std::unique_ptr<baseTypeBuffer> MakeOtherBuffer() { return std::make_unique<RowBuffer>(); }

TEST(baseTypeBuffer, RegistryCountsRegistrationsByName) {
  baseTypeBuffer::Add("RowTable", MakeRowBuffer);
  EXPECT_EQ(baseTypeBuffer::Get("rowtable"), &MakeRowBuffer);
  EXPECT_FATAL(baseTypeBuffer::Add("ROWTABLE", MakeOtherBuffer), "curr->func == func");
  baseTypeBuffer::Add("RowTable", MakeRowBuffer);
  baseTypeBuffer::Remove("RowTable");
  EXPECT_NE(baseTypeBuffer::Get("RowTable"), nullptr);
  baseTypeBuffer::Remove("RowTable");
  EXPECT_EQ(baseTypeBuffer::Get("RowTable"), nullptr);
  baseTypeBuffer::Remove("RowTable");  // not registered: ignored
}

}  // namespace

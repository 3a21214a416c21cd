// What the engine leaves behind when its writer is stopped at any write of an operation, or
// in the middle of one (as a killed process leaves it), or when a write fails (a full disk):
// the database is reopened (by a scan: the header says it was not closed cleanly) and must
// hold every record committed before the operation and either none or all of the change in
// flight, with indexes that agree with the records.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "collect/dbbase/record.h"
#include "collect/dbbase/record_model.h"
#include "collect/dbbase/table_instance.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_cursor.h"
#include "collect/tablefile/table_file.h"
#include "collect/tablefile/tables.h"
#include "standard/file_operations.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "support/faulty_file.h"
#include "support/scratch_folder.h"
#include "support/tablefile_schema.h"

using testing_support::FaultyFile;
using testing_support::WriterStopped;

namespace {

// A table file whose paged file and journal write through files that stop or fail on purpose,
// together, as the files of one process do.
class FaultyTableFile : public TableFile {
 public:
  // Valid while the paged file is open.
  FaultyFile* Faulty() const { return faulty; }
  FaultyFile* FaultyJournal() const { return journal; }
  // The writes since `Arm`, also after a close.
  std::vector<DWORD> WriteLengths() const { return writer->writeLengths; }
  FaultyFile::Writer& Writer() const { return *writer; }

 protected:
  std::unique_ptr<TableInstance> NewPagedFile() const override {
    auto file = std::make_unique<FaultyFile>(writer);
    auto journalFile = std::make_unique<FaultyFile>(writer);
    faulty = file.get();
    journal = journalFile.get();
    return std::make_unique<TableInstance>(std::move(file), std::move(journalFile));
  }

 private:
  mutable FaultyFile* faulty = nullptr;
  mutable FaultyFile* journal = nullptr;
  // Shared: the table file may go before its paged file does.
  std::shared_ptr<FaultyFile::Writer> writer = std::make_shared<FaultyFile::Writer>();
};

struct CrashModel : baseModel {
  char name[21] = {};
  LONG rank = 0;
  BlobData notes;
};

std::unique_ptr<TableBase> CrashTable(bool withRegion) {
  testing_support::FieldLines fields = {{"ObjectId", "dbAUTOINC,4,0,FALSE,,,,,"},
                                        {"Name", "dbSTRING,20,0,FALSE,,,,,"},
                                        {"Rank", "dbINT32,4,0,FALSE,,,,,"},
                                        {"Notes", "dbBLOB,0,0,FALSE,,,,,"}};
  testing_support::IndexLines indexes = {{"PrimaryIndex", "UNIQUE,CASE,ObjectId"},
                                         {"ByName", "UNIQUE,NOCASE,Name"},
                                         {"ByRank", "NONUNIQUE,CASE,Rank"}};
  if (withRegion) {
    fields.push_back({"Region", "dbSTRING,10,0,FALSE,,,\"north\",,"});
    indexes.push_back({"ByRegion", "NONUNIQUE,CASE,Region,Rank"});
  }
  return testing_support::TableDefinition("Crash", fields, indexes);
}

std::unique_ptr<ListOfTableBase> CrashSchema(bool withRegion) {
  std::vector<std::unique_ptr<TableBase>> tables;
  tables.push_back(CrashTable(withRegion));
  return testing_support::SchemaOf(std::move(tables));
}

std::string Notes(int seed, size_t length) {
  std::string bytes(length, '\0');
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((seed * 131 + i * 29 + (i >> 3)) & 0xFF);
  return bytes;
}

Record CrashRecord(DWORD oid, const std::string& name, LONG rank, Record::Actions action) {
  Record record("Crash", action);
  record.Append(RecordField("ObjectId", DWord2Str(oid)));
  record.Append(RecordField("Name", name.c_str()));
  record.Append(RecordField("Rank", LargeInt2Str(rank)));
  return record;
}

// The records of the table, by identifier.
using State = std::map<DWORD, Record>;

State ReadState(TableFile& file) {
  RecordList records;
  file.ReadRecords(records, "Crash");
  State state;
  for (DWORD i = 0; i < records.Count(); ++i) {
    std::uint32_t oid = 0;
    Str2Word(records[i].Find("ObjectId")->Value(), oid);
    state[oid] = records[i];
  }
  return state;
}

bool SameState(const State& a, const State& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [oid, record] : a) {
    const auto other = b.find(oid);
    if (other == b.end() || !record.SameAs(other->second)) return false;
  }
  return true;
}

// Every index holds every record once, in its order.
void ExpectIndexesAgree(TableFile& file, const char* when) {
  _Table2& table = file.FindTable("Crash");
  const DWORD count = table.PrimaryIndex().Count();
  for (DWORD i = 0; i < table.SecondaryIndexes().Count(); ++i) {
    TableSecondaryIndex& index = table.SecondaryIndexes()[i];
    EXPECT_EQ(index.Count(), count) << when << " " << index.Name().c_str();
    std::unique_ptr<TableCursor> cursor = file.OpenCursor("Crash", index.Name());
    std::unique_ptr<Table_Template_Key> previous;
    DWORD walked = 0;
    for (; cursor->Valid(); cursor->Next(1), ++walked) {
      std::unique_ptr<Table_Template_Key> key = index.MakeKey(cursor->LowRec());
      EXPECT_NE(file.FindAddress(table, cursor->CurrentOId()), 0u) << when;
      if (previous) {
        EXPECT_LE(CompareTableKeys(*previous, *key), index.Unique() ? -1 : 0) << when;
      }
      previous = std::move(key);
    }
    EXPECT_EQ(walked, count) << when;
  }
}

class TableFileCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::EnsureProgramVersion();
    TableFile file;
    file.Open(Path(), "", false, "", nullptr, nullptr);
    file.Restructure(GetProgramVersion(), CrashSchema(false).get());
    RecordList records;
    for (DWORD i = 1; i <= 16; ++i) records.Append(CrashRecord(i, "name" + std::to_string(i), LONG(i % 5), Record::insertion));
    file.UpdateRecords(records, false);
    // Blobs, short (stored in a slot) and long (a chain of pages).
    _Table2& table = file.FindTable("Crash");
    for (DWORD oid : {3u, 7u, 11u}) {
      CrashModel model;
      TableLowRecWrap stored = file.GetLowRec(file.FindAddress(table, OId(oid)));
      file.GetFromDatabase(stored, ClassFields(file), static_cast<baseModel*>(&model));
      const std::string bytes = Notes(static_cast<int>(oid), oid == 7 ? 40 : 900);
      Blob blob;
      blob.Set(bytes.data(), static_cast<DWORD>(bytes.size()));
      model.notes.Replace(blob);
      file.ModifyRecord(table, ClassFields(file), model);
    }
    base = ReadState(file);
    file.Close();
    baseData = folder.Get("crash.dbx");
    baseIndex = folder.Get("crash.dbi");
  }

  LString Path() const { return folder / "crash.dbx"; }

  const FieldList& ClassFields(TableFile& file) {
    CrashModel sample;
    const char* start = reinterpret_cast<const char*>(static_cast<baseModel*>(&sample));
    const void* members[] = {&sample.objID, sample.name, &sample.rank, &sample.notes};
    const TableHeaderFieldList& stored = file.TableFields("Crash");
    classFields = std::make_unique<FieldList>(true);
    for (DWORD i = 0; i < 4; ++i) {
      std::unique_ptr<Field> copy = stored[i].Clone();
      copy->ClassOffset(static_cast<WORD>(static_cast<const char*>(members[i]) - start));
      classFields->Append(copy.release());
    }
    return *classFields;
  }

  void RestoreBase() {
    std::filesystem::remove_all(folder.Native());
    std::filesystem::create_directories(folder.Native());
    folder.Put("crash.dbx", baseData);
    folder.Put("crash.dbi", baseIndex);
  }

  // Runs the operation once whole; the write lengths and the state it leaves.
  std::vector<DWORD> DryRun(const std::function<void(TableFile&)>& operation, State& after) {
    RestoreBase();
    std::vector<DWORD> lengths;
    {
      FaultyTableFile file;
      file.Open(Path(), "", false, "", nullptr, nullptr);
      file.Faulty()->Arm();
      operation(file);
      lengths = file.WriteLengths();
    }
    TableFile reopened;
    reopened.Open(Path(), "", false, "", nullptr, nullptr);
    after = ReadState(reopened);
    return lengths;
  }

  // Cuts the operation at every write (before it, after its first byte, in its middle), and
  // fails every write once; each time the reopened database must hold one of the states.
  // `committedLast`: the change commits only after its last write (no cut reaches the state after).
  void CutEverywhere(const char* name, const std::function<void(TableFile&)>& operation,
                     const std::vector<State>& allowed, bool committedLast = false) {
    State whole;
    const std::vector<DWORD> lengths = DryRun(operation, whole);
    ASSERT_FALSE(lengths.empty()) << name;
    bool wholeAllowed = false;
    for (const State& state : allowed) wholeAllowed = wholeAllowed || SameState(state, whole);
    EXPECT_TRUE(wholeAllowed) << name << ": the operation run whole";

    std::uint64_t before = 0;
    int trials = 0;
    std::vector<int> seen(allowed.size(), 0);
    for (size_t i = 0; i < lengths.size(); ++i) {
      std::vector<FaultyFile::Plan> plans;
      FaultyFile::Plan stop;
      stop.writes = i;
      plans.push_back(stop);
      for (DWORD cut : {DWORD{1}, lengths[i] / 2}) {
        if (cut == 0 || cut >= lengths[i]) continue;
        FaultyFile::Plan partial;
        partial.bytes = before + cut;
        plans.push_back(partial);
      }
      FaultyFile::Plan failure;
      failure.fault = FaultyFile::Fault::fail;
      failure.writes = i;
      plans.push_back(failure);
      for (const FaultyFile::Plan& plan : plans) {
        const std::string trial = std::string(name) + " write " + std::to_string(i) + " of " +
                                  std::to_string(lengths.size()) +
                                  (plan.fault == FaultyFile::Fault::fail ? " failing" : " stopped") +
                                  (plan.bytes != std::numeric_limits<std::uint64_t>::max()
                                       ? " after byte " + std::to_string(plan.bytes - before)
                                       : "");
        RestoreBase();
        {
          FaultyTableFile file;
          file.Open(Path(), "", false, "", nullptr, nullptr);
          file.Faulty()->Arm(plan);
          try {
            operation(file);
          } catch (const WriterStopped&) {
          } catch (const Xmsg&) {
          }
        }
        TableFile reopened;
        try {
          reopened.Open(Path(), "", false, "", nullptr, nullptr);
        } catch (const Xmsg& failure) {
          ADD_FAILURE() << trial << ": does not open: " << failure.why().c_str();
          continue;
        }
        const State state = ReadState(reopened);
        int which = -1;
        for (size_t s = 0; s < allowed.size() && which < 0; ++s)
          if (SameState(state, allowed[s])) which = static_cast<int>(s);
        EXPECT_GE(which, 0) << trial << ": holds " << state.size() << " records matching no allowed state";
        if (which >= 0) ++seen[which];
        ExpectIndexesAgree(reopened, trial.c_str());
        ++trials;
      }
      before += lengths[i];
    }
    EXPECT_GT(trials, 0);
    // The cuts reach both ends: the state before and the state after.
    EXPECT_GT(seen.front(), 0) << name;
    if (!committedLast) {
      EXPECT_GT(seen.back(), 0) << name;
    }
  }

  // Kills the operation at writes across it (every `stride`-th) and then cuts the power, which
  // drops or tears at random the writes not yet committed, with a few patterns each time. The
  // reopened database must open and hold each record as one of the states has it (untouched
  // records as they were, a changed one as committed or later, never lost), with indexes that
  // agree with the records.
  void PowerCutEverywhere(const char* name, const std::function<void(TableFile&)>& operation,
                          const std::vector<State>& allowed, size_t stride = 1) {
    State whole;
    const std::vector<DWORD> lengths = DryRun(operation, whole);
    int trials = 0;
    for (size_t i = 0; i <= lengths.size(); i += stride) {
      for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        const std::string trial = std::string(name) + " power cut at write " + std::to_string(i) + " of " +
                                  std::to_string(lengths.size()) + ", pattern " + std::to_string(seed);
        RestoreBase();
        {
          FaultyTableFile file;
          file.Open(Path(), "", false, "", nullptr, nullptr);
          FaultyFile::Plan stop;
          stop.writes = i;
          file.Faulty()->Arm(stop);
          FaultyFile::ArmPowerLossOfAll(file.Writer(), seed * 7919 + static_cast<std::uint32_t>(i));
          try {
            operation(file);
          } catch (const WriterStopped&) {
          } catch (const Xmsg&) {
          }
          FaultyFile::CutPowerOfAll(file.Writer());
        }
        TableFile reopened;
        try {
          reopened.Open(Path(), "", false, "", nullptr, nullptr);
        } catch (const Xmsg& failure) {
          ADD_FAILURE() << trial << ": does not open: " << failure.why().c_str();
          continue;
        }
        State state;
        try {
          state = ReadState(reopened);
        } catch (const Xmsg& failure) {
          ADD_FAILURE() << trial << ": the records cannot be read: " << failure.why().c_str();
          continue;
        }
        std::set<DWORD> oids;
        for (const auto& [oid, record] : state) oids.insert(oid);
        for (const State& one : allowed)
          for (const auto& [oid, record] : one) oids.insert(oid);
        for (DWORD oid : oids) {
          const auto held = state.find(oid);
          bool fits = false;
          for (const State& one : allowed) {
            const auto expected = one.find(oid);
            fits = fits || (held == state.end() ? expected == one.end()
                                                : expected != one.end() && held->second.SameAs(expected->second));
          }
          EXPECT_TRUE(fits) << trial << ": record " << oid << (held == state.end() ? " is lost" : " is no allowed version");
        }
        ExpectIndexesAgree(reopened, trial.c_str());
        ++trials;
      }
    }
    EXPECT_GT(trials, 0) << name;
  }

  // The state the operation leaves when nothing stops it.
  State DryRunState(const std::function<void(TableFile&)>& operation) {
    RestoreBase();
    {
      TableFile file;
      file.Open(Path(), "", false, "", nullptr, nullptr);
      operation(file);
    }
    TableFile reopened;
    reopened.Open(Path(), "", false, "", nullptr, nullptr);
    return ReadState(reopened);
  }

  // Changes a stored record through a record object.
  void ChangeRecord(TableFile& file, DWORD oid, const char* name, LONG rank, size_t notesLength) {
    _Table2& table = file.FindTable("Crash");
    CrashModel model;
    TableLowRecWrap stored = file.GetLowRec(file.FindAddress(table, OId(oid)));
    file.GetFromDatabase(stored, ClassFields(file), static_cast<baseModel*>(&model));
    std::snprintf(model.name, sizeof model.name, "%s", name);
    model.rank = rank;
    if (notesLength != 0) {
      const std::string bytes = Notes(static_cast<int>(rank), notesLength);
      Blob blob;
      blob.Set(bytes.data(), static_cast<DWORD>(bytes.size()));
      model.notes.Replace(blob);
    }
    file.ModifyRecord(table, ClassFields(file), model);
  }

  // Inserts "newcomer" (rank 7) with a 1,500-byte blob: a record whose blob spans pages.
  void InsertNewcomer(TableFile& file) {
    CrashModel model;
    std::snprintf(model.name, sizeof model.name, "%s", "newcomer");
    model.rank = 7;
    const std::string bytes = Notes(99, 1500);
    Blob blob;
    blob.Set(bytes.data(), static_cast<DWORD>(bytes.size()));
    model.notes.Replace(blob);
    file.InsertRecord(file.FindTable("Crash"), ClassFields(file), model);
  }

  testing_support::ScratchFolder folder;
  std::string baseData;
  std::string baseIndex;
  State base;
  std::unique_ptr<FieldList> classFields;
};

TEST_F(TableFileCrash, InsertingARecordWithALongBlobLosesAtMostTheRecord) {
  const auto insert = [this](TableFile& file) { InsertNewcomer(file); };
  CutEverywhere("insert", insert, {base, DryRunState(insert)});
}

TEST_F(TableFileCrash, ChangingAUniqueKeyAndALongBlobIsAllOrNothing) {
  const auto change = [this](TableFile& file) { ChangeRecord(file, 11, "renamed", 42, 2000); };
  CutEverywhere("modify", change, {base, DryRunState(change)});
}

TEST_F(TableFileCrash, DeletingARecordWithItsBlobIsAllOrNothing) {
  const auto erase = [](TableFile& file) {
    _Table2& table = file.FindTable("Crash");
    file.DeleteRecord(table, file.GetLowRec(file.FindAddress(table, OId(3))));
  };
  CutEverywhere("delete", erase, {base, DryRunState(erase)});
}

TEST_F(TableFileCrash, ABatchOfUpdateRecordsStopsBetweenWholeRecords) {
  std::vector<Record> batch;
  batch.push_back(CrashRecord(40, "fresh", 3, Record::insertion));
  batch.push_back(CrashRecord(7, "seventh", 9, Record::modification));
  Record zap("Crash", Record::zap);
  zap.Append(RecordField("ObjectId", "11"));
  batch.push_back(zap);
  const auto prefix = [&batch](size_t count) {
    return [&batch, count](TableFile& file) {
      RecordList records;
      for (size_t i = 0; i < count; ++i) records.Append(batch[i]);
      file.UpdateRecords(records, false);
    };
  };
  std::vector<State> allowed;
  for (size_t count = 0; count <= batch.size(); ++count) allowed.push_back(DryRunState(prefix(count)));
  CutEverywhere("batch", prefix(batch.size()), allowed);
}

// A batch whose second record is refused (its identifier or its unique name is taken): cut
// anywhere, the stored records stay as they were, with at most the first record added.
TEST_F(TableFileCrash, ARefusedInsertionOfABatchLeavesTheStoredRecordsAlone) {
  struct Case {
    const char* name;
    Record refused;
  };
  const Case cases[] = {{"identifier taken", CrashRecord(5, "intruder", 1, Record::insertion)},
                        {"unique name taken", CrashRecord(41, "NAME3", 2, Record::insertion)},
                        {"changed to a taken name", CrashRecord(6, "Name9", 2, Record::modification)}};
  for (const Case& refusal : cases) {
    const auto batch = [&refusal](TableFile& file) {
      RecordList records;
      records.Append(CrashRecord(40, "fresh", 3, Record::insertion));
      records.Append(refusal.refused);
      try {
        file.UpdateRecords(records, false);
        ADD_FAILURE() << refusal.name << ": the batch was not refused";
      } catch (const Xmsg&) {
      }
    };
    const auto first = [](TableFile& file) {
      RecordList records;
      records.Append(CrashRecord(40, "fresh", 3, Record::insertion));
      file.UpdateRecords(records, false);
    };
    CutEverywhere(refusal.name, batch, {base, DryRunState(first)});
  }
}

// An identifier handed out once is never handed out again: not after a clean close, and not
// after a kill, whose scan finds only the records still stored.
TEST_F(TableFileCrash, IdentifiersOfDeletedRecordsDoNotComeBackAfterAKill) {
  const auto insertOne = [this](TableFile& file, const char* name) {
    CrashModel model;
    std::snprintf(model.name, sizeof model.name, "%s", name);
    return file.InsertRecord(file.FindTable("Crash"), ClassFields(file), model).Number();
  };
  for (const bool killed : {false, true}) {
    RestoreBase();
    DWORD handedOut = 0;
    {
      TableFile file;
      file.Open(Path(), "", false, "", nullptr, nullptr);
      handedOut = insertOne(file, "passing");
      RecordList records;
      Record zap("Crash", Record::zap);
      zap.Append(RecordField("ObjectId", DWord2Str(handedOut)));
      records.Append(zap);
      file.UpdateRecords(records, false);
      if (killed) {
        // What a killed process leaves: the files as they are now, no index, no clean close.
        const std::string data = folder.Get("crash.dbx");
        const std::string counter = folder.Get("crash.dbn");
        const std::string journal = folder.Get("crash.dbp");
        file.Close();
        std::filesystem::remove(folder.Native("crash.dbi"));
        folder.Put("crash.dbx", data);
        folder.Put("crash.dbn", counter);
        folder.Put("crash.dbp", journal);
      }
    }
    TableFile reopened;
    reopened.Open(Path(), "", false, "", nullptr, nullptr);
    ASSERT_EQ(ReadState(reopened).count(handedOut), 0u);
    const DWORD next = insertOne(reopened, "later");
    EXPECT_GT(next, handedOut) << (killed ? "killed" : "closed");
    if (!killed) {
      EXPECT_EQ(next, handedOut + 1);
      // A clean close leaves the exact counter: "KSID", then the next identifier (big-endian).
      reopened.Close();
      ASSERT_LT(next + 1, 256u);
      EXPECT_EQ(folder.Get("crash.dbn"), std::string("KSID\0\0\0", 7) + static_cast<char>(next + 1));
      EXPECT_FALSE(std::filesystem::exists(folder.Native("crash.dbp")));  // the journal goes at a clean close
    }
  }
}

// Power losses over every kind of operation: what was committed before it survives.
TEST_F(TableFileCrash, APowerLossKeepsEveryRecordAsCommittedOrLater) {
  const auto insert = [this](TableFile& file) { InsertNewcomer(file); };
  PowerCutEverywhere("insert", insert, {base, DryRunState(insert)});

  const auto change = [this](TableFile& file) {
    ChangeRecord(file, 11, "renamed", 42, 2000);
    ChangeRecord(file, 7, "seventh", 8, 30);
    ChangeRecord(file, 11, "renamed again", 43, 600);
  };
  const auto firstChange = [this](TableFile& file) { ChangeRecord(file, 11, "renamed", 42, 2000); };
  const auto twoChanges = [this](TableFile& file) {
    ChangeRecord(file, 11, "renamed", 42, 2000);
    ChangeRecord(file, 7, "seventh", 8, 30);
  };
  PowerCutEverywhere("modify", change,
                     {base, DryRunState(firstChange), DryRunState(twoChanges), DryRunState(change)});

  const auto erase = [](TableFile& file) {
    _Table2& table = file.FindTable("Crash");
    file.DeleteRecord(table, file.GetLowRec(file.FindAddress(table, OId(3))));
    file.DeleteRecord(table, file.GetLowRec(file.FindAddress(table, OId(7))));
  };
  const auto eraseFirst = [](TableFile& file) {
    _Table2& table = file.FindTable("Crash");
    file.DeleteRecord(table, file.GetLowRec(file.FindAddress(table, OId(3))));
  };
  const auto eraseSecond = [](TableFile& file) {
    _Table2& table = file.FindTable("Crash");
    file.DeleteRecord(table, file.GetLowRec(file.FindAddress(table, OId(7))));
  };
  // The two removals may reach the disk each without the other.
  PowerCutEverywhere("delete", erase, {base, DryRunState(eraseFirst), DryRunState(eraseSecond), DryRunState(erase)});

  // A batch through the records path: a new record, a change, a removal, then a refused one.
  const auto batch = [](TableFile& file) {
    RecordList records;
    records.Append(CrashRecord(40, "fresh", 3, Record::insertion));
    records.Append(CrashRecord(7, "seventh", 9, Record::modification));
    Record zap("Crash", Record::zap);
    zap.Append(RecordField("ObjectId", "11"));
    records.Append(zap);
    records.Append(CrashRecord(41, "NAME3", 2, Record::insertion));
    try {
      file.UpdateRecords(records, false);
      ADD_FAILURE() << "the batch was not refused";
    } catch (const Xmsg&) {
    }
  };
  std::vector<State> batchStates = {base};
  for (int mask = 1; mask < 8; ++mask) {
    batchStates.push_back(DryRunState([mask](TableFile& file) {
      RecordList records;
      if (mask & 1) records.Append(CrashRecord(40, "fresh", 3, Record::insertion));
      if (mask & 2) records.Append(CrashRecord(7, "seventh", 9, Record::modification));
      if (mask & 4) {
        Record zap("Crash", Record::zap);
        zap.Append(RecordField("ObjectId", "11"));
        records.Append(zap);
      }
      file.UpdateRecords(records, false);
    }));
  }
  PowerCutEverywhere("batch", batch, batchStates);

  // A refused insertion through the cursor path.
  const auto refused = [this](TableFile& file) {
    CrashModel model;
    std::snprintf(model.name, sizeof model.name, "%s", "name5");
    const std::string bytes = Notes(5, 700);
    Blob blob;
    blob.Set(bytes.data(), static_cast<DWORD>(bytes.size()));
    model.notes.Replace(blob);
    try {
      file.InsertRecord(file.FindTable("Crash"), ClassFields(file), model);
      ADD_FAILURE() << "the insertion was not refused";
    } catch (const Xmsg&) {
    }
  };
  PowerCutEverywhere("refused insertion", refused, {base});
}

TEST_F(TableFileCrash, APowerLossDuringARestructureACompactionOrACloseKeepsEveryRecord) {
  const auto restructure = [](TableFile& file) { file.Restructure(GetProgramVersion(), CrashSchema(true).get()); };
  PowerCutEverywhere("restructure", restructure, {base, DryRunState(restructure)}, 7);
  const auto compact = [](TableFile& file) {
    RecordList records;
    file.ReadRecords(records, "Crash");
    file.ReplaceDatabase(*CrashSchema(false), records);
  };
  PowerCutEverywhere("compaction", compact, {base}, 5);
  const auto changeAndClose = [this](TableFile& file) {
    ChangeRecord(file, 11, "renamed", 42, 2000);
    file.Close();
  };
  PowerCutEverywhere("change and close", changeAndClose, {base, DryRunState(changeAndClose)});
}

TEST_F(TableFileCrash, AnInterruptedRestructureIsRolledBack) {
  const auto restructure = [](TableFile& file) { file.Restructure(GetProgramVersion(), CrashSchema(true).get()); };
  const State after = DryRunState(restructure);
  ASSERT_EQ(after.size(), base.size());
  ASSERT_NE(after.begin()->second.Find("Region"), nullptr);
  CutEverywhere("restructure", restructure, {base, after}, true);
}

TEST_F(TableFileCrash, ACloseStoppedAnywhereKeepsEverything) {
  const auto close = [](TableFile& file) { file.Close(); };
  CutEverywhere("close", close, {base});
}

}  // namespace

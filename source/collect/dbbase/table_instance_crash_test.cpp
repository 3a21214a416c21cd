// What a writer leaves behind when it is stopped at any write, or in the middle of one, or when
// a write fails: the file is reopened and checked against a model of the records.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "collect/dbbase/table_instance.h"
#include "collect/dbbase/table_pages.h"
#include "standard/formatters.h"
#include "support/faulty_file.h"
#include "support/scratch_folder.h"

using testing_support::FaultyFile;
using testing_support::WriterStopped;

namespace {

using Model = std::map<DWORD, std::string>;
using Places = std::vector<DWORD>;

void CollectScannedPlace(void* context, DWORD place) { static_cast<Places*>(context)->push_back(place); }

// Bytes that differ from record to record, none of them all zeros.
std::string PatternRecord(DWORD length, unsigned seed) {
  std::string bytes(length, '\0');
  for (DWORD i = 0; i < length; ++i) bytes[i] = static_cast<char>((seed * 97 + i * 13 + 1) & 0xFF);
  return bytes;
}

// A slot reads back with zeros to its size; a chain reads back exactly.
bool Holds(const std::string& back, const std::string& expected) {
  return back.size() >= expected.size() && back.compare(0, expected.size(), expected) == 0 &&
         back.find_first_not_of('\0', expected.size()) == std::string::npos &&
         (expected.size() <= 224 || back.size() == expected.size());
}

struct Operation {
  const char* name;
  std::function<void(TableInstance&, Model&)> apply;
};

class TableCrashTest : public ::testing::Test {
 protected:
  // The file every trial starts from: slots of two sizes, two chains, two free pages in the
  // middle (a removed chain) and a used page after them.
  void SetUp() override {
    {
      TableInstance table;
      table.Init(Name(), false, false, false);
      table.SetHeader("owner's block", 13);
      auto put = [&](DWORD length, unsigned seed) {
        const std::string record = PatternRecord(length, seed);
        const DWORD place = table.Put(0, record.data(), length);
        base[place] = record;
        return place;
      };
      shortA = put(40, 1);
      shortAlone = put(100, 2);
      longA = put(1000, 3);
      longB = put(600, 4);
      shortB = put(40, 5);
      const DWORD removed = put(700, 6);
      table.Remove(removed);
      base.erase(removed);
      put(20, 7);
    }
    std::ifstream in(folder.Native("crash.dbx"), std::ios::binary);
    baseBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  LString Name() const { return folder / "crash.dbx"; }

  void RestoreBase() const {
    std::ofstream out(folder.Native("crash.dbx"), std::ios::binary | std::ios::trunc);
    out.write(baseBytes.data(), static_cast<std::streamsize>(baseBytes.size()));
  }

  // Opens the file through a faulty file object (not yet armed) and loads its directory.
  std::unique_ptr<TableInstance> OpenFaulty(FaultyFile*& faulty) const {
    auto file = std::make_unique<FaultyFile>();
    faulty = file.get();
    auto table = std::make_unique<TableInstance>(std::move(file));
    table->Init(Name(), false, true, false);
    Places ignored;
    table->LoadScan(&ignored, &CollectScannedPlace);
    return table;
  }

  // Loads the directory of an open table and tells which model the records match (0 or 1);
  // else a tagged problem in `problem`.
  static int Examine(TableInstance& table, const Model& before, const Model& after, std::string& problem) {
    Places places;
    try {
      table.LoadScan(&places, &CollectScannedPlace);
    } catch (const Xmsg& failure) {
      problem = std::string("[does not open] ") + failure.why().c_str();
      return -1;
    }
    std::map<DWORD, std::string> found;
    for (DWORD place : places) {
      DWORD length = 0;
      try {
        std::unique_ptr<char[]> bytes = table.Get(place, length);
        found[place] = bytes ? std::string(bytes.get(), length) : std::string();
      } catch (const Xmsg& failure) {
        found[place] = std::string("<") + failure.why().c_str() + ">";
      }
    }
    int which = -1;
    for (int m = 0; m < 2 && which < 0; ++m) {
      const Model& model = m == 0 ? before : after;
      bool same = found.size() == model.size() && places.size() == model.size();
      for (const auto& [place, record] : model) same = same && found.count(place) && Holds(found[place], record);
      if (same) which = m;
    }
    if (which < 0) {
      problem = "[wrong records]";
      for (const auto& [place, bytes] : found)
        if (!before.count(place) && !after.count(place))
          problem += " phantom at " + std::to_string(place) + " (" + std::to_string(bytes.size()) + " bytes)";
      for (const auto& [place, record] : before)
        if (after.count(place) && (!found.count(place) || !Holds(found[place], record)))
          problem += " lost or changed at " + std::to_string(place);
      for (const Model* model : {&before, &after})
        for (const auto& [place, record] : *model)
          if (!before.count(place) || !after.count(place))
            problem += std::string(" ") + (model == &before ? "old" : "new") + " record at " + std::to_string(place) +
                       (found.count(place) ? (Holds(found[place], record) ? " whole" : " damaged: " + found[place].substr(0, 60))
                                           : " absent");
      return -1;
    }
    // Every page is free or holds part of a record of the model.
    const Model& model = which == 0 ? before : after;
    const Pages& pages = table.PageDirectory();
    std::set<DWORD> used;
    for (const auto& [place, record] : model) {
      DWORD at = place;
      do {
        const DWORD index = (at - table.Offset()) / 512;
        used.insert(index);
        const PageInfo& page = pages.Page(index);
        at = page.type == pageSpanned ? page.data.span.next : 0;
      } while (at != 0);
    }
    for (DWORD i = 0; i < pages.PageCount(); ++i)
      if (pages.Page(i).type != pageFree && !used.count(i)) {
        problem = "[leaked page] " + std::to_string(i) + " of type " + char(pages.Page(i).type);
        return -1;
      }
    if (table.Header().moving != 0) {
      problem = "[control data left]";
      return -1;
    }
    return which;
  }

  // Opens the file again with a plain file object and examines it; afterwards it must still
  // take a record.
  int Reopen(const Model& before, const Model& after, std::string& problem) const {
    TableInstance table;
    try {
      table.Init(Name(), false, true, false);
    } catch (const Xmsg& failure) {
      problem = std::string("[does not open] ") + failure.why().c_str();
      return -1;
    }
    const int which = Examine(table, before, after, problem);
    if (which >= 0) {
      const std::string record = PatternRecord(1500, 99);
      const DWORD place = table.Put(0, record.data(), 1500);
      DWORD length = 0;
      const std::unique_ptr<char[]> back = table.Get(place, length);
      if (std::string(back.get(), length) != record) problem = "[no longer takes records]";
    }
    return problem.empty() ? which : -1;
  }

  // Runs the operation whole, then stopped at every write and inside each write, and with each
  // write failing whole or in part; counts the trials and those that ended with the change done.
  void RunTrials(const Operation& op) {
    SCOPED_TRACE(op.name);
    Model after = base;
    std::vector<DWORD> lengths;
    {
      RestoreBase();
      FaultyFile* faulty = nullptr;
      auto table = OpenFaulty(faulty);
      faulty->Arm();
      op.apply(*table, after);
      lengths = faulty->WriteLengths();
    }
    std::string problem;
    ASSERT_EQ(Reopen(base, after, problem), 1) << "the whole run: " << problem;
    ASSERT_FALSE(lengths.empty());

    std::vector<FaultyFile::Plan> plans;
    std::uint64_t before = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      for (FaultyFile::Fault fault : {FaultyFile::Fault::stop, FaultyFile::Fault::fail}) {
        plans.push_back({fault, i, FaultyFile::Plan().bytes});
        for (DWORD cut : {1u, 2u, 3u, 5u, 7u, 11u, 16u, 24u, 25u, 100u, 300u, 513u, 1025u, lengths[i] / 2, lengths[i] - 1})
          if (cut > 0 && cut < lengths[i]) plans.push_back({fault, FaultyFile::Plan().writes, before + cut});
      }
      before += lengths[i];
    }

    int lastStopped = 0;
    for (const FaultyFile::Plan& plan : plans) {
      const bool stop = plan.fault == FaultyFile::Fault::stop;
      const std::string trial = std::string(stop ? "stopped" : "failed") +
                                (plan.bytes != FaultyFile::Plan().bytes ? " after byte " + std::to_string(plan.bytes)
                                                                        : " at write " + std::to_string(plan.writes));
      RestoreBase();
      {
        FaultyFile* faulty = nullptr;
        auto table = OpenFaulty(faulty);
        faulty->Arm(plan);
        Model scratch = base;
        bool stopped = false, failed = false;
        try {
          op.apply(*table, scratch);
        } catch (const WriterStopped&) {
          stopped = true;
        } catch (const Xmsg& failure) {
          failed = std::string(failure.why().c_str()) == "injected write failure";
        }
        EXPECT_TRUE(stop ? stopped : failed) << trial;
        if (!stop) {
          // A failed write leaves the instance refusing changes until its directory is loaded
          // again; that load repairs the file in place.
          const std::string record = PatternRecord(30, 50);
          try {
            table->Put(0, record.data(), 30);
            ADD_FAILURE() << trial << ": a change after the failed write was taken";
          } catch (const Xmsg& refusal) {
            EXPECT_NE(std::string(refusal.why().c_str()).find("cannot be changed until a load scan succeeds"), std::string::npos);
          }
          std::string inPlace;
          EXPECT_GE(Examine(*table, base, after, inPlace), 0) << trial << " (loaded again in place): " << inPlace;
        }
      }
      problem.clear();
      const int which = Reopen(base, after, problem);
      EXPECT_GE(which, 0) << trial << ": " << problem;
      ++trials;
      if (which == 1) ++done;
      // A stopped writer's change, once done, stays done at every later write.
      if (stop && plan.bytes == FaultyFile::Plan().bytes) {
        EXPECT_GE(which, lastStopped) << trial << ": the change came undone";
        lastStopped = std::max(lastStopped, which);
      }
    }
  }

  void TearDown() override {
    RecordProperty("trials", trials);
    RecordProperty("changes done", done);
  }

  testing_support::ScratchFolder folder;
  Model base;
  std::string baseBytes;
  DWORD shortA = 0, shortB = 0, shortAlone = 0, longA = 0, longB = 0;
  int trials = 0, done = 0;
};

Operation Insert(const char* name, DWORD length) {
  return {name, [length](TableInstance& table, Model& model) {
            const std::string record = PatternRecord(length, length);
            model[table.Put(0, record.data(), length)] = record;
          }};
}

Operation Rewrite(const char* name, DWORD place, DWORD length) {
  return {name, [place, length](TableInstance& table, Model& model) {
            const std::string record = PatternRecord(length, length + 1);
            const DWORD newPlace = table.Put(place, record.data(), length);
            model.erase(place);
            model[newPlace] = record;
          }};
}

Operation Remove(const char* name, DWORD place) {
  return {name, [place](TableInstance& table, Model& model) {
            table.Remove(place);
            model.erase(place);
          }};
}

TEST_F(TableCrashTest, InsertsLeaveTheRecordWholeOrAbsent) {
  for (const Operation& op : {Insert("short into a page with room", 40), Insert("short onto a new page", 200),
                              Insert("three pages", 1400), Insert("seven pages, five of them new", 3000)})
    RunTrials(op);
  EXPECT_GT(done, 0);
  EXPECT_LT(done, trials);
}

TEST_F(TableCrashTest, RewritesKeepTheOldOrTheNewCopyNeverBoth) {
  for (const Operation& op :
       {Rewrite("short to short", shortA, 50), Rewrite("short alone on its page to long", shortAlone, 900),
        Rewrite("long to short", longA, 30), Rewrite("long to long", longB, 1300)})
    RunTrials(op);
  EXPECT_GT(done, 0);
  EXPECT_LT(done, trials);
}

TEST_F(TableCrashTest, RemovalsLeaveTheRecordOrFreeItWhole) {
  for (const Operation& op : {Remove("short beside another", shortB), Remove("short alone on its page", shortAlone),
                              Remove("long", longA)})
    RunTrials(op);
  EXPECT_GT(done, 0);
  EXPECT_LT(done, trials);
}

}  // namespace

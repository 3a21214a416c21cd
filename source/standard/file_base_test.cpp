#include "standard/file_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/file_system.h"
#include "standard/exceptions.h"
#include "standard/file_operations.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"

using testing_support::ScratchFolder;

namespace {

const char kFileBaseTest[] = "source\\collect\\filebase_test";

// The retry wait of the tests: records each wait and runs the test's action instead of
// sleeping.
std::vector<unsigned>& Waits() {
  static std::vector<unsigned> waits;
  return waits;
}
void (*g_onWait)() = nullptr;
void RecordWait(unsigned milliseconds) {
  Waits().push_back(milliseconds);
  if (g_onWait) g_onWait();
}

class RetryWaitOverride {
 public:
  explicit RetryWaitOverride(void (*onWait)() = nullptr) {
    Waits().clear();
    g_onWait = onWait;
    previous_ = FileBase::SetRetryWait(&RecordWait);
  }
  ~RetryWaitOverride() {
    FileBase::SetRetryWait(previous_);
    g_onWait = nullptr;
  }

 private:
  FileBase::RetryWait previous_;
};

std::string ReadAll(FileBase& file) {
  std::string bytes(file.Length(), '\0');
  file.Position(0);
  DWORD n = file.Read(bytes.data(), static_cast<DWORD>(bytes.size()));
  bytes.resize(n);
  return bytes;
}

// The child's side of a sharing test: opens the file as told, reports 'o' (open) or 'f'
// (failed), holds it until the parent sends 'c', then closes and reports 'c'.
platform::ChildProcess HoldInChild(const LString& path, bool (*open)(PhysicalFile&, const LString&)) {
  return platform::ChildProcess([path, open](platform::ParentChannel& parent) {
    PhysicalFile file;
    bool ok = open(file, path);
    parent.Send(ok ? 'o' : 'f');
    char command = 0;
    while (parent.Receive(command) && command != 'c') {
    }
    file.Close();
    parent.Send('c');
    return 0;
  });
}

}  // namespace

TEST(PhysicalFile, OpenAttemptsNeedBothAttemptsAndDelay) {
  ScratchFolder scratch;
  RetryWaitOverride waits;
  DebugLogCapture log;
  PhysicalFile file;
  file.OpenAttempts(3, 0);
  EXPECT_FALSE(file.OpenReadOnly(scratch / "missing", fm_Binary, false, kFileBaseTest, __LINE__));
  file.OpenAttempts(0, 200);
  EXPECT_FALSE(file.OpenReadOnly(scratch / "missing", fm_Binary, false, kFileBaseTest, __LINE__));
  EXPECT_TRUE(Waits().empty());
  EXPECT_TRUE(log.Lines("PhysicalFile::Open: Warning").empty());
  EXPECT_EQ(log.Lines("File Error whilst opening file " + std::string((scratch / "missing").c_str())).size(), 2u);
}

// One process holds the file exclusively; the other's open is refused on every attempt, with
// a warning per retry, the final error line and the two failure lines.
TEST(PhysicalFile, SharingRefusedAcrossProcessesIsRetriedThenFails) {
  ScratchFolder scratch;
  LString path = scratch / "shared.dbx";
  scratch.Put("shared.dbx", "data");
  platform::ChildProcess child = HoldInChild(path, [](PhysicalFile& f, const LString& p) {
    return f.OpenReadOnly(p, fm_Binary, true, kFileBaseTest, __LINE__);
  });
  char reply = 0;
  ASSERT_TRUE(child.Receive(reply));
  ASSERT_EQ(reply, 'o');

  RetryWaitOverride waits;
  DebugLogCapture log;
  PhysicalFile file;
  file.OpenAttempts(3, 100);
  EXPECT_FALSE(file.OpenReadOnly(path, fm_Binary, false, kFileBaseTest, __LINE__));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(Waits(), (std::vector<unsigned>{100, 100}));
  std::string name = path.c_str();
  EXPECT_TRUE(log.Contains("PhysicalFile::Open: Warning: could not open file " + name +
                      ", retrying in 100 milliseconds, attempt=1, maxAttempts=3"));
  EXPECT_TRUE(log.Contains("PhysicalFile::Open: Warning: could not open file " + name +
                      ", retrying in 100 milliseconds, attempt=2, maxAttempts=3"));
  EXPECT_TRUE(log.Contains("PhysicalFile::Open: Error: could not open file " + name +
                      ", maxAttempts exceeded, attempt=3"));
  EXPECT_TRUE(log.Contains("File Error whilst opening file " + name));
  EXPECT_TRUE(log.Contains("Error was : 13 : Permission denied"));

  // Reading alongside a reader that denies only writing is allowed.
  EXPECT_FALSE(file.OpenReadOnlyEx(path, fm_Binary, false, false, kFileBaseTest, __LINE__));
  child.Send('c');
  ASSERT_TRUE(child.Receive(reply));
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_TRUE(file.OpenReadOnly(path, fm_Binary, true, kFileBaseTest, __LINE__));
}

namespace {
platform::ChildProcess* g_holder = nullptr;
void ReleaseHolder() {
  if (Waits().size() != 1) return;
  char reply = 0;
  g_holder->Send('c');
  g_holder->Receive(reply);
}
}  // namespace

TEST(PhysicalFile, FileFreedDuringTheWaitOpensOnTheNextAttempt) {
  ScratchFolder scratch;
  LString path = scratch / "settings.ini";
  scratch.Put("settings.ini", "[a]\r\n");
  platform::ChildProcess child = HoldInChild(path, [](PhysicalFile& f, const LString& p) {
    return f.OpenWriteOnlyEx(p, fm_Text, true, fc_Create, false, true, kFileBaseTest, __LINE__);
  });
  char reply = 0;
  ASSERT_TRUE(child.Receive(reply));
  ASSERT_EQ(reply, 'o');

  g_holder = &child;
  RetryWaitOverride waits(&ReleaseHolder);
  DebugLogCapture log;
  PhysicalFile file;
  file.OpenAttempts(10, 50);
  EXPECT_TRUE(file.OpenReadWrite(path, fm_Text, false, fc_OpenExisting, kFileBaseTest, __LINE__));
  EXPECT_EQ(Waits().size(), 1u);
  EXPECT_EQ(log.Lines("PhysicalFile::Open: Warning").size(), 1u);
  EXPECT_FALSE(log.Contains("File Error whilst opening file"));
  g_holder = nullptr;
  EXPECT_EQ(child.Wait(), 0);
}

// What a second open gets while a first one is held, within one process.
TEST(PhysicalFile, ShareModesBetweenTwoOpens) {
  using Open = bool (*)(PhysicalFile&, const LString&);
  const Open readDenyWrite = [](PhysicalFile& f, const LString& p) {
    return f.OpenReadOnly(p, fm_Binary, false, kFileBaseTest, __LINE__);
  };
  const Open readExclusive = [](PhysicalFile& f, const LString& p) {
    return f.OpenReadOnly(p, fm_Binary, true, kFileBaseTest, __LINE__);
  };
  const Open readShared = [](PhysicalFile& f, const LString& p) {
    return f.OpenReadOnlyEx(p, fm_Binary, false, false, kFileBaseTest, __LINE__);
  };
  const Open logWriter = [](PhysicalFile& f, const LString& p) {
    return f.OpenWriteOnlyEx(p, fm_Text, true, fc_Create, false, true, kFileBaseTest, __LINE__);
  };
  const Open table = [](PhysicalFile& f, const LString& p) {
    return f.OpenReadWrite(p, fm_Binary, false, fc_Create, kFileBaseTest, __LINE__);
  };
  struct Case {
    const char* first;
    Open openFirst;
    const char* second;
    Open openSecond;
    bool allowed;
  } cases[] = {
      {"reader denying writes", readDenyWrite, "same", readDenyWrite, true},
      {"reader denying writes", readDenyWrite, "table", table, false},
      {"reader denying writes", readDenyWrite, "log writer", logWriter, false},
      {"exclusive reader", readExclusive, "shared reader", readShared, false},
      {"shared reader", readShared, "shared reader", readShared, true},
      {"shared reader", readShared, "table", table, false},
      {"shared reader", readShared, "log writer", logWriter, true},
      {"log writer", logWriter, "shared reader", readShared, true},
      {"log writer", logWriter, "log writer", logWriter, false},
      {"log writer", logWriter, "reader denying writes", readDenyWrite, false},
      {"table", table, "shared reader", readShared, false},
      {"table", table, "table", table, false},
  };
  ScratchFolder scratch;
  LString path = scratch / "file.dat";
  scratch.Put("file.dat", "0123456789");
  for (const Case& c : cases) {
    PhysicalFile first, second;
    ASSERT_TRUE(c.openFirst(first, path)) << c.first;
    EXPECT_EQ(c.openSecond(second, path), c.allowed) << c.first << " then " << c.second;
    second.Close();
    first.Close();
    // Once the first is closed the second open always works.
    EXPECT_TRUE(c.openSecond(second, path)) << c.second << " alone";
  }
}

TEST(PhysicalFile, RefusedOpenNeverTruncates) {
  ScratchFolder scratch;
  LString path = scratch / "game.dbx";
  PhysicalFile owner, intruder;
  ASSERT_TRUE(owner.OpenReadWrite(path, fm_Binary, false, fc_Create, kFileBaseTest, __LINE__));
  owner.Write("precious", 8);
  EXPECT_FALSE(intruder.OpenWriteOnly(path, fm_Binary, false, fc_CreateOrTruncate, kFileBaseTest, __LINE__));
  EXPECT_EQ(owner.Length(), 8u);
  EXPECT_EQ(ReadAll(owner), "precious");
}

TEST(PhysicalFile, TextModeWritesCarriageReturnLineFeed) {
  ScratchFolder scratch;
  LString path = scratch / "log.txt";
  {
    PhysicalFile text;
    ASSERT_TRUE(text.OpenWriteOnly(path, fm_Text, false, fc_CreateOrTruncate, kFileBaseTest, __LINE__));
    EXPECT_EQ(text.Write("one\ntwo\n", 8), 8u);
  }
  EXPECT_EQ(scratch.Get("log.txt"), "one\r\ntwo\r\n");

  PhysicalFile text;
  ASSERT_TRUE(text.OpenReadOnly(path, fm_Text, false, kFileBaseTest, __LINE__));
  char buffer[16] = {};
  EXPECT_EQ(text.Read(buffer, sizeof buffer), 8u);
  EXPECT_EQ(std::string(buffer, 8), "one\ntwo\n");

  // Binary mode leaves the bytes alone both ways.
  PhysicalFile binary;
  ASSERT_TRUE(binary.OpenReadOnly(path, fm_Binary, false, kFileBaseTest, __LINE__));
  EXPECT_EQ(ReadAll(binary), "one\r\ntwo\r\n");
  ASSERT_TRUE(binary.OpenWriteOnly(scratch / "raw.bin", fm_Binary, false, fc_Create, kFileBaseTest, __LINE__));
  binary.Write("a\nb\r\n", 5);
  binary.Close();
  EXPECT_EQ(scratch.Get("raw.bin"), "a\nb\r\n");
}

TEST(PhysicalFile, TextModeReadsLineEndsSplitAcrossReads) {
  ScratchFolder scratch;
  scratch.Put("t.txt", std::string("ab\r\ncd\re\r", 9));
  PhysicalFile text;
  ASSERT_TRUE(text.OpenReadOnly(scratch / "t.txt", fm_Text, false, kFileBaseTest, __LINE__));
  char buffer[8] = {};
  // The block ends in a carriage return: the line feed after it is taken with it.
  EXPECT_EQ(text.Read(buffer, 3), 3u);
  EXPECT_EQ(std::string(buffer, 3), "ab\n");
  EXPECT_EQ(text.Position(), 4u);
  // A lone carriage return stays, also the last byte of the file.
  EXPECT_EQ(text.Read(buffer, 8), 5u);
  EXPECT_EQ(std::string(buffer, 5), "cd\re\r");
  EXPECT_TRUE(text.Eof());
}

TEST(PhysicalFile, ThreeArgumentOpenCreatesAndRefusesShortReads) {
  ScratchFolder scratch;
  LString path = scratch / "new.bin";
  PhysicalFile file;
  ASSERT_TRUE(file.Open(path, kFileBaseTest, __LINE__));
  EXPECT_TRUE(Exists(path));
  EXPECT_EQ(file.GetFileMode(), fm_Binary);
  file.Write("0123456789", 10);
  file.Position(6);
  char buffer[10];
  try {
    file.Read(buffer, 10);
    FAIL() << "a short read must throw";
  } catch (const Xmsg& e) {
    EXPECT_EQ(e.why(), "Failed to read full record on " + path);
  }
  file.Close();
  ASSERT_TRUE(file.OpenReadOnly(path, fm_Binary, false, kFileBaseTest, __LINE__));
  file.Position(6);
  EXPECT_EQ(file.Read(buffer, 10), 4u);
}

TEST(PhysicalFile, FailedOpenLeavesAClosedObject) {
  ScratchFolder scratch;
  DebugLogCapture log;
  PhysicalFile file;
  LString path = scratch / "no/such/folder/file.dat";
  EXPECT_FALSE(file.OpenReadWrite(path, fm_Binary, false, fc_Create, kFileBaseTest, __LINE__));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(file.FileName(), path);
  EXPECT_TRUE(log.Contains("File Error whilst opening file " + std::string(path.c_str())));
  EXPECT_TRUE(log.Contains("Error was : 2 : No such file or directory"));
  EXPECT_THROW(file.GetFileMode(), Xfatal);
  EXPECT_THROW(file.Length(), Xfatal);
  // A zero byte inside the name does not open the file named by the text before it.
  scratch.Put("a", "x");
  LString embedded = scratch / "a";
  embedded += '\0';
  embedded += "b";
  EXPECT_FALSE(file.OpenReadOnly(embedded, fm_Binary, false, kFileBaseTest, __LINE__));
  EXPECT_FALSE(file.OpenReadWrite(embedded, fm_Binary, false, fc_Create, kFileBaseTest, __LINE__));
  EXPECT_FALSE(Exists(embedded));
  // A folder is not a file.
  EXPECT_FALSE(file.OpenReadOnly(scratch.Path(), fm_Binary, false, kFileBaseTest, __LINE__));
}

TEST(PhysicalFile, ReopeningClosesTheFirstFile) {
  ScratchFolder scratch;
  PhysicalFile file, other;
  ASSERT_TRUE(file.OpenReadWrite(scratch / "a", fm_Binary, false, fc_Create, kFileBaseTest, __LINE__));
  ASSERT_TRUE(file.OpenReadWrite(scratch / "b", fm_Binary, false, fc_Create, kFileBaseTest, __LINE__));
  EXPECT_TRUE(other.OpenReadWrite(scratch / "a", fm_Binary, false, fc_OpenExisting, kFileBaseTest, __LINE__));
  EXPECT_FALSE(other.OpenReadWrite(scratch / "b", fm_Binary, false, fc_OpenExisting, kFileBaseTest, __LINE__));
}

TEST(PhysicalFile, PositionsTruncateAndClear) {
  ScratchFolder scratch;
  PhysicalFile file;
  ASSERT_TRUE(file.OpenReadWrite(scratch / "f", fm_Binary, false, fc_Create, kFileBaseTest, __LINE__));
  EXPECT_TRUE(file.Eof());
  file.Truncate();  // empty: nothing happens
  EXPECT_EQ(file.Length(), 0u);
  file.Write("0123456789", 10);
  EXPECT_EQ(file.End(), 10u);
  EXPECT_TRUE(file.Eof());
  file.Position(9);
  file.Truncate();
  EXPECT_EQ(file.Length(), 10u);
  file.Position(5);
  file.Truncate();
  EXPECT_EQ(file.Length(), 6u);
  file.ForceFlush();
  file.Flush();
  file.Clear();
  EXPECT_EQ(file.Length(), 0u);
  EXPECT_EQ(file.Position(), 0u);
}

TEST(PhysicalFile, WritesAndReadsAtPositions) {
  ScratchFolder scratch;
  PhysicalFile file;
  ASSERT_TRUE(file.OpenReadWrite(scratch / "at", fm_Binary, false, fc_Create, kFileBaseTest, __LINE__));
  file.Write("0123456789", 10);
  EXPECT_EQ(file.WriteAt(2, "ab", 2), 2u);
  EXPECT_EQ(file.WriteAt(12, "XY", 2), 2u);  // past the end: the gap reads as zeros
  char buffer[14] = {};
  EXPECT_EQ(file.ReadAt(0, buffer, 14), 14u);
  EXPECT_EQ(std::string(buffer, 14), std::string("01ab456789\0\0XY", 14));
  EXPECT_EQ(file.ReadAt(10, buffer, 8), 4u);  // a short read at the end (this open allows it)
  file.Close();

  // A text file goes through its line-end translation at the position too.
  PhysicalFile text;
  ASSERT_TRUE(text.OpenWriteOnly(scratch / "at.txt", fm_Text, false, fc_CreateOrTruncate, kFileBaseTest, __LINE__));
  text.Write("....", 4);
  EXPECT_EQ(text.WriteAt(1, "a\n", 2), 2u);
  text.Close();
  EXPECT_EQ(scratch.Get("at.txt"), ".a\r\n");
}

TEST(PhysicalFile, ReadLineDropsLineEnds) {
  ScratchFolder scratch;
  scratch.Put("lines", "ab\r\nc");
  PhysicalFile file;
  EXPECT_EQ(file.ReadLine(), "");  // not open
  ASSERT_TRUE(file.OpenReadOnly(scratch / "lines", fm_Binary, false, kFileBaseTest, __LINE__));
  EXPECT_EQ(file.ReadLine(), "ab");
  EXPECT_EQ(file.ReadLine(), "c");
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(file.ReadLine(), "");
}

TEST(PhysicalFile, CloneIntoAnotherFileObject) {
  ScratchFolder scratch;
  std::string content(32768 + 100, 'x');
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
  scratch.Put("source", content);
  PhysicalFile source, copy;
  ASSERT_TRUE(source.Open(scratch / "source", kFileBaseTest, __LINE__));  // refuses short reads
  source.Position(7);
  ASSERT_TRUE(copy.Open(scratch / "copy", kFileBaseTest, __LINE__));
  source.CloneFile(copy);
  EXPECT_EQ(source.Position(), 7u);
  EXPECT_EQ(copy.Position(), content.size());
  copy.Close();
  EXPECT_EQ(scratch.Get("copy"), content);

  ASSERT_TRUE(copy.Open(scratch / "copy", kFileBaseTest, __LINE__));
  EXPECT_THROW(source.CloneFile(copy), Xfatal);  // the destination is not empty
}

TEST(PhysicalFile, CloneIntoADescriptor) {
  ScratchFolder scratch;
  scratch.Put("source", "0123456789");
  PhysicalFile source;
  ASSERT_TRUE(source.OpenReadOnly(scratch / "source", fm_Binary, false, kFileBaseTest, __LINE__));
  source.Position(4);
  platform::OpenRequest request;
  request.write = true;
  request.create = true;
  int error = 0;
  int target = platform::OpenFile(scratch.Native("target"), request, error);
  ASSERT_GE(target, 0);
  source.CloneFile(target);
  platform::CloseFile(target, error);
  EXPECT_EQ(source.Position(), 4u);
  EXPECT_EQ(scratch.Get("target"), "0123456789");
}

TEST(PhysicalFile, FindsAFileWhoseNameDiffersInCase) {
  ScratchFolder scratch;
  scratch.Put("Games/Bike.DBX", "stored");
  PhysicalFile file;
  ASSERT_TRUE(file.OpenReadOnly(scratch / "games\\bike.dbx", fm_Binary, false, kFileBaseTest, __LINE__));
  EXPECT_EQ(ReadAll(file), "stored");
  // Creating opens the existing file rather than making a second one.
  ASSERT_TRUE(file.OpenReadWrite(scratch / "GAMES/BIKE.dbx", fm_Binary, true, fc_Create, kFileBaseTest, __LINE__));
  file.Write("+", 1);
  file.Close();
  EXPECT_EQ(scratch.Get("Games/Bike.DBX"), "stored+");
  // A new file under an existing folder keeps its own name.
  ASSERT_TRUE(file.OpenReadWrite(scratch / "GAMES/new.dbx", fm_Binary, false, fc_Create, kFileBaseTest, __LINE__));
  file.Close();
  EXPECT_EQ(scratch.Get("Games/new.dbx"), "");
}

TEST(PhysicalFile, ReadOnlyFileRefusesWriting) {
  ScratchFolder scratch;
  scratch.Put("locked", "x");
  ASSERT_TRUE(SetFileToReadOnly(scratch / "locked"));
  PhysicalFile file;
  EXPECT_FALSE(file.OpenWriteOnly(scratch / "locked", fm_Binary, false, fc_OpenExisting, kFileBaseTest, __LINE__));
  EXPECT_TRUE(file.OpenReadOnly(scratch / "locked", fm_Binary, false, kFileBaseTest, __LINE__));
}

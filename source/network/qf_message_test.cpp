#include "network/qf_message.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "network/qf_channel_block.h"
#include "network/qf_message_receiver.h"
#include "platform/child_process.h"
#include "platform/named_objects.h"
#include "platform/os.h"
#include "support/debug_log_capture.h"
#include "system/wait_manager.h"

namespace {

using namespace std::chrono_literals;

// An address of this test process only (test programs run side by side).
std::string UniqueAddress(const char* name) {
  static int serial = 0;
  return std::string("KsTest.") + name + "." + std::to_string(platform::CurrentProcessId()) + "." +
         std::to_string(++serial);
}

// Waits until a live receiver has made the channel of the address.
bool WaitForChannel(const std::string& address) {
  const qf_channel::Names names(address.c_str());
  for (int i = 0; i < 1000; ++i) {
    platform::NamedEvent ready;
    if (ready.Open(names.ready.c_str()) && platform::NamedOwnerLock::IsHeld(names.owner.c_str())) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

std::string Bytes(const QFMessage& message) {
  return std::string(message.Msg().DataPtr(), message.Msg().Len());
}

// A receiver that keeps what it receives; `Hold` makes the handler wait, so the channel stays
// taken.
class CollectingReceiver : public BaseQFMessageReceiver {
 public:
  using BaseQFMessageReceiver::BaseQFMessageReceiver;
  ~CollectingReceiver() override {
    Release();
    if (GetStatus() == running) Stop();
  }

  void HandleMessage(QFMessage*& x) override {
    std::unique_lock<std::mutex> lock(mutex_);
    messages_.emplace_back(x);
    x = nullptr;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !hold_; });
  }

  bool WaitForCount(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return messages_.size() >= count; });
  }
  std::vector<std::string> Texts() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& m : messages_) texts.push_back(Bytes(*m));
    return texts;
  }
  DWORD SourceIdOf(std::size_t index) {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_.at(index)->SourceId();
  }
  void Hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    hold_ = true;
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    hold_ = false;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<QFMessage>> messages_;
  bool hold_ = false;
};

class QFMessageTest : public ::testing::Test {
 protected:
  void SetUp() override { BaseQFMessageReceiver::SetTimings(10, 35000); }
  void TearDown() override { BaseQFMessageReceiver::SetTimings(1000, 35000); }
  DebugLogCapture log_;
};

TEST_F(QFMessageTest, NobodyReceivingAnswersFalseAtOnceAndSilently) {
  testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(SendQFMessage(UniqueAddress("none").c_str(), "x", 1, 5000));
  EXPECT_FALSE(QFOutputDebugString("nobody"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The receiver in this process, the senders in a forked child: each send is reported back as
// one byte ('1' sent, '0' refused).
TEST_F(QFMessageTest, ExtendedFormBetweenTwoProcesses) {
  const std::string address = UniqueAddress("ext");
  CollectingReceiver receiver(false, address.c_str(), 100);
  receiver.Start();
  ASSERT_TRUE(WaitForChannel(address));

  const std::string binary("a\0b\0c", 5);
  platform::ChildProcess child([&](platform::ParentChannel& parent) {
    const auto report = [&](bool sent) { parent.Send(sent ? '1' : '0'); };
    report(SendQFMessage(address.c_str(), "hello", 5, 2000));
    report(SendQFMessage(LString(address.c_str()), LString(std::string(250, 'z').c_str()), 2000));
    report(SendQFMessage(address.c_str(), "", 0, 2000));
    report(SendQFMessage(LString(address.c_str()), MemoryBuffer(binary.data(), 5), 2000));
    char go;
    parent.Receive(go);  // the parent holds the receiver's handler now: the next message keeps it
    report(SendQFMessage(address.c_str(), "blocker", 7, 2000));
    report(SendQFMessage(address.c_str(), "late", 4, 100));
    return 0;
  });
  ASSERT_TRUE(child.Started());
  std::string reports;
  char byte;
  for (int i = 0; i < 4 && child.Receive(byte); ++i) reports += byte;
  EXPECT_EQ(reports, "1111");
  // The empty message reached no handler.
  ASSERT_TRUE(receiver.WaitForCount(3));
  receiver.Hold();
  ASSERT_TRUE(child.Send('g'));
  ASSERT_TRUE(child.Receive(byte));
  EXPECT_EQ(byte, '1');
  ASSERT_TRUE(child.Receive(byte));
  EXPECT_EQ(byte, '0') << "a send while the channel is taken times out";
  receiver.Release();
  EXPECT_EQ(child.Wait(), 0);

  const std::vector<std::string> texts = receiver.Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], "hello");
  EXPECT_EQ(texts[1], std::string(100, 'z')) << "cut at the receiver's maximum size";
  EXPECT_EQ(texts[2], binary) << "zero bytes travel with the right length";
  EXPECT_EQ(texts[3], "blocker");
  EXPECT_EQ(receiver.SourceIdOf(0), 0u);
}

TEST_F(QFMessageTest, PlainFormCutsAt16384AndIgnoresItsOwnProcess) {
  const std::string address = UniqueAddress("plain");
  CollectingReceiver receiver(true, address.c_str(), qf_channel::kPlainMaxText);
  receiver.Start();
  ASSERT_TRUE(WaitForChannel(address));

  const std::string longText(20000, 'p');
  EXPECT_TRUE(_SendQFMessage(true, address.c_str(), 7, "mine", 4, 2000)) << "written, but ignored";
  int childProcess = 0;
  {
    platform::ChildProcess child([&](platform::ParentChannel&) {
      return _SendQFMessage(true, address.c_str(), 0, longText.data(), 20000, 2000) ? 0 : 1;
    });
    childProcess = child.Started() ? 1 : 0;
    EXPECT_EQ(child.Wait(), 0);
  }
  ASSERT_EQ(childProcess, 1);
  ASSERT_TRUE(receiver.WaitForCount(1));
  std::this_thread::sleep_for(50ms);
  const std::vector<std::string> texts = receiver.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], std::string(16384, 'p'));
  EXPECT_NE(receiver.SourceIdOf(0), platform::CurrentProcessId()) << "the source id is the sender's process";
}

TEST_F(QFMessageTest, ExtendedSendToPlainReceiverIsABadHeaderTag) {
  const std::string address = UniqueAddress("mixed");
  CollectingReceiver receiver(true, address.c_str(), qf_channel::kPlainMaxText);
  receiver.Start();
  ASSERT_TRUE(WaitForChannel(address));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SendQFMessage(address.c_str(), "x", 1, 2000));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "SendQFMessage: Error: Bad Header Tag\n");
}

TEST_F(QFMessageTest, SecondReceiverOfAnAddressEndsAtOnce) {
  const std::string address = UniqueAddress("twice");
  CollectingReceiver first(false, address.c_str(), 64);
  first.Start();
  ASSERT_TRUE(WaitForChannel(address));
  CollectingReceiver second(false, address.c_str(), 64);
  second.Start();
  for (int i = 0; i < 400 && second.GetStatus() == Thread::running; ++i) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(second.GetStatus(), Thread::finished);
  EXPECT_TRUE(log_.Contains("BaseQFMessageReceiver::Main: Error: Ready Event already exists name=" + address +
                            "_BUFFER_READY, "));
  // The first one keeps working.
  EXPECT_TRUE(SendQFMessage(address.c_str(), "still", 5, 2000));
  ASSERT_TRUE(first.WaitForCount(1));
  EXPECT_EQ(first.Texts()[0], "still");
  second.Stop();
  EXPECT_TRUE(log_.Contains("BaseQFMessageReceiver::Stop: Warning: hDataEvent == NULL"));
}

// A receiver in a forked child owns the address; a receiver here is refused while it lives,
// and replaces its objects once it died without cleaning up.
TEST_F(QFMessageTest, ReceiverInAnotherProcessOwnsTheAddressUntilItDies) {
  const std::string address = UniqueAddress("other");
  platform::ChildProcess child([&](platform::ParentChannel& parent) {
    CollectingReceiver receiver(false, address.c_str(), 64);
    receiver.Start();
    if (!WaitForChannel(address)) return 1;
    parent.Send('r');
    char order;
    parent.Receive(order);
    ::raise(SIGKILL);  // dies holding the channel
    return 0;
  });
  char byte;
  ASSERT_TRUE(child.Receive(byte));
  {
    CollectingReceiver refused(false, address.c_str(), 64);
    refused.Start();
    for (int i = 0; i < 400 && refused.GetStatus() == Thread::running; ++i) std::this_thread::sleep_for(5ms);
    EXPECT_EQ(refused.GetStatus(), Thread::finished);
    EXPECT_TRUE(log_.Contains("Ready Event already exists name=" + address));
    refused.Stop();
  }
  child.Send('k');
  EXPECT_EQ(child.Wait(), -1);
  EXPECT_FALSE(SendQFMessage(address.c_str(), "lost", 4, 100)) << "the dead receiver's objects receive nothing";

  CollectingReceiver successor(false, address.c_str(), 64);
  successor.Start();
  // The leftovers go first (the line says so), then the new channel appears.
  const std::string replaced = "replaced the objects of an ended receiver name=" + address + "_BUFFER";
  for (int i = 0; i < 1000 && !log_.Contains(replaced); ++i) std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(log_.Contains(replaced));
  ASSERT_TRUE(WaitForChannel(address));
  EXPECT_TRUE(SendQFMessage(address.c_str(), "after", 5, 2000));
  ASSERT_TRUE(successor.WaitForCount(1));
  EXPECT_EQ(successor.Texts()[0], "after");
}

TEST_F(QFMessageTest, IdleReceiverWarnsAndStaysUsable) {
  BaseQFMessageReceiver::SetTimings(10, 50);
  const std::string address = UniqueAddress("idle");
  CollectingReceiver receiver(false, address.c_str(), 64);
  receiver.Start();
  ASSERT_TRUE(WaitForChannel(address));
  std::this_thread::sleep_for(150ms);
  EXPECT_TRUE(SendQFMessage(address.c_str(), "awake", 5, 2000));
  ASSERT_TRUE(receiver.WaitForCount(1));
  EXPECT_TRUE(log_.Contains(
      "BaseQFMessageReceiver::Main: Warning: Timed out wating for Data Event - Resetting Ready Event"));
}

TEST_F(QFMessageTest, ChannelObjectsAreTheOwnersOnly) {
  const std::string address = UniqueAddress("mode");
  CollectingReceiver receiver(false, address.c_str(), 64);
  receiver.Start();
  ASSERT_TRUE(WaitForChannel(address));
  const std::string block = "/dev/shm" + platform::UserObjectName((address + "_BUFFER").c_str());
  const std::string ready = "/dev/shm/sem." + platform::UserObjectName((address + "_BUFFER_READY").c_str()).substr(1);
  for (const std::string& path : {block, ready}) {
    struct stat facts {};
    ASSERT_EQ(::stat(path.c_str(), &facts), 0) << path;
    EXPECT_EQ(facts.st_mode & 0777, 0600u) << path;
  }
  receiver.Stop();
  struct stat facts {};
  EXPECT_NE(::stat(block.c_str(), &facts), 0) << "a stopped receiver removes its objects";
}

// The dispatcher hands messages over on the thread that made it, one per pass of that
// thread's wait manager, in the order received.
class Collector : public QFMessageDispatcher {
 public:
  void HandleWhatsChanged(QFMessage& message) override {
    texts.push_back(Bytes(message));
    ++handledThisPass;
    if (Bytes(message) == "boom") throw Xmsg("handler failed");
  }
  std::vector<std::string> texts;
  int handledThisPass = 0;
};

TEST_F(QFMessageTest, DispatcherHandsOverOneMessagePerPassInOrder) {
  const std::string address = UniqueAddress("dispatch");
  Collector dispatcher;
  dispatcher.Start(address.c_str(), 64);
  ASSERT_TRUE(WaitForChannel(address));
  {
    platform::ChildProcess child([&](platform::ParentChannel&) {
      bool sent = true;
      for (const char* text : {"one", "boom", "two", "three"}) sent = SendQFMessage(address.c_str(), text, static_cast<DWORD>(std::strlen(text)), 2000) && sent;
      return sent ? 0 : 1;
    });
    EXPECT_EQ(child.Wait(), 0);
  }
  WaitObjectManager& manager = WaitObjectManager::GetInstance();
  for (int pass = 0; pass < 400 && dispatcher.texts.size() < 4; ++pass) {
    dispatcher.handledThisPass = 0;
    manager.WaitForEvents(20, false);
    EXPECT_LE(dispatcher.handledThisPass, 1);
  }
  EXPECT_EQ(dispatcher.texts, (std::vector<std::string>{"one", "boom", "two", "three"}));
  EXPECT_TRUE(log_.Contains("QFMessageDispatcher::EventSet: HandleWhatsChanged: Exception: handler failed"));
  dispatcher.Stop();
  EXPECT_FALSE(SendQFMessage(address.c_str(), "gone", 4, 100));
}

TEST_F(QFMessageTest, DebugLogSendsItsLinesWhenAsked) {
  const std::string address = "QFDebug";
  // Another program of this user may be showing the debug lines; this test needs the address.
  CollectingReceiver receiver(false, address.c_str(), 4096);
  receiver.Start();
  if (!WaitForChannel(address) || receiver.GetStatus() != Thread::running)
    GTEST_SKIP() << "another receiver holds QFDebug";
  SetDebugOutputFlags(kDebugToFile | kDebugToQFDebug);
  DebugString("to the channel", "source\\test", 1);
  ASSERT_TRUE(receiver.WaitForCount(1));
  EXPECT_EQ(receiver.Texts()[0], "\"to the channel\"");
  DisableDebug_QFDebugString();
  EXPECT_EQ(GetDebugOutputFlags(), kDebugToFile);
  DebugString("not sent", "source\\test", 1);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(receiver.Texts().size(), 1u);
  EXPECT_TRUE(log_.Contains("DisableDebug_QFDebugString: output streams has been disabled for default debug log"));
}

// The block as another process may leave it: every read and write stays inside the block.
TEST(QFChannelBlock, LayoutAndBounds) {
  std::string block(qf_channel::BlockSize(false, 8), '\0');
  ASSERT_EQ(block.size(), 97u);
  qf_channel::WriteHeader(block.data(), 8);
  EXPECT_EQ(block.substr(0, 12), std::string("\xC0\x1A\x9B\xF3\xE9\x03\x00\x00\x08\x00\x00\x00", 12));
  LString error;
  ASSERT_TRUE(qf_channel::WriteExtended(block.data(), block.size(), 0x01020304, 9, "0123456789", 10, error));
  EXPECT_EQ(block.substr(44, 12), std::string("\x04\x03\x02\x01\x09\x00\x00\x00\x08\x00\x00\x00", 12));
  EXPECT_EQ(block.substr(88), std::string("01234567\0", 9));

  qf_channel::Received received;
  block[52] = '\xFF';  // a foreign length far beyond the block
  ASSERT_TRUE(qf_channel::Read(false, block.data(), block.size(), 8, 1, received));
  EXPECT_EQ(received.length, 8u);
  EXPECT_EQ(received.sourceId, 9u);
  EXPECT_FALSE(qf_channel::Read(false, block.data(), 50, 8, 1, received)) << "a block smaller than its form";

  // A receiver's maximum that its block does not hold is not trusted either.
  block[8] = '\x7F';
  ASSERT_TRUE(qf_channel::WriteExtended(block.data(), block.size(), 1, 0, std::string(200, 'y').data(), 200, error));
  EXPECT_EQ(block.substr(88), std::string(8, 'y') + '\0');

  std::string plain(qf_channel::BlockSize(true, 8), 'x');  // a text without its terminating zero
  ASSERT_TRUE(qf_channel::Read(true, plain.data(), plain.size(), 8, 1, received));
  EXPECT_EQ(received.length, 8u);
  std::string small(10, '\0');  // another program's smaller block
  ASSERT_TRUE(qf_channel::WritePlain(small.data(), small.size(), 2, "abcdefgh", 8));
  EXPECT_EQ(small, std::string("\x02\0\0\0abcde\0", 10));
  EXPECT_FALSE(qf_channel::WriteExtended(small.data(), small.size(), 1, 0, "a", 1, error));
  EXPECT_EQ(error, "SendQFMessage: Error: Bad Header Tag");
  block[4] = '\x01';
  EXPECT_FALSE(qf_channel::WriteExtended(block.data(), block.size(), 1, 0, "a", 1, error));
  EXPECT_EQ(error, "SendQFMessage: Error: Receiver Version = 769, sender Version = 1001");
}

TEST(QFMessage, CopiesAndOwnership) {
  MemoryBuffer* bytes = new MemoryBuffer("abc", 3);
  QFMessage taken("A", 5, bytes);
  EXPECT_EQ(bytes, nullptr);
  QFMessage copy;
  copy = taken;
  EXPECT_EQ(copy.Address(), "A");
  EXPECT_EQ(copy.SourceId(), 5u);
  EXPECT_EQ(Bytes(copy), "abc");
  EXPECT_NE(copy.Msg().DataPtr(), taken.Msg().DataPtr());
  QFMessage empty;
  EXPECT_THROW(empty.Msg(), Xfatal);
  copy = empty;
  EXPECT_THROW(copy.Send(10), Xfatal);
}

}  // namespace

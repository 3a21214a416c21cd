#include "system/whats_changed.h"

#include <gtest/gtest.h>

#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "system/notify_change.h"
#include "kernel_testing/fresh_thread.h"

using testing_bytes::Bytes;
using testing_bytes::Hex;

namespace {

TEST(WhatsChanged, TargetEntriesAndState) {
  WhatsChanged change(15004, OId(7u), WhatsChanged::inserted | WhatsChanged::linked);
  change.Add(14005, OId(9u));
  change.Add(0, OId(11u));  // a what-code 0 is not added
  change.Add(15004, OId(12u));
  EXPECT_EQ(change.State(), 17u);
  EXPECT_EQ(change.TargetWhat(), 15004u);
  EXPECT_EQ(change.TargetOID(), OId(7u));
  EXPECT_EQ(change.TargetText(), LString(""));
  EXPECT_EQ(change.Count(), 3u);
  EXPECT_EQ(change.WhatIsIt(1), 14005u);
  EXPECT_EQ(change.OID(2), OId(12u));
  EXPECT_EQ(change.OID(3), OId());  // beyond the end
  EXPECT_EQ(change.WhatIsIt(3), 0u);
  EXPECT_EQ(change.What(15004), 0);
  EXPECT_EQ(change.HasWhat(14005), 1);
  EXPECT_EQ(change.What(101), -1);

  const WhatsChanged tuple(WhatTuple(10000, OId(3u), "world"), WhatsChanged::modified);
  EXPECT_EQ(tuple.TargetText(), LString("world"));
  EXPECT_EQ(tuple.Count(), 1u);
}

TEST(WhatsChanged, StateTextNamesTheBitsInOrder) {
  const std::pair<unsigned int, const char*> cases[] = {
      {0, ""},
      {17, "inserted linked "},
      {36, "deleted unlinked "},
      {1032, "modified deleting "},
      {0xFFF, "inserted deleted modified linked unlinked started stopped processing list_updated deleting moving "},
      {0x2, ""},  // no name for bit 1
  };
  for (const auto& [state, text] : cases) EXPECT_EQ(WhatsChanged(1, OId(), state).StateText(), LString(text)) << state;
}

TEST(WhatsChanged, StreamFormRoundTripsInXDR) {
  WhatsChanged change(WhatTuple(14001, OId(0x0102u), "ab"), WhatsChanged::modified);
  change.Add(15004, OId(5u));
  XDRInOutStream stream;
  stream << change;
  EXPECT_EQ(Hex(stream),
            "00 00 00 08 00 00 00 02 "                                // state, count
            "00 00 36 B1 00 00 01 02 00 00 00 02 61 62 00 00 "        // 14001, 0x102, "ab"
            "00 00 3A 9C 00 00 00 05 00 00 00 00");                   // 15004, 5, ""
  WhatsChanged back;
  stream >> back;
  EXPECT_EQ(back.State(), 8u);
  EXPECT_EQ(back.Count(), 2u);
  EXPECT_EQ(back.TargetText(), LString("ab"));
  EXPECT_EQ(back.OID(1), OId(5u));
}

TEST(WhatsChanged, AnImpossibleCountIsRefused) {
  XDROutStream source;
  const std::string bytes = Bytes("00 00 00 01 7F FF FF FF 00 00 00 01");
  source.Store(bytes.data(), static_cast<unsigned int>(bytes.size()));
  WhatsChanged back;
  EXPECT_THROW(source >> back, Xmsg);
}

// Receivers of the tests.
std::vector<std::string> delivered;
void ThreadReceiver(const WhatsChanged& change) { delivered.push_back("thread " + std::to_string(change.TargetWhat())); }
void ProcessReceiver(const WhatsChanged& change) {
  delivered.push_back("process " + std::to_string(change.TargetWhat()));
}
// Announces again while a release delivers.
void Reannouncing(const WhatsChanged& change) {
  delivered.push_back(std::to_string(change.TargetWhat()));
  if (change.TargetWhat() == 1) NotifyChange(WhatsChanged(99, OId(), 0));
}

TEST(NotifyChange, GoesToTheThreadsReceiverElseTheProcesss) {
  OnFreshThread([] {
    delivered.clear();
    NotifyChange(WhatsChanged(1, OId(), 0));  // nobody listens
    SetProcessNotifyChangeFunc(ProcessReceiver);
    NotifyChange(WhatsChanged(2, OId(), 0));
    EXPECT_EQ(SetNotifyChangeFunc(ThreadReceiver), nullptr);
    NotifyChange(WhatsChanged(3, OId(), 0));
    OnFreshThread([] { NotifyChange(WhatsChanged(4, OId(), 0)); });  // another thread: the process's
    EXPECT_EQ(SetNotifyChangeFunc(nullptr), &ThreadReceiver);
    NotifyChange(WhatsChanged(5, OId(), 0));
    SetProcessNotifyChangeFunc(nullptr);
    NotifyChange(WhatsChanged(6, OId(), 0));
    EXPECT_EQ(delivered, (std::vector<std::string>{"process 2", "thread 3", "process 4", "process 5"}));
  });
}

TEST(NotifyChange, HeldAnnouncementsAreDeliveredInOrderOnRelease) {
  OnFreshThread([] {
    delivered.clear();
    SetNotifyChangeFunc(ThreadReceiver);
    {
      NotifyChangeHold hold;
      NotifyChange(WhatsChanged(1, OId(), 0));
      HoldNotifyChange();  // holds nest
      NotifyChange(WhatsChanged(2, OId(), 0));
      ReleaseNotifyChange();
      NotifyChange(WhatsChanged(3, OId(), 0));
      EXPECT_TRUE(delivered.empty());
      EXPECT_EQ(HeldNotifyChanges(), 3u);
    }
    EXPECT_EQ(delivered, (std::vector<std::string>{"thread 1", "thread 2", "thread 3"}));
    EXPECT_EQ(HeldNotifyChanges(), 0u);

    // A receiver that announces during the release: behind the rest.
    delivered.clear();
    SetNotifyChangeFunc(Reannouncing);
    HoldNotifyChange();
    NotifyChange(WhatsChanged(1, OId(), 0));
    NotifyChange(WhatsChanged(2, OId(), 0));
    ReleaseNotifyChange();
    EXPECT_EQ(delivered, (std::vector<std::string>{"1", "2", "99"}));
  });
}

std::vector<std::pair<DWORD, int>> decisions;
void NoteDecision(const OId& id, int n) { decisions.emplace_back(id.Number(), n); }

TEST(NotifyChange, UpdatedDecisionGoesToTheThreadsFunction) {
  OnFreshThread([] {
    decisions.clear();
    __NotifyUpdatedDecision(OId(4u), 0);  // none set
    SetNotifyUpdatedDecisionFunc(NoteDecision);
    __NotifyUpdatedDecision(OId(5u), 0);
    OnFreshThread([] { __NotifyUpdatedDecision(OId(6u), 0); });
    EXPECT_EQ(decisions, (std::vector<std::pair<DWORD, int>>{{5, 0}}));
  });
}

}  // namespace

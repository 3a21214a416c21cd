#include "document/server/process_request.h"

#include <gtest/gtest.h>

#include "collect_testing/expect_fatal.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

TEST(ProcessRequest, TypesTextsAndPersistence) {
  struct Row {
    DWORD type;
    const char* text;
    bool persistent;
  } rows[] = {{0, "none", false},        {1, "rollover", true},          {4, "move world", false},
              {5, "start world", true},  {8, "disallow login to world", true}, {9, "backup", false},
              {10, "**UNKNOWN**", false}};
  for (const Row& row : rows) {
    ProcessRequest request;
    request.ProcessType(static_cast<ProcessRequest::Type>(row.type));
    EXPECT_EQ(Str(ProcessRequest::ProcessTypeString(request.ProcessType())), row.text);
    EXPECT_EQ(request.Persistent(), row.persistent) << row.type;
    EXPECT_EQ(request.ShouldNotify(), row.persistent);
  }
  EXPECT_EQ(Str(ProcessRequest::RequestStatusString(ProcessRequest::rsDiscardedTooManyAttempts)),
            "Discarded - Too Many Attempts");
  EXPECT_EQ(Str(ProcessRequest::RequestTypeString(ProcessRequest::rtScheduled)), "Scheduled");
  EXPECT_FATAL(ProcessRequest::RequestTypeString(static_cast<ProcessRequest::RequestType>(3)), "false");
}

TEST(ProcessRequest, TheIdJoinsAboveVersionOne) {
  ProcessRequest request;
  request.OID(OId(5));
  request.Id(OId(6));
  request.SetRequestType(ProcessRequest::rtManualNow);
  EXPECT_TRUE(request.IsManualRequest());
  const std::string current = XdrHexOf(request);
  EXPECT_EQ(current.substr(current.size() - 11), "00 00 00 06");
  request.ForceLoadVersion(VersionId(1));
  const std::string old = XdrHexOf(request);
  EXPECT_EQ(old.substr(0, 24), "00 00 FF 00 00 00 00 01 ");
  ProcessRequest read;
  read.Id(OId(9));
  ReadXdrHex(old, read);
  EXPECT_EQ(read.Id().Number(), 9u);
  EXPECT_EQ(read.OID().Number(), 5u);
  request.ForceLoadVersion(VersionId(7));  // no upper bound
  EXPECT_EQ(request.GetLoadVersion().Number(), 7u);
  EXPECT_EQ(request.Params().GetLoadVersion().Number(), 10u);
}

TEST(ProcessRequestList, OldListsKeepTheIdsOfTheirRequests) {
  ProcessRequestList list;
  list.Append(ProcessRequest());
  list.Append(ProcessRequest());
  struct Case {
    DWORD list, request;
  } cases[] = {{1, 2}, {2, 2}, {3, 3}};
  for (const Case& c : cases) {
    list.ForceLoadVersion(VersionId(c.list));
    for (ProcessRequestList::Cursor cursor(list); cursor.Valid(); cursor++)
      EXPECT_EQ(cursor().GetLoadVersion().Number(), c.request);
  }
  ProcessRequestList::Cursor cursor(list);
  cursor.Remove();
  EXPECT_EQ(list.Count(), 1u);
}

}  // namespace

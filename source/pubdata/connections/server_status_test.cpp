#include "pubdata/connections/server_status.h"

#include <gtest/gtest.h>

#include <string>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "support/xdr_hex.h"

namespace {

}  // namespace

TEST(ServerStatusInfo, UnknownFiguresByDefaultAndThreeStreamedWords) {
  ServerStatusInfo status;
  EXPECT_EQ(status.PercentCPU(), 0xFFFFFFFFu);
  EXPECT_EQ(status.PingSpeed(), 0xFFFFFFFFu);
  EXPECT_EQ(status.PercentRPC(), 0u);

  status.PercentCPU(12);
  status.PercentRPC(34);
  status.NumRPC(5678);
  status.PingSpeed(99);
  EXPECT_EQ(testing_bytes::XdrHexOf(status), "00 00 00 0C 00 00 00 22 00 00 16 2E");

  XDRInOutStream stream;
  stream << status;
  ServerStatusInfo back;
  stream >> back;
  EXPECT_EQ(back.NumRPC(), 5678u);
  EXPECT_EQ(back.PingSpeed(), 0xFFFFFFFFu);  // not streamed
  ServerStatusInfo copy(status);
  EXPECT_EQ(copy.PingSpeed(), 99u);
}

TEST(ServerStatusInfo, RegisteredDataClassWithNamedValues) {
  ASSERT_NE(DataDefinition::FindDefinition("ServerStatusInfo"), nullptr);
  const DataDefinition& definition = ServerStatusInfo::MyDataDefinition();
  std::string names;
  for (const DataDefinition::Element* e = definition.FirstElement(); e != nullptr; e = e->next)
    names += std::string(e->name) + " ";
  EXPECT_EQ(names, "percentCPU percentRPC numRPC ");

  ServerStatusInfo status;
  status.PercentRPC(7);
  Variable value;
  status >> value;
  const VarArray values{static_cast<TwoTupleList>(value)};
  EXPECT_EQ(static_cast<DWORD>(values[Variable("percentRPC")]), 7u);
  EXPECT_EQ(static_cast<DWORD>(values[Variable("percentCPU")]), 0xFFFFFFFFu);

  ServerStatusInfo back;
  back << value;
  EXPECT_EQ(back.PercentRPC(), 7u);
}

TEST(OnlineStatus, SpeedAndUsageStayWithinZeroToHundred) {
  OnlineStatus status;
  EXPECT_FALSE(status.LoggedIn());
  EXPECT_EQ(status.OfflineMode(), OnlineStatus::online);
  const struct {
    int set, stored;
  } cases[] = {{-5, 0}, {0, 0}, {50, 50}, {100, 100}, {250, 100}};
  for (const auto& c : cases) {
    status.NetSpeed(c.set);
    status.ServerUsage(c.set);
    EXPECT_EQ(status.NetSpeed(), c.stored) << c.set;
    EXPECT_EQ(status.ServerUsage(), c.stored) << c.set;
  }
}

TEST(CountdownData, PartsArePresentOnlyOnceSet) {
  CountdownData update;
  update.SetText("abc");
  EXPECT_TRUE(update.QueryPayload(CountdownData::textPresent));
  EXPECT_FALSE(update.QueryPayload(
      static_cast<CountdownData::Payloads>(CountdownData::textPresent | CountdownData::timePresent)));
  EXPECT_EQ(update.GetUrgency(), CountdownData::none);
  EXPECT_TRUE(update.GetTime().IsNull());
  EXPECT_EQ(update.GetText(), "abc");
  // The stream holds all four fields all the same.
  EXPECT_EQ(testing_bytes::XdrHexOf(update), "00 00 00 01 00 00 00 03 61 62 63 00 FF FF FF FF 00 00 00 00");

  update.SetUrgency(CountdownData::none);
  EXPECT_TRUE(update.QueryPayload(CountdownData::urgencyPresent));
  update.SetTime(Time(0, 1, 30));
  EXPECT_EQ(update.GetTime(), Time(90));

  // Reading replaces the payload: the parts the stream does not mark are gone.
  XDRInOutStream stream;
  CountdownData timeOnly;
  timeOnly.SetTime(Time(5));
  stream << timeOnly;
  stream >> update;
  EXPECT_FALSE(update.QueryPayload(CountdownData::textPresent));
  EXPECT_EQ(update.GetText(), "");
  EXPECT_EQ(update.GetTime(), Time(5));
}

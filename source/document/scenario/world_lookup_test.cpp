#include "document/scenario/world_lookup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "collect_testing/expect_fatal.h"
#include "document/scenario/world_access.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"
#include "support/debug_log_capture.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"
#include "support/xmsg_text.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;
using testing_support::XmsgText;

// n words of zero bytes, each followed by a blank.
std::string LookupZeroWords(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "00 00 00 00 ";
  return text;
}

std::string LookupWord(DWORD value) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                  static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
  return testing_bytes::Hex(bytes, 4) + " ";
}

template <class T>
std::string LookupHex(const T& record) {
  return XdrHexOf(record) + " ";
}

WorldLookupData::Period WorldPeriod(DWORD period, double profit = 0) {
  WorldLookupData::Period record;
  record.AtPeriod(period);
  record.TotalProfit(profit);
  return record;
}

WorldLookupData::Firm::Period FirmPeriod(DWORD period) {
  WorldLookupData::Firm::Period record;
  record.AtPeriod(period);
  record.SharePrice(period * 1.5);
  return record;
}

WorldLookupData::Firm LookupFirm(LONG id, const char* name) {
  WorldLookupData::Firm firm;
  firm.FirmOID(OId(id));
  firm.NewName(name);
  return firm;
}

std::vector<DWORD> LookupPeriodsOf(const WorldLookupData& data, DWORD upTo = 20) {
  std::vector<DWORD> periods;
  for (DWORD p = 0; p <= upTo; ++p)
    if (data.HasPeriod(p)) periods.push_back(p);
  return periods;
}

// A summary with a value in every field of the version-12 form.
WorldLookupData FullSummary() {
  WorldLookupData data;
  data.GameOID(OId(41));
  data.CurrentPeriod(9);
  data.StartPeriod(2);
  data.NumChannels(3);
  data.NumSegments(4);
  data.NumOnlineUsers(5);
  data.IsActive(true);
  data.CanLogin(true);
  LogicTypeData logic;
  logic.ResetToDefault();
  data.LogicData(logic);
  ScenarioTweaks tweaks;
  tweaks.MaxNumProducts(6);
  data.Tweaks(tweaks);
  data.ScenarioProdType(4096);
  data.ProcessId(77);
  data.ThreadId(78);
  data.DBName("game.db");
  data.DBLocation("/games");
  data.RunningProcess(true);
  data.Insert(WorldPeriod(3, 1000));
  data.Insert(WorldPeriod(2, 500));
  WorldLookupData::Firm firm = LookupFirm(7, "Acme");
  firm.Insert(FirmPeriod(2));
  InjectData inject;
  inject.EquityInjection(250);
  firm.SetDecisionInjections(inject);
  data.Insert(firm);
  data.FirstDecisionPeriod(2);
  data.FirstReportPeriod(1);
  data.MaxNumDecisionPeriods(12);
  data.MaxNumProjectsPerPeriod(3);
  data.MaxNumProducts(5);
  data.MaxNumProductsPerSegment(2);
  data.EventNonce("ABCDEFGHIJKL");
  DateTime when;
  when.GetUTCSystemDateTime();
  data.WhenLastAccessed(when);
  ShockDataList shocks;
  ShockData quality;
  quality.ShockName("Quality");
  quality.EffectFactor(90);
  shocks.Append(quality);
  data.SetDecisionShocks(shocks);
  return data;
}

TEST(WorldLookupData, GoldenBytesOfBothAcceptedVersions) {
  WorldLookupData data;
  data.GameOID(OId(5));
  data.CurrentPeriod(9);
  data.ScenarioProdType(4096);
  data.EventNonce("N");
  const std::string logic = LookupHex(LogicTypeData());
  const std::string tweaks = LookupHex(ScenarioTweaks());
  const std::string when = LookupHex(DateTime());
  const std::string nonce = "00 00 00 01 4E 00 00 00 ";
  const std::string version12 = "00 00 FF 00 00 00 00 0C " + LookupWord(5) + LookupWord(9) + LookupZeroWords(4) +
                                "00 00 00 00 00 00 00 00 " /* isActive, canLogin */ + logic + tweaks + LookupWord(4096) +
                                LookupWord(data.PlayerTypeCode()) + LookupZeroWords(2) + LookupZeroWords(2) /* names */ +
                                LookupZeroWords(2) /* trees */ + LookupZeroWords(6) + nonce + when + "00 00 00 00";
  EXPECT_EQ(data.GetPlayerType(), GetPlayerType(4096));
  EXPECT_EQ(XdrHexOf(data), version12);

  // Version 0: no version word, and only the fields of the first form.
  const std::string version0 = LookupWord(5) + LookupWord(9) + LookupZeroWords(4) + "00 00 00 00 " + logic + LookupWord(4096) +
                               LookupZeroWords(2) /* trees */ + LookupZeroWords(3) + "00 00 00 00";
  WorldLookupData old;
  old.CanLogin(true);
  old.DBName("kept");
  ReadXdrHex(version0, old);
  EXPECT_EQ(old.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(old.GameOID().Number(), 5);
  EXPECT_EQ(old.CurrentPeriod(), 9u);
  EXPECT_TRUE(old.CanLogin());          // not in the old form: kept
  EXPECT_EQ(Str(old.DBName()), "kept");
  EXPECT_EQ(XdrHexOf(old), version0);  // written again in the old form
  EXPECT_EQ(WorldLookupData(old).GetLoadVersion().Number(), 12u);
  WorldLookupData assigned;
  assigned = old;
  EXPECT_EQ(assigned.GetLoadVersion().Number(), 12u);
}

TEST(WorldLookupData, RoundTripsEveryFieldButTheRunningFlag) {
  const WorldLookupData data = FullSummary();
  XDRInOutStream stream;
  stream << data;
  const std::string bytes = testing_bytes::Hex(stream);
  WorldLookupData read;
  stream >> read;
  EXPECT_EQ(stream.Len(), 0u);
  EXPECT_EQ(XdrHexOf(read), bytes);
  EXPECT_FALSE(read.RunningProcess());
  EXPECT_EQ(LookupPeriodsOf(read), (std::vector<DWORD>{2, 3}));
  EXPECT_EQ(read.GetPeriod(3).TotalProfit(), 1000.0);
  EXPECT_EQ(read.GetFirm(OId(7)).GetPeriod(2).SharePrice(), 3.0);
  EXPECT_EQ(read.GetFirm(OId(7)).GetDecisionInjections().EquityInjection(), 250.0);
  EXPECT_EQ(Str(read.GetDecisionShocks()[0].ShockName()), "Quality");
  EXPECT_EQ(read.Tweaks().MaxNumProducts(), 6.0);

  // Named mode reads back the same record.
  StructuredStringInStream text;
  text << data;
  StructuredStringOutStream source;
  source = text.Text();
  WorldLookupData named;
  source >> named;
  EXPECT_EQ(XdrHexOf(named), bytes) << text.Text().c_str();

  // Copies hold their own records.
  WorldLookupData copy(data);
  copy.GetPeriod(2).TotalProfit(1);
  EXPECT_EQ(data.GetPeriod(2).TotalProfit(), 500.0);
  EXPECT_TRUE(copy.RunningProcess());
}

TEST(WorldLookupData, RefusedVersionsAndLoweringOnly) {
  // A stream of version 5 is refused right after the version.
  EXPECT_NE(XmsgText([] {
              WorldLookupData read;
              ReadXdrHex("00 00 FF 00 00 00 00 05 " + LookupZeroWords(40), read);
            }).find("version 5 is neither 0 nor 12"),
            std::string::npos);
  WorldLookupData data;
  data.ForceLoadVersion(9);
  XDRInOutStream sink;
  EXPECT_FATAL(sink << data, "::Compare(a.loadVersion, 0) == 0 || ::Compare(a.loadVersion, versionGameLookupData) == 0");
  WorldLookupData current;
  EXPECT_FATAL(current.ForceLoadVersion(13), "::Compare(x, loadVersion) <= 0");
  current.ForceLoadVersion(0);
  EXPECT_EQ(current.GetLoadVersion().Number(), 0u);
}

TEST(WorldLookupData, MissesAreLoggedAndReportedToTheCaller) {
  WorldLookupData data = FullSummary();
  DebugLogCapture log;
  EXPECT_EQ(XmsgText([&] { data.GetPeriod(7); }), "GameLook: Failed to get period 7");
  EXPECT_EQ(XmsgText([&] { data.GetFirm(OId(8)); }), "GameLook: Failed to get firm 8");
  EXPECT_EQ(XmsgText([&] { data.GetFirm(OId(7)).GetPeriod(4); }), "GameLook: Failed to get firm period 4");
  EXPECT_TRUE(log.Contains("GameLook: Failed to get period 7"));
  EXPECT_TRUE(log.Contains("GameLook: Failed to get firm period 4"));
}

TEST(WorldLookupData, InsertionAndRemovalChecks) {
  WorldLookupData data = FullSummary();
  EXPECT_FATAL(data.Insert(WorldPeriod(0)), "period.AtPeriod() > 0");
  EXPECT_FATAL(data.Insert(WorldPeriod(2)), "p == NULL");
  EXPECT_FATAL(data.Insert(LookupFirm(0, "none")), "::Valid(firm.FirmOID())");
  EXPECT_FATAL(data.Insert(LookupFirm(7, "again")), "p == NULL");
  EXPECT_FATAL(data.GetFirm(OId(7)).Insert(FirmPeriod(2)), "p == NULL");
  EXPECT_FATAL(data.Remove(5u), "p != NULL");
  data.Remove(2u);
  data.Remove(OId(7));
  EXPECT_EQ(LookupPeriodsOf(data), (std::vector<DWORD>{3}));
  EXPECT_FALSE(data.HasFirm(OId(7)));
}

TEST(WorldLookupData, FirmsOrderByIdentifierComparedUnsigned) {
  WorldLookupData data;
  for (LONG id : {-1, 5, static_cast<LONG>(0x80000000u), 6}) data.Insert(LookupFirm(id, "f"));
  std::vector<DWORD> order;
  data.ForEachFirm([&](const WorldLookupData::Firm& firm) { order.push_back(static_cast<DWORD>(firm.FirmOID().Number())); });
  EXPECT_EQ(order, (std::vector<DWORD>{5, 6, 0x80000000u, 0xFFFFFFFFu}));
}

TEST(WorldLookupData, NeedsPeriodByPlayerKind) {
  struct NeedsCase {
    DWORD start, current;
    PlayerType kind;
    std::vector<DWORD> needed;  // among 0 ... 14
  } cases[] = {
      {1, 12, playerNone, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {1, 12, playerMultiPlayer, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {1, 12, playerSolo, {9, 12}},
      {1, 12, playerOffline, {12}},
      {1, 5, playerSolo, {5}},
      {2, 9, playerNone, {2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const NeedsCase& c : cases) {
    std::vector<DWORD> needed;
    for (DWORD p = 0; p <= 14; ++p)
      if (WorldLookupData::NeedsPeriod(p, c.start, c.current, c.kind)) needed.push_back(p);
    EXPECT_EQ(needed, c.needed) << c.start << " " << c.current << " " << c.kind;
  }
  EXPECT_FATAL(WorldLookupData::NeedsPeriod(1, 1, 2, playerServer), "false");
}

TEST(WorldLookupData, PruningKeepsExactlyTheNeededPeriods) {
  struct PruneCase {
    DWORD start, current;
    PlayerType kind;  // the firm's rule; the world's own uses kind 0
    std::vector<DWORD> worldKept, firmKept;
  } cases[] = {
      {2, 9, playerSolo, {2, 3, 4, 5, 6, 7, 8, 9}, {9}},
      {1, 12, playerSolo, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {9, 12}},
      {5, 5, playerOffline, {5}, {5}},
      {20, 30, playerMultiPlayer, {}, {}},
  };
  for (const PruneCase& c : cases) {
    WorldLookupData data;
    data.StartPeriod(c.start);
    data.CurrentPeriod(c.current);
    WorldLookupData::Firm firm = LookupFirm(3, "f");
    for (DWORD p = 1; p <= 14; ++p) {
      data.Insert(WorldPeriod(p));
      firm.Insert(FirmPeriod(p));
    }
    data.NukePeriodsOutsideRange2();
    firm.NukePeriodsOutsideRange2(c.start, c.current, c.kind);
    EXPECT_EQ(LookupPeriodsOf(data), c.worldKept) << c.start << " " << c.current;
    std::vector<DWORD> firmKept;
    for (DWORD p = 0; p <= 14; ++p)
      if (firm.HasPeriod(p)) firmKept.push_back(p);
    EXPECT_EQ(firmKept, c.firmKept) << c.start << " " << c.current << " " << c.kind;
  }
}

TEST(WorldLookupData, StreamsWithARepeatedKeyAreRefused) {
  WorldLookupData data;
  data.Insert(WorldPeriod(2));
  const std::string bytes = XdrHexOf(data);
  const std::string period = XdrHexOf(WorldPeriod(2));
  // The tree of one period, then the same period once more under a count of two.
  const std::string one = "00 00 00 01 " + period;
  const std::size_t at = bytes.find(one);
  ASSERT_NE(at, std::string::npos);
  std::string twice = bytes;
  twice.replace(at, one.size(), "00 00 00 02 " + period + " " + period);
  EXPECT_EQ(XmsgText([&] {
              WorldLookupData read;
              ReadXdrHex(twice, read);
            }),
            "Duplicate key in tree stream");
}

TEST(WorldLookupDataList, KeyedByGame) {
  WorldLookupDataList list;
  WorldLookupData a = FullSummary(), b;
  b.GameOID(OId(3));
  list.Insert(a);
  list.Insert(b);
  EXPECT_EQ(list.Count(), 2u);
  ASSERT_NE(list.Find(OId(41)), nullptr);
  EXPECT_EQ(list.Find(OId(41))->CurrentPeriod(), 9u);
  EXPECT_EQ(list.Find(OId(4)), nullptr);
  EXPECT_FATAL(list.Insert(b), "!Unique()");

  XDRInOutStream stream;
  stream << list;
  WorldLookupDataList read;
  stream >> read;
  EXPECT_EQ(read.Count(), 2u);
  EXPECT_EQ(XdrHexOf(read), XdrHexOf(list));
  WorldLookupDataList copy(list);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(copy.Count(), 2u);
}

// ---------------------------------------------------------------------------------------------
// The access hook

WorldLookupData SummaryOfGame(const OId& game) {
  WorldLookupData data;
  data.GameOID(game);
  data.CurrentPeriod(static_cast<DWORD>(game.Number()) + 1);
  data.Insert(WorldPeriod(static_cast<DWORD>(game.Number()) + 1));
  return data;
}

WorldLookupData RefusingSummary(const OId& game) { ThrowXmsg("no summary of game " + OID2Str(game)); }

TEST(AccessWorldData, WithoutAHookEveryCallerGetsItsOwnEmptySummary) {
  SetAccessWorldData(nullptr);
  const WorldLookupData five = AccessWorldData(OId(5));
  const WorldLookupData six = AccessWorldData(OId(6));
  EXPECT_EQ(five.GameOID().Number(), 5);  // not rewritten by the later call
  EXPECT_EQ(six.GameOID().Number(), 6);
  EXPECT_EQ(six.PeriodCount(), 0u);
  EXPECT_EQ(six.FirmCount(), 0u);
  EXPECT_EQ(XmsgText([&] { six.GetPeriod(1); }), "GameLook: Failed to get period 1");

  SetAccessWorldData(&RefusingSummary);
  EXPECT_EQ(XmsgText([] { AccessWorldData(OId(2)); }), "no summary of game 2");
  SetAccessWorldData(&SummaryOfGame);
  EXPECT_EQ(AccessWorldData(OId(2)).GetPeriod(3).AtPeriod(), 3u);
  SetAccessWorldData(nullptr);
}

// A summary built from the summary of the game before it (down to game 0), as a hook that
// asks for another game's summary does.
WorldLookupData SummaryFromTheGameBefore(const OId& game) {
  if (game.Number() == 0) return SummaryOfGame(game);
  WorldLookupData data = AccessWorldData(OId(static_cast<LONG>(game.Number()) - 1));
  data.GameOID(game);
  data.CurrentPeriod(data.CurrentPeriod() + 1);
  return data;
}

TEST(AccessWorldData, AHookMayAskForSummariesWhileAnotherHookWaitsToBeInstalled) {
  std::atomic<int> wrong{0};
  std::atomic<bool> stop{false};
  SetAccessWorldData(&SummaryFromTheGameBefore);
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        const WorldLookupData data = AccessWorldData(OId(4));
        // Game 0 gives period 1, each game after it one more; without a hook, nothing.
        if (data.GameOID().Number() != 4 || (data.CurrentPeriod() != 5 && data.CurrentPeriod() != 0)) ++wrong;
      }
    });
  }
  std::thread installer([&] {
    for (int i = 0; !stop; ++i) SetAccessWorldData(i % 2 == 0 ? nullptr : &SummaryFromTheGameBefore);
  });
  for (std::thread& reader : readers) reader.join();
  stop = true;
  installer.join();
  SetAccessWorldData(&SummaryFromTheGameBefore);
  EXPECT_EQ(AccessWorldData(OId(4)).CurrentPeriod(), 5u);
  SetAccessWorldData(nullptr);
  EXPECT_EQ(wrong.load(), 0);
}

TEST(AccessWorldData, ManyThreadsReadWhileTheHookChanges) {
  std::atomic<int> wrong{0};
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        const LONG game = t * 1000 + i;
        const WorldLookupData data = AccessWorldData(OId(game));
        if (static_cast<LONG>(data.GameOID().Number()) != game) ++wrong;
        if (data.PeriodCount() == 1 && data.GetPeriod(static_cast<DWORD>(game) + 1).AtPeriod() != static_cast<DWORD>(game) + 1)
          ++wrong;
      }
    });
  }
  std::thread switcher([&] {
    for (int i = 0; !stop; ++i) SetAccessWorldData(i % 2 == 0 ? &SummaryOfGame : nullptr);
  });
  for (std::thread& reader : readers) reader.join();
  stop = true;
  switcher.join();
  SetAccessWorldData(nullptr);
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace

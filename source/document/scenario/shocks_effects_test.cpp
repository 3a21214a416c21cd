#include "document/scenario/shocks_effects.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"
#include "support/xmsg_text.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::XmsgText;

ShockData IndustryShock(const char* name, DWORD factor, LONG decision = 4) {
  ShockData shock;
  shock.ShockName(name);
  shock.EffectFactor(factor);
  shock.IndustryDecisionOID(OID_IndustryDecision(decision));
  return shock;
}

ShockDataList ShocksOf(std::initializer_list<DWORD> qualityStockSegment) {
  ShockDataList list;
  std::vector<DWORD> factors(qualityStockSegment);
  list.Append(IndustryShock("Quality", factors.at(0)));
  list.Append(IndustryShock("Stock", factors.at(1)));
  ShockData segment;
  segment.ShockName("Youth");
  segment.EffectFactor(factors.at(2));
  segment.SegmentDecisionOID(OID_SegmentDecision(9));
  list.Append(segment);
  return list;
}

std::vector<DWORD> ShockFactorsOf(const ShockDataList& list) {
  std::vector<DWORD> factors;
  for (DWORD i = 0; i < list.Count(); ++i) factors.push_back(list[i].EffectFactor());
  return factors;
}

std::vector<bool> ShockMarksOf(const ShockDataList& list) {
  std::vector<bool> marks;
  for (DWORD i = 0; i < list.Count(); ++i) marks.push_back(list[i].IsAverage());
  return marks;
}

TEST(ShockData, DefaultsKindsAndTheirChecks) {
  ShockData shock;
  EXPECT_EQ(shock.EffectFactor(), 100u);
  EXPECT_EQ(shock.ShockType(), ShockData::NONE);
  EXPECT_EQ(shock.TargetOID().Number(), 0);
  EXPECT_FALSE(shock.IsAverage());
  EffectData effect;
  EXPECT_EQ(effect.EffectFactor(), 100);
  EXPECT_FALSE(effect.IsAverage());

  shock.SegmentDecisionOID(OID_SegmentDecision(12));
  EXPECT_EQ(shock.ShockType(), ShockData::SEGMENT);
  EXPECT_EQ(shock.SegmentDecisionOID().Number(), 12);
  EXPECT_FATAL(shock.IndustryDecisionOID(), "shockType == INDUSTRY");
  shock.IndustryDecisionOID(OID_IndustryDecision(3));
  EXPECT_EQ(shock.IndustryDecisionOID().Number(), 3);
  EXPECT_FATAL(shock.SegmentDecisionOID(), "shockType == SEGMENT");
}

TEST(ShockData, GoldenBytesOfTheEntriesListsAndInjections) {
  // No version word: name, factor, kind, identifier; the averaged mark is not streamed.
  ShockDataList list;
  list.Append(IndustryShock("Q", 90, 4));
  EXPECT_EQ(XdrHexOf(list), "00 00 00 01 00 00 00 01 51 00 00 00 00 00 00 5A 00 00 00 01 00 00 00 04");
  EffectDataList effects;
  EffectData effect;
  effect.EffectName("E");
  effect.EffectFactor(-1);
  effects.Append(effect);
  EXPECT_EQ(XdrHexOf(effects), "00 00 00 01 00 00 00 01 45 00 00 00 FF FF FF FF");
  ShockDataList read;
  ReadXdrHex(XdrHexOf(list), read);
  EXPECT_TRUE(read.IsEqualTo(list));
}

TEST(InjectData, VersionOneStreamsTheMiscellaneousAmountsVersionZeroDoesNot) {
  InjectData inject;
  inject.GameName("G");
  inject.MaxInjection(2);
  inject.MiscIncome(0.5);
  inject.MiscExpense(1);
  const std::string head = "00 00 00 01 47 00 00 00 00 00 00 00 ";
  const std::string amounts = std::string("00 00 00 00 00 00 00 00 ") + "00 00 00 00 00 00 00 00 " +
                              "00 00 00 00 00 00 00 00 " + "00 00 00 00 00 00 00 00 " + "00 00 00 00 00 00 00 00 " +
                              "00 00 00 00 00 00 00 00 " + "40 00 00 00 00 00 00 00";
  EXPECT_EQ(XdrHexOf(inject), "00 00 FF 00 00 00 00 01 " + head + amounts + " 3F E0 00 00 00 00 00 00 3F F0 00 00 00 00 00 00");

  // Version 0: no marker, nine fields after it; a new record keeps 0 for the two amounts.
  InjectData old;
  ReadXdrHex(head + amounts, old);
  EXPECT_EQ(old.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(old.MaxInjection(), 2.0);
  EXPECT_EQ(old.MiscIncome(), 0.0);
  EXPECT_EQ(old.MiscExpense(), 0.0);
  EXPECT_EQ(XdrHexOf(old), head + amounts);
  InjectData copy(old);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 1u);
  EXPECT_FATAL(old.ForceLoadVersion(1), "::Compare(x, loadVersion) <= 0");
}

TEST(ShockDataList, ResetAndIndexChecks) {
  ShockDataList list = ShocksOf({80, 100, 120});
  list.Reset();
  EXPECT_EQ(ShockFactorsOf(list), (std::vector<DWORD>{100, 100, 100}));
  EXPECT_FATAL(list[3], "index < data->Count()");
  list.Empty();
  EXPECT_EQ(list.Count(), 0u);
}

TEST(ShockDataList, AccumulatesAndAveragesSeveralWorlds) {
  struct ShockWorldsCase {
    const char* what;
    std::vector<std::vector<DWORD>> worlds;
    std::vector<DWORD> sum;
    std::vector<bool> marks;
    std::vector<DWORD> average;
  } cases[] = {
      {"quality differs", {{100, 100, 100}, {100, 100, 100}, {70, 100, 100}}, {270, 300, 300}, {true, false, false}, {90, 100, 100}},
      {"all agree", {{80, 120, 95}, {80, 120, 95}}, {160, 240, 190}, {false, false, false}, {80, 120, 95}},
      {"segment differs by one", {{100, 100, 100}, {100, 100, 101}}, {200, 200, 201}, {false, false, true}, {100, 100, 100}},
  };
  for (const ShockWorldsCase& c : cases) {
    SCOPED_TRACE(c.what);
    ShockDataList sum;
    unsigned int count = 0;
    for (const std::vector<DWORD>& world : c.worlds) Acculmulate(sum, count++, ShocksOf({world[0], world[1], world[2]}));
    EXPECT_EQ(ShockFactorsOf(sum), c.sum);
    EXPECT_EQ(ShockMarksOf(sum), c.marks);
    const ShockDataList average = AverageCulmulative(sum, count);
    EXPECT_EQ(ShockFactorsOf(average), c.average);
    EXPECT_EQ(ShockMarksOf(average), c.marks);
  }
}

TEST(ShockDataList, MismatchesAndAveragingOverNoWorlds) {
  ShockDataList sum;
  Acculmulate(sum, 0, ShocksOf({100, 100, 100}));
  ShockDataList other = ShocksOf({100, 100, 100});
  other[2].SegmentDecisionOID(OID_SegmentDecision(77));  // not in the sum
  EXPECT_EQ(XmsgText([&] { Acculmulate(sum, 1, other); }), "Mismatch on elements in ShockDataList Acculmulate");
  // The entries handled before the mismatch were added.
  EXPECT_EQ(ShockFactorsOf(sum), (std::vector<DWORD>{200, 200, 100}));

  // An empty list averages to an empty list whatever the count; a non-empty one over no
  // worlds is refused instead of dividing by zero.
  EXPECT_EQ(AverageCulmulative(ShockDataList(), 0).Count(), 0u);
  EXPECT_EQ(XmsgText([&] { AverageCulmulative(sum, 0); }), "ShockDataList AverageCulmulative: no worlds to average over");
  EffectDataList effects;
  EffectData effect;
  effect.EffectName("AdvertisingEffect");
  effects.Append(effect);
  EXPECT_EQ(XmsgText([&] { AverageCulmulative(effects, 0); }), "EffectDataList AverageCulmulative: no worlds to average over");
}

TEST(EffectDataList, AccumulatesByNameAndMarksAveragedInput) {
  auto effectsOf = [](LONG advertising, LONG training, bool marked) {
    EffectDataList list;
    EffectData effect;
    effect.EffectName("AdvertisingEffect");
    effect.EffectFactor(advertising);
    if (marked) effect.MarkAverage();
    list.Append(effect);
    effect = EffectData();
    effect.EffectName("Training&DevelopmentEffect ");
    effect.EffectFactor(training);
    list.Append(effect);
    return list;
  };
  EffectDataList sum;
  Acculmulate(sum, 0, effectsOf(100, 110, false));
  Acculmulate(sum, 1, effectsOf(100, 110, true));  // an averaged input marks the sum
  EXPECT_TRUE(sum[0].IsAverage());
  EXPECT_FALSE(sum[1].IsAverage());
  const EffectDataList average = AverageCulmulative(sum, 2);
  EXPECT_EQ(average[0].EffectFactor(), 100);
  EXPECT_EQ(average[1].EffectFactor(), 110);

  EffectDataList unknown;
  EffectData stray;
  stray.EffectName("QualityEffect");
  unknown.Append(stray);
  EXPECT_EQ(XmsgText([&] { Acculmulate(sum, 2, unknown); }), "Mismatch on elements in EffectDataList Acculmulate");
}

TEST(ActionParamData, HoldsItsIdentifiersAndPeriod) {
  ActionParamData params(ActionParamData::worldLevel);
  EXPECT_EQ(params.WorldOID().Number(), 0);
  EXPECT_EQ(params.Period(), 0u);
  params.WorldOID(OID_Game(5));
  params.Period(3);
  EXPECT_EQ(params.WorldOID().Number(), 5);
  EXPECT_EQ(params.Period(), 3u);
}

}  // namespace

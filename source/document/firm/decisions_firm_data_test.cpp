#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "document/firm/decisions_data.h"
#include "document/firm/firm_data.h"
#include "document/firm/firm_test_bytes.h"
#include "support/lstring_text.h"

namespace {

using testing_firm::DoubleHex;
using testing_firm::HexPieces;
using testing_firm::MarkerHex;
using testing_firm::ReadRecordHex;
using testing_firm::RecordHex;
using testing_firm::TextHex;
using testing_firm::WordHex;
using testing_support::Str;

// Every figure set to its row number, the texts to "Acme", "P1", "P2".
Decisions_Data NumberedSheet() {
  Decisions_Data sheet;
  sheet.FirmName("Acme");
  sheet.GamePeriod("P1");
  sheet.DecisionPeriod("P2");
  void (Decisions_Data::*setters[])(const double&) = {
      &Decisions_Data::Profit,        &Decisions_Data::Sales,          &Decisions_Data::Capacity,
      &Decisions_Data::EndingCash,    &Decisions_Data::SharePrice,     &Decisions_Data::SHV,
      &Decisions_Data::ExternalDefectRate, &Decisions_Data::ProductionUtilization,
      &Decisions_Data::ProductionEfficiency, &Decisions_Data::NumProducts, &Decisions_Data::TrainingTime,
      &Decisions_Data::NumProjects,   &Decisions_Data::ComplaintRate,  &Decisions_Data::SystemOverload,
      &Decisions_Data::TrafficCapacity, &Decisions_Data::PeakTraffic,  &Decisions_Data::AveServer,
      &Decisions_Data::NumServices,   &Decisions_Data::PlantSCU,       &Decisions_Data::PlantSCUCost,
      &Decisions_Data::PlantSaleValuePerSCU, &Decisions_Data::AccumulatedEfficiency,
      &Decisions_Data::EfficiencyDecay};
  const int rows[] = {2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
  for (int i = 0; i < 23; ++i) (sheet.*setters[i])(rows[i]);
  return sheet;
}

// The sheet's bytes at a version: version 0 leaves out rows 9 and 12.
std::string SheetHex(DWORD version) {
  std::string text = HexPieces({version == 0 ? "" : MarkerHex(version), TextHex("Acme"), DoubleHex(2), DoubleHex(3),
                              DoubleHex(4), TextHex("P1"), TextHex("P2"), DoubleHex(7), DoubleHex(8),
                              version == 0 ? "" : DoubleHex(9), DoubleHex(10), DoubleHex(11),
                              version == 0 ? "" : DoubleHex(12)});
  for (int row = 13; row <= 26; ++row) text = HexPieces({text, DoubleHex(row)});
  return text;
}

TEST(DecisionsData, GoldenBytesOfBothVersionsReadBackInTheirForm) {
  for (DWORD version : {1u, 0u}) {
    SCOPED_TRACE(version);
    Decisions_Data sheet = NumberedSheet();
    sheet.ForceLoadVersion(version);
    EXPECT_EQ(RecordHex(sheet), SheetHex(version));
    Decisions_Data read;
    ReadRecordHex(SheetHex(version), read);
    EXPECT_EQ(read.GetLoadVersion().Number(), version);
    EXPECT_EQ(read.SHV(), version == 0 ? 0.0 : 9.0);
    EXPECT_EQ(read.ProductionEfficiency(), version == 0 ? 0.0 : 12.0);
    EXPECT_EQ(Str(read.DecisionPeriod()), "P2");
    EXPECT_EQ(RecordHex(read), SheetHex(version));
  }
  // A default sheet: the marker, empty texts and zeros, read back at version 1.
  Decisions_Data empty, read;
  ReadRecordHex(RecordHex(empty), read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(RecordHex(empty).size(), std::string("00 ").size() * (8 + 3 * 4 + 23 * 8) - 1);
}

TEST(DecisionsData, CopiesAreCurrentAssignmentKeepsTheVersionAndForcingOnlyLowers) {
  Decisions_Data old = NumberedSheet();
  old.ForceLoadVersion(0);
  const Decisions_Data copy(old);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(RecordHex(copy), SheetHex(1));
  Decisions_Data target;
  target = old;
  EXPECT_EQ(target.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(target.SHV(), 9.0);
  EXPECT_FATAL(old.ForceLoadVersion(1), "::Compare(x, loadVersion) <= 0");
}

Firm_Data SampleFirm(const char* game, const char* name, LONG gameFirm) {
  Firm_Data firm;
  firm.GameName(game);
  firm.Name(name);
  firm.GameFirmOID(OID_GameFirm(gameFirm));
  return firm;
}

TEST(FirmData, GoldenBytesOfBothVersions) {
  Firm_Data firm = SampleFirm("G", "Acme", 6);
  firm.FirmOID(OId(3));
  firm.NoOfUsers(2);
  firm.GameOID(OID_Game(5));
  firm.InstitutionOID(OID_Institution(7));
  firm.CourseOID(OID_Course(8));
  firm.HasUserPreferences(true);
  firm.Tutorial(true);
  EXPECT_TRUE(firm.IsRealUserAssignment());
  const std::string when = RecordHex(DateTime());
  // Periods, preferences (hasPrefs, cheat, tutorial, advisor, tooltips), lock.
  const std::string body = HexPieces({TextHex("Acme"), TextHex("G"), WordHex(3), WordHex(2), WordHex(5), WordHex(6),
                                    WordHex(7), WordHex(8), WordHex(0), WordHex(0), WordHex(0), WordHex(1),
                                    WordHex(0), WordHex(1), WordHex(0), WordHex(0), WordHex(0), WordHex(0), when});
  EXPECT_EQ(RecordHex(firm), HexPieces({MarkerHex(1), body, WordHex(1)}));
  firm.ForceLoadVersion(0);
  EXPECT_EQ(RecordHex(firm), body);

  // A version-0 stream leaves the reader's assignment flag as it was.
  Firm_Data read;
  read.IsRealUserAssignment(false);
  ReadRecordHex(body, read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 0u);
  EXPECT_FALSE(read.IsRealUserAssignment());
  EXPECT_TRUE(read.Tutorial());
  EXPECT_EQ(static_cast<const OId&>(read).Number(), 3u);
  EXPECT_EQ(RecordHex(read), body);
}

TEST(FirmData, PreferencesNeedTheFlag) {
  Firm_Data firm;
  EXPECT_FATAL(firm.Cheat(true), "hasPrefs");
  EXPECT_FATAL((void)firm.Tooltips(), "hasPrefs");
  firm.HasUserPreferences(true);
  firm.Cheat(true);
  firm.Advisor(true);
  EXPECT_TRUE(firm.Cheat());
  EXPECT_TRUE(firm.Advisor());
  EXPECT_FALSE(firm.Tooltips());
}

TEST(FirmDataBlock, FindsByGameFirmNameAndNamePair) {
  FirmDataBlock block;
  EXPECT_EQ(block.Find(OID_GameFirm(1)), -1);
  EXPECT_EQ(block.Find(LString("x")), -1);
  EXPECT_EQ(block.Find(LString("g"), LString("x")), -1);
  block.Append(SampleFirm("Game A", "acme", 11));
  block.Append(SampleFirm("Game B", "Acme", 12));
  block.Append(SampleFirm("Game B", "Bolt", 13));
  struct FindCase {
    const char* game;  // null: by name alone
    const char* name;
    int index;
  } cases[] = {{nullptr, "ACME", 0}, {nullptr, "bolt", 2}, {nullptr, "none", -1},
               {"game b", "ACME", 1}, {"Game A", "Bolt", -1}, {"Game C", "acme", -1}};
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.game == nullptr ? block.Find(LString(c.name)) : block.Find(LString(c.game), LString(c.name)), c.index);
  }
  EXPECT_EQ(block.Find(OID_GameFirm(13)), 2);
  EXPECT_EQ(block.Find(OID_GameFirm(14)), -1);
  EXPECT_FATAL(block.Find(OID_GameFirm(0)), "::Valid(oid)");
  block.Remove(0);
  EXPECT_EQ(block.Count(), 2u);
  EXPECT_EQ(Str(block[0].GameName()), "Game B");
  EXPECT_FATAL(block[2], "index < data->Count()");
}

TEST(FirmDataBlock, StreamsItsItemsInTheirOwnFormsAndForcesThem) {
  FirmDataBlock block;
  block.Append(SampleFirm("G", "A", 1));
  const std::string item = RecordHex(SampleFirm("G", "A", 1));
  EXPECT_EQ(RecordHex(block), HexPieces({MarkerHex(1), WordHex(1), item}));

  // Reading replaces the items; appending then adds at the end.
  FirmDataBlock read;
  read.Append(SampleFirm("X", "Y", 9));
  ReadRecordHex(RecordHex(block), read);
  ASSERT_EQ(read.Count(), 1u);
  read.Append(SampleFirm("G", "B", 2));
  EXPECT_EQ(Str(read[1].Name()), "B");

  // Forced to 0: no marker, and every item without the assignment flag; read back so.
  read.ForceLoadVersion(0);
  const std::string old = RecordHex(read);
  Firm_Data oldItem = SampleFirm("G", "A", 1);
  oldItem.ForceLoadVersion(0);
  EXPECT_EQ(old.substr(0, 11 + 1 + RecordHex(oldItem).size()), HexPieces({WordHex(2), RecordHex(oldItem)}));
  FirmDataBlock again;
  ReadRecordHex(old, again);
  EXPECT_EQ(again[1].GetLoadVersion().Number(), 0u);
  EXPECT_EQ(RecordHex(again), old);
  // Copies and assignment give current items.
  EXPECT_EQ(FirmDataBlock(again)[0].GetLoadVersion().Number(), 1u);
  EXPECT_FATAL(again.ForceLoadVersion(1), "::Compare(x, loadVersion) <= 0");
}

}  // namespace

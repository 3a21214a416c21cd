#include "document/firm/manufacturing_data.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "document/firm/firm_test_bytes.h"
#include "standard/memory_stream.h"
#include "support/xmsg_text.h"

namespace {

using testing_firm::DoubleHex;
using testing_firm::HexPieces;
using testing_firm::MarkerHex;
using testing_firm::ReadRecordHex;
using testing_firm::RecordHex;
using testing_firm::WordHex;
using testing_firm::ZeroDoublesHex;

std::string ZeroWordsHex(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text = HexPieces({text, WordHex(0)});
  return text;
}

// Fired 1 and hired 2, end inventory -1; the limits hired-minimum 3, fired-minimum 4, the
// inventory maximum 7 and the quality maximum 0.5.
GLManufacturingData SampleManufacturing() {
  GLManufacturingData data;
  data.OID(OID_InvestmentDecision(8));
  data.WorkersFired(1);
  data.WorkersHired(2);
  data.EndInventory(-1);
  data.WorkersHiredMin(3);
  data.WorkersFiredMin(4);
  data.EndInventoryMax(7);
  data.QualityMax(0.5);
  return data;
}

const std::string kManufacturingDecisions =
    HexPieces({WordHex(8), ZeroWordsHex(2), ZeroDoublesHex(7), WordHex(0), WordHex(1), WordHex(2), ZeroWordsHex(2),
             ZeroDoublesHex(5), "00 00 FF FF", ZeroDoublesHex(5)});
const std::string kManufacturingLimits = HexPieces({WordHex(3), WordHex(0), WordHex(4), ZeroWordsHex(5),
                                                  ZeroDoublesHex(10), WordHex(0), WordHex(7), ZeroDoublesHex(5),
                                                  DoubleHex(0.5)});

TEST(GLManufacturingData, GoldenBytesOfBothForms) {
  // A default record: the marker, a null identifier and 51 zeros (three of them 16-bit).
  const std::string empty = RecordHex(GLManufacturingData());
  EXPECT_EQ(empty, HexPieces({MarkerHex(2), ZeroWordsHex(1 + 15 + 3), ZeroDoublesHex(33)}));
  EXPECT_EQ(empty.size(), 348u * 3 - 1);

  GLManufacturingData data = SampleManufacturing();
  const std::string current = HexPieces({MarkerHex(2), kManufacturingDecisions, kManufacturingLimits});
  const std::string old = HexPieces({WordHex(107), WordHex(1), kManufacturingDecisions});
  EXPECT_EQ(RecordHex(data), current);
  data.ForceLoadVersion(1);
  EXPECT_EQ(RecordHex(data), old);

  // Each form reads back at its version and writes the same bytes; the old one without limits.
  GLManufacturingData fromCurrent, fromOld, otherTag;
  ReadRecordHex(current, fromCurrent);
  EXPECT_EQ(fromCurrent.EndInventory(), -1);
  EXPECT_EQ(fromCurrent.WorkersFiredMin(), 4);
  EXPECT_EQ(RecordHex(fromCurrent), current);
  ReadRecordHex(old, fromOld);
  EXPECT_EQ(fromOld.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(fromOld.WorkersHired(), 2);
  EXPECT_EQ(fromOld.QualityMax(), 0.0);
  EXPECT_EQ(RecordHex(fromOld), old);
  ReadRecordHex(HexPieces({WordHex(0), WordHex(1), kManufacturingDecisions}), otherTag);
  EXPECT_EQ(RecordHex(otherTag), old);

  // The copy of an old record is current and writes every limit; assigning it to a default
  // record copies the values and keeps version 2.
  EXPECT_EQ(RecordHex(GLManufacturingData(fromOld)),
            HexPieces({MarkerHex(2), kManufacturingDecisions, ZeroWordsHex(8), ZeroDoublesHex(10), ZeroWordsHex(2),
                     ZeroDoublesHex(6)}));
  GLManufacturingData target;
  target = fromOld;
  EXPECT_EQ(target.GetLoadVersion().Number(), 2u);
  EXPECT_EQ(target.WorkersFired(), 1);
}

TEST(GLManufacturingData, MalformedHeadersAndBadVersions) {
  XDRInOutStream stream;
  const std::string bytes = testing_bytes::Bytes(HexPieces({WordHex(107), WordHex(2), kManufacturingDecisions}));
  stream.Put(bytes.data(), static_cast<unsigned int>(bytes.size()));
  GLManufacturingData read;
  EXPECT_NE(testing_support::XmsgText([&] { stream >> read; }).find("GLManufacturingData: malformed record"),
            std::string::npos);
  GLManufacturingData zero;
  zero.ForceLoadVersion(0);
  EXPECT_FATAL(RecordHex(zero), "::BaseType(a.loadVersion) == GL_MANUFACTURING_DATA_VERSION");
  GLManufacturingData reader;
  reader.ForceLoadVersion(0);
  EXPECT_FATAL(ReadRecordHex(HexPieces({WordHex(107), WordHex(1), kManufacturingDecisions}), reader),
               "::BaseType(a.loadVersion) == GL_MANUFACTURING_DATA_VERSION");
  EXPECT_FATAL(GLManufacturingData().ForceLoadVersion(3), "::Compare(x, loadVersion) <= 0");
}

}  // namespace

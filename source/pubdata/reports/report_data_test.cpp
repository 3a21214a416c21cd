#include "pubdata/reports/report_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"

namespace {

// The report engine's parse record sets the fields directly; so does this one.
class FilledReport : public ReportData {
 public:
  FilledReport() {
    list.Append("a");
    linedata.AddLine("L");
    linedata.Add(0, 1.0, 2.0);
    type = graph;
    chart_type = perceptualMap;
    title = "T";
    name = "N";
    logicalName = "G";
    groupby = "B";
    orderby = 1;
    sortDescending = true;
    data_type = multilist;
    showPercent = true;
    xaxis_label = "X";
    yaxis_label = "Y";
    section = "S";
    competitor = true;
    period = 3;
    cheat = true;
    logScale = true;
    nodeLabels.Append("n");
    maxLimit = 10.5;
    minLimit = -1.0;
    ableToCache = false;
    isTrigger = true;
    source = "src";
    errorMsg = "E";
    backgroundImage = "I";
    backgroundImageHash = "H";
    backgroundColor = "C";
    qhtmHTML = "Q";
    html2 = "2";
    text = "t";
  }
};

// The fields of `FilledReport` after the version, in stream order, each with the lowest load
// version whose stream holds it (the gate table of the record).
struct FieldBytes {
  DWORD gate;
  const char* name;
  const char* hex;
};
const FieldBytes kFields[] = {
    {0, "list", "00 00 00 01  00 00 00 01 61 00 00 00"},
    {0, "linedata",
     "00 00 00 01  00 00 00 01 3F F0 00 00 00 00 00 00 40 00 00 00 00 00 00 00  00 00 00 01  00 00 00 01 4C 00 00 00"},
    {0, "type", "00 00 00 02"},
    {0, "chart_type", "00 00 00 06"},
    {0, "title", "00 00 00 01 54 00 00 00"},
    {0, "name", "00 00 00 01 4E 00 00 00"},
    {0, "logicalName", "00 00 00 01 47 00 00 00"},
    {0, "groupby", "00 00 00 01 42 00 00 00"},
    {0, "orderby", "00 00 00 01"},
    {0, "sortDescending", "00 00 00 01"},
    {0, "data_type", "00 00 00 04"},
    {0, "showPercent", "00 00 00 01"},
    {0, "xaxis_label", "00 00 00 01 58 00 00 00"},
    {0, "yaxis_label", "00 00 00 01 59 00 00 00"},
    {0, "section", "00 00 00 01 53 00 00 00"},
    {0, "competitor", "00 00 00 01"},
    {0, "period", "00 00 00 03"},
    {0, "cheat", "00 00 00 01"},
    {0, "logScale", "00 00 00 01"},
    {0, "nodeLabels", "00 00 00 01  00 00 00 01 6E 00 00 00"},
    {6, "segments", "00 00 FF 00 00 00 00 0B  00 00 00 00"},  // an empty list of version 11
    {0, "maxLimit", "40 25 00 00 00 00 00 00"},
    {0, "minLimit", "BF F0 00 00 00 00 00 00"},
    {0, "ableToCache", "00 00 00 00"},
    {3, "isTrigger", "00 00 00 01"},
    {3, "source", "00 00 00 03 73 72 63 00"},
    {3, "errorMsg", "00 00 00 01 45 00 00 00"},
    {4, "backgroundImage", "00 00 00 01 49 00 00 00"},
    {4, "backgroundImageHash", "00 00 00 01 48 00 00 00"},
    {4, "backgroundColor", "00 00 00 01 43 00 00 00"},
    {4, "qhtmHTML", "00 00 00 01 51 00 00 00"},
    {7, "html2", "00 00 00 01 32 00 00 00"},
    {5, "text", "00 00 00 01 74 00 00 00"},
};

std::string ExpectedBytes(DWORD version) {
  std::string hex;
  if (version != 0) hex = "00 00 FF 00 00 00 00 0" + std::to_string(version);
  for (const FieldBytes& field : kFields)
    if (version >= field.gate) hex += std::string(" ") + field.hex;
  return testing_bytes::Hex(testing_bytes::Bytes(hex));
}

std::string Written(const ReportData& record) {
  XDRInStream sink;
  sink << record;
  return testing_bytes::Hex(sink);
}

ReportData ReadBack(const std::string& hex) {
  const std::string bytes = testing_bytes::Bytes(hex);
  XDROutStream source(MemoryBuffer(bytes.data(), static_cast<unsigned int>(bytes.size())));
  ReportData read;
  source >> read;
  EXPECT_EQ(source.Len(), 0u);
  return read;
}

TEST(ReportData, EachLoadVersionWritesItsFieldsAndReadsBackEqual) {
  for (DWORD version = 0; version <= 7; ++version) {
    SCOPED_TRACE("load version " + std::to_string(version));
    FilledReport record;
    record.ForceLoadVersion(version);
    const std::string written = Written(record);
    ASSERT_EQ(written, ExpectedBytes(version));
    const ReportData read = ReadBack(written);
    EXPECT_EQ(read.GetLoadVersion(), version);
    // Read back, the record writes the same stream again.
    EXPECT_EQ(Written(read), written);
  }
}

TEST(ReportData, FieldsAnOlderStreamLacksComeBackEmpty) {
  FilledReport record;
  record.ForceLoadVersion(5);
  const ReportData at5 = ReadBack(Written(record));
  EXPECT_EQ(at5.Segments().Count(), 0u);
  EXPECT_EQ(at5.HTML2(), "");
  EXPECT_EQ(at5.Text(), "t");
  EXPECT_EQ(at5.QHTM_HTML(), "Q");

  record.ForceLoadVersion(2);
  const ReportData at2 = ReadBack(Written(record));
  EXPECT_FALSE(at2.IsTrigger());
  EXPECT_EQ(at2.Source(), "");
  EXPECT_EQ(at2.ErrorMsg(), "");
  EXPECT_FALSE(at2.AbleToCache());
  EXPECT_EQ(at2.MaxLimit(), 10.5);
}

TEST(ReportData, ADefaultRecordWritesVersionSevenAndCanCache) {
  const ReportData fresh;
  EXPECT_EQ(fresh.GetLoadVersion(), 7u);
  EXPECT_TRUE(fresh.AbleToCache());
  EXPECT_FALSE(fresh.HasError());
  const std::string written = Written(fresh);
  EXPECT_EQ(written.substr(0, 23), "00 00 FF 00 00 00 00 07");
  const ReportData read = ReadBack(written);
  EXPECT_EQ(Written(read), written);
  EXPECT_TRUE(read.AbleToCache());
}

TEST(ReportData, CopiesKeepTheVersionOfTheirSource) {
  FilledReport record;
  record.ForceLoadVersion(4);
  const ReportData read = ReadBack(Written(record));
  const ReportData copy(read);
  EXPECT_EQ(copy.GetLoadVersion(), 4u);
  EXPECT_EQ(Written(copy), ExpectedBytes(4));
  ReportData assigned;
  assigned = read;
  EXPECT_EQ(assigned.GetLoadVersion(), 4u);
  EXPECT_EQ(assigned.GetLineArray()[0].GetText(), "L");
  assigned.ForceLoadVersion(7);
  EXPECT_EQ(Written(assigned).substr(0, 23), "00 00 FF 00 00 00 00 07");
}

TEST(ReportData, ErrorTextAndRenderingsAreTheOnlyPublicSetters) {
  ReportData record;
  record.ErrorMsg("x");
  EXPECT_TRUE(record.HasError());
  record.ClearError();
  EXPECT_FALSE(record.HasError());
  record.QHTM_HTML("<p>");
  record.HTML2("<h1>");
  record.Text("plain");
  EXPECT_EQ(record.QHTM_HTML(), "<p>");
  EXPECT_EQ(record.HTML2(), "<h1>");
  EXPECT_EQ(record.Text(), "plain");
}

TEST(ReportData, NamedValuesCarryEveryFieldOfTheTable) {
  FilledReport record;
  Variable values;
  record >> values;
  const VarArray named(static_cast<TwoTupleList>(values));
  const char* const kNames[] = {"version", "data_type", "chart_type", "type", "list", "title", "name",
                                "logicalName", "groupby", "orderby", "sortDescending", "showPercent",
                                "xaxis_label", "yaxis_label", "section", "competitor", "period", "cheat",
                                "logScale", "nodeLabels", "segments", "maxLimit", "minLimit", "ableToCache",
                                "isTrigger", "source", "errorMsg", "backgroundImage", "backgroundImageHash",
                                "backgroundColor", "qhtmHTML", "html2", "text", "linedata"};
  ASSERT_EQ(named.Count(), std::size(kNames));
  for (DWORD i = 0; i < named.Count(); ++i) EXPECT_EQ(named[i].Name(), kNames[i]);

  ReportData back;
  back << values;
  EXPECT_EQ(Written(back), Written(record));

  // Only the named fields change.
  VarArray some;
  some.Append(Variable("title"), Variable("New"));
  some.Append(Variable("chart_type"), Variable(DWORD{3}));
  ReportData partly(record);
  partly << Variable(static_cast<const TwoTupleList&>(some));
  EXPECT_EQ(partly.Title(), "New");
  EXPECT_EQ(partly.ChartType(), ReportData::barChart);
  EXPECT_EQ(partly.Name(), "N");
}

TEST(ReportData, NamedModeWrapsTheRecordAndTagsEachField) {
  FilledReport record;
  StructuredStringInStream sink;
  sink << record;
  const std::string text = static_cast<const LString&>(sink).c_str();
  EXPECT_NE(text.find("(ReportData)"), std::string::npos);
  EXPECT_NE(text.find("<7>"), std::string::npos);
  for (const char* tag : {"linedata", "backgroundImageHash", "html2", "nodeLabels"})
    EXPECT_NE(text.find(tag), std::string::npos) << tag;
  StructuredStringOutStream source;
  source = static_cast<const LString&>(sink);
  ReportData read;
  source >> read;
  EXPECT_EQ(Written(read), Written(record));
}

}  // namespace

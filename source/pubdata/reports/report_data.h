// ReportData: the content of one evaluated report or chart.
//
// The header settings, the body (one string per report line, in the line syntax of
// report_lines.h), the chart series, the error text and, once rendered, the three renderings
// (report_render.h). The report engine's parse record derives from it and sets the protected
// fields directly; everyone else reads through the getters and sets only the renderings and the
// error text. A registered data class ("ReportData") whose stream is a wire format exchanged by
// old and new peers: the load version decides which fields a stream holds, for writing and
// reading alike, and a record read from an old stream writes that old stream again until its
// version is forced.
//
// Stream form (XDR in binary exchange; named mode wraps the record in "<field> (ReportData)"
// and puts each field under its tag):
//
//   #   tag                   type         gate   #   tag                   type       gate
//   1   version               VersionId    -      18  period                unsigned   -
//   2   list                  StringList   -      19  cheat                 bool       -
//   3   linedata              LineArray    -      20  logScale              bool       -
//   4   type                  unsigned     -      21  nodeLabels            StringList -
//   5   chart_type            unsigned     -      22  segments              VarArray   6
//   6   title                 LString      -      23  maxLimit              double     -
//   7   name                  LString      -      24  minLimit              double     -
//   8   logicalName           LString      -      25  ableToCache           bool       -
//   9   groupby               LString      -      26  isTrigger             bool       3
//   10  orderby               unsigned     -      27  source                LString    3
//   11  sortDescending        bool         -      28  errorMsg              LString    3
//   12  data_type             unsigned     -      29  backgroundImage       LString    4
//   13  showPercent           bool         -      30  backgroundImageHash   LString    4
//   14  xaxis_label           LString      -      31  backgroundColor       LString    4
//   15  yaxis_label           LString      -      32  qhtmHTML              LString    4
//   16  section               LString      -      33  html2                 LString    7
//   17  competitor            bool         -      34  text                  LString    5
//
// A gate N means "load version >= N". Version 0 writes no version word at all. The current
// version is 7.
//
// Evaluation errors never travel as exceptions: they are put into the error text. A record is
// used by one thread at a time; only building the field table takes the data-definition lock.
#pragma once

#include "collect/containers/string_list.h"
#include "collect/containers/var_array.h"
#include "collect/dbbase/oid.h"
#include "pubdata/reports/chart_lines.h"
#include "pubdata/reports/record_class.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class ReportData : public NamedDefinition, public VersionedObject {
 public:
  // The kind of report ("type"): header keyword "report" or "chart".
  enum ReportKind : DWORD { none = 0, report = 1, graph = 2 };
  // The kind of chart ("chart_type").
  enum ChartKind : DWORD {
    noChart = 0,
    lineChart = 1,
    pieChart = 2,
    barChart = 3,
    spiderChart = 4,
    quadrantChart = 5,
    perceptualMap = 6
  };
  // The form of a graph's data rows ("data_type").
  enum GraphDataKind : DWORD { noData = 0, multiple = 1, single = 2, listed = 3, multilist = 4 };

  static constexpr DWORD kSaveVersion = 7;

  ReportData();
  // Starts from version 0, then assigns: the copy has the source's version.
  ReportData(const ReportData& other);
  // Copies every field, the load version included.
  ReportData& operator=(const ReportData& other);
  ~ReportData() override;

  VersionId GetLoadVersion() const override { return version; }
  void ForceLoadVersion(const VersionId& v) override { version = v; }

  const StringList& List() const { return list; }
  operator const StringList&() const { return list; }
  const LineArray& GetLineArray() const { return linedata; }
  operator const LineArray&() const { return linedata; }
  const ReportKind& Type() const { return type; }
  const ChartKind& ChartType() const { return chart_type; }
  const LString& Title() const { return title; }
  const LString& Name() const { return name; }
  const LString& LogicalName() const { return logicalName; }
  const LString& GroupBy() const { return groupby; }
  const unsigned int& OrderBy() const { return orderby; }
  const bool& SortDescending() const { return sortDescending; }
  const GraphDataKind& DataType() const { return data_type; }
  const bool& ShowPercentages() const { return showPercent; }
  const LString& XAxisLabel() const { return xaxis_label; }
  const LString& YAxisLabel() const { return yaxis_label; }
  const LString& Section() const { return section; }
  const bool& Competitor() const { return competitor; }
  const unsigned int& Period() const { return period; }
  const bool& Cheating() const { return cheat; }
  const bool& LogScale() const { return logScale; }
  const StringList& NodeLabels() const { return nodeLabels; }
  const VarArray& Segments() const { return segments; }
  const double& MaxLimit() const { return maxLimit; }
  const double& MinLimit() const { return minLimit; }
  const bool& AbleToCache() const { return ableToCache; }
  const bool& IsTrigger() const { return isTrigger; }
  const LString& Source() const { return source; }
  const LString& ErrorMsg() const { return errorMsg; }
  const LString& BackgroundImage() const { return backgroundImage; }
  const LString& BackgroundImageHash() const { return backgroundImageHash; }
  const LString& BackgroundColor() const { return backgroundColor; }
  const LString& QHTM_HTML() const { return qhtmHTML; }
  const LString& HTML2() const { return html2; }
  const LString& Text() const { return text; }

  // The renderings and the error text.
  void QHTM_HTML(const LString& html) { qhtmHTML = html; }
  void HTML2(const LString& html) { html2 = html; }
  void Text(const LString& plain) { text = plain; }
  void ErrorMsg(const LString& message) { errorMsg = message; }
  void ClearError() { errorMsg = LString(); }
  bool HasError() const { return !errorMsg.empty(); }

  KS_RECORD_CLASS(ReportData)

 protected:
  // Written by the report engine's parse record.
  VersionId version{kSaveVersion};
  StringList list;
  LineArray linedata;
  ReportKind type = none;
  ChartKind chart_type = noChart;
  LString title;
  LString name;
  LString logicalName;
  LString groupby;
  unsigned int orderby = 0;
  bool sortDescending = false;
  GraphDataKind data_type = noData;
  bool showPercent = false;
  LString xaxis_label;
  LString yaxis_label;
  LString section;
  bool competitor = false;
  unsigned int period = 0;
  bool cheat = false;
  bool logScale = false;
  StringList nodeLabels;
  VarArray segments;
  double maxLimit = 0.0;
  double minLimit = 0.0;
  bool ableToCache = true;
  bool isTrigger = false;
  LString source;
  LString errorMsg;
  LString backgroundImage;
  LString backgroundImageHash;
  LString backgroundColor;
  LString qhtmHTML;
  LString html2;
  LString text;
};

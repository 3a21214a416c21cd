#include "pubdata/reports/report_data.h"

#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "standard/check.h"
#include "system/class_init.h"

#define kSourcePath "source\\pubdata\\reportdata"

namespace {

void RegisterReportDataClasses() { DataClass<ReportData>::Register("ReportData"); }
void UnregisterReportDataClasses() { DataClass<ReportData>::Unregister(); }
// Registering describes the members at once, and "linedata" holds a `LineArray`: the chart-line
// classes (registered at 9050 too) must come first, whatever order the linker gives the sources.
baseClassInit g_reportDataClasses(&RegisterReportDataClasses, &UnregisterReportDataClasses, 9051, kSourcePath, __LINE__);

// An enumerated field travels as an unsigned int and is stored as its enumeration.
template <class Kind>
void StreamKind(InStream* in, OutStream* out, const char* name, Kind& value) {
  unsigned int number = static_cast<unsigned int>(value);
  StreamMember(in, out, name, number);
  if (out != nullptr) value = static_cast<Kind>(number);
}

}  // namespace

ReportData::ReportData() = default;

ReportData::ReportData(const ReportData& other) : NamedDefinition(), VersionedObject(), version(0) { *this = other; }

ReportData& ReportData::operator=(const ReportData& other) {
  if (this == &other) return *this;
  version = other.version;
  list = other.list;
  linedata = other.linedata;
  type = other.type;
  chart_type = other.chart_type;
  title = other.title;
  name = other.name;
  logicalName = other.logicalName;
  groupby = other.groupby;
  orderby = other.orderby;
  sortDescending = other.sortDescending;
  data_type = other.data_type;
  showPercent = other.showPercent;
  xaxis_label = other.xaxis_label;
  yaxis_label = other.yaxis_label;
  section = other.section;
  competitor = other.competitor;
  period = other.period;
  cheat = other.cheat;
  logScale = other.logScale;
  nodeLabels = other.nodeLabels;
  segments = other.segments;
  maxLimit = other.maxLimit;
  minLimit = other.minLimit;
  ableToCache = other.ableToCache;
  isTrigger = other.isTrigger;
  source = other.source;
  errorMsg = other.errorMsg;
  backgroundImage = other.backgroundImage;
  backgroundImageHash = other.backgroundImageHash;
  backgroundColor = other.backgroundColor;
  qhtmHTML = other.qhtmHTML;
  html2 = other.html2;
  text = other.text;
  return *this;
}

ReportData::~ReportData() { list.Clear(); }

KS_RECORD_CLASS_DEFINITIONS(ReportData)

void ReportData::Describe(DataDefinition& definition) {
  MemberTable<ReportData>(definition)
      .Member<&ReportData::version>("version")
      .Member<&ReportData::data_type>("data_type")
      .Member<&ReportData::chart_type>("chart_type")
      .Member<&ReportData::type>("type")
      .Member<&ReportData::list>("list")
      .Member<&ReportData::title>("title")
      .Member<&ReportData::name>("name")
      .Member<&ReportData::logicalName>("logicalName")
      .Member<&ReportData::groupby>("groupby")
      .Member<&ReportData::orderby>("orderby")
      .Member<&ReportData::sortDescending>("sortDescending")
      .Member<&ReportData::showPercent>("showPercent")
      .Member<&ReportData::xaxis_label>("xaxis_label")
      .Member<&ReportData::yaxis_label>("yaxis_label")
      .Member<&ReportData::section>("section")
      .Member<&ReportData::competitor>("competitor")
      .Member<&ReportData::period>("period")
      .Member<&ReportData::cheat>("cheat")
      .Member<&ReportData::logScale>("logScale")
      .Member<&ReportData::nodeLabels>("nodeLabels")
      .Member<&ReportData::segments>("segments")
      .Member<&ReportData::maxLimit>("maxLimit")
      .Member<&ReportData::minLimit>("minLimit")
      .Member<&ReportData::ableToCache>("ableToCache")
      .Member<&ReportData::isTrigger>("isTrigger")
      .Member<&ReportData::source>("source")
      .Member<&ReportData::errorMsg>("errorMsg")
      .Member<&ReportData::backgroundImage>("backgroundImage")
      .Member<&ReportData::backgroundImageHash>("backgroundImageHash")
      .Member<&ReportData::backgroundColor>("backgroundColor")
      .Member<&ReportData::qhtmHTML>("qhtmHTML")
      .Member<&ReportData::html2>("html2")
      .Member<&ReportData::text>("text")
      .Member<&ReportData::linedata>("linedata");
}

// The field order and the gates are the wire format (see the table in the header); the gates
// read the load version as it stands after the version field (when reading: as just read).
void ReportData::_Streamer(InStream* inStream, OutStream* outStream, ReportData& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  InStream* in = inStream;
  OutStream* out = outStream;
  StreamGroup group(StreamOf(in, out), "ReportData");
  StreamMember(in, out, "version", a.version);
  const auto from = [&a](DWORD gate) { return a.version.Number() >= gate; };

  StreamMember(in, out, "list", a.list);
  StreamMember(in, out, "linedata", a.linedata);
  StreamKind(in, out, "type", a.type);
  StreamKind(in, out, "chart_type", a.chart_type);
  StreamMember(in, out, "title", a.title);
  StreamMember(in, out, "name", a.name);
  StreamMember(in, out, "logicalName", a.logicalName);
  StreamMember(in, out, "groupby", a.groupby);
  StreamMember(in, out, "orderby", a.orderby);
  StreamMember(in, out, "sortDescending", a.sortDescending);
  StreamKind(in, out, "data_type", a.data_type);
  StreamMember(in, out, "showPercent", a.showPercent);
  StreamMember(in, out, "xaxis_label", a.xaxis_label);
  StreamMember(in, out, "yaxis_label", a.yaxis_label);
  StreamMember(in, out, "section", a.section);
  StreamMember(in, out, "competitor", a.competitor);
  StreamMember(in, out, "period", a.period);
  StreamMember(in, out, "cheat", a.cheat);
  StreamMember(in, out, "logScale", a.logScale);
  StreamMember(in, out, "nodeLabels", a.nodeLabels);
  if (from(6)) StreamMember(in, out, "segments", a.segments);
  StreamMember(in, out, "maxLimit", a.maxLimit);
  StreamMember(in, out, "minLimit", a.minLimit);
  StreamMember(in, out, "ableToCache", a.ableToCache);
  if (from(3)) {
    StreamMember(in, out, "isTrigger", a.isTrigger);
    StreamMember(in, out, "source", a.source);
    StreamMember(in, out, "errorMsg", a.errorMsg);
  }
  if (from(4)) {
    StreamMember(in, out, "backgroundImage", a.backgroundImage);
    StreamMember(in, out, "backgroundImageHash", a.backgroundImageHash);
    StreamMember(in, out, "backgroundColor", a.backgroundColor);
    StreamMember(in, out, "qhtmHTML", a.qhtmHTML);
  }
  // "html2" came with version 7 but stands before "text" (version 5).
  if (from(7)) StreamMember(in, out, "html2", a.html2);
  if (from(5)) StreamMember(in, out, "text", a.text);
  group.End();
}

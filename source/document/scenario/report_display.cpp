#include "document/scenario/report_display.h"

#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\report\\dispdata"

namespace {

void RequireOneReportStream(InStream* inStream, OutStream* outStream) {
  KS_REQUIRE((inStream == NULL && outStream != NULL) || (outStream == NULL && inStream != NULL));
}

LString WithoutMenuMarkers(const LString& text) {
  LString result = text;
  for (unsigned int at = result.find(LString("&"), 0); at != static_cast<unsigned int>(-1);
       at = result.find(LString("&"), 0))
    result.remove(at, 1);
  return result;
}

signed char MenuTextOrder(const LString& a, const LString& b) {
  const int order = a.compare(b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ReportDisplayData

ReportDisplayData::ReportDisplayData(const LString& title, const LString& menu, const bool& cheat,
                                     const bool& competitor, const LString& fileName, const LString& logicalName,
                                     const LString& section, const DWORD& period, const DWORD& type,
                                     const bool& fromResource)
    : type_(type),
      menu_(menu),
      title_(title),
      fileName_(fileName),
      logicalName_(logicalName),
      cheat_(cheat),
      competitor_(competitor),
      section_(section),
      period_(period),
      fromResource_(fromResource) {}

LString ReportDisplayData::MenuText() const { return WithoutMenuMarkers(menu_); }

LString ReportDisplayData::SectionText() const { return WithoutMenuMarkers(section_); }

void ReportDisplayData::_Streamer(InStream* inStream, OutStream* outStream, ReportDisplayData& a) {
  RequireOneReportStream(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "ReportDisplayData");
  StreamMember(inStream, outStream, "type", a.type_);
  StreamMember(inStream, outStream, "menuString", a.menu_);
  StreamMember(inStream, outStream, "titleString", a.title_);
  StreamMember(inStream, outStream, "fileName", a.fileName_);
  StreamMember(inStream, outStream, "logicalName", a.logicalName_);
  StreamMember(inStream, outStream, "menuId", a.menuId_);
  StreamMember(inStream, outStream, "cheat", a.cheat_);
  StreamMember(inStream, outStream, "competitor", a.competitor_);
  StreamMember(inStream, outStream, "section", a.section_);
  StreamMember(inStream, outStream, "period", a.period_);
  StreamMember(inStream, outStream, "fromResource", a.fromResource_);
  group.End();
}

// ---------------------------------------------------------------------------------------------
// ReportDisplayDataList

ReportDisplayDataList::ReportDisplayDataList(int nextId) : nextID_(nextId) {}

ReportDisplayDataList::ReportDisplayDataList(const ReportDisplayDataList& other) : ReportDisplayDataList(0) {
  *this = other;
}

ReportDisplayDataList& ReportDisplayDataList::operator=(const ReportDisplayDataList& other) {
  if (this == &other) return *this;
  nextID_ = other.nextID_;
  Copy(other);
  return *this;
}

signed char ReportDisplayDataList::Compare(const ReportDisplayData& a, const ReportDisplayData& b) const {
  const signed char section = MenuTextOrder(a.SectionText(), b.SectionText());
  return section != 0 ? section : MenuTextOrder(a.MenuText(), b.MenuText());
}

bool ReportDisplayDataList::AddItem(ReportDisplayData& item) {
  ++nextID_;
  item.MenuID(nextID_);
  if (Find(item) != nullptr) return false;
  return Insert(item) != nullptr;
}

void ReportDisplayDataList::StreamOut(InStream& sink, const ReportDisplayDataList& list) {
  const LONG count = static_cast<LONG>(list.Count());
  sink << count;
  DWORD j = 0;
  for (iAVLTreeBase::Node* place = list.First(); place != nullptr; place = list.Next(place), ++j)
    sink << *At(place);
  KS_ENSURE(j == size_t(list.Count()));
}

void ReportDisplayDataList::StreamIn(OutStream& source, ReportDisplayDataList& list) {
  DWORD count = 0;
  source >> count;
  ReportDisplayData entry;
  for (DWORD i = 0; i < count; ++i) {
    source >> entry;
    if (list.Find(entry) == nullptr) list.Insert(entry);
  }
}

void ReportDisplayDataList::_Streamer(InStream* inStream, OutStream* outStream, ReportDisplayDataList& a) {
  RequireOneReportStream(inStream, outStream);
  const StreamIndents& stream = StreamOf(inStream, outStream);
  StreamGroup group(stream, "ReportDisplayDataList");
  {
    StreamFieldName entries(stream, inStream != nullptr ? "StreamOut" : "StreamIn");
    if (inStream != nullptr)
      StreamOut(*inStream, a);
    else
      StreamIn(*outStream, a);
  }
  StreamMember(inStream, outStream, "nextID", a.nextID_);
  group.End();
}

// ---------------------------------------------------------------------------------------------
// ReportContext

ReportContext::ReportContext(unsigned short appType) { AppType(appType); }

void ReportContext::Period(const short& period) { Add("DecisionPeriod", period, true); }
void ReportContext::GamePeriod(const short& period) { Add("GamePeriod", period, true); }
void ReportContext::StartPeriod(const short& period) { Add("StartPeriod", period, false); }
void ReportContext::RelativePeriod(const short& period) { Add("RelativePeriod", period, false); }
void ReportContext::InCheat(const bool& cheat) { Add("Cheat", cheat, true); }
void ReportContext::Game(const OId& game) { Add("GameOID", game, true); }
void ReportContext::Firm(const OID_Firm& firm) { Add("FirmOID", static_cast<const OId&>(firm), true); }
void ReportContext::AppName(const LString& name) { Add("AppName", name, false); }
void ReportContext::AppType(const unsigned short& type) { Add("AppType", static_cast<WORD>(type), true); }
void ReportContext::MarketingType(const short& level) { Add("MarketingType", level, true); }
void ReportContext::OperationsType(const short& level) { Add("OperationsType", level, true); }
void ReportContext::FinanceType(const short& level) { Add("FinanceType", level, true); }
void ReportContext::ProdDevType(const short& level) { Add("ProdDevType", level, true); }
void ReportContext::TakeoversType(const short& level) { Add("TakeoversType", level, true); }
void ReportContext::Owned(const bool& owned) { Add("OwnedFirm", owned, false); }
void ReportContext::OwnedFirm(const OID_Firm& firm) { Add("OwnedFirmOid", static_cast<const OId&>(firm), false); }
void ReportContext::IsAdmin(const bool& admin) { Add("IsAdmin", admin, true); }
void ReportContext::LoggedIn(const bool& loggedIn) { Add("LoggedIn", loggedIn, true); }
void ReportContext::LogicTrigger(const LString& trigger) { Add("TriggerName", trigger, false); }
void ReportContext::Colors(const LogicalColorDepth& depth) { Add("Colors", static_cast<short>(depth), true); }
void ReportContext::FirmName(const LString& name) { Add("FirmName", name, true); }
void ReportContext::ScenarioProdType(const DWORD& prodType) { Add("ScenarioProdType", prodType, true); }
void ReportContext::FirstDecisionPeriod(const short& period) { Add("FirstDecisionPeriod", period, false); }
void ReportContext::FirstReportPeriod(const short& period) { Add("FirstReportPeriod", period, false); }
void ReportContext::MaxNumDecisionPeriods(const short& periods) { Add("MaxNumDecisionPeriods", periods, false); }
void ReportContext::OfflineDecisionPeriod(const short& period) { Add("OfflineDecisionPeriod", period, false); }

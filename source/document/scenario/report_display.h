// Reports described from the outside: menu entries, the menu they make, and the context of a
// report request.
//
// `ReportDisplayData`: one report as a menu entry (kind, menu and title texts, definition file
// or resource, logical name, menu id, visibility flags, section, period). Stream form: the
// eleven fields in order, in named mode in a group "<field> (ReportDisplayData)".
//
// `ReportDisplayDataList`: entries in menu order (section text, then menu text, both with the
// "&" markers removed, compared case-sensitively; entries equal in both are one key and the
// second is not added) with a next identifier that `AddItem` counts up and gives to each entry
// as its menu id. Stream form: in a group "<field> (ReportDisplayDataList)" the entries (the
// count, then each entry in menu order; reading adds each entry read, keeping its menu id,
// without emptying the list first) and then "nextID".
//
// `ReportContext`: a `Context` whose setters add the values a report request carries under
// fixed keys; the values marked as keys take part when two contexts are compared.
//
// Plain values owned by one thread at a time; not registered data classes.
#pragma once

#include "collect/avltree.h"
#include "collect/dbbase/context.h"
#include "gen/model/modeloid.h"
#include "standard/lstring.h"
#include "standard/stream.h"

class ReportDisplayData {
 public:
  ReportDisplayData() = default;
  ReportDisplayData(const LString& title, const LString& menu, const bool& cheat, const bool& competitor,
                    const LString& fileName, const LString& logicalName, const LString& section,
                    const DWORD& period, const DWORD& type, const bool& fromResource);
  ReportDisplayData(const ReportDisplayData& other) = default;
  ReportDisplayData& operator=(const ReportDisplayData& other) = default;
  virtual ~ReportDisplayData() = default;

  // The report's kind (a `ReportData::ReportKind`: 0 none, 1 report, 2 graph).
  DWORD Type() const { return type_; }
  const LString& Menu() const { return menu_; }
  // The menu and the section text with every "&" removed.
  LString MenuText() const;
  const LString& Title() const { return title_; }
  const LString& FileName() const { return fileName_; }
  const LString& LogicalName() const { return logicalName_; }
  LONG MenuID() const { return menuId_; }
  void MenuID(LONG id) { menuId_ = id; }
  bool Cheat() const { return cheat_; }
  bool Competitor() const { return competitor_; }
  const LString& Section() const { return section_; }
  LString SectionText() const;
  DWORD Period() const { return period_; }
  bool FromResource() const { return fromResource_; }

  static void _Streamer(InStream* inStream, OutStream* outStream, ReportDisplayData& a);
  KS_STREAM_MEMBERS(ReportDisplayData)

 private:
  DWORD type_ = 0;
  LString menu_;
  LString title_;
  LString fileName_;
  LString logicalName_;
  LONG menuId_ = 0;
  bool cheat_ = false;
  bool competitor_ = false;
  LString section_;
  DWORD period_ = 0;
  bool fromResource_ = false;
};

class ReportDisplayDataList : public iAVLTreeUniq<ReportDisplayData> {
 public:
  explicit ReportDisplayDataList(int nextId);
  ReportDisplayDataList(const ReportDisplayDataList& other);
  ReportDisplayDataList& operator=(const ReportDisplayDataList& other);
  ~ReportDisplayDataList() override = default;

  // Counts the next identifier up, gives it to the item as its menu id (whether or not it is
  // added) and adds a copy; false when an entry of that key is already held.
  bool AddItem(ReportDisplayData& item);
  LONG NextID() const { return nextID_; }

  // Section text, then menu text ("&" markers removed), case-sensitive: -1, 0 or 1.
  signed char Compare(const ReportDisplayData& a, const ReportDisplayData& b) const override;

  // Reads the count and the entries, adding each one not yet held.
  static void StreamIn(OutStream& source, ReportDisplayDataList& list);
  // Writes the count and the entries in menu order.
  static void StreamOut(InStream& sink, const ReportDisplayDataList& list);

  static void _Streamer(InStream* inStream, OutStream* outStream, ReportDisplayDataList& a);
  KS_STREAM_MEMBERS(ReportDisplayDataList)

 private:
  LONG nextID_;
};

class ReportContext : public Context {
 public:
  // Enumerators are the desktop's colour depths; only the value is stored.
  enum LogicalColorDepth : short { colorsUnknown = 0, colors16 = 1, colors256 = 2, colorsHigh = 3, colorsTrue = 4 };

  // An empty context with "AppType".
  explicit ReportContext(unsigned short appType);
  ReportContext(const ReportContext& other) = default;
  ReportContext& operator=(const ReportContext& other) = default;
  ~ReportContext() override = default;

  void Period(const short& period);
  void GamePeriod(const short& period);
  void StartPeriod(const short& period);
  void RelativePeriod(const short& period);
  void InCheat(const bool& cheat);
  void Game(const OId& game);
  void Firm(const OID_Firm& firm);
  void AppName(const LString& name);
  void AppType(const unsigned short& type);
  void MarketingType(const short& level);
  void OperationsType(const short& level);
  void FinanceType(const short& level);
  void ProdDevType(const short& level);
  void TakeoversType(const short& level);
  void Owned(const bool& owned);
  void OwnedFirm(const OID_Firm& firm);
  void IsAdmin(const bool& admin);
  void LoggedIn(const bool& loggedIn);
  void LogicTrigger(const LString& trigger);
  void Colors(const LogicalColorDepth& depth);
  void FirmName(const LString& name);
  void ScenarioProdType(const DWORD& prodType);
  void FirstDecisionPeriod(const short& period);
  void FirstReportPeriod(const short& period);
  void MaxNumDecisionPeriods(const short& periods);
  void OfflineDecisionPeriod(const short& period);
};

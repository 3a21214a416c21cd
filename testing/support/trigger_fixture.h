// Test helper: a small in-memory database of firms for trigger scripts, and the request
// generator that hands its cursors to a run.
//
// Table FIRM: OId, Name, Segment (SmallInt), Sales (double), ordered by (Segment, OId). Its
// cursor walks the rows in that order and can be restricted to a leading part of that key and
// positioned by it (EQ, FIRST_EQ, LAST_EQ, LT, GT, LE, GE). Fields read by name: "Name",
// "Segment", "Sales", "OID"; bound method "SalesTimes(n)"; cursor member "Peers" (the firms of
// the same segment).
//
// The generator knows the named cursor ALLFIRMS, the class cursor "Firm::SegmentCursor" (key
// template: Segment, OId), stored scripts (`storedScripts`) and a report cache that maps include
// names to resources or files and answers reports from `reports`.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "collect/containers/variant.h"
#include "collect/dbbase/keys.h"
#include "collect/dbbase/kscursor.h"
#include "collect/dbbase/oid.h"
#include "pubdata/reports/report_data.h"
#include "report/report_cursor.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"

namespace testing_support {

class FirmRow : public baseModel {
 public:
  FirmRow() = default;
  FirmRow(LONG id, const char* firmName, short firmSegment, double firmSales)
      : name(firmName), segment(firmSegment), sales(firmSales) {
    objID = id;
  }
  using baseModel::Clone;
  void Clone(const Cloner& other) override {
    const FirmRow& row = dynamic_cast<const FirmRow&>(other);
    objID = row.objID;
    name = row.name;
    segment = row.segment;
    sales = row.sales;
  }
  LString name;
  short segment = 0;
  double sales = 0;
};

using FirmRows = std::vector<FirmRow>;

inline RestrictionKey FirmKeyTemplate() {
  RestrictionKey key;
  key.AddField(baseKey::kfShort, 2);
  key.AddField(baseKey::kfOId, 0);
  key.RestrictFields(0);
  return key;
}

// Compares a row with the used fields of a key: -1, 0, 1.
inline int CompareFirmToKey(const FirmRow& row, const baseKey& key) {
  if (key.FieldsUsed() >= 1) {
    const short segment = *static_cast<const short*>(key.Value(0));
    if (row.segment != segment) return row.segment < segment ? -1 : 1;
  }
  if (key.FieldsUsed() >= 2) {
    const DWORD id = static_cast<const OId*>(key.Value(1))->Number();
    if (static_cast<DWORD>(row.objID) != id) return static_cast<DWORD>(row.objID) < id ? -1 : 1;
  }
  return 0;
}

class FirmVirtualCursor : public VirtualCursor {
 public:
  explicit FirmVirtualCursor(const FirmRows& rows) : VirtualCursor(FirmKeyTemplate()), rows_(&rows) { Select(nullptr); }
  void operator+=(LONG n) override {
    if (at_ < 0) {
      at_ = n > 0 ? n - 1 : -1;
      return;
    }
    at_ += n;
  }
  void operator-=(LONG n) override {
    if (at_ < 0) {
      at_ = static_cast<LONG>(view_.size()) - n;
      return;
    }
    at_ -= n;
  }
  bool operator==(const VirtualCursor& c) const override {
    const auto& other = dynamic_cast<const FirmVirtualCursor&>(c);
    return Valid() == other.Valid() && (!Valid() || view_[at_] == other.view_[other.at_]);
  }
  bool Valid() const override { return at_ >= 0 && at_ < static_cast<LONG>(view_.size()); }
  void InValid() override { at_ = -1; }
  void ToFirst() override { at_ = 0; }
  void ToLast() override { at_ = static_cast<LONG>(view_.size()) - 1; }
  bool Remove() override { return false; }
  bool Find(const baseKey& k, const FindRelationship& relation) override {
    at_ = -1;
    const LONG n = static_cast<LONG>(view_.size());
    for (LONG i = 0; i < n; ++i) {
      const int c = CompareFirmToKey(Row(i), k);
      const bool first = (relation == EQ || relation == FIRST_EQ) ? c == 0 : relation == GE ? c >= 0 : relation == GT ? c > 0 : false;
      if (first) {
        at_ = i;
        return true;
      }
    }
    for (LONG i = n - 1; i >= 0; --i) {
      const int c = CompareFirmToKey(Row(i), k);
      const bool last = relation == LAST_EQ ? c == 0 : relation == LE ? c <= 0 : relation == LT ? c < 0 : false;
      if (last) {
        at_ = i;
        return true;
      }
    }
    return false;
  }
  bool Locked() const override { return false; }
  void Lock() override {}
  void Unlock() override {}
  DWORD Items() const override { return static_cast<DWORD>(view_.size()); }
  void Restrict(const baseKey& k) override {
    restriction_ = k.Clone();
    Select(restriction_.get());
    at_ = 0;
  }
  void SetTo(const VirtualCursor& c) override { at_ = dynamic_cast<const FirmVirtualCursor&>(c).at_; }
  void SetTo(const OId& id) override {
    for (at_ = 0; Valid() && static_cast<DWORD>(Row(at_).objID) != id.Number(); ++at_) {
    }
  }
  const baseModel& Get() const override { return Row(at_); }
  void Put(const baseModel&, bool) override { ThrowXmsg("the firm table is read-only"); }
  void Get(Record&) const override {}
  void GetBlob(BlobData&) override {}
  std::unique_ptr<VirtualCursor> Clone() const override {
    auto copy = std::make_unique<FirmVirtualCursor>(*rows_);
    if (restriction_) copy->Restrict(*restriction_);
    copy->at_ = at_;
    return copy;
  }
  void Open(const LString&) override {}
  iCursorOwner* DB() const override { return nullptr; }

 private:
  const FirmRow& Row(LONG i) const { return (*rows_)[view_[static_cast<size_t>(i)]]; }
  void Select(const baseKey* k) {
    view_.clear();
    for (size_t i = 0; i < rows_->size(); ++i)
      if (k == nullptr || CompareFirmToKey((*rows_)[i], *k) == 0) view_.push_back(i);
  }

  const FirmRows* rows_;
  std::vector<size_t> view_;
  LONG at_ = 0;
  std::unique_ptr<baseKey> restriction_;
};

class FirmTypeBuffer : public baseTypeBuffer {
 public:
  explicit FirmTypeBuffer(const FirmRows& rows) : rows_(&rows) {}
  std::unique_ptr<baseTypeBuffer> Clone() const override { return std::make_unique<FirmTypeBuffer>(*rows_); }
  std::unique_ptr<baseModel> NewBuffer() const override { return std::make_unique<FirmRow>(); }
  LString GetStringFromFieldName(const baseModel& record, const LString& name, const VariantList& variants) const override {
    const FirmRow& row = dynamic_cast<const FirmRow&>(record);
    if (name.icompare("SalesTimes") == 0 && variants.Count() == 1)
      return Real2Str(row.sales * static_cast<double>(AtoF(static_cast<LString>(variants[0]))));
    ThrowXmsg("unknown FIRM method " + name);
  }
  LString GetStringFromFieldName(const baseModel& record, const LString& name) const override {
    const FirmRow& row = dynamic_cast<const FirmRow&>(record);
    if (name.icompare("Name") == 0) return row.name;
    if (name.icompare("Segment") == 0) return LargeInt2Str(row.segment);
    if (name.icompare("Sales") == 0) return Real2Str(row.sales);
    if (name.icompare("OID") == 0) return LargeInt2Str(row.objID);
    ThrowXmsg("unknown FIRM field " + name);
  }
  std::unique_ptr<baseCursor> GetCursorFromFieldName(const baseModel& record, const LString& name) const override {
    if (name.icompare("Peers") != 0) return nullptr;
    auto cursor = std::make_unique<baseCursor>(std::make_unique<FirmTypeBuffer>(*rows_), FirmVirtualCursor(*rows_));
    RestrictionKey key = FirmKeyTemplate();
    key.RestrictFields(1);
    const short segment = dynamic_cast<const FirmRow&>(record).segment;
    key.Value(0, &segment);
    cursor->Restrict(key);
    return cursor;
  }
  void Assign(baseModel& record, const baseModel& source) const override { record.Clone(source); }
  OId GetOId(const baseModel& record) const override { return OId(record.objID); }
  iCursorOwner* GetTable() const override { return &table; }
  DeclareFunctionType DeclareFunction() const override { return nullptr; }
  std::unique_ptr<VirtualCursor> CreateVirtualCursor(const baseKey&, WORD) const override { return nullptr; }

  static inline iCursorOwner table;

 private:
  const FirmRows* rows_;
};

// A report cursor over the firm table, with the key template when `named`.
inline std::unique_ptr<internalReportCursor> MakeFirmCursor(const FirmRows& rows, const LString& name, bool named) {
  auto cursor = std::make_unique<baseCursor>(std::make_unique<FirmTypeBuffer>(rows), FirmVirtualCursor(rows));
  cursor->ToFirst();
  auto report = std::make_unique<internalReportCursor>(std::move(cursor), name, 0, named);
  if (named) report->TemplateKey(FirmKeyTemplate().Clone());
  return report;
}

class FixtureReportCache : public ReportCacheAccess {
 public:
  void GetTriggerIncludeLocation(bool& isResource, LString& location, const LString& name) override {
    auto found = files.find(std::string(name.c_str()));
    if (found != files.end()) {
      isResource = false;
      location = found->second.c_str();
      return;
    }
    if (name.icompare("MISSINGINCLUDE") == 0) ThrowXmsg(name + " triggerinclude logical name does not exist");
    isResource = true;
    location = name;
  }
  void Report(const Context&, const LString& name, ReportData& data) override {
    auto found = reports.find(std::string(name.c_str()));
    if (found == reports.end()) ThrowXmsg("report " + name + " is not known <here>");
    data = found->second;
  }
  std::map<std::string, std::string> files;
  std::map<std::string, ReportData> reports;
};

class FixtureGenerator : public internalReportCursorGenerator {
 public:
  explicit FixtureGenerator(const FirmRows& firmRows) : rows(&firmRows) {}
  std::unique_ptr<internalReportCursor> GetCursor(const LString& name) const override {
    if (name == "ALLFIRMS") return MakeFirmCursor(*rows, name, false);
    return nullptr;
  }
  std::unique_ptr<internalReportCursor> CreateNamedCursor(const LString& className, const LString& cursorName) const override {
    if (className.icompare("Firm") == 0 && cursorName.icompare("SegmentCursor") == 0)
      return MakeFirmCursor(*rows, className + "::" + cursorName, true);
    return nullptr;
  }
  std::vector<LString> TriggerCacheItems(const LString& name) const override {
    std::vector<LString> items;
    for (const auto& [key, text] : storedScripts)
      if (LString(key.c_str()).icompare(name) == 0) items.push_back(LString(text.c_str()));
    return items;
  }
  ReportCacheAccess* GetReportCache() const override { return const_cast<FixtureReportCache*>(&cache); }

  const FirmRows* rows;
  std::multimap<std::string, std::string> storedScripts;
  FixtureReportCache cache;
};

inline FirmRows SampleFirms() {
  return {{1, "Alpha Bikes", 1, 1200.5}, {2, "Beta Cycles", 1, 800}, {3, "Gamma Wheels", 2, 1500},
          {4, "Delta Motion", 2, 300}, {5, "Epsilon Ride", 3, 950}};
}

}  // namespace testing_support

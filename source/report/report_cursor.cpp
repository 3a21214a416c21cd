#include "report/report_cursor.h"

#include <typeinfo>

#include "collect/containers/variant.h"
#include "collect/database/database.h"
#include "collect/dbbase/cache_items.h"
#include "collect/dbbase/keys.h"
#include "collect/dbbase/kscursor.h"
#include "collect/dbbase/oid.h"
#include "report/base_report_value.h"
#include "standard/date_time.h"
#include "standard/exceptions.h"
#include "standard/string_tools.h"
#include "standard/version_info.h"

#define kSourcePath "source\\report\\report_cursor"

std::unique_ptr<baseCursor> CopyBaseCursor(const baseCursor& cursor) {
  if (typeid(cursor) == typeid(baseCursor)) return std::make_unique<baseCursor>(cursor.TypeBuffer().Clone(), cursor);
  return cursor.Clone();
}

internalReportCursor::internalReportCursor(std::unique_ptr<baseCursor> cursor, const LString& name, DWORD level,
                                           bool named)
    : cursor_(std::move(cursor)), name_(Upcase(name)), level_(level), named_(named) {
  if (!cursor_) throw Xmsg("internalReportCursor: no database cursor for " + name);
}

internalReportCursor::internalReportCursor(const internalReportCursor& other, const LString& name)
    : cursor_(CopyBaseCursor(*other.cursor_)), name_(Upcase(name)), level_(other.level_), named_(other.named_) {
  if (other.templateKey_) {
    templateKey_ = other.templateKey_->Clone();
    keyInherited_ = true;
  }
}

internalReportCursor::~internalReportCursor() = default;

void internalReportCursor::TemplateKey(std::unique_ptr<baseKey> key) { templateKey_ = std::move(key); }

void internalReportCursor::Restrict(const baseKey& key) { cursor_->Restrict(key); }

void internalReportCursor::AddFilter(const baseFilter& filter) { cursor_->AddFilter(filter); }

LString internalReportCursor::Value(const LString& member, const std::vector<LString>& params) const {
  if (!cursor_->Valid()) throw Xmsg("cursor " + name_ + " has no current record");
  if (params.empty()) return cursor_->GetStringFromFieldName(member);
  VariantList variants;
  for (const LString& p : params) {
    Variant v;
    v = p;
    variants.Append(v);
  }
  return cursor_->GetStringFromFieldName(member, variants);
}

std::unique_ptr<baseCursor> internalReportCursor::SubCursor(const LString& member) const {
  if (!cursor_->Valid()) throw Xmsg("cursor " + name_ + " has no current record");
  return cursor_->GetCursorFromFieldName(member);
}

ReportCacheAccess::~ReportCacheAccess() = default;

internalReportCursorGenerator::~internalReportCursorGenerator() = default;

std::unique_ptr<internalReportCursor> internalReportCursorGenerator::GetCursor(const LString&) const {
  return nullptr;
}

std::unique_ptr<internalReportCursor> internalReportCursorGenerator::CreateNamedCursor(const LString& className,
                                                                                       const LString& cursorName) const {
  if (database_ == nullptr) return nullptr;
  std::unique_ptr<baseCursor> cursor(database_->CreateNamedCursor(className, cursorName));
  if (!cursor) return nullptr;
  auto report = std::make_unique<internalReportCursor>(std::move(cursor), className + "::" + cursorName, 0, true);
  report->TemplateKey(std::unique_ptr<baseKey>(database_->CreateNamedCursorKey(className, cursorName)));
  return report;
}

std::vector<LString> internalReportCursorGenerator::TriggerCacheItems(const LString& name) const {
  std::vector<LString> texts;
  if (database_ == nullptr || database_->CacheCount("Trigger", name) == 0) return texts;
  CacheList items;
  if (!database_->GetCache(items, "Trigger", name)) throw Xmsg("Failed to load " + name + " Trigger");
  for (unsigned int i = 0; i < items.Count(); ++i) {
    const CacheData& item = items[i];
    texts.push_back(LString(item.DataPtr(), 0, item.Len()));
  }
  return texts;
}

ReportCacheAccess* internalReportCursorGenerator::GetReportCache() const { return nullptr; }

bool internalReportCursorGenerator::GetClientVersion(VersionInfo& version) const {
  if (Exists("ClientVersion") == rc_unknown) return false;
  version = VersionInfo(GetString("ClientVersion"));
  return version.MajorVersion() != 0 || version.MinorVersion() != 0 || version.SubVersion1() != 0 ||
         version.SubVersion2() != 0;
}

bool internalReportCursorGenerator::IsWebApp() const {
  const RCElementType type = Exists("IsWebApp");
  if (type == rc_unknown) return false;
  if (type == rc_boolean) return GetBoolean("IsWebApp");
  const LString text = Locase(GetString("IsWebApp"));
  return text == "1" || text == "true" || text == "yes";
}

void internalReportCursorGenerator::ReportValueAttach(BaseReportValue& values) const {
  for (Context::Iterator it(*this); it.Valid(); it++) {
    const LString& name = it.Name();
    switch (it.Type()) {
      case rc_boolean:
        values.AddValue(name, GetBoolean(name) ? 1.0 : 0.0);
        break;
      case rc_smallint:
        values.AddValue(name, static_cast<double>(GetSmallInt(name)));
        break;
      case rc_oid:
        values.AddValue(name, static_cast<double>(GetOId(name).Number()));
        break;
      case rc_largeint:
        values.AddValue(name, static_cast<double>(GetLargeInt(name)));
        break;
      case rc_word:
        values.AddValue(name, static_cast<double>(GetWord(name)));
        break;
      case rc_dword:
        values.AddValue(name, static_cast<double>(GetDWord(name)));
        break;
      case rc_float:
        values.AddValue(name, GetFloat(name));
        break;
      case rc_string:
        values.AddValue(name, GetString(name));
        break;
      case rc_datetime:
        values.AddValue(name, GetDateTime(name).CollapsedString());
        break;
      default:
        throw Xmsg("Unknown type in ReportAttachValue");
    }
  }
}

void internalReportCursorGenerator::ReportValueDetach(BaseReportValue& values) const {
  for (Context::Iterator it(*this); it.Valid(); it++) values.Remove(it.Name());
}

BaseReportValue::~BaseReportValue() = default;

#include "report/older/report_totals.h"

#include "collect/dbbase/kscursor.h"
#include "report/older/report_value_older.h"
#include "report/report_cursor.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\report\\older\\report_totals"

// ---- Total --------------------------------------------------------------------------------

Total::Total(const LString& totalName) : name(totalName) {}

Total::Total(const Total& other)
    : name(other.name), text(other.text), value(other.value), tableTotal(false), isstring(other.isstring) {}

Total::~Total() = default;

void Total::Set(double number) {
  value = number;
  isstring = false;
}

void Total::Set(const LString& newText) {
  text = newText;
  isstring = true;
}

void Total::Add(double number) {
  if (isstring) throw Xmsg("The total " + name + " holds text: it cannot be added to (!isstring)");
  value += number;
}

void Total::Subtract(double number) {
  if (isstring) throw Xmsg("The total " + name + " holds text: it cannot be subtracted from (!isstring)");
  value -= number;
}

LString Total::Text() const { return isstring ? text : Real2Str(value); }

// ---- ReportTotals -------------------------------------------------------------------------

ReportTotals::ReportTotals(ReportValue* owner) : parent(owner) {}

ReportTotals::~ReportTotals() = default;

Total* ReportTotals::Find(const LString& name) const {
  auto found = totals.find(name);
  return found != totals.end() ? found->second.get() : nullptr;
}

bool ReportTotals::Insert(std::unique_ptr<Total> total) {
  KS_REQUIRE(parent != NULL);
  if (parent->InTable()) total->TableTotal(true);
  const LString name = total->Name();
  return totals.emplace(name, std::move(total)).second;
}

void ReportTotals::Remove(const LString& name) { totals.erase(name); }

void ReportTotals::DropTableTotals() {
  for (auto it = totals.begin(); it != totals.end();) {
    if (it->second->TableTotal())
      it = totals.erase(it);
    else
      ++it;
  }
}

// ---- ReportCursorList ---------------------------------------------------------------------

ReportCursorList::ReportCursorList(internalReportCursorGenerator* runGenerator) : generator(runGenerator) {}

ReportCursorList::~ReportCursorList() = default;

internalReportCursor* ReportCursorList::Find(const LString& name, bool existingOnly) {
  // Report cursors keep their names in upper case; looking up by the upper-case name finds a
  // cursor made under any spelling instead of making it again on every call.
  const LString key = Upcase(name);
  auto found = list.find(key);
  if (found != list.end()) return found->second.get();
  if (generator == nullptr) return nullptr;
  const unsigned int colons = name.find("::");
  if (colons == LString::npos) {
    if (existingOnly) return nullptr;
    std::unique_ptr<internalReportCursor> made = generator->GetCursor(key);
    if (!made) return nullptr;
    Add(std::move(made));
  } else {
    const LString className(name, 0, colons);
    const LString cursorName(name, colons + 2, LString::npos);
    if (className.length() == 0 || cursorName.length() == 0)
      throw Xmsg("A class cursor needs a class and a cursor name: " + name);
    std::unique_ptr<internalReportCursor> made = generator->CreateNamedCursor(className, cursorName);
    if (!made) throw Xmsg("Cursor " + name + " is unknown");
    Add(std::move(made));
  }
  found = list.find(key);
  return found != list.end() ? found->second.get() : nullptr;
}

internalReportCursor* ReportCursorList::Add(std::unique_ptr<internalReportCursor> cursor) {
  KS_REQUIRE(cursor != NULL);
  internalReportCursor* added = cursor.get();
  list[cursor->Name()] = std::move(cursor);
  return added;
}

void ReportCursorList::Remove(internalReportCursor*& cursor) {
  KS_REQUIRE(cursor != NULL);
  auto found = list.find(cursor->Name());
  KS_REQUIRE(found != list.end());
  KS_REQUIRE(found->second.get() == cursor);
  list.erase(found);
  cursor = nullptr;
}

void ReportCursorList::RemoveFrom(DWORD level) {
  for (auto it = list.begin(); it != list.end();) {
    if (it->second->Level() >= level)
      it = list.erase(it);
    else
      ++it;
  }
}

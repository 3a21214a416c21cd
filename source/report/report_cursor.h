// Report cursors and the request's cursor generator, as trigger scripts and reports use them.
//
// `internalReportCursor` joins a database cursor (owned) to the upper-cased name under which a
// script refers to it, with its nesting level and, for a cursor the database declares by class
// and cursor name, the key template a script restricts it with (owned, set by whoever makes the
// cursor). Fields and members of the current record are read as text.
//
// `internalReportCursorGenerator` is the request: a `Context` of named values (firm, period,
// "ClientVersion", "IsWebApp", ...) that also makes named report cursors, declared class
// cursors, finds trigger scripts stored in the database and reaches the report cache. The
// default generator (as the display library makes for configuration scripts) makes nothing: no
// named cursors, no class cursors, no stored scripts, no report cache. Data systems derive.
//
// `ReportCacheAccess` is what scripts need of the report cache: where an include script lives and
// a report's data by name. Nothing here is synchronised: one request, one thread.
#pragma once

#include <memory>
#include <vector>

#include "collect/dbbase/context.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class BaseReportValue;
class baseCursor;
class baseFilter;
class baseKey;
class Database;
class ReportData;
class VersionInfo;

// A copy of the database cursor standing where it stands: a plain cursor over a clone of its
// virtual cursor, a cursor class of a table copies itself (keeping its filters).
std::unique_ptr<baseCursor> CopyBaseCursor(const baseCursor& cursor);

class internalReportCursor {
 public:
  // Takes the cursor over; the name is kept in upper case.
  internalReportCursor(std::unique_ptr<baseCursor> cursor, const LString& name, DWORD level = 0, bool named = false);
  // A copy over a copy of the other's database cursor, standing where it stands, with a copy of
  // its key template.
  internalReportCursor(const internalReportCursor& other, const LString& name);
  internalReportCursor(const internalReportCursor&) = delete;
  internalReportCursor& operator=(const internalReportCursor&) = delete;
  virtual ~internalReportCursor();

  baseCursor& Cursor() const { return *cursor_; }
  const LString& Name() const { return name_; }
  DWORD Level() const { return level_; }
  bool Named() const { return named_; }
  bool KeyInherited() const { return keyInherited_; }

  // The key template of a declared class cursor, or null.
  const baseKey* TemplateKey() const { return templateKey_.get(); }
  void TemplateKey(std::unique_ptr<baseKey> key);
  // Restricts the database cursor to the key's leading fields.
  void Restrict(const baseKey& key);
  // Hands the filter to the database cursor (an `OIDFilter` limits a table's cursor to the
  // records whose identifier it holds).
  void AddFilter(const baseFilter& filter);

  // The text of a field or bound method of the current record; `Xmsg` when there is no record.
  LString Value(const LString& member, const std::vector<LString>& params) const;
  // The cursor of a cursor member of the current record, or null.
  std::unique_ptr<baseCursor> SubCursor(const LString& member) const;

 private:
  std::unique_ptr<baseCursor> cursor_;
  LString name_;
  DWORD level_ = 0;
  bool named_ = false;
  bool keyInherited_ = false;
  std::unique_ptr<baseKey> templateKey_;
};

class ReportCacheAccess {
 public:
  virtual ~ReportCacheAccess();
  // Where the include script of that logical name lives: a resource name or a file path;
  // `Xmsg` name + " triggerinclude logical name does not exist" when there is none.
  virtual void GetTriggerIncludeLocation(bool& isResource, LString& location, const LString& name) = 0;
  // The report of that logical name for the request; a failure is either an `Xmsg` or the
  // report's error text (the server's cache never throws here).
  virtual void Report(const Context& request, const LString& name, ReportData& data) = 0;
};

class internalReportCursorGenerator : public Context {
 public:
  internalReportCursorGenerator() = default;
  explicit internalReportCursorGenerator(const Context& request, Database* database = nullptr)
      : Context(request), database_(database) {}
  ~internalReportCursorGenerator() override;

  // The request's database (not owned), or null.
  Database* GetDatabase() const { return database_; }

  // A new report cursor for a named cursor (upper-case name), or null.
  virtual std::unique_ptr<internalReportCursor> GetCursor(const LString& name) const;
  // A new report cursor for the class cursor "Class::Cursor", with its key template: the
  // database's named cursor; null without a database.
  virtual std::unique_ptr<internalReportCursor> CreateNamedCursor(const LString& className,
                                                                  const LString& cursorName) const;
  // The data of the database's stored scripts (cache items of type "Trigger") of that name; none
  // without a database. `Xmsg` "Failed to load " + name + " Trigger" when they cannot be read.
  virtual std::vector<LString> TriggerCacheItems(const LString& name) const;
  // The report cache, or null.
  virtual ReportCacheAccess* GetReportCache() const;

  // The version of the client that asked ("ClientVersion" of the request); false when unknown.
  bool GetClientVersion(VersionInfo& version) const;
  // The request comes from the web application ("IsWebApp" of the request).
  bool IsWebApp() const;

  // Hands every value of the request to the value set, in the request's order: numbers for the
  // numeric kinds (a boolean as 1 or 0, an identifier as its unsigned value), texts for strings
  // and date-times (the compact form "YYYYMMDDhhmmss", "NULL" when null). `Xmsg` "Unknown type
  // in ReportAttachValue" for any other kind; the values handed over before it stay set.
  void ReportValueAttach(BaseReportValue& values) const;
  // Removes the value of each of the request's names from the value set.
  void ReportValueDetach(BaseReportValue& values) const;

 private:
  Database* database_ = nullptr;
};

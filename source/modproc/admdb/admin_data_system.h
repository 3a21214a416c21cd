// AdminDataSystem: the administration library's per-thread administration database, and the
// library's exports over it.
//
// Every thread that uses the administration tables gets its own `AdminDataSystem`, made on the
// thread's first `admin::TheDatabase()` and kept by the library's thread resource
// ("AdminDataSystem" / "theDatabase") until the thread ends or the library unloads; the first
// call also registers the administration's named cursors and report fields in it
// (admin_schema_names.h). The object is never opened here: its users give it the database
// parameters and open or create it. The generated administration tables reach it through
// `admin::TablesDatabase()`. Its reports walk the named report cursors "GAMES" and
// "CURRENTCOURSE".
//
// The in-library functions live in namespace `admin`: the model library has a `TheDatabase()`
// of its own, and a program may load both libraries.
//
// Exported C entries (looked up by these names in the loaded library; the by-name loader drops
// a leading underscore):
// - "TheDatabase": the calling thread's administration database.
// - "DataSystemAccessPoint": fills a caller's access table (pointer-sized slots) for the
//   calling thread's administration database. The table's shut closes an administration
//   database and clears the caller's handle, but leaves the object to the thread resource that
//   owns it.
// - "DoReport", "DoReportString", "DoTrigger", "DoImage": run a report, report text, trigger or
//   image over the thread's database; exceptions pass to the caller.
// - "DoAppTigName": the empty name (the administration database has no application trigger).
//
// One object per thread; nothing here locks around database use. The thread resource object
// is made once under the thread-resource lock; the version manager is made when the library
// starts.
#pragma once

#include "collect/database/data_system.h"
#include "modproc/admdb/admin_tables_database.h"

class Context;
class DBVersionManager;
class ImageData;
class ReportData;
class TriggerBlockList;

class AdminDataSystem : public DataSystem {
 public:
  AdminDataSystem();
  ~AdminDataSystem() override;
  using DataSystem::operator=;
  // The library's one version manager, the same in every thread.
  DBVersionManager* GetDBVersionManager() const override;
};

namespace admin {

// The calling thread's administration database, made and registered on the thread's first
// call; never null.
AdminDataSystem* TheDatabase();

}  // namespace admin

// The library's version manager: made while the library starts, released at its unload.
DBVersionManager* AdminVersionManager();

// Fills the table for the calling thread's administration database: 0 without a table, else 1.
// The database is made (and its names registered) even without a table.
int AdminDataSystemAccessPoint(DataSystemAccessTable* table);
// The table's shut: an administration database is closed and the handle cleared (the thread
// resource keeps the object); any other data system is shut by the database core.
int AdminDataSystemShut(DataSystem** place);

// The forwarding entries, by their C++ names.
void AdminDoReport(const Context& context, const LString& name, ReportData& data);
void AdminDoReportString(const Context& context, const LString& name, LString& text);
void AdminDoTrigger(const Context& context, const LString& name, TriggerBlockList& blocks);
void AdminDoImage(const Context& context, const LString& name, ImageData& image);
void AdminDoAppTigName(LString& name);

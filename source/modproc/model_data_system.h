// ModelDataSystem: the model library's per-thread model database, and the library's exports
// over it.
//
// Every thread that uses the model gets its own `ModelDataSystem`, made on the thread's first
// `ThreadModelDataSystem()` and kept by the library's thread resource ("ModelDataSystem" /
// "theDatabase") until the thread ends or the library unloads; the first call also registers
// the model schema's names in it. The object is never opened here: its users give it the
// database parameters and open or create it. The generated tables reach it through
// `TheDatabase()` (model/tables/model_table.h). Its reports and triggers walk the model's named
// report cursors (modproc/decision_cursors.h).
//
// Exported C entries (looked up by these names in the loaded library):
// - "TheDatabase": the calling thread's model database.
// - "DataSystemAccessPoint": fills a caller's access table (pointer-sized slots) for the
//   calling thread's model database. The table's shut closes a model database and clears the
//   caller's handle, but leaves the object to the thread resource that owns it.
// - "DoReport", "DoReportString", "DoTrigger", "DoWebTrigger", "DoImage": run a report,
//   trigger, web trigger or image over the thread's database; exceptions pass to the caller.
// - "DoAppTigName": the World record's application name (a fatal check unless there is
//   exactly one World record).
//
// One object per thread; nothing here locks around database use. The thread resource object
// is made once under the thread-resource lock.
#pragma once

#include "collect/database/data_system.h"

class Context;
class DBVersionManager;
class ImageData;
class MemBuffer;
class ReportData;
class TriggerBlockList;
class TwoTupleList;

class ModelDataSystem : public DataSystem {
 public:
  ModelDataSystem();
  ~ModelDataSystem() override;
  using DataSystem::operator=;
  DBVersionManager* GetDBVersionManager() const override;
};

// The calling thread's model database, made and registered on the thread's first call.
ModelDataSystem* ThreadModelDataSystem();

// Fills the table for the calling thread's model database: 0 without a table, else 1.
int ModelDataSystemAccessPoint(DataSystemAccessTable* table);
// The table's shut: a model database is closed and the handle cleared (the thread resource
// keeps the object); any other data system is shut by the database core.
int ModelDataSystemShut(DataSystem** place);

// The forwarding entries, by their C++ names.
void ModelDoReport(const Context& context, const LString& name, ReportData& data);
void ModelDoReportString(const Context& context, const LString& name, LString& text);
void ModelDoTrigger(const Context& context, const LString& name, TriggerBlockList& blocks);
void ModelDoWebTrigger(const Context& context, const LString& name, MemBuffer& page, LString& contentType,
                       TwoTupleList& headers);
void ModelDoImage(const Context& context, const LString& name, ImageData& image);
void ModelDoAppTigName(LString& name);

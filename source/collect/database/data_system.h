// DataSystem: the per-thread database of a data-system library, and the plain C functions
// through which other modules open, walk and read such a database.
//
// The C functions never throw: each logs its failure and answers 0 or null. A record is a
// doubly linked list of `DataSystem_Field`s, stored fields first (in the table's field order),
// then the computed fields of the record class. On 64-bit the records and the access table
// hold pointer-sized words wherever a pointer travels (names, texts, cursor handles, links,
// the functions); number values stay 32-bit. String values of stored fields point into the
// cursor's record and are valid only until the cursor moves.
//
// The data system owns its report cache (reports and trigger scripts run by logical name, with
// their results kept for a while) and its image cache, both created on first use; a data-system
// library hands the constructor the function that makes its report-cursor generator for a
// request (without one, requests get the plain generator over this database).
//
// Cursor handles (`DataSystemCursor`) hold a named cursor ("Class::Cursor") of the data
// system's database, restricted by the caller's arguments; they live until
// `DataSystemCursorDestroy`. A data system and its handles belong to one thread.
#pragma once

#include <cstdint>
#include <memory>

#include "collect/database/database.h"

class baseCursor;
class Context;
class DataSystem;
class internalReportCursorGenerator;
class ServerImageCache;
class ServerReportCache;

class DataSystem : public Database {
 public:
  using GeneratorFunction = std::unique_ptr<internalReportCursorGenerator> (*)(DataSystem& owner,
                                                                               const Context& request);

  explicit DataSystem(GeneratorFunction generator = nullptr);
  ~DataSystem() override;

  // The caches, created on first use (the report cache with the time-out and age limit of the
  // settings "SrvReportCacheTimeOutSecs" and "SrvReportCacheThresholdSecs", 0 when absent).
  // Using either counts as using an open database.
  operator ServerReportCache&();
  operator ServerImageCache&();
  ServerReportCache& ReportCache() { return *this; }
  ServerImageCache& ImageCache() { return *this; }
  // The generator of a request: the library's, else the plain one over this database.
  std::unique_ptr<internalReportCursorGenerator> MakeGenerator(const Context& request);

  using Database::operator=;
  void Tick() {}
  // Empties the caches when the settings ask for it, then sleeps.
  bool Sleep() override;
  // Every data system keeps its own registry of named cursors and computed fields.
  NamedCursorAccess* GetNamedCursorAccess() const override { return names.get(); }

 private:
  void StampAccess();

  std::unique_ptr<NamedCursorAccess> names;
  GeneratorFunction generator = nullptr;
  std::unique_ptr<ServerReportCache> reportCache;
  std::unique_ptr<ServerImageCache> imageCache;
};

// One field value exchanged through the C functions.
struct DataSystem_Field {
  std::uint32_t kind;       // 0 a stored field, 1 a computed field
  std::uint32_t type;       // stored: the field type code (1-17); computed or argument: its kind (1-10)
  std::uint32_t reference;  // 1 when value holds a reference (a blob's first word and length, a cursor)
  std::uint32_t reserved;
  const char* name;         // zero-terminated; owned by the field description or, flagged, by the record
  std::uint8_t owned;       // bit 0: the name belongs to the record; bit 1: the text value does
  std::uintptr_t value;     // a 32-bit number (float bits for floats), or a text or cursor pointer
  std::uint32_t value2;     // the length of a blob
  DataSystem_Field* prev;
  DataSystem_Field* next;
  const baseCursor* cursor;  // the cursor the value was read from
};

// A cursor handle of the C functions.
struct DataSystemCursor {
  DataSystem* database;
  LString name;
  std::unique_ptr<baseCursor> cursor;
  ~DataSystemCursor();
};

// The access table a caller provides (pointer-sized slots).
struct DataSystemAccessTable {
  std::uintptr_t callerWord;  // left as the caller set it
  DataSystem* database;
  std::uint32_t hasDatabase;
  std::uint32_t zero;
  int (*shut)(DataSystem** place);
  int (*isOpen)(DataSystem* database);
  int (*openNamed)(DataSystem** place, const char* address);
  int (*close)(DataSystem* database);
  DataSystemCursor* (*cursorCreate)(DataSystem* database, const char* name, const DataSystem_Field* arguments,
                                    std::uint32_t unused);
  int (*cursorDestroy)(DataSystemCursor* cursor);
  int (*cursorPosition)(DataSystemCursor* cursor, std::uint32_t code);
  int (*getRecord)(DataSystemCursor* cursor, DataSystem_Field** place);
  int (*destroyRecord)(DataSystem_Field** place);
  int (*readVirtualField)(DataSystemCursor* cursor, const char* method, const DataSystem_Field* arguments,
                          DataSystem_Field** place);
};

extern "C" {
int DataSystemAccessPoint(DataSystemAccessTable* table);
int DataSystemOpenNamed(DataSystem** place, const char* address);
int DataSystemShut(DataSystem** place);
int DataSystemClose(DataSystem* database);
int DataSystemIsOpen(DataSystem* database);
DataSystemCursor* DataSystemCursorCreate(DataSystem* database, const char* name, const DataSystem_Field* arguments,
                                         std::uint32_t unused);
int DataSystemCursorDestroy(DataSystemCursor* cursor);
int DataSystemCursorPosition(DataSystemCursor* cursor, std::uint32_t code);
int DataSystemGetRecord(DataSystemCursor* cursor, DataSystem_Field** place);
int DataSystemDestroyRecord(DataSystem_Field** place);
int DataSystemReadVirtualField(DataSystemCursor* cursor, const char* method, const DataSystem_Field* arguments,
                               DataSystem_Field** place);
}

// Fills the table with the functions and the given data system (none: no handle).
int FillDataSystemAccessTable(DataSystemAccessTable* table, DataSystem* database);

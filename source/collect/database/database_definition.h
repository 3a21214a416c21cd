// The schema definition text of a database: its tables, fields, indexes and relationships
// (read and written through the schema's own profile form), and its initial records in record
// sections "<table> record <token>".
//
// Record sections of one table are taken in ascending order of their tokens compared as text
// (so "10" before "9", and tokens beginning with "~" after those beginning with a digit); a
// token must begin with a digit or "~". The export form replaces automatic keys by symbolic
// tokens (prefix "_" table "_" field "_" key, in upper case) so that related records can be
// inserted into another database, whose back-end gives the tokens new keys.
//
// A definition owns its table list and its record list. One thread at a time. Errors of the
// text raise `Xmsg` (relationship errors are logged and answer false).
#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "collect/containers/string_list.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class Database;
class ListOfTableBase;
class Profile;
class Record;
class RecordList;
class RelationshipList;
class TableBase;

// Tokens given to exported automatic keys, by (table name, field number, value).
class ExportSubstDict {
 public:
  // Fatal check on an empty token; `Xmsg` "Error _ExportSubstData::InsertToken - Token already
  // exists. ..." for a key that has one.
  void InsertToken(const LString& tableName, const WORD& fieldNumber, const DWORD& fieldValue, const LString& token);
  // The token, or an empty text.
  LString FindToken(const LString& tableName, const WORD& fieldNumber, const DWORD& fieldValue) const;

 private:
  // Keyed by the lower-cased table name as std::string (LString converts to a pointer, which
  // tuple comparison would pick).
  std::map<std::tuple<std::string, WORD, DWORD>, LString> data;
};

class DatabaseDefinition {
 public:
  DatabaseDefinition();
  DatabaseDefinition(const DatabaseDefinition&) = delete;
  DatabaseDefinition& operator=(const DatabaseDefinition&) = delete;
  virtual ~DatabaseDefinition();

  const ListOfTableBase& Tables() const;
  const RecordList& Records() const;
  // Whether writing and reading from a database handle records too.
  void HandleRecords(const bool& handle) { handleRecords = handle; }

  bool Read(const Profile& profile) { return ReadProfile(profile); }
  // The settings file; false (logged) when it does not exist.
  bool Read(const LString& fileName);
  // A deep copy of the list; the records are emptied.
  bool Read(const ListOfTableBase& list);
  // The structure (and with the flag the records) of a database; opens it when needed and
  // closes it again when it was not open before.
  bool Read(Database& database);
  bool ReadProfile(const Profile& profile);
  bool ReadRelationships(Profile& profile);

  bool Write(Profile& profile) const { return WriteProfile(profile); }
  bool Write(const LString& fileName) const;
  bool WriteProfile(Profile& profile) const;
  // Record sections: plain tokens 1, 2, ... per table, or in the export form "~" + the
  // record's "ObjectId" with automatic keys and references written inside "[" and "]".
  bool WriteRecordsToProfile(const RecordList& list, Profile& profile, const bool& exportForm) const;

  // The export records of the given records of an open database.
  bool GenerateExportRecords(RecordList& out, Database& database, const RecordList& toExport, const LString& prefix);
  bool ExportRecord(Record& out, Database& database, const TableBase& table, const Record& toExport,
                    ExportSubstDict& dict, const RelationshipList& relationships, const LString& prefix);

 private:
  bool handleRecords = false;
  std::unique_ptr<ListOfTableBase> tables;
  std::unique_ptr<RecordList> records;
};

// The section names of one table's record sections in reading order; `Xmsg` for a name
// without "record" or a token that begins with neither a digit nor "~".
StringList SortSections(const StringList& sections);

// The class names of the tables that are no master relationship's remote class, ordered by
// falling count of the classes reachable from them; each written as "name: count\n" to the
// stream when one is given. A class already on the path is not followed again (cycles).
StringList TopTables(const ListOfTableBase& tables, std::ostream* out);
StringList TopTables(const DatabaseDefinition& definition, std::ostream* out);

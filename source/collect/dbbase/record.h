// Generic records: one row of any table as name hashes and value texts, with what is to be done
// with it (insert, modify, delete).
//
// A `Record` names its table by the hash of the lower-cased table name and each field by the
// hash of its lower-cased name (`StringHash`), so names match ignoring case; the names
// themselves are not kept. Records cross between the database layer and the storage engine in
// bulk, carry rows between table layouts and express differences between scenario sets. A
// `RecordList` holds copies of records. `BlobToString` and `StringToBlob` (record_blob_text.cpp)
// turn blob bytes into such a text value and back.
//
// Values: copies are deep. Nothing locks. A record whose action is `unknown` cannot be written
// (fatal check); stored bytes with an unknown action raise `Xmsg`.
#pragma once

#include <memory>
#include <vector>

#include "collect/dbbase/oid.h"
#include "standard/lstring.h"

class Blob;
class Field;
class InStream;
class OutStream;

class RecordField : public VersionedObject {
 public:
  RecordField();
  RecordField(const LString& name, const LString& value);
  RecordField(const RecordField& other);
  RecordField& operator=(const RecordField& other);
  ~RecordField() override;

  static DWORD Hash(const LString& name);
  DWORD NameHash() const { return nameHash; }
  const LString& Value() const { return value; }
  LString& Value() { return value; }

  VersionId GetLoadVersion() const override { return loadVersion; }
  void ForceLoadVersion(const VersionId& version) override { loadVersion = version; }

  // From version 2000 the VersionId form, below it nothing; then the name hash (unsigned int)
  // and the value (string). Read without a version marker, the version is 1002.
  virtual const OutStream& operator<<(const OutStream& source);
  virtual InStream& operator>>(InStream& sink) const;

 private:
  VersionId loadVersion;
  DWORD nameHash = 0;
  LString value;
};

class Record : public VersionedObject {
 public:
  enum Actions : LONG { unknown = 0, insertion = 1, modification = 2, zap = 3 };

  Record();
  Record(const LString& table, const Actions& action);
  // Copies the fields, the table hash and the action (not the load version).
  Record(const Record& i);
  Record& operator=(const Record& i);
  ~Record() override;

  static DWORD Hash(const LString& name) { return RecordField::Hash(name); }
  // Removes the fields; the action becomes `unknown` (the table hash stays).
  void Clear();
  RecordField& operator[](const unsigned int& i);
  const RecordField& operator[](const unsigned int& i) const;
  void Append(const RecordField& field);
  // Sets the value of the named field, appending the field when it is missing.
  void Replace(const LString& name, const LString& value);
  DWORD Count() const;
  const RecordField* Find(const LString& name) const;

  DWORD TableHash() const { return tableHash; }
  void Table(const LString& name) { tableHash = Hash(name); }
  Actions Action() const { return action; }
  void Action(const Actions& newAction) { action = newAction; }

  // The same table and the same fields with the same values (in any order).
  bool SameAs(const Record& other) const;

  VersionId GetLoadVersion() const override { return loadVersion; }
  void ForceLoadVersion(const VersionId& version) override;

  virtual const OutStream& operator<<(const OutStream& source);
  virtual InStream& operator>>(InStream& sink) const;

 private:
  VersionId loadVersion;
  DWORD tableHash = 0;
  std::unique_ptr<std::vector<RecordField>> data;
  Actions action = unknown;
};

// Marks the record for insertion, modification or deletion and returns it.
const Record& Insertor(const Record& record);
const Record& Modifier(const Record& record);
const Record& Deletor(const Record& record);

class RecordList : public VersionedObject {
 public:
  RecordList();
  RecordList(const RecordList&) = delete;
  RecordList& operator=(const RecordList&) = delete;
  ~RecordList() override;

  void Clear();
  const Record& operator[](const unsigned int& i) const;
  // Appends a copy; its position.
  DWORD Append(const Record& record);
  DWORD Count() const;

  VersionId GetLoadVersion() const override { return loadVersion; }
  void ForceLoadVersion(const VersionId& version) override;

  virtual const OutStream& operator<<(const OutStream& source);
  virtual InStream& operator>>(InStream& sink) const;

 private:
  VersionId loadVersion;
  std::unique_ptr<std::vector<Record>> data;
};

// The text of a blob column: the structured text of the object it holds when the field names
// a registered class and its module, else the Base64 text of its bytes.
void BlobToString(const Blob& blob, const Field& field, LString& text);
// The bytes of a blob column from such a text; the blob stays empty when it fails (`Xmsg`).
void StringToBlob(const LString& text, const Field& field, Blob& blob);

// The record model: `baseModel`, the base of every generated table record, and blob columns.
//
// `baseModel` carries the record's object number (`objID`, 32-bit) and is the registered data
// class "baseModel", so every record converts to and from named values (`operator>>(Variable&)`
// and `operator<<(const Variable&)`) and streams its number. `Blob` holds the bytes of a binary
// large value; `BlobData` is the column a record keeps per blob: its field number, the loaded
// bytes (owned; null when not loaded), whether they changed, and where the storage keeps them.
// (Record classes fill their fixed-width text columns with `CopyString` of string_tools.h.)
//
// Plain values used by one thread at a time. `BlobData::BlobPointer` on an unloaded column and
// the constant `Empty` on a stored one are fatal checks; `Clone` from an object that is not a
// `baseModel` throws `std::bad_cast`.
#pragma once

#include <memory>

#include "collect/dbbase/data_definition.h"
#include "standard/cloner.h"
#include "standard/stream.h"
#include "standard/widths.h"

class MemBuffer;
class Variable;

class baseModel : public NamedDefinition, public Cloner {
 public:
  baseModel() = default;
  baseModel(const baseModel&) = default;
  baseModel& operator=(const baseModel&) = default;
  ~baseModel() override;

  // Copies the other object, which must be a baseModel, into this one.
  using Cloner::Clone;
  void Clone(const Cloner& other) override;

  static void _Streamer(InStream* inStream, OutStream* outStream, baseModel& model);
  KS_STREAM_MEMBERS(baseModel)

  // Sets the record from a named-value list; `Xmsg` when the variable holds no list.
  baseModel& operator<<(const Variable& value);
  const baseModel& operator>>(Variable& value) const;

  // The definer and the factory registered under "baseModel".
  static const DataDefinition& MyDataDefinition();
  static std::unique_ptr<NamedDefinition> Creator();
  static void Describe(DataDefinition& definition);

  LONG objID = 0;
};

class Blob {
 public:
  Blob() = default;
  // A copy of the other blob's bytes (empty for null or an empty blob).
  explicit Blob(const Blob* other);
  Blob(const Blob&) = delete;
  Blob& operator=(const Blob&) = delete;
  virtual ~Blob();

  void Set(const char* bytes, DWORD size);
  void Set(const unsigned char* bytes, DWORD size);
  // The buffer's unread bytes, not consumed.
  void Set(const MemBuffer& buffer);
  void Clear() { Alloc(*this, 0); }

  // Zero-filled bytes of a new size (0: empty).
  static void Alloc(Blob& blob, DWORD size);
  // A new size keeping the leading bytes; new bytes are zero.
  static void Resize(Blob& blob, DWORD size);
  static void Replace(Blob& target, const Blob& source);

  const unsigned char* Data() const { return data.get(); }
  unsigned char* Data() { return data.get(); }
  DWORD Size() const { return size; }

 private:
  std::unique_ptr<unsigned char[]> data;  // null exactly when size is 0
  DWORD size = 0;
};

class BlobData {
 public:
  BlobData() = default;
  // Copying binds this column like the other (field number and address) and copies the bytes
  // when the other has them loaded (marking them changed); nothing else is shared.
  BlobData(const BlobData& other);
  BlobData& operator=(const BlobData& other);
  ~BlobData();

  const WORD& FieldNumber() const { return fieldNumber; }
  DWORD& Address() const { return address; }
  bool& Changed() const { return changed; }
  void Change() { changed = true; }
  bool Loaded() const { return blob != nullptr; }
  const Blob& BlobPointer() const;
  Blob& BlobPointer();

  void Init(WORD field, DWORD storedAddress);
  void NullOut();
  void Replace(const Blob& bytes);
  void Empty();
  void Empty() const;

 private:
  WORD fieldNumber = 0;
  mutable std::unique_ptr<Blob> blob;
  mutable bool changed = false;
  mutable DWORD address = 0;
};

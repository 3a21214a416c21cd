// Firm names exchanged when a game is created, restored or copied for offline play.
//
// `FirmNameItem` is one firm's identifier and name; `FirmNameList` holds such items in the
// order appended, and for an offline copy of a game the firm played offline and the game's
// event nonce. Callers pass a list of renames to the model, which applies them to its firms and
// fills the list with every firm and its current name.
//
// Both are data classes (dataclass/data_record.h) without a load version: nothing versioned is
// streamed and the field tables hold the streamed fields only.
//
//   FirmNameItem  "oid" (identifier; binary: its number as a 32-bit word), "name" (text)
//   FirmNameList  "data" (the item count as a 32-bit word, then each item),
//                 "offlineFirmOID" (identifier), "eventNonce" (text)
//
// `Clear` empties the items and the event nonce but keeps the offline firm. An index at or past
// the count is a fatal check ("index < data->Count()"). Values, one thread at a time.
#pragma once

#include "document/dataclass/record_lists.h"

class TwoTupleList;

#define KS_FIRM_NAME_ITEM_FIELDS(X)      \
  X(FIELD, OId, oid, OID, "oid", Always) \
  X(FIELD, LString, name, Name, "name", Always)

class FirmNameItem : public DataRecord<FirmNameItem, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "FirmNameItem";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(FirmNameItem, KS_FIRM_NAME_ITEM_FIELDS)

  FirmNameItem() = default;
  FirmNameItem(const OId& firm, const LString& firmName);

  bool operator==(const FirmNameItem& other) const;
};

#define KS_FIRM_NAME_LIST_FIELDS(X)                                                   \
  X(FIELD, OId, offlineFirmOID, OfflineFirmOID, "offlineFirmOID", Always)            \
  X(FIELD, LString, eventNonce, OfflineGame_EventNonce, "eventNonce", Always)

class FirmNameList : public DataList<FirmNameList, FirmNameItem, OId> {
 public:
  static constexpr char kClassName[] = "FirmNameList";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(FirmNameList, KS_FIRM_NAME_LIST_FIELDS)
  // The items lead in the stream and in the field table.
  static constexpr const char* kTableOrder[] = {"data", "offlineFirmOID", "eventNonce"};

  FirmNameList() = default;
  FirmNameList(const FirmNameList& other) = default;
  // The other list's items, in order, then its offline firm and event nonce.
  FirmNameList& operator=(const FirmNameList& other);
  // Clears the list (the offline firm stays), then appends one item per pair: the name read as
  // an identifier's number, the value as the firm's name.
  FirmNameList& operator=(const TwoTupleList& pairs);
  // One pair per item (the identifier's number in decimal, the name); a later item replaces an
  // earlier one of the same identifier. The offline firm and event nonce are not carried.
  explicit operator TwoTupleList() const;

  bool operator==(const FirmNameList& other) const;

  void Clear();

 protected:
  friend class DataRecord<FirmNameList, NamedVersioned>;
  static void StreamBeforeFields(RecordIo& io, FirmNameList& a) { List::StreamTail(io, a); }
  static void StreamTail(RecordIo&, FirmNameList&) {}
};

KS_DECLARE_TYPED_ITEM(FirmNameItem)
KS_DECLARE_DATA_LIST(FirmNameList)

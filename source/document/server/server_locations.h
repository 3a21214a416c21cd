// Where a game lives: `ServerLocation` (where it runs), `ServerDbLocation` (where its database
// lies) and `ServerLocationList` (the games of one server).
//
// Data classes (dataclass/data_record.h), current version 11, copies at version 11,
// assignment copies every field but the load version.
//
//   ServerLocation     "version", "prodType" (u32), "oid", "courseOID", "gamename",
//                      "dummyString" (written empty, read and dropped; not in the field
//                      table), "netAddr", "processing" (bool), "instOID". An object of load
//                      version 10 or lower always writes product type 1 (the old code of the
//                      world server).
//   ServerDbLocation   "version", "prodType" (u32), "oid", "location", "gamename", "dbname",
//                      "password" (from version 11 on).
//   ServerLocationList "version", "data" (the locations).
//
// After either location is streamed, in both directions, a product type of 1 becomes the
// world server's application-kind code 0x0FFF0001.
//
// `ServerDbLocation` compares by its database location (ignoring case and a trailing
// backslash), its database name (ignoring case), its product type and its identifier; the game
// name and the password take no part. Equality is symmetric and `operator<` orders those four
// components lexicographically (a strict weak ordering), so the records can serve as ordered
// keys. The database password is a secret: nothing here writes it to a log.
#pragma once

#include "document/dataclass/record_lists.h"
#include "gen/model/gameoid.h"
#include "standard/app_kinds.h"

// The code old streams carry for the world server (kWorldServerProdType).
inline constexpr DWORD kOldWorldServerProductType = 1;

#define KS_SERVER_LOCATION_FIELDS(X)                                     \
  X(FIELD, DWORD, prodType, ProductType, "prodType", Always)             \
  X(FIELD, OId, oid, OID, "oid", Always)                                 \
  X(MEMBER, OID_Course, courseOID, "courseOID", Always)                  \
  X(FIELD, LString, gameName, Name, "gamename", Always)                  \
  X(SLOT, LString, "dummyString", Always)                                \
  X(MEMBER, LString, netAddr, "netAddr", Always)                         \
  X(MEMBER, bool, processing, "processing", Always)                      \
  X(MEMBER, OID_Institution, instOID, "instOID", Always)

class ServerLocation : public DataRecord<ServerLocation, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "ServerLocation";
  static constexpr DWORD kCurrentVersion = 11;
  KS_RECORD_FIELDS(ServerLocation, KS_SERVER_LOCATION_FIELDS)

  const OID_Course& CourseOID() const { return courseOID; }
  void Course_OID(const OID_Course& course) { courseOID = course; }
  const OID_Institution& InstitutionOID() const { return instOID; }
  void Institution_OID(const OID_Institution& institution) { instOID = institution; }
  const LString& GetNetAddress() const { return netAddr; }
  void SetNetAddress(const LString& address) { netAddr = address; }

 protected:
  friend class DataRecord<ServerLocation, NamedVersioned>;
  // The old form always carries product type 1; after streaming, 1 reads as the world server.
  static void StreamBeforeFields(RecordIo& io, ServerLocation& a);
  static void StreamTail(RecordIo& io, ServerLocation& a);
};

#define KS_SERVER_DB_LOCATION_FIELDS(X)                            \
  X(FIELD, DWORD, prodType, ProductType, "prodType", Always)       \
  X(FIELD, OId, oid, OID, "oid", Always)                           \
  X(FIELD, LString, location, DBLocation, "location", Always)      \
  X(FIELD, LString, gameName, Name, "gamename", Always)            \
  X(FIELD, LString, dbName, DBName, "dbname", Always)              \
  X(FIELD, LString, password, DBPassword, "password", Above(10))

class ServerDbLocation : public DataRecord<ServerDbLocation, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "ServerDbLocation";
  static constexpr DWORD kCurrentVersion = 11;
  KS_RECORD_FIELDS(ServerDbLocation, KS_SERVER_DB_LOCATION_FIELDS)

  ServerDbLocation() = default;
  ServerDbLocation(const DWORD& productType, const OId& game, const LString& dbLocation, const LString& dbName,
                   const LString& dbPassword, const LString& gameName);

  bool operator==(const ServerDbLocation& other) const;
  bool operator!=(const ServerDbLocation& other) const { return !(*this == other); }
  bool operator<(const ServerDbLocation& other) const;

 protected:
  friend class DataRecord<ServerDbLocation, NamedVersioned>;
  static void StreamTail(RecordIo& io, ServerDbLocation& a);
};

class ServerLocationList : public DataList<ServerLocationList, ServerLocation, OId> {
 public:
  static constexpr char kClassName[] = "ServerLocationList";
  static constexpr DWORD kCurrentVersion = 11;

  void Clear() { Empty(); }
};

KS_DECLARE_TYPED_ITEM(ServerLocation)
KS_DECLARE_TYPED_ITEM(ServerDbLocation)
KS_DECLARE_DATA_LIST(ServerLocationList)

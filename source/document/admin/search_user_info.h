// `SearchUserInfo`: the criteria of a user search, from the administrator's client to whoever
// runs the search.
//
// A data class (dataclass/data_record.h) registered as "SearchUserInfo", current version 4.
// Stream and field table: "version", "byName", "byEmail", "byInst", "byLogin" (from 3),
// "byCourse" and "byExtID" (from 4). Versions 0 and 1 are the old form: no version marker but
// a plain word "ver" (written as 1; read as it stands, and the record takes that version).
// `ForceLoadVersion` takes any version, above the current one too.
#pragma once

#include "document/dataclass/data_record.h"

// The old form of the search criteria's version (see above).
struct SearchUserInfoOldForm {
  static void Before(VersionId& version) {
    if (version.Number() <= 1) version = VersionId(0);
  }
  static void After(RecordIo& io, VersionId& version, const char* className);
};

#define KS_SEARCH_USER_INFO_FIELDS(X)                          \
  X(FIELD, LString, byName, ByName, "byName", Always)          \
  X(FIELD, LString, byEmail, ByEmail, "byEmail", Always)       \
  X(FIELD, LString, byInst, ByInst, "byInst", Always)          \
  X(FIELD, LString, byLogin, ByLogin, "byLogin", Since(3))     \
  X(FIELD, LString, byCourse, ByCourse, "byCourse", Since(4))  \
  X(FIELD, LString, byExtID, ByExtID, "byExtID", Since(4))

class SearchUserInfo : public DataRecord<SearchUserInfo, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "SearchUserInfo";
  static constexpr DWORD kCurrentVersion = 4;
  using LegacyHeader = SearchUserInfoOldForm;
  KS_RECORD_FIELDS(SearchUserInfo, KS_SEARCH_USER_INFO_FIELDS)

  bool operator==(const SearchUserInfo& other) const {
    return byName == other.byName && byEmail == other.byEmail && byInst == other.byInst && byLogin == other.byLogin &&
           byCourse == other.byCourse && byExtID == other.byExtID;
  }
};

KS_DECLARE_TYPED_ITEM(SearchUserInfo)

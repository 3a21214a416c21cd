// `ProcessRequest`: a request to a server manager to run one operation on a world (rollover,
// rollback, restore, move, start, stop, opening or closing it for log-ins, backup), with its
// dates, kind, state and named parameters; and `ProcessRequestList`.
//
// Data classes (dataclass/data_record.h), current version 3, copies at version 3, assignment
// copies every field but the version. Stream and field table alike:
//   ProcessRequest      "version", "startDate", "requestDate", "requestType",
//                       "requestStatus" (u32), "finishedDate", "oid", "prodType",
//                       "processType" (u32), "processOID", "params" (named values),
//                       "id" (above version 1; a request read at version 1 keeps its id)
//   ProcessRequestList  "version", "list" (the requests)
// Registered before the document records (the login data store's priority). The record
// enforces no transitions between request states.
#pragma once

#include "collect/containers/two_tuple.h"
#include "document/dataclass/record_lists.h"
#include "standard/date_time.h"

#define KS_PROCESS_REQUEST_FIELDS(X)                                        \
  X(FIELD, DateTime, startDate, StartDate, "startDate", Always)             \
  X(FIELD, DateTime, requestDate, RequestDate, "requestDate", Always)       \
  X(MEMBER, DWORD, requestType, "requestType", Always)                      \
  X(MEMBER, DWORD, requestStatus, "requestStatus", Always)                  \
  X(FIELD, DateTime, finishedDate, FinishedDate, "finishedDate", Always)    \
  X(FIELD, OId, oid, OID, "oid", Always)                                    \
  X(FIELD, DWORD, prodType, ProductType, "prodType", Always)                \
  X(MEMBER, DWORD, processType, "processType", Always)                      \
  X(FIELD, OId, processOID, PersistentOID, "processOID", Always)            \
  X(FIELD, TwoTupleList, params, Params, "params", Always)                  \
  X(FIELD, OId, id, Id, "id", Above(1))

class ProcessRequest : public DataRecord<ProcessRequest, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "ProcessRequest";
  static constexpr DWORD kCurrentVersion = 3;
  KS_RECORD_FIELDS(ProcessRequest, KS_PROCESS_REQUEST_FIELDS)

  enum Type : DWORD {
    none = 0,
    rollover = 1,
    rollback = 2,
    restore = 3,
    moveWorld = 4,
    startWorld = 5,
    stopWorld = 6,
    allowLogin = 7,
    disallowLogin = 8,
    backup = 9,
  };
  enum RequestType : DWORD { rtUnknown = 0, rtManualNow = 1, rtScheduled = 2 };
  enum RequestStatus : DWORD {
    rsUnknown = 0,
    rsReadyToRun = 1,
    rsDiscardedTooOld = 2,
    rsDiscardedTooManyAttempts = 3,
    rsStarted = 4,
    rsCompleted = 5,
  };

  Type ProcessType() const { return static_cast<Type>(processType); }
  void ProcessType(const Type& type) { processType = type; }
  RequestType GetRequestType() const { return static_cast<RequestType>(requestType); }
  void SetRequestType(const RequestType& type) { requestType = type; }
  RequestStatus GetRequestStatus() const { return static_cast<RequestStatus>(requestStatus); }
  void SetRequestStatus(const RequestStatus& status) { requestStatus = status; }
  bool IsManualRequest() const { return requestType == rtManualNow; }
  bool IsScheduledRequest() const { return requestType == rtScheduled; }
  // Whether the request survives a reload of the request table (and is announced).
  bool Persistent() const;
  bool ShouldNotify() const { return Persistent(); }

  // "**UNKNOWN**" for a process type outside the table; a request type or status outside its
  // table fails the assertion "false" (fatal).
  static LString ProcessTypeString(const Type& type);
  static LString RequestTypeString(const RequestType& type);
  static LString RequestStatusString(const RequestStatus& status);

  // Sets the version (any), then the parameters' load version to 10.
  void ForceLoadVersion(const VersionId& version) override;
};

class ProcessRequestList : public DataList<ProcessRequestList, ProcessRequest, OId> {
 public:
  static constexpr char kClassName[] = "ProcessRequestList";
  static constexpr DWORD kCurrentVersion = 3;
  static constexpr const char* kItemsName = "list";

  // Walks the list; `Remove` takes the current request out and moves on to the next.
  class Cursor {
   public:
    explicit Cursor(const ProcessRequestList& list) : list_(&const_cast<ProcessRequestList&>(list)) {}
    void ToFirst() { index_ = 0; }
    bool Valid() const { return index_ < list_->Count(); }
    void operator++(int) { ++index_; }
    ProcessRequest& operator()() const { return (*list_)[index_]; }
    void Remove() { list_->RemoveByIndex(index_); }

   private:
    ProcessRequestList* list_;
    DWORD index_ = 0;
  };

  // Below version 3 every request is forced to version 2 (they keep their "id"), else to the
  // list's version.
  void ForceLoadVersion(const VersionId& version) override;
};

KS_DECLARE_TYPED_ITEM(ProcessRequest)
KS_DECLARE_DATA_LIST(ProcessRequestList)

#include "document/server/process_request.h"

#include "document/dataclass/record_lists_impl.h"
#include "standard/check.h"

#define kSourcePath "source\\document\\processrequest"

KS_DEFINE_TYPED_ITEM(ProcessRequest)
KS_DEFINE_DATA_LIST(ProcessRequestList)

namespace {

// The parameters are written in the named-value form that readers of the request table know.
constexpr DWORD kParamsLoadVersion = 10;
// Requests of lists older than version 3 are written at version 2, which still carries "id".
constexpr DWORD kOldListRequestVersion = 2;

}  // namespace

bool ProcessRequest::Persistent() const {
  switch (processType) {
    case rollover:
    case rollback:
    case restore:
    case startWorld:
    case stopWorld:
    case allowLogin:
    case disallowLogin:
      return true;
    default:
      return false;
  }
}

LString ProcessRequest::ProcessTypeString(const Type& type) {
  static constexpr const char* kTexts[] = {"none",       "rollover",   "rollback",
                                           "restore",    "move world", "start world",
                                           "stop world", "allow login to world", "disallow login to world",
                                           "backup"};
  return type < std::size(kTexts) ? LString(kTexts[type]) : LString("**UNKNOWN**");
}

LString ProcessRequest::RequestTypeString(const RequestType& type) {
  static constexpr const char* kTexts[] = {"Unknown", "Manual Now", "Scheduled"};
  if (type < std::size(kTexts)) return kTexts[type];
  KS_ASSERT(false);
  return LString();
}

LString ProcessRequest::RequestStatusString(const RequestStatus& status) {
  static constexpr const char* kTexts[] = {"Unknown", "Ready to Run", "Discarded - Too Old",
                                           "Discarded - Too Many Attempts", "Started", "Completed"};
  if (status < std::size(kTexts)) return kTexts[status];
  KS_ASSERT(false);
  return LString();
}

void ProcessRequest::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  params.ForceLoadVersion(VersionId(kParamsLoadVersion));
}

void ProcessRequestList::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  const VersionId itemVersion = version.Number() < kCurrentVersion ? VersionId(kOldListRequestVersion) : version;
  for (Cursor cursor(*this); cursor.Valid(); cursor++) cursor().ForceLoadVersion(itemVersion);
}

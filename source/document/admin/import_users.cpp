#include "document/admin/import_users.h"

#include "document/dataclass/record_lists_impl.h"
#include "document/scenario/logic_types.h"

#define kSourcePath "source\\document\\importusers"

KS_DEFINE_DERIVED_ITEM(ImportUser)
KS_DEFINE_DATA_LIST(ImportUserList)
KS_DEFINE_TYPED_ITEM(ImportUserConflict)
KS_DEFINE_DATA_LIST(ImportUserConflictList)
KS_DEFINE_TYPED_ITEM(ImportUserResult)

namespace {

// Rows of lists older than version 4 are written as user records of version 3.
constexpr DWORD kFirstCurrentRowListVersion = 4;
constexpr DWORD kOldRowVersion = 3;

}  // namespace

void ImportUserList::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
  const VersionId rows = version.Number() < kFirstCurrentRowListVersion ? VersionId(kOldRowVersion) : version;
  for (DWORD i = 0; i < Count(); ++i) (*this)[i].ForceLoadVersion(rows);
}

ImportUserConflict::ImportUserConflict() : pos(kNoPosition), otherPos(kNoPosition), type(ctRow) {}

ImportUserConflict::ImportUserConflict(DWORD row, const LString& message)
    : pos(row), msg(message), otherPos(kNoPosition), type(ctRow) {}

ImportUserConflict::ImportUserConflict(DWORD row, DWORD otherRow, const LString& message)
    : pos(row), msg(message), otherPos(otherRow), type(ctOtherRow) {}

ImportUserConflict::ImportUserConflict(DWORD row, const OId& user, const LString& message)
    : pos(row), msg(message), otherPos(kNoPosition), userOID(user), type(ctExistingUser) {}

void ImportUserConflict::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}

void ImportUserConflictList::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  Shape::ForceLoadVersion(version);
}

void ImportUserResult::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
  conflicts.ForceLoadVersion(version);
  users.ForceLoadVersion(version);
}

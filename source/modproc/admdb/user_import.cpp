#include "modproc/admdb/user_import.h"

#include <map>
#include <string>
#include <utility>

#include "document/admin/import_users.h"
#include "model/admin/admin_records.h"

namespace {

using ImportKeyMap = std::map<std::string, DWORD>;

std::string ImportKey(const LString& text) { return std::string(text.c_str(), text.length()); }

// The keys of a row or user: login, name followed by e-mail (only with an e-mail), name.
struct ImportKeys {
  std::string login, nameEmail, name;
  explicit ImportKeys(const UserItem& row) : login(ImportKey(row.Login())), name(ImportKey(row.Name())) {
    if (row.Email().length() > 0) nameEmail = name + ImportKey(row.Email());
  }
  ImportKeys(const LString& loginText, const LString& nameText, const LString& email)
      : login(ImportKey(loginText)), name(ImportKey(nameText)) {
    if (email.length() > 0) nameEmail = name + ImportKey(email);
  }
};

struct KnownImportKeys {
  ImportKeyMap login, nameEmail, name;
  void Remember(const ImportKeys& keys, DWORD position) {
    if (!keys.login.empty()) login.emplace(keys.login, position);
    if (!keys.nameEmail.empty()) nameEmail.emplace(keys.nameEmail, position);
    if (!keys.name.empty()) name.emplace(keys.name, position);
  }
};

enum class ImportKeyKind { kNone, kLogin, kNameEmail, kName };

// The identifying key of a row without identifier and where it matched; kNone when it has none
// or nothing matched.
std::pair<ImportKeyKind, DWORD> IdentifyingMatch(const ImportKeys& keys, const KnownImportKeys& known) {
  auto match = [](const ImportKeyMap& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? std::pair<bool, DWORD>{false, 0} : std::pair<bool, DWORD>{true, found->second};
  };
  if (!keys.login.empty()) {
    const auto [hit, at] = match(known.login, keys.login);
    return {hit ? ImportKeyKind::kLogin : ImportKeyKind::kNone, at};
  }
  if (!keys.nameEmail.empty()) {
    const auto [hit, at] = match(known.nameEmail, keys.nameEmail);
    return {hit ? ImportKeyKind::kNameEmail : ImportKeyKind::kNone, at};
  }
  if (!keys.name.empty()) {
    const auto [hit, at] = match(known.name, keys.name);
    return {hit ? ImportKeyKind::kName : ImportKeyKind::kNone, at};
  }
  return {ImportKeyKind::kNone, 0};
}

const char* DuplicateText(ImportKeyKind kind) {
  return kind == ImportKeyKind::kNameEmail ? "Duplicate name and email address" : "Duplicate name";
}

void CheckWithinList(ImportUserList& users, ImportUserConflictList& conflicts) {
  std::map<DWORD, DWORD> ids;
  KnownImportKeys known;
  for (DWORD pos = 0; pos < users.Count(); ++pos) {
    const ImportUser& row = users[pos];
    const ImportUser::ResolveMethod method = row.GetResolveMethod();
    const ImportKeys keys(row);
    if (::Valid(row.OID())) {
      const auto earlier = ids.find(row.OID().Number());
      if (earlier != ids.end() && method == ImportUser::rmReport)
        conflicts.Append(ImportUserConflict(pos, earlier->second, "Duplicate object id"));
    } else {
      const auto [kind, at] = IdentifyingMatch(keys, known);
      if (kind == ImportKeyKind::kLogin)
        conflicts.Append(ImportUserConflict(pos, at, "Duplicate login name"));
      else if (kind != ImportKeyKind::kNone && method != ImportUser::rmImportAsNew)
        conflicts.Append(ImportUserConflict(pos, at, DuplicateText(kind)));
    }
    if (::Valid(row.OID())) ids.emplace(row.OID().Number(), pos);
    known.Remember(keys, pos);
  }
}

void CheckAgainstInstitution(ImportUserList& users, ImportUserConflictList& conflicts,
                             const OID_Institution& institution) {
  std::map<DWORD, DWORD> stored;  // identifiers of the institution's users
  KnownImportKeys known;
  UserInstitutionNameCursor cursor;
  cursor.Restrict(UserInstitutionNameKey(institution));
  for (; cursor.Valid(); cursor++) {
    const User& user = std::as_const(cursor)();
    const DWORD id = user.ObjectId().Number();
    stored.emplace(id, id);
    known.Remember(ImportKeys(user.LoginName(), user.Name(), user.EMail()), id);
  }
  for (DWORD pos = 0; pos < users.Count(); ++pos) {
    ImportUser& row = users[pos];
    const ImportUser::ResolveMethod method = row.GetResolveMethod();
    if (::Valid(row.OID())) {
      if (stored.count(row.OID().Number()) != 0) continue;
      if (method != ImportUser::rmImportAsNew) {
        conflicts.Append(ImportUserConflict(pos, "Cannot find the user when trying to update, user might have been removed"));
        continue;
      }
      row.SetOID(OID_User());
    }
    const auto [kind, userId] = IdentifyingMatch(ImportKeys(row), known);
    if (kind == ImportKeyKind::kNone) continue;
    if (kind == ImportKeyKind::kLogin || method == ImportUser::rmUpdateExisting)
      row.SetOID(OID_User(userId));
    else if (method == ImportUser::rmReport)
      conflicts.Append(ImportUserConflict(pos, OId(userId), DuplicateText(kind)));
  }
}

void CheckCourse(ImportUserList& users, ImportUserConflictList& conflicts, const OID_Course& course) {
  for (DWORD pos = 0; pos < users.Count(); ++pos) {
    const ImportUser& row = users[pos];
    if (!::Valid(row.OID()) || row.GetResolveMethod() != ImportUser::rmReport) continue;
    CourseUserUserCourseCursor memberships;
    memberships.Restrict(CourseUserUserCourseKey(row.OID()));
    for (; memberships.Valid(); memberships++) {
      if (std::as_const(memberships)->Course_OID() == course) {
        conflicts.Append(ImportUserConflict(pos, "User has already been assigned to the course"));
        break;
      }
    }
  }
}

}  // namespace

DWORD ValidateUsersForImport(ImportUserResult& result, const ImportUserList& list, const OID_Institution& institution,
                             const OID_Course& course) {
  ImportUserList users;
  for (DWORD i = 0; i < list.Count(); ++i)
    if (list[i].GetResolveMethod() != ImportUser::rmSkip) users.Append(list[i]);
  ImportUserConflictList conflicts;
  for (DWORD pos = 0; pos < users.Count(); ++pos) {
    ImportUser& row = users[pos];
    if (!::Valid(row.Institution()))
      row.Institution(institution);
    else if (row.Institution() != institution)
      conflicts.Append(
          ImportUserConflict(pos, "Institution for this user is not the same as the one you are trying to import into"));
  }
  if (conflicts.Count() == 0) CheckWithinList(users, conflicts);
  if (conflicts.Count() == 0) CheckAgainstInstitution(users, conflicts, institution);
  if (conflicts.Count() == 0 && ::Valid(course)) CheckCourse(users, conflicts, course);
  result.Users(users);
  result.Conflicts(conflicts);
  return conflicts.Count();
}

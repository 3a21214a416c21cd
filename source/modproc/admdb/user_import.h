// Checking a class list before it is imported into an institution.
//
// `ValidateUsersForImport` copies the rows that are not discarded into the result, gives rows
// without institution the target institution, and reports conflicts in stages: a row of another
// institution; then rows that clash with earlier rows (identifier, login, name and e-mail,
// name); then rows that clash with the institution's users (a matching login binds the row to
// that user, a matching name or name and e-mail is a conflict unless the row's resolve method
// decides it); then, with a course, rows whose user already belongs to it. Each stage runs only
// when the earlier ones found nothing. Keys compare byte for byte; an empty key never matches.
// Answers the number of conflicts.
#pragma once

#include "gen/model/gameoid.h"
#include "standard/widths.h"

class ImportUserList;
class ImportUserResult;

DWORD ValidateUsersForImport(ImportUserResult& result, const ImportUserList& list, const OID_Institution& institution,
                             const OID_Course& course);

#include "document/firm/tagged_old_form.h"

#include "standard/check.h"

#define kSourcePath "source\\document\\firm\\oldform"

void RequireOldFormVersion(const VersionId& version, DWORD word, const char* checkText) {
  ::CheckCondition(version.Number() != word, kSourcePath, __LINE__, checkText, ::kPreCondition, true);
}

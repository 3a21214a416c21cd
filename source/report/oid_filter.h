// OIDFilter: a cursor filter holding a set of object identifiers.
//
// Attached to a cursor under the name "primaryOIDFilter", it lets the cursor visit only records
// whose primary identifier is in the set. `SetData` reads the set from comma-separated decimal
// numbers (empty fields skipped, duplicates kept once); a field that reads as 0 (letters, "0")
// is refused with `Xmsg` and leaves the set empty. Not synchronised.
#pragma once

#include <set>

#include "collect/dbbase/kscursor.h"
#include "collect/dbbase/oid.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class OIDFilter : public baseFilter {
 public:
  OIDFilter() = default;
  explicit OIDFilter(const LString& text);
  OIDFilter(const OIDFilter& other) = default;
  OIDFilter& operator=(const OIDFilter& other) = default;
  ~OIDFilter() override;

  void SetData(const LString& text);
  bool Contains(const OId& id) const { return ids_.count(id.Number()) != 0; }
  DWORD Count() const { return static_cast<DWORD>(ids_.size()); }

 private:
  std::set<DWORD> ids_;
};

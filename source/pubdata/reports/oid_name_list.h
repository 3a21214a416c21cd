// OIDNameList: selection lists of entities shown by name and acted on by object identifier
// (courses, institutions, servers and worlds, chat groups).
//
// The list owns its entries (`OIDName`: an identifier and a name) in insertion order and keeps
// two indexes over them: by identifier (unsigned order, unique) and by name (ignoring case;
// equal names stay in insertion order). Positions (`At`) count in identifier order or, after
// `SortByName()`, in name order. Identifiers are unique: inserting one that is present raises
// `Xmsg` and leaves the list as it was. The typed lists of the login data store insert, remove
// and find through the underscore operations.
//
// Both classes are registered data classes ("OIDName", "OIDNameList"). Stream form (a wire
// format of the public-access modules), every entry travelling three times:
//
//   OIDName       oid (unsigned 32-bit), name (LString)
//   OIDNameList   bool oidOrder;
//                 oids:  signed 32-bit count, then the identifier index's entries level by level
//                        from the root (each an OIDName);
//                 names: the same for the name index;
//                 data:  unsigned 32-bit count, then the entries in insertion order
//
// Reading takes the entries of the data section and rebuilds both indexes over them; index
// sections that do not hold the same entries, and repeated identifiers, raise `Xmsg` and leave
// the list empty. Setting a list from named values likewise takes "oidOrder" and "data" only.
//
// Fatal checks: "i < Count()" in `At`, "p != NULL" when `_Remove` names an absent identifier.
// Not synchronised: one thread at a time.
#pragma once

#include <memory>

#include "collect/dbbase/oid.h"
#include "pubdata/reports/record_class.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class OIDName : public NamedDefinition {
 public:
  OIDName() = default;
  OIDName(const OId& id, const LString& text) : oid(id), name(text) {}
  OIDName(const OIDName& other) : NamedDefinition(), oid(other.oid), name(other.name) {}
  OIDName& operator=(const OIDName& other) = default;
  ~OIDName() override = default;

  const OId& Oid() const { return oid; }
  const LString& Name() const { return name; }

  KS_RECORD_CLASS(OIDName)

 private:
  OId oid;
  LString name;
};

class OIDNameList : public NamedDefinition {
 public:
  class OIDs;
  class Names;
  class Data;

  OIDNameList();
  // Copies of the other's entries, in identifier order whatever the other's order.
  OIDNameList(const OIDNameList& other);
  // Copies of the other's entries in its insertion order; this list keeps its order setting.
  OIDNameList& operator=(const OIDNameList& i);
  ~OIDNameList() override;

  void SortByName() { oidOrder = false; }
  void SortByOID() { oidOrder = true; }
  DWORD Count() const;
  // The entry at a position in the current order (fatal pre-condition "i < Count()").
  const OIDName& At(const unsigned int& i) const;
  OIDName& At(const unsigned int& i);
  void Clear();

  KS_RECORD_CLASS(OIDNameList)

 protected:
  // Appends a copy and indexes it; the stored entry.
  OIDName& _Insert(const OIDName& entry);
  // Removes the entry with the identifier (fatal check "p != NULL" when absent).
  void _Remove(const OId& oid);
  void _RemoveIndex(const unsigned int& i);
  // The entry with the identifier, or null.
  const OIDName* _Find(const OId& oid) const;

 private:
  OIDName* EntryAt(unsigned int i) const;
  // Indexes every entry of `data` again; repeated identifiers empty the list and raise `Xmsg`.
  void RebuildIndexes();

  bool oidOrder = true;
  std::unique_ptr<OIDs> oids;
  std::unique_ptr<Names> names;
  std::unique_ptr<Data> data;
};

#include "document/admin/institution_item.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;

InstitutionItem Institution(DWORD id, const char* name) {
  InstitutionItem item;
  item.InstitutionOID(OID_Institution(id));
  item.Name(name);
  return item;
}

TEST(InstitutionItem, PlaceHoldersBelongToTheUnversionedForm) {
  InstitutionItem item = Institution(3, "U");
  item.NumCourses(32767);
  item.Notes("n");
  // instOID 3, "U", the two counts (XDR ints), "" (logical name).
  const std::string head = "00 00 00 03 00 00 00 01 55 00 00 00 00 00 7F FF 00 00 00 00 00 00 00 00 ";
  const std::string tail = "00 00 00 00 00 00 00 00 FF FF FF FF";  // not retired; the null date
  const std::string placeHolders = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ";
  InstitutionItem v0(item);
  v0.ForceLoadVersion(VersionId(0));
  EXPECT_EQ(XdrHexOf(v0), head + placeHolders + tail);
  InstitutionItem read;
  read.Notes("kept");
  ReadXdrHex(head + placeHolders + tail, read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(Str(read.Notes()), "kept");
  EXPECT_EQ(read.NumCourses(), 32767);

  InstitutionItem v1(item);
  v1.ForceLoadVersion(VersionId(1));
  const std::string one = XdrHexOf(v1);
  EXPECT_EQ(one.find("6E 00 00 00"), std::string::npos);  // no notes
  EXPECT_EQ(XdrHexOf(item).substr(24, head.size() + 24), head + "00 00 00 01 6E 00 00 00 ");
}

TEST(InstitutionList, MatchesOnlyValidIdentifiers) {
  InstitutionList list;
  EXPECT_EQ(list.Find(OID_Institution(4)), -1);
  list.Append(Institution(0, "none"));
  list.Append(Institution(4, "first"));
  list.Append(Institution(4, "second"));
  EXPECT_EQ(list.Find(OID_Institution(4)), 1);
  EXPECT_FATAL(list.Find(OID_Institution(0)), "::Valid(a)");
  list.Remove(Institution(0, "x"));
  list.Modify(Institution(0, "x"));
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_EQ(Str(list[0].Name()), "none");
  list.Modify(Institution(4, "changed"));
  EXPECT_EQ(Str(list[1].Name()), "changed");
  list.Remove(Institution(4, ""));
  EXPECT_EQ(Str(list[1].Name()), "second");
  EXPECT_FATAL(list.Remove(2), "index < instArray->Count()");
  list.ForceLoadVersion(VersionId(1));
  EXPECT_EQ(list[1].GetLoadVersion().Number(), 1u);
  EXPECT_FATAL(list.ForceLoadVersion(VersionId(2)), "::Compare(x, loadVersion) <= 0");
  EXPECT_EQ(InstitutionList(list).GetLoadVersion().Number(), 2u);
}

TEST(AdminControlItem, OneFixedLayout) {
  const AdminControlItem empty;
  EXPECT_EQ(XdrHexOf(empty), "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                             "00 00 00 00");
  AdminControlItem item;
  item.UniversalPassword("pw");
  item.MoveAppSetDelaySecs(30);
  item.InternalMinVersionOID(OId(8));
  item.DisableExpiredCourses(true);
  const std::string bytes =
      "00 00 00 02 70 77 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 1E 00 00 00 00 00 00 00 08 00 00 00 01";
  EXPECT_EQ(XdrHexOf(item), bytes);
  AdminControlItem read;
  ReadXdrHex(bytes, read);
  EXPECT_TRUE(read == item);
}

}  // namespace

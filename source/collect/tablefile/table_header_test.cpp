// Table keys and table header records: how keys are made from fields, and the header's stream
// form in both versions (the byte examples are the engine's own).
#include <gtest/gtest.h>

#include "collect/containers/string_hash.h"
#include "collect/tablefile/table_header.h"
#include "collect/tablefile/table_key.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"

using testing_bytes::Hex;

namespace {

Field HeaderField(const char* name, dbFieldType type, LONG length) {
  Field field;
  field.Name() = name;
  field.LogicalType(type);
  field.Length(length);
  return field;
}

TEST(TableTemplateKey, KindsComeFromTheLogicalTypes) {
  Field industry = HeaderField("Industry_OID", dbOID, 4);
  industry.Number(1);
  Field name = HeaderField("Name", dbSTRING, 30);
  name.Number(2);
  Table_Template_Key key;
  key.AddField(industry);
  key.AddField(name);
  EXPECT_EQ(key.NumFields(), 2);
  EXPECT_EQ(key.FieldsUsed(), 2);
  EXPECT_EQ(key.FieldType(0), baseKey::kfOId);
  EXPECT_EQ(key.FieldType(1), baseKey::kfString);
  EXPECT_EQ(key.FieldNum(1), 2);
  EXPECT_XMSG(key.AddField(dbBLOB, 3), "Unhandled type in Table_Template_Key");
  key.AddField(dbBOOL, 3);
  EXPECT_EQ(key.FieldType(2), baseKey::kfBool);
  key.AddField(dbDATE, 4);
  EXPECT_FATAL(key.AddField(dbINT32, 5), "NumFields() < MAXKEYFIELDS");
}

TEST(TableTemplateKey, CopiesAreDeepAndUseEveryFieldUnlessTheyRestrict) {
  Table_Template_Key key;
  key.AddField(dbSTRING, 1);
  key.AddField(dbINT32, 2);
  key.AddField(dbDATE, 3);
  const LString text("first");
  key.Value(0, &text);
  _TableRestrictionKey restriction(key);
  restriction.FieldsUsed(1);
  EXPECT_EQ(Table_Template_Key(restriction).FieldsUsed(), 3);
  EXPECT_EQ(_TableRestrictionKey(restriction).FieldsUsed(), 1);
  restriction.FieldsUsed(3);
  EXPECT_FATAL(restriction.FieldsUsed(4), "num <= NumFields()");

  std::unique_ptr<baseKey> clone = key.Clone();
  const LString changed("second");
  clone->Value(0, &changed);
  EXPECT_EQ(*static_cast<const LString*>(key.Value(0)), LString("first"));
}

TEST(TableTemplateKey, UnusedFieldsOrderBeforeEveryValue) {
  Table_Template_Key a;
  a.AddField(dbINT32, 1);
  a.AddField(dbINT32, 2);
  const int one = 1;
  const int two = 2;
  a.Value(0, &one);
  a.Value(1, &two);
  _TableRestrictionKey b(a);
  b.FieldsUsed(1);
  EXPECT_EQ(CompareTableKeys(a, b), 1);
  EXPECT_EQ(CompareTableKeys(b, a), -1);
  EXPECT_EQ(CompareTableKeys(b, b), 0);
  Table_Template_Key shorter;
  shorter.AddField(dbINT32, 1);
  shorter.Value(0, &one);
  EXPECT_EQ(CompareTableKeys(a, shorter), 1);
}

TEST(TableHeadRecTest, NamesAreHeldInCapitals) {
  TableHeadRec header("Decision", 4, "", "", "");
  EXPECT_EQ(header.LogicalName(), LString("DECISION"));
  EXPECT_EQ(header.Hash(), StringHash("DECISION"));
  EXPECT_FATAL(TableHeadRec("", 1, "", "", ""), "logicalName.length() > 0");
  EXPECT_FATAL(TableHeadRec("x", 0, "", "", ""), "tableNumber > 0");
}

TEST(TableHeadRecTest, StreamFormOfBothVersions) {
  TableHeadRec header("A", 3, "", "", "");
  XDRInOutStream current;
  header >> current;
  EXPECT_EQ(Hex(current),
            "00 00 FF 00 00 00 07 D2 00 00 00 01 41 00 00 00 00 00 00 03 "
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");

  header.ForceLoadVersion(VersionId(1001));
  EXPECT_EQ(header.GetLoadVersion().Number(), 10u);
  XDRInOutStream old;
  header >> old;
  EXPECT_EQ(Hex(old), "00 00 00 0A 00 00 00 01 41 00 00 00 00 00 00 03 00 00 00 00 00 00 00 00");
  TableHeadRec back;
  back << old;
  EXPECT_EQ(back.GetLoadVersion().Number(), 10u);
  EXPECT_EQ(back.LogicalName(), LString("A"));
  EXPECT_EQ(back.TableNumber(), 3);
  EXPECT_EQ(back.ClassName().length(), 0u);
}

TEST(TableHeadRecTest, LoadVersions) {
  TableHeadRec header("A", 3, "", "", "");
  EXPECT_FATAL(header.ForceLoadVersion(VersionId(500)), "::Compare(x, TableHeadRecVersion) == 0 || ::Compare(x, 1001) >= 0");
  for (DWORD old : {10u, 1001u, 2000u}) {
    header.ForceLoadVersion(VersionId(old));
    EXPECT_EQ(header.GetLoadVersion().Number(), 10u) << old;
  }
  for (DWORD now : {2001u, 2002u}) {
    header.ForceLoadVersion(VersionId(now));
    EXPECT_EQ(header.GetLoadVersion().Number(), now);
  }
}

TEST(TableHeadRecTest, FieldsTakeNumbersClassLengthsAndPackedOffsets) {
  TableHeadRec header("Firm", 1, "Firm", "model", "model");
  header.AddField(HeaderField("Industry", dbOID, 4));
  header.AddField(HeaderField("Name", dbSTRING, 30));
  header.AddField(HeaderField("Period", dbINT16, 2));
  const WORD lengths[] = {4, 31, 2};
  const WORD offsets[] = {0, 4, 35};
  for (WORD i = 0; i < 3; ++i) {
    EXPECT_EQ(header.Fields()[i].Number(), i);
    EXPECT_EQ(header.Fields()[i].Fldlen(), lengths[i]);
    EXPECT_EQ(header.Fields()[i].StoredOffset(), offsets[i]);
    EXPECT_NE(header.Fields()[i].NullValue(), nullptr);
  }
}

TEST(TableHeadRecTest, IndexesFindTheirFieldsByNameAndKeepTheirTemplates) {
  TableHeadRec header("Firm", 1, "", "", "");
  header.AddField(HeaderField("ObjectId", dbAUTOINC, 4));
  header.AddField(HeaderField("Name", dbSTRING, 30));
  Index primary("PrimaryIndex", true, true);
  Field id = HeaderField("objectid", dbAUTOINC, 4);
  primary.AddField(&id);
  header.AddPrimaryIndex(primary);
  Index byName("ByName", false, false);
  Field name = HeaderField("Name", dbSTRING, 30);
  byName.AddField(&name);
  header.AddIndex(byName);
  Index broken("Broken", true, true);
  Field missing = HeaderField("Missing", dbINT32, 4);
  broken.AddField(&missing);
  EXPECT_XMSG(header.AddIndex(broken), "Failed to locate field Missing for index Broken on table FIRM");
  ASSERT_EQ(header.Indexes().Count(), 2u);
  EXPECT_EQ(header.PrimaryIndexDefinition(), &header.Indexes()[0]);
  EXPECT_EQ(header.Indexes()[1].TemplateKey().FieldType(0), baseKey::kfString);
  EXPECT_EQ(header.Indexes()[1].TemplateKey().FieldNum(0), 1);

  // Written and read back: the same fields, indexes and templates; no class offsets of its own.
  XDRInOutStream stream;
  header >> stream;
  TableHeadRec back;
  back << stream;
  EXPECT_EQ(stream.Len(), 0u);
  ASSERT_EQ(back.Fields().Count(), 2u);
  EXPECT_EQ(back.Fields()[1].Name(), LString("Name"));
  EXPECT_EQ(back.Fields()[1].Fldlen(), 31);
  EXPECT_EQ(back.Fields()[1].ClassOffset(), 0);
  ASSERT_EQ(back.Indexes().Count(), 2u);
  EXPECT_TRUE(back.Indexes()[0].PrimaryIndex());
  EXPECT_FALSE(back.Indexes()[1].Case());
  EXPECT_EQ(back.Indexes()[1].TemplateKey().FieldType(0), baseKey::kfString);
  EXPECT_EQ(&back.Indexes()[1].Fields()[0], &back.Fields()[1]);
}

TEST(TableHeadRecTest, StoredVersionsOutsideTheKnownOnesAreRefused) {
  XDRInOutStream stream;
  stream << static_cast<unsigned short>(11) << LString("A") << static_cast<unsigned short>(1);
  TableHeadRec back;
  EXPECT_THROW(back << stream, Xmsg);
}

}  // namespace

// Field, index, table, relationship and schema descriptions.
#include "collect/dbbase/schema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/dbbase/schema_stream.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "network/base64.h"
#include "standard/compressor.h"
#include "standard/memory_stream.h"
#include "support/debug_log_capture.h"

using testing_bytes::Hex;

namespace {

std::unique_ptr<Field> MakeField(const char* name, dbFieldType type, LONG length = 0, const char* className = "") {
  auto field = std::make_unique<Field>();
  field->Name() = name;
  field->LogicalType(type);
  field->Length(length);
  field->Decimals(0);
  field->ClassName(className);
  return field;
}

// A table with an identifier and further fields, each given as "name:type".
std::unique_ptr<TableBase> MakeTable(const char* name, std::vector<std::pair<const char*, dbFieldType>> fields,
                                     WORD id = 1) {
  auto table = std::make_unique<TableBase>(name);
  table->Id(id);
  table->AddField(MakeField("ObjectId", dbAUTOINC, 1, "OID_Thing").release());
  for (auto& [fieldName, type] : fields) table->AddField(MakeField(fieldName, type).release());
  table->PrimaryIndex().AddField(&table->Fields()[0]);
  table->PrimaryIndex().PrimaryIndex(true);
  return table;
}

template <class T>
std::string Written(const T& object) {
  XDRInOutStream stream;
  object >> stream;
  return std::string(stream.DataPtr(), stream.Len());
}

// ---------------------------------------------------------------------------------------------
// Fields

TEST(Field, IdentifierFieldAtVersion2000MatchesTheWorkedBytes) {
  auto field = MakeField("ObjectId", dbAUTOINC, 1, "OID_Firm");
  field->ForceLoadVersion(VersionId(2000));
  EXPECT_EQ(Hex(Written(*field)),
            "00 00 19 59 00 00 FF 00 00 00 07 D0 00 00 00 06 "      // tag, version 2000, type
            "00 00 00 08 4F 62 6A 65 63 74 49 64 "                  // ObjectId
            "00 00 00 01 00 00 00 00 "                              // length, decimals
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "      // four empty strings
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "      // the four flags
            "00 00 00 00 00 00 00 00 "                              // number, stored offset
            "00 00 00 08 4F 49 44 5F 46 69 72 6D "                  // OID_Firm
            "00 00 00 00 00 00 00 00 00 00 00 00");                 // include path, module, contents version
}

TEST(Field, OlderVersionsStreamTheirOwnForm) {
  auto field = MakeField("Data", dbBLOB, 0, "Chart");
  field->IncludePath("chart.h");
  field->ModuleName("ksdoc");
  field->ContentsVersion(VersionId(4));
  field->Filter("trim");
  field->ForceLoadVersion(VersionId(1001));
  EXPECT_EQ(field->ContentsVersion().Number(), 0u);
  const std::string bytes = Written(*field);

  XDRInOutStream stream;
  stream.Store(bytes.data(), static_cast<unsigned int>(bytes.size()));
  Field back;
  back << stream;
  EXPECT_EQ(back.GetLoadVersion().Number(), 1001u);
  EXPECT_EQ(back.ModuleName(), LString("ksdoc"));
  EXPECT_EQ(back.ContentsVersion().Number(), 0u);
  EXPECT_EQ(back.Filter().length(), 0u);
  EXPECT_EQ(Written(back), bytes);

  // A version word without the marker: the old short form.
  XDRInOutStream old;
  old << schema_tags::TagField << WORD{3} << WORD{dbINT32} << LString("n") << 4 << 0 << LString() << LString()
      << LString() << LString() << false << false << false << false << WORD{2} << WORD{0} << LString() << LString()
      << LString();
  Field three;
  three << old;
  EXPECT_EQ(three.GetLoadVersion().Number(), 3u);
  EXPECT_EQ(three.Number(), 2);
  EXPECT_EQ(old.Len(), 0u);
}

TEST(Field, StoredBytesThatBreakTheRulesRaiseXmsg) {
  XDRInOutStream wrongTag;
  wrongTag << WORD{1234} << WORD{1};
  Field field;
  EXPECT_XMSG(field << wrongTag, "The schema description is not valid (word == TagField)");
  XDRInOutStream tooNew;
  tooNew << schema_tags::TagField << VersionId(2003);
  EXPECT_XMSG(field << tooNew, "The schema description is not valid (::Compare(version, versionDBSupp) <= 0)");
}

TEST(FieldList, FirstWriteNumbersFreshFieldsByPosition) {
  FieldList list(true);
  for (const char* name : {"a", "b", "c"}) list.Append(MakeField(name, dbINT32).release());
  list[2].Number(9);
  Written(list);
  EXPECT_EQ(list[0].Number(), 0);
  EXPECT_EQ(list[1].Number(), 1);
  EXPECT_EQ(list[2].Number(), 9);
  EXPECT_EQ(list.Find("B"), &list[1]);
  EXPECT_EQ(list.Find(static_cast<unsigned short>(9)), &list[2]);
  EXPECT_EQ(list.FindName("C"), 2);
  EXPECT_EQ(list.FindName("d"), -1);
  EXPECT_FATAL(list[3], "pos < array.Count()");

  FieldList reference(false);
  EXPECT_FATAL(reference << XDROutStream(), "Ownership()");
}

TEST(Field, TypeNames) {
  EXPECT_EQ(Field::LogicalType(LString("dbstring")), dbSTRING);
  EXPECT_EQ(Field::LogicalType(LString("DBDATE")), dbDATE);
  EXPECT_XMSG(Field::LogicalType(LString("dbUndefined")), "Unknown field type dbUndefined");
  Field field;
  EXPECT_FATAL(field.LogicalType(), "logicalType != dbUndefined");
}

TEST(FieldLine, ParsesTheNineColumns) {
  struct Case {
    const char* line;
    const char* error;       // null: parses
    const char* lineBack;    // Fld2Str of the result
  };
  const Case cases[] = {
      {"dbSTRING,100,0,FALSE,,,,,", nullptr, "dbSTRING,100,0,FALSE,,,,,"},
      {"dbOID(OID_Firm),1,0,FALSE,,,,,", nullptr, "dbOID(OID_Firm),1,0,FALSE,,,,,"},
      {"dbINT32(OID_Firm),1,0,FALSE,,,,,", "logicalType=dbINT32, This type is NOT allowed type parameters.  ClassName=OID_Firm",
       nullptr},
      {"dbOID(OID_Firm*firm.h),1,0,FALSE,,,,,", "logicalType=dbOID, This type NOT allowed an include path", nullptr},
      {"dbBLOB(Chart*chart.h*ksdoc*3),0,0,TRUE,,,,\"a remark\",trim(2)", nullptr,
       "dbBLOB(Chart*chart.h*ksdoc*3),0,0,TRUE,,,,\"a remark\",trim(2)"},
      {"dbINT32,4,0,FALSE,,,,", nullptr, "dbINT32,4,0,FALSE,,,,,"},  // seven commas: no filter column
      {"dbINT32,4,0,FALSE,,,", "Short of parameters in line", nullptr},
      {"dbINT32,4,0,FALSE,010,\"010\",0x10,,", nullptr, "dbINT32,4,0,FALSE,\"8\",\"010\",\"16\",,"},
      {"dbINT32,-1,0,FALSE,,,,,", nullptr, "dbINT32,-1,0,FALSE,,,,,"},
      {"dbFLOAT,8,2,FALSE,\"1,5\",,,,", nullptr, "dbFLOAT,8,2,FALSE,\"1,5\",,,,"},  // a quoted comma
      {"dbINT32,x,0,FALSE,,,,,", "Invalid length in dbINT32,x,0,FALSE,,,,,", nullptr},
      {"dbINT32,1,0,FALSE,abc,,,,", "Invalid minValue in dbINT32,1,0,FALSE,abc,,,,", nullptr},
      {"dbOID(OID_Firm,1,0,FALSE,,,,,", "Unterminated bracket in dbOID(OID_Firm", nullptr},
      {"dbBLOB(C*p*m*x),1,0,FALSE,,,,,", "Invalid contentVersion in dbBLOB(C*p*m*x),1,0,FALSE,,,,,", nullptr},
      {"dbINT32,1,0,FALSE,,,,remark,", "The schema description is not valid (v[0] == '\"' && v[v.length()-1] == '\"')",
       nullptr},
      {"dbINT32,1,0,FALSE,,,,,(x)", "The schema description is not valid (pos2 > 0)", nullptr},
      {"dbINT32,1,0,FALSE,,,,,a,ignored", nullptr, "dbINT32,1,0,FALSE,,,,,a"},
  };
  for (const Case& c : cases) {
    Field field;
    if (c.error != nullptr) {
      EXPECT_XMSG(Str2Fld(field, c.line), c.error);
      continue;
    }
    Str2Fld(field, c.line);
    EXPECT_EQ(Fld2Str(field), LString(c.lineBack)) << c.line;
    Field again;
    Str2Fld(again, Fld2Str(field));
    EXPECT_EQ(Fld2Str(again), Fld2Str(field)) << c.line;
  }
  Field minus;
  Str2Fld(minus, "dbINT32,-1,0,FALSE,,,,,");
  EXPECT_EQ(minus.Length(), -1);
}

// ---------------------------------------------------------------------------------------------
// Indexes

TEST(Index, DefaultPrimaryIndexAndTheIdentifierRule) {
  TableBase table("T");
  const Index& primary = table.PrimaryIndex();
  EXPECT_TRUE(primary.Unique());
  EXPECT_TRUE(primary.Case());
  EXPECT_EQ(primary.Name().length(), 0u);
  EXPECT_FALSE(primary.PrimaryIndex());

  FieldList fields(true);
  fields.Append(MakeField("ObjectId", dbAUTOINC).release());
  fields.Append(MakeField("Other", dbINT32).release());
  fields[1].Number(1);
  Index one;
  one.AddField(&fields[0]);
  XDRInStream sink;
  one.DoStream(sink, fields);
  Index two;
  two.AddField(&fields[0]);
  two.AddField(&fields[1]);
  EXPECT_XMSG(two.DoStream(sink, fields),
              "Index::DoStream: In - Probable error in index - NULL field number & not Primary Index");
  Index second;
  second.AddField(&fields[1]);
  second.AddField(&fields[0]);
  second.DoStream(sink, fields);

  Index back;
  XDRInOutStream roundTrip;
  second.DoStream(static_cast<InStream&>(roundTrip), fields);
  back.DoStream(static_cast<const OutStream&>(roundTrip), fields);
  ASSERT_EQ(back.Fields().Count(), 2u);
  EXPECT_EQ(&back.Fields()[0], &fields[1]);
}

TEST(Index, IndexLines) {
  FieldList fields(true);
  for (const char* name : {"a", "b"}) fields.Append(MakeField(name, dbINT32).release());
  Index index;
  Index2Fld(index, fields, "NONUNIQUE,CASE,a,b");
  EXPECT_FALSE(index.Unique());
  EXPECT_TRUE(index.Case());
  ASSERT_EQ(index.Fields().Count(), 2u);
  EXPECT_EQ(index.Fields()[1].Name(), LString("b"));
  EXPECT_EQ(Index2Str(index), LString("NONUNIQUE,CASE,a,b"));
  Index empty;
  Index2Fld(empty, fields, "UNIQUE,NOCASE,");
  EXPECT_EQ(empty.Fields().Count(), 0u);
  EXPECT_XMSG(Index2Fld(empty, fields, "UNIQUE,CASE"), "Short of index parameters in line");
  EXPECT_XMSG(Index2Fld(empty, fields, "Uniq,CASE,a"), "Invalid unique name Uniq");
  EXPECT_XMSG(Index2Fld(empty, fields, "UNIQUE,Cse,a"), "Invalid case name Cse");
  EXPECT_XMSG(Index2Fld(empty, fields, "UNIQUE,CASE,z"), "Unable to match index field z");
}

int g_indexesDestroyed = 0;
struct CountedIndex : Index {
  ~CountedIndex() override { ++g_indexesDestroyed; }
};

TEST(IndexList, BoundsRemovalAndOwnership) {
  IndexList list(true);
  auto* kept = new CountedIndex;
  list.Append(kept);
  list.Append(new CountedIndex);
  EXPECT_XMSG(list[2], "_BaseIndexList::[] out of bounds");
  g_indexesDestroyed = 0;
  list.Remove(0);
  EXPECT_EQ(g_indexesDestroyed, 0);
  list.Clear();
  EXPECT_EQ(g_indexesDestroyed, 1);
  delete kept;
}

// ---------------------------------------------------------------------------------------------
// Tables

TEST(TableBase, StreamsAndWritesBackTheSameBytes) {
  auto table = MakeTable("Firm", {{"Name", dbSTRING}, {"Cash", dbMONEY}});
  auto* byName = new Index("ByName", false, false);
  byName->AddField(&table->Fields()[1]);
  table->SecondaryIndexes().Append(byName);
  table->ClassName("Firm");
  table->ModuleName("ksmodel");
  const std::string bytes = Written(*table);

  XDRInOutStream stream;
  stream.Store(bytes.data(), static_cast<unsigned int>(bytes.size()));
  TableBase back{LString()};
  back << stream;
  EXPECT_EQ(back.TableName(), LString("Firm"));
  EXPECT_EQ(back.Fields().Count(), 3u);
  EXPECT_EQ(back.SecondaryIndexes()[0].Name(), LString("ByName"));
  EXPECT_EQ(&back.SecondaryIndexes()[0].Fields()[0], &back.Fields()[1]);
  EXPECT_EQ(back.ModuleName(), LString("ksmodel"));
  EXPECT_EQ(Written(back), bytes);

  // At version 2000 the class and module names are not part of the form.
  back.ForceLoadVersion(VersionId(2000));
  const std::string old = Written(back);
  XDRInOutStream oldStream;
  oldStream.Store(old.data(), static_cast<unsigned int>(old.size()));
  TableBase oldBack{LString()};
  oldBack << oldStream;
  EXPECT_EQ(oldBack.ClassName().length(), 0u);
  EXPECT_EQ(Written(oldBack), old);
}

TEST(TableBase, FieldRulesAndFlushing) {
  auto table = MakeTable("T", {{"Name", dbSTRING}});
  EXPECT_FATAL(table->AddField(MakeField("NAME", dbSTRING).release()), "fieldList->Find(f->Name()) == NULL");
  table->FlushIndexes();
  EXPECT_FATAL(Written(*table), "fieldList != NULL && primaryIndex != NULL && secondaryIndexes != NULL");
  table->FlushFields();
  EXPECT_EQ(table->Fields().Count(), 0u);
}

TEST(TableBase, ReordersFieldsAfterTheSecondaryIndexes) {
  auto fields = std::make_unique<FieldList>(true);
  for (const char* name : {"a", "b", "c", "d"}) fields->Append(MakeField(name, dbINT32).release());
  IndexList indexes(true);
  auto* index = new Index("cb", false, false);
  index->AddField(&(*fields)[2]);
  index->AddField(&(*fields)[1]);
  indexes.Append(index);
  FieldList::ReorderByIndexes(fields, indexes);
  std::string order;
  for (DWORD i = 0; i < fields->Count(); ++i) {
    order += (*fields)[i].Name().c_str();
    EXPECT_EQ((*fields)[i].OurFld(), i + 1);
  }
  EXPECT_EQ(order, "acbd");
  EXPECT_TRUE(fields->Ownership());
}

TEST(TableBase, MoveAndTransfer) {
  auto table = MakeTable("Source", {{"x", dbINT32}});
  table->ClassName("C");
  TableBase moved(std::move(*table));
  EXPECT_EQ(moved.TableName(), LString("Source"));
  EXPECT_EQ(moved.Fields().Count(), 2u);
  EXPECT_EQ(moved.ClassName().length(), 0u);
  EXPECT_FATAL(table->Fields(), "fieldList != NULL");

  TableBase target("Target");
  moved.ClassName("K");
  TableBase::Transfer(moved, target);
  EXPECT_EQ(target.TableName(), LString("Source"));
  EXPECT_EQ(target.ClassName(), LString("K"));
  EXPECT_EQ(target.Fields().Count(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Relationships, dependency order and schemas

// Firm (ObjectId) and Attribute (ObjectId, Firm, Value) with a secondary index "Attribute" on
// Attribute.Firm; the master relationship Firm -> Attribute and its spawned dependent.
struct SampleSchema {
  SampleSchema() {
    schema.Insert(MakeTable("Firm", {{"Name", dbSTRING}}, 1).release());
    auto attribute = MakeTable("Attribute", {{"Firm", dbOID}, {"Value", dbINT32}}, 2);
    auto* index = new Index("Attribute", false, false);
    index->AddField(&attribute->Fields()[1]);
    attribute->SecondaryIndexes().Append(index);
    schema.Insert(attribute.release());

    auto* master = new Relationship(schema);
    master->Name("Attributes");
    master->LocalTable("Firm");
    master->RemoteTable("Attribute");
    master->LocalClass("Firm");
    master->RemoteClass("Attribute");
    master->RelType(Relationship::One2Many);
    FieldList local(false), remote(false);
    local.Append(&schema.Find("Firm")->Fields()[0]);
    remote.Append(&schema.Find("Attribute")->Fields()[1]);
    master->Fields(local);
    master->RemoteFields(remote);
    schema.Relationships().Append(master);

    ListOfTableBase::Cursor ours(schema), other(schema);
    ours.Find(LString("Firm"));
    other.Find(LString("Attribute"));
    spawned = &SpawnRelation(schema, ours, other, *master);
  }
  ListOfTableBase schema;
  Relationship* spawned;
};

TEST(Relationship, SpawnedDependentMirrorsTheMaster) {
  SampleSchema sample;
  const Relationship& master = sample.schema.Relationships()[0];
  const Relationship& dependent = *sample.spawned;
  EXPECT_EQ(master.RemoteIndex(), LString("Attribute"));
  EXPECT_EQ(dependent.RemoteIndex(), LString("Object"));
  EXPECT_EQ(dependent.Name(), LString("Firm"));
  EXPECT_EQ(dependent.Type(), Relationship::Dependent);
  EXPECT_EQ(dependent.RelType(), Relationship::One2One);
  EXPECT_EQ(dependent.LocalTable(), LString("Attribute"));
  EXPECT_EQ(dependent.RemoteTable(), LString("Firm"));
  EXPECT_EQ(dependent.LocalClass(), LString("Attribute"));
  EXPECT_TRUE(dependent.Required());
  EXPECT_EQ(&dependent.Fields()[0], &master.RemoteFields()[0]);
  EXPECT_EQ(sample.schema.Relationships().Count(), 2u);
}

TEST(Relationship, TypeWords) {
  ListOfTableBase schema;
  Relationship relationship(schema);
  relationship.Type(2);
  relationship.RelType(2);
  EXPECT_XMSG(relationship.TypeName(), "Unknown relationship type");
  EXPECT_XMSG(relationship.RelTypeName(), "Invalid relationship type");
  EXPECT_EQ(Relationship::Type(LString("dependent")), Relationship::Dependent);
  EXPECT_EQ(Relationship::RelType(LString("one2many")), Relationship::One2Many);
  EXPECT_XMSG(Relationship::Type(LString("boss")), "Invalid relationship type name boss");
}

TEST(Relationship, ReadingNeedsItsTables) {
  ListOfTableBase schema;
  Relationship written(schema);
  const std::string bytes = Written(written);
  XDRInOutStream stream;
  stream.Store(bytes.data(), static_cast<unsigned int>(bytes.size()));
  Relationship back(schema);
  EXPECT_XMSG(back << stream, "Unable to locate local table name");
}

// A schema of tables with dependent relationships given as "dependent -> master" pairs.
std::vector<WORD> Order(const std::vector<std::pair<const char*, WORD>>& tables,
                        const std::vector<std::pair<const char*, const char*>>& dependsOn) {
  ListOfTableBase schema;
  for (auto& [name, id] : tables) schema.Insert(MakeTable(name, {}, id).release());
  for (auto& [dependent, master] : dependsOn) {
    auto* relationship = new Relationship(schema);
    relationship->Type(Relationship::Dependent);
    relationship->LocalTable(dependent);
    relationship->RemoteTable(master);
    schema.Relationships().Append(relationship);
  }
  TableList order = TableDependencyOrder(schema);
  std::vector<WORD> numbers;
  for (DWORD i = 0; i < order.Count(); ++i) numbers.push_back(order[i]);
  return numbers;
}

TEST(TableDependencyOrder, MastersComeFirst) {
  using Numbers = std::vector<WORD>;
  // A (1), B (2), C (3): B depends on A and C on B, whatever their names.
  EXPECT_EQ(Order({{"zulu", 1}, {"mike", 2}, {"alpha", 3}}, {{"mike", "zulu"}, {"alpha", "mike"}}), (Numbers{1, 2, 3}));
  EXPECT_EQ(Order({{"Beta", 1}, {"alpha", 2}, {"GAMMA", 3}}, {}), (Numbers{2, 1, 3}));
  EXPECT_EQ(Order({{"a", 1}, {"b", 2}}, {{"a", "a"}}), (Numbers{1, 2}));  // a self-reference is ignored
  EXPECT_EQ(Order({{"a", 0}, {"b", 2}}, {{"a", "b"}}), (Numbers{2}));     // number 0: ordered, not listed
  EXPECT_FATAL(Order({{"a", 1}, {"b", 2}}, {{"a", "b"}, {"b", "a"}}), "count != 0");
}

TEST(ListOfTableBase, OrdersAndFindsTablesIgnoringCase) {
  ListOfTableBase schema;
  for (const char* name : {"Beta", "alpha", "GAMMA", "attrib"}) schema.Insert(MakeTable(name, {}).release());
  std::string order;
  for (ListOfTableBase::Cursor cursor(schema); cursor.Valid(); cursor++) order += std::string(cursor->TableName().c_str()) + " ";
  EXPECT_EQ(order, "alpha attrib Beta GAMMA ");
  EXPECT_NE(schema.Find("ATTRIB"), nullptr);
  EXPECT_EQ(schema.Find("missing"), nullptr);
  EXPECT_FATAL(schema.Insert(new TableBase(LString())), "i->TableName().length() > 0");

  ListOfTableBase::Cursor cursor(schema);
  EXPECT_TRUE(cursor.Find(LString("gamma")));
  cursor.Remove();
  EXPECT_EQ(schema.Count(), 3u);
}

TEST(ListOfTableBase, RoundTripKeepsTablesRelationshipsAndBytes) {
  SampleSchema sample;
  sample.schema.ForceLoadVersion(VersionId(2000));
  const std::string bytes = Written(sample.schema);
  EXPECT_EQ(Hex(bytes.substr(0, 16)), "00 00 19 69 00 00 FF 00 00 00 07 D0 00 00 00 02");
  EXPECT_EQ(Hex(bytes.substr(16, 24)), "00 00 19 68 00 00 FF 00 00 00 07 D0 00 00 00 09 41 74 74 72 69 62 75 74");

  XDRInOutStream stream;
  stream.Store(bytes.data(), static_cast<unsigned int>(bytes.size()));
  ListOfTableBase back;
  back << stream;
  EXPECT_EQ(stream.Len(), 0u);
  ASSERT_EQ(back.Count(), 2u);
  ASSERT_EQ(back.Relationships().Count(), 2u);
  const Relationship& master = back.Relationships()[0];
  EXPECT_EQ(&master.Fields()[0], &back.Find("Firm")->Fields()[0]);
  EXPECT_EQ(&master.RemoteFields()[0], &back.Find("Attribute")->Fields()[1]);
  EXPECT_EQ(back.Find("Firm")->ClassName().length(), 0u);  // a version-2000 schema has no class names
  EXPECT_EQ(Written(back), bytes);
}

// The snapshot text of a schema as the libraries ship them: Base64 of one compressed block of
// its XDR stream form.
LString Snapshot(const ListOfTableBase& schema) {
  const std::string bytes = Written(schema);
  XDRInOutStream plain;
  plain.Store(bytes.data(), static_cast<unsigned int>(bytes.size()));
  XDRInOutStream compressed;
  Compressor::Compress(plain, compressed, "ZL", Compressor::Level4);
  Base64String text;
  text.Encode(compressed);
  return text.Base64Str();
}

TEST(ListOfTableBase, SnapshotsOfEveryShippedVersionReadBack) {
  for (DWORD version : {1u, 1001u, 1002u, 2000u, 2001u, 2002u}) {
    SampleSchema sample;
    sample.schema.ForceLoadVersion(VersionId(version));
    ListOfTableBase back;
    GetListOfTableBase(back, Snapshot(sample.schema));
    EXPECT_EQ(back.GetLoadVersion().Number(), version);
    ASSERT_EQ(back.Count(), 2u) << version;
    EXPECT_NE(back.Find("firm"), nullptr) << version;
    EXPECT_EQ(back.Relationships().Count(), sample.schema.Relationships().Count()) << version;
    EXPECT_EQ(Written(back), Written(sample.schema)) << version;
  }
}

TEST(ListOfTableBase, DamagedSnapshotsFail) {
  ListOfTableBase schema;
  try {
    GetListOfTableBase(schema, "not*base64!");
    ADD_FAILURE() << "no exception";
  } catch (const Xfatal&) {
    ADD_FAILURE() << "fatal";
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), LString("Error - GetListOfTableBase.  Base64 Decoding encountered an error."));
  }
  EXPECT_FATAL(GetListOfTableBase(schema, LString()), "b64TableStreamString.length() > 0");

  // Valid Base64 that holds no compressed block: the decompressor's error passes after a log line.
  DebugLogCapture log;
  Base64String text;
  text.EncodeString("no block here");
  EXPECT_THROW(GetListOfTableBase(schema, text.Base64Str()), Xmsg);
  EXPECT_TRUE(log.Contains("GetListOfTableBase: Unknown Error during Stream"));
}

}  // namespace

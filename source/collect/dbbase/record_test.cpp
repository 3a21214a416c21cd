#include "collect/dbbase/record.h"

#include <gtest/gtest.h>

#include <string>

#include "collect/dbbase/context.h"
#include "collect/dbbase/field.h"
#include "collect/dbbase/record_model.h"
#include "collect/containers/string_hash.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"

namespace {

Record Row(std::initializer_list<std::pair<const char*, const char*>> fields, const char* table = "Firm") {
  Record record(table, Record::modification);
  for (auto& [name, value] : fields) record.Append(RecordField(name, value));
  return record;
}

TEST(Record, FieldsByNameIgnoringCase) {
  Record record = Row({{"name", "Acme"}});
  ASSERT_NE(record.Find("NAME"), nullptr);
  EXPECT_EQ(record.Find("NAME")->Value(), LString("Acme"));
  EXPECT_EQ(record.TableHash(), StringHash(LString("firm")));
  record.Replace("Cash", "10");
  record.Replace("name", "Bolt");
  EXPECT_EQ(record.Count(), 2u);
  EXPECT_EQ(record.Find("name")->Value(), LString("Bolt"));
  EXPECT_EQ(record.Find("missing"), nullptr);
}

TEST(Record, SameAsComparesTableAndFieldsInAnyOrder) {
  EXPECT_TRUE(Row({{"a", "1"}, {"b", "2"}}).SameAs(Row({{"b", "2"}, {"a", "1"}})));
  EXPECT_FALSE(Row({{"a", "1"}}).SameAs(Row({{"a", "2"}})));
  EXPECT_FALSE(Row({{"a", "1"}}).SameAs(Row({{"a", "1"}, {"b", "2"}})));
  EXPECT_FALSE(Row({{"a", "x"}}).SameAs(Row({{"a", "X"}})));
  EXPECT_FALSE(Row({}, "One").SameAs(Row({}, "Two")));
  EXPECT_TRUE(Row({}).SameAs(Row({})));
}

TEST(Record, ActionsAndTheUnwritableUnknown) {
  Record record = Row({{"a", "1"}});
  EXPECT_EQ(Deletor(record).Action(), Record::zap);
  EXPECT_EQ(Insertor(record).Action(), Record::insertion);
  record.Clear();
  EXPECT_EQ(record.Count(), 0u);
  XDRInOutStream stream;
  EXPECT_FATAL(record >> stream, "action > unknown && action <= zap");
  Modifier(record);
  record >> stream;
}

TEST(RecordField, VersionFormsOfTheStream) {
  RecordField field("a", "1");
  field.ForceLoadVersion(VersionId(1002));
  XDRInOutStream old;
  field >> old;
  EXPECT_EQ(old.Len(), 4u + 8u);  // no version: the hash and the counted text
  RecordField back;
  back << old;
  EXPECT_EQ(back.GetLoadVersion().Number(), 1002u);
  EXPECT_EQ(back.NameHash(), RecordField::Hash("A"));

  XDRInOutStream current;
  RecordField("a", "1") >> current;
  EXPECT_EQ(testing_bytes::Hex(current.DataPtr(), 8), "00 00 FF 00 00 00 07 D2");
}

TEST(RecordList, StreamsItsRecords) {
  RecordList list;
  EXPECT_EQ(list.Append(Row({{"a", "1"}})), 0u);
  EXPECT_EQ(list.Append(Deletor(Row({{"b", "2"}}))), 1u);
  XDRInOutStream stream;
  list >> stream;
  RecordList back;
  back << stream;
  ASSERT_EQ(back.Count(), 2u);
  EXPECT_TRUE(back[0].SameAs(list[0]));
  EXPECT_EQ(back[1].Action(), Record::zap);
  EXPECT_EQ(stream.Len(), 0u);

  XDRInOutStream bad;
  bad << WORD{6502} << WORD{1} << WORD{0} << DWORD{0};
  Record record;
  EXPECT_XMSG(record << bad, "The schema description is not valid (action > unknown && action <= zap)");
}

}  // namespace

namespace {

std::string RecordBlobBytes(const Blob& blob) { return std::string(reinterpret_cast<const char*>(blob.Data()), blob.Size()); }

Field BlobField(const char* className, const char* moduleName) {
  Field field;
  field.Name() = "Data";
  field.LogicalType(dbBLOB);
  field.ClassName(className);
  field.ModuleName(moduleName);
  return field;
}

}  // namespace

TEST(BlobText, PlainBytesTravelAsBase64) {
  const Field field = BlobField("", "");
  Blob blob;
  blob.Set("\x00\x01" "any bytes" "\xff", 12);
  LString text;
  BlobToString(blob, field, text);
  EXPECT_EQ(text, LString("AAFhbnkgYnl0ZXP/"));
  Blob back;
  StringToBlob(text, field, back);
  EXPECT_EQ(RecordBlobBytes(back), RecordBlobBytes(blob));

  Blob empty;
  BlobToString(empty, field, text);
  EXPECT_EQ(text.length(), 0u);
  StringToBlob(LString(), field, back);
  EXPECT_EQ(back.Size(), 0u);
}

TEST(BlobText, ObjectsOfARegisteredClassTravelAsStructuredTextInTheCurrentForm) {
  const Field field = BlobField("Context", "ksbase");
  Context context;
  context.Add("GamePeriod", short{4}, true);
  context.Add("FirmName", LString("Wheels"), false);
  context.ForceLoadVersion(VersionId(0));  // stored in the form before versions
  XDRInOutStream old;
  old << context;
  Blob blob;
  blob.Set(old);

  LString text;
  BlobToString(blob, field, text);
  EXPECT_EQ(text[0], '{');
  Blob back;
  StringToBlob(text, field, back);
  // The old form keeps names in lower case; the current form of what it holds:
  Context read;
  old >> read;
  read.ForceLoadVersion(VersionId(3));
  XDRInOutStream current;
  current << read;
  EXPECT_EQ(RecordBlobBytes(back), std::string(current.DataPtr(), current.Len()));
}

TEST(BlobText, TextsThatCannotBecomeABlobLeaveItEmpty) {
  Blob blob;
  blob.Set("x", 1);
  Field text = BlobField("Context", "ksbase");
  text.LogicalType(dbSTRING);
  EXPECT_XMSG(StringToBlob("{ }", text, blob), "StringToBlob: Error - structured blob without class and/or decoding module");
  EXPECT_EQ(blob.Size(), 0u);
  EXPECT_XMSG(StringToBlob("{ }", BlobField("NoSuchClass", "ksbase"), blob),
              "StringToBlob: Error - NoSuchClass is not registered in ksbase");
  try {
    StringToBlob("{ nonsense", BlobField("Context", "ksbase"), blob);
    ADD_FAILURE() << "accepted";
  } catch (const Xmsg& failure) {
    const std::string why = failure.why().c_str();
    EXPECT_EQ(why.rfind("StringToBlob: Error - stream failed - ", 0), 0u) << why;
    EXPECT_NE(why.find(" - Context in ksbase"), std::string::npos) << why;
  }
  EXPECT_EQ(blob.Size(), 0u);
  EXPECT_XMSG(StringToBlob("not*base64", BlobField("", ""), blob),
              "StringToBlob: Error - Base64 Decoding encountered an error.");
}

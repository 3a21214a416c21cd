#include "collect/record.h"

#include <gtest/gtest.h>

#include <string>

#include "collect/string_hash.h"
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

// The data-class layer on probe classes that use every option: a typed item with version
// gates, a placeholder slot, a reordered and renamed field table; a model item with a late
// version, an old-form header of two words and copies at version 0; a class built on it; a
// list and an example list.
#include "document/dataclass/data_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "document/dataclass/record_lists_impl.h"
#include "document/values/tagged_value_list.h"
#include "gen/model/modeloid.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"
#include "support/lstring_text.h"
#include "support/xmsg_text.h"
#include "system/class_init.h"

#define kSourcePath "test\\document\\dataclass\\record"

// ---------------------------------------------------------------------------------------------
// Probe classes

#define KS_PROBE_DECISION_FIELDS(X)                                              \
  X(FIELD, OID_Decision, objectId, OID, "objectId", Always)                     \
  X(FIELD, short, period, Period, "period", Always)                             \
  X(FIELD, OID_Firm, firmOID, FirmOID, "firmOID", Always)                       \
  X(FIELD, FixedText<10>, code, Code, "Code", TableName("code"))                \
  X(FIELD, LString, name, Name, "name", Always)                                 \
  X(SLOT, LONG, "numDistributors", Always)                                      \
  X(FIELD, DWORD, reps, Reps, "reps", Above(0))                                 \
  X(FIELD, double, margin, Margin, "margin", Since(7))                          \
  X(FIELD, bool, legacyFlag, LegacyFlag, "legacyFlag", Until(5))                \
  X(FIELD, double, shadow, Shadow, "shadow", TableOnly)                         \
  X(FIELD, unsigned short, streamOnly, StreamOnlyValue, "streamOnly", StreamOnly)

class ProbeDecisionItem : public TypedItem<ProbeDecisionItem, OID_Decision> {
 public:
  static constexpr char kClassName[] = "ProbeDecisionItem";
  static constexpr const char* kTableOrder[] = {"version", "objectId", "period",     "firmOID", "code",
                                                "name",    "margin",   "reps",       "legacyFlag", "shadow"};
  KS_RECORD_FIELDS(ProbeDecisionItem, KS_PROBE_DECISION_FIELDS)

  // The fields of the current form.
  bool operator==(const ProbeDecisionItem& other) const {
    return objectId == other.objectId && period == other.period && firmOID == other.firmOID && Code() == other.Code() &&
           name == other.name && reps == other.reps && margin == other.margin && streamOnly == other.streamOnly;
  }
};

// A list that streams no version, its items under "items".
class ProbeDecisionList : public DataList<ProbeDecisionList, ProbeDecisionItem, OID_Decision> {
 public:
  static constexpr char kClassName[] = "ProbeDecisionList";
  static constexpr bool kStreamsVersion = false;
  static constexpr const char* kItemsName = "items";
};

#define KS_PROBE_TAB_FIELDS(X)                                                   \
  X(FIELD, FixedText<10>, logical, Logical, "Logical", TableName("logical"))    \
  X(VERSION)                                                                    \
  X(FIELD, LString, desc, Description, "desc", Since(2))

class ProbeTab : public ModelItem<ProbeTab> {
 public:
  static constexpr char kClassName[] = "ProbeTab";
  static constexpr DWORD kCurrentVersion = 2;
  static constexpr const char* kVersionName = "loadVersion";
  static constexpr bool kVersionInFields = true;
  using LegacyHeader = LegacyTagAndWord<105, 1>;
  KS_RECORD_FIELDS(ProbeTab, KS_PROBE_TAB_FIELDS)
};

#define KS_PROBE_MESSAGE_FIELDS(X)                                               \
  X(BASE, ProbeTab, "ProbeTab", Always)                                         \
  X(FIELD, FixedText<10>, group, Group, "Group", TableName("group"))            \
  X(FIELD, TaggedValueList, values, Values, "values", Always)

class ProbeMessage : public DerivedItem<ProbeMessage, ProbeTab> {
 public:
  static constexpr char kClassName[] = "ProbeMessage";
  KS_RECORD_FIELDS(ProbeMessage, KS_PROBE_MESSAGE_FIELDS)
};

class ProbeTabList : public ExampleList<ProbeTabList, ProbeTab> {
 public:
  static constexpr char kClassName[] = "ProbeTabList";
  void LoadExample() override {
    Empty();
    ProbeTab tab;
    tab.Logical("first");
    Append(tab);
    tab.Logical("second");
    Append(tab);
  }
};

// Never registered; its copies start at version 0.
class ProbeUnregistered : public TypedItem<ProbeUnregistered, OID_Firm> {
 public:
  static constexpr char kClassName[] = "ProbeUnregistered";
  static constexpr bool kCopiesStartAtZero = true;
#define KS_PROBE_UNREGISTERED_FIELDS(X) X(FIELD, OID_Firm, objectId, OID, "objectId", Always)
  KS_RECORD_FIELDS(ProbeUnregistered, KS_PROBE_UNREGISTERED_FIELDS)
};

KS_DEFINE_TYPED_ITEM(ProbeDecisionItem)
KS_DEFINE_DATA_LIST(ProbeDecisionList)
KS_DEFINE_MODEL_ITEM(ProbeTab)
KS_DEFINE_DERIVED_ITEM(ProbeMessage)
KS_DEFINE_EXAMPLE_LIST(ProbeTabList)
KS_DEFINE_TYPED_ITEM(ProbeUnregistered)

namespace {

#define KS_PROBE_CLASS_INIT(Class) \
  baseClassInit g_probeInit##Class(&RegisterRecordClass<Class>, &UnregisterRecordClass<Class>, 15050, kSourcePath, __LINE__)
KS_PROBE_CLASS_INIT(ProbeTab);
KS_PROBE_CLASS_INIT(ProbeMessage);
KS_PROBE_CLASS_INIT(ProbeTabList);
KS_PROBE_CLASS_INIT(ProbeDecisionItem);
KS_PROBE_CLASS_INIT(ProbeDecisionList);

using testing_bytes::Bytes;
using testing_bytes::Hex;
using testing_support::Str;
using testing_support::XmsgText;

template <class T>
std::string ProbeBytes(const T& record) {
  XDRInOutStream stream;
  stream << record;
  return Hex(stream);
}

template <class T>
void ReadProbeBytes(const std::string& hex, T& record) {
  XDRInOutStream stream;
  const std::string bytes = Bytes(hex);
  stream.Put(bytes.data(), static_cast<unsigned int>(bytes.size()));
  stream >> record;
  EXPECT_EQ(stream.Len(), 0u) << "bytes left unread";
}

ProbeDecisionItem SampleDecision() {
  ProbeDecisionItem item;
  item.OID(5);
  item.Period(-2);
  item.FirmOID(9);
  item.Code("AB");
  item.Name("n");
  item.Reps(3);
  item.Margin(0.25);
  item.LegacyFlag(true);
  item.Shadow(1.5);
  item.StreamOnlyValue(7);
  return item;
}

// The entries of a field table, in order.
std::vector<std::string> TableNames(const DataDefinition& definition) {
  std::vector<std::string> names;
  for (const DataDefinition::Element* e = definition.FirstElement(); e != nullptr; e = e->next) names.push_back(e->name);
  return names;
}

// ---------------------------------------------------------------------------------------------
// Stream forms by version gate

// The same record at the versions of its gates; each form read into a new record writes the
// same bytes back.
TEST(DataRecord, VersionGatesDecideTheFieldsOfEachForm) {
  const std::string head = "00 00 00 05  00 00 FF FE  00 00 00 09  00 00 00 02 41 42 00 00  00 00 00 01 6E 00 00 00";
  struct GateCase {
    DWORD version;
    std::string bytes;
  } cases[] = {
      // Version 0: no version at all; no reps (above 0), no margin (from 7), the flag (until 5).
      {0, head + " 00 00 00 00  00 00 00 01  00 00 00 07"},
      {4, "00 00 FF 00 00 00 00 04 " + head + " 00 00 00 00  00 00 00 03  00 00 00 01  00 00 00 07"},
      {6, "00 00 FF 00 00 00 00 06 " + head + " 00 00 00 00  00 00 00 03  00 00 00 07"},
      {15, "00 00 FF 00 00 00 00 0F " + head + " 00 00 00 00  00 00 00 03  3F D0 00 00 00 00 00 00  00 00 00 07"},
  };
  for (const GateCase& gate : cases) {
    SCOPED_TRACE(gate.version);
    ProbeDecisionItem item = SampleDecision();
    item.ForceLoadVersion(gate.version);
    EXPECT_EQ(ProbeBytes(item), Hex(Bytes(gate.bytes)));

    ProbeDecisionItem read;
    ReadProbeBytes(gate.bytes, read);
    EXPECT_EQ(read.GetLoadVersion().Number(), gate.version);
    EXPECT_EQ(ProbeBytes(read), Hex(Bytes(gate.bytes)));
    // Fields the form lacks keep what the object had; the table-only field is never streamed.
    EXPECT_EQ(read.Reps(), gate.version > 0 ? 3u : 0u);
    EXPECT_EQ(read.Margin(), gate.version >= 7 ? 0.25 : 0.0);
    EXPECT_EQ(read.LegacyFlag(), gate.version < 5);
    EXPECT_EQ(read.Shadow(), 0.0);
    EXPECT_EQ(read.StreamOnlyValue(), 7);
  }
}

TEST(DataRecord, PlaceholderIsWrittenAsZeroAndReadAway) {
  std::string bytes = ProbeBytes(SampleDecision());
  // The slot stands after the name: put 0x12345678 there.
  const std::string zeroSlot = "6E 00 00 00 00 00 00 00";
  ASSERT_NE(bytes.find(zeroSlot), std::string::npos);
  bytes.replace(bytes.find(zeroSlot), zeroSlot.size(), "6E 00 00 00 12 34 56 78");
  ProbeDecisionItem read;
  ReadProbeBytes(bytes, read);
  EXPECT_TRUE(read == SampleDecision());
  EXPECT_EQ(ProbeBytes(read), ProbeBytes(SampleDecision()));
}

TEST(DataRecord, FixedTextIsCutToItsWidthEverywhere) {
  ProbeDecisionItem item;
  item.Code("ABCDEFGHIJKLMNOP");
  EXPECT_EQ(Str(item.Code()), "ABCDEFGHIJ");
  // A longer text in the stream is cut by the setter when read.
  ProbeDecisionItem longer;
  longer.Name("x");
  std::string bytes = ProbeBytes(longer);
  const std::string emptyCode = "00 00 00 00 00 00 00 01 78";  // code "", then name "x"
  ASSERT_NE(bytes.find(emptyCode), std::string::npos);
  bytes.replace(bytes.find(emptyCode), emptyCode.size(),
                "00 00 00 0C 30 31 32 33 34 35 36 37 38 39 41 42 00 00 00 01 78");
  ProbeDecisionItem read;
  ReadProbeBytes(bytes, read);
  EXPECT_EQ(Str(read.Code()), "0123456789");
  EXPECT_EQ(Str(read.Name()), "x");
}

// A model item with the version after its first field, a two-word old-form header and
// current version 2.
TEST(DataRecord, LateVersionAndTwoWordHeaderKeepTheirForms) {
  ProbeTab tab;
  tab.objID = 4;
  tab.Logical("L");
  tab.Description("d");
  const std::string current = "00 00 00 04  00 00 00 01 4C 00 00 00  00 00 FF 00 00 00 00 02  00 00 00 01 64 00 00 00";
  EXPECT_EQ(ProbeBytes(tab), Hex(Bytes(current)));

  // At version 0 or 1 it is written in the old form: no marker, "tag" 105 and "version" 1,
  // no description; writing leaves it at version 1.
  const std::string legacy = "00 00 00 04  00 00 00 01 4C 00 00 00  00 00 00 69  00 00 00 01";
  for (DWORD version : {0u, 1u}) {
    tab.ForceLoadVersion(version);
    EXPECT_EQ(ProbeBytes(tab), Hex(Bytes(legacy)));
    EXPECT_EQ(tab.GetLoadVersion().Number(), 1u);
  }

  ProbeTab read;
  read.Description("kept");
  ReadProbeBytes(legacy, read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(Str(read.Description()), "kept");
  EXPECT_EQ(ProbeBytes(read), Hex(Bytes(legacy)));

  // Any tag is accepted; a version word other than 1 is malformed input.
  ReadProbeBytes("00 00 00 04  00 00 00 01 4C 00 00 00  00 00 00 00  00 00 00 01", read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(XmsgText([&] { ReadProbeBytes("00 00 00 04  00 00 00 00  00 00 00 69  00 00 00 02", read); }),
            "ProbeTab: malformed record: the old-form version word is 2, not 1 (version == 1)");
}

TEST(DataRecord, DerivedItemStreamsItsBasePartWhereItsListSays) {
  ProbeMessage message;
  message.objID = 4;
  message.Logical("L");
  message.Group("G");
  const std::string bytes =
      "00 00 FF 00 00 00 00 0F"                                         // the message's own version
      " 00 00 00 04  00 00 00 01 4C 00 00 00  00 00 FF 00 00 00 00 02"  // the tab part
      " 00 00 00 00"                                                    // its description
      " 00 00 00 01 47 00 00 00"                                        // "Group"
      " 00 00 FF 00 00 00 00 0F 00 00 00 00";                           // "values": empty list
  EXPECT_EQ(ProbeBytes(message), Hex(Bytes(bytes)));
  ProbeMessage read;
  ReadProbeBytes(bytes, read);
  EXPECT_EQ(Str(read.Logical()), "L");
  EXPECT_EQ(read.objID, 4);
  // Each part keeps its own load version.
  read.ForceLoadVersion(3);
  EXPECT_EQ(read.GetLoadVersion().Number(), 3u);
  EXPECT_EQ(read.ProbeTab::GetLoadVersion().Number(), 2u);

  StructuredStringInStream named;
  named << message;
  EXPECT_NE(Str(named.Text()).find("ProbeTab (ProbeTab)"), std::string::npos) << named.Text().c_str();

  // Cloning takes an object of the class itself.
  ProbeMessage clone;
  clone.Clone(static_cast<const Cloner&>(message));
  EXPECT_EQ(Str(clone.Group()), "G");
  EXPECT_EQ(clone.objID, 4);
  const ProbeTab tab;
  EXPECT_FATAL(clone.Clone(static_cast<const Cloner&>(tab)), "data != NULL");
}

// ---------------------------------------------------------------------------------------------
// Field tables and named values

TEST(DataRecord, FieldTablesFollowTheirOptions) {
  EXPECT_EQ(TableNames(ProbeDecisionItem::MyDataDefinition()),
            (std::vector<std::string>{"version", "objectId", "period", "firmOID", "code", "name", "margin", "reps",
                                      "legacyFlag", "shadow"}));
  EXPECT_EQ(TableNames(ProbeTab::MyDataDefinition()),
            (std::vector<std::string>{"baseModel", "logical", "loadVersion", "desc"}));
  EXPECT_EQ(TableNames(ProbeMessage::MyDataDefinition()), (std::vector<std::string>{"version", "ProbeTab", "group", "values"}));
  EXPECT_EQ(TableNames(ProbeTabList::MyDataDefinition()), (std::vector<std::string>{"version", "nextId", "data"}));
  EXPECT_EQ(TableNames(ProbeDecisionList::MyDataDefinition()), (std::vector<std::string>{"items"}));

  const DataDefinition::Element* code = ProbeDecisionItem::MyDataDefinition().FindElement("code");
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->simpleType, 14);  // a fixed character field, all 11 bytes
  EXPECT_EQ(code->size, 11u);
  const DataDefinition::Element* firm = ProbeDecisionItem::MyDataDefinition().FindElement("firmOID");
  ASSERT_NE(firm, nullptr);
  EXPECT_EQ(firm->simpleType, 9);  // a typed identifier is an OId
}

TEST(DataRecord, NamedValuesCarryTheTableAndSetAnotherObjectEqual) {
  const ProbeDecisionItem item = SampleDecision();
  Variable values;
  item >> values;
  const VarArray array(static_cast<TwoTupleList>(values));
  EXPECT_EQ(static_cast<DWORD>(array["version"]), 15u);
  EXPECT_EQ(Str(static_cast<LString>(array["code"])), "AB");
  EXPECT_EQ(static_cast<double>(array["shadow"]), 1.5);
  EXPECT_FALSE(array.Exists("streamOnly"));

  ProbeDecisionItem other;
  other.ForceLoadVersion(3);
  other << values;
  EXPECT_EQ(other.GetLoadVersion().Number(), 15u);  // "version" is a table entry
  other.StreamOnlyValue(7);                         // and "streamOnly" is not
  EXPECT_EQ(other, item);
}

TEST(DataRecord, UnregisteredClassHasNoTable) {
  EXPECT_FATAL(ProbeUnregistered::MyDataDefinition(), "cls has not been initialised");
  ProbeUnregistered item;
  Variable values;
  EXPECT_FATAL(item >> values, "cls has not been initialised");
  // Streaming needs no registration.
  item.OID(3);
  EXPECT_EQ(ProbeBytes(item), "00 00 FF 00 00 00 00 0F 00 00 00 03");
  // Copies of this class start at version 0, written without any version.
  const ProbeUnregistered copy(item);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(ProbeBytes(copy), "00 00 00 03");
}

// ---------------------------------------------------------------------------------------------
// Versions, copies and the streaming routine's checks

TEST(DataRecord, CopiesTakeTheCurrentVersionAndAssignmentKeepsItsOwn) {
  ProbeDecisionItem read;
  ReadProbeBytes("00 00 FF 00 00 00 00 02 " + std::string("00 00 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00") +
                     " 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00",
                 read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 2u);
  ProbeDecisionItem copy(read);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 15u);
  EXPECT_EQ(copy.OID().Number(), 5u);
  ProbeDecisionItem target;
  target.ForceLoadVersion(0);
  target = read;
  EXPECT_EQ(target.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(target.OID().Number(), 5u);
  EXPECT_EQ(static_cast<const OID_Decision&>(target).Number(), 5u);
}

TEST(DataRecord, StreamerNeedsExactlyOneStream) {
  const char* pairText = "(inStream == NULL && outStream != NULL) || (outStream == NULL && inStream != NULL)";
  ProbeDecisionItem item;
  XDRInOutStream stream;
  EXPECT_FATAL(ProbeDecisionItem::_Streamer(&stream, &stream, item), pairText);
  EXPECT_FATAL(ProbeDecisionItem::_Streamer(nullptr, nullptr, item), pairText);
  EXPECT_EQ(stream.Len(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Lists

ProbeDecisionItem ProbeWithId(LONG id, short period) {
  ProbeDecisionItem item;
  item.OID(id);
  item.Period(period);
  return item;
}

TEST(DataRecord, ListFindsActsOnTheFirstMatchAndReportsAbsence) {
  ProbeDecisionList list;
  list.Append(ProbeWithId(1, 10));
  list.Append(ProbeWithId(2, 20));
  list.Append(ProbeWithId(2, 21));
  EXPECT_EQ(list.Count(), 3u);
  EXPECT_TRUE(list.HasItem(2));
  EXPECT_EQ(list.GetItem(2).Period(), 20);
  EXPECT_EQ(list.GetIndexOfItem(2), 1);
  EXPECT_EQ(list.GetIndexOfItem(9), -1);
  EXPECT_FALSE(list.HasItem(9));
  EXPECT_FATAL(list.GetItem(9), "i < data->Count()");

  EXPECT_TRUE(list.Modify(ProbeWithId(2, 99)));
  EXPECT_EQ(list[1].Period(), 99);
  EXPECT_EQ(list[2].Period(), 21);
  EXPECT_FALSE(list.Modify(ProbeWithId(9, 1)));

  list.RemoveByOID(2);
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.GetItem(2).Period(), 21);
  list.RemoveByIndex(2);  // at the count: nothing
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_FATAL(list[2], "index < data->Count()");
  list[0].Period(5);
  EXPECT_EQ(list.GetItem(1).Period(), 5);
  list.Empty();
  EXPECT_EQ(list.Count(), 0u);
}

TEST(DataRecord, ListCopiesEqualityAndVersions) {
  ProbeDecisionList list;
  list.Append(ProbeWithId(1, 1));
  list.Append(ProbeWithId(2, 2));
  list.ForceLoadVersion(3);
  EXPECT_EQ(list[0].GetLoadVersion().Number(), 3u);
  list.Append(ProbeWithId(3, 3));
  EXPECT_EQ(list[2].GetLoadVersion().Number(), 15u);  // appended after: a copy at 15

  ProbeDecisionList copy(list);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 15u);
  EXPECT_EQ(copy.Count(), 3u);
  EXPECT_EQ(copy[0].GetLoadVersion().Number(), 15u);
  EXPECT_TRUE(copy == list);
  copy.RemoveByIndex(2);
  EXPECT_FALSE(copy == list);  // same first items, different counts, either order
  EXPECT_FALSE(list == copy);
  EXPECT_TRUE(copy != list);

  list = list;
  EXPECT_EQ(list.Count(), 3u);
  copy = list;
  EXPECT_EQ(copy.Count(), 3u);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 15u);
  EXPECT_EQ(list.GetLoadVersion().Number(), 3u);

  // Written and read back: the items in order (this list streams no version of its own, so
  // the one it has stays).
  ProbeDecisionList read;
  XDRInOutStream stream;
  stream << list;
  stream >> read;
  EXPECT_EQ(read.GetLoadVersion().Number(), 15u);
  // Each item keeps the version it was read at, to be written back in that form.
  EXPECT_EQ(read[0].GetLoadVersion().Number(), 3u);
  EXPECT_EQ(read[2].GetLoadVersion().Number(), 15u);
  EXPECT_TRUE(read == list);

  // An empty list: a count of 0; in named mode the items stand under "items".
  EXPECT_EQ(ProbeBytes(ProbeDecisionList()), "00 00 00 00");
  StructuredStringInStream named;
  named << list;
  EXPECT_NE(Str(named.Text()).find("items[2] (ProbeDecisionItem)"), std::string::npos) << named.Text().c_str();
}

TEST(DataRecord, ExampleListNumbersItsItems) {
  ProbeTabList list;
  ProbeTab tab;
  list.Append(tab);
  list.Append(tab);
  EXPECT_EQ(list[0].objID, 1);
  EXPECT_EQ(list[1].objID, 2);
  EXPECT_EQ(list.NextId(), 3u);
  struct NumberCase {
    LONG given;
    LONG kept;
    DWORD nextAfter;
  } cases[] = {{0, 3, 4}, {7, 7, 8}, {2, 2, 8}};
  for (const NumberCase& number : cases) {
    tab.objID = number.given;
    list.Append(tab);
    EXPECT_EQ(list[list.Count() - 1].objID, number.kept);
    EXPECT_EQ(list.NextId(), number.nextAfter);
  }
  ProbeTabList copy(list);
  EXPECT_EQ(copy.NextId(), 8u);
  EXPECT_EQ(copy.Count(), list.Count());

  // Created by name for examples.
  std::unique_ptr<BaseExample> made = BaseExample::CreateInstance("TaggedValueList");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<TaggedValueList*>(made.get()), nullptr);
  EXPECT_EQ(BaseExample::CreateInstance("NoSuchList"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Outside input

TEST(DataRecord, MalformedListsRaiseXmsg) {
  ProbeDecisionList list;
  // A count far beyond the data is refused before anything is read.
  EXPECT_EQ(XmsgText([&] { ReadProbeBytes("FF FF FF FF 00 00 00 00", list); }),
            "ProbeDecisionList: malformed record: a count of 4294967295 items in 4 bytes");
  // A record cut short.
  XDRInOutStream cut;
  const std::string bytes = Bytes("00 00 00 01 00 00 FF 00 00 00 00 0F 00 00");
  cut.Put(bytes.data(), static_cast<unsigned int>(bytes.size()));
  EXPECT_THROW(cut >> list, Xmsg);
}

TEST(DataRecord, NestingIsBoundedWhenReading) {
  // Tagged values nested n levels deep: every level is an item and its sub-list.
  const auto nested = [](int levels) {
    TaggedValueItem item("leaf", 1);
    for (int i = 0; i < levels; ++i) {
      TaggedValueList list;
      list.Append(item);
      item = TaggedValueItem("level", 1);
      item.SubList(list);
    }
    XDRInOutStream stream;
    stream << item;
    return Hex(stream);
  };
  TaggedValueItem read;
  ReadProbeBytes(nested(20), read);
  EXPECT_TRUE(read.HasSubList());
  EXPECT_EQ(XmsgText([&] { ReadProbeBytes(nested(40), read); }), "Records nested too deep");
  // The count is released after a failure: the next read starts afresh.
  ReadProbeBytes(nested(20), read);
}

}  // namespace

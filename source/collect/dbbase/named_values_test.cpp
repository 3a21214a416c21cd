#include "collect/dbbase/named_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "collect/dbbase/data_members.h"
#include "collect/containers/string_list.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "standard/date_time.h"
#include "standard/ini_resource.h"
#include "standard/mem_buffer.h"
#include "support/debug_log_capture.h"
#include "system/class_init.h"

namespace {

struct OID_Part : OId {
  OID_Part() = default;
  OID_Part(const OId& id) : OId(id) {}
};

enum class Colour : std::uint32_t { red = 1, blue = 7 };

class Inner : public NamedDefinition {
 public:
  static void Describe(DataDefinition& definition) {
    MemberTable<Inner>(definition).Member<&Inner::count>("count").Member<&Inner::label>("label");
  }
  LONG count = 0;
  LString label;
};

class Outer : public Inner {
 public:
  Outer() : ids(std::make_unique<DynamicValueArray<OId>>()), numbers(std::make_unique<DynamicValueArray<DWORD>>()),
            inners(std::make_unique<List<Inner>>()) {}
  static void Describe(DataDefinition& definition) {
    MemberTable<Outer>(definition)
        .Parent<Inner>()
        .Member<&Outer::text>("text")
        .Member<&Outer::flag>("flag")
        .Member<&Outer::small>("small")
        .Member<&Outer::medium>("medium")
        .Member<&Outer::tiny>("tiny")
        .Member<&Outer::real>("real")
        .Member<&Outer::when>("when")
        .Member<&Outer::part>("part")
        .Member<&Outer::pairs>("pairs")
        .Member<&Outer::array>("array")
        .Member<&Outer::strings>("strings")
        .Member<&Outer::version>("version")
        .Member<&Outer::chars>("chars")
        .Member<&Outer::colour>("colour")
        .Member<&Outer::ratio>("ratio")
        .Member<&Outer::hash>("hash")
        .Member<&Outer::nested>("nested")
        .Member<&Outer::settings>("settings")
        .Member<&Outer::bytes>("bytes")
        .Collection<&Outer::idsPointer>("ids")
        .Collection<&Outer::numbersPointer>("numbers")
        .Collection<&Outer::innersPointer>("inners");
  }

  LString text;
  bool flag = false;
  BYTE small = 0;
  WORD medium = 0;
  signed char tiny = 0;
  double real = 0;
  DateTime when;
  OID_Part part;
  TwoTupleList pairs;
  VarArray array;
  StringList strings;
  VersionId version;
  char chars[8] = {};
  Colour colour = Colour::red;
  float ratio = 0;
  MD5Hash hash;
  Inner nested;
  IniResource settings;
  MemoryBuffer bytes;
  std::unique_ptr<DynamicValueArray<OId>> ids;
  std::unique_ptr<DynamicValueArray<DWORD>> numbers;
  std::unique_ptr<List<Inner>> inners;
  DynamicValueArray<OId>* idsPointer = ids.get();
  DynamicValueArray<DWORD>* numbersPointer = numbers.get();
  List<Inner>* innersPointer = inners.get();
};

// Members the tables cannot convert.
class Awkward : public NamedDefinition {
 public:
  Awkward() : floats(std::make_unique<DynamicValueArray<float>>()) {}
  static void Describe(DataDefinition& definition) {
    MemberTable<Awkward>(definition)
        .Member<&Awkward::wide>("wide")
        .Member<&Awkward::big>("big")
        .Collection<&Awkward::floatsPointer>("floats");
  }
  unsigned long wide = 0;  // 8 bytes here: no unsigned size of the tables
  long double big = 0;     // no code at all
  std::unique_ptr<DynamicValueArray<float>> floats;
  DynamicValueArray<float>* floatsPointer = floats.get();
};

// A record class nested in another, registered under its qualified name.
struct Holder {
  class Part : public NamedDefinition {
   public:
    static void Describe(DataDefinition& definition) { MemberTable<Part>(definition).Member<&Part::size>("size"); }
    DWORD size = 0;
  };
};

class WithPart : public NamedDefinition {
 public:
  static void Describe(DataDefinition& definition) { MemberTable<WithPart>(definition).Member<&WithPart::part>("part"); }
  Holder::Part part;
};

class NeverRegistered : public NamedDefinition {
 public:
  static void Describe(DataDefinition&) {}
};

constexpr char kInner[] = "Inner";
constexpr char kOuter[] = "Outer";
constexpr char kAwkward[] = "Awkward";
void RegisterAll() {
  DataClass<Inner>::Register(kInner);
  DataClass<Outer>::Register(kOuter);
  DataClass<Awkward>::Register(kAwkward);
  DataClass<Holder::Part>::Register("Holder::Part");
  DataClass<WithPart>::Register("WithPart");
}
void UnregisterAll() {
  DataClass<WithPart>::Unregister();
  DataClass<Holder::Part>::Unregister();
  DataClass<Awkward>::Unregister();
  DataClass<Outer>::Unregister();
  DataClass<Inner>::Unregister();
}
baseClassInit g_testClasses(RegisterAll, UnregisterAll, 1050, "source\\collect\\named_values_test", __LINE__);

const Variable& Entry(const VarArray& values, const char* name) {
  const TwoTuple* pair = values.Find(name);
  EXPECT_NE(pair, nullptr) << name;
  static const Variable none;
  return pair ? pair->Value() : none;
}

TEST(DataDefinition, RegistryFindsByExactNameAndCreates) {
  EXPECT_NE(DataDefinition::FindDefinition("Outer"), nullptr);
  EXPECT_EQ(DataDefinition::FindDefinition("outer"), nullptr);
  std::unique_ptr<NamedDefinition> made = DataDefinition::CreateInstance("Inner");
  EXPECT_NE(dynamic_cast<Inner*>(made.get()), nullptr);
  EXPECT_EQ(DataDefinition::CreateInstance("Nothing"), nullptr);
}

TEST(DataDefinition, DuplicateNameIsLoggedAndTheFirstStays) {
  DebugLogCapture log;
  DataDefinition second;
  second.Init("Inner", []() -> std::unique_ptr<NamedDefinition> { return std::make_unique<Outer>(); },
              []() -> const DataDefinition& { return DataClass<Inner>::Definition(); });
  EXPECT_TRUE(log.Contains("DataDefinition::DataDefinition Error - Duplicate definition for Inner"));
  EXPECT_EQ(DataDefinition::FindDefinition("Inner"), &DataClass<Inner>::Definition());
  std::unique_ptr<NamedDefinition> made = DataDefinition::CreateInstance("Inner");
  EXPECT_EQ(dynamic_cast<Outer*>(made.get()), nullptr);
}

TEST(DataDefinition, ClassifiesMemberTypes) {
  const DataDefinition& outer = DataClass<Outer>::Definition();
  struct Case {
    const char* name;
    LONG code;
  };
  for (const Case& c : {Case{"text", 1}, Case{"flag", 2}, Case{"small", 3}, Case{"tiny", 4}, Case{"real", 5},
                        Case{"when", 8}, Case{"part", 9}, Case{"pairs", 10}, Case{"array", 10}, Case{"strings", 12},
                        Case{"version", 13}, Case{"chars", 14}, Case{"colour", 3}, Case{"ratio", 3}, Case{"hash", 1}, Case{"settings", 11},
                        Case{"bytes", 15}}) {
    const DataDefinition::Element* element = outer.FindElement(c.name);
    ASSERT_NE(element, nullptr) << c.name;
    EXPECT_EQ(element->simpleType, c.code) << c.name;
    EXPECT_EQ(element->accessType, DataDefinition::direct) << c.name;
  }
  EXPECT_STREQ(outer.FindElement("nested")->namedType, "Inner");
  EXPECT_STREQ(outer.FindElement("Inner")->namedType, "Inner");
  EXPECT_EQ(outer.FindElement("Inner")->accessType, DataDefinition::parent);
  EXPECT_EQ(outer.FindElement("ids")->accessType, DataDefinition::arrayptr);
  EXPECT_EQ(outer.FindElement("ids")->simpleType, 9);
  EXPECT_EQ(outer.FindElement("inners")->accessType, DataDefinition::listptr);
  EXPECT_EQ(DataDefinition::Classify(typeid(double), 8), 5u);
  EXPECT_EQ(DataDefinition::Classify(typeid(OID_Part), 16), 9u);
  EXPECT_EQ(DataDefinition::Classify(typeid(long double), 16), 0u);
  EXPECT_EQ(DataDefinition::Classify(typeid(IniResource), 0), 11u);
  EXPECT_EQ(DataDefinition::Classify(typeid(MemoryBuffer), 0), 15u);
}

TEST(DataDefinition, NestedClassIsFoundUnderItsQualifiedName) {
  EXPECT_STREQ(DataDefinition::RegisteredName(typeid(Holder::Part)), "Holder::Part");
  EXPECT_STREQ(DataClass<WithPart>::Definition().FindElement("part")->namedType, "Holder::Part");
  WithPart object;
  object.part.size = 12;
  VarArray values;
  ND_Peek(DataClass<WithPart>::Definition(), object, values);
  WithPart back;
  ND_Poke(DataClass<WithPart>::Definition(), back, values);
  EXPECT_EQ(back.part.size, 12u);
}

TEST(DataDefinition, UnresolvedMembersAreLeftOut) {
  const DataDefinition& awkward = DataClass<Awkward>::Definition();
  EXPECT_NE(awkward.FindElement("wide"), nullptr);
  EXPECT_EQ(awkward.FindElement("big"), nullptr);
  EXPECT_EQ(awkward.FindElement("floats"), nullptr);  // items are classified by type alone
  EXPECT_FATAL(DataClass<NeverRegistered>::Definition(), "cls has not been initialised");
}

TEST(NamedValues, PeekGivesOneEntryPerMember) {
  Outer object;
  object.count = -5;
  object.label = "base";
  object.text = "hello";
  object.flag = true;
  object.small = 200;
  object.tiny = -3;
  object.real = 2.5;
  object.part = OId(DWORD{44});
  object.colour = Colour::blue;
  std::strcpy(object.chars, "abc");
  object.nested.count = 9;
  for (DWORD id : {11u, 12u, 13u}) object.ids->Append(OId(id));

  VarArray values;
  ND_Peek(DataClass<Outer>::Definition(), object, values);
  EXPECT_EQ(static_cast<LString>(Entry(values, "text")), LString("hello"));
  EXPECT_EQ(Entry(values, "flag").Type(), 2u);
  EXPECT_EQ(static_cast<DWORD>(Entry(values, "small")), 200u);
  EXPECT_EQ(static_cast<LONG>(Entry(values, "tiny")), -3);
  EXPECT_EQ(static_cast<OId>(Entry(values, "part")).Number(), 44u);
  EXPECT_EQ(static_cast<DWORD>(Entry(values, "colour")), 7u);
  EXPECT_EQ(static_cast<LString>(Entry(values, "chars")), LString("abc"));
  EXPECT_EQ(static_cast<LString>(Entry(values, "hash")), LString("00000000000000000000000000000000"));

  const VarArray base{static_cast<TwoTupleList>(Entry(values, "Inner"))};
  EXPECT_EQ(static_cast<LONG>(Entry(base, "count")), -5);
  const VarArray nested{static_cast<TwoTupleList>(Entry(values, "nested"))};
  EXPECT_EQ(static_cast<LONG>(Entry(nested, "count")), 9);

  const VarArray ids{static_cast<TwoTupleList>(Entry(values, "ids"))};
  ASSERT_EQ(ids.Count(), 3u);
  for (unsigned i = 0; i < 3; ++i) {
    EXPECT_EQ(ids[i].Name(), LString(std::to_string(i).c_str()));
    EXPECT_EQ(static_cast<OId>(ids[i].Value()).Number(), 11u + i);
  }
}

TEST(NamedValues, PokeSetsOnlyNamedMembersIgnoringCase) {
  Outer object;
  object.text = "keep";
  object.real = 1.5;
  VarArray values;
  values.Append(Variable("REAL"), Variable(4.25));
  values.Append(Variable("chars"), Variable("twenty characters!!!"));
  values.Append(Variable("unknown"), Variable("ignored"));
  values.Append(Variable("part"), Variable(OId(DWORD{77})));
  ND_Poke(DataClass<Outer>::Definition(), object, values);
  EXPECT_EQ(object.text, LString("keep"));
  EXPECT_EQ(object.real, 4.25);
  EXPECT_STREQ(object.chars, "twenty ");  // seven characters and the terminating zero
  EXPECT_EQ(object.part.Number(), 77u);
}

TEST(NamedValues, RoundTripThroughPeekAndPoke) {
  Outer source;
  source.count = 3;
  source.label = "lab";
  source.medium = 65000;
  source.when = DateTime::FromCollapsed("20240305101112");
  source.pairs += TwoTuple("a", LString("b"));
  source.array.Append(Variable("x"), Variable(LONG{5}));
  source.strings.Append("one");
  source.version = VersionId(12);
  source.hash.Hash("abc");
  source.nested.label = "deep";
  source.settings = IniResource("[a]\nb=c", 7);
  source.bytes = MemoryBuffer("x\0z", 3);
  for (DWORD n : {1u, 70000u}) source.numbers->Append(n);
  Inner item;
  item.count = 8;
  item.label = "listed";
  source.inners->Append(item);

  VarArray values;
  ND_Peek(DataClass<Outer>::Definition(), source, values);
  EXPECT_EQ(Entry(values, "settings").Type(), 11u);
  EXPECT_EQ(Entry(values, "bytes").Type(), 15u);
  Outer target;
  target.ids->Append(OId(DWORD{99}));
  ND_Poke(DataClass<Outer>::Definition(), target, values);

  EXPECT_EQ(target.count, 3);
  EXPECT_EQ(target.label, LString("lab"));
  EXPECT_EQ(target.medium, 65000);
  EXPECT_EQ(target.when, source.when);
  EXPECT_EQ(target.pairs, source.pairs);
  EXPECT_EQ(static_cast<LONG>(target.array[Variable("x")]), 5);
  EXPECT_EQ(target.strings, source.strings);
  EXPECT_EQ(DWORD(target.version), 12u);
  EXPECT_EQ(target.hash, source.hash);
  EXPECT_EQ(target.nested.label, LString("deep"));
  EXPECT_EQ(std::string(target.settings.Buffer(), target.settings.Len()), "[a]\nb=c");
  EXPECT_EQ(std::string(target.bytes.DataPtr(), target.bytes.Len()), std::string("x\0z", 3));
  EXPECT_EQ(target.ids->Count(), 0u);  // an empty list empties the collection
  ASSERT_EQ(target.numbers->Count(), 2u);
  EXPECT_EQ((*target.numbers)[1], 70000u);
  ASSERT_EQ(target.inners->Count(), 1u);
  EXPECT_EQ((*target.inners)[0]->label, LString("listed"));
}

TEST(NamedValues, FailedConversionIsLoggedAndPassedOn) {
  Outer object;
  VarArray values;
  values.Append(Variable("real"), Variable("not a number"));
  DebugLogCapture log;
  EXPECT_THROW(ND_Poke(DataClass<Outer>::Definition(), object, values), Xmsg);
  EXPECT_TRUE(log.Contains("_ND_Poke: Error - failed on real: "));
  VarArray badHash;
  badHash.Append(Variable("hash"), Variable("xyz"));
  EXPECT_THROW(ND_Poke(DataClass<Outer>::Definition(), object, badHash), Xmsg);
}

TEST(NamedValues, SizesOutsideTheTablesAreFatal) {
  Awkward object;
  VarArray values;
  EXPECT_FATAL(ND_Peek(DataClass<Awkward>::Definition(), object, values), "Unknown unsigned size in PeekSimple 8");
  values.Append(Variable("wide"), Variable(DWORD{1}));
  EXPECT_FATAL(ND_Poke(DataClass<Awkward>::Definition(), object, values), "Unknown unsigned size in PokeSimple 8");
  EXPECT_FATAL(SimpleAccess::Access(3, 8), "Unknown unsigned size in SimpleAccess::Access 8");
  EXPECT_FATAL(SimpleAccess::Access(4, 3), "Unknown signed size in SimpleAccess::Access 3");
  EXPECT_FATAL(SimpleAccess::Access(99, 0), "Unknown type in SimpleAccess::Access 99");
}

}  // namespace

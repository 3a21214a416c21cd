#include "standard/profile.h"

#include <gtest/gtest.h>

#include "collect/containers/string_list_tools.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/os.h"
#include "standard/memory_stream.h"
#include "standard/registry.h"
#include "support/registry_folder.h"
#include "support/xmsg_text.h"

namespace {

using testing_support::XmsgText;

Profile Text(const char* text) { return Profile(text, static_cast<unsigned>(std::strlen(text))); }


TEST(Profile, TypedReadsConvertTheStoredText) {
  Profile profile = Text(
      "[n]\n"
      "decimal=12.5\nhex=0x10\noctal=010\nbad=12abc\nall=4294967295\nminus=-5\nhuge=99999999999\n"
      "yes=Yes\nmaybe=maybe\nzero=0\nfloat=2.5e3 kg\nmarked=##text\npadded=\t value \n");
  struct WordCase {
    const char* item;
    DWORD defaultValue;
    DWORD expected;
  };
  for (const WordCase& c : {WordCase{"decimal", 7, 12}, WordCase{"hex", 7, 16}, WordCase{"octal", 7, 8},
                            WordCase{"bad", 7, 0}, WordCase{"minus", 7, 4294967291u}, WordCase{"missing", 7, 7}})
    EXPECT_EQ(profile.GetWord("n", c.item, c.defaultValue), c.expected) << c.item;
  struct IntCase {
    const char* item;
    LONG defaultValue;
    LONG expected;
  };
  for (const IntCase& c : {IntCase{"all", 7, -1}, IntCase{"minus", 7, -5}, IntCase{"bad", 7, 0},
                           IntCase{"huge", 7, 1215752191}, IntCase{"hex", 7, 16}, IntCase{"missing", -7, -7}})
    EXPECT_EQ(profile.GetInt("n", c.item, c.defaultValue), c.expected) << c.item;
  struct BoolCase {
    const char* item;
    bool defaultValue;
    bool expected;
  };
  for (const BoolCase& c : {BoolCase{"yes", false, true}, BoolCase{"maybe", true, false},
                            BoolCase{"zero", true, false}, BoolCase{"decimal", false, true},
                            BoolCase{"missing", true, true}, BoolCase{"missing", false, false}})
    EXPECT_EQ(profile.GetBoolean("n", c.item, c.defaultValue), c.expected) << c.item;
  EXPECT_DOUBLE_EQ(profile.GetFloat("n", "float", 1), 2500);
  EXPECT_DOUBLE_EQ(profile.GetFloat("n", "bad", 1), 12);
  EXPECT_DOUBLE_EQ(profile.GetFloat("n", "yes", 1), 0);
  EXPECT_DOUBLE_EQ(profile.GetFloat("n", "missing", -0.25), -0.25);
  EXPECT_EQ(profile.GetString("n", "marked"), "text");
  EXPECT_EQ(profile.GetString("n", "padded"), "value");
  EXPECT_EQ(profile.GetString("n", "missing"), "");
  EXPECT_EQ(profile.GetString("none", "missing", "fallback"), "fallback");
}

TEST(Profile, ConditionsTestTheNamesOfItsContext) {
  const char text[] = "[game]\n#if Multi\nplayers=8\n#else\nplayers=1\n#endif\n";
  Context multi;
  multi.Add("multi", short{1}, true);
  EXPECT_EQ(Profile(text, sizeof text - 1, multi).GetInt("game", "players", 0), 8);
  EXPECT_EQ(Profile(text, sizeof text - 1).GetInt("game", "players", 0), 1);
}

TEST(Profile, WritesTypedValuesAsText) {
  Profile profile = Text("");
  profile.Add("s", "text", "plain");
  profile.Add("s", "word", DWORD{4000000000u});
  profile.Add("s", "negative", LONG{-1});
  profile.Add("s", "real", 2.0);
  profile.Add("s", "flag", true);
  EXPECT_EQ(profile.IniFileString(),
            "[s]\ntext=plain\nword=4000000000\nnegative=4294967295\nreal=2.0\nflag=true\n\n");
  EXPECT_EQ(profile.GetInt("s", "negative", 0), -1);
  EXPECT_TRUE(profile.GetBoolean("s", "flag", false));
}

TEST(Profile, AddAndChangeReplaceInPlaceOrAppend) {
  Profile profile = Text("[s]\na=1\nb=2\n");
  profile.Add("S", "A", "10");
  profile.Change("s", "c", "3");
  EXPECT_EQ(profile.IniFileString(), "[s]\na=10\nb=2\nc=3\n\n");
  EXPECT_EQ(MakeDelimitedString(profile.GetList("s"), ","), "a,b,c");
}

TEST(Profile, AddingASectionCreatesNothingInTheTextStore) {
  Profile profile = Text("");
  Profile::Section section = profile.Add("empty");
  EXPECT_EQ(LString(section), "empty");
  EXPECT_FALSE(profile.Exists("empty"));
  section.Add("k", "v");
  EXPECT_TRUE(profile.Exists("empty", "K"));
}

TEST(Profile, RemovingMissingItemsAndSectionsIsHarmless) {
  Profile profile = Text("[s]\na=1\nb=2\n");
  profile.Remove("s", "missing");
  profile.Remove("nowhere", "a");
  profile.Remove("s", "A");
  profile.Remove("nowhere");
  EXPECT_EQ(profile.IniFileString(), "[s]\nb=2\n\n");
  profile.Remove("S");
  EXPECT_EQ(profile.IniFileString(), "");
}

TEST(Profile, ResolvesValueReferences) {
  Profile profile = Text(
      "[paths]\nroot=/srv\ndata={{paths.root}/data}\nmarked=##/opt\nplain={paths.root}/x\n"
      "[use]\nfolder={ paths.data }\nkind=data\nnested={{paths.{use.kind}}}\nnotAgain={paths.{use.kind}}\n"
      "mark={paths.marked}\nbrace={\nboth={}\nextra={{paths.root}}x}\nunexpected={a}b{c.d}\n"
      "missingItem={paths.nothing}\nmissingSection={nowhere.x}\nnoDot={paths}\n"
      "self={use.self}\nping={use.pong}\npong={use.ping}\n");
  EXPECT_EQ(profile.GetString("use", "folder"), "/srv/data");
  EXPECT_EQ(profile.GetString("use", "nested"), "/srv/data");
  // Only a whole value in braces is a reference; an expanded text is not resolved again.
  EXPECT_EQ(profile.GetString("paths", "plain"), "{paths.root}/x");
  EXPECT_EQ(profile.GetString("use", "notAgain"), "paths.data");
  EXPECT_EQ(profile.GetString("use", "mark"), "/opt");
  EXPECT_EQ(profile.GetString("use", "brace"), "{");
  // A default in braces is resolved for a missing item of an existing section, not for a
  // missing section.
  EXPECT_EQ(profile.GetString("use", "absent", "{paths.root}"), "/srv");
  EXPECT_EQ(profile.GetString("absent", "absent", "{paths.root}"), "{paths.root}");

  struct Case {
    const char* item;
    const char* error;
  };
  const Case cases[] = {
      {"both", "Invalid syntax on substitution  in "},
      {"noDot", "Invalid syntax on substitution paths in paths"},
      {"missingItem", "Unable to find substitution paths.nothing (could not find tag in [root,data,marked,plain,]) in "
       "paths.nothing"},
      {"missingSection", "Unable to find substitution nowhere.x (could not find section) in nowhere.x"},
      {"extra", "extra } at x in {paths.root}}x"},
      {"self", "Circular substitution use.self in use.self in use.self"},
      {"ping", "Circular substitution use.pong in use.pong in use.ping in use.pong"},
      {"unexpected", "unexpected } in a}b{c.d"},
  };
  for (const Case& c : cases) EXPECT_EQ(XmsgText([&] { profile.GetString("use", c.item); }), c.error) << c.item;
}

TEST(Profile, ListsSectionsAndSubSections) {
  Profile profile = Text("[Tools]\n[tools\\Hammer]\na=1\n[TOOLS\\saw]\n[tools\\saw\\blade]\n[toolbox]\n");
  EXPECT_EQ(MakeDelimitedString(profile.SubSectionNames("tools"), ","), "Hammer,saw");
  EXPECT_EQ(profile.SubSectionNames("nowhere").Count(), 0u);
  EXPECT_EQ(MakeDelimitedString(profile.GetMatchingSections("TOOL"), ","),
            "Tools,tools\\Hammer,TOOLS\\saw,tools\\saw\\blade,toolbox");
  Profile::Section tools = profile.Get("tools");
  EXPECT_TRUE(tools.ExistSection("hammer"));
  tools.RemoveSection("hammer");
  EXPECT_FALSE(tools.ExistSection("hammer"));
}

// The stream form in XDR: the section count, then per section its name, its item count and
// each item's name and value (counted blocks padded to 4 bytes).
TEST(Profile, StreamsItsTextStore) {
  Profile profile = Text("[s]\nk=v\n");
  XDRInOutStream stream;
  profile >> stream;
  const std::string expected(
      "\x00\x00\x00\x01"
      "\x00\x00\x00\x01s\x00\x00\x00"
      "\x00\x00\x00\x01"
      "\x00\x00\x00\x01k\x00\x00\x00"
      "\x00\x00\x00\x01v\x00\x00\x00",
      32);
  EXPECT_EQ(std::string(stream.DataPtr(), stream.Len()), expected);
  Profile back = Text("[old]\nx=1\n");
  back << stream;
  EXPECT_EQ(back.IniFileString(), "[s]\nk=v\n\n");
  back.Flush();  // a profile read from a stream has no file
}

TEST(Profile, RefusesMalformedStreams) {
  auto words = [](std::initializer_list<std::string> parts) {
    std::string bytes;
    for (const std::string& part : parts) bytes += part;
    return bytes;
  };
  const std::string one("\x00\x00\x00\x01", 4), two("\x00\x00\x00\x02", 4);
  const std::string name("\x00\x00\x00\x01s\x00\x00\x00", 8), item("\x00\x00\x00\x01k\x00\x00\x00", 8);
  const std::string cases[] = {
      std::string("\x7F\xFF\xFF\xFF", 4),                   // a count far beyond the data
      std::string("\xFF\xFF\xFF\xFF", 4),                   // a negative count
      words({two, name, std::string(4, '\0'), name, std::string(4, '\0')}),  // a repeated section
      words({one, name, one, item}),                         // cut short
      words({one, name, one, std::string(4, '\0'), std::string(4, '\0')}),  // an item without a name
  };
  for (const std::string& bytes : cases) {
    XDRInOutStream stream;
    stream.Store(bytes.data(), static_cast<unsigned>(bytes.size()));
    Profile profile = Text("");
    EXPECT_THROW(profile << stream, Xmsg);
  }
  // A repeated item keeps its first value.
  XDRInOutStream stream;
  const std::string repeated = words({one, name, two, item, item, item, name});
  stream.Store(repeated.data(), static_cast<unsigned>(repeated.size()));
  Profile profile = Text("");
  profile << stream;
  EXPECT_EQ(profile.GetString("s", "k"), "k");
}

TEST(Profile, RestoresFormatCharacters) {
  Profile profile = Text("[s]\nk=one[\\r][\\n]two\n");
  profile.RestoreFormatChars();
  EXPECT_EQ(profile.GetString("s", "k"), "one\ntwo");
}

class ProfileFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    folder_ = std::filesystem::temp_directory_path() /
              ("ksprofile-" + std::to_string(platform::CurrentProcessId()) + "-" + std::to_string(serial++));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  LString Path(const char* name) const { return (folder_ / name).c_str(); }
  std::string Read(const char* name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::path folder_;
};

TEST_F(ProfileFileTest, FlushWritesTheFileAsText) {
  {
    Profile profile(Path("a.ini"), "", false);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "a.ini"));  // created empty
    profile.Add("s", "k", "v");
    profile.Flush();
  }
  EXPECT_EQ(Read("a.ini"), "[s]\r\nk=v\r\n\r\n");
  Profile again(Path("a.ini"), "", false);
  EXPECT_EQ(again.GetString("S", "K"), "v");
  again.Add("s", "k", "changed");
  again.Flush(Path("b.ini"));
  again.Add("s", "k", "later");
  again.Flush();
  EXPECT_EQ(Read("a.ini"), "[s]\r\nk=v\r\n\r\n");
  EXPECT_EQ(Read("b.ini"), "[s]\r\nk=later\r\n\r\n");
}

TEST_F(ProfileFileTest, FlushOfATextInMemoryWritesNothing) {
  Profile profile = Text("[s]\nk=v\n");
  profile.Flush();
  profile.Flush(Path("copy.ini"));
  EXPECT_EQ(Read("copy.ini"), "[s]\r\nk=v\r\n\r\n");
}

TEST_F(ProfileFileTest, ALockedFileIsHeldForTheProfilesLife) {
  {
    std::ofstream(folder_ / "locked.ini", std::ios::binary) << "[s]\r\nk=v\r\n";
    Profile holder(Path("locked.ini"), "", true);
    EXPECT_EQ(holder.GetString("s", "k"), "v");
    EXPECT_EQ(XmsgText([&] { Profile second(Path("locked.ini"), "", true); }),
              "Could not get an exclusive readwrite lock on the .ini file " + std::string(Path("locked.ini").c_str()));
    holder.Add("s", "k", "much longer than before");
    holder.Flush();
    holder.Add("s", "k", "short");
    holder.Flush();
  }
  EXPECT_EQ(Read("locked.ini"), "[s]\r\nk=short\r\n\r\n");
  Profile again(Path("locked.ini"), "", true);
  EXPECT_EQ(again.GetString("s", "k"), "short");
  // Flushing to another file moves the lock there.
  again.Flush(Path("moved.ini"));
  EXPECT_EQ(Read("moved.ini"), "[s]\r\nk=short\r\n\r\n");
  Profile released(Path("locked.ini"), "", true);
  EXPECT_NE(XmsgText([&] { Profile second(Path("moved.ini"), "", true); }), "(no exception)");
}

TEST(ProfileRegistry, AddOfASectionCreatesTheKey) {
  TestRegistryFolder registry;
  Profile profile(Profile::currentUser, Profile::registry);
  profile.Add("Software\\Orbweave\\Test");
  EXPECT_TRUE(profile.Exists("software\\orbweave\\test"));
  profile.Add("Software\\Orbweave\\Test", "count", LONG{-1});
  EXPECT_EQ(profile.GetWord("Software\\Orbweave\\Test", "count", 0), 4294967295u);
  EXPECT_EQ(profile.GetInt("Software\\Orbweave\\Test", "count", 0), -1);
  LString raw;
  ASSERT_TRUE(_Registry(2, "Software\\Orbweave\\Test").GetString("count", raw));
  EXPECT_EQ(raw, "4294967295");
  profile.Add("Software\\Orbweave\\Test", "name", "x");
  EXPECT_EQ(MakeDelimitedString(profile.GetList("Software\\Orbweave\\Test"), ","), "count,name");
  profile.Remove("Software\\Orbweave\\Test", "name");
  EXPECT_FALSE(profile.Exists("Software\\Orbweave\\Test", "name"));
  EXPECT_EQ(XmsgText([&] { profile.Remove("Software\\Orbweave"); }), "failed key removal");
  profile.Remove("Software\\Orbweave\\Test");
  EXPECT_FALSE(profile.Exists("Software\\Orbweave\\Test"));
  EXPECT_EQ(XmsgText([&] { profile.GetMatchingSections("x"); }), "Unable to get a matching list with this type of Profile");
}

TEST(ProfileRegistry, BothStoresReadTheRegistryAndWriteTheText) {
  TestRegistryFolder registry;
  _Registry(2, "Software\\Both").SetString("k", "from registry");
  Profile profile(Profile::currentUser, Profile::Type(Profile::registry | Profile::file));
  EXPECT_EQ(profile.GetString("Software\\Both", "k"), "from registry");
  profile.Add("Software\\Both", "k", "in text");
  EXPECT_EQ(profile.GetString("Software\\Both", "k"), "in text");
  LString raw;
  ASSERT_TRUE(_Registry(2, "Software\\Both").GetString("k", raw));
  EXPECT_EQ(raw, "from registry");
  EXPECT_EQ(profile.IniFileString(), "[Software\\Both]\nk=in text\n\n");
  // Removing an item of a section that only the registry holds leaves both stores alone.
  _Registry(2, "Software\\Other").SetString("k", "1");
  profile.Remove("Software\\Other", "k");
  EXPECT_TRUE(profile.Exists("Software\\Other", "k"));
}

TEST(ProfileRegistry, BinaryValuesComeFromTheRegistry) {
  TestRegistryFolder registry;
  RegistryValue placement;
  placement.type = REG_BINARY;
  placement.data.append("\x01\x02\x03", 0, 3);
  _Registry(2, "Software\\Display").SetValue("placement", placement);
  Profile profile(Profile::currentUser, Profile::registry);
  EXPECT_EQ(profile.GetBinarySize("Software\\Display", "placement"), 3u);
  unsigned char buffer[3] = {};
  ASSERT_TRUE(profile.GetBinary("Software\\Display", "placement", buffer, 3));
  EXPECT_EQ(buffer[2], 3);
  EXPECT_FALSE(profile.GetBinary("Software\\Display", "placement", buffer, 0));
  EXPECT_EQ(Text("[s]\nk=1\n").GetBinarySize("s", "k"), 0u);
}

TEST(ProfileNames, CompanyAndApplicationKeys) {
  Profile::Shut();
  EXPECT_EQ(Profile::GetCompany(), nullptr);
  EXPECT_EQ(Profile::ApplicationSection(), "Software\\Orbweave\\Generic\\");
  EXPECT_STREQ(Profile::GetApplication(), "Generic");
  Profile::SetCompany("Quillfern");
  Profile::SetApplication("Gearloft");
  EXPECT_EQ(Profile::CompanySection(), "Software\\Quillfern\\");
  EXPECT_EQ(Profile::ApplicationSection(), "Software\\Quillfern\\Gearloft\\");
  Profile::Shut();
  EXPECT_EQ(Profile::GetApplication(), nullptr);
}

}  // namespace

#include "standard/settings_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "collect/dbbase/context.h"
#include "standard/settings_reader.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::ScratchFolder;

struct PreprocessorCase {
  const char* what;
  const char* text;
  const char* outcome;
};

// A context holding text values under the given names.
Context Conditions(std::map<std::string, std::string> values) {
  Context context;
  for (const auto& [name, value] : values) context.Add(name.c_str(), LString(value.c_str()), false);
  return context;
}

// The kept lines of a text, joined with "|", or the error's text.
std::string KeptLines(const char* text, const Context* conditions) {
  _Sections store(conditions);
  SettingsReader stream("", text);
  std::vector<LString> lines;
  try {
    store.ReadLines(lines, stream, false, {});
  } catch (const Xmsg& error) {
    return "error: " + std::string(error.why().c_str());
  }
  std::string joined;
  for (const LString& line : lines) joined += (joined.empty() ? "" : "|") + std::string(line.c_str());
  return joined;
}

TEST(SettingsPreprocessor, KeepsTheLinesItsCommandsChoose) {
  const Context conditions = Conditions({{"one", "1"}, {"zero", "0"}, {"name", "blue"}});
  const PreprocessorCase cases[] = {
      {"only comments and blanks", "; a\n// b\n\n \t \n", ""},
      {"a hash and a blank is no comment", "# note\n",
       "error: _Sections::Cmd: Error - Unknown preprocessor command # note"},
      {"lines are stripped", "  a=1\t\n", "a=1"},
      {"a name the context holds as 1", "#if one\nkept\n#endif\n", "kept"},
      {"a name the context does not hold", "#if missing\ndropped\n#endif\nafter\n", "after"},
      {"an expression over names", "#if name = \"blue\" and one\nkept\n#endif\n", "kept"},
      {"only the elif that holds", "#if 0\na\n#elif 1\nb\n#else\nc\n#endif\n", "b"},
      {"the first branch that holds", "#if one\na\n#elif one\nb\n#else\nc\n#endif\n", "a"},
      {"else when nothing held", "#if zero\na\n#elif 0\nb\n#else\nc\n#endif\nd\n", "c|d"},
      {"text after else is ignored", "#if 0\na\n#else whatever\nc\n#endif\n", "c"},
      {"an empty if expression skips", "#if\na\n#else\nb\n#endif\n", "b"},
      {"nested in a taken branch", "#if 1\n#if 0\na\n#else\nb\n#endif\nc\n#endif\n", "b|c"},
      {"nested in a skipped branch keeps nothing",
       "#if 0\n#if 1\na\n#else\nb\n#endif\n#include missing.ini\n#endif\nz\n", "z"},
      {"include in a skipped branch is not looked for", "#if 0\n#include nowhere/at/all.ini\n#endif\n", ""},
      {"an unknown command in a skipped branch", "#if 0\n#pragma x\n#endif\n",
       "error: _Sections::Cmd: Error - Unknown preprocessor command #pragma x"},
      {"a skipped branch does not evaluate its expression", "#if 1\na\n#elif \"open\nb\n#endif\n", "a"},
      {"missing endif", "#if 1\na\n", "error: _Sections::Cmd: Error - Unterminated #if statement"},
      {"endif without if", "a\n#endif\n", "error: _Sections::Cmd: Error - Unknown preprocessor command #endif"},
      {"include without a blank", "#include\n", "error: _Sections::Cmd: Error - Unknown preprocessor command #include"},
      {"upper-case command", "#IF 1\na\n#ENDIF\n", "error: _Sections::Cmd: Error - Unknown preprocessor command #IF 1"},
      {"bad expression", "#if \"open\na\n#endif\n", "error: Could not find closing quote in expression"},
  };
  for (const PreprocessorCase& c : cases) EXPECT_EQ(KeptLines(c.text, &conditions), c.outcome) << c.what;
}

TEST(SettingsPreprocessor, ConditionsChooseSettings) {
  const Context conditions = Conditions({{"server", "1"}});
  const char text[] =
      "[connection]\n"
      "#if server\n"
      "port=7000\n"
      "#else\n"
      "port=7001\n"
      "#endif\n"
      "host=localhost\n";
  _Sections store(&conditions);
  store.Load(text, sizeof text - 1);
  EXPECT_EQ(store.Text(), "[connection]\nport=7000\nhost=localhost\n\n");
}


// Loads a settings file and gives its written text, or the error's text.
std::string LoadFile(const LString& path, const LString& includePath = LString()) {
  _Sections store(nullptr, includePath);
  try {
    store.Load(path);
  } catch (const Xmsg& error) {
    return "error: " + std::string(error.why().c_str());
  }
  return store.Text().c_str();
}

const char kLibrary[] =
    "FieldLibrary\nVersion 1\nMultiple\n"
    "colours\n[--\n[colours]\nsky=blue\n--]\n"
    "text\n[--\nline one\nline two\n--]\n"
    "empty\n[--\n--]\n";

TEST(SettingsIncludes, FindsFilesBesideTheIncludingFile) {
  ScratchFolder folder;
  folder.Put("a/main.ini", "[main]\nx=1\n#include sub/one.ini\n");
  folder.Put("a/sub/one.ini", "[one]\ny=2\n#include two.ini\n");
  folder.Put("a/sub/two.ini", "[two]\nz=3\n");
  EXPECT_EQ(LoadFile(folder / "a/main.ini"), "[main]\nx=1\n\n[one]\ny=2\n\n[two]\nz=3\n\n");
}

TEST(SettingsIncludes, FindsANameBelowTheFoldersItSharesWithTheIncludingFile) {
  ScratchFolder folder;
  folder.Put("x/settings/main.ini", "#include settings/other.ini\n");
  folder.Put("x/settings/other.ini", "[other]\nk=v\n");
  EXPECT_EQ(LoadFile(folder / "x/settings/main.ini"), "[other]\nk=v\n\n");
}

TEST(SettingsIncludes, FindsAngledNamesAlongTheIncludePathOnly) {
  ScratchFolder folder;
  folder.Put("inc/common.ini", "[common]\nk=path\n");
  folder.Put("env/common.ini", "[common]\nk=environment\n");
  folder.Put("main/main.ini", "#include <common.ini>\n");
  folder.Put("main/quoted.ini", "#include \"common.ini\"\n");
  EXPECT_EQ(LoadFile(folder / "main/main.ini", folder / "nowhere;" + folder / "inc"), "[common]\nk=path\n\n");
  ::setenv("INCLUDE", (folder / "env").c_str(), 1);
  EXPECT_EQ(LoadFile(folder / "main/main.ini"), "[common]\nk=environment\n\n");
  ::unsetenv("INCLUDE");
  EXPECT_EQ(LoadFile(folder / "main/main.ini"),
            "error: _Sections::Cmd: Error - Unable to locate include file <common.ini>");
  // Beside the including file an angled name is found as well.
  folder.Put("main/common.ini", "[common]\nk=beside\n");
  EXPECT_EQ(LoadFile(folder / "main/main.ini"), "[common]\nk=beside\n\n");
  EXPECT_EQ(LoadFile(folder / "main/quoted.ini"), "[common]\nk=beside\n\n");
}

TEST(SettingsIncludes, IncludesFieldsOfLibraries) {
  ScratchFolder folder;
  folder.Put("lib.txt", kLibrary);
  folder.Put("main.ini",
             "#include lib.txt , colours\n"
             "[items]\ntext=##include lib.txt,text\nspaced=##include lib.txt, text\n");
  EXPECT_EQ(LoadFile(folder / "main.ini"), "error: [items] Unable to locate field  text in library lib.txt");
  folder.Put("main.ini", "#include lib.txt , colours\n[items]\ntext=##INCLUDE lib.txt,TEXT\n");
  EXPECT_EQ(LoadFile(folder / "main.ini"),
            "[colours]\nsky=blue\n\n[items]\ntext=##embedded\n[--\nline oneline two\n--]\n\n");
  const PreprocessorCase cases[] = {
      {"a field with no text", "#include lib.txt,empty\n",
       "error: _Sections::Cmd: Error - Unable to locate field empty in library lib.txt"},
      {"a missing field", "#include lib.txt,nothing\n",
       "error: _Sections::Cmd: Error - Unable to locate field nothing in library lib.txt"},
      {"a missing library", "#include other.txt,x\n", "error: Unable to locate library file other.txt"},
      {"a missing file", "#include other.ini\n", "error: _Sections::Cmd: Error - Unable to locate include file other.ini"},
      {"an item without the default field", "[s]\nk=##include lib.txt\n", "error: [s] Unable to load from library lib.txt"},
      {"an item with a missing field", "[s]\nk=##include lib.txt,x\n", "error: [s] Unable to locate field x in library lib.txt"},
  };
  for (const PreprocessorCase& c : cases) {
    folder.Put("main.ini", c.text);
    EXPECT_EQ(LoadFile(folder / "main.ini"), c.outcome) << c.what;
  }
}

TEST(SettingsIncludes, CarriesAFileAsBase64OfItsXdrString) {
  ScratchFolder folder;
  folder.Put("data.txt", "hi");
  folder.Put("main.ini", "[s]\nk=##INCLUDEFILEB64   " + std::string((folder / "data.txt").c_str()) + "  \n");
  // The string "hi" in XDR: length 2, the characters, two bytes of padding.
  EXPECT_EQ(LoadFile(folder / "main.ini"), "[s]\nk=AAAAAmhpAAA=\n\n");
  const LString missing = folder / "none.txt";
  folder.Put("main.ini", "[s]\nk=##includefileb64 " + std::string(missing.c_str()) + "\n");
  EXPECT_EQ(LoadFile(folder / "main.ini"),
            "error: [s] _Item::Parse: Error: could not find includefileb64 filename=" + std::string(missing.c_str()));
}

TEST(SettingsIncludes, LoadsALibraryOncePerStoreWhateverItsCase) {
  ScratchFolder folder;
  folder.Put("lib.txt", kLibrary);
  _Sections store(nullptr);
  const LString including = folder / "main.ini";
  FieldLibrary& first = store.Library("lib.txt", including);
  FieldLibrary& second = store.Library("LIB.TXT", including);
  EXPECT_EQ(&first, &second);
  _Sections other(nullptr);
  EXPECT_NE(&other.Library("lib.txt", including), &first);
}

TEST(SettingsIncludes, ATextInMemoryHasNoIncludingFile) {
  ScratchFolder folder;
  folder.Put("lib.txt", kLibrary);
  const std::string text = "#include lib.txt,colours\n";
  _Sections store(nullptr);
  try {
    store.Load(text.c_str(), static_cast<unsigned>(text.size()));
    FAIL();
  } catch (const Xmsg& error) {
    EXPECT_EQ(error.why(), "Unable to locate library file lib.txt");
  }
  const std::string absolute = "#include " + std::string((folder / "lib.txt").c_str()) + ",colours\n";
  store.Load(absolute.c_str(), static_cast<unsigned>(absolute.size()));
  EXPECT_EQ(store.Text(), "[colours]\nsky=blue\n\n");
}

TEST(SettingsIncludes, StopsIncludeCyclesWithAnError) {
  ScratchFolder folder;
  folder.Put("self.ini", "[a]\n#include self.ini\n");
  folder.Put("ping.ini", "#include pong.ini\n");
  folder.Put("pong.ini", "#include PING.ini\n");
  // A field's text has no including file: it names its library by its full path.
  folder.Put("lib.txt", std::string(kLibrary) + "loop\n[--\n#include " + (folder / "lib.txt").c_str() + ",loop\n--]\n");
  folder.Put("field.ini", "#include lib.txt,loop\n");
  folder.Put("twice.ini", "#include part.ini\n#include part.ini\n");
  folder.Put("part.ini", "[part]\nk=v\n");
  EXPECT_EQ(LoadFile(folder / "self.ini"), "error: _Sections::Cmd: Error - Recursive include of self.ini");
  EXPECT_EQ(LoadFile(folder / "ping.ini"), "error: _Sections::Cmd: Error - Recursive include of PING.ini");
  EXPECT_EQ(LoadFile(folder / "field.ini"),
            "error: _Sections::Cmd: Error - Recursive include of " + std::string((folder / "lib.txt").c_str()) + ",loop");
  // The same file included twice, one after the other, is no cycle.
  EXPECT_EQ(LoadFile(folder / "twice.ini"), "[part]\nk=v\n\n");
}

TEST(SettingsIncludes, StopsDeepIncludeChainsWithAnError) {
  ScratchFolder folder;
  for (int i = 0; i < 70; ++i)
    folder.Put(("deep" + std::to_string(i) + ".ini").c_str(), "#include deep" + std::to_string(i + 1) + ".ini\n");
  folder.Put("deep70.ini", "[end]\n");
  EXPECT_EQ(LoadFile(folder / "deep0.ini"), "error: _Sections::Cmd: Error - Includes nested too deeply at deep64.ini");
}

TEST(SettingsIncludes, AConditionalMustCloseInItsOwnFile) {
  ScratchFolder folder;
  folder.Put("main.ini", "#if 1\n#include part.ini\n#endif\n");
  folder.Put("part.ini", "#if 1\n[s]\n");
  EXPECT_EQ(LoadFile(folder / "main.ini"), "error: _Sections::Cmd: Error - Unterminated #if statement");
}

}  // namespace

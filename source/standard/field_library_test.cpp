#include "standard/field_library.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "standard/string_stream.h"
#include "support/debug_log_capture.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::ScratchFolder;

struct LibraryCase {
  const char* what;
  const char* text;
  // Field names and the texts expected for them ("-" for a field that must be missing), or
  // the load error with "%" standing for the library's path.
  std::vector<std::pair<const char*, const char*>> fields;
  const char* error;
};

std::string Expand(const std::string& text, const std::string& path) {
  std::string out;
  for (char c : text) out += c == '%' ? path : std::string(1, c);
  return out;
}

TEST(FieldLibrary, LoadsTheLibraryFormat) {
  const LibraryCase cases[] = {
      {"single", "FieldLibrary\nVersion 1\nSingle\n[--\nline one\n  line two  \n--]", {{"__default", "line one\nline two\n"}}, nullptr},
      {"single with a blank line after the block", "fieldlibrary\nversion 1\nsingle\n[--\nx\n--]\n\n", {},
       "__default: bad format for structured streamed buffer at start in % at about line 7"},
      {"multiple with blank and comment lines between fields",
       "FIELDLIBRARY\nVERSION 2\nMULTIPLE\n\nFirst:text\n[--\na\n--]\n// note\n\nsecond\n[--\nb\n--]\n",
       {{"FIRST", "a\n"}, {"second", "b\n"}, {"first:text", "-"}}, nullptr},
      {"a blank line between a name and its block", "FieldLibrary\nVersion 1\nMultiple\nname\n\n[--\na\n--]\n", {},
       "name: bad format for structured streamed buffer at start in % at about line 5"},
      {"version 1 keeps a colon in the name", "FieldLibrary\nVersion 1\nMultiple\nname:type\n[--\na\n--]\n",
       {{"name:type", "a\n"}, {"name", "-"}}, nullptr},
      {"version 0", "FieldLibrary\nVersion 0\nSingle\n", {}, "version is not in valid range in % at about line 2"},
      {"version 3", "FieldLibrary\nVersion 3\nSingle\n", {}, "version is not in valid range in % at about line 2"},
      {"version without a number", "FieldLibrary\nVersion \nSingle\n", {}, "Doesn't have version tag at top in % at about line 2"},
      {"missing tag", "Library\n", {}, "Doesn't have FieldLibrary tag at top in % at about line 1"},
      {"neither single nor multiple", "FieldLibrary\nVersion 1\nSome\n", {},
       "Doesn't have single or muliple tag at top in % at about line 3"},
      {"empty file", "", {}, "Empty FieldLibrary in % at about line 0"},
      {"block without its end", "FieldLibrary\nVersion 1\nMultiple\nf\n[--\na\n", {},
       "f: bad format for structured streamed buffer at end in % at about line 6"},
      {"name line at the end of the file", "FieldLibrary\nVersion 1\nMultiple\nf\n", {},
       "f: unexpected end of file in % at about line 4"},
      {"directives", "FieldLibrary\nVersion 1\nMultiple\npart\n[--\npiece\n--]\nwhole\n[--\n<#insert PART>\n"
       "text <#insert part>\n<#insert part> after\n--] more\n--]\n",
       {{"whole", "piece\ntext <#insert part>\npiece\nafter\n--] more\n"}}, nullptr},
      {"insert of a field defined later", "FieldLibrary\nVersion 1\nMultiple\nwhole\n[--\n<#insert part>\n--]\n", {},
       "whole: unknown insert item - part in % at about line 6"},
      {"unknown directive", "FieldLibrary\nVersion 1\nSingle\n[--\n<#Frobnicate x>\n--]\n", {},
       "__default: unknown <> param - frobnicate x in % at about line 5"},
      {"import of a missing file", "FieldLibrary\nVersion 1\nSingle\n[--\n<#import /no/such/file.txt>\n--]\n", {},
       "__default: /no/such/file.txt import does not exist in % at about line 5"},
      {"a field held twice", "FieldLibrary\nVersion 1\nMultiple\nf\n[--\na\n--]\nF\n[--\nb\n--]\n", {},
       "Duplicate field f in % at about line 11"},
  };
  ScratchFolder folder;
  const std::string path = (folder / "lib.txt").c_str();
  for (const LibraryCase& c : cases) {
    folder.Put("lib.txt", c.text);
    FieldLibrary library(path.c_str());
    try {
      library.Load();
      EXPECT_EQ(c.error, nullptr) << c.what;
    } catch (const Xmsg& error) {
      EXPECT_EQ(std::string(error.why().c_str()), Expand(c.error ? c.error : "(no error)", path)) << c.what;
      continue;
    }
    for (const auto& [name, text] : c.fields) {
      LString found;
      if (std::string(text) == "-") {
        EXPECT_FALSE(library.Get(name, found)) << c.what << ": " << name;
      } else {
        EXPECT_TRUE(library.Get(name, found)) << c.what << ": " << name;
        EXPECT_EQ(found, text) << c.what << ": " << name;
      }
    }
  }
}

TEST(FieldLibrary, ImportsFilesAsStructuredStringFields) {
  ScratchFolder folder;
  folder.Put("data.txt", "a \"quoted\" line\r\nand, more\r\n");
  folder.Put("lib.txt", "FieldLibrary\nVersion 1\nSingle\n[--\nbefore\n<#import " + std::string((folder / "data.txt").c_str()) +
                            ">\n--]\n");
  FieldLibrary library(folder / "lib.txt");
  library.Load();
  LString text;
  ASSERT_TRUE(library.GetDefault(text));
  EXPECT_EQ(text, "before\n" + StringInStream::MakeStringField("a \"quoted\" line\nand, more\n"));
}

TEST(FieldLibrary, WarnsAboutAMissingType) {
  ScratchFolder folder;
  folder.Put("lib.txt", "FieldLibrary\nVersion 2\nMultiple\nname:\n[--\na\n--]\n");
  DebugLogCapture log;
  FieldLibrary library(folder / "lib.txt");
  library.Load();
  LString text;
  EXPECT_TRUE(library.Get("name", text));
  EXPECT_TRUE(log.Contains("FieldLibrary::Load: Warning - no type on name"));
}

TEST(FieldLibrary, OpeningErrorsAreNotWrapped) {
  ScratchFolder folder;
  FieldLibrary library(folder / "missing.txt");
  try {
    library.Load();
    FAIL();
  } catch (const Xmsg& error) {
    EXPECT_EQ(error.why(), folder / "missing.txt" + " does not exist");
  }
}

TEST(FieldLibrary, KeysItsPathInLowerCase) {
  FieldLibrary library("/Data/Lib.TXT");
  EXPECT_EQ(library.FileName(), "/data/lib.txt");
  FieldLibraries libraries;
  libraries.Insert(std::make_unique<FieldLibrary>("/Data/Lib.TXT"));
  EXPECT_NE(libraries.Find("/DATA/lib.txt"), nullptr);
  EXPECT_EQ(libraries.Find("/data/other.txt"), nullptr);
}

}  // namespace

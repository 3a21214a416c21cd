#include "standard/field_library.h"

#include "standard/debug_log.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/path_tools.h"
#include "standard/settings_files.h"
#include "standard/settings_reader.h"
#include "standard/string_stream.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\standard\\fieldlibrary"

namespace {

std::string FieldKey(const LString& name) {
  LString lower = to_lower(name);
  return std::string(lower.c_str(), lower.length());
}

// The text an import directive adds: the file's text as a structured string field.
LString ImportedField(const LString& name) {
  const LString path = FullPathName(name);
  if (!Exists(path)) ThrowXmsg(name + " import does not exist");
  PhysicalFile file;
  file.OpenAttempts(10, 50);
  if (!file.OpenReadOnly(path, fm_Text, true, __FILE__, __LINE__)) ThrowXmsg(name + " import would not open");
  return StringInStream::MakeStringField(ReadSettingsFile(file));
}

// A header or name line: comments and layout removed, blanks stripped, lower case.
LString PlainLine(const LString& line) { return to_lower(FlattenString(line).strip(LString::Both, ' ')); }

}  // namespace

FieldLibrary::FieldLibrary(const LString& path) : fileName(to_lower(path)), path_(path) {}

bool FieldLibrary::Get(const LString& field, LString& text) const {
  auto found = fields_.find(FieldKey(field));
  if (found == fields_.end()) return false;
  text = found->second.text;
  return true;
}

bool FieldLibrary::GetDefault(LString& text) const { return Get("__default", text); }

void FieldLibrary::Load() {
  SettingsReader in(path_, ReadSettingsFile(path_, true));
  int line = 0;
  auto header = [&] {
    ++line;
    return PlainLine(in.ReadLine());
  };
  try {
    if (in.Eof()) ThrowXmsg("Empty FieldLibrary");
    if (header() != "fieldlibrary") ThrowXmsg("Doesn't have FieldLibrary tag at top");
    LString versionLine = header();
    if (versionLine.length() <= 8 || !IsPrefix(versionLine, "version ")) ThrowXmsg("Doesn't have version tag at top");
    std::uint32_t version = 0;
    Str2Word(versionLine.substr(8), version);
    if (version < 1 || version > 2) ThrowXmsg("version is not in valid range");
    LString kind = header();
    const bool single = kind == "single";
    if (!single && kind != "multiple") ThrowXmsg("Doesn't have single or muliple tag at top");

    while (!in.Eof()) {
      FieldLibraryElement element;
      if (single) {
        element.name = "__default";
      } else {
        ++line;
        element.name = PlainLine(in.ReadLine());
        if (element.name.length() == 0 || IsPrefix(element.name, "//")) continue;
        unsigned colon = version == 2 ? element.name.find(":") : LString::npos;
        if (colon != LString::npos) {
          element.type = StripString(element.name.substr(colon + 1));
          element.name = StripString(element.name.substr(0, colon));
          if (element.type.length() == 0)
            DebugString("FieldLibrary::Load: Warning - no type on " + element.name, kSourcePath, __LINE__);
        }
      }
      try {
        element.text = ReadBlock(in, line, this);
      } catch (const Xfatal&) {
        throw;
      } catch (const Xmsg& error) {
        ThrowXmsg(element.name + ": " + error.why());
      } catch (...) {
        ThrowXmsg(element.name + ": unknown");
      }
      // One field per name: a second block of a name already held is a mistake in the file.
      std::string key = FieldKey(element.name);
      if (fields_.count(key) != 0) ThrowXmsg("Duplicate field " + element.name);
      fields_.emplace(std::move(key), std::move(element));
    }
  } catch (const Xfatal&) {
    throw;
  } catch (const Xmsg& error) {
    ThrowXmsg(error.why() + " in " + fileName + " at about line " + LargeInt2Str(line));
  } catch (...) {
    ThrowXmsg("unknown error in " + fileName + " at about line " + LargeInt2Str(line));
  }
}

LString FieldLibrary::ReadBlock(SettingsReader& in, int& line, const FieldLibrary* library) {
  if (in.Eof()) ThrowXmsg("unexpected end of file");
  ++line;
  if (StripString(in.ReadLine()) != "[--") ThrowXmsg("bad format for structured streamed buffer at start");
  LString text;
  while (!in.Eof()) {
    ++line;
    bool end = false;
    text += BlockLine(StripString(in.ReadLine()), end, library);
    if (end) return text;
  }
  ThrowXmsg("bad format for structured streamed buffer at end");
}

LString FieldLibrary::BlockLine(const LString& line, bool& end, const FieldLibrary* library) {
  LString added;
  LString rest = line;
  while (rest.length() > 0) {
    if (IsPrefix(rest, "//")) break;
    const unsigned close = rest.find(">");
    if (rest.length() < 3 || !IsPrefix(rest, "<#") || close == LString::npos) {
      if (rest == "--]")
        end = true;
      else
        added += rest + "\n";
      break;
    }
    // A directive: its word between "<#" and the first ">"; the rest of the line follows.
    const LString word = rest.substr(2, close - 2);
    const LString lowerWord = to_lower(word);
    rest = StripString(rest.substr(close + 1));
    if (IsPrefix(lowerWord, "insert ")) {
      LString name = lowerWord.substr(7);
      if (library == nullptr) ThrowXmsg("insert requested for " + name + " but no library is available");
      LString text;
      if (!library->Get(name, text)) ThrowXmsg("unknown insert item - " + name);
      added += text;
    } else if (IsPrefix(lowerWord, "import ")) {
      // The name keeps its case: file names are case-sensitive here.
      added += ImportedField(word.substr(7));
    } else {
      ThrowXmsg("unknown <> param - " + lowerWord);
    }
  }
  return added;
}

FieldLibrary* FieldLibraries::Find(const LString& path) const {
  auto found = libraries_.find(FieldKey(path));
  return found == libraries_.end() ? nullptr : found->second.get();
}

FieldLibrary& FieldLibraries::Insert(std::unique_ptr<FieldLibrary> library) {
  std::string key = FieldKey(library->FileName());
  FieldLibrary& held = *library;
  libraries_[key] = std::move(library);
  return held;
}

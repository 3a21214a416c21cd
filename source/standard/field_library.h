// Field libraries: text files of named blocks of text ("fields") that settings texts take their
// longer values from, through the item command "##include " and the preprocessor line
// "#include " with a library and a field.
//
// A library file: the header lines "FieldLibrary", "Version 1" or "Version 2", and "Single" or
// "Multiple" (any case); then, in a "single" library, one block (the field "__default"); in a
// "multiple" library, a name line before each block (in version 2 "name:type"). A block is the
// line "[--", block lines, and the line "--]". A block line adds its text and a line feed;
// "//" lines add nothing; the directives "<#insert name>" (a field read earlier in the same
// library) and "<#import path>" (a file's text as a structured string field) add their text.
//
// Field names and library paths are matched ignoring case. A library is loaded once and never
// changes afterwards; `FieldLibraries` owns the libraries of one settings store. Not
// synchronised: a library belongs to the store that loaded it. Errors are `Xmsg`.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "standard/lstring.h"
#include "standard/widths.h"

class SettingsReader;

struct FieldLibraryElement {
  LString name;  // lower case
  LString text;
  LString type;  // the type of a version-2 name line; empty otherwise
};

class FieldLibrary {
 public:
  // An empty library of the file at `path`.
  explicit FieldLibrary(const LString& path);
  FieldLibrary(const FieldLibrary&) = delete;
  FieldLibrary& operator=(const FieldLibrary&) = delete;

  // Reads the file. Errors of opening it are path + " does not exist" and path + " would not
  // open - could not get exclusively ?"; errors of its text come with the field's name in front
  // and " in " + path + " at about line " + the line number behind.
  void Load();

  // The text of a field (any case); false when the library has no such field.
  bool Get(const LString& field, LString& text) const;
  // The field "__default".
  bool GetDefault(LString& text) const;

  // Reads one block ("[--" to "--]") and returns its text; `line` counts the lines read.
  static LString ReadBlock(SettingsReader& stream, int& line, const FieldLibrary* library);
  // The text one (stripped) block line adds; sets `end` on the line "--]". Without a library
  // an insert directive is an error.
  static LString BlockLine(const LString& line, bool& end, const FieldLibrary* library);

  // The library's path in lower case.
  const LString& FileName() const { return fileName; }
  DWORD Count() const { return static_cast<DWORD>(fields_.size()); }

 private:
  LString fileName;  // lower case: the key of the library in its store
  LString path_;     // as given: the file that is opened
  std::unordered_map<std::string, FieldLibraryElement> fields_;  // by lower-case name
};

// The libraries a settings store has loaded, by path ignoring case; owns them.
class FieldLibraries {
 public:
  FieldLibrary* Find(const LString& path) const;
  FieldLibrary& Insert(std::unique_ptr<FieldLibrary> library);
  DWORD Count() const { return static_cast<DWORD>(libraries_.size()); }
  void Clear() { libraries_.clear(); }

 private:
  std::unordered_map<std::string, std::unique_ptr<FieldLibrary>> libraries_;
};

// The settings text store behind every file-based `Profile`: named sections of named items,
// read from a settings text, kept in memory, written back as text.
//
// A settings text is a sequence of lines. "#" lines are preprocessor commands (conditional
// parts and includes); lines beginning ";" or "//" and blank lines are dropped; every kept line
// is stripped of blanks and tabs. The kept lines form sections, each headed by "[name]" and
// holding items "name=value". A value may be fetched by an item command: "##include " (a field
// of a field library), "##embedded" (a block of the lines that follow), "##includeiniresource "
// (the stream form of a settings file) and "##includefileb64 " (any file as Base64 text).
//
// Section and item names match ignoring case and keep the case in which they were first
// stored. Sections and items carry insertion numbers (`order`); listings and the written text
// follow them. A later block of a section already held is merged into it, its items replacing
// and following the earlier ones; a name repeated within one block keeps its first value.
//
// `_Sections` is also the evaluator of "#if" conditions: its names are those of the owning
// profile's conditions. Includes that lead back into a text already being read, and includes
// nested more than 64 deep, are errors instead of endless recursion.
//
// Not synchronised: a store belongs to one profile, used by one thread at a time. Errors of the
// text are `Xmsg` (an item's error behind "[" + section + "] "); broken invariants are fatal.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "collect/containers/string_list.h"
#include "standard/evaluation.h"
#include "standard/field_library.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class InStream;
class OutStream;
class PhysicalFile;
class SettingsReader;
class Context;
class _Section;
class _Sections;

class _Item {
 public:
  explicit _Item(_Section* owner);
  _Item(_Section* owner, const LString& name, const LString& value);
  _Item(const _Item& other) = default;
  _Item& operator=(const _Item& other) = default;

  // An item is valid when its name is not empty.
  bool Valid() const { return name.length() > 0; }

  // Reads the next item from the kept lines at `index`, moving `index` past what it used;
  // afterwards `name` is empty when no item was found.
  void Parse(const std::vector<LString>& lines, unsigned int& index, const LString& sourceName);
  // Appends the item's text line(s); nothing for an empty value.
  void Write(LString& text) const;

  LString name;
  LString value;
  DWORD order = 0;
  _Section* owner;

 private:
  void RunCommand(const std::vector<LString>& lines, unsigned int& index, const LString& sourceName);
  LString ReadEmbedded(const std::vector<LString>& lines, unsigned int& index);
};

class _Section {
 public:
  explicit _Section(_Sections* owner);
  _Section(_Sections* owner, const LString& name);
  _Section(const _Section&) = delete;
  _Section& operator=(const _Section&) = delete;

  bool Valid() const { return name.length() > 0; }

  // Reads one section from the kept lines at `index` and moves `index` past what it used. A
  // line that is not a header is used up and leaves the section invalid.
  void Parse(const LString& sourceName, const std::vector<LString>& lines, unsigned int& index);

  // Stores a copy of the item with the next order number; a name already held keeps its value
  // (the new item is discarded with a logged warning).
  void Insert(const _Item& item);
  // The item of that name (any case), or null.
  _Item* Find(const LString& itemName) const;
  // Removes the item of that name; false when there is none.
  bool Remove(const LString& itemName);
  DWORD Count() const { return static_cast<DWORD>(items_.size()); }
  void Clear();

  // The items / their names in ascending order.
  std::vector<const _Item*> OrderedItems() const;
  StringList ItemNames() const;

  // Appends "[name]", the items and an empty line.
  void Write(LString& text) const;

  LString name;
  DWORD order = 0;
  LONG nextOrder = 0;
  _Sections* owner;

 private:
  std::vector<std::unique_ptr<_Item>> items_;         // in ascending order
  std::unordered_map<std::string, _Item*> byName_;   // by lower-case name
};

class _Sections : public StandardEvaluation {
 public:
  // `context` (the owning profile's, not owned; may be null) holds the names that "#if"
  // conditions test.
  explicit _Sections(const Context* context);
  _Sections(const Context* context, const LString& includePath);
  ~_Sections() override;
  _Sections(const _Sections&) = delete;
  _Sections& operator=(const _Sections&) = delete;

  // Empties the store and reads a settings text: a file by name (a missing file leaves the
  // store empty) or a text in memory (with an empty source name; the fatal check
  // "buffer != NULL"). A load that fails leaves the sections read before the error.
  void Load(const LString& fileName);
  void Load(const char* buffer, unsigned int length);
  // Reads an open file from its start (a closed one leaves the store empty).
  void Load(PhysicalFile& fileLock);

  // The settings text of the store (sections and items in ascending order); empty for an
  // empty store.
  LString Text() const;
  // The sections in ascending order.
  std::vector<const _Section*> OrderedSections() const;
  // Writes that text to the named file, creating it or cutting it to length 0.
  void Write(const LString& fileName) const;
  // Cuts an open file to length 0 and writes the text into it.
  void Write(PhysicalFile& fileLock) const;

  // The stream form: the number of sections (32-bit signed), then per section in ascending
  // order its name, its number of items (32-bit unsigned) and each item's name and value. No
  // preprocessing and no item commands apply. Reading empties the store first; a repeated item
  // keeps its first value; a repeated section or a count beyond the data is an `Xmsg`.
  void WriteTo(InStream& sink) const;
  void ReadFrom(const OutStream& source);

  // Stores a new section with the next order number and returns it; the fatal check
  // "newsect != NULL" holds that no section of that name is held yet.
  _Section* Insert(const LString& sectionName);
  _Section* Find(const LString& sectionName) const;
  // Removes the section with its items; false when there is none.
  bool Remove(const LString& sectionName);
  DWORD Count() const { return static_cast<DWORD>(sections_.size()); }
  // Every section, in no particular order.
  std::vector<_Section*> Sections() const;
  void Clear();

  // The preprocessor. `ReadLines` appends the kept lines of `stream` from its position to a
  // terminator line (left unread) or to its end; `Cmd` carries out one "#" line.
  void ReadLines(std::vector<LString>& lines, SettingsReader& stream, bool skip,
                 const std::vector<LString>& terminators);
  void Cmd(const LString& line, std::vector<LString>& lines, SettingsReader& stream, bool skip);
  // The path of the file an include names (relative to `including` where that helps), or
  // empty when none is found.
  LString FindIncludeFile(const LString& name, const LString& including) const;
  // The field library of that name, loaded once per store.
  FieldLibrary& Library(const LString& name, const LString& including);
  // The value of a condition name, empty when the context does not hold it.
  LString Variable(const LString& name) const override;

  const LString& IncludePath() const { return includePath; }

 private:
  friend class _Item;
  void ReadAll(const LString& sourceName, const LString& text);
  void Merge(const _Section& parsed);
  void Conditional(const LString& line, std::vector<LString>& lines, SettingsReader& stream, bool skip);
  void Include(const LString& line, std::vector<LString>& lines, SettingsReader& stream, bool skip);
  // Reads an included text, refusing one that is already being read.
  void ReadIncluded(const LString& key, const LString& file, SettingsReader& included,
                    std::vector<LString>& lines, bool skip);

  DWORD nextOrder = 0;
  LString includePath;
  FieldLibraries libraries;
  const Context* context;

  std::unordered_map<std::string, std::unique_ptr<_Section>> sections_;  // by lower-case name
  std::vector<LString> reading_;  // the texts being read, outermost first (lower-case keys)
};

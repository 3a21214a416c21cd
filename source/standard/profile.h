// `Profile`: the settings object of the whole system. It holds named sections of named items,
// kept in a settings text (a file, or a text in memory), in the registry, or in both, and
// offers typed reads with defaults, writes, removal, listings, references from one value to
// another ("{section.item}"), flushing, and the registry keys of the company and of the
// application.
//
// Stores are made on first use. Changes to the text store stay in memory until `Flush`;
// registry changes take effect at once. Section and item names match ignoring case. A missing
// section or item is no error for the getters: they return the default.
//
// No lock: a profile is used by one thread at a time (made as a local of the operation that
// needs it). The company and application names are process-wide; set them at start-up, before
// other threads use profiles.
//
// Throws `Xmsg` for errors of the settings text (reaching the caller of the first operation
// that loads it), for the registry's errors, for the value-reference errors ("Invalid syntax on
// substitution ", "Unable to find substitution ", "unexpected }", "extra } at ", and a
// reference that leads back to itself) and for "unknown type" and "Unable to get a matching
// list with this type of Profile". An operation that the profile's type does not allow is the
// fatal check "false".
#pragma once

#include <memory>

#include "collect/dbbase/context.h"
#include "collect/containers/string_list.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class InStream;
class IniResource;
class OutStream;
struct ProfileData;

class Profile {
 public:
  enum Type : DWORD { registry = 1, file = 2, memory = 4 };
  enum Area : DWORD { classesRoot = 1, currentUser = 2, localMachine = 4, winIni = 8, systemIni = 16 };

  class Section;

  // Every constructor copies `context`: its values are the names that the "#if" conditions of
  // the settings text test (the default, empty context holds none).
  //
  // A profile over the registry area and/or a text store without a file (unless the area names
  // the "win.ini" or "system.ini" file, which lives beside the registry's files).
  Profile(const Area& area, const Type& type, const Context& context = Context());
  Profile(const Type& type, const Area& area, const Context& context = Context());
  // A profile over a settings file. With `lock`, the file is held open, denying others reading
  // and writing, for the profile's life; without it a missing file is created empty.
  Profile(const LString& fileName, const LString& includePath, const bool& lock,
          const Context& context = Context());
  // A profile over a copy of a settings text in memory.
  Profile(const char* buffer, const unsigned int& length, const Context& context = Context());
  // A profile over a copy of a settings resource's text (decompressed first).
  explicit Profile(const IniResource& resource, const Context& context = Context());
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;
  virtual ~Profile();

  Section Add(const LString& section);
  void Add(const LString& section, const LString& item, const LString& value);
  void Add(const LString& section, const LString& item, const char* value);
  void Add(const LString& section, const LString& item, const double& value);
  void Add(const LString& section, const LString& item, const DWORD& value);
  void Add(const LString& section, const LString& item, const LONG& value);
  void Add(const LString& section, const LString& item, const bool& value);
  void Change(const LString& section, const LString& item, const LString& value);
  void Change(const LString& section, const LString& item, const char* value);
  void Change(const LString& section, const LString& item, const double& value);
  void Change(const LString& section, const LString& item, const DWORD& value);
  void Change(const LString& section, const LString& item, const LONG& value);
  void Change(const LString& section, const LString& item, const bool& value);

  void Remove(const LString& section);
  // Removes the item when the section holds it; nothing otherwise.
  void Remove(const LString& section, const LString& item);

  Section Get(const LString& section) const;
  StringList SubSectionNames(const LString& section) const;
  StringList GetList(const LString& section) const;
  StringList GetMatchingSections(const LString& prefix) const;

  LString GetString(const LString& section, const LString& item) const;
  LString GetString(const LString& section, const LString& item, const LString& defaultValue) const;
  bool GetBoolean(const LString& section, const LString& item, const bool& defaultValue) const;
  DWORD GetWord(const LString& section, const LString& item, const DWORD& defaultValue) const;
  LONG GetInt(const LString& section, const LString& item, const LONG& defaultValue) const;
  double GetFloat(const LString& section, const LString& item, const double& defaultValue) const;
  bool GetBinary(const LString& section, const LString& item, void* buffer, const unsigned int& size) const;
  unsigned int GetBinarySize(const LString& section, const LString& item) const;

  bool Exists(const LString& section) const;
  bool Exists(const LString& section, const LString& item) const;

  // Writes the text store to its file (nothing for a profile without one).
  void Flush();
  // Writes the text store to another file, which becomes the profile's file.
  void Flush(const LString& fileName);
  // The text store as settings text.
  LString IniFileString() const;
  // The stream form of the text store (fatal check "false" for a profile without one).
  virtual InStream& operator>>(InStream& sink) const;
  // Replaces the stores by a text store in memory read from its stream form.
  virtual const OutStream& operator<<(const OutStream& source);
  // Removes every "[\r]" and turns every "[\n]" into a line feed in all values of the text store.
  void RestoreFormatChars();

  // The registry key paths "Software\<company>\<application>\" and "Software\<company>\".
  static LString ApplicationSection();
  static LString CompanySection();
  static void SetCompany(const LString& company);
  static void SetApplication(const LString& application);
  // Null until set or needed.
  static const char* GetCompany();
  static const char* GetApplication();
  static void Shut();

 private:
  friend class Section;
  std::unique_ptr<ProfileData> data;
};

// A handle on one section of a profile (which must outlive it).
class Profile::Section {
 public:
  Section(Profile& profile, const LString& name) : name(name), profile(&profile) {}
  Section(const Section&) = default;
  Section& operator=(const Section&) = default;
  virtual ~Section() = default;

  operator LString() const { return name; }

  void Add(const LString& item, const LString& value) { profile->Add(name, item, value); }
  void Add(const LString& item, const char* value) { profile->Add(name, item, value); }
  void Add(const LString& item, const double& value) { profile->Add(name, item, value); }
  void Add(const LString& item, const DWORD& value) { profile->Add(name, item, value); }
  void Add(const LString& item, const LONG& value) { profile->Add(name, item, value); }
  void Add(const LString& item, const bool& value) { profile->Add(name, item, value); }
  void Change(const LString& item, const LString& value) { profile->Change(name, item, value); }
  void Change(const LString& item, const char* value) { profile->Change(name, item, value); }
  void Change(const LString& item, const double& value) { profile->Change(name, item, value); }
  void Change(const LString& item, const DWORD& value) { profile->Change(name, item, value); }
  void Change(const LString& item, const LONG& value) { profile->Change(name, item, value); }
  void Change(const LString& item, const bool& value) { profile->Change(name, item, value); }
  void Remove(const LString& item) { profile->Remove(name, item); }
  StringList GetList() const { return profile->GetList(name); }
  StringList SubSectionNames() const { return profile->SubSectionNames(name); }
  LString GetString(const LString& item) const { return profile->GetString(name, item); }
  LString GetString(const LString& item, const LString& defaultValue) const {
    return profile->GetString(name, item, defaultValue);
  }
  bool GetBoolean(const LString& item, const bool& defaultValue) const {
    return profile->GetBoolean(name, item, defaultValue);
  }
  DWORD GetWord(const LString& item, const DWORD& defaultValue) const {
    return profile->GetWord(name, item, defaultValue);
  }
  LONG GetInt(const LString& item, const LONG& defaultValue) const {
    return profile->GetInt(name, item, defaultValue);
  }
  double GetFloat(const LString& item, const double& defaultValue) const {
    return profile->GetFloat(name, item, defaultValue);
  }
  bool GetBinary(const LString& item, void* buffer, const unsigned int& size) const {
    return profile->GetBinary(name, item, buffer, size);
  }
  unsigned int GetBinarySize(const LString& item) const { return profile->GetBinarySize(name, item); }
  bool Exists(const LString& item) const { return profile->Exists(name, item); }
  bool Exists() const { return profile->Exists(name); }

  // Sub-sections: the section name, "\" and the sub-section's name.
  Section AddSection(const LString& subSection) { return profile->Add(SubPath(subSection)); }
  void RemoveSection(const LString& subSection) { profile->Remove(SubPath(subSection)); }
  bool ExistSection(const LString& subSection) const { return profile->Exists(SubPath(subSection)); }

 private:
  LString SubPath(const LString& subSection) const;

  LString name;
  Profile* profile;
};

// Where a database lives and how it is opened (`Database::Parameters`), and its settings text
// (`Database::DBSettings`).
//
// A location is a type, ":" and an address ("tabledb:" followed by a folder); its prefix,
// compared in lower case, chooses the back-end module ("tabledb:" kstable, "mysql:" ksmysql,
// "idapi:" ksidapi). The settings text is pairs "name=value;" (blanks around names and values
// allowed); besides the sleep and report-cache values it may name the back-end module of a
// "tabledb:" location in "DataBaseType". An address is location ";" dbParams ";" name.
//
// Parameters own their texts and their schema definition (deep copies). Plain values, one
// thread at a time. An unknown location type and an invalid address raise `Xmsg`.
#pragma once

#include <memory>

#include "collect/containers/two_tuple.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class DatabaseDefinition;
class IniResource;
class ListOfTableBase;
class OutStream;
class Profile;
class ResId;

class DatabaseSettings {
 public:
  DatabaseSettings();
  DatabaseSettings(const DatabaseSettings& x);
  DatabaseSettings& operator=(const DatabaseSettings& x);
  ~DatabaseSettings();

  // Replaces the pairs by those of the text; a pair with an empty name or value is skipped.
  void ParseInitParams(const LString& text);
  // Whether all four sleep values are set and not 0.
  bool CanSleep() const;

  DWORD SleepInitialTimeOutSecs() const;
  DWORD SleepInitialThresholdSecs() const;
  DWORD SleepTimeOutSecs() const;
  DWORD SleepThresholdSecs() const;
  DWORD SrvReportCacheTimeOutSecs() const;
  DWORD SrvReportCacheThresholdSecs() const;
  bool KillDataSystemCachesOnSleep() const;
  // The back-end module named for "tabledb:" locations; empty when not set.
  LString DataBaseType() const;

 private:
  DWORD Number(const char* key) const;

  std::unique_ptr<TwoTupleList> data;
};

class DatabaseParameters {
 public:
  // Every text empty, no definition.
  DatabaseParameters();
  // The module follows from the location's prefix; `Xmsg` "Database::Parameters: Error -
  // Unknown location type" for any other prefix.
  DatabaseParameters(const LString& location, const LString& name, const LString& dbParams);
  DatabaseParameters(const DatabaseParameters& other);
  DatabaseParameters& operator=(const DatabaseParameters& other);
  ~DatabaseParameters();

  // location ";" dbParams ";" name.
  LString AsString() const;
  // Splits at the first ";" and the rest at its first ";"; whether `first` is not empty.
  static bool SplitAddress(const LString& address, LString& first, LString& second, LString& third);
  // The inverse of `AsString`; `Xmsg` address + " is invalid" without a location.
  static DatabaseParameters SplitAddress(const LString& address);
  // prefix ":" address; "tabledbpacked" has the type "tabledb". Whether the type is not empty.
  static bool SplitLocation(const LString& location, LString& prefix, LString& type, LString& address);
  LString Type() const;
  // `description`, else location ":" name.
  LString Description() const;
  DatabaseSettings GetDBSettings() const;

  // Each form ends in a deep copy of a table list kept as the definition.
  bool Definition(const ResId& id, const HINSTANCE& module);
  bool Definition(const IniResource& resource);
  bool Definition(const Profile& profile);
  bool Definition(OutStream& source);
  bool Definition(const ListOfTableBase& tables);
  bool Definition(const DatabaseDefinition& definition);
  // The definition, or null.
  const ListOfTableBase* GetDefinition() const { return definition.get(); }

  LString location;
  LString name;
  LString dbParams;
  LString initParams;
  LString module;
  LString description;

 private:
  std::unique_ptr<ListOfTableBase> definition;
};

// A deep copy of a table list (through its XDR stream form).
std::unique_ptr<ListOfTableBase> CopyListOfTableBase(const ListOfTableBase& tables);

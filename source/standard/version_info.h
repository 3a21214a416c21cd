// VersionInfo and VersionInfoList: the version number of the system and lists of them.
//
// A version has four unsigned 32-bit parts: major, minor, sub-version 1 and sub-version 2,
// written 6.84.10.15. The minor part counts hundredths: "6.5" and "6.05" are the same version
// and `Formatted` always prints it with two digits (three or more digits print as 99).
//
// `==`, `<` and `>` look at major and minor only, so versions that differ only in their
// sub-versions are equal there; `Compare` orders by all four parts. All four parts 0 is the
// invalid (empty) version.
//
// The folder-name form (06_84_10_15) parses back to the same version: a text without a point
// is split at underscores. A text that is not a version (fewer than two parts, an empty field,
// a field that is not all digits) raises `Xmsg` naming the broken rule ("count > 1",
// "field.length() > 0", "::IsNumeric(field)"); version texts arrive from peers and files. A
// field too large for 32 bits keeps its low 32 bits.
//
// Stream form (both registered data classes, "VersionInfo" and "VersionInfoList"):
//   VersionInfo, in its group:  loadVersion  u16   1: major and minor only; 2 (current): all four
//                               majorVersion u32
//                               minorVersion u32
//                               subVersion1  u32   (not with load version 1: both read as 0)
//                               subVersion2  u32
//   VersionInfoList, in its group: data  the array, element by element; no version of its own.
// A load version of 0 or above 2 is logged as strange and streamed as version 2.
//
// Plain values, one thread at a time.
#pragma once

#include <memory>

#include "collect/dbbase/data_definition.h"
#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

class Variable;

class VersionInfo : public NamedDefinition {
 public:
  static constexpr WORD kCurrentLoadVersion = 2;

  VersionInfo() = default;
  VersionInfo(const unsigned int& major, const unsigned int& minor, const unsigned int& sub1,
              const unsigned int& sub2);
  VersionInfo(const LString& text);
  // The copy has load version 2 whatever the source's.
  VersionInfo(const VersionInfo& other);
  // Copies the four parts and the load version.
  VersionInfo& operator=(const VersionInfo& other);
  // Parses the text; the load version stays.
  VersionInfo& operator=(const LString& text);
  ~VersionInfo() override;

  const unsigned int& MajorVersion() const { return majorVersion; }
  const unsigned int& MinorVersion() const { return minorVersion; }
  const unsigned int& SubVersion1() const { return subVersion1; }
  const unsigned int& SubVersion2() const { return subVersion2; }
  void MajorVersion(const unsigned int& value) { majorVersion = value; }
  void MinorVersion(const unsigned int& value) { minorVersion = value; }
  void SubVersion1(const unsigned int& value) { subVersion1 = value; }
  void SubVersion2(const unsigned int& value) { subVersion2 = value; }
  WORD LoadVersion() const { return loadVersion; }

  bool operator==(const VersionInfo& other) const;
  bool operator<(const VersionInfo& other) const;
  bool operator>(const VersionInfo& other) const;
  // -1, 0 or 1 by all four parts, unsigned.
  int Compare(const VersionInfo& other) const;

  LString Formatted() const;   // 6.84.10.15
  LString FolderName() const;  // 06_84_10_15
  bool Valid() const;

  static void _Streamer(InStream* inStream, OutStream* outStream, VersionInfo& value);
  KS_STREAM_MEMBERS(VersionInfo)
  VersionInfo& operator<<(const Variable& value);
  const VersionInfo& operator>>(Variable& value) const;

  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);

 private:
  unsigned int majorVersion = 0;
  unsigned int minorVersion = 0;
  unsigned int subVersion1 = 0;
  unsigned int subVersion2 = 0;
  WORD loadVersion = kCurrentLoadVersion;
};

class VersionInfoList : public NamedDefinition {
 public:
  class Data;

  VersionInfoList();
  VersionInfoList(const VersionInfoList& other);
  VersionInfoList& operator=(const VersionInfoList& other);
  ~VersionInfoList() override;

  unsigned int Count() const;
  const VersionInfo& operator[](const unsigned int& index) const;
  // Appends a copy; returns its index.
  unsigned int Append(const VersionInfo& version);
  void Clear();

  static void _Streamer(InStream* inStream, OutStream* outStream, VersionInfoList& list);
  KS_STREAM_MEMBERS(VersionInfoList)
  VersionInfoList& operator<<(const Variable& value);
  const VersionInfoList& operator>>(Variable& value) const;

  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);

 private:
  std::unique_ptr<Data> data;
};

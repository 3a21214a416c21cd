// The database file's own records: `DBHeader`, kept in the paged file's header area, and
// `DBHeaderData`, the identity record the header points to.
//
// DBHeader, 24 bytes (XDR):
//
//   offset  size  value
//   0       4     00 00 00 07: the length of the tag
//   4       7     01 4B 53 44 42 32 01: byte 0x01, "KSDB2", byte 0x01
//   11      1     00 (padding)
//   12      4     version: 00 00 03 EA (1002)
//   16      4     working: 1 while the database is open, 0 after a clean close
//   20      4     dataAddr: the address of the header data record
//
// A file of the old 5.4 format has 1001 in bytes 16-19; it is recognised (table_file.cpp),
// never written.
//
// DBHeaderData (the record at dataAddr; its first word doubles as the block kind 5):
//
//   field               form                         1004  1003  1002
//   tag                 u32, 5                       yes   yes   yes
//   version             u32                          yes   yes   yes
//   uniqueName          text                         yes   yes   yes
//   dbCodeVersion       VersionInfo (20 bytes)       yes   yes   no
//   modelModule         text                         yes   no    no
//   modelEntrypoint     text                         yes   no    no
//   modelSchemaAddress  u32                          yes   no    no
//
// Both stream in either direction through one streamer, also to the named text streams (each
// in its group, each field under its name). A wrong tag or an unknown version raises `Xmsg`,
// also when writing. Plain values.
#pragma once

#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/version_info.h"
#include "standard/widths.h"

class DBHeader {
 public:
  static constexpr DWORD kVersion = 1002;      // the layout written
  static constexpr DWORD kOldVersion = 1001;   // the 5.4 format, recognised only
  static const char* const kSignature;         // 0x01 "KSDB2" 0x01

  DBHeader() = default;
  DBHeader(const DBHeader&) = default;
  DBHeader& operator=(const DBHeader&) = default;
  virtual ~DBHeader();

  static void _Streamer(InStream* inStream, OutStream* outStream, DBHeader& header);
  KS_STREAM_MEMBERS(DBHeader)

  LString tag;
  DWORD version = 0;
  bool working = false;
  DWORD dataAddr = 0;
};

class DBHeaderData {
 public:
  static constexpr DWORD kTag = 5;
  static constexpr DWORD kVersion = 1004;
  static constexpr DWORD kOldVersion = 1001;  // a 5.4 file, in memory only

  DBHeaderData() = default;
  DBHeaderData(const DBHeaderData&) = default;
  DBHeaderData& operator=(const DBHeaderData&) = default;
  virtual ~DBHeaderData();

  static void _Streamer(InStream* inStream, OutStream* outStream, DBHeaderData& data);
  KS_STREAM_MEMBERS(DBHeaderData)

  DWORD tag = 0;
  DWORD version = 0;
  LString uniqueName;
  VersionInfo dbCodeVersion;
  LString modelModule;
  LString modelEntrypoint;
  DWORD modelSchemaAddress = 0;
};

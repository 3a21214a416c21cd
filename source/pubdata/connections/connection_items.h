// The connection settings records: how a client reaches the system.
//
// `RouterItem` is one router entry (a relay the client logs in through); `ConnectionItem` one
// way out of the client's own network (direct, or through a SOCKS, HTTP or FTP proxy, with an
// optional SOCKS login and a keep-alive interval), carrying its name, description, address and
// editable flag in an embedded `RouterItem`; `DefaultConnectionItem` the chosen router and
// connection with the result of the last test; `CourseSettingItem` the setting kept for one
// course. They are the in-memory form of the connection file (connection_file.h).
//
// Every record remembers the version it was loaded with (4 for a new record and for a copy;
// assignment keeps the target's version) and streams in that version's form:
//
//   RouterItem          "version" VersionId, "name", "desc" LString, "editable" bool,
//                       "address" LString
//   ConnectionItem      "version", "router" (RouterItem, its own form), "connType" unsigned,
//                       "socks_login" bool, "socks_username", "socks_password" LString,
//                       "keepAliveInterval" unsigned (only above version 1),
//                       "usePrimaryRouterOnly" bool (only above version 3)
//   DefaultConnectionItem  "version", "connStatus" unsigned, "selectedRouterName",
//                       "selectedConnectName" LString
//   CourseSettingItem   "version", "mode" unsigned, "settingName", "instName", "courseName"
//                       LString, "connStatus" unsigned, "selectedRouter", "selectedConnect"
//
// A VersionId is nothing for version 0, else the words 0xFF00 and the number; integers and
// flags are XDR 32-bit words. In named mode each record is a group "<field> (<class>)". A field
// that a stream does not hold keeps the record's value.
//
// Values: copy freely; one object is used by one thread at a time. Failed checks (a bad type
// number, a stream pair, a course setting used in the wrong mode) throw `Xfatal`. The SOCKS
// password is a secret: nothing here logs it.
#pragma once

#include "collect/dbbase/oid.h"
#include "pubdata/reports/record_version.h"
#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

// The version every record of this file is saved in.
inline constexpr DWORD kConnectionSaveVersion = 4;

class RouterItem : public VersionedRecord<kConnectionSaveVersion> {
 public:
  // A copy has the current version; assignment copies the fields and keeps the load version.
  RouterItem() = default;

  const LString& Name() const { return name; }
  void Name(const LString& value) { name = value; }
  const LString& Description() const { return description; }
  void Description(const LString& value) { description = value; }
  bool Editable() const { return editable; }
  void Editable(bool value) { editable = value; }
  const LString& GetAddress() const { return address; }
  void SetAddress(const LString& value) { address = value; }

  // The text without any "-".
  LString RemoveDash(const LString& text) const;
  // The text without its dashes, then in groups of two characters joined by "-"
  // (ABCDEFG gives AB-CD-EF-G).
  LString AddDash(const LString& text) const;

  static void _Streamer(InStream* inStream, OutStream* outStream, RouterItem& a);
  KS_STREAM_MEMBERS(RouterItem)

 private:
  LString name;
  LString description;
  bool editable = true;
  LString address;  // "inet:tcp:" host ":" port
};

class ConnectionItem : public VersionedRecord<kConnectionSaveVersion> {
 public:
  // The type numbers (streamed as "connType") and their keywords in the connection file.
  enum ConnectType : DWORD { DIRECT = 0, SOCKS4 = 1, SOCKS5 = 2, HTTP = 3, HTTPPROXY = 4, FTPPROXY = 5 };

  ConnectionItem() = default;

  // The router entry takes version 1 for versions 1 and 2, the same version otherwise.
  void ForceLoadVersion(const VersionId& version) override;

  void SetConnectType(const ConnectType& type) { connType = type; }
  ConnectType GetConnectType() const { return static_cast<ConnectType>(connType); }
  // The display name of the own type; fatal check "typeIndex <= FTPPROXY".
  LString GetConnectTypeStr() const;

  void Socks_Login(const bool& value) { socksLogin = value; }
  bool Socks_Login() const { return socksLogin; }
  void Socks_Username(const LString& value) { socksUsername = value; }
  const LString& Socks_Username() const { return socksUsername; }
  void Socks_Password(const LString& value) { socksPassword = value; }
  const LString& Socks_Password() const { return socksPassword; }
  // 0 stays 0; 1 to 14 become 15; 15 and more are kept.
  void KeepAliveInterval(const unsigned int& seconds);
  unsigned int KeepAliveInterval() const { return keepAliveInterval; }
  void UsePrimaryRouterOnly(const bool& value) { usePrimaryRouterOnly = value; }
  bool UsePrimaryRouterOnly() const { return usePrimaryRouterOnly; }
  // A flag of the connection dialogs: copied, never streamed or stored.
  void IsDefaultSetting(const bool& value) { isDefaultSetting = value; }
  bool IsDefaultSetting() const { return isDefaultSetting; }

  // The embedded router entry's fields.
  const LString& Name() const { return router.Name(); }
  void Name(const LString& value) { router.Name(value); }
  const LString& Description() const { return router.Description(); }
  void Description(const LString& value) { router.Description(value); }
  bool Editable() const { return router.Editable(); }
  void Editable(bool value) { router.Editable(value); }
  const LString& GetAddress() const { return router.GetAddress(); }
  void SetAddress(const LString& value) { router.SetAddress(value); }
  const RouterItem& Router() const { return router; }

  static void _Streamer(InStream* inStream, OutStream* outStream, ConnectionItem& a);
  KS_STREAM_MEMBERS(ConnectionItem)

 private:
  RouterItem router;
  DWORD connType = DIRECT;
  bool socksLogin = false;
  LString socksUsername;
  LString socksPassword;
  DWORD keepAliveInterval = 0;
  bool usePrimaryRouterOnly = false;
  bool isDefaultSetting = false;
};

// The display name of a type number ("Direct", "SOCKS4 Proxy", ...); fatal check "index < 6".
LString GetConnectTypeStr(const unsigned int& index);
// "Never Tested", "Success", "Failed", and "???" for any other status.
LString ConnectStatusName(DWORD status);

class DefaultConnectionItem : public VersionedRecord<kConnectionSaveVersion> {
 public:
  enum ConnectStatus : DWORD { neverTested = 0, success = 1, failed = 2 };

  DefaultConnectionItem() = default;

  void ConnectionStatus(const ConnectStatus& status) { connStatus = status; }
  ConnectStatus ConnectionStatus() const { return static_cast<ConnectStatus>(connStatus); }
  LString ConnectionStatusName() const { return ConnectStatusName(connStatus); }
  void SelectedRouterName(const LString& value) { selectedRouterName = value; }
  const LString& SelectedRouterName() const { return selectedRouterName; }
  void SelectedConnectName(const LString& value) { selectedConnectName = value; }
  const LString& SelectedConnectName() const { return selectedConnectName; }

  static void _Streamer(InStream* inStream, OutStream* outStream, DefaultConnectionItem& a);
  KS_STREAM_MEMBERS(DefaultConnectionItem)

 private:
  DWORD connStatus = neverTested;
  LString selectedRouterName;
  LString selectedConnectName;
};

// A connection setting kept for one course. In `net` mode it names the router and connection
// chosen for the course and the status of their last test; in `local` mode it holds five texts
// of a locally played course instead, which are neither streamed, stored nor copied.
class CourseSettingItem : public VersionedRecord<kConnectionSaveVersion> {
 public:
  enum Mode : DWORD { net = 0, local = 1 };

  // A copy or an assignment takes the mode and the streamed fields; the local texts are never
  // copied (a copy's are empty, an assignment keeps the target's).
  CourseSettingItem() = default;

  Mode GetMode() const { return static_cast<Mode>(mode); }
  void SetMode(const Mode& value) { mode = value; }

  void SettingName(const LString& value) { settingName = value; }
  const LString& SettingName() const { return settingName; }
  void InstitutionName(const LString& value) { institutionName = value; }
  const LString& InstitutionName() const { return institutionName; }
  void CourseName(const LString& value) { courseName = value; }
  const LString& CourseName() const { return courseName; }

  // Net mode only (fatal check "mode == net").
  void ConnectionStatus(const DefaultConnectionItem::ConnectStatus& status);
  DefaultConnectionItem::ConnectStatus ConnectionStatus() const;
  void SelectedRouter(const LString& value);
  const LString& SelectedRouter() const;
  void SelectedConnect(const LString& value);
  const LString& SelectedConnect() const;
  LString ConnectionStatusName() const { return ConnectStatusName(connStatus); }

  // Local mode: sets the five texts together and switches to `local`; each getter has the
  // fatal check "mode == local".
  void SetLocal(const LString& storageFolder, const LString& gameFile, const LString& worldName,
                const LString& firmName, const LString& playerName);
  const LString& StorageFolder() const;
  const LString& GameFile() const;
  const LString& WorldName() const;
  const LString& FirmName() const;
  const LString& PlayerName() const;

  static void _Streamer(InStream* inStream, OutStream* outStream, CourseSettingItem& a);
  KS_STREAM_MEMBERS(CourseSettingItem)

 private:
  void RequireMode(Mode wanted, int line, const char* conditionText) const;

  DWORD mode = net;
  LString settingName;
  LString institutionName;
  LString courseName;
  DWORD connStatus = DefaultConnectionItem::neverTested;
  LString selectedRouter;
  LString selectedConnect;
  // The texts of local mode, which stay with their record: never copied by a copy or an
  // assignment.
  struct LocalTexts {
    LocalTexts() = default;
    LocalTexts(const LocalTexts&) {}
    LocalTexts& operator=(const LocalTexts&) { return *this; }
    LString storageFolder;
    LString gameFile;
    LString worldName;
    LString firmName;
    LString playerName;
  };
  LocalTexts localTexts;
};

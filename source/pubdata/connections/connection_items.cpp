#include "pubdata/connections/connection_items.h"

#include "standard/check.h"

#define kSourcePath "source\\pubdata\\connect"

namespace {

const char* const kConnectTypeNames[] = {"Direct",      "SOCKS4 Proxy",      "SOCKS5 Proxy",
                                         "HTTP Port",   "HTTP Port + Proxy", "FTP Port + Proxy"};

// Keep-alive intervals below this (but not 0) are raised to it.
constexpr DWORD kShortestKeepAlive = 15;

}  // namespace

// ---------------------------------------------------------------------------------------------
// RouterItem

LString RouterItem::RemoveDash(const LString& text) const {
  LString result;
  for (unsigned int i = 0; i < text.length(); ++i)
    if (text[i] != '-') result += text[i];
  return result;
}

LString RouterItem::AddDash(const LString& text) const {
  LString result = RemoveDash(text);
  for (unsigned int position = 2; position < result.length(); position += 3) result.insert(position, "-");
  return result;
}

void RouterItem::_Streamer(InStream* inStream, OutStream* outStream, RouterItem& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "RouterItem");
  StreamMember(inStream, outStream, "version", a.version);
  StreamMember(inStream, outStream, "name", a.name);
  StreamMember(inStream, outStream, "desc", a.description);
  StreamMember(inStream, outStream, "editable", a.editable);
  StreamMember(inStream, outStream, "address", a.address);
  group.End();
}

// ---------------------------------------------------------------------------------------------
// ConnectionItem

void ConnectionItem::ForceLoadVersion(const VersionId& v) {
  version = v;
  router.ForceLoadVersion(v == 1 || v == 2 ? VersionId(1) : v);
}

LString ConnectionItem::GetConnectTypeStr() const {
  const DWORD typeIndex = connType;
  KS_REQUIRE(typeIndex <= FTPPROXY);
  return kConnectTypeNames[typeIndex];
}

void ConnectionItem::KeepAliveInterval(const unsigned int& seconds) {
  keepAliveInterval = seconds != 0 && seconds < kShortestKeepAlive ? kShortestKeepAlive : seconds;
}

void ConnectionItem::_Streamer(InStream* inStream, OutStream* outStream, ConnectionItem& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "ConnectionItem");
  StreamMember(inStream, outStream, "version", a.version);
  StreamMember(inStream, outStream, "router", a.router);
  StreamMember(inStream, outStream, "connType", a.connType);
  StreamMember(inStream, outStream, "socks_login", a.socksLogin);
  StreamMember(inStream, outStream, "socks_username", a.socksUsername);
  StreamMember(inStream, outStream, "socks_password", a.socksPassword);
  if (a.version > 1) StreamMember(inStream, outStream, "keepAliveInterval", a.keepAliveInterval);
  if (a.version > 3) StreamMember(inStream, outStream, "usePrimaryRouterOnly", a.usePrimaryRouterOnly);
  group.End();
}

LString GetConnectTypeStr(const unsigned int& index) {
  KS_REQUIRE(index < 6);
  return kConnectTypeNames[index];
}

LString ConnectStatusName(DWORD status) {
  switch (status) {
    case DefaultConnectionItem::neverTested:
      return "Never Tested";
    case DefaultConnectionItem::success:
      return "Success";
    case DefaultConnectionItem::failed:
      return "Failed";
    default:
      return "???";
  }
}

// ---------------------------------------------------------------------------------------------
// DefaultConnectionItem

void DefaultConnectionItem::_Streamer(InStream* inStream, OutStream* outStream, DefaultConnectionItem& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "DefaultConnectionItem");
  StreamMember(inStream, outStream, "version", a.version);
  StreamMember(inStream, outStream, "connStatus", a.connStatus);
  StreamMember(inStream, outStream, "selectedRouterName", a.selectedRouterName);
  StreamMember(inStream, outStream, "selectedConnectName", a.selectedConnectName);
  group.End();
}

// ---------------------------------------------------------------------------------------------
// CourseSettingItem

void CourseSettingItem::RequireMode(Mode wanted, int line, const char* conditionText) const {
  CheckCondition(mode != wanted, kSourcePath, line, conditionText, kPreCondition, true);
}

void CourseSettingItem::ConnectionStatus(const DefaultConnectionItem::ConnectStatus& status) {
  RequireMode(net, __LINE__, "mode == net");
  connStatus = status;
}

DefaultConnectionItem::ConnectStatus CourseSettingItem::ConnectionStatus() const {
  RequireMode(net, __LINE__, "mode == net");
  return static_cast<DefaultConnectionItem::ConnectStatus>(connStatus);
}

void CourseSettingItem::SelectedRouter(const LString& value) {
  RequireMode(net, __LINE__, "mode == net");
  selectedRouter = value;
}

const LString& CourseSettingItem::SelectedRouter() const {
  RequireMode(net, __LINE__, "mode == net");
  return selectedRouter;
}

void CourseSettingItem::SelectedConnect(const LString& value) {
  RequireMode(net, __LINE__, "mode == net");
  selectedConnect = value;
}

const LString& CourseSettingItem::SelectedConnect() const {
  RequireMode(net, __LINE__, "mode == net");
  return selectedConnect;
}

void CourseSettingItem::SetLocal(const LString& storage, const LString& game, const LString& world,
                                 const LString& firm, const LString& player) {
  mode = local;
  localTexts.storageFolder = storage;
  localTexts.gameFile = game;
  localTexts.worldName = world;
  localTexts.firmName = firm;
  localTexts.playerName = player;
}

const LString& CourseSettingItem::StorageFolder() const {
  RequireMode(local, __LINE__, "mode == local");
  return localTexts.storageFolder;
}

const LString& CourseSettingItem::GameFile() const {
  RequireMode(local, __LINE__, "mode == local");
  return localTexts.gameFile;
}

const LString& CourseSettingItem::WorldName() const {
  RequireMode(local, __LINE__, "mode == local");
  return localTexts.worldName;
}

const LString& CourseSettingItem::FirmName() const {
  RequireMode(local, __LINE__, "mode == local");
  return localTexts.firmName;
}

const LString& CourseSettingItem::PlayerName() const {
  RequireMode(local, __LINE__, "mode == local");
  return localTexts.playerName;
}

void CourseSettingItem::_Streamer(InStream* inStream, OutStream* outStream, CourseSettingItem& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "CourseSettingItem");
  StreamMember(inStream, outStream, "version", a.version);
  StreamMember(inStream, outStream, "mode", a.mode);
  StreamMember(inStream, outStream, "settingName", a.settingName);
  StreamMember(inStream, outStream, "instName", a.institutionName);
  StreamMember(inStream, outStream, "courseName", a.courseName);
  StreamMember(inStream, outStream, "connStatus", a.connStatus);
  StreamMember(inStream, outStream, "selectedRouter", a.selectedRouter);
  StreamMember(inStream, outStream, "selectedConnect", a.selectedConnect);
  group.End();
}

#include "pubdata/connections/proxy_detection.h"

#include "platform/os.h"
#include "standard/profile.h"
#include "standard/string_tools.h"

namespace {

const char kInternetSettings[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
const char kDetectedPrefix[] = "Detected - ";
const char kAddressPrefix[] = "inet:tcp:";
constexpr unsigned int kDetectedKeepAlive = 45;

// The proxy of the internet settings, or empty.
LString RegistryProxy() {
  Profile settings(Profile::currentUser, Profile::registry);
  if (settings.GetWord(kInternetSettings, "ProxyEnable", 0) == 0) return LString();
  if (!settings.Exists(kInternetSettings, "ProxyServer")) return LString();
  return ProxyOfProxyServer(settings.GetString(kInternetSettings, "ProxyServer"));
}

LString EnvironmentProxy() {
  for (const char* name : {"all_proxy", "ALL_PROXY"}) {
    const std::string value = platform::Environment(name);
    if (!value.empty()) return ProxyOfEnvironmentValue(value.c_str());
  }
  return LString();
}

ConnectionItem Detected(const char* kind, ConnectionItem::ConnectType type, const LString& address) {
  ConnectionItem item;
  item.Name(LString(kDetectedPrefix) + kind);
  item.SetConnectType(type);
  item.SetAddress(address);
  item.KeepAliveInterval(kDetectedKeepAlive);
  return item;
}

}  // namespace

LString ProxyOfProxyServer(const LString& proxyServer) {
  if (proxyServer.find("=") == LString::npos) return proxyServer;
  const unsigned int socks = proxyServer.find("socks=");
  if (socks == LString::npos) return LString();
  const unsigned int start = socks + 6;
  const unsigned int end = proxyServer.find(";", start);
  return proxyServer.substr(start, end == LString::npos ? LString::npos : end - start);
}

LString ProxyOfEnvironmentValue(const LString& value) {
  const unsigned int schemeEnd = value.find("://");
  if (schemeEnd == LString::npos) return LString();
  const LString scheme = Locase(value.substr(0, schemeEnd));
  if (scheme != "socks" && scheme != "socks4" && scheme != "socks4a" && scheme != "socks5" && scheme != "socks5h")
    return LString();
  LString rest = value.substr(schemeEnd + 3);
  const unsigned int path = rest.find("/");
  if (path != LString::npos) rest = rest.substr(0, path);
  const unsigned int login = rest.rfind("@");
  if (login != LString::npos) rest = rest.substr(login + 1);
  if (rest.length() == 0) return LString();
  if (rest.find(":") == LString::npos) rest += ":1080";
  return rest;
}

ConnectionList ProxyConnections(const LString& proxy) {
  ConnectionList list;
  if (proxy.length() == 0) return list;
  list.Append(Detected("SOCKS4", ConnectionItem::SOCKS4, kAddressPrefix + proxy));
  const unsigned int colon = proxy.find(":");
  const LString host = colon == LString::npos ? LString() : proxy.substr(0, colon + 1);
  list.Append(Detected("SOCKS5", ConnectionItem::SOCKS5, kAddressPrefix + host + "1080"));
  return list;
}

ConnectionList DetectProxies() {
  LString proxy = RegistryProxy();
  if (proxy.length() == 0) proxy = EnvironmentProxy();
  return ProxyConnections(proxy);
}

// Finding the SOCKS proxy of the user's internet settings, for a new connection file.
//
// The internet settings are the user's registry values "ProxyEnable" (a number; missing counts
// as 0) and "ProxyServer" (a text) under "Software\Microsoft\Windows\CurrentVersion\Internet
// Settings". When they name no proxy, the usual environment variable of socket proxies
// ("all_proxy", then "ALL_PROXY") is asked, when it names a SOCKS proxy ("socks://",
// "socks4://", "socks4a://", "socks5://" or "socks5h://"); a login written into it is never
// taken over.
//
// A proxy text "host:port" gives two editable connection settings with keep-alive interval 45:
// "Detected - SOCKS4" (type 1, "inet:tcp:" + the text) and "Detected - SOCKS5" (type 2,
// "inet:tcp:" + the text up to and including its first ":", then "1080").
//
// Thread-safe as the registry store is; nothing here throws except the registry's own `Xmsg`.
#pragma once

#include "pubdata/connections/connection_lists.h"
#include "standard/lstring.h"

// The proxy of a "ProxyServer" value: the whole text when it has no "=", else the part after
// "socks=" up to the next ";" (empty when there is no "socks=").
LString ProxyOfProxyServer(const LString& proxyServer);
// "host:port" of a socket-proxy environment value; empty for any other kind of proxy.
LString ProxyOfEnvironmentValue(const LString& value);
// The two settings of a proxy text (none for an empty text).
ConnectionList ProxyConnections(const LString& proxy);
// The settings of the proxy found in the user's internet settings or the environment.
ConnectionList DetectProxies();

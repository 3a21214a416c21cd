// The connection file "connect.ini": the client's router entries, connection settings, default
// choice and course settings, kept as a settings file (`Profile`).
//
// Where it lies. The user's copy, which the program reads and writes, is "connect.ini" in the
// user's configuration folder: $KS_CONNECT_DIR when set (the tests set it), else
// $XDG_CONFIG_HOME/orbweave/ (by default ~/.config/orbweave/). The installation may ship
// defaults as "connect.ini" in the program's root folder (`GetRootDirectory`): when the user
// has no copy yet, `GetConnectionData` starts the user's copy from them; otherwise it creates
// one with the built-in defaults. A caller may name another folder (`rootFolder`).
//
// Sections:
//   [Setup]                 folder settings of the working-folder search; carried over
//   [DefaultConnection]     "status" (number), "router", "connection" (names)
//   [Routers]               one item per router entry, named by it, value "."
//   [Router <name>]         "name", "description", "address", "editable"
//   [Connections]           one item per connection setting, value "."
//   [Connection <name>]     "name", "description", "address", "editable",
//                           "usePrimaryRouterOnly", "connection_type" (direct, socks, socks5,
//                           http, httpproxy, ftpproxy), "login", "username", "password",
//                           "keepAliveInterval"
//   [Courses], [Course <name>]  course settings: "mode" ("network"), "name", "institution",
//                           "course", "status", "router", "connection"
//
// Every write replaces the file as a whole (a temporary file beside it, renamed over it), so
// the file is always one whole version, and the file is readable and writable by its owner
// only: it may hold a SOCKS password, which nothing here logs. Saving keeps every section it
// does not rewrite (the folder settings, the course settings and any other).
//
// Nothing is cached: every call reads or writes the file anew. Calls on one file must not run
// at the same time in two threads. Failures are `Xmsg` with the texts below; a root folder that
// is not a folder is the fatal check "::isDir(rootFolder)".
#pragma once

#include "pubdata/connections/connection_lists.h"
#include "standard/lstring.h"

// The user's configuration folder (with a trailing "/") and the user's connection file.
LString ConnectionFolder();
LString ConnectionFilePath();

// Reads the connection file of `rootFolder` (empty: the user's file) into the records, which it
// empties first. A missing file is created; a file that cannot be read, or lacks what a login
// needs, is re-created (at most twice, keeping the bad one as "connect.ini.bak"), unless the
// program may not write it. `readOnly` tells whether the file cannot be opened for reading and
// writing. Throws `Xmsg` "Error trying to create a connection file, the directory is probably
// read-only", "Unable to re-create connect.ini", "Error in connect.ini file : <problem>..." for
// a read-only file, or "Error: <problem> from connect.ini..." naming the file's path.
void GetConnectionData(DefaultConnectionItem& defaultItem, RouterList& routers, ConnectionList& connections,
                       bool& readOnly, const LString& rootFolder);

// Rewrites the user's file with the records; does nothing when the file cannot be opened for
// reading and writing (also when it is missing). Errors of the settings layer pass on.
void UpdateConnectionData(const DefaultConnectionItem& defaultItem, const RouterList& routers,
                          const ConnectionList& connections);

// Writes the default content (four routers, "Direct Connection", the detected proxies and the
// default choice "Router1" / "Direct Connection") into the file (empty: the user's file); the
// file's other sections stay.
void CreateConnectionFile(const LString& fileName);

// One course setting at a time in the user's file. Writing one that is not in `net` mode is the
// fatal check "item.GetMode() == CourseSettingItem::net"; reading fills the item and answers
// true only for a section whose "mode" is "network" (any case).
void WriteCourseSetting(const CourseSettingItem& item);
bool ReadCourseSetting(const LString& settingName, CourseSettingItem& item);
// Whether the user's file has a "Courses" section.
bool HasCourseSettings();

// The snapshots of the model schema: the table list of each stored schema version at which the
// tables changed, named "dd_mproc_<major>_<two-digit minor>" after the first version with that
// structure ("dd_mproc_6_02" to "dd_mproc_6_84", the current tables). The library registers
// them with its version manager when it starts, before the version steps that name them.
//
// `RegisterModelSnapshots` adds all of them to a manager, oldest first; the manager checks that
// each decodes and that no name is taken twice (`Xmsg` from the manager; the snapshot not taken
// is destroyed). Single-threaded, like all registration.
#pragma once

class DBVersionManager;

void RegisterModelSnapshots(DBVersionManager& manager);

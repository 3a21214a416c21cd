// The process-wide access to world summaries by game: one library (the single-player module)
// installs a hook that builds the summary of a game; others (the administration records) ask
// for summaries through `AccessWorldData`.
//
// Every caller receives its own copy of the summary, by value: no record is shared between
// callers or rewritten by a later call. Without a hook the answer is an empty summary of the
// asked game (no period or firm records, counters 0), whose lookups report the missing
// periods and firms with `Xmsg` (world_lookup.h).
//
// Thread-safe: any number of threads may call `AccessWorldData` at once (the hook itself must
// allow that; it is called concurrently). `SetAccessWorldData` waits for the calls running
// through the previous hook, so once it returns the old hook is no longer called (a module may
// then unload). A hook may call `AccessWorldData` (it runs under the hold of the call that
// called the hook); a hook must not call `SetAccessWorldData`.
#pragma once

#include "document/scenario/world_lookup.h"

// Builds the summary of a game; raises `Xmsg` when it cannot.
using AccessWorldDataHook = WorldLookupData (*)(const OId& game);

// Installs the hook; null removes it.
void SetAccessWorldData(AccessWorldDataHook hook);

// The summary of the game from the hook, or an empty one with its "gameOID" when none is set.
WorldLookupData AccessWorldData(const OId& game);

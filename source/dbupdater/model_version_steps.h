// The version steps of the model schema, from the oldest stored versions that can still be
// upgraded (5.63 by a direct step to 6.34, and the chain from 5.65) up to the current 6.84,
// and the backdate steps that take a copy of a current database back to 6.40 ... 6.84.
//
// Every update step weighs 1, so an update takes the path with the fewest steps. A step that
// names a snapshot restructures the stored tables to it; a step without one only stamps its
// version. Three steps also change records (dbupdate_mproc_dd.h). The library registers all of
// them with its version manager when it starts, after the snapshots (model_snapshots.h).
//
// `RegisterModelVersionSteps` adds every step to a manager that already holds the snapshots;
// `Xmsg` from a step naming a snapshot the manager lacks. Single-threaded.
#pragma once

class DBVersionManager;

void RegisterModelVersionSteps(DBVersionManager& manager);

// The model library's one schema version manager: it holds the model schema's snapshots and
// version steps (model_snapshots.h, model_version_steps.h), which the library registers while
// it starts, and it lives until the library unloads. Null before the library has started and
// after it stopped. Registration runs on the loading thread; update and backdate runs lock
// inside the manager.
#pragma once

class DBVersionManager;

DBVersionManager* GetDBVersionManager();

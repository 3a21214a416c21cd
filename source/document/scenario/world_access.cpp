#include "document/scenario/world_access.h"

#include <mutex>
#include <shared_mutex>

#define kSourcePath "source\\model\\gamelook"

namespace {

// Readers hold it shared while the hook runs; installing a hook holds it alone.
std::shared_mutex g_worldHookLock;
AccessWorldDataHook g_worldHook = nullptr;

}  // namespace

void SetAccessWorldData(AccessWorldDataHook hook) {
  std::unique_lock<std::shared_mutex> hold(g_worldHookLock);
  g_worldHook = hook;
}

WorldLookupData AccessWorldData(const OId& game) {
  std::shared_lock<std::shared_mutex> hold(g_worldHookLock);
  if (g_worldHook != nullptr) return g_worldHook(game);
  WorldLookupData empty;
  empty.GameOID(game);
  return empty;
}

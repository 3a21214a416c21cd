#include "document/scenario/world_access.h"

#include <mutex>
#include <shared_mutex>

#define kSourcePath "source\\model\\gamelook"

namespace {

// Readers hold it shared while the hook runs; installing a hook holds it alone.
std::shared_mutex g_worldHookLock;
AccessWorldDataHook g_worldHook = nullptr;
// How many calls of `AccessWorldData` run on this thread: more than one when a hook asks for a
// summary itself. Only the outermost takes the shared hold; taking it again on the same thread
// is undefined (and waits forever behind an installer on a lock that prefers writers). The
// inner calls run under the outer hold, so the hook cannot change under them.
thread_local unsigned t_worldAccessDepth = 0;

class WorldAccessDepth {
 public:
  WorldAccessDepth() { ++t_worldAccessDepth; }
  ~WorldAccessDepth() { --t_worldAccessDepth; }
  WorldAccessDepth(const WorldAccessDepth&) = delete;
  WorldAccessDepth& operator=(const WorldAccessDepth&) = delete;
};

}  // namespace

void SetAccessWorldData(AccessWorldDataHook hook) {
  std::unique_lock<std::shared_mutex> hold(g_worldHookLock);
  g_worldHook = hook;
}

WorldLookupData AccessWorldData(const OId& game) {
  std::shared_lock<std::shared_mutex> hold(g_worldHookLock, std::defer_lock);
  if (t_worldAccessDepth == 0) hold.lock();
  const WorldAccessDepth depth;
  if (g_worldHook != nullptr) return g_worldHook(game);
  WorldLookupData empty;
  empty.GameOID(game);
  return empty;
}

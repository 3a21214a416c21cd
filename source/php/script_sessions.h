// The session store of web scripts: named sessions, each a list of named data items, kept in
// memory process-wide with an expiry that every use renews (900 seconds unless the creating
// store says otherwise). Scripts reach it through remote functions of the standard package
// (SessionExists, StoreSessionData, GetSessionData and the others), so only authenticated
// callers reach it from outside the process. Names are compared without regard to case. Every
// operation runs under the cache lock. The number of sessions is bounded (kMaxSessions): a new
// session beyond it is refused with an error rather than growing without end.
#pragma once

#include <list>
#include <string>
#include <unordered_map>

#include "collect/containers/two_tuple.h"
#include "standard/date_time.h"
#include "standard/lstring.h"
#include "system/timer.h"

class PHPSessionCache : public Timer {
 public:
  static constexpr unsigned kUnsetSecs = 0xFFFFFFFFu;
  static constexpr unsigned kDefaultSecs = 900;
  static constexpr unsigned kMaxSessions = 100000;

  static PHPSessionCache* Instance();
  static void Shutdown();
  ~PHPSessionCache() override;

  // The session (name, data list) or null; renew moves it to the front and renews its expiry.
  TwoTuple* Find(const LString& name, bool renew);
  // Null (with a warning) when the name exists; Xmsg when the store is full.
  TwoTuple* Insert(const TwoTuple& session, const unsigned& cacheForSecs);
  void Remove(const LString& name);
  void TimeOut() override;
  void CleanUp();

 private:
  struct Node {
    std::list<TwoTuple>::iterator session;
    DateTime expiry;
    unsigned cacheForSecs = kUnsetSecs;
  };
  PHPSessionCache();
  void Touch(Node& node);

  std::list<TwoTuple> Data;  // most recently used first
  std::unordered_map<std::string, Node> nodes;
};

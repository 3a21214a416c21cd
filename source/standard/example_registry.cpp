#include "standard/example_registry.h"

#include <cstring>
#include <mutex>

#include "standard/check.h"

#define kSourcePath "source\\standard\\example"

namespace {

struct Chain {
  std::mutex lock;
  BaseExample::Registration* start = nullptr;  // the newest registration first
};

Chain& Registrations() {
  static Chain chain;
  return chain;
}

}  // namespace

BaseExample::Registration::Registration(const char* name, Factory createfunc)
    : name_(name), createfunc_(createfunc) {
  KS_REQUIRE(name != NULL);
  KS_REQUIRE(createfunc != NULL);
  Chain& chain = Registrations();
  std::lock_guard<std::mutex> hold(chain.lock);
  next_ = chain.start;
  chain.start = this;
}

BaseExample::Registration::~Registration() {
  Chain& chain = Registrations();
  std::lock_guard<std::mutex> hold(chain.lock);
  for (Registration** link = &chain.start; *link; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      break;
    }
  }
}

BaseExample::~BaseExample() = default;

std::unique_ptr<BaseExample> BaseExample::CreateInstance(const char* name) {
  if (!name) return nullptr;
  const Registration* found = nullptr;
  {
    Chain& chain = Registrations();
    std::lock_guard<std::mutex> hold(chain.lock);
    for (const Registration* r = chain.start; r; r = r->next_)
      if (std::strcmp(r->name_, name) == 0) {
        found = r;
        break;
      }
  }
  if (!found) return nullptr;
  std::unique_ptr<BaseExample> object = found->createfunc_();
  if (object) object->registration_ = found;
  return object;
}

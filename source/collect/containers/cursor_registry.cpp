#include "collect/containers/cursor_registry.h"

#include "standard/check.h"

#define kSourcePath "source\\collect\\cursor"

iCursorOwner::~iCursorOwner() {
  // The links stay chained and keep their (now stale) owner pointer; the flag tells them.
  for (iCursorLink* link = cursor_list; link != nullptr; link = link->next) link->orphan = true;
}

void iCursorOwner::CheckLink(const iCursorLink* cursor, const char* sourcePath, bool upperCaseTrue) const {
  CheckCondition(cursor->COwner() != this, sourcePath, __LINE__, "cursor->COwner() == this", kAssertion, true);
  CheckCondition(cursor == cursor_list && cursor->CPrev() != nullptr, sourcePath, __LINE__,
                 upperCaseTrue ? "cursor == cursor_list ? cursor->CPrev() == NULL : TRUE"
                               : "cursor == cursor_list ? cursor->CPrev() == NULL : true",
                 kAssertion, true);
  CheckCondition(cursor->CNext() != nullptr && cursor->CNext()->CPrev() != cursor, sourcePath, __LINE__,
                 "cursor->CNext() == NULL || cursor->CNext()->CPrev() == cursor", kAssertion, true);
}

iCursorLink::iCursorLink(const iCursorOwner& owner) : iCursorLink() { LinkAtFront(owner); }

iCursorLink::iCursorLink(const iCursorLink& other) : iCursorLink() {
  orphan = other.orphan;
  if (other.owner != nullptr && !other.orphan) {
    LinkAtFront(*other.owner);
  } else {
    owner = other.owner;  // an orphaned copy keeps the stale pointer but stays out of every chain
  }
}

iCursorLink::~iCursorLink() {
  if (owner == nullptr || orphan) return;
  if (owner->cursor_list == this) {
    KS_ASSERT(prev == NULL);
    owner->cursor_list = next;
    if (next != nullptr) next->prev = nullptr;
  } else {
    KS_ASSERT(prev != NULL);
    prev->next = next;
    if (next != nullptr) next->prev = prev;
  }
}

void iCursorLink::LateSet(const iCursorOwner& newOwner) {
  KS_REQUIRE(owner == NULL);
  orphan = false;
  LinkAtFront(newOwner);
}

void iCursorLink::LinkAtFront(const iCursorOwner& newOwner) {
  owner = &newOwner;
  prev = nullptr;
  next = newOwner.cursor_list;
  if (next != nullptr) next->prev = this;
  newOwner.cursor_list = this;
}

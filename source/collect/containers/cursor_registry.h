// The register of live cursors that every container keeps.
//
// `iCursorOwner` is a base of every container (list, array, dictionary, AVL tree, usage
// counter); `iCursorLink` is a base of every cursor. A link built with an owner is put at the
// front of the owner's chain and leaves it in its destructor. When the owner dies first, its
// destructor marks every registered link as orphaned (`OwnerDied()`); an orphaned link never
// follows its stale owner pointer again.
//
// The registry never moves a cursor: each container walks its chain with
// `ForEachLiveCursor` and repairs or invalidates the cursors as its own rules say.
// Nothing is locked: a container and its cursors are used by one thread at a time.
#pragma once

class iCursorLink;

class iCursorOwner {
 public:
  iCursorOwner() noexcept : cursor_list(nullptr) {}
  // A copied container starts without cursors.
  iCursorOwner(const iCursorOwner&) noexcept : cursor_list(nullptr) {}
  iCursorOwner& operator=(const iCursorOwner&) noexcept { return *this; }
  virtual ~iCursorOwner();

  // The most recently registered link, null when none.
  iCursorLink* CursorList() const noexcept { return cursor_list; }

 protected:
  // Calls `visit(link)` for every registered, non-orphaned link, newest first, after the three
  // registry assertions (reported for `sourcePath`; `trueText` is "TRUE" or "true", as the
  // container writes it in its check texts).
  template <class Visit>
  void ForEachLiveCursor(const char* sourcePath, bool upperCaseTrue, Visit visit) const;

 private:
  friend class iCursorLink;
  void CheckLink(const iCursorLink* cursor, const char* sourcePath, bool upperCaseTrue) const;

  mutable iCursorLink* cursor_list;
};

class iCursorLink {
 public:
  virtual ~iCursorLink();

  // Whether the owner was destroyed while this link was registered.
  bool OwnerDied() const noexcept { return orphan; }

  const iCursorOwner* COwner() const noexcept { return owner; }
  iCursorLink* CPrev() const noexcept { return prev; }
  iCursorLink* CNext() const noexcept { return next; }

 protected:
  iCursorLink() noexcept : owner(nullptr), prev(nullptr), next(nullptr), orphan(false) {}
  explicit iCursorLink(const iCursorOwner& owner);
  // Registers with the other link's owner unless that link is orphaned or ownerless.
  iCursorLink(const iCursorLink& other);
  iCursorLink& operator=(const iCursorLink&) = delete;

  // Registers a link built without owner (precondition "owner == NULL").
  void LateSet(const iCursorOwner& owner);

 private:
  friend class iCursorOwner;
  void LinkAtFront(const iCursorOwner& owner);

  const iCursorOwner* owner;
  iCursorLink* prev;
  iCursorLink* next;
  bool orphan;
};

template <class Visit>
void iCursorOwner::ForEachLiveCursor(const char* sourcePath, bool upperCaseTrue, Visit visit) const {
  for (iCursorLink* cursor = cursor_list; cursor != nullptr;) {
    iCursorLink* following = cursor->next;  // the visit may not unlink, but stay safe
    if (!cursor->orphan) {
      CheckLink(cursor, sourcePath, upperCaseTrue);
      visit(cursor);
    }
    cursor = following;
  }
}

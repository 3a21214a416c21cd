#include "collect/containers/cursor_registry.h"

#include <gtest/gtest.h>

#include <memory>

#include "collect_testing/expect_fatal.h"

namespace {

class Owner : public iCursorOwner {};

class Link : public iCursorLink {
 public:
  Link() = default;
  explicit Link(const iCursorOwner& owner) : iCursorLink(owner) {}
  Link(const Link& other) = default;
  using iCursorLink::LateSet;
};

TEST(CursorRegistry, NewestCursorIsHeadAndLeavingMovesHeadToNextOlder) {
  Owner owner;
  Link older(owner);
  auto newer = std::make_unique<Link>(owner);
  EXPECT_EQ(owner.CursorList(), newer.get());
  EXPECT_EQ(newer->CNext(), &older);
  EXPECT_EQ(older.CPrev(), newer.get());
  newer.reset();
  EXPECT_EQ(owner.CursorList(), &older);
  EXPECT_EQ(older.CPrev(), nullptr);
}

TEST(CursorRegistry, DestroyingOwnerOrphansLinksAndTheirDestructionTouchesNothing) {
  auto owner = std::make_unique<Owner>();
  auto a = std::make_unique<Link>(*owner);
  auto b = std::make_unique<Link>(*owner);
  owner.reset();
  EXPECT_TRUE(a->OwnerDied());
  EXPECT_TRUE(b->OwnerDied());
  a.reset();  // under the address sanitizer, touching the dead owner would be reported
  b.reset();
}

TEST(CursorRegistry, CopiesOfRegisteredLinksRegisterAndCopiesOfOrphansDoNot) {
  auto owner = std::make_unique<Owner>();
  Link original(*owner);
  Link copy(original);
  EXPECT_EQ(owner->CursorList(), &copy);
  owner.reset();
  Link orphanCopy(original);
  EXPECT_TRUE(orphanCopy.OwnerDied());
  EXPECT_EQ(orphanCopy.CNext(), nullptr);
  EXPECT_EQ(orphanCopy.CPrev(), nullptr);
}

TEST(CursorRegistry, LateSetRegistersOnceOnly) {
  Owner owner;
  Link link;
  EXPECT_EQ(link.COwner(), nullptr);
  link.LateSet(owner);
  EXPECT_EQ(owner.CursorList(), &link);
  EXPECT_FATAL(link.LateSet(owner), "owner == NULL");
}

}  // namespace

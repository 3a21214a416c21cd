#include "model/interest.h"

#include "standard/check.h"

#define kSourcePath "source\\model\\intinfo"

WorldObjectCursor InterestPeriod::World() const {
  WorldObjectCursor cursor;
  cursor.Restrict(WorldObjectKey(World_OID()));
  return cursor;
}

void InterestPeriod::SetWorld(const WorldObjectCursor& i) {
  KS_REQUIRE(i.Valid());
  World_OID(i->ObjectId());
}

InterestPeriodWorldCursor InterestPeriod::RateSteps() const {
  InterestPeriodWorldCursor cursor;
  cursor.Restrict(InterestPeriodWorldKey(World_OID(), Period()));
  return cursor;
}

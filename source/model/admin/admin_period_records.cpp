// The generated tables first: they include the hand-written entity headers in the order that
// completes each class before it is used (this header alone, included first, would not).
#include "gen/model/gamefwd.h"
#include "model/admin/admin_period_records.h"

#include "document/scenario/world_access.h"
#include "model/admin/admin_records.h"
#include "standard/exceptions.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\model\\admin\\admin_period_records"

namespace {

// The world's period data of the row's period; the world must exist ("cursor.Valid()").
WorldLookupData::Period WorldPeriodOf(const OID_Game& game, short period) {
  GameObjectCursor cursor;
  cursor.SetTo(game);
  if (!cursor.Valid()) throw Xmsg("cursor.Valid()");
  const WorldLookupData world = AccessWorldData(static_cast<OId>(cursor));
  return world.GetPeriod(static_cast<unsigned short>(period));
}

// The firm's period data of the row's period; the world firm must exist ("cursor.Valid()").
WorldLookupData::Firm::Period FirmPeriodOf(const OID_GameFirm& firm, short period) {
  GameFirmObjectCursor cursor;
  cursor.SetTo(firm);
  if (!cursor.Valid()) throw Xmsg("cursor.Valid()");
  const WorldLookupData world = AccessWorldData(AdminRow(cursor).Game_OID());
  return world.GetFirm(AdminRow(cursor).Firm_OID()).GetPeriod(static_cast<unsigned short>(period));
}

}  // namespace

GameObjectCursor GamePeriod::GameLink() const {
  GameObjectCursor cursor;
  cursor.Restrict(GameObjectKey(Game_OID()));
  if (cursor.Items() != 1) throw Xmsg("cursor.Items() == 1");
  cursor.ToFirst();
  return cursor;
}

#define KS_ADMIN_GAME_PERIOD_VALUE(Type, Name, Member) \
  Type GamePeriod::Name() const { return static_cast<Type>(WorldPeriodOf(Game_OID(), Period()).Member()); }
KS_ADMIN_GAME_PERIOD_VALUES(KS_ADMIN_GAME_PERIOD_VALUE)
#undef KS_ADMIN_GAME_PERIOD_VALUE

GameFirmObjectCursor GameFirmPeriod::GameFirmLink() const {
  GameFirmObjectCursor cursor;
  cursor.Restrict(GameFirmObjectKey(GameFirm_OID()));
  if (cursor.Items() != 1) throw Xmsg("cursor.Items() == 1");
  cursor.ToFirst();
  return cursor;
}

OId GameFirmPeriod::Firm_OID() const {
  GameFirmObjectCursor cursor;
  cursor.SetTo(GameFirm_OID());
  if (!cursor.Valid()) throw Xmsg("cursor.Valid()");
  return AdminRow(cursor).Firm_OID();
}

LString GameFirmPeriod::FirmName() const {
  GameFirmObjectCursor cursor;
  cursor.SetTo(GameFirm_OID());
  if (!cursor.Valid()) throw Xmsg("cursor.Valid()");
  return AdminRow(cursor).FirmName();
}

bool GameFirmPeriod::HasOwner() const { return StripString(OwnerName()).length() != 0; }

#define KS_ADMIN_FIRM_PERIOD_VALUE(Type, Name, Member) \
  Type GameFirmPeriod::Name() const { return static_cast<Type>(FirmPeriodOf(GameFirm_OID(), Period()).Member()); }
KS_ADMIN_FIRM_PERIOD_VALUES(KS_ADMIN_FIRM_PERIOD_VALUE)
#undef KS_ADMIN_FIRM_PERIOD_VALUE

// Reading the catalogues of known program versions and of upgrades between them, as the
// records the login data store and the administration programs exchange. A zero identifier or a
// missing row is a failed fatal check.
#pragma once

#include "gen/model/gameoid.h"
#include "system/change_codes.h"

class KnownVersionItem;
class KnownVersionList;
class UpgradeItem;
class UpgradeList;

void GetKnownVersionItem(KnownVersionItem& item, const OID_KnownVersion& oid);
// Replaces the list with every known version in identifier order (the last two arguments are
// not used).
void GetKnownVersionList(KnownVersionList& list, const ModelWhatChanged& what, const OId& oid);
// The upgrade with the version numbers of the versions it joins (empty for none).
void GetUpgradeItem(UpgradeItem& item, const OID_Upgrade& oid);
// Replaces the list with every upgrade in identifier order (the last two arguments are not used).
void GetUpgradeList(UpgradeList& list, const ModelWhatChanged& what, const OId& oid);

// A new game's model database made from a scenario, and an existing game database adjusted
// for its new owner; both in the calling thread's model database (`TheDatabase()`).
//
// `CreateInitialDatabase4` (exported as "Create_Initial_Database4") replaces the database at
// the parameters by one created at the scenario's schema version and filled with the scenario's
// records, brings it up to the program's schema when the scenario is older, applies the caller's
// world settings (product type, decision periods and the three limits, each only when given),
// calculates the periods before the first decision period through the registered period
// calculation (model_services.h), and stamps the world with a new 12-character event nonce and
// the UTC time. With create mode 1 it then applies the firm names of the list. The parameters
// come back as the database has them after the create attempt.
//
// `TweakInitialDatabase` (exported as "Tweak_Initial_Database") opens an existing game
// database and, with a list: in mode 1 renames its firms; in mode 2 prepares an offline copy for
// the list's offline firm (renames, removes the competitors' decisions of the decision period,
// hands back the world's event nonce and stamps the access time). Other modes fail.
//
// Neither throws: every failure is logged and answered with false. The database is closed on
// return, except where an early failure leaves it as the failing step did (created but not
// calculated, or kept at its old schema when the upgrade failed); the next call closes it first.
//
// `UpdateFirmNames2` renames the listed firms that exist (names cut to 254 characters) and
// refills the list with every firm in identifier order; `GetOfflineGame_EventNonce` copies the
// world's event nonce into the list; `StampWorldAccessTime` sets the world's last access to the
// UTC time now. These three need an open database with exactly one World record (fatal checks).
// One thread's database at a time.
#pragma once

#include <cstdint>

#include "collect/database/database.h"

class baseNotifier;
class DatabaseDefinition;
class FirmNameList;
class VersionInfo;

// Arguments: where; the scenario; product type (0: the scenario's own, which must not be 0);
// the scenario's schema version (invalid: the program's); decision periods (0: keep); projects
// per period, products and products per segment (-1: keep); progress; create mode; firm names
// (may be null).
bool CreateInitialDatabase4(Database::Parameters& parameters, const DatabaseDefinition& scenario,
                            const std::int32_t& productType, const VersionInfo& scenarioVersion,
                            const std::uint32_t& maxDecisionPeriods, const std::int32_t& maxProjectsPerPeriod,
                            const std::int32_t& maxProducts, const std::int32_t& maxProductsPerSegment,
                            baseNotifier& notifier, const std::int32_t& createMode, FirmNameList* firmNames);

bool TweakInitialDatabase(const Database::Parameters& parameters, const std::int32_t& createMode,
                          FirmNameList* firmNames);

void UpdateFirmNames2(FirmNameList& firmNames);
void GetOfflineGame_EventNonce(FirmNameList& firmNames);
void StampWorldAccessTime();

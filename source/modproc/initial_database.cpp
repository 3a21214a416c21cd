#include "modproc/initial_database.h"

#include <memory>

#include "collect/database/database_definition.h"
#include "collect/dbbase/context.h"
#include "document/firm/firm_names.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/tables/model_table.h"
#include "modproc/model_services.h"
#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/program_version.h"
#include "standard/random.h"
#include "standard/version_info.h"
#include "system/notifier.h"

#define kSourcePath "source\\modproc\\initial_database"

namespace {

constexpr unsigned int kInitialEventNonceLength = 12;

void InitialDatabaseLog(const LString& text, int line) { DebugString(text, kSourcePath, line); }

// Changes the one World record through a new cursor; the change is written back when the
// cursor lets the record go.
template <class Change>
void ChangeInitialWorld(Change change) {
  WorldObjectCursor cursor;
  KS_ASSERT(cursor.Items() == 1 && cursor.Valid());
  change(cursor);
}

void ApplyInitialWorldSettings(const std::int32_t& productType, const std::uint32_t& maxDecisionPeriods,
                        const std::int32_t& maxProjectsPerPeriod, const std::int32_t& maxProducts,
                        const std::int32_t& maxProductsPerSegment) {
  ChangeInitialWorld([&](WorldObjectCursor& cursor) {
    if (productType != 0)
      cursor->ScenarioProdType(static_cast<DWORD>(productType));
    else
      KS_ASSERT(cursor->ScenarioProdType() != 0);
  });
  if (maxDecisionPeriods != 0) {
    ChangeInitialWorld([&](WorldObjectCursor& cursor) {
      cursor->MaxNumDecisionPeriods(static_cast<short>(maxDecisionPeriods & 0xFFFFu));
      const LString setting = "Create_Initial_Database4: Setting World::MaxNumDecisionPeriods=" +
                              DWord2Str(maxDecisionPeriods);
      if (cursor->FirstDecisionPeriod() != 0) {
        InitialDatabaseLog(setting + ", World::FirstDecisionPeriod=" +
                               LargeInt2Str(cursor->FirstDecisionPeriod()),
                           __LINE__);
      } else {
        cursor->FirstDecisionPeriod(static_cast<short>(cursor->StartPeriod() + 2));
        InitialDatabaseLog(setting + ", Initializing World::FirstDecisionPeriod=" +
                               LargeInt2Str(cursor->FirstDecisionPeriod()),
                           __LINE__);
      }
    });
  }
  if (maxProjectsPerPeriod != -1)
    ChangeInitialWorld([&](WorldObjectCursor& cursor) {
      cursor->MaxNumProjectsPerPeriod(static_cast<short>(maxProjectsPerPeriod & 0xFFFF));
    });
  if (maxProducts != -1)
    ChangeInitialWorld([&](WorldObjectCursor& cursor) { cursor->MaxNumProducts(static_cast<short>(maxProducts & 0xFFFF)); });
  if (maxProductsPerSegment != -1)
    ChangeInitialWorld([&](WorldObjectCursor& cursor) {
      cursor->MaxNumProductsPerSegment(static_cast<short>(maxProductsPerSegment & 0xFFFF));
    });
}

// The number of periods to calculate before the first decision period.
short CountInitialRollovers() {
  WorldObjectCursor world;
  KS_ASSERT(world.Items() == 1 && world.Valid());
  const World& record = static_cast<const WorldObjectCursor&>(world)();
  if (record.FirstDecisionPeriod() < 1) return 1;
  const short numInitialRollovers = static_cast<short>(record.FirstDecisionPeriod() - record.NextPeriod());
  KS_ASSERT(numInitialRollovers >= 0);
  return numInitialRollovers;
}

// Closes the database; false when closing throws.
bool CloseInitialDatabase(Database& database) {
  try {
    database.Close();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool CreateInitialDatabase4(Database::Parameters& parameters, const DatabaseDefinition& scenario,
                            const std::int32_t& productType, const VersionInfo& scenarioVersion,
                            const std::uint32_t& maxDecisionPeriods, const std::int32_t& maxProjectsPerPeriod,
                            const std::int32_t& maxProducts, const std::int32_t& maxProductsPerSegment,
                            baseNotifier& notifier, const std::int32_t& createMode, FirmNameList* firmNames) {
  bool result = true;
  Database& database = TheDatabase();
  try {
    parameters.Definition(scenario);
    database.Close();
    database = parameters;
    notifier.Process("");
    notifier.Operation("");

    if (database.Exists()) {
      notifier.Operation("Remove old database");
      if (!database.Kill()) {
        InitialDatabaseLog("Failed to kill " + database.Params().Description(), __LINE__);
        return false;
      }
    }

    notifier.Operation("Creating database");
    const bool created = database.CreateNew(scenarioVersion);
    parameters = database.Params();
    if (!created) {
      InitialDatabaseLog("Failed to create " + database.Params().Description(), __LINE__);
      return false;
    }

    notifier.Operation("Merging records");
    if (!database.MergeRecords(scenario)) {
      InitialDatabaseLog("Failed to merge record into " + database.Params().Description(), __LINE__);
      database.Close();
      database.Kill();
      return false;
    }

    // A scenario written at another schema version is brought up to the program's by reopening
    // it. A failed update leaves the database at the scenario's version (the version manager
    // restores its backup), and the game is not made from it.
    if (scenarioVersion.Valid() && !(scenarioVersion == GetProgramVersion())) {
      InitialDatabaseLog("Create_Initial_Database4: Warning: scenarioDefinition != GetProgramVersion: "
                         "scenarioDefinitionVersion=" +
                             scenarioVersion.Formatted() + ", forcing database upgrade",
                         __LINE__);
      database.Close();
      if (!database.Open(false)) {
        InitialDatabaseLog("Create_Initial_Database4: Error - database upgrade failed for " +
                               database.Params().Description(),
                           __LINE__);
        return false;
      }
      InitialDatabaseLog("Create_Initial_Database4: Database upgrade finished", __LINE__);
    }

    ApplyInitialWorldSettings(productType, maxDecisionPeriods, maxProjectsPerPeriod, maxProducts, maxProductsPerSegment);

    const Context noContext;
    notifier.Operation("Creating period data");
    // The calculation is made only when there are periods to calculate.
    const short numInitialRollovers = CountInitialRollovers();
    std::unique_ptr<PeriodCalculation> logic;
    if (numInitialRollovers > 0) {
      logic = MakePeriodCalculation(notifier, noContext);
      if (!logic->CreateNewPeriodData()) {
        InitialDatabaseLog("Create_Initial_Database4: Error - failed to create next period", __LINE__);
        return false;
      }
    }
    notifier.Operation("Calculating");
    for (short i = 0; i < numInitialRollovers; ++i) {
      if (!logic->Rollover()) {
        InitialDatabaseLog("Create_Initial_Database4: Error - Logic failed", __LINE__);
        return false;
      }
    }

    ChangeInitialWorld([](WorldObjectCursor& cursor) {
      cursor->EventNonce(RandomAlphaNumeric(kInitialEventNonceLength));
      cursor->WhenLastAccessed(DateTime::GetUTCSystemDateTime());
    });

    if (createMode == 1 && firmNames != nullptr) UpdateFirmNames2(*firmNames);
  } catch (const Xmsg& failure) {
    InitialDatabaseLog("Create_Initial_Database4: Error - " + failure.why(), __LINE__);
    result = false;
  } catch (...) {
    InitialDatabaseLog("Create_Initial_Database4: Error - unknown", __LINE__);
    result = false;
  }
  if (!CloseInitialDatabase(database)) result = false;
  return result;
}

bool TweakInitialDatabase(const Database::Parameters& parameters, const std::int32_t& createMode,
                          FirmNameList* firmNames) {
  bool result = true;
  Database& database = TheDatabase();
  try {
    database.Close();
    database = parameters;
    if (!database.Exists() || !database.Open(false)) {
      InitialDatabaseLog("Tweak_Initial_Database: Error: Failed to open " + database.Params().Description(), __LINE__);
      return false;
    }
    switch (createMode) {
      case 1:
        if (firmNames != nullptr) UpdateFirmNames2(*firmNames);
        break;
      case 2:
        if (firmNames != nullptr) {
          OId offlineFirm = firmNames->OfflineFirmOID();
          UpdateFirmNames2(*firmNames);
          OfflineRemoveCompetitorDecisions(offlineFirm);
          GetOfflineGame_EventNonce(*firmNames);
          StampWorldAccessTime();
        }
        break;
      default: {
        const LString text = "Tweak_Initial_Database: Error: Unknown createMode=" + LargeInt2Str(createMode);
        InitialDatabaseLog(text, __LINE__);
        ThrowXmsg(text);
      }
    }
  } catch (const Xmsg& failure) {
    InitialDatabaseLog("Tweak_Initial_Database: Error - " + failure.why(), __LINE__);
    result = false;
  } catch (...) {
    InitialDatabaseLog("Tweak_Initial_Database: Error - unknown", __LINE__);
    result = false;
  }
  if (!CloseInitialDatabase(database)) result = false;
  return result;
}

void UpdateFirmNames2(FirmNameList& firmNames) {
  for (DWORD i = 0; i < firmNames.Count(); ++i) {
    const FirmNameItem& item = firmNames[i];
    FirmObjectCursor cursor;
    cursor.SetTo(item.OID());
    if (!cursor.Valid()) continue;
    cursor->FirmName(item.Name());
    cursor.Update();
    InitialDatabaseLog("UpdateFirmNames2: Set firmOID=" + OID2Str(item.OID()) + " firm name to " + item.Name(),
                       __LINE__);
  }
  firmNames.Clear();
  FirmObjectCursor firms;
  const FirmObjectCursor& reader = firms;
  for (firms.ToFirst(); firms.Valid(); firms++)
    firmNames.Append(FirmNameItem(static_cast<OID_Firm>(reader), reader->FirmName()));
}

void GetOfflineGame_EventNonce(FirmNameList& firmNames) {
  WorldObjectCursor world;
  KS_ASSERT(world.Items() == 1);
  world.ToFirst();
  const LString nonce = static_cast<const WorldObjectCursor&>(world)->EventNonce();
  if (nonce.length() == 0)
    InitialDatabaseLog("GetOfflineGame_EventNonce: Warning: World EventNonce not set", __LINE__);
  firmNames.OfflineGame_EventNonce(nonce);
}

void StampWorldAccessTime() {
  WorldObjectCursor world;
  KS_ASSERT(world.Items() == 1);
  world.ToFirst();
  world->WhenLastAccessed(DateTime::GetUTCSystemDateTime());
}

// The C entries, under the names that loaders look up.
extern "C" __attribute__((visibility("default"))) bool ExportedCreateInitialDatabase4(
    Database::Parameters&, const DatabaseDefinition&, const std::int32_t&, const VersionInfo&, const std::uint32_t&,
    const std::int32_t&, const std::int32_t&, const std::int32_t&, baseNotifier&, const std::int32_t&,
    FirmNameList*) __asm__("Create_Initial_Database4");
extern "C" __attribute__((visibility("default"))) bool ExportedTweakInitialDatabase(const Database::Parameters&,
                                                                                    const std::int32_t&,
                                                                                    FirmNameList*) __asm__(
    "Tweak_Initial_Database");

bool ExportedCreateInitialDatabase4(Database::Parameters& parameters, const DatabaseDefinition& scenario,
                                    const std::int32_t& productType, const VersionInfo& scenarioVersion,
                                    const std::uint32_t& maxDecisionPeriods, const std::int32_t& maxProjectsPerPeriod,
                                    const std::int32_t& maxProducts, const std::int32_t& maxProductsPerSegment,
                                    baseNotifier& notifier, const std::int32_t& createMode, FirmNameList* firmNames) {
  return CreateInitialDatabase4(parameters, scenario, productType, scenarioVersion, maxDecisionPeriods,
                                maxProjectsPerPeriod, maxProducts, maxProductsPerSegment, notifier, createMode,
                                firmNames);
}

bool ExportedTweakInitialDatabase(const Database::Parameters& parameters, const std::int32_t& createMode,
                                  FirmNameList* firmNames) {
  return TweakInitialDatabase(parameters, createMode, firmNames);
}

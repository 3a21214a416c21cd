#include "dbupdater/model_version_steps.h"

#include <memory>

#include "collect/database/schema_versions.h"
#include "dbupdater/dbupdate_mproc_dd.h"
#include "dbupdater/model_version_manager.h"
#include "standard/check.h"
#include "system/class_init.h"

#define kSourcePath "source\\dbupdater\\dbupdate_mproc"

namespace {

struct ModelUpdateStep {
  unsigned int fromMajor, fromMinor, toMajor, toMinor;
  const char* snapshot;  // empty: the step changes no table
  DBUpdate::RecordSelection tables;
  DBUpdate::Hook post;
  bool nukeDBS;
};

// In registration order: the direct step from 5.63, then the chain.
const ModelUpdateStep kModelUpdateSteps[] = {
    {5, 63, 6, 34, "dd_mproc_6_02", nullptr, nullptr, false},
    {5, 65, 5, 66, "", nullptr, nullptr, false},
    {5, 66, 5, 67, "", nullptr, nullptr, false},
    {5, 67, 5, 68, "", nullptr, nullptr, false},
    {5, 68, 5, 69, "", nullptr, nullptr, false},
    {5, 69, 5, 70, "", nullptr, nullptr, false},
    {5, 70, 5, 71, "", nullptr, nullptr, false},
    {5, 71, 5, 72, "", nullptr, nullptr, false},
    {5, 72, 5, 73, "", nullptr, nullptr, false},
    {5, 73, 6, 2, "", nullptr, nullptr, false},
    {6, 2, 6, 22, "", nullptr, nullptr, false},
    {6, 22, 6, 31, "", nullptr, nullptr, false},
    {6, 31, 6, 32, "", nullptr, nullptr, false},
    {6, 32, 6, 33, "", nullptr, nullptr, false},
    {6, 33, 6, 34, "dd_mproc_6_02", nullptr, nullptr, false},
    {6, 34, 6, 35, "", nullptr, nullptr, false},
    {6, 35, 6, 36, "", nullptr, nullptr, false},
    {6, 36, 6, 37, "", nullptr, nullptr, false},
    {6, 37, 6, 38, "", nullptr, nullptr, false},
    {6, 38, 6, 39, "", nullptr, nullptr, false},
    {6, 39, 6, 40, "dd_mproc_6_40", nullptr, nullptr, true},
    {6, 40, 6, 41, "", nullptr, nullptr, false},
    {6, 41, 6, 42, "dd_mproc_6_42", ReadTablesMPROCv6_41to6_42, CustomDBRestructureMPROCv6_41to6_42, true},
    {6, 42, 6, 50, "", nullptr, nullptr, true},
    {6, 50, 6, 61, "dd_mproc_6_61", nullptr, nullptr, true},
    {6, 61, 6, 62, "dd_mproc_6_62", nullptr, nullptr, true},
    {6, 62, 6, 63, "dd_mproc_6_63", nullptr, nullptr, true},
    {6, 63, 6, 64, "", nullptr, nullptr, false},
    {6, 64, 6, 65, "", nullptr, nullptr, false},
    {6, 65, 6, 67, "", nullptr, nullptr, false},
    {6, 67, 6, 68, "", nullptr, nullptr, false},
    {6, 68, 6, 69, "", nullptr, nullptr, false},
    {6, 69, 6, 70, "", nullptr, nullptr, false},
    {6, 70, 6, 71, "", nullptr, nullptr, false},
    {6, 71, 6, 72, "", nullptr, nullptr, false},
    {6, 72, 6, 73, "", nullptr, nullptr, false},
    {6, 73, 6, 74, "dd_mproc_6_74", nullptr, nullptr, true},
    {6, 74, 6, 75, "", nullptr, nullptr, false},
    {6, 75, 6, 76, "dd_mproc_6_76", nullptr, nullptr, false},
    {6, 76, 6, 77, "", nullptr, nullptr, false},
    {6, 77, 6, 78, "", nullptr, nullptr, false},
    {6, 78, 6, 79, "dd_mproc_6_79", nullptr, nullptr, false},
    {6, 79, 6, 80, "dd_mproc_6_80", nullptr, nullptr, true},
    {6, 80, 6, 81, "dd_mproc_6_81", ReadTablesMPROCv6_80to6_81, CustomDBRestructureMPROCv6_80to6_81, true},
    {6, 81, 6, 82, "", nullptr, nullptr, false},
    {6, 82, 6, 83, "dd_mproc_6_81", ReadTablesMPROCv6_82to6_83, CustomDBRestructureMPROCv6_82to6_83, true},
    {6, 83, 6, 84, "dd_mproc_6_84", nullptr, nullptr, true},
};

struct ModelBackdateStep {
  unsigned int minor;  // of major version 6
  const char* snapshot;
};

// In ascending order of target version.
const ModelBackdateStep kModelBackdateSteps[] = {
    {40, "dd_mproc_6_40"}, {41, "dd_mproc_6_40"}, {42, "dd_mproc_6_42"}, {50, "dd_mproc_6_42"},
    {61, "dd_mproc_6_61"}, {62, "dd_mproc_6_62"}, {63, "dd_mproc_6_63"}, {64, "dd_mproc_6_63"},
    {65, "dd_mproc_6_63"}, {67, "dd_mproc_6_63"}, {68, "dd_mproc_6_63"}, {69, "dd_mproc_6_63"},
    {70, "dd_mproc_6_63"}, {71, "dd_mproc_6_63"}, {72, "dd_mproc_6_63"}, {73, "dd_mproc_6_63"},
    {74, "dd_mproc_6_74"}, {75, "dd_mproc_6_74"}, {76, "dd_mproc_6_76"}, {77, "dd_mproc_6_76"},
    {78, "dd_mproc_6_76"}, {79, "dd_mproc_6_79"}, {80, "dd_mproc_6_80"}, {81, "dd_mproc_6_81"},
    {82, "dd_mproc_6_81"}, {83, "dd_mproc_6_81"}, {84, "dd_mproc_6_84"},
};

}  // namespace

void RegisterModelVersionSteps(DBVersionManager& manager) {
  for (const ModelUpdateStep& step : kModelUpdateSteps) {
    auto owned = std::make_unique<DBUpdate>(step.fromMajor, step.fromMinor, step.toMajor, step.toMinor, 1u, &manager,
                                            step.snapshot, step.tables, nullptr, step.post, step.nukeDBS);
    DBUpdate* dbUpdaterInstance = owned.get();
    manager.AddDBUpdate(dbUpdaterInstance);
    KS_ENSURE(dbUpdaterInstance == NULL);
    owned.release();
  }
  for (const ModelBackdateStep& step : kModelBackdateSteps) {
    auto owned = std::make_unique<DBBackdate>(6u, step.minor, step.snapshot, &manager);
    DBBackdate* dbBackdateInstance = owned.get();
    manager.AddDBBackdate(dbBackdateInstance);
    KS_ENSURE(dbBackdateInstance == NULL);
    owned.release();
  }
}

namespace {

void RegisterModelVersionStepsAtStart() {
  KS_REQUIRE(::GetDBVersionManager() != NULL);
  RegisterModelVersionSteps(*::GetDBVersionManager());
}

// Priority -1: after the snapshots (-2) that the steps name.
baseClassInit g_modelVersionStepsInit(&RegisterModelVersionStepsAtStart, nullptr, static_cast<unsigned int>(-1),
                                      kSourcePath, __LINE__);

}  // namespace

#include "modproc/model_schema.h"

#include <algorithm>
#include <cstddef>
#include <mutex>

#include "collect/database/database.h"
#include "collect/database/table_creator.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/blob_tables.h"
#include "model/tables/model_table.h"
#include "standard/check.h"

#define kSourcePath "source\\modproc\\model_schema"

namespace {

// Process-wide and trivially destructible, so library exits may still remove steps.
constinit std::mutex modelSchemaStepsLock;
constinit ModelSchemaStep modelSchemaSteps[kMaxModelSchemaSteps] = {};
constinit unsigned int modelSchemaStepCount = 0;

void DefineCursorsOfTables(Database& database, const ModelTableSpec* const* tables, size_t count) {
  for (size_t t = 0; t < count; ++t) {
    const ModelTableSpec& tableSpec = *tables[t];
    cursorDefiner cursors(database, tableSpec.className, tableSpec.declare);
    for (WORD i = 0; i < tableSpec.indexCount; ++i)
      cursors.Add(tableSpec.indexes[i].cursorName, tableSpec.indexes[i].createCursor, tableSpec.indexes[i].createKey);
  }
}

}  // namespace

void RegisterModelSchema(Database& database) {
  size_t count = 0;
  const ModelTableSpec* const* first = ModelTables_fwdmodel_1(count);
  DefineCursorsOfTables(database, first, count);
  const ModelTableSpec* const* second = ModelTables_fwdmodel_2(count);
  DefineCursorsOfTables(database, second, count);

  methodDefiner(database, "TaggedValue", "Values", &DeclareTaggedValueTable, &TaggedValue::Values);
  methodDefiner(database, "DecisionTemplate", "Values", &DeclareDecisionTemplateTable, &DecisionTemplate::Values);
  methodDefiner(database, "Agency", "Advertising", &DeclareAgencyTable, &Agency::Advertising);

  ModelSchemaStep steps[kMaxModelSchemaSteps];
  unsigned int stepCount = 0;
  {
    const std::lock_guard<std::mutex> guard(modelSchemaStepsLock);
    stepCount = modelSchemaStepCount;
    std::copy(modelSchemaSteps, modelSchemaSteps + stepCount, steps);
  }
  for (unsigned int i = 0; i < stepCount; ++i) steps[i](database);
}

void AddModelSchemaStep(ModelSchemaStep step) {
  const std::lock_guard<std::mutex> guard(modelSchemaStepsLock);
  KS_REQUIRE(modelSchemaStepCount < kMaxModelSchemaSteps);
  modelSchemaSteps[modelSchemaStepCount++] = step;
}

void RemoveModelSchemaStep(ModelSchemaStep step) {
  const std::lock_guard<std::mutex> guard(modelSchemaStepsLock);
  ModelSchemaStep* end = modelSchemaSteps + modelSchemaStepCount;
  ModelSchemaStep* found = std::find(modelSchemaSteps, end, step);
  if (found == end) return;
  std::copy(found + 1, end, found);
  --modelSchemaStepCount;
}

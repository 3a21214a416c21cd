#include "modproc/model_schema.h"

#include <cstddef>

#include "collect/database/database.h"
#include "collect/database/table_creator.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/tables/model_table.h"

#define kSourcePath "source\\modproc\\model_schema"

namespace {

void DefineCursorsOfTables(Database& database, const ModelTableSpec* const* tables, size_t count) {
  for (size_t t = 0; t < count; ++t) {
    const ModelTableSpec& spec = *tables[t];
    cursorDefiner cursors(database, spec.className, spec.declare);
    for (WORD i = 0; i < spec.indexCount; ++i)
      cursors.Add(spec.indexes[i].cursorName, spec.indexes[i].createCursor, spec.indexes[i].createKey);
  }
}

}  // namespace

void RegisterModelSchema(Database& database) {
  size_t count = 0;
  const ModelTableSpec* const* first = ModelTables_fwdmodel_1(count);
  DefineCursorsOfTables(database, first, count);
  const ModelTableSpec* const* second = ModelTables_fwdmodel_2(count);
  DefineCursorsOfTables(database, second, count);
}

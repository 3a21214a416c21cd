// Every generated model table through the definition-driven check (support/generated_tables_check.h),
// on the test back-end and on the table-file engine. The per-table names are checked for
// every table of the generated files as well: the typed identifier of the record, its cursors
// and its keys, and the table that `Find<T>Table` and `GetTable<T>` give.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>

#include "support/generated_tables_check.h"
#include "support/model_table_database.h"

namespace {

using testing_support::AllModelTables;
using testing_support::CheckEveryGeneratedTable;
using testing_support::ModelTableDatabase;
using testing_support::TableFunctions;

// Every table's identifier is its own kind: the record's identifier and conversion, and the
// conversion of each of its object cursors.
#define KS_CHECK_TABLE_IDENTIFIER(T)                                                                       \
  static_assert(std::is_same_v<decltype(std::declval<const T##Data&>().ObjectId()), const OID_##T>, #T);   \
  static_assert(std::is_same_v<T##Data::Identifier, OID_##T>, #T);                                        \
  static_assert(std::is_convertible_v<const T##Data&, OID_##T>, #T);                                       \
  static_assert(std::is_convertible_v<const T##ObjectCursor&, OID_##T>, #T);
KS_FWDMODEL_1_TABLES(KS_CHECK_TABLE_IDENTIFIER)
KS_FWDMODEL_2_TABLES(KS_CHECK_TABLE_IDENTIFIER)
#undef KS_CHECK_TABLE_IDENTIFIER

const std::map<std::string, TableFunctions> kTableFunctions = {
    KS_FWDMODEL_1_TABLES(KS_TABLE_FUNCTIONS_ENTRY) KS_FWDMODEL_2_TABLES(KS_TABLE_FUNCTIONS_ENTRY)};

class EveryModelTable : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryModelTable, StoresFindsWalksCopiesAndReopens) {
  ModelTableDatabase model(GetParam());
  ASSERT_TRUE(model.Created());
  CheckEveryGeneratedTable(model.Get(), GetParam(), AllModelTables(), kTableFunctions, [&model] { return model.Reopen(); });
}

INSTANTIATE_TEST_SUITE_P(BackEnds, EveryModelTable, ::testing::Values("ksfaketable", "kstable"));

}  // namespace

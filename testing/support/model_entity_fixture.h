// Test fixture for the model's entity classes: a fresh model database on the chosen test
// back-end with the model schema's names registered (named cursors and every entity's report
// methods), and short ways to add the records the entity tests need.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "db_testing/test_databases.h"
#include "model/decision.h"
#include "model/firm.h"
#include "modproc/model_schema.h"
#include "support/model_table_database.h"

namespace testing_support {

class ModelEntityTest : public ::testing::Test {
 protected:
  // On the back-end the test run names (the small test back-end unless told otherwise).
  ModelEntityTest() : model(db_testing::BackEndModule()) {}
  explicit ModelEntityTest(const std::string& backEnd) : model(backEnd) {}

  void SetUp() override {
    ASSERT_TRUE(model.Created());
    RegisterModelSchema(model.Get());
  }

  // Inserts a record of `Cursor`'s table filled by `fill` and returns its identifier.
  template <class Cursor, class Fill>
  typename Cursor::EntityType::Identifier Add(Fill fill) {
    return typename Cursor::EntityType::Identifier(InsertModelRecord<Cursor>(fill));
  }

  OID_Firm AddFirm(const char* name, const OID_Industry& industry = OID_Industry()) {
    return Add<FirmObjectCursor>([&](Firm& firm) {
      firm.FirmName(name);
      firm.Industry_OID(industry);
    });
  }
  // A firm period with the fields `fill` sets.
  template <class Fill>
  OID_FirmPeriod AddFirmPeriod(const OID_Firm& firm, short period, Fill fill) {
    return Add<FirmPeriodObjectCursor>([&](FirmPeriod& record) {
      record.Firm_OID(firm);
      record.Period(period);
      fill(record);
    });
  }
  OID_FirmPeriod AddFirmPeriod(const OID_Firm& firm, short period) {
    return AddFirmPeriod(firm, period, [](FirmPeriod&) {});
  }
  OID_Decision AddDecision(const OID_Firm& firm, short period) {
    return Add<DecisionObjectCursor>([&](Decision& decision) {
      decision.Firm_OID(firm);
      decision.Period(period);
    });
  }
  // The firm's period record of a period, which the test expects to exist.
  FirmPeriod FirmPeriodOf(const OID_Firm& firm, short period) {
    const FirmPeriodFirmCursor cursor{FirmPeriodFirmKey(firm, period)};
    EXPECT_TRUE(cursor.Valid());
    return cursor.Valid() ? *cursor : FirmPeriod();
  }

  ModelTableDatabase model;
};

}  // namespace testing_support

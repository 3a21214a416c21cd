#include "modproc/process_events.h"

#include <gtest/gtest.h>

#include "model/events.h"
#include "model/model_rows.h"
#include "support/lstring_text.h"
#include "support/model_entity_fixture.h"

namespace {

using testing_support::Str;

class ProcessEventsTest : public testing_support::ModelEntityTest {};

TEST_F(ProcessEventsTest, ApplyingAndRevertingLeaveEveryEventAsItWas) {
  ProcessEvents none(2);
  none.Apply();
  none.Revert();
  const OID_Events event = Add<EventsObjectCursor>([](Events& e) {
    e.Period(3);
    e.Type("Shock");
    e.Details("1,2,3,4,5");
  });
  ProcessEvents period(3);
  period.Apply();
  period.Revert();
  const Events after = model_rows::RowOf<EventsObjectCursor>(event);
  EXPECT_EQ(after.Period(), 3);
  EXPECT_EQ(Str(after.Type()), "Shock");
  EXPECT_EQ(Str(after.Details()), "1,2,3,4,5");
  EXPECT_EQ(model_rows::AllRowIds<EventsObjectCursor>().size(), 1u);
}

}  // namespace

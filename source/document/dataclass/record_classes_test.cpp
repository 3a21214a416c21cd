// Every registered data class alike: made by name, filled with sample values, streamed in both
// modes and read back, converted to named values and back, compared where it has an equality.
#include "document/dataclass/record_classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/record_class_checks.h"

namespace {

TEST(RecordClasses, TheLibraryRegistersItsClassesInOrder) {
  std::vector<std::string> names, withEquality;
  ForEachRecordClass([&](const RecordClassInfo& info) {
    names.push_back(info.name);
    if (info.equal != nullptr) withEquality.push_back(info.name);
  });
  // The process requests register at the login data store's earlier priority, then the
  // documents in their order.
  ASSERT_GE(names.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
            (std::vector<std::string>{"ProcessRequest", "ProcessRequestList", "TaggedValueItem", "TaggedValueList",
                                      "AgedValueItem", "AgedValueList"}));
  // Only the classes with an equality of their own are compared (the aged values have none).
  EXPECT_EQ(std::vector<std::string>(withEquality.begin(), withEquality.begin() + 2),
            (std::vector<std::string>{"TaggedValueItem", "TaggedValueList"}));
}

TEST(RecordClasses, EveryClassRoundTripsInBothModesAndAsNamedValues) {
  int classes = 0;
  ForEachRecordClass([&](const RecordClassInfo& info) {
    ++classes;
    testing_records::ExpectRecordClassRoundTrips(info);
  });
  EXPECT_GE(classes, 4);
}

}  // namespace

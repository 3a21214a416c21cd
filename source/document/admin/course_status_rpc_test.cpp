#include <gtest/gtest.h>

#include <string>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "document/admin/course_item.h"
#include "network/rpc_table.h"

namespace {

// Calls a registered function with the given parameters; false with the error text on failure.
bool CallCourseFunction(const char* name, const VarArray& params, Variable& result, LString& error) {
  RPCTableEntry* entry = LocateRPC(name);
  if (entry == nullptr) {
    error = "not registered";
    return false;
  }
  return entry->Call(result, params, error);
}

VarArray Words(std::initializer_list<DWORD> words) {
  VarArray params;
  for (DWORD word : words) params.Append(Variable(word));
  return params;
}

TEST(CourseStatusRemoteFunctions, TakeAStatusWordApart) {
  Variable result;
  LString error;
  ASSERT_TRUE(CallCourseFunction("GetCourseStateFromStatus", Words({0x0045E003}), result, error)) << error.c_str();
  EXPECT_EQ(std::string(static_cast<LString>(result).c_str()), "3");
  ASSERT_TRUE(CallCourseFunction("MergeCourseStateToStatus", Words({CourseItem::kDefaultStatus, 3}), result, error));
  EXPECT_EQ(static_cast<DWORD>(result), 0x0045E003u);
  ASSERT_TRUE(CallCourseFunction("GetCourseFlagsFromStatus", Words({0xC00000}), result, error));
  const TwoTupleList flags = static_cast<TwoTupleList>(result);
  ASSERT_EQ(flags.Count(), 10u);
  for (DWORD i = 0; i < flags.Count(); ++i) EXPECT_FALSE(static_cast<bool>(flags[i].Value())) << i;
  ASSERT_TRUE(CallCourseFunction("GetCourseTypeFromStatus", Words({0x110}), result, error));
  EXPECT_TRUE(static_cast<bool>(static_cast<TwoTupleList>(result).Find("ctTEMPLATE")->Value()));
  // Peers' mistakes are refused, never fatal.
  EXPECT_FALSE(CallCourseFunction("GetCourseStateFromStatus", Words({1, 2}), result, error));
  EXPECT_FALSE(CallCourseFunction("MergeCourseStateToStatus", Words({2, 0}), result, error));
}

}  // namespace

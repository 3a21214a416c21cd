#include "network/client_context_data.h"

#include <gtest/gtest.h>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "standard/memory_stream.h"

TEST(GetClientContextForRPC, RegisteredByNameWhileTheLibraryRuns) {
  ASSERT_NE(DataDefinition::FindDefinition("GetClientContextForRPC"), nullptr);
  std::unique_ptr<NamedDefinition> made = DataDefinition::CreateInstance("GetClientContextForRPC");
  ASSERT_NE(dynamic_cast<GetClientContextForRPC*>(made.get()), nullptr);
  const DataDefinition& definition = GetClientContextForRPC::MyDataDefinition();
  ASSERT_NE(definition.FirstElement(), nullptr);
  EXPECT_STREQ(definition.FirstElement()->name, "version");
  EXPECT_EQ(definition.FirstElement()->next, nullptr);
}

TEST(GetClientContextForRPC, StreamsOnlyItsVersion) {
  ClientContext context;
  context.UserOID(OId(DWORD{42}));
  GetClientContextForRPC data;
  data.LoadContext(context);
  EXPECT_EQ(data.GetContext().UserOID(), OId(DWORD{42}));

  // Version 0: nothing at all reaches the stream.
  XDRInOutStream empty;
  empty << data;
  EXPECT_EQ(empty.Len(), 0u);

  // A later version: the marker and the number, and the context stays behind.
  data.ForceLoadVersion(VersionId(5));
  XDRInOutStream stream;
  stream << data;
  EXPECT_EQ(stream.Len(), 8u);
  GetClientContextForRPC back;
  stream >> back;
  EXPECT_EQ(back.GetLoadVersion().Number(), 5u);
  EXPECT_EQ(back.GetContext().Count(), 0u);
}

TEST(GetClientContextForRPC, NamedValuesHoldOnlyTheVersion) {
  GetClientContextForRPC data;
  ClientContext context;
  context.UserOID(OId(DWORD{7}));
  data.LoadContext(context);
  data.version = VersionId(3);
  Variable value;
  data >> value;
  const VarArray values{static_cast<TwoTupleList>(value)};
  ASSERT_EQ(values.Count(), 1u);
  EXPECT_EQ(values[0].Name(), LString("version"));

  GetClientContextForRPC back;
  back << value;
  EXPECT_EQ(back.version.Number(), 3u);
  EXPECT_EQ(back.GetContext().Count(), 0u);
}

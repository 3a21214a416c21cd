// Every registered data class alike: made by name, filled with sample values, streamed in both
// modes and read back, converted to named values and back, compared where it has an equality.
#include "document/dataclass/record_classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect/dbbase/data_definition.h"
#include "collect/dbbase/named_values.h"
#include "hex_bytes.h"
#include "standard/example_registry.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"

namespace {

std::string RegisteredBinary(const RecordClassInfo& info, const NamedDefinition& object) {
  XDRInOutStream sink;
  info.write(object, sink);
  return testing_bytes::Hex(sink);
}

TEST(RecordClasses, TheLibraryRegistersItsClassesInOrder) {
  std::vector<std::string> names;
  ForEachRecordClass([&](const RecordClassInfo& info) { names.push_back(info.name); });
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"TaggedValueItem", "TaggedValueList", "AgedValueItem", "AgedValueList"}));
}

TEST(RecordClasses, EveryClassRoundTripsInBothModesAndAsNamedValues) {
  int classes = 0;
  ForEachRecordClass([&](const RecordClassInfo& info) {
    SCOPED_TRACE(info.name);
    ++classes;
    std::unique_ptr<NamedDefinition> sample = DataDefinition::CreateInstance(info.name);
    ASSERT_NE(sample, nullptr);
    const std::string defaultBytes = RegisteredBinary(info, *sample);
    info.fillSample(*sample);
    const std::string bytes = RegisteredBinary(info, *sample);
    EXPECT_NE(bytes, defaultBytes) << "the sample changed nothing";

    // Binary: read into a new object, which writes the same bytes and equals the sample.
    std::unique_ptr<NamedDefinition> binary = DataDefinition::CreateInstance(info.name);
    XDRInOutStream stream;
    info.write(*sample, stream);
    info.read(*binary, stream);
    EXPECT_EQ(stream.Len(), 0u);
    EXPECT_EQ(RegisteredBinary(info, *binary), bytes);
    if (info.equal != nullptr) {
      EXPECT_TRUE(info.equal(*binary, *sample));
      EXPECT_FALSE(info.equal(*DataDefinition::CreateInstance(info.name), *sample));
    }

    // Named: the structured text reads back into the same record.
    StructuredStringInStream text;
    info.write(*sample, text);
    StructuredStringOutStream source;
    source = text.Text();
    std::unique_ptr<NamedDefinition> named = DataDefinition::CreateInstance(info.name);
    info.read(*named, source);
    EXPECT_TRUE(source.Eof());
    EXPECT_EQ(RegisteredBinary(info, *named), bytes) << text.Text().c_str();

    // Named values: poked into a new object, every entry of the field table is equal.
    const DataDefinition* definition = DataDefinition::FindDefinition(info.name);
    ASSERT_NE(definition, nullptr);
    VarArray peeked, again;
    ND_Peek(*definition, *sample, peeked);
    std::unique_ptr<NamedDefinition> poked = DataDefinition::CreateInstance(info.name);
    ND_Poke(*definition, *poked, peeked);
    ND_Peek(*definition, *poked, again);
    EXPECT_TRUE(static_cast<const TwoTupleList&>(again) == static_cast<const TwoTupleList&>(peeked));

    // Example lists registered by name stream their example content both ways.
    if (std::unique_ptr<BaseExample> example = BaseExample::CreateInstance(info.name)) {
      example->LoadExample();
      XDRInOutStream exampleStream;
      example->Stream(static_cast<InStream&>(exampleStream));
      const std::string exampleBytes = testing_bytes::Hex(exampleStream);
      std::unique_ptr<BaseExample> read = BaseExample::CreateInstance(info.name);
      read->Stream(static_cast<const OutStream&>(exampleStream));
      XDRInOutStream readStream;
      read->Stream(static_cast<InStream&>(readStream));
      EXPECT_EQ(testing_bytes::Hex(readStream), exampleBytes);
    }
  });
  EXPECT_GE(classes, 4);
}

}  // namespace

// Test helper for data classes: the checks that every registered data class must pass, so that
// each library's test program runs them over the classes it registers:
//
//     ForEachRecordClass([](const RecordClassInfo& info) { ExpectRecordClassRoundTrips(info); });
//
// The class is made by name and filled with sample values; its binary and named-mode streams
// read back into new objects that write the same bytes (and equal the sample where the class
// has an equality, while a default object does not); its `Variable` conversions carry its field
// table into a new object; an example list registered by that name streams its example content both ways.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect/dbbase/data_definition.h"
#include "collect/dbbase/named_values.h"
#include "document/dataclass/record_classes.h"
#include "hex_bytes.h"
#include "standard/example_registry.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"

namespace testing_records {

inline std::string RecordClassBinary(const RecordClassInfo& info, const NamedDefinition& object) {
  XDRInOutStream sink;
  info.write(object, sink);
  return testing_bytes::Hex(sink);
}

inline void ExpectRecordClassRoundTrips(const RecordClassInfo& info) {
  SCOPED_TRACE(info.name);
  std::unique_ptr<NamedDefinition> sample = DataDefinition::CreateInstance(info.name);
  ASSERT_NE(sample, nullptr) << "not creatable by name";
  const std::string defaultBytes = RecordClassBinary(info, *sample);
  info.fillSample(*sample);
  const std::string bytes = RecordClassBinary(info, *sample);
  EXPECT_NE(bytes, defaultBytes) << "the sample changed nothing";

  // Binary: read into a new object, which writes the same bytes and equals the sample.
  std::unique_ptr<NamedDefinition> binary = DataDefinition::CreateInstance(info.name);
  XDRInOutStream stream;
  info.write(*sample, stream);
  info.read(*binary, stream);
  EXPECT_EQ(stream.Len(), 0u);
  EXPECT_EQ(RecordClassBinary(info, *binary), bytes);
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
  EXPECT_EQ(RecordClassBinary(info, *named), bytes) << text.Text().c_str();

  // Named values: the class's Variable conversions carry one named value per entry of its
  // field table; given to a new object they make every entry equal.
  const DataDefinition* definition = DataDefinition::FindDefinition(info.name);
  ASSERT_NE(definition, nullptr);
  Variable value;
  info.toValue(*sample, value);
  VarArray peeked;
  ND_Peek(*definition, *sample, peeked);
  EXPECT_TRUE(value == Variable(static_cast<const TwoTupleList&>(peeked)));
  std::unique_ptr<NamedDefinition> poked = DataDefinition::CreateInstance(info.name);
  info.fromValue(*poked, value);
  Variable again;
  info.toValue(*poked, again);
  EXPECT_TRUE(again == value);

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
}

}  // namespace testing_records

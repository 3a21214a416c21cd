#include "collect/dbbase/keys.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "collect/containers/string_list.h"
#include "collect_testing/expect_fatal.h"

namespace {

// A key as a generated table declares it: members of their real types, laid out in the base.
class SampleKey : public baseKey {
 public:
  SampleKey()
      : baseKey(3, 4, &number, TypeOf<std::int32_t>(), SizeOf<std::int32_t>(), 7, &name, TypeOf<LString>(),
                SizeOf<LString>(), 9, &real, TypeOf<double>(), SizeOf<double>()) {}
  SampleKey(std::int32_t n, const LString& s) : SampleKey() {
    Value(0, &n);
    Value(1, &s);
    FieldsUsed(2);
  }
  SampleKey(const SampleKey& other) : SampleKey() { *this = other; }
  using baseKey::operator=;
  SampleKey& operator=(const SampleKey& other) {
    baseKey::operator=(other);
    return *this;
  }
  std::unique_ptr<baseKey> Clone() const override { return std::make_unique<SampleKey>(*this); }

  std::int32_t number = 0;
  LString name;
  double real = 0;
};

// A one-field restriction key of a type, with its value read from text.
RestrictionKey KeyOf(baseKey::keyFieldType type, const char* text) {
  RestrictionKey key;
  key.AddField(type, 1);
  if (text != nullptr) {
    StringList values;
    values.Append(text);
    EXPECT_TRUE(SetKeyValue(key, values)) << text;
  } else {
    key.RestrictFields(0);
  }
  return key;
}

TEST(baseKey, ComparesFieldsByTypeAndUsedCount) {
  using K = baseKey;
  struct Case {
    K::keyFieldType type;
    const char* a;  // null: the field is not used
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {K::kfLong, nullptr, nullptr, 0},       // unused fields are equal
      {K::kfLong, nullptr, "-2147483648", -1},  // and sort before every value
      {K::kfLong, "5", nullptr, 1},
      {K::kfLong, "-1", "1", -1},
      {K::kfULong, "4294967295", "1", 1},     // unsigned
      {K::kfShort, "-1", "1", -1},
      {K::kfUShort, "65535", "1", 1},
      {K::kfBool, "true", "false", 1},
      {K::kfDouble, "-1.5", "-1.25", -1},
      {K::kfDouble, "2.5", "2.5", 0},
      {K::kfString, "a", "B", 1},             // byte-wise, with regard to case
      {K::kfString, "abc", "abc", 0},
      {K::kfString, "", "a", -1},
      {K::kfOId, "2147483648", "1", 1},       // the identifier's number, unsigned
      {K::kfDate, "2024-03-05 00:00:00", "2024-03-04 23:59:59", 1},
      {K::kfDateTime, "2024-03-05 10:00:00", "2024-03-05 10:00:01", -1},
      {K::kfTime, "10:00:00", "9:59:59", 1},
  };
  for (const Case& c : cases) {
    const RestrictionKey a = KeyOf(c.type, c.a), b = KeyOf(c.type, c.b);
    EXPECT_EQ(a.Compare(b), c.expected) << c.type << " " << (c.a ? c.a : "-") << " " << (c.b ? c.b : "-");
    EXPECT_EQ(b.Compare(a), -c.expected) << c.type;
  }
}

TEST(baseKey, PartlyUsedKeyIsTheLowerBoundOfItsPrefix) {
  SampleKey none, oneField, twoFields(3, "b");
  const std::int32_t three = 3;
  oneField.Value(0, &three);
  oneField.FieldsUsed(1);
  EXPECT_EQ(none.Compare(SampleKey()), 0);
  EXPECT_EQ(none.Compare(oneField), -1);
  EXPECT_EQ(oneField.Compare(twoFields), -1);   // equal first fields; the second is unused in one
  EXPECT_EQ(twoFields.Compare(oneField), 1);
  EXPECT_EQ(twoFields.Compare(SampleKey(3, "a")), 1);
  EXPECT_EQ(twoFields.Compare(SampleKey(2, "z")), 1);
}

TEST(baseKey, BoundsOfEveryType) {
  RestrictionKey key;
  for (auto type : {baseKey::kfDouble, baseKey::kfString, baseKey::kfShort, baseKey::kfOId}) key.AddField(type, 0);
  key.FieldToMin(0);
  EXPECT_EQ(std::bit_cast<QWord>(*static_cast<const double*>(key.Value(0))), 0xFFE005419221015DULL);
  EXPECT_EQ(*static_cast<const double*>(key.Value(0)), -9e307);
  key.FieldToMax(0);
  EXPECT_EQ(*static_cast<const double*>(key.Value(0)), 9e307);
  key.FieldToMax(1);
  EXPECT_EQ(*static_cast<const LString*>(key.Value(1)), LString('\xFF', 255));
  key.FieldToMin(1);
  EXPECT_EQ(static_cast<const LString*>(key.Value(1))->length(), 0u);
  key.FieldToMin(2);
  EXPECT_EQ(*static_cast<const std::int16_t*>(key.Value(2)), -32768);
  key.FieldToMax(3);
  EXPECT_EQ(static_cast<const OId*>(key.Value(3))->Number(), 0xFFFFFFFFu);

  // A stored value below the lower bound lies outside the range it describes.
  RestrictionKey low = KeyOf(baseKey::kfDouble, "-1e308"), bound = KeyOf(baseKey::kfDouble, "0");
  bound.FieldToMin(0);
  EXPECT_EQ(low.Compare(bound), -1);
  // The maximum string sorts after ordinary text.
  RestrictionKey text = KeyOf(baseKey::kfString, "zzzz"), top = KeyOf(baseKey::kfString, "");
  top.FieldToMax(0);
  EXPECT_EQ(text.Compare(top), -1);

  RestrictionKey unspecified;
  unspecified.AddField(baseKey::kfBool, 0);
  unspecified.FieldType(0, baseKey::kfUnspecified);
  EXPECT_XMSG(unspecified.FieldToMin(0), "Unhandled type in key field min");
  EXPECT_XMSG(unspecified.FieldToMax(0), "Unhandled type in key field compare");
}

TEST(baseKey, NaNIsRefusedAsAKeyValue) {
  SampleKey key;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  try {
    key.Value(2, &nan);
    ADD_FAILURE() << "NaN accepted";
  } catch (const Xfatal& fatal) {
    ADD_FAILURE() << fatal.why().c_str();
  } catch (const Xmsg& refused) {
    EXPECT_NE(std::string(refused.why().c_str()).find("not a number"), std::string::npos);
  }
  RestrictionKey restriction;
  restriction.AddField(baseKey::kfDouble, 0);
  StringList values;
  values.Append("nan");
  EXPECT_FALSE(SetKeyValue(restriction, values));
  // A NaN already held (written past the key) compares equal to anything, as unordered values do.
  key.real = nan;
  SampleKey other;
  other.real = 4;
  key.FieldsUsed(3);
  other.FieldsUsed(3);
  EXPECT_EQ(key.FieldCompare(2, other), 0);
}

TEST(baseKey, AssignmentCopiesValuesIntoItsOwnStorage) {
  SampleKey a(7, "seven"), b;
  b = a;
  EXPECT_EQ(b.number, 7);
  EXPECT_EQ(b.name, LString("seven"));
  EXPECT_EQ(b.FieldsUsed(), 2);
  a.name = "changed";
  EXPECT_EQ(b.name, LString("seven"));
  std::unique_ptr<baseKey> clone = a.Clone();
  EXPECT_EQ(clone->Compare(a), 0);

  RestrictionKey other = KeyOf(baseKey::kfLong, "1");
  EXPECT_FATAL(b = other, "num == k.num");
}

TEST(baseKey, EmptyResetsValuesButNotTheUsedCount) {
  SampleKey key(9, "nine");
  key.real = 2.5;
  key.Empty();
  EXPECT_EQ(key.number, 0);
  EXPECT_EQ(key.name.length(), 0u);
  EXPECT_EQ(key.real, 0.0);
  EXPECT_EQ(key.FieldsUsed(), 2);
}

TEST(baseKey, TypeOfKnowsTheElevenValueTypesOnly) {
  EXPECT_EQ(baseKey::TypeOf(typeid(short)), baseKey::kfShort);
  EXPECT_EQ(baseKey::TypeOf(typeid(unsigned short)), baseKey::kfUShort);
  EXPECT_EQ(baseKey::TypeOf(typeid(int)), baseKey::kfLong);
  EXPECT_EQ(baseKey::TypeOf(typeid(unsigned int)), baseKey::kfULong);
  EXPECT_EQ(baseKey::TypeOf(typeid(bool)), baseKey::kfBool);
  EXPECT_EQ(baseKey::TypeOf(typeid(Date)), baseKey::kfDate);
  EXPECT_EQ(baseKey::TypeOf(typeid(Time)), baseKey::kfTime);
  EXPECT_EQ(baseKey::TypeOf(typeid(DateTime)), baseKey::kfDateTime);
  struct OID_Firm : OId {};
  EXPECT_EQ(baseKey::TypeOf<OID_Firm>(), baseKey::kfOId);
  EXPECT_FATAL(baseKey::TypeOf(typeid(long)), "Key element type long cannot be resolved");
  EXPECT_FATAL(baseKey::TypeOf(typeid(float)), "Key element type float cannot be resolved");
}

TEST(RestrictionKey, CopiesLayoutAndValuesAndRestrictsMatching) {
  SampleKey source(3, "abc");
  source.real = 1.5;
  RestrictionKey key(source);
  ASSERT_EQ(key.NumFields(), 3);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(key.FieldNum(i), source.FieldNum(i));
    EXPECT_EQ(key.FieldType(i), source.FieldType(i));
    EXPECT_EQ(key.FieldSize(i), source.FieldSize(i));
    EXPECT_NE(key.FieldPtr(i), source.FieldPtr(i));
  }
  EXPECT_EQ(key.FieldsUsed(), 2);
  EXPECT_EQ(*static_cast<const LString*>(key.Value(1)), LString("abc"));
  EXPECT_EQ(*static_cast<const double*>(key.Value(2)), 1.5);
  EXPECT_EQ(key.Compare(SampleKey(3, "abc")), 0);
  EXPECT_EQ(key.Compare(SampleKey(3, "abd")), -1);
  key.RestrictFields(1);
  EXPECT_EQ(key.Compare(SampleKey(3, "zzz")), -1);  // a lower bound of every key starting with 3
  EXPECT_FATAL(key.RestrictFields(4), "num <= NumFields()");

  source = *key.Clone();  // the same layout both ways
  EXPECT_EQ(source.FieldsUsed(), 1);
  RestrictionKey copy(key);
  EXPECT_EQ(copy.FieldsUsed(), 1);
}

TEST(TemplateField, SelectsOnceAndKnowsTheRecordedSizes) {
  TemplateField slot;
  slot.Select(baseKey::kfString);
  EXPECT_FATAL(slot.Select(baseKey::kfString), "simple.str == NULL");
  TemplateField other;
  EXPECT_XMSG(other.Select(static_cast<baseKey::keyFieldType>(12)), "Unhandled type in TemplateField::Select");
  const DWORD sizes[] = {8, 2, 2, 4, 4, 1, 12, 8, 12, 8, 8};
  for (LONG t = 1; t <= 11; ++t) EXPECT_EQ(TemplateField::Size(static_cast<baseKey::keyFieldType>(t)), sizes[t - 1]);
  EXPECT_XMSG(TemplateField::Size(baseKey::kfUnspecified), "Unhandled type in TemplateField::Select");
}

TEST(SetKeyValue, FillsLeadingFieldsAndStopsAtABadText) {
  SampleKey key;
  StringList values;
  values.Append("0x10");
  values.Append("text");
  EXPECT_TRUE(SetKeyValue(key, values));
  EXPECT_EQ(key.number, 16);
  EXPECT_EQ(key.name, LString("text"));
  EXPECT_EQ(key.FieldsUsed(), 2);

  values.Append("1.5x");
  values[0] = "42";
  EXPECT_FALSE(SetKeyValue(key, values));
  EXPECT_EQ(key.number, 42);
  values[2] = "1.5";
  values.Append("extra");
  EXPECT_FATAL(SetKeyValue(key, values), "pos < size_t(num)");
}

TEST(FieldTypeToKeyType, MapsDatabaseTypes) {
  const baseKey::keyFieldType expected[] = {
      baseKey::kfUnspecified, baseKey::kfString, baseKey::kfUShort, baseKey::kfShort, baseKey::kfULong,
      baseKey::kfLong,        baseKey::kfOId,    baseKey::kfOId,    baseKey::kfDouble, baseKey::kfDouble,
      baseKey::kfBool,        baseKey::kfUnspecified, baseKey::kfUnspecified, baseKey::kfUnspecified,
      baseKey::kfUnspecified, baseKey::kfDateTime, baseKey::kfTime, baseKey::kfDate, baseKey::kfUnspecified};
  for (LONG code = 0; code <= 18; ++code)
    EXPECT_EQ(FieldTypeToKeyType(static_cast<dbFieldType>(code)), expected[code]) << code;
}

}  // namespace

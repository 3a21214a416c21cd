// Field encodings: the stored bytes of every type (the byte examples are the engine's own
// worked examples), their text forms, the string filter and the conversion errors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "collect/dbbase/field.h"
#include "collect/dbbase/record_model.h"
#include "collect/tablefile/field_codec.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_header.h"
#include "collect/tablefile/table_out_stream.h"
#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/date_time.h"
#include "standard/memory_stream.h"

using testing_bytes::Hex;

namespace {

Field CodecField(dbFieldType type, LONG length = 4, const char* filter = "", const char* parameter = "") {
  Field field;
  field.Name() = "Value";
  field.LogicalType(type);
  field.Length(length);
  field.Filter(filter);
  field.FilterParam(parameter);
  return field;
}

std::string StoredText(const Field& field, const LString& text) {
  XDRInOutStream sink;
  StringToBuffer(sink, field, text);
  return Hex(sink);
}

std::string StoredEmpty(dbFieldType type) {
  XDRInOutStream sink;
  NullToBuffer(sink, type);
  return Hex(sink);
}

LString TextBack(const Field& field, const LString& text) {
  XDRInOutStream sink;
  StringToBuffer(sink, field, text);
  return FieldStreamString(sink, field);
}

TEST(FieldCodec, StoredBytesOfEveryType) {
  struct StoredCase {
    dbFieldType type;
    LONG length;
    const char* text;
    const char* bytes;
  };
  const StoredCase cases[] = {
      {dbINT16, 2, "-1", "00 00 FF FF"},
      {dbUINT16, 2, "65535", "00 00 FF FF"},
      {dbINT16, 2, "-32768", "00 00 80 00"},
      {dbINT32, 4, "-2", "FF FF FF FE"},
      {dbUINT32, 4, "4294967295", "FF FF FF FF"},
      {dbOID, 4, "16909060", "01 02 03 04"},
      {dbAUTOINC, 4, "7", "00 00 00 07"},
      {dbFLOAT, 8, "1.5", "3F F8 00 00 00 00 00 00"},
      {dbMONEY, 8, "-2", "C0 00 00 00 00 00 00 00"},
      {dbBOOL, 1, "T", "00 00 00 01"},
      {dbSTRING, 10, "abcde", "00 00 00 05 61 62 63 64 65 00 00 00"},
      {dbSTRING, 10, "", "00 00 00 00"},
      {dbBLOB, 0, "4660", "00 00 12 34"},
      {dbTIMESTAMP, 8, "20240229123456", "00 25 8A D2 00 00 B0 F0"},  // day 2460370, 45296 s
      {dbTIME, 4, "000001", "00 00 00 01"},
      {dbDATE, 4, "19700101", "00 25 3D 8C"},
  };
  for (const StoredCase& c : cases) {
    const Field field = CodecField(c.type, c.length);
    EXPECT_EQ(StoredText(field, c.text), c.bytes) << field.LogicalTypeName().c_str() << " " << c.text;
    if (c.type != dbMONEY && c.type != dbBOOL) {
      EXPECT_EQ(std::string(TextBack(field, c.text).c_str()), c.text) << field.LogicalTypeName().c_str();
    }
  }
}

TEST(FieldCodec, EmptyValuesAreThoseOfTheDefaultDateAndTime) {
  EXPECT_EQ(StoredEmpty(dbTIMESTAMP), "00 00 00 00 FF FF FF FF");
  EXPECT_EQ(StoredEmpty(dbTIME), "FF FF FF FF");
  EXPECT_EQ(StoredEmpty(dbDATE), "00 00 00 00");
  EXPECT_EQ(StoredEmpty(dbSTRING), "00 00 00 00");
  EXPECT_EQ(StoredEmpty(dbBOOL), "00 00 00 00");
  EXPECT_EQ(StoredEmpty(dbFLOAT), "00 00 00 00 00 00 00 00");
  EXPECT_EQ(StoredEmpty(dbBITMAPBLOB), "00 00 00 00");
  XDRInOutStream sink;
  EXPECT_XMSG(NullToBuffer(sink, dbUndefined), "Unsupported type");
  EXPECT_XMSG(NullToBuffer(sink, static_cast<dbFieldType>(18)), "Unsupported type");
}

TEST(FieldCodec, SixteenBitValuesRoundTripWithoutSignExtension) {
  const Field signedField = CodecField(dbINT16, 2);
  const Field unsignedField = CodecField(dbUINT16, 2);
  XDRInOutStream sink;
  const short minusOne = -1;
  const unsigned short top = 65535;
  FieldToBuffer(sink, &minusOne, signedField);
  FieldToBuffer(sink, &top, unsignedField);
  EXPECT_EQ(Hex(sink), "00 00 FF FF 00 00 FF FF");
  short back = 0;
  unsigned short backTop = 0;
  FieldFromBuffer(sink, &back, signedField);
  FieldFromBuffer(sink, &backTop, unsignedField);
  EXPECT_EQ(back, -1);
  EXPECT_EQ(backTop, 65535);
}

TEST(FieldCodec, ValuesOutsideTheirRangeAreRefused) {
  EXPECT_EQ(StoredText(CodecField(dbUINT16, 2), "65535"), "00 00 FF FF");
  EXPECT_EQ(StoredText(CodecField(dbINT16, 2), "32767"), "00 00 7F FF");
  EXPECT_XMSG(StoredText(CodecField(dbUINT16, 2), "65536"), "Value 65536 of field Value is out of range (_v <= WORD_MAX)");
  EXPECT_XMSG(StoredText(CodecField(dbINT16, 2), "32768"),
              "Value 32768 of field Value is out of range (_v >= SMALLINT_MIN && _v <= SMALLINT_MAX)");
  EXPECT_XMSG(StoredText(CodecField(dbINT16, 2), "-32769"),
              "Value -32769 of field Value is out of range (_v >= SMALLINT_MIN && _v <= SMALLINT_MAX)");
}

TEST(FieldCodec, StringsUpToTheirDeclaredLength) {
  const Field field = CodecField(dbSTRING, 5);
  EXPECT_EQ(StoredText(field, "abcde"), "00 00 00 05 61 62 63 64 65 00 00 00");
  EXPECT_XMSG(StoredText(field, "abcdef"),
              " String Field Value value is too long to store.  MaxLen is 5 Field length is 6 Field Value is : abcdef");
  // The class form is always zero-terminated and cut to the declared length.
  XDRInOutStream sink;
  sink << LString("abcdefgh");
  char name[6];
  std::memset(name, 'x', sizeof name);
  FieldFromBuffer(sink, name, field);
  EXPECT_STREQ(name, "abcde");
}

TEST(FieldCodec, BooleansFromTextsAndClassBytes) {
  const Field field = CodecField(dbBOOL, 1);
  for (const char* yes : {"yes", "True", "t", ""}) EXPECT_EQ(StoredText(field, yes), "00 00 00 01") << yes;
  for (const char* no : {"no", "F", "x"}) EXPECT_EQ(StoredText(field, no), "00 00 00 00") << no;
  XDRInOutStream sink;
  const char letter = 'T';
  FieldToBuffer(sink, &letter, field);
  EXPECT_EQ(Hex(sink), "00 00 00 01");
  char back = 'x';
  FieldFromBuffer(sink, &back, field);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(TextBack(field, "f"), LString("F"));
}

TEST(FieldCodec, TheSimpleFilterScramblesTheStoredCharactersOnly) {
  for (const char* name : {"simple", "SIMPLE"}) {
    const Field field = CodecField(dbSTRING, 20, name, "4711");
    XDRInOutStream sink;
    StringToBuffer(sink, field, "secret text");
    const std::string stored = Hex(sink);
    EXPECT_EQ(stored.substr(0, 11), "00 00 00 0B");
    EXPECT_NE(stored, StoredText(CodecField(dbSTRING, 20), "secret text"));
    XDRInOutStream copy;
    copy.Store(sink);
    char plain[21];
    FieldFromBuffer(sink, plain, field);
    EXPECT_STREQ(plain, "secret text");
    EXPECT_EQ(FieldStreamString(copy, field), LString("secret text"));
  }
}

TEST(FieldCodec, FilterErrorsComeBeforeAnythingIsWritten) {
  XDRInOutStream sink;
  const char text[] = "abc";
  EXPECT_XMSG(FieldToBuffer(sink, text, CodecField(dbSTRING, 10, "rot13")),
              "FieldToBuffer: Error: Unknown filter=rot13for fieldName=Value");
  const int number = 5;
  EXPECT_XMSG(FieldToBuffer(sink, &number, CodecField(dbINT32, 4, "simple", "1")),
              "FieldToBuffer: Error: filter=simpleonly works on dbSTRING fields, fieldName=Value");
  EXPECT_EQ(sink.Len(), 0u);
  EXPECT_XMSG(FieldStreamString(sink, CodecField(dbSTRING, 10, "rot13")),
              "FieldStreamString: Error: Unknown filter=rot13for fieldName=Value");
}

TEST(FieldCodec, TextFormsOfIdentifiersAndNumbers) {
  EXPECT_EQ(TextBack(CodecField(dbOID), "2147483648"), LString("-2147483648"));
  EXPECT_EQ(TextBack(CodecField(dbUINT32), "2147483648"), LString("2147483648"));
  EXPECT_EQ(TextBack(CodecField(dbFLOAT, 8), "12.5"), LString("12.5"));
  // A double's text reads back as the same double, also where twelve digits are not enough.
  const double value = 0.1 + 0.2;
  XDRInOutStream sink;
  FieldToBuffer(sink, &value, CodecField(dbFLOAT, 8));
  const LString text = FieldStreamString(sink, CodecField(dbFLOAT, 8));
  XDRInOutStream again;
  StringToBuffer(again, CodecField(dbFLOAT, 8), text);
  double back = 0;
  FieldFromBuffer(again, &back, CodecField(dbFLOAT, 8));
  EXPECT_EQ(back, value) << text.c_str();
}

TEST(FieldCodec, RecordObjectsThroughTheirClassFields) {
  struct Sample : baseModel {
    LONG owner = 0;  // an identifier of another record: its 32-bit number
    LONG after = 0x5A5A5A5A;
    short period = -3;
    char name[11] = "wheels";
    DateTime stamp{Date(2459000), Time(3600)};
  } sample;
  const char* start = reinterpret_cast<const char*>(static_cast<baseModel*>(&sample));
  FieldList fields(true);
  const std::pair<Field, const void*> columns[] = {{CodecField(dbAUTOINC), &sample.objID},
                                                   {CodecField(dbOID, 4), &sample.owner},
                                                   {CodecField(dbINT16, 2), &sample.period},
                                                   {CodecField(dbSTRING, 10), sample.name},
                                                   {CodecField(dbTIMESTAMP, 8), &sample.stamp}};
  for (const auto& [field, member] : columns) {
    auto copy = field.Clone();
    copy->Fldlen(FieldClassLength(field.LogicalType(), field.Length()));
    copy->ClassOffset(static_cast<WORD>(static_cast<const char*>(member) - start));
    fields.Append(copy.release());
  }
  sample.objID = 9;
  sample.owner = 0x01020304;
  XDRInOutStream sink;
  ClassToBuffer(sink, static_cast<baseModel*>(&sample), fields);
  EXPECT_EQ(Hex(sink), "00 00 00 09 01 02 03 04 00 00 FF FD 00 00 00 06 77 68 65 65 6C 73 00 00 00 25 85 78 00 00 0E 10");
  Sample back;
  back.period = 0;
  back.name[0] = 0;
  ClassFromBuffer(sink, static_cast<baseModel*>(&back), fields);
  EXPECT_EQ(back.objID, 9);
  EXPECT_EQ(back.owner, 0x01020304);
  EXPECT_EQ(back.after, 0x5A5A5A5A);  // nothing written beyond the identifier's slot
  EXPECT_EQ(back.period, -3);
  EXPECT_STREQ(back.name, "wheels");
  EXPECT_EQ(back.stamp, sample.stamp);
  fields[2].Fldlen(0);
  EXPECT_FATAL(ClassToBuffer(sink, static_cast<baseModel*>(&sample), fields), "classFields[i].Fldlen() > 0");
}

TEST(FieldCodec, ClassLengthsOfTheTableHeader) {
  EXPECT_EQ(FieldClassLength(dbSTRING, 30), 31);
  EXPECT_EQ(FieldClassLength(dbOID, 4), 4);
  EXPECT_EQ(FieldClassLength(dbINT16, 2), 2);
  EXPECT_EQ(FieldClassLength(dbBLOB, 0), 11);
  EXPECT_EQ(FieldClassLength(dbTIMESTAMP, 8), 8);
  EXPECT_XMSG(FieldClassLength(dbUndefined, 0), "Unsupported field type");
  EXPECT_XMSG(FieldNullValue(dbUndefined), "Unsupported type");
}

TEST(FieldCodec, RecordIdentifierNeedsOneAutoincrementPrimaryField) {
  Field identifier = CodecField(dbAUTOINC);
  identifier.Name() = "ObjectId";
  Field other = CodecField(dbOID);
  other.Name() = "Other";
  XDRInOutStream bytes;
  bytes << DWORD{77} << DWORD{5};
  const TableLowRecWrap record(1, bytes);
  struct PrimaryCase {
    std::vector<const char*> fields;
    const char* failure;
  };
  const PrimaryCase cases[] = {{{"ObjectId"}, nullptr},
                               {{"ObjectId", "Other"}, "Table T primary index is not an AUTOINC oid"},
                               {{"Other"}, "Table T primary index is not an AUTOINC oid"},
                               {{}, "Table T does not have a primary index"}};
  for (const PrimaryCase& c : cases) {
    TableHeadRec header("T", 1, "", "", "");
    header.AddField(identifier);
    header.AddField(other);
    if (!c.fields.empty()) {
      Index primary("PrimaryIndex", true, true);
      for (const char* name : c.fields) primary.AddField(header.Fields().Find(name));
      header.AddPrimaryIndex(primary);
    }
    if (c.failure == nullptr)
      EXPECT_EQ(RecordOId(header, record).Number(), 77u);
    else
      EXPECT_XMSG(RecordOId(header, record), c.failure);
  }
}

TEST(TableOutStreamTest, ReadsInPlaceAndRefusesToReadPastTheEnd) {
  const char bytes[] = {0, 0, 0, 5, 0, 0};
  TableOutStream source(bytes, sizeof bytes, false);
  EXPECT_TRUE(source.TestDWord(5));
  EXPECT_EQ(source.Position(), 0u);
  DWORD value = 0;
  source >> value;
  EXPECT_EQ(value, 5u);
  EXPECT_FALSE(source.TestDWord(0));
  EXPECT_THROW(source >> value, Xmsg);
  EXPECT_EQ(source.Remaining(), 2u);
}

TEST(TableOutStreamTest, TreeNodeHeadsKeepTheirSignedBalance) {
  iAVLTreeBase::Node node;
  node.balance = -1;
  node.keyInst = 0x01020304;
  XDRInOutStream sink;
  WriteTreeNodeHeader(sink, node);
  EXPECT_EQ(Hex(sink), "00 00 FF FF 01 02 03 04");
  iAVLTreeBase::Node back;
  ReadTreeNodeHeader(sink, back);
  EXPECT_EQ(back.balance, -1);
  EXPECT_EQ(back.keyInst, 0x01020304u);
  sink << static_cast<unsigned short>(128) << DWORD{1};
  EXPECT_XMSG(ReadTreeNodeHeader(sink, back),
              "Stored index node out of range (balance >= TINYINT_MIN && balance <= TINYINT_MAX)");
}

}  // namespace

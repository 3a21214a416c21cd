// Test helpers of the firm documents: golden bytes composed from the XDR forms of single values
// (see document/decisions/decision_test_bytes.h for words, doubles and version headers).
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "standard/lstring.h"

#include "collect/containers/var_array.h"
#include "collect/dbbase/named_values.h"
#include "document/decisions/decision_test_bytes.h"

namespace testing_firm {

using testing_decisions::DoubleHex;
using testing_decisions::ReadRecordHex;
using testing_decisions::RecordHex;
using testing_decisions::WordHex;

// The pieces joined by single blanks; empty pieces are left out.
inline std::string HexPieces(std::initializer_list<std::string> pieces) {
  std::string text;
  for (const std::string& piece : pieces) {
    std::string trimmed = piece;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    if (trimmed.empty()) continue;
    if (!text.empty()) text += ' ';
    text += trimmed;
  }
  return text;
}

// A text: its length, then its bytes padded with zeros to a multiple of four.
inline std::string TextHex(const char* text) {
  const std::size_t length = std::strlen(text);
  std::string bytes(text, length);
  bytes.resize((length + 3) / 4 * 4, '\0');
  return HexPieces({WordHex(static_cast<std::uint32_t>(length)), testing_bytes::Hex(bytes)});
}

// The version marker and the number.
inline std::string MarkerHex(std::uint32_t version) { return HexPieces({"00 00 FF 00", WordHex(version)}); }

// `count` zero doubles.
inline std::string ZeroDoublesHex(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text = HexPieces({text, "00 00 00 00 00 00 00 00"});
  return text;
}

// The names of a record's named values, in the order of its field table, joined by blanks.
template <class T>
std::string FieldTableNames(const T& record) {
  VarArray values;
  ND_Peek(T::MyDataDefinition(), record, values);
  std::string names;
  for (VarArray::Cursor cursor(values); cursor.Valid(); cursor++) {
    if (!names.empty()) names += ' ';
    names += static_cast<LString>(cursor.Name()).c_str();
  }
  return names;
}

}  // namespace testing_firm

// Number formatting and text functions.
#include <gtest/gtest.h>

#include "report/report_value.h"
#include "support/tig_function_calls.h"

namespace {

using testing_support::TigCallCase;

TEST(TextFunctions, TableOfCalls) {
  testing_support::TigFunctionCalls calls;
  ReportValue3& value = calls.triggers.Value();
  value.AddValue("lines", LString(" a\r\nb "));
  value.AddValue("marks", LString("x\\ty\\nz\rw"));
  value.AddValue("broken", LString("a\r\nb\\tc"));
  value.AddValue("long", LString("abcdefghijklmnopqrstuvwxy"));
  const TigCallCase cases[] = {
      {"Money", "-1234.5, 2", "($1,234.50)", nullptr},
      {"Money", "1234.6, 0", "$1,235", nullptr},
      {"Money", "0, 2", "$0.00", nullptr},
      {"Comma", "-1234567, 0", "(1,234,567)", nullptr},
      {"Comma", "1234567.891, 1", "1,234,567.9", nullptr},
      {"Percent", "0.125, 1", "12.5%", nullptr},
      {"Percent", "-0.05, 0", "(5%)", nullptr},
      {"DP", "-3.14159, 2", "-3.14", nullptr},
      {"DP", "1234567, 0", "1234567", nullptr},
      {"Hex", "255", "000000FF", nullptr},
      {"Hex", "255.9", "000000FF", nullptr},
      {"Hex", "4294967295", "FFFFFFFF", nullptr},
      {"Hex", "-1", "", "~Hex : Error : Error - function HEX called with parameter == -1.0"},
      {"HexStrToDec", "\"0xFF\"", "255", nullptr},
      {"HexStrToDec", "\"FF\"", "255", nullptr},
      {"HexStrToDec", "\"0X00FF\"", "255", nullptr},
      {"HexStrToDec", "\"0xFFFFFFFF\"", "4294967295", nullptr},
      {"HexStrToDec", "\"FFF\"", "", "HexStrToDec : Error : HexStrToDec called with invalid parameter: FFF\n"},
      {"HexStrToDec", "\"F\"", "", "HexStrToDec : Error : HexStrToDec called with invalid parameter: F\n"},
      {"HexStrToDec", "\"0xZZ\"", "", "~invalid Hex String"},
      {"Letter", "1", "A", nullptr},
      {"Letter", "26", "Z", nullptr},
      {"Letter", "27", "", "Letter : Error : Error - function LETTER called with parameter == 27.  num must be from 1 - 26\n"},
      {"Char", "65", "A", nullptr},
      {"Char", "256", "", "Char : Error : Error - function CHAR called with parameter == 256.  num must be from 0 - 255\n"},
      {"Length", "\"abcdef\"", "6", nullptr},
      {"Concat", "\"a b\", \"c\"", "a bc", nullptr},
      {"SubStr", "\"abcdef\", 2, 3", "cde", nullptr},
      {"SubStr", "\"abcdef\", 9, 3", "", nullptr},
      {"Left", "\"abc\", 5", "abc", nullptr},
      {"Left", "\"abc\", 2", "ab", nullptr},
      {"Right", "\"abc\", 0", "", nullptr},
      {"Right", "\"abc\", 2", "bc", nullptr},
      {"ToUpper", "\" abc \"", "ABC", nullptr},
      {"ToLower", "\"AbC\"", "abc", nullptr},
      {"StrIsEqual", "\"Total\", \"TOTAL\"", "1", nullptr},
      {"StrIsLess", "\"apple\", \"Banana\"", "1", nullptr},
      {"StrIsLessEq", "\"b\", \"a\"", "0", nullptr},
      {"StrIsGreater", "\"b\", \"A\"", "1", nullptr},
      {"StrIsGreaterEq", "\"a\", \"A\"", "1", nullptr},
      {"StripString", "lines", "a*EOL*b", nullptr},
      {"StripString", "marks", "x*TAB*y*EOL*z*EOL*w", nullptr},
      {"StripFormatting", "broken", "a b\\ tc", nullptr},
      {"WrapText", "10, long", "abcdefghij\nklmnopqrst\nuvwxy\n", nullptr},
      {"WrapText", "6, \"ab cd ef\"", "ab cd\nef\n", nullptr},
      {"WrapText", "1, \"ab\"", "", "~WrapText : Error : Error - function WRAPTEXT called with a line width of 1"},
      {"Money", "\"abc\", 2", "$0.00", nullptr},  // a value without a number formats as 0
      {"Money", "1, \"two\"", "", "~Money : Error : Cannot translate String two"},
  };
  calls.Check(cases);
}

}  // namespace

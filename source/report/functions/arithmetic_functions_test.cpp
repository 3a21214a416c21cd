// Arithmetic, comparison and logic functions.
#include <gtest/gtest.h>

#include "report/report_value.h"
#include "support/tig_function_calls.h"

namespace {

using testing_support::TigCallCase;

TEST(ArithmeticFunctions, TableOfCalls) {
  testing_support::TigFunctionCalls calls;
  const TigCallCase cases[] = {
      {"Add", "2, 3", "5.0", nullptr},  // a whole result shows one decimal zero
      {"Subtract", "2, 3.5", "-1.500000", nullptr},
      {"Multiply", "1.5, 3", "4.500000", nullptr},
      {"Divide", "1, 4", "0.250000", nullptr},
      {"Divide", "0, 0", "0", nullptr},
      {"Divide", "1, 0", "", "Divide : Error : Error - second parameter for DIVIDE evaluates to ZERO (can't divide by zero)\n"},
      {"PowerOf", "2, 10", "1024.0", nullptr},
      {"PowerOf", "0, 0", "1.0", nullptr},
      {"Sqrt", "2.25", "1.500000", nullptr},
      {"RoundToSigFig", "123456, 2", "120000.0", nullptr},
      {"RoundToSigFig", "0.012345, 3.9", "0.012300", nullptr},  // figures truncated to 3
      {"RoundToSigFig", "5, 0", "", "~at least 1 significant figure"},
      {"Min2", "3, -4", "-4.0", nullptr},
      {"Max2", "3, -4", "3.0", nullptr},
      {"PCChange", "0, 5", "1", nullptr},
      {"PCChange", "200, 150", "-0.250000", nullptr},
      {"PCChange", "0.00000000000000000001, 5", "1", nullptr},  // within the zero tolerance
      {"PCOf", "3, 0", "0", nullptr},
      {"PCOf", "1, 8", "0.125000", nullptr},
      {"Compare", "105, 100, 0.1", "0", nullptr},
      {"Compare", "111, 100, 0.1", "1", nullptr},
      {"Compare", "89, 100, 0.1", "-1", nullptr},
      {"Compare", "5, 0, 0.1", "0", nullptr},
      {"Compare", "-120, -100, 0.1", "-1", nullptr},
      {"Compare", "-80, -100, 0.1", "1", nullptr},
      {"IsGreater", "2, 1", "1", nullptr},
      {"IsGreater", "1, 1", "0", nullptr},
      {"IsGreaterEq", "1, 1", "1", nullptr},
      {"IsLess", "1, 2", "1", nullptr},
      {"IsLessEq", "2, 1", "0", nullptr},
      {"IsEqual", "0.1, 0.1", "1", nullptr},
      {"IsEqual", "1, 1.0000001", "0", nullptr},
      {"Not", "\"0\"", "1", nullptr},
      {"Not", "2", "0", nullptr},  // any non-zero number is true
      {"And", "\"1\", \"0\"", "0", nullptr},
      {"And", "1, true", "1", nullptr},
      {"Or", "0, 0", "0", nullptr},
      {"Or", "0, 1", "1", nullptr},
      {"Not", "\"maybe\"", "", "~Not : Error : Cannot translate String maybe"},
      {"Add", "\"abc\", 1", "", "~Add : Error : Cannot translate String abc"},
      // Only the chosen branch is evaluated; the condition must read as exactly 1.
      {"SimpleIf", "1, \"yes\", Divide(1, 0)", "yes", nullptr},
      {"SimpleIf", "0, \"yes\", \"no\"", "no", nullptr},
      {"SimpleIf", "1.0, IsGreater(2, 1), x", "1", nullptr},
      {"SimpleIf", "2, \"yes\", \"no\"", "no", nullptr},
      {"SimpleIf", "0, \"yes\"", "",
       "SimpleIf : Error : Expected to find 3 parameters in SIMPLEIF \n\"yes\"\n"
       "Too few parameters - params=\"yes\"\n"},
      {"SimpleIf", "1, Divide(1, 0), 2", "", "~SIMPLEIF \n2\nDivide : Error : Error - second parameter"},
      {"Hide", "SetTotal(\"t\", 5)", "", nullptr},
      {"Add", "t, 0", "5.0", nullptr},  // Hide evaluated its parameter
      {"ValidOID", "0", "0", nullptr},
      {"ValidOID", "1234", "1", nullptr},
      {"OIDZero", "", "0", nullptr},
  };
  calls.Check(cases);
}

}  // namespace

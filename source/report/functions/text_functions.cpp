// Built-in number formatting and text functions of report expressions.
#include <iterator>

#include "report/functions/function_params.h"
#include "report/report_number_format.h"
#include "report/tig_functions.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/string_tools.h"
#include "system/class_init.h"

#define kSourcePath "source\\report\\functions\\text_functions"

namespace {

using tig_params::Flag;
using tig_params::Signed;
using tig_params::Text;
using tig_params::Unsigned;
using tig_params::Word;

// The value to format is read leniently ("$1,234" is 1234); NaN counts as negative.
double FormattedValue(const VariantList& params) { return static_cast<double>(AtoF(Text(params, 0))); }

LString NegativeBracketed(bool negative, const LString& text) { return negative ? "(" + text + ")" : text; }

LString TigMoney(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return ReportNumberFormat::Grouped(true, Word(params, 1)).Apply(FormattedValue(params));
}

LString TigComma(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return ReportNumberFormat::Grouped(false, Word(params, 1)).Apply(FormattedValue(params));
}

LString TigPercent(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  const double v = FormattedValue(params) * 100;
  const bool negative = !(v >= 0);
  return NegativeBracketed(negative, FtoA(negative ? -v : v, Word(params, 1), false) + "%");
}

LString TigDP(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return FtoA(FormattedValue(params), Word(params, 1), false);
}

LString TigHex(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  const double v = FormattedValue(params);
  if (!(v >= 0 && v < 4294967296.0))
    throw Xmsg("Error - function HEX called with parameter == " + FtoA(v) + ".  num must be from 0 - 4294967295");
  return HexL(static_cast<DWORD>(v));
}

LString TigHexStrToDec(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  const LString given = Text(params, 0);
  LString digits = given;
  if (digits.length() >= 2 && (digits[1] == 'x' || digits[1] == 'X')) digits = LString(digits, 2, LString::npos);
  switch (digits.length()) {
    case 2: return DWord2Str(HexB(digits));
    case 4: return DWord2Str(HexW(digits));
    case 8: return DWord2Str(HexL(digits));
    default: throw Xmsg("HexStrToDec called with invalid parameter: " + given);
  }
}

LString TigChar(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  const LONG n = Signed(params, 0);
  if (n < 0 || n > 255)
    throw Xmsg("Error - function CHAR called with parameter == " + LargeInt2Str(n) + ".  num must be from 0 - 255");
  return LString(static_cast<char>(n));
}

LString TigLetter(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  const LONG n = Signed(params, 0);
  if (n < 1 || n > 26)
    throw Xmsg("Error - function LETTER called with parameter == " + LargeInt2Str(n) + ".  num must be from 1 - 26");
  return LString(static_cast<char>('A' + n - 1));
}

LString TigLength(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return DWord2Str(Text(params, 0).length());
}

LString TigConcat(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return Text(params, 0) + Text(params, 1);
}

LString TigSubStr(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 3);
  return Text(params, 0).substr(Unsigned(params, 1), Unsigned(params, 2));
}

LString TigLeft(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return LString(Text(params, 0), 0, Unsigned(params, 1));
}

LString TigRight(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return Right(Text(params, 0), Unsigned(params, 1));
}

LString TigToUpper(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return to_upper(StripString(Text(params, 0)));
}

LString TigToLower(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  return to_lower(StripString(Text(params, 0)));
}

// Line breaks and cell separators ("\t" as backslash and t) become visible markers.
LString TigStripString(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  LString text = StripString(Text(params, 0));
  SearchReplace(text, "\\t", "*TAB*");
  SearchReplace(text, "\\n", "*EOL*");
  SearchReplace(text, "\r\n", "*EOL*");
  SearchReplace(text, "\r", "*EOL*");
  SearchReplace(text, "\n", "*EOL*");
  return text;
}

// Line breaks become spaces and cell separators are defused, so the text stays in one cell.
LString TigStripFormatting(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 1);
  LString text = Text(params, 0);
  SearchReplace(text, "\r\n", " ");
  SearchReplace(text, "\n", " ");
  SearchReplace(text, "\\t", "\\ t");
  return text;
}

LString TigWrapText(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  const DWORD width = Unsigned(params, 0);
  if (width < 2) throw Xmsg("Error - function WRAPTEXT called with a line width of " + DWord2Str(width) + ".  width must be at least 2");
  return WrapText(Text(params, 1), width, "\r\n", "\n");
}

LString TigStrIsGreater(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return Flag(Text(params, 0).icompare(Text(params, 1)) > 0);
}

LString TigStrIsGreaterEq(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return Flag(Text(params, 0).icompare(Text(params, 1)) >= 0);
}

LString TigStrIsLess(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return Flag(Text(params, 0).icompare(Text(params, 1)) < 0);
}

LString TigStrIsLessEq(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return Flag(Text(params, 0).icompare(Text(params, 1)) <= 0);
}

LString TigStrIsEqual(TigFunctions&, const VariantList& params) {
  KS_REQUIRE(params.Count() == 2);
  return Flag(Text(params, 0).icompare(Text(params, 1)) == 0);
}

const TigFunctionEntry kTextFunctions[] = {
    {"Letter", &TigLetter, 1},           {"Length", &TigLength, 1},
    {"WrapText", &TigWrapText, 2},       {"StripFormatting", &TigStripFormatting, 1},
    {"StrIsGreater", &TigStrIsGreater, 2}, {"StrIsGreaterEq", &TigStrIsGreaterEq, 2},
    {"StrIsLess", &TigStrIsLess, 2},     {"StrIsLessEq", &TigStrIsLessEq, 2},
    {"StrIsEqual", &TigStrIsEqual, 2},   {"Concat", &TigConcat, 2},
    {"SubStr", &TigSubStr, 3},           {"Left", &TigLeft, 2},
    {"Right", &TigRight, 2},             {"StripString", &TigStripString, 1},
    {"ToUpper", &TigToUpper, 1},         {"ToLower", &TigToLower, 1},
    {"Money", &TigMoney, 2},             {"DP", &TigDP, 2},
    {"Comma", &TigComma, 2},             {"Percent", &TigPercent, 2},
    {"Hex", &TigHex, 1},                 {"HexStrToDec", &TigHexStrToDec, 1},
    {"Char", &TigChar, 1},
};

void RegisterTextFunctions() { AddHardTigFuncs(kTextFunctions, std::size(kTextFunctions)); }

}  // namespace

baseClassInit g_textFunctions(&RegisterTextFunctions, nullptr, 0xFFFFFFFEu, kSourcePath, __LINE__);

// The built-in functions of the older report value evaluator, and how it cuts parameter lists.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <vector>

#include "collect/containers/variant.h"
#include "collect/dbbase/kscursor.h"
#include "collect/dbbase/oid.h"
#include "report/functions/date_texts.h"
#include "report/functions/report_aggregates.h"
#include "report/functions/report_number_rules.h"
#include "report/older/report_value_older.h"
#include "report/report_cursor.h"
#include "standard/check.h"
#include "standard/date.h"
#include "standard/date_time.h"
#include "standard/duration.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/string_stream.h"
#include "standard/string_tools.h"
#include "standard/time_zone.h"

#define kSourcePath "source\\report\\older\\report_value_functions"

// ---- parameter lists ----------------------------------------------------------------------

bool BraceGroup(const LString& text, unsigned int& start, unsigned int& end) {
  int depth = 0;
  bool started = false;
  for (unsigned int i = 0; i < text.length(); ++i) {
    if (text[i] == '{') {
      if (!started) start = i;
      started = true;
      ++depth;
    } else if (text[i] == '}') {
      if (--depth < 0) throw Xmsg("Error - Expression { } do not match.  ExpressionNesting == " + LargeInt2Str(depth));
      if (depth == 0 && started) {
        end = i;
        return true;
      }
    }
  }
  if (depth != 0) throw Xmsg("Error - Expression { } do not match.  ExpressionNesting == " + LargeInt2Str(depth));
  return false;
}

int ReportValue::ParameterEnd(const LString& parameters) const {
  if (parenthesisMode) {
    int depth = 0;
    for (unsigned int i = 0; i < parameters.length(); ++i) {
      if (parameters[i] == '(') ++depth;
      if (parameters[i] == ')') {
        if (depth == 0) throw Xmsg("Error - a ) without its ( in the parameters " + parameters);
        --depth;
      }
      if (parameters[i] == ',' && depth == 0) return static_cast<int>(i);
    }
    return -1;
  }
  unsigned int offset = 0;
  LString rest = parameters;
  for (;;) {
    const unsigned int comma = rest.find(",");
    if (comma == LString::npos) return -1;
    unsigned int start = 0;
    unsigned int end = 0;
    if (!BraceGroup(rest, start, end) || comma < start) return static_cast<int>(offset + comma);
    offset += end + 1;
    rest = LString(rest, end + 1, LString::npos);
  }
}

LString ReportValue::TakeParameter(LString& parameters, bool raw, bool last, bool optional) {
  const int end = ParameterEnd(parameters);
  if (!optional) {
    if (last && end >= 0) throw Xmsg("Too many parameters");
    if (!last && end < 0) throw Xmsg("Too few parameters");
  }
  LString parameter;
  if (end >= 0) {
    parameter = LString(parameters, 0, static_cast<unsigned int>(end));
    if (!raw) parameter = ParseWithTotal(parameter);
    parameters = StripString(LString(parameters, static_cast<unsigned int>(end) + 1, LString::npos));
  } else {
    parameter = raw ? parameters : Parse(parameters);
    parameters = LString();
  }
  parameter = StripString(parameter);
  if (parameter.length() > 1 && parameter[0] == '"' && parameter[parameter.length() - 1] == '"')
    parameter = LString(parameter, 1, parameter.length() - 2);
  return parameter;
}

void ReportValue::ParseParameters(VariantList& list, LString parameters) {
  list.Clear();
  while (parameters.length() > 0) {
    Variant value;
    value = NextParameter(parameters, false, true);
    list.Append(value);
  }
}

// ---- the functions ------------------------------------------------------------------------

namespace {

using OlderParams = std::vector<LString>;

double OlderNumber(const LString& text) { return static_cast<double>(AtoF(text)); }
LString OlderReal(double value) { return FtoA(value); }
LString OlderFlag(bool value) { return value ? "1" : "0"; }
// The integer part of a parameter's number, held to the range of long long (NaN gives 0), so
// that a number out of range converts to the nearest end and not to whatever the machine makes.
long long OlderWhole(const LString& text) {
  const long double number = AtoF(text);
  if (number != number) return 0;
  if (number >= 9223372036854775808.0L) return std::numeric_limits<long long>::max();
  if (number <= -9223372036854775808.0L) return std::numeric_limits<long long>::min();
  return static_cast<long long>(number);
}

// A whole number that is not negative as a size or position, the largest one for any beyond.
unsigned int OlderSize(long long number) {
  return static_cast<unsigned int>(std::min<long long>(number, std::numeric_limits<unsigned int>::max()));
}

DateTime OlderDateTime(const LString& text) { return DateTime::FromCollapsed(StripString(text)); }

Duration OlderDuration(const OlderParams& p) {
  const auto part = [&p](size_t i) { return static_cast<unsigned int>(std::atol(p[i].c_str())); };
  return Duration(part(1), part(2), part(3), part(4));
}

LString OlderCompare(const OlderParams& p) {
  return OlderReal(CompareRelative(OlderNumber(p[0]), OlderNumber(p[1]), OlderNumber(p[2])));
}

LString OlderDivide(const OlderParams& p) {
  const double a = OlderNumber(p[0]);
  const double b = OlderNumber(p[1]);
  if (a == 0) return OlderReal(0);
  if (b == 0) throw Xmsg("Error - second parameter for DIVIDE evaluates to ZERO (can't divide by zero)");
  return OlderReal(a / b);
}

LString OlderLetter(const OlderParams& p) {
  const long long n = OlderWhole(p[0]);
  if (n < 1 || n > 26)
    throw Xmsg("Error - function LETTER called with parameter == " +
               LargeInt2Str(static_cast<std::int32_t>(std::clamp<long long>(n, INT32_MIN, INT32_MAX))) +
               ".  num must be from 1 - 26");
  return LString(static_cast<char>('A' + n - 1));
}

LString OlderWrapText(const OlderParams& p) {
  const long long width = OlderWhole(p[0]);
  if (width < 2) throw Xmsg("Error - function WRAPTEXT needs a width of at least 2, not " + p[0]);
  return WrapText(p[1], OlderSize(width), "\r\n", LString('\x1f'));
}

LString OlderSubStr(const OlderParams& p) {
  const long long start = OlderWhole(p[1]);
  const long long length = OlderWhole(p[2]);
  if (start < 0 || length < 0) return LString();
  return p[0].substr(OlderSize(start), OlderSize(length));
}

int OlderStrOrder(const OlderParams& p) { return StripString(p[0]).icompare(StripString(p[1])); }

using OlderHandler = LString (*)(ReportValue& value, const OlderParams& params);

struct OlderFunction {
  const char* name;
  int count;
  const char* error;       // the parameter error text
  const char* otherError;  // the text for an error that is not an `Xmsg`; null: the same
  OlderHandler handler;
};

const char kOlderTwoParams[] = "";  // "Expected to find 2 parameters in " + the upper-case name + " \n"

const OlderFunction kOlderFunctions[] = {
    {"compare", 3, "Expected to find 3 parameters in compare \n", nullptr,
     [](ReportValue&, const OlderParams& p) { return OlderCompare(p); }},
    {"subtract", 2, kOlderTwoParams, nullptr, [](ReportValue&, const OlderParams& p) { return OlderReal(OlderNumber(p[0]) - OlderNumber(p[1])); }},
    {"add", 2, kOlderTwoParams, nullptr, [](ReportValue&, const OlderParams& p) { return OlderReal(OlderNumber(p[0]) + OlderNumber(p[1])); }},
    {"multiply", 2, kOlderTwoParams, nullptr, [](ReportValue&, const OlderParams& p) { return OlderReal(OlderNumber(p[0]) * OlderNumber(p[1])); }},
    {"divide", 2, kOlderTwoParams, nullptr, [](ReportValue&, const OlderParams& p) { return OlderDivide(p); }},
    {"pcchange", 2, kOlderTwoParams, nullptr,
     [](ReportValue&, const OlderParams& p) {
       const double a = OlderNumber(p[0]);
       return IsFloatZero(a, PercentZeroTolerance()) ? OlderReal(1) : OlderReal((OlderNumber(p[1]) - a) / a);
     }},
    {"pcof", 2, "Expected to find 2 parameters in PcOF \n", nullptr,
     [](ReportValue&, const OlderParams& p) {
       const double b = OlderNumber(p[1]);
       return IsFloatZero(b, PercentZeroTolerance()) ? OlderReal(0) : OlderReal(OlderNumber(p[0]) / b);
     }},
    {"validoid", 1, "Expected to find 1 parameters in VALIDOID \n", nullptr,
     [](ReportValue&, const OlderParams& p) { return OlderFlag(OId(static_cast<DWORD>(std::atol(p[0].c_str()))).Number() != 0); }},
    {"oidzero", 0, kOlderTwoParams, nullptr, [](ReportValue&, const OlderParams&) { return LString("0"); }},
    {"isgreater", 2, kOlderTwoParams, nullptr, [](ReportValue&, const OlderParams& p) { return OlderFlag(OlderNumber(p[0]) > OlderNumber(p[1])); }},
    {"isgreatereq", 2, kOlderTwoParams, nullptr, [](ReportValue&, const OlderParams& p) { return OlderFlag(OlderNumber(p[0]) >= OlderNumber(p[1])); }},
    {"isless", 2, kOlderTwoParams, nullptr, [](ReportValue&, const OlderParams& p) { return OlderFlag(OlderNumber(p[0]) < OlderNumber(p[1])); }},
    {"islesseq", 2, kOlderTwoParams, nullptr, [](ReportValue&, const OlderParams& p) { return OlderFlag(OlderNumber(p[0]) <= OlderNumber(p[1])); }},
    {"isequal", 2, kOlderTwoParams, nullptr, [](ReportValue&, const OlderParams& p) { return OlderFlag(OlderNumber(p[0]) == OlderNumber(p[1])); }},
    {"simpleif", 3, "Expected to find 3 parameters in SIMPLEIF \n", nullptr,
     [](ReportValue&, const OlderParams& p) { return OlderNumber(p[0]) == 1 ? p[1] : p[2]; }},
    {"or", 2, kOlderTwoParams, nullptr, [](ReportValue&, const OlderParams& p) { return OlderFlag(OlderNumber(p[0]) != 0 || OlderNumber(p[1]) != 0); }},
    {"not", 1, "Expected to find 1 parameter in NOT \n", nullptr,
     [](ReportValue&, const OlderParams& p) { return OlderFlag(OlderNumber(p[0]) == 0); }},
    {"and", 2, kOlderTwoParams, nullptr, [](ReportValue&, const OlderParams& p) { return OlderFlag(OlderNumber(p[0]) != 0 && OlderNumber(p[1]) != 0); }},
    {"hide", 1, "Expected to find 1 parameter in HIDE \n", nullptr, [](ReportValue&, const OlderParams&) { return LString(); }},
    {"contexthas", 1, "Expected to find 1 parameter in CONTEXTHAS \n", nullptr,
     [](ReportValue& value, const OlderParams& p) { return OlderFlag(value.ContextHas(StripString(p[0]))); }},
    {"precond", 2, "Expected to find 1 parameter in PRECOND \n", nullptr,
     [](ReportValue&, const OlderParams& p) {
       if (OlderNumber(p[0]) == 0) throw Xmsg(p[1]);
       return LString();
     }},
    {"length", 1, "Expected to find 1 parameter in LENGTH \n", nullptr,
     [](ReportValue&, const OlderParams& p) { return OlderReal(p[0].length()); }},
    {"letter", 1, "Expected to find 1 parameter in LETTER \n", nullptr, [](ReportValue&, const OlderParams& p) { return OlderLetter(p); }},
    {"wraptext", 2, "Expected to find 2 parameters in WRAPTEXT \n", nullptr,
     [](ReportValue&, const OlderParams& p) { return OlderWrapText(p); }},
    {"strisgreater", 2, "Expected to find 2 parameters in STRISGREATER \n", nullptr,
     [](ReportValue&, const OlderParams& p) { return OlderFlag(OlderStrOrder(p) > 0); }},
    {"strisgreatereq", 2, "Expected to find 2 parameters in STRISGREATEREQ \n", nullptr,
     [](ReportValue&, const OlderParams& p) { return OlderFlag(OlderStrOrder(p) >= 0); }},
    {"strisless", 2, "Expected to find 2 parameters in STRISLESS \n", nullptr,
     [](ReportValue&, const OlderParams& p) { return OlderFlag(OlderStrOrder(p) < 0); }},
    {"strislesseq", 2, "Expected to find 2 parameters in STRISLESSEQ \n", nullptr,
     [](ReportValue&, const OlderParams& p) { return OlderFlag(OlderStrOrder(p) <= 0); }},
    {"strisequal", 2, "Expected to find 2 parameters in STRISEQUAL \n", nullptr,
     [](ReportValue&, const OlderParams& p) { return OlderFlag(OlderStrOrder(p) == 0); }},
    {"concat", 2, "Expected to find 2 parameters in CONCAT \n", nullptr, [](ReportValue&, const OlderParams& p) { return p[0] + p[1]; }},
    {"substr", 3, "Expected to find 3 parameters in SUBSTR \n", nullptr, [](ReportValue&, const OlderParams& p) { return OlderSubStr(p); }},
    {"datetimestr", 1, "Expected to find 1 parameter in DATETIMESTR \n", nullptr,
     [](ReportValue&, const OlderParams& p) { return OlderDateTime(p[0]).AsString(false); }},
    {"datestr", 1, "Expected to find 1 parameter in DATETIMESTR \n", nullptr,
     [](ReportValue&, const OlderParams& p) { return static_cast<Date>(OlderDateTime(p[0])).AsString(false); }},
    {"datetimeplusduration", 5, "Expected to find 5 parameters in DATETIMEPLUS/MINUSDURATION \n", nullptr,
     [](ReportValue&, const OlderParams& p) { return CompactDateTime(OlderDateTime(p[0]) + OlderDuration(p)); }},
    {"datetimeminusduration", 5, "Expected to find 5 parameters in DATETIMEPLUS/MINUSDURATION \n", nullptr,
     [](ReportValue&, const OlderParams& p) { return CompactDateTime(OlderDateTime(p[0]) - OlderDuration(p)); }},
    {"servertimenow", 0, kOlderTwoParams, nullptr, [](ReportValue&, const OlderParams&) { return DateTime::Now().AsString(false); }},
    {"utcservertimenow", 0, kOlderTwoParams, nullptr,
     [](ReportValue&, const OlderParams&) { return CompactDateTime(DateTime::GetUTCSystemDateTime()); }},
    {"utctotimezone", 2, "Expected to find 2 parameters in UTCTOTIMEZONE \n", nullptr,
     [](ReportValue&, const OlderParams& p) {
       DateTime value = OlderDateTime(p[0]);
       value.UTCToTimeZone(ReadZoneText(p[1]));
       return CompactDateTime(value);
     }},
    {"timezonename", 1, "Expected to find 1 parameter1 in TIMEZONENAME \n", "Expected to find 1 parameters in TIMEZONENAME \n",
     [](ReportValue&, const OlderParams& p) { return ReadZoneText(p[0]).DisplayName(); }},
    {"servertimezone", 0, kOlderTwoParams, nullptr,
     [](ReportValue&, const OlderParams&) {
       StringStream stream;
       stream << DateTimeLocale::Current();
       return stream.Text();
     }},
};

enum class OlderAggregate { kCount, kAverage, kSum, kMin, kMax };

struct OlderCursorFunction {
  const char* name;
  OlderAggregate kind;
};

const OlderCursorFunction kOlderCursorFunctions[] = {
    {"count", OlderAggregate::kCount}, {"average", OlderAggregate::kAverage}, {"sum", OlderAggregate::kSum},
    {"min", OlderAggregate::kMin},     {"max", OlderAggregate::kMax},
};

// Walks a copy of the named cursor over all its records (the aggregates' walk); values are
// read the way this evaluator reads numbers, and MIN starts from 9e307.
LString OlderAggregateOf(ReportValue& value, const LString& parameters, OlderAggregate kind) {
  internalReportCursor* cursor = nullptr;
  LString field;
  value.FieldParts(parameters, cursor, field);
  KS_REQUIRE(cursor != NULL);
  if (kind == OlderAggregate::kCount) return OlderReal(Count(cursor->Cursor()));
  double sum = 0;
  double minimum = 9e307;
  double maximum = 0;
  DWORD n = 0;
  ForEachFieldText(cursor->Cursor(), field, [&](const LString& text) {
    const double x = OlderNumber(text);
    sum += x;
    if (x < minimum) minimum = x;
    if (n == 0 || x > maximum) maximum = x;
    ++n;
  });
  switch (kind) {
    case OlderAggregate::kAverage: return OlderReal(n == 0 ? 0 : sum / n);
    case OlderAggregate::kSum: return OlderReal(sum);
    case OlderAggregate::kMin: return OlderReal(minimum == 9e307 ? 0 : minimum);
    default: return OlderReal(maximum);
  }
}

}  // namespace

LString ReportValue::EvaluateFunction(const LString& rawName, const LString& parameters) {
  if (rawName.length() == 0) throw Xmsg("A function call without a name: (" + parameters + ")");
  LString name = rawName;
  while (name.length() > 0 && (name[0] == ' ' || name[0] == '\t')) name = LString(name, 1, LString::npos);
  while (name.length() > 0 && (name[name.length() - 1] == ' ' || name[name.length() - 1] == '\t'))
    name = LString(name, 0, name.length() - 1);

  for (const OlderCursorFunction& function : kOlderCursorFunctions) {
    if (name.icompare(function.name) != 0) continue;
    if (HasParameterEnd(parameters))
      throw Xmsg("Expected to find cursor.field as parameter \n" + name + "(" + parameters + ")");
    return OlderAggregateOf(*this, parameters, function.kind);
  }
  if (name.icompare("valid") == 0) {
    if (HasParameterEnd(parameters)) throw Xmsg("Expected to find cursor as parameter \n" + name + "(" + parameters + ")");
    const internalReportCursor* cursor = FindCursor(StripString(parameters), false);
    if (cursor == nullptr) throw Xmsg(parameters + " is not available in report");
    return OlderFlag(cursor->Cursor().Valid());
  }
  for (const OlderFunction& function : kOlderFunctions) {
    if (name.icompare(function.name) != 0) continue;
    const LString errorText = function.error[0] != '\0'
                                  ? LString(function.error)
                                  : "Expected to find 2 parameters in " + to_upper(LString(function.name)) + " \n";
    const LString otherText = function.otherError != nullptr ? LString(function.otherError) : errorText;
    OlderParams params;
    LString rest = parameters;
    try {
      for (int i = 0; i < function.count; ++i) params.push_back(NextParameter(rest, i == function.count - 1, false));
    } catch (const Xmsg& error) {
      throw Xmsg(errorText + parameters + "\n" + error.why());
    } catch (...) {
      throw Xmsg(otherText + parameters);
    }
    return function.handler(*this, params);
  }
  throw Xmsg("Unknown function\n" + name);
}

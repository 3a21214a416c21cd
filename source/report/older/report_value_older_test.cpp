// The older report value evaluator: expressions, formats, totals, cursors and its functions.
#include "report/older/report_value_older.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "report/report_number_format.h"
#include "report/older/report_totals.h"
#include "report/report_cursor.h"
#include "report/tig_functions.h"
#include "support/lstring_text.h"
#include "support/trigger_fixture.h"
#include "support/xmsg_text.h"

namespace {

using testing_support::Str;

struct OlderValueRun {
  OlderValueRun() : generator(rows), value(CreateReportValue(&generator)) {}
  ~OlderValueRun() { DestroyReportValue(value); }
  testing_support::FirmRows rows = testing_support::SampleFirms();
  testing_support::FixtureGenerator generator;
  ReportValue* value;
};

struct OlderParseCase {
  const char* text;
  const char* result;
  const char* error;  // expected error text (whole), or a part of it when it starts with "~"
};

// Runs the cases in order on one evaluator: earlier assignments are seen by later cases.
void CheckOlderParse(ReportValue& value, const OlderParseCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const OlderParseCase& c = cases[i];
    std::string result;
    std::string error;
    try {
      result = Str(value.Parse(c.text));
    } catch (const Xmsg& e) {
      error = Str(e.why());
    }
    if (c.error == nullptr) {
      EXPECT_EQ(error, "") << c.text;
      EXPECT_EQ(result, c.result) << c.text;
    } else if (c.error[0] == '~') {
      EXPECT_NE(error.find(c.error + 1), std::string::npos) << c.text << "\n--- got: " << error;
    } else {
      EXPECT_EQ(error, c.error) << c.text;
    }
  }
}

TEST(OlderReportValue, ExpressionsAndFormats) {
  OlderValueRun run;
  const OlderParseCase cases[] = {
      {"Sales: {x=5}", "Sales: 5.00", nullptr},  // a literal has two decimals
      {"{x+=2.5}", "2.50", nullptr},
      {"{x%1}", "7.5", nullptr},
      {"{x}", "7.50", nullptr},
      {"{X$}", "7.500000", nullptr},  // text mode: the number as it is kept
      {"{x>5?big:small}", "big", nullptr},
      {"{x<=5?big:x==7.5?seven:other}", "seven", nullptr},  // a nested choice in the else part
      {"{TRUE}{False}", "10", nullptr},
      {"{abc}", "abc", nullptr},
      {"a\tb a \tb\tc", "a b a b c", nullptr},
      {"{-1234.5%$,1}", "($1,234.5)", nullptr},
      {"{0.125%P1}", "12.5%", nullptr},
      {"{x-=10}", "10.00", nullptr},
      {"{x%R}", "\x05(2.50)", nullptr},
      {"{-x}", "2.500000", nullptr},
      {"{a+b}", "", "Unacceptable '+' sign"},
      {"{a?b:c}", "", "? in incorrect place - not a conditional"},
      {"{a<b}", "", "< in incorrect place - not in a ternary"},
      {"{1.2.3}", "", "~Malformed report expression"},
      {"{}", "", "~Malformed report expression"},
      {"{x>}", "", "> in incorrect place - not in a ternary"},
      {"{x>?a:b}", "", "~Malformed report expression"},
      {"{12%X}", "", "Invalid formatting"},
      {"{12$}", "", "Invalid formatting"},
      {"{x=5", "", "Failed to find matching brace"},
      {"{add(}", "", "No terminating bracket on function \nadd("},
      {"{add(1,2}", "", "No terminating bracket on function \nadd(1,2"},
      // Cursor fields: number mode without a default decimal count, text mode with "$".
      {"{ALLFIRMS.Sales}", "1200.500000", nullptr},
      {"{ALLFIRMS.Name$}", "Alpha Bikes", nullptr},
      {"{allfirms.Name$R}", "\x05" "Alpha Bikes", nullptr},
      {"{ALLFIRMS.Sales%$,1R}", "\x05$1,200.5", nullptr},
      {"{ALLFIRMS.SalesTimes(2)%0}", "2401", nullptr},
      {"{ALLFIRMS.SalesTimes()}", "", "No parameters passed to bound field method\nALLFIRMS.SalesTimes()"},
      {"{ALLFIRMS.Name%Q}", "", "Error getting ALLFIRMS.Name%Q Invalid formatting"},
      {"{NOPE.Sales}", "", "NOPE is not available in report"},
  };
  CheckOlderParse(*run.value, cases, std::size(cases));
  EXPECT_EQ(Str(run.value->ParseWithTotal("x")), "(2.50)");
  EXPECT_EQ(Str(run.value->ParseWithTotal("plain words")), "plain words");
}

TEST(OlderReportValue, BuiltInFunctions) {
  OlderValueRun run;
  run.generator.Add("Region", LString("North"), true);
  ReportValue& value = *run.value;
  value.AddValue("x", 2.0);
  value.AddValue("y", 3.0);
  value.AddValue("when", LString("20240305090507"));  // a text total keeps the compact form
  const OlderParseCase cases[] = {
      {"{add(1,2)}", "3.0", nullptr},
      {"{ADD( 1 , 2 )}", "3.0", nullptr},
      {"{subtract(1,2)}", "-1.0", nullptr},
      {"{multiply(1.5,3)}", "4.500000", nullptr},
      {"{divide(0,0)}", "0.0", nullptr},
      {"{divide(1,0)}", "", "Error - second parameter for DIVIDE evaluates to ZERO (can't divide by zero)"},
      {"{compare(110,100,0.05)}", "1.0", nullptr},
      {"{compare(104,100,0.05)}", "0.0", nullptr},
      {"{compare(90,100,0.05)}", "-1.0", nullptr},
      {"{compare(-90,-100,0.05)}", "1.0", nullptr},
      {"{compare(-110,-100,0.05)}", "-1.0", nullptr},
      {"{compare(1,2)}", "", "Expected to find 3 parameters in compare \n1,2\nToo few parameters"},
      {"{pcchange(0,5)}", "1.0", nullptr},
      {"{pcof(1,0)}", "0.0", nullptr},
      {"{pcchange(50,75)}", "0.500000", nullptr},
      {"{pcof(1)}", "", "Expected to find 2 parameters in PcOF \n1\nToo few parameters"},
      {"{validoid(12)}{validoid(0)}{oidzero()}", "100", nullptr},
      {"{isgreater(2,1)}{isgreatereq(1,1)}{isless(2,1)}{islesseq(1,1)}{isequal(1,2)}", "11010", nullptr},
      {"{simpleif(2,a,b)}{simpleif(1,a,b)}", "ba", nullptr},
      {"{or(0,2)}{and(1,0)}{not(0)}", "101", nullptr},
      {"{not(1,2)}", "", "Expected to find 1 parameter in NOT \n1,2\nToo many parameters"},
      {"{length()}", "0.0", nullptr},
      {"{length(abc)}", "3.0", nullptr},
      {"{add(1)}", "", "Expected to find 2 parameters in ADD \n1\nToo few parameters"},
      {"{add(1,2,3)}", "", "Expected to find 2 parameters in ADD \n1,2,3\nToo many parameters"},
      // A last parameter is only expanded: a total's name there is text, a brace group a value.
      {"{add(x,y)}", "2.0", nullptr},
      {"{add(x,{y})}", "5.0", nullptr},
      {"{hide(z=5)}", "", nullptr},
      {"{z}", "z", nullptr},
      {"{hide({z=5})}{z}", "5.00", nullptr},
      {"{add(add(1,2),3)}", "", "~Expected to find 2 parameters in ADD \n"},
      {"{add({add(1,2)},3)}", "6.0", nullptr},
      {"{add({x,3)}", "", "~Failed to find matching brace"},
      {"{substr(abcdef,2,3)}", "cde", nullptr},
      {"{letter(1.9)}{letter(26)}", "AZ", nullptr},
      {"{letter(27)}", "", "Error - function LETTER called with parameter == 27.  num must be from 1 - 26"},
      // Numbers beyond the range of a whole number stand for the nearest end of it.
      {"{letter(1e30)}", "", "Error - function LETTER called with parameter == 2147483647.  num must be from 1 - 26"},
      {"{letter(-1e30)}", "", "Error - function LETTER called with parameter == -2147483648.  num must be from 1 - 26"},
      {"{substr(abcdef,1e30,1)}{substr(abcdef,1,1e30)}{substr(abcdef,4294967297,1)}", "bcdef", nullptr},
      {"{wraptext(1e112,ab cd)}{wraptext(4294967296,ef)}", "ab cd\x1f" "ef\x1f", nullptr},
      {"{concat(\"a\",b)}", "ab", nullptr},
      {"{strisequal( Total ,TOTAL)}{strisless(apple,Banana)}{strisgreater(a,b)}", "110", nullptr},
      {"{wraptext(4,ab cd ef)}", "ab\x1f" "cd\x1f" "ef\x1f", nullptr},
      {"{wraptext(1,ab)}", "", "~WRAPTEXT needs a width of at least 2"},
      {"{contexthas(Region)}{contexthas(IsWebApp)}", "10", nullptr},
      {"{precond(1,never)}", "", nullptr},
      {"{precond(0,Stock is short)}", "", "Stock is short"},
      {"{datetimestr(20240305090507)}", "2024-03-05 09:05:07", nullptr},
      {"{datestr(20240305090507)}", "2024-03-05", nullptr},
      {"{datetimeplusduration(when,1,0,0,0)}", "20240306090507", nullptr},
      {"{datetimeminusduration(when,0,1,30,0)}", "20240305073507", nullptr},
      {"{datetimeplusduration(20240305090507,1,0,0,0)}", "", "~Invalid compact date and time \"20240305090507.00\""},
      {"{datetimeplusduration(20240305090507,1)}", "",
       "Expected to find 5 parameters in DATETIMEPLUS/MINUSDURATION \n20240305090507,1\nToo few parameters"},
      {"{count(ALLFIRMS.Sales)}", "5.0", nullptr},
      {"{sum(ALLFIRMS.Sales)}", "4750.500000", nullptr},
      {"{average(ALLFIRMS.Sales)}", "950.100000", nullptr},
      {"{min(ALLFIRMS.Sales)}{max(ALLFIRMS.Sales)}", "300.01500.0", nullptr},
      {"{count(ALLFIRMS.Name,x)}", "", "Expected to find cursor.field as parameter \ncount(ALLFIRMS.Name,x)"},
      {"{valid(ALLFIRMS)}", "1", nullptr},
      {"{valid(NOPE)}", "", "NOPE is not available in report"},
      {"{nosuch(1)}", "", "Unknown function\nnosuch"},
  };
  CheckOlderParse(value, cases, std::size(cases));
}

TEST(OlderReportValue, DeepExpressionsFailInsteadOfOverflowing) {
  OlderValueRun run;
  std::string chain = "{x";
  for (int i = 0; i < 7000; ++i) chain += "+=x";
  chain += "+=1}";
  const OlderParseCase cases[] = {
      {chain.c_str(), "", "Expression nested too deeply"},
      {"{y+=y+=y+=1}{y}", "1.003.00", nullptr},
  };
  CheckOlderParse(*run.value, cases, std::size(cases));
}

TEST(OlderReportValue, TotalsAndTables) {
  OlderValueRun run;
  ReportValue& value = *run.value;
  value.AddValue("Sales", 4.0);
  value.AddValue("SALES", 6.0);
  EXPECT_EQ(value.FindTotal("sales")->Value(), 6.0);
  value.AddValue("label", LString("abc"));
  EXPECT_NE(testing_support::XmsgText([&] { value.Parse("{label+=1}"); }).find("!isstring"), std::string::npos);
  value.AddValue("label", 1.0);
  EXPECT_EQ(Str(value.Parse("{label+=1}")), "1.00");
  EXPECT_EQ(value.FindTotal("label")->Value(), 2.0);

  value.BeginTable();
  value.Parse("{inside=1}{Sales+=1}");
  EXPECT_TRUE(value.FindTotal("inside")->TableTotal());
  value.DropTableTotals();
  value.EndTable();
  EXPECT_EQ(value.FindTotal("inside"), nullptr);
  EXPECT_EQ(value.FindTotal("Sales")->Value(), 7.0);

  Total copy(*value.FindTotal("Sales"));
  EXPECT_FALSE(copy.TableTotal());
  EXPECT_EQ(Str(copy.Text()), "7.0");
}

TEST(OlderReportValue, ContextValuesAreTotalsWhileAttached) {
  testing_support::FirmRows rows = testing_support::SampleFirms();
  testing_support::FixtureGenerator generator(rows);
  generator.Add("Period", static_cast<LONG>(3), true);
  generator.Add("Region", LString("North"), true);
  ReportValue* value = CreateReportValue(&generator);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(Str(value->Parse("{Period}-{Region}")), "3.00-North");
  value->Detach();
  EXPECT_EQ(value->FindTotal("Period"), nullptr);
  delete value;
  DestroyReportValue(nullptr);
}

TEST(OlderReportValue, CursorList) {
  OlderValueRun run;
  ReportValue& value = *run.value;
  EXPECT_EQ(value.FindCursor("ALLFIRMS", true), nullptr);
  internalReportCursor* made = value.FindCursor("allfirms", false);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(value.FindCursor("AllFirms", true), made);  // found by any spelling, not made again
  // A class cursor is made even when only existing ones are asked for.
  internalReportCursor* named = value.FindCursor("Firm::SegmentCursor", true);
  ASSERT_NE(named, nullptr);
  EXPECT_TRUE(named->Named());
  // A cursor of a listed name replaces the listed one.
  internalReportCursor* second = value.AddCursor("ALLFIRMS", *made);
  EXPECT_EQ(value.FindCursor("ALLFIRMS", true), second);
  EXPECT_TRUE(value.AddCursor("PEERS", "ALLFIRMS.Peers"));
  EXPECT_EQ(value.FindCursor("peers", true)->Cursor().Items(), 2u);
  EXPECT_NE(testing_support::XmsgText([&] { value.AddCursor("X", "ALLFIRMS.Nothing"); }), "(no exception)");
  internalReportCursor* peers = value.FindCursor("PEERS", true);
  value.RemoveCursor(peers);
  EXPECT_EQ(peers, nullptr);
  EXPECT_EQ(value.FindCursor("PEERS", true), nullptr);
  value.Cursors().RemoveFrom(0);
  EXPECT_TRUE(value.Cursors().IsEmpty());
}

TEST(OlderReportValue, TheFunctionLibraryReachesTheOlderEvaluator) {
  OlderValueRun run;
  ReportValue& value = *run.value;
  value.AddValue("x", 2.5);
  TigFunctions& library = value.Functions();
  EXPECT_EQ(Str(library.CallFunction("Valid", "ALLFIRMS")), "1");
  EXPECT_EQ(Str(library.CallFunction("Sum", "ALLFIRMS.Sales")), "4750.500000");
  EXPECT_EQ(Str(library.CallFunction("Money", "{x}, 2")), "$2.50");
  EXPECT_EQ(Str(library.CallFunction("ContextHas", "IsWebApp")), "0");
  EXPECT_EQ(testing_support::XmsgText([&] { library.CallFunction("Compare", "1, 2"); }), "Too few parameters");
  EXPECT_NE(testing_support::XmsgText([&] { library.CallFunction("SetTotal", "t, 1"); }).find("(parent3 != NULL)"),
            std::string::npos);
}

TEST(OlderReportValue, NumberFormats) {
  struct OlderFormatCase {
    const char* suffix;
    double number;
    const char* text;
  } const cases[] = {
      {"", 7.5, "7.50"},       {"%$,1", -1234.5, "($1,234.5)"}, {"%P1", 0.125, "12.5%"},
      {"%,0", 1234567, "1,234,567"}, {"%R", -2, "\x05(2.00)"}, {"%3L", 1, "1.000"},
      {"%1p", -0.5, "(50.0)%"},
  };
  for (const OlderFormatCase& c : cases)
    EXPECT_EQ(Str(ReportNumberFormat::Read(c.suffix, 2, false).Apply(c.number)), c.text) << c.suffix;
  EXPECT_TRUE(ReportNumberFormat::Read("$r", 2, true).textMode);
  EXPECT_EQ(testing_support::XmsgText([] { ReportNumberFormat::Read("$", 2, false); }), "Invalid formatting");
  EXPECT_EQ(testing_support::XmsgText([] { ReportNumberFormat::Read("%Z", 2, true); }), "Invalid formatting");
}

}  // namespace

#include "standard/evaluation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Knows a few names and records every operand it is asked for.
class RecordingEvaluation : public StandardEvaluation {
 public:
  LString Detirmine(const LString& operand) const override {
    asked.push_back(operand.c_str());
    return StandardEvaluation::Detirmine(operand);
  }
  LString Variable(const LString& name) const override {
    static const std::map<std::string, std::string> names = {
        {"a", "1"}, {"b", "0"}, {"name", "Kelk"}, {"f(a, b)", "7"}, {"x.y", "3"}, {"aandb", "5"}, {"band", "9"}};
    auto found = names.find(name.c_str());
    return found == names.end() ? LString() : LString(found->second.c_str());
  }
  mutable std::vector<std::string> asked;
};

struct EvaluationCase {
  const char* expression;
  const char* result;
};

TEST(Evaluation, ReducesStrictlyFromTheLeft) {
  const EvaluationCase cases[] = {
      // no precedence, numbers written with all decimals
      {"1+2*3", "9.0"},
      {"2*3+1", "7.0"},
      {"1+(2*3)", "7.0"},
      {"{1+2}*3", "9.0"},
      {"10-2-3", "5.0"},
      {"1.5+1", "2.500000"},
      {"5/0", "0.0"},
      {"7/2", "3.500000"},
      // single operands come back unchanged
      {"42", "42"},
      {"  42  ", "42"},
      {"\"a b\"", "a b"},
      {"name", "Kelk"},
      {"unknown", ""},
      {"", ""},
      {"()", ""},
      {"50%", "50%"},
      // leading sign: the expression starts with 0
      {"-5", "-5.0"},
      {"+5", "5.0"},
      {"-a", "-1.0"},
      {"(-5)*2", "-10.0"},
      // a sign directly before a number where an operand is expected
      {"3*-2", "-6.0"},
      {"1--2", "3.0"},
      {"2*-.5", "-1.0"},
      // comparisons: text when either side is not a number text, else numbers
      {"\"abc\" = \"ABC\"", "1"},
      {"name == \"kelk\"", "1"},
      {"name != \"kelk\"", "0"},
      {"\"\" = 0", "0"},
      {"1 = 1.0", "1.0"},
      {"1 == 2", "0.0"},
      {"1 != 2", "1.0"},
      {"2 < 10", "1.0"},
      {"\"2\" < \"10\"", "1.0"},
      {"2 <= 2", "1.0"},
      {"3 > 2", "1.0"},
      {"2 >= 3", "0.0"},
      {"2<=3=1", "1.0"},
      // joining
      {"\"a\" & \"b\"", "ab"},
      {"name&1+1", "2.0"},
      {"1&2", "12"},
      // logic: short-circuit answers "0"/"1", a full evaluation a number
      {"0 and a", "0"},
      {"b && a", "0"},
      {"1 or x", "1"},
      {"a || x", "1"},
      {"1 and 2", "1.0"},
      {"a and b", "0.0"},
      {"0 or 0", "0.0"},
      {"b or a", "1.0"},
      {"0 and a or 1", "1.0"},
      {"not 0", "1"},
      {"!a", "0"},
      {"not not 5", "1"},
      {"a and not b", "1.0"},
      {"NOT 0 AND 1", "1.0"},
      // operand boundaries
      {"f(a, b)+1", "8.0"},
      {"x.y*2", "6.0"},
      {"aandb", "5"},
      {"band", "9"},
      {"(a)and(b)", "0.0"},
      {"\"x(\" & \")\"", "x()"},
      {"\"say \\\"hi\\\"\"", "say \\\"hi\\\""},
  };
  for (const EvaluationCase& c : cases) {
    RecordingEvaluation evaluation;
    try {
      EXPECT_EQ(evaluation.EvalExpression(c.expression), LString(c.result)) << c.expression;
    } catch (const Xmsg& x) {
      ADD_FAILURE() << c.expression << " threw " << x.why().c_str();
    }
  }
}

TEST(Evaluation, RaisesErrorTexts) {
  const EvaluationCase cases[] = {
      {"1 2", "No matching operator on 2"},
      {"\"a\"b", "No matching operator on b"},
      {"(1)(2)", "No matching operator on (2)"},
      {"a not b", "No matching operator on not b"},
      {"\"abc", "Could not find closing quote in expression"},
      {"(\"a)\"", "Unbalanced braces/brackets"},
      {"(1+2", "Unbalanced braces/brackets"},
      {"1+2)", "Unbalanced braces/brackets"},
      {"(1+2}", "Unbalanced braces/brackets"},
      {")", "Unbalanced braces/brackets"},
      {"3*/2", "Invalid Unary Operator"},
      {"=1", "Invalid Unary Operator"},
      {"1+-a", "Invalid Unary Operator"},
      {"1+", "invalid maths operation"},
      {"not", "invalid maths operation"},
      {"0 and", "invalid maths operation"},
      {"((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))",
       "Expression nested too deeply"},
  };
  for (const EvaluationCase& c : cases) {
    RecordingEvaluation evaluation;
    try {
      const LString result = evaluation.EvalExpression(c.expression);
      ADD_FAILURE() << c.expression << " gave " << result.c_str();
    } catch (const Xmsg& x) {
      EXPECT_EQ(x.why(), LString(c.result)) << c.expression;
    }
  }
}

TEST(Evaluation, SkippedOperandsAreNeverLookedUp) {
  RecordingEvaluation evaluation;
  EXPECT_EQ(evaluation.EvalExpression("0 and x and y or z"), LString("0.0"));  // z is empty: 0
  EXPECT_EQ(evaluation.asked, (std::vector<std::string>{"0", "z"}));
  evaluation.asked.clear();
  // A skipped group is not even cut, so its mistakes go unseen.
  EXPECT_EQ(evaluation.EvalExpression("1 or (1+)"), LString("1"));
  EXPECT_EQ(evaluation.asked, (std::vector<std::string>{"1"}));
}

TEST(Evaluation, GroupsNestSixtyFourDeep) {
  RecordingEvaluation evaluation;
  std::string deep;
  for (int i = 0; i < 64; ++i) deep += "(";
  deep += "1";
  for (int i = 0; i < 64; ++i) deep += ")";
  EXPECT_EQ(evaluation.EvalExpression(deep.c_str()), LString("1"));
}

// Evaluates an operand "g(...)" as the expression inside, as a function library evaluates its
// arguments: from inside the running evaluation.
class NestingEvaluation : public StandardEvaluation {
 public:
  LString Detirmine(const LString& operand) const override {
    if (operand.length() > 3 && operand.substr(0, 2) == "g(")
      return EvalExpression(operand.substr(2, operand.length() - 3));
    return StandardEvaluation::Detirmine(operand);
  }
};

TEST(Evaluation, NestedEvaluationsCountTowardsTheDepth) {
  NestingEvaluation evaluation;
  const auto nested = [](int depth, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "g(";
    return text + inner + std::string(static_cast<size_t>(depth), ')');
  };
  const auto groups = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
  // 256 evaluations run at most: the outer one and 255 nested, groups counting with them.
  EXPECT_EQ(evaluation.EvalExpression(nested(255).c_str()), LString("1"));
  EXPECT_EQ(evaluation.EvalExpression(nested(200, groups(55)).c_str()), LString("1"));
  for (const std::string& deep : {nested(256), nested(200, groups(56))}) {
    try {
      evaluation.EvalExpression(deep.c_str());
      ADD_FAILURE() << deep;
    } catch (const Xmsg& x) {
      EXPECT_EQ(x.why(), LString("Expression nested too deeply"));
    }
  }
  // The count is back at zero after an error.
  EXPECT_EQ(evaluation.EvalExpression(nested(255).c_str()), LString("1"));
}

TEST(Evaluation, ValueSpansMarkWhatOperandsGave) {
  RecordingEvaluation evaluation;
  using Spans = Evaluation::ValueSpans;
  const struct {
    const char* expression;
    const char* value;
    Spans spans;
  } cases[] = {
      {"name", "Kelk", {{0, 4}}},
      {"\"<\" & name & \">\"", "<Kelk>", {{1, 4}}},
      {"name & (\"-\" & name)", "Kelk-Kelk", {{0, 4}, {5, 4}}},
      {"name == \"Kelk\"", "1", {}},
      {"name & \"x\" == \"Kelkx\"", "1", {}},
      {"\"a\" & b & !name", "a01", {{1, 1}}},
      {"\"lit\"", "lit", {}},
      {"", "", {}},
  };
  for (const auto& c : cases) {
    Spans spans{{9, 9}};
    EXPECT_EQ(evaluation.EvalExpression(c.expression, spans), LString(c.value)) << c.expression;
    EXPECT_EQ(spans, c.spans) << c.expression;
  }
}

TEST(StandardEvaluation, OperandRule) {
  RecordingEvaluation evaluation;
  EXPECT_EQ(evaluation.StandardEvaluation::Detirmine("\"x y\""), LString("x y"));
  EXPECT_EQ(evaluation.StandardEvaluation::Detirmine("\"\""), LString(""));
  EXPECT_EQ(evaluation.StandardEvaluation::Detirmine("1.5-2+%"), LString("1.5-2+%"));
  EXPECT_EQ(evaluation.StandardEvaluation::Detirmine("name"), LString("Kelk"));
  for (const char* bad : {"\"", "\"abc", "\"abc\"x"}) {
    try {
      evaluation.StandardEvaluation::Detirmine(bad);
      ADD_FAILURE() << bad;
    } catch (const Xmsg& x) {
      EXPECT_EQ(x.why(), LString("Unterminated constant string")) << bad;
    }
  }
}

}  // namespace

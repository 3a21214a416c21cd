#include "standard/evaluation.h"

#include <vector>

#include "standard/exceptions.h"
#include "standard/nesting_guard.h"
#include "standard/number_tools.h"

namespace {

enum class Op { And, Or, Not, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Multiply, Divide, Add,
                Subtract, Join };

struct OperatorSpelling {
  const char* text;
  unsigned int length;
  Op op;
  bool word;  // an operator only as a word of its own
};

// Two-character spellings first, so that the longest match wins.
constexpr OperatorSpelling kOperators[] = {
    {"==", 2, Op::Equal, false},  {"!=", 2, Op::NotEqual, false},    {"<=", 2, Op::LessEqual, false},
    {">=", 2, Op::GreaterEqual, false}, {"&&", 2, Op::And, false},  {"||", 2, Op::Or, false},
    {"and", 3, Op::And, true},    {"not", 3, Op::Not, true},        {"or", 2, Op::Or, true},
    {"=", 1, Op::Equal, false},   {"<", 1, Op::Less, false},        {">", 1, Op::Greater, false},
    {"*", 1, Op::Multiply, false}, {"/", 1, Op::Divide, false},     {"+", 1, Op::Add, false},
    {"-", 1, Op::Subtract, false}, {"&", 1, Op::Join, false},       {"!", 1, Op::Not, false},
};

constexpr unsigned int kMaxDepth = 64;
constexpr char kNumberCharacters[] = "0123456789.+-%";

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsWordCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '_' || c == '.';
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A character that can begin an operator: a quick test before the table.
bool IsOperatorStart(char c) {
  switch (AsciiLower(c)) {
    case '=': case '!': case '<': case '>': case '*': case '/': case '+': case '-': case '&': case '|':
    case 'a': case 'n': case 'o':
      return true;
    default:
      return false;
  }
}

bool IsDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// True when the text is empty or holds a character that cannot be part of a number text.
bool IsTextual(const LString& text) {
  return text.empty() || text.find_first_not_of(kNumberCharacters) != LString::npos;
}

LString Truth(bool value) { return FtoA(value ? 1.0 : 0.0); }

struct Operand {
  LString text;         // a group's inside, or the operand as written
  bool group = false;   // "(...)" or "{...}": an expression of its own
  bool literal = false; // the 0 put in front of a leading sign: taken as it is
  unsigned int nots = 0;
};

struct Step {
  Op op;
  Operand operand;
};

// Cuts one level of an expression into its first operand and the (operator, operand) steps.
class Cutter {
 public:
  explicit Cutter(const LString& text) : text_(text), chars_(text.c_str()), length_(text.length()) {}

  // False for an empty expression.
  bool Cut(Operand& first, std::vector<Step>& steps) {
    SkipBlanks();
    if (position_ == length_) return false;
    if (chars_[position_] == '+' || chars_[position_] == '-') {
      first.text = "0";
      first.literal = true;
    } else {
      first = ReadOperand();
    }
    for (;;) {
      SkipBlanks();
      if (position_ == length_) return true;
      const char c = chars_[position_];
      if (c == ')' || c == '}') ThrowXmsg("Unbalanced braces/brackets");
      Op op;
      unsigned int length = 0;
      if (!MatchOperator(position_, op, length) || op == Op::Not)
        ThrowXmsg("No matching operator on " + text_.substr(position_));
      position_ += length;
      steps.push_back(Step{op, ReadOperand()});
    }
  }

 private:
  void SkipBlanks() {
    while (position_ < length_ && IsWhiteSpace(chars_[position_])) ++position_;
  }

  bool MatchOperator(unsigned int at, Op& op, unsigned int& length) const {
    if (!IsOperatorStart(chars_[at])) return false;
    for (const OperatorSpelling& spelling : kOperators) {
      if (at + spelling.length > length_) continue;
      bool same = true;
      for (unsigned int i = 0; i < spelling.length && same; ++i)
        same = AsciiLower(chars_[at + i]) == spelling.text[i];
      if (!same) continue;
      if (spelling.word) {
        if (at > 0 && IsWordCharacter(chars_[at - 1])) continue;
        if (at + spelling.length < length_ && IsWordCharacter(chars_[at + spelling.length])) continue;
      }
      op = spelling.op;
      length = spelling.length;
      return true;
    }
    return false;
  }

  // The position of the quote that closes the one at `at`.
  unsigned int ClosingQuote(unsigned int at) const {
    for (unsigned int i = at + 1; i < length_; ++i)
      if (chars_[i] == '"' && chars_[i - 1] != '\\') return i;
    ThrowXmsg("Could not find closing quote in expression");
  }

  // The position of the bracket that closes the group opened at `at`.
  unsigned int ClosingBracket(unsigned int at) const {
    LString expected;  // closers still owed, innermost last
    for (unsigned int i = at; i < length_; ++i) {
      const char c = chars_[i];
      if (c == '"') {
        i = ClosingQuote(i);
      } else if (c == '(' || c == '{') {
        expected += c == '(' ? ')' : '}';
      } else if (c == ')' || c == '}') {
        if (expected.empty() || expected[expected.length() - 1] != c) break;
        expected.truncate(expected.length() - 1);
        if (expected.empty()) return i;
      }
    }
    ThrowXmsg("Unbalanced braces/brackets");
  }

  Operand ReadOperand() {
    Operand operand;
    bool signedNumber = false;
    for (;;) {
      SkipBlanks();
      if (position_ == length_) ThrowXmsg("invalid maths operation");
      Op op;
      unsigned int length = 0;
      if (!MatchOperator(position_, op, length)) break;
      if (op == Op::Not) {
        ++operand.nots;
        position_ += length;
        continue;
      }
      if ((op == Op::Add || op == Op::Subtract) && position_ + 1 < length_ && IsDigitOrPoint(chars_[position_ + 1])) {
        signedNumber = true;
        break;
      }
      ThrowXmsg("Invalid Unary Operator");
    }
    const unsigned int start = position_;
    const char c = chars_[start];
    if (c == '"') {
      position_ = ClosingQuote(start) + 1;
      operand.text = text_.substr(start, position_ - start);
      return operand;
    }
    if (c == '(' || c == '{') {
      const unsigned int close = ClosingBracket(start);
      operand.group = true;
      operand.text = text_.substr(start + 1, close - start - 1);
      position_ = close + 1;
      return operand;
    }
    if (c == ')' || c == '}') ThrowXmsg("Unbalanced braces/brackets");
    if (signedNumber) ++position_;
    while (position_ < length_) {
      const char d = chars_[position_];
      Op op;
      unsigned int length = 0;
      if (IsWhiteSpace(d) || d == '"' || d == ')' || d == '}' || MatchOperator(position_, op, length)) break;
      position_ = (d == '(' || d == '{') ? ClosingBracket(position_) + 1 : position_ + 1;
    }
    operand.text = text_.substr(start, position_ - start);
    return operand;
  }

  const LString& text_;
  const char* const chars_;  // the text's characters, read often
  const unsigned int length_;
  unsigned int position_ = 0;
};

// The evaluations running on this thread, nested: groups, and expressions evaluated for an
// operand while another one runs (function arguments). Their total is bounded apart from the
// depth of groups within one text, so that no mix of the two exhausts the stack.
thread_local int tEvaluationsRunning = 0;
constexpr int kMaxEvaluationsRunning = 256;

}  // namespace

Evaluation::~Evaluation() = default;

LString Evaluation::Variable(const LString&) const { return LString(); }

LString Evaluation::EvalExpression(const LString& expression) const { return Evaluate(expression, 0, nullptr); }

LString Evaluation::EvalExpression(const LString& expression, ValueSpans& spans) const {
  spans.clear();
  return Evaluate(expression, 0, &spans);
}

LString Evaluation::Evaluate(const LString& expression, unsigned int depth, ValueSpans* spans) const {
  if (depth > kMaxDepth) ThrowXmsg("Expression nested too deeply");
  const NestingGuard running(tEvaluationsRunning, kMaxEvaluationsRunning, "Expression nested too deeply");
  Operand first;
  std::vector<Step> steps;
  if (!Cutter(expression).Cut(first, steps)) return LString();

  // The value of an operand; with `into`, the spans of it that operands gave.
  auto value = [&](const Operand& operand, ValueSpans* into) {
    LString result;
    if (operand.literal) {
      result = operand.text;
    } else if (operand.group) {
      result = Evaluate(operand.text, depth + 1, into);
    } else {
      result = Detirmine(operand.text);
      if (into != nullptr && !result.empty() && (operand.text.empty() || operand.text[0] != '"'))
        into->emplace_back(0u, result.length());
    }
    if (operand.nots > 0 && into != nullptr) into->clear();
    for (unsigned int i = 0; i < operand.nots; ++i) result = AtoF(result) == 0 ? "1" : "0";
    return result;
  };

  ValueSpans rightSpans;
  LString left = value(first, spans);
  for (const Step& step : steps) {
    if (step.op != Op::Join && spans != nullptr) spans->clear();
    if (step.op == Op::And && AtoF(left) == 0) {
      left = "0";
      continue;
    }
    if (step.op == Op::Or && AtoF(left) != 0) {
      left = "1";
      continue;
    }
    rightSpans.clear();
    const LString right = value(step.operand, step.op == Op::Join && spans != nullptr ? &rightSpans : nullptr);
    const long double a = AtoF(left);
    const long double b = AtoF(right);
    switch (step.op) {
      case Op::And:
      case Op::Or:
        left = Truth(b != 0);  // the left value is known to decide nothing
        break;
      case Op::Equal:
      case Op::NotEqual: {
        const bool textual = IsTextual(left) || IsTextual(right);
        const bool result = (textual ? left.icompare(right) == 0 : a == b) == (step.op == Op::Equal);
        left = textual ? LString(result ? "1" : "0") : Truth(result);
        break;
      }
      case Op::Less: left = Truth(a < b); break;
      case Op::LessEqual: left = Truth(a <= b); break;
      case Op::Greater: left = Truth(a > b); break;
      case Op::GreaterEqual: left = Truth(a >= b); break;
      case Op::Multiply: left = FtoA(static_cast<double>(a * b)); break;
      case Op::Divide: left = FtoA(b == 0 ? 0.0 : static_cast<double>(a / b)); break;
      case Op::Add: left = FtoA(static_cast<double>(a + b)); break;
      case Op::Subtract: left = FtoA(static_cast<double>(a - b)); break;
      case Op::Join:
        for (const auto& span : rightSpans) spans->emplace_back(span.first + left.length(), span.second);
        left = left + right;
        break;
      case Op::Not: ThrowXmsg("No matching operator on not");  // never cut as a step
    }
  }
  return left;
}

LString StandardEvaluation::Detirmine(const LString& operand) const {
  if (!operand.empty() && operand[0] == '"') {
    if (operand.length() < 2 || operand[operand.length() - 1] != '"') ThrowXmsg("Unterminated constant string");
    return operand.substr(1, operand.length() - 2);
  }
  if (!operand.empty() && operand.find_first_not_of(kNumberCharacters) == LString::npos) return operand;
  return Variable(operand);
}

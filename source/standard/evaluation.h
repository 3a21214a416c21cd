// The expression evaluator of settings conditions, trigger scripts and report bodies.
//
// `Evaluation::EvalExpression` cuts an expression text into operands and operators and reduces
// them strictly from the left, with no precedence: each step takes the value so far, the next
// operator and the next operand, and puts the result back in front. Operands are evaluated only
// when their step takes them: a part in round brackets or braces as an expression of its own,
// any other through the operand hook `Detirmine`, which derived classes supply.
// `StandardEvaluation` is the plain operand rule: a quoted text gives the text inside, a text
// made only of "0123456789.+-%" stays as it is, any other text is a name passed to `Variable`.
//
// Operators (matched ignoring case; the words only as words of their own):
//   and && or ||   "0" at once when the left value reads 0 (and) / "1" at once when it does
//                  not (or), the right operand then not evaluated; otherwise the truth of both
//                  numbers written as a number ("1.0" / "0.0")
//   not !          before an operand: "1" when it reads 0, else "0"
//   = == !=        texts compared ignoring case ("1" / "0") when either is empty or holds a
//                  character outside "0123456789.+-%", else numbers ("1.0" / "0.0")
//   < <= > >=      numbers (read with AtoF), "1.0" / "0.0"
//   * / + -        numbers; a divisor of 0 gives 0
//   &              the two texts joined
// Numbers are written with FtoA and all decimals (Real2Str: "3.0", "2.500000").
//
// Errors are `Xmsg`: "No matching operator on " + the rest of the text where an operator was
// expected, "Could not find closing quote in expression", "Unbalanced braces/brackets",
// "Invalid Unary Operator", "invalid maths operation", "Unterminated constant string" (from
// `StandardEvaluation::Detirmine`) and "Expression nested too deeply".
//
// Decisions on the points the callers leave open (each one has cases in evaluation_test.cpp):
//  1. Blanks (space, tab, CR, LF) between tokens are ignored; a plain operand ends at a blank,
//     at the start of an operator, at a double quote or at an unmatched closing bracket.
//  2. A plain operand keeps its bracket groups: "f(a, b)" and "f(a)+1" give the operand
//     "f(a, b)" / "f(a)" to `Detirmine` (function calls of the report language). Only an operand
//     that is one whole group, "(...)" or "{...}", is evaluated as an expression of its own.
//  3. Two-character operators win over one-character ones ("<=" before "<", "&&" before "&",
//     "!=" before "!").
//  4. "and", "or", "not" are operators only when neither the character before nor the one after
//     is a letter, a digit, "_" or "." ("aandb", "band", "x.or" stay operands).
//  5. A "+" or "-" at the very start makes the expression start with the operand 0 ("-5" gives
//     "-5.0"). Anywhere else where an operand is expected, a "+" or "-" directly followed by a
//     digit or "." is the sign of a number ("3*-2" gives "-6.0").
//  6. Any other operator where an operand is expected raises "Invalid Unary Operator"
//     ("3*/2", "=1"); a "not" or "!" where an operator is expected is "No matching operator on".
//  7. An expression that ends where an operand is expected raises "invalid maths operation"
//     ("1+", "not", "a and").
//  8. The whole level is cut before any step runs, so its mistakes are raised even when a
//     short-circuit would skip the operand; a bracketed operand is cut only when its step takes
//     it, so a skipped group is never looked into.
//  9. An empty expression (or "()") gives the empty text; one operand gives its value unchanged.
// 10. A quoted constant keeps its backslashes: `Detirmine` gets the text with its quotes, and
//     the standard rule returns what stands between them unchanged.
// 11. Groups nest at most 64 deep within one text ("Expression nested too deeply"), and at most
//     256 evaluations run nested on one thread, counting groups and the expressions evaluated for
//     an operand while another one runs (function arguments), with the same error.
//
// Evaluators hold no state of their own: one object may evaluate on several threads at once
// when its `Detirmine` and `Variable` allow it.
#pragma once

#include <utility>
#include <vector>

#include "standard/lstring.h"

class Evaluation {
 public:
  // The operand rule: the value text of one operand (quoted constants come with their quotes).
  virtual LString Detirmine(const LString& operand) const = 0;
  virtual ~Evaluation();

  // The name lookup: the value of a named operand; the empty text unless a derived class knows
  // the name.
  virtual LString Variable(const LString& name) const;

  // The value of an expression text; see above. Throws `Xmsg`.
  LString EvalExpression(const LString& expression) const;

  // Where the characters of a value came from: (start, length) spans of the text that operands
  // other than quoted constants gave, in order. Joining keeps the spans of both sides; every
  // other operator gives a number or a truth and so no span.
  using ValueSpans = std::vector<std::pair<unsigned int, unsigned int>>;
  // As above, also filling `spans` for the value returned.
  LString EvalExpression(const LString& expression, ValueSpans& spans) const;

 private:
  LString Evaluate(const LString& expression, unsigned int depth, ValueSpans* spans) const;
};

class StandardEvaluation : public Evaluation {
 public:
  // A text between double quotes gives the inside (a lone or unclosed quote raises
  // "Unterminated constant string"); a text made only of "0123456789.+-%" is returned as it is;
  // any other goes to `Variable`.
  LString Detirmine(const LString& operand) const override;
};

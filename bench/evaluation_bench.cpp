// The expression evaluator in expressions per second over a fixed table of the kinds that
// trigger scripts, report bodies and settings conditions evaluate. There is nothing outside to
// compare with; the numbers track regressions.
#include <benchmark/benchmark.h>

#include "standard/evaluation.h"
#include "standard/lstring.h"

namespace {

class Names : public StandardEvaluation {
 public:
  LString Variable(const LString& name) const override {
    if (name == "Mode") return "Solo";
    if (name == "Period") return "12";
    return LString();
  }
};

const char* const kExpressions[] = {
    "Mode = \"Solo\"",
    "Period >= 4 && Period < 20",
    "1+2*3-4/5",
    "(Period*100)/7 > 150 or Mode != \"Net\"",
    "\"Report \" & Period",
    "not 0 and (1 = 1.0)",
};

void EvalExpression(benchmark::State& state) {
  Names evaluation;
  LString texts[6];
  for (int i = 0; i < 6; ++i) texts[i] = kExpressions[i];
  for (auto _ : state)
    for (const LString& text : texts) benchmark::DoNotOptimize(evaluation.EvalExpression(text));
  state.SetItemsProcessed(state.iterations() * 6);
}

}  // namespace

BENCHMARK(EvalExpression);

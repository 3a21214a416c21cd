#include "solver/donlp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "standard/exceptions.h"

namespace {

// A problem given by functions, with simple bounds handed over as bound rows of the table:
// constraint numbering equalities, then bounds, then general inequalities.
struct FunctionProblem : ProblemDefinition {
  struct SimpleBound {
    int component;
    double factor;  // +1 lower, -1 upper
    double limit;
  };
  int n = 0;
  std::vector<double> start;
  std::function<double(const Vector<double>&)> objective;
  std::vector<std::function<double(const Vector<double>&)>> equalities;
  std::vector<std::function<double(const Vector<double>&)>> inequalities;
  std::vector<SimpleBound> simpleBounds;
  int objectiveCalls = 0;
  bool flagGeneralConstant = false;

  int Dimension() override { return n; }
  int NumEqualityConstraints() override { return static_cast<int>(equalities.size()); }
  int NumInequalityConstraints() override { return static_cast<int>(simpleBounds.size() + inequalities.size()); }
  void ObjectiveFunction(const Vector<double>& x, double& value) override {
    ++objectiveCalls;
    value = objective(x);
  }
  void EqualityConstraint(int i, const Vector<double>& x, double& value) override { value = equalities[i - 1](x); }
  void InequalityConstraint(int i, const Vector<double>& x, double& value) override {
    if (static_cast<size_t>(i) <= simpleBounds.size()) {
      const SimpleBound& b = simpleBounds[i - 1];
      value = x(b.component) * b.factor - b.factor * b.limit;
    } else {
      value = inequalities[i - 1 - simpleBounds.size()](x);
    }
  }
  void InitialPoint(Vector<double>& x) override {
    for (int k = 1; k <= n; ++k) x(k) = start[k - 1];
  }
  void Initialize(DoNLP& s) override {
    ProblemDefinition::Initialize(s);
    int total = NumEqualityConstraints() + NumInequalityConstraints();
    int eq = NumEqualityConstraints();
    Vector<int> flags(0, total);
    flags = 0;
    Matrix<double> table(1, 3, 0, total);
    for (int j = 0; j <= total; ++j) {
      table(1, j) = -1.0;
      table(2, j) = 0.0;
      table(3, j) = 0.0;
    }
    if (flagGeneralConstant)
      for (int row = eq + static_cast<int>(simpleBounds.size()) + 1; row <= total; ++row) flags(row) = 1;
    for (size_t b = 0; b < simpleBounds.size(); ++b) {
      int row = eq + static_cast<int>(b) + 1;
      flags(row) = 1;
      table(1, row) = 1.0;
      table(2, row) = simpleBounds[b].component;
      table(3, row) = simpleBounds[b].factor;
    }
    s.GradConst(flags);
    s.Bounds(table);
    Vector<double> x(n);
    InitialPoint(x);
    s.StartingPoint(x);
  }
};

FunctionProblem HockSchittkowski71() {
  FunctionProblem p;
  p.n = 4;
  p.start = {1.0, 5.0, 5.0, 1.0};
  p.objective = [](const Vector<double>& x) { return x(1) * x(4) * (x(1) + x(2) + x(3)) + x(3); };
  p.equalities.push_back([](const Vector<double>& x) {
    return x(1) * x(1) + x(2) * x(2) + x(3) * x(3) + x(4) * x(4) - 40.0;
  });
  p.inequalities.push_back([](const Vector<double>& x) { return x(1) * x(2) * x(3) * x(4) - 25.0; });
  for (int k = 1; k <= 4; ++k) {
    p.simpleBounds.push_back({k, 1.0, 1.0});
    p.simpleBounds.push_back({k, -1.0, 5.0});
  }
  return p;
}

// NLopt's tutorial: minimise sqrt(x2) over x2 >= 0, x2 >= (2 x1)^3, x2 >= (1 - x1)^3.
FunctionProblem NloptTutorial() {
  FunctionProblem p;
  p.n = 2;
  p.start = {1.234, 5.678};
  p.objective = [](const Vector<double>& x) { return std::sqrt(x(2)); };
  p.simpleBounds.push_back({2, 1.0, 0.0});
  p.inequalities.push_back([](const Vector<double>& x) { return x(2) - std::pow(2.0 * x(1), 3); });
  p.inequalities.push_back([](const Vector<double>& x) { return x(2) - std::pow(-x(1) + 1.0, 3); });
  return p;
}

}  // namespace

TEST(DoNLPReference, HockSchittkowski71) {
  for (bool flagged : {false, true}) {
  SCOPED_TRACE(flagged ? "nonlinear constraint flagged constant" : "no flags");
  FunctionProblem p = HockSchittkowski71();
  p.flagGeneralConstant = flagged;
  DoNLP solver(p, 1000, 40);
  solver.donlp2();
  EXPECT_GE(solver.TerminationCode(), 9) << "NLopt result " << solver.MethodResult();
  const Vector<double>& x = solver.LastPoint();
  double expected[] = {1.0, 4.7429994, 3.8211503, 1.3794082};
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(x(k), expected[k - 1], 1e-4) << "x" << k;
  double f = 0.0;
  p.ObjectiveFunction(x, f);
  EXPECT_NEAR(f, 17.0140173, 1e-5);
  EXPECT_GT(solver.Evaluations(), 0);
  }
}

TEST(DoNLPReference, NloptTutorial) {
  FunctionProblem p = NloptTutorial();
  DoNLP solver(p, 1000, 40);
  solver.donlp2();
  EXPECT_GE(solver.TerminationCode(), 9) << "NLopt result " << solver.MethodResult();
  const Vector<double>& x = solver.LastPoint();
  EXPECT_NEAR(x(1), 1.0 / 3.0, 1e-4);
  EXPECT_NEAR(x(2), 8.0 / 27.0, 1e-4);
  double f = 0.0;
  p.ObjectiveFunction(x, f);
  EXPECT_NEAR(f, 0.544331, 1e-5);
}

TEST(DoNLPOutcome, InfeasibleProblemIsNoSuccess) {
  // x >= 1 and x <= 0 cannot both hold.
  FunctionProblem p;
  p.n = 1;
  p.start = {0.5};
  p.objective = [](const Vector<double>& x) { return x(1) * x(1); };
  p.inequalities.push_back([](const Vector<double>& x) { return x(1) - 1.0; });
  p.inequalities.push_back([](const Vector<double>& x) { return -x(1); });
  DoNLP solver(p, 1000, 40);
  solver.donlp2();
  EXPECT_LT(solver.TerminationCode(), 9);
}

TEST(DoNLPOutcome, EvaluationLimitIsNoSuccess) {
  FunctionProblem p = HockSchittkowski71();
  DoNLP solver(p, 2, 40);
  solver.donlp2();
  EXPECT_EQ(solver.TerminationCode(), 1);
  EXPECT_EQ(solver.LastPoint().Length(), 4);
}

TEST(DoNLPOutcome, ProblemExceptionPassesToCaller) {
  FunctionProblem p = NloptTutorial();
  p.objective = [](const Vector<double>&) -> double { throw Xmsg("objective failed"); };
  DoNLP solver(p, 1000, 40);
  EXPECT_THROW(solver.donlp2(), Xmsg);
}

TEST(DoNLPOutcome, GradientIsForwardDifference) {
  FunctionProblem p;
  p.n = 2;
  p.start = {0.0, 0.0};
  p.objective = [](const Vector<double>& x) { return 3.0 * x(1) + x(2) * x(2); };
  Vector<double> x(2), g(2);
  x(1) = 1.0;
  x(2) = 2.0;
  p.GradObjectiveFunction(x, g);
  EXPECT_NEAR(g(1), 3.0, 1e-6);
  EXPECT_NEAR(g(2), 4.0, 1e-6);
}

#include "robotbase/optimization_problem.h"

#include <gtest/gtest.h>

#include <vector>

#include "standard/exceptions.h"

namespace {

// A control with a scalar a (lower bound 0.01, scale 2), an optional vector v of three
// (no bounds, unit scales) and a scalar b (bounds 1 and 5). The objective is
// -(a - 3)^2 - (b - 2)^2 unless `fixedObjective` is set; the constraint is 4 - a - b >= 0.
struct TestControl : OptimzationControl {
  double a = 0.0;
  double b = 0.0;
  Vector<double> v{3};
  bool includeVector = true;
  bool fixedObjective = false;
  double aScale = 2.0;
  double objectiveScale = 1.0;
  int boundsCalls = 0;
  int scaleCalls = 0;
  OptimizationProblem* reenter = nullptr;

  bool Always() { return true; }
  bool WithVector() { return includeVector; }
  double& A() { return a; }
  double& B() { return b; }
  Vector<double>& V() { return v; }
  void StartA(double& x) { x = 1.0; }
  void StartB(double& x) { x = 1.0; }
  void StartV(Vector<double>& x) {
    for (int i = x.Low(); i <= x.High(); ++i) x(i) = 10.0 * i;
  }
  void BoundsA(double& lower, double&, bool& hasLower, bool&) {
    ++boundsCalls;
    lower = 0.01;
    hasLower = true;
  }
  void BoundsB(double& lower, double& upper, bool& hasLower, bool& hasUpper) {
    lower = 1.0;
    upper = 5.0;
    hasLower = hasUpper = true;
  }
  void BoundsV(int, double&, double&, bool&, bool&) {}
  void ScaleA(double& s) {
    ++scaleCalls;
    s = aScale;
  }
  void Objective(double& f) {
    if (reenter != nullptr)
      reenter->AddVariable(static_cast<OptimizationProblem::IncludeMethod>(&TestControl::Always),
                           ControlMethod(&TestControl::B), ControlMethod(&TestControl::StartB),
                           ControlMethod(&TestControl::BoundsB), &OptimzationControl::UnitScale);
    f = fixedObjective ? 5.0 : -(a - 3.0) * (a - 3.0) - (b - 2.0) * (b - 2.0);
  }
  void ObjectiveScale(double& s) { s = objectiveScale; }
  void Budget(double& c) { c = 4.0 - a - b; }
  void SumIsFive(double& c) { c = a + b - 5.0; }
};

struct TestProblem : OptimizationProblem {
  explicit TestProblem(TestControl& c, bool withEquality = false, bool equalityConstant = false,
                       bool inequalityConstant = false)
      : OptimizationProblem(c),
        withEquality_(withEquality),
        equalityConstant_(equalityConstant),
        inequalityConstant_(inequalityConstant) {}
  int defineCalls = 0;

  void DefineProblem() override {
    ++defineCalls;
    AddVariable(ControlMethod(&TestControl::Always), ControlMethod(&TestControl::A),
                ControlMethod(&TestControl::StartA), ControlMethod(&TestControl::BoundsA),
                ControlMethod(&TestControl::ScaleA));
    AddVariable(ControlMethod(&TestControl::WithVector), ControlMethod(&TestControl::V),
                ControlMethod(&TestControl::StartV), ControlMethod(&TestControl::BoundsV),
                &OptimzationControl::UnitScale);
    AddVariable(ControlMethod(&TestControl::Always), ControlMethod(&TestControl::B),
                ControlMethod(&TestControl::StartB), ControlMethod(&TestControl::BoundsB),
                &OptimzationControl::UnitScale);
    if (withEquality_) AddEqualityConstraint(ControlMethod(&TestControl::SumIsFive), equalityConstant_);
    AddInequalityConstraint(ControlMethod(&TestControl::Budget), inequalityConstant_);
    SetObjectiveFunction(ControlMethod(&TestControl::Objective), ControlMethod(&TestControl::ObjectiveScale));
  }

  using OptimizationProblem::bounds;
  using OptimizationProblem::optimizing;
  using OptimizationProblem::scales;

 private:
  bool withEquality_;
  bool equalityConstant_;
  bool inequalityConstant_;
};

}  // namespace

// The bounds, the constant-gradient flags and the bound table the solver is given.
TEST(OptimizationProblemSetup, BoundsAndConstantGradients) {
  struct Case {
    const char* name;
    bool includeVector, withEquality, equalityConstant, inequalityConstant;
    int dimension;
    std::vector<int> gradConst;
    // Per constraint row 1..n: (bound?, component, factor).
    std::vector<std::vector<double>> rows;
  } cases[] = {
      {"vector, no equality", true, false, false, false, 5, {0, 1, 1, 1, 0},
       {{1, 1, 1}, {1, 5, 1}, {1, 5, -1}, {-1, 0, 0}}},
      {"vector left out", false, false, false, true, 2, {0, 1, 1, 1, 1},
       {{1, 1, 1}, {1, 2, 1}, {1, 2, -1}, {-1, 0, 0}}},
      {"linear equality", false, true, true, false, 2, {0, 1, 1, 1, 1, 0},
       {{-1, 0, 0}, {1, 1, 1}, {1, 2, 1}, {1, 2, -1}, {-1, 0, 0}}},
      {"nonlinear equality", true, true, false, false, 5, {0, 0, 1, 1, 1, 0},
       {{-1, 0, 0}, {1, 1, 1}, {1, 5, 1}, {1, 5, -1}, {-1, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestControl control;
    control.includeVector = c.includeVector;
    TestProblem problem(control, c.withEquality, c.equalityConstant, c.inequalityConstant);
    DoNLP solver(problem, 1000, 40);
    EXPECT_EQ(problem.Dimension(), c.dimension);
    EXPECT_EQ(problem.NumInequalityConstraints(), 4);
    int n = static_cast<int>(c.gradConst.size()) - 1;
    const Vector<int>& flags = *solver.ConstantGradients();
    ASSERT_EQ(flags.Low(), 0);
    ASSERT_EQ(flags.High(), n);
    for (int j = 0; j <= n; ++j) EXPECT_EQ(flags(j), c.gradConst[j]) << "flag " << j;
    const Matrix<double>& table = *solver.BoundTable();
    ASSERT_EQ(table.RowLow(), 0);
    ASSERT_EQ(table.RowHigh(), n);
    ASSERT_EQ(table.ColLow(), 1);
    ASSERT_EQ(table.ColHigh(), 3);
    EXPECT_EQ(table(1, 0), -1.0);
    for (int j = 1; j <= n; ++j)
      for (int col = 1; col <= 3; ++col) EXPECT_EQ(table(col, j), c.rows[j - 1][col - 1]) << "row " << j << " col " << col;
  }
}

TEST(OptimizationProblemSetup, ScalingOfValuesBoundsAndComponents) {
  TestControl control;
  control.fixedObjective = true;
  control.objectiveScale = 10.0;
  TestProblem problem(control);
  DoNLP solver(problem, 1000, 40);
  ASSERT_EQ(problem.Dimension(), 5);
  Vector<double> x(5);
  x = 0.0;
  x(1) = 0.3;
  double value = 0.0;
  // A control objective of 5 with scale 10.
  problem.ObjectiveFunction(x, value);
  EXPECT_DOUBLE_EQ(value, -0.5);
  // The lower bound 0.01 on a (scale 2) at solver value 0.3.
  problem.InequalityConstraint(1, x, value);
  EXPECT_DOUBLE_EQ(value, 0.3 - 0.005);
  // The vector takes components 2 to 4, b component 5 with scales element 4.
  EXPECT_EQ(problem.bounds[1].index, 5u);
  EXPECT_EQ(problem.scales.Count(), 5u);
  x(5) = 3.0;
  problem.InequalityConstraint(3, x, value);
  EXPECT_DOUBLE_EQ(value, 5.0 - 3.0);
  // The starting point: start values over the scales.
  Vector<double> initial(5);
  problem.InitialPoint(initial);
  EXPECT_DOUBLE_EQ(initial(1), 0.5);
  EXPECT_DOUBLE_EQ(initial(2), 10.0);
  EXPECT_DOUBLE_EQ(initial(4), 30.0);
  EXPECT_DOUBLE_EQ(initial(5), 1.0);
}

TEST(OptimizationProblemSolve, MaximisesAndWritesBackUnscaled) {
  TestControl control;
  control.includeVector = false;
  control.objectiveScale = 4.0;
  TestProblem problem(control);
  int code = problem.Optimize();
  EXPECT_GE(code, 9);
  // The maximum of -(a-3)^2 - (b-2)^2 on a + b <= 4 is at a = 2.5, b = 1.5.
  EXPECT_NEAR(control.a, 2.5, 1e-5);
  EXPECT_NEAR(control.b, 1.5, 1e-5);
  EXPECT_FALSE(problem.optimizing);

  int boundsCalls = control.boundsCalls;
  int scaleCalls = control.scaleCalls;
  EXPECT_GE(problem.Optimize(), 9);
  EXPECT_EQ(problem.defineCalls, 1);
  // Each run prepares twice: before building the solver and when the solver initialises.
  EXPECT_EQ(control.boundsCalls - boundsCalls, 2);
  EXPECT_EQ(control.scaleCalls - scaleCalls, 2);
}

TEST(OptimizationProblemSolve, FailedCodeStillLeavesLastPoint) {
  // a + b = 5 and a + b <= 4 cannot both hold: no success, but the control holds the last point.
  TestControl control;
  control.includeVector = false;
  TestProblem problem(control, true, true, true);
  int code = problem.Optimize();
  EXPECT_LT(code, 9);
  EXPECT_GE(control.a, 0.01 - 1e-9);
  EXPECT_GE(control.b, 1.0 - 1e-9);
}

TEST(OptimizationProblemFailures, ZeroScalesFailTheirChecks) {
  struct Case {
    double aScale, objectiveScale;
    const char* check;
  } cases[] = {{0.0, 1.0, "scale != 0"}, {2.0, 0.0, "objectiveFunctionScale != 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.check);
    TestControl control;
    control.aScale = c.aScale;
    control.objectiveScale = c.objectiveScale;
    TestProblem problem(control);
    try {
      problem.Optimize();
      ADD_FAILURE() << "no check failed";
    } catch (const Xfatal& x) {
      EXPECT_NE(x.why().find(c.check), LString::npos) << x.why().c_str();
      EXPECT_NE(x.why().find("optprblm"), LString::npos) << x.why().c_str();
    }
    EXPECT_FALSE(problem.optimizing);
  }
}

TEST(OptimizationProblemFailures, NoObjectiveFailsBeforeAnySolver) {
  TestControl control;
  OptimizationProblem problem(control);
  try {
    problem.Optimize();
    ADD_FAILURE() << "no check failed";
  } catch (const Xfatal& x) {
    EXPECT_NE(x.why().find("objectiveFunctionScaleMethod != NULL"), LString::npos) << x.why().c_str();
  }
}

TEST(OptimizationProblemFailures, DefinitionDuringOptimizationThrows) {
  TestControl control;
  control.includeVector = false;
  TestProblem problem(control);
  control.reenter = &problem;
  try {
    problem.Optimize();
    ADD_FAILURE() << "nothing thrown";
  } catch (const Xfatal&) {
    ADD_FAILURE() << "fatal instead of a message";
  } catch (const Xmsg& x) {
    EXPECT_EQ(x.why(), "Can't add variable during optimization");
  }
  EXPECT_FALSE(problem.optimizing);
  control.reenter = nullptr;
  // The problem is unchanged and can be solved again.
  EXPECT_GE(problem.Optimize(), 9);
  EXPECT_EQ(problem.Dimension(), 2);
}

namespace {

// A control whose only variable is a 2 x 2 matrix with a lower bound 10 i + j on element (i, j).
struct MatrixControl : OptimzationControl {
  Matrix<double> m{2, 2};
  bool Always() { return true; }
  Matrix<double>& M() { return m; }
  void Bounds(int i, int j, double& lower, double&, bool& hasLower, bool&) {
    lower = 10.0 * i + j;
    hasLower = true;
  }
  void Objective(double& f) { f = -(m(1, 1) + m(1, 2) + m(2, 1) + m(2, 2)); }
};

struct MatrixProblem : OptimizationProblem {
  explicit MatrixProblem(MatrixControl& c) : OptimizationProblem(c) {}
  void DefineProblem() override {
    AddVariable(ControlMethod(&MatrixControl::Always), ControlMethod(&MatrixControl::M),
                &OptimzationControl::ZeroValue, ControlMethod(&MatrixControl::Bounds),
                &OptimzationControl::UnitScale);
    SetObjectiveFunction(ControlMethod(&MatrixControl::Objective), &OptimzationControl::UnitScale);
  }
  using OptimizationProblem::bounds;
  using OptimizationProblem::SetVariables;
};

}  // namespace

TEST(OptimizationProblemSetup, MatrixComponentsGoColumnByColumn) {
  MatrixControl control;
  MatrixProblem problem(control);
  DoNLP solver(problem, 1000, 40);
  ASSERT_EQ(problem.Dimension(), 4);
  double lowers[] = {11.0, 12.0, 21.0, 22.0};
  for (unsigned b = 0; b < 4; ++b) {
    EXPECT_EQ(problem.bounds[b].index, b + 1);
    EXPECT_EQ(problem.bounds[b].value, lowers[b]);
  }
  Vector<double> x(4);
  for (int k = 1; k <= 4; ++k) x(k) = k;
  problem.SetVariables(x);
  EXPECT_EQ(control.m(1, 1), 1.0);
  EXPECT_EQ(control.m(1, 2), 2.0);
  EXPECT_EQ(control.m(2, 1), 3.0);
  EXPECT_EQ(control.m(2, 2), 4.0);
  // Minimising the sum (maximising its negative) ends on the lower bounds.
  MatrixProblem fresh(control);
  EXPECT_GE(fresh.Optimize(), 9);
  EXPECT_NEAR(control.m(2, 1), 21.0, 1e-6);
  EXPECT_NEAR(control.m(1, 2), 12.0, 1e-6);
}

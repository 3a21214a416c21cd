// The solver library: a sequential-quadratic-programming solver for nonlinear objectives with
// nonlinear equality and inequality constraints, run by NLopt's SLSQP method.
//
// A problem derives from `ProblemDefinition` and answers the solver's calls. `DoNLP` is built
// over the problem and calls `Initialize` with itself at once; there the problem hands over the
// constant-gradient flags, the bound table and the starting point. `donlp2` minimises the
// objective subject to equality constraints (value 0) and inequality constraints (value >= 0);
// inequality rows that the bound table marks as bounds on single components go to the method as
// box bounds. Gradients are forward differences of the problem's values, taken anew at every
// point: the constant-gradient flags are kept but not relied on, so a constraint flagged constant
// that is not linear still gets its true gradient.
//
// The two integers of the constructor: the most objective evaluations the method may make
// (each costs one objective value plus one difference per component), and the most seconds it
// may run.
//
// Termination codes (`TerminationCode`), 9 or more for a point that solves the problem:
//   9  converged (NLopt SUCCESS)           10  objective reached the stop value (STOPVAL_REACHED)
//   11 objective change below tolerance (FTOL_REACHED)
//   12 step below tolerance (XTOL_REACHED)
//   1  evaluation limit reached (MAXEVAL_REACHED)   2  time limit reached (MAXTIME_REACHED)
//   3  rounding errors stopped the method (ROUNDOFF_LIMITED)
//   4  the method stopped at a point that violates a constraint (any of the success results
//      above, when the last point breaks a bound or a constraint by more than the tolerance)
//   5  not run yet
//   -1 generic failure (FAILURE)   -2 invalid arguments (INVALID_ARGS)
//   -3 out of memory (OUT_OF_MEMORY)   -4 stopped by the problem (FORCED_STOP)
#pragma once

#include <memory>

#include "solver/vecmat.h"

class DoNLP;

class ProblemDefinition {
 public:
  virtual ~ProblemDefinition();

  virtual int Dimension() = 0;
  virtual int NumEqualityConstraints() = 0;
  virtual int NumInequalityConstraints() = 0;
  virtual void ObjectiveFunction(const Vector<double>& x, double& value) = 0;
  // Constraints are numbered from 1.
  virtual void EqualityConstraint(int i, const Vector<double>& x, double& value) = 0;
  virtual void InequalityConstraint(int i, const Vector<double>& x, double& value) = 0;
  virtual void InitialPoint(Vector<double>& x) = 0;

  // Forward-difference gradients of the values above; `gradient` has x's index range.
  virtual void GradObjectiveFunction(const Vector<double>& x, Vector<double>& gradient);
  virtual void GradEqualityConstraint(int i, const Vector<double>& x, Vector<double>& gradient);
  virtual void GradInequalityConstraint(int i, const Vector<double>& x, Vector<double>& gradient);

  // Called by the solver once per outer evaluation; empty here.
  virtual void SolverHook(int evaluation);
  // Called by the solver with itself before it evaluates anything.
  virtual void Initialize(DoNLP& solver);

 protected:
  DoNLP* solver = nullptr;

 private:
  // The difference gradient of one value: `kind` 0 the objective, 1 an equality, 2 an inequality.
  void DifferenceGradient(int kind, int i, const Vector<double>& x, Vector<double>& gradient);
};

class DoNLP {
 public:
  DoNLP(ProblemDefinition& problem, int maxEvaluations, int maxSeconds);
  ~DoNLP();
  DoNLP(const DoNLP&) = delete;
  DoNLP& operator=(const DoNLP&) = delete;

  // Flags indexed 0 (the objective) to n (the constraints, equalities first): 1 when the
  // constraint's gradient does not depend on the point.
  void GradConst(const Vector<int>& flags);
  // Columns 1 to 3, rows 0 to n: column 1 is 1.0 for a bound on one component (column 2 its
  // number, column 3 the factor +1.0 lower or -1.0 upper), -1.0 otherwise.
  void Bounds(const Matrix<double>& table);
  void StartingPoint(const Vector<double>& x);

  // Runs the method from the starting point.
  void donlp2();

  const Vector<double>& LastPoint() const;
  int TerminationCode() const;
  // Objective values computed during the last run (difference steps included).
  long long Evaluations() const;
  // The NLopt result of the last run, before mapping.
  int MethodResult() const;
  // What the problem handed over (none before it did).
  const Vector<int>* ConstantGradients() const;
  const Matrix<double>* BoundTable() const;

  // The signed difference step for component k at x: forward, or backward where the forward
  // step would leave the component's box.
  double DifferenceStep(int k, double value) const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

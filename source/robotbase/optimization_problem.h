// OptimizationProblem: a nonlinear constrained problem over quantities that live in a control
// object, solved by the solver library and written back into the control.
//
// The problem holds no values of its own: its variables, constraints and objective are member
// functions of the control (accessors) that it calls whenever it needs a value. The objective is
// maximised (the solver sees -f / objective scale); every scalar component has its own scale
// (control value = solver value * scale); simple bounds from the bounds accessors are handed to
// the solver as inequality constraints marked as bounds. Constraint numbering for the solver:
// equalities, then bounds, then general inequalities (value >= 0 wanted).
#pragma once

#include "collect/array.h"
#include "solver/donlp.h"

// Base of every control object. The ready-made accessors ignore the control's state.
class OptimzationControl {
 public:
  virtual ~OptimzationControl();

  void UnitScale(double& value);
  void UnitScale(Vector<double>& value);
  void UnitScale(Matrix<double>& value);
  void ZeroValue(double& value);
  void ZeroValue(Vector<double>& value);
  void ZeroValue(Matrix<double>& value);
};

// Turns an accessor of a derived control class into one of the base class, as the problem keeps
// them: ControlMethod(&MyControl::Price).
template <class C, class R, class... A>
auto ControlMethod(R (C::*method)(A...)) {
  return static_cast<R (OptimzationControl::*)(A...)>(method);
}

class OptimizationProblem : public ProblemDefinition {
 public:
  using IncludeMethod = bool (OptimzationControl::*)();
  using ValueMethod = void (OptimzationControl::*)(double&);
  using ScalarReference = double& (OptimzationControl::*)();
  using ScalarBounds = void (OptimzationControl::*)(double&, double&, bool&, bool&);
  using VectorReference = Vector<double>& (OptimzationControl::*)();
  using VectorValue = void (OptimzationControl::*)(Vector<double>&);
  using VectorBounds = void (OptimzationControl::*)(int, double&, double&, bool&, bool&);
  using MatrixReference = Matrix<double>& (OptimzationControl::*)();
  using MatrixValue = void (OptimzationControl::*)(Matrix<double>&);
  using MatrixBounds = void (OptimzationControl::*)(int, int, double&, double&, bool&, bool&);
  // The stored form of every accessor; `kind` tells which of the types above it has.
  using AnyMethod = void (OptimzationControl::*)();

  struct VariableDefinition {
    int kind = 0;  // 0 scalar, 1 vector, 2 matrix
    AnyMethod referenceMethod = nullptr;
    AnyMethod startMethod = nullptr;
    AnyMethod boundsMethod = nullptr;
    AnyMethod scaleMethod = nullptr;
  };
  struct ConstraintDefinition {
    bool constantGradient = false;
    ValueMethod constraintMethod = nullptr;
  };
  struct Bound {
    std::uint32_t index = 0;  // the component, from 1
    double factor = 0.0;      // +1.0 lower, -1.0 upper
    double value = 0.0;       // the lower bound, or the negated upper bound
  };

  explicit OptimizationProblem(OptimzationControl& control);
  ~OptimizationProblem() override;
  OptimizationProblem(const OptimizationProblem&) = delete;
  OptimizationProblem& operator=(const OptimizationProblem&) = delete;

  void AddVariable(IncludeMethod include, ScalarReference reference, ValueMethod start, ScalarBounds bounds,
                   ValueMethod scale);
  void AddVariable(IncludeMethod include, VectorReference reference, VectorValue start, VectorBounds bounds,
                   VectorValue scale);
  void AddVariable(IncludeMethod include, MatrixReference reference, MatrixValue start, MatrixBounds bounds,
                   MatrixValue scale);
  void AddEqualityConstraint(ValueMethod constraint, bool constantGradient);
  void AddInequalityConstraint(ValueMethod constraint, bool constantGradient);
  void SetObjectiveFunction(ValueMethod objective, ValueMethod scale);

  // Solves the problem from the start values and leaves the solver's last point, unscaled, in
  // the control's variables; returns the solver's termination code (9 or more: solved).
  int Optimize();

  // The solver's side.
  int Dimension() override;
  int NumEqualityConstraints() override;
  int NumInequalityConstraints() override;
  void ObjectiveFunction(const Vector<double>& x, double& value) override;
  void EqualityConstraint(int i, const Vector<double>& x, double& value) override;
  void InequalityConstraint(int i, const Vector<double>& x, double& value) override;
  void InitialPoint(Vector<double>& x) override;
  void Initialize(DoNLP& solver) override;

 protected:
  // Adds the variables and constraints and sets the objective; runs once, at the first
  // preparation.
  virtual void DefineProblem();

  // Writes the point x (scaled) into the control's variables.
  void SetVariables(const Vector<double>& vector);
  // Runs DefineProblem the first time, then rebuilds bounds, scales and the dimension.
  void Prepare();

  DynamicValueArray<VariableDefinition> variables;
  DynamicValueArray<ConstraintDefinition> equalityConstraints;
  DynamicValueArray<ConstraintDefinition> inequalityConstraints;
  DynamicValueArray<Bound> bounds;
  OptimzationControl* control;
  ValueMethod objectiveFunction = nullptr;
  ValueMethod objectiveFunctionScaleMethod = nullptr;
  DynamicValueArray<double> scales;
  double objectiveFunctionScale = 0.0;
  bool optimizing = false;
  bool setup = false;
  int dimension = 0;

 private:
  void BuildBounds();
  void BuildScales();
  void CountDimension();
  void AppendBounds(std::uint32_t k, double lower, double upper, bool hasLower, bool hasUpper);
  void AddVariableDefinition(IncludeMethod include, int kind, AnyMethod reference, AnyMethod start, AnyMethod bounds,
                             AnyMethod scale);
};

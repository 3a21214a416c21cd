#include "robotbase/optimization_problem.h"

#include "standard/exceptions.h"

#define kSourcePath "source\\solver\\optprblm"

namespace {

// The two integer settings the problem builds its solver with: the most objective evaluations
// and the most seconds of one run.
constexpr int kSolverEvaluations = 1000;
constexpr int kSolverSeconds = 40;

// Accessors are kept in one member-pointer type and cast back to their own type, by the
// variable's kind, before each call; a member-pointer cast there and back keeps the pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
template <class M>
M As(OptimizationProblem::AnyMethod method) {
  return reinterpret_cast<M>(method);
}

template <class M>
OptimizationProblem::AnyMethod Stored(M method) {
  return reinterpret_cast<OptimizationProblem::AnyMethod>(method);
}
#pragma GCC diagnostic pop

}  // namespace

OptimzationControl::~OptimzationControl() = default;

void OptimzationControl::UnitScale(double& value) { value = 1.0; }
void OptimzationControl::UnitScale(Vector<double>& value) { value = 1.0; }
void OptimzationControl::UnitScale(Matrix<double>& value) {
  for (int i = value.ColLow(); i <= value.ColHigh(); ++i)
    for (int j = value.RowLow(); j <= value.RowHigh(); ++j) value(i, j) = 1.0;
}
void OptimzationControl::ZeroValue(double& value) { value = 0.0; }
void OptimzationControl::ZeroValue(Vector<double>& value) { value = 0.0; }
void OptimzationControl::ZeroValue(Matrix<double>& value) {
  for (int i = value.ColLow(); i <= value.ColHigh(); ++i)
    for (int j = value.RowLow(); j <= value.RowHigh(); ++j) value(i, j) = 0.0;
}

OptimizationProblem::OptimizationProblem(OptimzationControl& c) : control(&c) {}

OptimizationProblem::~OptimizationProblem() {
  scales.Empty();
  bounds.Empty();
  inequalityConstraints.Empty();
  equalityConstraints.Empty();
  variables.Empty();
}

void OptimizationProblem::DefineProblem() {}

void OptimizationProblem::AddVariableDefinition(IncludeMethod include, int kind, AnyMethod reference,
                                                AnyMethod start, AnyMethod boundsMethod, AnyMethod scale) {
  if (optimizing) throw Xmsg("Can't add variable during optimization");
  if (!(control->*include)()) return;
  VariableDefinition definition;
  definition.kind = kind;
  definition.referenceMethod = reference;
  definition.startMethod = start;
  definition.boundsMethod = boundsMethod;
  definition.scaleMethod = scale;
  variables.Append(definition);
}

void OptimizationProblem::AddVariable(IncludeMethod include, ScalarReference reference, ValueMethod start,
                                      ScalarBounds boundsMethod, ValueMethod scale) {
  AddVariableDefinition(include, 0, Stored(reference), Stored(start), Stored(boundsMethod), Stored(scale));
}

void OptimizationProblem::AddVariable(IncludeMethod include, VectorReference reference, VectorValue start,
                                      VectorBounds boundsMethod, VectorValue scale) {
  AddVariableDefinition(include, 1, Stored(reference), Stored(start), Stored(boundsMethod), Stored(scale));
}

void OptimizationProblem::AddVariable(IncludeMethod include, MatrixReference reference, MatrixValue start,
                                      MatrixBounds boundsMethod, MatrixValue scale) {
  AddVariableDefinition(include, 2, Stored(reference), Stored(start), Stored(boundsMethod), Stored(scale));
}

void OptimizationProblem::AddEqualityConstraint(ValueMethod constraint, bool constantGradient) {
  if (optimizing) throw Xmsg("Can't add constraint during optimization");
  equalityConstraints.Append(ConstraintDefinition{constantGradient, constraint});
}

void OptimizationProblem::AddInequalityConstraint(ValueMethod constraint, bool constantGradient) {
  if (optimizing) throw Xmsg("Can't add constraint during optimization");
  inequalityConstraints.Append(ConstraintDefinition{constantGradient, constraint});
}

void OptimizationProblem::SetObjectiveFunction(ValueMethod objective, ValueMethod scale) {
  if (optimizing) throw Xmsg("Can't set objective function during optimization");
  objectiveFunction = objective;
  objectiveFunctionScaleMethod = scale;
}

void OptimizationProblem::Prepare() {
  if (!setup) {
    DefineProblem();
    setup = true;
  }
  BuildBounds();
  BuildScales();
  CountDimension();
}

void OptimizationProblem::AppendBounds(std::uint32_t k, double lower, double upper, bool hasLower, bool hasUpper) {
  if (hasLower) bounds.Append(Bound{k, 1.0, lower});
  if (hasUpper) bounds.Append(Bound{k, -1.0, -upper});
}

void OptimizationProblem::BuildBounds() {
  bounds.Empty();
  std::uint32_t k = 1;
  for (DWORD v = 0; v < variables.Count(); ++v) {
    const VariableDefinition& definition = variables[v];
    double lower = 0.0, upper = 0.0;
    bool hasLower = false, hasUpper = false;
    switch (definition.kind) {
      case 0:
        (control->*As<ScalarBounds>(definition.boundsMethod))(lower, upper, hasLower, hasUpper);
        AppendBounds(k++, lower, upper, hasLower, hasUpper);
        break;
      case 1: {
        Vector<double>& vector = (control->*As<VectorReference>(definition.referenceMethod))();
        for (int i = vector.Low(); i <= vector.High(); ++i) {
          hasLower = hasUpper = false;
          (control->*As<VectorBounds>(definition.boundsMethod))(i, lower, upper, hasLower, hasUpper);
          AppendBounds(k++, lower, upper, hasLower, hasUpper);
        }
        break;
      }
      case 2: {
        Matrix<double>& matrix = (control->*As<MatrixReference>(definition.referenceMethod))();
        for (int i = matrix.ColLow(); i <= matrix.ColHigh(); ++i)
          for (int j = matrix.RowLow(); j <= matrix.RowHigh(); ++j) {
            hasLower = hasUpper = false;
            (control->*As<MatrixBounds>(definition.boundsMethod))(i, j, lower, upper, hasLower, hasUpper);
            AppendBounds(k++, lower, upper, hasLower, hasUpper);
          }
        break;
      }
      default:
        _Assert(0, kSourcePath, __LINE__);
    }
  }
}

void OptimizationProblem::BuildScales() {
  scales.Empty();
  for (DWORD v = 0; v < variables.Count(); ++v) {
    const VariableDefinition& definition = variables[v];
    switch (definition.kind) {
      case 0: {
        double scale = 0.0;
        (control->*As<ValueMethod>(definition.scaleMethod))(scale);
        KS_REQUIRE(scale != 0);
        scales.Append(scale);
        break;
      }
      case 1: {
        Vector<double>& vector = (control->*As<VectorReference>(definition.referenceMethod))();
        Vector<double> scale(vector.Length());
        (control->*As<VectorValue>(definition.scaleMethod))(scale);
        // The scale vector counts from 1 whatever the control vector's range.
        for (int i = 1; i <= scale.High(); ++i) {
          KS_REQUIRE(scale(i) != 0);
          scales.Append(scale(i));
        }
        break;
      }
      case 2: {
        Matrix<double>& matrix = (control->*As<MatrixReference>(definition.referenceMethod))();
        Matrix<double> scale(matrix.ColLow(), matrix.ColHigh(), matrix.RowLow(), matrix.RowHigh());
        (control->*As<MatrixValue>(definition.scaleMethod))(scale);
        for (int i = scale.ColLow(); i <= scale.ColHigh(); ++i)
          for (int j = scale.RowLow(); j <= scale.RowHigh(); ++j) {
            KS_REQUIRE(scale(i,j) != 0);
            scales.Append(scale(i, j));
          }
        break;
      }
      default:
        _Assert(0, kSourcePath, __LINE__);
    }
  }
  KS_REQUIRE(objectiveFunctionScaleMethod != NULL);
  (control->*objectiveFunctionScaleMethod)(objectiveFunctionScale);
  KS_REQUIRE(objectiveFunctionScale != 0);
}

void OptimizationProblem::CountDimension() {
  dimension = 0;
  for (DWORD v = 0; v < variables.Count(); ++v) {
    const VariableDefinition& definition = variables[v];
    switch (definition.kind) {
      case 0:
        dimension += 1;
        break;
      case 1:
        dimension += (control->*As<VectorReference>(definition.referenceMethod))().Length();
        break;
      case 2: {
        Matrix<double>& matrix = (control->*As<MatrixReference>(definition.referenceMethod))();
        dimension += matrix.Columns() * matrix.Rows();
        break;
      }
      default:
        _Assert(0, kSourcePath, __LINE__);
    }
  }
}

int OptimizationProblem::Dimension() { return dimension; }

int OptimizationProblem::NumEqualityConstraints() { return static_cast<int>(equalityConstraints.Count()); }

int OptimizationProblem::NumInequalityConstraints() {
  return static_cast<int>(bounds.Count() + inequalityConstraints.Count());
}

void OptimizationProblem::SetVariables(const Vector<double>& vector) {
  KS_REQUIRE(setup);
  KS_REQUIRE(vector.Length() == Dimension());
  int k = vector.Low();
  // Scales count from 0 while the point's components count from its low index.
  int s = 0;
  for (DWORD v = 0; v < variables.Count(); ++v) {
    const VariableDefinition& definition = variables[v];
    switch (definition.kind) {
      case 0:
        (control->*As<ScalarReference>(definition.referenceMethod))() = vector(k++) * scales[s++];
        break;
      case 1: {
        Vector<double>& target = (control->*As<VectorReference>(definition.referenceMethod))();
        for (int i = target.Low(); i <= target.High(); ++i) target(i) = vector(k++) * scales[s++];
        break;
      }
      case 2: {
        Matrix<double>& target = (control->*As<MatrixReference>(definition.referenceMethod))();
        for (int i = target.ColLow(); i <= target.ColHigh(); ++i)
          for (int j = target.RowLow(); j <= target.RowHigh(); ++j) target(i, j) = vector(k++) * scales[s++];
        break;
      }
      default:
        _Assert(0, kSourcePath, __LINE__);
    }
  }
}

void OptimizationProblem::InitialPoint(Vector<double>& x) {
  KS_REQUIRE(setup);
  KS_REQUIRE(x.Length() == Dimension());
  int k = 1;
  for (DWORD v = 0; v < variables.Count(); ++v) {
    const VariableDefinition& definition = variables[v];
    switch (definition.kind) {
      case 0: {
        double d = 0.0;
        (control->*As<ValueMethod>(definition.startMethod))(d);
        x(k) = d / scales[k - 1];
        ++k;
        break;
      }
      case 1: {
        Vector<double>& target = (control->*As<VectorReference>(definition.referenceMethod))();
        Vector<double> start(target.Length());
        (control->*As<VectorValue>(definition.startMethod))(start);
        for (int i = 1; i <= start.High(); ++i, ++k) x(k) = start(i) / scales[k - 1];
        break;
      }
      case 2: {
        Matrix<double>& target = (control->*As<MatrixReference>(definition.referenceMethod))();
        Matrix<double> start(target.ColLow(), target.ColHigh(), target.RowLow(), target.RowHigh());
        (control->*As<MatrixValue>(definition.startMethod))(start);
        for (int i = start.ColLow(); i <= start.ColHigh(); ++i)
          for (int j = start.RowLow(); j <= start.RowHigh(); ++j, ++k) x(k) = start(i, j) / scales[k - 1];
        break;
      }
      default:
        _Assert(0, kSourcePath, __LINE__);
    }
  }
}

void OptimizationProblem::ObjectiveFunction(const Vector<double>& x, double& value) {
  KS_REQUIRE(setup);
  KS_REQUIRE(objectiveFunction != NULL);
  SetVariables(x);
  (control->*objectiveFunction)(value);
  value = -(value / objectiveFunctionScale);
}

void OptimizationProblem::EqualityConstraint(int i, const Vector<double>& x, double& value) {
  KS_REQUIRE(i>=1 && size_t(i)<= equalityConstraints.Count());
  KS_REQUIRE(setup);
  SetVariables(x);
  (control->*equalityConstraints[i - 1].constraintMethod)(value);
}

void OptimizationProblem::InequalityConstraint(int i, const Vector<double>& x, double& value) {
  KS_REQUIRE(i>=1 && size_t(i)<= inequalityConstraints.Count() + bounds.Count());
  if (static_cast<DWORD>(i) <= bounds.Count()) {
    const Bound& b = bounds[i - 1];
    value = x(static_cast<int>(b.index)) * b.factor - b.value / scales[b.index - 1];
    return;
  }
  SetVariables(x);
  (control->*inequalityConstraints[i - bounds.Count() - 1].constraintMethod)(value);
}

void OptimizationProblem::Initialize(DoNLP& s) {
  ProblemDefinition::Initialize(s);
  Prepare();
  int equalities = NumEqualityConstraints();
  int n = equalities + NumInequalityConstraints();

  Vector<int> gradConst(0, n);
  int row = 0;
  gradConst(row++) = 0;
  for (DWORD e = 0; e < equalityConstraints.Count(); ++e) gradConst(row++) = equalityConstraints[e].constantGradient ? 1 : 0;
  for (DWORD b = 0; b < bounds.Count(); ++b) gradConst(row++) = 1;
  for (DWORD g = 0; g < inequalityConstraints.Count(); ++g)
    gradConst(row++) = inequalityConstraints[g].constantGradient ? 1 : 0;
  s.GradConst(gradConst);

  Matrix<double> table(1, 3, 0, n);
  for (int j = 0; j <= n; ++j) {
    table(1, j) = -1.0;
    table(2, j) = 0.0;
    table(3, j) = 0.0;
  }
  for (DWORD b = 0; b < bounds.Count(); ++b) {
    const Bound& bound = bounds[b];
    int j = equalities + static_cast<int>(b) + 1;
    table(1, j) = 1.0;
    table(2, j) = static_cast<double>(bound.index);
    _Assert(bound.factor != 0.0, kSourcePath, __LINE__);
    table(3, j) = bound.factor;
  }
  s.Bounds(table);

  Vector<double> start(1, Dimension());
  InitialPoint(start);
  s.StartingPoint(start);
  optimizing = true;
}

int OptimizationProblem::Optimize() {
  try {
    Prepare();
    DoNLP solver(*this, kSolverEvaluations, kSolverSeconds);
    Vector<double> x(1, Dimension());
    solver.donlp2();
    x = solver.LastPoint();
    int code = solver.TerminationCode();
    SetVariables(x);
    optimizing = false;
    return code;
  } catch (...) {
    optimizing = false;
    throw;
  }
}

#include "solver/donlp.h"

#include <nlopt.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <vector>

#include "standard/check.h"

void _Assert(int condition, const char* sourcePath, int line) {
  if (condition == 0) __Condition(sourcePath, line, "_Assert", kAssertion, true);
}

namespace {

// How far the last point may break a constraint and still count as a solution.
constexpr double kFeasibilityTolerance = 1e-6;
// The tolerance NLopt applies to equality and inequality constraints while it runs.
constexpr double kConstraintTolerance = 1e-8;

}  // namespace

struct DoNLP::State {
  explicit State(ProblemDefinition& p) : problem(p) {}

  // One constraint as the method sees it: `equality` or not, and its number from 1.
  struct Constraint {
    State* state;
    bool equality;
    int number;
  };

  ProblemDefinition& problem;
  int maxEvaluations = 0;
  int maxSeconds = 0;
  std::unique_ptr<Vector<int>> gradConst;
  std::unique_ptr<Matrix<double>> bounds;
  std::unique_ptr<Vector<double>> start;
  std::unique_ptr<Vector<double>> last;
  std::vector<double> lower;
  std::vector<double> upper;
  std::vector<Constraint> constraints;
  int code = 5;
  int result = 0;
  long long evaluations = 0;
  int outerEvaluations = 0;
  nlopt_opt opt = nullptr;
  std::exception_ptr error;

  // Copies the method's point into a vector indexed from 1.
  static void ToVector(unsigned n, const double* x, Vector<double>& v) {
    for (unsigned k = 0; k < n; ++k) v(static_cast<int>(k) + 1) = x[k];
  }

  static double Objective(unsigned n, const double* x, double* grad, void* data) {
    State& s = *static_cast<State*>(data);
    double value = 0.0;
    try {
      Vector<double> point(static_cast<int>(n));
      ToVector(n, x, point);
      s.problem.SolverHook(++s.outerEvaluations);
      s.problem.ObjectiveFunction(point, value);
      ++s.evaluations;
      if (grad != nullptr) {
        Vector<double> gradient(static_cast<int>(n));
        s.problem.GradObjectiveFunction(point, gradient);
        s.evaluations += n;
        for (unsigned k = 0; k < n; ++k) grad[k] = gradient(static_cast<int>(k) + 1);
      }
    } catch (...) {
      s.error = std::current_exception();
      nlopt_force_stop(s.opt);
    }
    return value;
  }

  // NLopt wants equality constraints h(x) = 0 and inequality constraints c(x) <= 0; the
  // problem's inequalities are g(x) >= 0, so they go in negated.
  static double ConstraintValue(unsigned n, const double* x, double* grad, void* data) {
    Constraint& c = *static_cast<Constraint*>(data);
    State& s = *c.state;
    double value = 0.0;
    try {
      Vector<double> point(static_cast<int>(n));
      ToVector(n, x, point);
      Vector<double> gradient(static_cast<int>(n));
      if (c.equality) {
        s.problem.EqualityConstraint(c.number, point, value);
        if (grad != nullptr) s.problem.GradEqualityConstraint(c.number, point, gradient);
      } else {
        s.problem.InequalityConstraint(c.number, point, value);
        if (grad != nullptr) s.problem.GradInequalityConstraint(c.number, point, gradient);
      }
      double sign = c.equality ? 1.0 : -1.0;
      value *= sign;
      if (grad != nullptr)
        for (unsigned k = 0; k < n; ++k) grad[k] = sign * gradient(static_cast<int>(k) + 1);
    } catch (...) {
      s.error = std::current_exception();
      nlopt_force_stop(s.opt);
    }
    return value;
  }

  static int MapResult(nlopt_result r) {
    switch (r) {
      case NLOPT_SUCCESS: return 9;
      case NLOPT_STOPVAL_REACHED: return 10;
      case NLOPT_FTOL_REACHED: return 11;
      case NLOPT_XTOL_REACHED: return 12;
      case NLOPT_MAXEVAL_REACHED: return 1;
      case NLOPT_MAXTIME_REACHED: return 2;
      case NLOPT_ROUNDOFF_LIMITED: return 3;
      case NLOPT_INVALID_ARGS: return -2;
      case NLOPT_OUT_OF_MEMORY: return -3;
      case NLOPT_FORCED_STOP: return -4;
      default: return -1;
    }
  }

  // The largest amount by which x breaks a bound or a constraint (0 when it breaks none).
  double Violation(const Vector<double>& x) {
    double worst = 0.0;
    int n = x.Length();
    for (int k = 0; k < n; ++k) {
      double v = x(x.Low() + k);
      worst = std::max(worst, lower[k] - v);
      worst = std::max(worst, v - upper[k]);
    }
    for (const Constraint& c : constraints) {
      double value = 0.0;
      if (c.equality) {
        problem.EqualityConstraint(c.number, x, value);
        value = std::fabs(value);
      } else {
        problem.InequalityConstraint(c.number, x, value);
        value = -value;
      }
      if (std::isnan(value)) return std::numeric_limits<double>::infinity();
      worst = std::max(worst, value);
    }
    return worst;
  }
};

ProblemDefinition::~ProblemDefinition() = default;

void ProblemDefinition::SolverHook(int) {}

void ProblemDefinition::Initialize(DoNLP& s) { solver = &s; }

void ProblemDefinition::GradObjectiveFunction(const Vector<double>& x, Vector<double>& gradient) {
  DifferenceGradient(0, 0, x, gradient);
}

void ProblemDefinition::GradEqualityConstraint(int i, const Vector<double>& x, Vector<double>& gradient) {
  DifferenceGradient(1, i, x, gradient);
}

void ProblemDefinition::GradInequalityConstraint(int i, const Vector<double>& x, Vector<double>& gradient) {
  DifferenceGradient(2, i, x, gradient);
}

void ProblemDefinition::DifferenceGradient(int kind, int i, const Vector<double>& x, Vector<double>& gradient) {
  auto value = [&](const Vector<double>& at) {
    double v = 0.0;
    if (kind == 0)
      ObjectiveFunction(at, v);
    else if (kind == 1)
      EqualityConstraint(i, at, v);
    else
      InequalityConstraint(i, at, v);
    return v;
  };
  Vector<double> point(x.Low(), x.High());
  point = x;
  double base = value(point);
  for (int k = x.Low(); k <= x.High(); ++k) {
    double h = solver != nullptr ? solver->DifferenceStep(k - x.Low() + 1, x(k))
                                 : std::sqrt(std::numeric_limits<double>::epsilon()) * std::max(1.0, std::fabs(x(k)));
    point(k) = x(k) + h;
    // The step actually taken, after rounding.
    double step = point(k) - x(k);
    gradient(k) = (value(point) - base) / step;
    point(k) = x(k);
  }
  // Leave the problem as the point x left it: the evaluations above may have changed state.
  value(point);
}

DoNLP::DoNLP(ProblemDefinition& problem, int maxEvaluations, int maxSeconds)
    : state_(std::make_unique<State>(problem)) {
  state_->maxEvaluations = maxEvaluations;
  state_->maxSeconds = maxSeconds;
  problem.Initialize(*this);
}

DoNLP::~DoNLP() {
  if (state_->opt != nullptr) nlopt_destroy(state_->opt);
}

void DoNLP::GradConst(const Vector<int>& flags) {
  state_->gradConst = std::make_unique<Vector<int>>(flags.Low(), flags.High());
  *state_->gradConst = flags;
}

void DoNLP::Bounds(const Matrix<double>& table) { state_->bounds = std::make_unique<Matrix<double>>(table); }

void DoNLP::StartingPoint(const Vector<double>& x) {
  state_->start = std::make_unique<Vector<double>>(x.Low(), x.High());
  *state_->start = x;
}

const Vector<double>& DoNLP::LastPoint() const {
  _Assert(state_->last != nullptr, "source\\solver\\donlp", __LINE__);
  return *state_->last;
}

int DoNLP::TerminationCode() const { return state_->code; }

long long DoNLP::Evaluations() const { return state_->evaluations; }

int DoNLP::MethodResult() const { return state_->result; }

const Vector<int>* DoNLP::ConstantGradients() const { return state_->gradConst.get(); }

const Matrix<double>* DoNLP::BoundTable() const { return state_->bounds.get(); }

double DoNLP::DifferenceStep(int k, double value) const {
  double h = std::sqrt(std::numeric_limits<double>::epsilon()) * std::max(1.0, std::fabs(value));
  const State& s = *state_;
  if (k >= 1 && static_cast<size_t>(k) <= s.upper.size() && value + h > s.upper[k - 1] &&
      value - h >= s.lower[k - 1])
    return -h;
  return h;
}

void DoNLP::donlp2() {
  State& s = *state_;
  ProblemDefinition& problem = s.problem;
  _Assert(s.start != nullptr, "source\\solver\\donlp", __LINE__);
  int n = problem.Dimension();
  int equalities = problem.NumEqualityConstraints();
  int inequalities = problem.NumInequalityConstraints();
  int total = equalities + inequalities;
  _Assert(s.start->Length() == n, "source\\solver\\donlp", __LINE__);

  // Bound rows become box bounds. A bound row's value is factor * x(k) - c, so its value at
  // x = 0 gives c, and the bound is x(k) >= c / factor (factor > 0) or x(k) <= c / factor.
  s.lower.assign(n, -HUGE_VAL);
  s.upper.assign(n, HUGE_VAL);
  std::vector<bool> isBound(total + 1, false);
  if (s.bounds != nullptr) {
    const Matrix<double>& table = *s.bounds;
    Vector<double> zero(n);
    zero = 0.0;
    for (int j = std::max(1, table.RowLow()); j <= std::min(total, table.RowHigh()); ++j) {
      if (table(1, j) != 1.0) continue;
      int number = j - equalities;
      int k = static_cast<int>(table(2, j));
      double factor = table(3, j);
      _Assert(number >= 1 && k >= 1 && k <= n && factor != 0.0, "source\\solver\\donlp", __LINE__);
      double atZero = 0.0;
      problem.InequalityConstraint(number, zero, atZero);
      double limit = -atZero / factor;
      if (factor > 0)
        s.lower[k - 1] = std::max(s.lower[k - 1], limit);
      else
        s.upper[k - 1] = std::min(s.upper[k - 1], limit);
      isBound[j] = true;
    }
  }

  s.constraints.clear();
  s.constraints.reserve(total);
  for (int i = 1; i <= equalities; ++i) s.constraints.push_back({&s, true, i});
  for (int i = 1; i <= inequalities; ++i)
    if (!isBound[equalities + i]) s.constraints.push_back({&s, false, i});

  s.code = 5;
  s.result = 0;
  s.evaluations = 0;
  s.outerEvaluations = 0;
  s.error = nullptr;
  s.last = std::make_unique<Vector<double>>(s.start->Low(), s.start->High());
  *s.last = *s.start;

  std::vector<double> x(n);
  for (int k = 0; k < n; ++k) x[k] = std::clamp((*s.start)(s.start->Low() + k), s.lower[k], s.upper[k]);

  if (s.opt != nullptr) nlopt_destroy(s.opt);
  s.opt = nlopt_create(NLOPT_LD_SLSQP, static_cast<unsigned>(n));
  if (s.opt == nullptr) {
    s.code = -3;
    return;
  }
  nlopt_set_min_objective(s.opt, &State::Objective, &s);
  nlopt_set_lower_bounds(s.opt, s.lower.data());
  nlopt_set_upper_bounds(s.opt, s.upper.data());
  for (State::Constraint& c : s.constraints) {
    if (c.equality)
      nlopt_add_equality_constraint(s.opt, &State::ConstraintValue, &c, kConstraintTolerance);
    else
      nlopt_add_inequality_constraint(s.opt, &State::ConstraintValue, &c, kConstraintTolerance);
  }
  nlopt_set_ftol_rel(s.opt, 1e-12);
  nlopt_set_xtol_rel(s.opt, 1e-10);
  if (s.maxEvaluations > 0) nlopt_set_maxeval(s.opt, s.maxEvaluations);
  if (s.maxSeconds > 0) nlopt_set_maxtime(s.opt, s.maxSeconds);

  double f = 0.0;
  nlopt_result r = n > 0 ? nlopt_optimize(s.opt, x.data(), &f) : NLOPT_SUCCESS;
  if (s.error) std::rethrow_exception(s.error);
  s.result = static_cast<int>(r);
  s.code = State::MapResult(r);
  for (int k = 0; k < n; ++k) (*s.last)(s.last->Low() + k) = x[k];
  // A success that leaves a constraint broken, or an objective that is not a number, is no
  // solution.
  if (s.code >= 9) {
    double objective = 0.0;
    problem.ObjectiveFunction(*s.last, objective);
    if (std::isnan(objective) || s.Violation(*s.last) > kFeasibilityTolerance) s.code = 4;
  }
}

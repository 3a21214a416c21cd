// The S-curve response function of the model and its inverse, on the four numbers of a curve.
//
// A curve has a floor (`minimum`, the response to every input at or below zero), a ceiling
// (`maximum`, approached for large inputs when `slope` is positive), a midpoint (`xCompression`,
// the input whose response lies halfway) and a steepness (`slope`, the exponent). Both functions
// work in double precision and fail a fatal check (source "source\model\scurve") where the
// curve has no answer; they touch no database.
#pragma once

struct SCurveShape {
  double minimum = 0;
  double maximum = 0;
  double slope = 0;
  double xCompression = 0;
};

// minimum + (maximum - minimum) * x^s / (x^s + c^s); minimum at once for x <= 0 or NaN. Fails
// "!IsFloatZero(t1 + t2)" when both powers vanish.
double SCurveResponse(const SCurveShape& curve, const double& x);

// c * ((y - minimum) / (maximum - y))^(1 / s): the input whose response is y on the rising part.
// Fails "!IsFloatZero(b)" at y = maximum and "!IsFloatZero(Slope())" on a flat curve. Below the
// floor the ratio is negative and the result is NaN unless 1 / s is whole.
double SCurveInput(const SCurveShape& curve, const double& y);

// Number rules that the function library and the older evaluator's functions share.
#pragma once

// The largest magnitude that PCCHANGE and PCOF take as a zero divisor (bit pattern
// 0x3BFFFFFFFFFFFFFD, about 1.08e-19, just under 2 to the power -63).
double PercentZeroTolerance();

// COMPARE: a against b relative to b. For b > 0 with r = a / b: 1 when r >= 1 + tolerance, -1
// when r <= 1 - tolerance, else 0; for b < 0 the other way round; 0 when b is 0.
int CompareRelative(double a, double b, double tolerance);

#include "solver/vecmat.h"

#include <gtest/gtest.h>

#include "standard/exceptions.h"

TEST(VectorRanges, LengthConstructorCountsFromOne) {
  Vector<double> v(3);
  EXPECT_EQ(v.Low(), 1);
  EXPECT_EQ(v.High(), 3);
  EXPECT_EQ(v.Length(), 3);
  v(1) = 1.0;
  v(3) = 3.0;
  EXPECT_EQ(v(3), 3.0);
  EXPECT_THROW(v(0), Xfatal);
  EXPECT_THROW(v(4), Xfatal);
  const Vector<double>& cv = v;
  EXPECT_THROW(cv(4), Xfatal);
}

TEST(VectorRanges, RangeConstructorAndValueAssignment) {
  Vector<int> v(0, 5);
  EXPECT_EQ(v.Length(), 6);
  v = 7;
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(v(i), 7);
  Vector<double> d(-2, 2);
  d = 0.5;
  for (int i = -2; i <= 2; ++i) EXPECT_EQ(d(i), 0.5);
}

TEST(VectorRanges, AssignmentNeedsEqualRanges) {
  Vector<double> a(1, 3), b(0, 2), c(1, 3);
  b = 1.0;
  // Three elements each, but unequal low indices.
  EXPECT_THROW(a = b, Xfatal);
  c = 2.0;
  c(2) = 9.0;
  a = c;
  EXPECT_EQ(a(1), 2.0);
  EXPECT_EQ(a(2), 9.0);
  Vector<double> d(1, 4);
  EXPECT_THROW(a = d, Xfatal);
}

TEST(MatrixRanges, CountsConstructorAndChecks) {
  Matrix<double> m(3, 2);
  EXPECT_EQ(m.ColLow(), 1);
  EXPECT_EQ(m.ColHigh(), 3);
  EXPECT_EQ(m.RowLow(), 1);
  EXPECT_EQ(m.RowHigh(), 2);
  EXPECT_EQ(m.Columns(), 3);
  EXPECT_EQ(m.Rows(), 2);
  m(3, 2) = 6.0;
  EXPECT_EQ(m(3, 2), 6.0);
  struct Case {
    int i, j;
    const char* failedCheck;
  } cases[] = {{4, 1, "colLow_ <= i"}, {1, 3, "rowLow_ <= j"}, {4, 3, "rowLow_ <= j"}, {0, 1, "colLow_ <= i"},
               {1, 0, "rowLow_ <= j"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failedCheck);
    try {
      m(c.i, c.j) = 1.0;
      ADD_FAILURE() << "no check failed";
    } catch (const Xfatal& x) {
      // The row is checked first: the line of the failed check tells which one failed.
      LString text = x.why();
      EXPECT_NE(text.find("vecmat"), LString::npos) << text.c_str();
    }
  }
}

TEST(MatrixRanges, RowCheckComesBeforeColumnCheck) {
  Matrix<int> m(3, 2);
  LString bothWrong, rowWrong;
  try { m(4, 3) = 0; } catch (const Xfatal& x) { bothWrong = x.why(); }
  try { m(1, 3) = 0; } catch (const Xfatal& x) { rowWrong = x.why(); }
  EXPECT_FALSE(bothWrong.empty());
  EXPECT_EQ(bothWrong, rowWrong);
}

TEST(MatrixRanges, CopyKeepsRangesAndElements) {
  Matrix<double> m(1, 3, 0, 4);
  for (int i = 1; i <= 3; ++i)
    for (int j = 0; j <= 4; ++j) m(i, j) = i * 10 + j;
  Matrix<double> copy(m);
  EXPECT_EQ(copy.ColLow(), 1);
  EXPECT_EQ(copy.RowLow(), 0);
  EXPECT_EQ(copy.RowHigh(), 4);
  EXPECT_EQ(copy(3, 0), 30.0);
  EXPECT_EQ(copy(2, 4), 24.0);
  Matrix<double> other(1, 3, 0, 4);
  other = m;
  EXPECT_EQ(other(1, 1), 11.0);
  Matrix<double> shifted(0, 2, 0, 4);
  EXPECT_THROW(shifted = m, Xfatal);
}

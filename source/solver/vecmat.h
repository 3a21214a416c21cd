// Vector and Matrix: the numeric containers shared by the solver and the optimisation code.
//
// Each carries its own index ranges, so tables can count from 0 or from 1. A vector built with a
// length counts from 1. A matrix's first index is the column, its second the row; it is stored
// row by row. Every element access and every assignment checks its ranges through `_Assert`,
// which throws, so no element outside the storage is ever read or written. Construction leaves
// the elements unset. A failed allocation throws std::runtime_error.
#pragma once

#include <cstring>
#include <new>
#include <stdexcept>

// The solver library's assertion routine: reports a failed check (`condition` 0) with the
// source path and the line, and throws `Xfatal`.
void _Assert(int condition, const char* sourcePath, int line);

#define KS_VECMAT_CHECK(cond) ::_Assert((cond) ? 1 : 0, "INCLUDE\\solver/vecmat", __LINE__)

template <class T>
class Vector {
 public:
  explicit Vector(int length) : Vector(1, length) {}
  Vector(int low, int high) : low_(low), high_(high) {
    int count = high - low + 1;
    data_ = count > 0 ? new (std::nothrow) T[count] : nullptr;
    if (count > 0 && data_ == nullptr) throw std::runtime_error("can't allocate memory for vector");
  }
  Vector(const Vector&) = delete;
  ~Vector() { delete[] data_; }

  int Length() const { return high_ - low_ + 1; }
  int Low() const { return low_; }
  int High() const { return high_; }

  T operator()(int i) const {
    KS_VECMAT_CHECK(low_ <= i && i <= high_);
    return data_[i - low_];
  }
  T& operator()(int i) {
    KS_VECMAT_CHECK(low_ <= i && i <= high_);
    return data_[i - low_];
  }

  Vector& operator=(const Vector& other) {
    KS_VECMAT_CHECK(low_ == other.low_);
    KS_VECMAT_CHECK(high_ == other.high_);
    if (this != &other && Length() > 0) std::memcpy(data_, other.data_, sizeof(T) * Length());
    return *this;
  }
  Vector& operator=(const T& value) {
    for (int i = 0; i < Length(); ++i) data_[i] = value;
    return *this;
  }

 private:
  int low_;
  int high_;
  T* data_;
};

template <class T>
class Matrix {
 public:
  Matrix(int columns, int rows) : Matrix(1, columns, 1, rows) {}
  Matrix(int colLow, int colHigh, int rowLow, int rowHigh)
      : rowLow_(rowLow), rowHigh_(rowHigh), colLow_(colLow), colHigh_(colHigh) {
    Allocate();
  }
  Matrix(const Matrix& other)
      : rowLow_(other.rowLow_), rowHigh_(other.rowHigh_), colLow_(other.colLow_), colHigh_(other.colHigh_) {
    Allocate();
    CopyRows(other);
  }
  ~Matrix() { Free(); }

  int ColLow() const { return colLow_; }
  int ColHigh() const { return colHigh_; }
  int RowLow() const { return rowLow_; }
  int RowHigh() const { return rowHigh_; }
  int Columns() const { return colHigh_ - colLow_ + 1; }
  int Rows() const { return rowHigh_ - rowLow_ + 1; }

  // i is the column, j the row; the row is checked first.
  T operator()(int i, int j) const {
    KS_VECMAT_CHECK(rowLow_ <= j && j <= rowHigh_);
    KS_VECMAT_CHECK(colLow_ <= i && i <= colHigh_);
    return rows_[j - rowLow_][i - colLow_];
  }
  T& operator()(int i, int j) {
    KS_VECMAT_CHECK(rowLow_ <= j && j <= rowHigh_);
    KS_VECMAT_CHECK(colLow_ <= i && i <= colHigh_);
    return rows_[j - rowLow_][i - colLow_];
  }

  Matrix& operator=(const Matrix& other) {
    KS_VECMAT_CHECK(colLow_ == other.colLow_);
    KS_VECMAT_CHECK(colHigh_ == other.colHigh_);
    KS_VECMAT_CHECK(rowLow_ == other.rowLow_);
    KS_VECMAT_CHECK(rowHigh_ == other.rowHigh_);
    if (this != &other) CopyRows(other);
    return *this;
  }

 private:
  void Allocate() {
    rows_ = nullptr;
    int rowCount = Rows() > 0 ? Rows() : 0;
    int columnCount = Columns() > 0 ? Columns() : 0;
    if (rowCount == 0) return;
    rows_ = new (std::nothrow) T*[rowCount];
    if (rows_ == nullptr) throw std::runtime_error("can't allocate memory for matrix");
    for (int j = 0; j < rowCount; ++j) rows_[j] = nullptr;
    for (int j = 0; j < rowCount; ++j) {
      if (columnCount == 0) continue;
      rows_[j] = new (std::nothrow) T[columnCount];
      if (rows_[j] == nullptr) {
        Free();
        throw std::runtime_error("can't allocate memory for matrix");
      }
    }
  }
  void Free() {
    if (rows_ == nullptr) return;
    for (int j = 0; j < Rows(); ++j) delete[] rows_[j];
    delete[] rows_;
    rows_ = nullptr;
  }
  void CopyRows(const Matrix& other) {
    if (Columns() <= 0) return;
    for (int j = 0; j < Rows(); ++j) std::memcpy(rows_[j], other.rows_[j], sizeof(T) * Columns());
  }

  int rowLow_;
  int rowHigh_;
  int colLow_;
  int colHigh_;
  T** rows_;
};

// matrix<T>: the dense two-dimensional container of the program.
//
// r rows and c columns, elements held row-major in an owned array,
// element (i, j) at v[j + i*c], indices 0-based. A vector is an n x 1 matrix.
// Every element access is range-tested; a wrong index, or any access to a
// matrix without rows or columns, ends the process with a MATRIX::ERROR frame
// on the standard output (exit code 1).
//
// Elements of a class type are default-constructed when the array is
// allocated; numeric elements are left uninitialised, so a caller fills what
// it sizes. Resizing to another shape discards the contents.
//
// Including this header also makes the matrix algorithms available:
// inv, tr, I, operator*, subnorm, sort, UniqList and SWAP.
#pragma once

#include <new>
#include <string>

#include "matrix/MError.h"

template <class T>
class matrix {
public:
    // 0 x 0, no array ("not set" until sized).
    matrix() : r(0), c(0), v(nullptr) {}
    // rows x cols, elements default-initialised.
    matrix(int rows, int cols) : r(0), c(0), v(nullptr) { Alloc(rows, cols); }
    // rows x cols, every element set to value.
    matrix(int rows, int cols, const T& value) : r(0), c(0), v(nullptr) {
        Alloc(rows, cols);
        Fill(value);
    }
    // Deep copy.
    matrix(const matrix& m) : r(0), c(0), v(nullptr) {
        Alloc(m.r, m.c);
        CopyFrom(m);
    }
    // Takes over the array of m, which is left 0 x 0.
    matrix(matrix&& m) noexcept : r(m.r), c(m.c), v(m.v) {
        m.r = 0;
        m.c = 0;
        m.v = nullptr;
    }
    ~matrix() { delete[] v; }

    int NRow() const { return r; }
    int NCol() const { return c; }
    long Length() const { return static_cast<long>(r) * c; }

    // Makes an n x 1 column; an n x 1 matrix keeps its contents, any other
    // shape is reallocated and its contents are lost.
    void Resize(int n) { Resize(n, 1); }
    // Makes a rows x cols matrix; the same shape keeps the contents, another
    // shape is reallocated and its contents are lost.
    void Resize(int rows, int cols) {
        if (rows == r && cols == c) return;
        Release();
        Alloc(rows, cols);
    }
    // As Resize(rows, cols), then every element is set to value.
    void Resize(int rows, int cols, const T& value) {
        Resize(rows, cols);
        Fill(value);
    }

    // Deep copy; an equal shape reuses the existing array.
    matrix& operator=(const matrix& m) {
        if (this == &m) return *this;
        if (r != m.r || c != m.c) {
            Release();
            Alloc(m.r, m.c);
        }
        CopyFrom(m);
        return *this;
    }
    matrix& operator=(matrix&& m) noexcept {
        if (this == &m) return *this;
        delete[] v;
        r = m.r;
        c = m.c;
        v = m.v;
        m.r = 0;
        m.c = 0;
        m.v = nullptr;
        return *this;
    }

    // Storage element k (row by row; for a column vector k is the row).
    T& operator()(long k) { return v[Index(k)]; }
    const T& operator()(long k) const { return v[Index(k)]; }
    // Element (i, j).
    T& operator()(long i, long j) { return v[Index(i, j)]; }
    const T& operator()(long i, long j) const { return v[Index(i, j)]; }

    // Element-wise sum; the shapes must agree.
    matrix& operator+=(const matrix& m) {
        if (r != m.r || c != m.c)
            MError::Error("Operator:   +=\nMatrix dims do not agree: ", r, c, m.r, m.c);
        const long n = Length();
        for (long k = 0; k < n; ++k) v[k] += m.v[k];
        return *this;
    }
    // Multiplies every element by s.
    matrix& operator*=(const T& s) {
        const long n = Length();
        for (long k = 0; k < n; ++k) v[k] *= s;
        return *this;
    }

private:
    int r;  // rows
    int c;  // columns
    T* v;   // r*c elements row-major; null when r*c is 0

    void Alloc(int rows, int cols) {
        if (rows < 0 || cols < 0)
            MError::invError("Function:   matrix\nMatrix dimensions are negative: ", rows, cols);
        const long n = static_cast<long>(rows) * cols;
        v = nullptr;
        if (n > 0) {
            v = new (std::nothrow) T[n];
            if (v == nullptr)
                MError::invError("Function:   matrix\nMemory allocation failed: ", rows, cols);
        }
        r = rows;
        c = cols;
    }
    void Release() {
        delete[] v;
        v = nullptr;
        r = 0;
        c = 0;
    }
    void Fill(const T& value) {
        const long n = Length();
        for (long k = 0; k < n; ++k) v[k] = value;
    }
    void CopyFrom(const matrix& m) {
        const long n = Length();
        for (long k = 0; k < n; ++k) v[k] = m.v[k];
    }
    void NotSetTest() const {
        if (r == 0 || c == 0) MError::invError("Operator:   ()\nMatrix is not set: ", r, c);
    }
    long Index(long k) const {
        NotSetTest();
        const long n = Length();
        if (k < 0 || k >= n) MError::Error("Operator:   ()\nMatrix index not in range: ", k, n - 1);
        return k;
    }
    long Index(long i, long j) const {
        NotSetTest();
        if (i < 0 || i >= r) MError::Error("Operator:   ()\nRow index not in range: ", i, r - 1);
        if (j < 0 || j >= c) MError::Error("Operator:   ()\nColumn index not in range: ", j, c - 1);
        return j + i * c;
    }
};

// Print settings for matrices (decimals, width, title, output type); no
// operation of the library reads them.
namespace iom {
enum OutType { UNDEF = 0, MATLAB = 1 };
extern int NDec;         // decimals, 4
extern int Width;        // field width, 10
extern std::string Title;
extern OutType Type;     // UNDEF
}  // namespace iom

#include "matrix/matrixUtil.h"
#include "matrix/I.h"
#include "matrix/tr.h"
#include "matrix/matrixOperators.h"
#include "matrix/inv.h"
#include "matrix/norm.h"
#include "matrix/sort.h"
#include "matrix/UniqList.h"

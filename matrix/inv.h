// Matrix inversion by Gauss-Jordan elimination with row pivoting.
#pragma once

#include <cmath>

#include "matrix/matrix.h"

namespace invns {
extern long double thres;  // pivot threshold, 1e-14
extern bool IsSingular;    // set by inv on a pivot below thres
}  // namespace invns

// Inverse of M, or of its leading dim x dim block when dim >= 0 (-1: the
// whole matrix). Callers clear invns::IsSingular before the call and test it
// afterwards: inv clears it itself and sets it when a pivot falls below
// invns::thres, and then returns the partly reduced matrix, not an inverse
// (a small last pivot also prints a MATRIX::WARNING frame). A dim beyond the
// matrix, a matrix that is not square and an empty matrix end the process
// with a MATRIX::ERROR frame.
template <class T>
matrix<T> inv(const matrix<T>& M, int dim = -1) {
    using std::fabs;
    int m = M.NRow();
    int n = M.NCol();
    if (dim >= 0) {
        if (dim > m || dim > n)
            MError::invError("Function:   inv\nDimension of submatrix inproper: ", m - dim, n - dim);
        m = n = dim;
    }
    if (m != n) MError::invError("Function:   inv\nMatrix is not square: ", M.NRow(), M.NCol());
    if (m == 0 && n == 0)
        MError::invError("Function:   inv\nMatrix is not defined: ", M.NRow(), M.NCol());

    // Working copy of the leading n x n block and the identity beside it.
    matrix<T> A(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) A(i, j) = M(i, j);
    matrix<T> B = I<T>(n, 1);
    invns::IsSingular = false;
    const T thres = invns::thres;

    // Rows are contiguous: row i starts at &X(i, 0).
    auto row = [n](matrix<T>& X, int i) { return &X(i * static_cast<long>(n)); };

    // Forward pass: pivot on the largest magnitude (first on ties), then clear
    // the column below the pivot.
    for (int j = 0; j + 1 < n; ++j) {
        int p = j;
        T best = fabs(A(j, j));
        for (int s = j + 1; s < m; ++s) {
            const T a = fabs(A(s, j));
            if (a > best) {
                best = a;
                p = s;
            }
        }
        if (p != j) {
            T* aj = row(A, j);
            T* ap = row(A, p);
            T* bj = row(B, j);
            T* bp = row(B, p);
            for (int s = 0; s < n; ++s) {
                SWAP(aj[s], ap[s]);
                SWAP(bj[s], bp[s]);
            }
        }
        if (fabs(A(j, j)) < thres) {
            invns::IsSingular = true;
            return B;
        }
        const T* aj = row(A, j);
        const T* bj = row(B, j);
        for (int i = j + 1; i < m; ++i) {
            T* ai = row(A, i);
            if (fabs(ai[j]) > thres) {
                T* bi = row(B, i);
                const T f = -ai[j] / aj[j];
                for (int s = 0; s < n; ++s) {
                    ai[s] += aj[s] * f;
                    bi[s] += bj[s] * f;
                }
            }
        }
    }

    // Last pivot (for a 1 x 1 matrix the only one).
    if (fabs(A(n - 1, n - 1)) < thres) {
        MError::invWarning("Function:   inv\nMatrix is SINGULAR: ", A(n - 1, n - 1) / thres, n - 1);
        invns::IsSingular = true;
        return B;
    }

    // Backward pass: clear the column above each pivot.
    for (int j = n - 1; j >= 1; --j) {
        const T* aj = row(A, j);
        const T* bj = row(B, j);
        for (int i = j - 1; i >= 0; --i) {
            T* ai = row(A, i);
            if (fabs(ai[j]) > thres) {
                T* bi = row(B, i);
                const T f = -ai[j] / aj[j];
                for (int s = 0; s < n; ++s) {
                    ai[s] += aj[s] * f;
                    bi[s] += bj[s] * f;
                }
            }
        }
    }

    // Scaling by the diagonal.
    for (int i = 0; i < n; ++i) {
        const T d = A(i, i);
        T* bi = row(B, i);
        for (int j = 0; j < n; ++j) bi[j] /= d;
    }
    return B;
}

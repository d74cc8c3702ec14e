// Matrix product.
#pragma once

#include "matrix/matrix.h"

// A.r x B.c product; A.c must equal B.r. Each element sums A(i,k)*B(k,j) for
// k = 0 .. A.c-1 in that order.
template <class T>
matrix<T> operator*(const matrix<T>& A, const matrix<T>& B) {
    matrix<T> p(A.NRow(), B.NCol());
    if (A.NCol() != B.NRow())
        MError::Error("Function:   matrix operator *\nMatrix dimensions do not fit!", A.NRow(),
                      A.NCol(), B.NRow(), B.NCol());
    const int n = A.NCol();
    for (int i = 0; i < A.NRow(); ++i)
        for (int j = 0; j < B.NCol(); ++j) {
            T s = 0;
            for (int k = 0; k < n; ++k) s += A(i, k) * B(k, j);
            p(i, j) = s;
        }
    return p;
}

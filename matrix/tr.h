// Transpose.
#pragma once

#include "matrix/matrix.h"

// The c x r transpose of M: element (j, i) of the result is M(i, j).
template <class T>
matrix<T> tr(const matrix<T>& M) {
    const int r = M.NRow();
    const int c = M.NCol();
    matrix<T> t(c, r);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j) t(j, i) = M(i, j);
    return t;
}

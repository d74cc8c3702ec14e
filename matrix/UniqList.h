// Distinct values of a column vector.
#pragma once

#include "matrix/matrix.h"

// Column of the distinct values of the column vector x, in the order of
// sort (direction sortns::sort). An empty x ends the process with the
// "Matrix is not set" frame.
template <class T>
matrix<T> UniqList(const matrix<T>& x) {
    const int m = x.NRow();
    const matrix<T> s = sort(x);
    int n = 1;
    for (int k = 1; k < m; ++k)
        if (s(k) != s(k - 1)) ++n;
    matrix<T> u(n, 1);
    u(0) = s(0);
    for (int k = 1, j = 1; k < m; ++k)
        if (s(k) != s(k - 1)) u(j++) = s(k);
    return u;
}

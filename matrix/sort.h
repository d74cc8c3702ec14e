// Bubble sort of column vectors.
#pragma once

#include "matrix/matrix.h"

namespace sortns {
const unsigned short ASC = 0;   // ascending
const unsigned short DISC = 1;  // descending (every value other than ASC)
extern unsigned short sort;     // sort direction, ASC at start
}  // namespace sortns

namespace matrixSort {
// Sorts the first m elements of s in place by bubble sort in the direction of
// sortns::sort; equal values keep their order. Every exchange is repeated on
// ix when it is given.
template <class T, class Ix>
void Bubble(matrix<T>& s, long m, matrix<Ix>* ix) {
    const bool asc = (sortns::sort == sortns::ASC);
    for (long end = m - 1; end > 0; --end) {
        bool swapped = false;
        for (long i = 0; i < end; ++i) {
            const bool ex = asc ? (s(i + 1) < s(i)) : (s(i) < s(i + 1));
            if (ex) {
                SWAP(s(i), s(i + 1));
                if (ix != nullptr) SWAP((*ix)(i), (*ix)(i + 1));
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}
}  // namespace matrixSort

// Sorted copy of the column vector x (its rows count); ix becomes the m x 1
// permutation: ix(k) is the position in x of the k-th sorted value.
template <class T, class Ix>
matrix<T> sort(const matrix<T>& x, matrix<Ix>& ix) {
    const int m = x.NRow();
    ix.Resize(m);
    for (int k = 0; k < m; ++k) ix(k) = static_cast<Ix>(k);
    matrix<T> s(x);
    matrixSort::Bubble(s, m, &ix);
    return s;
}

// Sorted copy of the column vector x.
template <class T>
matrix<T> sort(const matrix<T>& x) {
    matrix<T> s(x);
    matrixSort::Bubble<T, long>(s, x.NRow(), nullptr);
    return s;
}

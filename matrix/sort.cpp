#include "matrix/sort.h"

namespace sortns {
unsigned short sort = ASC;
}  // namespace sortns

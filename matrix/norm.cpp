#include "matrix/norm.h"

namespace normns {
short norm = NORM2;
}  // namespace normns

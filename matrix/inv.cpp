#include "matrix/inv.h"

namespace invns {
long double thres = 1e-14L;
bool IsSingular = false;
}  // namespace invns

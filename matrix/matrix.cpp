#include "matrix/matrix.h"

namespace iom {
int NDec = 4;
int Width = 10;
std::string Title;
OutType Type = UNDEF;
}  // namespace iom

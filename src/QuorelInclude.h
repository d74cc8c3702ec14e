// Headers that the program's steps share: the standard library parts they use
// and the project modules that every step needs.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <string>

#include "PROGINC/prgutil.h"
#include "GNSS/elipsoid.h"
#include "GNSS/gTropDelay.h"

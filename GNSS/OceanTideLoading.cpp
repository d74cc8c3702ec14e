#include "GNSS/OceanTideLoading.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"
#include "funkcije/spline.h"
#include "matrix/matrix.h"

namespace {

const long double kDtr = 0.017453292519943295L;     // degrees to radians
const long double kCpdToRph = 0.2617993877991494L;  // cycles per day to radians per hour

// Doodson multipliers of the BLQ constituents M2, S2, N2, K2, K1, O1, P1,
// Q1, Mf, Mm, Ssa.
const int kIdt[11][6] = {
    {2, 0, 0, 0, 0, 0}, {2, 2, -2, 0, 0, 0}, {2, -1, 0, 1, 0, 0}, {2, 2, 0, 0, 0, 0},
    {1, 1, 0, 0, 0, 0}, {1, -1, 0, 0, 0, 0}, {1, 1, -2, 0, 0, 0}, {1, -2, 0, 1, 0, 0},
    {0, 2, 0, 0, 0, 0}, {0, 1, 0, -1, 0, 0}, {0, 0, 2, 0, 0, 0},
};

// The 342 lines of the equilibrium tide as published in HARDISP's routine
// ADMINT (data statements IDD and TAMP, in their order): Doodson multipliers
// of tau, s, h, p, N', p_s and the Cartwright-Edden amplitude with its sign.
// Lines 0-108 semidiurnal, 109-262 diurnal, 263-341 long-period.
struct TideLine {
    int idd[6];
    double tamp;
};

const TideLine kLines[342] = {
    // Semidiurnal (109 lines).
    {{ 2,  0,  0,  0,  0,  0}, .632208},
    {{ 2,  2, -2,  0,  0,  0}, .294107},
    {{ 2, -1,  0,  1,  0,  0}, .121046},
    {{ 2,  2,  0,  0,  0,  0}, .079915},
    {{ 2,  2,  0,  0,  1,  0}, .023818},
    {{ 2,  0,  0,  0, -1,  0}, -.023589},
    {{ 2, -1,  2, -1,  0,  0}, .022994},
    {{ 2, -2,  2,  0,  0,  0}, .019333},
    {{ 2,  1,  0, -1,  0,  0}, -.017871},
    {{ 2,  2, -3,  0,  0,  1}, .017192},
    {{ 2, -2,  0,  2,  0,  0}, .016018},
    {{ 2, -3,  2,  1,  0,  0}, .004671},
    {{ 2,  1, -2,  1,  0,  0}, -.004662},
    {{ 2, -1,  0,  1, -1,  0}, -.004519},
    {{ 2,  3,  0, -1,  0,  0}, .004470},
    {{ 2,  1,  0,  1,  0,  0}, .004467},
    {{ 2,  2,  0,  0,  2,  0}, .002589},
    {{ 2,  2, -1,  0,  0, -1}, -.002455},
    {{ 2,  0, -1,  0,  0,  1}, -.002172},
    {{ 2,  1,  0,  1,  1,  0}, .001972},
    {{ 2,  3,  0, -1,  1,  0}, .001947},
    {{ 2,  0,  1,  0,  0, -1}, .001914},
    {{ 2,  0, -2,  2,  0,  0}, -.001898},
    {{ 2, -3,  0,  3,  0,  0}, .001802},
    {{ 2, -2,  3,  0,  0, -1}, .001304},
    {{ 2,  4,  0,  0,  0,  0}, .001170},
    {{ 2, -1,  1,  1,  0, -1}, .001130},
    {{ 2, -1,  3, -1,  0, -1}, .001061},
    {{ 2,  2,  0,  0, -1,  0}, -.001022},
    {{ 2, -1, -1,  1,  0,  1}, -.001017},
    {{ 2,  4,  0,  0,  1,  0}, .001014},
    {{ 2, -3,  4, -1,  0,  0}, .000901},
    {{ 2, -1,  2, -1, -1,  0}, -.000857},
    {{ 2,  3, -2,  1,  0,  0}, .000855},
    {{ 2,  1,  2, -1,  0,  0}, .000855},
    {{ 2, -4,  2,  2,  0,  0}, .000772},
    {{ 2,  4, -2,  0,  0,  0}, .000741},
    {{ 2,  0,  2,  0,  0,  0}, .000741},
    {{ 2, -2,  2,  0, -1,  0}, -.000721},
    {{ 2,  2, -4,  0,  0,  2}, .000698},
    {{ 2,  2, -2,  0, -1,  0}, .000658},
    {{ 2,  1,  0, -1, -1,  0}, .000654},
    {{ 2, -1,  1,  0,  0,  0}, -.000653},
    {{ 2,  2, -1,  0,  0,  1}, .000633},
    {{ 2,  2,  1,  0,  0, -1}, .000626},
    {{ 2, -2,  0,  2, -1,  0}, -.000598},
    {{ 2, -2,  4, -2,  0,  0}, .000590},
    {{ 2,  2,  2,  0,  0,  0}, .000544},
    {{ 2, -4,  4,  0,  0,  0}, .000479},
    {{ 2, -1,  0, -1, -2,  0}, -.000464},
    {{ 2,  1,  2, -1,  1,  0}, .000413},
    {{ 2, -1, -2,  3,  0,  0}, -.000390},
    {{ 2,  3, -2,  1,  1,  0}, .000373},
    {{ 2,  4,  0, -2,  0,  0}, .000366},
    {{ 2,  0,  0,  2,  0,  0}, .000366},
    {{ 2,  0,  2, -2,  0,  0}, -.000360},
    {{ 2,  0,  2,  0,  1,  0}, -.000355},
    {{ 2, -3,  3,  1,  0, -1}, .000354},
    {{ 2,  0,  0,  0, -2,  0}, .000329},
    {{ 2,  4,  0,  0,  2,  0}, .000328},
    {{ 2,  4, -2,  0,  1,  0}, .000319},
    {{ 2,  0,  0,  0,  0,  2}, .000302},
    {{ 2,  1,  0,  1,  2,  0}, .000279},
    {{ 2,  0, -2,  0, -2,  0}, -.000274},
    {{ 2, -2,  1,  0,  0,  1}, -.000272},
    {{ 2, -2,  1,  2,  0, -1}, .000248},
    {{ 2, -1,  1, -1,  0,  1}, -.000225},
    {{ 2,  5,  0, -1,  0,  0}, .000224},
    {{ 2,  1, -3,  1,  0,  1}, -.000223},
    {{ 2, -2, -1,  2,  0,  1}, -.000216},
    {{ 2,  3,  0, -1,  2,  0}, .000211},
    {{ 2,  1, -2,  1, -1,  0}, .000209},
    {{ 2,  5,  0, -1,  1,  0}, .000194},
    {{ 2, -4,  0,  4,  0,  0}, .000185},
    {{ 2, -3,  2,  1, -1,  0}, -.000174},
    {{ 2, -2,  1,  1,  0,  0}, -.000171},
    {{ 2,  4,  0, -2,  1,  0}, .000159},
    {{ 2,  0,  0,  2,  1,  0}, .000131},
    {{ 2, -5,  4,  1,  0,  0}, .000127},
    {{ 2,  0,  2,  0,  2,  0}, .000120},
    {{ 2, -1,  2,  1,  0,  0}, .000118},
    {{ 2,  5, -2, -1,  0,  0}, .000117},
    {{ 2,  1, -1,  0,  0,  0}, .000108},
    {{ 2,  2, -2,  0,  0,  2}, .000107},
    {{ 2, -5,  2,  3,  0,  0}, .000105},
    {{ 2, -1, -2,  1, -2,  0}, -.000102},
    {{ 2, -3,  5, -1,  0, -1}, .000102},
    {{ 2, -1,  0,  0,  0,  1}, .000099},
    {{ 2, -2,  0,  0, -2,  0}, -.000096},
    {{ 2,  0, -1,  1,  0,  0}, .000095},
    {{ 2, -3,  1,  1,  0,  1}, -.000089},
    {{ 2,  3,  0, -1, -1,  0}, -.000085},
    {{ 2,  1,  0,  1, -1,  0}, -.000084},
    {{ 2, -1,  2,  1,  1,  0}, -.000081},
    {{ 2,  0, -3,  2,  0,  1}, -.000077},
    {{ 2,  1, -1, -1,  0,  1}, -.000072},
    {{ 2, -3,  0,  3, -1,  0}, -.000067},
    {{ 2,  0, -2,  2, -1,  0}, .000066},
    {{ 2, -4,  3,  2,  0, -1}, .000064},
    {{ 2, -1,  0,  1, -2,  0}, .000063},
    {{ 2,  5,  0, -1,  2,  0}, .000063},
    {{ 2, -4,  5,  0,  0, -1}, .000063},
    {{ 2, -2,  4,  0,  0, -2}, .000062},
    {{ 2, -1,  0,  1,  0,  2}, .000062},
    {{ 2, -2, -2,  4,  0,  0}, -.000060},
    {{ 2,  3, -2, -1, -1,  0}, .000056},
    {{ 2, -2,  5, -2,  0, -1}, .000053},
    {{ 2,  0, -1,  0, -1,  1}, .000051},
    {{ 2,  5, -2, -1,  1,  0}, .000050},
    // Diurnal (154 lines).
    {{ 1,  1,  0,  0,  0,  0}, .368645},
    {{ 1, -1,  0,  0,  0,  0}, -.262232},
    {{ 1,  1, -2,  0,  0,  0}, -.121995},
    {{ 1, -2,  0,  1,  0,  0}, -.050208},
    {{ 1,  1,  0,  0,  1,  0}, .050031},
    {{ 1, -1,  0,  0, -1,  0}, -.049470},
    {{ 1,  2,  0, -1,  0,  0}, .020620},
    {{ 1,  0,  0,  1,  0,  0}, .020613},
    {{ 1,  3,  0,  0,  0,  0}, .011279},
    {{ 1, -2,  2, -1,  0,  0}, -.009530},
    {{ 1, -2,  0,  1, -1,  0}, -.009469},
    {{ 1, -3,  2,  0,  0,  0}, -.008012},
    {{ 1,  0,  0, -1,  0,  0}, .007414},
    {{ 1,  1,  0,  0, -1,  0}, -.007300},
    {{ 1,  3,  0,  0,  1,  0}, .007227},
    {{ 1,  1, -3,  0,  0,  1}, -.007131},
    {{ 1, -3,  0,  2,  0,  0}, -.006644},
    {{ 1,  1,  2,  0,  0,  0}, .005249},
    {{ 1,  0,  0,  1,  1,  0}, .004137},
    {{ 1,  2,  0, -1,  1,  0}, .004087},
    {{ 1,  0,  2, -1,  0,  0}, .003944},
    {{ 1,  2, -2,  1,  0,  0}, .003943},
    {{ 1,  3, -2,  0,  0,  0}, .003420},
    {{ 1, -1,  2,  0,  0,  0}, .003418},
    {{ 1,  1,  1,  0,  0, -1}, .002885},
    {{ 1,  1, -1,  0,  0,  1}, .002884},
    {{ 1,  4,  0, -1,  0,  0}, .002160},
    {{ 1, -4,  2,  1,  0,  0}, -.001936},
    {{ 1,  0, -2,  1,  0,  0}, .001934},
    {{ 1, -2,  2, -1, -1,  0}, -.001798},
    {{ 1,  3,  0, -2,  0,  0}, .001690},
    {{ 1, -1,  0,  2,  0,  0}, .001689},
    {{ 1, -1,  0,  0, -2,  0}, .001516},
    {{ 1,  3,  0,  0,  2,  0}, .001514},
    {{ 1, -3,  2,  0, -1,  0}, -.001511},
    {{ 1,  4,  0, -1,  1,  0}, .001383},
    {{ 1,  0,  0, -1, -1,  0}, .001372},
    {{ 1,  1, -2,  0, -1,  0}, .001371},
    {{ 1, -3,  0,  2, -1,  0}, -.001253},
    {{ 1,  1,  0,  0,  2,  0}, -.001075},
    {{ 1,  1, -1,  0,  0, -1}, .001020},
    {{ 1, -1, -1,  0,  0,  1}, .000901},
    {{ 1,  0,  2, -1,  1,  0}, .000865},
    {{ 1, -1,  1,  0,  0, -1}, -.000794},
    {{ 1, -1, -2,  2,  0,  0}, .000788},
    {{ 1,  2, -2,  1,  1,  0}, .000782},
    {{ 1, -4,  0,  3,  0,  0}, -.000747},
    {{ 1, -1,  2,  0,  1,  0}, -.000745},
    {{ 1,  3, -2,  0,  1,  0}, .000670},
    {{ 1,  2,  0, -1, -1,  0}, -.000603},
    {{ 1,  0,  0,  1, -1,  0}, -.000597},
    {{ 1, -2,  2,  1,  0,  0}, .000542},
    {{ 1,  4, -2, -1,  0,  0}, .000542},
    {{ 1, -3,  3,  0,  0, -1}, -.000541},
    {{ 1, -2,  1,  1,  0, -1}, -.000469},
    {{ 1, -2,  3, -1,  0, -1}, -.000440},
    {{ 1,  0, -2,  1, -1,  0}, .000438},
    {{ 1, -2, -1,  1,  0,  1}, .000422},
    {{ 1,  4, -2,  1,  0,  0}, .000410},
    {{ 1, -4,  4, -1,  0,  0}, -.000374},
    {{ 1, -4,  2,  1, -1,  0}, -.000365},
    {{ 1,  5, -2,  0,  0,  0}, .000345},
    {{ 1,  3,  0, -2,  1,  0}, .000335},
    {{ 1, -5,  2,  2,  0,  0}, -.000321},
    {{ 1,  2,  0,  1,  0,  0}, -.000319},
    {{ 1,  1,  3,  0,  0, -1}, .000307},
    {{ 1, -2,  0,  1, -2,  0}, .000291},
    {{ 1,  4,  0, -1,  2,  0}, .000290},
    {{ 1,  1, -4,  0,  0,  2}, -.000289},
    {{ 1,  5,  0, -2,  0,  0}, .000286},
    {{ 1, -1,  0,  2,  1,  0}, .000275},
    {{ 1, -2,  1,  0,  0,  0}, .000271},
    {{ 1,  4, -2,  1,  1,  0}, .000263},
    {{ 1, -3,  4, -2,  0,  0}, -.000245},
    {{ 1, -1,  3,  0,  0, -1}, .000225},
    {{ 1,  3, -3,  0,  0,  1}, .000225},
    {{ 1,  5, -2,  0,  1,  0}, .000221},
    {{ 1,  1,  2,  0,  1,  0}, -.000202},
    {{ 1,  2,  0,  1,  1,  0}, -.000200},
    {{ 1, -5,  4,  0,  0,  0}, -.000199},
    {{ 1, -2,  0, -1, -2,  0}, .000192},
    {{ 1,  5,  0, -2,  1,  0}, .000183},
    {{ 1,  1,  2, -2,  0,  0}, .000183},
    {{ 1,  1, -2,  2,  0,  0}, .000183},
    {{ 1, -2,  2,  1,  1,  0}, -.000170},
    {{ 1,  0,  3, -1,  0, -1}, .000169},
    {{ 1,  2, -3,  1,  0,  1}, .000168},
    {{ 1, -2, -2,  3,  0,  0}, .000162},
    {{ 1, -1,  2, -2,  0,  0}, .000149},
    {{ 1, -4,  3,  1,  0, -1}, -.000147},
    {{ 1, -4,  0,  3, -1,  0}, -.000141},
    {{ 1, -1, -2,  2, -1,  0}, .000138},
    {{ 1, -2,  0,  3,  0,  0}, .000136},
    {{ 1,  4,  0, -3,  0,  0}, .000136},
    {{ 1,  0,  1,  1,  0, -1}, .000127},
    {{ 1,  2, -1, -1,  0,  1}, .000127},
    {{ 1,  2, -2,  1, -1,  0}, -.000126},
    {{ 1,  0,  0, -1, -2,  0}, -.000121},
    {{ 1,  2,  0,  1,  2,  0}, -.000121},
    {{ 1,  2, -2, -1, -1,  0}, .000117},
    {{ 1,  0,  0,  1,  2,  0}, -.000116},
    {{ 1,  0,  1,  0,  0,  0}, -.000114},
    {{ 1,  2, -1,  0,  0,  0}, -.000114},
    {{ 1,  0,  2, -1, -1,  0}, -.000114},
    {{ 1, -1, -2,  0, -2,  0}, .000114},
    {{ 1, -3,  1,  0,  0,  1}, .000113},
    {{ 1,  3, -2,  0, -1,  0}, .000109},
    {{ 1, -1, -1,  0, -1,  1}, .000108},
    {{ 1,  4, -2, -1,  1,  0}, .000106},
    {{ 1,  2,  1, -1,  0, -1}, -.000106},
    {{ 1,  0, -1,  1,  0,  1}, -.000106},
    {{ 1, -2,  4, -1,  0,  0}, .000105},
    {{ 1,  4, -4,  1,  0,  0}, .000104},
    {{ 1, -3,  1,  2,  0, -1}, -.000103},
    {{ 1, -3,  3,  0, -1, -1}, -.000100},
    {{ 1,  1,  2,  0,  2,  0}, -.000100},
    {{ 1,  1, -2,  0, -2,  0}, -.000100},
    {{ 1,  3,  0,  0,  3,  0}, .000099},
    {{ 1, -1,  2,  0, -1,  0}, -.000098},
    {{ 1, -2,  1, -1,  0,  1}, .000093},
    {{ 1,  0, -3,  1,  0,  1}, .000093},
    {{ 1, -3, -1,  2,  0,  1}, .000090},
    {{ 1,  2,  0, -1,  2,  0}, -.000088},
    {{ 1,  6, -2, -1,  0,  0}, .000083},
    {{ 1,  2,  2, -1,  0,  0}, -.000083},
    {{ 1, -1,  1,  0, -1, -1}, -.000082},
    {{ 1, -2,  3, -1, -1, -1}, -.000081},
    {{ 1, -1,  0,  0,  0,  2}, -.000079},
    {{ 1, -5,  0,  4,  0,  0}, -.000077},
    {{ 1,  1,  0,  0,  0, -2}, -.000075},
    {{ 1, -2,  1,  1, -1, -1}, -.000075},
    {{ 1,  1, -1,  0,  1,  1}, -.000075},
    {{ 1,  1,  2,  0,  0, -2}, .000071},
    {{ 1, -3,  1,  1,  0,  0}, .000071},
    {{ 1, -4,  4, -1, -1,  0}, -.000071},
    {{ 1,  1,  0, -2, -1,  0}, .000068},
    {{ 1, -2, -1,  1, -1,  1}, .000068},
    {{ 1, -3,  2,  2,  0,  0}, .000065},
    {{ 1,  5, -2, -2,  0,  0}, .000065},
    {{ 1,  3, -4,  2,  0,  0}, .000064},
    {{ 1,  1, -2,  0,  0,  2}, .000064},
    {{ 1, -1,  4, -2,  0,  0}, .000064},
    {{ 1,  2,  2, -1,  1,  0}, -.000064},
    {{ 1, -5,  2,  2, -1,  0}, -.000060},
    {{ 1,  1, -3,  0, -1,  1}, .000056},
    {{ 1,  1,  1,  0,  1, -1}, .000056},
    {{ 1,  6, -2, -1,  1,  0}, .000053},
    {{ 1, -2,  2, -1, -2,  0}, .000053},
    {{ 1,  4, -2,  1,  2,  0}, .000053},
    {{ 1, -6,  4,  1,  0,  0}, -.000053},
    {{ 1,  5, -4,  0,  0,  0}, .000053},
    {{ 1, -3,  4,  0,  0,  0}, .000053},
    {{ 1,  1,  2, -2,  1,  0}, .000052},
    {{ 1, -2,  1,  0, -1,  0}, .000050},
    // Long-period (79 lines).
    {{ 0,  2,  0,  0,  0,  0}, -.066607},
    {{ 0,  1,  0, -1,  0,  0}, -.035184},
    {{ 0,  0,  2,  0,  0,  0}, -.030988},
    {{ 0,  0,  0,  0,  1,  0}, .027929},
    {{ 0,  2,  0,  0,  1,  0}, -.027616},
    {{ 0,  3,  0, -1,  0,  0}, -.012753},
    {{ 0,  1, -2,  1,  0,  0}, -.006728},
    {{ 0,  2, -2,  0,  0,  0}, -.005837},
    {{ 0,  3,  0, -1,  1,  0}, -.005286},
    {{ 0,  0,  1,  0,  0, -1}, -.004921},
    {{ 0,  2,  0, -2,  0,  0}, -.002884},
    {{ 0,  2,  0,  0,  2,  0}, -.002583},
    {{ 0,  3, -2,  1,  0,  0}, -.002422},
    {{ 0,  1,  0, -1, -1,  0}, .002310},
    {{ 0,  1,  0, -1,  1,  0}, .002283},
    {{ 0,  4, -2,  0,  0,  0}, -.002037},
    {{ 0,  1,  0,  1,  0,  0}, .001883},
    {{ 0,  0,  3,  0,  0, -1}, -.001811},
    {{ 0,  4,  0, -2,  0,  0}, -.001687},
    {{ 0,  3, -2,  1,  1,  0}, -.001004},
    {{ 0,  3, -2, -1,  0,  0}, -.000925},
    {{ 0,  4, -2,  0,  1,  0}, -.000844},
    {{ 0,  0,  2,  0,  1,  0}, .000766},
    {{ 0,  1,  0,  1,  1,  0}, .000766},
    {{ 0,  4,  0, -2,  1,  0}, -.000700},
    {{ 0,  3,  0, -1,  2,  0}, -.000495},
    {{ 0,  5, -2, -1,  0,  0}, -.000492},
    {{ 0,  1,  2, -1,  0,  0}, .000491},
    {{ 0,  1, -2,  1, -1,  0}, .000483},
    {{ 0,  1, -2,  1,  1,  0}, .000437},
    {{ 0,  2, -2,  0, -1,  0}, -.000416},
    {{ 0,  2, -3,  0,  0,  1}, -.000384},
    {{ 0,  2, -2,  0,  1,  0}, .000374},
    {{ 0,  0,  2, -2,  0,  0}, -.000312},
    {{ 0,  1, -3,  1,  0,  1}, -.000288},
    {{ 0,  0,  0,  0,  2,  0}, -.000273},
    {{ 0,  0,  1,  0,  0,  1}, .000259},
    {{ 0,  1,  2, -1,  1,  0}, .000245},
    {{ 0,  3,  0, -3,  0,  0}, -.000232},
    {{ 0,  2,  1,  0,  0, -1}, .000229},
    {{ 0,  1, -1, -1,  0,  1}, -.000216},
    {{ 0,  1,  0,  1,  2,  0}, .000206},
    {{ 0,  5, -2, -1,  1,  0}, -.000204},
    {{ 0,  2, -1,  0,  0,  1}, -.000202},
    {{ 0,  2,  2, -2,  0,  0}, .000200},
    {{ 0,  1, -1,  0,  0,  0}, .000195},
    {{ 0,  5,  0, -3,  0,  0}, -.000190},
    {{ 0,  2,  0, -2,  1,  0}, .000187},
    {{ 0,  1,  1, -1,  0, -1}, .000180},
    {{ 0,  3, -4,  1,  0,  0}, -.000179},
    {{ 0,  0,  2,  0,  2,  0}, .000170},
    {{ 0,  2,  0, -2, -1,  0}, .000153},
    {{ 0,  4, -3,  0,  0,  1}, -.000137},
    {{ 0,  3, -1, -1,  0,  1}, -.000119},
    {{ 0,  0,  2,  0,  0, -2}, -.000119},
    {{ 0,  3, -3,  1,  0,  1}, -.000112},
    {{ 0,  2, -4,  2,  0,  0}, -.000110},
    {{ 0,  4, -2, -2,  0,  0}, -.000110},
    {{ 0,  3,  1, -1,  0, -1}, .000107},
    {{ 0,  5, -4,  1,  0,  0}, -.000095},
    {{ 0,  3, -2, -1, -1,  0}, -.000095},
    {{ 0,  3, -2,  1,  2,  0}, -.000091},
    {{ 0,  4, -4,  0,  0,  0}, -.000090},
    {{ 0,  6, -2, -2,  0,  0}, -.000081},
    {{ 0,  5,  0, -3,  1,  0}, -.000079},
    {{ 0,  4, -2,  0,  2,  0}, -.000079},
    {{ 0,  2,  2, -2,  1,  0}, .000077},
    {{ 0,  0,  4,  0,  0, -2}, -.000073},
    {{ 0,  3, -1,  0,  0,  0}, .000069},
    {{ 0,  3, -3, -1,  0,  1}, -.000067},
    {{ 0,  4,  0, -2,  2,  0}, -.000066},
    {{ 0,  1, -2, -1, -1,  0}, .000065},
    {{ 0,  2, -1,  0,  0, -1}, .000064},
    {{ 0,  4, -4,  2,  0,  0}, -.000062},
    {{ 0,  2,  1,  0,  1, -1}, .000060},
    {{ 0,  3, -2, -1,  1,  0}, .000059},
    {{ 0,  4, -3,  0,  1,  1}, -.000056},
    {{ 0,  2,  0,  0,  3,  0}, .000055},
    {{ 0,  6, -4,  0,  0,  0}, -.000051},
};

const char* const kProg = "Quorel";
const char* const kKind = "BLQ FILE";
const std::size_t kMaxLine = 511;  // characters of a line that are read

// Names of the constituents (columns) and of the six data lines of a block.
const char* const kConstituent[11] = {"M2", "S2", "N2", "K2", "K1", "O1", "P1", "Q1", "MF", "MM", "SSA"};
const char* const kDataLine[6] = {"UP AMPLITUDE", "WEST AMPLITUDE", "SOUTH AMPLITUDE",
                                  "UP PHASE",     "WEST PHASE",     "SOUTH PHASE"};

// Plausibility limits: loading amplitudes [m] are at most a metre, phases
// [deg] a turn either way; the block's position [deg] a turn, its height
// value 100 km.
const long double kMaxAmplitude = 1.0L;
const long double kMaxPhase = 360.0L;
const long double kMaxAngle = 360.0L;
const long double kMaxHeight = 100000.0L;

// The lines of a BLQ file, one at a time, with their numbers (from 1).
class BlqLines {
public:
    explicit BlqLines(const char* name) : f_(OpenInputFile(name, "rb")), at_{kKind, name, 0} {}
    ~BlqLines() {
        if (f_ != nullptr) std::fclose(f_);
    }
    BlqLines(const BlqLines&) = delete;
    BlqLines& operator=(const BlqLines&) = delete;

    bool IsOpen() const { return f_ != nullptr; }
    // Next line, cut to 511 characters; false (line empty) at the end of the file.
    bool Next() {
        ended_ = !prgfield::ReadTextLine(f_, line, at_);
        if (ended_) return false;
        if (line.size() > kMaxLine) line.resize(kMaxLine);
        return true;
    }
    const prgfield::FieldAt& At() const { return at_; }
    // Where a fault lies: the line read last, or the whole file once it has
    // ended.
    prgfield::FieldAt FaultAt() const { return ended_ ? prgfield::FieldAt{at_.kind, at_.file, 0} : at_; }

    std::string line;

private:
    std::FILE* f_;
    prgfield::FieldAt at_;
    bool ended_ = false;
};

// The file can't be opened (a FIFO, a socket or a directory is not opened)
// or ends before its header does.
[[noreturn]] void CantRead(const std::string& file) {
    ProgramError(kProg, InputFrameText("OCEAN TIDE LOADING FILE CAN NOT BE READ!", file.c_str()));
}
[[noreturn]] void Corrupted(const BlqLines& in) {
    prgfield::ReaderError(in.FaultAt(), "OCEAN TIDE LOADING FILE CORRUPTED!");
}

bool IsEndTable(const std::string& line) { return prgfield::HasLabel(line, "$$ END TABLE"); }

// A "$$" line: a comment line of a block (blanks before the mark allowed).
bool IsComment(const std::string& line) {
    const std::size_t b = line.find_first_not_of(" \t");
    return b != std::string::npos && line.compare(b, 2, "$$") == 0;
}

// Skips the header: every line up to and including the first one that
// contains "$$ END HEADER"; a file that ends before it cannot be read.
void SkipHeader(BlqLines& in) {
    if (!in.Next()) CantRead(in.At().file);
    while (!prgfield::HasLabel(in.line, "$$ END HEADER"))
        if (!in.Next()) CantRead(in.At().file);
}

// Moves to the line where the next block begins, past blank lines: false at
// the end of the file or at "$$ END TABLE". In a sound file in.line then
// holds the block's separator, a "$$" line.
bool AtBlock(BlqLines& in) {
    do {
        if (!in.Next()) return false;
    } while (prgfield::IsBlankLine(in.line));
    return !IsEndTable(in.line);
}

// From a block's separator to its station name, past blank lines and
// further "$$" lines (a remark written before the name): false at the end
// of the file or at "$$ END TABLE", else in.line holds the name.
bool NextName(BlqLines& in) {
    do {
        if (!in.Next() || IsEndTable(in.line)) return false;
    } while (prgfield::IsBlankLine(in.line) || IsComment(in.line));
    return true;
}

// A line of eleven or more numbers: a block's data line, never a name (a
// block without its name would take its first data line for one).
bool IsDataLine(const std::string& line) {
    std::istringstream words(line);
    std::string w;
    int n = 0;
    long double v = 0;
    while (words >> w) {
        if (!prgfield::RealWhole(w, v)) return false;
        ++n;
    }
    return n >= 11;
}

// Station blocks after "$$ END TABLE" (as in two files joined) are not
// read: the first line that is neither blank nor a "$$" line is named.
void WarnAfterEndTable(BlqLines& in) {
    const long end = in.At().line;
    while (in.Next())
        if (!prgfield::IsBlankLine(in.line) && !IsComment(in.line)) {
            ProgramWarning(kProg, prgfield::Where(prgfield::FieldAt{kKind, in.At().file, end}) +
                                      ": THE TABLE ENDS HERE ($$ END TABLE) - LINE " + std::to_string(in.At().line) +
                                      " AND ANY LINE AFTER IT NOT READ!");
            return;
        }
}

// The rest of a block after its name: any number of "$$" lines, then six
// data lines. False when the file ends first or a "$$" line stands among
// the data lines (in.line then holds the line that broke the block).
bool SkipBlockBody(BlqLines& in) {
    do {
        if (!in.Next()) return false;
    } while (IsComment(in.line));
    for (int k = 1; k < 6; ++k)
        if (!in.Next() || IsComment(in.line)) return false;
    return true;
}

// One position value that strtod read from text[0, end - text): finite and
// within +-limit, else the run ends naming the field.
long double PositionValue(const prgfield::FieldAt& at, const char* text, const char* end, double v,
                          long double limit, const char* field) {
    const std::string shown = "[" + std::string(text, end) + "]";
    if (!std::isfinite(v)) prgfield::FieldError(at, field, "NOT A NUMBER " + shown);
    if (std::fabs(v) > limit) prgfield::FieldError(at, field, "OUT OF RANGE " + shown);
    return v;
}

// Longitude, latitude, height [deg] of a block's position line: the
// numbers after "lon/lat:" in turn, or else the numbers that begin at
// columns 49, 59 and 69; a missing number is 0.
void HeaderPosition(const std::string& line, const prgfield::FieldAt& at, long double& lon, long double& lat,
                    long double& h) {
    lon = lat = h = 0;
    const char* const names[3] = {"LONGITUDE", "LATITUDE", "HEIGHT"};
    const long double limits[3] = {kMaxAngle, kMaxAngle, kMaxHeight};
    const std::size_t col[3] = {49, 59, 69};
    long double* out[3] = {&lon, &lat, &h};
    const char* buf = line.c_str();
    const char* p = std::strstr(buf, "lon/lat:");
    if (p != nullptr) p += 8;
    for (int i = 0; i < 3; ++i) {
        const char* from = p;
        if (from == nullptr) {
            if (col[i] >= line.size()) break;
            from = buf + col[i];
        }
        while (*from == ' ' || *from == '\t') ++from;
        char* end = nullptr;
        const double x = std::strtod(from, &end);
        if (end == from) {
            if (p != nullptr) break;
            continue;
        }
        *out[i] = PositionValue(at, from, end, x, limits[i], names[i]);
        if (p != nullptr) p = end;
    }
}

// Data line k (0-2 amplitudes of up, west, south; 3-5 their phases) of a
// block: eleven numbers, constituent i in columns 1 + 7 i to 7 + 7 i, each
// filling its field. A line that ends before a field, or a blank field,
// leaves the block without its numbers; a field that is no number or
// exceeds its limits ends the run naming the line and field.
void DataLine(const BlqLines& in, int k, long double v[11]) {
    const long double lo = k < 3 ? 0.0L : -kMaxPhase;
    const long double hi = k < 3 ? kMaxAmplitude : kMaxPhase;
    for (int i = 0; i < 11; ++i) {
        const std::size_t col = 1 + 7 * i;
        const std::string field = prgfield::FieldText(in.line, col, 7);
        if (prgfield::IsBlankLine(field)) Corrupted(in);
        prgfield::RealField(in.line, col, col + 7, lo, hi, in.At(),
                            std::string(kDataLine[k]) + " " + kConstituent[i]);
        v[i] = std::strtod(field.c_str(), nullptr);  // read in double precision
    }
}

// Stores data line k of a block into the station: amplitudes as read,
// phases with their sign reversed (lags negative).
void StoreDataLine(otlData& st, int k, const long double v[11]) {
    for (int i = 0; i < 11; ++i) {
        neu& a = (k < 3) ? st.AMP(i) : st.PHS(i);
        const long double x = (k < 3) ? v[i] : -v[i];
        switch (k % 3) {
            case 0: a.u = x; break;
            case 1: a.e = x; break;
            default: a.n = x; break;
        }
    }
}

// Counting pass: the station blocks up to "$$ END TABLE" or the end of the
// file. A block that is broken (no "$$" separator, no name, cut short) is
// counted, warned about and ends the count; the reading pass then stops at it.
long CountStations(const char* file) {
    BlqLines in(file);
    if (!in.IsOpen()) CantRead(file);
    SkipHeader(in);
    long n = 0;
    while (AtBlock(in)) {
        const bool separator = IsComment(in.line);
        if (separator && !NextName(in)) break;
        ++n;
        if (!separator || IsDataLine(in.line) || !SkipBlockBody(in)) {
            char msg[kMaxLine + 80];
            std::snprintf(msg, sizeof msg, "PROBLEM READING BLQ FILE: STATION NUMBER %3ld [%s]!", n,
                          in.line.c_str());
            ProgramWarning(kProg, msg);
            return n;
        }
    }
    if (IsEndTable(in.line)) WarnAfterEndTable(in);
    return n;
}

// Reads the block that follows its separator line: the name, its "$$"
// lines (the position from the one with "lon/lat:", else the last one) and
// the six data lines. A block without them ends the run as corrupted.
// Returns the line of the name.
long ReadStation(BlqLines& in, otlData& st) {
    if (!NextName(in) || IsDataLine(in.line)) Corrupted(in);
    const long nameLine = in.At().line;
    std::string name = in.line;
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    std::replace(buf.begin(), buf.end(), '\t', ' ');  // a tab around the name is a blank
    trim(buf.data());
    // Names are cut to the member's width.
    const std::size_t len = std::min(std::strlen(buf.data()), sizeof st.pt - 1);
    std::memcpy(st.pt, buf.data(), len);
    st.pt[len] = '\0';

    std::string position;
    prgfield::FieldAt positionAt = in.At();
    for (;;) {
        if (!in.Next()) Corrupted(in);
        if (!IsComment(in.line)) break;
        if (position.find("lon/lat:") == std::string::npos) {
            position = in.line;
            positionAt = in.At();
        }
    }
    long double lon = 0, lat = 0, h = 0;
    if (!position.empty()) HeaderPosition(position, positionAt, lon, lat, h);
    st.ptPos.Set(lat * kDtr, lon * kDtr, h * kDtr);

    for (int k = 0; k < 6; ++k) {
        if (k > 0 && (!in.Next() || IsComment(in.line))) Corrupted(in);
        long double v[11];
        DataLine(in, k, v);
        StoreDataLine(st, k, v);
    }
    return nameLine;
}

}  // namespace

OceanTideLoading::OceanTideLoading()
    : nstation(0), ixOTide(-1),
      AMP(11, 1, 0.0L), PHS(11, 1, 0.0L),
      AZ(342, 1, 0.0L), AW(342, 1, 0.0L), AS(342, 1, 0.0L), F(342, 1, 0.0L),
      PZ(342, 1, 0.0L), PW(342, 1, 0.0L), PS(342, 1, 0.0L),
      HCZ(342, 2, 0.0L), HCS(342, 2, 0.0L), HCW(342, 2, 0.0L), SCR(342, 3, 0.0L) {
    file[0] = '\0';
    for (int j = 0; j < 11; ++j)
        for (int i = 0; i < 6; ++i) IDT[i][j] = kIdt[j][i];
    for (int j = 0; j < 342; ++j) {
        TAMP[j] = kLines[j].tamp;
        for (int i = 0; i < 6; ++i) IDD[i][j] = kLines[j].idd[i];
    }
    for (int i = 0; i < 6; ++i) D[i] = DD[i] = 0;
}

void OceanTideLoading::SetFile(const char* name) {
    CopyFileName(file, name, sizeof file);
}

void OceanTideLoading::ReadFile() {
    prgfield::ReadingFile reading(kKind, file);
    nstation = CountStations(file);
    OTL.Resize(static_cast<int>(nstation), 1);
    OTLLine.Resize(static_cast<int>(nstation), 1, 0L);
    ixOTide = -1;
    if (nstation == 0) return;

    BlqLines in(file);
    if (!in.IsOpen()) CantRead(file);
    SkipHeader(in);
    for (long s = 0; s < nstation; ++s) {
        if (!AtBlock(in)) {
            if (IsEndTable(in.line)) break;  // station left empty
            Corrupted(in);
        }
        if (!IsComment(in.line)) Corrupted(in);
        OTLLine(s) = ReadStation(in, OTL(s));
    }
}

void OceanTideLoading::SetStation(const char* name) {
    ixOTide = -1;
    for (long s = 0; s < nstation; ++s) {
        if (std::strcmp(OTL(s).pt, name) == 0) {
            ixOTide = s;
            WarnRepeated(s);
            return;
        }
    }
    const std::string msg = std::string("STATION NAME -") + name +
                            "- NOT LISTED IN BLQ FILE > SETTING ALL DISPLACEMENTS TO ZERO!";
    if (warned.First(msg)) ProgramWarning(kProg, msg.c_str());
}

// A later block of the selected station's name is never used: said once
// per run for each station.
void OceanTideLoading::WarnRepeated(long s) {
    for (long t = s + 1; t < nstation; ++t) {
        if (OTLLine(t) == 0 || std::strcmp(OTL(t).pt, OTL(s).pt) != 0) continue;
        const std::string msg = std::string(kKind) + " " + file + ": STATION NAME -" + OTL(s).pt +
                                "- LISTED ON LINES " + std::to_string(OTLLine(s)) + " AND " +
                                std::to_string(OTLLine(t)) + " > USING THE FIRST BLOCK!";
        if (warned.First(msg)) ProgramWarning(kProg, msg.c_str());
        return;
    }
}

void OceanTideLoading::SetDoodsonPhasFreq(mjd& epoch) {
    // Julian centuries since J2000 of the epoch itself. The IERS reference
    // output of HARDISP (its published test case of 2009-06-25) is met only
    // with the arguments taken at the epoch as given: moving them to TT
    // (adding TT - UTC, 66.184 s in 2009) shifts the slow arguments and misses
    // that output by up to 1.1e-5 m.
    const long double t = (epoch.GetMJDDec() + 2400000.5L - 2451545.0L) / 36525.0L;
    // Delaunay arguments [deg] (IERS Conventions 2010, eq. 5.43).
    const long double f1 =
        134.96340251L + t * (477198.8675605L + t * (0.0088553333L + t * (0.0000143431L - 0.000000068L * t)));
    const long double f2 =
        357.5291091806L + t * (35999.0502911389L + t * (-0.0001536667L + t * (0.0000000378L - 0.0000000032L * t)));
    const long double f3 =
        93.27209062L + t * (483202.0174577222L + t * (-0.003542L + t * (-0.0000002881L + 0.0000000012L * t)));
    const long double f4 =
        297.8501954694L + t * (445267.1114469445L + t * (-0.0017696111L + t * (0.0000018314L - 0.0000000088L * t)));
    const long double f5 =
        125.04455501L + t * (-1934.1362619722L + t * (0.0020756111L + t * (0.0000021394L - 0.0000000165L * t)));
    // Doodson arguments tau, s, h, p, N', p_s.
    D[0] = 360.0L * epoch.GetSecond() / 86400.0L - f4;
    D[1] = f3 + f5;
    D[2] = D[1] - f4;
    D[3] = D[1] - f1;
    D[4] = -f5;
    D[5] = D[2] - f2;
    // Their rates [cycles per day].
    const long double fd1 = 0.0362916471L + 0.0000000013L * t;
    const long double fd2 = 0.0027377786L;
    const long double fd3 = 0.0367481951L - 0.0000000005L * t;
    const long double fd4 = 0.033863192L - 0.0000000003L * t;
    const long double fd5 = -0.0001470938L + 0.0000000003L * t;
    DD[0] = 1.0L - fd4;
    DD[1] = fd3 + fd5;
    DD[2] = DD[1] - fd4;
    DD[3] = DD[1] - fd1;
    DD[4] = -fd5;
    DD[5] = DD[2] - fd2;
}

void OceanTideLoading::TDFRPH(int line, long double& freq, long double& phase) const {
    freq = 0;
    phase = 0;
    if (line < 0 || line >= otlns::NPREDICTED) return;
    for (int i = 0; i < 6; ++i) {
        freq += IDD[i][line] * DD[i];
        phase += IDD[i][line] * D[i];
    }
    phase = std::fmod(phase, 360.0L);
    if (phase < 0) phase += 360.0L;
}

void OceanTideLoading::ADMINT(mjd& /*epoch*/, const matrix<long double>& ampin,
                              const matrix<long double>& phin, matrix<long double>& amp,
                              matrix<long double>& f, matrix<long double>& p) {
    const int nin = otlns::NCONSTITUENTS;
    const int nt = otlns::NPREDICTED;

    // Admittance points of the constituents found in the table.
    long double rl[nin], aim[nin], rf[nin];
    int k = 0;
    for (int ll = 0; ll < nin; ++ll) {
        for (int kk = 0; kk < nt; ++kk) {
            bool same = true;
            for (int i = 0; i < 6 && same; ++i) same = (IDD[i][kk] == IDT[i][ll]);
            if (!same) continue;
            const long double ph = kDtr * phin(ll);
            rl[k] = ampin(ll) * std::cos(ph) / std::fabs(TAMP[kk]);
            aim[k] = ampin(ll) * std::sin(ph) / std::fabs(TAMP[kk]);
            long double pr;
            TDFRPH(kk, rf[k], pr);
            ++k;
            break;
        }
    }

    // Sorted by frequency; real and imaginary parts follow the permutation.
    RF.Resize(k, 1);
    for (int i = 0; i < k; ++i) RF(i) = rf[i];
    const unsigned short dir = sortns::sort;
    sortns::sort = sortns::ASC;
    RF = sort(RF, IXRF);
    sortns::sort = dir;
    RL.Resize(k, 1);
    AIM.Resize(k, 1);
    for (int i = 0; i < k; ++i) {
        RL(i) = rl[IXRF(i)];
        AIM(i) = aim[IXRF(i)];
    }

    // Points per species: long-period, diurnal, semidiurnal.
    int nsp[3] = {0, 0, 0};
    for (int i = 0; i < k; ++i) {
        if (RF(i) < 0.5L) ++nsp[0];
        else if (RF(i) < 1.5L) ++nsp[1];
        else if (RF(i) < 2.5L) ++nsp[2];
    }

    // Splines of the real and imaginary admittance against frequency.
    matrix<long double> x[3], ur[3], ui[3], sr[3], si[3];
    int first = 0;
    for (int sp = 0; sp < 3; ++sp) {
        const int n = nsp[sp];
        if (n > 0) {
            x[sp].Resize(n, 1);
            ur[sp].Resize(n, 1);
            ui[sp].Resize(n, 1);
            for (int i = 0; i < n; ++i) {
                x[sp](i) = RF(first + i);
                ur[sp](i) = RL(first + i);
                ui[sp](i) = AIM(first + i);
            }
            spline(x[sp], ur[sp], sr[sp]);
            spline(x[sp], ui[sp], si[sp]);
        }
        first += n;
    }

    // Every line of the table with the interpolated admittance. A line of a
    // species without points gets amplitude 0 (it adds nothing to the sum).
    amp.Resize(nt, 1);
    f.Resize(nt, 1);
    p.Resize(nt, 1);
    for (int j = 0; j < nt; ++j) {
        long double fr, ph;
        TDFRPH(j, fr, ph);
        const int sp = IDD[0][j];
        f(j) = fr;
        if (sp < 0 || sp > 2 || nsp[sp] == 0) {
            amp(j) = 0;
            p(j) = ph;
            continue;
        }
        if (sp == 0) ph += 180.0L;
        if (sp == 1) ph += 90.0L;
        const long double re = Evaluate(x[sp], ur[sp], fr, sr[sp]);
        const long double am = Evaluate(x[sp], ui[sp], fr, si[sp]);
        amp(j) = TAMP[j] * std::sqrt(re * re + am * am);
        ph += std::atan2(am, re) / kDtr;
        if (ph > 180.0L) ph -= 360.0L;
        p(j) = ph;
    }
}

void OceanTideLoading::RECURS(matrix<long double>& x, int n, const matrix<long double>& hc, int nf,
                              const matrix<long double>& om, matrix<long double>& scr) {
    // Harmonic values at the start and one step before it.
    for (int i = 0; i < nf; ++i) {
        scr(i, 0) = hc(i, 0);
        scr(i, 1) = hc(i, 0) * std::cos(om(i)) - hc(i, 1) * std::sin(om(i));
        scr(i, 2) = 2.0L * std::cos(om(i));
    }
    x.Resize(n, 1);
    for (int k = 0; k < n; ++k) {
        long double sum = 0;
        for (int j = 0; j < nf; ++j) {
            sum += scr(j, 0);
            const long double sc = scr(j, 0);
            scr(j, 0) = scr(j, 2) * sc - scr(j, 1);
            scr(j, 1) = sc;
        }
        x(k) = sum;
    }
}

void OceanTideLoading::GetDisplacement(mjd& epoch, neu& displacement) {
    displacement = neu(0, 0, 0);
    if (ixOTide < 0 || ixOTide >= nstation) return;

    std::cout.setf(std::ios::fixed, std::ios::floatfield);
    std::cout.precision(14);

    SetDoodsonPhasFreq(epoch);

    const otlData& st = OTL(ixOTide);
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 11; ++i) {
            const neu& a = st.AMP(i);
            const neu& p = st.PHS(i);
            AMP(i) = (c == 0) ? a.u : (c == 1 ? a.e : a.n);
            PHS(i) = (c == 0) ? p.u : (c == 1 ? p.e : p.n);
        }
        if (c == 0) ADMINT(epoch, AMP, PHS, AZ, F, PZ);
        else if (c == 1) ADMINT(epoch, AMP, PHS, AW, F, PW);
        else ADMINT(epoch, AMP, PHS, AS, F, PS);
    }

    const int nt = otlns::NPREDICTED;
    for (int j = 0; j < nt; ++j) {
        PZ(j) *= kDtr;
        PS(j) *= kDtr;
        PW(j) *= kDtr;
        F(j) *= kCpdToRph;
        HCZ(j, 0) = AZ(j) * std::cos(PZ(j));
        HCZ(j, 1) = -AZ(j) * std::sin(PZ(j));
        HCS(j, 0) = AS(j) * std::cos(PS(j));
        HCS(j, 1) = -AS(j) * std::sin(PS(j));
        HCW(j, 0) = AW(j) * std::cos(PW(j));
        HCW(j, 1) = -AW(j) * std::sin(PW(j));
    }

    matrix<long double> x;
    RECURS(x, 1, HCZ, nt, F, SCR);
    const long double up = x(0);
    RECURS(x, 1, HCS, nt, F, SCR);
    const long double south = x(0);
    RECURS(x, 1, HCW, nt, F, SCR);
    const long double west = x(0);

    displacement = neu(-south, -west, up);
}

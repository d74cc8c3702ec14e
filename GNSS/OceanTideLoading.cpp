#include "GNSS/OceanTideLoading.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "GNSS/TimeConverse.h"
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

// The 342 lines of the equilibrium tide (HARDISP, routine ADMINT): Doodson
// multipliers of tau, s, h, p, N', p_s and the Cartwright-Tayler-Edden
// amplitude. Lines 0-108 semidiurnal, 109-262 diurnal, 263-341 long-period.
struct TideLine {
    int idd[6];
    double tamp;
};

// @@TABLE-BEGIN
const TideLine kLines[342] = {
    // Semidiurnal.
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
    // Diurnal.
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
    {{ 1,  3,  0,  0,  2,  0}, .001516},
    {{ 1,  4,  0, -1,  1,  0}, .001514},
    {{ 1, -3,  2,  0, -1,  0}, -.001511},
    {{ 1,  0,  0, -1, -1,  0}, .001383},
    {{ 1,  1, -2,  0, -1,  0}, .001372},
    {{ 1,  1, -1,  0,  0, -1}, .001371},
    {{ 1, -3,  0,  2, -1,  0}, -.001253},
    {{ 1,  1,  0,  0,  2,  0}, -.001075},
    {{ 1, -1, -1,  0,  0,  1}, .001020},
    {{ 1, -1,  1,  0,  0, -1}, .000901},
    {{ 1, -1, -2,  2,  0,  0}, .000865},
    {{ 1, -4,  0,  3,  0,  0}, -.000794},
    {{ 1,  0,  2, -1, -1,  0}, .000788},
    {{ 1,  2, -2,  1,  1,  0}, .000782},
    {{ 1, -1,  2,  0,  1,  0}, -.000747},
    {{ 1,  3, -2,  0,  1,  0}, -.000745},
    {{ 1,  2,  0, -1, -1,  0}, .000670},
    {{ 1,  0,  0,  1, -1,  0}, -.000603},
    {{ 1, -2,  2,  1,  0,  0}, -.000597},
    {{ 1,  4, -2, -1,  0,  0}, .000542},
    {{ 1, -3,  3,  0,  0, -1}, .000542},
    {{ 1, -2,  1,  1,  0, -1}, -.000541},
    {{ 1, -2,  3, -1,  0, -1}, -.000469},
    {{ 1,  0, -2,  1, -1,  0}, -.000440},
    {{ 1, -2, -1,  1,  0,  1}, .000438},
    {{ 1,  4, -2,  1,  0,  0}, .000422},
    {{ 1, -4,  4, -1,  0,  0}, .000410},
    {{ 1, -4,  2,  1, -1,  0}, -.000374},
    {{ 1,  5, -2,  0,  0,  0}, -.000365},
    {{ 1,  3,  0, -2,  1,  0}, .000345},
    {{ 1, -5,  2,  2,  0,  0}, .000335},
    {{ 1,  2,  0,  1,  0,  0}, -.000321},
    {{ 1,  1,  3,  0,  0, -1}, -.000319},
    {{ 1, -2,  0,  1, -2,  0}, .000307},
    {{ 1,  4,  0, -1,  2,  0}, .000291},
    {{ 1,  1, -4,  0,  0,  2}, .000290},
    {{ 1,  5,  0, -2,  0,  0}, -.000289},
    {{ 1, -1,  0,  2,  1,  0}, .000286},
    {{ 1, -2,  1,  0,  0,  0}, .000275},
    {{ 1,  4, -2,  1,  1,  0}, .000271},
    {{ 1, -3,  4, -2,  0,  0}, .000263},
    {{ 1, -1,  3,  0,  0, -1}, -.000245},
    {{ 1,  3, -3,  0,  0,  1}, .000225},
    {{ 1,  5, -2,  0,  1,  0}, .000225},
    {{ 1,  1,  2,  0,  1,  0}, .000221},
    {{ 1,  2,  0,  1,  1,  0}, -.000202},
    {{ 1, -5,  4,  0,  0,  0}, -.000200},
    {{ 1, -2,  0, -1, -2,  0}, -.000199},
    {{ 1,  5,  0, -2,  1,  0}, .000192},
    {{ 1,  1,  2, -2,  0,  0}, .000183},
    {{ 1,  1, -2,  2,  0,  0}, .000183},
    {{ 1, -2,  2,  1,  1,  0}, .000183},
    {{ 1,  0,  3, -1,  0, -1}, -.000170},
    {{ 1,  2, -3,  1,  0,  1}, .000169},
    {{ 1, -2, -2,  3,  0,  0}, .000168},
    {{ 1, -1,  2, -2,  0,  0}, .000162},
    {{ 1, -4,  3,  1,  0, -1}, .000149},
    {{ 1, -4,  0,  3, -1,  0}, -.000147},
    {{ 1, -1, -2,  2, -1,  0}, -.000141},
    {{ 1, -2,  0,  3,  0,  0}, .000138},
    {{ 1,  4,  0, -3,  0,  0}, .000136},
    {{ 1,  0,  1,  1,  0, -1}, .000136},
    {{ 1,  2, -1, -1,  0,  1}, .000127},
    {{ 1,  2, -2,  1, -1,  0}, .000127},
    {{ 1,  0,  0, -1, -2,  0}, -.000126},
    {{ 1,  2,  0,  1,  2,  0}, -.000121},
    {{ 1,  2, -2, -1, -1,  0}, -.000121},
    {{ 1,  0,  0,  1,  2,  0}, .000117},
    {{ 1,  0,  1,  0,  0,  0}, -.000116},
    {{ 1,  2, -1,  0,  0,  0}, -.000114},
    {{ 1,  0,  2, -1,  1,  0}, -.000114},
    {{ 1, -1, -2,  0, -2,  0}, -.000114},
    {{ 1, -2,  1,  1,  0,  1}, .000114},
    {{ 1,  1, -2,  0, -2,  0}, .000113},
    {{ 1,  2,  2, -1,  0,  0}, .000109},
    {{ 1, -1,  0,  0,  1,  0}, .000108},
    {{ 1,  1, -2,  0,  1,  0}, .000106},
    {{ 1, -2,  0,  1,  1,  0}, -.000106},
    {{ 1, -1,  0,  0, -2,  0}, -.000106},
    {{ 1,  3,  0,  0, -1,  0}, .000105},
    {{ 1, -2,  2, -1,  1,  0}, .000104},
    {{ 1, -3,  2,  0,  1,  0}, -.000103},
    {{ 1,  1,  1,  0,  1, -1}, -.000100},
    {{ 1,  1, -1,  0,  1,  1}, -.000100},
    {{ 1, -1,  1,  0, -1, -1}, -.000100},
    {{ 1, -1, -1,  0, -1,  1}, .000099},
    {{ 1,  0,  0, -1,  1,  0}, -.000098},
    {{ 1,  1,  0,  0, -2,  0}, .000093},
    {{ 1,  1, -3,  0,  1,  1}, .000093},
    {{ 1,  1, -3,  0, -1,  1}, .000090},
    {{ 1, -3,  0,  2,  1,  0}, -.000088},
    {{ 1,  1,  2,  0, -1,  0}, .000083},
    {{ 1,  2,  0, -1,  2,  0}, -.000083},
    {{ 1,  3, -2,  0, -1,  0}, -.000082},
    {{ 1, -1,  2,  0, -1,  0}, -.000081},
    {{ 1,  2,  1, -1,  0, -1}, -.000079},
    {{ 1,  0, -1,  1,  0,  1}, -.000077},
    {{ 1,  1,  1,  0, -1, -1}, -.000075},
    {{ 1,  1, -1,  0, -1,  1}, -.000075},
    {{ 1,  4,  0, -1, -1,  0}, -.000075},
    {{ 1, -4,  2,  1,  1,  0}, .000071},
    {{ 1,  0, -2,  1,  1,  0}, .000071},
    {{ 1, -2,  2, -1, -2,  0}, -.000071},
    {{ 1,  3,  1,  0,  0, -1}, .000068},
    {{ 1,  3, -1,  0,  0,  1}, .000068},
    {{ 1,  3,  0, -2, -1,  0}, .000065},
    {{ 1, -1,  0,  2, -1,  0}, .000065},
    {{ 1, -3,  2,  0, -2,  0}, .000064},
    {{ 1, -2,  1, -1,  0,  1}, .000064},
    {{ 1, -2,  1,  1, -1, -1}, .000064},
    {{ 1, -2, -1,  1, -1,  1}, -.000064},
    {{ 1,  1, -1,  0,  1, -1}, -.000060},
    {{ 1,  1, -1,  0, -1, -1}, .000056},
    {{ 1, -3,  1,  0,  0,  1}, .000056},
    {{ 1, -3,  0,  2, -2,  0}, .000053},
    {{ 1,  0,  1, -1,  0, -1}, .000053},
    {{ 1,  0, -1, -1,  0,  1}, .000053},
    {{ 1,  3,  1,  0,  1, -1}, -.000053},
    {{ 1,  3, -1,  0,  1,  1}, .000053},
    {{ 1, -3,  1,  2,  0, -1}, .000053},
    {{ 1, -3, -1,  2,  0,  1}, .000052},
    {{ 1, -1, -1,  0,  1,  1}, .000050},
    // Long-period.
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
    {{ 0,  4, -1,  0,  0, -1}, -.000056},
    {{ 0,  2,  1, -2,  0,  1}, .000055},
    {{ 0,  5,  0, -1,  0,  0}, -.000051},
};
// @@TABLE-END

const char* const kProg = "Quorel";

// One line of at most 511 characters into buf (terminated, without the line
// end; the rest of a longer line is skipped). False at the end of the file
// when nothing was read.
bool ReadLine(std::FILE* f, char* buf, int size) {
    int n = 0;
    int ch;
    bool any = false;
    while ((ch = std::fgetc(f)) != EOF) {
        any = true;
        if (ch == '\n') break;
        if (n < size - 1) buf[n++] = static_cast<char>(ch);
    }
    if (n > 0 && buf[n - 1] == '\r') --n;
    buf[n] = '\0';
    return any;
}

// The number held in buf[pos, pos + width) (leading and trailing blanks
// allowed, nothing else). False when the field lies past the line's end, is
// empty or holds anything but one number.
bool FieldNumber(const char* buf, int pos, int width, long double& v) {
    const int len = static_cast<int>(std::strlen(buf));
    if (pos >= len) return false;
    char fld[64];
    int n = 0;
    for (int i = pos; i < pos + width && i < len && n < 63; ++i) fld[n++] = buf[i];
    fld[n] = '\0';
    char* end = nullptr;
    const double x = std::strtod(fld, &end);
    if (end == fld) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0') return false;
    v = x;
    return true;
}

// Eleven values of one data line, constituent i in columns 1 + 7 i to 7 + 7 i.
bool DataLine(const char* buf, long double v[11]) {
    for (int i = 0; i < 11; ++i)
        if (!FieldNumber(buf, 1 + 7 * i, 7, v[i])) return false;
    return true;
}

// Longitude, latitude, height [deg] of a block's header line: the three
// numbers after "lon/lat:", or else the fields from columns 49, 59 and 69.
void HeaderPosition(const char* buf, long double& lon, long double& lat, long double& h) {
    lon = lat = h = 0;
    const char* p = std::strstr(buf, "lon/lat:");
    if (p != nullptr) {
        p += 8;
        long double* out[3] = {&lon, &lat, &h};
        for (int i = 0; i < 3; ++i) {
            char* end = nullptr;
            const double x = std::strtod(p, &end);
            if (end == p) break;
            *out[i] = x;
            p = end;
        }
        return;
    }
    const int len = static_cast<int>(std::strlen(buf));
    const int col[3] = {49, 59, 69};
    long double* out[3] = {&lon, &lat, &h};
    for (int i = 0; i < 3; ++i) {
        if (col[i] >= len) break;
        *out[i] = std::strtod(buf + col[i], nullptr);
    }
}

// Skips the header: every line up to and including the first one that
// contains "$$ END HEADER"; a file that ends before it cannot be read.
void SkipHeader(std::FILE* f, char* buf, int size) {
    if (!ReadLine(f, buf, size)) {
        std::fclose(f);
        ProgramError(kProg, "OCEAN TIDE LOADING FILE CAN NOT BE READ!");
    }
    while (std::strstr(buf, "$$ END HEADER") == nullptr) {
        if (!ReadLine(f, buf, size)) {
            std::fclose(f);
            ProgramError(kProg, "OCEAN TIDE LOADING FILE CAN NOT BE READ!");
        }
    }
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
    const int size = 512;
    char buf[size];

    // Counting pass.
    std::FILE* f = std::fopen(file, "rb");
    if (f == nullptr) ProgramError(kProg, "OCEAN TIDE LOADING FILE CAN NOT BE READ!");
    SkipHeader(f, buf, size);
    nstation = 0;
    for (;;) {
        if (!ReadLine(f, buf, size)) break;
        if (std::strstr(buf, "$$ END TABLE") != nullptr) break;
        if (!ReadLine(f, buf, size)) break;
        ++nstation;
        bool ok = true;
        for (int k = 3; k <= 11 && ok; ++k) ok = ReadLine(f, buf, size);
        if (!ok) {
            char msg[size + 80];
            std::snprintf(msg, sizeof msg, "PROBLEM READING BLQ FILE: STATION NUMBER %3ld [%s]!",
                          nstation, buf);
            ProgramWarning(kProg, msg);
            break;
        }
    }
    std::fclose(f);

    OTL.Resize(static_cast<int>(nstation), 1);
    ixOTide = -1;
    if (nstation == 0) return;

    // Reading pass.
    f = std::fopen(file, "rb");
    if (f == nullptr) ProgramError(kProg, "OCEAN TIDE LOADING FILE CAN NOT BE READ!");
    SkipHeader(f, buf, size);
    for (long s = 0; s < nstation; ++s) {
        if (!ReadLine(f, buf, size)) {
            std::fclose(f);
            ProgramError(kProg, "OCEAN TIDE LOADING FILE CORRUPTED!");
        }
        otlData& st = OTL(s);
        if (std::strstr(buf, "$$ END TABLE") != nullptr) break;  // station left empty
        // Name line.
        if (!ReadLine(f, buf, size)) {
            std::fclose(f);
            ProgramError(kProg, "OCEAN TIDE LOADING FILE CORRUPTED!");
        }
        trim(buf);
        // Names are cut to the member's width.
        const size_t len = std::min(std::strlen(buf), sizeof st.pt - 1);
        std::memcpy(st.pt, buf, len);
        st.pt[len] = '\0';
        // Two comment lines and the block's header line.
        for (int k = 3; k <= 5; ++k)
            if (!ReadLine(f, buf, size)) {
                std::fclose(f);
                ProgramError(kProg, "OCEAN TIDE LOADING FILE CORRUPTED!");
            }
        long double lon, lat, h;
        HeaderPosition(buf, lon, lat, h);
        st.ptPos.Set(lat * kDtr, lon * kDtr, h * kDtr);
        // Amplitudes (up, west, south), then phases (sign reversed).
        for (int k = 0; k < 6; ++k) {
            long double v[11];
            if (!ReadLine(f, buf, size) || !DataLine(buf, v)) {
                std::fclose(f);
                ProgramError(kProg, "OCEAN TIDE LOADING FILE CORRUPTED!");
            }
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
    }
    std::fclose(f);
}

void OceanTideLoading::SetStation(const char* name) {
    ixOTide = -1;
    for (long s = 0; s < nstation; ++s) {
        if (std::strcmp(OTL(s).pt, name) == 0) {
            ixOTide = s;
            return;
        }
    }
    const std::string msg = std::string("STATION NAME -") + name +
                            "- NOT LISTED IN BLQ FILE > SETTING ALL DISPLACEMENTS TO ZERO!";
    ProgramWarning(kProg, msg.c_str());
}

void OceanTideLoading::SetDoodsonPhasFreq(mjd& epoch) {
    // Julian centuries of TT since J2000 of the epoch taken as UTC.
    const long double t =
        (epoch.GetMJDDec() + 2400000.5L - 2451545.0L +
         (static_cast<long double>(LeapSecond(epoch)) + 19.0L + 32.184L) / 86400.0L) /
        36525.0L;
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

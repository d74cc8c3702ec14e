#include "GNSS/IONEXData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <istream>
#include <limits>
#include <string>
#include <vector>

#include "GNSS/TimeConverse.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

const char* const kProg = "Quorel";
// Largest number of values of one map set (maps x heights x rows x longitudes).
const double kMaxGrid = 2.0e7;

// Ends the run naming the file of h: for the faults of the maps as a whole.
[[noreturn]] void Fail(const IONEXHeader& h, const std::string& text) {
    prgfield::ReaderError(prgfield::FieldAt{"IONEX FILE", h.source, 0}, text);
}

std::string Num(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.4g", v);
    return b;
}

// Calendar text of an epoch, "YYYY-MM-DD hh:mm:ss".
std::string EpochText(const mjd& t) {
    const ymdhms d = mjd2ymdhms(t);
    char b[64];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02.0f", d.GetYear(), d.GetMonth(),
                  d.GetDay(), d.GetHour(), d.GetMinute(), static_cast<double>(d.GetSecond()));
    return b;
}

// Number of grid points from first to last with the step; the quotient is
// rounded within 1e-6 so that a step like 0.1 does not lose its last point.
long GridCount(double first, double last, double step) {
    const double q = (last - first) / step;
    if (!(q > -1e6 && q < 1e6)) return -1;
    return static_cast<long>(std::floor(q + 1e-6)) + 1;
}

// Reader of the data section: counts lines (on from the header's, so that
// the numbers are those of the file) and names what it expects.
class MapReader {
public:
    MapReader(std::istream& is, const IONEXHeader& h) : is_(is), at_{"IONEX FILE", h.source, h.headLines} {}

    // Next line that is not blank; false at the end of the file.
    bool Next(std::string& line) {
        while (prgfield::ReadTextLine(is_, line, at_))
            if (!prgfield::IsBlankLine(line)) return true;
        return false;
    }
    // Next non-blank line, which must carry label.
    void Expect(std::string& line, const char* label, const std::string& where) {
        if (!Next(line)) prgfield::FileError(at_, "ENDS BEFORE \"" + std::string(label) + "\" OF " + where + "!");
        if (line.find(label) == std::string::npos)
            prgfield::ReaderError(at_, "\"" + std::string(label) + "\" EXPECTED FOR " + where + "!");
    }
    // n integer values of one latitude row, over as many lines as needed;
    // out holds as many values as were read.
    void Values(long n, std::vector<long>& out, const std::string& where) {
        long k = 0;
        out.clear();
        std::string line;
        while (k < n) {
            if (!Next(line)) prgfield::FileError(at_, "ENDS WITHIN " + where + "!");
            const char* p = line.c_str();
            while (true) {
                while (*p == ' ' || *p == '\t') ++p;
                if (*p == '\0') break;
                char* end = nullptr;
                const long v = std::strtol(p, &end, 10);
                if (end == p || (*end != '\0' && *end != ' ' && *end != '\t'))
                    prgfield::ReaderError(at_, "WRONG MAP VALUE IN " + where + "!");
                if (k >= n) prgfield::ReaderError(at_, "TOO MANY MAP VALUES IN " + where + "!");
                out.push_back(v);
                ++k;
                p = end;
            }
        }
    }
    // The next non-blank line without reading past it (blank lines before it
    // are passed over); false at the end of the file.
    bool Peek(std::string& line) {
        while (is_.peek() != EOF) {
            const std::streampos mark = is_.tellg();
            prgfield::FieldAt at = at_;
            prgfield::ReadTextLine(is_, line, at);
            if (prgfield::IsBlankLine(line)) {
                at_.line = at.line;
                continue;
            }
            is_.seekg(mark);
            return true;
        }
        is_.clear();
        return false;
    }
    const prgfield::FieldAt& At() const { return at_; }

private:
    std::istream& is_;
    prgfield::FieldAt at_;  // at_.line: lines of the file read so far
};

// Largest plausible map value [TECU]: the vertical electron content of the
// Earth's ionosphere stays below a few hundred TEC units; small negative
// values come from the fit of a map.
const long double kTecMin = -100, kTecMax = 1000;

// Map value of a raw number: 9999 (not available) as a NaN, else raw *
// 10^exponent, which must lie within the plausible range (RMS: not negative).
// The error names value l (from 0) of the row; the name is made only then,
// as this runs for every value of every map.
long double MapValue(long raw, long double scale, bool rms, const MapReader& rd, const std::string& row, long l) {
    if (raw == 9999) return std::numeric_limits<long double>::quiet_NaN();
    const long double v = raw * scale;
    if (!(v >= (rms ? 0 : kTecMin) && v <= kTecMax))
        prgfield::FieldError(rd.At(), row + " VALUE " + std::to_string(l + 1),
                             "OUT OF RANGE [" + std::to_string(raw) + "]");
    return v;
}

// One TEC or RMS map (all heights and rows) into grid t at map index e, or
// only checked when t is null; its epoch, and where the epoch stands.
void ReadMap(MapReader& rd, const IONEXData& d, TEC* t, long e, const char* kind, mjd& epoch,
             prgfield::FieldAt& epochAt) {
    const IONEXHeader& h = d.ihead;
    const std::string startLabel = std::string("START OF ") + kind + " MAP";
    const std::string endLabel = std::string("END OF ") + kind + " MAP";
    const std::string where = std::string(kind) + " MAP " + std::to_string(e + 1);
    const bool rms = std::string(kind) == "RMS";
    std::string line;
    rd.Expect(line, startLabel.c_str(), where);
    rd.Expect(line, "EPOCH OF CURRENT MAP", where);
    epochAt = rd.At();
    epoch = IonexEpoch(line, epochAt, "EPOCH OF " + where);
    const long double scale = std::pow(10.0L, static_cast<long double>(h.exponent));
    std::vector<long> row;  // grows with the values read, whatever nlon says
    for (long ih = 0; ih < d.nhgt; ++ih) {
        for (long b = d.nlat - 1; b >= 0; --b) {
            // The file gives rows from lat1 (north) southwards.
            const double lat = h.lat1 + (d.nlat - 1 - b) * h.dlat;
            const std::string rowWhere = where + " ROW " + Num(lat);
            rd.Expect(line, "LAT/LON1/LON2/DLON/H", rowWhere);
            const double rowLat = prgfield::DoubleField(line, 2, 8, -90, 90, rd.At(), rowWhere + " LAT");
            if (std::fabs(rowLat - lat) >= 0.5 * std::fabs(h.dlat))
                prgfield::ReaderError(rd.At(), "LATITUDE " + Num(rowLat) + " WHERE " + Num(lat) + " EXPECTED IN " +
                                                   where + "!");
            rd.Values(d.nlon, row, rowWhere);
            for (long l = 0; l < d.nlon; ++l) {
                const long double v = MapValue(row[l], scale, rms, rd, rowWhere, l);
                if (t != nullptr) (*t)(e, ih, b, l) = v;
            }
        }
    }
    rd.Expect(line, endLabel.c_str(), where);
}

// The TEC maps and the RMS maps that may follow, stored into d (its grids
// sized) or, with store false, only checked: the first pass, which refuses
// a file that holds less than its header announces before anything is
// sized. True when the file holds RMS maps.
bool ReadMapSets(MapReader& rd, IONEXData& d, bool store) {
    prgfield::FieldAt epochAt = rd.At();
    std::vector<mjd> eph;  // epochs of the TEC maps read so far
    for (long e = 0; e < d.neph; ++e) {
        mjd epoch;
        ReadMap(rd, d, store ? &d.TECVAL : nullptr, e, "TEC", epoch, epochAt);
        eph.push_back(epoch);
        if (store) d.EPH(e) = epoch;
        // Maps are spaced by the interval; the delay relies on it.
        const long double off = epoch - eph[0];
        if (std::fabs(off - static_cast<long double>(e) * d.ihead.interval) > 0.5L)
            prgfield::ReaderError(epochAt, "EPOCH OF TEC MAP " + std::to_string(e + 1) + " (" + EpochText(epoch) +
                                               ") NOT AT THE MAP INTERVAL!");
    }
    // A further TEC map means the map count of the header is wrong. RMS maps
    // are optional: without them every RMS value is not available.
    std::string line;
    const bool more = rd.Peek(line);
    if (more && line.find("START OF TEC MAP") != std::string::npos)
        prgfield::ReaderError(prgfield::FieldAt{rd.At().kind, rd.At().file, rd.At().line + 1},
                              "MORE TEC MAPS THAN \"# OF MAPS IN FILE\"!");
    if (!more || line.find("START OF RMS MAP") == std::string::npos) return false;
    for (long e = 0; e < d.neph; ++e) {
        mjd epoch;
        ReadMap(rd, d, store ? &d.TECRMS : nullptr, e, "RMS", epoch, epochAt);
        if (std::fabs(epoch - eph[e]) > 0.5L)
            prgfield::ReaderError(epochAt, "EPOCH OF RMS MAP " + std::to_string(e + 1) + " (" + EpochText(epoch) +
                                               ") DIFFERS FROM ITS TEC MAP!");
    }
    return true;
}

}  // namespace

IONEXData::IONEXData(IONEXHeader& head) : neph(0), nhgt(0), nlat(0), nlon(0), ihead(head) {}

void IONEXData::SetDimensions() {
    CheckDimensions();
    SizeGrids();
}

void IONEXData::CheckDimensions() {
    const IONEXHeader& h = ihead;
    if (h.nMaps < 2)
        Fail(h, "NEEDS AT LEAST TWO MAPS [# OF MAPS IN FILE: " + std::to_string(h.nMaps) + "]!");
    if (h.interval <= 0)
        Fail(ihead, "IONEX MAP INTERVAL MUST BE POSITIVE [INTERVAL: " + std::to_string(h.interval) + "]!");
    if (!(h.BaseR > 0.0)) Fail(ihead, "IONEX BASE RADIUS MUST BE POSITIVE!");
    // The single layer lies at HGT1: a header without that line, or with 0,
    // would put it on the ground.
    if (!(h.hgt1 > 0.0)) Fail(ihead, "IONEX LAYER HEIGHT MUST BE POSITIVE [HGT1 / HGT2 / DHGT]!");
    if (!(h.dlat < 0.0))
        Fail(ihead, "IONEX LATITUDE STEP MUST BE NEGATIVE (FIRST LATITUDE NORTH OF THE LAST) [DLAT: " +
             Num(h.dlat) + "]!");
    if (h.dlon == 0.0) Fail(ihead, "IONEX LONGITUDE STEP IS ZERO!");
    neph = h.nMaps;
    nhgt = std::fabs(h.dhgt) < 0.0001 ? 1 : GridCount(h.hgt1, h.hgt2, h.dhgt);
    nlat = GridCount(h.lat1, h.lat2, h.dlat);
    nlon = GridCount(h.lon1, h.lon2, h.dlon);
    if (nhgt < 1) Fail(ihead, "IONEX HEIGHT GRID NOT VALID [HGT1 / HGT2 / DHGT]!");
    if (nlat < 2) Fail(ihead, "IONEX LATITUDE GRID NEEDS AT LEAST TWO ROWS [LAT1 / LAT2 / DLAT]!");
    if (nlon < 2) Fail(ihead, "IONEX LONGITUDE GRID NEEDS AT LEAST TWO POINTS [LON1 / LON2 / DLON]!");
    if (static_cast<double>(neph) * nhgt * nlat * nlon > kMaxGrid) Fail(ihead, "IONEX MAP GRID TOO LARGE!");
}

void IONEXData::SizeGrids() {
    EPH.Resize(static_cast<int>(neph), 1);
    TECVAL.Resize(neph, nhgt, nlat, nlon);
    TECRMS.Resize(neph, nhgt, nlat, nlon);
}

std::istream& operator>>(std::istream& is, IONEXData& d) {
    d.CheckDimensions();
    // The first pass checks every map without storing it, so that a header
    // whose grid the file does not fill ends the run at the line where the
    // maps fall short, before the grids are sized; the second pass reads the
    // same lines into them.
    const std::streampos start = is.tellg();
    if (start == std::streampos(-1)) Fail(d.ihead, "MAPS CAN NOT BE READ TWICE (NOT A REGULAR FILE)!");
    {
        MapReader check(is, d.ihead);
        ReadMapSets(check, d, false);
    }
    d.SizeGrids();
    is.clear();
    is.seekg(start);
    MapReader rd(is, d.ihead);
    if (!ReadMapSets(rd, d, true))
        d.TECRMS.Resize(d.neph, d.nhgt, d.nlat, d.nlon, std::numeric_limits<long double>::quiet_NaN());
    return is;
}

long double IONEXData::Node(const TEC& t, long e, long b, long l) const {
    const long double v = t(e, 0, b, l);
    if (std::isnan(v)) {
        const double lat = ihead.lat2 + b * std::fabs(ihead.dlat);
        const double lon = ihead.lon1 + l * ihead.dlon;
        Fail(ihead, "IONEX MAP VALUE NOT AVAILABLE (9999) AT EPOCH " + EpochText(EPH(e)) + ", LATITUDE " +
             Num(lat) + ", LONGITUDE " + Num(lon) + "!");
    }
    return v;
}

long double IONEXData::InterpolateTECGrid(const TEC& t, long e, long iB1, long iB2, long iL1,
                                          long iL2, long double dbeta, long double dla) const {
    const long double w[4] = {(1 - dla) * (1 - dbeta), dla * (1 - dbeta), (1 - dla) * dbeta,
                              dla * dbeta};
    const long bb[4] = {iB1, iB1, iB2, iB2};
    const long ll[4] = {iL1, iL2, iL1, iL2};
    long double v = 0;
    for (int k = 0; k < 4; ++k)
        if (w[k] != 0) v += w[k] * Node(t, e, bb[k], ll[k]);
    return v;
}

long double IONEXData::InterpolateTECTime(long double v1, long double v2, long double dsec) {
    return (1 - dsec) * v1 + dsec * v2;
}

void IONEXData::LonIndex(long double la, long& iL1, long& iL2, long double& dla) const {
    const long double lon1 = ihead.lon1, lon2 = ihead.lon2, dlon = ihead.dlon;
    if (std::fabs(la - lon1) < 1e-6L) {
        iL1 = 0; iL2 = 1; dla = 0;
    } else if (std::fabs(la - lon2) < 1e-6L) {
        iL1 = nlon - 2; iL2 = nlon - 1; dla = 1;
    } else {
        iL1 = static_cast<long>((la - lon1) / dlon);
        iL2 = iL1 + 1;
        dla = (la - lon1 - iL1 * dlon) / dlon;
    }
    if (iL1 < 0) Fail(ihead, "LONGITUDE FOR IONOSPHERE DELAY INPROPER [iL1<0]!");
    if (iL1 >= nlon) Fail(ihead, "LONGITUDE FOR IONOSPHERE DELAY INPROPER [iL1]!");
    if (iL2 >= nlon) Fail(ihead, "LONGITUDE FOR IONOSPHERE DELAY INPROPER [iL2]!");
}

long double IONEXData::CalcIonDelay(const long double& secd, const long double& beta,
                                    const long double& la, const long double& elev,
                                    const int& Unit, int& Type, const int& tecv) {
    const IONEXHeader& h = ihead;
    if (neph < 2 || h.interval <= 0) Fail(ihead, "IONEX MAPS ARE NOT READ!");
    const TEC& grid = tecv == 0 ? TECVAL : TECRMS;

    // Seconds of the day of the first map.
    const long double secd1 = EPH(0).GetSecond();
    if (Type < 0 || Type > 2) {
        Type = 2;
        ProgramWarning(kProg, "IONEX DELAY TYPE INCORRECT - USING TYPE 3!");
    }

    // Maps around the epoch and the time fraction.
    long iT1 = static_cast<long>(secd - secd1) / h.interval;
    if (iT1 < -1) Fail(ihead, "SECONDS OF DAY FOR IONOSPHERE DELAY INPROPER [iT1<-1]!");
    if (iT1 == -1) iT1 = 0;
    if (iT1 == h.nMaps - 1) iT1 = h.nMaps - 2;
    const long iT2 = iT1 + 1;
    const long double dsec = (secd - secd1 - static_cast<long double>(h.interval) * iT1) / h.interval;
    if (iT1 >= h.nMaps) Fail(ihead, "SECONDS OF DAY FOR IONOSPHERE DELAY INPROPER [iT1]!");
    if (iT2 >= h.nMaps) Fail(ihead, "SECONDS OF DAY FOR IONOSPHERE DELAY INPROPER [iT2]!");

    // Latitude rows from the southern edge lat2.
    const long double adlat = std::fabs(h.dlat);
    long iB1 = static_cast<long>((beta - h.lat2) / adlat);
    if (iB1 < -1) Fail(ihead, "LATITUDE FOR IONOSPHERE DELAY INPROPER [iB1<-1]!");
    if (iB1 == -1) iB1 = 0;
    if (iB1 == nlat - 1) iB1 = nlat - 2;
    const long iB2 = iB1 + 1;
    const long double dbeta = (beta - h.lat2 - iB1 * adlat) / adlat;
    if (iB1 >= nlat) Fail(ihead, "LATITUDE FOR IONOSPHERE DELAY INPROPER [iB1]!");
    if (iB2 >= nlat) Fail(ihead, "LATITUDE FOR IONOSPHERE DELAY INPROPER [iB2]!");

    long double V = 0;
    if (Type == ionexns::PROC1) {
        long iL1, iL2;
        long double dla;
        LonIndex(la, iL1, iL2, dla);
        V = Node(grid, dsec < 0.5L ? iT1 : iT2, dbeta < 0.5L ? iB1 : iB2, dla < 0.5L ? iL1 : iL2);
    } else if (Type == ionexns::PROC2) {
        long iL1, iL2;
        long double dla;
        LonIndex(la, iL1, iL2, dla);
        const long double V1 = dsec != 1 ? InterpolateTECGrid(grid, iT1, iB1, iB2, iL1, iL2, dbeta, dla) : 0;
        const long double V2 = dsec != 0 ? InterpolateTECGrid(grid, iT2, iB1, iB2, iL1, iL2, dbeta, dla) : 0;
        V = InterpolateTECTime(V1, V2, dsec);
    } else {
        // Each map is taken at the longitude that keeps the Sun fixed between
        // the two map epochs (360 degrees per day), then the two are
        // combined linearly in time.
        const long double rot = static_cast<long double>(h.interval) * 360.0L / 86400.0L;
        long double la1 = la + dsec * rot;
        long double la2 = la - (1 - dsec) * rot;
        for (long double* x : {&la1, &la2}) {
            while (*x > 180) *x -= 360;
            while (*x < -180) *x += 360;
        }
        long iL1, iL2;
        long double dla;
        long double V1 = 0, V2 = 0;
        if (dsec != 1) {
            LonIndex(la1, iL1, iL2, dla);
            V1 = InterpolateTECGrid(grid, iT1, iB1, iB2, iL1, iL2, dbeta, dla);
        }
        if (dsec != 0) {
            LonIndex(la2, iL1, iL2, dla);
            V2 = InterpolateTECGrid(grid, iT2, iB1, iB2, iL1, iL2, dbeta, dla);
        }
        V = InterpolateTECTime(V1, V2, dsec);
    }

    // Single-layer mapping: sin z' = R / (R + H) sin z, z = 90 deg - elev.
    const long double pi = 3.141592653589793;
    const long double zp =
        std::asin(h.BaseR / (h.BaseR + h.hgt1) * std::sin(pi / 2 - elev * pi / 180));
    const long double S = V / std::cos(zp);
    // 40.3e16 / f1^2: metres of L1 delay per TEC unit.
    return Unit == ionexns::DIST ? S * 0.1623724475119947L : S;
}

#include "GNSS/myIono.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "GNSS/TimeConverse.h"
#include "GNSS/WarnText.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

const char* const kProg = "Quorel";
const char* const kKind = "myIONO FILE";

bool IsRecord(const std::string& s) { return !s.empty() && s[0] != '#' && !prgfield::IsBlankLine(s); }

// The file can't be opened (a FIFO, a socket or a directory is not opened)
// or has no first line.
[[noreturn]] void CantRead(const char* file) {
    ProgramError(kProg, InputFrameText("myIONO FILE CAN NOT BE READ!", file));
}

// Plausible limits of a record: a modified Julian day of the calendar
// range 1901-2199; a vertical delay on L1 of at most 100 m (300 TECU, the
// strongest ionosphere, is some 50 m) and its RMS; a rate of at most
// 100 m per hour and its RMS.
const long kMinDay = kFirstMJD, kMaxDay = kLastMJD;
const long double kMaxDelay = 100, kMaxRate = 100;

// One record of the file: each number fills its field (columns 0, 8, 16,
// 30, 39, 55); the last one read reaches to the next blank.
struct Record {
    long day;
    long double sec, val, rms, rate, rateRms;
};

Record ParseRecord(const std::string& line, bool linear, const prgfield::FieldAt& at) {
    using prgfield::RealField;
    Record r{};
    r.day = prgfield::IntField(line, 0, 8, kMinDay, kMaxDay, at, "MJD");
    r.sec = RealField(line, 8, 16, 0, std::nextafter(86400.0L, 0.0L), at, "SECONDS OF DAY");
    r.val = RealField(line, 16, 30, -kMaxDelay, kMaxDelay, at, "VALUE");
    const std::size_t rmsEnd = linear ? 39 : prgfield::WordEnd(line, 30);
    r.rms = RealField(line, 30, rmsEnd, 0, kMaxDelay, at, "RMS");
    if (linear) {
        r.rate = RealField(line, 39, 55, -kMaxRate, kMaxRate, at, "RATE");
        r.rateRms = RealField(line, 55, prgfield::WordEnd(line, 55), 0, kMaxRate, at, "RATE RMS");
    }
    return r;
}

}  // namespace

myIono::myIono() : neph(0), myIonoType(-1), IonoIx(-1), interval(-1), DeltaT(0) { file[0] = '\0'; }

void myIono::SetFile(const char* name) { CopyFileName(file, name, sizeof file); }

void myIono::ReadFile() {
    prgfield::ReadingFile reading(kKind, file);
    std::string line;
    // First pass: type and number of records.
    {
        std::ifstream in = OpenInput(file);
        prgfield::FieldAt at{kKind, file, 0};
        if (!in || !prgfield::ReadTextLine(in, line, at)) CantRead(file);
        if (line.find("LINEAR") != std::string::npos) myIonoType = myIonons::LINEAR;
        else if (line.find("EPOCH BY EPOCH") != std::string::npos) myIonoType = myIonons::EPOCH;
        else prgfield::ReaderError(at, "TYPE UNKNOWN - NEITHER \"LINEAR\" NOR \"EPOCH BY EPOCH\"!");
        neph = 0;
        while (prgfield::ReadTextLine(in, line, at))
            if (IsRecord(line)) ++neph;
        if (neph == 0) prgfield::FileError(at, "HOLDS NO RECORDS!");
    }

    const bool linear = myIonoType == myIonons::LINEAR;
    const int ncol = linear ? 2 : 1;
    eph.Resize(static_cast<int>(neph), 1);
    VAL.Resize(static_cast<int>(neph), ncol, 0.0L);
    RMS.Resize(static_cast<int>(neph), ncol, 0.0L);
    IonoIx = -1;

    // Second pass: the records.
    std::ifstream in = OpenInput(file);
    prgfield::FieldAt at{kKind, file, 0};
    if (!in || !prgfield::ReadTextLine(in, line, at)) CantRead(file);
    long i = 0;
    while (i < neph && prgfield::ReadTextLine(in, line, at)) {
        if (!IsRecord(line)) continue;
        const Record r = ParseRecord(line, linear, at);
        const int ii = static_cast<int>(i);
        eph(ii) = mjd(r.day, r.sec);
        VAL(ii, 0) = r.val;
        RMS(ii, 0) = r.rms;
        if (linear) {
            VAL(ii, 1) = r.rate;
            RMS(ii, 1) = r.rateRms;
        }
        if (i > 0 && !(eph(ii) > eph(ii - 1)))
            prgfield::ReaderError(at, "EPOCHS NOT INCREASING!");
        ++i;
    }
    if (i < neph) ProgramError(kProg, FileFrameText("myIONO FILE CAN NOT BE READ!", file));

    // Smallest spacing of consecutive records; a single record has none.
    interval = 0;
    for (int k = 1; k < static_cast<int>(neph); ++k) {
        const long double d = eph(k) - eph(k - 1);
        if (k == 1 || d < interval) interval = d;
    }
}

void myIono::SetIonoIndex(const mjd& t) {
    if (myIonoType == myIonons::LINEAR) SetIonoIxLINEAR(t);
    else if (myIonoType == myIonons::EPOCH) SetIonoIxEPOCH(t);
}

void myIono::SetIonoIndex(const mjd& t, long ix) {
    if (myIonoType == myIonons::LINEAR) SetIonoIxLINEAR(t, ix);
    else if (myIonoType == myIonons::EPOCH) SetIonoIxEPOCH(t, ix);
}

void myIono::GetIonoDelay(const mjd& t, long double& delay) {
    if (myIonoType == myIonons::LINEAR) GetIonoDelayLINEAR(t, delay);
    else if (myIonoType == myIonons::EPOCH) GetIonoDelayEPOCH(t, delay);
}

namespace {
const char* const kLinFirst =
    "IONO INDEX SET TO ZERO (0) - INPUT EPOCH PRIOR TO FIRST IONO EPOCH (<900s)";
const char* const kLinLast =
    "IONO INDEX SET TO LAST (neph-1) - INPUT EPOCH LATER THAN LAST IONO EPOCH (>INTERVAL+900s)";
const char* const kEpFirst =
    "IONO INDEX SET TO ZERO (0) - INPUT EPOCH PRIOR TO FIRST IONO EPOCH (<3*INTERVALs)";
const char* const kEpLast =
    "IONO INDEX SET TO LAST (neph-1) - INPUT EPOCH LATER THAN LAST IONO EPOCH (>3*INTERVALs)";
}  // namespace

// The index is set at every epoch: each range warning is said once.
void myIono::Warn(const char* text, const mjd& t) {
    if (warned.First(text)) ProgramWarning(kProg, text + WarnAt(t));
}

void myIono::SetIonoIxLINEAR(const mjd& t) {
    if (neph < 1) return;
    const int last = static_cast<int>(neph - 1);
    if (t <= eph(0)) {
        IonoIx = 0;
        if (eph(0) - t > 900) Warn(kLinFirst, t);
    } else if (t >= eph(last)) {
        IonoIx = last;
        if (t - eph(last) > interval + 900) Warn(kLinLast, t);
    } else {
        for (int i = 0; i < last; ++i)
            if (eph(i) <= t && t < eph(i + 1)) {
                IonoIx = i;
                break;
            }
    }
}

void myIono::SetIonoIxLINEAR(const mjd& t, long ix) {
    if (ix < 0 || ix >= neph) {
        SetIonoIxLINEAR(t);
        return;
    }
    const long last = neph - 1;
    if ((ix == 0 && t <= eph(0)) || (ix == last && t >= eph(static_cast<int>(last)))) {
        SetIonoIxLINEAR(t);
        return;
    }
    if (t >= eph(static_cast<int>(ix))) {
        while (ix + 1 < neph && t >= eph(static_cast<int>(ix + 1))) ++ix;
    } else {
        while (ix > 0 && t < eph(static_cast<int>(ix))) --ix;
    }
    IonoIx = ix;
}

void myIono::SetIonoIxEPOCH(const mjd& t) {
    if (neph < 1) return;
    const int last = static_cast<int>(neph - 1);
    if (t <= eph(0)) {
        IonoIx = 0;
        if (eph(0) - t > 3 * interval) Warn(kEpFirst, t);
    } else if (t >= eph(last)) {
        IonoIx = last;
        if (t - eph(last) > 3 * interval) Warn(kEpLast, t);
    } else {
        for (int i = 0; i < last; ++i) {
            if (std::fabs(t - eph(i)) < 0.1L) { IonoIx = i; break; }
            if (std::fabs(t - eph(i + 1)) < 0.1L) { IonoIx = i + 1; break; }
            if (eph(i) <= t && t < eph(i + 1)) {
                // The nearer record, the later one on a tie.
                IonoIx = (t - eph(i)) < (eph(i + 1) - t) ? i : i + 1;
                break;
            }
        }
    }
}

void myIono::SetIonoIxEPOCH(const mjd& t, long ix) {
    if (ix < 0 || ix >= neph) {
        SetIonoIxEPOCH(t);
        return;
    }
    const long last = neph - 1;
    if ((ix == 0 && t <= eph(0)) || (ix == last && t >= eph(static_cast<int>(last)))) {
        SetIonoIxEPOCH(t);
        return;
    }
    if (std::fabs(t - eph(static_cast<int>(ix))) < 0.1L) {
        IonoIx = ix;
        return;
    }
    if (t > eph(static_cast<int>(ix))) {
        for (long k = ix + 1; k <= last; ++k) {
            const int kk = static_cast<int>(k);
            if (std::fabs(t - eph(kk)) <= 0.1L) { IonoIx = k; return; }
            if (eph(kk - 1) < t && t < eph(kk)) {
                IonoIx = (t - eph(kk - 1)) < (eph(kk) - t) ? k - 1 : k;
                return;
            }
        }
        IonoIx = last;
    } else {
        for (long k = ix - 1; k >= 0; --k) {
            const int kk = static_cast<int>(k);
            if (std::fabs(t - eph(kk)) <= 0.1L) { IonoIx = k; return; }
            if (eph(kk) < t && t < eph(kk + 1)) {
                IonoIx = (t - eph(kk)) < (eph(kk + 1) - t) ? k : k + 1;
                return;
            }
        }
        IonoIx = 0;
    }
}

void myIono::GetIonoDelayLINEAR(const mjd& t, long double& delay) {
    const int ix = static_cast<int>(IonoIx);
    // Hours from the record's epoch; outside the records this extrapolates
    // along the record's rate, which over days (a file of another day, a
    // damaged date) leaves the plausible delays that every record keeps.
    DeltaT = (t - eph(ix)) / 3600.0L;
    delay = VAL(ix, 0) + DeltaT * VAL(ix, 1);
    if (std::fabs(delay) > kMaxDelay) {
        char text[160];
        std::snprintf(text, sizeof text, "DELAY EXTRAPOLATED %.1f h FROM RECORD %d OUT OF RANGE [%.1f m]!",
                      static_cast<double>(DeltaT), ix + 1, static_cast<double>(delay));
        prgfield::FileError(prgfield::FieldAt{kKind, file, 0}, text);
    }
}

void myIono::GetIonoDelayEPOCH(const mjd&, long double& delay) {
    delay = VAL(static_cast<int>(IonoIx), 0);
}

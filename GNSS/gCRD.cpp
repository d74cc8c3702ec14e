#include "GNSS/gCRD.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GNSS/TimeConverse.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

using prgfield::FieldAt;
using prgfield::FieldText;
using prgfield::ReadTextLine;

const char* const kKind = "COORDINATE FILE";

// Field columns of a station record: each numeric field reaches the column
// where the next begins.
constexpr std::size_t kNameCol = 5, kNameLen = 20;
constexpr std::size_t kNumberCol = 26, kNumberLen = 60;
constexpr std::size_t kPosCol[4] = {87, 102, 117, 132};
constexpr std::size_t kVelCol[4] = {132, 142, 152, 162};
// Reference epoch YYYY-MM-DD HH:MM:SS: year, month, day, hour, minute,
// seconds columns and the end of each field.
constexpr std::size_t kDateCol[6] = {163, 168, 171, 174, 177, 180};
constexpr std::size_t kDateEnd[6] = {167, 170, 173, 176, 179, 182};
constexpr std::size_t kMinPosLine = 131;  // a record must reach column 130 (end of Z)
constexpr std::size_t kMinVelLine = 161;
constexpr std::size_t kMinEpochLine = 182;

// Plausibility limits: a station lies on or near the Earth (6300 to 6500 km
// from the geocentre); stations move by at most a few decimetres a year
// (tectonic plates by less than 0.2 m/yr), so a velocity above 1 m/yr is no
// station velocity; reference epochs lie in the era of space geodesy.
constexpr long double kMinGeocentric = 6.3e6L, kMaxGeocentric = 6.5e6L;  // [m]
constexpr long double kMaxVelocity = 1.0L;                               // [m/yr]
constexpr int kMinYear = 1950, kMaxYear = 2100;
// A standard deviation of a constraint block is at most a kilometre.
constexpr long double kMaxSigma = 1000.0L;  // [m]

const char* const kAxis[3] = {"X", "Y", "Z"};

// A line that ends the record list: empty, or column 3 missing or blank.
bool EndsList(const std::string& line) {
    return line.empty() || line.size() < 4 || line[3] == ' ';
}

std::string Trimmed(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    const std::size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

// The record's name begins with name: the marker name compared from
// column 5 over its own length.
bool NameBegins(const std::string& line, const std::string& name) {
    return line.size() >= kNameCol + name.size() && line.compare(kNameCol, name.size(), name) == 0;
}

// The record's name is name itself: it begins with name and the rest of the
// name field is blank.
bool IsWholeName(const std::string& line, const std::string& name) {
    const std::size_t end = kNameCol + kNameLen;
    const std::size_t from = kNameCol + name.size();
    return NameBegins(line, name) && (from >= end || Trimmed(FieldText(line, from, end - from)).empty());
}

[[noreturn]] void RecordError(const FieldAt& at) { prgfield::ReaderError(at, "RECORD IS INCOMPLETE!"); }

// Reference epoch of a record line that reaches column 181.
void ReadRefEpoch(const std::string& line, const FieldAt& at, ymdhms& ref) {
    ref = CheckedDate(line, kDateCol, kDateEnd, kMinYear, kMaxYear, at, "REFERENCE EPOCH");
}

// The text from column from begins as a number would (after blanks).
bool BeginsNumber(const std::string& line, std::size_t from) {
    const std::size_t b = line.find_first_not_of(" \t", from);
    return b != std::string::npos && std::strchr("0123456789+-.", line[b]) != nullptr;
}

// A record that ends inside its velocities or its reference epoch would
// take their defaults for what it began to give: it is refused. One that
// ends before them, holds only blanks there or a remark (text that begins
// as no number does), takes the defaults.
void TestNotCut(const std::string& line, const FieldAt& at) {
    const auto cut = [&line](std::size_t from, std::size_t need) {
        return line.size() < need && line.size() > from && BeginsNumber(line, from);
    };
    const std::string length = std::to_string(line.size()) + " CHARACTERS";
    if (cut(kVelCol[0], kMinVelLine))
        prgfield::FieldError(at, "VELOCITIES",
                             "RECORD CUT INSIDE THEM (" + length + ", " + std::to_string(kMinVelLine) + " NEEDED)");
    if (cut(kMinVelLine, kMinEpochLine))
        prgfield::FieldError(at, "REFERENCE EPOCH",
                             "RECORD CUT INSIDE IT (" + length + ", " + std::to_string(kMinEpochLine) + " NEEDED)");
}

// Position, velocity and reference epoch of a record line. False when the
// line is too short for X, Y, Z; a field that is not a number within its
// limits ends the run with a frame naming the file, the line and the field.
bool ParseRecord(const std::string& line, const FieldAt& at, xyz& pos, xyz& vel, ymdhms& ref) {
    if (line.size() < kMinPosLine) return false;
    // Column 86 lies between the marker number and X: a sign or digit there
    // belongs to X, begun a column early, and would be lost.
    if (!prgfield::IsBlankText(line.substr(kPosCol[0] - 1, 1)))
        prgfield::FieldError(at, "X", "BEGINS BEFORE COLUMN 87", line, kPosCol[0] - 1, kPosCol[1]);
    long double p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = prgfield::DoubleField(line, kPosCol[i], kPosCol[i + 1], -kMaxGeocentric, kMaxGeocentric, at,
                                     kAxis[i]);
    pos.Set(p[0], p[1], p[2]);
    const long double r = pos.GetLength();
    if (r < kMinGeocentric || r > kMaxGeocentric) {
        char buf[64];
        std::snprintf(buf, sizeof(buf), "%.3Lf", r);
        prgfield::FieldError(at, "X, Y, Z", std::string("OUT OF RANGE [GEOCENTRIC DISTANCE ") + buf + " m]");
    }

    TestNotCut(line, at);
    long double v[3] = {0, 0, 0};
    if (line.size() >= kMinVelLine)
        for (int i = 0; i < 3; ++i)
            v[i] = prgfield::DoubleFieldOrZero(line, kVelCol[i], kVelCol[i + 1], -kMaxVelocity, kMaxVelocity, at,
                              std::string("V") + kAxis[i]);
    vel.Set(v[0], v[1], v[2]);

    if (line.size() >= kMinEpochLine && !prgfield::IsBlankText(line.substr(kVelCol[3], kMinEpochLine - kVelCol[3])))
        ReadRefEpoch(line, at, ref);
    else
        ref.Set(2005, 1, 1, 0, 0, 0);
    return true;
}

}  // namespace

gCRD::gCRD() : IsSiteB(false), icrd(0) { file[0] = '\0'; }

void gCRD::SetFile(const char* path) {
    CopyFileName(file, path, sizeof(file));
    if (!FileExists(file)) ProgramError("Quorel", InputFrameText("COORDINATE FILE DOES NOT EXIST!", file));
}

void gCRD::TestFileSet() const {
    if (file[0] == '\0') ProgramError("Quorel", "COORDINATE FILE IS NOT SET!");
}

xyz gCRD::GetCRD(const char* mname, const char* mnumber, const mjd& eph) {
    xyz vel;
    return GetCRD(mname, mnumber, eph, vel);
}

xyz gCRD::GetCRD(const char* mname, const char* mnumber, const mjd& eph, xyz& vel) {
    IsSiteB = false;
    vel.Set(0, 0, 0);
    const std::string name = mname ? mname : "";
    const std::string number = Trimmed(mnumber ? mnumber : "");

    // The first two records of the name itself and the first of a longer
    // name that begins with it; a record too short for X, Y, Z is none.
    Candidate whole[2], longer;
    long nWhole = 0;
    ScanRecords(name, [&](const std::string& line, const FieldAt& at) {
        if (line.size() < kMinPosLine) return true;
        const std::string recNumber = Trimmed(FieldText(line, kNumberCol, kNumberLen));
        if (!recNumber.empty() && recNumber != number) return true;
        if (IsWholeName(line, name)) {
            if (nWhole < 2) whole[nWhole] = Candidate{line, at.line};
            ++nWhole;
        } else if (longer.lineNo == 0) {
            longer = Candidate{line, at.line};
        }
        return true;
    });
    const Candidate& use = nWhole > 0 ? whole[0] : longer;
    if (use.lineNo == 0) {
        WarnListedAfterEnd(name);
        return xyz();
    }

    xyz pos;
    ParseRecord(use.text, FieldAt{kKind, file, use.lineNo}, pos, vel, dm);
    if (nWhole > 1) WarnRepeated(name, whole[0].lineNo, whole[1].lineNo, nWhole);
    if (nWhole == 0) WarnLongerName(name, use);
    const long double dy = mjd2ymdhms(eph).GetYearDec() - dm.GetYearDec();
    IsSiteB = true;
    return pos + dy * vel;
}

// The file is opened at every lookup (never a FIFO); an empty name would
// match every record and finds none.
long gCRD::ScanRecords(const std::string& name,
                       const std::function<bool(const std::string&, const FieldAt&)>& visit, bool pastEnd) const {
    if (name.empty()) return 0;
    std::ifstream in = OpenInput(file);
    if (!in) return 0;
    prgfield::ReadingFile reading(kKind, file);
    FieldAt at{kKind, file, 0};
    std::string line;
    bool have = ReadTextLine(in, line, at);
    while (have && !line.empty() && line[0] == '#') have = ReadTextLine(in, line, at);
    for (; have && !EndsList(line); have = ReadTextLine(in, line, at))
        if (!pastEnd && NameBegins(line, name) && !visit(line, at)) return 0;
    if (!have) return 0;
    const long end = at.line;
    while (pastEnd && ReadTextLine(in, line, at))
        if (NameBegins(line, name) && !visit(line, at)) break;
    return end;
}

// The list ends at an empty line or one whose column 3 is blank (a
// heading): a station written after it is not read. The caller's warning
// names no file, so the line is named here.
void gCRD::WarnListedAfterEnd(const std::string& name) {
    long after = 0;
    std::string station;  // the record's own name, which begins with name
    const long end = ScanRecords(
        name,
        [&](const std::string& line, const FieldAt& at) {
            if (line.size() < kMinPosLine || EndsList(line)) return true;
            after = at.line;
            station = Trimmed(FieldText(line, kNameCol, kNameLen));
            return false;
        },
        true);
    if (after == 0) return;
    const std::string text = prgfield::Where(FieldAt{kKind, file, end}) +
                             ": THE LIST ENDS HERE (AN EMPTY LINE OR A BLANK COLUMN 3) - STATION " + station +
                             " ON LINE " + std::to_string(after) + " NOT READ!";
    if (warned.First(text)) ProgramWarning("Quorel", text);
}

// Said once per station: the lookup runs once for each receiver.
void gCRD::WarnRepeated(const std::string& name, long first, long second, long count) {
    std::string lines = std::to_string(first) + (count > 2 ? ", " : " AND ") + std::to_string(second);
    if (count > 2) lines += " AND " + std::to_string(count - 2) + " MORE";
    const std::string text = std::string(kKind) + " " + file + ": STATION " + name + " LISTED ON LINES " + lines +
                             " - USING LINE " + std::to_string(first) + "!";
    if (warned.First(text)) ProgramWarning("Quorel", text);
}

void gCRD::WarnLongerName(const std::string& name, const Candidate& used) {
    const std::string text = prgfield::Where(FieldAt{kKind, file, used.lineNo}) + ": NO RECORD NAMED " + name +
                             " - USING RECORD " + Trimmed(FieldText(used.text, kNameCol, kNameLen)) +
                             ", WHOSE NAME BEGINS WITH IT!";
    if (warned.First(text)) ProgramWarning("Quorel", text);
}

xyz gCRD::GetCRD(const char* mname) {
    xyz vel;
    return Lookup(mname, vel);
}

// The stored position of the first record whose name begins with mname,
// without propagation; vel receives its velocity.
xyz gCRD::Lookup(const char* mname, xyz& vel) {
    IsSiteB = false;
    vel.Set(0, 0, 0);
    xyz pos;
    ScanRecords(mname ? mname : "", [&](const std::string& line, const FieldAt& at) {
        xyz p, v;
        if (!ParseRecord(line, at, p, v, dm)) return true;  // incomplete record: not this station
        pos = p;
        vel = v;
        IsSiteB = true;
        return false;
    });
    return pos;
}

long gCRD::ReadCRDs(matrix<std::string>& PT, matrix<xyz>& pos, matrix<xyz>& vel,
                    matrix<mjd>& eph) {
    TestFileSet();
    const long n = ReadCRDs_Count();
    if (n > 0) {
        PT.Resize(static_cast<int>(n), 1);
        pos.Resize(static_cast<int>(n), 1);
        vel.Resize(static_cast<int>(n), 1);
        eph.Resize(static_cast<int>(n), 1);
        ReadCRDs_Read(PT, pos, vel, eph);
    }
    return n;
}

long gCRD::ReadCRDs_Count() {
    TestFileSet();
    std::ifstream in = OpenInput(file);
    if (!in) ProgramError("Quorel", InputFrameText("COORDINATE FILE CAN NOT BE OPENED!", file));
    std::string line;
    FieldAt at{kKind, file, 0};
    bool have = ReadTextLine(in, line, at);
    while (have && !line.empty() && line[0] == '#') have = ReadTextLine(in, line, at);
    long n = 0;
    for (; have && !EndsList(line); have = ReadTextLine(in, line, at)) ++n;
    return n;
}

void gCRD::ReadCRDs_Read(matrix<std::string>& PT, matrix<xyz>& pos, matrix<xyz>& vel,
                         matrix<mjd>& eph) {
    TestFileSet();
    std::ifstream in = OpenInput(file);
    if (!in) ProgramError("Quorel", InputFrameText("COORDINATE FILE CAN NOT BE OPENED!", file));
    std::string line;
    FieldAt at{kKind, file, 0};
    bool have = ReadTextLine(in, line, at);
    while (have && !line.empty() && line[0] == '#') have = ReadTextLine(in, line, at);
    long i = 0;
    for (; have && !EndsList(line) && i < PT.NRow(); have = ReadTextLine(in, line, at), ++i) {
        xyz p, v;
        if (!ParseRecord(line, at, p, v, dm)) RecordError(at);
        PT(i) = Trimmed(FieldText(line, kNameCol, kNameLen));
        pos(i) = p;
        vel(i) = v;
        eph(i) = ymdhms2mjd(dm);
    }
}

long gCRD::ReadConst(matrix<std::string>& PT, matrix<long double>& SIG, const char* conStr,
                     int nname, int nsig, const int* sigCol, long double minSig) {
    TestFileSet();
    std::ifstream in = OpenInput(file);
    if (!in) ProgramError("Quorel", InputFrameText("COORDINATE FILE CAN NOT BE OPENED!", file));
    const std::string key = conStr ? conStr : "";

    std::string line;
    FieldAt at{kKind, file, 0};
    bool found = false;
    while (ReadTextLine(in, line, at)) {
        if (!line.empty() && line[0] == '#' && line.find(key) != std::string::npos) {
            found = true;
            break;
        }
    }
    std::vector<std::string> names;
    std::vector<long double> sigs;
    while (found && ReadTextLine(in, line, at)) {
        if (EndsList(line) || line[0] == '#') break;
        const std::size_t need =
            nsig > 0 ? static_cast<std::size_t>(sigCol[nsig - 1]) + 1 : kNameCol + 1;
        if (line.size() < need) RecordError(at);
        names.push_back(Trimmed(FieldText(line, kNameCol, kNameLen)));
        if (nname == 2) names.push_back(Trimmed(FieldText(line, 26, kNameLen)));
        for (int k = 0; k < nsig; ++k) {
            const std::size_t col = static_cast<std::size_t>(sigCol[k]);
            const long double s =
                prgfield::DoubleFieldOrZero(line, col, col + 15, 0.0L, kMaxSigma, at, "STANDARD DEVIATION");
            sigs.push_back(s < 1e-10L ? minSig : s);
        }
    }
    const long n = static_cast<long>(names.size()) / nname;
    if (n > 0) {
        PT.Resize(static_cast<int>(n), nname);
        for (long i = 0; i < n; ++i)
            for (int j = 0; j < nname; ++j)
                PT(i, j) = names[static_cast<std::size_t>(i * nname + j)];
        if (nsig > 0) {
            SIG.Resize(static_cast<int>(n), nsig);
            for (long i = 0; i < n; ++i)
                for (int j = 0; j < nsig; ++j)
                    SIG(i, j) = sigs[static_cast<std::size_t>(i * nsig + j)];
        }
    }
    return n;
}

long gCRD::ReadABSConst(matrix<std::string>& PT, matrix<long double>& SIG, const char* conStr) {
    static const int cols[3] = {26, 41, 56};
    return ReadConst(PT, SIG, conStr, 1, 3, cols, 1e-5L);
}

long gCRD::ReadRELConst(matrix<std::string>& PT, matrix<long double>& SIG, const char* conStr) {
    static const int cols[3] = {47, 62, 77};
    return ReadConst(PT, SIG, conStr, 2, 3, cols, 1e-7L);
}

long gCRD::ReadDHConst(matrix<std::string>& PT, matrix<long double>& SIG, const char* conStr) {
    static const int cols[1] = {47};
    return ReadConst(PT, SIG, conStr, 2, 1, cols, 1e-7L);
}

long gCRD::ReadDNEConst(matrix<std::string>& PT, matrix<long double>& SIG, const char* conStr) {
    static const int cols[2] = {47, 62};
    return ReadConst(PT, SIG, conStr, 2, 2, cols, 1e-7L);
}

long gCRD::ReadFixedStat(matrix<std::string>& PT, const char* conStr) {
    matrix<long double> none;
    return ReadConst(PT, none, conStr, 1, 0, nullptr, 0);
}

void gCRD::OpenOutputFile(const char* path) {
    CRDOutput.open(path ? path : "");
    if (!CRDOutput) ProgramError("Quorel", FileFrameText("COORDINATE OUTPUT FILE CAN NOT BE OPENED!", path));
    icrd = 0;
    // The column header and the field mask of the format.
    CRDOutput << "# ID MARKER_NAME          MARKER_NUMBER                                                      X [m]        Y [m]          Z [m]       VX[m/yr]  VY[m/yr]  VZ[m/yr]  YYYY-MM-DD HH:MM:SS\n";
    CRDOutput << "#*** ******************** ************************************************************ *********.**** *********.**** *********.**** ****.**** ****.**** ****.****  ****-**-** **:**:**\n";
}

void gCRD::PrintGPoint(const char* mname, const char* mnumber, const xyz& pos, const xyz& vel,
                       const mjd& t) {
    if (!CRDOutput.is_open()) ProgramError("Quorel", "COORDINATE OUTPUT FILE IS NOT OPEN!");
    ++icrd;
    // Round to the whole second the layout holds.
    mjd rounded = t;
    rounded += 0.5L;
    dm = mjd2ymdhms(rounded);
    char buf[320];
    std::snprintf(buf, sizeof(buf),
                  "%4ld %-20.20s %-60.60s%15.4Lf%15.4Lf%15.4Lf%10.4Lf%10.4Lf%10.4Lf  "
                  "%04d-%02d-%02d %02d:%02d:%02d\n",
                  icrd, mname ? mname : "", mnumber ? mnumber : "", pos.x, pos.y, pos.z, vel.x,
                  vel.y, vel.z, dm.GetYear(), dm.GetMonth(), dm.GetDay(), dm.GetHour(),
                  dm.GetMinute(), static_cast<int>(std::floor(dm.GetSecond())));
    CRDOutput << buf;
}

void gCRD::CloseOutputFile() {
    if (CRDOutput.is_open()) CRDOutput.close();
}

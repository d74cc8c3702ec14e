#include "GNSS/GLNSat.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "GNSS/TimeConverse.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

using prgfield::FieldAt;
using prgfield::ReadTextLine;

const char* const kKind = "GLONASS FREQUENCY CHANNEL FILE";

// Field columns: slot; start and end of validity (year, month, day, hour,
// minute, seconds), each field reaching the next; the channel is the word
// that begins at column 51 (a remark may follow after a blank).
constexpr std::size_t kFromCol[6] = {10, 15, 18, 21, 24, 27};
constexpr std::size_t kFromEnd[6] = {15, 18, 21, 24, 27, 31};
constexpr std::size_t kToCol[6] = {31, 36, 39, 42, 45, 48};
constexpr std::size_t kToEnd[6] = {36, 39, 42, 45, 48, 51};
constexpr std::size_t kChannelCol = 51;
// Plausibility limits: slots of the GLONASS numbering 101-199; frequency
// channels -7..+13 (the GLONASS ICD: +13 before 2005, -7..+6 since); dates
// of the GNSS era.
constexpr long kMaxSlot = 99;
constexpr long kMinChannel = -7, kMaxChannel = 13;
constexpr int kMinYear = 1980, kMaxYear = 2100;

// Empty lines and lines beginning with '#' or a blank are not records.
bool IsRecord(const std::string& line) {
    return !line.empty() && line[0] != '#' && line[0] != ' ';
}

// A record names its slot as 'R' and two digits in columns 0-2: a line of
// another system or a slot of one digit is refused, not read as a slot.
void TestSlotName(const std::string& line, const FieldAt& at) {
    const auto digit = [&line](std::size_t k) { return line.size() > k && line[k] >= '0' && line[k] <= '9'; };
    if (line[0] != 'R' || !digit(1) || !digit(2))
        prgfield::FieldError(at, "SLOT", "NOT R AND TWO DIGITS", line, 0, 3);
}

// Epoch of the date in the fields [col[k], end[k]); name labels the fields.
mjd ReadEpoch(const std::string& line, const std::size_t col[6], const std::size_t end[6], const FieldAt& at,
              const std::string& name) {
    return ymdhms2mjd(CheckedDate(line, col, end, kMinYear, kMaxYear, at, name));
}

// Channel number: the word from column 51, a whole number in -7..13.
long double ReadChannel(const std::string& line, const FieldAt& at) {
    std::size_t b = kChannelCol;
    while (b < line.size() && line[b] == ' ') ++b;
    std::size_t e = line.find(' ', b);
    if (e == std::string::npos) e = line.size();
    const double c = prgfield::DoubleField(line, kChannelCol, e > kChannelCol ? e : kChannelCol, kMinChannel,
                                           kMaxChannel, at, "FREQUENCY CHANNEL");
    if (c != std::floor(c))
        prgfield::FieldError(at, "FREQUENCY CHANNEL", "OUT OF RANGE [" + prgfield::FieldText(line, b, e - b) + "]");
    return c;
}

}  // namespace

GLNSat::GLNSat() : IsGLNSat(false), nsat(0), lastEph(88068, 86399) { file[0] = '\0'; }

void GLNSat::SetFile(const char* path) {
    CopyFileName(file, path, sizeof(file));
    if (!FileExists(file))
        ProgramError("Quorel", InputFrameText("GLONASS FREQUENCY CHANNEL FILE DOES NOT EXIST!", file));
}

void GLNSat::ReadFile() {
    prgfield::ReadingFile reading(kKind, file);
    CountGNSSats();
    ReadGLNFreqChan();
}

void GLNSat::CountGNSSats() {
    std::ifstream in = OpenInput(file);
    if (!in) ProgramError("Quorel", InputFrameText("GLONASS FREQUENCY CHANNEL FILE CAN NOT BE OPENED!", file));
    std::string line;
    FieldAt at{kKind, file, 0};
    nsat = 0;
    while (ReadTextLine(in, line, at))
        if (IsRecord(line)) ++nsat;
    if (nsat > 0) {
        sat.Resize(static_cast<int>(nsat), 1);
        eph.Resize(static_cast<int>(nsat), 2);
        FreqChannel.Resize(static_cast<int>(nsat), 1);
        recLine.Resize(static_cast<int>(nsat), 1);
    }
}

void GLNSat::ReadGLNFreqChan() {
    std::ifstream in = OpenInput(file);
    if (!in) ProgramError("Quorel", InputFrameText("GLONASS FREQUENCY CHANNEL FILE CAN NOT BE OPENED!", file));
    std::string line;
    FieldAt at{kKind, file, 0};
    long i = 0;
    while (i < nsat && ReadTextLine(in, line, at)) {
        if (!IsRecord(line)) continue;
        TestSlotName(line, at);
        recLine(i) = at.line;
        sat(i) = static_cast<short>(100 + prgfield::IntField(line, 1, kFromCol[0], 1, kMaxSlot, at, "SLOT"));
        eph(i, FROM) = ReadEpoch(line, kFromCol, kFromEnd, at, "START OF VALIDITY");
        if (line.size() <= kToCol[0] || line[kToCol[0]] == ' ')
            eph(i, TO) = lastEph;
        else
            eph(i, TO) = ReadEpoch(line, kToCol, kToEnd, at, "END OF VALIDITY");
        FreqChannel(i) = ReadChannel(line, at);
        ++i;
    }
    TestContradictions();
}

// Pairs of records of one slot in file order; records whose end lies
// before their start hold no epoch and are left out.
void GLNSat::TestContradictions() const {
    const auto holds = [this](long i) { return eph(i, FROM) <= eph(i, TO); };
    for (long j = 1; j < nsat; ++j)
        for (long i = 0; i < j; ++i)
            if (sat(i) == sat(j) && FreqChannel(i) != FreqChannel(j) && holds(i) && holds(j) &&
                eph(i, FROM) <= eph(j, TO) && eph(j, FROM) <= eph(i, TO))
                Contradiction(i, j);
}

// Ends the run naming the later record's line, then the earlier one.
void GLNSat::Contradiction(long earlier, long later) const {
    char text[200];
    std::snprintf(text, sizeof text,
                  "SLOT R%02d HAS CHANNEL %ld HERE BUT CHANNEL %ld ON LINE %ld OVER AN OVERLAPPING TIME - "
                  "ONE CHANNEL PER SLOT AT ANY EPOCH!",
                  sat(later) - 100, static_cast<long>(FreqChannel(later)), static_cast<long>(FreqChannel(earlier)),
                  recLine(earlier));
    prgfield::ReaderError(FieldAt{kKind, file, recLine(later)}, text);
}

long double GLNSat::GetFreqNum(short satprn, const mjd& seph) {
    IsGLNSat = false;
    for (long i = 0; i < nsat; ++i) {
        if (sat(i) != satprn) continue;
        if (eph(i, FROM) <= seph && seph <= eph(i, TO)) {
            IsGLNSat = true;
            return FreqChannel(i);
        }
    }
    return 0;
}

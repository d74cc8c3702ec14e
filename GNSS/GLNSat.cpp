#include "GNSS/GLNSat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "GNSS/TimeConverse.h"
#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

using prgfield::FieldAt;
using prgfield::FieldText;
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

// A record names its slot with 'R' (or 'r') in column 0 and the slot's
// number up to the start date ("R03", "R 3", "R3"): a line of another
// system or without the letter is refused, not read as a slot.
void TestSlotLetter(const std::string& line, const FieldAt& at) {
    if (line[0] != 'R' && line[0] != 'r') prgfield::FieldError(at, "SLOT", "NOT R AND A SLOT NUMBER", line, 0, 3);
}

// Epoch of the date in the fields [col[k], end[k]); name labels the fields.
mjd ReadEpoch(const std::string& line, const std::size_t col[6], const std::size_t end[6], const FieldAt& at,
              const std::string& name) {
    return ymdhms2mjd(CheckedDate(line, col, end, kMinYear, kMaxYear, at, name));
}

// A record has an end when column 31 holds one. With column 31 blank (a
// blank or a tab) the end's columns must be blank too: text there is an end
// or a channel begun a column off, which the open record would pass over.
bool HasEnd(const std::string& line, const FieldAt& at) {
    if (!prgfield::IsBlankText(FieldText(line, kToCol[0], 1))) return true;
    const std::size_t end = std::min(line.size(), kChannelCol);
    if (end > kToCol[0] + 1 && !prgfield::IsBlankText(line.substr(kToCol[0] + 1, end - kToCol[0] - 1)))
        prgfield::FieldError(at, "END OF VALIDITY",
                             "COLUMN 31 BLANK BUT TEXT IN COLUMNS 32-50 - AN END BEGINS IN COLUMN 31, THE CHANNEL "
                             "IN COLUMN 51",
                             line, kToCol[0], kChannelCol);
    return false;
}

// The end written from column 31, not before from: a record that ends
// before it starts holds no epoch, and its slot would silently lose the
// channel it was meant to give.
mjd ReadEnd(const std::string& line, const FieldAt& at, const mjd& from) {
    const mjd to = ReadEpoch(line, kToCol, kToEnd, at, "END OF VALIDITY");
    if (to < from)
        prgfield::FieldError(at, "END OF VALIDITY", "BEFORE THE START OF VALIDITY", line, kToCol[0], kToEnd[5]);
    return to;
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
        TestSlotLetter(line, at);
        recLine(i) = at.line;
        sat(i) = static_cast<short>(100 + prgfield::IntField(line, 1, kFromCol[0], 1, kMaxSlot, at, "SLOT"));
        eph(i, FROM) = ReadEpoch(line, kFromCol, kFromEnd, at, "START OF VALIDITY");
        eph(i, TO) = HasEnd(line, at) ? ReadEnd(line, at, eph(i, FROM)) : lastEph;
        FreqChannel(i) = ReadChannel(line, at);
        ++i;
    }
    TestContradictions();
}

// The records sorted by slot and start; along a slot, the record of each
// channel that reaches furthest is kept, and a record that starts before
// another channel's furthest end contradicts it. Linear in the records for
// each channel, so a long list of agreeing records costs no more than a sort.
void GLNSat::TestContradictions() const {
    constexpr int kChannels = kMaxChannel - kMinChannel + 1;
    std::vector<long> order(static_cast<std::size_t>(nsat));
    for (long i = 0; i < nsat; ++i) order[static_cast<std::size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [this](long a, long b) {
        return sat(a) != sat(b) ? sat(a) < sat(b) : eph(a, FROM) < eph(b, FROM);
    });
    long reach[kChannels];
    for (std::size_t k = 0; k < order.size(); ++k) {
        const long r = order[k];
        if (k == 0 || sat(order[k - 1]) != sat(r)) std::fill(reach, reach + kChannels, -1L);
        const int own = static_cast<int>(FreqChannel(r)) - kMinChannel;
        for (int c = 0; c < kChannels; ++c)
            if (c != own && reach[c] >= 0 && eph(r, FROM) <= eph(reach[c], TO))
                Contradiction(std::min(r, reach[c]), std::max(r, reach[c]));
        if (reach[own] < 0 || eph(reach[own], TO) < eph(r, TO)) reach[own] = r;
    }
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

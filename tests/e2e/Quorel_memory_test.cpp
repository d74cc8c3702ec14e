// End-to-end runs on memory: a header that announces far more than its file
// holds (an SP3 file listing 2,574 satellites over 2,000 epochs without a
// record, an IONEX header whose grid takes 630 MB) is refused by the
// reader's frame before anything is sized, also in 512 MB of address
// space; and a run that finds no memory at all ends with the program's
// frame naming the file being read or the step, never with a class frame
// alone. AddressSanitizer reserves more address space than any such limit:
// its builds run the damaged files without one and skip the sweep.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "frames.h"
#include "testutil.h"

namespace {

bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    const std::size_t p = s.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) s.replace(p, from.size(), to);
    return s;
}

// Number (from 1) of the line of text that holds part.
long LineOf(const std::string& text, const std::string& part)
{
    const std::size_t p = text.find(part);
    long n = 1;
    for (std::size_t k = 0; k < p && k < text.size(); ++k) n += text[k] == '\n';
    return n;
}

// The text of the last error frame of the standard error ("" when it does
// not end with one).
std::string LastErrorText(const std::string& err)
{
    const std::string head = "\n**** Quorel: Error -> ", tail = " ****\n     Exiting Quorel ... \n\n";
    const std::size_t b = err.rfind(head);
    if (b == std::string::npos || !qtest::EndsWith(err, tail)) return "";
    const std::size_t from = b + head.size();
    return err.substr(from, err.size() - tail.size() - from);
}

// Satellite ids of the header list: letter A-Z, then 01-99.
std::vector<std::string> ListIds(std::size_t n)
{
    std::vector<std::string> ids;
    for (char c = 'A'; c <= 'Z' && ids.size() < n; ++c)
        for (int k = 1; k <= 99 && ids.size() < n; ++k) {
            char id[8];
            std::snprintf(id, sizeof id, "%c%02d", c, k);
            ids.push_back(id);
        }
    return ids;
}

// SP3 header lines: line 1 with the number of epochs, line 2 (15-minute
// epochs from 2024-03-05 09:00), the satellite list with its accuracy
// lines, and the descriptor and comment lines of the fixture.
std::string Sp3Header(long epochs, const std::vector<std::string>& ids, const std::string& descriptors)
{
    char b[128];
    std::snprintf(b, sizeof b, "#cP2024  3  5  9  0  0.00000000%8ld ORBIT IGS20 HLM  XYZ\n", epochs);
    std::string t = b;
    t += "## 2304 205200.00000000   900.00000000 60374 0.3750000000000\n";
    const std::size_t lines = (ids.size() + 16) / 17 < 5 ? 5 : (ids.size() + 16) / 17;
    for (std::size_t l = 0; l < lines; ++l) {
        std::snprintf(b, sizeof b, l == 0 ? "+ %4d   " : "+        ", static_cast<int>(ids.size()));
        t += b;
        for (std::size_t j = 17 * l; j < 17 * l + 17; ++j) t += j < ids.size() ? ids[j] : "  0";
        t += "\n";
    }
    for (std::size_t l = 0; l < lines; ++l) {
        t += "++       ";
        for (std::size_t j = 17 * l; j < 17 * l + 17; ++j) t += "  0";
        t += "\n";
    }
    return t + descriptors;
}

// The descriptor and comment lines of the fixture: from "%c" to the first
// epoch line.
std::string Sp3Descriptors(const std::string& fixture)
{
    const std::size_t b = fixture.find("\n%c") + 1;
    return fixture.substr(b, fixture.find("\n*", b) + 1 - b);
}

// 2,574 listed satellites over 2,000 epochs and not one record: 5,148,000
// records announced (some 700 MB of tables) in a 130 KB file.
std::string EmptySp3(const std::string& fixture)
{
    std::string t = Sp3Header(2000, ListIds(2574), Sp3Descriptors(fixture));
    for (int i = 0; i < 2000; ++i) {
        const int s = 9 * 3600 + 900 * i;
        char b[64];
        std::snprintf(b, sizeof b, "*  2024  3 %2d %2d %2d  0.00000000\n", 5 + s / 86400, s / 3600 % 24, s / 60 % 60);
        t += b;
    }
    return t + "EOF\n";
}

// The fixture with 2,079 satellites of other systems added to its list,
// each with the records of G02: a valid file of 2.2 MB whose tables take
// some 5 MB.
std::string WideSp3(const std::string& fixture)
{
    // the 17 satellites of the fixture's list, then those of every letter
    // that numbers no satellite (A01 ... Z99 without C, E, G, J, R)
    const std::size_t list = fixture.find("\n+ ") + 1;
    std::vector<std::string> all;
    for (std::size_t j = 0; j < 17; ++j) all.push_back(fixture.substr(list + 9 + 3 * j, 3));
    for (const std::string& id : ListIds(2574))
        if (std::string("CEGJR").find(id[0]) == std::string::npos) all.push_back(id);
    std::string t = Sp3Header(17, all, Sp3Descriptors(fixture));
    std::size_t p = fixture.find("\n*") + 1;
    const std::size_t end = fixture.find("EOF");
    while (p < end) {
        const std::size_t e = fixture.find('\n', p) + 1;
        const std::string line = fixture.substr(p, e - p);
        t += line;
        if (line.compare(0, 4, "PG02") == 0)
            for (std::size_t k = 17; k < all.size(); ++k) t += "P" + all[k] + line.substr(4);
        p = e;
    }
    return t + "EOF\n";
}

// A global IONEX file for 2024-03-05: 25 hourly maps of 71 x 73 values of
// 10 TECU, without RMS maps (some 4 MB of grids).
std::string GlobalIonex()
{
    auto L = [](std::string content, const std::string& label) {
        content.resize(60, ' ');
        return content + label + "\n";
    };
    std::string t = L("     1.0            IONOSPHERE MAPS     GPS", "IONEX VERSION / TYPE") +
                    L("QUOREL-TEST         QUOREL              05-MAR-24 23:59", "PGM / RUN BY / DATE") +
                    L("  2024     3     5     0     0     0", "EPOCH OF FIRST MAP") +
                    L("  2024     3     6     0     0     0", "EPOCH OF LAST MAP") + L("  3600", "INTERVAL") +
                    L("    25", "# OF MAPS IN FILE") + L("  COSZ", "MAPPING FUNCTION") +
                    L("     0.0", "ELEVATION CUTOFF") + L("  6371.0", "BASE RADIUS") + L("     2", "MAP DIMENSION") +
                    L("   450.0 450.0   0.0", "HGT1 / HGT2 / DHGT") + L("    87.5 -87.5  -2.5", "LAT1 / LAT2 / DLAT") +
                    L("  -180.0 180.0   5.0", "LON1 / LON2 / DLON") + L("    -1", "EXPONENT") +
                    L("DIFFERENTIAL CODE BIASES", "START OF AUX DATA") +
                    L("   G05     0.690     0.094", "PRN / BIAS / RMS") +
                    L("DIFFERENTIAL CODE BIASES", "END OF AUX DATA") + L("", "END OF HEADER");
    for (int e = 0; e < 25; ++e) {
        char b[96];
        t += L("  " + std::to_string(e + 1), "START OF TEC MAP");
        std::snprintf(b, sizeof b, "  2024     3 %5d %5d     0     0", 5 + e / 24, e % 24);
        t += L(b, "EPOCH OF CURRENT MAP");
        for (int r = 0; r < 71; ++r) {
            std::snprintf(b, sizeof b, "  %6.1f-180.0 180.0   5.0 450.0", 87.5 - 2.5 * r);
            t += L(b, "LAT/LON1/LON2/DLON/H");
            for (int l = 0; l < 73; ++l) t += (l % 16 == 15 || l == 72) ? "  100\n" : "  100";
        }
        t += L("  " + std::to_string(e + 1), "END OF TEC MAP");
    }
    return t + L("", "END OF FILE");
}

const std::size_t kDamagedLimit = std::size_t{512} << 20;

// The run of a damaged file: exit code 1, the reader's frame naming the
// file as the whole standard error's end, no class frame in the report.
void ExpectReaderFrame(const qtest::RunResult& r, const std::string& text)
{
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(qtest::EndsWith(r.err, qtest::ErrorFrame(text))) << r.err;
    EXPECT_FALSE(Contains(r.out, "MATRIX::ERROR") || Contains(r.out, "TEC::ERROR")) << r.out;
}

TEST(Memory, Sp3HeaderAnnouncingRecordsThatTheFileLacksIsRefusedBeforeSizing)
{
    qtest::TempDir dir;
    const std::string sp3 = dir.write("damaged.sp3", EmptySp3(qtest::ReadAll(qtest::DataPath("robust/synth.sp3"))));
    const qtest::RunResult r = qtest::RunQuorel(
        {"-r" + qtest::DataPath("robust/synth.sdf"), "-ep" + sp3, "-ec" + qtest::DataPath("robust/synth.clk"),
         "-gf" + qtest::DataPath("robust/synth.gfc"), "-csG,R,E", "-lC1,L1", "-xSTA"},
        dir.path(), 60, qtest::kAddressSanitizer ? 0 : kDamagedLimit);
    ExpectReaderFrame(r, "SP3 FILE " + sp3 +
                             ", LINE 3: FEWER POSITION RECORDS (0) THAN HALF OF THE 5148000 ANNOUNCED IN THE "
                             "HEADER (2000 EPOCHS x 2574 SATELLITES)");
}

TEST(Memory, IonexGridThatTheMapsDoNotFillIsRefusedBeforeSizing)
{
    qtest::TempDir dir;
    // 2 maps x 17501 rows x 563 longitudes: 19.7 million values a grid.
    std::string text = qtest::ReadAll(qtest::DataPath("robust/ionex.inx"));
    text = Replace(text, "    10.0 -10.0  -5.0", "    87.5 -87.5 -0.01");
    text = Replace(text, "   -10.0  10.0   5.0", "  -180.0 180.0  0.64");
    text = Replace(text, "     3" + std::string(54, ' ') + "# OF MAPS", "     2" + std::string(54, ' ') + "# OF MAPS");
    const std::string inx = dir.write("damaged.inx", text);
    const qtest::RunResult r = qtest::RunQuorel(
        {"-r" + qtest::DataPath("inputs_equator.sdf"), "-eg" + qtest::DataPath("inputs_equator.24n"), "-csG",
         "-cxGPS", "-lC1", "-xSTA", "-ii" + inx},
        dir.path(), 60, qtest::kAddressSanitizer ? 0 : kDamagedLimit);
    ExpectReaderFrame(r, "IONEX FILE " + inx + ", LINE " + std::to_string(LineOf(text, "LAT/LON1/LON2/DLON/H")) +
                             ": LATITUDE 10 WHERE 87.5 EXPECTED IN TEC MAP 1!");
}

// Smallest address space (to 64 KB) in which the program starts and writes
// its usage text: below it the loader or the start-up of the libraries
// fails, before the program's first line.
std::size_t StartingAddressSpace(const std::string& dir)
{
    std::size_t lo = std::size_t{1} << 20, hi = std::size_t{256} << 20;
    while (hi - lo > (std::size_t{64} << 10)) {
        const std::size_t mid = lo + (hi - lo) / 2;
        (qtest::RunQuorel({}, dir, 20, mid).exitCode == 0 ? hi : lo) = mid;
    }
    return hi;
}

// Runs args in address spaces growing by 128 KB from where the program
// starts until the run succeeds: every run short of memory ends with the
// program's frame on the standard error and no class frame; the frame of
// one of them names the file that reading showed.
void SweepAddressSpace(const std::vector<std::string>& args, const std::string& dir, const std::string& reading)
{
    const qtest::RunResult whole = qtest::RunQuorel(args, dir, 60);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    std::set<std::string> frames;
    const std::size_t start = StartingAddressSpace(dir);
    for (std::size_t limit = start; limit < start + (std::size_t{256} << 20); limit += std::size_t{128} << 10) {
        const qtest::RunResult r = qtest::RunQuorel(args, dir, 60, limit);
        if (r.exitCode == 0) break;
        const std::string text = LastErrorText(r.err);
        EXPECT_EQ(r.exitCode, 1) << limit << "\n" << r.err;
        EXPECT_EQ(text.compare(0, 13, "OUT OF MEMORY"), 0) << limit << "\n" << r.err;
        EXPECT_FALSE(Contains(r.out, "MATRIX::ERROR") || Contains(r.out, "TEC::ERROR")) << limit;
        frames.insert(text);
    }
    EXPECT_EQ(frames.count("OUT OF MEMORY READING " + reading + "!"), 1u) << [&] {
        std::string all;
        for (const std::string& f : frames) all += f + "\n";
        return all;
    }();
}

TEST(Memory, RunOutOfMemoryEndsWithTheProgramsFrameNamingTheFileRead)
{
    if (qtest::kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than the limits";
    qtest::TempDir dir;
    const std::string sp3 = dir.write("wide.sp3", WideSp3(qtest::ReadAll(qtest::DataPath("robust/synth.sp3"))));
    SweepAddressSpace({"-r" + qtest::DataPath("robust/synth.sdf"), "-ep" + sp3,
                       "-ec" + qtest::DataPath("robust/synth.clk"), "-gf" + qtest::DataPath("robust/synth.gfc"),
                       "-csG,R,E", "-lC1,L1", "-xSTA"},
                      dir.path(), "SP3 FILE " + sp3);
    const std::string inx = dir.write("global.inx", GlobalIonex());
    SweepAddressSpace({"-r" + qtest::DataPath("inputs_equator.sdf"), "-eg" + qtest::DataPath("inputs_equator.24n"),
                       "-csG", "-cxGPS", "-lC1", "-xSTA", "-ii" + inx},
                      dir.path(), "IONEX FILE " + inx);
}

}  // namespace

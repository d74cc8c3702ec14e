// The input lists under examples/ as the README shows them: the bundled
// example (GEONET 3040 -> 0759, 2005-04-02, 1 h of 30-s GPS data) run with
// each list's option. Each run ends with exit code 0 and nothing on the
// standard error (no error frame, no warning: the VMF1 site file lists both
// stations over the hour, the Ferwin file covers it), and its report shows
// the list in use. The expected baseline is the published one: an
// independent double-difference float solution of this hour gives 3335.39 m.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "GNSS/GLNSat.h"
#include "GNSS/RecCodeTrack.h"
#include "GNSS/TimeConverse.h"
#include "GNSS/myDCB.h"
#include "example.h"
#include "testutil.h"

namespace {

using qtest::ExamplePath;
using qtest::NumberAfter;

const char* const kLength = "    Estimated baseline length:";

// The example's command with extra options, run in dir.
qtest::RunResult RunExample(const qtest::TempDir& dir, const std::vector<std::string>& extra)
{
    std::vector<std::string> args{"-r" + ExamplePath("0759-3040.sdf"), "-eg" + ExamplePath("30400920.05n"), "-csG",
                                  "-xSTA", "-lC1,L1,L2"};
    args.insert(args.end(), extra.begin(), extra.end());
    return qtest::RunQuorel(args, dir.path());
}

struct ListCase {
    const char* file;                   // under examples/
    const char* option;                 // its option, the path follows
    std::vector<std::string> more;      // further options
    std::vector<std::string> inReport;  // lines the report holds ({file} the path)
};

std::string WithPath(std::string line, const std::string& path)
{
    const std::string::size_type at = line.find("{file}");
    if (at != std::string::npos) line.replace(at, 6, path);
    return line;
}

TEST(ExampleLists, EachListServesTheExample)
{
    const ListCase cases[] = {
        // Both stations' zh, zw, ah and aw at 00, 06, 12 and 18 h: the
        // zenith delays and the VMF1 mapping function of both, no warning.
        {"0759-3040.vmf", "-g2", {"-tmVIENNA,VMF1"},
         {"  GPT2 mapping function / model file  : {file}\n", "     Troposphere model                : VIENNA\n",
          "     Troposphere mapping function     : VMF1\n", "  Troposphere modelling/estimation\n"}},
        // GLONASS slots valid on the day; the run is GPS only, so the list
        // is read and named, and changes nothing.
        {"glonass.gfc", "-gf", {}, {"  GLONASS frequency channel file      : {file}\n"}},
        // The phases of G24 from 00:19:45 to 00:29:45: L1 and L2 of the 20
        // epochs tagged 00:19:59.999 to 00:29:29.998; the GLONASS record
        // finds nothing to remove.
        {"problems.crx",
         "-sx",
         {},
         {"  Satellite problem file              : {file}\n", "  SAT:   24    #OBS:     40    #PHS: 40    #COD: 0\n",
          "  Number of problematic satellites    :      1\n", "  Number of problematic observations  :     40\n"}},
        // A linear Ferwin file over the hour.
        {"ferwin.ion", "-im", {}, {"  Ionosphere MyIono model file        : {file}\n", "  Ionosphere modelling\n"}},
        // Read, checked and named; its values enter nothing.
        {"ferwin.dcb", "-cbm", {}, {"  Differential code biases - Ferwin   : YES - {file}\n"}},
        // Only checked to exist.
        {"receivers.lst", "-ct", {}, {"  Receiver code tracking type file    : {file}\n"}},
    };
    qtest::TempDir dir;
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = ExamplePath(c.file);
        std::vector<std::string> extra = c.more;
        extra.push_back(c.option + path);
        const qtest::RunResult r = RunExample(dir, extra);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        for (const std::string& line : c.inReport)
            EXPECT_NE(r.out.find(WithPath(line, path)), std::string::npos) << WithPath(line, path);
        EXPECT_NEAR(NumberAfter(r.out, kLength), 3335.39, 0.03);
    }
}

// The README's command that rewrites a provider's site-wise VMF1 file (one
// line per station and epoch: station, MJD with the fraction of the day, ah,
// aw, zenith hydrostatic and wet delays [m], further columns) into records
// of the two stations. On the values of examples/0759-3040.vmf, written in
// the provider's layout with a third station between them, the records give
// the run of that file.
TEST(ExampleLists, ProviderSiteFileRewrittenByTheManualsAwkCommand)
{
    qtest::TempDir dir;
    dir.write("provider.vmf1",
              "3040  53462.00  0.00122670  0.00055120  2.2905  0.1412  1012.31   14.02   10.21\n"
              "0759  53462.00  0.00122668  0.00055118  2.2921  0.1418  1012.98   14.05   10.24\n"
              "3044  53462.00  0.00124001  0.00056003  2.3101  0.2003  1013.01   15.01   11.01\n"
              "3040  53462.25  0.00122705  0.00055204  2.2921  0.1487  1012.71   15.48   10.83\n"
              "0759  53462.25  0.00122703  0.00055202  2.2937  0.1492  1013.38   15.51   10.86\n"
              "3040  53462.50  0.00122731  0.00055267  2.2934  0.1553  1013.04   16.77   11.31\n"
              "0759  53462.50  0.00122729  0.00055265  2.2950  0.1559  1013.71   16.80   11.34\n"
              "3044  53462.50  0.00124102  0.00056104  2.3112  0.2014  1013.12   15.12   11.12\n"
              "3040  53462.75  0.00122698  0.00055231  2.2917  0.1520  1012.61   15.12   11.02\n"
              "0759  53462.75  0.00122696  0.00055229  2.2933  0.1526  1013.28   15.15   11.05\n");
    // As the README gives it.
    const std::string awk =
        "awk -v points=\"3040 0759\" '\n"
        "    BEGIN { n = split(points, p, \" \"); split(\"ah aw zh zw\", lab, \" \") }\n"
        "    { for (i = 1; i <= n; i++) if ($1 == p[i]) {\n"
        "          day = int($2); sec = ($2 - day) * 86400; m[$1]++\n"
        "          for (k = 1; k <= 4; k++)\n"
        "              v[$1, k] = v[$1, k] sprintf(\"\\n  %d %5.0f  %s\", day, sec, $(k + 2)) } }\n"
        "    END { for (i = 1; i <= n; i++) if (m[p[i]])\n"
        "              for (k = 1; k <= 4; k++) print p[i], lab[k], m[p[i]] v[p[i], k] }\n"
        "' provider.vmf1 > sites.vmf\n";
    const qtest::RunResult sh = qtest::RunChild([&] {
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        execl("/bin/sh", "sh", "-c", awk.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    });
    ASSERT_EQ(sh.exitCode, 0) << sh.err;
    const std::string sites = qtest::ReadAll(dir.file("sites.vmf"));
    const std::string first =
        "3040 ah 4\n  53462     0  0.00122670\n  53462 21600  0.00122705\n  53462 43200  0.00122731\n"
        "  53462 64800  0.00122698\n3040 aw 4\n";
    EXPECT_EQ(sites.substr(0, first.size()), first);
    EXPECT_EQ(sites.find("3044"), std::string::npos);

    const qtest::RunResult fromProvider = RunExample(dir, {"-tmVIENNA,VMF1", "-g2sites.vmf"});
    ASSERT_EQ(fromProvider.exitCode, 0) << fromProvider.err;
    EXPECT_EQ(fromProvider.err, "");
    const qtest::RunResult fromExample = RunExample(dir, {"-tmVIENNA,VMF1", "-g2" + ExamplePath("0759-3040.vmf")});
    ASSERT_EQ(fromExample.exitCode, 0) << fromExample.err;
    EXPECT_EQ(NumberAfter(fromProvider.out, kLength), NumberAfter(fromExample.out, kLength));

    // The provider's file itself is no site file.
    const qtest::RunResult raw = RunExample(dir, {"-tmVIENNA,VMF1", "-g2provider.vmf1"});
    EXPECT_EQ(raw.exitCode, 1);
    EXPECT_NE(raw.err.find("VMF1 SITE FILE provider.vmf1, LINE 1: ERROR READING VMF1 TROPOSPHERE MODEL FILE (VALUES "
                           "BEFORE THE FIRST RECORD)!"),
              std::string::npos)
        << raw.err;
}

// The lists that the GPS run reads without using them say what the README
// says of them: the channels of the day, the receiver's code types, the
// satellites of the Ferwin code-bias file.
TEST(ExampleLists, ListsTheRunDoesNotUseHoldWhatTheManualSays)
{
    GLNSat channels;
    channels.SetFile(ExamplePath("glonass.gfc").c_str());
    channels.ReadFile();
    const mjd day = ymdhms2mjd(ymdhms(2005, 4, 2, 0, 0, 0));
    const struct {
        short sat;
        long double channel;
    } expected[] = {{101, 1}, {102, -4}, {103, 5}, {107, 5}, {108, 6}};
    for (const auto& e : expected) {
        EXPECT_EQ(channels.GetFreqNum(e.sat, day), e.channel) << e.sat;
        EXPECT_TRUE(channels.GetIsGLNSat()) << e.sat;
    }
    // R03 changed its channel at the start of April; R04 is not listed.
    EXPECT_EQ(channels.GetFreqNum(103, ymdhms2mjd(ymdhms(2005, 3, 31, 23, 59, 59))), 12);
    channels.GetFreqNum(104, day);
    EXPECT_FALSE(channels.GetIsGLNSat());

    RecCodeTrack receivers;
    receivers.SetFile(ExamplePath("receivers.lst").c_str());
    EXPECT_EQ(receivers.GetRecCodeTrack("TRIMBLE 5700"), RecCodeTrack::C1P2);

    myDCB biases;
    biases.SetFile(ExamplePath("ferwin.dcb").c_str());
    biases.ReadFile();
    ASSERT_EQ(biases.nsat, 8);
    const short sats[8] = {3, 7, 8, 11, 19, 20, 24, 28};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(biases.sat(i), sats[i]);
    EXPECT_EQ(biases.RefEpoch, mjd(53462, 1800));
    EXPECT_DOUBLE_EQ(static_cast<double>(biases.recP2C1), -1.92);
}

}  // namespace

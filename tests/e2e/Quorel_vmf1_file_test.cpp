// End-to-end runs of the bundled example (base 3040, rover 0759, 2005-04-02
// 00:00-00:59:30 GPS time, MJD 53462) with the VIENNA zenith delays of a
// VMF1 site file that serves both stations: one file written in several
// layouts gives one report, and a file whose records disagree with their
// counts, or that gives a series twice, ends the run with the reader's frame
// naming the file and the line, also when the count is far beyond the file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "example.h"
#include "frames.h"
#include "testutil.h"

namespace {

using qtest::Contains;

const char* const kHourly = "3040 zh 2 53462 0 2.2981 53462 3600 2.2981\n";
const char* const kBaseWet = "3040 zw 2 53462 0 0.1500 53462 3600 0.1500\n";
const char* const kRoverWet = "0759 zw 2 53462 0 0.1500 53462 3600 0.1500\n";
// The rover's hydrostatic delays rise through the hour and beyond it.
const char* const kRising = "0759 zh 4 53462 0 2.2981 53462 1800 2.3281 53462 3600 2.3981 53462 5400 2.4481\n";

struct ExampleRun {
    qtest::TempDir dir;
    // The example with -tmVIENNA,NIELL and the site file site.vmf of text.
    qtest::RunResult operator()(const std::string& text, std::size_t addressSpace = 0) const
    {
        const std::string site = dir.write("site.vmf", text);
        return qtest::RunQuorel({"-r" + qtest::ExamplePath("0759-3040.sdf"), "-eg" + qtest::ExamplePath("30400920.05n"),
                                 "-csG", "-xSTA", "-lC1,L1,L2", "-tmVIENNA,NIELL", "-g2" + site},
                                dir.path(), 60, addressSpace);
    }
    std::string Site() const { return dir.path() + "/site.vmf"; }
};

// The report without its title block, which holds the date of the run.
std::string Results(const std::string& out)
{
    const std::string::size_type at = out.find("PREPROCESSING OF PHASE/CODE GNSS DATA:");
    return at == std::string::npos ? "" : out.substr(at);
}

// Values on continuation lines (indented or not), comment lines and empty
// lines between the records, and series of labels that are never selected
// (repeated, or in mixed case) change nothing: every layout gives the
// baseline of the four values of the rover's series, 3335.4224 m, where the
// first two alone give another.
TEST(Vmf1File, LayoutsOfOneFileGiveOneReport)
{
    ExampleRun run;
    const std::string oneLine = std::string(kHourly) + kBaseWet + kRising + kRoverWet;
    const qtest::RunResult ref = run(oneLine);
    ASSERT_EQ(ref.exitCode, 0) << ref.err;
    EXPECT_EQ(ref.err, "");
    EXPECT_NEAR(qtest::NumberAfter(ref.out, "Estimated baseline length:"), 3335.4224, 0.00005);

    const std::vector<std::string> layouts = {
        std::string(kHourly) + kBaseWet +
            "0759 zh 4\n  53462 0 2.2981\n\t53462 1800 2.3281\n  53462 3600 2.3981 53462\n    5400 2.4481\n" + kRoverWet,
        "# site file\n" + std::string(kHourly) + "\n# the wet delays\n" + kBaseWet +
            "0759 zh 4 53462 0 2.2981 53462 1800 2.3281  # the first half hour\n"
            "  # the next values\n  53462 3600 2.3981 53462 5400 2.4481\n\n" + kRoverWet,
        "3040 T 2 53462 0 12.4 53462 3600 17.1\n3040 T 1 53462 0 12.4\n0759 Zh 1 53462 0 9.99\n" + oneLine +
            "0759 p 1 53462 0 1011.2\n",
        // Value lines that begin in the first column: their second field is
        // a number, which no label is.
        std::string(kHourly) + kBaseWet +
            "0759 zh 4\n53462 0 2.2981\n53462 1800 2.3281\n53462 3600 2.3981\n53462 5400 2.4481\n" + kRoverWet,
        std::string(kHourly) + kBaseWet + "0759 zh 4 53462 0 2.2981 53462 1800 2.3281 53462 3600 2.3981\n" +
            "53462 5400 2.4481\n" + kRoverWet,
    };
    for (const std::string& site : layouts) {
        const qtest::RunResult r = run(site);
        EXPECT_EQ(r.exitCode, 0) << site << r.err;
        EXPECT_EQ(r.err, "") << site;
        EXPECT_EQ(Results(r.out), Results(ref.out)) << site;
    }

    const qtest::RunResult twoValues =
        run(std::string(kHourly) + kBaseWet + "0759 zh 2 53462 0 2.2981 53462 1800 2.3281\n" + kRoverWet);
    ASSERT_EQ(twoValues.exitCode, 0) << twoValues.err;
    EXPECT_GT(std::abs(qtest::NumberAfter(twoValues.out, "Estimated baseline length:") - 3335.4224), 0.001);
}

// A count that says fewer values than the record holds, a record short of a
// value before a point whose name reads as a number, a series given twice
// and a count far beyond the file each end the run before any processing,
// with the reader's frame alone on the standard error. The damaged file of
// 40,000 records runs within 1 GB of address space.
TEST(Vmf1File, DamagedFilesAreRefusedNamingTheLine)
{
    ExampleRun run;
    std::string huge;
    for (int i = 0; i < 40000; ++i) huge += "a b 99999999\n";
    const std::string reading = "ERROR READING VMF1 TROPOSPHERE MODEL FILE (";
    const struct {
        const char* name;
        std::string site;
        std::string text;  // after "VMF1 SITE FILE <path>, "
    } cases[] = {
        {"more values than the count",
         std::string(kHourly) + kBaseWet +
             "0759 zh 2 53462 0 2.2981 53462 1800 2.3281 53462 3600 2.3981 53462 5400 2.4481\n" + kRoverWet,
         "LINE 3: " + reading + "MORE VALUES THAN ANNOUNCED)!"},
        {"a short record before a name of digits",
         std::string(kHourly) + kBaseWet + "3040 T 2 53462 0 12.4 53462 17.1\n" + kRising + kRoverWet,
         "LINE 3: " + reading + "FEWER VALUES THAN ANNOUNCED)!"},
        {"a series twice", std::string(kHourly) + kBaseWet + kRising + kRoverWet + "0759 zh 1 53462 0 2.3981\n",
         "LINE 5: SERIES zh OF POINT 0759 GIVEN TWICE (LINES 3 AND 5)!"},
        {"40,000 counts far beyond the file", huge, "LINE 1: " + reading + "FEWER VALUES THAN ANNOUNCED)!"},
    };
    const std::size_t limit = qtest::kAddressSanitizer ? 0 : std::size_t(1) << 30;
    for (const auto& c : cases) {
        const qtest::RunResult r = run(c.site, limit);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_EQ(r.err, qtest::ErrorFrame("VMF1 SITE FILE " + run.Site() + ", " + c.text)) << c.name;
        EXPECT_FALSE(Contains(r.out, "MATRIX")) << c.name;
        EXPECT_FALSE(Contains(r.out, "PREPROCESSING")) << c.name;
    }
}

}  // namespace

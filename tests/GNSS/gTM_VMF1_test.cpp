#include <gtest/gtest.h>

#include <string>

#include "GNSS/gTM_VMF1.h"
#include "frames.h"
#include "testutil.h"

namespace {

const char* SITE =
    "# VMF1 site file\n"
    "WTZR zh 3 55055 0 2.30 55055 43200 2.40\n"
    "  55056 0 2.20\n"
    "# a comment between two records\n"
    "WTZR ZW 2 55055 0 0.10  # the first value\n"
    "\n"
    "\t55056 0 0.20\n"
    "WTZR Zh 1 55055 0 9.99\n"
    "ONSA zh 1 55055 0 2.25\n"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789LONGNAME zw 1 55055 0 0.33\n"
    "# labels that are never selected may repeat\n"
    "WTZR T 1 55055 0 20.5\n"
    "WTZR T 1 55056 0 21.5\n";

std::string Warn(const std::string& text)
{
    return "\n#### Quorel: Warning -> " + text + " ####\n     Continuing Quorel ... \n\n";
}

TEST(gTM_VMF1, ReadsRecordsAndSelectsLabels) {
    qtest::TempDir dir;
    const std::string path = dir.write("site.vmf", SITE);
    gTM_VMF1 v;
    EXPECT_EQ(v.ixH, -1);
    EXPECT_EQ(v.ixW, -1);
    v.SetFile(path.c_str());
    v.ReadFile();
    EXPECT_EQ(v.npts, 7);
    EXPECT_EQ(v.nval, 10);  // the values held, one after the other
    EXPECT_EQ(v.pt(4), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789LONGNAME");
    EXPECT_EQ(v.first(1), 3);
    EXPECT_EQ(v.line(1), 5);
    EXPECT_EQ(v.ndata(1), 2);
    EXPECT_EQ(v.first(6), 9);

    v.SetPoint("WTZR");
    EXPECT_EQ(v.ixH, 0);  // "Zh" is not a hydrostatic label
    EXPECT_EQ(v.ixW, 1);

    struct Case {
        long double t, zh;
    };
    const Case cases[] = {
        {55054.0L, 2.30L},  // before the series: first value
        {55055.0L, 2.30L},  {55055.25L, 2.35L},
        {55055.5L, 2.40L},  // a tabulated epoch
        {55055.75L, 2.30L}, {55056.0L, 2.20L},
        {55100.0L, 2.20L},  // after the series: last value
    };
    for (const Case& c : cases)
        EXPECT_NEAR(static_cast<double>(v.Interpolate(c.t, v.ixH)), static_cast<double>(c.zh), 1e-12)
            << static_cast<double>(c.t);
    EXPECT_EQ(v.Interpolate(55055.0L, -1), 0.0L);

    gTropDelay td;
    mjd t(55055, 21600.0L);
    v.GetZenithDelay(td, t);
    EXPECT_NEAR(static_cast<double>(td.tdry), 2.35, 1e-12);
    EXPECT_NEAR(static_cast<double>(td.twet), 0.125, 1e-12);

    v.SetPoint("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789LONGNAME");
    EXPECT_EQ(v.ixW, 4);
}

TEST(gTM_VMF1, MissingSeriesWarnAndGiveZero) {
    qtest::TempDir dir;
    const std::string path = dir.write("site.vmf", SITE);
    const std::string none = dir.file("none.vmf");
    const auto r = qtest::RunChild([&] {
        gTM_VMF1 v;
        v.SetFile(path.c_str());
        v.ReadFile();
        // Selected for every observation: each point and series is said once.
        for (int k = 0; k < 3; ++k) {
            v.SetPoint("ONSA");
            v.SetPoint("wtzr");  // names match exactly
        }

        gTM_VMF1 w;  // a file that can't be opened holds no records
        w.SetFile(none.c_str());
        w.ReadFile();
        w.SetPoint("WTZR");
        gTropDelay td;
        td.tdry = td.twet = 5.0L;
        mjd t(55055, 0.0L);
        w.GetZenithDelay(td, t);
        if (w.npts != 0 || td.tdry != 0.0L || td.twet != 0.0L) std::exit(3);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, Warn("ZENITH WETT DELAYS FOR POINT ONSA NOT IN FILE " + path) +
                         Warn("ZENITH HYDROSTATIC DELAYS FOR POINT wtzr NOT IN FILE " + path) +
                         Warn("ZENITH WETT DELAYS FOR POINT wtzr NOT IN FILE " + path) +
                         Warn("ZENITH HYDROSTATIC DELAYS FOR POINT WTZR NOT IN FILE " + none) +
                         Warn("ZENITH WETT DELAYS FOR POINT WTZR NOT IN FILE " + none));
}

TEST(gTM_VMF1, CubicInterpolationAwayFromTheEnds) {
    qtest::TempDir dir;
    // A label of no known quantity holds any finite value.
    const std::string path =
        dir.write("c.vmf", "CUB sq 4 55000 0 0 55001 0 1 55002 0 4 55003 0 9\n");
    gTM_VMF1 v;
    v.SetFile(path.c_str());
    v.ReadFile();
    gTMns::intType = gTMns::CUBIC;
    const long double mid = v.Interpolate(55001.5L, 0);  // cubic through 0, 1, 4, 9
    const long double end = v.Interpolate(55000.5L, 0);  // linear near the ends
    gTMns::intType = gTMns::LINEAR;
    EXPECT_NEAR(static_cast<double>(mid), 2.25, 1e-12);
    EXPECT_NEAR(static_cast<double>(end), 0.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(v.Interpolate(55001.5L, 0)), 2.5, 1e-12);
}

// The reader's text for a record that can't be read.
std::string Reading(const char* what)
{
    return std::string("ERROR READING VMF1 TROPOSPHERE MODEL FILE (") + what + ")!";
}

// The frame names the file and the line of the record that can't be read: a
// line that begins in the first column begins a record unless its second
// field is a number, and a record holds exactly the values that its count
// announces.
TEST(gTM_VMF1, MalformedSiteFiles) {
    struct Case {
        const char* body;
        long line;
        std::string text;  // after "VMF1 SITE FILE <path>, LINE <line>: "
    };
    const Case cases[] = {
        {"WTZR zh 3 55055 0 2.3 55056 0 2.2\n", 1, Reading("FEWER VALUES THAN ANNOUNCED")},
        {"WTZR zh 3 55055 0 2.3\nONSA zh 1 55055 0 2.2\n", 1, Reading("FEWER VALUES THAN ANNOUNCED")},
        {"WTZR zh 1000000000 55055 0 2.3\n", 1, Reading("FEWER VALUES THAN ANNOUNCED")},
        // A short record before a name of digits, which reads as a number.
        {"3040 T 2 53462 0 12.4 53462 17.1\n0759 zh 1 53462 0 2.2981\n", 1, Reading("FEWER VALUES THAN ANNOUNCED")},
        // A line in the first column whose second field is no number begins a record.
        {"WTZR zh 2 55055 0 2.3\n55056 x 2.4\n", 1, Reading("FEWER VALUES THAN ANNOUNCED")},
        // The line that holds the first value, number or text, beyond the count.
        {"0759 zh 2 53462 0 2.2981 53462 1800 2.3281 53462 3600 2.3981\n", 1, Reading("MORE VALUES THAN ANNOUNCED")},
        {"WTZR zh 1 55055 0 2.3 x\n", 1, Reading("MORE VALUES THAN ANNOUNCED")},
        {"WTZR zh 1 55055 0 2.3\n ONSA zh 1 55055 0 2.2\n", 2, Reading("MORE VALUES THAN ANNOUNCED")},
        {"WTZR zh 1 55055 0 2.3\n# c\n\n  55056 # c\nONSA zh 1 55055 0 2.2\n", 4, Reading("MORE VALUES THAN ANNOUNCED")},
        {"  55055 0 2.3\nWTZR zh 1 55055 0 2.3\n", 1, Reading("VALUES BEFORE THE FIRST RECORD")},
        {"WTZR zh\n  1 55055 0 2.3\n", 1, Reading("INCOMPLETE RECORD HEADER")},
        {"WTZR zh two 55055 0 2.3\n", 1, Reading("NUMBER OF VALUES NOT READABLE")},
        {"# c\nWTZR zh 0\n", 2, Reading("NUMBER OF VALUES NOT POSITIVE")},
        {"WTZR zh -2 55055 0 2.3 55056 0 2.2\n", 1, Reading("NUMBER OF VALUES NOT POSITIVE")},
        {"WTZR zh 2 55055 0 2.3\n  55055 0 2.4\n", 2, Reading("EPOCHS DO NOT INCREASE")},
        // A series that the classes select, in either form of its label.
        {"P zh 1 55055 0 2.3\nP zw 1 55055 0 0.1\nQ zh 1 55055 0 2.3\nP ZH 1 55055 0 2.4\n", 4,
         "SERIES ZH OF POINT P GIVEN TWICE (LINES 1 AND 4)!"},
        {"P aw 1 55055 0 0.0006\n# c\nP aw 1 55056 0 0.0006\n", 3, "SERIES aw OF POINT P GIVEN TWICE (LINES 1 AND 3)!"},
    };
    qtest::TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.write("bad.vmf", c.body);
        const auto r = qtest::RunChild([&] {
            gTM_VMF1 v;
            v.SetFile(path.c_str());
            v.ReadFile();
        });
        EXPECT_EQ(r.exitCode, 1) << c.body;
        EXPECT_EQ(r.err, qtest::ErrorFrame("VMF1 SITE FILE " + path + ", LINE " + std::to_string(c.line) + ": " +
                                           c.text))
            << c.body;
    }
}

// The robustness fixture reads, also with DOS line ends; a value, day or
// second that is no number or implausible ends the run naming the file, the
// line and the field.
TEST(gTM_VMF1, HostileValuesAreRefused) {
    const std::string site = qtest::ReadAll(qtest::DataPath("robust/vmf1.vmf"));
    ASSERT_FALSE(site.empty());
    qtest::TempDir dir;
    std::string dos;
    for (char c : site) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& body : {site, dos}) {
        gTM_VMF1 v;
        const std::string path = dir.write("ok.vmf", body);
        v.SetFile(path.c_str());
        v.ReadFile();
        EXPECT_EQ(v.npts, 10);
        v.SetPoint("EQU0");
        gTropDelay td;
        v.GetZenithDelay(td, mjd(60374, 10800.0L));
        EXPECT_NEAR(static_cast<double>(td.tdry), 2.31085, 1e-12);
        EXPECT_NEAR(static_cast<double>(td.twet), 0.2479, 1e-12);
    }

    struct Case {
        const char* from;  // text of the fixture replaced (its first occurrence)
        const char* to;
        const char* error;  // after "VMF1 SITE FILE <path>, "
    };
    const Case cases[] = {
        {"2.3115", "23.115", "LINE 2, ZENITH HYDROSTATIC DELAY: OUT OF RANGE [23.115]"},
        {"0.2507", "1.#QNAN", "LINE 4, ZENITH WET DELAY: NOT A NUMBER [1.#QNAN]"},
        {"0.00123952", "0.0123952", "LINE 6, HYDROSTATIC COEFFICIENT: OUT OF RANGE [0.0123952]"},
        {"0.00056104", "nan", "LINE 7, WET COEFFICIENT: NOT A NUMBER [nan]"},
        {"29.1", "inf", "LINE 14, VALUE: NOT A NUMBER [inf]"},
        {"64800 2.3099", "99999 2.3099", "LINE 3, SECONDS OF DAY: OUT OF RANGE [99999]"},
        {"ZH 2 60374", "ZH 2 -60374", "LINE 8, MODIFIED JULIAN DAY: OUT OF RANGE [-60374]"},
        {"  60374 43200 0.2533", "  6037a 43200 0.2533", "LINE 5, MODIFIED JULIAN DAY: NOT A NUMBER [6037a]"},
    };
    for (const Case& c : cases) {
        std::string body = site;
        const auto at = body.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        body.replace(at, std::string(c.from).size(), c.to);
        const std::string path = dir.write("bad.vmf", body);
        const auto r = qtest::RunChild([&] {
            gTM_VMF1 v;
            v.SetFile(path.c_str());
            v.ReadFile();
        });
        EXPECT_EQ(r.exitCode, 1) << c.error;
        EXPECT_EQ(r.err, qtest::ErrorFrame("VMF1 SITE FILE " + path + ", " + c.error + "!"));
    }
}

}  // namespace

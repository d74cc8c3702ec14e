#include "GNSS/RecCodeTrack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testutil.h"

namespace {

// Receiver entry: name from column 0, frequencies digit in column 23, code
// type in columns 29-30.
std::string Line(const std::string& name, char nfreq, const std::string& code) {
    std::string l(31, ' ');
    l.replace(0, name.size(), name);
    l[23] = nfreq;
    l.replace(29, 2, code);
    return l + "\n";
}

std::string Warning(const std::string& msg) {
    return "\n#### Quorel: Warning -> " + msg + " ####\n     Continuing Quorel ... \n\n";
}

}  // namespace

TEST(RecCodeTrack, CodeTrackingClasses) {
    qtest::TempDir d;
    const std::string list = "RECEIVER LIST\n" + Line("TRIMBLE NETR9", '2', "C1") +
                             Line("", ' ', "P2") + Line("ASHTECH Z-XII3", '2', "P1") +
                             Line("", ' ', "P2") + Line("ROGUE SNR-8000", '2', "C1") +
                             Line("", ' ', "X2") + Line("ONE FREQ", '1', "C1") +
                             "CUT LINE RECEIVER\n";
    const std::string path = d.write("rec.txt", list);
    const struct {
        const char* name;
        short code;
        const char* warning;
    } cases[] = {
        {"TRIMBLE NETR9", RecCodeTrack::C1P2, nullptr},
        {"ASHTECH Z-XII3", RecCodeTrack::P1P2, nullptr},
        {"ROGUE SNR-8000", RecCodeTrack::C1X2, nullptr},
        {"ONE FREQ", RecCodeTrack::P1P2,
         "RECEIVER: ONE FREQ DETERMINATION OF CODE TRACKING NOT SUCCESFUL - SETTING TO P1P2 VALUE!"},
        {"CUT LINE", RecCodeTrack::P1P2,
         "RECEIVER: CUT LINE DETERMINATION OF CODE TRACKING NOT SUCCESFUL - SETTING TO P1P2 VALUE!"},
        {"JAVAD", RecCodeTrack::P1P2,
         "RECEIVER: JAVAD NOT LISTED IN RECEIVER TYPES LIST - SETTING CODE TRACKING TO P1P2 VALUE!"},
        {"", RecCodeTrack::P1P2,
         "RECEIVER:  NOT LISTED IN RECEIVER TYPES LIST - SETTING CODE TRACKING TO P1P2 VALUE!"},
    };
    for (const auto& c : cases) {
        const qtest::RunResult r = qtest::RunChild([&] {
            RecCodeTrack t;
            t.SetFile(path.c_str());
            std::printf("%d", t.GetRecCodeTrack(c.name));
        });
        EXPECT_EQ(r.exitCode, 0) << c.name;
        EXPECT_EQ(r.out, std::to_string(c.code)) << c.name;
        EXPECT_EQ(r.err, c.warning ? Warning(c.warning) : "") << c.name;
    }

    RecCodeTrack t;
    t.SetFile(path.c_str());
    EXPECT_TRUE(t.GetRecType("NETR9"));
    EXPECT_TRUE(t.CheckRecName("ASHTECH Z-XII3"));
    EXPECT_FALSE(t.GetRecType("JAVAD"));
    EXPECT_FALSE(t.GetRecType(""));
}

TEST(RecCodeTrack, MissingFile) {
    qtest::TempDir d;
    const std::string missing = d.file("none.txt");
    const qtest::RunResult r = qtest::RunChild([&] {
        RecCodeTrack t;
        t.SetFile(missing.c_str());
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "\n**** Quorel: Error -> RECEIVER LIST FILE CAN NOT BE OPENED [" + missing +
                  "] (CODE TRACKING TECHNIQUE)! ****\n     Exiting Quorel ... \n\n");
}

TEST(RecCodeTrack, RobustFixtureAndDamagedEntries) {
    const std::string good = qtest::ReadAll(qtest::DataPath("robust/receivers.lst"));
    ASSERT_FALSE(good.empty());
    qtest::TempDir d;
    RecCodeTrack t;
    t.SetFile(qtest::DataPath("robust/receivers.lst").c_str());
    EXPECT_EQ(t.GetRecCodeTrack("LEICA GR30"), RecCodeTrack::C1P2);
    EXPECT_EQ(t.GetRecCodeTrack("ASHTECH Z-XII3"), RecCodeTrack::P1P2);
    // A frequency count that is no 1 or 2, code types that are none and CRLF
    // line ends give the warning and P1P2, never more.
    std::string bad = good;
    bad.replace(bad.find("LEICA GR30") + 23, 1, "9");
    bad.replace(bad.find("TRIMBLE NETR9") + 29, 2, "Q#");
    std::string crlf;
    for (char c : bad) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string path = d.write("bad.lst", crlf);
    for (const char* name : {"LEICA GR30", "TRIMBLE NETR9"}) {
        const qtest::RunResult r = qtest::RunChild([&] {
            RecCodeTrack b;
            b.SetFile(path.c_str());
            std::printf("%d", b.GetRecCodeTrack(name));
        });
        EXPECT_EQ(r.exitCode, 0) << name;
        EXPECT_EQ(r.out, std::to_string(RecCodeTrack::P1P2)) << name;
        EXPECT_EQ(r.err, Warning(std::string("RECEIVER: ") + name +
                                 " DETERMINATION OF CODE TRACKING NOT SUCCESFUL - SETTING TO P1P2 VALUE!"));
    }
    RecCodeTrack b;
    b.SetFile(path.c_str());
    EXPECT_EQ(b.GetRecCodeTrack("ASHTECH Z-XII3"), RecCodeTrack::P1P2);
}

// End-to-end runs with damaged ionosphere, code-bias and Earth rotation
// files: the run ends with exit code 1 and one error frame on the standard
// error naming the file, the line and the field, also when the report goes
// to a file (-wo), and no class frame reaches the report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/ModelFilesFixture.h"
#include "frames.h"
#include "testutil.h"

namespace {

std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    const std::size_t p = s.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) s.replace(p, from.size(), to);
    return s;
}

struct Case {
    const char* option;  // option letters before the file name
    const char* name;    // file name
    std::string text;    // damaged file
    const char* kind;    // kind of file in the frame
    std::string where;   // ", LINE n, FIELD: PROBLEM"
};

TEST(DamagedModels, EndWithFrameNamingFileLineAndField)
{
    const Case cases[] = {
        {"-ii", "igsg0650.24i",
         Replace(modelfix::IonexText(), "  2024     3     5    12     0     0                        EPOCH OF FIRST",
                 "  2024           5    12     0     0                        EPOCH OF FIRST"),
         "IONEX FILE", ", LINE 3, EPOCH OF FIRST MAP MONTH: NOT A NUMBER []"},
        {"-im", "ferwin.ion", Replace(modelfix::FerwinText(), "       0.360000", "   -99999999999"), "myIONO FILE",
         ", LINE 2, RATE: OUT OF RANGE [-99999999999]"},
        {"-eo", "igs.erp", Replace(modelfix::ErpText(), "   24461", " 1.#QNAN"), "EARTH ROTATION PARAMETER FILE",
         ", LINE 6, X POLE: NOT A NUMBER [1.#QNAN]"},
        {"-ik", "brdc.24n", Replace(modelfix::KlobucharText(), "0.4657D-08", "0.4657D+08"),
         "KLOBUCHAR NAVIGATION FILE", ", LINE 2, ION ALPHA 0: OUT OF RANGE [  0.4657D+08]"},
        {"-cb1", "P1P22403.DCB", Replace(modelfix::MonthlyDcbText(), "-1.234", "-1.2x4"), "DCB FILE",
         ", LINE 5, BIAS: NOT A NUMBER [-1.2x4]"},
        {"-cbm", "ferwin.dcb", Replace(modelfix::FerwinDcbText(), "G05", "G0X"), "Ferwin DCB FILE",
         ", LINE 3, PRN: NOT A NUMBER [0X]"},
    };
    for (const Case& c : cases) {
        qtest::TempDir dir;
        const std::string sd = dir.write("base_rover.sdf", qtest::ReadAll(qtest::DataPath("inputs_equator.sdf")));
        const std::string nav = dir.write("brdc0650.24n", qtest::ReadAll(qtest::DataPath("inputs_equator.24n")));
        const std::string file = dir.write(c.name, c.text);
        const std::string report = dir.file("report.txt");
        const qtest::RunResult r =
            qtest::RunQuorel({"-wo" + report, "-r" + sd, "-eg" + nav, "-csG", "-cxGPS", "-lC1", "-xSTA",
                              std::string(c.option) + file},
                             dir.path());
        EXPECT_EQ(r.exitCode, 1) << c.option;
        EXPECT_EQ(r.err, qtest::ErrorFrame(std::string(c.kind) + " " + file + c.where + "!")) << c.option;
        const std::string out = qtest::ReadAll(report);
        EXPECT_TRUE(qtest::Contains(out, "SETTINGS")) << c.option;
        EXPECT_FALSE(qtest::Contains(out, "Error ->")) << c.option;
    }
}

}  // namespace

// Runs that ask for phases (-l with L1, L2 or L3) and keep no ambiguity arc:
// the solution is one of codes alone, and one warning on the standard error
// says so with its cause. Made from the bundled example (120 epochs 30 s
// apart, types C1 P2 L1 L2), whose arcs need 15 epochs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "example.h"
#include "frames.h"
#include "testutil.h"

namespace {

using qtest::ExamplePath;
using qtest::NumberAfter;

// The example cut to its first `epochs` epochs, with the values of type
// column `blank` (0 C1, 3 L2; -1 none) written missing in every record but
// those of satellite `keep`.
std::string ExampleWith(long epochs, int blank, int keep = 0)
{
    const std::string text = qtest::ReadAll(ExamplePath("0759-3040.sdf"));
    std::size_t at = text.find('\n', text.find("END OF HEADER")) + 1;
    std::string out = text.substr(0, at);
    for (long e = 0; e < epochs && at < text.size(); ++e) {
        const int n = std::atoi(text.c_str() + at);
        for (int i = 0; i <= n; ++i) {
            const std::size_t end = text.find('\n', at) + 1;
            std::string line = text.substr(at, end - at);
            if (i > 0 && blank >= 0 && std::atoi(line.c_str()) != keep)
                line.replace(static_cast<std::size_t>(3 + 17 * blank), 17, "            *.***");
            out += line;
            at = end;
        }
    }
    return out;
}

const char* const kNoArc =
    "PHASES SET [-l option] BUT NO AMBIGUITY ARC KEPT - THE SOLUTION HOLDS NO PHASE OBSERVATIONS: ";

TEST(Phases, NoArcKeptWarnsOnceWithItsCause)
{
    const struct {
        const char* what;
        long epochs;
        int blank;
        const char* types;
        const char* cause;
    } cases[] = {
        {"no C1", 120, 0, "-lP2,L1,L2", "NO C1 CODE FOR THE A-PRIORI AMBIGUITIES!"},
        {"14 epochs", 14, -1, "-lC1,L1,L2", "EVERY ARC SHORTER THAN 15 EPOCHS!"},
        {"no L2", 120, 3, "-lC1,L1", "NO SATELLITE HAS PHASES OF BOTH CARRIERS ABOVE THE ELEVATION MASK!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qtest::TempDir dir;
        const std::string sdf = dir.write("cut.sdf", ExampleWith(c.epochs, c.blank));
        const qtest::RunResult r =
            qtest::RunQuorel({"-r" + sdf, "-eg" + ExamplePath("30400920.05n"), "-csG", "-xSTA", c.types}, dir.path(), 60);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, qtest::WarningFrame(std::string(kNoArc) + c.cause));
        EXPECT_EQ(NumberAfter(r.out, "  # of L1 AMBIG.  :"), 0.0);
        EXPECT_FALSE(std::isnan(NumberAfter(r.out, "    Estimated baseline length:")));
    }
}

// One arc is enough: without C1 but that of G07 the other satellites lose
// their phases, G07 keeps its own, and nothing is said.
TEST(Phases, OneArcKeptSaysNothing)
{
    qtest::TempDir dir;
    const std::string sdf = dir.write("g07.sdf", ExampleWith(120, 0, 7));
    const qtest::RunResult r =
        qtest::RunQuorel({"-r" + sdf, "-eg" + ExamplePath("30400920.05n"), "-csG", "-xSTA", "-lP2,L1,L2"}, dir.path(), 60);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_GE(NumberAfter(r.out, "  # of L1 AMBIG.  :"), 1.0);
}

}  // namespace

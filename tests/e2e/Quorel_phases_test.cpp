// Runs that ask for phases (-l with L1, L2 or L3) and keep no ambiguity arc:
// the solution is one of codes alone, and one warning on the standard error
// says so with its cause. Made from the bundled example (120 epochs 30 s
// apart, types C1 P2 L1 L2), whose arcs need 15 epochs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "example.h"
#include "frames.h"
#include "testutil.h"

namespace {

using qtest::ExamplePath;
using qtest::NumberAfter;

// Changes to the example: cut to its first `epochs` epochs; the values of
// type column `blank` (0 C1, 3 L2; -1 none) written missing in the records
// of every satellite but `keep`, in every epoch or, with `every` > 0, in
// every `every`-th one; L1 raised by `dither` cycles in even epochs and
// lowered by it in odd ones.
struct Edit {
    long epochs = 120;
    int blank = -1;
    int keep = 0;
    long every = 0;
    double dither = 0.0;
};

std::string Dithered(const std::string& line, double by)
{
    const std::size_t at = 3 + 17 * 2;  // L1
    const std::string field = line.substr(at, 17);
    if (by == 0.0 || field.find('*') != std::string::npos) return line;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%17.3f", std::atof(field.c_str()) + by);
    return line.substr(0, at) + buf + line.substr(at + 17);
}

std::string ExampleWith(const Edit& x)
{
    const std::string text = qtest::ReadAll(ExamplePath("0759-3040.sdf"));
    std::size_t at = text.find('\n', text.find("END OF HEADER")) + 1;
    std::string out = text.substr(0, at);
    for (long e = 0; e < x.epochs && at < text.size(); ++e) {
        const int n = std::atoi(text.c_str() + at);
        const bool blankHere = x.blank >= 0 && (x.every <= 0 || e % x.every == x.every - 1);
        for (int i = 0; i <= n; ++i) {
            const std::size_t end = text.find('\n', at) + 1;
            std::string line = text.substr(at, end - at);
            if (i > 0) line = Dithered(line, e % 2 == 0 ? x.dither : -x.dither);
            if (i > 0 && blankHere && std::atoi(line.c_str()) != x.keep)
                line.replace(static_cast<std::size_t>(3 + 17 * x.blank), 17, "            *.***");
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
    // L1 dithered by 0.25 cycles (48 mm) bends L4 by 4 x 48 mm = 190 mm
    // between three epochs, above the 88 mm of 30 s data, and takes 63 mm
    // off the straight line through them, above its 44 mm: the L4 screen
    // starts no arc in any pass. Slips are named only where a pass of 15
    // epochs or more was there to be cut.
    const struct {
        const char* what;
        Edit edit;
        const char* types;
        const char* cause;
    } cases[] = {
        {"no C1", {120, 0}, "-lP2,L1,L2", "NO C1 CODE FOR THE A-PRIORI AMBIGUITIES!"},
        {"14 epochs", {14}, "-lC1,L1,L2", "EVERY ARC SHORTER THAN 15 EPOCHS!"},
        {"14 epochs, slips", {14, -1, 0, 0, 0.25}, "-lC1,L1,L2", "EVERY ARC SHORTER THAN 15 EPOCHS!"},
        {"15 epochs, slips", {15, -1, 0, 0, 0.25}, "-lC1,L1,L2",
         "EVERY ARC CUT SHORTER THAN 15 EPOCHS BY CYCLE SLIPS!"},
        {"slips", {120, -1, 0, 0, 0.25}, "-lC1,L1,L2", "EVERY ARC CUT SHORTER THAN 15 EPOCHS BY CYCLE SLIPS!"},
        // G07 alone keeps a whole pass; the others' L2 gaps leave them passes of 9 epochs.
        {"slips, other passes short", {120, 3, 7, 10, 0.25}, "-lC1,L1,L2",
         "EVERY ARC CUT SHORTER THAN 15 EPOCHS BY CYCLE SLIPS!"},
        {"no L2", {120, 3}, "-lC1,L1", "NO SATELLITE HAS PHASES OF BOTH CARRIERS ABOVE THE ELEVATION MASK!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qtest::TempDir dir;
        const std::string sdf = dir.write("cut.sdf", ExampleWith(c.edit));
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
    const std::string sdf = dir.write("g07.sdf", ExampleWith({120, 0, 7}));
    const qtest::RunResult r =
        qtest::RunQuorel({"-r" + sdf, "-eg" + ExamplePath("30400920.05n"), "-csG", "-xSTA", "-lP2,L1,L2"}, dir.path(), 60);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_GE(NumberAfter(r.out, "  # of L1 AMBIG.  :"), 1.0);
}

}  // namespace

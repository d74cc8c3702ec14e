#include "GNSS/PhsDiffHeader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "PhsDiffFixture.h"
#include "frames.h"
#include "testutil.h"

namespace {

using qtest::ErrorFrame;

PhsDiffHeader Read(const std::string& text) {
    std::istringstream is(text);
    PhsDiffHeader h;
    is >> h;
    return h;
}

TEST(PhsDiffHeader, ConstructionValues) {
    PhsDiffHeader h;
    EXPECT_FALSE(h.IsValid);
    EXPECT_FALSE(h.HasObservations);
    EXPECT_EQ(h.diffLevel, 1);
    EXPECT_EQ(h.GetNObs(), 0);
    EXPECT_EQ(h.obs.Length(), 0);
    EXPECT_EQ(h.X0.Length(), 2);
    EXPECT_EQ(h.Dp.Length(), 2);
    EXPECT_STREQ(h.mname[PhsDiffHeader::BASE], "");
    for (int t = 0; t < PhsDiffHeader::NTYPES; ++t) EXPECT_FALSE(h.TypeFlag(t)) << t;
    EXPECT_FALSE(h.iPC3 || h.iPP3 || h.iL3 || h.iL4 || h.iMW);
}

TEST(PhsDiffHeader, ReadsEveryLabelAndLeavesStreamAfterEndOfHeader) {
    // Keyword with text around it; no DIFFERENCE LEVEL line.
    std::string text = sdfix::Header({"C1", "L1", "L2", "P2", "XX"});
    text.replace(0, text.find('\n'), "  file: SINGLE_DIFFERENCES  v2");
    text += "next line\n";
    std::istringstream is(text);
    PhsDiffHeader h;
    is >> h;
    std::string rest;
    std::getline(is, rest);
    EXPECT_EQ(rest, "next line");

    EXPECT_TRUE(h.IsValid);
    EXPECT_TRUE(h.HasObservations);
    EXPECT_EQ(h.diffLevel, 1);
    EXPECT_STREQ(h.mname[PhsDiffHeader::BASE], "BASE");
    EXPECT_STREQ(h.mname[PhsDiffHeader::ROVER], "ROVER");
    EXPECT_STREQ(h.mnumber[PhsDiffHeader::ROVER], "11002M001");
    EXPECT_STREQ(h.rectype[PhsDiffHeader::ROVER], "TRIMBLE NETR9");
    EXPECT_STREQ(h.anttype[PhsDiffHeader::BASE], "LEIAR25.R3      LEIT");
    EXPECT_STREQ(h.antserial[PhsDiffHeader::ROVER], "67890");
    EXPECT_DOUBLE_EQ(static_cast<double>(h.X0(0).x), 4194423.4391);
    EXPECT_DOUBLE_EQ(static_cast<double>(h.X0(0).z), 4647245.2291);
    EXPECT_DOUBLE_EQ(static_cast<double>(h.X0(1).x), 4194420.1);
    EXPECT_DOUBLE_EQ(static_cast<double>(h.X0(1).y), 1162710.2);
    EXPECT_DOUBLE_EQ(static_cast<double>(h.Dp(0).u), 1.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(h.Dp(1).e), -0.02);
    EXPECT_DOUBLE_EQ(static_cast<double>(h.Dp(1).u), 0.1234);

    ASSERT_EQ(h.GetNObs(), 5);
    EXPECT_EQ(h.obs(0), PhsDiffHeader::C1);
    EXPECT_EQ(h.obs(1), 3);
    EXPECT_EQ(h.obs(2), 4);
    EXPECT_EQ(h.obs(3), 2);
    EXPECT_EQ(h.obs(4), PhsDiffHeader::UNKNOWN);
    EXPECT_TRUE(h.iC1 && h.iL1 && h.iL2 && h.iP2 && h.HasP2());
    EXPECT_FALSE(h.iP1 || h.iC2 || h.HasC2() || h.HasL7());
}

TEST(PhsDiffHeader, MarkerNameAtItsColumns) {
    // 4 in columns 17-19, BASE in 21-24, 5 in 25-27, ROVER in 29-33.
    const std::string line = "MARKER NAME     :  4 BASE  5 ROVER\n";
    ASSERT_EQ(line.substr(21, 4), "BASE");
    ASSERT_EQ(line.substr(29, 5), "ROVER");
    PhsDiffHeader h = Read("SINGLE_DIFFERENCES\n" + line + "END OF HEADER 0\n");
    EXPECT_STREQ(h.mname[0], "BASE");
    EXPECT_STREQ(h.mname[1], "ROVER");
}

TEST(PhsDiffHeader, EndOfHeaderDigitAndDifferenceLevel) {
    struct Case { const char* end; bool has; };
    // The digit in column 14, or the first one after the label (and a
    // colon) where a user wrote the line otherwise.
    const Case cases[] = {{"END OF HEADER 1", true},       {"END OF HEADER 0", false},
                          {"END OF HEADER  ", false},      {"END OF HEADER", false},
                          {" END OF HEADER 1", true},      {"END OF HEADER   :   1", true},
                          {"END OF HEADER   :   0", false}, {"END OF HEADER x", false}};
    for (const Case& c : cases) {
        PhsDiffHeader h = Read(std::string("SINGLE_DIFFERENCES\n") + c.end + "\n");
        EXPECT_EQ(h.HasObservations, c.has) << c.end;
        EXPECT_EQ(h.diffLevel, 1) << c.end;
    }
    PhsDiffHeader h = Read("DOUBLE_DIFFERENCES\nDIFFERENCE LEVEL:   2\nEND OF HEADER 1\n");
    EXPECT_EQ(h.diffLevel, 2);
}

TEST(PhsDiffHeader, TextsAreCutToTheLineAndTheMemberWidth) {
    const std::string longName(75, 'N');
    std::string text = "SINGLE_DIFFERENCES\n";
    // Base name of 75 characters: stored cut to 60; the rover's follows it.
    text += sdfix::Pair("MARKER NAME", longName, "ROVER");
    // Receiver type of 25 characters: cut to 20.
    text += sdfix::Pair("RECEIVER TYPE", "ABCDEFGHIJKLMNOPQRSTUVWXY", "R");
    // Lengths that run beyond the line: only what the line holds is taken.
    text += "ANTENNA TYPE    :999 SHORT\n";
    text += "MARKER NUMBER   :  3 AB\n";
    // An empty base text: the rover's length follows at column 21.
    text += "ANTENNA SERIAL  :  0   1 X\n";
    text += "END OF HEADER 1\n";
    PhsDiffHeader h = Read(text);
    EXPECT_EQ(std::string(h.mname[0]), longName.substr(0, 60));
    EXPECT_STREQ(h.mname[1], "ROVER");
    EXPECT_STREQ(h.rectype[0], "ABCDEFGHIJKLMNOPQRST");
    EXPECT_STREQ(h.rectype[1], "R");
    EXPECT_STREQ(h.anttype[0], "SHORT");
    EXPECT_STREQ(h.anttype[1], "");
    EXPECT_STREQ(h.mnumber[0], "AB");
    EXPECT_STREQ(h.mnumber[1], "");
    EXPECT_STREQ(h.antserial[0], "");
    EXPECT_STREQ(h.antserial[1], "X");
    EXPECT_TRUE(h.HasObservations);
}

TEST(PhsDiffHeader, ShortPositionLinesReadZeroBeyondTheLine) {
    // The rover's position and every eccentricity but the base's north are
    // not given: they read 0.
    PhsDiffHeader h = Read(
        "SINGLE_DIFFERENCES\nXYZ POSITION    :  4194423.4391  1162702.4957  4647245.2291\n"
        "DELTA N/E/U     :      0.2500\n# & TYPES OF OBS:0\nEND OF HEADER 0\n");
    EXPECT_EQ(h.GetNObs(), 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(h.X0(0).x), 4194423.4391);
    EXPECT_DOUBLE_EQ(static_cast<double>(h.X0(0).z), 4647245.2291);
    EXPECT_EQ(h.X0(1).x, 0.0L);
    EXPECT_EQ(h.X0(1).z, 0.0L);
    EXPECT_EQ(h.Dp(0).n, 0.25L);
    EXPECT_EQ(h.Dp(0).e, 0.0L);
    EXPECT_EQ(h.Dp(1).u, 0.0L);
}

// Header line holding text at a column, padded with blanks.
std::string At(std::string line, std::size_t col, const std::string& text) {
    if (line.size() < col + text.size()) line.resize(col + text.size(), ' ');
    line.replace(col, text.size(), text);
    return line;
}

TEST(PhsDiffHeader, HostileValuesEndTheRunNamingLineAndField) {
    const std::string xyz = "XYZ POSITION    :  4194423.4391  1162702.4957  4647245.2291"
                            "    4194420.1000  1162710.2000  4647250.3000";
    const std::string neu = "DELTA N/E/U     :      0.0000      0.0000      1.5000"
                            "      0.0100     -0.0200      0.1234";
    struct Case { std::string line; std::string msg; };
    const Case cases[] = {
        {At(xyz, 31, "           abc"), "XYZ POSITION BASE Y: NOT A NUMBER [abc]"},
        {At(xyz, 89, "       1.#QNAN"), "XYZ POSITION ROVER Z: NOT A NUMBER [1.#QNAN]"},
        {At(xyz, 17, " 4194423.4391x"), "XYZ POSITION BASE X: NOT A NUMBER [4194423.4391x]"},
        {At(xyz, 61, "       1.0e+07"), "XYZ POSITION ROVER X: OUT OF RANGE [1.0e+07]"},
        // Truncated after the base's X: 4194 km from the geocentre.
        {xyz.substr(0, 31), "XYZ POSITION BASE: OUT OF RANGE [GEOCENTRIC DISTANCE 4194423.439 m]"},
        {At(xyz, 75, "        0.0000"), "XYZ POSITION ROVER: OUT OF RANGE [GEOCENTRIC DISTANCE 6260199.304 m]"},
        {At(neu, 77, "         inf"), "DELTA N/E/U ROVER U: NOT A NUMBER [inf]"},
        {At(neu, 29, "    150.0000"), "DELTA N/E/U BASE E: OUT OF RANGE [150.0000]"},
        {"DIFFERENCE LEVEL:   x", "DIFFERENCE LEVEL: NOT A NUMBER [x]"},
        {"DIFFERENCE LEVEL:   7", "DIFFERENCE LEVEL: OUT OF RANGE [7]"},
        {"# & TYPES OF OBS: abc", "# & TYPES OF OBS: NOT A NUMBER [abc]"},
        {"MARKER NAME     : -5 X", "MARKER NAME LENGTH BASE: OUT OF RANGE [-5]"},
        {"MARKER NUMBER   :  4 B001 ab R001", "MARKER NUMBER LENGTH ROVER: NOT A NUMBER [ab]"},
    };
    for (const Case& c : cases) {
        const std::string text = "SINGLE_DIFFERENCES\n" + c.line + "\nEND OF HEADER 1\n";
        const qtest::RunResult res = qtest::RunChild([&] { Read(text); });
        EXPECT_EQ(res.exitCode, 1) << c.msg;
        EXPECT_EQ(res.err, ErrorFrame("SINGLE DIFFERENCES FILE [STREAM], LINE 2, " + c.msg + "!"));
        EXPECT_EQ(res.out, "");
    }
    // The limits themselves are accepted, and CRLF line ends read the same.
    PhsDiffHeader h = Read("SINGLE_DIFFERENCES\r\n" + At(xyz, 61, "    6500000.00        0.0000        0.0000") + "\r\n" +
                           At(neu, 17, "    100.0000") + "\r\nDIFFERENCE LEVEL:   3\r\nEND OF HEADER 1\r\n");
    EXPECT_EQ(h.X0(1).x, 6500000.0L);
    EXPECT_EQ(h.Dp(0).n, 100.0L);
    EXPECT_EQ(h.diffLevel, 3);
    EXPECT_TRUE(h.HasObservations);
}

TEST(PhsDiffHeader, FormatErrorsEndTheRunNamingTheLine) {
    // A stream is named [STREAM]; a file that ends too early, or is empty,
    // is named without a line.
    struct Case { std::string text; std::string where, msg; };
    const std::string first =
        "OBSERVATION DIFFERENCE FILE IS NOT IN VALID FORMAT [1. LINE: "
        "[SINGLE|DOUBLE|TRIPLE]_DIFFERENCES]!";
    const std::string types = "# & TYPES OF OBS LINE CAN NOT HOLD THE ANNOUNCED NUMBER OF OBSERVATION TYPES";
    const Case cases[] = {
        {"RINEX OBSERVATIONS\nEND OF HEADER 1\n", ", LINE 1", first},
        {"", "", first},
        {"SINGLE_DIFFERENCES\nMARKER NAME     :  4 BASE  5 ROVER\n", "", "ENDS BEFORE END OF HEADER!"},
        {std::string(511, 'x') + "\nEND OF HEADER 1\n", ", LINE 1", "HEADER LINE LONGER THAN 510 CHARACTERS!"},
        {"SINGLE_DIFFERENCES\n\n" + std::string(511, 'x') + "\nEND OF HEADER 1\n", ", LINE 3",
         "HEADER LINE LONGER THAN 510 CHARACTERS!"},
        {"SINGLE_DIFFERENCES\r\n" + std::string(511, 'x') + "\r\nEND OF HEADER 1\r\n", ", LINE 2",
         "HEADER LINE LONGER THAN 510 CHARACTERS!"},

        {"SINGLE_DIFFERENCES\n# & TYPES OF OBS:   3 C1 L1\nEND OF HEADER 1\n", ", LINE 2", types + " (3)!"},
        {"SINGLE_DIFFERENCES\n# & TYPES OF OBS:30000 C1 L1\nEND OF HEADER 1\n", ", LINE 2", types + " (30000)!"},
        {"SINGLE_DIFFERENCES\nCOMMENT\n# & TYPES OF OBS:  -2 C1 L1\nEND OF HEADER 1\n", ", LINE 3",
         types + " (-2)!"},
    };
    for (const Case& c : cases) {
        qtest::RunResult res = qtest::RunChild([&] { Read(c.text); });
        EXPECT_EQ(res.exitCode, 1) << c.msg;
        EXPECT_EQ(res.err, ErrorFrame("SINGLE DIFFERENCES FILE [STREAM]" + c.where + ": " + c.msg));
        EXPECT_EQ(res.out, "");
    }
}

// Text lengths that disagree with the texts would shift the rover text or
// cut either: a length must be followed by its blank, and nothing but
// blanks may follow the rover text.
TEST(PhsDiffHeader, TextLengthsMustAgreeWithTheTexts) {
    const char* const values[] = {
        "  5 BASE  5 ROVER",  // the base text takes the blank before the rover length
        "  4 BASE 5 ROVER",   // one blank too few before the rover length
        "  4 BASE  4 ROVER",  // the rover text longer than its length
        " 4 BASE  5 ROVER",   // the base length and text a column early
    };
    for (const char* v : values) {
        const qtest::RunResult res = qtest::RunChild(
            [&] { Read(std::string("SINGLE_DIFFERENCES\nANTENNA TYPE    :") + v + "\nEND OF HEADER 1\n"); });
        EXPECT_EQ(res.exitCode, 1) << v;
        EXPECT_EQ(res.err, ErrorFrame("SINGLE DIFFERENCES FILE [STREAM], LINE 2, ANTENNA TYPE: TEXT LENGTHS DISAGREE "
                                      "WITH THE TEXTS (A BLANK AFTER EACH LENGTH, NOTHING AFTER THE ROVER TEXT) [" +
                                      std::string(v).substr(v[0] == ' ' && v[1] == ' ' ? 2 : 1) + "]!"))
            << v;
    }
    // Blanks after the rover text, empty texts and a length not
    // right-aligned in its field are read.
    PhsDiffHeader h = Read("SINGLE_DIFFERENCES\nANTENNA TYPE    : 4  BASE  5 ROVER   \n"
                           "ANTENNA SERIAL  :  0   0 \nEND OF HEADER 1\n");
    EXPECT_STREQ(h.anttype[0], "BASE");
    EXPECT_STREQ(h.anttype[1], "ROVER");
    EXPECT_STREQ(h.antserial[1], "");
}

TEST(PhsDiffHeader, A510CharacterLineIsAccepted) {
    std::string line = "MARKER NAME     :  4 BASE  5 ROVER";
    line.resize(510, ' ');
    for (const char* end : {"\n", "\r\n"}) {
        PhsDiffHeader h = Read("SINGLE_DIFFERENCES\n" + line + end + "END OF HEADER 1\n");
        EXPECT_STREQ(h.mname[1], "ROVER");
    }
}

TEST(PhsDiffHeader, WriterLayoutReadsBack) {
    PhsDiffHeader h = Read(sdfix::Header({"C1", "P2", "L1", "S1"}));
    std::ostringstream os;
    os << h;
    const std::string out = os.str();
    EXPECT_EQ(out.substr(0, 19), "SINGLE_DIFFERENCES\n");
    EXPECT_NE(out.find("MARKER NAME     :  4 BASE  5 ROVER\n"), std::string::npos);
    EXPECT_NE(out.find("# & TYPES OF OBS:   4 C1 P2 L1 S1\n"), std::string::npos);
    EXPECT_NE(out.find("XYZ POSITION    :  4194423.4391  1162702.4957  4647245.2291"
                       "    4194420.1000  1162710.2000  4647250.3000\n"),
              std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 16), "END OF HEADER 1\n");

    PhsDiffHeader b = Read(out);
    for (int k = 0; k < 2; ++k) {
        EXPECT_STREQ(b.mname[k], h.mname[k]);
        EXPECT_STREQ(b.mnumber[k], h.mnumber[k]);
        EXPECT_STREQ(b.rectype[k], h.rectype[k]);
        EXPECT_STREQ(b.anttype[k], h.anttype[k]);
        EXPECT_STREQ(b.antserial[k], h.antserial[k]);
        EXPECT_TRUE(b.X0(k) == h.X0(k));
        EXPECT_TRUE(b.Dp(k) == h.Dp(k));
    }
    ASSERT_EQ(b.GetNObs(), 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(b.obs(k), h.obs(k));
    EXPECT_TRUE(b.iS1 && b.HasObservations);
}

}  // namespace

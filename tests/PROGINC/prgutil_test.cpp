// Frames, console layout, date text and timer of the program utilities.
#include <cstring>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "PROGINC/prgutil.h"
#include "testutil.h"

namespace {

std::string Row(char c, int n) { return std::string(static_cast<std::size_t>(n), c) + "\n"; }
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

}  // namespace

TEST(ProgramFrames, ErrorGoesToStderrAndExitsOne) {
    const auto r = qtest::RunChild([] {
        std::cout << "before";
        ProgramError("Quorel", "FILE NOT FOUND: a.txt!");
        std::cout << "never";
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "before");
    EXPECT_EQ(r.err, "\n**** Quorel: Error -> FILE NOT FOUND: a.txt! ****\n     Exiting Quorel ... \n\n");
}

TEST(ProgramFrames, WarningIsFourLinesAndReturns) {
    const auto r = qtest::RunChild([] {
        ProgramWarning("IONEXHeader", "UNKNOWN LABEL");
        std::cout << "after";
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "after");
    EXPECT_EQ(r.err, "\n#### IONEXHeader: Warning -> UNKNOWN LABEL ####\n     Continuing IONEXHeader ... \n\n");
}

TEST(ProgramFrames, CoutVariantsWriteTheSameFramesToStdout) {
    auto w = qtest::RunChild([] { ProgramWarningCout(std::string("Quorel"), std::string("NO ANTENNA")); });
    EXPECT_EQ(w.exitCode, 0);
    EXPECT_EQ(w.err, "");
    EXPECT_EQ(w.out, "\n#### Quorel: Warning -> NO ANTENNA ####\n     Continuing Quorel ... \n\n");

    auto e = qtest::RunChild([] { ProgramErrorCout("Quorel", "X"); });
    EXPECT_EQ(e.exitCode, 1);
    EXPECT_EQ(e.err, "");
    EXPECT_EQ(e.out, "\n**** Quorel: Error -> X ****\n     Exiting Quorel ... \n\n");
}

TEST(ProgramFrames, CerrPrintUsesFixedFieldsAndLeavesLeftAdjust) {
    const auto r = qtest::RunChild([] {
        ProgramCerrPrint("Quorel", "ReadFiles", "text");
        std::cerr << std::setw(4) << 7 << "|";
    });
    EXPECT_EQ(r.err, "Quorel    ::ReadFiles      :text\n7   |");
}

TEST(ConsoleLayout, PrintCharRows) {
    const auto r = qtest::RunChild([] {
        std::cout << "  ";
        PrintChar('-', 37, 0);
        PrintChar('*', 3, 2);
        PrintChar('x', 0, 3);   // blanks only, no line end
        PrintChar('x', -1);
        std::cout << "|\n";
        PrintCharNoEndl('=', 4);
        PrintCharNoEndl('=', -2);
        std::cout << "|\n";
        std::cout.fill('#');
        PrintChar('-', 1);
        std::cout << std::setw(3) << 5 << "\n";
        PrintChar('+', 2, std::cout);
    });
    EXPECT_EQ(r.out, "  " + Row('-', 37) + "  ***\n" + "   |\n" + "====|\n" + "-\n" + "  5\n" + "++\n");
    EXPECT_EQ(r.out.find('\n'), 39u);  // the first row is 39 characters long
}

TEST(ConsoleLayout, SubTitles) {
    struct Case {
        void (*fn)(const char*, int);
        const char* title;
        int nblak;
        std::string expected;
    };
    const Case cases[] = {
        {ProgramSubSubTitle, "ABC", 0, "ABC\n===\n\n"},
        {ProgramSubSubTitle, "", 0, "\n\n"},
        {ProgramSubSubTitle, "AB", 2, "  AB\n  ==\n\n"},
        {ProgramSubSubSubTitle, "ABCD", 1, " ABCD\n ----\n\n"},
        {ProgramSubSubTitleOver, "AB", 2, "  ==\nAB\n  ==\n\n"},
        {ProgramSubTitle, "RESULTS:", 1,
         " " + Row('=', 110) + " RESULTS:\n" + " " + Row('=', 110) + "\n"},
    };
    for (const Case& c : cases) {
        const auto r = qtest::RunChild([&] { c.fn(c.title, c.nblak); });
        EXPECT_EQ(r.out, c.expected) << "title '" << c.title << "' blanks " << c.nblak;
    }
    const auto one = qtest::RunChild([] { ProgramSubSubSubTitle("T"); });
    EXPECT_EQ(one.out, "T\n-\n\n");
}

TEST(ConsoleLayout, TitleBlockRowsAndFixedNotation) {
    const auto r = qtest::RunChild([] {
        std::strcpy(POut::ProgramName, "Quorel");
        std::strcpy(POut::ProgramDescription, "GNSS SINGLE DIFF. POSITIONING (CODE+PHASE)");
        std::strcpy(POut::Release, "1.0");
        ProgramTitle("2024-03-05  14:07:09");
        std::cout << 1.5 << "|" << std::setw(4) << 7 << "\n";
    });
    // Label of 30, left field of 35, right field of 45.
    const std::string program = "          PROGRAM:            " + std::string("Quorel") + Blanks(29) +
                                Blanks(3) + "GNSS SINGLE DIFF. POSITIONING (CODE+PHASE)\n";
    const std::string release = "          RELEASE:            " + std::string("1.0") + Blanks(32) +
                                Blanks(19) + "DATE: 2024-03-05  14:07:09\n";
    EXPECT_EQ(r.out, Row('_', 110) + Row('*', 110) + program + release + Row('_', 110) +
                         Row('*', 110) + "\n\n" + "1.500000|   7\n");
    EXPECT_EQ(program.size(), 111u);
}

TEST(ConsoleLayout, TitleBlockShowsTheCurrentDate) {
    const auto r = qtest::RunChild([] {
        CppCas before;
        std::string a = before.Ascii();
        ProgramTitle();
        CppCas after;
        std::cerr << a << "|" << after.Ascii();
    });
    const std::string before = r.err.substr(0, r.err.find('|'));
    const std::string after = r.err.substr(r.err.find('|') + 1);
    auto row = [](const std::string& d) { return Blanks(45 - 6 - static_cast<int>(d.size())) + "DATE: " + d + "\n"; };
    EXPECT_TRUE(r.out.find(row(before)) != std::string::npos || r.out.find(row(after)) != std::string::npos)
        << r.out;
}

TEST(DateText, FormatOfBrokenDownTime) {
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_sec = 9;
    char out[25];
    CppCas::FormatDate(t, out);
    EXPECT_STREQ(out, "2024-03-05  14:07:09");

    // Fields out of their usual range never overrun the 25-character text.
    t.tm_year = 2000000000;
    t.tm_mon = -2000000000;
    t.tm_mday = 2000000000;
    std::memset(out, 'z', sizeof out);
    CppCas::FormatDate(t, out);
    EXPECT_EQ(std::strlen(out), 24u);
}

TEST(DateText, GettersAgreeWithTheText) {
    CppCas c;
    const std::string text = c.Ascii();
    char expected[64];
    std::snprintf(expected, sizeof expected, "%4d-%02d-%02d  %02d:%02d:%02d", c.Year(), c.Month(),
                  c.Day(), c.Hour(), c.Minute(), c.Second());
    EXPECT_EQ(text, expected);
    EXPECT_GE(c.Month(), 1);
    EXPECT_LE(c.Month(), 12);
    CppCas copy = c;
    EXPECT_NE(copy.timeinfo, c.timeinfo);
    EXPECT_EQ(copy.timeinfo->tm_mday, c.Day());
}

TEST(RunTimer, MeasuresProcessorSeconds) {
    CppCas c;
    c.Start();
    const std::clock_t t0 = std::clock();
    while (std::clock() - t0 < CLOCKS_PER_SEC / 5) {
    }
    const double sec = c.Stop();
    EXPECT_NEAR(sec, 0.2, 0.1);
}

TEST(RunTimer, StartAndEndLines) {
    const auto r = qtest::RunChild([] {
        StartProg(true, ": START");
        EndProg(true, true);
    });
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err.substr(0, 15), "\nQuorel: START\n");
    const std::string end = r.err.substr(15);
    const std::string head = "Quorel: ***** SUCCESFULLY ENDING PROGRAM [";
    const std::string tail = " s] *****!\n\n\n";
    ASSERT_EQ(end.substr(0, head.size()), head);
    ASSERT_GE(end.size(), head.size() + tail.size());
    EXPECT_EQ(end.substr(end.size() - tail.size()), tail);
    const std::string secs = end.substr(head.size(), end.size() - head.size() - tail.size());
    EXPECT_EQ(secs.size(), 5u) << secs;  // "0.xyz": fixed with 3 decimals, well under a second
    EXPECT_EQ(secs.substr(0, 2), "0.");

    const std::string title = "PROGRAM:     Quorel     ***** SUCCESFULLY ENDED [" + secs + " s] *****";
    EXPECT_EQ(r.out, Row('=', 110) + title + "\n" + Row('=', 110) + "\n");

    const auto quiet = qtest::RunChild([] {
        StartProg(false, ": START");
        EndProg(false, false);
    });
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "");
}

// Option-value parsers, including the refusal of values longer than their buffers.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "PROGINC/prgutil.h"
#include "frames.h"
#include "testutil.h"

namespace {

using qtest::ErrorFrame;

}  // namespace

TEST(ParseNumbers, FloatIsRoundedThroughSinglePrecision) {
    const long double f = ParseFloat("-me0.1", 3);
    EXPECT_EQ(f, static_cast<long double>(0.1f));
    EXPECT_NEAR(static_cast<double>(f), 0.100000001490116, 1e-15);
    EXPECT_NE(f, 0.1L);
    // 10.3 as a float is 10.300000190734863 (10.3 * 2^20 = 10800332.8, rounded to 10800333).
    EXPECT_EQ(ParseFloat("-me10.3", 3), 10800333.0L / 1048576.0L);
    EXPECT_EQ(ParseFloat("-ts2.5mm", 3), 2.5L);
    EXPECT_EQ(ParseFloat("-me", 3), 0.0L);
    // FLT_MAX written with 8 digits still rounds to FLT_MAX.
    EXPECT_EQ(ParseFloat("-ft3.4028235e38", 3), static_cast<long double>(FLT_MAX));
}

TEST(ParseNumbers, DoubleAndIntegerStopAtTheFirstForeignCharacter) {
    EXPECT_EQ(ParseDouble("-mt0.1", 3), 0.1);
    EXPECT_EQ(ParseDouble("-mt1.5e-3m", 3), 0.0015);
    EXPECT_EQ(ParseDouble("-mtabc", 3), 0.0);
    EXPECT_EQ(ParseDouble("-mt-2.25", 3), -2.25);

    struct Case {
        const char* arg;
        int npos;
        int expected;
    } cases[] = {
        {"-mi12abc", 3, 12}, {"-mi", 3, 0}, {"-mi-7", 3, -7}, {"-mi3.9", 3, 3},
        {"-tg1,i4", 6, 4},   {"-mi", 9, 0}, {"-mi5", -1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseInteger(c.arg, c.npos), c.expected) << c.arg << " @" << c.npos;
    // A position past the end of the argument reads nothing beyond it.
    EXPECT_EQ(ParseDouble("-m", 5), 0.0);
    EXPECT_EQ(ParseFloat(nullptr, 0), 0.0L);
}

TEST(ParseNumbers, OutOfRangeValuesAreRefused) {
    const char* args[] = {"-mi99999999999", "-me1e39", "-mt1e400"};
    for (const char* a : args) {
        const auto r = qtest::RunChild([&] {
            if (a[2] == 'i') ParseInteger(a, 3);
            else if (a[2] == 'e') ParseFloat(a, 3);
            else ParseDouble(a, 3);
        });
        EXPECT_EQ(r.exitCode, 1) << a;
        EXPECT_EQ(r.err, ErrorFrame(std::string("NUMBER OUT OF RANGE: ") + (a + 3))) << a;
    }
}

// The whole-value parsers of the option checks: the text is one number and nothing else.
TEST(WholeValues, NumberAloneOrRefused) {
    using W = WholeValue;
    struct Case {
        const char* text;
        W status;
        double value;  // with Ok
    };
    const Case doubles[] = {
        {"1e-4", W::Ok, 1e-4},      {" -2.25\t", W::Ok, -2.25}, {"+5", W::Ok, 5},
        {"1e-4x", W::NotANumber, 0}, {"1 2", W::NotANumber, 0},  {"", W::NotANumber, 0},
        {" \t", W::NotANumber, 0},  {"\n5", W::NotANumber, 0},  {"0x10", W::NotANumber, 0},
        {"-0X1p3", W::NotANumber, 0}, {"abc", W::NotANumber, 0}, {"1e400", W::OutOfRange, 0},
        {"-1e400", W::OutOfRange, 0},
    };
    for (const Case& c : doubles) {
        double v = -99;
        EXPECT_EQ(DoubleWhole(c.text, v), c.status) << "[" << c.text << "]";
        EXPECT_EQ(v, c.status == W::Ok ? c.value : -99) << "[" << c.text << "]";  // set only with Ok
    }
    // nan and inf are numbers here; the option checks refuse them by range.
    double nan = 0, inf = 0;
    EXPECT_EQ(DoubleWhole("nan", nan), W::Ok);
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(DoubleWhole("-inf", inf), W::Ok);
    EXPECT_TRUE(std::isinf(inf));
    EXPECT_EQ(DoubleWhole(std::string("5\0x", 3), inf), W::NotANumber);

    long double f = 0;
    EXPECT_EQ(FloatWhole("10.3", f), W::Ok);
    EXPECT_EQ(f, 10800333.0L / 1048576.0L);  // single precision, as ParseFloat
    EXPECT_EQ(FloatWhole("3.4028235e38", f), W::Ok);
    EXPECT_EQ(f, static_cast<long double>(FLT_MAX));
    EXPECT_EQ(FloatWhole("1e39", f), W::OutOfRange);
    EXPECT_EQ(FloatWhole("15x", f), W::NotANumber);

    int n = -1;
    EXPECT_EQ(IntegerWhole(" 25 ", n), W::Ok);
    EXPECT_EQ(n, 25);
    EXPECT_EQ(IntegerWhole("-7", n), W::Ok);
    EXPECT_EQ(n, -7);
    for (const char* t : {"5z", "3.9", "1e3", "", "0x1A", "2 5"}) EXPECT_EQ(IntegerWhole(t, n), W::NotANumber) << t;
    EXPECT_EQ(IntegerWhole("2147483647", n), W::Ok);
    EXPECT_EQ(IntegerWhole("2147483648", n), W::OutOfRange);
    EXPECT_EQ(IntegerWhole("-99999999999", n), W::OutOfRange);
}

TEST(WholeValues, HoursMinutesSeconds) {
    using W = WholeValue;
    const struct {
        const char* text;
        long double seconds;
    } read[] = {{"01:30:15.5", 5415.5L}, {"2", 7200.0L}, {"0:90", 5400.0L}, {" 1:0:0 ", 3600.0L}, {"0:0:1e3", 1000.0L},
                // A leading sign signs the whole value, also when the hours are 0.
                {"-00:30:00", -1800.0L}, {"-1:30:00", -5400.0L}, {"-0:0:15.5", -15.5L}, {"+1:30", 5400.0L},
                {" -0:90 ", -5400.0L}, {"-2", -7200.0L}};
    for (const auto& c : read) {
        long double v = 0;
        EXPECT_EQ(HMSWhole(c.text, v), W::Ok) << c.text;
        EXPECT_EQ(v, c.seconds) << c.text;
    }
    // -0 is 0, not -0 (a shift printed as "-0.0 s").
    long double zero = 1;
    ASSERT_EQ(HMSWhole("-0:00:00", zero), W::Ok);
    EXPECT_FALSE(std::signbit(zero));
    for (const char* t : {"01:00:00x", "1:x:30", "1:30:", "1::30", "1: 30", "1 :30", "0:0:0x1", "", ":30", "1,d0:30",
                          // A sign inside a later field, or a second sign.
                          "1:-30:00", "1:30:-15", "0:+30", "-1:-30", "--1", "+-1", "-", "- 1:00", "-:30"}) {
        long double v = -1;
        EXPECT_EQ(HMSWhole(t, v), W::NotANumber) << t;
        EXPECT_EQ(v, -1) << t;
    }
    long double v = 0;
    EXPECT_EQ(HMSWhole("99999999999:00:00", v), W::OutOfRange);
    EXPECT_EQ(HMSWhole("1:99999999999", v), W::OutOfRange);
}

TEST(ParseHMS, HoursMinutesSeconds) {
    struct Case {
        const char* arg;
        int npos;
        long double seconds;
    } cases[] = {
        {"-ti01:30:15.5", 3, 5415.5L},
        {"-ti1:00:00,d0:30:00", 3, 3600.0L},   // reading stops at the comma
        {"-ti01:00:00,d00:30:00,BASE,ROVER", 13, 1800.0L},
        {"-ti2", 3, 7200.0L},
        {"-ti0:90", 3, 5400.0L},
        {"-ti0:0:86400", 3, 86400.0L},
        {"-tix", 3, 0.0L},
        {"-ti", 3, 0.0L},
        {"-ti1:x:30", 3, 3600.0L},
        {"-ti01:00:00,d-00:30:00", 13, -1800.0L},  // the sign of the whole shift
        {"-ti01:00:00,d-1:30:00", 13, -5400.0L},
        {"-ti1:-30:00", 3, 3600.0L},               // reading stops at a signed field
    };
    for (const Case& c : cases) EXPECT_EQ(ParseHMS(c.arg, c.npos), c.seconds) << c.arg;
}

TEST(ParseHMS, OnlyTheHmsTextIsMeasured) {
    // The whole value is longer than 31 characters; its h:m:s fields are not.
    const std::string arg = "-ti01:00:00.0,d00:30:00.0,BASE,ROVER";
    ASSERT_GT(arg.size() - 3, 31u);
    EXPECT_EQ(ParseHMS(arg.c_str(), 3), 3600.0L);
    EXPECT_EQ(ParseHMS(arg.c_str(), 15), 1800.0L);
    // An h:m:s text of 31 characters is read, one of 32 refused.
    const std::string h31 = "0000000000000000000000001:00:00";
    ASSERT_EQ(h31.size(), 31u);
    EXPECT_EQ(ParseHMS(("-ti" + h31 + ",BASE").c_str(), 3), 3600.0L);
    const std::string h32 = "1:00:00.000000000000000000000001";
    ASSERT_EQ(h32.size(), 32u);
    const auto r = qtest::RunChild([&] { ParseHMS(("-ti" + h32 + ",ROVER").c_str(), 3); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, ErrorFrame("TIME VALUE LONGER THAN 31 CHARACTERS [ use h:m:s ]: " + h32));
}

TEST(ParseFileNames, TailOfTheArgumentAndVerboseEcho) {
    char file[512] = "old";
    bool isFile = false;
    const auto r = qtest::RunChild([&] {
        GetFileName("-egbrdc1200.12n", file, isFile, true, 3, "Quorel::GetFiles():         GPS navigation file: ");
        std::cout << file << "|" << isFile;
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "brdc1200.12n|1");
    EXPECT_EQ(r.err, "Quorel::GetFiles():         GPS navigation file: brdc1200.12n!\n");

    // Without verbose nothing is echoed; an option without a value gives an empty name.
    const auto q = qtest::RunChild([&] {
        GetFileName("-wo", file, isFile, false, 3, "echo: ");
        std::cout << "[" << file << "]" << isFile;
    });
    EXPECT_EQ(q.out, "[]1");
    EXPECT_EQ(q.err, "");
}

TEST(ParseFileNames, NamesLongerThanTheBufferAreRefused) {
    const std::string n511(511, 'a');
    char file[512];
    ParseFileName(("-r" + n511).c_str(), file, 2);
    EXPECT_EQ(std::string(file), n511);

    const std::string arg = "-r" + n511 + "b";
    const auto r = qtest::RunChild([&] {
        bool isFile = false;
        char buf[512];
        GetFileName(arg.c_str(), buf, isFile, true, 2, "name: ");
        std::cout << "not refused";
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, ErrorFrame("FILE NAME TOO LONG (MORE THAN 511 CHARACTERS): " + n511 + "b"));

    // The readers keep their own copy in 256 characters.
    char own[256];
    const std::string n255(255, 'c');
    CopyFileName(own, n255.c_str(), sizeof own);
    EXPECT_EQ(std::string(own), n255);
    const auto r2 = qtest::RunChild([&] {
        char copy[256];
        CopyFileName(copy, (n255 + "d").c_str(), sizeof copy);
    });
    EXPECT_EQ(r2.exitCode, 1);
    EXPECT_EQ(r2.err, ErrorFrame("FILE NAME TOO LONG (MORE THAN 255 CHARACTERS): " + n255 + "d"));
}

TEST(ParseOther, StringAndNumberPairs) {
    char s[256];
    ParseString("-xname=abc=d", s, '=');
    EXPECT_STREQ(s, "abc=d");
    ParseString("-xname", s, '=');
    EXPECT_STREQ(s, "");
    const auto r = qtest::RunChild([] {
        char small[4];
        ParseString("-x=abcd", small, '=', sizeof small);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, ErrorFrame("OPTION VALUE TOO LONG (MORE THAN 3 CHARACTERS): abcd"));

    long double a = -1, b = -1, c = -1;
    ParseSigPpm("-sp3.0,1.5", a, b, 3);
    EXPECT_EQ(a, 3.0L);
    EXPECT_EQ(b, 1.5L);
    ParseIncXY("-ix0.25x0.5", a, b, 3);
    EXPECT_EQ(a, 0.25L);
    EXPECT_EQ(b, 0.5L);
    ParseSigPpm("-sp", a, b, 3);
    EXPECT_EQ(a, 0.0L);
    EXPECT_EQ(b, 0.0L);

    Parse1DNodes("-n-5.0/10/0.5", a, b, c, 2);
    EXPECT_EQ(a, -5.0L);
    EXPECT_EQ(b, 10.0L);
    EXPECT_EQ(c, 0.5L);
    Parse1DNodes("-n1", a, b, c, 2);
    EXPECT_EQ(a, 1.0L);
    EXPECT_EQ(b, 0.0L);
    EXPECT_EQ(c, 0.0L);

    int w = -1, d = -1;
    ParsePrintOpt("-f12.4", w, d, 2);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(d, 4);

    EXPECT_EQ(CountListOfNums("-l1,2.5,-3", 2), 3);
    EXPECT_EQ(CountListOfNums("-l", 2), 0);
    EXPECT_EQ(CountListOfNums("-l7", 2), 1);
}

#include "GNSS/gnssobs.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

gnssobs Obs(long double v, unsigned short lli, unsigned short ss) {
    gnssobs o;
    o.obs = v;
    o.lli = lli;
    o.ss = ss;
    return o;
}

TEST(GnssObs, DefaultIsNullAndNullThresholds) {
    gnssobs d;
    EXPECT_EQ(d.obs, 0.0L);
    EXPECT_EQ(d.lli, 0);
    EXPECT_EQ(d.ss, 0);
    EXPECT_TRUE(d.IsNull());
    // gnssobs: null strictly below 1e-4; gnssobsshort: below 1e-5.
    EXPECT_TRUE(Obs(0.00009L, 0, 0).IsNull());
    EXPECT_TRUE(Obs(-0.00009L, 0, 0).IsNull());
    EXPECT_FALSE(Obs(0.0001L, 0, 0).IsNull());
    EXPECT_FALSE(Obs(-0.0002L, 0, 0).IsNull());
    gnssobsshort s;
    EXPECT_TRUE(s.IsNull());
    s = 0.00002L;
    EXPECT_FALSE(s.IsNull());
    s = -0.000009L;
    EXPECT_TRUE(s.IsNull());
}

TEST(GnssObs, AssignClearsIndicatorsAddKeepsThem) {
    gnssobs a = Obs(3.0L, 1, 5);
    a += 1.5L;
    EXPECT_EQ(a.obs, 4.5L);
    EXPECT_EQ(a.lli, 1);
    EXPECT_EQ(a.ss, 5);
    a = 1.5L;
    EXPECT_EQ(a.obs, 1.5L);
    EXPECT_EQ(a.lli, 0);
    EXPECT_EQ(a.ss, 0);

    gnssobs n;  // a null value becomes the added value
    n += 2.25L;
    EXPECT_EQ(n.GetObs(), 2.25L);

    gnssobs c = Obs(7.0L, 2, 3);
    c = c;  // self-assignment changes nothing
    EXPECT_EQ(c.obs, 7.0L);
    EXPECT_EQ(c.lli, 2);
    gnssobs d(c);
    EXPECT_EQ(d.obs, 7.0L);
    EXPECT_EQ(d.ss, 3);
}

TEST(GnssObs, ScalingKeepsIndicatorsSumAndDifferenceClearThem) {
    const gnssobs a = Obs(10.0L, 1, 7);
    const gnssobs b = Obs(4.0L, 2, 6);
    gnssobs k = 2.5L * a;
    EXPECT_EQ(k.obs, 25.0L);
    EXPECT_EQ(k.lli, 1);
    EXPECT_EQ(k.ss, 7);
    k = a * 0.5L;
    EXPECT_EQ(k.obs, 5.0L);
    EXPECT_EQ(k.ss, 7);

    gnssobs d = a - b;
    EXPECT_EQ(d.obs, 6.0L);
    EXPECT_EQ(d.lli, 0);
    EXPECT_EQ(d.ss, 0);
    gnssobs s = a + b;
    EXPECT_EQ(s.obs, 14.0L);
    EXPECT_EQ(s.lli, 0);
    EXPECT_EQ(s.ss, 0);

    // Either side null gives exactly 0, whatever the other side holds.
    const gnssobs nul = Obs(0.00005L, 3, 3);
    for (const gnssobs& r : {a - nul, nul - a, a + nul, nul + a}) {
        EXPECT_EQ(r.obs, 0.0L);
        EXPECT_EQ(r.lli, 0);
        EXPECT_EQ(r.ss, 0);
    }
}

TEST(GnssObs, ReadsSixteenCharacterField) {
    // Value right-aligned in characters 0-13, then the two indicator characters.
    auto field = [](const std::string& value, const std::string& ind) {
        return std::string(14 - value.size(), ' ') + value + ind;
    };
    struct Case {
        std::string field;
        double value;
        unsigned short lli, ss;
    };
    const Case cases[] = {
        {field("1234.567", "12"), 1234.567, 1, 2},
        {field("20000000.250", "  "), 20000000.25, 0, 0},
        {field("-0.125", " 9"), -0.125, 0, 9},
        {field("", "  "), 0.0, 0, 0},
        {field("5.00", "A1"), 5.0, 'A' - '0', 1},
        // digits in characters 14 and 15 never join the value
        {"12345678.1234567", 12345678.12345, 6, 7},
        // a field that ends after the loss-of-lock character
        {field("1234.567", "3"), 1234.567, 3, 0},
    };
    for (const Case& c : cases) {
        gnssobs o = Obs(99.0L, 9, 9);
        o >> c.field.c_str();
        EXPECT_EQ(o.obs, static_cast<long double>(c.value)) << c.field;
        EXPECT_EQ(o.lli, c.lli) << c.field;
        EXPECT_EQ(o.ss, c.ss) << c.field;
    }
}

// A field shorter than 16 characters is read only up to its terminator: the
// heap copy lets the address sanitizer catch any read past it.
TEST(GnssObs, ShortFieldIsNotReadPastItsEnd) {
    struct Case {
        std::string text;
        double value;
        unsigned short lli;
    };
    const Case cases[] = {
        {"", 0.0, 0},
        {"1", 1.0, 0},
        {"     123.45", 123.45, 0},
        {"     123.45671", 123.45671, 0},   // 14 characters: no indicators
        {"    1234.567892", 1234.56789, 2},  // 15 characters: no ss
        {"     123.45\n", 123.45, 0},        // line end inside the field
        {"     123.456782\r\n", 123.45678, 2},
    };
    for (const Case& c : cases) {
        std::vector<char> buf(c.text.begin(), c.text.end());
        buf.push_back('\0');
        gnssobs o = Obs(5.0L, 4, 4);
        o >> buf.data();
        EXPECT_EQ(o.obs, static_cast<long double>(c.value)) << c.text;
        EXPECT_EQ(o.lli, c.lli) << c.text;
        EXPECT_EQ(o.ss, 0) << c.text;
        gnssobsshort s;
        s >> buf.data();
        EXPECT_EQ(s.obs, static_cast<long double>(c.value)) << c.text;
    }
    gnssobs o = Obs(5.0L, 4, 4);
    o >> nullptr;
    EXPECT_TRUE(o.IsNull());
    EXPECT_EQ(o.lli, 0);
}

TEST(GnssObsShort, ReadsOnlyFirstFourteenCharacters) {
    gnssobsshort s;
    s >> "   -1234.12345678";
    EXPECT_EQ(s.obs, static_cast<long double>(-1234.12345));
    s = 2.0L;
    EXPECT_EQ(s.GetObs(), 2.0L);
}

std::string Print(const gnssobs& o, unsigned short type, int width = 14) {
    const unsigned short oldType = gnssobsns::PrintType;
    const int oldWidth = gnssobsns::Width;
    gnssobsns::PrintType = type;
    gnssobsns::Width = width;
    std::ostringstream os;
    os << o;
    gnssobsns::PrintType = oldType;
    gnssobsns::Width = oldWidth;
    return os.str();
}

TEST(GnssObs, PrintSettingsStartValues) {
    EXPECT_EQ(gnssobsns::PrintType, gnssobsns::NORINEX);
    EXPECT_EQ(gnssobsns::Width, 14);
    EXPECT_EQ(gnssobsshortns::PrintType, gnssobsshortns::NORINEX);
    EXPECT_EQ(gnssobsshortns::Width, 14);
}

TEST(GnssObs, PrintsByType) {
    struct Case {
        long double v;
        unsigned short type;
        int width;
        const char* expected;
    };
    const Case cases[] = {
        {1234.5678L, gnssobsns::RINEX, 14, "      1234.56817"},
        {1234.5678L, gnssobsns::NORINEX, 14, "      1234.568 1 7"},
        {-20.0004L, gnssobsns::NOLLISSI, 17, "          -20.000"},
        // between 1e-5 and 1e-4: null, yet printed as a number
        {0.00005L, gnssobsns::NORINEX, 14, "         0.000 1 7"},
        {0.000005L, gnssobsns::NORINEX, 14, "         *.*** * *"},
        {0.0L, gnssobsns::RINEX, 14, "         0.000  "},
        {0.0L, gnssobsns::NOLLISSI, 10, "     *.***"},
        {5.0L, 3, 14, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Print(Obs(c.v, 1, 7), c.type, c.width), c.expected) << c.type << " " << c.v;
}

TEST(GnssObs, PrintLeavesFixedNotationAndKeepsPrecision) {
    std::ostringstream os;
    os.precision(2);
    os << Obs(1.0L, 0, 0) << ' ' << 0.5L;
    EXPECT_EQ(os.str(), "         1.000 0 0 0.50");
}

TEST(GnssObsShort, PrintsByType) {
    struct Case {
        long double v;
        unsigned short type;
        int width;
        const char* expected;
    };
    // The absent value of RINEX and NOLLISSI is the number 0 in the stream's
    // precision (2 here).
    const Case cases[] = {
        {12.3456L, gnssobsshortns::RINEX, 14, "        12.346  "},
        {0.0L, gnssobsshortns::RINEX, 14, "          0.00  "},
        {12.3456L, gnssobsshortns::NORINEX, 14, "    12.346 0 0"},
        {0.000001L, gnssobsshortns::NORINEX, 14, "     *.*** * *"},
        {-3.5L, gnssobsshortns::NOLLISSI, 17, "           -3.500"},
        {0.0L, gnssobsshortns::NOLLISSI, 17, "             0.00"},
        {1.0L, 7, 14, ""},
    };
    for (const Case& c : cases) {
        gnssobsshortns::PrintType = c.type;
        gnssobsshortns::Width = c.width;
        gnssobsshort s;
        s = c.v;
        std::ostringstream os;
        os.precision(2);
        os << s;
        EXPECT_EQ(os.str(), c.expected) << c.type << " " << c.v;
        EXPECT_TRUE(os.flags() & std::ios::fixed);
    }
    gnssobsshortns::PrintType = gnssobsshortns::NORINEX;
    gnssobsshortns::Width = 14;
}

}  // namespace

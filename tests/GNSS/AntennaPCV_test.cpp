#include "GNSS/AntennaPCV.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include "AntexFixture.h"
#include "GNSS/TimeConverse.h"
#include "testutil.h"

using namespace atxfix;

namespace {

// Reads one record from text that starts after its START OF ANTENNA line.
// The record read from a file that the frames name rec.atx.
AntennaPCV ReadRecord(const std::string& text) {
    qtest::TempDir dir;
    const std::string path = dir.write("rec.atx", text);
    std::ifstream in(path);
    AntennaPCV rec;
    std::string line;
    prgfield::FieldAt at{"ANTEX FILE", "rec.atx", 0};
    rec.ReadFile(in, line, at);
    return rec;
}

// Where a corrupted record is named: the line (from 1), or the file alone
// (0) when it ends first.
std::string CorruptedAt(long line) {
    return std::string("ANTEX FILE rec.atx") + (line > 0 ? ", LINE " + std::to_string(line) : "") + ": ";
}

struct Pcv {
    double g1, g2, r1, r2, e1, e7;
};
Pcv At(AntennaPCV& rec, double zen, double azm) {
    Pcv p{};
    rec.GetAntennaPCV(zen, azm, p.g1, p.g2, p.r1, p.r2, p.e1, p.e7);
    return p;
}

void ExpectNeu(const neu& v, double n, double e, double u) {
    EXPECT_NEAR(static_cast<double>(v.n), n, 1e-12);
    EXPECT_NEAR(static_cast<double>(v.e), e, 1e-12);
    EXPECT_NEAR(static_cast<double>(v.u), u, 1e-12);
}

// Receiver with G01 only, a skipped G05 block and an RMS block between.
const std::string kOnlyG01 =
    Type("RECV_A          NONE", "") + L("ROBOT               Lab", "METH / BY / # / DATE") +
    Dazi(0.0) + Zen(0.0, 10.0, 5.0) + L("     2", "# OF FREQUENCIES") +
    L("COMMENT TEXT: DAZI 99.0 ZEN1 / ZEN2 / DZEN", "COMMENT") +
    Freq("G01", 1.0, 2.0, 50.0, {0.0, -1.0, -3.0}) +
    L("   G01", "START OF FREQ RMS") + L("      0.10      0.10      0.20", "NORTH / EAST / UP") +
    "   NOAZI    0.05    0.05    0.05\n" + L("   G01", "END OF FREQ RMS") +
    Freq("G05", 9.0, 9.0, 99.0, {9.0, 9.0, 9.0}) + End();

}  // namespace

TEST(AntennaPCV, ConstructionIsEmptyAndValidOverTheWholeRange) {
    AntennaPCV r;
    EXPECT_EQ(r.SatID, 0);
    EXPECT_EQ(r.PCVType, -1);
    EXPECT_STREQ(r.AntennaName, "");
    EXPECT_EQ(r.ixZen, -1);
    EXPECT_FALSE(r.hasAzimuthPCV);
    EXPECT_TRUE(r.ValidFrom == mjd(44250, 0.0L));
    EXPECT_TRUE(r.ValidTo == mjd(85000, 0.0L));
    EXPECT_TRUE(ymdhms2mjd(ymdhms(1980, 1, 12, 0, 0, 0)) == r.ValidFrom);
    EXPECT_TRUE(ymdhms2mjd(ymdhms(2091, 8, 7, 0, 0, 0)) == r.ValidTo);
}

TEST(AntennaPCV, ReceiverWithOnlyG01ServesEveryCarrier) {
    AntennaPCV r = ReadRecord(kOnlyG01);
    EXPECT_EQ(r.PCVType, SATTYPENS::RECEIVER);
    EXPECT_EQ(r.SatID, 0);
    EXPECT_STREQ(r.AntennaName, "RECV_A          NONE");
    EXPECT_STREQ(r.AntennaSerial, "                    ");
    EXPECT_EQ(r.nFreq, 2);
    EXPECT_EQ(r.nZen, 3);
    EXPECT_FALSE(r.hasAzimuthPCV);  // the DAZI in the comment is not read
    EXPECT_DOUBLE_EQ(r.dazi, 0.0);
    for (const neu* pc : {&r.PC_G01, &r.PC_G02, &r.PC_R01, &r.PC_R02, &r.PC_E01, &r.PC_E07})
        ExpectNeu(*pc, 0.001, 0.002, 0.050);  // the G05 block (99 mm) is skipped
    // zenith 7.5: halfway between -1 and -3 mm
    const Pcv p = At(r, 7.5, 0.0);
    for (double v : {p.g1, p.g2, p.r1, p.r2, p.e1, p.e7}) EXPECT_NEAR(v, -0.002, 1e-15);
}

TEST(AntennaPCV, ReceiverFillsR02AndE07FromG02) {
    AntennaPCV r = ReadRecord(Type("RECV_B          NONE", "") + Dazi(0.0) + Zen(0.0, 10.0, 5.0) +
                              Freq("G01", 1.0, 1.0, 10.0, {0.0, 1.0, 2.0}) +
                              Freq("G02", 2.0, 2.0, 20.0, {0.0, -2.0, -4.0}) + End());
    ExpectNeu(r.PC_R01, 0.001, 0.001, 0.010);
    ExpectNeu(r.PC_E01, 0.001, 0.001, 0.010);
    ExpectNeu(r.PC_R02, 0.002, 0.002, 0.020);
    ExpectNeu(r.PC_E07, 0.002, 0.002, 0.020);
    const Pcv p = At(r, 5.0, 0.0);
    EXPECT_NEAR(p.g1, 0.001, 1e-15);
    EXPECT_NEAR(p.r1, 0.001, 1e-15);
    EXPECT_NEAR(p.e1, 0.001, 1e-15);
    EXPECT_NEAR(p.g2, -0.002, 1e-15);
    EXPECT_NEAR(p.r2, -0.002, 1e-15);
    EXPECT_NEAR(p.e7, -0.002, 1e-15);
}

TEST(AntennaPCV, SatelliteKindsAndNumbersFromTheTypeLine) {
    struct Case {
        const char* type;
        const char* code;
        short kind;
        short sat;
    };
    const Case cases[] = {
        {"BLOCK I", "G01", SATTYPENS::BLOCK_I, 1},       {"BLOCK II", "G13", SATTYPENS::BLOCK_II, 13},
        {"BLOCK IIA", "G32", SATTYPENS::BLOCK_IIA, 32},  {"BLOCK IIR", "G11", SATTYPENS::BLOCK_IIR, 11},
        {"BLOCK IIR-A", "G20", SATTYPENS::BLOCK_IIRA, 20}, {"BLOCK IIR-B", "G21", SATTYPENS::BLOCK_IIRB, 21},
        {"BLOCK IIR-M", "G05", SATTYPENS::BLOCK_IIRM, 5}, {"BLOCK IIF", "G24", SATTYPENS::BLOCK_IIF, 24},
        {"BLOCK IIIA", "G04", SATTYPENS::BLOCK_IIIA, 4},  {"GLONASS", "R01", SATTYPENS::GLONASS, 101},
        {"GLONASS-M", "R07", SATTYPENS::GLONASS_M, 107},  {"GLONASS-K", "R11", SATTYPENS::GLONASS_K, 111},
        {"GLONASS-K1", "R09", SATTYPENS::GLONASS_K1, 109}, {"GALILEO-1", "E11", SATTYPENS::GALILEO, 211},
        {"GALILEO-2", "E02", SATTYPENS::GALILEO, 202},
        // blocks the table does not name: satellites of their system
        {"BLOCK IIIF", "G14", SATTYPENS::BLOCK_UNKNOWN, 14}, {"GLONASS-K2", "R03", SATTYPENS::GLONASS_UNKNOWN, 103},
        // other systems: satellites, but without a number of the program
        {"BEIDOU-3M-CAST", "C20", SATTYPENS::OTHER_SYSTEM, 0}, {"QZSS-2I", "J02", SATTYPENS::OTHER_SYSTEM, 0},
        {"IRNSS-1IGSO", "I05", SATTYPENS::OTHER_SYSTEM, 0},   {"TRM59800.00     NONE", "", SATTYPENS::RECEIVER, 0},
        // a receiver's serial number never makes it a satellite
        {"TRM59800.00     NONE", "E1234", SATTYPENS::RECEIVER, 0},
    };
    for (const Case& c : cases) {
        AntennaPCV r = ReadRecord(Type(c.type, c.code) + End());
        EXPECT_EQ(r.PCVType, c.kind) << c.type;
        EXPECT_EQ(r.SatID, c.sat) << c.type;
    }
}

TEST(AntennaPCV, SatelliteComputesOnlyItsSystemsCarriers) {
    const std::string grid = Dazi(0.0) + Zen(0.0, 10.0, 5.0);
    AntennaPCV gps = ReadRecord(Type("BLOCK IIR-M", "G05") + grid +
                                Freq("G01", 0, 0, 0, {1.0, 1.0, 1.0}) +
                                Freq("G02", 0, 0, 0, {2.0, 2.0, 2.0}) + End());
    AntennaPCV gln = ReadRecord(Type("GLONASS-M", "R07") + grid +
                                Freq("R01", 0, 0, 0, {3.0, 3.0, 3.0}) +
                                Freq("R02", 0, 0, 0, {4.0, 4.0, 4.0}) + End());
    AntennaPCV gal = ReadRecord(Type("GALILEO-1", "E11") + grid +
                                Freq("E01", 0, 0, 0, {5.0, 5.0, 5.0}) +
                                Freq("E05", 0, 0, 0, {9.0, 9.0, 9.0}) +
                                Freq("E07", 0, 0, 0, {7.0, 7.0, 7.0}) + End());
    Pcv p = At(gps, 3.0, 0.0);
    EXPECT_NEAR(p.g1, 0.001, 1e-15);
    EXPECT_NEAR(p.g2, 0.002, 1e-15);
    EXPECT_EQ(p.r1 + p.r2 + p.e1 + p.e7, 0.0);
    p = At(gln, 3.0, 0.0);
    EXPECT_NEAR(p.r1, 0.003, 1e-15);
    EXPECT_NEAR(p.r2, 0.004, 1e-15);
    EXPECT_EQ(p.g1 + p.g2 + p.e1 + p.e7, 0.0);
    p = At(gal, 3.0, 0.0);
    EXPECT_NEAR(p.e1, 0.005, 1e-15);
    EXPECT_NEAR(p.e7, 0.007, 1e-15);
    EXPECT_EQ(p.g1 + p.g2 + p.r1 + p.r2, 0.0);
    // A record without a type answers nothing.
    AntennaPCV none;
    p = At(none, 3.0, 0.0);
    EXPECT_EQ(p.g1 + p.g2 + p.r1 + p.r2 + p.e1 + p.e7, 0.0);
}

TEST(AntennaPCV, NoAzimuthInterpolation) {
    AntennaPCV r = ReadRecord(kOnlyG01);  // nodes 0, 5, 10 deg: 0, -1, -3 mm
    struct Case {
        double zen, mm;
    };
    const Case cases[] = {
        {-5.0, 0.0},      // below the grid: first node
        {0.0005, 0.0},    // within 0.001 of zen1: first node
        {2.5, -0.5},      {5.0, -1.0}, {6.0, -1.4},
        {9.9995, -3.0},   // within 0.001 of zen2: last node
        {15.0, -3.0},     // above the grid: last node
    };
    for (const Case& c : cases) EXPECT_NEAR(At(r, c.zen, 123.0).g1, c.mm / 1000.0, 1e-15) << c.zen;
}

TEST(AntennaPCV, AzimuthTableInterpolationEveryCell) {
    // Rows at azimuth 0, 180, 360; columns at zenith 0, 5, 10 [mm].
    AntennaPCV r = ReadRecord(
        Type("RECV_AZ         NONE", "") + Dazi(180.0) + Zen(0.0, 10.0, 5.0) +
        Freq("G01", 0, 0, 0, {7.0, 7.0, 7.0},
             {{0.0, {0.5, -2.0, -6.0}}, {180.0, {1.0, 4.0, -8.0}}, {360.0, {3.0, 5.0, -1.0}}}) +
        End());
    ASSERT_TRUE(r.hasAzimuthPCV);
    EXPECT_EQ(r.nAzi, 3);
    struct Case {
        double zen, azm, mm;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.5},        // below zen1, below azimuth 0.001
        {0.0, 360.0, 3.0},      // below zen1, azimuth 360 row
        {0.0, 90.0, 0.75},      // below zen1, between rows 0 and 180
        {10.0, 0.0, -6.0},      // above zen2, azimuth 0 row
        {12.0, 359.9995, -1.0}, // above zen2, azimuth 360 row
        {10.0, 270.0, -4.5},    // above zen2, between rows 180 and 360
        {2.5, 0.0, -0.75},      // inside, azimuth 0 row
        {7.5, 359.9995, 2.0},   // inside, azimuth 360 row
        {2.5, 45.0, 0.0625},    // bilinear in cell (0, 0)
        {6.0, 200.0, 16.6 / 9.0},  // bilinear in cell (1, 1)
    };
    for (const Case& c : cases) {
        const Pcv p = At(r, c.zen, c.azm);
        EXPECT_NEAR(p.g1, c.mm / 1000.0, 1e-15) << c.zen << " " << c.azm;
        EXPECT_NEAR(p.e7, c.mm / 1000.0, 1e-15) << c.zen << " " << c.azm;  // filled from G01
    }
}

TEST(AntennaPCV, GridCells) {
    AntennaPCV r;
    r.zen1 = 0.0;
    r.zen2 = 10.0;
    r.dzen = 5.0;
    r.nZen = 3;
    r.dazi = 180.0;
    r.nAzi = 3;
    struct Case {
        double zen, azm;
        long iz, ia;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0.0009, 0.0009, -1, -1}, {0.0011, 0.0011, 0, 0}, {5.0, 180.0, 1, 1},
        {9.9989, 359.9989, 1, 1}, {9.9991, 359.9991, 99999, 99999}, {nan, nan, -1, -1},
        {-3.0, -3.0, -1, -1},
    };
    for (const Case& c : cases) {
        r.SetIX(c.zen, c.azm);
        EXPECT_EQ(r.ixZen, c.iz) << c.zen;
        EXPECT_EQ(r.ixAzm, c.ia) << c.azm;
    }
    // A span that is no whole multiple of the step: nodes 0, 3, 6, 9 and a
    // zenith past the last node uses the last node.
    r.zen2 = 10.0;
    r.dzen = 3.0;
    r.nZen = 4;
    r.SetIX(9.5);
    EXPECT_EQ(r.ixZen, 99999);
    r.SetIX(8.0);
    EXPECT_EQ(r.ixZen, 2);
}

TEST(AntennaPCV, GridSizeIsRoundedNotTruncated) {
    // (0.7 - 0.1) / 0.1 is 5.999999999999999 in double: 7 nodes.
    AntennaPCV r = ReadRecord(Type("RECV_R          NONE", "") + Dazi(0.0) + Zen(0.1, 0.7, 0.1) +
                              Freq("G01", 0, 0, 0, {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0}) + End());
    EXPECT_EQ(r.nZen, 7);
    EXPECT_NEAR(At(r, 0.7, 0.0).g1, 0.007, 1e-15);
    EXPECT_NEAR(At(r, 0.65, 0.0).g1, 0.0065, 1e-13);
}

TEST(AntennaPCV, ValidityDatesAndShortLines) {
    AntennaPCV r = ReadRecord(Type("BLOCK IIA", "G05") +
                              Valid("VALID FROM", 2000, 2, 29, 12, 30, 15.5) +
                              // line ends after the minutes: seconds 0
                              L("  2008    12    31    23    59", "VALID UNTIL") +
                              // labels without their fields: the fields are absent
                              "DAZI\n# OF FREQUENCIES\n" + End());
    EXPECT_TRUE(r.ValidFrom == ymdhms2mjd(ymdhms(2000, 2, 29, 12, 30, 15.5)));
    EXPECT_TRUE(r.ValidTo == ymdhms2mjd(ymdhms(2008, 12, 31, 23, 59, 0)));
    EXPECT_FALSE(r.hasAzimuthPCV);
    EXPECT_EQ(r.nFreq, 0);

    // The longest seconds text of the format.
    r = ReadRecord(Type("BLOCK IIA", "G05") + Valid("VALID UNTIL", 2013, 3, 10, 23, 59, 59.9999999) +
                   End());
    EXPECT_EQ(r.ValidTo.GetMJDay(), 56361u);
    EXPECT_NEAR(static_cast<double>(r.ValidTo.GetSecond()), 86399.9999999, 1e-7);
}

TEST(AntennaPCV, RecordWithoutTypeWarns) {
    const qtest::RunResult res = qtest::RunChild([] {
        AntennaPCV r = ReadRecord(Dazi(0.0) + End());
        if (r.PCVType != -1) std::_Exit(3);
    });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.err, WarnFrame("TYPE OF ANTENNA SENSOR NOT DEFINED [RECEIVER|GPS|GLONASS|GALILEO]!"));
}

TEST(AntennaPCV, CorruptedRecordsEndTheRunNamingTheLine) {
    const std::string t = Type("RECV_C          NONE", "SN1");
    const std::string grid = Dazi(0.0) + Zen(0.0, 10.0, 5.0);
    const std::string az = Dazi(180.0) + Zen(0.0, 10.0, 5.0);
    const std::string fs = L("   G01", "START OF FREQUENCY");
    const std::string neuLine = L("      1.00      2.00      3.00", "NORTH / EAST / UP");
    const std::string pre = "CORRUPTED - ANTENNA >RECV_C          NONE< >SN1<: ";
    struct Case {
        std::string text;
        long line;  // the type line is line 1
        std::string msg;
    };
    const Case cases[] = {
        // grid faults: the START OF FREQUENCY line that needs the grid
        {t + Dazi(0.0) + Freq("G01", 0, 0, 0, {1, 2, 3}) + End(), 3,
         "G01 NEEDS ZEN1 / ZEN2 / DZEN WITH POSITIVE DZEN"},
        {t + Dazi(0.0) + Zen(0.0, 10.0, 0.0) + Freq("G01", 0, 0, 0, {1, 2, 3}) + End(), 4,
         "G01 NEEDS ZEN1 / ZEN2 / DZEN WITH POSITIVE DZEN"},
        {t + Dazi(0.0) + Zen(10.0, 0.0, 5.0) + Freq("G01", 0, 0, 0, {1, 2, 3}) + End(), 4,
         "G01 NEEDS ZEN1 / ZEN2 / DZEN WITH POSITIVE DZEN"},
        {t + grid + fs + "   NOAZI    1.00    2.00    3.00\n" + End(), 5, "G01 HAS NO NORTH / EAST / UP LINE"},
        {t + grid + fs, 0, "G01 HAS NO NORTH / EAST / UP LINE"},
        {t + grid + fs + L("      1.00      2.00", "NORTH / EAST / UP") + End(), 5,
         "G01 NORTH / EAST / UP LINE INCOMPLETE"},
        {t + grid + Freq("G01", 0, 0, 0, {1, 2}) + End(), 6, "G01 NOAZI LINE INCOMPLETE"},
        {t + grid + fs + neuLine + "   NOAZI    1.00    2.00    x.00\n" + End(), 6, "G01 NOAZI LINE INCOMPLETE"},
        {t + grid + fs + neuLine + "     0.0    1.00    2.00    3.00\n" + End(), 6, "G01 HAS NO NOAZI LINE"},
        {t + grid + fs + neuLine, 0, "G01 HAS NO NOAZI LINE"},
        // a missing azimuth row: END OF FREQUENCY stands where row 360 belongs
        {t + az + Freq("G02", 0, 0, 0, {1, 2, 3}, {{0.0, {1, 2, 3}}, {180.0, {1, 2, 3}}}) + End(), 9,
         "G02 AZIMUTH LINE 360.0 INCOMPLETE"},
        {t + az + Freq("G01", 0, 0, 0, {1, 2, 3}, {{0.0, {1, 2, 3}}, {180.0, {1, 2}}, {360.0, {1, 2, 3}}}) +
             End(),
         8, "G01 AZIMUTH LINE 180.0 INCOMPLETE"},
        {t + az + Freq("G01", 0, 0, 0, {1, 2, 3}, {{0.0, {1, 2, 3}}, {90.0, {1, 2, 3}}, {360.0, {1, 2, 3}}}) +
             End(),
         8, "G01 AZIMUTH LINE 180.0 INCOMPLETE"},
        {t + grid + L("  2010     1", "VALID FROM") + End(), 4, "VALID FROM LINE INCOMPLETE"},
        {t + grid + Freq("G01", 0, 0, 0, {1, 2, 3}), 0, "END OF ANTENNA MISSING"},
        {t + grid + Start() + Type("RECV_D          NONE", "") + End(), 4, "END OF ANTENNA MISSING"},
    };
    for (const Case& c : cases) {
        const qtest::RunResult res = qtest::RunChild([&] { ReadRecord(c.text); });
        EXPECT_EQ(res.exitCode, 1) << c.msg;
        EXPECT_EQ(res.err, Frame(CorruptedAt(c.line) + pre + c.msg + "!")) << c.msg;
    }
}

TEST(AntennaPCV, UnknownBlocksAnswerTheirSystemsCarriersAndOtherSystemsNone) {
    const std::string grid = Dazi(0.0) + Zen(0.0, 10.0, 5.0);
    AntennaPCV gps = ReadRecord(Type("BLOCK IIIF", "G14") + grid + Freq("G01", 0, 0, 0, {1.0, 1.0, 1.0}) +
                                Freq("G02", 0, 0, 0, {2.0, 2.0, 2.0}) + End());
    AntennaPCV gln = ReadRecord(Type("GLONASS-K2", "R03") + grid + Freq("R01", 0, 0, 0, {3.0, 3.0, 3.0}) +
                                Freq("R02", 0, 0, 0, {4.0, 4.0, 4.0}) + End());
    AntennaPCV bds = ReadRecord(Type("BEIDOU-3M-CAST", "C20") + grid + Freq("G01", 0, 0, 0, {5.0, 5.0, 5.0}) +
                                End());
    Pcv p = At(gps, 3.0, 0.0);
    EXPECT_NEAR(p.g1, 0.001, 1e-15);
    EXPECT_NEAR(p.g2, 0.002, 1e-15);
    EXPECT_EQ(p.r1 + p.r2 + p.e1 + p.e7, 0.0);
    p = At(gln, 3.0, 0.0);
    EXPECT_NEAR(p.r1, 0.003, 1e-15);
    EXPECT_NEAR(p.r2, 0.004, 1e-15);
    EXPECT_EQ(p.g1 + p.g2 + p.e1 + p.e7, 0.0);
    // not a receiver: no carrier filled, nothing answered
    p = At(bds, 3.0, 0.0);
    EXPECT_EQ(p.g1 + p.g2 + p.r1 + p.r2 + p.e1 + p.e7, 0.0);
    EXPECT_FALSE(AntennaPCV::HasCarrier(bds.PVZEN_E01));
}

TEST(AntennaPCV, CarrierWithoutTableAnswersZeroAndTheFirstLookupWarns) {
    // A block IIA satellite with G01 only, a receiver with GLONASS carriers
    // only (nothing to fill G01, G02, E01, E07 from), and a receiver with
    // G01 only, whose G02 takes the values of G01.
    const qtest::RunResult res = qtest::RunChild([] {
        AntennaPCV sat = ReadRecord(Type("BLOCK IIA", "G05") + Dazi(0.0) + Zen(0.0, 10.0, 5.0) +
                                    Freq("G01", 0, 0, 0, {1, 2, 3}) + End());
        AntennaPCV rec = ReadRecord(Type("RECV_R          NONE", "SN7") + Dazi(180.0) + Zen(0.0, 10.0, 5.0) +
                                    Freq("R01", 0, 0, 0, {1, 1, 1}, {{0.0, {4, 4, 4}}, {180.0, {4, 4, 4}}, {360.0, {4, 4, 4}}}) +
                                    Freq("R02", 0, 0, 0, {1, 1, 1}, {{0.0, {5, 5, 5}}, {180.0, {5, 5, 5}}, {360.0, {5, 5, 5}}}) +
                                    End());
        AntennaPCV l1 = ReadRecord(Type("RECV_L1         NONE", "") + Dazi(0.0) + Zen(0.0, 10.0, 5.0) +
                                   Freq("G01", 0, 0, 150.0, {1, 2, 3}) + End());
        std::fflush(stdout);
        std::printf("--\n");
        std::fflush(stdout);
        for (int k = 0; k < 2; ++k) {
            Pcv p = At(sat, 7.5, 0.0);
            if (std::fabs(p.g1 - 0.0025) > 1e-15 || p.g2 != 0.0) std::_Exit(3);
            p = At(rec, 7.5, 90.0);
            if (std::fabs(p.r1 - 0.004) > 1e-15 || std::fabs(p.r2 - 0.005) > 1e-15 ||
                p.g1 + p.g2 + p.e1 + p.e7 != 0.0)
                std::_Exit(4);
            p = At(l1, 7.5, 0.0);
            if (std::fabs(p.g2 - 0.0025) > 1e-15) std::_Exit(5);
        }
    });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.err, "");
    EXPECT_EQ(res.out, "--\n" +
                           WarnFrame("ANTENNA >BLOCK IIA< >G05< HAS NO CALIBRATION OF G02 IN ANTEX FILE - ITS "
                                     "VARIATIONS ARE TAKEN AS 0!") +
                           WarnFrame("ANTENNA >RECV_R          NONE< >SN7< HAS NO CALIBRATION OF G01, G02, E01, E07 IN "
                                     "ANTEX FILE - ITS VARIATIONS ARE TAKEN AS 0!") +
                           WarnFrame("ANTENNA >RECV_L1         NONE< HAS NO CALIBRATION OF G02 IN ANTEX FILE - THE "
                                     "OFFSET AND VARIATIONS OF G01 SERVE FOR IT!"));
}

TEST(AntennaPCV, GridLinesAfterTheFrequencyBlocksEndTheRun) {
    // Tables read before a later grid line would not fit it.
    const std::string t = Type("RECV_C          NONE", "");
    const std::string pre = CorruptedAt(8) + "CORRUPTED - ANTENNA >RECV_C          NONE<: ";
    struct Case {
        std::string text, msg;
    };
    const Case cases[] = {
        {t + Dazi(0.0) + Zen(0.0, 10.0, 5.0) + Freq("G01", 0, 0, 0, {1, 2, 3}) + Dazi(180.0) + End(),
         "DAZI AFTER THE FREQUENCY BLOCKS"},
        {t + Dazi(0.0) + Zen(0.0, 10.0, 5.0) + Freq("G05", 0, 0, 0, {1, 2, 3}) + Zen(0.0, 20.0, 5.0) +
             Freq("G01", 0, 0, 0, {1, 2, 3, 4, 5}) + End(),
         "ZEN1 / ZEN2 / DZEN AFTER THE FREQUENCY BLOCKS"},
    };
    for (const Case& c : cases) {
        const qtest::RunResult res = qtest::RunChild([&] { ReadRecord(c.text); });
        EXPECT_EQ(res.exitCode, 1) << c.msg;
        EXPECT_EQ(res.err, Frame(pre + c.msg + "!")) << c.msg;
    }
}

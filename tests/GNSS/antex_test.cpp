#include "GNSS/antex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AntexFixture.h"
#include "GNSS/TimeConverse.h"
#include "testutil.h"

using namespace atxfix;

namespace {

const std::string kGrid = Dazi(0.0) + Zen(0.0, 10.0, 5.0);

// Records in file order:
// 0 receiver with G01 only, 1 type mean with G01 and G02, 2 the same type
// with a serial and a validity interval, 3 and 4 two antennas of G05
// (block IIA until 2008, IIR-M from 2009), 5 GLONASS-M R07, 6 Galileo E11
// from 2012-10-12.
const std::string kFile =
    Header() +
    Start() + Type("RECV_G1         NONE", "") + kGrid + Freq("G01", 1.0, 2.0, 50.0, {0, -1, -3}) + End() +
    Start() + Type("RECV_G1G2       NONE", "") + kGrid +
    L("ATTENTION: NOT A TYPE / SERIAL NO LINE", "COMMENT") +
    Freq("G01", 0.5, -0.5, 60.0, {0, 1, 2}) + Freq("G02", 1.5, 2.5, 70.0, {0, 2, 4}) + End() +
    Start() + Type("RECV_G1G2       NONE", "SN12345") + kGrid +
    Valid("VALID FROM", 2010, 1, 1, 0, 0, 0.0) + Valid("VALID UNTIL", 2012, 12, 31, 23, 59, 59.9999999) +
    Freq("G01", 0.7, -0.7, 61.0, {0, 1, 2}) + Freq("G02", 1.7, 2.7, 71.0, {0, 2, 4}) + End() +
    Start() + Type("BLOCK IIA", "G05") + kGrid +
    Valid("VALID FROM", 1993, 3, 30, 0, 0, 0.0) + Valid("VALID UNTIL", 2008, 12, 31, 23, 59, 59.9999999) +
    Freq("G01", 279.0, 0.0, 2319.5, {-0.8, -0.9, -1.0}) + Freq("G02", 279.0, 0.0, 2319.5, {-0.8, -0.9, -1.0}) +
    End() +
    Start() + Type("BLOCK IIR-M", "G05") + kGrid + Valid("VALID FROM", 2009, 1, 1, 0, 0, 0.0) +
    Freq("G01", 0.0, 0.0, 894.0, {8.0, 6.0, 4.0}) + Freq("G02", 0.0, 0.0, 894.0, {8.0, 6.0, 4.0}) + End() +
    Start() + Type("GLONASS-M", "R07") + kGrid +
    Freq("R01", -545.0, 0.0, 2450.0, {1.0, 2.0, 3.0}) + Freq("R02", -545.0, 0.0, 2450.0, {1.5, 2.5, 3.5}) +
    End() +
    Start() + Type("GALILEO-1", "E11") + kGrid + Valid("VALID FROM", 2012, 10, 12, 0, 0, 0.0) +
    Freq("E01", 200.0, 0.0, 600.0, {5.0, 5.0, 5.0}) + Freq("E05", 9.0, 9.0, 9.0, {9, 9, 9}) +
    Freq("E07", 210.0, 0.0, 610.0, {7.0, 7.0, 7.0}) + End();

mjd Ep(int y, int m, int d, int h = 0) { return ymdhms2mjd(ymdhms(y, m, d, h, 0, 0)); }

struct Atx {
    qtest::TempDir dir;
    antex a;
    explicit Atx(const std::string& text = kFile) {
        a.SetFile(dir.write("mini.atx", text).c_str());
        a.ReadFile();
    }
};

void ExpectNeu(const neu& v, double n, double e, double u) {
    EXPECT_NEAR(static_cast<double>(v.n), n, 1e-12);
    EXPECT_NEAR(static_cast<double>(v.e), e, 1e-12);
    EXPECT_NEAR(static_cast<double>(v.u), u, 1e-12);
}

}  // namespace

TEST(antex, ReadsHeaderAndCountsRecordsByKind) {
    antex empty;
    EXPECT_EQ(empty.GetAtxIndex(), -1);
    EXPECT_EQ(empty.nAntenna, 0);

    Atx t;
    EXPECT_FLOAT_EQ(t.a.version, 1.4f);
    EXPECT_EQ(t.a.satsystem, 'M');
    EXPECT_EQ(t.a.pvctype, 'A');
    EXPECT_EQ(t.a.nAntenna, 7);
    EXPECT_EQ(t.a.GetNGPSSat(), 2);
    EXPECT_EQ(t.a.GetNGLNSat(), 1);
    EXPECT_EQ(t.a.nGALSat, 1);
    EXPECT_EQ(t.a.GetNRec(), 3);
    EXPECT_EQ(t.a.GetAtxIndex(), -1);
    EXPECT_EQ(t.a.AT_PCV(6).SatID, 211);
    EXPECT_STREQ(t.a.AT_PCV(2).AntennaSerial, "SN12345             ");
}

TEST(antex, ReceiverSelectionByTypeSerialAndDate) {
    Atx t;
    t.a.SetAntenna("RECV_G1G2       NONE");
    EXPECT_EQ(t.a.GetAtxIndex(), 1);  // first in file order, no date test

    struct Case {
        const char* serial;
        mjd epoch;
        long ix;
    };
    const Case cases[] = {
        {"SN12345             ", Ep(2011, 6, 1), 2},
        {"SN12345             ", Ep(2012, 12, 31, 23), 2},
        {"SN12345             ", Ep(2013, 1, 1), -1},   // after VALID UNTIL
        {"SN12345             ", Ep(2009, 12, 31), -1},  // before VALID FROM
        {"                    ", Ep(2011, 6, 1), 1},    // blank serial: the type mean
        {"SN99999             ", Ep(2011, 6, 1), -1},
        // A serial not padded to 20 characters names the same antenna.
        {"SN12345", Ep(2011, 6, 1), 2},
        {" SN12345  ", Ep(2011, 6, 1), 2},
        {"SN1234", Ep(2011, 6, 1), -1},
        {"", Ep(2011, 6, 1), -1},
    };
    for (const Case& c : cases) {
        t.a.SetAntenna("RECV_G1G2       NONE", c.serial, c.epoch);
        EXPECT_EQ(t.a.GetAtxIndex(), c.ix) << c.serial;
    }
    t.a.SetAntenna("RECV_G1G2       NONE", "SN12345             ");
    EXPECT_EQ(t.a.GetAtxIndex(), 2);

    // Nothing found by serial: no warning.
    const qtest::RunResult res = qtest::RunChild([&] {
        t.a.SetAntenna("RECV_G1G2       NONE", "SN99999             ", Ep(2011, 6, 1));
        t.a.SetAntenna("RECV_G1G2       NONE", "SN99999             ");
    });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.out + res.err, "");
}

// By type alone, the type mean (no serial) serves before an individually
// calibrated antenna listed first; without a type mean, the first record.
TEST(antex, TypeAloneTakesTheTypeMeanBeforeAnIndividualAntenna) {
    const std::string individual = Start() + Type("RECV_G1G2       NONE", "SN777") + kGrid +
                                   Freq("G01", 0.0, 0.0, 150.0, {0, 0, 0}) + Freq("G02", 0.0, 0.0, 180.0, {0, 0, 0}) +
                                   End();
    const std::string mean = Start() + Type("RECV_G1G2       NONE", "") + kGrid +
                             Freq("G01", 0.0, 0.0, 90.0, {0, 0, 0}) + Freq("G02", 0.0, 0.0, 120.0, {0, 0, 0}) + End();
    Atx both(Header() + individual + mean);
    both.a.SetAntenna("RECV_G1G2       NONE");
    EXPECT_EQ(both.a.GetAtxIndex(), 1);
    both.a.SetAntenna("RECV_G1G2       NONE", "SN777", Ep(2011, 6, 1));
    EXPECT_EQ(both.a.GetAtxIndex(), 0);
    Atx alone(Header() + individual);
    alone.a.SetAntenna("RECV_G1G2       NONE");
    EXPECT_EQ(alone.a.GetAtxIndex(), 0);
}

TEST(antex, ReceiverOffsetsAndVariationsOfTheSelection) {
    Atx t;
    neu o;
    t.a.SetAntenna("RECV_G1G2       NONE");
    t.a.GetAntennaOffset(o, antexns::FREQ2R);  // filled from G02
    ExpectNeu(o, 0.0015, 0.0025, 0.070);
    t.a.GetAntennaOffset(o, antexns::FREQ1E);  // filled from G01
    ExpectNeu(o, 0.0005, -0.0005, 0.060);
    double g1, g2, r1, r2, e1, e7;
    t.a.GetAntennaPCV(7.5, 0.0, g1, g2, r1, r2, e1, e7);
    EXPECT_NEAR(g1, 0.0015, 1e-15);
    EXPECT_NEAR(r1, 0.0015, 1e-15);
    EXPECT_NEAR(e1, 0.0015, 1e-15);
    EXPECT_NEAR(g2, 0.003, 1e-15);
    EXPECT_NEAR(r2, 0.003, 1e-15);
    EXPECT_NEAR(e7, 0.003, 1e-15);

    t.a.SetAntenna("RECV_G1         NONE");
    for (short c = antexns::FREQ1G; c <= antexns::FREQ7E; ++c) {
        t.a.GetAntennaOffset(o, c);
        ExpectNeu(o, 0.001, 0.002, 0.050);
    }
}

TEST(antex, SatelliteSelectionByNumberAndDate) {
    Atx t;
    struct Case {
        short sat;
        mjd epoch;
        long ix;
        bool iir;
    };
    const Case cases[] = {
        {5, Ep(2005, 1, 1), 3, false},
        {5, Ep(2008, 12, 31, 23), 3, false},
        {5, Ep(2009, 1, 1), 4, true},
        {5, Ep(2020, 1, 1), 4, true},
        {107, Ep(1985, 1, 1), 5, false},  // no validity lines: valid from 1980-01-12
        {211, Ep(2012, 10, 12), 6, false},
    };
    for (const Case& c : cases) {
        t.a.SetSatellite(c.sat, c.epoch);
        EXPECT_EQ(t.a.GetAtxIndex(), c.ix) << c.sat;
        EXPECT_EQ(t.a.IsBlockIIR(), c.iir) << c.sat;
    }
    neu o;
    double g1, g2, r1, r2, e1, e7;
    t.a.SetSatellite(107, Ep(2010, 1, 1));
    t.a.GetAntennaOffset(o, antexns::FREQ1R);
    ExpectNeu(o, -0.545, 0.0, 2.450);
    t.a.GetAntennaOffset(o, antexns::FREQ1G);
    ExpectNeu(o, 0.0, 0.0, 0.0);
    t.a.GetAntennaPCV(2.5, 0.0, g1, g2, r1, r2, e1, e7);
    EXPECT_NEAR(r1, 0.0015, 1e-15);
    EXPECT_NEAR(r2, 0.002, 1e-15);
    EXPECT_EQ(g1 + g2 + e1 + e7, 0.0);

    t.a.SetSatellite(211, Ep(2013, 1, 1));
    t.a.GetAntennaOffset(o, antexns::FREQ7E);
    ExpectNeu(o, 0.210, 0.0, 0.610);
    t.a.GetAntennaPCV(2.5, 0.0, g1, g2, r1, r2, e1, e7);
    EXPECT_NEAR(e1, 0.005, 1e-15);
    EXPECT_NEAR(e7, 0.007, 1e-15);  // the E05 block is not taken
}

TEST(antex, NotFoundClearsTheSelectionAndWarnsOnceOnTheStandardOutput) {
    Atx t;
    const qtest::RunResult res = qtest::RunChild([&] {
        t.a.SetSatellite(107, Ep(2010, 1, 1));
        t.a.SetSatellite(211, Ep(2012, 10, 11));  // before its VALID FROM
        if (t.a.GetAtxIndex() != -1 || t.a.IsBlockIIR()) std::_Exit(3);
        neu o(1, 1, 1);
        double g1 = 1, g2 = 1, r1 = 1, r2 = 1, e1 = 1, e7 = 1;
        t.a.GetAntennaOffset(o, antexns::FREQ1R);
        t.a.GetAntennaPCV(2.5, 0.0, g1, g2, r1, r2, e1, e7);
        if (o.GetLength() != 0 || g1 + g2 + r1 + r2 + e1 + e7 != 0) std::_Exit(4);
        t.a.SetAntenna("NOSUCHANT       NONE");
        t.a.SetSatellite(0, Ep(2010, 1, 1));  // receivers carry number 0
        if (t.a.GetAtxIndex() != -1) std::_Exit(5);
        // Asked again at other epochs and for the other receiver: each
        // satellite and antenna is warned about once; 107 is found again.
        for (int d = 2; d < 5; ++d) {
            t.a.SetSatellite(211, Ep(2012, 10, d));
            t.a.SetSatellite(107, Ep(2010, 1, d));
            if (t.a.GetAtxIndex() < 0) std::_Exit(6);
            t.a.SetAntenna("NOSUCHANT       NONE");
            t.a.SetSatellite(0, Ep(2010, 1, d));
        }
        t.a.SetAntenna("NOSUCHANT       DOME");
    });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.err, "");
    EXPECT_EQ(res.out,
              WarnFrame("SATELLITE: 211 NOT FOUND IN ANTEX FILE - SETING ALL CALIBRATION PARAMETERS TO ZERO!") +
                  WarnFrame("ANTENNA: NOSUCHANT       NONE NOT FOUND IN ANTEX FILE - SETING ALL "
                            "CALIBRATION PARAMETERS TO ZERO!") +
                  WarnFrame("SATELLITE: 0 NOT FOUND IN ANTEX FILE - SETING ALL CALIBRATION PARAMETERS TO ZERO!") +
                  WarnFrame("ANTENNA: NOSUCHANT       DOME NOT FOUND IN ANTEX FILE - SETING ALL "
                            "CALIBRATION PARAMETERS TO ZERO!"));
}

TEST(antex, ImproperCarrierWarnsOnceAndGivesZero) {
    Atx t;
    t.a.SetAntenna("RECV_G1         NONE");
    const qtest::RunResult res = qtest::RunChild([&] {
        neu o(1, 1, 1);
        t.a.GetAntennaOffset(o, 6);
        if (o.GetLength() != 0) std::_Exit(3);
        t.a.GetAntennaOffset(o, -1);
    });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.out, WarnFrame("FREQUENCY TYPE NOT PROPER (GETTING ANTENNA OFFSET)!"));
}

TEST(antex, NameLengthCheckFollowsPrintWarns) {
    Atx t;
    qtest::RunResult res = qtest::RunChild([&] { t.a.SetAntenna("RECV_G1"); });
    EXPECT_EQ(res.exitCode, 1);
    EXPECT_EQ(res.err, Frame("ANTENNA NAME MUST HAVE 20 CHARACTERS!"));
    res = qtest::RunChild([&] { t.a.SetAntenna("RECV_G1", "", Ep(2010, 1, 1)); });
    EXPECT_EQ(res.exitCode, 1);

    // Without warnings: no length check, no not-found warning; a name that
    // holds the 20-character type still selects it.
    res = qtest::RunChild([&] {
        antexns::PrintWarns = antexns::NO;
        t.a.SetAntenna("X");
        if (t.a.GetAtxIndex() != -1) std::_Exit(3);
        t.a.SetAntenna("<<RECV_G1         NONE>>");
        if (t.a.GetAtxIndex() != 0) std::_Exit(4);
        t.a.SetSatellite(33, Ep(2010, 1, 1));
    });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.out + res.err, "");
}

TEST(antex, RecordsWithoutNameAreNeverSelected) {
    const std::string file = Header() + Start() + kGrid + Freq("G01", 1, 1, 1, {1, 1, 1}) + End() +
                             Start() + Type("", "") + kGrid + Freq("G01", 1, 1, 1, {1, 1, 1}) + End() +
                             Start() + Type("RECV_X          NONE", "") + End();
    const qtest::RunResult res = qtest::RunChild([&] {
        Atx t(file);
        if (t.a.nAntenna != 3 || t.a.AT_PCV(0).PCVType != -1) std::_Exit(3);
        t.a.SetAntenna("RECV_Y          NONE");
        if (t.a.GetAtxIndex() != -1) std::_Exit(4);
        t.a.SetAntenna("                    ", "                    ", Ep(2010, 1, 1));
        if (t.a.GetAtxIndex() != -1) std::_Exit(5);
        t.a.SetAntenna("RECV_X          NONE");
        if (t.a.GetAtxIndex() != 2) std::_Exit(6);
    });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.err, WarnFrame("TYPE OF ANTENNA SENSOR NOT DEFINED [RECEIVER|GPS|GLONASS|GALILEO]!"));
    EXPECT_EQ(res.out, WarnFrame("ANTENNA: RECV_Y          NONE NOT FOUND IN ANTEX FILE - SETING ALL "
                                 "CALIBRATION PARAMETERS TO ZERO!"));
}

TEST(antex, FileErrorsEndTheRunNamingFileAndLine) {
    struct Case {
        std::string text, where, msg;  // where: after the file's name
    };
    const std::string rec = Start() + Type("RECV_X          NONE", "") + End();
    const Case cases[] = {
        {rec, "", "CORRUPTED - END OF HEADER NOT FOUND!"},
        {Header() + rec + Type("RECV_Z          NONE", ""), "", "CORRUPTED - START OF ANTENNA OF RECORD 2 NOT FOUND!"},
        // header lines 1-4, the first record 5-7, START OF ANTENNA 8, the
        // grid 9-10, G01 from line 11
        {Header() + rec + Start() + kGrid + Freq("G01", 1, 1, 1, {1, 1}) + End(), ", LINE 13",
         "CORRUPTED - ANTENNA ><: G01 NOAZI LINE INCOMPLETE!"},
    };
    for (const Case& c : cases) {
        qtest::TempDir dir;
        const std::string path = dir.write("mini.atx", c.text);
        const qtest::RunResult res = qtest::RunChild([&] {
            antex a;
            a.SetFile(path.c_str());
            a.ReadFile();
        });
        EXPECT_EQ(res.exitCode, 1) << c.msg;
        EXPECT_EQ(res.err, Frame("ANTEX FILE " + path + c.where + ": " + c.msg)) << c.msg;
    }
    const qtest::RunResult res = qtest::RunChild([] {
        antex a;
        a.SetFile("/nonexistent/dir/none.atx");
    });
    EXPECT_EQ(res.exitCode, 1);
    EXPECT_EQ(res.err, Frame("ANTEX FILE DOES NOT EXISTS [/nonexistent/dir/none.atx]!"));
}

namespace {

// The current-style fixture: blocks the type table does not name (BLOCK
// IIIF, GLONASS-K2), satellites of other systems (BeiDou, QZSS, IRNSS) and
// receivers with carriers of every system.
std::string CurrentStyle() { return qtest::ReadAll(qtest::DataPath("robust/antex.atx")); }

const char* kIIIF = "GPS SATELLITE TYPE >BLOCK IIIF          < UNDETERMINED - READ AS GPS SATELLITE OF UNKNOWN BLOCK!";
const char* kK2 =
    "GLONASS SATELLITE TYPE >GLONASS-K2          < UNDETERMINED - READ AS GLONASS SATELLITE OF UNKNOWN BLOCK!";

}  // namespace

TEST(antex, CurrentStyleFileReadsWithOneWarningPerUnknownType) {
    // Twice the same unknown type still warns once.
    const std::string text = CurrentStyle() + Start() + Type("BLOCK IIIF", "G16") + End();
    const qtest::RunResult res = qtest::RunChild([&] { Atx t(text); });
    EXPECT_EQ(res.exitCode, 0);
    EXPECT_EQ(res.out, "");
    EXPECT_EQ(res.err, WarnFrame(kIIIF) + WarnFrame(kK2));

    testing::internal::CaptureStderr();
    Atx t(CurrentStyle());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.a.nAntenna, 12);
    EXPECT_EQ(t.a.GetNGPSSat(), 3);
    EXPECT_EQ(t.a.GetNGLNSat(), 2);
    EXPECT_EQ(t.a.nGALSat, 2);
    EXPECT_EQ(t.a.nOtherSat, 3);
    EXPECT_EQ(t.a.GetNRec(), 2);
}

TEST(antex, UnknownBlocksAreSatellitesOfTheirSystemNeverIIRNorReceivers) {
    testing::internal::CaptureStderr();
    Atx t(CurrentStyle());
    testing::internal::GetCapturedStderr();
    neu o;
    double g1, g2, r1, r2, e1, e7;

    // BLOCK IIIF G13 from 2027-05-01: offset 120, -3, 1300 mm; nadir nodes
    // 0, 7, 14 degrees with 2.0, 1.0, 0.5 mm (G01) and 2.5, 1.5, 1.0 mm (G02).
    t.a.SetSatellite(13, Ep(2028, 1, 1));
    EXPECT_EQ(t.a.GetAtxIndex(), 2);
    EXPECT_FALSE(t.a.IsBlockIIR());
    t.a.GetAntennaOffset(o, antexns::FREQ1G);
    ExpectNeu(o, 0.120, -0.003, 1.300);
    t.a.GetAntennaPCV(3.5, 0.0, g1, g2, r1, r2, e1, e7);
    EXPECT_NEAR(g1, 0.0015, 1e-15);
    EXPECT_NEAR(g2, 0.0020, 1e-15);
    EXPECT_EQ(r1 + r2 + e1 + e7, 0.0);

    // GLONASS-K2 R03: offset -10, 5, 1800 mm; 4.0, 3.0, 2.0 mm (R01)
    t.a.SetSatellite(103, Ep(2024, 1, 1));
    EXPECT_EQ(t.a.GetAtxIndex(), 4);
    EXPECT_FALSE(t.a.IsBlockIIR());
    t.a.GetAntennaOffset(o, antexns::FREQ1R);
    ExpectNeu(o, -0.010, 0.005, 1.800);
    t.a.GetAntennaPCV(7.0, 0.0, g1, g2, r1, r2, e1, e7);
    EXPECT_NEAR(r1, 0.0030, 1e-15);
    EXPECT_NEAR(r2, 0.0035, 1e-15);
    EXPECT_EQ(g1 + g2 + e1 + e7, 0.0);

    // The known blocks keep their kinds.
    t.a.SetSatellite(5, Ep(2010, 1, 1));
    EXPECT_TRUE(t.a.IsBlockIIR());
    t.a.SetSatellite(4, Ep(2020, 1, 1));
    EXPECT_EQ(t.a.GetAtxIndex(), 1);
    EXPECT_FALSE(t.a.IsBlockIIR());
    t.a.GetAntennaPCV(0.0, 0.0, g1, g2, r1, r2, e1, e7);
    EXPECT_NEAR(g2, 0.0060, 1e-15);  // G02, not the G05 block after it

    // A satellite type is never a receiver antenna.
    testing::internal::CaptureStdout();
    t.a.SetAntenna("BEIDOU-3M-CAST      ");
    const long beidou = t.a.GetAtxIndex();
    t.a.SetAntenna("BLOCK IIIF          ", "G13                 ", Ep(2028, 1, 1));
    const long iiif = t.a.GetAtxIndex();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(beidou, -1);
    EXPECT_EQ(iiif, -1);
}

TEST(antex, CurrentStyleReceiversAnswerEveryCarrier) {
    testing::internal::CaptureStderr();
    Atx t(CurrentStyle());
    testing::internal::GetCapturedStderr();
    neu o;
    double g1, g2, r1, r2, e1, e7;
    t.a.SetAntenna("TRM59800.00     NONE");
    EXPECT_EQ(t.a.GetAtxIndex(), 10);
    t.a.GetAntennaOffset(o, antexns::FREQ7E);
    ExpectNeu(o, 0.0001, 0.0004, 0.0615);
    // E07 rows 0 and 180 deg at zenith 30 and 60 deg: -0.3, -1.3 and -1.3,
    // -3.3 mm; the cell's centre is their mean, -1.55 mm.
    t.a.GetAntennaPCV(45.0, 90.0, g1, g2, r1, r2, e1, e7);
    EXPECT_NEAR(e7, -0.00155, 1e-15);

    t.a.SetAntenna("LEIAR25.R3      LEIT", "10340001            ", Ep(2021, 1, 1));
    EXPECT_EQ(t.a.GetAtxIndex(), 11);
    t.a.GetAntennaOffset(o, antexns::FREQ2R);  // filled from G02
    ExpectNeu(o, 0.0006, 0.0003, 0.1585);
    t.a.SetAntenna("LEIAR25.R3      LEIT", "10340001            ", Ep(2019, 1, 1));
    EXPECT_EQ(t.a.GetAtxIndex(), -1);  // before VALID FROM
}

namespace {

// The fixture with the first occurrence of from (at or after the line that
// holds after) replaced by to; line receives the number of the changed line.
std::string Mutated(const std::string& after, const std::string& from, const std::string& to, long& line) {
    std::string t = CurrentStyle();
    const std::size_t p = t.find(from, t.find(after));
    EXPECT_NE(p, std::string::npos) << from;
    t.replace(p, from.size(), to);
    line = 1 + static_cast<long>(std::count(t.begin(), t.begin() + static_cast<long>(p), '\n'));
    return t;
}

}  // namespace

TEST(antex, DamagedValuesEndTheRunNamingFileLineAndField) {
    struct Case {
        const char *after, *from, *to, *field, *problem;
    };
    const Case cases[] = {
        // a receiver offset that would move the rover 4 km
        {"TRM59800", "      1.20     -0.50", "4294967296     -0.50", "G01 NORTH", "OUT OF RANGE [4294967296]"},
        {"TRM59800", "      1.20     -0.50", "       inf     -0.50", "G01 NORTH", "NOT A NUMBER [inf]"},
        {"TRM59800", "      1.20     -0.50", "   1.2abc      -0.50", "G01 NORTH", "NOT A NUMBER [1.2abc]"},
        {"GLONASS-K2", "    -10.00", "  -10001.0", "R01 NORTH", "OUT OF RANGE [-10001.0]"},
        {"TRM59800", "   NOAZI    0.00   -1.00", "   NOAZI    0.00 9999.00", "G01 NOAZI", "OUT OF RANGE [9999.00]"},
        {"TRM59800", "   180.0    0.00   -2.00", "   180.0    0.00-2000.00", "G01 AZIMUTH ROW",
         "OUT OF RANGE [-2000.00]"},
        // a year that reached the calendar's own frame
        {"BLOCK IIR-M", "  2009     8    17", " -2009     8    17", "VALID FROM",
         "NOT A VALID DATE [-2009     8    17     0     0    0.0000000]"},
        {"BLOCK IIR-M", "  2009     8    17", "  2009     2    30", "VALID FROM",
         "NOT A VALID DATE [2009     2    30     0     0    0.0000000]"},
        {"BLOCK IIR-M", "  2009     8    17", "  2009    8x    17", "VALID FROM",
         "NOT A VALID DATE [2009    8x    17     0     0    0.0000000]"},
        {"BLOCK IIR-M", "    0.0000000", "   61.0000000", "VALID FROM",
         "NOT A VALID DATE [2009     8    17     0     0   61.0000000]"},
        {"TRM59800", "   180.0      ", "   400.0      ", "DAZI", "OUT OF RANGE [400.0]"},
        {"TRM59800", "   180.0      ", "   1.#QNAN    ", "DAZI", "NOT A NUMBER [1.#QN]"},
        {"BLOCK IIIA", "  14.0   7.0", "  1e99   7.0", "ZEN2", "OUT OF RANGE [1e99]"},
        {"BLOCK IIIA", "  14.0   7.0", "  14.0  -7.0", "DZEN", "OUT OF RANGE [-7.0]"},
        {"BLOCK IIIA", "G04 ", "G0x ", "SATELLITE CODE", "NOT A NUMBER [0x]"},
        {"BLOCK IIIA", "G04 ", "G00 ", "SATELLITE CODE", "OUT OF RANGE [00]"},
        {"BLOCK IIIA", "     3      ", "   abc      ", "# OF FREQUENCIES", "NOT A NUMBER [abc]"},
    };
    for (const Case& c : cases) {
        long line = 0;
        const std::string text = Mutated(c.after, c.from, c.to, line);
        qtest::TempDir dir;
        const std::string path = dir.write("bad.atx", text);
        const qtest::RunResult res = qtest::RunChild([&] {
            antex a;
            a.SetFile(path.c_str());
            a.ReadFile();
        });
        EXPECT_EQ(res.exitCode, 1) << c.to;
        EXPECT_EQ(res.out, "") << c.to;
        EXPECT_EQ(res.err, WarnFrame(kIIIF) + WarnFrame(kK2) +
                               Frame("ANTEX FILE " + path + ", LINE " + std::to_string(line) + ", " + c.field +
                                     ": " + c.problem + "!"))
            << c.to;
    }
}

TEST(antex, DamagedGridsKeepTheirOwnMessages) {
    // A value that is no number makes the grid line incomplete, as a short
    // line does; an azimuth step finer than the rows fails at its second row
    // (9 lines after the DAZI line), one finer than the grid limits is
    // refused at START OF FREQUENCY (5 lines after it), before any row is
    // read. The frame names the line.
    struct Case {
        const char *after, *from, *to, *msg;
        long offset;  // line of the frame after the changed line
    };
    const Case cases[] = {
        {"BLOCK IIIA", "   NOAZI    6.10", "   NOAZI 1.#QNAN", "ANTENNA >BLOCK IIIA< >G04<: G01 NOAZI LINE INCOMPLETE",
         0},
        {"TRM59800", "   180.0      ", "    0.01      ",
         "ANTENNA >TRM59800.00     NONE<: G01 AZIMUTH LINE 0.0 INCOMPLETE", 9},
        {"TRM59800", "   180.0      ", "   0.001      ", "ANTENNA >TRM59800.00     NONE<: G01 AZIMUTH GRID TOO LARGE",
         5},
    };
    for (const Case& c : cases) {
        long line = 0;
        qtest::TempDir dir;
        const std::string path = dir.write("bad.atx", Mutated(c.after, c.from, c.to, line));
        const qtest::RunResult res = qtest::RunChild([&] {
            antex a;
            a.SetFile(path.c_str());
            a.ReadFile();
        });
        EXPECT_EQ(res.exitCode, 1) << c.to;
        EXPECT_EQ(res.err, WarnFrame(kIIIF) + WarnFrame(kK2) +
                               Frame("ANTEX FILE " + path + ", LINE " + std::to_string(line + c.offset) +
                                     ": CORRUPTED - " + c.msg + "!"))
            << c.to;
    }
}

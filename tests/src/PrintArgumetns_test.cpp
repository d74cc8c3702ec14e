// Settings report: title block, file lists and processing settings as they
// stand after the option checks, with the number formats it carries on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuorelTestObject.h"
#include "src/Quorel.h"
#include "src/Quorel_GetFiles.h"
#include "testutil.h"

namespace {

struct Inputs {
    qtest::TempDir dir;
    std::string sd = dir.write("base_rover.sdf", "x\n");
    std::string nav = dir.write("brdc1200.12n", "x\n");
    std::string file(const std::string& name) const { return dir.write(name, "x\n"); }
};

using Adjust = std::function<void(QuorelC&)>;

// Parses and checks the options (after -r and -eg naming readable files),
// applies adjust, prints the report and then two numbers that show the
// format state the report leaves on the standard output.
qtest::RunResult Report(const Inputs& in, std::vector<std::string> options, const Adjust& adjust = {})
{
    options.insert(options.begin(), {"-r" + in.sd, "-eg" + in.nav});
    return qtest::RunChild([&] {
        auto qc = std::make_unique<qtest::TestQuorel>();
        std::vector<const char*> argv = {"quorel"};
        for (const std::string& o : options) argv.push_back(o.c_str());
        ParseArgumetns(*qc, static_cast<int>(argv.size()), argv.data());
        CheckArgumetns(*qc);
        if (adjust) adjust(*qc);
        PrintArgumetns(*qc);
        std::cout << "[" << 1.23456 << "|" << 0.5L << "]";
    });
}

// The date of the title block replaced by a fixed one of the same length;
// fails when the RELEASE row doesn't carry a date of the form
// "DATE: yyyy-mm-dd  hh:mm:ss" at its end.
std::string FixDate(std::string out)
{
    const std::string form = "dddd-dd-dd  dd:dd:dd\n";
    const std::string::size_type at = out.find("DATE: ");
    bool ok = at != std::string::npos && out.size() >= at + 6 + form.size();
    for (std::size_t i = 0; ok && i < form.size(); ++i) {
        const char c = out[at + 6 + i];
        ok = form[i] == 'd' ? (c >= '0' && c <= '9') : c == form[i];
    }
    EXPECT_TRUE(ok) << out.substr(0, 700);
    if (ok) out.replace(at + 6, form.size() - 1, "2024-03-05  14:07:09");
    return out;
}

std::string Left(const std::string& s, std::size_t w) { return s + std::string(w > s.size() ? w - s.size() : 0, ' '); }
std::string Right(const std::string& s, std::size_t w) { return std::string(w > s.size() ? w - s.size() : 0, ' ') + s; }

std::string TitleBlock()
{
    const std::string u(110, '_'), s(110, '*');
    return u + "\n" + s + "\n" + "          PROGRAM:            " + Left("Quorel", 35) +
           Right("GNSS SINGLE DIFF. POSITIONING (CODE+PHASE)", 45) + "\n" + "          RELEASE:            " +
           Left(POut::Release, 35) + Right("DATE: 2024-03-05  14:07:09", 45) + "\n" + u + "\n" + s + "\n\n\n";
}

std::string SubTitle(const std::string& t)
{
    const std::string row(110, '=');
    return row + "\n" + t + "\n" + row + "\n\n";
}

std::string SubSubTitle(const std::string& t) { return t + "\n" + std::string(t.size(), '=') + "\n\n"; }

// Text after the label on the report line that starts with it.
std::string Field(const std::string& out, const std::string& label)
{
    std::string::size_type pos = 0;
    while (pos < out.size()) {
        const std::string::size_type nl = out.find('\n', pos);
        const std::string line = out.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (line.compare(0, label.size(), label) == 0) return line.substr(label.size());
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    ADD_FAILURE() << "no line \"" << label << "\"";
    return "<missing>";
}

TEST(PrintArgumetns, DefaultSettings)
{
    Inputs in;
    const qtest::RunResult r = Report(in, {});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string expected =
        TitleBlock() + SubTitle("PROGRAM SETTINGS AND INPUT PARAMETERS:") + "\n" +
        SubSubTitle("INPUT DATA (FILE NAMES):") +
        "  Apriori coordinate file             :  ---\n"
        "  Observation (SINGLE DIF.) file      : " + in.sd + "\n"
        "  Satellite problem file              :  ---\n"
        "  GPS broadcast navigation file       : " + in.nav + "\n"
        "  GLONASS broadcast navigation file   :  ---\n"
        "  GALILEO broadcast navigation file   :  ---\n"
        "  MULTI-GNSS precise ephemeris file   :  ---\n"
        "  MULTI-GNSS precise clock file       :  ---\n"
        "  GLONASS frequency channel file      :  ---\n"
        "  Earth rotation parameters file      :  ---\n"
        "  Ocean tide loading file (BLQ)       :  ---\n"
        "  GPT2 mapping function / model file  :  ---\n"
        "  Ionosphere IONEX model file         :  ---\n"
        "  Ionosphere Klobuchar model file     :  ---\n"
        "  Ionosphere MyIono model file        :  ---\n"
        "  Antenna phase center variation file :  ---\n"
        "  Differential code bias file (P1P2)  :  ---\n"
        "  Differential code bias file (P1C1)  :  ---\n"
        "  Differential code bias file (P2C2)  :  ---\n"
        "  Receiver code tracking type file    :  ---\n"
        "\n" +
        SubSubTitle("OUTPUT/RESULT FILES:") +
        "  Clock correction file               :  ---\n"
        "  Differential code bias output file  :  ---\n"
        "  Estimated troposphere delays file   :  ---\n"
        "  Estimated epoch tropo. delays file  :  ---\n"
        "\n\n" +
        SubSubTitle("PLOTING FILES (GNUPLOT):") +
        "  Kinematic coordinates GNU Plot file :  ---\n"
        "  Static coordinates GNU Plot file    :  ---\n"
        "  Skyplot GNU Plot file               :  ---\n"
        "\n\n" +
        SubSubTitle("PROCESSING SETTINGS USED:") +
        "  Satellite systems used in processing: GPS\n"
        "  Code observations used in program   : C/A\n"
        "  Phase observations used in program  :\n"
        "  Minimum elevation angle             : 10.0 [DEFAULT VALUE]\n"
        "  Troposphere modeling                :\n"
        "     Troposphere model                :  ---\n"
        "     Troposphere mapping function     :  ---\n"
        "  Ionosphere modeling                 :\n"
        "     IONEX model                      :  ---\n"
        "     Global Klobuchar parameters      :  ---\n"
        "     Iono-free linear combination     :  ---\n"
        "  Differential code biases            : Navigation time group delay\n"
        "  Differential code biases - Ferwin   :  ---\n"
        "  Solid Earth Tide modelling          :  ---\n"
        "  Modell Phase Wind-Up for phase obs. :  ---\n"
        "  Remove ecclipsing satelites obs.    :  ---\n"
        "  Observation weighting               : COS(Z) model\n"
        "  Reference standard deviatons        :\n"
        "      observation C/A             [m] : 0.2000\n"
        "      observation P1/P2           [m] : 0.2000\n"
        "      observation L1/L2           [m] : 0.0020\n"
        "      reference std. dev. apriori [m] : 0.2000\n"
        "  Blunder detection in observations   : \n"
        "      Misclosure vector f [threshold] : NO\n"
        "      Residual vector v [threshold]   : NO\n"
        "  Antenna phase center modelling      :  ---\n"
        "  Type of processing solution         :\n"
        "      KINEMATIC                       : YES\n"
        "      STATIC                          :  ---\n"
        "  Estimation of DCB values            :\n"
        "  Estimation of troposphere parameters:  ---\n"
        "      Troposphere interval            :  ---\n"
        "      Troposphere epoch shift         :  ---\n"
        "  Estimation of gradient tropo. par.  :  ---\n"
        "      Number of gradient intervals    :  ---\n"
        "  Apriori troposphere constraints     :  ---\n"
        "\n\n" +
        SubSubTitle("ITERATION PROCESS:") +
        "  Maximum number of iteration         : 10\n"
        "  Iteration process threshold         : 1.00e-03\n"
        "\n\n"
        // Fixed notation with the last precision, 2, stays in force.
        "[1.23|0.50]";
    EXPECT_EQ(FixDate(r.out), expected);
}

TEST(PrintArgumetns, EverySettingGiven)
{
    Inputs in;
    const std::string crd = in.file("a.crd"), crx = in.file("sat.crx"), sp3 = in.file("igs.sp3"),
                      clk = in.file("igs.clk"), gfc = in.file("gln.frq"), erp = in.file("igs.erp"),
                      blq = in.file("ocean.blq"), grid = in.file("gpt2.grd"), ionex = in.file("igs.ion"),
                      atx = in.file("igs.atx"), p1p2 = in.file("p1p2.dcb"), p1c1 = in.file("p1c1.dcb"),
                      p2c2 = in.file("p2c2.dcb"), ferwin = in.file("ferwin.dcb"), rct = in.file("rec.trk");
    const qtest::RunResult r =
        Report(in, {"-ac" + crd,   "-sx" + crx,     "-ep" + sp3,     "-ec" + clk,      "-gf" + gfc,
                    "-eo" + erp,   "-bq" + blq,     "-g2" + grid,    "-ii" + ionex,    "-pv" + atx,
                    "-cb1" + p1p2, "-cb2" + p1c1,   "-cb3" + p2c2,   "-cbm" + ferwin,  "-ct" + rct,
                    "-cfrx.clk",   "-oddcb.out",    "-ottrop.out",   "-oTtropeph.out", "-gpkkin.gp",
                    "-gpsstat.gp", "-spsky.out",    "-csGRE",        "-cxGPS,GLN,GAL", "-lC1,P1,P2,Pc3,Pp3,L1,L2,L3",
                    "-me12.3",     "-tmGPT2,VMF1",  "-ti1:0:0,d0:15:0,BASE,ROVER",   "-tgi3,BASE,ROVER",
                    "-ts0.05",     "-bt3",          "-ft20",         "-st",            "-wu",
                    "-cc",         "-xKIN,STA",     "-pcosz",        "-mi25",          "-mt1e-4"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Precise orbits switch the navigation file off; the IONEX and CODE
    // biases both apply and the later one names the source; the reference
    // sigma is the GPS ionosphere-free phase sigma 0.002 * sqrt(8.870004...)
    // = 0.0059565 m.
    const std::string expected =
        TitleBlock() + SubTitle("PROGRAM SETTINGS AND INPUT PARAMETERS:") + "\n" +
        SubSubTitle("INPUT DATA (FILE NAMES):") +
        "  Apriori coordinate file             : " + crd + "\n"
        "  Observation (SINGLE DIF.) file      : " + in.sd + "\n"
        "  Satellite problem file              : " + crx + "\n"
        "  GPS broadcast navigation file       :  ---\n"
        "  GLONASS broadcast navigation file   :  ---\n"
        "  GALILEO broadcast navigation file   :  ---\n"
        "  MULTI-GNSS precise ephemeris file   : " + sp3 + "\n"
        "  MULTI-GNSS precise clock file       : " + clk + "\n"
        "  GLONASS frequency channel file      : " + gfc + "\n"
        "  Earth rotation parameters file      : " + erp + "\n"
        "  Ocean tide loading file (BLQ)       : " + blq + "\n"
        "  GPT2 mapping function / model file  : " + grid + "\n"
        "  Ionosphere IONEX model file         : " + ionex + "\n"
        "  Ionosphere Klobuchar model file     :  ---\n"
        "  Ionosphere MyIono model file        :  ---\n"
        "  Antenna phase center variation file : " + atx + "\n"
        "  Differential code bias file (P1P2)  : " + p1p2 + "\n"
        "  Differential code bias file (P1C1)  : " + p1c1 + "\n"
        "  Differential code bias file (P2C2)  : " + p2c2 + "\n"
        "  Receiver code tracking type file    : " + rct + "\n"
        "\n" +
        SubSubTitle("OUTPUT/RESULT FILES:") +
        "  Clock correction file               : rx.clk\n"
        "  Differential code bias output file  : dcb.out\n"
        "  Estimated troposphere delays file   : trop.out\n"
        "  Estimated epoch tropo. delays file  : tropeph.out\n"
        "\n\n" +
        SubSubTitle("PLOTING FILES (GNUPLOT):") +
        "  Kinematic coordinates GNU Plot file : kin.gp\n"
        "  Static coordinates GNU Plot file    : stat.gp\n"
        "  Skyplot GNU Plot file               : sky.out\n"
        "\n\n" +
        SubSubTitle("PROCESSING SETTINGS USED:") +
        "  Satellite systems used in processing: GPS GLONASS GALILEO\n"
        "  Code observations used in program   : C/A P1 P2 P3[C/A,P2] P3[P1,P2]\n"
        "  Phase observations used in program  : L3 L2 L1\n"
        "  Minimum elevation angle             : 12.3 [MANUALLY SET]\n"
        "  Troposphere modeling                :\n"
        "     Troposphere model                : GPT2\n"
        "     Troposphere mapping function     : VMF1\n"
        "  Ionosphere modeling                 :\n"
        "     IONEX model                      : YES\n"
        "     Global Klobuchar parameters      :  ---\n"
        "     Iono-free linear combination     : YES\n"
        "  Differential code biases            : DCB values provided by CODE\n"
        "  Differential code biases - Ferwin   : YES - " + ferwin + "\n"
        "  Solid Earth Tide modelling          : YES\n"
        "  Modell Phase Wind-Up for phase obs. : YES\n"
        "  Remove ecclipsing satelites obs.    : YES\n"
        "  Observation weighting               : COS(Z) model\n"
        "  Reference standard deviatons        :\n"
        "      observation C/A             [m] : 0.2000\n"
        "      observation P1/P2           [m] : 0.2000\n"
        "      observation L1/L2           [m] : 0.0020\n"
        "      reference std. dev. apriori [m] : 0.0060\n"
        "  Blunder detection in observations   : \n"
        "      Misclosure vector f [threshold] : YES [20.000 m]\n"
        "      Residual vector v [threshold]   : YES [  3.00 * STD_V]\n"
        "  Antenna phase center modelling      : YES\n"
        "  Type of processing solution         :\n"
        "      KINEMATIC                       : YES\n"
        "      STATIC                          : YES\n"
        "  Estimation of DCB values            : GPS GLONASS GALILEO\n"
        "  Estimation of troposphere parameters: YES [BASE,ROVER]\n"
        "      Troposphere interval            : 3600.0 s\n"
        "      Troposphere epoch shift         : 900.0 s\n"
        "  Estimation of gradient tropo. par.  : YES [BASE,ROVER]\n"
        "      Number of gradient intervals    : 3\n"
        "  Apriori troposphere constraints     : YES [ 0.050 m]\n"
        "\n\n" +
        SubSubTitle("ITERATION PROCESS:") +
        "  Maximum number of iteration         : 25\n"
        "  Iteration process threshold         : 1.00e-04\n"
        "\n\n"
        "[1.23|0.50]";
    EXPECT_EQ(FixDate(r.out), expected);
}

TEST(PrintArgumetns, SingleLines)
{
    Inputs in;
    const std::string cb2 = in.file("p1c1.dcb"), ionex = in.file("igs.ion"), sp3 = in.file("igs.sp3");
    struct Case {
        std::vector<std::string> options;
        Adjust adjust;
        std::vector<std::pair<std::string, std::string>> lines;  // label, text after it
    };
    const std::string source = "  Differential code biases            : ";
    const std::string model = "     Troposphere model                : ";
    const std::string mapping = "     Troposphere mapping function     : ";
    const std::string tropo = "  Estimation of troposphere parameters: ";
    const std::string grad = "  Estimation of gradient tropo. par.  : ";
    const std::string gradInt = "      Number of gradient intervals    : ";
    const std::string weighting = "  Observation weighting               : ";
    const std::vector<Case> cases = {
        // Precise orbits win over the navigation file, which then is no
        // source of code biases either.
        {{"-ep" + sp3}, {}, {{"  GPS broadcast navigation file       : ", " ---"},
                             {"  MULTI-GNSS precise ephemeris file   : ", sp3},
                             {source, " ---"}}},
        {{"-cb2" + cb2}, {}, {{source, "DCB values provided by CODE"}}},
        {{"-ii" + ionex}, {}, {{source, "IONEX DCB values"}, {"     IONEX model                      : ", "YES"}}},
        // A model the options leave unnamed gets its default before the report.
        {{"-tmVMF1"}, {}, {{model, "Saastamoinen"}, {mapping, "VMF1"}}},
        {{"-tmFOO,NIELL"}, {}, {{model, "Saastamoinen"}, {mapping, "Niell"}}},
        // A GPT2 choice without a grid falls back before the report.
        {{"-tmGPT2,GLPT2"}, {}, {{model, "Saastamoinen"}, {mapping, "Niell"}}},
        {{"-tmHOPF,MARINI"}, {}, {{model, "Hopfield"}, {mapping, "Marini"}}},
        // No station words: the checks choose the rover for both.
        {{"-tmSAAST,NIELL", "-ti0:30:0", "-tgI0"},
         {},
         {{tropo, "YES [ROVER]"},
          {"      Troposphere interval            : ", "1800.0 s"},
          {"      Troposphere epoch shift         : ", "0.0 s"},
          {grad, "YES [ROVER]"},
          {gradInt, " same as ZTDs"}}},
        {{"-tmSAAST,NIELL", "-ti1:0:0,BASE", "-tgBASE"}, {}, {{tropo, "YES [BASE]"}, {grad, "YES [BASE]"}, {gradInt, "1"}}},
        // Base gradients without base delays are dropped by the checks and
        // no station is left for gradients: none are estimated.
        {{"-tmSAAST,NIELL", "-ti1:0:0", "-tgBASE"}, {}, {{tropo, "YES [ROVER]"}, {grad, " ---"}, {gradInt, " ---"}}},
        // A model alone estimates nothing.
        {{"-tmSAAST,NIELL", "-tgi4"}, {}, {{tropo, " ---"}, {grad, " ---"}, {gradInt, " ---"}}},
        {{"-me5", "-ft5", "-bt10.5"},
         {},
         {{"  Minimum elevation angle             : ", "5.0 [MANUALLY SET]"},
          {"      Misclosure vector f [threshold] : ", "YES [ 5.000 m]"},
          {"      Residual vector v [threshold]   : ", "YES [ 10.50 * STD_V]"}}},
        {{"-xSTA", "-lP2,L1"},
         {},
         {{"      KINEMATIC                       : ", " ---"},
          {"      STATIC                          : ", "YES"},
          {"  Code observations used in program   : ", "P2"},
          {"  Phase observations used in program  : ", "L1"},
          {"     Iono-free linear combination     : ", " ---"},
          {"      reference std. dev. apriori [m] : ", "0.0020"}}},
        {{"-lPp3"}, {}, {{"     Iono-free linear combination     : ", "YES"},
                         // sqrt(6.4807299 * 0.04 + 2.3892744 * 0.04) = 0.59565 m
                         {"      reference std. dev. apriori [m] : ", "0.5957"}}},
        {{"-cxGAL", "-csE", "-ee" + in.nav}, {}, {{"  Satellite systems used in processing:", " GALILEO"},
                                                  {"  Estimation of DCB values            :", " GALILEO"}}},
        {{}, [](QuorelC& qc) { qc.obsP = 0; }, {{weighting, " ---"}}},
        {{}, [](QuorelC& qc) { qc.obsP = 2; }, {{weighting, ""}}},
        // The observation file is listed even without its flag; a file
        // option without a value lists an empty name.
        {{"-sp"}, [](QuorelC& qc) { qc.isSDfile = false; },
         {{"  Observation (SINGLE DIF.) file      : ", in.sd}, {"  Skyplot GNU Plot file               : ", ""}}},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& o : c.options) name += o + " ";
        const qtest::RunResult r = Report(in, c.options, c.adjust);
        ASSERT_EQ(r.exitCode, 0) << name << r.err;
        for (const auto& line : c.lines) EXPECT_EQ(Field(r.out, line.first), line.second) << name << line.first;
    }
}

}  // namespace

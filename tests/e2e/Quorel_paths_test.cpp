// End-to-end runs with a file option whose file can't be opened: a missing
// file, a folder that does not exist for an output, and a FIFO, a socket, a
// folder or a pipe in place of an input. Each frame names the path; the
// option's own rule decides whether the run ends (exit code 1) or goes on
// without the file (exit code 0). No run may block on its input.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "frames.h"
#include "testutil.h"

namespace {

using qtest::ErrorFrame;
using qtest::RunResult;
using qtest::WarningFrame;

// Seconds after which a run that blocks on its input is ended.
constexpr unsigned kTimeLimit = 10;

// A folder with a readable GPS single-differences file and navigation file.
struct Inputs {
    qtest::TempDir dir;
    std::string sd = dir.write("base_rover.sdf", qtest::ReadAll(qtest::DataPath("inputs_equator.sdf")));
    std::string nav = dir.write("brdc.24n", qtest::ReadAll(qtest::DataPath("inputs_equator.24n")));
};

// A kinematic GPS run that ends with exit code 0 and no warning, with
// file as the value of option (in place of the run's own -r or -eg file).
std::vector<std::string> RunWith(const Inputs& in, const std::string& option, const std::string& file)
{
    std::vector<std::string> args = {"-r" + in.sd, "-eg" + in.nav, "-csG", "-xKIN", "-lC1"};
    if (option == "-r")
        args[0] = "-r" + file;
    else if (option == "-eg")
        args[1] = "-eg" + file;
    else
        args.push_back(option + file);
    return args;
}

// One file option: its frame with {} where the path stands, and whether the
// run ends (an error) or goes on without the file (a warning).
struct FileCase {
    std::string option;
    bool fatal;
    std::string text;
};

std::string Named(std::string text, const std::string& path)
{
    return text.replace(text.find("{}"), 2, path);
}

std::string Frame(const FileCase& c, const std::string& path)
{
    return c.fatal ? ErrorFrame(Named(c.text, path)) : WarningFrame(Named(c.text, path));
}

TEST(Paths, FileThatCanNotBeOpenedIsNamedInItsFrame)
{
    const std::vector<FileCase> cases = {
        {"-r", true, "SINGLE DIFFERENCES (OBSERVATION) FILE CAN NOT BE OPENED [{}]!"},
        {"-eg", true, "GPS NAVIGATION FILE CAN NOT BE OPENED [{}]!"},
        {"-er", true, "GLONAS NAVIGATION FILE CAN NOT BE OPENED [{}]!"},
        {"-ee", true, "GALILEO NAVIGATION FILE CAN NOT BE OPENED [{}]!"},
        {"-ep", true, "MULTI-GNSS PRECISE EPHEMERIS FILE CAN NOT BE OPENED [{}]!"},
        {"-ec", false, "PRECISE MULTI-GNSS SATELLITE CLOCK FILE CAN NOT BE OPENED [{}]!"},
        {"-eo", false, "EARTH ROTATION PARAMETERS FILE CAN NOT BE OPENED [{}]!"},
        {"-sx", false, "GPS AND GLONASS SATELLITE PROBLEM FILE CAN NOT BE OPENED [{}]!"},
        {"-ik", false, "KLOBUCHAR IONOSPHERE FILE CAN NOT BE OPENED [{}]!"},
        {"-ii", true, "IONEX IONOSPHERE FILE CAN NOT BE OPENED [{}]!"},
        {"-im", false, "MYIONO IONOSPHERE FILE CAN NOT BE OPENED [{}]!"},
        {"-pv", true, "ANTEX FILE CAN NOT BE OPENED [{}]!"},
        {"-cb1", true, "DCB FILE - P1P2 CAN NOT BE OPENED [{}]!"},
        {"-cb2", true, "DCB FILE - P1C1 CAN NOT BE OPENED [{}]!"},
        {"-cb3", true, "DCB FILE - P2C2 CAN NOT BE OPENED [{}]!"},
        {"-cbm", true, "DCB FILE - Ferwin RESULT CAN NOT BE OPENED [{}]!"},
        {"-ct", true, "RECEIVER LIST FILE CAN NOT BE OPENED [{}] (CODE TRACKING TECHNIQUE)!"},
        {"-ac", false, "APRIORI COORDINATE FILE CAN NOT BE OPENED [{}] - USING VALUES FROM SINGLE DIFFERENCES FILE!"},
        {"-gf", true, "GLONASS FREQUENCY CHANNEL FILE CAN NOT BE OPENED [{}]!"},
        {"-bq", false, "OCEAN LOADING TIDE FILE (BLQ) CAN NOT BE OPENED [{}]!"},
        {"-g2", false, "GPT2 TROPOSPHERE MODEL FILE CAN NOT BE OPENED [{}]!"},
    };
    // The console redirection files, created before anything is read; the
    // result files name theirs as "CANNOT OPEN <file kind>: <path>".
    const std::vector<FileCase> outputs = {
        {"-wo", true, "COUT REDIRECTION FILE CAN NOT BE OPENED [{}]!"},
        {"-we", true, "CERR REDIRECTION FILE CAN NOT BE OPENED [{}]!"},
    };
    Inputs in;
    const std::string absent = in.dir.file("nosuch.txt"), inMissingFolder = "nodir/nosuch.txt";
    const struct {
        const std::vector<FileCase>& cases;
        std::vector<std::string> paths;
    } groups[] = {{cases, {absent, inMissingFolder}}, {outputs, {inMissingFolder}}};
    for (const auto& g : groups) {
        for (const std::string& path : g.paths) {
            for (const FileCase& c : g.cases) {
                const RunResult r = qtest::RunQuorel(RunWith(in, c.option, path), in.dir.path(), kTimeLimit);
                EXPECT_EQ(r.exitCode, c.fatal ? 1 : 0) << c.option << " " << path << "\n" << r.err;
                EXPECT_EQ(r.err, Frame(c, path)) << c.option << " " << path;
            }
        }
    }
}

// A FIFO without a writer, a socket and a folder are inputs that can't be
// opened: each ends the run at once or is left out, as a missing file of
// its option is, and its frame says why.
TEST(Paths, FifoSocketOrFolderAsAnInputIsRefusedAtOnce)
{
    enum Kind { FIFO, SOCKET, FOLDER };
    const struct {
        Kind kind;
        FileCase c;
    } cases[] = {
        {FIFO, {"-r", true, "SINGLE DIFFERENCES (OBSERVATION) FILE CAN NOT BE OPENED [{}] - NOT A REGULAR FILE!"}},
        {FOLDER, {"-eg", true, "GPS NAVIGATION FILE CAN NOT BE OPENED [{}] - NOT A REGULAR FILE!"}},
        {SOCKET, {"-pv", true, "ANTEX FILE CAN NOT BE OPENED [{}] - NOT A REGULAR FILE!"}},
        {FIFO, {"-ct", true, "RECEIVER LIST FILE CAN NOT BE OPENED [{}] - NOT A REGULAR FILE (CODE TRACKING TECHNIQUE)!"}},
        {FIFO,
         {"-ac", false,
          "APRIORI COORDINATE FILE CAN NOT BE OPENED [{}] - NOT A REGULAR FILE - USING VALUES FROM SINGLE "
          "DIFFERENCES FILE!"}},
        {FOLDER, {"-bq", false, "OCEAN LOADING TIDE FILE (BLQ) CAN NOT BE OPENED [{}] - NOT A REGULAR FILE!"}},
        {SOCKET, {"-ik", false, "KLOBUCHAR IONOSPHERE FILE CAN NOT BE OPENED [{}] - NOT A REGULAR FILE!"}},
        {FIFO, {"-g2", false, "GPT2 TROPOSPHERE MODEL FILE CAN NOT BE OPENED [{}] - NOT A REGULAR FILE!"}},
    };
    for (const auto& k : cases) {
        Inputs in;
        const std::string path = in.dir.file("input");
        int sock = -1;
        if (k.kind == FIFO) {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else if (k.kind == FOLDER) {
            ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
        } else {
            sock = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            ASSERT_LT(path.size(), sizeof addr.sun_path);
            std::strcpy(addr.sun_path, path.c_str());
            ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        }
        const RunResult r = qtest::RunQuorel(RunWith(in, k.c.option, path), in.dir.path(), kTimeLimit);
        if (sock >= 0) close(sock);
        EXPECT_EQ(r.exitCode, k.c.fatal ? 1 : 0) << k.c.option << "\n" << r.err;
        EXPECT_EQ(r.err, Frame(k.c, path)) << k.c.option;
    }
}

// A process substitution (-r<(zcat day.sdf.gz)) hands the program a pipe
// as /dev/fd/N: it is refused at once, without reading from the pipe, whose
// writer here stays open (a read would wait for ever).
TEST(Paths, PipeAsAnInputIsRefusedAtOnce)
{
    Inputs in;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string text = qtest::ReadAll(in.sd).substr(0, 4096);
    ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    const std::string path = "/dev/fd/" + std::to_string(fds[0]);
    const RunResult fatal = qtest::RunQuorel(RunWith(in, "-r", path), in.dir.path(), kTimeLimit);
    const RunResult warned = qtest::RunQuorel(RunWith(in, "-sx", path), in.dir.path(), kTimeLimit);
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(fatal.exitCode, 1);
    EXPECT_EQ(fatal.err,
              ErrorFrame("SINGLE DIFFERENCES (OBSERVATION) FILE CAN NOT BE OPENED [" + path + "] - NOT A REGULAR FILE!"));
    EXPECT_EQ(warned.exitCode, 0);
    EXPECT_EQ(warned.err,
              WarningFrame("GPS AND GLONASS SATELLITE PROBLEM FILE CAN NOT BE OPENED [" + path +
                           "] - NOT A REGULAR FILE!"));
}

// Outputs are not tested for being regular files: the report may go to
// /dev/null, or into a FIFO that another process reads.
TEST(Paths, ReportIntoDevNullOrAFifo)
{
    Inputs in;
    RunResult r = qtest::RunQuorel(RunWith(in, "-wo", "/dev/null"), in.dir.path(), kTimeLimit);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");

    const std::string fifo = in.dir.file("report.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string report;
    std::thread reader([&] { report = qtest::ReadAll(fifo); });
    r = qtest::RunQuorel(RunWith(in, "-wo", fifo), in.dir.path(), kTimeLimit);
    reader.join();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(report.find("PROGRAM SETTINGS AND INPUT PARAMETERS:"), std::string::npos) << report;
}

// An output that is an input (by its name, a hard link or a symbolic
// link) or another output (also through dangling links) ends the run before any file is written: the
// frame names both options, the inputs stay byte for byte as they were and
// the outputs are not created. The -wo/-we pair of one name keeps its own
// rule (.CERR appended to the error file).
TEST(Paths, OutputThatIsAnInputOrAnotherOutputIsRefused)
{
    const struct {
        std::vector<std::string> opts;  // {sd}, {nav}, {dir} stand for the paths
        std::string frame;              // "" for a run that ends normally
        std::vector<std::string> absent;
    } cases[] = {
        {{"-gps{nav}"}, "OUTPUT FILE -gps IS THE INPUT FILE -eg [{nav}] - NO FILE WRITTEN!", {}},
        {{"-wo{sd}"}, "OUTPUT FILE -wo IS THE INPUT FILE -r [{sd}] - NO FILE WRITTEN!", {}},
        {{"-cf{dir}/hard.24n"},
         "OUTPUT FILE -cf [{dir}/hard.24n] IS THE INPUT FILE -eg [{nav}] - NO FILE WRITTEN!", {}},
        {{"-we{dir}/link.sdf"},
         "OUTPUT FILE -we [{dir}/link.sdf] IS THE INPUT FILE -r [{sd}] - NO FILE WRITTEN!", {}},
        {{"-fp{dir}/a/../brdc.24n"},
         "OUTPUT FILE -fp [{dir}/a/../brdc.24n] IS THE INPUT FILE -eg [{nav}] - NO FILE WRITTEN!", {}},
        {{"-gps{dir}/xy.gp", "-gpk{dir}/xy.gp"},
         "OUTPUT FILES -gpk AND -gps ARE ONE FILE [{dir}/xy.gp] - NO FILE WRITTEN!", {"xy.gp"}},
        {{"-cf{dir}/r.txt", "-od{dir}/r.txt", "-ot{dir}/r.txt"},
         "OUTPUT FILES -cf AND -od ARE ONE FILE [{dir}/r.txt] - NO FILE WRITTEN!", {"r.txt"}},
        {{"-wo{dir}/o.txt", "-we{dir}/./o.txt"},
         "OUTPUT FILES -wo [{dir}/o.txt] AND -we [{dir}/./o.txt] ARE ONE FILE - NO FILE WRITTEN!", {"o.txt"}},
        // Dangling symbolic links stand for the file their chain ends at:
        // d1 -> t.gp, a/d2 -> ../d1 (each taken from its own folder), and
        // w.lnk -> {dir}/c.txt.
        {{"-gpk{dir}/d1", "-gps{dir}/a/d2"},
         "OUTPUT FILES -gpk [{dir}/d1] AND -gps [{dir}/a/d2] ARE ONE FILE - NO FILE WRITTEN!", {"t.gp"}},
        {{"-cf{dir}/c.txt", "-wo{dir}/w.lnk"},
         "OUTPUT FILES -cf [{dir}/c.txt] AND -wo [{dir}/w.lnk] ARE ONE FILE - NO FILE WRITTEN!", {"c.txt"}},
        {{"-wo{dir}/o.txt", "-we{dir}/o.txt"}, "", {}},
    };
    for (const auto& c : cases) {
        Inputs in;
        const std::string sd = qtest::ReadAll(in.sd), nav = qtest::ReadAll(in.nav);
        ASSERT_EQ(link(in.nav.c_str(), in.dir.file("hard.24n").c_str()), 0);
        ASSERT_EQ(symlink(in.sd.c_str(), in.dir.file("link.sdf").c_str()), 0);
        ASSERT_EQ(mkdir(in.dir.file("a").c_str(), 0700), 0);
        ASSERT_EQ(symlink("t.gp", in.dir.file("d1").c_str()), 0);
        ASSERT_EQ(symlink("../d1", in.dir.file("a/d2").c_str()), 0);
        ASSERT_EQ(symlink(in.dir.file("c.txt").c_str(), in.dir.file("w.lnk").c_str()), 0);
        auto fill = [&](std::string t) {
            for (const auto& [key, value] : {std::pair<std::string, std::string>{"{sd}", in.sd},
                                            {"{nav}", in.nav}, {"{dir}", in.dir.path()}})
                for (std::size_t at = t.find(key); at != std::string::npos; at = t.find(key, at + value.size()))
                    t.replace(at, key.size(), value);
            return t;
        };
        std::vector<std::string> args = RunWith(in, "-r", in.sd);
        for (const std::string& o : c.opts) args.push_back(fill(o));
        SCOPED_TRACE(args.back());
        const RunResult r = qtest::RunQuorel(args, in.dir.path(), kTimeLimit);
        EXPECT_EQ(qtest::ReadAll(in.sd), sd);
        EXPECT_EQ(qtest::ReadAll(in.nav), nav);
        for (const std::string& f : c.absent) EXPECT_FALSE(qtest::FileExists(in.dir.file(f))) << f;
        if (c.frame.empty()) {
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_NE(qtest::ReadAll(in.dir.file("o.txt")).find("PROGRAM SETTINGS AND INPUT PARAMETERS:"),
                      std::string::npos);
            EXPECT_TRUE(qtest::FileExists(in.dir.file("o.txt.CERR")));
            continue;
        }
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, ErrorFrame(fill(c.frame)));
    }
}

}  // namespace

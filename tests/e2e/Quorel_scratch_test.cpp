// Runs side by side: several runs of different data started at the same time
// in one working folder each keep the result they have alone, and the
// scratch arc file of a run is its own and is gone after every run, also
// after one that ends with an error while the file exists.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "frames.h"
#include "example.h"
#include "testutil.h"

namespace {

using qtest::Lines;

using qtest::ExamplePath;

// The bundled example's observation file (120 epochs of 30 s) cut to its
// epochs first .. last - 1: each window is data of its own.
std::string ExampleWindow(long first, long last)
{
    const std::vector<std::string> lines = Lines(qtest::ReadAll(ExamplePath("0759-3040.sdf")));
    std::string out;
    std::size_t k = 0;
    while (k < lines.size()) {
        out += lines[k] + "\n";
        if (lines[k++].compare(0, 13, "END OF HEADER") == 0) break;
    }
    for (long e = 0; k < lines.size(); ++e) {
        const long n = std::strtol(lines[k].c_str(), nullptr, 10);
        if (n <= 0) break;
        for (long j = 0; j <= n && k < lines.size(); ++j, ++k)
            if (e >= first && e < last) out += lines[k] + "\n";
    }
    return out;
}

// The example's options with the report into the file report (a name in the
// working folder).
std::vector<std::string> ExampleArgs(const std::string& sdf, const std::string& report)
{
    return {"-r" + sdf, "-eg" + ExamplePath("30400920.05n"), "-csG", "-xSTA", "-lC1,L1,L2", "-wo" + report};
}

// Starts the built quorel in folder cwd (standard input and output from and to
// /dev/null, standard error into errFd); prepare runs in the child just
// before the program is started. Returns the child's process id.
pid_t StartQuorel(const std::vector<std::string>& args, const std::string& cwd, int errFd,
                  const std::function<void()>& prepare)
{
    const std::string exe = qtest::QuorelExe();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int null = open("/dev/null", O_RDWR);
    if (null < 0 || dup2(null, 0) < 0 || dup2(null, 1) < 0 || dup2(errFd, 2) < 0) _exit(125);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    prepare();
    execv(exe.c_str(), argv.data());
    _exit(127);
}

int WaitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// The report's lines of the estimated baseline: its heading, the length and
// the table of the three components.
std::string BaselineLines(const std::string& report)
{
    const std::string::size_type from = report.find("  BASE-ROVER BASELINE COMPONENTS:\n");
    const std::string::size_type to = report.find("  ROVER ECEF COORDINATES:\n");
    if (from == std::string::npos || to == std::string::npos || to < from) return "";
    return report.substr(from, to - from);
}

// The report without its first lines up to the title's date and time.
std::string WithoutDate(const std::string& report)
{
    const std::string::size_type date = report.find("DATE:");
    const std::string::size_type eol = report.find('\n', date);
    return (date == std::string::npos || eol == std::string::npos) ? report : report.substr(eol);
}

constexpr int kRuns = 8;
constexpr int kRounds = 6;

TEST(ScratchFileRuns, RunsStartedTogetherInOneFolderKeepTheirOwnResults)
{
    qtest::TempDir dir;   // the one working folder of all runs
    qtest::TempDir errs;  // standard error of each run
    std::vector<std::string> args[kRuns];
    std::string alone[kRuns];
    for (int i = 0; i < kRuns; ++i) {
        // Windows of different length and start: every run has arcs of its own.
        const std::string sdf = dir.write("w" + std::to_string(i) + ".sdf", ExampleWindow(4 * i, 120 - 5 * i));
        args[i] = ExampleArgs(sdf, "report" + std::to_string(i) + ".txt");
        const qtest::RunResult r = qtest::RunQuorel(args[i], dir.path());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        alone[i] = qtest::ReadAll(dir.file("report" + std::to_string(i) + ".txt"));
        ASSERT_NE(BaselineLines(alone[i]), "") << alone[i];
        for (int j = 0; j < i; ++j) ASSERT_NE(BaselineLines(alone[i]), BaselineLines(alone[j])) << i << " " << j;
    }
    EXPECT_TRUE(qtest::FilesStartingWith(dir.path(), "Ambiq.b").empty());

    for (int round = 0; round < kRounds; ++round) {
        // Every run waits at the gate until all have been started.
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        pid_t pid[kRuns];
        for (int i = 0; i < kRuns; ++i) {
            const std::string errName = errs.file("err" + std::to_string(i));
            const int errFd = open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ASSERT_GE(errFd, 0);
            pid[i] = StartQuorel(args[i], dir.path(), errFd, [&] {
                close(gate[1]);
                char c;
                while (read(gate[0], &c, 1) < 0 && errno == EINTR) {
                }
                close(gate[0]);
            });
            close(errFd);
            ASSERT_GT(pid[i], 0);
        }
        close(gate[0]);
        close(gate[1]);
        for (int i = 0; i < kRuns; ++i) {
            const std::string what = "round " + std::to_string(round) + " run " + std::to_string(i);
            EXPECT_EQ(WaitFor(pid[i]), 0) << what;
            EXPECT_EQ(qtest::ReadAll(errs.file("err" + std::to_string(i))), "") << what;
            const std::string report = qtest::ReadAll(dir.file("report" + std::to_string(i) + ".txt"));
            EXPECT_EQ(BaselineLines(report), BaselineLines(alone[i])) << what;
            EXPECT_TRUE(WithoutDate(report) == WithoutDate(alone[i])) << what << ": the reports differ";
        }
        EXPECT_EQ(qtest::FilesStartingWith(dir.path(), "Ambiq.b"), std::vector<std::string>()) << round;
    }
}

// A file-size limit lets the screening's write of the scratch file fail (as
// a full disk would) after the file was created: the run ends with the error
// that names the file, and the file is gone.
TEST(ScratchFileRuns, RunEndingWithAnErrorLeavesNoScratchFile)
{
    qtest::TempDir dir;
    const std::string sdf = dir.write("example.sdf", qtest::ReadAll(ExamplePath("0759-3040.sdf")));
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    // Standard output goes to /dev/null and standard error into a pipe,
    // neither of which the limit touches.
    const pid_t pid = StartQuorel({"-r" + sdf, "-eg" + ExamplePath("30400920.05n"), "-csG", "-xSTA", "-lC1,L1,L2"},
                                  dir.path(), err[1], [&] {
                                      close(err[0]);
                                      signal(SIGXFSZ, SIG_IGN);  // a failed write instead of a signal
                                      const rlimit lim{20, 20};  // bytes: one 18-byte arc fits, two do not
                                      setrlimit(RLIMIT_FSIZE, &lim);
                                  });
    ASSERT_GT(pid, 0);
    close(err[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(err[0], buf, sizeof(buf))) != 0;) {
        if (n > 0) text.append(buf, static_cast<std::size_t>(n));
        else if (errno != EINTR) break;
    }
    close(err[0]);
    EXPECT_EQ(WaitFor(pid), 1);
    EXPECT_EQ(qtest::MaskScratchNames(text),
              qtest::ErrorFrame("CAN NOT WRITE AMBIGUITY SCRATCH FILE [Ambiq.bXXXXXX]!"));
    EXPECT_EQ(qtest::FilesStartingWith(dir.path(), "Ambiq.b"), std::vector<std::string>());
}

// A working folder that takes no file (/proc, for every user, root too): the
// scratch file goes to $TMPDIR, the result is the one of a run in a writable
// folder, and $TMPDIR keeps nothing.
TEST(ScratchFileRuns, UnwritableWorkingFolderUsesTheTemporaryFolder)
{
    char probe[] = "/proc/Ambiq.bXXXXXX";
    const int fd = mkstemp(probe);
    if (fd >= 0) {
        close(fd);
        std::remove(probe);
        GTEST_SKIP() << "/proc takes files here: no folder that can't be written";
    }
    qtest::TempDir dir, tmp;
    const std::string sdf = dir.write("example.sdf", qtest::ReadAll(ExamplePath("0759-3040.sdf")));
    const std::vector<std::string> args = ExampleArgs(sdf, dir.file("report.txt"));
    qtest::RunResult r = qtest::RunQuorel(args, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string inWritable = qtest::ReadAll(dir.file("report.txt"));
    ASSERT_NE(BaselineLines(inWritable), "");
    std::remove(dir.file("report.txt").c_str());

    const int errFd = open(dir.file("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(errFd, 0);
    const pid_t pid = StartQuorel(args, "/proc", errFd, [&] { setenv("TMPDIR", tmp.path().c_str(), 1); });
    close(errFd);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitFor(pid), 0);
    EXPECT_EQ(qtest::ReadAll(dir.file("err.txt")), "");
    EXPECT_EQ(BaselineLines(qtest::ReadAll(dir.file("report.txt"))), BaselineLines(inWritable));
    EXPECT_EQ(qtest::FilesStartingWith(tmp.path(), "Ambiq.b"), std::vector<std::string>());
}

}  // namespace

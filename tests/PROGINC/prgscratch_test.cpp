// Scratch files: created exclusively with a name of their own, in the
// working folder or else the temporary folder, and removed on every way out
// of the process that created them, never by a forked child.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "PROGINC/prgscratch.h"
#include "PROGINC/prgutil.h"
#include "frames.h"
#include "testutil.h"

// The C library's remove, standing in for it in this test program: with a
// signal set in gSignalInRemove it first sends that signal to the process,
// as if it came in just before the file is removed.
namespace {
volatile std::sig_atomic_t gSignalInRemove = 0;
}

extern "C" int remove(const char* path) noexcept
{
    const int sig = gSignalInRemove;
    gSignalInRemove = 0;
    if (sig != 0) raise(sig);
    if (unlink(path) == 0) return 0;
    return errno == EISDIR ? rmdir(path) : -1;
}

namespace {

using qtest::FilesStartingWith;
using qtest::MaskScratchNames;
using qtest::RunChild;

const std::vector<std::string> kNone;

// Runs fn in a child whose working folder is dir.
qtest::RunResult RunChildIn(const std::string& dir, const std::function<void()>& fn)
{
    return RunChild([&] {
        if (chdir(dir.c_str()) != 0) std::exit(126);
        fn();
    });
}

TEST(ScratchFile, EmptyFilesOfTheirOwnInTheWorkingFolder)
{
    qtest::TempDir dir;
    const qtest::RunResult r = RunChildIn(dir.path(), [] {
        std::string a, b;
        if (!CreateScratchFile("Ambiq.b", a) || !CreateScratchFile("Ambiq.b", b)) std::exit(2);
        struct stat st;
        if (stat(a.c_str(), &st) != 0) std::exit(3);
        std::cout << a << " " << b << " " << st.st_size << " " << (st.st_mode & 0777) << "\n";
        std::cout << RemoveScratchFile(a.c_str()) << RemoveScratchFile(b.c_str()) << RemoveScratchFile(b.c_str());
        std::cout << (qtest::FileExists(a) || qtest::FileExists(b));
        // The signals take their course as before the file.
        struct sigaction sa;
        sigaction(SIGTERM, nullptr, &sa);
        std::cout << (sa.sa_handler == SIG_DFL) << "\n";
    });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(MaskScratchNames(r.out), "Ambiq.bXXXXXX Ambiq.bXXXXXX 0 384\n11001\n");  // mode 0600
    const std::string names = r.out.substr(0, r.out.find(' ', 14));
    EXPECT_NE(names.substr(0, 13), names.substr(14));
    EXPECT_EQ(FilesStartingWith(dir.path(), "Ambiq.b"), kNone);
}

// /proc takes no file, also from root, so the temporary folder is used.
TEST(ScratchFile, TemporaryFolderWhenTheWorkingFolderTakesNoFile)
{
    qtest::TempDir tmp;
    struct Case {
        bool set;            // TMPDIR set
        std::string tmpdir;  // its value
        std::string name;    // expected name, masked
        bool made;
    };
    const Case cases[] = {
        {true, tmp.path(), tmp.path() + "/Ambiq.bXXXXXX", true},
        {true, tmp.path() + "/", tmp.path() + "/Ambiq.bXXXXXX", true},
        {false, "", "/tmp/Ambiq.bXXXXXX", true},
        {true, "", "/tmp/Ambiq.bXXXXXX", true},
        {true, "/proc/none", "/proc/none/Ambiq.bXXXXXX", false},
    };
    for (const Case& c : cases) {
        const qtest::RunResult r = RunChildIn("/proc", [&] {
            if (c.set) setenv("TMPDIR", c.tmpdir.c_str(), 1);
            else unsetenv("TMPDIR");
            std::string name;
            const bool made = CreateScratchFile("Ambiq.b", name);
            std::cout << made << name << "\n" << qtest::FileExists(name) << std::flush;
            std::exit(0);  // the normal end of a run removes the file
        });
        const std::string what = c.set ? "TMPDIR=" + c.tmpdir : "no TMPDIR";
        EXPECT_EQ(r.exitCode, 0) << what;
        EXPECT_EQ(MaskScratchNames(r.out), (c.made ? "1" : "0") + c.name + "\n" + (c.made ? "1" : "0")) << what;
        const std::string made = r.out.substr(1, r.out.find('\n') - 1);
        EXPECT_FALSE(c.made && qtest::FileExists(made)) << what;
    }
    EXPECT_EQ(FilesStartingWith(tmp.path(), "Ambiq.b"), kNone);
}

// Every way out after the creation: the file goes, and the process ends as
// it would have without it (an earlier handler runs, an ignored signal stays
// ignored).
void ExitHandler(int) { _exit(7); }

TEST(ScratchFile, RemovedOnEveryWayOut)
{
    struct Case {
        const char* what;
        std::function<void()> before, end;
        int exitCode;
    };
    const Case cases[] = {
        {"exit", [] {}, [] { std::exit(0); }, 0},
        {"error frame", [] {}, [] { ProgramError("Quorel", "END"); }, 1},
        {"SIGTERM", [] {}, [] { raise(SIGTERM); }, 128 + SIGTERM},
        {"SIGINT", [] {}, [] { raise(SIGINT); }, 128 + SIGINT},
        {"SIGHUP", [] {}, [] { raise(SIGHUP); }, 128 + SIGHUP},
        {"earlier handler", [] { signal(SIGTERM, ExitHandler); }, [] { raise(SIGTERM); }, 7},
        {"ignored SIGINT", [] { signal(SIGINT, SIG_IGN); }, [] { raise(SIGINT); std::exit(5); }, 5},
    };
    for (const Case& c : cases) {
        qtest::TempDir dir;
        const qtest::RunResult r = RunChildIn(dir.path(), [&] {
            c.before();
            std::string name;
            if (!CreateScratchFile("Ambiq.b", name) || !qtest::FileExists(name)) std::exit(99);
            c.end();
        });
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
        EXPECT_EQ(FilesStartingWith(dir.path(), "Ambiq.b"), kNone) << c.what;
    }
}

// A signal that comes in while the file is removed ends the process as it
// would have, after the file is gone.
TEST(ScratchFile, SignalDuringTheRemovalLeavesNoFile)
{
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        qtest::TempDir dir;
        const qtest::RunResult r = RunChildIn(dir.path(), [&] {
            std::string name;
            if (!CreateScratchFile("Ambiq.b", name)) std::exit(99);
            gSignalInRemove = sig;
            RemoveScratchFile(name.c_str());
            std::exit(3);  // the signal did not end the process
        });
        EXPECT_EQ(r.exitCode, 128 + sig) << sig;
        EXPECT_EQ(FilesStartingWith(dir.path(), "Ambiq.b"), kNone) << sig;
    }
}

// A forked child that ends by an error frame or a signal leaves the parent's
// file alone; the parent's own end removes it.
TEST(ScratchFile, ForkedChildLeavesTheParentsFile)
{
    qtest::TempDir dir;
    const qtest::RunResult r = RunChildIn(dir.path(), [] {
        std::string name;
        if (!CreateScratchFile("Ambiq.b", name)) std::exit(99);
        const qtest::RunResult e = RunChild([] { ProgramError("Quorel", "END"); });
        const qtest::RunResult s = RunChild([] { raise(SIGTERM); });
        std::cout << e.exitCode << " " << s.exitCode << " " << qtest::FileExists(name) << std::flush;
        std::exit(0);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "1 " + std::to_string(128 + SIGTERM) + " 1");
    EXPECT_EQ(FilesStartingWith(dir.path(), "Ambiq.b"), kNone);
}

}  // namespace

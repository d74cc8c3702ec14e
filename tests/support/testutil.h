// Test helpers: run code or the built program in a child process and
// capture its standard output, standard error and exit code byte for byte.
#pragma once

#include <csignal>
#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qtest {

struct RunResult {
    int exitCode = -1;   // exit status; 128 + signal number when killed by a signal
    std::string out;     // everything written to the standard output
    std::string err;     // everything written to the standard error
};

// Runs fn in a forked child. A normal return counts as exit code 0; code that
// ends the process (exit(1) from an error frame) gives its own code.
RunResult RunChild(const std::function<void()>& fn);

// Runs the built quorel with the given arguments (argv[1..]) in directory cwd
// (empty: the current directory). With timeoutSeconds > 0 a run that lasts
// longer is ended by SIGALRM (exit code kTimedOut). With addressSpaceBytes >
// 0 the run's address space is limited to that (RLIMIT_AS): an allocation
// beyond it fails. AddressSanitizer reserves far more address space than any
// such limit; see kAddressSanitizer.
RunResult RunQuorel(const std::vector<std::string>& args, const std::string& cwd = "",
                    unsigned timeoutSeconds = 0, std::size_t addressSpaceBytes = 0);
constexpr int kTimedOut = 128 + SIGALRM;

// True when the tests (and so the program) are built with AddressSanitizer.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Path of the built executable and of the fixture folder tests/data.
std::string QuorelExe();
std::string DataPath(const std::string& name);

// A fresh empty temporary directory, removed by the destructor, or at exit
// when a child process that made it ends through exit() (an error frame)
// before its destructor runs.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes text to file(name) and returns its path.
    std::string write(const std::string& name, const std::string& text) const;
private:
    std::string path_;
    pid_t owner_;
};

// Whole content of a file ("" when it can't be read).
std::string ReadAll(const std::string& path);
bool FileExists(const std::string& path);
// Names (without the folder) of the entries of folder dir whose names start
// with prefix, sorted.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix);

}  // namespace qtest

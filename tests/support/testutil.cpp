#include "testutil.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qtest {

namespace {

std::string MakeTempFile() {
    char tmpl[] = "/tmp/quorel_test_XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    return tmpl;
}

int WaitChild(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

void RedirectTo(const std::string& path, int target) {
    int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
    if (fd >= 0) {
        dup2(fd, target);
        close(fd);
    }
}

template <class ChildBody>
RunResult Spawn(ChildBody body) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const std::string outPath = MakeTempFile();
    const std::string errPath = MakeTempFile();
    RunResult res;
    pid_t pid = fork();
    if (pid == 0) {
        RedirectTo(outPath, 1);
        RedirectTo(errPath, 2);
        body();
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        _exit(0);
    }
    res.exitCode = WaitChild(pid);
    res.out = ReadAll(outPath);
    res.err = ReadAll(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return res;
}

}  // namespace

RunResult RunChild(const std::function<void()>& fn) {
    return Spawn([&] { fn(); });
}

RunResult RunQuorel(const std::vector<std::string>& args, const std::string& cwd, unsigned timeoutSeconds,
                    std::size_t addressSpaceBytes) {
    const std::string exe = QuorelExe();
    return Spawn([&] {
        if (addressSpaceBytes > 0) {
            const rlimit lim{addressSpaceBytes, addressSpaceBytes};
            if (setrlimit(RLIMIT_AS, &lim) != 0) _exit(126);
        }
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(exe.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) {
            dup2(devnull, 0);
            close(devnull);
        }
        if (timeoutSeconds > 0) alarm(timeoutSeconds);  // kept across execv
        execv(exe.c_str(), argv.data());
        _exit(127);
    });
}

std::string QuorelExe() { return QUOREL_EXE; }

std::string DataPath(const std::string& name) { return std::string(QUOREL_TEST_DATA) + "/" + name; }

namespace {

void RemoveTree(const std::string& path) {
    const std::string cmd = "rm -rf '" + path + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
}

// Directories alive in this process, with the process that made each: an
// error frame ends a child through exit(), past the destructors.
std::vector<std::pair<pid_t, std::string>>& LiveDirs() {
    static std::vector<std::pair<pid_t, std::string>> dirs;
    return dirs;
}

void RemoveOwnDirsAtExit() {
    for (const auto& d : LiveDirs())
        if (d.first == getpid()) RemoveTree(d.second);
}

}  // namespace

TempDir::TempDir() : owner_(getpid()) {
    char tmpl[] = "/tmp/quorel_dir_XXXXXX";
    const char* p = mkdtemp(tmpl);
    path_ = p ? p : "/tmp";
    if (path_ == "/tmp") return;
    LiveDirs().emplace_back(owner_, path_);
    // Registered after the list was made, so that it runs before the list
    // is destroyed.
    static const bool registered = std::atexit(RemoveOwnDirsAtExit) == 0;
    (void)registered;
}

TempDir::~TempDir() {
    if (path_ == "/tmp") return;
    auto& dirs = LiveDirs();
    dirs.erase(std::remove(dirs.begin(), dirs.end(), std::make_pair(owner_, path_)), dirs.end());
    if (owner_ == getpid()) RemoveTree(path_);
}

std::string TempDir::write(const std::string& name, const std::string& text) const {
    const std::string p = file(name);
    std::ofstream f(p, std::ios::binary);
    f << text;
    return p;
}

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return "";
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return names;
    while (const dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n.compare(0, prefix.size(), prefix) == 0) names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace qtest

// Scratch files of one run, created exclusively and removed on every way out.
#include "PROGINC/prgscratch.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Signals that end a run from outside (interrupt, kill, closed terminal).
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kNSignals = static_cast<int>(sizeof(kSignals) / sizeof(kSignals[0]));

// The registered file; fixed storage, so that the exit and signal handlers
// read it without any destructor having run before them.
char gName[4096];
volatile std::sig_atomic_t gArmed = 0;  // gName holds a file to remove
pid_t gOwner = 0;                       // the process that created it
bool gAtExit = false;                   // RemoveAtExit registered
bool gCaught[kNSignals] = {};           // OnSignal replaced gOld[i]
struct sigaction gOld[kNSignals];

// Holds the signals back (old receives the mask before), so that their
// handler never sees the registration half changed.
void BlockSignals(sigset_t& old) {
    sigset_t block;
    sigemptyset(&block);
    for (int s : kSignals) sigaddset(&block, s);
    sigprocmask(SIG_BLOCK, &block, &old);
}

// Removes the registered file when this process created it (a forked child
// inherits the registration but must not remove its parent's file).
void RemoveRegistered() {
    if (gArmed != 0 && getpid() == gOwner) unlink(gName);
    gArmed = 0;
}

extern "C" void RemoveAtExit() {
    sigset_t old;
    BlockSignals(old);
    RemoveRegistered();
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Removes the file, then lets the signal take the course it had before.
extern "C" void OnSignal(int sig) {
    RemoveRegistered();
    for (int i = 0; i < kNSignals; ++i)
        if (kSignals[i] == sig) sigaction(sig, &gOld[i], nullptr);
    raise(sig);  // delivered when this handler returns
}

void CatchSignals() {
    for (int i = 0; i < kNSignals; ++i) {
        struct sigaction cur;
        if (gCaught[i] || sigaction(kSignals[i], nullptr, &cur) != 0) continue;
        if (!(cur.sa_flags & SA_SIGINFO) && cur.sa_handler == SIG_IGN) continue;
        struct sigaction sa;
        std::memset(&sa, 0, sizeof(sa));
        sa.sa_handler = OnSignal;
        // No second signal interrupts the handler while it removes the file.
        sigemptyset(&sa.sa_mask);
        for (int s : kSignals) sigaddset(&sa.sa_mask, s);
        gCaught[i] = sigaction(kSignals[i], &sa, &gOld[i]) == 0;
    }
}

void ReleaseSignals() {
    for (int i = 0; i < kNSignals; ++i) {
        if (gCaught[i]) sigaction(kSignals[i], &gOld[i], nullptr);
        gCaught[i] = false;
    }
}

// mkstemp on path (ending in XXXXXX), which receives the created name.
bool MakeUnique(std::string& path) {
    std::vector<char> buf(path.begin(), path.end());
    buf.push_back('\0');
    const int fd = mkstemp(buf.data());
    if (fd < 0) return false;
    close(fd);
    path = buf.data();
    return true;
}

}  // namespace

bool CreateScratchFile(const char* prefix, std::string& name) {
    // No signal may end the process between the creation and the registration.
    sigset_t old;
    BlockSignals(old);

    gArmed = 0;
    name = std::string(prefix) + "XXXXXX";
    bool made = MakeUnique(name);
    if (!made) {
        const char* tmp = std::getenv("TMPDIR");
        std::string dir = (tmp != nullptr && tmp[0] != '\0') ? tmp : "/tmp";
        if (dir.back() != '/') dir += '/';
        name = dir + prefix + "XXXXXX";
        made = MakeUnique(name);
    }
    if (made && name.size() >= sizeof(gName)) {  // too long to register
        std::remove(name.c_str());
        made = false;
    }
    if (made) {
        std::memcpy(gName, name.c_str(), name.size() + 1);
        gOwner = getpid();
        gArmed = 1;
        CatchSignals();
        if (!gAtExit) gAtExit = std::atexit(RemoveAtExit) == 0;
    }

    sigprocmask(SIG_SETMASK, &old, nullptr);
    return made;
}

bool RemoveScratchFile(const char* name) {
    // A signal that comes in meanwhile waits until the file is gone and its
    // registration ended; it then takes its earlier course.
    sigset_t old;
    BlockSignals(old);
    const bool registered = gArmed != 0 && std::strcmp(name, gName) == 0;
    const bool removed = std::remove(name) == 0;
    if (registered) {
        gArmed = 0;
        ReleaseSignals();
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return removed;
}

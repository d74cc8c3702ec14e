// Outputs that would destroy an input or another output.
#include "src/Quorel_OutputFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "PROGINC/prgutil.h"

namespace {

// What a name stands for: an existing regular file by its identity, a file
// that does not exist yet by its folder's real path and its own name, or an
// existing file of another kind, which takes part in no comparison.
struct FileKey {
    enum Kind { Identity, Path, Other } kind = Other;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string path;
};

// Folder part of a name: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& name)
{
    const std::string::size_type slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// The name a chain of symbolic links ends at (the name itself when it is
// no link); a relative target is taken from its own link's folder. A chain
// longer than kMaxLinks (a loop) stops where it is.
std::string FollowLinks(std::string name)
{
    constexpr int kMaxLinks = 40;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st;
        if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = readlink(name.c_str(), buf.data(), buf.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) break;
        const std::string target(buf.data(), static_cast<std::size_t>(n));
        name = target[0] == '/' ? target : FolderOf(name) + "/" + target;
    }
    return name;
}

FileKey KeyOf(std::string name)
{
    FileKey k;
    struct stat st;
    if (stat(name.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode)) {
            k.kind = FileKey::Identity;
            k.dev = st.st_dev;
            k.ino = st.st_ino;
        }
        return k;
    }
    // Not there yet: "out", "./out" and "dir/../out" are one file, and so is
    // a dangling link to it, which the run's write would create.
    name = FollowLinks(name);
    const std::string::size_type slash = name.rfind('/');
    const std::string dir = FolderOf(name);
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    k.kind = FileKey::Path;
    k.path = name;
    if (char* real = realpath(dir.c_str(), nullptr)) {
        k.path = std::string(real) + (std::string(real) == "/" ? "" : "/") + base;
        std::free(real);
    }
    return k;
}

bool SameFile(const FileKey& a, const FileKey& b)
{
    if (a.kind != b.kind || a.kind == FileKey::Other) return false;
    if (a.kind == FileKey::Identity) return a.dev == b.dev && a.ino == b.ino;
    return a.path == b.path;
}

// "OPTION" or "OPTION [path]": the path follows each option when the two
// names differ, and the text once when they are the same.
std::string SharedFileText(const NamedFile& out, const NamedFile& other)
{
    const bool one = out.path == other.path;
    auto named = [one](const NamedFile& f) { return f.option + (one ? "" : " [" + f.path + "]"); };
    const std::string tail = (one ? " [" + out.path + "]" : std::string()) + " - NO FILE WRITTEN!";
    if (other.output) return "OUTPUT FILES " + named(other) + " AND " + named(out) + " ARE ONE FILE" + tail;
    return "OUTPUT FILE " + named(out) + " IS THE INPUT FILE " + named(other) + tail;
}

}  // namespace

void RefuseSharedFiles(const std::vector<NamedFile>& files)
{
    std::vector<FileKey> keys;
    keys.reserve(files.size());
    for (const NamedFile& f : files) keys.push_back(f.path.empty() ? FileKey() : KeyOf(f.path));
    for (std::size_t i = 0; i < files.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            if (!files[i].output && !files[j].output) continue;
            if (!SameFile(keys[i], keys[j])) continue;
            // The output is named first; of two outputs, the earlier one.
            const bool iOut = files[i].output;
            ProgramError("Quorel", iOut ? SharedFileText(files[i], files[j]) : SharedFileText(files[j], files[i]));
        }
}

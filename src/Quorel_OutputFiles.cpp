// Outputs that would destroy an input or another output.
#include "src/Quorel_OutputFiles.h"

#include <sys/stat.h>

#include <cstdlib>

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

FileKey KeyOf(const std::string& name)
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
    // Not there yet: "out", "./out" and "dir/../out" are one file.
    const std::string::size_type slash = name.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : name.substr(0, slash));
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

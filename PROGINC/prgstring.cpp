// Character-string and file functions on terminated character arrays.
#include "PROGINC/prgutil.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// At most max characters of str1 from position pos into str2, terminated;
// empty when str1 is missing or pos lies outside it.
void CopyFrom(const char* str1, int pos, std::size_t max, char* str2) {
    if (str2 == nullptr) return;
    if (str1 == nullptr || pos < 0) {
        str2[0] = '\0';
        return;
    }
    const std::size_t len = std::strlen(str1);
    if (static_cast<std::size_t>(pos) >= len) {
        str2[0] = '\0';
        return;
    }
    std::size_t n = len - static_cast<std::size_t>(pos);
    if (n > max) n = max;
    std::memmove(str2, str1 + pos, n);  // source and target may overlap
    str2[n] = '\0';
}

}  // namespace

void substr(const char* str1, int pos, int dol, char* str2) {
    CopyFrom(str1, pos, dol > 0 ? static_cast<std::size_t>(dol) : 0, str2);
}

void substr(const char* str1, int pos, char* str2) { CopyFrom(str1, pos, static_cast<std::size_t>(-1), str2); }

void trimr(char* niz) {
    if (niz == nullptr) return;
    std::size_t n = std::strlen(niz);
    while (n > 0 && niz[n - 1] == ' ') --n;
    niz[n] = '\0';
}

void triml(char* niz) {
    if (niz == nullptr) return;
    std::size_t k = 0;
    while (niz[k] == ' ') ++k;
    if (k > 0) std::memmove(niz, niz + k, std::strlen(niz + k) + 1);
}

void trim(char* niz) {
    trimr(niz);
    triml(niz);
}

int indexLast(const char* str, char c) {
    if (str == nullptr || c == '\0') return -1;
    const char* p = std::strrchr(str, c);
    return p ? static_cast<int>(p - str) : -1;
}

void strcopy(char* str, char c, int nx) {
    if (str == nullptr) return;
    int i = 0;
    for (; i < nx; ++i) str[i] = c;
    str[i] = '\0';
}

char* strng(char* str, char c, int nx) {
    strcopy(str, c, nx);
    return str;
}

int cwords(const char* niz) {
    if (niz == nullptr) return 0;
    int n = 0;
    bool inWord = false;
    for (const char* p = niz; *p; ++p) {
        const bool space = std::isspace(static_cast<unsigned char>(*p)) != 0;
        if (!space && !inWord) ++n;
        inWord = !space;
    }
    return n;
}

void gword(const char* niz, int iw, char* wrd) {
    if (wrd == nullptr) return;
    wrd[0] = '\0';
    if (niz == nullptr || iw < 1) return;
    int n = 0;
    const char* p = niz;
    while (*p) {
        while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (++n == iw) {
            const std::size_t len = static_cast<std::size_t>(p - start);
            std::memmove(wrd, start, len);
            wrd[len] = '\0';
            return;
        }
    }
}

void creplace(char* niz, char orig, char rep) {
    if (niz == nullptr) return;
    for (char* p = niz; *p; ++p)
        if (*p == orig) *p = rep;
}

void creplace(char* niz, char orig, char rep, int n) {
    if (niz == nullptr) return;
    for (int i = 0; i < n && niz[i]; ++i)
        if (niz[i] == orig) niz[i] = rep;
}

void sreplace(char* nizOrig, const char* ssOrig, const char* ssRep) {
    if (nizOrig == nullptr || ssOrig == nullptr || ssRep == nullptr) return;
    const std::size_t len = std::strlen(ssOrig);
    if (len == 0 || len != std::strlen(ssRep) || std::strcmp(ssOrig, ssRep) == 0) return;
    // Every replacement moves the text strictly one way in lexicographic
    // order, so the search from the start always ends.
    for (char* p = std::strstr(nizOrig, ssOrig); p != nullptr; p = std::strstr(nizOrig, ssOrig))
        std::memcpy(p, ssRep, len);
}

void CopyFileName(char* dst, const char* src, std::size_t dstSize) {
    if (dst == nullptr || dstSize == 0) return;
    if (src == nullptr) src = "";
    const std::size_t len = std::strlen(src);
    if (len + 1 > dstSize) {
        const std::string msg = "FILE NAME TOO LONG (MORE THAN " + std::to_string(dstSize - 1) +
                                " CHARACTERS): " + src;
        ProgramError("Quorel", msg.c_str());
    }
    std::memcpy(dst, src, len + 1);
}

bool NotRegularFile(const char* f) {
    struct stat st;
    if (f == nullptr || *f == '\0' || stat(f, &st) != 0) return false;
    return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISDIR(st.st_mode);
}

namespace {

// A name that may be opened: not empty, and no FIFO, socket or directory.
bool MayOpen(const char* f) { return f != nullptr && *f != '\0' && !NotRegularFile(f); }

}  // namespace

std::ifstream OpenInput(const char* f, std::ios::openmode mode) {
    std::ifstream in;
    if (MayOpen(f))
        in.open(f, mode);
    else
        in.setstate(std::ios::failbit);
    return in;
}

std::FILE* OpenInputFile(const char* f, const char* mode) { return MayOpen(f) ? std::fopen(f, mode) : nullptr; }

bool FileExists(const char* f) {
    std::FILE* fp = OpenInputFile(f, "r");
    if (fp == nullptr) return false;
    std::fclose(fp);
    return true;
}

namespace {

// Position in text where the bracket with the path goes.
std::size_t PathPlace(const std::string& text) {
    // "EXISTS" before "EXIST", so that the bracket follows the whole word.
    for (const char* words : {"CAN NOT BE OPENED", "CAN NOT BE READ", "DOES NOT EXISTS", "DOES NOT EXIST"}) {
        const std::size_t at = text.find(words);
        if (at != std::string::npos) return at + std::strlen(words);
    }
    return !text.empty() && text.back() == '!' ? text.size() - 1 : text.size();
}

std::string WithPath(const std::string& text, const char* f, const std::string& words) {
    const std::size_t at = PathPlace(text);
    return text.substr(0, at) + " [" + (f ? f : "") + "]" + words + text.substr(at);
}

}  // namespace

std::string FileFrameText(const std::string& text, const char* f) { return WithPath(text, f, ""); }

std::string NotRegularWords(const char* f) { return NotRegularFile(f) ? " - NOT A REGULAR FILE" : ""; }

std::string InputFrameText(const std::string& text, const char* f) {
    return WithPath(text, f, NotRegularWords(f));
}

bool RemFile(const char* file) {
    if (file == nullptr || *file == '\0') return true;
    errno = 0;
    if (std::remove(file) == 0) return true;
    return errno == ENOENT;
}

void GetBasename(const char* file, char* bname) {
    if (bname == nullptr) return;
    if (file == nullptr) {
        bname[0] = '\0';
        return;
    }
    const char* p = std::strrchr(file, '\\');
    const char* start = p ? p + 1 : file;
    std::memmove(bname, start, std::strlen(start) + 1);
}

void GetDirname(const char* file, char* dname) {
    if (dname == nullptr) return;
    if (file == nullptr) {
        dname[0] = '\0';
        return;
    }
    const char* p = std::strrchr(file, '\\');
    const std::size_t len = p ? static_cast<std::size_t>(p - file) : 0;
    std::memmove(dname, file, len);
    dname[len] = '\0';
}

// Character-string and file functions.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "PROGINC/prgutil.h"
#include "testutil.h"

namespace {

std::string Apply(void (*fn)(char*), const char* text) {
    char buf[64];
    std::strcpy(buf, text);
    fn(buf);
    return buf;
}

}  // namespace

TEST(Strings, Trimming) {
    struct Case {
        void (*fn)(char*);
        const char* in;
        const char* out;
    } cases[] = {
        {trimr, "   ", ""},       {trimr, "", ""},         {trimr, "ab  ", "ab"},
        {trimr, " ab", " ab"},    {triml, "  ab ", "ab "}, {triml, "   ", ""},
        {trim, "  A B  ", "A B"}, {trim, "", ""},          {trim, "x", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(Apply(c.fn, c.in), c.out) << "'" << c.in << "'";
}

TEST(Strings, Substrings) {
    char out[16];
    struct Case {
        const char* in;
        int pos;
        int dol;
        const char* out;
    } cases[] = {
        {"ABCDEF", 2, 3, "CDE"}, {"ABC", 1, 10, "BC"}, {"ABC", 3, 2, ""},
        {"ABC", 7, 2, ""},       {"ABC", 0, 0, ""},    {"ABC", -1, 2, ""},
    };
    for (const Case& c : cases) {
        std::memset(out, 'z', sizeof out);
        substr(c.in, c.pos, c.dol, out);
        EXPECT_STREQ(out, c.out) << c.in << " " << c.pos << " " << c.dol;
    }
    substr("ABCDEF", 4, out);
    EXPECT_STREQ(out, "EF");
    substr("ABC", 3, out);
    EXPECT_STREQ(out, "");
    substr("ABC", 9, out);
    EXPECT_STREQ(out, "");

    // Copying a part of a string into itself.
    char self[16] = "  value";
    substr(self, 2, self);
    EXPECT_STREQ(self, "value");
}

TEST(Strings, SearchFillAndWords) {
    EXPECT_EQ(indexLast("a\\b\\c", '\\'), 3);
    EXPECT_EQ(indexLast("abc", 'x'), -1);
    EXPECT_EQ(indexLast("", 'x'), -1);

    char buf[8];
    strcopy(buf, 'x', 3);
    EXPECT_STREQ(buf, "xxx");
    EXPECT_STREQ(strng(buf, '-', 0), "");

    EXPECT_EQ(cwords("  a bb\tc  \n"), 3);
    EXPECT_EQ(cwords("   "), 0);
    char w[16] = "old";
    gword("  a bb\tc  ", 2, w);
    EXPECT_STREQ(w, "bb");
    gword("  a bb\tc  ", 3, w);
    EXPECT_STREQ(w, "c");
    gword("  a bb\tc  ", 4, w);
    EXPECT_STREQ(w, "");
    gword("a", 0, w);
    EXPECT_STREQ(w, "");
}

TEST(Strings, Replacing) {
    char s[16] = "a,b,c";
    creplace(s, ',', ' ', 2);
    EXPECT_STREQ(s, "a b,c");
    creplace(s, ',', ' ');
    EXPECT_STREQ(s, "a b c");
    // n beyond the text stops at the terminator (the buffer is exactly the text).
    char exact[] = "x.y";
    creplace(exact, '.', ':', 100);
    EXPECT_STREQ(exact, "x:y");

    struct Case {
        const char* in;
        const char* orig;
        const char* rep;
        const char* out;
    } cases[] = {
        {"xxabxab", "ab", "cd", "xxcdxcd"},
        {"aab", "ab", "ba", "baa"},  // searched again from the start after each change
        {"abc", "ab", "xyz", "abc"}, // different lengths: nothing
        {"abc", "ab", "ab", "abc"},
        {"abc", "", "", "abc"},
    };
    for (const Case& c : cases) {
        char t[16];
        std::strcpy(t, c.in);
        sreplace(t, c.orig, c.rep);
        EXPECT_STREQ(t, c.out) << c.in << " " << c.orig << "->" << c.rep;
    }
}

TEST(Files, ExistRemoveAndNameParts) {
    qtest::TempDir dir;
    const std::string f = dir.write("a.txt", "x\n");
    EXPECT_TRUE(FileExists(f.c_str()));
    EXPECT_FALSE(FileExists(dir.file("missing.txt").c_str()));
    EXPECT_FALSE(FileExists(dir.path().c_str()));  // a directory is not a readable file
    EXPECT_FALSE(FileExists(""));

    EXPECT_TRUE(RemFile(f.c_str()));
    EXPECT_FALSE(qtest::FileExists(f));
    EXPECT_TRUE(RemFile(f.c_str()));  // no longer there: still true

    char part[64];
    struct Case {
        const char* name;
        const char* base;
        const char* dir;
    } cases[] = {
        {"C:\\data\\obs\\b.sd", "b.sd", "C:\\data\\obs"},
        {"b.sd", "b.sd", ""},
        {"data/obs/b.sd", "data/obs/b.sd", ""},  // only the backslash separates directories
        {"dir\\", "", "dir"},
    };
    for (const Case& c : cases) {
        GetBasename(c.name, part);
        EXPECT_STREQ(part, c.base) << c.name;
        GetDirname(c.name, part);
        EXPECT_STREQ(part, c.dir) << c.name;
    }
}

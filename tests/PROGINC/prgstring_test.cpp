// Character-string and file functions.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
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

// A FIFO, a socket and a folder (also behind a symbolic link) are not
// regular files: none is opened, so that a FIFO without a writer can't
// block; devices, regular files and missing files are not such paths.
TEST(Files, FifoSocketAndFolderAreNeverOpened) {
    qtest::TempDir dir;
    const std::string file = dir.write("a.txt", "x\n"), fifo = dir.file("fifo"), sock = dir.file("sock"),
                      link = dir.file("link");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink(fifo.c_str(), link.c_str()), 0);
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(sock.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, sock.c_str());
    ASSERT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);

    const struct {
        std::string path;
        bool notRegular, exists;
    } cases[] = {{file, false, true},         {"/dev/zero", false, true}, {dir.file("missing"), false, false},
                 {"", false, false},          {fifo, true, false},        {link, true, false},
                 {sock, true, false},         {dir.path(), true, false}};
    // In a child with an alarm: a FIFO that is opened ends it with SIGALRM.
    const qtest::RunResult r = qtest::RunChild([&] {
        alarm(10);
        for (const auto& c : cases) {
            const char* p = c.path.c_str();
            std::ifstream in = OpenInput(p);
            std::FILE* f = OpenInputFile(p, "rb");
            std::cout << c.path << ": " << NotRegularFile(p) << FileExists(p) << in.is_open() << !in
                      << (f != nullptr) << "\n";
            if (f != nullptr) std::fclose(f);
        }
    });
    close(s);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::string expected;
    for (const auto& c : cases)
        // NotRegularFile, then FileExists, stream open, stream failed, FILE open.
        expected += c.path + ": " + (c.notRegular ? "1" : "0") + (c.exists ? "1101" : "0010") + "\n";
    EXPECT_EQ(r.out, expected);
}

TEST(Files, FrameTextNamesThePath) {
    const struct {
        const char* text;
        const char* framed;
    } cases[] = {
        {"ANTEX FILE CAN NOT BE OPENED!", "ANTEX FILE CAN NOT BE OPENED [p/a.f]!"},
        {"APRIORI COORDINATE FILE CAN NOT BE OPENED - USING VALUES FROM SINGLE DIFFERENCES FILE!",
         "APRIORI COORDINATE FILE CAN NOT BE OPENED [p/a.f] - USING VALUES FROM SINGLE DIFFERENCES FILE!"},
        {"RECEIVER LIST FILE CAN NOT BE OPENED (CODE TRACKING TECHNIQUE)!",
         "RECEIVER LIST FILE CAN NOT BE OPENED [p/a.f] (CODE TRACKING TECHNIQUE)!"},
        {"myIONO FILE CAN NOT BE READ!", "myIONO FILE CAN NOT BE READ [p/a.f]!"},
        {"SINGLE DIFFERENCES FILE WITH DIFFERENCE LEVEL 2 CAN NOT BE READ - ONLY LEVEL 1 IS SUPPORTED!",
         "SINGLE DIFFERENCES FILE WITH DIFFERENCE LEVEL 2 CAN NOT BE READ [p/a.f] - ONLY LEVEL 1 IS SUPPORTED!"},
        {"ANTEX FILE DOES NOT EXISTS!", "ANTEX FILE DOES NOT EXISTS [p/a.f]!"},
        {"COORDINATE FILE DOES NOT EXIST!", "COORDINATE FILE DOES NOT EXIST [p/a.f]!"},
        {"SOME FILE IS BAD!", "SOME FILE IS BAD [p/a.f]!"},
        {"NO MARK", "NO MARK [p/a.f]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileFrameText(c.text, "p/a.f"), c.framed) << c.text;
        EXPECT_EQ(InputFrameText(c.text, "p/a.f"), c.framed) << c.text;  // missing: no more words
    }

    qtest::TempDir dir;
    const std::string fifo = dir.file("f.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(InputFrameText("ANTEX FILE CAN NOT BE OPENED!", fifo.c_str()),
              "ANTEX FILE CAN NOT BE OPENED [" + fifo + "] - NOT A REGULAR FILE!");
    EXPECT_EQ(InputFrameText("RECEIVER LIST FILE CAN NOT BE OPENED (CODE TRACKING TECHNIQUE)!", dir.path().c_str()),
              "RECEIVER LIST FILE CAN NOT BE OPENED [" + dir.path() +
                  "] - NOT A REGULAR FILE (CODE TRACKING TECHNIQUE)!");
    // Outputs may be FIFOs: their frames name the path only.
    EXPECT_EQ(FileFrameText("COUT REDIRECTION FILE CAN NOT BE OPENED!", fifo.c_str()),
              "COUT REDIRECTION FILE CAN NOT BE OPENED [" + fifo + "]!");
}

// Fixed-column field reading.
#include <cstdio>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "PROGINC/prgfield.h"
#include "matrix/matrix.h"
#include "frames.h"
#include "testutil.h"

using namespace prgfield;

// ------------------------------------------------------------ line reading

// The lines of text read through either form of ReadTextLine: from a
// string stream (istream) or from a C stream on a temporary file (FILE*).
struct LineSource {
    const char* name;
    std::vector<std::string> (*read)(const std::string& text, FieldAt& at);
};

std::vector<std::string> ReadAllLines(std::istream& in, FieldAt& at) {
    std::vector<std::string> lines;
    for (std::string line; ReadTextLine(in, line, at);) lines.push_back(line);
    return lines;
}

std::vector<std::string> StreamLines(const std::string& text, FieldAt& at) {
    std::istringstream in(text);
    return ReadAllLines(in, at);
}

std::vector<std::string> FileLines(const std::string& text, FieldAt& at) {
    qtest::TempDir dir;
    std::FILE* f = std::fopen(dir.write("l.txt", text).c_str(), "rb");
    std::vector<std::string> lines;
    for (std::string line; f != nullptr && ReadTextLine(f, line, at);) lines.push_back(line);
    if (f != nullptr) std::fclose(f);
    return lines;
}

const LineSource kSources[] = {{"istream", StreamLines}, {"FILE", FileLines}};

TEST(Lines, LoseTheirEndMarkAndAreCountedFromOne) {
    const std::string bound(kMaxLineLength, 'x');
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\n\r\nlast", {"a", "b", "", "last"}},  // DOS ends, an empty line, no end on the last
        {"a b\r\n\nlast\n", {"a b", "", "last"}},
        {"x\ry\r\r\n", {"x\ry\r"}},                     // only the '\r' before the '\n' goes
        {"\n", {""}},
        {"", {}},
        {bound + "\n" + bound + "\r\n" + bound, {bound, bound, bound}},  // exactly the bound
        // A UTF-8 byte-order mark before the text goes; later it is text.
        {"\xEF\xBB\xBFR01 x\r\n\xEF\xBB\xBFy\n", {"R01 x", "\xEF\xBB\xBFy"}},
        {"\xEF\xBB\xBF" + bound + "\n", {bound}},
        {"\xEF\xBB\xBF", {""}},
    };
    for (const LineSource& src : kSources)
        for (const Case& c : cases) {
            FieldAt at{"TEST FILE", "t.txt", 0};
            EXPECT_EQ(src.read(c.text, at), c.lines) << src.name;
            EXPECT_EQ(at.line, static_cast<long>(c.lines.size())) << src.name;
        }
}

TEST(Lines, TooLongOrNotTextEndTheRunNamingFileAndLine) {
    const std::string tooLong = "TEST FILE t.txt, LINE 2: LINE TOO LONG (MORE THAN 4096 CHARACTERS)!";
    const std::string notText = "TEST FILE t.txt, LINE 2: NOT A TEXT FILE (NUL CHARACTER)!";
    const std::string over(kMaxLineLength + 1, 'x');
    struct Case {
        std::string text, frame;
    } cases[] = {
        {"first\n" + over + "\n", tooLong},
        {"first\n" + over, tooLong},                       // the last line alike
        {"first\n" + over + "\r\n", tooLong},              // the '\r' does not count, the rest does
        {"first\n" + over + over + over + "\n", tooLong},
        {"first\nab" + std::string(1, '\0') + "cd\n", notText},
        {"first\n" + std::string(3, '\0'), notText},
    };
    for (const LineSource& src : kSources)
        for (const Case& c : cases) {
            const qtest::RunResult r = qtest::RunChild([&] {
                FieldAt at{"TEST FILE", "t.txt", 0};
                src.read(c.text, at);
            });
            EXPECT_EQ(r.exitCode, 1) << src.name;
            EXPECT_EQ(r.err, qtest::ErrorFrame(c.frame)) << src.name << " " << c.text.size();
        }
}

// A source without end: endless text on one line, or the NUL characters
// of /dev/zero.
class Endless : public std::streambuf {
public:
    explicit Endless(char c) { buf_.assign(4096, c); }
protected:
    int_type underflow() override {
        setg(&buf_[0], &buf_[0], &buf_[0] + buf_.size());
        return traits_type::to_int_type(buf_[0]);
    }
private:
    std::string buf_;
};

// Keeps a child that reads without end from taking the machine's memory
// (AddressSanitizer reserves more address space than any such limit) or
// running for ever.
void LimitChild() {
    if (!qtest::kAddressSanitizer) {
        const rlimit lim{std::size_t{1} << 30, std::size_t{1} << 30};
        setrlimit(RLIMIT_AS, &lim);
    }
    alarm(20);
}

TEST(Lines, AnEndlessLineEndsTheRun) {
    for (const char c : {'7', '\0'}) {
        const qtest::RunResult r = qtest::RunChild([c] {
            LimitChild();
            Endless buf(c);
            std::istream in(&buf);
            FieldAt at{"TEST FILE", "endless", 0};
            std::string line;
            ReadTextLine(in, line, at);
        });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, qtest::ErrorFrame(c == '7' ? "TEST FILE endless, LINE 1: LINE TOO LONG (MORE THAN 4096 CHARACTERS)!"
                                                    : "TEST FILE endless, LINE 1: NOT A TEXT FILE (NUL CHARACTER)!"));
    }
    const qtest::RunResult z = qtest::RunChild([] {
        LimitChild();
        std::FILE* f = std::fopen("/dev/zero", "rb");
        FieldAt at{"TEST FILE", "/dev/zero", 0};
        std::string line;
        if (f != nullptr) ReadTextLine(f, line, at);
    });
    EXPECT_EQ(z.err, qtest::ErrorFrame("TEST FILE /dev/zero, LINE 1: NOT A TEXT FILE (NUL CHARACTER)!"));
}

// The stream's state is that of std::getline: end of file after a last line
// without its end mark, failure once nothing is left; a failed stream gives
// no line.
TEST(Lines, StreamStateAsGetline) {
    FieldAt at{"TEST FILE", "t.txt", 0};
    std::string line;
    std::istringstream in("a\nb");
    ASSERT_TRUE(ReadTextLine(in, line, at));
    EXPECT_TRUE(in.good());
    ASSERT_TRUE(ReadTextLine(in, line, at));
    EXPECT_EQ(line, "b");
    EXPECT_TRUE(in.eof());
    EXPECT_FALSE(in.fail());
    EXPECT_FALSE(ReadTextLine(in, line, at));
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(line, "");
    EXPECT_EQ(at.line, 2);
    std::istringstream bad("c\n");
    bad.setstate(std::ios::failbit);
    EXPECT_FALSE(ReadTextLine(bad, line, at));
    EXPECT_EQ(at.line, 2);
}

TEST(Fields, TextFieldsAndTrimmedCopies) {
    EXPECT_EQ(FieldText("ABCDEF", 2, 3), "CDE");
    EXPECT_EQ(FieldText("ABCDEF", 4, 10), "EF");
    EXPECT_EQ(FieldText("ABCDEF", 6, 1), "");
    EXPECT_TRUE(IsBlankLine(""));
    EXPECT_TRUE(IsBlankLine(" \t \r"));
    EXPECT_FALSE(IsBlankLine("  .  "));
    EXPECT_TRUE(HasLabel("  1.0   END OF HEADER", "END OF HEADER"));
    EXPECT_FALSE(HasLabel("  1.0   END OF HEAD", "END OF HEADER"));

    char dst[5];
    CopyTrimmed("  ab  ", dst, sizeof dst);  // cut to "  ab" first, then trimmed
    EXPECT_STREQ(dst, "ab");
    CopyTrimmed("xyzuvw", dst, sizeof dst);
    EXPECT_STREQ(dst, "xyzu");
    CopyTrimmed("", dst, sizeof dst);
    EXPECT_STREQ(dst, "");
}

// The first character of a field that is neither a blank nor a tab.
TEST(Fields, StartOfAField) {
    const std::string line = "ab \t 12.5e1xy   ";
    EXPECT_EQ(FieldStart(line, 2, 6), line.c_str() + 5);
    EXPECT_EQ(FieldStart(line, 2, 5), nullptr);     // only blanks and a tab
    EXPECT_EQ(FieldStart(line, 13, 40), nullptr);   // blanks to the line end
    EXPECT_EQ(FieldStart(line, 30, 40), nullptr);   // beyond the line
}

TEST(PrgField, WholeFieldNumbers) {
    long double r = 0;
    long i = 0;
    EXPECT_TRUE(prgfield::RealWhole("  -1.25e3\t ", r));
    EXPECT_EQ(r, -1250.0L);
    EXPECT_TRUE(prgfield::IntWhole(" 42 ", i));
    EXPECT_EQ(i, 42);
    for (const char* f : {"+.5", "5.", "1E+2", " -0 "}) EXPECT_TRUE(prgfield::RealWhole(f, r)) << f;
    EXPECT_TRUE(prgfield::IntWhole("+7", i));
    EXPECT_EQ(i, 7);
    // Blank, trailing text, a number that is not finite or not decimal, an
    // integer beyond half the range of long: no number.
    double d = 0;
    for (const char* f : {"", "   ", "1.5x", "1 2", "inf", "nan", "0x5", "0x1p3", ".", "-", "1e", "1e+", "1.2.3", "\r5"}) {
        EXPECT_FALSE(prgfield::RealWhole(f, r)) << f;
        EXPECT_FALSE(prgfield::RealWhole(f, d)) << f;  // the double-precision form alike
    }
    EXPECT_TRUE(prgfield::RealWhole(" -1.25e3 ", d));
    EXPECT_EQ(d, -1250.0);
    for (const char* f : {"", " \t", "7a", "1.5", "9223372036854775807", "0x10", "+", "1e3"})
        EXPECT_FALSE(prgfield::IntWhole(f, i)) << f;
    // Text after an embedded NUL character is part of the field.
    const std::string nul("12\0abc", 6), nulBlank("12\0", 3);
    EXPECT_FALSE(prgfield::RealWhole(nul, r));
    EXPECT_FALSE(prgfield::RealWhole(nul, d));
    EXPECT_FALSE(prgfield::IntWhole(nul, i));
    EXPECT_FALSE(prgfield::RealWhole(nulBlank, r));
    EXPECT_FALSE(prgfield::IntWhole(nulBlank, i));
}

TEST(PrgField, CheckedFieldsEndWithAFrameNamingFileLineAndField) {
    const FieldAt at{"SP3 FILE", "orb.sp3", 25};
    const std::string line = "PG05 -6758.299E42   12.5  7";
    EXPECT_EQ(RealField(line, 17, 24, -100, 100, at, "Y OF G05"), 12.5L);
    EXPECT_EQ(IntField(line, 24, 27, 0, 9, at, "FLAG"), 7);
    struct Case {
        std::size_t col, end;
        long double lo, hi;
        std::string problem;
    } cases[] = {
        {4, 17, -1e9, 1e9, "OUT OF RANGE [-6758.299E42]"},
        {0, 4, -1e9, 1e9, "NOT A NUMBER [PG05]"},
        {24, 27, 0, 5, "OUT OF RANGE [7]"},
        {27, 40, 0, 5, "NOT A NUMBER []"},
    };
    for (const Case& c : cases) {
        const qtest::RunResult r = qtest::RunChild([&] { RealField(line, c.col, c.end, c.lo, c.hi, at, "X OF G05"); });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, qtest::ErrorFrame("SP3 FILE orb.sp3, LINE 25, X OF G05: " + c.problem + "!"));
    }
    const qtest::RunResult r = qtest::RunChild([&] { IntField("  1.5", 0, 5, 0, 9, at, "FLAG"); });
    EXPECT_EQ(r.err, qtest::ErrorFrame("SP3 FILE orb.sp3, LINE 25, FLAG: NOT A NUMBER [1.5]!"));
    const qtest::RunResult w = qtest::RunChild([&] { FieldWarning(at, "CLOCK OF G05", "OUT OF RANGE [9e99]"); });
    EXPECT_EQ(w.exitCode, 0);
    EXPECT_EQ(w.err, qtest::WarningFrame("SP3 FILE orb.sp3, LINE 25, CLOCK OF G05: OUT OF RANGE [9e99]!"));
}

// A reader's own text after the file and the line, or the file alone for a
// fault of the whole file (line 0, or FileError whatever the line).
TEST(PrgField, ReaderFramesNameTheFileAndTheLine) {
    struct Case {
        std::function<void()> fail;
        std::string frame;
    } cases[] = {
        {[] { ReaderError({"SP3 FILE", "orb.sp3", 40}, "EPOCH LINE 6 IS NOT FIRST EPOCH + 5 INTERVALS"); },
         "SP3 FILE orb.sp3, LINE 40: EPOCH LINE 6 IS NOT FIRST EPOCH + 5 INTERVALS"},
        {[] { ReaderError({"SP3 FILE", "orb.sp3", 0}, "FEWER EPOCHS (15) THAN ANNOUNCED IN THE HEADER (16)"); },
         "SP3 FILE orb.sp3: FEWER EPOCHS (15) THAN ANNOUNCED IN THE HEADER (16)"},
        {[] { FileError({"BLQ FILE", "dir/t.blq", 12}, "OCEAN TIDE LOADING FILE CORRUPTED!"); },
         "BLQ FILE dir/t.blq: OCEAN TIDE LOADING FILE CORRUPTED!"},
    };
    for (const Case& c : cases) {
        const qtest::RunResult r = qtest::RunChild(c.fail);
        EXPECT_EQ(r.exitCode, 1) << c.frame;
        EXPECT_EQ(r.err, qtest::ErrorFrame(c.frame));
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(Where({"IONEX FILE", "a.inx", 7}), "IONEX FILE a.inx, LINE 7");
    EXPECT_EQ(Where({"IONEX FILE", "a.inx", 0}), "IONEX FILE a.inx");
}

TEST(PrgField, DoubleFieldReadsAsStrtodAndWordEndClosesAField) {
    const FieldAt at{"ERP FILE", "igs.erp", 7};
    // The value is that of strtod, not of a long double rounded to double:
    // 2^53 + 1 + 1e-10 is 2^53 + 2 in double, but 2^53 + 1 in long double,
    // which then rounds to even, 2^53.
    const std::string line = "9007199254740993.0000000001 1.5";
    EXPECT_EQ(DoubleField(line, 0, 27, 0, 1e17, at, "X"), 9007199254740994.0);
    const qtest::RunResult r = qtest::RunChild([&] { DoubleField(line, 27, 31, 0, 1, at, "Y"); });
    EXPECT_EQ(r.err, qtest::ErrorFrame("ERP FILE igs.erp, LINE 7, Y: OUT OF RANGE [1.5]!"));
    // A blank field, or one beyond the line, reads 0 in the OrZero form; a
    // field with text is checked as before.
    EXPECT_EQ(DoubleFieldOrZero("G01   \t   1.5", 3, 10, -1, 1, at, "Z"), 0.0);
    EXPECT_EQ(DoubleFieldOrZero("G01", 5, 9, -1, 1, at, "Z"), 0.0);
    EXPECT_EQ(DoubleFieldOrZero("G01 -0.25", 3, 9, -1, 1, at, "Z"), -0.25);
    const qtest::RunResult z = qtest::RunChild([&] { DoubleFieldOrZero("G01 x", 3, 9, -1, 1, at, "Z"); });
    EXPECT_EQ(z.err, qtest::ErrorFrame("ERP FILE igs.erp, LINE 7, Z: NOT A NUMBER [x]!"));
    struct Case { std::string line; std::size_t col, end; } cases[] = {
        {"G01   -3.342     0.010", 17, 22},  // to the line's end
        {"G01   -3.342  0.01x *", 12, 19},   // to the next blank, letters included
        {"G01   -3.342\t0.010", 6, 12},      // a tab ends it too
        {"G01", 5, 5},                       // beyond the line
        {"G01      ", 3, 9},                 // only blanks
    };
    for (const Case& c : cases) EXPECT_EQ(WordEnd(c.line, c.col), c.end) << c.line;
}

// The frame names the innermost file being read, else nothing; a guard
// that ends names the outer one again.
TEST(OutOfMemory, TextNamesTheFileBeingRead) {
    char text[256];
    OutOfMemoryText(text, sizeof text);
    EXPECT_STREQ(text, "OUT OF MEMORY!");
    {
        ReadingFile outer("SP3 FILE", "orb.sp3");
        {
            ReadingFile inner("IONEX FILE", "maps.inx");
            OutOfMemoryText(text, sizeof text);
            EXPECT_STREQ(text, "OUT OF MEMORY READING IONEX FILE maps.inx!");
        }
        OutOfMemoryText(text, sizeof text);
        EXPECT_STREQ(text, "OUT OF MEMORY READING SP3 FILE orb.sp3!");
        OutOfMemoryText(text, 24);  // cut to fit
        EXPECT_STREQ(text, "OUT OF MEMORY READING S");
    }
    OutOfMemoryText(text, sizeof text);
    EXPECT_STREQ(text, "OUT OF MEMORY!");
}

// Once installed, a failed allocation ends the run with the program's frame
// on the standard error, exit code 1: from operator new (std::vector) and
// from new (std::nothrow) (the matrix container, whose own frame on the
// standard output is never reached). A child in 1 GB of address space asks
// for 2 GB.
TEST(OutOfMemory, FailedAllocationEndsWithTheProgramsFrame) {
    if (qtest::kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer's allocator reports failed allocations itself";
    const std::size_t kTwoGB = std::size_t{2} << 30;
    struct Case {
        std::function<void()> run;
        const char* text;
    };
    const Case cases[] = {
        {[&] {
             ReadingFile reading("SP3 FILE", "orb.sp3");
             std::vector<char> v(kTwoGB);
             std::printf("%d\n", v[kTwoGB - 1]);
         },
         "OUT OF MEMORY READING SP3 FILE orb.sp3!"},
        {[&] {
             matrix<long double> m(16384, 16384);
             std::printf("%d\n", m.NRow());
         },
         "OUT OF MEMORY!"},
        {[&] {
             std::string s(kTwoGB, 'x');
             std::printf("%c\n", s[1]);
         },
         "OUT OF MEMORY!"},
    };
    for (const Case& c : cases) {
        const qtest::RunResult r = qtest::RunChild([&] {
            LimitChild();
            InstallOutOfMemoryFrame();
            c.run();
        });
        EXPECT_EQ(r.exitCode, 1) << c.text;
        EXPECT_EQ(r.out, "") << c.text;
        EXPECT_EQ(r.err, qtest::ErrorFrame(c.text)) << c.text;
    }
}

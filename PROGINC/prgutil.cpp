// Messages, console layout, date text and run timer.
#include "PROGINC/prgutil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <iostream>

namespace POut {
char ProgramName[128] = "";
char ProgramDescription[128] = "";
char Release[64] = "1.0";
}  // namespace POut

namespace prgutil {
CppCas ctm;
}  // namespace prgutil

// ---------------------------------------------------------------------------
// CppCas

CppCas::CppCas()
    : rawtime(0), startUra(std::clock()), stopUra(startUra), timeinfo(&tmbuf_),
      casTece(false), ascii{}, tmbuf_{} {
    ReadNow();
}

CppCas::CppCas(const CppCas& other)
    : rawtime(other.rawtime), startUra(other.startUra), stopUra(other.stopUra),
      timeinfo(&tmbuf_), casTece(other.casTece), ascii{}, tmbuf_(other.tmbuf_) {
    std::memcpy(ascii, other.ascii, sizeof ascii);
}

CppCas& CppCas::operator=(const CppCas& other) {
    if (this != &other) {
        rawtime = other.rawtime;
        startUra = other.startUra;
        stopUra = other.stopUra;
        casTece = other.casTece;
        tmbuf_ = other.tmbuf_;
        timeinfo = &tmbuf_;
        std::memcpy(ascii, other.ascii, sizeof ascii);
    }
    return *this;
}

void CppCas::ReadNow() {
    rawtime = std::time(nullptr);
    std::tm t{};
    if (localtime_r(&rawtime, &t) == nullptr) t = std::tm{};
    tmbuf_ = t;
    timeinfo = &tmbuf_;
    FormatDate(tmbuf_, ascii);
}

void CppCas::FormatDate(const std::tm& t, char out[25]) {
    // Formatted through a wide buffer so that no field value can overrun the
    // 25-character date text.
    char buf[128];
    std::snprintf(buf, sizeof buf, "%4d-%02d-%02d  %02d:%02d:%02d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    std::size_t n = std::strlen(buf);
    if (n > 24) n = 24;
    std::memcpy(out, buf, n);
    out[n] = '\0';
}

const char* CppCas::Ascii() {
    ReadNow();
    return ascii;
}

int CppCas::Year() const { return tmbuf_.tm_year + 1900; }
int CppCas::Month() const { return tmbuf_.tm_mon + 1; }
int CppCas::Day() const { return tmbuf_.tm_mday; }
int CppCas::Hour() const { return tmbuf_.tm_hour; }
int CppCas::Minute() const { return tmbuf_.tm_min; }
int CppCas::Second() const { return tmbuf_.tm_sec; }

void CppCas::Start() {
    startUra = std::clock();
    stopUra = startUra;
    casTece = true;
}

double CppCas::Stop() {
    stopUra = std::clock();
    casTece = false;
    return Seconds();
}

double CppCas::Seconds() const {
    const std::clock_t end = casTece ? std::clock() : stopUra;
    return static_cast<double>(end - startUra) / static_cast<double>(CLOCKS_PER_SEC);
}

void CppCas::Wait(int seconds) {
    if (seconds <= 0) return;
    const std::time_t until = std::time(nullptr) + seconds;
    while (std::time(nullptr) < until) {
    }
}

// ---------------------------------------------------------------------------
// Messages

namespace {

const char* Txt(const char* s) { return s ? s : ""; }

void WriteFrame(std::ostream& os, const char* mark, const char* prog, const char* kind,
                const char* text, const char* action) {
    os << '\n'
       << mark << ' ' << Txt(prog) << ": " << kind << " -> " << Txt(text) << ' ' << mark << '\n'
       << "     " << action << ' ' << Txt(prog) << " ... " << '\n'
       << '\n';
    os.flush();
}

}  // namespace

void ProgramError(const char* prog, const char* error) {
    std::cout.flush();
    WriteFrame(std::cerr, "****", prog, "Error", error, "Exiting");
    std::exit(1);
}

void ProgramError(const std::string& prog, const std::string& error) {
    ProgramError(prog.c_str(), error.c_str());
}

void ProgramWarning(const char* prog, const char* warn) {
    std::cout.flush();
    WriteFrame(std::cerr, "####", prog, "Warning", warn, "Continuing");
}

void ProgramWarning(const std::string& prog, const std::string& warn) {
    ProgramWarning(prog.c_str(), warn.c_str());
}

void ProgramErrorCout(const char* prog, const char* error) {
    WriteFrame(std::cout, "****", prog, "Error", error, "Exiting");
    std::cerr.flush();
    std::exit(1);
}

void ProgramErrorCout(const std::string& prog, const std::string& error) {
    ProgramErrorCout(prog.c_str(), error.c_str());
}

void ProgramWarningCout(const char* prog, const char* warn) {
    WriteFrame(std::cout, "####", prog, "Warning", warn, "Continuing");
}

void ProgramWarningCout(const std::string& prog, const std::string& warn) {
    ProgramWarningCout(prog.c_str(), warn.c_str());
}

bool WarnOnce::First(const std::string& key) { return said.insert(key).second; }

void ProgramCerrPrint(const char* pgm, const char* fun, const char* prt) {
    std::cerr << std::left << std::setw(10) << Txt(pgm) << "::" << std::setw(15) << Txt(fun)
              << ":" << Txt(prt) << std::endl;
}

// ---------------------------------------------------------------------------
// Console layout

void PrintCharNoEndl(char chr, int n) {
    for (int i = 0; i < n; ++i) std::cout.put(chr);
}

void PrintChar(char chr, int n, int nblank) {
    for (int i = 0; i < nblank; ++i) std::cout.put(' ');
    if (n > 0) {
        PrintCharNoEndl(chr, n);
        std::cout << '\n';
    }
    std::cout.fill(' ');
}

void PrintChar(char chr, int n, std::ostream& out) {
    if (n > 0) {
        for (int i = 0; i < n; ++i) out.put(chr);
        out << '\n';
    }
    out.fill(' ');
}

void ProgramTitle() {
    CppCas now;
    ProgramTitle(now.Ascii());
}

void ProgramTitle(const char* date) {
    std::cout.setf(std::ios::fixed, std::ios::floatfield);
    const std::ios::fmtflags adjust = std::cout.flags() & std::ios::adjustfield;

    const std::string dateText = std::string("DATE: ") + Txt(date);
    PrintChar('_', 110);
    PrintChar('*', 110);
    std::cout << "          PROGRAM:            " << std::left << std::setw(35)
              << POut::ProgramName << std::right << std::setw(45) << POut::ProgramDescription
              << '\n';
    std::cout << "          RELEASE:            " << std::left << std::setw(35) << POut::Release
              << std::right << std::setw(45) << dateText << '\n';
    PrintChar('_', 110);
    PrintChar('*', 110);
    std::cout << '\n' << '\n';

    std::cout.setf(adjust, std::ios::adjustfield);
}

void ProgramSubTitle(const char* subtitle, int nblak) {
    PrintChar('=', 110, nblak);
    PrintChar(' ', 0, nblak);
    std::cout << Txt(subtitle) << '\n';
    PrintChar('=', 110, nblak);
    std::cout << '\n';
}

namespace {

void UnderlinedTitle(const char* subtitle, int nblak, char chr) {
    const int len = static_cast<int>(std::strlen(Txt(subtitle)));
    PrintChar(' ', 0, nblak);
    std::cout << Txt(subtitle) << '\n';
    PrintChar(chr, len, nblak);
    std::cout << '\n';
}

}  // namespace

void ProgramSubSubTitle(const char* subtitle, int nblak) { UnderlinedTitle(subtitle, nblak, '='); }

void ProgramSubSubSubTitle(const char* subtitle, int nblak) {
    UnderlinedTitle(subtitle, nblak, '-');
}

void ProgramSubSubTitleOver(const char* subtitle, int nblak) {
    const int len = static_cast<int>(std::strlen(Txt(subtitle)));
    PrintChar('=', len, nblak);
    std::cout << Txt(subtitle) << '\n';
    PrintChar('=', len, nblak);
    std::cout << '\n';
}

// ---------------------------------------------------------------------------
// Program start and end

void StartProg(bool verbose, const char* line) {
    prgutil::ctm.Start();
    if (verbose) std::cerr << '\n' << "Quorel" << Txt(line) << std::endl;
}

void EndProg(bool verbose, bool PrintCout) {
    const double sec = prgutil::ctm.Stop();
    if (PrintCout) {
        char buf[256];
        std::snprintf(buf, sizeof buf, "PROGRAM:     %s     ***** SUCCESFULLY ENDED [%0.3lf s] *****",
                      "Quorel", sec);
        ProgramSubTitle(buf, 0);
    }
    if (verbose) {
        char num[64];
        std::snprintf(num, sizeof num, "%.3f", sec);
        std::cerr << "Quorel: ***** SUCCESFULLY ENDING PROGRAM [" << num << " s] *****!" << '\n'
                  << '\n'
                  << std::endl;
    }
}

// Option parsing (three passes over the command line), console redirection,
// the usage decision, and the checks that complete the settings.
#include "src/Quorel_GetFiles.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "GNSS/gTropModel.h"
#include "src/ParseArgMurx.h"
#include "src/Quorel.h"
#include "src/Quorel_Help.h"
#include "src/Quorel_OutputFiles.h"

std::ofstream coutRedirect;
std::ofstream cerrRedirect;

namespace {

// Hands the original buffers back to the console streams before the
// redirection streams above are destroyed at process exit, so that nothing
// flushed at exit writes through a destroyed buffer. Defined after the
// streams, hence destroyed before them.
struct ConsoleRestore {
    std::streambuf* out = nullptr;
    std::streambuf* err = nullptr;
    ~ConsoleRestore()
    {
        if (out) {
            std::cout.flush();
            std::cout.rdbuf(out);
        }
        if (err) {
            std::cerr.flush();
            std::cerr.rdbuf(err);
        }
    }
};
ConsoleRestore consoleRestore;

const char* const kProg = "Quorel";

// Longest name that the readers keep in their own 256-character copies.
const std::size_t kReaderNameSize = 256;

// Character i of a terminated text, or '\0' when the text ends before it.
char At(const char* s, std::size_t i)
{
    for (std::size_t k = 0; k < i; ++k)
        if (s[k] == '\0') return '\0';
    return s[i];
}

// Character i in either case of x ('x' or 'X').
bool Is(const char* s, std::size_t i, char lower)
{
    const char c = At(s, i);
    return c == lower || c == static_cast<char>(lower - 'a' + 'A');
}

// Characters 1 and 2 are both lower case ab or both upper case AB.
bool Pair(const char* s, const char* ab)
{
    const char c1 = At(s, 1);
    const char c2 = c1 ? At(s, 2) : '\0';
    if (c1 == ab[0] && c2 == ab[1]) return true;
    const char A = static_cast<char>(ab[0] - 'a' + 'A');
    const char B = (ab[1] >= 'a' && ab[1] <= 'z') ? static_cast<char>(ab[1] - 'a' + 'A') : ab[1];
    return c1 == A && c2 == B;
}

bool Has(const char* s, const char* word) { return std::strstr(s, word) != nullptr; }
bool Has3(const char* s, const char* a, const char* b, const char* c)
{
    return Has(s, a) || Has(s, b) || Has(s, c);
}

// Position of the first 'upper' in s, else of the first 'lower', else -1.
long FirstOf(const char* s, char upper, char lower)
{
    const char* p = std::strchr(s, upper);
    if (!p) p = std::strchr(s, lower);
    return p ? static_cast<long>(p - s) : -1;
}

void Verbose(const QuorelC& qc, const std::string& text)
{
    if (qc.verbose) std::cerr << kProg << text << std::endl;
}

// File-name option: the value from npos into a buffer of bufSize characters.
void FileOption(const QuorelC& qc, const char* arg, char* file, bool& isFile, int npos,
                const char* text, std::size_t bufSize = QuorelC::FileNameSize)
{
    GetFileName(arg, file, isFile, qc.verbose, npos, text, bufSize);
}

// What a file option names: a file the run reads, one it writes, or one it
// accepts but never writes (-oT, -sp).
enum class FileUse { Input, Output, Unwritten };

// A file-name option: its name in frames, the name buffer and switch it
// sets, where its value starts, its verbose text, the longest name + 1, and
// the use of the file.
struct FileOptionSpec {
    const char* option;
    char (QuorelC::*name)[QuorelC::FileNameSize];
    bool QuorelC::*flag;
    int npos;
    const char* text;
    std::size_t size;
    FileUse use;
};

const FileUse kIn = FileUse::Input, kOut = FileUse::Output;
const std::size_t kFull = QuorelC::FileNameSize;

const FileOptionSpec kFileOptions[] = {
    {"-r", &QuorelC::sdfile, &QuorelC::isSDfile, 2, "Quorel::GetFiles():         SINGLE DIFFERENCES file name: ",
     kReaderNameSize, kIn},
    {"-eg", &QuorelC::gnavfile, &QuorelC::isGPSnav, 3, "Quorel::GetFiles():         GPS navigation file: ", kFull, kIn},
    {"-er", &QuorelC::rnavfile, &QuorelC::isGLNnav, 3, "Quorel::GetFiles():         GLONASS navigation file: ", kFull,
     kIn},
    {"-ee", &QuorelC::enavfile, &QuorelC::isGALnav, 3, "Quorel::GetFiles():         GALILEO navigation file: ", kFull,
     kIn},
    {"-ep", &QuorelC::sp3file, &QuorelC::isPEph, 3,
     "Quorel::GetFiles():         MULTI-GNSS precise ephemeris file: ", kReaderNameSize, kIn},
    {"-ec", &QuorelC::pclkfile, &QuorelC::isPclk, 3,
     "Quorel::GetFiles():         MULTI-GNSS precise satellite clock file: ", kReaderNameSize, kIn},
    {"-eo", &QuorelC::ptidefile, &QuorelC::isPTide, 3, "Quorel::GetFiles():         Earth rotation parameters: ",
     kReaderNameSize, kIn},
    {"-sx", &QuorelC::scrxfile, &QuorelC::isSCrx, 3, "Quorel::GetFiles():         Satellite problem file: ",
     kReaderNameSize, kIn},
    {"-ik", &QuorelC::ionkfile, &QuorelC::isKlob, 3, "Quorel::GetFiles():         Klobuchar ionosphere file name: ",
     kFull, kIn},
    {"-ii", &QuorelC::ionxfile, &QuorelC::isIonx, 3, "Quorel::GetFiles():         IONEX ionosphere file name: ",
     kFull, kIn},
    {"-im", &QuorelC::myionfile, &QuorelC::isMyion, 3,
     "Quorel::GetFiles():         MyIono (Ferwin.exe) ionosphere file name: ", kReaderNameSize, kIn},
    {"-pv", &QuorelC::atxfile, &QuorelC::isAtx, 3,
     "Quorel::GetFiles():         ANTEX - antenna phase variation file name: ", kFull, kIn},
    {"-cb1", &QuorelC::dcbp1p2file, &QuorelC::isP1P2, 4,
     "Quorel::GetFiles():         Differential Code Bias (DCB) file - P1P2: ", kReaderNameSize, kIn},
    {"-cb2", &QuorelC::dcbp1c1file, &QuorelC::isP1C1, 4,
     "Quorel::GetFiles():         Differential Code Bias (DCB) file - P1C1: ", kReaderNameSize, kIn},
    {"-cb3", &QuorelC::dcbp2c2file, &QuorelC::isP2C2, 4,
     "Quorel::GetFiles():         Differential Code Bias (DCB) file - P2C2: ", kReaderNameSize, kIn},
    {"-cbm", &QuorelC::mydbcfile, &QuorelC::isMyDCB, 4,
     "Quorel::GetFiles():         Differential Code Bias (DCB) file - Ferwin result: ", kReaderNameSize, kIn},
    {"-ct", &QuorelC::rctrackfile, &QuorelC::isRCodTrc, 3,
     "Quorel::GetFiles():         Receiver Code Tracking type file name: ", kReaderNameSize, kIn},
    {"-gf", &QuorelC::glnfreqch, &QuorelC::isGLNfrch, 3, "Quorel::GetFiles():         GLONASS frequency channel file: ",
     kReaderNameSize, kIn},
    {"-ac", &QuorelC::aprcrdfile, &QuorelC::isAprCrd, 3, "Quorel::GetFiles():         Apriori coordinate file name: ",
     kReaderNameSize, kIn},
    {"-g2", &QuorelC::gpt2file, &QuorelC::isGPT2file, 3,
     "Zintal::GetFiles():         GPT2 troposphere model (delay and/or mapping function) data: ", kFull, kIn},
    {"-bq", &QuorelC::otidefile, &QuorelC::isOTide, 3,
     "Quorel::GetFiles():         Ocean tide loading file (BLQ format): ", kFull, kIn},
    {"-gpk", &QuorelC::gnuplotKin, &QuorelC::isGNUPlotKin, 4,
     "Quorel::GetFiles():         GNUPlot input file with kinematic coordinates: ", kFull, kOut},
    {"-gps", &QuorelC::gnuplotStat, &QuorelC::isGNUPlotStat, 4,
     "Quorel::GetFiles():         GNUPlot input file with static coordinates: ", kFull, kOut},
    {"-cf", &QuorelC::clkfile, &QuorelC::isClkFile, 3, "Quorel::GetFiles():         Clock correction output file: ",
     kFull, kOut},
    {"-od", &QuorelC::estdcbfile, &QuorelC::isOutDCBFile, 3,
     "Quorel::GetFiles():         Estimated DCB values output file: ", kFull, kOut},
    {"-ot", &QuorelC::esttropfile, &QuorelC::isOutTropFile, 3,
     "Quorel::GetFiles():         Estimated troposphere delays output file: ", kFull, kOut},
    {"-fp", &QuorelC::resfile, &QuorelC::isresfile, 3, "Quorel::GetFiles():         Residual output file: ", kFull,
     kOut},
    {"-oT", &QuorelC::esttropephfile, &QuorelC::isOutTropEphFile, 3,
     "Quorel::GetFiles():         Estimated epoch troposphere delays output file: ", kFull, FileUse::Unwritten},
    {"-sp", &QuorelC::skyplotfile, &QuorelC::isSkyPlot, 3, "Quorel::GetFiles():         Output file for sky plot: ",
     kFull, FileUse::Unwritten},
};

const FileOptionSpec* FileOptionNamed(const char* option)
{
    for (const FileOptionSpec& f : kFileOptions)
        if (std::strcmp(f.option, option) == 0) return &f;
    return nullptr;
}

// Option letters of a file option in arg, in the order the options are
// tested: "-eg" for -eg and -EG, "" when arg is no file option (a letter
// that names no file, such as -ex or -gpK, is left to the other tests).
const char* FileOptionLetters(const char* arg)
{
    const char c2 = static_cast<char>(std::tolower(static_cast<unsigned char>(At(arg, 2))));
    const char c3 = At(arg, 3);
    if (Is(arg, 1, 'r')) return "-r";
    if (Is(arg, 1, 'e')) {
        switch (c2) {
        case 'g': return "-eg";
        case 'r': return "-er";
        case 'e': return "-ee";
        case 'p': return "-ep";
        case 'c': return "-ec";
        case 'o': return "-eo";
        default: return "";
        }
    }
    if (Pair(arg, "sx")) return "-sx";
    if (Is(arg, 1, 'i')) return c2 == 'k' ? "-ik" : c2 == 'i' ? "-ii" : c2 == 'm' ? "-im" : "";
    if (Pair(arg, "pv")) return "-pv";
    if (Pair(arg, "cb")) {
        if (c3 == '1') return "-cb1";
        if (c3 == '2') return "-cb2";
        if (c3 == '3') return "-cb3";
        return c3 == 'm' || c3 == 'M' ? "-cbm" : "";
    }
    if (Pair(arg, "ct")) return "-ct";
    if (Pair(arg, "gf")) return "-gf";
    if (Pair(arg, "ac")) return "-ac";
    if (Pair(arg, "gp")) return c3 == 'k' ? "-gpk" : c3 == 's' ? "-gps" : "";
    if (Pair(arg, "sp")) return "-sp";
    if (Pair(arg, "cf")) return "-cf";
    if (Pair(arg, "od")) return "-od";
    if (Is(arg, 1, 'o') && At(arg, 2) == 't') return "-ot";
    if (Is(arg, 1, 'o') && At(arg, 2) == 'T') return "-oT";
    if (Is(arg, 1, 'g') && At(arg, 2) == '2') return "-g2";
    if (Pair(arg, "bq")) return "-bq";
    if (Pair(arg, "fp")) return "-fp";
    return "";
}

const FileOptionSpec* FindFileOption(const char* arg) { return FileOptionNamed(FileOptionLetters(arg)); }

// Every file that the command line names for reading or writing, in the
// order of the option table, with -wo and -we (after their own rule) last;
// an option given twice names its last value, as the parser keeps it.
std::vector<NamedFile> NamedFiles(const QuorelC& qc, int argc, const char** argv)
{
    std::vector<std::string> last(sizeof kFileOptions / sizeof kFileOptions[0]);
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-') continue;
        const FileOptionSpec* f = FindFileOption(arg);
        if (f && std::strlen(arg) >= static_cast<std::size_t>(f->npos))
            last[static_cast<std::size_t>(f - kFileOptions)] = arg + f->npos;
    }
    std::vector<NamedFile> files;
    for (std::size_t k = 0; k < last.size(); ++k)
        if (kFileOptions[k].use != FileUse::Unwritten && !last[k].empty())
            files.push_back({kFileOptions[k].option, last[k], kFileOptions[k].use == FileUse::Output});
    if (qc.isCoutFile) files.push_back({"-wo", qc.CoutFile, true});
    if (qc.isCerrFile) files.push_back({"-we", qc.CerrFile, true});
    return files;
}

void PrintSystems(const QuorelC& qc, const char* text, bool gps, bool gln, bool gal)
{
    if (!qc.verbose) return;
    std::cerr << kProg << text;
    if (gps) std::cerr << " GPS";
    if (gln) std::cerr << " GLONASS";
    if (gal) std::cerr << " GALILEO";
    std::cerr << std::endl;
}

// A numeric option in messages: the option, the name of its value and the
// rule its values follow.
struct NumericOption {
    const char* option;
    const char* name;
    const char* rule;
};
const NumericOption kMinElev{"-me", "MINIMUM ELEVATION ANGLE", "USE -90 TO 90 DEGREES"};
const NumericOption kThresBlunder{"-bt", "THRESHOLD FOR OUTLIER DETECTION", "USE A POSITIVE NUMBER"};
const NumericOption kMaxfDiff{"-ft", "THRESHOLD FOR BLUNDER DETECTION", "USE A POSITIVE NUMBER"};
const NumericOption kTropoSigma{"-ts", "A-PRIORI TROPOSPHERE CONSTRAINT SIGMA", "USE 0 OR A POSITIVE NUMBER"};
const NumericOption kMaxIter{"-mi", "MAXIMUM NUMBER OF ITERATIONS", "USE 0 TO 1000"};
const NumericOption kIterThres{"-mt", "ITERATION PROCESS THRESHOLD", "USE 0 OR A POSITIVE NUMBER"};
const NumericOption kTropoInterval{"-ti", "TROPOSPHERE ESTIMATION INTERVAL", "USE 00:00:01 TO 240:00:00"};
const NumericOption kTropoShift{"-ti", "TROPOSPHERE ESTIMATION TIME SHIFT", "USE LESS THAN THE INTERVAL"};
const NumericOption kGradIntervals{"-tg", "NUMBER OF TROPOSPHERE GRADIENT INTERVALS", "USE 0 TO 1000"};

// Limits of the numeric options. Troposphere nodes closer than a second lie
// closer than the epochs of any single-differences file, and more than 10
// days apart no troposphere stays constant; a thousand iterations or
// gradient intervals lie far beyond any use and keep the run bounded.
const long double kMinTropoInterval = 1.0L, kMaxTropoInterval = 864000.0L;  // [s]
const int kMaxIterations = 1000;
const long kMaxGradIntervals = 1000;

// Ends the run on a value of option o: "<name> [<option>] <problem>
// [<value>] - <rule>!".
[[noreturn]] void ValueError(const NumericOption& o, const char* problem, const std::string& value)
{
    ProgramError(kProg, std::string(o.name) + " [" + o.option + "] " + problem + " [" + value + "] - " + o.rule + "!");
}

// Ends the run when an option's value lies outside what the processing can
// use (OUT OF RANGE).
void TestValue(bool ok, const NumericOption& o, long double value)
{
    if (ok) return;
    std::ostringstream v;
    v << static_cast<double>(value);
    ValueError(o, "OUT OF RANGE", v.str());
}

// Ends the run unless the text of option o's value was read whole (a
// WholeValue parser's result): NOT A NUMBER when it is not one number
// alone, OUT OF RANGE when the number lies beyond its type.
void TestWhole(WholeValue st, const NumericOption& o, const std::string& text)
{
    if (st == WholeValue::Ok) return;
    ValueError(o, st == WholeValue::NotANumber ? "NOT A NUMBER" : "OUT OF RANGE", text);
}

// The value of a numeric option from character 3 of the argument to its
// end, read whole by the WholeValue parser whole (FloatWhole, DoubleWhole,
// IntegerWhole).
template <class T>
T OptionValue(const char* arg, const NumericOption& o, WholeValue (*whole)(const std::string&, T&))
{
    T v{};
    TestWhole(whole(arg + 3, v), o, arg + 3);
    return v;
}

// The item of a comma-separated option value that begins at position pos:
// the text up to the next comma or the end of the argument.
std::string ItemAt(const char* arg, std::size_t pos)
{
    const char* p = arg + pos;
    return std::string(p, std::strcspn(p, ","));
}

// Pass 1: verbose switch and redirection of the console streams.
// The program name (argv[0]) is not an option: a path such as /work/... or
// /var/... must neither redirect a stream nor switch verbose mode on.
void RedirectConsole(QuorelC& qc, int argc, const char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (Is(arg, 1, 'v')) {
            qc.verbose = true;
        } else if (Pair(arg, "wo")) {
            GetFileName(arg, qc.CoutFile, qc.isCoutFile, false, 3,
                        "Quorel::GetFiles():         COUT redirection file: ", QuorelC::FileNameSize);
        } else if (Pair(arg, "we")) {
            GetFileName(arg, qc.CerrFile, qc.isCerrFile, false, 3,
                        "Quorel::GetFiles():         CERR redirection file: ", QuorelC::FileNameSize);
        }
    }

    if (qc.isCerrFile && qc.CerrFile[0] == '\0') {
        ProgramWarning(kProg, "CERR REDIRECTION FILE SET WITHOUT FILENAME: CERR GOES TO TERMINAL!");
        qc.isCerrFile = false;
    }
    if (qc.isCoutFile && qc.CoutFile[0] == '\0') {
        ProgramWarning(kProg, "COUT REDIRECTION FILE SET WITHOUT FILENAME: COUT GOES TO TERMINAL!");
        qc.isCoutFile = false;
    }
    if (qc.isCoutFile && qc.isCerrFile && std::strcmp(qc.CoutFile, qc.CerrFile) == 0) {
        ProgramWarning(kProg, "COUT AND CERR REDIRECTION FILE SET EQUALLY: APPENDING .CERR TO CERR FILENAME!");
        if (std::strlen(qc.CerrFile) + 5 >= QuorelC::FileNameSize)
            ProgramError(kProg, "CERR REDIRECTION FILE NAME TOO LONG (MORE THAN 506 CHARACTERS) TO APPEND .CERR!");
        std::strcat(qc.CerrFile, ".CERR");
    }

    // No output may destroy an input or another output: checked before the
    // redirection files are created, so that a refused run touches no file.
    RefuseSharedFiles(NamedFiles(qc, argc, argv));

    // A stream that can't be opened would swallow the report silently.
    if (qc.isCerrFile) {
        cerrRedirect.open(qc.CerrFile, std::ios::out | std::ios::trunc);
        if (!cerrRedirect.is_open())
            ProgramError(kProg, FileFrameText("CERR REDIRECTION FILE CAN NOT BE OPENED!", qc.CerrFile));
        consoleRestore.err = std::cerr.rdbuf(cerrRedirect.rdbuf());
    }
    if (qc.isCoutFile) {
        coutRedirect.open(qc.CoutFile, std::ios::out | std::ios::trunc);
        if (!coutRedirect.is_open())
            ProgramError(kProg, FileFrameText("COUT REDIRECTION FILE CAN NOT BE OPENED!", qc.CoutFile));
        consoleRestore.out = std::cout.rdbuf(coutRedirect.rdbuf());
    }
}

void ParseSatSystems(QuorelC& qc, const char* arg)
{
    // The option letters take characters 1 and 2; the systems follow.
    if (std::strchr(arg + 3, 'G') || std::strchr(arg + 2, 'g')) qc.isGPS = true;
    if (std::strchr(arg + 3, 'R') || std::strchr(arg + 2, 'r')) qc.isGLN = true;
    if (std::strchr(arg + 3, 'E') || std::strchr(arg + 2, 'e')) qc.isGAL = true;
    PrintSystems(qc, "::GetFiles():         Selection of satellite systems to use:", qc.isGPS, qc.isGLN,
                 qc.isGAL);
}

void ParseTropoInterval(QuorelC& qc, const char* arg)
{
    qc.ifEstTropo = true;
    // The interval is the first item of the value, the shift the item after
    // the letter D (or d); each must be one h:m:s text.
    const std::string interval = ItemAt(arg, 3);
    TestWhole(HMSWhole(interval, qc.TropoInterval), kTropoInterval, interval);
    if (qc.verbose)
        std::cerr << kProg << "::GetFiles():         Tropospheric delay estimation time interval: "
                  << qc.TropoInterval << " s!" << std::endl;
    const long d = FirstOf(arg, 'D', 'd');
    if (d >= 0) {
        const std::string shift = ItemAt(arg, static_cast<std::size_t>(d + 1));
        TestWhole(HMSWhole(shift, qc.TropoShift), kTropoShift, shift);
        if (qc.verbose)
            std::cerr << kProg << "::GetFiles():         Tropospheric delay estimation time shift: "
                      << qc.TropoShift << " s!" << std::endl;
    }
    if (Has3(arg, "BASE", "Base", "base")) {
        qc.ifEstTropoB = true;
        Verbose(qc, "::GetFiles():         Tropospheric delay estimation for: BASE station!");
    }
    if (Has3(arg, "ROVER", "Rover", "rover")) {
        qc.ifEstTropoR = true;
        Verbose(qc, "::GetFiles():         Tropospheric delay estimation for: ROVER station!");
    }
}

void ParseTropoGradients(QuorelC& qc, const char* arg)
{
    qc.ifEstTropoGrad = true;
    Verbose(qc, "::GetFiles():         Tropospheric gradient parameters estimation: YES");
    const long i = FirstOf(arg, 'I', 'i');
    if (i >= 0) {
        // A count must be one whole number; a word without digits after the
        // letter (-tgLINEAR) reads as 0, as the usage text has it.
        const std::string count = ItemAt(arg, static_cast<std::size_t>(i + 1));
        int n = 0;
        if (count.find_first_of("0123456789") != std::string::npos)
            TestWhole(IntegerWhole(count, n), kGradIntervals, count);
        qc.nTropoGradInt = n;
        if (qc.nTropoGradInt == 0)
            Verbose(qc, "::GetFiles():         Number of troposphere gradient intervals: Determined with ZTD unknowns");
        else
            Verbose(qc, "::GetFiles():         Number of troposphere gradient intervals: " +
                            std::to_string(qc.nTropoGradInt));
    }
    if (Has3(arg, "BASE", "Base", "base")) {
        qc.ifEstTropoGradB = true;
        Verbose(qc, "::GetFiles():         Tropospheric gradient parameters estimation for: BASE station!");
    }
    if (Has3(arg, "ROVER", "Rover", "rover")) {
        qc.ifEstTropoGradR = true;
        Verbose(qc, "::GetFiles():         Tropospheric gradient parameters estimation for: ROVER station!");
    }
}

void ParseTropoModel(QuorelC& qc, const char* arg)
{
    struct Word {
        const char* w[3];
        short code;
        const char* text;
    };
    // GPT2 is tested before GPT, which it contains.
    static const Word models[] = {
        {{"SAAST", "Saast", "saast"}, gTMns::SAASTAMOINEN, "SAASTAMOINEN"},
        {{"HOPF", "Hopf", "hopf"}, gTMns::HOPFIELD, "HOPFILED"},
        {{"VIENNA", "Vienna", "vienna"}, gTMns::VMF1TM, "VIENNA MODEL"},
        {{"GPT2", "Gpt2", "gpt2"}, gTMns::GPT2, "GPT2 MODEL"},
        {{"GPT", "Gpt", "gpt"}, gTMns::GPT, "GPT MODEL"}};
    static const Word mappings[] = {
        {{"NIELL", "Niell", "niell"}, gTMns::NIELL, "NIELL"},
        {{"CHAO", "Chao", "chao"}, gTMns::CHAO, "CHAO"},
        {{"DAVIS", "Davis", "davis"}, gTMns::DAVIS, "DAVIS"},
        {{"MARINI", "Marini", "marini"}, gTMns::MARINI, "MARINI"},
        {{"UNB3", "Unb3", "unb3"}, gTMns::UNB3, "UNB3"},
        {{"VMF1", "Vmf1", "vmf1"}, gTMns::VMF1, "VMF1"},
        {{"GLPT2", "Glpt2", "glpt2"}, gTMns::GPT2MF, "GPT2"}};

    for (const Word& m : models) {
        if (!Has3(arg, m.w[0], m.w[1], m.w[2])) continue;
        qc.TrpModel = m.code;
        Verbose(qc, std::string("::GetFiles():         Troposphere model: ") + m.text + "!");
        break;
    }
    for (const Word& m : mappings) {
        if (!Has3(arg, m.w[0], m.w[1], m.w[2])) continue;
        qc.TrpMappFun = m.code;
        Verbose(qc, std::string("::GetFiles():         Troposphere mapping function: ") + m.text + "!");
        qc.isTrpModel = true;
        return;
    }
    ProgramError(kProg, "TROPOSPHERE MODEL NOT SET CORRECTLY [ use -tm[SAAST|HOPF|VIENNA|GPT|GPT2],"
                        "[NIELL|CHAO|DAVIS|MARINI|UNB3|VMF1|GLPT2] ]!");
}

// Pass 3: one argument that begins with '-'. File options come first: no
// other option's letters begin like one of theirs.
void ParseOption(QuorelC& qc, const char* arg)
{
    const bool v = qc.verbose;

    if (const FileOptionSpec* f = FindFileOption(arg)) {
        FileOption(qc, arg, qc.*(f->name), qc.*(f->flag), f->npos, f->text, f->size);
    } else if (Is(arg, 1, 'e')) {
        ProgramError(kProg, "EPHEMERIS/PRECISE CLOCKS/ERP FILE NOT SET CORRECTLY [ use -e[p|g|r|e|c|o]FILENAME ]!");
    } else if (Pair(arg, "cs")) {
        ParseSatSystems(qc, arg);
    } else if (Is(arg, 1, 'i')) {
        ProgramWarning(kProg, "IONOSPHERE FILE NOT SET CORRECTLY [ use -i[k|i|m]FILENAME ]!");
    } else if (Pair(arg, "cb")) {
        ProgramWarning(kProg, "DIFFERENTIAL CODE BIAS (DCB) FILE NOT SET CORRECTLY [ use -cb[1|2|3,m]FILENAME ]!");
    } else if (Pair(arg, "cx")) {
        if (Has(arg, "GPS")) qc.isGPSxdcb = true;
        if (Has(arg, "GLN")) qc.isGLNxdcb = true;
        if (Has(arg, "GAL")) qc.isGALxdcb = true;
        PrintSystems(qc, "::GetFiles():         Estimation of DCB biases:", qc.isGPSxdcb, qc.isGLNxdcb,
                     qc.isGALxdcb);
    } else if (Pair(arg, "ca")) {
        qc.CorrAmbig = true;
        Verbose(qc, "::GetFiles():         Try to correct improper cycle slips determination!");
    } else if (Pair(arg, "ti")) {
        ParseTropoInterval(qc, arg);
    } else if (Pair(arg, "tg")) {
        ParseTropoGradients(qc, arg);
    } else if (Pair(arg, "ts")) {
        // Adding 0 turns -0 into 0, so that the report never shows a negative sigma.
        qc.TropoSigma = OptionValue(arg, kTropoSigma, FloatWhole) + 0.0L;
        qc.ifTropoSigma = true;
        if (v)
            std::cerr << kProg << "::GetFiles():         A-priori troposphere constraint sigma: " << qc.TropoSigma
                      << "!" << std::endl;
    } else if (Pair(arg, "gp")) {
        ProgramError(kProg, "GNUPLOT FILE NOT SET CORRECTLY [ use -gp[k|s]FILENAME ]!");
    } else if (Is(arg, 1, 'l')) {
        ParseObservationList(arg, qc.ifC1, qc.ifP1, qc.ifP2, qc.ifPc3, qc.ifPp3, qc.ifL3, qc.ifL1, qc.ifL2, v);
    } else if (Pair(arg, "tm")) {
        ParseTropoModel(qc, arg);
    } else if (Is(arg, 1, 'x')) {
        ParseEstimationType(arg, qc.ifEstKin, qc.ifEstSta, v);
    } else if (Is(arg, 1, 'p')) {
        if (!Has(arg, "cosz") && !Has(arg, "COSZ"))
            ProgramError(kProg, "WEIGHTING OF OBSERVATIONS NOT SET CORRECTLY [ use -p[COSZ] ]!");
        qc.obsP = 1;
        Verbose(qc, "::GetFiles():         Weighting of observations: YES (COS(Z) model)!");
    } else if (Pair(arg, "me")) {
        qc.MinElevation = static_cast<double>(OptionValue(arg, kMinElev, FloatWhole));
        qc.isMinElev = true;
        if (v) std::cerr << kProg << "::GetFiles():         Minimum elevation angle: " << qc.MinElevation << "!" << std::endl;
    } else if (Pair(arg, "bt")) {
        qc.ThresBlunder = OptionValue(arg, kThresBlunder, FloatWhole);
        qc.isThresBlunder = true;
        if (v)
            std::cerr << kProg << "::GetFiles():         Threshold for phase/code outlier detection (residual vector v): "
                      << qc.ThresBlunder << "!" << std::endl;
    } else if (Pair(arg, "ft")) {
        qc.MaxfDiff = OptionValue(arg, kMaxfDiff, FloatWhole);
        qc.isMaxfDiff = true;
        if (v)
            std::cerr << kProg << "::GetFiles():         Threshold for blunder detection (misclosure vector f): "
                      << qc.MaxfDiff << "!" << std::endl;
    } else if (Pair(arg, "st")) {
        qc.isSolidTide = true;
        Verbose(qc, "::GetFiles():         Use Solid Earth Tide model!");
    } else if (Pair(arg, "wu")) {
        qc.isPhaseWindUp = true;
        Verbose(qc, "::GetFiles():         Use Phase Wind-Up model for phase observations!");
    } else if (Pair(arg, "cc")) {
        qc.isEcclipsing = true;
        Verbose(qc, "::GetFiles():         Remove phase observations for ecclipsing satellites!");
    } else if (Pair(arg, "mi")) {
        qc.MaxIter = OptionValue(arg, kMaxIter, IntegerWhole);
        if (v) std::cerr << kProg << "::GetFiles():         Maximum number of iteration: " << qc.MaxIter << "!" << std::endl;
    } else if (Pair(arg, "mt")) {
        qc.IterThres = OptionValue(arg, kIterThres, DoubleWhole);
        if (v) std::cerr << kProg << "::GetFiles():         Iteration process threshold: " << qc.IterThres << "!" << std::endl;
    } else if (Has3(arg, "Help", "HELP", "help")) {
        qc.isHelp = true;
    } else if (Is(arg, 1, 'v') || Pair(arg, "wo") || Pair(arg, "we")) {
        // handled by the first pass
    } else {
        ProgramWarning(kProg, std::string("UNKNOWN PARAMETHER: ") + arg);
    }
}

}  // namespace

void ParseArgumetns(QuorelC& qc, int argc, const char** argv)
{
    RedirectConsole(qc, argc, argv);

    for (int i = 1; i < argc; ++i)
        if (Is(argv[i], 1, 'v')) qc.verbose = true;
    qc.StartProg();
    Verbose(qc, "::GetFiles(): PARSING INPUT PARAMETERS!");

    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-') {
            ProgramWarning(kProg, std::string(" - PARAMETHER MANDATORY ->  ") + arg);
            continue;
        }
        ParseOption(qc, arg);
    }

    if (argc <= 1 || (qc.verbose && argc <= 2) || (qc.isHelp && argc <= 2) ||
        (qc.isHelp && qc.verbose && argc <= 3)) {
        QuorelPrintHelp();
        qc.RunProg = false;
    } else {
        qc.RunProg = true;
    }
}

namespace {

// Gives the console stream s its own buffer own back (when it was
// redirected) and closes the file it wrote into; ok stays true only when
// the close succeeded. A failed write leaves the stream's state and field
// width set: both are reset.
void RestoreConsoleStream(std::ostream& s, std::streambuf*& own, std::ofstream& file, bool& ok)
{
    if (!own) return;
    s.rdbuf(own);
    own = nullptr;
    file.close();
    ok = ok && !file.fail();
    s.clear();
    s.width(0);
}

}  // namespace

void CloseConsoleRedirection(const QuorelC& qc)
{
    std::cout.flush();
    std::cerr.flush();
    bool outOk = std::cout.good(), errOk = std::cerr.good();
    // Hand the console its own buffers back before closing the files, so
    // that the frame below reaches the terminal.
    RestoreConsoleStream(std::cout, consoleRestore.out, coutRedirect, outOk);
    RestoreConsoleStream(std::cerr, consoleRestore.err, cerrRedirect, errOk);
    const std::string out = qc.isCoutFile ? std::string("COUT REDIRECTION FILE ") + qc.CoutFile : "STANDARD OUTPUT";
    const std::string err = qc.isCerrFile ? std::string("CERR REDIRECTION FILE ") + qc.CerrFile : "STANDARD ERROR";
    if (!outOk && !errOk) ProgramError(kProg, out + " AND " + err + " CAN NOT BE WRITTEN!");
    if (!outOk) ProgramError(kProg, out + " CAN NOT BE WRITTEN!");
    if (!errOk) ProgramError(kProg, err + " CAN NOT BE WRITTEN!");
}

namespace {

// Ionosphere-free combination constants a1^2, a2^2 and their sum per system,
// a1 = f1^2/(f1^2 - f2^2), a2 = f2^2/(f1^2 - f2^2).
const long double kA1sqGPS = 6.4807299306944515L, kA2sqGPS = 2.3892743703681307L, kSumGPS = 8.870004301062583L;
const long double kA1sqGLN = 6.4072265625L, kA2sqGLN = 2.3447265625L, kSumGLN = 8.751953125L;
const long double kA1sqGAL = 5.865973190065785L, kA2sqGAL = 2.022018941699774L, kSumGAL = 7.887992131765558L;

// A named file (non-empty name) that can't be opened for reading; a FIFO,
// a socket or a folder is never opened and counts as such a file.
bool CantOpen(const char* file) { return file[0] != '\0' && !FileExists(file); }

// An input the run needs: one that is named but can't be opened ends the run.
void NeedInput(const char* file, const char* text)
{
    if (CantOpen(file)) ProgramError(kProg, InputFrameText(text, file));
}

// An input the run can do without: one that is named but can't be opened is
// warned about; returns false then, and the caller drops the input.
bool KeepInput(const char* file, const char* text)
{
    if (!CantOpen(file)) return true;
    ProgramWarning(kProg, InputFrameText(text, file));
    return false;
}

long double Weight(long double sig0, long double sig) { return sig0 / sig * (sig0 / sig); }

// The result files of the static solution are written only with static
// estimation: without it each one named is dropped with a warning.
void CheckStaticOutputs(QuorelC& qc)
{
    if (qc.ifEstSta) return;
    struct Output {
        bool& named;
        const char* what;
    };
    const Output outputs[] = {{qc.isClkFile, "CLOCK CORRECTION"},
                              {qc.isOutDCBFile, "DCB OUTPUT"},
                              {qc.isOutTropFile, "TROPOSPHERE OUTPUT"},
                              {qc.isGNUPlotStat, "GNUPLOT STATIC COORDINATES"},
                              {qc.isresfile, "RESIDUAL OUTPUT"}};
    for (const Output& o : outputs) {
        if (!o.named) continue;
        o.named = false;
        ProgramWarning(kProg, std::string("STATIC ESTIMATION IS NOT SET [-x option]: NO ") + o.what +
                                  " FILE WILL BE WRITTEN!");
    }
}

void CheckOptionValues(const QuorelC& qc)
{
    const long double me = qc.MinElevation;
    TestValue(me >= -90.0L && me <= 90.0L, kMinElev, me);
    TestValue(qc.ThresBlunder > 0.0L && std::isfinite(qc.ThresBlunder), kThresBlunder, qc.ThresBlunder);
    TestValue(qc.MaxfDiff > 0.0L && std::isfinite(qc.MaxfDiff), kMaxfDiff, qc.MaxfDiff);
    TestValue(qc.TropoSigma >= 0.0L && std::isfinite(qc.TropoSigma), kTropoSigma, qc.TropoSigma);
    TestValue(qc.MaxIter >= 0 && qc.MaxIter <= kMaxIterations, kMaxIter, qc.MaxIter);
    TestValue(qc.IterThres >= 0.0 && std::isfinite(qc.IterThres), kIterThres, qc.IterThres);
    if (qc.ifEstTropo) {
        const long double ti = qc.TropoInterval;
        TestValue(ti >= kMinTropoInterval && ti <= kMaxTropoInterval, kTropoInterval, ti);
        TestValue(std::fabs(qc.TropoShift) < ti, kTropoShift, qc.TropoShift);
    }
    if (qc.ifEstTropoGrad) TestValue(qc.nTropoGradInt <= kMaxGradIntervals, kGradIntervals, qc.nTropoGradInt);
}

}  // namespace

void CheckArgumetns(QuorelC& qc)
{
    Verbose(qc, "::SetFiles(): CHECKING INPUT ARGUMETNS!");
    Verbose(qc, "::CheckArguments():         SATELLITE SYSTEMS!");
    if (!qc.isGPS && !qc.isGLN && !qc.isGAL) {
        ProgramWarning(kProg, "NO SATELLITE SYSTEM SET [-cs[G|R|E]] - SETTING ALL!");
        qc.isGPS = qc.isGLN = qc.isGAL = true;
    }

    Verbose(qc, "::SetFiles():         SINGLE DIFFERENCES file!");
    if (qc.sdfile[0] == '\0') ProgramError(kProg, "NO SINGLE DIFFERENCES (OBSERVATION) FILE SET!");
    NeedInput(qc.sdfile, "SINGLE DIFFERENCES (OBSERVATION) FILE CAN NOT BE OPENED!");

    Verbose(qc, "::SetFiles():         Ephemeris files!");
    if (qc.gnavfile[0] == '\0' && qc.rnavfile[0] == '\0' && qc.enavfile[0] == '\0' && qc.sp3file[0] == '\0')
        ProgramError(kProg, "NO EPHEMERIS FILE SET!");
    NeedInput(qc.gnavfile, "GPS NAVIGATION FILE CAN NOT BE OPENED!");
    NeedInput(qc.rnavfile, "GLONAS NAVIGATION FILE CAN NOT BE OPENED!");
    NeedInput(qc.enavfile, "GALILEO NAVIGATION FILE CAN NOT BE OPENED!");
    NeedInput(qc.sp3file, "MULTI-GNSS PRECISE EPHEMERIS FILE CAN NOT BE OPENED!");

    // Precise orbits always win over broadcast orbits.
    if (qc.isPEph && (qc.isGPSnav || qc.isGLNnav || qc.isGALnav)) {
        qc.isGPSnav = qc.isGLNnav = qc.isGALnav = false;
        ProgramWarning(kProg, "BOTH PRECISE EPHEMERIS AND (SOME) NAVIGATION FILES FOR SET -> USING ONLY PRECISE "
                              "EPHEMERIS FILE!");
    }
    if (qc.isGPS && !qc.isGPSnav && !qc.isPEph) {
        ProgramWarning(kProg, "GPS SYSTEM SET BUT NO EPHEMERIS FOR GPS SET (PRECISE AND NAVIGATION) - NOT "
                              "PROCESSING GPS SYSTEM!");
        qc.isGPS = false;
    }
    if (qc.isGLN && !qc.isGLNnav && !qc.isPEph) {
        ProgramWarning(kProg, "GLONASS SYSTEM SET BUT NO EPHEMERIS FOR GLONASS SET (PRECISE AND NAVIGATION) - NOT "
                              "PROCESSING GLONASS SYSTEM!");
        qc.isGLN = false;
    }
    if (qc.isGAL && !qc.isGALnav && !qc.isPEph) {
        ProgramWarning(kProg, "GALILEO SYSTEM SET BUT NO EPHEMERIS FOR GALILEO SET (PRECISE AND NAVIGATION) - NOT "
                              "PROCESSING GALILEO SYSTEM!");
        qc.isGAL = false;
    }

    if (!KeepInput(qc.pclkfile, "PRECISE MULTI-GNSS SATELLITE CLOCK FILE CAN NOT BE OPENED!")) qc.isPclk = false;
    // Only the precise orbits ask the clock file for clocks.
    if (qc.isPclk && !qc.isPEph)
        ProgramWarning(kProg, std::string("PRECISE MULTI-GNSS SATELLITE CLOCK FILE [") + qc.pclkfile +
                                  "] IS NOT USED WITHOUT A PRECISE EPHEMERIS FILE (-ep)!");
    if (!KeepInput(qc.scrxfile, "GPS AND GLONASS SATELLITE PROBLEM FILE CAN NOT BE OPENED!")) qc.isSCrx = false;

    if (qc.isGPSxdcb && !qc.isGPS) {
        qc.isGPSxdcb = false;
        ProgramWarning(kProg, "GPS OBSERVATIONS WILL NOT BE PROCESSED -> GPS DCB VALUES UNKONWNS UNSET!");
    }
    if (qc.isGLNxdcb && !qc.isGLN) {
        qc.isGLNxdcb = false;
        ProgramWarning(kProg, "GLONASS OBSERVATIONS WILL NOT BE PROCESSED -> GLONASS DCB VALUES UNKONWNS UNSET!");
    }
    if (qc.isGALxdcb && !qc.isGAL) {
        qc.isGALxdcb = false;
        ProgramWarning(kProg, "GALILEO OBSERVATIONS WILL NOT BE PROCESSED -> GALILEO DCB VALUES UNKONWNS UNSET!");
    }

    Verbose(qc, "::SetFiles():         Ionosphere files!");
    if (!KeepInput(qc.ionkfile, "KLOBUCHAR IONOSPHERE FILE CAN NOT BE OPENED!")) qc.isKlob = false;
    NeedInput(qc.ionxfile, "IONEX IONOSPHERE FILE CAN NOT BE OPENED!");
    if (!KeepInput(qc.myionfile, "MYIONO IONOSPHERE FILE CAN NOT BE OPENED!")) qc.isMyion = false;
    if (int(qc.isIonx) + int(qc.isKlob) + int(qc.isMyion) > 1)
        ProgramError(kProg, "MULTIPLE IONOSPHERE MODELS SET IN PROCESSING!");

    Verbose(qc, "::SetFiles():         ANTEX - antenna phase variation file!");
    NeedInput(qc.atxfile, "ANTEX FILE CAN NOT BE OPENED!");

    Verbose(qc, "::SetFiles():         Differential Code Biases files!");
    NeedInput(qc.dcbp1p2file, "DCB FILE - P1P2 CAN NOT BE OPENED!");
    NeedInput(qc.dcbp1c1file, "DCB FILE - P1C1 CAN NOT BE OPENED!");
    NeedInput(qc.dcbp2c2file, "DCB FILE - P2C2 CAN NOT BE OPENED!");
    NeedInput(qc.mydbcfile, "DCB FILE - Ferwin RESULT CAN NOT BE OPENED!");

    if (!KeepInput(qc.ptidefile, "EARTH ROTATION PARAMETERS FILE CAN NOT BE OPENED!")) qc.isPTide = false;
    if (!KeepInput(qc.otidefile, "OCEAN LOADING TIDE FILE (BLQ) CAN NOT BE OPENED!")) qc.isOTide = false;
    // A model or mapping function that the options left unnamed gets its
    // default here, with the troposphere object's warning, so that the
    // settings report names what the run uses (and the object, given the
    // codes again when the files are set, warns no second time).
    if (qc.isTrpModel) {
        qc.trpmodel.SetTropModel(qc.TrpModel);
        qc.trpmodel.SetMappFunction(qc.TrpMappFun);
        qc.TrpModel = qc.trpmodel.TropM;
        qc.TrpMappFun = qc.trpmodel.MappF;
    }
    // A GPT2 model or mapping function without a grid would run on an empty
    // grid: without a -g2 file it falls back as for one that can't be opened.
    const bool gpt2Chosen = qc.TrpModel == gTMns::GPT2 || qc.TrpMappFun == gTMns::GPT2MF;
    const bool noGrid = qc.gpt2file[0] == '\0' && gpt2Chosen;
    if (CantOpen(qc.gpt2file) || noGrid) {
        qc.isGPT2file = false;
        ProgramWarning(kProg, noGrid ? std::string("GPT2 TROPOSPHERE MODEL FILE IS NOT SET [-g2 option]!")
                                     : InputFrameText("GPT2 TROPOSPHERE MODEL FILE CAN NOT BE OPENED!", qc.gpt2file));
        if (qc.TrpModel == gTMns::GPT2) {
            qc.TrpModel = gTMns::SAASTAMOINEN;
            ProgramWarning(kProg, "TROPOSPHERE MODEL SET TO DEFAULT - SAASTAMOINEN!");
        }
        if (qc.TrpMappFun == gTMns::GPT2MF) {
            qc.TrpMappFun = gTMns::NIELL;
            ProgramWarning(kProg, "TROPOSPHERE MAPPING FUNCTION SET TO DEFAULT - NIELL!");
        }
    }

    // The VIENNA model and the VMF1 mapping function keep their codes without
    // a site file (each station is then warned about): say first that none was given.
    const bool vmf1Chosen = qc.TrpModel == gTMns::VMF1TM || qc.TrpMappFun == gTMns::VMF1;
    if (vmf1Chosen && qc.gpt2file[0] == '\0') ProgramWarning(kProg, "VMF1 SITE FILE IS NOT SET [-g2 option]!");

    Verbose(qc, "::SetFiles():         A-priori coordinate file!");
    if (!KeepInput(qc.aprcrdfile, "APRIORI COORDINATE FILE CAN NOT BE OPENED - USING VALUES FROM SINGLE DIFFERENCES "
                                  "FILE!"))
        qc.isAprCrd = false;

    Verbose(qc, "::SetFiles():         GLONASS frequency channel file!");
    NeedInput(qc.glnfreqch, "GLONASS FREQUENCY CHANNEL FILE CAN NOT BE OPENED!");

    Verbose(qc, "::SetFiles():         Estimation type!!");
    if (!qc.ifEstKin && !qc.ifEstSta) {
        qc.ifEstKin = true;
        ProgramWarning(kProg, "TYPE OF ESTIMATION IS NOT SET [-x option]: USING DEFAULT SETTING - KINEMATIC "
                              "ESTIMATION!");
    }

    Verbose(qc, "::SetFiles():         Observations in processing!!");
    if (!qc.ifC1 && !qc.ifP1 && !qc.ifP2 && !qc.ifPc3 && !qc.ifPp3) {
        qc.ifC1 = true;
        ProgramWarning(kProg, "CODE OBSERVATIONS MUST USED IN PROCESSING [SINGULARITY!] - BUT NOT SET [-l option]: "
                              "USING C1 OBSERVATIONS!");
    }

    if (qc.ifEstTropo && !qc.isTrpModel) {
        qc.ifEstTropo = false;
        ProgramWarning(kProg, "TROPOSPHERE ESTIMATION SET WITHOUT TROPOSPHERE MODEL - WILL NOT ESTIMATE TROPOSPHERE "
                              "PARAMETERS!");
    }
    if (qc.ifEstTropoGrad && !qc.ifEstTropo) {
        qc.ifEstTropoGrad = false;
        ProgramWarning(kProg, "ONLY TROPOSPHERE GRADIENTS SET FOR ESTIMATION - ABORTING!");
    }
    if (qc.ifEstTropo && !qc.ifEstTropoB && !qc.ifEstTropoR) {
        qc.ifEstTropoR = true;
        ProgramWarning(kProg, "TROPOSPHERE PARAMETERS SET FOR ESTIMATION ON ROVER STATION ONLY!");
    }
    if (qc.ifEstTropoGrad && !qc.ifEstTropoGradB && !qc.ifEstTropoGradR) {
        qc.ifEstTropoGradR = true;
        ProgramWarning(kProg, "TROPOSPHERE GRADIENT PARAMETERS SET FOR ESTIMATION ON ROVER STATION ONLY!");
    }
    if (qc.ifEstTropoGradB && !qc.ifEstTropoB) {
        qc.ifEstTropoGradB = false;
        ProgramWarning(kProg, "ONLY TROPOSPHERE GRADIENTS SET FOR ESTIMATION [BASE STATION] - ABORTING!");
    }
    if (qc.ifEstTropoGradR && !qc.ifEstTropoR) {
        qc.ifEstTropoGradR = false;
        ProgramWarning(kProg, "ONLY TROPOSPHERE GRADIENTS SET FOR ESTIMATION [ROVER STATION} - ABORTING!");
    }
    if (qc.ifEstTropoGrad && qc.nTropoGradInt < 0) {
        qc.nTropoGradInt = 1;
        ProgramWarning(kProg, "NUMBER OF TROPOSPHERE GRADIENT INTERVALS MUST BE POZITIVE NUMBER - SETTING TO 1!");
    }
    // The constraint holds the base zenith delays: without them it is not
    // applied, and neither reported nor counted.
    if (qc.ifTropoSigma && !(qc.ifEstTropo && qc.ifEstTropoB)) {
        qc.ifTropoSigma = false;
        ProgramWarning(kProg, "A-PRIORI TROPOSPHERE CONSTRAINT SET WITHOUT TROPOSPHERE ESTIMATION ON BASE STATION - "
                              "WILL NOT CONSTRAIN TROPOSPHERE PARAMETERS!");
    }
    if (qc.isOutDCBFile && !qc.isGPSxdcb && !qc.isGLNxdcb && !qc.isGALxdcb) {
        qc.isOutDCBFile = false;
        ProgramWarning(kProg, "DCB ESTIMATION IS NOT SET: NO DCB OUTPUT FILE WILL BE WRITTEN!");
    }
    if (qc.isOutTropFile && !qc.ifEstTropo) {
        qc.isOutTropFile = false;
        ProgramWarning(kProg, "ESTIMATION OF TROPOSPHERE DELAYS IS NOT SET: NO TROPOSPHERE OUTPUT FILE WILL BE "
                              "WRITTEN!");
    }
    CheckStaticOutputs(qc);
    CheckOptionValues(qc);

    // Standard deviations of the ionosphere-free combinations per system.
    const long double c2 = qc.sigC * qc.sigC, p2 = qc.sigP * qc.sigP;
    qc.sigPc3G = std::sqrt(kA1sqGPS * c2 + kA2sqGPS * p2);
    qc.sigPc3R = std::sqrt(kA1sqGLN * c2 + kA2sqGLN * p2);
    qc.sigPc3E = std::sqrt(kA1sqGAL * c2 + kA2sqGAL * p2);
    qc.sigPp3G = qc.sigP * std::sqrt(kSumGPS);
    qc.sigPp3R = qc.sigP * std::sqrt(kSumGLN);
    qc.sigPp3E = qc.sigP * std::sqrt(kSumGAL);
    qc.sigL3G = qc.sigL1 * std::sqrt(kSumGPS);
    qc.sigL3R = qc.sigL1 * std::sqrt(kSumGLN);
    qc.sigL3E = qc.sigL1 * std::sqrt(kSumGAL);

    // Reference standard deviation: the code sigma when only codes are used,
    // else the phase sigma; the ionosphere-free value wins in either group.
    // The GPS values serve every system.
    const bool anyCode = qc.ifC1 || qc.ifP1 || qc.ifP2 || qc.ifPc3 || qc.ifPp3;
    const bool anyPhase = qc.ifL3 || qc.ifL1 || qc.ifL2;
    if (anyCode && !anyPhase) {
        if (qc.ifC1 || qc.ifP1 || qc.ifP2) qc.sig0 = qc.sigC;
        if (qc.ifPc3 || qc.ifPp3) qc.sig0 = qc.sigPc3G;
    } else {
        if (qc.ifL1 || qc.ifL2) qc.sig0 = qc.sigL1;
        if (qc.ifL3) qc.sig0 = qc.sigL3G;
    }

    qc.p0C = Weight(qc.sig0, qc.sigC);
    qc.p0P = Weight(qc.sig0, qc.sigP);
    qc.p0L1 = Weight(qc.sig0, qc.sigL1);
    qc.p0Pc3G = Weight(qc.sig0, qc.sigPc3G);
    qc.p0Pc3R = Weight(qc.sig0, qc.sigPc3R);
    qc.p0Pc3E = Weight(qc.sig0, qc.sigPc3E);
    qc.p0Pp3G = Weight(qc.sig0, qc.sigPp3G);
    qc.p0Pp3R = Weight(qc.sig0, qc.sigPp3R);
    qc.p0Pp3E = Weight(qc.sig0, qc.sigPp3E);
    qc.p0L3G = Weight(qc.sig0, qc.sigL3G);
    qc.p0L3R = Weight(qc.sig0, qc.sigL3R);
    qc.p0L3E = Weight(qc.sig0, qc.sigL3E);
}

namespace {

// Report line of one file: the label, then the name when the file was given,
// else " ---".
void FileLine(const char* label, bool given, const char* name)
{
    std::cout << label << (given ? name : " ---") << '\n';
}

void YesLine(const char* label, bool yes) { std::cout << label << (yes ? "YES" : " ---") << '\n'; }

// Stations of an estimated troposphere parameter: "YES [BASE,ROVER]",
// "YES [BASE]" or "YES [ROVER]"; " ---" when it is not estimated or no
// station is left to estimate it at.
const char* StationsText(bool estimated, bool base, bool rover)
{
    if (!estimated || (!base && !rover)) return " ---";
    if (base && rover) return "YES [BASE,ROVER]";
    return base ? "YES [BASE]" : "YES [ROVER]";
}

}  // namespace

void PrintArgumetns(QuorelC& qc)
{
    Verbose(qc, "::PrintArgumetns(): PRINTING INPUT ARGUMENTS!");

    std::snprintf(POut::ProgramName, sizeof POut::ProgramName, "%s", kProg);
    std::snprintf(POut::ProgramDescription, sizeof POut::ProgramDescription, "%s",
                  "GNSS SINGLE DIFF. POSITIONING (CODE+PHASE)");
    ProgramTitle();  // the standard output prints fixed from here on

    std::ostream& out = std::cout;
    ProgramSubTitle("PROGRAM SETTINGS AND INPUT PARAMETERS:", 0);
    out << '\n';

    ProgramSubSubTitle("INPUT DATA (FILE NAMES):", 0);
    FileLine("  Apriori coordinate file             : ", qc.isAprCrd, qc.aprcrdfile);
    FileLine("  Observation (SINGLE DIF.) file      : ", true, qc.sdfile);
    FileLine("  Satellite problem file              : ", qc.isSCrx, qc.scrxfile);
    FileLine("  GPS broadcast navigation file       : ", qc.isGPSnav, qc.gnavfile);
    FileLine("  GLONASS broadcast navigation file   : ", qc.isGLNnav, qc.rnavfile);
    FileLine("  GALILEO broadcast navigation file   : ", qc.isGALnav, qc.enavfile);
    FileLine("  MULTI-GNSS precise ephemeris file   : ", qc.isPEph, qc.sp3file);
    FileLine("  MULTI-GNSS precise clock file       : ", qc.isPclk, qc.pclkfile);
    FileLine("  GLONASS frequency channel file      : ", qc.isGLNfrch, qc.glnfreqch);
    FileLine("  Earth rotation parameters file      : ", qc.isPTide, qc.ptidefile);
    FileLine("  Ocean tide loading file (BLQ)       : ", qc.isOTide, qc.otidefile);
    FileLine("  GPT2 mapping function / model file  : ", qc.isGPT2file, qc.gpt2file);
    FileLine("  Ionosphere IONEX model file         : ", qc.isIonx, qc.ionxfile);
    FileLine("  Ionosphere Klobuchar model file     : ", qc.isKlob, qc.ionkfile);
    FileLine("  Ionosphere MyIono model file        : ", qc.isMyion, qc.myionfile);
    FileLine("  Antenna phase center variation file : ", qc.isAtx, qc.atxfile);
    FileLine("  Differential code bias file (P1P2)  : ", qc.isP1P2, qc.dcbp1p2file);
    FileLine("  Differential code bias file (P1C1)  : ", qc.isP1C1, qc.dcbp1c1file);
    FileLine("  Differential code bias file (P2C2)  : ", qc.isP2C2, qc.dcbp2c2file);
    FileLine("  Receiver code tracking type file    : ", qc.isRCodTrc, qc.rctrackfile);
    out << '\n';

    ProgramSubSubTitle("OUTPUT/RESULT FILES:", 0);
    FileLine("  Clock correction file               : ", qc.isClkFile, qc.clkfile);
    FileLine("  Differential code bias output file  : ", qc.isOutDCBFile, qc.estdcbfile);
    FileLine("  Estimated troposphere delays file   : ", qc.isOutTropFile, qc.esttropfile);
    FileLine("  Estimated epoch tropo. delays file  : ", qc.isOutTropEphFile, qc.esttropephfile);
    out << "\n\n";

    ProgramSubSubTitle("PLOTING FILES (GNUPLOT):", 0);
    FileLine("  Kinematic coordinates GNU Plot file : ", qc.isGNUPlotKin, qc.gnuplotKin);
    FileLine("  Static coordinates GNU Plot file    : ", qc.isGNUPlotStat, qc.gnuplotStat);
    FileLine("  Skyplot GNU Plot file               : ", qc.isSkyPlot, qc.skyplotfile);
    out << "\n\n";

    ProgramSubSubTitle("PROCESSING SETTINGS USED:", 0);
    out << "  Satellite systems used in processing:";
    if (qc.isGPS) out << " GPS";
    if (qc.isGLN) out << " GLONASS";
    if (qc.isGAL) out << " GALILEO";
    out << '\n';

    out << "  Code observations used in program   :";
    if (qc.ifC1) out << " C/A";
    if (qc.ifP1) out << " P1";
    if (qc.ifP2) out << " P2";
    if (qc.ifPc3) out << " P3[C/A,P2]";
    if (qc.ifPp3) out << " P3[P1,P2]";
    out << '\n';

    out << "  Phase observations used in program  :";
    if (qc.ifL3) out << " L3";
    if (qc.ifL2) out << " L2";
    if (qc.ifL1) out << " L1";
    out << '\n';

    out << "  Minimum elevation angle             : " << std::setprecision(1) << qc.MinElevation
        << (qc.isMinElev ? " [MANUALLY SET]" : " [DEFAULT VALUE]") << '\n';

    // The options choose the codes; the troposphere object gets them only
    // when the input files are set, so the names come from the codes.
    const char* trpModel = qc.isTrpModel ? gTropModel::TropModelName(qc.TrpModel) : " ---";
    const char* trpMappF = qc.isTrpModel ? gTropModel::TropMappFName(qc.TrpMappFun) : " ---";
    out << "  Troposphere modeling                :" << '\n';
    out << "     Troposphere model                : " << trpModel << '\n';
    out << "     Troposphere mapping function     : " << trpMappF << '\n';

    out << "  Ionosphere modeling                 :" << '\n';
    YesLine("     IONEX model                      : ", qc.isIonx);
    YesLine("     Global Klobuchar parameters      : ", qc.isKlob);
    YesLine("     Iono-free linear combination     : ", qc.ifPc3 || qc.ifPp3 || qc.ifL3);

    // The last applicable source wins.
    const char* dcbSource = " ---";
    if (qc.isGPSnav) dcbSource = "Navigation time group delay";
    if (qc.isIonx) dcbSource = "IONEX DCB values";
    if (qc.isP1P2 || qc.isP1C1 || qc.isP2C2) dcbSource = "DCB values provided by CODE";
    out << "  Differential code biases            : " << dcbSource << '\n';

    out << "  Differential code biases - Ferwin   : ";
    if (qc.isMyDCB)
        out << "YES - " << qc.mydbcfile << '\n';
    else
        out << " ---" << '\n';

    YesLine("  Solid Earth Tide modelling          : ", qc.isSolidTide);
    YesLine("  Modell Phase Wind-Up for phase obs. : ", qc.isPhaseWindUp);
    YesLine("  Remove ecclipsing satelites obs.    : ", qc.isEcclipsing);

    out << "  Observation weighting               : ";
    if (qc.obsP == 0) out << " ---";
    if (qc.obsP == 1) out << "COS(Z) model";
    out << '\n';

    out << "  Reference standard deviatons        :" << '\n' << std::setprecision(4);
    out << "      observation C/A             [m] : " << std::setw(6) << qc.sigC << '\n';
    out << "      observation P1/P2           [m] : " << std::setw(6) << qc.sigP << '\n';
    out << "      observation L1/L2           [m] : " << std::setw(6) << qc.sigL1 << '\n';
    out << "      reference std. dev. apriori [m] : " << std::setw(6) << qc.sig0 << '\n';

    out << "  Blunder detection in observations   : " << '\n';
    out << "      Misclosure vector f [threshold] : ";
    if (qc.isMaxfDiff)
        out << "YES [" << std::setprecision(3) << std::setw(6) << qc.MaxfDiff << " m]" << '\n';
    else
        out << "NO" << '\n';
    out << "      Residual vector v [threshold]   : ";
    if (qc.isThresBlunder)
        out << "YES [" << std::setprecision(2) << std::setw(6) << qc.ThresBlunder << " * STD_V]" << '\n';
    else
        out << "NO" << '\n';

    YesLine("  Antenna phase center modelling      : ", qc.isAtx);

    out << "  Type of processing solution         :" << '\n';
    YesLine("      KINEMATIC                       : ", qc.ifEstKin);
    YesLine("      STATIC                          : ", qc.ifEstSta);

    out << "  Estimation of DCB values            :";
    if (qc.isGPSxdcb) out << " GPS";
    if (qc.isGLNxdcb) out << " GLONASS";
    if (qc.isGALxdcb) out << " GALILEO";
    out << '\n';

    out << "  Estimation of troposphere parameters: "
        << StationsText(qc.ifEstTropo, qc.ifEstTropoB, qc.ifEstTropoR) << '\n';
    out << "      Troposphere interval            : ";
    if (qc.ifEstTropo)
        out << std::setprecision(1) << qc.TropoInterval << " s" << '\n';
    else
        out << " ---" << '\n';
    out << "      Troposphere epoch shift         : ";
    if (qc.ifEstTropo)
        out << std::setprecision(1) << qc.TropoShift << " s" << '\n';
    else
        out << " ---" << '\n';

    // The option checks may leave gradients switched on with no station to
    // estimate them at; such gradients are not estimated.
    const char* gradText = StationsText(qc.ifEstTropoGrad, qc.ifEstTropoGradB, qc.ifEstTropoGradR);
    const bool gradients = std::strcmp(gradText, " ---") != 0;
    out << "  Estimation of gradient tropo. par.  : " << gradText << '\n';
    out << "      Number of gradient intervals    : ";
    if (!gradients)
        out << " ---";
    else if (qc.nTropoGradInt == 0)
        out << " same as ZTDs";
    else
        out << qc.nTropoGradInt;
    out << '\n';

    out << "  Apriori troposphere constraints     : ";
    if (qc.ifTropoSigma)
        out << "YES [" << std::setprecision(3) << std::setw(6) << qc.TropoSigma << " m]" << '\n';
    else
        out << " ---" << '\n';
    out << "\n\n";

    ProgramSubSubTitle("ITERATION PROCESS:", 0);
    out << "  Maximum number of iteration         : " << qc.MaxIter << '\n';
    out.setf(std::ios::scientific, std::ios::floatfield);
    out << "  Iteration process threshold         : " << std::setprecision(2) << qc.IterThres << '\n';
    out.setf(std::ios::fixed, std::ios::floatfield);
    out << "\n\n";
    out.flush();
}

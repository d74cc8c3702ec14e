#include "GNSS/IONEX.h"

#include <fstream>
#include <string>

#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

// The file can't be opened (a FIFO, a socket or a directory is not opened).
[[noreturn]] void CantOpen(const char* ifile) {
    ProgramError("Quorel",
                 std::string("IONEX file can not be opened [") + ifile + "]" + NotRegularWords(ifile) + "!!!");
}

}  // namespace

IONEX::IONEX(IONEXHeader& head, IONEXData& data) : sattmp(0), ihead(head), idata(data) {
    ifile[0] = '\0';
}

void IONEX::SetFile(const char* path) { CopyFileName(ifile, path, sizeof ifile); }

void IONEX::CheckIFile() {
    std::ifstream in = OpenInput(ifile);
    if (!in) CantOpen(ifile);
    ihead.nSat = 0;
    ihead.nStats = 0;
    std::string line;
    prgfield::FieldAt at{"IONEX FILE", ifile, 0};
    while (prgfield::ReadTextLine(in, line, at)) {
        if (line.size() > 255) line.resize(255);
        if (line.find("END OF HEADER") != std::string::npos) return;
        if (line.find("PRN / BIAS / RMS") != std::string::npos) ++ihead.nSat;
        if (line.find("STATION / BIAS / RMS") != std::string::npos) ++ihead.nStats;
    }
    prgfield::FileError(at, "ENDS BEFORE \"END OF HEADER\"!!");
}

void IONEX::ReadFile() {
    prgfield::ReadingFile reading("IONEX FILE", ifile);
    CheckIFile();
    ihead.source = ifile;
    std::ifstream in = OpenInput(ifile);
    if (!in) CantOpen(ifile);
    in >> ihead;
    in >> idata;
}

long double IONEX::CalcIonDelay(const long double& secd, const long double& beta,
                                const long double& la, const long double& elev, const int& Unit,
                                int& Type, const int& tecv) {
    return idata.CalcIonDelay(secd, beta, la, elev, Unit, Type, tecv);
}

double IONEX::GetDCB(unsigned short sat) { return ihead.GetDCB(sat); }

double IONEX::GetDCB(short sat) {
    if (sat < 0) return 0.0;
    sattmp = static_cast<unsigned short>(sat);
    return ihead.GetDCB(sattmp);
}

#include "GNSS/antex.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

using prgfield::HasLabel;

// Header lines up to END OF HEADER: version (columns 1-9), system letter
// (column 21), PCV type (column 1); at counts the lines. False when the file
// ends first.
bool ReadHeader(std::ifstream& in, std::string& line, prgfield::FieldAt& at, float& version,
                char& satsystem, char& pvctype) {
    while (prgfield::ReadTextLine(in, line, at)) {
        if (HasLabel(line, "END OF HEADER")) return true;
        if (HasLabel(line, "ANTEX VERSION / SYST")) {
            char buf[10];
            const std::size_t n = std::min<std::size_t>(9, line.size());
            std::memcpy(buf, line.data(), n);
            buf[n] = '\0';
            version = static_cast<float>(std::strtod(buf, nullptr));
            if (line.size() > 20) satsystem = line[20];
        } else if (HasLabel(line, "PCV TYPE / REFANT")) {
            if (!line.empty()) pvctype = line[0];
        }
    }
    return false;
}

// One warning per satellite type that the kinds of SATTYPENS don't name:
// the record is read as a satellite of its system of an unknown block.
void WarnUnknownType(short kind, const std::string& line, std::vector<std::string>& warned) {
    if (kind != SATTYPENS::BLOCK_UNKNOWN && kind != SATTYPENS::GLONASS_UNKNOWN) return;
    std::string type = line.substr(0, 20);
    type.resize(20, ' ');
    if (std::find(warned.begin(), warned.end(), type) != warned.end()) return;
    warned.push_back(type);
    const bool gps = kind == SATTYPENS::BLOCK_UNKNOWN;
    ProgramWarning("Quorel", std::string(gps ? "GPS" : "GLONASS") + " SATELLITE TYPE >" + type +
                                 "< UNDETERMINED - READ AS " + (gps ? "GPS" : "GLONASS") +
                                 " SATELLITE OF UNKNOWN BLOCK!");
}

// A 20-character field that is empty or blank names nothing.
bool IsBlank(const char* s) {
    for (; *s != '\0'; ++s)
        if (*s != ' ') return false;
    return true;
}

}  // namespace

antex::antex()
    : version(0),
      satsystem(' '),
      pvctype(' '),
      nAntenna(0),
      nGPSSat(0),
      nGLNSat(0),
      nGALSat(0),
      nOtherSat(0),
      nRec(0),
      IxAnt(-1) {
    antfile[0] = '\0';
}

void antex::SetFile(const char* path) {
    CopyFileName(antfile, path, sizeof(antfile));
    if (!FileExists(antfile)) ProgramError("Quorel", InputFrameText("ANTEX FILE DOES NOT EXISTS!", antfile));
}

void antex::ReadFile() {
    prgfield::ReadingFile reading("ANTEX FILE", antfile);
    std::string line;
    line.reserve(512);

    // Pass 1: count the records by kind.
    std::ifstream in = OpenInput(antfile);
    if (!in) ProgramError("Quorel", InputFrameText("ANTEX FILE CAN NOT BE OPENED!", antfile));
    prgfield::FieldAt at{"ANTEX FILE", antfile, 0};
    if (!ReadHeader(in, line, at, version, satsystem, pvctype))
        prgfield::FileError(at, "CORRUPTED - END OF HEADER NOT FOUND!");
    nGPSSat = nGLNSat = nGALSat = nOtherSat = nRec = 0;
    long nStart = 0;
    std::vector<std::string> warned;
    while (prgfield::ReadTextLine(in, line, at)) {
        if (antexns::IsComment(line)) continue;
        if (HasLabel(line, "START OF ANTENNA")) {
            ++nStart;
        } else if (HasLabel(line, "TYPE / SERIAL NO")) {
            const short kind = SATTYPENS::KindOfLine(line);
            WarnUnknownType(kind, line, warned);
            if (SATTYPENS::IsGPS(kind)) ++nGPSSat;
            else if (SATTYPENS::IsGLONASS(kind)) ++nGLNSat;
            else if (kind == SATTYPENS::GALILEO) ++nGALSat;
            else if (kind == SATTYPENS::OTHER_SYSTEM) ++nOtherSat;
            else ++nRec;
        }
    }
    in.close();
    // A record without TYPE / SERIAL NO still has its own table row.
    nAntenna = nGPSSat + nGLNSat + nGALSat + nOtherSat + nRec;
    if (nStart > nAntenna) nAntenna = nStart;

    // Pass 2: read them.
    AT_PCV = matrix<AntennaPCV>(static_cast<int>(nAntenna), 1);
    IxAnt = -1;
    std::ifstream in2 = OpenInput(antfile);
    if (!in2) ProgramError("Quorel", InputFrameText("ANTEX FILE CAN NOT BE OPENED!", antfile));
    at.line = 0;
    ReadHeader(in2, line, at, version, satsystem, pvctype);
    for (long i = 0; i < nAntenna; ++i) {
        bool start = false;
        while (prgfield::ReadTextLine(in2, line, at)) {
            if (!antexns::IsComment(line) && HasLabel(line, "START OF ANTENNA")) {
                start = true;
                break;
            }
        }
        if (!start)
            prgfield::FileError(at, "CORRUPTED - START OF ANTENNA OF RECORD " + std::to_string(i + 1) + " NOT FOUND!");
        AT_PCV(i).ReadFile(in2, line, at);
    }
}

void antex::NameCheck(const char* name) const {
    if (antexns::PrintWarns && std::strlen(name) != 20)
        ProgramError("Quorel", "ANTENNA NAME MUST HAVE 20 CHARACTERS!");
}

bool antex::NameMatches(const AntennaPCV& rec, const char* name) const {
    // Satellite antennas and records without a type are never a receiver's.
    if (rec.PCVType != SATTYPENS::RECEIVER || IsBlank(rec.AntennaName)) return false;
    return std::strstr(name, rec.AntennaName) != nullptr;
}

// The record's serial, 20 characters with their blanks, occurs in serial;
// or it names an antenna and serial gives that name without the blanks
// (the observation header's serial need not be padded to 20 characters).
bool antex::SerialMatches(const AntennaPCV& rec, const char* serial) const {
    if (std::strstr(serial, rec.AntennaSerial) != nullptr) return true;
    const std::string own = prgfield::Trimmed(rec.AntennaSerial);
    return !own.empty() && own == prgfield::Trimmed(serial);
}

void antex::SetAntenna(const char* name) {
    IxAnt = -1;
    NameCheck(name);
    // The type's record without a serial (the type mean) serves before an
    // individually calibrated antenna's record that a user listed first.
    for (long i = 0; i < nAntenna; ++i) {
        if (NameMatches(AT_PCV(i), name) && IsBlank(AT_PCV(i).AntennaSerial)) {
            IxAnt = i;
            return;
        }
    }
    for (long i = 0; i < nAntenna; ++i) {
        if (NameMatches(AT_PCV(i), name)) {
            IxAnt = i;
            return;
        }
    }
    if (antexns::PrintWarns) {
        const std::string msg = std::string("ANTENNA: ") + name +
                                " NOT FOUND IN ANTEX FILE - SETING ALL CALIBRATION PARAMETERS TO ZERO!";
        if (warned.First(msg)) ProgramWarningCout("Quorel", msg);
    }
}

void antex::SetAntenna(const char* name, const char* serial) {
    IxAnt = -1;
    NameCheck(name);
    for (long i = 0; i < nAntenna; ++i) {
        const AntennaPCV& rec = AT_PCV(i);
        if (NameMatches(rec, name) && SerialMatches(rec, serial)) {
            IxAnt = i;
            return;
        }
    }
}

void antex::SetAntenna(const char* name, const char* serial, const mjd& epoch) {
    IxAnt = -1;
    NameCheck(name);
    for (long i = 0; i < nAntenna; ++i) {
        const AntennaPCV& rec = AT_PCV(i);
        if (NameMatches(rec, name) && SerialMatches(rec, serial) &&
            rec.ValidFrom <= epoch && epoch <= rec.ValidTo) {
            IxAnt = i;
            return;
        }
    }
}

void antex::SetSatellite(const short& number, const mjd& epoch) {
    IxAnt = -1;
    // Receiver records carry number 0; no satellite has it.
    if (number > 0) {
        for (long i = 0; i < nAntenna; ++i) {
            const AntennaPCV& rec = AT_PCV(i);
            if (rec.SatID == number && rec.ValidFrom <= epoch && epoch <= rec.ValidTo) {
                IxAnt = i;
                return;
            }
        }
    }
    if (antexns::PrintWarns) {
        char msg[128];
        std::snprintf(msg, sizeof(msg),
                      "SATELLITE: %d NOT FOUND IN ANTEX FILE - SETING ALL CALIBRATION PARAMETERS TO ZERO!",
                      static_cast<int>(number));
        if (warned.First(msg)) ProgramWarningCout("Quorel", msg);
    }
}

void antex::GetAntennaOffset(neu& offset, short carrier) {
    offset = neu(0, 0, 0);
    if (carrier < antexns::FREQ1G || carrier > antexns::FREQ7E) {
        const char* msg = "FREQUENCY TYPE NOT PROPER (GETTING ANTENNA OFFSET)!";
        if (warned.First(msg)) ProgramWarningCout("Quorel", msg);
        return;
    }
    if (IxAnt < 0) return;
    const AntennaPCV& rec = AT_PCV(IxAnt);
    switch (carrier) {
        case antexns::FREQ1G: offset = rec.PC_G01; break;
        case antexns::FREQ2G: offset = rec.PC_G02; break;
        case antexns::FREQ1R: offset = rec.PC_R01; break;
        case antexns::FREQ2R: offset = rec.PC_R02; break;
        case antexns::FREQ1E: offset = rec.PC_E01; break;
        default: offset = rec.PC_E07; break;
    }
}

void antex::GetAntennaPCV(double zen, double azm, double& g1, double& g2, double& r1, double& r2,
                          double& e1, double& e7) {
    g1 = g2 = r1 = r2 = e1 = e7 = 0.0;
    if (IxAnt < 0) return;
    AT_PCV(IxAnt).GetAntennaPCV(zen, azm, g1, g2, r1, r2, e1, e7);
}

bool antex::IsBlockIIR() const {
    if (IxAnt < 0) return false;
    const short t = AT_PCV(IxAnt).PCVType;
    return t >= SATTYPENS::BLOCK_IIR && t <= SATTYPENS::BLOCK_IIRM;
}

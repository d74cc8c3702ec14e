// IONEX file object: reads the header (with its code-bias block) and the
// maps of an IONEX file into an IONEXHeader and an IONEXData, and forwards
// the delay computation.
//
// Format: Schaer, S., Gurtner, W., Feltens, J. (1998): IONEX: The IONosphere
// Map EXchange Format Version 1.
//
// Call order: SetFile, ReadFile, then CalcIonDelay / GetDCB.
#pragma once

#include "GNSS/IONEXData.h"
#include "GNSS/IONEXHeader.h"

class IONEX {
public:
    char ifile[512];         // path
    unsigned short sattmp;   // scratch satellite number
    IONEXHeader& ihead;      // header object filled by ReadFile
    IONEXData& idata;        // data object filled by ReadFile

    IONEX(IONEXHeader& head, IONEXData& data);

    // Copies the path (at most 511 characters, else an error frame).
    void SetFile(const char* path);
    // Pre-scan, then header and maps. A file that can't be opened, or any
    // reading error, ends the run with an error frame.
    void ReadFile();
    // Pre-scan up to "END OF HEADER": counts the satellite and station lines
    // of the code-bias block into ihead.nSat and ihead.nStats.
    void CheckIFile();

    // IONEXData::CalcIonDelay (units and arguments as declared there).
    long double CalcIonDelay(const long double& secd, const long double& beta,
                             const long double& la, const long double& elev, const int& Unit,
                             int& Type, const int& tecv);

    // Code bias [s] of the satellite from the header block; 0 when not listed.
    double GetDCB(unsigned short sat);
    double GetDCB(short sat);
};

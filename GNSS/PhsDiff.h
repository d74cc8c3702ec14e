// The single-differences observation file: checks that it can be opened,
// counts its epochs and records, sizes the store once and reads header and
// records in two linear passes.
#pragma once

#include "GNSS/PhsDiffData.h"
#include "GNSS/PhsDiffHeader.h"

class PhsDiff {
public:
    char sdfile[256];      // path of the file (at most 255 characters)
    PhsDiffHeader& rhead;  // header filled by ReadFile
    PhsDiffData& rdata;    // records filled by ReadFile
    long nepoch;           // epochs counted by CountRec
    long nobsall;          // records counted by CountRec

    PhsDiff(PhsDiffHeader& head, PhsDiffData& data);
    PhsDiff(const PhsDiff&) = delete;
    PhsDiff& operator=(const PhsDiff&) = delete;

    // Stores the path; a file that can't be opened for reading (or a path
    // longer than 255 characters) ends the run through ProgramError.
    void SetFile(const char* path);
    // CountRec, sizes the records, then reads header and records. Call after SetFile.
    void ReadFile();
    // First pass: reads the header and, when it announces records, counts
    // the epoch lines (blank lines between epochs are not counted) and the
    // records they announce. A header value or an epoch line that the
    // readers refuse, a difference level other than 1 or a file that ends
    // before the announced records end the run through ProgramError naming
    // the file and the line.
    void CountRec();
    // Without P2 and with C2 the P2 column becomes a copy of C2 and the
    // header's P2 flag is set; otherwise nothing changes.
    void copyC2toP2();
    // Header and records to the standard output.
    void PrintFile();

private:
    // Counts the epoch lines and their records after the header.
    void CountEpochs(std::istream& f, SdSource& src);
};

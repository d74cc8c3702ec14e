#include "GNSS/PhsDiff.h"

#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <string>

#include "PROGINC/prgfield.h"
#include "PROGINC/prgutil.h"

namespace {

// Stream buffer of each pass: large reads keep the passes linear and fast.
constexpr std::size_t kStreamBuffer = 1 << 20;

[[noreturn]] void CantOpen(const char* path) {
    ProgramError("Quorel", InputFrameText("PhsDiff FILE CAN NOT BE OPENED!", path));
}

// Opens the file for reading with its own buffer; ends the run when it can't
// (a FIFO or a pipe is refused before it is opened: the file is read twice).
void OpenSdFile(std::ifstream& f, const char* path, std::unique_ptr<char[]>& buf) {
    if (NotRegularFile(path)) CantOpen(path);
    buf.reset(new char[kStreamBuffer]);
    f.rdbuf()->pubsetbuf(buf.get(), static_cast<std::streamsize>(kStreamBuffer));
    f.open(path, std::ios::in | std::ios::binary);
    if (!f.is_open()) CantOpen(path);
}

// Skips one line; false when the stream has no line left.
bool SkipSdLine(std::istream& is) {
    is.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return is.gcount() > 0;
}

}  // namespace

PhsDiff::PhsDiff(PhsDiffHeader& head, PhsDiffData& data)
    : rhead(head), rdata(data), nepoch(0), nobsall(0) {
    sdfile[0] = '\0';
}

void PhsDiff::SetFile(const char* path) {
    CopyFileName(sdfile, path, sizeof(sdfile));
    if (!FileExists(sdfile)) CantOpen(sdfile);
}

void PhsDiff::CountRec() {
    std::ifstream f;
    std::unique_ptr<char[]> buf;
    OpenSdFile(f, sdfile, buf);
    // The header is parsed (and checked) the same way as by the reader.
    SdSource src{sdfile, 0};
    PhsDiffHeader head;
    head.Read(f, src);
    if (head.HasObservations) rhead.HasObservations = true;
    nepoch = 0;
    nobsall = 0;
    if (head.HasObservations) {
        if (head.diffLevel != 1) {
            const std::string msg = "SINGLE DIFFERENCES FILE WITH DIFFERENCE LEVEL " +
                                    std::to_string(head.diffLevel) +
                                    " CAN NOT BE READ - ONLY LEVEL 1 IS SUPPORTED!";
            ProgramError("Quorel", FileFrameText(msg, sdfile));
        }
        CountEpochs(f, src);
    }
    f.close();
}

void PhsDiff::CountEpochs(std::istream& f, SdSource& src) {
    char line[SD_MAXLINE + 2];  // and a carriage return
    int len = 0;
    for (;;) {
        const SdLine st = ReadSdLine(f, line, sizeof(line), len, src);
        if (st == SdLine::END) break;
        if (st == SdLine::TOOLONG) SdEpochError(src.At(), "LINE LONGER THAN 1022 CHARACTERS", nepoch);
        if (IsBlankSdLine(line, len)) continue;  // e.g. a trailing empty line
        SdEpochLine ep;
        ReadSdEpochLine(line, len, nepoch, src, ep);
        // Records missing at the end of the file: the epoch line that
        // announces them is named.
        const prgfield::FieldAt epochAt = src.At();
        for (long i = 0; i < ep.n; ++i, ++src.line)
            if (!SkipSdLine(f)) SdEpochError(epochAt, "ENDS BEFORE ALL ANNOUNCED RECORDS", nepoch);
        ++nepoch;
        nobsall += ep.n;
    }
}

void PhsDiff::ReadFile() {
    prgfield::ReadingFile reading("SINGLE DIFFERENCES FILE", sdfile);
    CountRec();
    rdata.SetNRecords(nepoch, nobsall);
    std::ifstream f;
    std::unique_ptr<char[]> buf;
    OpenSdFile(f, sdfile, buf);
    SdSource src{sdfile, 0};
    rhead.Read(f, src);
    rdata.Read(f, src);
    f.close();
}

void PhsDiff::copyC2toP2() {
    if (!rhead.HasP2() && rhead.HasC2()) {
        rdata.P2 = rdata.C2;
        rhead.iP2 = true;
    }
}

void PhsDiff::PrintFile() {
    std::cout << rhead;
    std::cout << rdata;
}

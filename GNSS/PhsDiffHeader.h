// Header of the single-differences observation file: identification,
// equipment and a-priori positions of the base and the rover, the difference
// level and the observation types with one presence flag per type.
//
// Header layout (columns from 0, lines of at most 510 characters):
//   line 1: contains SINGLE_DIFFERENCES, DOUBLE_DIFFERENCES or TRIPLE_DIFFERENCES
//   "MARKER NAME     :" and MARKER NUMBER, RECEIVER TYPE, ANTENNA TYPE,
//       ANTENNA SERIAL: base length n in columns 17-19, the base text in the
//       n characters from column 21, the rover length at column 21+n, the
//       rover text from column 25+n
//   "XYZ POSITION    :" base X, Y, Z at columns 17, 31, 45; rover at 61, 75, 89 [m]
//   "DELTA N/E/U     :" base N, E, U at columns 17, 29, 41; rover at 53, 65, 77 [m]
//   "# & TYPES OF OBS:" number of types at column 17, type k in the three
//       characters from column 21+3k (" C1", " L2", ...)
//   "DIFFERENCE LEVEL:" level at column 17
//   "END OF HEADER 1": a '1' in column 14 announces epoch records
// Numbers fill their fields (a blank field reads 0); positions are 0 or
// within 6300-6500 km of the geocentre, eccentricities within 100 m, the
// level 1-3. Anything else ends the run with a frame naming file, line and
// field.
#pragma once

#include <iosfwd>
#include <string>

#include "PROGINC/prgfield.h"

#include "GNSS/neu.h"
#include "GNSS/xyz.h"
#include "matrix/matrix.h"

// Where the single-differences reader stands: the file name and the number
// of the last line read (from 1), for the error frames.
struct SdSource {
    std::string file;
    long line = 0;
    // Kind, file and line for the shared field checks.
    prgfield::FieldAt At() const { return {"SINGLE DIFFERENCES FILE", file, line}; }
};

class PhsDiffHeader {
public:
    // Index of the two-entry members.
    enum { BASE = 0, ROVER = 1 };
    // Observation type codes: the code is the type's position in this list.
    enum ObsType : short {
        C1 = 0, P1, P2, L1, L2, C2, S1, S2, D1, D2, C5, L5, D5, S5,
        C6, L6, D6, S6, C7, L7, D7, S7, C8, L8, D8, S8
    };
    static constexpr int NTYPES = 26;
    // Code of a header position whose type was not recognised.
    static constexpr short UNKNOWN = -1;
    // Widths of the texts (characters, without the terminator).
    static constexpr int NAMEWIDTH = 60;
    static constexpr int TEXTWIDTH = 20;
    // Longest header line (characters, without the line end).
    static constexpr int MAXLINE = 510;

    char mname[2][NAMEWIDTH + 1];      // marker names
    char mnumber[2][TEXTWIDTH + 1];    // marker numbers
    char rectype[2][TEXTWIDTH + 1];    // receiver types
    char anttype[2][TEXTWIDTH + 1];    // antenna types
    char antserial[2][TEXTWIDTH + 1];  // antenna serial numbers
    bool HasObservations;              // END OF HEADER announces epoch records
    bool IsValid;                      // the first line was recognised
    matrix<xyz> X0;                    // a-priori marker positions [m], 2 entries
    matrix<neu> Dp;                    // antenna eccentricities N, E, U [m], 2 entries
    short nobs;                        // number of observation types
    matrix<short> obs;                 // type code of each record position (UNKNOWN if not recognised)
    short diffLevel;                   // difference level, 1 at construction
    float interval;                    // usual epoch spacing [s], set by the record reader

    // Presence flags of the observation types.
    bool iC1, iP1, iP2, iL1, iL2, iC2, iS1, iS2, iD1, iD2, iC5, iL5, iD5, iS5;
    bool iC6, iL6, iD6, iS6, iC7, iL7, iD7, iS7, iC8, iL8, iD8, iS8;
    // Flags of the combination columns, set when a column is formed.
    bool iPC1, iPC3, iPP3, iL3, iL4, iMW, iPC4, iPP4, iLC5, iCL1;

    // Empty texts, zero positions, no types, level 1, every flag false.
    PhsDiffHeader();

    short GetNObs() const { return nobs; }
    float GetInterval() const { return interval; }
    bool HasC2() const { return iC2; }
    bool HasP2() const { return iP2; }
    bool HasL7() const { return iL7; }

    // Presence flag of type code t (0..NTYPES-1).
    bool& TypeFlag(int t);
    // Two-character name of type code t ("??" outside the table).
    static const char* TypeName(int t);

    // Reads the header from a stream at the start of the file; leaves the
    // stream on the first line after END OF HEADER. A first line without the
    // difference keyword, a line longer than 510 characters, a type count
    // that its line can't hold, or the end of the file before END OF HEADER
    // end the run through ProgramError.
    // Values outside the limits above end the run the same way; a stream
    // read names the file "[STREAM]".
    friend std::istream& operator>>(std::istream& is, PhsDiffHeader& h);
    // The same, naming src.file and counting the lines read in src.line.
    std::istream& Read(std::istream& is, SdSource& src);
    // Writes the header in the layout above (positions and eccentricities
    // with 4 decimals).
    friend std::ostream& operator<<(std::ostream& os, const PhsDiffHeader& h);

private:
    void ParseLine(const char* line, int len, const SdSource& src);
    void ReadTypes(const std::string& line, const prgfield::FieldAt& at);
};

// Result of reading one text line.
enum class SdLine { OK, END, TOOLONG };

// Reads one line of at most size-2 characters into buf (terminated; a
// trailing carriage return is removed first, so buf holds room for it) and
// its length into len. END at the end of the stream; TOOLONG when the line
// has more characters (the stream may then be left in the failed state).
SdLine ReadSdLine(std::istream& is, char* buf, int size, int& len);
// The same, counting in src.line every line read (a line too long too; not
// the end of the stream).
SdLine ReadSdLine(std::istream& is, char* buf, int size, int& len, SdSource& src);

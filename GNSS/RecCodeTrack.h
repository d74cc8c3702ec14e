// Receiver list of code-tracking techniques: which code types a receiver
// type tracks (P1/P2, C1/P2 or C1 with cross-correlated X2).
//
// A receiver's entry is the first line containing its name: the number of
// frequencies is the digit in column 23 and the first code type stands in
// columns 29-30 ("C1" or "P1"); with two frequencies the second code type
// stands in columns 29-30 of the next line ("P2" or "X2").
#pragma once

class RecCodeTrack {
public:
    // Code-tracking classes.
    enum : short { P1P2 = 0, C1P2 = 1, C1X2 = 2 };

    RecCodeTrack();

    // Stores the path (at most 255 characters); a file that can't be opened
    // for reading (or a FIFO, a socket, a folder) ends the run with
    // "RECEIVER LIST FILE CAN NOT BE OPENED [path] (CODE TRACKING TECHNIQUE)!".
    void SetFile(const char* path);

    // Code-tracking class of the receiver type rnxRec; P1P2 with a warning
    // when the receiver is not listed (an empty name is never listed) or its
    // entry gives no known pair of code types.
    short GetRecCodeTrack(const char* rnxRec);
    // True when a line of the file contains the receiver name (never for an
    // empty name).
    bool CheckRecName(const char* rnxRec);
    bool GetRecType(const char* receiver);

private:
    char file[256];
};

// Outputs that would destroy an input or another output: every file that a
// run writes is compared with every input file named on the command line and
// with the other outputs, by the file's identity (device and inode, so that
// hard and symbolic links are caught) where the file exists, and by its
// resolved path where it does not exist yet (a dangling symbolic link by the
// path its chain of links ends at).
#pragma once

#include <string>
#include <vector>

// One file named by a file option.
struct NamedFile {
    std::string option;  // the option as frames name it: "-eg", "-gps", "-wo"
    std::string path;    // the name as given
    bool output;         // the run writes the file
};

// Ends the run with an error frame (exit code 1) at the first output that is
// the same file as an input or as another output, naming both options and
// the path (each option's own path when the two names differ):
//   "OUTPUT FILE -gps IS THE INPUT FILE -eg [path] - NO FILE WRITTEN!"
//   "OUTPUT FILES -gps AND -gpk ARE ONE FILE [path] - NO FILE WRITTEN!"
// Files are compared in the order given; empty names are skipped, and so are
// existing files that are not regular files (an output to /dev/null or to a
// FIFO; an input of that kind is refused by its own check). Call before any
// output is opened.
void RefuseSharedFiles(const std::vector<NamedFile>& files);

// Scratch files of one run: a file of its own that no other run can open by
// mistake, created exclusively and removed on every way out of the process.
//
// Call order: CreateScratchFile, use the file by its name, then
// RemoveScratchFile. Between the two the file is removed when the process
// ends through exit (every error frame) or by SIGINT, SIGTERM or SIGHUP;
// only the process that created it removes it (a forked child that ends
// leaves it alone). One file is registered at a time: a second
// CreateScratchFile before RemoveScratchFile takes over the registration.
#pragma once

#include <string>

// Creates an empty file named prefix followed by six random characters,
// exclusively (mkstemp, mode 0600): in the working directory, and when that
// fails (a folder that can't be written) in the system's temporary folder
// ($TMPDIR, else /tmp). name receives the created path ("Ambiq.bA1b2C3" in
// the working directory, "/tmp/Ambiq.bA1b2C3" in the temporary folder).
// Signals that were ignored stay ignored. Returns false, with name the last
// template tried (ending in XXXXXX), when no folder takes the file.
bool CreateScratchFile(const char* prefix, std::string& name);

// Removes the file name and, when it is the registered file, ends its
// registration (also when the removal fails). The signals above wait
// meanwhile: one that comes in finds the file gone, never still there and
// no longer registered. Returns false when the file could not be removed.
bool RemoveScratchFile(const char* name);

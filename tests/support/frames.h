// Expected console texts for tests: the program's error and warning frames,
// a class's own error frame, and small checks on captured output.
#pragma once

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testutil.h"

namespace qtest {

// Fatal frame of ProgramError("Quorel", text) as written to standard output.
inline std::string ErrorFrame(const std::string& text)
{
    return "\n**** Quorel: Error -> " + text + " ****\n     Exiting Quorel ... \n\n";
}

// Frame of ProgramWarning("Quorel", text).
inline std::string WarningFrame(const std::string& text)
{
    return "\n#### Quorel: Warning -> " + text + " ####\n     Continuing Quorel ... \n\n";
}

// Fatal frame a value class prints with its own name.
inline std::string ClassErrorFrame(const std::string& cls, const std::string& text)
{
    return "\n**** " + cls + ": Error -> " + text + " ****\n     Exiting class " + cls + " ... \n";
}

// Runs fn in a child and expects it to end with exit code 1 and the class's
// own error frame on standard output, nothing on standard error.
inline void ExpectClassFrame(const std::function<void()>& fn, const std::string& cls, const std::string& msg)
{
    const RunResult r = RunChild(fn);
    EXPECT_EQ(r.exitCode, 1) << msg;
    EXPECT_EQ(r.out, ClassErrorFrame(cls, msg));
    EXPECT_EQ(r.err, "");
}

inline bool Contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

inline bool EndsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The text with the six characters that make each scratch file's name
// ("Ambiq.b" and six letters or digits) the run's own written as XXXXXX, so
// that messages naming the file compare exactly.
inline std::string MaskScratchNames(std::string text)
{
    const std::string prefix = "Ambiq.b";
    for (std::string::size_type at = text.find(prefix); at != std::string::npos;
         at = text.find(prefix, at + 1)) {
        const std::string::size_type tail = at + prefix.size();
        if (tail + 6 > text.size()) break;
        bool own = true;
        for (std::string::size_type k = tail; k < tail + 6; ++k)
            own = own && std::isalnum(static_cast<unsigned char>(text[k])) != 0;
        if (own) text.replace(tail, 6, "XXXXXX");
    }
    return text;
}

// Number of places where part occurs in s (counted without overlap).
inline std::size_t CountOf(const std::string& s, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = s.find(part); !part.empty() && at != std::string::npos; at = s.find(part, at + part.size()))
        ++n;
    return n;
}

// The lines of a text without their '\n'; a last line without '\n' counts,
// an empty text has none.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0, nl;
    while ((nl = text.find('\n', start)) != std::string::npos) {
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace qtest

// Builders of satellite problem list records, written column by column in
// the list's layout.
#pragma once

#include <cstdio>
#include <string>

namespace crxfix {

// Writes text into line from column col, widening the line with blanks.
inline void Put(std::string& line, std::size_t col, const std::string& text)
{
    if (line.size() < col + text.size()) line.resize(col + text.size(), ' ');
    line.replace(col, text.size(), text);
}

// A problem record (without '\n'): satellite from column 1, problem digit in
// column 14, action from column 21, start from column 32, end (when given)
// from column 53.
inline std::string Rec(int sat, int problem, const std::string& from, const std::string& to = "")
{
    std::string l;
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%3d", sat);
    Put(l, 1, buf);
    std::snprintf(buf, sizeof(buf), "%2d", problem);
    Put(l, 13, buf);
    Put(l, 21, " 0");
    Put(l, 32, from);
    if (!to.empty()) Put(l, 53, to);
    return l;
}

}  // namespace crxfix

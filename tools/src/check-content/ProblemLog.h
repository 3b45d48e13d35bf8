#pragma once
#include <set>
#include <string>
#include <vector>

// The problems found, one line each, in the order met; a line already
// reported is not repeated (a picture named by ten scenes is missing once).
class ProblemLog {
public:
    // "<file>: <what>"; an empty file name gives just the text.
    void add(const std::string& file, const std::string& what);
    // A line that already names its file (the engine's log lines do).
    void addLine(const std::string& line);

    bool empty() const { return _lines.empty(); }
    const std::vector<std::string>& lines() const { return _lines; }

private:
    std::vector<std::string> _lines;
    std::set<std::string> _seen;
};

#include "ProblemLog.h"

void ProblemLog::add(const std::string& file, const std::string& what) {
    addLine(file.empty() ? what : file + ": " + what);
}

void ProblemLog::addLine(const std::string& line) {
    // One line per problem, whatever the text carried.
    std::string flat;
    flat.reserve(line.size());
    for (char c : line) flat += (c == '\n' || c == '\r') ? ' ' : c;
    if (_seen.insert(flat).second) _lines.push_back(flat);
}

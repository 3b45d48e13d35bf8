#pragma once
#include <map>
#include <string>

#include "ProblemLog.h"

// Pictures the game will load: PNG files within the loader's size limits
// that decode whole. Each file is looked at once; what is wrong with it is
// reported under its own name, and callers report who asked for a missing one.
class PictureCheck {
public:
    enum class Status { Good, Missing, Bad };

    explicit PictureCheck(ProblemLog& log) : _log(log) {}

    Status check(const std::string& root, const std::string& name);
    // As check, and when the picture is missing, reports it as `referrer`'s
    // problem ("<what> <name> is missing"). True for a good picture.
    bool require(const std::string& root, const std::string& name, const std::string& referrer,
                 const std::string& what);
    // Pixel size of a picture check() found good.
    bool size(const std::string& root, const std::string& name, int& w, int& h);

private:
    struct Result {
        Status status = Status::Missing;
        int w = 0;
        int h = 0;
    };
    const Result& look(const std::string& root, const std::string& name);

    ProblemLog& _log;
    std::map<std::string, Result> _seen;
};

#pragma once
#include <string>

#include "PictureCheck.h"
#include "ProblemLog.h"

// The motocross scene held in the program: it loads with nothing skipped,
// and every picture it names is there in each of the bike's colour folders.
class BikeCheck {
public:
    // The picture folder words of the rides (the scene names the first).
    static constexpr const char* kColours[] = {"Motocross_Orange", "Motocross_Yellow",
                                               "Motocross_Green_", "Motocross_Purple",
                                               "Motocross_Neon"};

    BikeCheck(ProblemLog& log, PictureCheck& pictures) : _log(log), _pictures(pictures) {}

    void check(const std::string& root);

private:
    ProblemLog& _log;
    PictureCheck& _pictures;
};

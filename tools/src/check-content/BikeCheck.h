#pragma once
#include <string>

#include "PictureCheck.h"
#include "ProblemLog.h"

// The motocross scene held in the program: it loads with nothing skipped,
// and every picture it names is there in each of the bike's colour folders.
// The bicycle's scene file: it loads with nothing skipped, names the bodies,
// joints and sensor the bicycle rides with, and its pictures are there.
class BikeCheck {
public:
    // The picture folder words of the rides (the scene names the first).
    static constexpr const char* kColours[] = {"Motocross_Orange", "Motocross_Yellow",
                                               "Motocross_Green_", "Motocross_Purple",
                                               "Motocross_Neon"};

    BikeCheck(ProblemLog& log, PictureCheck& pictures) : _log(log), _pictures(pictures) {}

    void check(const std::string& root);
    void checkBicycle(const std::string& root, const std::string& file);

private:
    ProblemLog& _log;
    PictureCheck& _pictures;
};

#pragma once
#include <string>

#include "BikeCheck.h"
#include "DataCheck.h"
#include "ParticleCheck.h"
#include "PictureCheck.h"
#include "ProblemLog.h"
#include "SceneCheck.h"

// The content checker: over a whole assets folder, or file by file.
class ContentChecker {
public:
    // Files the program itself opens during a race, by the names it uses.
    static const char* const kRaceFiles[];

    ContentChecker();
    ~ContentChecker();
    ContentChecker(const ContentChecker&) = delete;
    ContentChecker& operator=(const ContentChecker&) = delete;

    // The data files and all they name, the built-in bike's pictures, the
    // files a race opens, and every scene, picture and particle file below.
    void checkAssetsFolder(const std::string& root);
    // One file by its kind: scene or data JSON, particle plist or PNG.
    void checkFile(const std::string& path);

    const ProblemLog& problems() const { return _log; }

private:
    void checkSound(const std::string& root, const std::string& name);
    static SceneCheck::Role roleOf(const std::string& name);

    ProblemLog _log;
    PictureCheck _pictures;
    SceneCheck _scenes;
    ParticleCheck _particles;
    DataCheck _data;
    BikeCheck _bike;
};

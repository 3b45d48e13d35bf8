// rube-inspect FILE...: loads each RUBE scene file with our reader into a
// fresh world and prints what was built and what was skipped, so content
// authors see at once which items the game will leave out and why.
#include "rube/b2dJson.h"

#include <box2d/box2d.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Larger than any scene we ship by far; a bigger file is not a scene.
constexpr std::streamoff kMaxFileBytes = 64 * 1024 * 1024;

bool readFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open file";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileBytes) {
        error = "file is too large or unreadable";
        return false;
    }
    in.seekg(0, std::ios::beg);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "read error";
        return false;
    }
    return true;
}

// Prints the block for one file; false when it could not be read or parsed.
bool inspect(const std::string& path) {
    std::string text;
    std::string error;
    if (!readFile(path, text, error)) {
        std::fprintf(stderr, "rube-inspect: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    b2dJson json;
    std::unique_ptr<b2World> world(json.readFromString(text, error));
    if (!world) {
        std::fprintf(stderr, "rube-inspect: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::vector<b2Body*> bodies;
    std::vector<b2Fixture*> fixtures;
    std::vector<b2Joint*> joints;
    std::vector<b2dJsonImage*> images;
    json.getAllBodies(bodies);
    json.getAllFixtures(fixtures);
    json.getAllJoints(joints);
    json.getAllImages(images);
    std::printf("bodies=%zu fixtures=%zu joints=%zu images=%zu\n", bodies.size(), fixtures.size(),
                joints.size(), images.size());

    std::map<std::string, int> types;  // sorted by name
    for (b2Joint* j : joints) ++types[json.getJointTypeName(j)];
    std::string line = "joint-types";
    for (const auto& t : types) line += " " + t.first + "=" + std::to_string(t.second);
    std::printf("%s\n", line.c_str());

    const std::vector<std::string>& skipped = json.getSkipped();
    std::printf("skipped=%zu\n", skipped.size());
    for (const std::string& s : skipped) std::printf("%s\n", s.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: rube-inspect FILE...\n");
        return 2;
    }
    bool allRead = true;
    const bool several = argc > 2;
    for (int i = 1; i < argc; ++i) {
        if (several) std::printf("file %s\n", argv[i]);
        std::fflush(stdout);
        if (!inspect(argv[i])) allRead = false;
        std::fflush(stdout);
    }
    return allRead ? 0 : 1;
}

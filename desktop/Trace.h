#pragma once
#include <cstdio>
#include <string>
#include <typeinfo>

class BaseDialog;
namespace eng {
class Scene;
}

// --trace: one stdout line per scene change ("scene <root layer class>"),
// per notification posted ("notify <name>") and per dialog shown ("dialog
// <dialog class>"), flushed at once so a test that reads the pipe sees them
// as they happen.
class Trace {
public:
    explicit Trace(std::FILE* out = stdout) : _out(out) {}
    ~Trace();

    // Hooks into the Director and the notification centre.
    void install();
    void uninstall();

    void sceneChanged(eng::Scene* scene);
    void notificationPosted(const std::string& name);
    void dialogShown(BaseDialog* dialog);

    // The class of the scene's first child (its root layer), or of the scene
    // itself when it has no child.
    static std::string sceneName(eng::Scene* scene);
    // Demangled, without namespaces ("game::LandingLayer" -> "LandingLayer").
    static std::string className(const std::type_info& type);

private:
    void line(const char* kind, const std::string& text);

    std::FILE* _out;
    bool _installed = false;
};

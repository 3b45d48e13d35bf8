/*
 * Puts callbacks into the director, the notification centre and the dialogs, and prints each event
 * as a kind and a text through line(). The callbacks capture this, so the destructor takes them
 * out again.
 */
#include "desktop/Trace.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/director/Director.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "game/dialogs/BaseDialog.h"

Trace::~Trace() { uninstall(); }

void Trace::install() {
    eng::Director::getInstance()->setSceneChangeHook([this](eng::Scene* scene) { sceneChanged(scene); });
    eng::NotificationCenter::getInstance()->setPostHook(
        [this](const std::string& name) { notificationPosted(name); });
    BaseDialog::setShownHook([this](BaseDialog* dialog) { dialogShown(dialog); });
    _installed = true;
}

// Does nothing unless installed, so a Trace that never hooked in leaves the present hooks alone.
void Trace::uninstall() {
    if (!_installed) return;
    _installed = false;
    if (eng::Director::isAlive()) eng::Director::getInstance()->setSceneChangeHook(nullptr);
    eng::NotificationCenter::getInstance()->setPostHook(nullptr);
    BaseDialog::setShownHook(nullptr);
}

void Trace::sceneChanged(eng::Scene* scene) { line("scene", sceneName(scene)); }

void Trace::notificationPosted(const std::string& name) { line("notify", name); }

void Trace::dialogShown(BaseDialog* dialog) {
    // Dereferencing yields the dialog's actual class, where the pointer's type would always name
    // BaseDialog.
    if (dialog) line("dialog", className(typeid(*dialog)));
}

void Trace::line(const char* kind, const std::string& text) {
    std::fprintf(_out, "%s %s\n", kind, text.c_str());
    std::fflush(_out);
}

std::string Trace::sceneName(eng::Scene* scene) {
    if (!scene) return "none";
    const auto& children = scene->getChildren();
    const eng::Node* root = children.empty() ? scene : children.front();
    return className(typeid(*root));
}

std::string Trace::className(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free. If it fails, the raw type name is
    // used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Strip the namespaces of the outer name only (template arguments keep theirs).
    std::size_t end = name.find('<');
    // In "eng::Box<game::Coin>" the search starts at the '<' and goes backwards, so it finds the
    // first "::" and leaves "Box<game::Coin>".
    std::size_t cut = name.rfind("::", end == std::string::npos ? std::string::npos : end);
    if (cut != std::string::npos) name.erase(0, cut + 2);
    return name;
}

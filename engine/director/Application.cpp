/*
 * Tracks the latest application object through a non-owning pointer.
 */
#include "engine/director/Application.h"

#include "engine/base/Log.h"

namespace eng {

namespace {
Application* s_instance = nullptr;
}

Application::Application() {
    if (s_instance) log("Application: a second application object replaces the first");
    s_instance = this;
}

Application::~Application() {
    // A replaced object must not clear its successor's registration.
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() { return s_instance; }

}  // namespace eng

/*
 * Keeps the GL attributes and the window factory as process-wide values, each in a function-local
 * static built on first use, and creates views through the factory or falls back to a headless
 * one.
 */
#include "engine/director/View.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/director/HeadlessView.h"

namespace eng {

namespace {
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}
View::Factory& factory() {
    static View::Factory f;
    return f;
}
}  // namespace

void View::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs() = attrs; }

GLContextAttrs View::getGLContextAttrs() { return contextAttrs(); }

void View::setFactory(Factory f) { factory() = std::move(f); }

View* View::createWithTitle(const std::string& title) {
    // An empty factory leads to the headless view without a log line; only an installed factory
    // that returns null is reported.
    if (factory()) {
        if (View* view = factory()(title)) return view;
        log("View: the window factory failed for \"%s\"; running headless", title.c_str());
    }
    HeadlessView* view = HeadlessView::create(HeadlessView::kDefaultSize);
    view->setTitle(title);
    return view;
}

}  // namespace eng

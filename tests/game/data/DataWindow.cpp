/*
 * Reuses the director's view if it is already headless, otherwise installs a new one, and sets the
 * requested frame size either way.
 */
#include "DataWindow.h"

#include "engine/director/Director.h"
#include "engine/director/HeadlessView.h"

void DataWindow::ensure(float width, float height) {
    eng::Director* director = eng::Director::getInstance();
    auto* view = dynamic_cast<eng::HeadlessView*>(director->getView());
    if (!view) {
        view = eng::HeadlessView::create(eng::Size(width, height));
        director->setView(view);
    }
    view->setFrameSize(eng::Size(width, height));
}

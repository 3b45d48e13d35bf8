/*
 * Keeps one process-wide pointer to the open receiver, null when there is none; opening another
 * box simply replaces it.
 */
#include "engine/events/TextInput.h"

namespace eng {

namespace {
TextInput::Receiver*& openBox() {
    static TextInput::Receiver* box = nullptr;
    return box;
}
}  // namespace

void TextInput::open(Receiver* box) { openBox() = box; }

void TextInput::close(Receiver* box) {
    if (openBox() == box) openBox() = nullptr;
}

TextInput::Receiver* TextInput::active() { return openBox(); }

}  // namespace eng

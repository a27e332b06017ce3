/*
 * Keeps the display that the program draws through as an unowned pointer, and falls back to one
 * shared headless display while it is null.
 */
#include "platform/display.h"

#include "platform/headless_display.h"

namespace tollvane {

namespace {

Display* current = nullptr;

Display& DefaultDisplay() {
    static HeadlessDisplay headless;
    return headless;
}

}  // namespace

void SetDisplay(Display* display) {
    current = display;
}

Display& CurrentDisplay() {
    return current != nullptr ? *current : DefaultDisplay();
}

}  // namespace tollvane

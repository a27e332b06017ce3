#pragma once
// The window that the desktop program shows while it opens disk images, before the notebook:
// "Opening disk image NAME…", the step under way, and Cancel. The opening runs on a thread of
// its own, so that the window stays drawn and Cancel is heard; Cancel sets the flag that the
// opening watches, and the window stays until the opening has given up. SIGTERM, SIGINT and
// SIGHUP cancel in the same way while it shows.

#include <atomic>
#include <functional>
#include <string>

namespace tollvane {

// Runs `open` on a thread while the window shows; `open` is given the function through which
// it tells each step. Returns what `open` returned, once it has.
bool OpenWithProgressWindow(
    const std::function<bool(const std::function<void(const std::string&)>& step)>& open,
    std::atomic<bool>& cancel);

}  // namespace tollvane

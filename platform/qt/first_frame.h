#pragma once
// The program's --end-after-first-frame: once the first window has been drawn, "first frame"
// is printed on standard output and the window is closed as the user would close it, so that
// the program ends normally. Benchmarks time the start-up by it, and scripts take it as the
// sign that the program came up.

class QApplication;

namespace tollvane {

void EndAfterFirstFrame(QApplication& application);

}  // namespace tollvane

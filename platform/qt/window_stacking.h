#pragma once
// Which window comes to the front. A window that a modal box blocks never goes over that box:
// it would hide the box that waits for an answer and then itself take no input.

#include <QWidget>

namespace tollvane {

// The modal window (a message box, a modal dialog) that keeps the user from `window`, or
// nullptr.
QWidget* ModalWindowBlocking(const QWidget& window);

// Raises and activates `window`, unless a modal window blocks it: that one comes to the front
// instead.
void BringToFront(QWidget& window);

}  // namespace tollvane

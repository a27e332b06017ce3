#pragma once
// Where a sizable top-level window stood and how large it was when it last closed, so that it
// comes back there at the next start. It is the desktop's own memory, kept in the desktop's
// configuration directory ($XDG_CONFIG_HOME/tollvane/desktop.ini, else
// ~/.config/tollvane/desktop.ini), never in the program's profile. The size kept is the
// window's own, without the desktop's frame, so that a window closed at a size comes back at
// exactly that size whatever frame the desktop draws around it.

#include <optional>

#include <QPoint>
#include <QSize>
#include <QString>

#include "platform/os2_types.h"

namespace tollvane {

struct WindowPlace {
    QSize size;       // the window without its frame; when maximised, its size before
    QPoint position;  // the frame's upper left corner on the desktop
    bool maximised = false;
};

// The file that holds the places.
QString WindowGeometryFile();

// The place last stored for the window of template `templateId`; nullopt when none was stored
// (or what is stored is no size).
std::optional<WindowPlace> StoredWindowPlace(ULONG templateId);
void StoreWindowPlace(ULONG templateId, const WindowPlace& place);

}  // namespace tollvane

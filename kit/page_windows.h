#pragma once
// The notebook pages by their place in the creation order, and the window of each one. The main
// window fills PageWindows as it creates the pages; its Save, the User settings page's Refresh
// and the System page's Optimize read it.

#include <array>
#include <cstddef>

#include "platform/os2_types.h"

// A page's place in the creation order (which is also the order of the tabs), and its index in
// PageWindows.
enum PageIndex : std::size_t {
    PageShell,
    PageStartup,
    PageTasking,
    PagePaths,
    PageSystem,
    PageSwapFile,
    PageFatCache,
    PageHpfsCache,
    PageDosSettings,
    PageUserSettings,
    PageAbout,
    PageCount
};

// The window of every page, in creation order; NULLHANDLE for a page that could not be created.
// An entry is not cleared when its page destroys itself: messages sent to it then do nothing.
extern std::array<HWND, PageCount> PageWindows;

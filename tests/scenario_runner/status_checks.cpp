#include "tests/scenario_runner/status_checks.h"

#include <filesystem>

#include "platform/base/host_drives.h"
#include "platform/pm.h"
#include "platform/status_line.h"
#include "tests/scenario_runner/window_lookup.h"

namespace scenario {

namespace {

std::string PartName(long part) {
    switch (part) {
        case 1:
            return "files";
        case 2:
            return "saved";
        default:
            return "check";
    }
}

// The text with the machine's directory (the parent of the prefix, which lies in a fresh
// temporary directory for every scenario) written as ROOT, so that a scenario can name host
// paths.
std::string WithRoot(std::string text) {
    const std::string root =
        std::filesystem::path(tollvane::PrefixDirectory()).parent_path().string();
    if (root.empty() || root == "/") {
        return text;
    }
    for (std::size_t at = text.find(root); at != std::string::npos; at = text.find(root, at + 4)) {
        text.replace(at, root.size(), "ROOT");
    }
    return text;
}

// A part's lines, joined by " | " as a scenario line writes them.
std::string OnOneLine(std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
        text.replace(at, 1, " | ");
    }
    return text;
}

}  // namespace

std::string CheckStatusText(const Command& command, HWND mainWindow) {
    if (mainWindow == NULLHANDLE) {
        return "there is no main window";
    }
    const std::string shown =
        OnOneLine(WithRoot(TvQueryStatusText(mainWindow, static_cast<ULONG>(command.number))));
    if (shown == command.text) {
        return {};
    }
    return "the status line's " + PartName(command.number) + " part reads " + Quoted(shown) +
           ", expected " + Quoted(command.text);
}

std::string ClickStatusButton(const Command& command, HWND mainWindow, HWND openDialog) {
    if (openDialog != NULLHANDLE) {
        return "the status line cannot be reached while " + DescribeDialog(openDialog) + " is open";
    }
    if (mainWindow == NULLHANDLE ||
        !tollvane::PressStatusButton(mainWindow, static_cast<ULONG>(command.number))) {
        return "the status line's " + PartName(command.number) + " part has no button";
    }
    return {};
}

}  // namespace scenario

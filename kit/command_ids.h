#pragma once
// Command ids shared by the main window and the pages.

#include "platform/os2_types.h"

inline constexpr USHORT CMD_REFRESH = 9;
inline constexpr USHORT CMD_PAGE_UNDO = 980;
inline constexpr USHORT CMD_FILES_READ = 987;  // to the main window: the pages read new files
inline constexpr USHORT CMD_BOOT_CHECK = 988;  // the status line's Check... button
inline constexpr USHORT CMD_SAVE = 990;
inline constexpr USHORT CMD_CHANGES = 991;  // the Changes... button: what a Save would write
inline constexpr USHORT CMD_UNDO_LAST = 992;
inline constexpr USHORT CMD_EXIT = 993;
inline constexpr USHORT CMD_RESTART = 994;
inline constexpr USHORT CMD_UNDO_ALL = 995;
inline constexpr USHORT CMD_OPTIMIZE_PAGE = 996;
inline constexpr USHORT CMD_OPTIMIZE_GLOBAL = 997;
inline constexpr USHORT ID_HELP_BUTTON = 998;

#pragma once
// Comparing a file with what a scenario expects of it, and saying where it differs.

#include <optional>
#include <string>
#include <vector>

#include "tests/scenario_runner/scenario_script.h"

namespace scenario {

// The lines of a file's bytes: split at line feeds, one carriage return before a line feed
// dropped; a last line without a line feed counts when it is not empty.
std::vector<std::string> TextLines(const std::string& bytes);

// Empty when `actual` equals `expected` byte for byte; else where `name` first differs, line
// and line end included ("C:\CONFIG.SYS line 3 reads "X" ending with CR LF, expected "Y" ending
// with LF").
std::string CompareFileBytes(const std::string& name, const std::string& actual,
                             const std::string& expected);

// The bytes after the first `lines` lines (line ends included); nullopt when there are fewer.
std::optional<std::string> BytesBelow(const std::string& bytes, long lines);

// The bytes with one line changed (lines as TextLines reads them): for a replace, the first line
// that reads `edit.line` reads `edit.replacement`, its line end kept; for a drop, that line is
// removed with its line end; for an append, a line ending with CR LF follows the last line (a
// last line without a line end gets CR LF first). nullopt when no line reads `edit.line`.
std::optional<std::string> ApplyLineEdit(const std::string& bytes, const LineEdit& edit);

// The file's lines for a message: all of them when there are few, else how many there are.
std::string ShowLines(const std::vector<std::string>& lines);

}  // namespace scenario

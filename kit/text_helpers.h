#pragma once
// Small text and file helpers that several pages share.

#include <cstddef>
#include <string>
#include <vector>

// Blanks are the space and the tab. Removes the blanks at both ends of `text`, in place, and
// returns it; blanks inside stay.
std::string& TrimBlanks(std::string& text);

// The characters of `text` from `first` up to, not including, `end`, at most 255 of them.
// Empty when `end` is not after `first`; positions past the text count as its end.
std::string CopySpan(const std::string& text, std::size_t first, std::size_t end);

// The items of a comma-separated value as they stand, blanks included: one more than the
// commas ("" gives one empty item, "A,,B" three).
std::vector<std::string> SplitAtCommas(const std::string& value);

// A text read as a number the way the pages read their fields: blanks at the start skipped, an
// optional sign, then the digits as far as they go; 0 when no digit follows. A number beyond
// the range of `long long` stops at its end of the range ("99999999999999999999" is the largest
// value, not a wrapped one).
long long ReadNumber(const std::string& text);

// True when `path` names at least one ordinary file (not a directory, hidden or system file);
// "*" and "?" in its last component match. An empty path finds nothing.
bool FileExists(const std::string& path);

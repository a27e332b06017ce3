#pragma once
// The differences between two texts of a file as a unified diff: "---" and "+++" lines naming
// the two texts, then hunks "@@ -a,b +c,d @@" of removed ("-"), added ("+") and unchanged
// (" ") lines with three lines of context. Lines are split as every text of the program is
// (platform/base/text_lines.h), and compared without their line ends.

#include <string>
#include <string_view>
#include <vector>

namespace tollvane::history {

std::vector<std::string> SplitLines(std::string_view bytes);

// The diff's lines, without line ends; none when the texts have the same lines.
std::vector<std::string> UnifiedDiff(std::string_view oldText, std::string_view newText,
                                     const std::string& oldName, const std::string& newName);

}  // namespace tollvane::history

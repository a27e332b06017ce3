#pragma once
// Replaces a file's text as one step: the new text goes into a new file in the file's own
// directory, which is forced to the disk, given the old file's permission bits and renamed over
// the file; then the directory is forced to the disk. Whatever fails, the file holds either its
// old text or its complete new text. A file reached through a symbolic link keeps its link: the
// link's target is replaced, in the target's directory.

#include <string>

#include "engine/line_file.h"

namespace tollvane::engine {

enum class ReplaceOutcome {
    Replaced,
    // The file cannot be written, or its directory cannot take the new file; the file is
    // untouched.
    CannotOpenForWriting,
    // Writing the new file or putting it in place failed. The file is untouched, unless only
    // the final forcing of the directory to the disk failed, after the file already received
    // its complete new text.
    WriteFailed,
};

ReplaceOutcome ReplaceFileText(const std::string& hostPath, const TextLines& text);

}  // namespace tollvane::engine

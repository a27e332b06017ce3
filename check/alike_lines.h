#pragma once
// The lines that begin and end two texts of a file alike, told from their bytes. A Save tells
// its changed lines, and the boot check after it checks anew, from the same two texts: the
// answers for the last pairs of texts asked about are kept while their texts are in memory, so
// that a large file is compared once.

#include <cstddef>
#include <memory>

#include "engine/line_file.h"

namespace tollvane::check {

struct AlikeLines {
    std::size_t head = 0;  // the first lines of both, the same in both
    std::size_t tail = 0;  // the last lines of both; never reaching into the head
};

// The lines that begin and end `before` and `after` alike. Texts with bytes after their lines
// (a Ctrl-Z) are compared line by line.
AlikeLines AlikeLinesOf(const std::shared_ptr<const engine::FileText>& before,
                        const std::shared_ptr<const engine::FileText>& after);

}  // namespace tollvane::check

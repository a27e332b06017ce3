/*
 * Tests for a statement by whether the engine's line search calls back at all.
 */
#include "kit/statement_lines.h"

#include "engine/line_file.h"

bool HasStatement(const std::string& file, const std::string& key) {
    bool found = false;
    tollvane::engine::SearchLinesBeginningWith(file, key, [&found](std::string_view) {
        found = true;
        return true;
    });
    return found;
}

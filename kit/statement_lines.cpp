#include "kit/statement_lines.h"

#include "engine/line_file.h"
#include "engine/line_match.h"

bool HasStatement(const std::string& file, const std::string& key) {
    tollvane::engine::TextLines text;
    tollvane::engine::ReadTextFile(file, text);
    for (const std::string& line : text.lines) {
        if (tollvane::engine::BeginsWithKey(line, key)) {
            return true;
        }
    }
    return false;
}

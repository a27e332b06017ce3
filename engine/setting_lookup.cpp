// Reading a statement's value: the first line that begins with the key answers, and its value
// is the whole rest of that line.

#include "engine/engine.h"
#include "engine/line_file.h"

using tollvane::engine::SearchLinesBeginningWith;

// A read error ends the reading as the end of the file would: the lines read before it are
// searched. The file is read no further than the line that answers.
std::string QuerySetting(const std::string& path, const std::string& key) {
    std::string value;
    SearchLinesBeginningWith(path, key, [&](std::string_view line) {
        value = std::string(line.substr(key.size()));
        return true;
    });
    return value;
}

std::string QuerySettingTail(const std::string& path, const std::string& key) {
    std::string value;
    SearchLinesBeginningWith(path, key, [&](std::string_view line) {
        // The first blank of the line, a blank of the key itself included; a matching line
        // without one is passed over.
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) {
            return false;
        }
        value = std::string(line.substr(blank + 1));
        return true;
    });
    return value;
}

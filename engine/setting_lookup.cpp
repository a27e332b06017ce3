// Reading a statement's value: the first line that begins with the key answers, and its value
// is the whole rest of that line.

#include "engine/engine.h"
#include "engine/line_file.h"
#include "engine/line_match.h"

using tollvane::engine::BeginsWithKey;
using tollvane::engine::ReadTextFile;
using tollvane::engine::TextLines;

std::string QuerySetting(const std::string& path, const std::string& key) {
    TextLines text;
    // A read error ends the reading as the end of the file would: the lines read before it are
    // searched.
    ReadTextFile(path, text);
    for (const std::string& line : text.lines) {
        if (BeginsWithKey(line, key)) {
            return line.substr(key.size());
        }
    }
    return {};
}

std::string QuerySettingTail(const std::string& path, const std::string& key) {
    TextLines text;
    ReadTextFile(path, text);
    for (const std::string& line : text.lines) {
        if (!BeginsWithKey(line, key)) {
            continue;
        }
        // The first blank of the line, a blank of the key itself included; a matching line
        // without one is passed over.
        std::size_t blank = line.find(' ');
        if (blank != std::string::npos) {
            return line.substr(blank + 1);
        }
    }
    return {};
}

/*
 * Matches a file name against a pattern, first as it stands and then, for a name without a dot,
 * with a final ".*" taken off the pattern.
 */
#include "platform/base/wildcard.h"

#include "platform/base/ascii_case.h"

namespace tollvane {

namespace {

bool SameLetter(char a, char b) {
    return AsciiLower(a) == AsciiLower(b);
}

// The usual greedy match with one step of backtracking to the last "*": linear in practice and
// never recursive, whatever the pattern.
bool Glob(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starPattern = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        // Tested before the letters, so that a "*" in the pattern is a wildcard even where the
        // name holds one.
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || SameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starPattern != std::string_view::npos) {
            // Lets the last star take one more character. For "a*b" and "aXbYb" the first b
            // matches too early; the star then grows to "XbY" and the final b fits.
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over match nothing.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
    if (Glob(pattern, name)) {
        return true;
    }
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos) {
        return Glob(pattern.substr(0, pattern.size() - 2), name);
    }
    return false;
}

}  // namespace tollvane

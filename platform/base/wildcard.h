#pragma once
// File name patterns of the file search.

#include <string_view>

namespace tollvane {

// True when `name` matches `pattern` without regard to the case of ASCII letters: "*" stands
// for any run of characters, "?" for exactly one. As on OS/2, a pattern ending in ".*" also
// matches a name without an extension ("CONFIG.*" finds "CONFIG"), so "*.*" finds every name.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

inline bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace tollvane

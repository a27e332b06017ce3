/*
 * Searches the built-in files by walking a table that stores no length and ends at an empty name,
 * so looking up an empty name finds nothing.
 */
#include "resources/embedded.h"

#include <algorithm>

namespace tollvane {

std::optional<std::string_view> EmbeddedResource(std::string_view name) {
    for (const auto* e = embedded_data::entries; e->name[0] != '\0'; ++e) {
        if (name == e->name) {
            return e->bytes;
        }
    }
    return std::nullopt;
}

std::vector<std::string> EmbeddedResourceNames(std::string_view prefix) {
    std::vector<std::string> names;
    for (const auto* e = embedded_data::entries; e->name[0] != '\0'; ++e) {
        std::string_view n = e->name;
        // substr shortens to fit, so names shorter than the prefix simply fail to match.
        if (n.substr(0, prefix.size()) == prefix) {
            names.emplace_back(n);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tollvane

#pragma once
// Files of resources/ that are built into the program (dialog templates, the sample drive).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tollvane {

// The bytes of the file at `name` below resources/ ("templates/5.dlg"), if it was built in.
std::optional<std::string_view> EmbeddedResource(std::string_view name);

// The names of every built-in file whose name begins with `prefix`, in name order.
std::vector<std::string> EmbeddedResourceNames(std::string_view prefix);

namespace embedded_data {
struct Entry {
    const char* name;
    std::string_view bytes;
};
extern const Entry entries[];  // ends with an entry whose name is empty
}  // namespace embedded_data

}  // namespace tollvane

#include "app/cfg/cfg_temp_file.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/base/host_drives.h"
#include "platform/base/os2_paths.h"

namespace tollvane {
namespace {

constexpr std::size_t kTempStemLength = 7;

std::optional<std::filesystem::path> HostPathOf(const std::string& path) {
    const std::optional<std::string> host = ResolveHostPath(path);
    if (!host) {
        return std::nullopt;
    }
    return std::filesystem::path(*host);
}

}  // namespace

std::string DefaultTempPath(const std::string& file) {
    const PathSplit split = SplitLastComponent(file);
    // The name is cut at its first dot, so that the temporary name stays an 8.3 name with one
    // dot even for "CONFIG.SYS.OLD".
    const std::string stem = split.name.substr(0, split.name.find('.'));
    return split.directory + "~" + stem.substr(0, kTempStemLength) + ".TMP";
}

bool NameSameFile(const std::string& first, const std::string& second) {
    const std::optional<std::filesystem::path> a = HostPathOf(first);
    const std::optional<std::filesystem::path> b = HostPathOf(second);
    if (!a || !b) {
        return false;
    }
    // A file that does not exist yet cannot be lost: the engine creates no file that is not
    // there to be read.
    std::error_code error;
    return std::filesystem::equivalent(*a, *b, error) && !error;
}

TempFileRemoval::~TempFileRemoval() {
    const std::optional<std::filesystem::path> host = HostPathOf(path_);
    if (!host) {
        return;
    }
    // Only a file or a link is removed: a --temp that names a directory leaves it standing.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(*host, error);
    if (error) {
        return;
    }
    if (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status)) {
        std::filesystem::remove(*host, error);
    }
}

}  // namespace tollvane

#include "cfg/cfg_temp_file.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/base/ascii_case.h"
#include "platform/base/atomic_file.h"
#include "platform/base/file_seam.h"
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

bool LooksLikeTempName(std::string_view name) {
    constexpr std::string_view kExtension = ".TMP";
    return name.size() > kExtension.size() && name.front() == '~' &&
           EqualsIgnoringCase(name.substr(name.size() - kExtension.size()), kExtension);
}

GivenTemp ClassifyGivenTemp(const std::string& temp) {
    const std::optional<std::filesystem::path> host = HostPathOf(temp);
    if (!host) {
        return GivenTemp::Usable;  // a drive that is not there: the operation reports it
    }
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(*host, error);
    if (error || !std::filesystem::exists(status)) {
        return GivenTemp::Usable;
    }
    if (std::filesystem::is_directory(status)) {
        return GivenTemp::Directory;
    }
    // No run of ours leaves a link behind, and a file with a second name would have that other
    // name's contents overwritten.
    if (std::filesystem::is_regular_file(status) && LooksLikeTempName(host->filename().string()) &&
        std::filesystem::hard_link_count(*host, error) == 1 && !error) {
        return GivenTemp::Usable;
    }
    return GivenTemp::OtherFile;
}

TempFileRemoval::~TempFileRemoval() {
    const std::optional<std::filesystem::path> host = HostPathOf(path_);
    if (!host) {
        return;
    }
    // Only a temporary file of ours is removed, once no other writer is filling it (another
    // command's change of the same file may be using the name by now): a --temp that names a
    // directory, or a link planted at the name, stays.
    RemoveLeftover(host->string(), LockWait());
}

}  // namespace tollvane

/*
 * Tests whether the two start-up files can be opened for reading and warns about those that
 * cannot. WhyUnreadable resolves a path to its host file, opens it and returns a reason, or an
 * empty string on success; TellUnreadableFiles gathers the reasons and shows them in a single box.
 */
#include "app/start_up_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "kit/file_settings.h"
#include "kit/message_boxes.h"
#include "platform/base/host_drives.h"

std::string WhyUnreadable(const std::string& path) {
    if (path.empty()) {
        return "no file is named";
    }
    const std::optional<std::string> host = tollvane::ResolveHostPath(path);
    if (!host) {
        if (path.size() >= 2 && path[1] == ':') {
            return "drive " + path.substr(0, 2) + " is not mapped";
        }
        return "the path leads to no host file";
    }
    // Opening the file tests the permissions for real; O_NONBLOCK keeps a FIFO without a writer
    // from holding the program up here.
    const int fd = ::open(host->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::strerror(errno);
    }
    // Zeroed, so that after a failed fstat the mode matches no directory and the answer is "it is
    // not an ordinary file".
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    if (!regular) {
        return S_ISDIR(status.st_mode) ? "it is a directory" : "it is not an ordinary file";
    }
    return {};
}

void TellUnreadableFiles() {
    struct Unreadable {
        const char* name;
        std::string line;
    };
    std::vector<Unreadable> files;
    for (const auto& [name, path] :
         {std::pair<const char*, const std::string&>{"CONFIG.SYS", ConfigFile},
          {"AUTOEXEC.BAT", AutoexecFile}}) {
        const std::string reason = WhyUnreadable(path);
        if (!reason.empty()) {
            files.push_back(Unreadable{
                name, DescribeFailure(path, tollvane::ResolveHostPath(path).value_or(""), reason)});
        }
    }
    if (files.empty()) {
        return;
    }
    std::string which = files[0].name;
    std::string detail = files[0].line;
    // With both files unreadable, the name becomes "CONFIG.SYS and the AUTOEXEC.BAT" and the
    // detail has two lines.
    for (std::size_t i = 1; i < files.size(); ++i) {
        which += std::string(" and the ") + files[i].name;
        detail += "\n" + files[i].line;
    }
    ShowWarningBox(HWND_DESKTOP,
                   "Tollvane cannot read the " + which + " to edit: the pages show none of " +
                       (files.size() == 1 ? "its" : "their") + " statements.",
                   detail);
}

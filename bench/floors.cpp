/*
 * Two plain baselines built directly on system calls. The rewrite holds the whole file in memory
 * and replaces it through a temporary file, while the search reads in chunks and stops at the
 * first matching line. Both keep no state between calls, so each call pays for opening and reading
 * the file again.
 */
#include "bench/floors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace bench {

namespace {

// The cast matters where char is signed: toupper is undefined for negative values other than EOF,
// which bytes above 127 would give.
char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool BeginsWith(std::string_view line, std::string_view key) {
    if (line.size() < key.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (Upper(line[i]) != Upper(key[i])) {
            return false;
        }
    }
    return true;
}

bool Contains(std::string_view line, std::string_view name) {
    if (name.empty()) {
        return true;
    }
    auto found = std::search(line.begin(), line.end(), name.begin(), name.end(),
                             [](char a, char b) { return Upper(a) == Upper(b); });
    return found != line.end();
}

// A single write may take fewer bytes than asked, so the rest is offered again until none is left.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

bool DurableRewrite(const std::string& path) {
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    struct stat info {};
    ::fstat(in, &info);
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(in, bytes.data() + got, bytes.size() - got);
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(in);
    bytes.resize(got);

    const std::string directory = path.substr(0, path.rfind('/'));
    // The new file lies beside the old one because rename cannot cross file systems.
    const std::string fresh = directory + "/~FLOOR.TMP";
    const int out = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        return false;
    }
    // The text is forced out before the rename; otherwise a crash could leave the name on a file
    // whose text never reached the disk.
    bool ok = WriteAll(out, bytes.data(), bytes.size()) && ::fsync(out) == 0;
    // close comes first in the expression so that it runs even when an earlier step failed.
    ok = ::close(out) == 0 && ok;
    ok = ok && ::rename(fresh.c_str(), path.c_str()) == 0;
    // The rename changes the directory, not the file's text, so it needs an fsync of its own to
    // last.
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0) {
        ::close(dir);
    }
    return ok;
}

std::string FirstMatchSearch(const std::string& path, const std::string& key,
                             const std::string& name) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    std::array<char, 65536> chunk;
    std::string pending;  // the start of a line that the last chunk cut
    std::string result;
    bool found = false;
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n <= 0) {
            break;
        }
        std::string_view data(chunk.data(), static_cast<std::size_t>(n));
        while (!found) {
            const std::size_t feed = data.find('\n');
            if (feed == std::string_view::npos) {
                // If a chunk ends in "BUFF" and the next begins with "ERS=50" and a line end,
                // pending joins them to "BUFFERS=50", and the key "BUFFERS=" gives "50".
                pending.append(data);
                break;
            }
            std::string_view line = data.substr(0, feed);
            if (!pending.empty()) {
                pending.append(line);
                line = pending;
            }
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            if (BeginsWith(line, key) && Contains(line, name)) {
                // The match is copied because line may point into pending, which is cleared just
                // below.
                result = std::string(line.substr(key.size()));
                found = true;
            }
            pending.clear();
            data.remove_prefix(feed + 1);
        }
        if (found) {
            break;
        }
    }
    // The loop tests only lines that end in a line feed; a last line without one is still in
    // pending here.
    if (!found && BeginsWith(pending, key) && Contains(pending, name)) {
        result = pending.substr(key.size());
    }
    ::close(fd);
    return result;
}

}  // namespace bench

/*
 * Looks up one statement for a script: the text is read whole, the first line that matches the key
 * gives the value, and the exit status tells a match, no match and a failure apart. A failed read
 * ends the query before any lookup. If the file could not be opened, it is opened once more, just
 * to get the system's reason for the message.
 */
#include "cfg/cfg_query.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "engine/engine.h"
#include "engine/file_cache.h"
#include "engine/statement_forms.h"

namespace tollvane {

namespace {

// Why the file cannot be opened for reading, in the system's words.
std::string WhyNotOpened(const std::string& file, std::string* host) {
    std::string whyNot;
    *host = engine::HostPathOf(file, whyNot);
    if (host->empty()) {
        return whyNot.empty() ? std::string("the path leads to no host file") : whyNot;
    }
    // Without O_NONBLOCK, a FIFO that has no writer would hang the command here.
    const int fd = ::open(host->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::strerror(errno);
    }
    ::close(fd);
    // This second open worked, so errno holds no reason and a general one is given.
    return "it cannot be read";
}

// The value of the first line of the text that is the statement, as the engine's lookup gives
// it; nullopt when no line is.
std::optional<std::string> StatementOf(const engine::FileText& text, const std::string& key,
                                       bool tail) {
    const StatementForm form = tail ? StatementForm::Tail : StatementForm::Setting;
    for (std::size_t i = 0; i < text.LineCount(); ++i) {
        // The test is on the optional, not the string, so a matching line with an empty value
        // still ends the search.
        if (std::optional<std::string> value = engine::StatementValue(form, key, text.Line(i))) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

int RunStatementQuery(const std::string& file, const std::string& key, bool tail, std::ostream& out,
                      std::ostream& err) {
    const engine::TextRead read = engine::TextOf(file);
    const engine::ReadOutcome outcome = read.outcome;
    if (outcome != engine::ReadOutcome::Read) {
        std::string host = engine::HostPathOf(file);
        const std::string reason = outcome == engine::ReadOutcome::CannotOpen
                                       ? WhyNotOpened(file, &host)
                                       : std::string("reading stopped at an error");
        err << "tollvane-cfg: cannot read the file: " << file;
        if (!host.empty() && host != file) {
            err << " (" << host << ")";
        }
        err << ": " << reason << '\n';
        return 1;
    }
    const std::optional<std::string> value = StatementOf(*read.text, key, tail);
    if (!value) {
        return kCfgNoStatement;
    }
    // Flushed before the status is chosen, so that a failed write gives 1 and not 0.
    if (!(out << *value << '\n' << std::flush)) {
        err << "tollvane-cfg: the value could not be written to standard output\n";
        return 1;
    }
    return 0;
}

}  // namespace tollvane

/*
 * Puts the results of a boot check into words: a line for a single finding, and one verdict over
 * both files. The verdict is built from the statement counts and the read flags, not from the
 * findings, so it stays the same when the check kept no findings.
 */
#include "check/check_texts.h"

#include <vector>

namespace tollvane::check {

namespace {

std::string Statements(std::size_t count) {
    return count == 1 ? "1 statement" : std::to_string(count) + " statements";
}

// "C:\CONFIG.SYS cannot be read", "C:\CONFIG.SYS and C:\AUTOEXEC.BAT cannot be read"; empty
// when both were read.
std::string UnreadText(const BootCheck& check) {
    std::vector<std::string> unread;
    if (!check.config.read) {
        unread.push_back(check.config.path);
    }
    if (check.autoexec && !check.autoexec->read) {
        unread.push_back(check.autoexec->path);
    }
    if (unread.empty()) {
        return {};
    }
    return unread.size() == 1 ? unread[0] + " cannot be read"
                              : unread[0] + " and " + unread[1] + " cannot be read";
}

}  // namespace

std::string FindingLine(const Finding& finding) {
    std::string line = std::to_string(finding.line) + ": " + finding.statement + ": ";
    if (finding.kind == FindingKind::Missing) {
        return line + "missing " + finding.name;
    }
    // A reason is set when the system refused the look; for an unmapped drive it is empty, and the
    // drive letter explains instead.
    if (!finding.reason.empty()) {
        return line + "cannot be checked: " + finding.name + " (" + finding.reason + ")";
    }
    return line + "cannot be checked: " + finding.name + " (drive " + finding.drive +
           ": is not mapped)";
}

std::string VerdictText(const BootCheck& check) {
    const std::size_t missing = MissingStatements(check);
    const std::size_t unchecked = UncheckedStatements(check);
    const std::string unread = UnreadText(check);
    // An AUTOEXEC.BAT that was not given counts as unread here. Without this early return, the
    // zero counts of unread files would be told as all files being there.
    const bool nothingRead = !check.config.read && (!check.autoexec || !check.autoexec->read);
    if (nothingRead) {
        return unread;
    }
    std::string text;
    if (missing == 1) {
        text = "1 statement names a file that is not there";
    } else if (missing > 1) {
        text = std::to_string(missing) + " statements name files that are not there";
    } else if (unchecked > 0) {
        // With none missing and 2 unchecked: "All files on the mapped drives are there; 2
        // statements cannot be checked".
        text = "All files on the mapped drives are there";
    } else {
        text = "All files that the statements name are there";
    }
    if (unchecked > 0) {
        text += "; " + Statements(unchecked) + " cannot be checked";
    }
    if (!unread.empty()) {
        text += "; " + unread;
    }
    return text;
}

}  // namespace tollvane::check

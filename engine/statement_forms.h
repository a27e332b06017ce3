#pragma once
// The lookups' statements line by line: which lines hold a statement of each StatementForm and
// what value each gives it, shared by the lookups, by the changes that replace or drop those
// lines, and by the check of an ExpectedStatementScope under a change's lock, so that all of
// them tell the same lines apart.

#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/line_file.h"

namespace tollvane::engine {

// The HPFS file-system line and the cache program line: their key, and the name that a line of
// that key contains (in capitals) to be the statement.
inline constexpr std::string_view kIfsKey = "IFS=";
inline constexpr std::string_view kHpfsName = "HPFS";
inline constexpr std::string_view kRunKey = "RUN=";
inline constexpr std::string_view kCacheName = "CACHE.EXE";

// The key whose lines a statement of `form` is looked for among: `key` itself, or the IFS= or
// RUN= key.
std::string_view FormKey(StatementForm form, std::string_view key);

// The value that `line`, one of the lines of FormKey, gives the statement: QuerySetting's value,
// QuerySettingTail's, or that of the HPFS and cache lines in capitals; nullopt when the line is
// not the statement.
std::optional<std::string> StatementValue(StatementForm form, std::string_view key,
                                          std::string_view line);

// The statement's value in a text read whole, as FindStatement gives it in the file.
std::optional<std::string> StatementIn(const FileText& text, StatementForm form,
                                       std::string_view key);

// The statement's value in the file at `path`, read no further than the line that answers;
// `outcome` says how the reading went.
std::optional<std::string> SearchStatement(const std::string& path, StatementForm form,
                                           std::string_view key, ReadOutcome& outcome);

// For a change of the file `file` (resolved to `fileHost`) whose text under its lock is `old`:
// when an ExpectedStatementScope of that file lives and the statement no longer reads as it
// expects, the reason why; else nullopt.
std::optional<std::string> ChangedMeanwhile(const std::string& file, const std::string& fileHost,
                                            const FileText& old);

}  // namespace tollvane::engine

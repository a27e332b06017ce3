#pragma once
// The configuration-file engine: finds, replaces, appends, removes and prepends statements of
// CONFIG.SYS and AUTOEXEC.BAT, line by line, through a temporary file.
//
// Paths are OS/2 paths resolved through the host drives, or host paths. Texts are bytes; letter
// case is ignored for the ASCII letters only. A line holds a key's statement as the system reads
// it: after the blanks in front of it, "SET" and any blanks after it read as "SET" and one blank
// (engine/line_match.h).

#include <optional>
#include <span>
#include <string>
#include <vector>

using ResultText = std::string;  // empty on success, else the message for the user

// What made the last changing operation fail, beside its ResultText: the OS/2 (or host) path
// of the file that the failed step worked on (the file, its temporary file or a copy's
// destination), the host path that it resolved to (empty when it resolved to none), and the
// reason in the system's words ("No space left on device", "the path is too long for the
// system"). All empty after a success, but for its note.
struct FailureDetail {
    std::string file;
    std::string hostPath;
    std::string reason;
    // After a success: what of the old file's guards the new file could not keep as they were
    // ("its owner games could not be kept: ..."), else empty.
    std::string note;
};

// The detail of the last changing operation (WriteSetting, DeleteSetting, PrependLine,
// CopyTextFile and the HPFS and cache line changes); the lookups leave it as it is.
const FailureDetail& LastFailureDetail();

std::string QuerySetting(const std::string& path, const std::string& key);
std::string QuerySettingTail(const std::string& path, const std::string& key);
ResultText WriteSetting(const std::string& file, const std::string& temp, const std::string& key,
                        const std::string& value);
ResultText DeleteSetting(const std::string& file, const std::string& temp, const std::string& key);
ResultText PrependLine(const std::string& file, const std::string& temp, const std::string& key,
                       const std::string& value);
ResultText CopyTextFile(const std::string& source, const std::string& destination);
std::string QueryIfsHpfs(const std::string& file);
ResultText WriteIfsHpfs(const std::string& file, const std::string& temp, const std::string& value);
ResultText PrependIfsHpfs(const std::string& file, const std::string& temp,
                          const std::string& value);
ResultText DeleteIfsHpfs(const std::string& file, const std::string& temp);
std::string QueryCacheRun(const std::string& file);
ResultText WriteCacheRun(const std::string& file, const std::string& temp,
                         const std::string& value);
ResultText DeleteCacheRun(const std::string& file, const std::string& temp);

// Which lookup tells a statement's value: QuerySetting's, QuerySettingTail's, or the HPFS IFS=
// line's and the CACHE.EXE RUN= line's.
enum class StatementForm { Setting, Tail, IfsHpfs, CacheRun };
// The value of the statement's first line as that lookup gives it, or nullopt when no line of
// the file holds the statement or the file cannot be read. `key` is unused for IfsHpfs/CacheRun.
std::optional<std::string> FindStatement(const std::string& file, StatementForm form,
                                         const std::string& key);
// As above; `readable` tells whether the whole file could be read, so that a statement that is
// not there is told from a file that cannot be read.
std::optional<std::string> FindStatement(const std::string& file, StatementForm form,
                                         const std::string& key, bool& readable);
// One statement to look up: how, and its key (unused for IfsHpfs/CacheRun).
struct StatementQuery {
    StatementForm form;
    const char* key;
};
// The values of several statements of one file, in the order asked, each as FindStatement gives
// it, from one read of the file: a page that records all its statements at once reads each file
// once, and sees them all in the same text.
std::vector<std::optional<std::string>> FindStatements(const std::string& file,
                                                       std::span<const StatementQuery> statements);
// While a scope lives, each changing operation on `file` (WriteSetting, DeleteSetting,
// WriteIfsHpfs, PrependIfsHpfs, DeleteIfsHpfs, WriteCacheRun, DeleteCacheRun) first checks,
// under its lock, on the text it read, that the statement still reads `expected` (nullopt: no
// line holds it); when it does not, it writes nothing and returns kStatementChangedMeanwhile,
// with LastFailureDetail naming the file and a reason. A change whose result would be the file's
// text byte for byte succeeds without the check (nothing is written). Scopes do not nest.
class ExpectedStatementScope {
  public:
    ExpectedStatementScope(std::string file, StatementForm form, std::string key,
                           std::optional<std::string> expected);
    ~ExpectedStatementScope();
    ExpectedStatementScope(const ExpectedStatementScope&) = delete;
    ExpectedStatementScope& operator=(const ExpectedStatementScope&) = delete;
};
extern const char* const
    kStatementChangedMeanwhile;  // "The statement was changed by another program meanwhile."

#pragma once
// The configuration-file engine: finds, replaces, appends, removes and prepends statements of
// CONFIG.SYS and AUTOEXEC.BAT, line by line, through a temporary file.
//
// Paths are OS/2 paths resolved through the host drives, or host paths. Texts are bytes; letter
// case is ignored for the ASCII letters only.

#include <string>

using ResultText = std::string;  // empty on success, else the message for the user

// What made the last changing operation fail, beside its ResultText: the OS/2 (or host) path
// of the file that the failed step worked on (the file, its temporary file or a copy's
// destination), the host path that it resolved to (empty when it resolved to none), and the
// reason in the system's words ("No space left on device", "the path is too long for the
// system"). All empty after a success.
struct FailureDetail {
    std::string file;
    std::string hostPath;
    std::string reason;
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

#pragma once
// The configuration-file engine: finds, replaces, appends, removes and prepends statements of
// CONFIG.SYS and AUTOEXEC.BAT, line by line, through a temporary file.
//
// Paths are OS/2 paths resolved through the host drives, or host paths. Texts are bytes; letter
// case is ignored for the ASCII letters only.

#include <string>

using ResultText = std::string;  // empty on success, else the message for the user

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

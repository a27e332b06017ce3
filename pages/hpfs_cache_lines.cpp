#include "pages/hpfs_cache_lines.h"

#include <cstddef>

#include "platform/base/ascii_case.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsLetterOrDigit(char c) {
    return tollvane::IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

std::string InCapitals(std::string text) {
    for (char& c : text) {
        c = tollvane::AsciiUpper(c);
    }
    return text;
}

// The first word of the value: blanks before it skipped, up to the next blank or the end.
std::string FirstWord(const std::string& value) {
    std::size_t start = 0;
    while (start < value.size() && IsBlank(value[start])) {
        ++start;
    }
    std::size_t end = start;
    while (end < value.size() && !IsBlank(value[end])) {
        ++end;
    }
    return value.substr(start, end - start);
}

// Where the text after `keyword` begins in `value`, found in either case; npos when the value
// lacks the keyword.
std::size_t AfterKeyword(const std::string& value, const std::string& keyword) {
    const std::size_t at = InCapitals(value).find(keyword);
    return at == std::string::npos ? at : at + keyword.size();
}

// The characters after `keyword` as long as `belongs` takes them; empty without the keyword.
template <typename Belongs>
std::string TextAfter(const std::string& value, const std::string& keyword, Belongs belongs) {
    const std::size_t start = AfterKeyword(value, keyword);
    if (start == std::string::npos) {
        return {};
    }
    std::size_t end = start;
    while (end < value.size() && belongs(value[end])) {
        ++end;
    }
    return value.substr(start, end - start);
}

std::string WordAfter(const std::string& value, const std::string& keyword) {
    return TextAfter(value, keyword, [](char c) { return !IsBlank(c); });
}

std::string TimingAfter(const std::string& value, const std::string& keyword,
                        const std::string& otherwise) {
    if (AfterKeyword(value, keyword) == std::string::npos) {
        return otherwise;
    }
    return TextAfter(value, keyword, IsLetterOrDigit);
}

}  // namespace

IfsParameters ReadIfsValue(const std::string& value) {
    IfsParameters parameters;
    parameters.program = FirstWord(value);
    parameters.cacheSize = WordAfter(value, "CACHE:");
    parameters.recordSize = WordAfter(value, "CRECL:");
    parameters.driveLetters = WordAfter(value, "AUTOCHECK:");
    return parameters;
}

CacheRunParameters ReadCacheRunValue(const std::string& value) {
    CacheRunParameters parameters;
    parameters.program = FirstWord(value);
    parameters.lazyWrite = AfterKeyword(value, "LAZY:OFF") == std::string::npos;
    parameters.maxAge = TimingAfter(value, "MAXAGE:", "5000");
    parameters.diskIdle = TimingAfter(value, "DISKIDLE:", "1000");
    parameters.bufferIdle = TimingAfter(value, "BUFFERIDLE:", "500");
    return parameters;
}

std::string BuildIfsValue(const IfsParameters& parameters) {
    std::string value = parameters.program;
    if (!parameters.cacheSize.empty()) {
        value += " /CACHE:" + parameters.cacheSize;
    }
    if (!parameters.recordSize.empty()) {
        value += " /CRECL:" + parameters.recordSize;
    }
    if (!parameters.driveLetters.empty()) {
        value += " /AUTOCHECK:" + parameters.driveLetters;
    }
    return value;
}

std::string BuildCacheRunValue(const CacheRunParameters& parameters) {
    std::string value = parameters.program + " /MAXAGE:" + parameters.maxAge +
                        " /DISKIDLE:" + parameters.diskIdle +
                        " /BUFFERIDLE:" + parameters.bufferIdle;
    if (!parameters.lazyWrite) {
        value += " /LAZY:OFF";
    }
    return value;
}

/*
 * Splits the values of the HPFS and cache program statements into fields and joins such fields
 * back into a value. The readers search the whole value once per keyword, so parameters may stand
 * in a different order, while the builders write them in a fixed one. Words that no keyword claims
 * travel through the others member and come out at the end, so a read followed by a build keeps
 * them. Nothing is stored between calls.
 */
#include "pages/hpfs_cache_lines.h"

#include <cstddef>
#include <initializer_list>

#include "platform/base/ascii_case.h"
#include "platform/base/blanks.h"

namespace {

bool IsLetterOrDigit(char c) {
    return tollvane::IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

// The first word of the value: blanks before it skipped, up to the next blank or the end.
std::string FirstWord(const std::string& value) {
    std::size_t start = 0;
    while (start < value.size() && tollvane::IsBlank(value[start])) {
        ++start;
    }
    std::size_t end = start;
    while (end < value.size() && !tollvane::IsBlank(value[end])) {
        ++end;
    }
    // For an empty or all-blank value both positions equal the size, which substr accepts and
    // answers with an empty string.
    return value.substr(start, end - start);
}

// Where the text after `keyword` begins in `value`, found in either case; npos when the value
// lacks the keyword.
std::size_t AfterKeyword(const std::string& value, const std::string& keyword) {
    // Only the value is folded, so keywords must be passed in upper case. The position found in
    // the folded copy is then used on the original text, which relies on folding keeping each
    // character in its place.
    const std::size_t at = tollvane::AsciiUpperText(value).find(keyword);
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
    return TextAfter(value, keyword, [](char c) { return !tollvane::IsBlank(c); });
}

std::string TimingAfter(const std::string& value, const std::string& keyword,
                        const std::string& otherwise) {
    // Tells a missing keyword from one with nothing after it: a bare /MAXAGE: reads as empty, and
    // only a value without the keyword gives the fallback.
    if (AfterKeyword(value, keyword) == std::string::npos) {
        return otherwise;
    }
    // Unlike WordAfter, this also stops at a slash: /MAXAGE:5000/DISKIDLE:1000 gives 5000.
    return TextAfter(value, keyword, IsLetterOrDigit);
}

// The words after the program that name none of `keywords` (in either case, as the reading
// finds them): parameters the page has no field for, which a Save keeps as they stand.
std::string OtherWords(const std::string& value, std::initializer_list<const char*> keywords) {
    std::string others;
    std::size_t at = 0;
    bool program = true;
    while (at < value.size()) {
        while (at < value.size() && tollvane::IsBlank(value[at])) {
            ++at;
        }
        std::size_t end = at;
        while (end < value.size() && !tollvane::IsBlank(value[end])) {
            ++end;
        }
        // Only trailing blanks were left; going on would take an empty word for an unknown one and
        // add a stray separator.
        if (end == at) {
            break;
        }
        const std::string word = value.substr(at, end - at);
        at = end;
        // The builders write the program from its own field, so keeping it here would put it in
        // the line twice.
        if (program) {
            program = false;
            continue;
        }
        // With the IFS keywords, "HPFS.IFS /CACHE:2048 /F /CRECL:64 /X" leaves "/F /X".
        bool known = false;
        for (const char* keyword : keywords) {
            known = known || tollvane::AsciiUpperText(word).find(keyword) != std::string::npos;
        }
        if (!known) {
            others += others.empty() ? "" : " ";
            others += word;
        }
    }
    return others;
}

void AppendOthers(std::string& value, const std::string& others) {
    if (!others.empty()) {
        value += " " + others;
    }
}

}  // namespace

IfsParameters ReadIfsValue(const std::string& value) {
    IfsParameters parameters;
    parameters.program = FirstWord(value);
    parameters.cacheSize = WordAfter(value, "CACHE:");
    parameters.recordSize = WordAfter(value, "CRECL:");
    parameters.driveLetters = WordAfter(value, "AUTOCHECK:");
    parameters.others = OtherWords(value, {"CACHE:", "CRECL:", "AUTOCHECK:"});
    return parameters;
}

CacheRunParameters ReadCacheRunValue(const std::string& value) {
    CacheRunParameters parameters;
    parameters.program = FirstWord(value);
    parameters.lazyWrite = AfterKeyword(value, "LAZY:OFF") == std::string::npos;
    parameters.maxAge = TimingAfter(value, "MAXAGE:", "5000");
    parameters.diskIdle = TimingAfter(value, "DISKIDLE:", "1000");
    parameters.bufferIdle = TimingAfter(value, "BUFFERIDLE:", "500");
    // The keyword here is LAZY: without OFF, so that /LAZY:ON is claimed too. Kept among the
    // others, it would stand beside the /LAZY:OFF that the builder adds once lazy writing is
    // switched off.
    parameters.others = OtherWords(value, {"LAZY:", "MAXAGE:", "DISKIDLE:", "BUFFERIDLE:"});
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
    AppendOthers(value, parameters.others);
    return value;
}

std::string BuildCacheRunValue(const CacheRunParameters& parameters) {
    // An empty timing still writes its keyword, which TimingAfter reads back as empty and not as
    // the default.
    std::string value = parameters.program + " /MAXAGE:" + parameters.maxAge +
                        " /DISKIDLE:" + parameters.diskIdle +
                        " /BUFFERIDLE:" + parameters.bufferIdle;
    if (!parameters.lazyWrite) {
        value += " /LAZY:OFF";
    }
    AppendOthers(value, parameters.others);
    return value;
}

/*
 * Trims, cuts, splits and reads field texts, and tells whether a path names an ordinary file. The
 * text functions keep no state and answer odd input with an empty text, an empty item or a limit
 * value rather than an error.
 */
#include "kit/text_helpers.h"

#include <algorithm>
#include <limits>

#include "platform/base/blanks.h"
#include "platform/base_services.h"

namespace {

constexpr std::size_t kSpanLimit = 255;  // the longest text a span gives

}  // namespace

std::string& TrimBlanks(std::string& text) {
    text = std::string(tollvane::TrimmedBlanks(text));
    return text;
}

std::string CopySpan(const std::string& text, std::size_t first, std::size_t end) {
    // Clamping `end` first means a `first` past the text returns empty below, so substr never gets
    // a position out of range.
    end = std::min(end, text.size());
    if (end <= first) {
        return {};
    }
    return text.substr(first, std::min(end - first, kSpanLimit));
}

std::vector<std::string> SplitAtCommas(const std::string& value) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        if (comma == std::string::npos) {
            items.push_back(value.substr(start));
            return items;
        }
        items.push_back(value.substr(start, comma - start));
        // After a trailing comma `start` equals the text's size, which find and substr both
        // accept, so the last item is empty.
        start = comma + 1;
    }
}

long long ReadNumber(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size() && tollvane::IsBlank(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    constexpr long long kMost = std::numeric_limits<long long>::max();
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const int digit = text[at] - '0';
        // Tests before multiplying, since signed overflow is undefined. With `value` at
        // 922337203685477580 a digit 7 still fits and gives the maximum, while 8 lowers the bound
        // to 922337203685477579 and stops at the limit.
        if (value > (kMost - digit) / 10) {
            return negative ? std::numeric_limits<long long>::min() : kMost;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

bool FileExists(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    // A name without wildcards is asked for directly; the directory is searched only when what
    // the name leads to is no ordinary file, as another entry may differ from it only in case.
    if (path.find_first_of("*?") == std::string::npos) {
        FILESTATUS3 status;
        if (DosQueryPathInfo(path, FIL_STANDARD, &status, sizeof status) == NO_ERROR &&
            (status.attrFile & (FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY)) == 0) {
            return true;
        }
    }
    // HDIR_CREATE asks for a new search handle, which has to be closed after a successful find.
    // One match is enough for the answer.
    HDIR search = HDIR_CREATE;
    FILEFINDBUF3 found;
    ULONG count = 1;
    APIRET result =
        DosFindFirst(path, &search, FILE_NORMAL, &found, sizeof found, &count, FIL_STANDARD);
    if (result != NO_ERROR) {
        return false;
    }
    DosFindClose(search);
    return count > 0;
}

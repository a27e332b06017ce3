/*
 * Takes a DISKCACHE= value apart into its items and builds one again. The reader accepts LW and
 * AC: anywhere after the size, while the builder writes one fixed order.
 */
#include "pages/fat_cache_value.h"

#include <cstddef>
#include <vector>

#include "kit/text_helpers.h"
#include "platform/base/ascii_case.h"

namespace {

const std::string kLazyWrite = "LW";
const std::string kAutocheck = "AC:";

std::string Trimmed(std::string text) {
    return TrimBlanks(text);
}

}  // namespace

DiskCacheItems ReadDiskCache(const std::string& value) {
    DiskCacheItems items;
    const std::vector<std::string> original = SplitAtCommas(value);
    // Even an empty value splits into one item, so front() exists.
    items.size = original.front();

    // Every item after the size is read in capitals.
    const std::vector<std::string> list = SplitAtCommas(tollvane::AsciiUpperText(value));
    std::size_t candidate = 1;
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (Trimmed(list[i]) == kLazyWrite) {
            items.lazyWrite = true;
            candidate = i + 1;
            break;
        }
    }
    // In "1024,LW,32" `candidate` is 2 and gives "32"; with LW last it lies past the end. In
    // "1024,AC:CD" it is 1, and "AC:CD" reads as 0, so no threshold is taken.
    if (candidate < list.size() && ReadNumber(list[candidate]) != 0) {
        items.threshold = list[candidate];
    }
    for (std::size_t i = 1; i < list.size(); ++i) {
        std::string item = list[i];
        TrimBlanks(item);
        if (item.compare(0, kAutocheck.size(), kAutocheck) == 0) {
            items.driveLetters = item.substr(kAutocheck.size());
            break;
        }
    }
    return items;
}

std::string BuildDiskCache(const DiskCacheItems& items) {
    std::string value = items.size;
    if (items.lazyWrite) {
        value += "," + kLazyWrite;
    }
    // The threshold has to directly follow LW, or the size without LW, because ReadDiskCache looks
    // only there.
    if (ReadNumber(items.threshold) != 0) {
        value += "," + items.threshold;
    }
    if (!items.driveLetters.empty()) {
        value += "," + kAutocheck + items.driveLetters;
    }
    return value;
}

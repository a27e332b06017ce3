#pragma once
// The value of DISKCACHE=, the FAT disk cache: a list of items separated by commas. The first
// item is the cache size; then, in any order, the item LW (lazy write on), the threshold (the
// number right after LW, or the second item when there is no LW), and AC: followed by the
// letters of the drives checked at start-up, for example 1024,LW,32,AC:CD.

#include <string>

struct DiskCacheItems {
    std::string size;        // the first item, as written
    bool lazyWrite = false;  // an item LW stands in the list
    std::string threshold;   // empty when the list gives no threshold other than 0
    std::string driveLetters;
};

// The items of a DISKCACHE= value. The size keeps its letter case; LW and AC: are recognised in
// either case, and the threshold and drive letters are given in capitals. LW counts only as an
// item of its own (blanks around it ignored), so a drive list such as AC:KLW is not taken for
// lazy write.
DiskCacheItems ReadDiskCache(const std::string& value);

// The value that Save writes: the size; ",LW" when lazy write is on; "," and the threshold when
// it reads as a number other than 0 (so "default", 0 and an empty text add nothing); ",AC:" and
// the drive letters when there are any. Every text goes in whole, as given.
std::string BuildDiskCache(const DiskCacheItems& items);

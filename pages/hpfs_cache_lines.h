#pragma once
// The values of the two statements that set up HPFS and its cache:
//
//     IFS=C:\OS2\HPFS.IFS /CACHE:2048 /CRECL:64 /AUTOCHECK:CD
//     RUN=C:\OS2\CACHE.EXE /MAXAGE:5000 /DISKIDLE:1000 /BUFFERIDLE:500 [/LAZY:OFF]
//
// Each value is a program followed by parameters; a parameter is found by its keyword anywhere
// in the value, in either letter case.

#include <string>

struct IfsParameters {
    std::string program;       // the first word of the value
    std::string cacheSize;     // after "CACHE:", up to the next blank
    std::string recordSize;    // after "CRECL:", up to the next blank
    std::string driveLetters;  // after "AUTOCHECK:", up to the next blank
    std::string others;        // the value's other parameters, as they stand, blank-separated
};

struct CacheRunParameters {
    std::string program;  // the first word of the value
    std::string maxAge;
    std::string diskIdle;
    std::string bufferIdle;
    bool lazyWrite = true;  // the value lacks "LAZY:OFF"
    std::string others;     // the value's other parameters, as they stand, blank-separated
};

// A parameter that the value lacks is empty.
IfsParameters ReadIfsValue(const std::string& value);
// The timing parameters are the letters and digits after their keywords; one that the value
// lacks takes the cache program's own value: 5000, 1000 and 500.
CacheRunParameters ReadCacheRunValue(const std::string& value);

// The program; then " /CACHE:", " /CRECL:" and " /AUTOCHECK:" with their texts, each only when
// its text is not empty; then the other parameters. Texts go in whole, as given.
std::string BuildIfsValue(const IfsParameters& parameters);
// The program, " /MAXAGE:", " /DISKIDLE:" and " /BUFFERIDLE:" with their texts (also when
// empty), then " /LAZY:OFF" when lazy writing is off, then the other parameters.
std::string BuildCacheRunValue(const CacheRunParameters& parameters);

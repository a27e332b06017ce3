#pragma once
// Whether a file holds a statement at all, also one that consists of its key alone: a value
// lookup cannot tell a bare word such as DOSKEY from a missing statement.

#include <string>

// True when a line of `file` begins with `key` (letters in either case, nothing skipped before
// it), as the engine matches statements. False for a file that cannot be read.
bool HasStatement(const std::string& file, const std::string& key);

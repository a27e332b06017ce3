#pragma once
// What every harness shares: a private scratch directory that is removed when the harness
// ends, the switches of the rules a harness checks, and the report of a broken
// property, which stops the run so that the fuzzer keeps the input.

#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/rule_switches.h"

namespace tollvane::fuzz {

// A fresh directory for this process, under /dev/shm when it can be used (the engine forces
// every change to the disk, which costs nothing there), else under $TMPDIR or /tmp. It is made
// on the first call and removed at exit.
const std::filesystem::path& ScratchDirectory();

// Makes a prefix in the scratch directory whose drive C is the returned directory, and points
// $TOLLVANE_PREFIX at it.
std::filesystem::path MakeScratchPrefix();

// Whether a harness checks `rule`: its switch in the environment when set to "0" or "1", else
// the rule's default.
bool Checked(const RuleSwitch& rule);

// The bytes of `text` as a C string literal, for the report of a failure.
std::string Escaped(std::string_view text);

void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
// The file's bytes, or false when it cannot be read.
bool ReadBytes(const std::filesystem::path& path, std::string& bytes);

// Reports that `property` does not hold, with `details`, and aborts.
[[noreturn]] void Broken(std::string_view property, const std::string& details);

}  // namespace tollvane::fuzz

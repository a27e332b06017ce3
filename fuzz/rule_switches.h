#pragma once
// The engine's rules that came with its hardening, each of which a run can be told not to check
// (its variable set to "0"), so that the engine harness still checks everything else on an
// engine that follows the older rule: the model then expects the older behaviour for that one
// rule. Every rule is checked by default.

namespace tollvane::fuzz {

struct RuleSwitch {
    const char* variable;
    bool checkedByDefault;
};

// A change keeps a Ctrl-Z and every byte after it at the end of the new text (older: the text
// ends at the Ctrl-Z and the rest is dropped).
inline constexpr RuleSwitch kKeptTail{"TOLLVANE_FUZZ_EXPECT_KEPT_TAIL", true};
// Only a carriage return before a line feed, or a last one at the end of the text, ends a line;
// every other carriage return stays a byte of its line (older: every one is dropped).
inline constexpr RuleSwitch kLoneCarriageReturns{"TOLLVANE_FUZZ_EXPECT_LONE_CR", true};
// The HPFS and cache operations write every line they do not replace exactly as read (older:
// every line that begins with their key comes back in capitals).
inline constexpr RuleSwitch kNamedLinesAsRead{"TOLLVANE_FUZZ_EXPECT_NAMED_LINE_CASE", true};

}  // namespace tollvane::fuzz

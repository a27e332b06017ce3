#pragma once
// A small model of the engine: what a file's text must be after each operation, and what each
// lookup must answer, worked out on the file's bytes without any code of the engine.
//
// The text of a file ends at its first Ctrl-Z; the Ctrl-Z and every byte after it are the
// file's tail, which a change keeps exactly as it was, after the last line (an appended
// statement goes before it). A line ends at a line feed; a carriage return right before it
// belongs to the line end, and so does a carriage return that is the text's very last byte.
// Every other byte, a lone carriage return included, belongs to the line. A line that an
// operation does not replace or remove keeps its bytes and its line end; a replaced line keeps
// the line end of the line it replaces; a line put first or appended ends in the file's first
// "\r\n" or "\n" ("\r\n" when it has neither), which the last line takes too when a line is
// appended after it and it has no line end or a last carriage return.
// A key matches a line whose statement begins with the key's statement, ASCII letters compared
// without regard to case, where a statement is read as the system reads it: blanks (spaces and
// tabs) in front skipped, "SET" and the blanks after it read as "SET" and one blank. Its value
// is what follows the key in the line. A write leaves a line whose value is the value already.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tollvane::fuzz {

// The rules of the model that can be switched off (fuzz/rule_switches.h); with one off, the
// model expects the older behaviour for it.
struct TextRules {
    // A change keeps the Ctrl-Z and the bytes after it; off: the text ends at the Ctrl-Z and
    // the rest is dropped.
    bool keepTail = true;
    // Only a carriage return before a line feed (or at the very end of the text) ends a line;
    // off: every carriage return is dropped.
    bool keepLoneCr = true;
    // The HPFS and cache operations write every line they do not replace exactly as read;
    // off: every line that begins with their key comes back in capitals.
    bool keepNamedLineCase = true;
};

struct ModelText {
    std::vector<std::string> lines;    // without their line ends
    std::vector<std::string> endings;  // each line's line end: "\r\n", "\n", a last "\r", or ""
    std::string tail;                  // the Ctrl-Z and everything after it, or empty
};

ModelText ParseModelText(std::string_view bytes, const TextRules& rules);
std::string ModelBytes(const ModelText& text);

bool BeginsWithKeyModel(std::string_view line, std::string_view key);
// Where the value of `key`'s statement begins in `line`, or npos when the line does not hold it.
std::size_t KeyEndModel(std::string_view line, std::string_view key);
std::string Capitals(std::string_view text);

// What a changing operation must do: its result text, and the file's new bytes when it
// succeeds (on failure the file keeps its bytes).
struct ChangeOutcome {
    std::string result;
    std::optional<std::string> newBytes;
};

// The operations as the harness drives them. `file` is the file's bytes, or nullopt for a
// file that does not exist.
class EngineModel {
  public:
    explicit EngineModel(TextRules rules) : rules_(rules) {}

    std::string QuerySetting(const std::optional<std::string>& file, std::string_view key) const;
    std::string QuerySettingTail(const std::optional<std::string>& file,
                                 std::string_view key) const;
    ChangeOutcome WriteSetting(const std::optional<std::string>& file, const std::string& key,
                               const std::string& value) const;
    ChangeOutcome DeleteSetting(const std::optional<std::string>& file,
                                const std::string& key) const;
    ChangeOutcome PrependLine(const std::optional<std::string>& file, const std::string& key,
                              const std::string& value) const;
    // The destination's bytes after a copy.
    ChangeOutcome CopyTextFile(const std::optional<std::string>& source) const;

    std::string QueryIfsHpfs(const std::optional<std::string>& file) const;
    ChangeOutcome WriteIfsHpfs(const std::optional<std::string>& file,
                               const std::string& value) const;
    ChangeOutcome PrependIfsHpfs(const std::optional<std::string>& file,
                                 const std::string& value) const;
    ChangeOutcome DeleteIfsHpfs(const std::optional<std::string>& file) const;
    std::string QueryCacheRun(const std::optional<std::string>& file) const;
    ChangeOutcome WriteCacheRun(const std::optional<std::string>& file,
                                const std::string& value) const;
    ChangeOutcome DeleteCacheRun(const std::optional<std::string>& file) const;

  private:
    ModelText Parse(const std::string& bytes) const { return ParseModelText(bytes, rules_); }
    std::string NamedQuery(const std::optional<std::string>& file, std::string_view key,
                           std::string_view name) const;
    ChangeOutcome NamedRewrite(const std::optional<std::string>& file, std::string_view key,
                               std::string_view name, const std::optional<std::string>& value,
                               bool appendWhenMissing, const char* missingMessage) const;

    TextRules rules_;
};

}  // namespace tollvane::fuzz

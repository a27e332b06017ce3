/*
 * Parses scenario text into a Script, an ordered list of commands, or into one error message that
 * names the offending line. ReadScript loads the file and hands its text to ParseScript, which
 * runs a Parser over it. Parser::ParseText walks the lines, and ParseCommand takes each command
 * apart with a Words cursor, moving the shared line index on when a command has a block that
 * closes with `end`. An include calls ParseText again with the same script and the same set of
 * written paths, so its commands land in place of the include line. Refuse stops the parse by
 * throwing a ParseError; ParseText puts the position in front of the message and ParseScript turns
 * it into nullopt. NeedsOf stands apart and sorts the verbs by the state of the program they need.
 */
#include "tests/scenario_runner/scenario_script.h"

#include "platform/base/blanks.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string_view>

namespace scenario {

namespace {

// The scenario file itself is at depth 0, so a chain of eight includes below it is accepted and a
// ninth is refused. The limit also ends the recursion when a file includes itself.
constexpr int kIncludeDepth = 8;

using tollvane::IsBlank;
using tollvane::TrimmedBlanks;

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// a plain char above 0x7F may have.
std::string Upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

// OS/2 paths name the same file whatever their letter case and separators.
std::string PathKey(std::string_view path) {
    // c:/config.sys and C:\CONFIG.SYS both give C:\CONFIG.SYS. The key is made from the text
    // alone: a relative path and a full path to the same file have different keys.
    std::string key = Upper(path);
    for (char& c : key) {
        if (c == '/') {
            c = '\\';
        }
    }
    return key;
}

// The words of a command line, read one after another. A word ends at a blank; the text that
// ends a command (TEXT in the README) is what follows the single blank behind the last word.
class Words {
  public:
    // Keeps a view, not a copy, so the string behind `line` must outlive this object.
    explicit Words(std::string_view line) : rest_(line) {}

    // Trailing blanks count as the end here, although Rest would still return them.
    bool AtEnd() const { return TrimmedBlanks(rest_).empty(); }

    // Returns an empty word when nothing is left; callers take that as a missing operand.
    std::string Next() {
        while (!rest_.empty() && IsBlank(rest_.front())) {
            rest_.remove_prefix(1);
        }
        std::size_t end = 0;
        while (end < rest_.size() && !IsBlank(rest_[end])) {
            ++end;
        }
        std::string word(rest_.substr(0, end));
        rest_.remove_prefix(end);
        // Just one blank goes, so further blanks belong to the text: after `append PATH` and two
        // blanks, Rest returns a text that starts with one blank.
        if (!rest_.empty()) {
            rest_.remove_prefix(1);  // the one blank that separates it from what follows
        }
        return word;
    }

    // Everything after the words read so far, exactly as written.
    std::string Rest() {
        // The copy is made before the view is cleared, after which AtEnd is true.
        std::string text(rest_);
        rest_ = {};
        return text;
    }

  private:
    std::string_view rest_;
};

// Thrown by Refuse without a position, then thrown again by ParseText with one. It does not leave
// ParseScript.
struct ParseError {
    std::string message;
    bool located = false;  // the message already names its line (it failed in an include)
};

// Because this never returns, functions such as ReadBody and StatusPart can end in a call to it
// without returning a value. The message carries no line, since ParseText adds it.
[[noreturn]] void Refuse(const std::string& message) {
    throw ParseError{message};
}

// Nine digits at most keeps the value at 999999999 or less, which fits even a 32-bit long, so the
// sum below cannot overflow. Signs are refused like any other non-digit; leading zeros are
// accepted.
long ReadNumber(const std::string& word, const char* what) {
    if (word.empty() || word.size() > 9) {
        Refuse(std::string("expected ") + what + ", found " + Quoted(word));
    }
    long value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') {
            Refuse(std::string("expected ") + what + ", found " + Quoted(word));
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// An installed memory as the prefix settings file takes it: decimal bytes of any size, or with a
// K, M or G suffix (1024s), not zero. Sizes beyond what the system can answer stay that large
// here; the program saturates them as it reads the file.
long ReadByteCount(const std::string& word) {
    // 16M leaves the digits 16 and the multiplier 1048576, which gives 16777216. The suffix may be
    // in either letter case.
    std::string digits = word;
    long multiplier = 1;
    if (!digits.empty()) {
        const int suffix = std::toupper(static_cast<unsigned char>(digits.back()));
        multiplier = suffix == 'K'   ? 1024L
                     : suffix == 'M' ? 1024L * 1024
                     : suffix == 'G' ? 1024L * 1024 * 1024
                                     : 1L;
        // Just a recognized suffix is taken off. Any other trailing letter stays and is refused by
        // the digit loop.
        if (multiplier != 1) {
            digits.pop_back();
        }
    }
    constexpr long kMost = std::numeric_limits<long>::max();
    // -1 marks a character that is not a digit, so that the check after the loop refuses it
    // together with zero.
    long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            value = -1;
            break;
        }
        const long digit = c - '0';
        // The limit is tested before multiplying, because signed overflow is undefined. Once the
        // value is kMost it stays there for all further digits, so a very long number saturates
        // and is not refused.
        value = value > (kMost - digit) / 10 ? kMost : value * 10 + digit;
    }
    // `digits` is empty for a missing word and also for a suffix alone, such as K.
    if (digits.empty() || value <= 0) {
        Refuse("expected a number of bytes (with an optional K, M or G), found " + Quoted(word));
    }
    // The same saturation for the suffix: dividing the limit first avoids a product that
    // overflows.
    return value > kMost / multiplier ? kMost : value * multiplier;
}

// Returned as a long because it goes into command.number, as the other numeric operands do.
long ReadFlag(const std::string& word) {
    if (word != "0" && word != "1") {
        Refuse("expected 0 or 1, found " + Quoted(word));
    }
    return word == "1" ? 1 : 0;
}

// Accepts d, D, d: and D:, and returns D for each of them.
char ReadDriveLetter(const std::string& word) {
    std::string letter = word;
    if (letter.size() == 2 && letter[1] == ':') {
        letter.pop_back();
    }
    if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0]))) {
        Refuse("expected a drive letter, found " + Quoted(word));
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])));
}

// Reads `main 101` or just `101`, and leaves the cursor right behind the id, so that a caller can
// take the remaining text with Rest. `main` must be in lower case; another spelling is refused as
// a bad control id.
ControlRef ReadControl(Words& words) {
    ControlRef ref;
    std::string word = words.Next();
    if (word == "main") {
        ref.main = true;
        word = words.Next();
    }
    ref.id = ReadNumber(word, "a control id");
    return ref;
}

// A path is a single word, so it cannot contain blanks. Whether its drive is mapped is not checked
// at this stage.
std::string ReadPath(Words& words) {
    std::string path = words.Next();
    if (path.empty()) {
        Refuse("a path is missing");
    }
    return path;
}

// Called once a command's operands are read, so that a surplus word is refused instead of ignored.
// Trailing blanks are tolerated.
void ExpectNoMore(Words& words) {
    if (!words.AtEnd()) {
        const std::string rest = words.Rest();
        Refuse("unexpected " + Quoted(std::string(TrimmedBlanks(rest))) + " at the end");
    }
}

// "TITLE | TEXT": split at the first " | ".
void ReadTwoTexts(const std::string& text, Command& command) {
    // `A | B | C` gives the title A and the text `B | C`, so the text may contain the separator
    // but the title may not. Both blanks around the bar are required; with nothing behind the
    // second one the text is empty.
    const std::size_t bar = text.find(" | ");
    if (bar == std::string::npos) {
        Refuse("expected TITLE | TEXT, found " + Quoted(text));
    }
    command.text = text.substr(0, bar);
    command.second = text.substr(bar + 3);
}

// Takes the last two words of a command and checks that nothing follows them, so any other
// operand, such as the path of `stamp`, must be read first.
ClockTime ReadClock(Words& words) {
    const std::string date = words.Next();
    const std::string time = words.Next();
    ExpectNoMore(words);
    ClockTime clock;
    // The final %c catches text behind the day: a count of 3 means that nothing followed. The
    // length of 10 demands leading zeros, so 1996-5-1 is refused although it scans.
    char extra = 0;
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &clock.year, &clock.month, &clock.day, &extra) !=
            3 ||
        date.size() != 10) {
        Refuse("expected a date YYYY-MM-DD, found " + Quoted(date));
    }
    const int fields = std::sscanf(time.c_str(), "%2d:%2d:%2d%c", &clock.hours, &clock.minutes,
                                   &clock.seconds, &extra);
    if ((fields != 2 && fields != 3) || (time.size() != 5 && time.size() != 8)) {
        Refuse("expected a time HH:MM or HH:MM:SS, found " + Quoted(time));
    }
    // sscanf stores nothing for a field it did not reach, so HH:MM is given zero seconds
    // explicitly: 14:30 means 14:30:00.
    if (fields == 2) {
        clock.seconds = 0;
    }
    // The bounds are inclusive: years 1980 to 2099 are accepted, and the last time of a day is
    // 23:59:59.
    if (clock.month < 1 || clock.month > 12 || clock.day < 1 || clock.day > 31 ||
        clock.hours > 23 || clock.minutes > 59 || clock.seconds > 59 || clock.year < 1980 ||
        clock.year > 2099) {
        Refuse("the date or time " + Quoted(date + " " + time) + " does not exist");
    }
    return clock;
}

// Holds references to the caller's script and path set, which must outlive it. Sharing them across
// includes lets an included file write a path that a later `expect unchanged` in the including
// file names.
class Parser {
  public:
    Parser(Script& script, std::set<std::string>& written) : script_(script), written_(written) {}

    // Splits the whole text first, because a command with a block must read on through the lines
    // after its own. `include` is the command that led to this text, or null for the scenario file
    // itself.
    void ParseText(const std::string& text, const std::string& path, int depth,
                   const Command* include) {
        std::vector<std::string> lines;
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);) {
            // Scripts with CR LF and LF line ends thus parse alike; the line ends of a `file`
            // block come from its options, not from the script.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(std::move(line));
        }
        const std::string fileName = std::filesystem::path(path).filename().string();
        // ParseCommand gets `index` by reference. After a block it stands on the `end` line, and
        // the increment here steps past it.
        for (std::size_t index = 0; index < lines.size(); ++index) {
            // Taken before ParseCommand can move the index, so an error inside a block, or a
            // missing `end`, is reported at the line that opens the block.
            const int lineNumber = static_cast<int>(index) + 1;
            const std::string_view content = TrimmedBlanks(lines[index]);
            // Lines inside a `file` block do not come through here, so blank lines and lines
            // starting with # are contents there.
            if (content.empty() || content.front() == '#') {
                continue;
            }
            Command command;
            if (include != nullptr) {
                command.line = include->line;
                command.where = include->where.empty() ? "" : include->where + ", ";
                command.where += fileName + " line " + std::to_string(lineNumber);
            } else {
                command.line = lineNumber;
            }
            try {
                // Just the leading blanks are cut; blanks at the end of the line stay, because
                // they can be part of a command's text.
                const std::size_t lead = lines[index].find_first_not_of(" \t");
                ParseCommand(lines[index].substr(lead), command, lines, index, path, depth);
            } catch (const ParseError& error) {
                // An error from an include passes through this handler once per level. The
                // innermost one has already built the full position, so the outer ones must not
                // add theirs.
                if (error.located) {
                    throw;
                }
                std::string where = "line " + std::to_string(command.line) + ": ";
                if (!command.where.empty()) {
                    where += command.where + ": ";
                }
                throw ParseError{where + error.message, true};
            }
        }
    }

  private:
    // The lines of a file's contents, up to the line `end`, as bytes.
    std::string ReadBody(const std::vector<std::string>& lines, std::size_t& index, bool lf,
                         bool noeol) {
        // Starts with `index` on the command's line and returns with it on the `end` line. The
        // lines A and B give A CR LF B CR LF; `noeol` leaves out the last line end, and `lf` uses
        // LF alone. A block without lines gives empty bytes.
        std::vector<std::string> body;
        for (++index; index < lines.size(); ++index) {
            // Blanks around the word are ignored, so contents cannot have a line that consists of
            // `end` alone, even an indented one.
            if (TrimmedBlanks(lines[index]) == "end") {
                std::string bytes;
                for (std::size_t i = 0; i < body.size(); ++i) {
                    bytes += body[i];
                    if (i + 1 < body.size() || !noeol) {
                        bytes += lf ? "\n" : "\r\n";
                    }
                }
                return bytes;
            }
            body.push_back(WithControlZ(lines[index]));
        }
        Refuse("the contents have no line `end`");
    }

    // The options may come in any order, and a repeated one changes nothing. The flags are only
    // ever set to true here, so the caller must start them as false.
    void ReadFileOptions(Words& words, Command& command, bool* lf, bool* noeol) {
        command.text = ReadPath(words);
        while (!words.AtEnd()) {
            const std::string option = words.Next();
            if (option == "lf") {
                *lf = true;
            } else if (option == "noeol") {
                *noeol = true;
            } else {
                Refuse("unknown option " + Quoted(option) + " (lf, noeol)");
            }
        }
    }

    // Lets a script written as plain text name the byte 0x1A, the DOS and OS/2 end-of-file
    // character. Quoted shows it as ^Z again in messages.
    static std::string WithControlZ(std::string text) {
        for (std::size_t at = text.find("^Z"); at != std::string::npos; at = text.find("^Z", at)) {
            text.replace(at, 2, 1, '\x1a');
            // Two characters have become one, so the next search starts right behind the new byte.
            ++at;
        }
        return text;
    }

    void Add(Command command) { script_.commands.push_back(std::move(command)); }

    // `command` arrives with its position filled in. This sets the verb and operands, and may move
    // `index` to the end of a block.
    void ParseCommand(const std::string& line, Command& command,
                      const std::vector<std::string>& lines, std::size_t& index,
                      const std::string& path, int depth) {
        Words words(line);
        const std::string verb = words.Next();
        if (verb == "include") {
            // Tested before the file is opened, so the limit is reported even if the file does not
            // exist.
            if (depth >= kIncludeDepth) {
                Refuse("includes nest deeper than " + std::to_string(kIncludeDepth));
            }
            // The name is the whole rest of the line and so may contain blanks, unlike the paths
            // that ReadPath takes.
            const std::string name = words.Rest();
            if (TrimmedBlanks(name).empty()) {
                Refuse("include names no file");
            }
            // A relative name starts from the directory of the including file, not from the
            // working directory. An absolute name replaces that directory.
            const std::filesystem::path included =
                std::filesystem::path(path).parent_path() / std::string(TrimmedBlanks(name));
            std::ifstream in(included, std::ios::binary);
            if (!in) {
                Refuse("cannot read the included file " + included.string());
            }
            std::ostringstream text;
            text << in.rdbuf();
            // The nested call appends its own commands, and `command` serves just as their
            // position. The return that follows keeps the include itself out of the script.
            ParseText(text.str(), included.string(), depth + 1, &command);
            return;
        }
        if (verb == "expect") {
            ParseExpect(words, command, lines, index);
            return;
        }
        if (verb == "drive" || verb == "boot") {
            command.verb = verb == "drive" ? Verb::Drive : Verb::Boot;
            command.text = std::string(1, ReadDriveLetter(words.Next()));
            // `drive` refuses C, which the machine already has; `boot C` is accepted.
            if (command.verb == Verb::Drive && command.text == "C") {
                Refuse("drive C: is always mapped");
            }
            ExpectNoMore(words);
        } else if (verb == "memory") {
            command.verb = Verb::Memory;
            command.number = ReadByteCount(words.Next());
            ExpectNoMore(words);
        } else if (verb == "clock") {
            command.verb = Verb::Clock;
            command.clock = ReadClock(words);
        } else if (verb == "nohelp") {
            command.verb = Verb::NoHelp;
            ExpectNoMore(words);
        } else if (verb == "history") {
            command.verb = Verb::History;
            command.text = words.Next();
            if (command.text != "blocked" && command.text != "open") {
                Refuse("expected `history blocked` or `history open`");
            }
            ExpectNoMore(words);
        } else if (verb == "stamp") {
            command.verb = Verb::Stamp;
            command.text = ReadPath(words);
            command.clock = ReadClock(words);
        } else if (verb == "sessions") {
            command.verb = Verb::Sessions;
            command.text = words.Next();
            if (command.text != "fail" && command.text != "succeed") {
                Refuse("expected `sessions fail` or `sessions succeed`");
            }
            ExpectNoMore(words);
        } else if (verb == "profile") {
            command.verb = Verb::Profile;
            ReadProfileEntry(words.Rest(), command);
        } else if (verb == "file") {
            command.verb = Verb::File;
            bool lf = false, noeol = false;
            ReadFileOptions(words, command, &lf, &noeol);
            command.bytes = ReadBody(lines, index, lf, noeol);
            // Recorded in script order, so that ParseExpect can tell whether an earlier command
            // wrote this path.
            written_.insert(PathKey(command.text));
        } else if (verb == "remove" || verb == "dir") {
            command.verb = verb == "remove" ? Verb::Remove : Verb::MakeDirectory;
            command.text = ReadPath(words);
            ExpectNoMore(words);
            // From here on `expect unchanged` and `expect changed` are refused for this path until
            // another command writes it.
            written_.erase(PathKey(command.text));
        } else if (verb == "copy") {
            command.verb = Verb::Copy;
            command.text = ReadPath(words);
            command.second = ReadPath(words);
            ExpectNoMore(words);
            // The target is known only if the source is. After `file A`, `copy A B` makes B known
            // too; copying a path that the scenario did not write makes B unknown, even if B was
            // written before.
            if (written_.contains(PathKey(command.text))) {
                written_.insert(PathKey(command.second));
            } else {
                written_.erase(PathKey(command.second));
            }
        } else if (verb == "replace" || verb == "drop" || verb == "append") {
            ParseLineEdit(verb, words, command);
        } else if (verb == "answer") {
            ParseAnswer(words, command);
        } else if (verb == "run") {
            command.verb = Verb::Run;
            // Arguments are split at blanks and quotes have no special meaning, so an argument
            // cannot contain a blank. A bare `run` has no arguments.
            while (!words.AtEnd()) {
                command.arguments.push_back(words.Next());
            }
        } else if (verb == "page") {
            command.verb = Verb::Page;
            command.text = words.Rest();
            if (command.text.empty()) {
                Refuse("page names no tab");
            }
        } else if (verb == "type") {
            command.verb = Verb::Type;
            // The text may be empty, and blanks at its end are kept.
            command.control = ReadControl(words);
            command.text = words.Rest();
        } else if (verb == "click" && IsStatusClick(words)) {
            // This branch must stand before the plain `click`, where ReadControl would refuse
            // `status` as a control id.
            ParseClickStatus(words, command);
        } else if (verb == "click" || verb == "focus") {
            command.verb = verb == "click" ? Verb::Click : Verb::Focus;
            command.control = ReadControl(words);
            ExpectNoMore(words);
        } else if (verb == "select") {
            command.verb = Verb::Select;
            command.control = ReadControl(words);
            command.number = ReadNumber(words.Next(), "an item index");
            ExpectNoMore(words);
        } else if (verb == "enter" || verb == "escape") {
            command.verb = verb == "enter" ? Verb::Enter : Verb::Escape;
            ExpectNoMore(words);
        } else if (verb == "close") {
            command.verb = Verb::Close;
            if (!words.AtEnd()) {
                if (words.Next() != "dialog") {
                    Refuse("expected `close` or `close dialog`");
                }
                command.verb = Verb::CloseDialog;
            }
            ExpectNoMore(words);
        } else {
            Refuse("unknown command " + Quoted(verb));
        }
        // Reached after the checks on the operands have passed, so a refused line adds no command.
        // `include` and `expect` return earlier, since they add their commands themselves.
        Add(std::move(command));
    }

    // "OLD | NEW" after replace, "TEXT" after drop and append.
    static LineEdit ReadLineEdit(const std::string& verb, const std::string& text) {
        LineEdit edit;
        // ^Z is converted before the split, so it works in both OLD and NEW.
        edit.line = WithControlZ(text);
        if (verb == "replace") {
            edit.kind = LineEdit::Kind::Replace;
            const std::size_t bar = edit.line.find(" | ");
            if (bar == std::string::npos) {
                Refuse("expected replace OLD | NEW, found " + Quoted(text));
            }
            // NEW is copied out before OLD is cut to length, because both lie in the same string.
            // The first separator counts: `a | b | c` replaces a with `b | c`.
            edit.replacement = edit.line.substr(bar + 3);
            edit.line.resize(bar);
        } else {
            edit.kind = verb == "drop" ? LineEdit::Kind::Drop : LineEdit::Kind::Append;
        }
        return edit;
    }

    // replace PATH OLD | NEW, drop PATH TEXT, append PATH TEXT: one line of a file changed in
    // place. Each writes the file, so `expect unchanged` compares with what it left.
    void ParseLineEdit(const std::string& verb, Words& words, Command& command) {
        command.verb = verb == "replace" ? Verb::ReplaceLine
                       : verb == "drop"  ? Verb::DropLine
                                         : Verb::AppendLine;
        command.text = ReadPath(words);
        // A single edit goes into the same list that `expect changed` fills with several.
        command.edits.push_back(ReadLineEdit(verb, words.Rest()));
        // The edit itself counts as writing, so the path need not have been written by an earlier
        // command.
        written_.insert(PathKey(command.text));
    }

    // The changes of `expect changed`, one `replace`, `drop` or `append` a line, up to `end`.
    static std::vector<LineEdit> ReadLineEdits(const std::vector<std::string>& lines,
                                               std::size_t& index) {
        // Leaves `index` on the `end` line, as ReadBody does, but skips blank lines and lines
        // starting with #. An empty block gives an empty list.
        std::vector<LineEdit> edits;
        for (++index; index < lines.size(); ++index) {
            const std::string_view content = TrimmedBlanks(lines[index]);
            if (content == "end") {
                return edits;
            }
            if (content.empty() || content.front() == '#') {
                continue;
            }
            // Kept in a named string because Words just views it; a temporary would be gone before
            // the next word is read.
            const std::string change = lines[index].substr(lines[index].find_first_not_of(" \t"));
            Words words(change);
            const std::string verb = words.Next();
            if (verb != "replace" && verb != "drop" && verb != "append") {
                Refuse("expected a change replace OLD | NEW, drop TEXT or append TEXT, found " +
                       Quoted(std::string(content)));
            }
            edits.push_back(ReadLineEdit(verb, words.Rest()));
        }
        Refuse("the changes have no line `end`");
    }

    // Splits at the first equals sign: `Key=a=b` gives the key `Key` and the value `a=b`. The
    // value may be empty but the key may not. Blanks around the sign are kept.
    static void ReadProfileEntry(const std::string& text, Command& command) {
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos || equals == 0) {
            Refuse("expected KEY=VALUE, found " + Quoted(text));
        }
        command.text = text.substr(0, equals);
        command.second = text.substr(equals + 1);
    }

    // Fills in the command and leaves adding it to ParseCommand.
    static void ParseAnswer(Words& words, Command& command) {
        const std::string what = words.Next();
        if (what == "file") {
            command.verb = Verb::AnswerFile;
            command.text = ReadPath(words);
            ExpectNoMore(words);
            return;
        }
        ExpectNoMore(words);
        // "cancel" cancels the next file dialog; "Cancel" presses a message box's button.
        if (what == "cancel") {
            command.verb = Verb::AnswerCancel;
            return;
        }
        if (what != "Yes" && what != "No" && what != "OK" && what != "Save" && what != "Discard" &&
            what != "Cancel") {
            Refuse(
                "expected answer Yes, No, OK, Save, Discard, Cancel, cancel or file PATH; found " +
                Quoted(what));
        }
        command.verb = Verb::Answer;
        command.text = what;
    }

    // Adds its command itself at the end, so ParseCommand returns right after the call. For `file`
    // and `changed` it also consumes the block below the line.
    void ParseExpect(Words& words, Command& command, const std::vector<std::string>& lines,
                     std::size_t& index) {
        const std::string what = words.Next();
        if (what == "text") {
            command.verb = Verb::ExpectText;
            command.control = ReadControl(words);
            command.text = words.Rest();
        } else if (what == "check" || what == "enabled") {
            command.verb = what == "check" ? Verb::ExpectCheck : Verb::ExpectEnabled;
            command.control = ReadControl(words);
            command.number = ReadFlag(words.Next());
            ExpectNoMore(words);
        } else if (what == "focus") {
            command.verb = Verb::ExpectFocus;
            command.control = ReadControl(words);
            ExpectNoMore(words);
        } else if (what == "items") {
            command.verb = Verb::ExpectItems;
            command.control = ReadControl(words);
            command.text = words.Rest();
        } else if (what == "selected" || what == "limit") {
            command.verb = what == "selected" ? Verb::ExpectSelected : Verb::ExpectLimit;
            command.control = ReadControl(words);
            // `none` is accepted for `selected` but not for `limit`, which needs a number.
            ReadNumberOrNone(words.Next(), command, what == "selected");
            ExpectNoMore(words);
        } else if (what == "status") {
            ParseExpectStatus(words, command);
        } else if (what == "title" || what == "switch") {
            command.verb = what == "title" ? Verb::ExpectTitle : Verb::ExpectSwitch;
            command.text = words.Rest();
        } else if (what == "box" || what == "filedialog") {
            command.verb = what == "box" ? Verb::ExpectBox : Verb::ExpectFileDialog;
            ReadTwoTexts(words.Rest(), command);
        } else if (what == "dialog" || what == "help") {
            command.verb = what == "dialog" ? Verb::ExpectDialog : Verb::ExpectHelp;
            ReadNumberOrNone(words.Next(), command, true);
            ExpectNoMore(words);
        } else if (what == "page" || what == "tabs") {
            command.verb = what == "page" ? Verb::ExpectPage : Verb::ExpectTabs;
            command.text = words.Rest();
        } else if (what == "session") {
            command.verb = Verb::ExpectSession;
            command.text = words.Rest();
            // The text keeps the word as well, so whoever reads the command must test the flag
            // first. A command line that is just `none` cannot be expected.
            command.none = command.text == "none";
            if (command.text.empty()) {
                Refuse("expect session names no command line");
            }
        } else if (what == "ended") {
            command.verb = Verb::ExpectEnded;
            ExpectNoMore(words);
        } else if (what == "file") {
            command.verb = Verb::ExpectFile;
            bool lf = false, noeol = false;
            ReadFileOptions(words, command, &lf, &noeol);
            command.bytes = ReadBody(lines, index, lf, noeol);
        } else if (what == "has" || what == "lacks") {
            command.verb = what == "has" ? Verb::ExpectHas : Verb::ExpectLacks;
            command.text = ReadPath(words);
            command.second = WithControlZ(words.Rest());
        } else if (what == "line") {
            command.verb = Verb::ExpectLine;
            command.text = ReadPath(words);
            command.number = ReadNumber(words.Next(), "a line number");
            if (command.number == 0) {
                Refuse("lines are counted from 1");
            }
            command.second = WithControlZ(words.Rest());
        } else if (what == "nofile") {
            command.verb = Verb::ExpectNoFile;
            command.text = ReadPath(words);
            ExpectNoMore(words);
        } else if (what == "unchanged" || what == "changed") {
            command.verb = what == "unchanged" ? Verb::ExpectUnchanged : Verb::ExpectChanged;
            command.text = ReadPath(words);
            if (!words.AtEnd()) {
                if (words.Next() != "below") {
                    Refuse("expected `expect " + what + " PATH` or `expect " + what +
                           " PATH below N`");
                }
                command.number = ReadNumber(words.Next(), "a number of lines");
            }
            ExpectNoMore(words);
            // The block belongs to `changed` alone; `unchanged` is complete on its own line.
            if (command.verb == Verb::ExpectChanged) {
                command.edits = ReadLineEdits(lines, index);
            }
            // Refused while parsing, because there would be nothing to compare the file with.
            // Since the set follows the script's order, a write further down does not count. The
            // key lets `file c:/config.sys` match `expect unchanged C:\CONFIG.SYS`.
            if (!written_.contains(PathKey(command.text))) {
                Refuse(
                    "no `file`, `copy`, `replace`, `drop` or `append` command before this "
                    "line writes " +
                    command.text);
            }
        } else if (what == "profile") {
            command.verb = Verb::ExpectProfile;
            ReadProfileEntry(words.Rest(), command);
        } else if (what == "noprofile") {
            command.verb = Verb::ExpectNoProfile;
            command.text = words.Rest();
            if (command.text.empty()) {
                Refuse("expect noprofile names no key");
            }
        } else if (what == "versions") {
            command.verb = Verb::ExpectVersions;
            // The path is one word, and the rest of the line is kept exactly as written, even if
            // it is empty.
            command.text = ReadPath(words);
            command.second = words.Rest();
        } else {
            Refuse("unknown expectation " + Quoted(what));
        }
        Add(std::move(command));
    }

    // The status line's parts by the names that scenarios give them.
    static long StatusPart(const std::string& name) {
        if (name == "files") {
            return 1;
        }
        if (name == "saved") {
            return 2;
        }
        if (name == "check") {
            return 3;
        }
        Refuse("expected a status part files, saved or check; found " + Quoted(name));
    }

    // Takes the cursor by value, so looking ahead does not consume the word in the caller's copy.
    static bool IsStatusClick(Words words) { return words.Next() == "status"; }

    static void ParseClickStatus(Words& words, Command& command) {
        // Skips the word `status`, which IsStatusClick saw only in its own copy.
        words.Next();
        command.verb = Verb::ClickStatus;
        command.number = StatusPart(words.Next());
        ExpectNoMore(words);
    }

    static void ParseExpectStatus(Words& words, Command& command) {
        command.verb = Verb::ExpectStatus;
        command.number = StatusPart(words.Next());
        command.text = words.Rest();
    }

    // `none` sets the flag and leaves the number as it was, so the number means something only
    // while the flag is unset.
    static void ReadNumberOrNone(const std::string& word, Command& command, bool noneAllowed) {
        if (noneAllowed && word == "none") {
            command.none = true;
            return;
        }
        command.number = ReadNumber(word, noneAllowed ? "a number or none" : "a number");
    }

    Script& script_;
    std::set<std::string>& written_;  // the path keys that `expect unchanged` may name
};

}  // namespace

// Tells which state of the program a command needs. Verbs not listed fall to the default, so a new
// verb that works on a window or a box must be added here, or it will count as needing nothing.
Needs NeedsOf(Verb verb) {
    switch (verb) {
        case Verb::Run:
        case Verb::ExpectEnded:
            return Needs::NoProgram;
        case Verb::Page:
        case Verb::Type:
        case Verb::Click:
        case Verb::Select:
        case Verb::Enter:
        case Verb::Escape:
        case Verb::Focus:
        case Verb::Close:
        case Verb::CloseDialog:
        case Verb::ClickStatus:
            return Needs::Windows;
        case Verb::ExpectText:
        case Verb::ExpectCheck:
        case Verb::ExpectEnabled:
        case Verb::ExpectFocus:
        case Verb::ExpectItems:
        case Verb::ExpectSelected:
        case Verb::ExpectLimit:
        case Verb::ExpectTitle:
        case Verb::ExpectDialog:
        case Verb::ExpectPage:
        case Verb::ExpectTabs:
        case Verb::ExpectHelp:
        case Verb::ExpectSession:
        case Verb::ExpectFileDialog:
        case Verb::ExpectSwitch:
        case Verb::ExpectStatus:
            return Needs::WindowState;
        // Only the answers that press a message box's button belong here; AnswerFile and
        // AnswerCancel fall to the default.
        case Verb::Answer:
        case Verb::ExpectBox:
            return Needs::MessageBox;
        default:
            return Needs::Nothing;
    }
}

std::optional<Script> ParseScript(const std::string& text, const std::string& path,
                                  std::string* error) {
    // The result is all or nothing: when a line is refused, the commands read before it are
    // dropped with this local. `path` serves to find included files and is not opened here.
    // `error` may be null and is left alone on success.
    Script script;
    std::set<std::string> written;
    Parser parser(script, written);
    try {
        parser.ParseText(text, path, 0, nullptr);
    } catch (const ParseError& failure) {
        // Other exceptions, such as a failed allocation, are not caught and reach the caller.
        if (error != nullptr) {
            *error = failure.message;
        }
        return std::nullopt;
    }
    return script;
}

std::optional<Script> ReadScript(const std::string& path, std::string* error) {
    // Binary mode keeps the bytes as they are on every platform; ParseText takes the CR off the
    // line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr) {
            *error = "cannot read the scenario file " + path;
        }
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), path, error);
}

// Makes text readable in a message, with control characters made visible: a CR shows as \r and a
// tab as \x09. Quotes and backslashes are not escaped, so the result cannot be turned back into
// the text reliably.
std::string Quoted(const std::string& text) {
    std::string result = "\"";
    for (char c : text) {
        // Unsigned, so that bytes from 0x80 up do not look negative and fall into the control
        // range below; they are passed on unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r') {
            result += "\\r";
        } else if (c == '\n') {
            result += "\\n";
        } else if (c == '\x1a') {
            // Tested before the general control range, which would otherwise show it as \x1A,
            // unlike the notation used in scripts.
            result += "^Z";
        } else if (byte < 0x20 || byte == 0x7f) {
            // The code takes four characters and the closing zero, so eight bytes are enough.
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            result += code;
        } else {
            result += c;
        }
    }
    return result + "\"";
}

}  // namespace scenario

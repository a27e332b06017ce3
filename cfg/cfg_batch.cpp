/*
 * Turns each line of a stream into an argument list, hands it to a callback and folds the answers
 * into one exit status. RunBatch passes over blank and comment lines, then has SplitCommandLine
 * undo the quoting. A line that cannot be split counts as a usage error, and the batch goes on
 * with the next.
 */
#include "cfg/cfg_batch.h"

#include <istream>
#include <ostream>

#include "cfg/cfg_command.h"

namespace tollvane {

std::optional<std::vector<std::string>> SplitCommandLine(const std::string& line,
                                                         std::string* error) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
            continue;
        }
        // Set before the quotes are looked at, so that '' and "" still give a word, an empty one:
        // write F "" V has four words.
        inWord = true;
        if (c == '\'') {
            const std::size_t close = line.find('\'', i + 1);
            if (close == std::string::npos) {
                *error = "a ' is not closed";
                return std::nullopt;
            }
            word.append(line, i + 1, close - i - 1);
            // The word stays open after a closing quote, so text that touches it joins on: a' 'b
            // is one word.
            i = close;
        } else if (c == '"') {
            std::size_t j = i + 1;
            for (; j < line.size() && line[j] != '"'; ++j) {
                // Before any other byte the backslash is kept: "C:\CONFIG.SYS" stays whole, while
                // "C:\" is unclosed, its last quote being escaped.
                if (line[j] == '\\' && j + 1 < line.size() &&
                    std::string("\"\\$`").find(line[j + 1]) != std::string::npos) {
                    ++j;
                }
                word.push_back(line[j]);
            }
            if (j >= line.size()) {
                *error = "a \" is not closed";
                return std::nullopt;
            }
            i = j;
        } else if (c == '\\' && i + 1 < line.size()) {
            word.push_back(line[++i]);
        } else {
            word.push_back(c);
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err,
             const std::function<int(const std::vector<std::string>&)>& run) {
    constexpr int kNothingFound = 3;
    int status = kCfgSuccess;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        std::string error;
        int answered = kCfgUsageError;
        // The line has a non-blank byte, so `run` gets at least one word.
        if (const auto words = SplitCommandLine(line, &error)) {
            answered = run(*words);
        } else {
            err << "tollvane-cfg: " << error << ": " << line << '\n';
        }
        // Flushed for each command, so a reader on a pipe can wait for this line before it sends
        // the next.
        out << "tollvane-cfg: exit " << answered << '\n' << std::flush;
        // Answers 0, 3, 1, 2 give 1: later commands still run but no longer change the status.
        if (status == kCfgSuccess && answered != kCfgSuccess && answered != kNothingFound) {
            status = answered;
        }
    }
    return status;
}

std::string BatchUsage() {
    return "  tollvane-cfg [--drive X=DIR|X=IMAGE[:N]]... [--image IMAGE] [--read-only] batch\n"
           "      one command a line on standard input, quoted as in the shell; each prints\n"
           "      what it prints alone, then \"tollvane-cfg: exit N\"; the batch exits 0 when\n"
           "      every command exited 0 or 3, else with the first other status\n";
}

}  // namespace tollvane

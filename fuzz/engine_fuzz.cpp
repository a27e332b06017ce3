// The engine's operations on a CONFIG.SYS or AUTOEXEC.BAT of any bytes, each checked against
// the text model: the result text, every lookup's value, the file's bytes after each change,
// the backup copy's bytes, and that nothing else is left in the file's directory.
//
// An input is the file's first bytes, optionally followed by "\0TV\0" and a script: a run of
// operations, each with its key and value, read with FuzzedDataProvider. A key is a literal,
// one of the statements the pages use, or the start of a line that the file holds (letters in
// any case), so that plain CONFIG.SYS files make good seeds. Without a script a fixed round of
// every operation runs on keys taken from the file.
//
// The rules of fuzz/rule_switches.h (the kept tail, lone carriage returns, the HPFS and cache
// lines as read) are checked as their switches say.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/text_model.h"

namespace fs = std::filesystem;
using tollvane::fuzz::Broken;
using tollvane::fuzz::ChangeOutcome;
using tollvane::fuzz::EngineModel;
using tollvane::fuzz::Escaped;
using tollvane::fuzz::ModelText;
using tollvane::fuzz::TextRules;

namespace {

constexpr std::string_view kScriptMark("\0TV\0", 4);
constexpr int kMaxSteps = 24;

const char* const kConfig = "C:\\CONFIG.SYS";
const char* const kTemp = "C:\\~CONFIG.TMP";
const char* const kBackup = "C:\\CONFIG.SAV";

// The statements the pages read and write, and a few that only look like them.
const char* const kKeys[] = {
    "SET PATH=",
    "LIBPATH=",
    "SET DPATH=",
    "BUFFERS=",
    "SET PROMPT=",
    "IFS=",
    "RUN=",
    "DEVICE=",
    "PATH",
    "PATH ",
    "PROMPT",
    "DOSKEY",
    "LOADHIGH DOSKEY",
    "SET DELDIR=",
    "REM ",
    "SET COMSPEC=",
    "FILES=",
    "DISKCACHE=",
    "SWAPPATH=",
    "",
    "set path=",
    "rem",
    "BASEDEV=",
    "PROTSHELL=",
    "SET RESTARTOBJECTS=",
    "PRIORITY_DISK_IO=",
    "MAXWAIT=",
    "DOS=",
};

const std::string kValues[] = {
    "",
    "50",
    "C:\\OS2\\HPFS.IFS /CACHE:2048 /CRECL:64 /AUTOCHECK:CD",
    "C:\\OS2\\CACHE.EXE /LAZY:ON /MAXAGE:5000 /BUFFERIDLE:4000",
    "c:\\os2\\cache.exe",
    "C:\\OS2;C:\\OS2\\SYSTEM;C:\\OS2\\MDOS\\WINOS2;C:\\OS2\\INSTALL;C:\\;C:\\OS2\\MDOS;",
    " C:\\OS2\\BOOT\\HPFS.IFS",
    "HPFS",
    "CACHE.EXE ",
    "x\ry",
    "x\ny",
    "x\x1ay",
    "\r",
    std::string(5000, 'L') + ";",
};

enum class Op {
    Query,
    QueryTail,
    Write,
    Delete,
    Prepend,
    Backup,   // CopyTextFile from the file to its backup
    Restore,  // CopyTextFile from the backup to the file
    QueryIfs,
    WriteIfs,
    PrependIfs,
    DeleteIfs,
    QueryCache,
    WriteCache,
    DeleteCache,
    RemoveFile,
    NewFile,  // the file gets new bytes, written by the harness
    kCount,
};

const char* OpName(Op op) {
    static const char* const names[] = {
        "QuerySetting",  "QuerySettingTail",      "WriteSetting",           "DeleteSetting",
        "PrependLine",   "CopyTextFile (backup)", "CopyTextFile (restore)", "QueryIfsHpfs",
        "WriteIfsHpfs",  "PrependIfsHpfs",        "DeleteIfsHpfs",          "QueryCacheRun",
        "WriteCacheRun", "DeleteCacheRun",        "remove the file",        "new file bytes",
    };
    return names[static_cast<int>(op)];
}

struct Step {
    Op op;
    std::string key;
    std::string value;
    std::string path;  // the spelling of the file's path
};

TextRules g_rules;
fs::path g_driveC;

// The start of a line as a key: through its first "=" or blank, or the whole line, cut
// shorter by `shorten`, with the letters that `caseFlips` picks in the other case.
std::string KeyOfLine(const std::string& line, unsigned shorten, std::uint32_t caseFlips) {
    std::size_t end = line.find_first_of("= ");
    std::string key = end == std::string::npos ? line : line.substr(0, end + 1);
    key.resize(key.size() - std::min<std::size_t>(shorten, key.size()));
    for (std::size_t i = 0; i < key.size() && i < 32; ++i) {
        char& c = key[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter && (caseFlips >> i & 1u)) {
            c = static_cast<char>(c ^ 0x20);
        }
    }
    return key;
}

// The file's path, spelt as the user might: OS/2 paths in either case and with either
// separator, or the host path.
std::string PathSpelling(int which) {
    switch (which) {
        case 1:
            return "c:\\config.sys";
        case 2:
            return "C:/Config.Sys";
        case 3:
            return (g_driveC / "CONFIG.SYS").string();
        default:
            return kConfig;
    }
}

class Script {
  public:
    Script(const std::uint8_t* data, std::size_t size) : provider_(data, size) {}

    std::optional<Step> Next(const std::optional<std::string>& file) {
        if (provider_.remaining_bytes() == 0) {
            return std::nullopt;
        }
        Step step;
        step.op = static_cast<Op>(
            provider_.ConsumeIntegralInRange<int>(0, static_cast<int>(Op::kCount) - 1));
        step.path = PathSpelling(provider_.ConsumeIntegralInRange<int>(0, 3));
        step.key = Key(file);
        step.value = Value();
        return step;
    }

  private:
    std::string Key(const std::optional<std::string>& file) {
        switch (provider_.ConsumeIntegralInRange<int>(0, 3)) {
            case 0:
                return provider_.ConsumeRandomLengthString(40);
            case 1:
                return kKeys[provider_.ConsumeIntegralInRange<std::size_t>(0,
                                                                           std::size(kKeys) - 1)];
            default: {
                ModelText text = tollvane::fuzz::ParseModelText(file.value_or(""), g_rules);
                if (text.lines.empty()) {
                    return "SET PATH=";
                }
                std::size_t index =
                    provider_.ConsumeIntegralInRange<std::size_t>(0, text.lines.size() - 1);
                unsigned shorten = provider_.ConsumeIntegralInRange<unsigned>(0, 3);
                auto flips = provider_.ConsumeIntegral<std::uint32_t>();
                return KeyOfLine(text.lines[index], shorten == 3 ? 1 : 0, flips);
            }
        }
    }

    std::string Value() {
        if (provider_.ConsumeBool()) {
            return provider_.ConsumeRandomLengthString(300);
        }
        return kValues[provider_.ConsumeIntegralInRange<std::size_t>(0, std::size(kValues) - 1)];
    }

    FuzzedDataProvider provider_;
};

// Without a script: every operation once, on keys that the file holds.
std::vector<Step> DefaultRound(const std::string& file) {
    ModelText text = tollvane::fuzz::ParseModelText(file, g_rules);
    auto lineKey = [&](std::size_t i, std::uint32_t flips) {
        return text.lines.empty() ? std::string("SET PATH=")
                                  : KeyOfLine(text.lines[i % text.lines.size()], 0, flips);
    };
    return {
        {Op::Query, lineKey(0, 0), "", kConfig},
        {Op::QueryTail, "PATH", "", kConfig},
        {Op::Backup, "", "", kConfig},
        {Op::Write, lineKey(1, 0x55555555u), "NEW VALUE", "c:\\config.sys"},
        {Op::Delete, lineKey(2, 0), "", kConfig},
        {Op::Write, "SET TOLLVANE=", "1", kConfig},
        {Op::Prepend, "REM ", "Changed on 2026-12-20", kConfig},
        {Op::QueryIfs, "", "", kConfig},
        {Op::WriteIfs, "", "C:\\OS2\\HPFS.IFS /CACHE:2048 /CRECL:64 /AUTOCHECK:C", kConfig},
        {Op::QueryCache, "", "", kConfig},
        {Op::WriteCache, "", "C:\\OS2\\CACHE.EXE /LAZY:ON /MAXAGE:5000", kConfig},
        {Op::DeleteCache, "", "", kConfig},
        {Op::DeleteIfs, "", "", kConfig},
        {Op::PrependIfs, "", "C:\\OS2\\HPFS.IFS /CACHE:64", kConfig},
        {Op::Restore, "", "", kConfig},
    };
}

std::optional<std::string> FileBytes(const fs::path& path) {
    std::string bytes;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec)) || !tollvane::fuzz::ReadBytes(path, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

std::string Shown(const std::optional<std::string>& bytes) {
    return bytes ? Escaped(*bytes) : "(no file)";
}

struct State {
    std::optional<std::string> file;
    std::optional<std::string> backup;
};

[[noreturn]] void Report(const Step& step, const State& before, const std::string& what,
                         const std::string& expected, const std::string& actual) {
    Broken(what, std::string(OpName(step.op)) + " key " + Escaped(step.key) + " value " +
                     Escaped(step.value) + " path " + Escaped(step.path) + "\n  file before: " +
                     Shown(before.file) + "\n  expected: " + expected + "\n  actual:   " + actual);
}

void Expect(const Step& step, const State& before, const std::string& what,
            const std::string& expected, const std::string& actual) {
    if (expected != actual) {
        Report(step, before, what, Escaped(expected), Escaped(actual));
    }
}

void ExpectBytes(const Step& step, const State& before, const std::string& what,
                 const std::optional<std::string>& expected,
                 const std::optional<std::string>& actual) {
    if (expected != actual) {
        Report(step, before, what, Shown(expected), Shown(actual));
    }
}

// Runs one step on the engine and on the model, and compares what they give.
void Run(const Step& step, State& state, const EngineModel& model) {
    const State before = state;
    auto change = [&](const ResultText& result, const ChangeOutcome& expected,
                      std::optional<std::string>& target) {
        Expect(step, before, "the result text", expected.result, result);
        if (expected.newBytes) {
            target = expected.newBytes;
        }
    };
    const std::string& file = step.path;
    switch (step.op) {
        case Op::Query:
            Expect(step, before, "the value", model.QuerySetting(state.file, step.key),
                   QuerySetting(file, step.key));
            break;
        case Op::QueryTail:
            Expect(step, before, "the value", model.QuerySettingTail(state.file, step.key),
                   QuerySettingTail(file, step.key));
            break;
        case Op::Write:
            change(WriteSetting(file, kTemp, step.key, step.value),
                   model.WriteSetting(state.file, step.key, step.value), state.file);
            break;
        case Op::Delete:
            change(DeleteSetting(file, kTemp, step.key), model.DeleteSetting(state.file, step.key),
                   state.file);
            break;
        case Op::Prepend:
            change(PrependLine(file, kTemp, step.key, step.value),
                   model.PrependLine(state.file, step.key, step.value), state.file);
            break;
        case Op::Backup:
            change(CopyTextFile(file, kBackup), model.CopyTextFile(state.file), state.backup);
            break;
        case Op::Restore:
            change(CopyTextFile(kBackup, kConfig), model.CopyTextFile(state.backup), state.file);
            break;
        case Op::QueryIfs:
            Expect(step, before, "the value", model.QueryIfsHpfs(state.file), QueryIfsHpfs(file));
            break;
        case Op::WriteIfs:
            change(WriteIfsHpfs(file, kTemp, step.value),
                   model.WriteIfsHpfs(state.file, step.value), state.file);
            break;
        case Op::PrependIfs:
            change(PrependIfsHpfs(file, kTemp, step.value),
                   model.PrependIfsHpfs(state.file, step.value), state.file);
            break;
        case Op::DeleteIfs:
            change(DeleteIfsHpfs(file, kTemp), model.DeleteIfsHpfs(state.file), state.file);
            break;
        case Op::QueryCache:
            Expect(step, before, "the value", model.QueryCacheRun(state.file), QueryCacheRun(file));
            break;
        case Op::WriteCache:
            change(WriteCacheRun(file, kTemp, step.value),
                   model.WriteCacheRun(state.file, step.value), state.file);
            break;
        case Op::DeleteCache:
            change(DeleteCacheRun(file, kTemp), model.DeleteCacheRun(state.file), state.file);
            break;
        case Op::RemoveFile: {
            std::error_code ec;
            fs::remove(g_driveC / "CONFIG.SYS", ec);
            state.file.reset();
            break;
        }
        case Op::NewFile:
            tollvane::fuzz::WriteBytes(g_driveC / "CONFIG.SYS", step.value);
            state.file = step.value;
            break;
        case Op::kCount:
            break;
    }
    ExpectBytes(step, before, "the file's bytes", state.file, FileBytes(g_driveC / "CONFIG.SYS"));
    ExpectBytes(step, before, "the backup's bytes", state.backup,
                FileBytes(g_driveC / "CONFIG.SAV"));
    // The new file of a replacement never stays behind; the temporary file may.
    static const std::set<std::string> kOurs{"CONFIG.SYS", "CONFIG.SAV", "~CONFIG.TMP"};
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(g_driveC, ec)) {
        std::string name = entry.path().filename().string();
        if (kOurs.count(name) == 0) {
            Report(step, before, "the files beside CONFIG.SYS", "none of another name",
                   Escaped(name));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_driveC = tollvane::fuzz::MakeScratchPrefix();
    g_rules.keepTail = tollvane::fuzz::Checked(tollvane::fuzz::kKeptTail);
    g_rules.keepLoneCr = tollvane::fuzz::Checked(tollvane::fuzz::kLoneCarriageReturns);
    g_rules.keepNamedLineCase = tollvane::fuzz::Checked(tollvane::fuzz::kNamedLinesAsRead);
    for (const auto* rule : {&tollvane::fuzz::kKeptTail, &tollvane::fuzz::kLoneCarriageReturns,
                             &tollvane::fuzz::kNamedLinesAsRead}) {
        if (!tollvane::fuzz::Checked(*rule)) {
            std::fprintf(stderr, "engine_fuzz: not checked: %s=0\n", rule->variable);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t mark = input.find(kScriptMark);
    State state;
    state.file = std::string(input.substr(0, mark));
    tollvane::fuzz::WriteBytes(g_driveC / "CONFIG.SYS", *state.file);
    EngineModel model(g_rules);

    if (mark == std::string_view::npos) {
        for (const Step& step : DefaultRound(*state.file)) {
            Run(step, state, model);
        }
    } else {
        std::size_t start = mark + kScriptMark.size();
        Script script(data + start, size - start);
        for (int i = 0; i < kMaxSteps; ++i) {
            std::optional<Step> step = script.Next(state.file);
            if (!step) {
                break;
            }
            Run(*step, state, model);
        }
    }

    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(g_driveC, ec)) {
        fs::remove_all(entry.path(), ec);
    }
    return 0;
}

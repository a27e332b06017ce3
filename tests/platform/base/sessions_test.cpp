/*
 * Starts real programs through DosStartSession and checks their arguments, their session and the
 * error codes. The started program is a shell script that records what it received in a file.
 * Starting does not wait for the program, so the tests wait for that file through AwaitFile. One
 * test installs a starter that takes the calls instead; it is shared by the whole process and has
 * to be removed again.
 */
#include "platform/base/sessions.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/pm.h"
#include "tests/platform/base/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

using tollvane::testing::TempPrefix;

// A program that writes its arguments, one a line, their count and its session id to a file.
void WriteRecorder(const fs::path& program, const fs::path& output) {
    std::string script = "#!/bin/sh\n";
    // The script sets its own PATH because tests change the inherited one, and mv must still be
    // found.
    script += "PATH=/usr/bin:/bin\n";
    script += "out='" + output.string() + "'\n";
    // Everything goes to a ".part" file that is renamed at the end, so a reader that sees the
    // final name sees the complete text.
    script += "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n";
    script += "printf 'argc %s\\n' $# >> \"$out.part\"\n";
    script += "read -r stat < /proc/$$/stat\n";
    // Splits the stat line into words, the sixth being the session id. This replaces the script's
    // arguments, so it has to follow their recording. The count holds because the recorder's file
    // names, which appear in that line, contain no blanks.
    script += "set -- $stat\n";
    script += "printf 'sid %s\\n' $6 >> \"$out.part\"\n";
    script += "mv \"$out.part\" \"$out\"\n";
    TempPrefix::Write(program, script);
    fs::permissions(program, fs::perms::owner_all);
}

// Waits up to 500 * 10 ms = 5 seconds. If the file never appears, Read returns an empty string and
// the caller's comparison fails.
std::string AwaitFile(const fs::path& path) {
    for (int i = 0; i < 500 && !fs::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return TempPrefix::Read(path);
}

APIRET Start(const std::string& program, const std::string& parameters, PID* process = nullptr) {
    STARTDATA start;
    start.PgmName = program;
    start.PgmInputs = parameters;
    ULONG session = 0;
    PID pid = 0;
    APIRET rc = DosStartSession(&start, &session, &pid);
    if (process != nullptr) {
        *process = pid;
    }
    return rc;
}

class Sessions : public ::testing::Test {
  protected:
    void SetUp() override {
        driveC_ = temp_.MapDrive("c", temp_.prefix() / "drive_c", "../drive_c");
        output_ = temp_.root() / "output";
        // The mixed case is deliberate: the tests start it as c:\tools\record.cmd and
        // C:\TOOLS\RECORD.CMD, which works only if case is ignored on mapped drives.
        WriteRecorder(driveC_ / "Tools" / "Record.Cmd", output_);
    }
    TempPrefix temp_;
    fs::path driveC_;
    fs::path output_;
};

TEST_F(Sessions, StartsADetachedProgramWithItsParametersAsOneArgument) {
    PID process = 0;
    ASSERT_EQ(Start("c:\\tools\\record.cmd", "C:\\CONFIG.SYS  and  more ", &process), NO_ERROR);
    EXPECT_GT(process, 0u);
    std::string text = AwaitFile(output_);
    // The double blanks and the final blank must survive, and the count of 1 shows that the text
    // was not split.
    const std::string arguments = "C:\\CONFIG.SYS  and  more \nargc 1\nsid ";
    ASSERT_EQ(text.substr(0, arguments.size()), arguments);
    // A session of its own, not this program's.
    EXPECT_NE(std::stol(text.substr(arguments.size())), static_cast<long>(::getsid(0)));
    // Nothing is left for this program to wait for.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(Sessions, EmptyParametersGiveNoArgument) {
    ASSERT_EQ(Start("C:\\TOOLS\\RECORD.CMD", ""), NO_ERROR);
    std::string text = AwaitFile(output_);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "argc 0\n");
}

TEST_F(Sessions, BareNamesAreLookedUpInThePath) {
    fs::path bin = temp_.root() / "bin";
    WriteRecorder(bin / "recorder", output_);
    ::setenv("PATH", ("/nonexistent:" + bin.string()).c_str(), 1);
    // The first PATH entry does not exist, so the search has to go on to the next. TempPrefix
    // restores PATH afterwards.
    ASSERT_EQ(Start("recorder", "x"), NO_ERROR);
    EXPECT_EQ(AwaitFile(output_).substr(0, 9), "x\nargc 1\n");
    EXPECT_EQ(tollvane::FindProgram("recorder"), (bin / "recorder").string());
    EXPECT_EQ(tollvane::FindProgram("Recorder"), std::nullopt);  // host names keep their case
}

TEST_F(Sessions, ReportsWhatCannotBeStarted) {
    TempPrefix::Write(driveC_ / "Tools" / "Plain.Txt", "not a program");
    ::setenv("PATH", (temp_.root() / "empty").c_str(), 1);
    struct Case {
        const char* program;
        APIRET expected;
    };
    // The code names the first part that fails: the drive, then the directory, then the file.
    // Something that exists but cannot be run, a plain file or a directory, is denied access.
    const Case cases[] = {
        {"C:\\TOOLS\\MISSING.EXE", ERROR_FILE_NOT_FOUND},
        {"C:\\NODIR\\E.EXE", ERROR_PATH_NOT_FOUND},
        {"Q:\\E.EXE", ERROR_INVALID_DRIVE},
        {"C:\\TOOLS\\PLAIN.TXT", ERROR_ACCESS_DENIED},
        {"C:\\TOOLS", ERROR_ACCESS_DENIED},
        {"E.EXE", ERROR_FILE_NOT_FOUND},
        {"", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Start(c.program, "x"), c.expected) << c.program;
    }
    EXPECT_FALSE(fs::exists(output_));
}

TEST_F(Sessions, AStarterTakesEveryStartInstead) {
    std::vector<std::pair<std::string, std::string>> started;
    tollvane::SetSessionStarter([&](const std::string& program, const std::string& parameters) {
        started.emplace_back(program, parameters);
        return program == "FAIL.EXE" ? ERROR_FILE_NOT_FOUND : NO_ERROR;
    });
    EXPECT_EQ(Start("E.EXE", "C:\\CONFIG.SYS"), NO_ERROR);
    EXPECT_EQ(Start("FAIL.EXE", ""), ERROR_FILE_NOT_FOUND);
    // The starter refers to the local list, so it must be removed before this test returns.
    tollvane::SetSessionStarter(nullptr);
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"E.EXE", "C:\\CONFIG.SYS"},
                                                                {"FAIL.EXE", ""}}),
              started);
    ASSERT_EQ(Start("C:\\TOOLS\\RECORD.CMD", "real"), NO_ERROR);  // the real start again
    EXPECT_EQ(AwaitFile(output_).substr(0, 5), "real\n");
}

}  // namespace

// What a change promises when other users and programs work on the same files: it never writes
// through a name that another user planted, it waits for another writer of the file, it never
// overwrites a file that another program replaced meanwhile, and it leaves nothing of its own
// behind, not even after an interrupted change.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <regex>
#include <thread>

#include "engine/engine.h"
#include "engine/file_seam.h"
#include "tests/engine/engine_fixture.h"

using tollvane::engine::AddSeamAction;
using tollvane::engine::ClearSeamFailure;
using tollvane::engine::IoStep;
using tollvane::engine::PlanSeamFailure;
using tollvane::engine::SetLockWait;

namespace {

namespace fs = std::filesystem;

class SavePromiseTest : public EngineFixture {
  protected:
    void TearDown() override {
        SetLockWait(std::chrono::milliseconds(-1));
        EngineFixture::TearDown();
    }
    std::string File() const { return Path("CONFIG.SYS"); }
    std::string Temp() const { return Path("~CONFIG.TMP"); }

    // Holds the lock that every writer takes, as another writer would, until released.
    struct HeldLock {
        explicit HeldLock(const std::string& path) : fd(::open(path.c_str(), O_RDONLY)) {
            EXPECT_EQ(::flock(fd, LOCK_EX), 0);
        }
        ~HeldLock() { Release(); }
        void Release() {
            if (fd >= 0) {
                ::close(fd);
                fd = -1;
            }
        }
        int fd;
    };
};

// Whatever stands at the temporary file's name and is not a left-over temporary file of ours
// is refused, stays as it is, and the file keeps its text; a left-over one is made anew.
TEST_F(SavePromiseTest, TempIsNeverOpenedThroughWhatStandsAtItsName) {
    struct Case {
        const char* name;
        std::function<void(const std::string& temp, const std::string& secret)> plant;
    };
    const Case cases[] = {
        {"LinkToAnotherFile", [](auto& t, auto& s) { fs::create_symlink(s, t); }},
        {"LinkToNowhere", [](auto& t, auto& s) { fs::create_symlink(s + ".new", t); }},
        {"SecondNameOfAnotherFile", [](auto& t, auto& s) { fs::create_hard_link(s, t); }},
        {"Pipe", [](auto& t, auto&) { ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0); }},
        {"Directory", [](auto& t, auto&) { fs::create_directory(t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("CONFIG.SYS", "FILES=20\r\n");
        Put("secret", "only root reads this\r\n");
        c.plant(Temp(), Path("secret"));
        const auto before = fs::symlink_status(Temp()).type();
        EXPECT_EQ(WriteSetting(File(), Temp(), "FILES=", "40"), "Error");
        EXPECT_EQ(DeleteSetting(File(), Temp(), "FILES="), "Error opening temp file for writing.");
        EXPECT_EQ(LastFailureDetail().file, Temp());
        EXPECT_EQ(Get("secret"), "only root reads this\r\n");
        EXPECT_EQ(Get("CONFIG.SYS"), "FILES=20\r\n");
        EXPECT_EQ(fs::symlink_status(Temp()).type(), before);
        EXPECT_FALSE(Exists("secret.new"));
        fs::remove_all(Temp());
    }
    Put("~CONFIG.TMP", std::string(5000, 'z'));
    ASSERT_EQ(WriteSetting(File(), Temp(), "FILES=", "40"), "");
    EXPECT_EQ(Get("~CONFIG.TMP"), "FILES=40\r\n");
}

TEST_F(SavePromiseTest, TempOfAnotherUserIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser can give a file to another user";
    }
    Put("CONFIG.SYS", "FILES=20\r\n");
    Put("~CONFIG.TMP", "theirs\r\n");
    ASSERT_EQ(::chown(Temp().c_str(), 65534, 65534), 0);
    EXPECT_EQ(WriteSetting(File(), Temp(), "FILES=", "40"), "Error");
    EXPECT_EQ(Get("~CONFIG.TMP"), "theirs\r\n");
    EXPECT_EQ(Get("CONFIG.SYS"), "FILES=20\r\n");
}

// A second writer waits for the first; one that waits too long gives up with the message of a
// file that cannot be opened, and the file stays as it was.
TEST_F(SavePromiseTest, SecondWriterWaitsThenGivesUp) {
    Put("CONFIG.SYS", "FILES=20\r\n");
    SetLockWait(std::chrono::milliseconds(150));
    {
        HeldLock other(File());
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(WriteSetting(File(), Temp(), "FILES=", "40"), "Error");
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150));
        EXPECT_EQ(DeleteSetting(File(), Temp(), "FILES="), "Error opening file for reading.");
        EXPECT_EQ(LastFailureDetail().reason, "another program kept the file locked");
        EXPECT_EQ(Get("CONFIG.SYS"), "FILES=20\r\n");
    }
    SetLockWait(std::chrono::milliseconds(5000));
    HeldLock other(File());
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.Release();
    });
    EXPECT_EQ(WriteSetting(File(), Temp(), "FILES=", "40"), "");
    release.join();
    EXPECT_EQ(Get("CONFIG.SYS"), "FILES=40\r\n");
}

// A change that would leave the file's text as it is needs no lock: it is told at once from the
// text the engine keeps of the unchanged file while another writer holds the lock; a change
// that writes still waits for it.
TEST_F(SavePromiseTest, UnchangedTextNeedsNoLock) {
    Put("CONFIG.SYS", "FILES=20\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(80));  // its times tell any change
    EXPECT_EQ(QuerySetting(File(), "BUFFERS="), "");             // read whole, and kept
    SetLockWait(std::chrono::milliseconds(150));
    HeldLock other(File());
    EXPECT_EQ(WriteSetting(File(), Temp(), "files=", "20"), "");  // the value stands already
    EXPECT_EQ(WriteSetting(File(), Temp(), "FILES=", "20"), "");
    EXPECT_EQ(DeleteSetting(File(), Temp(), "BUFFERS="), "");
    EXPECT_EQ(WriteSetting(File(), Temp(), "FILES=", "40"), "Error");
    EXPECT_EQ(Get("CONFIG.SYS"), "FILES=20\r\n");
}

// The first writer puts a new file in the place of the one that the second waits on: the
// second takes the lock of the new file and changes the text the first wrote.
TEST_F(SavePromiseTest, LockOnAReplacedFileIsTakenAgainOnTheNewOne) {
    Put("CONFIG.SYS", "FILES=20\r\n");
    HeldLock first(File());
    std::thread replace([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Put("new", "FILES=30\r\nBUFFERS=90\r\n");
        fs::rename(Path("new"), File());
        first.Release();
    });
    EXPECT_EQ(WriteSetting(File(), Temp(), "SHELL=", "X"), "");
    replace.join();
    EXPECT_EQ(Get("CONFIG.SYS"), "FILES=30\r\nBUFFERS=90\r\nSHELL=X\r\n");
}

// Another program that does not take the lock replaces or rewrites the file while a change is
// under way: the change fails with its write-back message, and the other program's text stays.
TEST_F(SavePromiseTest, FileChangedByAnotherProgramIsNotOverwritten) {
    struct Case {
        const char* name;
        std::function<void()> otherProgram;
        std::string text;
    };
    const Case cases[] = {
        {"MovedInPlace",
         [this] {
             Put("theirs", "THEIRS=1\r\n");
             fs::rename(Path("theirs"), File());
         },
         "THEIRS=1\r\n"},
        {"RewrittenInPlace",
         [this] {
             std::ofstream out(File(), std::ios::binary | std::ios::app);
             out << "ADDED=1\r\n";
         },
         "FILES=20\r\nADDED=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("CONFIG.SYS", "FILES=20\r\n");
        // Just before the new file is made, in the middle of the change.
        PlanSeamFailure(IoStep::OpenRead, 1000000);
        AddSeamAction(IoStep::CreateNew, 1, c.otherProgram);
        EXPECT_EQ(WriteSetting(File(), Temp(), "FILES=", "40"), "Error writing entry to file.");
        ClearSeamFailure();
        EXPECT_EQ(LastFailureDetail().reason, "the file was changed by another program meanwhile");
        EXPECT_EQ(Get("CONFIG.SYS"), c.text);
        EXPECT_EQ(Names(), (std::set<std::string>{"CONFIG.SYS", "~CONFIG.TMP"}));
    }
}

// The new file that takes the file's place has an 8.3 name that any volume takes; the new files
// that interrupted changes left (no longer locked) are removed by the next change, and only
// those.
TEST_F(SavePromiseTest, NewFilesOfInterruptedChangesAreRemoved) {
    Put("CONFIG.SYS", "FILES=20\r\n");
    std::set<std::string> during;
    PlanSeamFailure(IoStep::OpenRead, 1000000);
    AddSeamAction(IoStep::Rename, 1, [&] { during = Names(); });
    ASSERT_EQ(WriteSetting(File(), Temp(), "FILES=", "40"), "");
    ClearSeamFailure();
    ASSERT_EQ(during.size(), 3u);
    during.erase("CONFIG.SYS");
    during.erase("~CONFIG.TMP");
    EXPECT_TRUE(std::regex_match(*during.begin(), std::regex("~TV[0-9A-Z]{5}\\.TMP")))
        << *during.begin();

    Put("~TV0AB12.TMP", "half a CONFIG.SYS");
    Put("~tv99999.tmp", "");
    Put("~TVBUSY1.TMP", "being written by another change");
    Put("~TVLONGER.TMP", "not a name of ours");
    Put("~OTHER.TMP", "not ours either");
    HeldLock busy(Path("~TVBUSY1.TMP"));
    ASSERT_EQ(WriteSetting(File(), Temp(), "FILES=", "50"), "");
    EXPECT_EQ(Names(), (std::set<std::string>{"CONFIG.SYS", "~CONFIG.TMP", "~TVBUSY1.TMP",
                                              "~TVLONGER.TMP", "~OTHER.TMP"}));
}

// Paths that name no file the system can reach are refused with a reason that says why.
TEST_F(SavePromiseTest, PathsThatCannotBeUsed) {
    Put("CONFIG.SYS", "FILES=20\r\n");
    struct Case {
        std::string file;
        std::string reason;  // a part of the reason
    };
    const Case cases[] = {
        {"1:\\CONFIG.SYS", "invalid drive \"1:\""},
        {"\xC4:\\CONFIG.SYS", "invalid drive"},
        {dir_ + "/" + std::string(4100, 'n'), "too long for the system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.substr(0, 40));
        EXPECT_EQ(WriteSetting(c.file, Temp(), "FILES=", "40"), "Error");
        EXPECT_EQ(LastFailureDetail().file, c.file);
        EXPECT_NE(LastFailureDetail().reason.find(c.reason), std::string::npos)
            << LastFailureDetail().reason;
        EXPECT_EQ(QuerySetting(c.file, "FILES="), "");
    }
    EXPECT_FALSE(Exists("1:"));
}

// A file with a second name is replaced under the name it was changed by; the other name keeps
// the old text whole.
TEST_F(SavePromiseTest, SecondNameKeepsTheOldText) {
    Put("CONFIG.SYS", "FILES=20\r\n");
    fs::create_hard_link(File(), Path("CONFIG.OLD"));
    ASSERT_EQ(WriteSetting(File(), Temp(), "FILES=", "40"), "");
    EXPECT_EQ(Get("CONFIG.SYS"), "FILES=40\r\n");
    EXPECT_EQ(Get("CONFIG.OLD"), "FILES=20\r\n");
}

// A name relative to a working directory too deep for an absolute path still names its file.
TEST_F(SavePromiseTest, RelativeNameInsideADeepDirectory) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The working directory changes in a process of its own, one level at a time, since no
        // absolute path reaches that deep.
        const std::string level(200, 'd');
        if (::chdir(dir_.c_str()) != 0) {
            ::_exit(2);
        }
        for (std::size_t depth = dir_.size(); depth < 5000; depth += level.size() + 1) {
            if (::mkdir(level.c_str(), 0700) != 0 || ::chdir(level.c_str()) != 0) {
                ::_exit(2);
            }
        }
        std::ofstream("CONFIG.SYS", std::ios::binary) << "FILES=20\r\n";
        bool changed = WriteSetting("CONFIG.SYS", "~CONFIG.TMP", "FILES=", "40").empty() &&
                       QuerySetting("CONFIG.SYS", "FILES=") == "40";
        ::_exit(changed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The detail of a failure names the file, its host path and the system's reason; a success
// clears it.
TEST_F(SavePromiseTest, FailureDetailBesideTheMessage) {
    EXPECT_EQ(DeleteSetting(File(), Temp(), "FILES="), "Error opening file for reading.");
    EXPECT_EQ(LastFailureDetail().file, File());
    EXPECT_EQ(LastFailureDetail().hostPath, File());
    EXPECT_EQ(LastFailureDetail().reason, std::strerror(ENOENT));

    Put("CONFIG.SYS", "FILES=20\r\n");
    PlanSeamFailure(IoStep::Write, 2, ENOSPC);  // the line written to the new file
    EXPECT_EQ(WriteSetting(File(), Temp(), "FILES=", "40"), "Error writing entry to file.");
    EXPECT_EQ(LastFailureDetail().reason, std::strerror(ENOSPC));
    ClearSeamFailure();

    EXPECT_EQ(WriteSetting(File(), Temp(), "FILES=", "4\n0"), "Error during write of Temp file.");
    EXPECT_NE(LastFailureDetail().reason.find("line end"), std::string::npos);

    ASSERT_EQ(WriteSetting(File(), Temp(), "FILES=", "40"), "");
    EXPECT_TRUE(LastFailureDetail().file.empty());
    EXPECT_TRUE(LastFailureDetail().hostPath.empty());
    EXPECT_TRUE(LastFailureDetail().reason.empty());
}

// A copy onto an existing backup on a full disk (here: a file size limit) leaves the old backup
// whole, and no part of the new one beside it.
TEST_F(SavePromiseTest, FailedCopyLeavesTheOldBackupWhole) {
    const std::string backup = "BACKUP=old\r\n" + std::string(3000, 'b') + "\r\n";
    Put("CONFIG.SYS", std::string(40000, 'c') + "\r\n");
    Put("CONFIG.SAV", backup);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16384, 16384};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(CopyTextFile(File(), Path("CONFIG.SAV")) == "Error writing line to file." ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the copy did not fail";
    EXPECT_EQ(Get("CONFIG.SAV"), backup);
    EXPECT_EQ(Names(), (std::set<std::string>{"CONFIG.SYS", "CONFIG.SAV"}));
}

}  // namespace

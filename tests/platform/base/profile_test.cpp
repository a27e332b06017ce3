/*
 * Tests profile files through the Prf calls, and the text search and editing beneath them through
 * FindIniValue and SetIniValue. Most fixture tests write a file at path_, open it into handle_,
 * query or write through that handle and compare the bytes on disk. Open has to come before Query,
 * which reads through handle_. Several tests put a directory, a pipe, a link or a killed writer in
 * the way, to show that a write either takes full effect or leaves the old content.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/base/ini_text.h"
#include "platform/base_services.h"
#include "tests/platform/base/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

using tollvane::testing::TempPrefix;

// The fixture owns handle_: TearDown closes it unless it is NULLHANDLE, so a test that closes it
// must also reset it. This happens before temp_ is destroyed, while the directory still exists.
class Profile : public ::testing::Test {
  protected:
    void SetUp() override { path_ = temp_.root() / "TOLV.INI"; }
    void TearDown() override {
        if (handle_ != NULLHANDLE) {
            PrfCloseProfile(handle_);
        }
    }
    // Replaces handle_ without closing an earlier one, so a test that opens repeatedly closes the
    // handle in between.
    HINI Open() {
        handle_ = PrfOpenProfile(NULLHANDLE, path_.string());
        return handle_;
    }
    // The default "<absent>" tells a missing key from a key with an empty value. A test that
    // expects a long value has to pass a larger size, since the result is cut to it.
    std::string Query(const std::string& key, ULONG size = 1024) {
        return PrfQueryProfileString(handle_, "TOLV", key, "<absent>", size);
    }
    // Names whatever else lies in the profile's directory. TempPrefix creates neither the prefix
    // nor the state directory beforehand, so an empty list means that a write left nothing behind.
    std::vector<std::string> LeftoverFiles() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_.parent_path())) {
            if (entry.path().filename() != path_.filename()) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    TempPrefix temp_;
    fs::path path_;
    HINI handle_ = NULLHANDLE;
};

TEST_F(Profile, AMissingFileIsCreatedByTheFirstWrite) {
    ASSERT_NE(Open(), NULLHANDLE);
    // Opening a missing profile succeeds but must not create the file; that is left to the first
    // write.
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_EQ(Query("CONFIG.SYS"), "<absent>");
    ASSERT_TRUE(PrfWriteProfileString(handle_, "TOLV", "CONFIG.SYS", "C:\\CONFIG.SYS"));
    ASSERT_TRUE(PrfWriteProfileString(handle_, "TOLV", "AUTOEXEC.BAT", "C:\\AUTOEXEC.BAT"));
    ASSERT_TRUE(PrfWriteProfileString(handle_, "TOLV", "Enable Comments", "1"));
    EXPECT_EQ(TempPrefix::Read(path_),
              "[TOLV]\nCONFIG.SYS=C:\\CONFIG.SYS\nAUTOEXEC.BAT=C:\\AUTOEXEC.BAT\n"
              "Enable Comments=1\n");
    EXPECT_EQ(Query("CONFIG.SYS"), "C:\\CONFIG.SYS");
    EXPECT_EQ(Query("Enable Comments"), "1");
    EXPECT_EQ(PrfQueryProfileInt(handle_, "TOLV", "Enable Comments", 7), 1);
    EXPECT_TRUE(LeftoverFiles().empty());
}

TEST_F(Profile, OpeningFailsWhereNoProfileCanBe) {
    const std::string paths[] = {
        "", (temp_.root() / "no-such-directory" / "TOLV.INI").string(),
        temp_.root().string(),  // a directory
        "Q:\\TOLV.INI",         // an unmapped drive
    };
    for (const std::string& path : paths) {
        EXPECT_EQ(PrfOpenProfile(NULLHANDLE, path), NULLHANDLE) << path;
    }
    if (::geteuid() != 0) {  // the superuser reads every file
        TempPrefix::Write(path_, "[TOLV]\nCONFIG.SYS=x\n");
        fs::permissions(path_, fs::perms::none);
        EXPECT_EQ(PrfOpenProfile(NULLHANDLE, path_.string()), NULLHANDLE);
    }
}

TEST_F(Profile, KeysAreKeptExactly) {
    // Blanks around a key are dropped, but those around a value are kept. The first "=" splits the
    // line, so Dotted.Key.Name=d=e has the value "d=e".
    TempPrefix::Write(path_,
                      "; written by hand\n"
                      "[TOLV]\n"
                      "  Enable Comments  =0\n"
                      "CONFIG.SYS= C:\\CONFIG.SYS \n"
                      "config.sys=lower\n"
                      "Dotted.Key.Name=d=e\n"
                      "[Other]\n"
                      "AUTOEXEC.BAT=other\n");
    ASSERT_NE(Open(), NULLHANDLE);
    EXPECT_EQ(Query("Enable Comments"), "0");
    EXPECT_EQ(Query("EnableComments"), "<absent>");
    EXPECT_EQ(Query("CONFIG.SYS"), " C:\\CONFIG.SYS ");  // the value is everything after "="
    EXPECT_EQ(Query("config.sys"), "lower");
    EXPECT_EQ(Query("Dotted.Key.Name"), "d=e");
    EXPECT_EQ(Query("AUTOEXEC.BAT"), "<absent>");
    EXPECT_EQ(PrfQueryProfileString(handle_, "Other", "AUTOEXEC.BAT", "", 100), "other");
    // Application names are compared exactly too: "tolv" does not find [TOLV].
    EXPECT_EQ(PrfQueryProfileString(handle_, "tolv", "CONFIG.SYS", "none", 100), "none");
}

TEST_F(Profile, QueriesCutToTheSize) {
    TempPrefix::Write(path_, "[TOLV]\nCONFIG.SYS=C:\\CONFIG.SYS\n");
    ASSERT_NE(Open(), NULLHANDLE);
    struct Case {
        std::string key;
        ULONG size;
        std::string expected;
    };
    // The size counts a terminating null, as for a C buffer. The value has 13 characters, so 14
    // returns it whole, 13 loses the last letter, and both 0 and 1 leave nothing.
    const Case cases[] = {
        {"CONFIG.SYS", 0, ""},
        {"CONFIG.SYS", 1, ""},
        {"CONFIG.SYS", 6, "C:\\CO"},
        {"CONFIG.SYS", 14, "C:\\CONFIG.SYS"},
        {"CONFIG.SYS", 13, "C:\\CONFIG.SY"},
        {"MISSING", 4, "<ab"},  // the default is cut too
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Query(c.key, c.size), c.expected) << c.key << " " << c.size;
    }
}

TEST_F(Profile, IntegersReadAsTheSystemReadsThem) {
    TempPrefix::Write(path_,
                      "[TOLV]\na=1\nb= 42x\nc=abc\nd=-7\ne=99999999999\nf=-99999999999\ng=\n");
    ASSERT_NE(Open(), NULLHANDLE);
    struct Case {
        const char* key;
        LONG expected;
    };
    // A leading blank is skipped and reading stops at the first character that is no digit, so "
    // 42x" is 42. Numbers beyond the signed 32-bit range stop at its ends. A key without digits,
    // even with an empty value, is 0; the default 55 is for a missing key. The lowest value is
    // written as a subtraction because 2147483648 does not fit an int.
    const Case cases[] = {{"a", 1},  {"b", 42},         {"c", 0},
                          {"d", -7}, {"e", 2147483647}, {"f", -2147483647 - 1},
                          {"g", 0},  {"missing", 55}};
    for (const Case& c : cases) {
        EXPECT_EQ(PrfQueryProfileInt(handle_, "TOLV", c.key, 55), c.expected) << c.key;
    }
}

TEST_F(Profile, TheSystemProfileHoldsNothingAndTakesNothing) {
    // HINI_PROFILE works without being opened: queries hand back the caller's default, while
    // writing and closing are refused.
    EXPECT_EQ(PrfQueryProfileString(HINI_PROFILE, "TOLV", "CONFIG.SYS", "C:\\CONFIG.SYS", 144),
              "C:\\CONFIG.SYS");
    EXPECT_EQ(PrfQueryProfileInt(HINI_PROFILE, "TOLV", "Enable Comments", 3), 3);
    EXPECT_FALSE(PrfWriteProfileString(HINI_PROFILE, "TOLV", "CONFIG.SYS", "x"));
    EXPECT_FALSE(PrfCloseProfile(HINI_PROFILE));
}

TEST_F(Profile, AClosedHandleNoLongerWorks) {
    TempPrefix::Write(path_, "[TOLV]\nCONFIG.SYS=x\n");
    HINI handle = Open();
    ASSERT_NE(handle, NULLHANDLE);
    EXPECT_TRUE(PrfCloseProfile(handle));
    // The local copy is used from here on. Without this reset, TearDown would close the same
    // handle again.
    handle_ = NULLHANDLE;
    EXPECT_FALSE(PrfCloseProfile(handle));
    EXPECT_EQ(PrfQueryProfileString(handle, "TOLV", "CONFIG.SYS", "d", 10), "d");
    EXPECT_FALSE(PrfWriteProfileString(handle, "TOLV", "CONFIG.SYS", "y"));
    EXPECT_EQ(TempPrefix::Read(path_), "[TOLV]\nCONFIG.SYS=x\n");
}

TEST_F(Profile, AWriteKeepsEveryOtherLine) {
    const std::string before =
        "; comments, strange lines and other applications stay\r\n"
        "[PM_Colors]\r\n"
        "Background=1\r\n"
        "\r\n"
        "[TOLV]\r\n"
        "CONFIG.SYS=old\r\n"
        "this line is not understood\r\n"
        "Enable Comments=0\r\n"
        "\r\n"
        "[After]\r\n"
        "CONFIG.SYS=after\r\n"
        "[TOLV]\r\n"
        "CONFIG.SYS=duplicate";  // no line end at the end
    TempPrefix::Write(path_, before);
    ASSERT_NE(Open(), NULLHANDLE);
    ASSERT_TRUE(PrfWriteProfileString(handle_, "TOLV", "CONFIG.SYS", "D:\\CONFIG.SYS"));
    ASSERT_TRUE(PrfWriteProfileString(handle_, "TOLV", "AUTOEXEC.BAT", "D:\\AUTOEXEC.BAT"));
    ASSERT_TRUE(PrfWriteProfileString(handle_, "New App", "Key", "v"));
    // CONFIG.SYS changes in both [TOLV] sections but not in [After]. The new AUTOEXEC.BAT goes
    // behind Enable Comments, the last key of the first [TOLV], and before the blank line. The
    // last line had no line end and gets one because [New App] follows it, with the carriage
    // return and line feed that the rest of the file uses.
    EXPECT_EQ(TempPrefix::Read(path_),
              "; comments, strange lines and other applications stay\r\n"
              "[PM_Colors]\r\n"
              "Background=1\r\n"
              "\r\n"
              "[TOLV]\r\n"
              "CONFIG.SYS=D:\\CONFIG.SYS\r\n"
              "this line is not understood\r\n"
              "Enable Comments=0\r\n"
              "AUTOEXEC.BAT=D:\\AUTOEXEC.BAT\r\n"
              "\r\n"
              "[After]\r\n"
              "CONFIG.SYS=after\r\n"
              "[TOLV]\r\n"
              "CONFIG.SYS=D:\\CONFIG.SYS\r\n"
              "[New App]\r\n"
              "Key=v\r\n");
}

TEST_F(Profile, ValuesComeBackAsWritten) {
    ASSERT_NE(Open(), NULLHANDLE);
    // Blanks, semicolons and equal signs belong to the value here, unlike in the prefix settings,
    // where a semicolon after a value starts a comment. The query size of 1000 leaves room for the
    // 600 characters.
    const std::string values[] = {
        "",  " blanks around ",     "a;b # c",
        "=", std::string(600, 'L'), "/home/user/OS2 Partition/CONFIG.SYS"};
    for (const std::string& value : values) {
        ASSERT_TRUE(PrfWriteProfileString(handle_, "TOLV", "CONFIG.SYS", value)) << value;
        EXPECT_EQ(Query("CONFIG.SYS", 1000), value);
    }
}

TEST_F(Profile, RefusesWhatCouldNotBeReadBack) {
    TempPrefix::Write(path_, "[TOLV]\nCONFIG.SYS=x\n");
    ASSERT_NE(Open(), NULLHANDLE);
    struct Case {
        std::string application, key, value;
    };
    // Each text would change its meaning in the file: a line feed starts a new line, a final
    // carriage return is taken for part of the line end, "=" ends the key early and a leading
    // blank is dropped. The last key is built with a length because a plain literal would stop at
    // its null.
    const Case cases[] = {
        {"TOLV", "CONFIG.SYS", "two\nlines"},
        {"TOLV", "CONFIG.SYS", "cr\r"},
        {"TOLV", "", "v"},
        {"TOLV", "a=b", "v"},
        {"TOLV", " lead", "v"},
        {"TOLV", "[x]", "v"},
        {"TOLV", ";x", "v"},
        {"", "k", "v"},
        {"TO]LV", "k", "v"},
        {"TOLV", std::string("n\0l", 3), "v"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(PrfWriteProfileString(handle_, c.application, c.key, c.value)) << c.key;
    }
    EXPECT_EQ(TempPrefix::Read(path_), "[TOLV]\nCONFIG.SYS=x\n");
}

TEST_F(Profile, ABinaryFileHasNoKeysAndIsNeverRewritten) {
    // The length keeps the null bytes in the string: 8 bytes in front, 20 of ordinary profile text
    // and 2 behind make 30. The readable part would hold the key if the file were taken as text.
    const std::string binary("\xff\xff\xff\xff\x14\x00\x00\x00[TOLV]\nCONFIG.SYS=x\n\x00\x01", 30);
    TempPrefix::Write(path_, binary);
    ASSERT_NE(Open(), NULLHANDLE);
    EXPECT_EQ(Query("CONFIG.SYS"), "<absent>");
    EXPECT_FALSE(PrfWriteProfileString(handle_, "TOLV", "CONFIG.SYS", "y"));
    EXPECT_EQ(TempPrefix::Read(path_), binary);
}

TEST_F(Profile, AFileThatBecomesUnreadableGivesAbsentKeysAndIsKept) {
    TempPrefix::Write(path_, "[TOLV]\nCONFIG.SYS=x\n");
    ASSERT_NE(Open(), NULLHANDLE);
    fs::rename(path_, temp_.root() / "saved");
    fs::create_directory(path_);  // what stands there now cannot be read as a file
    // The handle was opened on a good file, yet the query reflects what stands at the path now, so
    // the text read at opening does not outlive the file.
    EXPECT_EQ(Query("CONFIG.SYS"), "<absent>");
    EXPECT_FALSE(PrfWriteProfileString(handle_, "TOLV", "CONFIG.SYS", "y"));
    EXPECT_TRUE(fs::is_directory(path_));
}

// A profile that is a pipe is never opened in a way that could wait for a writer: the program
// starts with the defaults.
TEST_F(Profile, APipeIsNoProfile) {
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    HINI handle = PrfOpenProfile(NULLHANDLE, path_.string());
    EXPECT_EQ(handle, NULLHANDLE);
    EXPECT_FALSE(PrfWriteProfileString(handle, "TOLV", "CONFIG.SYS", "y"));
    EXPECT_TRUE(fs::is_fifo(path_));
}

// A profile saved by the superuser (the program run with sudo) stays its owner's.
TEST_F(Profile, AWriteKeepsOwnerGroupAndMode) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser can give a file to another user";
    }
    TempPrefix::Write(path_, "[TOLV]\nCONFIG.SYS=x\n");
    ASSERT_EQ(::chown(path_.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
    ASSERT_NE(Open(), NULLHANDLE);
    ASSERT_TRUE(PrfWriteProfileString(handle_, "TOLV", "CONFIG.SYS", "y"));
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    // The mask drops the file type bits that st_mode also carries and keeps the permissions with
    // the set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(TempPrefix::Read(path_), "[TOLV]\nCONFIG.SYS=y\n");
}

TEST_F(Profile, AFailedWriteLeavesTheFileAsItWas) {
    const std::string before = "[TOLV]\nCONFIG.SYS=x\n";
    TempPrefix::Write(path_, before);
    // A child whose files may not grow past 100 bytes: writing the new text fails half way.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so neither the test framework nor the destructor of temp_
    // runs in it; the destructor would delete the directory that the parent still checks.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Going past this limit raises SIGXFSZ, which ends a process by default. With the signal
        // ignored, the write call fails with an error instead, and that is the failure to be
        // tested. The limit holds for the child alone.
        rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        HINI profile = PrfOpenProfile(NULLHANDLE, path_.string());
        // The 500 characters cannot fit in 100 bytes, while the present file of 20 bytes is well
        // below the limit. The exit status is 0 only when the profile opened and the write was
        // refused.
        BOOL written = PrfWriteProfileString(profile, "TOLV", "CONFIG.SYS", std::string(500, 'y'));
        ::_exit(profile != NULLHANDLE && !written ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail";
    EXPECT_EQ(TempPrefix::Read(path_), before);
    EXPECT_TRUE(LeftoverFiles().empty());
}

TEST_F(Profile, AWriteThroughALinkReplacesItsTargetAndKeepsItsMode) {
    fs::path real = temp_.root() / "config-dir" / "tolv.ini";
    TempPrefix::Write(real, "[TOLV]\nCONFIG.SYS=x\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The link text is relative, so it is resolved from the link's own directory and not from the
    // working directory.
    fs::create_symlink("config-dir/tolv.ini", path_);
    ASSERT_NE(Open(), NULLHANDLE);
    ASSERT_TRUE(PrfWriteProfileString(handle_, "TOLV", "CONFIG.SYS", "y"));
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(TempPrefix::Read(real), "[TOLV]\nCONFIG.SYS=y\n");
    EXPECT_EQ(fs::status(real).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // One entry means that the target's directory holds just the profile, with no temporary file
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(real.parent_path()), fs::directory_iterator()),
              1);
}

// A process killed at any moment while it rewrites the profile leaves the old or the new text,
// never a mixture or a cut file.
TEST_F(Profile, AWriteKilledAtAnyMomentLeavesOldOrNewText) {
    // The two values differ in letter and in length, so a cut or mixed text equals neither of
    // them.
    const std::string first(20000, 'A');
    const std::string second(30000, 'B');
    TempPrefix::Write(path_, "[TOLV]\nEnable Comments=1\nCONFIG.SYS=" + first + "\n");
    // The fixed seed gives the same sequence of delays in every run.
    std::mt19937 random(12345);
    for (int round = 0; round < 25; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves its loop and ends by SIGKILL, so none of its cleanup code runs.
        // It begins with the second value, because the file already holds the first.
        if (child == 0) {
            HINI profile = PrfOpenProfile(NULLHANDLE, path_.string());
            for (int i = 0;; ++i) {
                PrfWriteProfileString(profile, "TOLV", "CONFIG.SYS", i % 2 ? first : second);
            }
        }
        // The pause is 0 to 19999 microseconds, so the kill may come before the child has opened
        // the profile or after many writes.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child has been waited for at this point, so nothing changes the file while it is
        // read.
        ASSERT_NE(Open(), NULLHANDLE);
        // The size must exceed the 30000 characters of the longer value, or the query itself would
        // cut it.
        std::string value = Query("CONFIG.SYS", 40000);
        EXPECT_TRUE(value == first || value == second)
            << "round " << round << ": " << value.size() << " characters";
        EXPECT_EQ(Query("Enable Comments"), "1");
        PrfCloseProfile(handle_);
        handle_ = NULLHANDLE;
    }
}

TEST(ProfileText, ValuesEndWhereTheLineEnds) {
    // One carriage return before a line feed, or at the very end of the text, belongs to the line
    // end. One inside the line is part of the value, and of two before a line feed just the second
    // is dropped.
    EXPECT_EQ(tollvane::FindIniValue("[TOLV]\r\na=1\r", "TOLV", "a"), "1");
    EXPECT_EQ(tollvane::FindIniValue("[TOLV]\na=x\ry\n", "TOLV", "a"), "x\ry");
    EXPECT_EQ(tollvane::FindIniValue("[TOLV]\r\na=1\r\r\n", "TOLV", "a"), "1\r");
    // The prefix settings compare names in either case; the profile exactly.
    EXPECT_EQ(tollvane::FindIniValue("[System]\nMemory=1\n", "system", "memory",
                                     tollvane::IniNames::IgnoringCase),
              "1");
    EXPECT_EQ(tollvane::FindIniValue("[System]\nMemory=1\n", "system", "memory"), std::nullopt);
}

TEST(ProfileText, NewKeysGoAfterTheLastKeyOfTheirApplication) {
    struct Case {
        std::string before, expected;
    };
    // An added line ends like the lines already there, or with a plain line feed when the text has
    // none. The key goes directly behind the last key, ahead of a note or blank line that follows.
    // A byte order mark stays in front and does not hide the section, and blanks inside the
    // brackets do not matter. A key that occurs twice is replaced in both places.
    const Case cases[] = {
        {"", "[TOLV]\nk=v\n"},
        {"[TOLV]", "[TOLV]\nk=v\n"},
        {"[TOLV]\r\na=1", "[TOLV]\r\na=1\r\nk=v\r\n"},
        {"[TOLV]\na=1\n; note\n\n[B]\n", "[TOLV]\na=1\nk=v\n; note\n\n[B]\n"},
        {"\xEF\xBB\xBF[TOLV]\na=1\n", "\xEF\xBB\xBF[TOLV]\na=1\nk=v\n"},
        {"[ TOLV ]\n", "[ TOLV ]\nk=v\n"},
        {"[B]\nk=other\n", "[B]\nk=other\n[TOLV]\nk=v\n"},
        {"[TOLV]\nk=old\nk=older\n", "[TOLV]\nk=v\nk=v\n"},
        // Lines end as in every text file of the program: a last bare carriage return ends the
        // last line, and gets its line feed when a line follows; a lone one inside a line is
        // part of it.
        {"[TOLV]\r\na=1\r", "[TOLV]\r\na=1\r\nk=v\r\n"},
        {"[TOLV]\na=x\ry\n", "[TOLV]\na=x\ry\nk=v\n"},
        {"[TOLV]\nk=old\r", "[TOLV]\nk=v\r"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tollvane::SetIniValue(c.before, "TOLV", "k", "v"), c.expected) << c.before;
    }
}

}  // namespace

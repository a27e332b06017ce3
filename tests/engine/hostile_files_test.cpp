// What a change does on file systems and files that are less kind than a fresh ext4 file: times
// of whole seconds, names that stand for devices or pipes, access control lists and extended
// attributes, and a file that an ordinary user may write but does not own.

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/engine.h"
#include "engine/file_cache.h"
#include "platform/base/file_stamp.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/as_nobody.h"

namespace fs = std::filesystem;

namespace {

class HostileFilesTest : public EngineFixture {
  protected:
    void TearDown() override {
        tollvane::ReportWholeSecondTimes(std::nullopt);
        tollvane::engine::ForgetAllTexts();
        EngineFixture::TearDown();
    }
    std::string File() const { return Path("CONFIG.SYS"); }
    std::string Temp() const { return Path("~CONFIG.TMP"); }
};

// On a file system with whole-second times every change within one second leaves the stamp as
// it was (the seam reports every time as one second). The text this program has just written
// is not trusted then: another program's edit of the same size, in place, is seen by the next
// change, whether it writes or finds nothing to write.
TEST_F(HostileFilesTest, WholeSecondTimesNeverLetAKeptTextHideAnotherProgramsEdit) {
    struct Case {
        const char* name;
        std::function<ResultText(const std::string& file, const std::string& temp)> change;
        std::string after;  // the file afterwards: the other program's FILES=99 kept
    };
    const Case cases[] = {
        {"a Save of another statement",
         [](auto& f, auto& t) { return WriteSetting(f, t, "BUFFERS=", "50"); },
         "FILES=99\r\nBUFFERS=50\r\n"},
        {"a change to the value the program last wrote",
         [](auto& f, auto& t) { return WriteSetting(f, t, "FILES=", "40"); },
         "FILES=40\r\nBUFFERS=30\r\n"},
        {"a change that the other program's text already holds",
         [](auto& f, auto& t) { return WriteSetting(f, t, "FILES=", "99"); },
         "FILES=99\r\nBUFFERS=30\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tollvane::engine::ForgetAllTexts();
        tollvane::ReportWholeSecondTimes(1000000000);
        Put("CONFIG.SYS", "FILES=20\r\nBUFFERS=30\r\n");
        ASSERT_EQ(WriteSetting(File(), Temp(), "FILES=", "40"), "");
        EXPECT_EQ(QuerySetting(File(), "FILES="), "40");  // read once after the program's write
        {
            // The other program rewrites the file in place, to the same size.
            std::ofstream other(File(), std::ios::binary | std::ios::in | std::ios::out);
            other << "FILES=99";
        }
        EXPECT_EQ(QuerySetting(File(), "FILES="), "99");
        EXPECT_EQ(c.change(File(), Temp()), "");
        EXPECT_EQ(Get("CONFIG.SYS"), c.after);
    }
}

// On a file system with fine times the text the program wrote stays trusted, so that a Save
// reads its file once; the rule above costs nothing there.
TEST_F(HostileFilesTest, FineTimesKeepTheTextOfTheProgramsOwnWrite) {
    Put("CONFIG.SYS", "FILES=20\r\n");
    ASSERT_EQ(WriteSetting(File(), Temp(), "FILES=", "40"), "");
    const tollvane::engine::TextRead first = tollvane::engine::TextOf(File());
    const tollvane::FileStamp stamp = tollvane::StampAt(File());
    if (!stamp.fineTimes) {
        GTEST_SKIP() << "the test directory's file system keeps whole seconds";
    }
    EXPECT_EQ(tollvane::engine::TextOf(File()).text, first.text);
}

// A name that stands for a pipe or a device is never opened: opening one already acts on it (a
// watchdog starts counting, a tape rewinds). inotify tells whether anything opened it.
TEST_F(HostileFilesTest, APipeOrADeviceStandingForTheFileIsNeverOpened) {
    struct Special {
        const char* name;
        std::function<bool(const std::string& path)> make;
    };
    const Special specials[] = {
        {"a pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        {"a device",
         [](const std::string& p) {
             return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
         }},
    };
    struct Operation {
        const char* name;
        std::function<void(const std::string& file, const std::string& temp)> run;
    };
    const Operation operations[] = {
        {"a lookup", [](auto& f, auto&) { QuerySetting(f, "FILES="); }},
        {"a change", [](auto& f, auto& t) { WriteSetting(f, t, "FILES=", "40"); }},
        {"a copy onto it", [](auto& f, auto&) { CopyTextFile(f + ".SRC", f); }},
    };
    Put("CONFIG.SYS.SRC", "FILES=20\r\n");
    for (const Special& special : specials) {
        fs::remove(File());
        if (!special.make(File())) {
            ADD_FAILURE() << special.name << " cannot be made here: " << std::strerror(errno);
            continue;
        }
        for (const Operation& operation : operations) {
            SCOPED_TRACE(std::string(operation.name) + " on " + special.name);
            const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            ASSERT_GE(watch, 0);
            ASSERT_GE(::inotify_add_watch(watch, File().c_str(), IN_OPEN), 0);
            operation.run(File(), Temp());
            char events[4096];
            EXPECT_LT(::read(watch, events, sizeof events), 0) << "it was opened";
            ::close(watch);
        }
    }
}

// The new file gets the old one's access control list and extended attributes: a CONFIG.SYS of
// mode 640 that user 12 may also write (its group bits show the list's mask, rw) stays so, and
// its group does not gain the right to write.
TEST_F(HostileFilesTest, TheAccessControlListAndExtendedAttributesAreKept) {
    Put("CONFIG.SYS", "FILES=20\r\n");
    acl_t list = acl_from_text("u::rw-,u:12:rw-,g::r--,m::rw-,o::---");
    ASSERT_NE(list, nullptr);
    if (acl_set_file(File().c_str(), ACL_TYPE_ACCESS, list) != 0) {
        acl_free(list);
        GTEST_SKIP() << "the test directory takes no access control lists: "
                     << std::strerror(errno);
    }
    acl_free(list);
    ASSERT_EQ(::setxattr(File().c_str(), "user.origin", "editor", 6, 0), 0) << std::strerror(errno);

    ASSERT_EQ(WriteSetting(File(), Temp(), "FILES=", "40"), "");
    EXPECT_EQ(Get("CONFIG.SYS"), "FILES=40\r\n");
    acl_t kept = acl_get_file(File().c_str(), ACL_TYPE_ACCESS);
    ASSERT_NE(kept, nullptr);
    char* text = acl_to_any_text(kept, nullptr, ',', TEXT_NUMERIC_IDS);
    EXPECT_STREQ(text, "user::rw-,user:12:rw-,group::r--,mask::rw-,other::---");
    acl_free(text);
    acl_free(kept);
    char value[16] = {};
    EXPECT_EQ(::getxattr(File().c_str(), "user.origin", value, sizeof value), 6);
    EXPECT_STREQ(value, "editor");
}

// An ordinary user who may write a file that another user owns (through the group) cannot give
// the new file that owner: the save goes on, the new file's mode lets no one do more than
// before, and the detail says so. Run as nobody when the tests run as root.
TEST_F(HostileFilesTest, AnOwnerThatCannotBeKeptNarrowsTheModeAndSaysSo) {
    std::string why;
    const std::optional<test_support::Unprivileged> user = test_support::UnprivilegedUser(why);
    if (!user || ::geteuid() != 0) {
        GTEST_SKIP() << (user ? "a file of another user can be made only as root" : why);
    }
    Put("CONFIG.SYS", "FILES=20\r\n");
    // Owned by root, who may also run it, in nobody's group, which may write it; others may
    // read it.
    ASSERT_EQ(::chown(File().c_str(), 0, user->gid), 0);
    ASSERT_EQ(::chmod(File().c_str(), 0764), 0);
    ASSERT_EQ(::chown(dir_.c_str(), user->uid, user->gid), 0);
    const std::string file = File();
    const std::string temp = Temp();
    const int result = test_support::RunUnprivileged(*user, [&] {
        if (!WriteSetting(file, temp, "FILES=", "40").empty()) {
            return 1;
        }
        return LastFailureDetail().note.find("could not be kept") != std::string::npos ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "1: the save failed, 2: the detail did not say so";
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    EXPECT_EQ(Get("CONFIG.SYS"), "FILES=40\r\n");
    EXPECT_EQ(info.st_uid, user->uid);
    EXPECT_EQ(info.st_gid, user->gid);
    // The new owner had rw through the group, not the old owner's rwx; the group keeps rw,
    // others r.
    EXPECT_EQ(info.st_mode & 07777, 0664u);
}

}  // namespace

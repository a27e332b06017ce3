// Drives on disk images, end to end: images made here (a raw and a qcow2 disk with an MBR, a
// FAT16 primary and a JFS logical partition, a drive letter table written by this test), then
// tollvane-cfg on them as a user runs it, and what it wrote read back through a second handle
// of the library. Each tollvane-cfg run starts an appliance, so the cases share the images and
// run in order; the program is one test of ctest.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <guestfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/images/appliance_start.h"
#include "tests/support/dlat_sector.h"

namespace fs = std::filesystem;

namespace tollvane {
namespace {

constexpr const char* kSystemConfig =
    "BASEDEV=IBM1S506.ADD\r\nBASEDEV=BROKEN.ADD\r\nBUFFERS=30\r\nIFS=C:\\OS2\\JFS.IFS\r\n";
constexpr const char* kDosConfig = "FILES=20\r\n";
constexpr std::uint32_t kFatStart = 63;
constexpr std::uint32_t kFatSize = 39938;
constexpr std::uint32_t kExtendedStart = 40960;
constexpr std::uint32_t kJfsStart = 41023;
constexpr std::uint32_t kJfsSize = 90049;

struct Images {
    std::string directory;
    std::string prefix;
    std::string raw;
    std::string qcow2;
};

Images& Made() {
    static Images images;
    return images;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteSector(const std::string& image, std::uint64_t sector, const testing::Sector& bytes) {
    const int fd = ::open(image.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(sector * 512)), 512);
    ::close(fd);
}

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `program` (an environment variable naming it) with `arguments` and `input` on its
// standard input, in the test's prefix.
Result RunProgram(const char* program, const std::vector<std::string>& arguments,
                  const std::string& input = "") {
    const std::string in = Made().directory + "/stdin";
    const std::string out = Made().directory + "/stdout";
    const std::string err = Made().directory + "/stderr";
    std::ofstream(in, std::ios::binary) << input;
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("TOLLVANE_PREFIX", Made().prefix.c_str(), 1);
        ::dup2(::open(in.c_str(), O_RDONLY), 0);
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::vector<char*> argv{const_cast<char*>(std::getenv(program))};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

Result RunCfg(const std::vector<std::string>& arguments, const std::string& input = "") {
    return RunProgram("TOLLVANE_CFG", arguments, input);
}

void Check(guestfs_h* g, int result) {
    ASSERT_EQ(result, 0) << guestfs_last_error(g);
}

// The raw disk: partitions, file systems and files, through the library.
void MakeRawDisk(guestfs_h* g) {
    Check(g, guestfs_part_init(g, "/dev/sda", "msdos"));
    Check(g, guestfs_part_add(g, "/dev/sda", "p", kFatStart, kFatStart + kFatSize - 1));
    Check(g, guestfs_part_add(g, "/dev/sda", "e", kExtendedStart, 131071));
    Check(g, guestfs_part_add(g, "/dev/sda", "l", kJfsStart, kJfsStart + kJfsSize - 1));
    Check(g, guestfs_part_set_mbr_id(g, "/dev/sda", 1, 0x06));
    Check(g, guestfs_mkfs(g, "vfat", "/dev/sda1"));
    Check(g, guestfs_mkfs(g, "jfs", "/dev/sda5"));
    Check(g, guestfs_mount(g, "/dev/sda5", "/"));
    // JFS made by Linux is case-sensitive: the system's directory is in small letters here, and
    // CONFIG.SYS names it in capitals.
    Check(g, guestfs_mkdir_p(g, "/os2/boot"));
    Check(g, guestfs_touch(g, "/os2/boot/ibm1s506.add"));
    Check(g, guestfs_touch(g, "/os2/JFS.IFS"));
    Check(g, guestfs_write(g, "/CONFIG.SYS", kSystemConfig, std::strlen(kSystemConfig)));
    Check(g, guestfs_write(g, "/AUTOEXEC.BAT", "PATH C:\\OS2\r\n", 13));
    Check(g, guestfs_umount(g, "/"));
    Check(g, guestfs_mount(g, "/dev/sda1", "/"));
    Check(g, guestfs_write(g, "/CONFIG.SYS", kDosConfig, std::strlen(kDosConfig)));
    Check(g, guestfs_umount(g, "/"));
    char* type = guestfs_file(g, "/dev/sda1");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(std::string(type).find("FAT (16 bit)"), std::string::npos) << type;
    std::free(type);
}

class DiskImagesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        Images& images = Made();
        std::string pattern = (fs::temp_directory_path() / "tollvane-images-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        images.directory = pattern;
        images.prefix = pattern + "/prefix";
        images.raw = pattern + "/raw.img";
        images.qcow2 = pattern + "/disk.qcow2";
        fs::create_directories(images.prefix + "/dosdevices");
        // A broken KVM hangs the appliance: the program tries TCG after this long.
        std::ofstream(images.prefix + "/tollvane.ini") << "[system]\nimage_timeout = 20\n";

        {
            std::ofstream(images.raw, std::ios::binary).close();
            fs::resize_file(images.raw, 64 << 20);
        }
        ImageOpenOptions options;
        options.timeout = std::chrono::seconds(20);
        const auto started = std::chrono::steady_clock::now();
        std::string error;
        guestfs_h* g = StartAppliance(images.raw, "raw", options, &error);
        ASSERT_NE(g, nullptr) << error;
        const auto took = std::chrono::steady_clock::now() - started;
        // A start that needed the retry tells that KVM is broken here: the programs this test
        // runs are started on TCG at once.
        if (took >= options.timeout) {
            ::setenv("LIBGUESTFS_BACKEND_SETTINGS", "force_tcg", 1);
        }
        std::printf("appliance started in %.1f s%s\n", std::chrono::duration<double>(took).count(),
                    took >= options.timeout ? " (KVM did not start it: TCG)" : "");
        MakeRawDisk(g);
        Check(g, guestfs_shutdown(g));
        guestfs_close(g);

        // The drive letter tables go into the qcow2 disk only: in the MBR's track C for the
        // JFS volume, in the EBR's track E for the FAT one (entries are matched by start and
        // size, wherever the table stands).
        WriteSector(images.raw, 62, testing::DlatSector({{kFatStart, kFatSize, 'E', "DOS"}}));
        WriteSector(images.raw, kExtendedStart + 62,
                    testing::DlatSector({{kJfsStart, kJfsSize, 'C', "ARCAOS"}}));
        const std::string convert =
            "qemu-img convert -f raw -O qcow2 '" + images.raw + "' '" + images.qcow2 + "'";
        ASSERT_EQ(std::system(convert.c_str()), 0);
        WriteSector(images.raw, 62, testing::Sector{});
        WriteSector(images.raw, kExtendedStart + 62, testing::Sector{});
    }

    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(Made().directory, ec);
    }
};

TEST_F(DiskImagesTest, ImageListGivesTheLettersOfTheRulesWithoutADriveLetterTable) {
    const Result result = RunCfg({"image", "list", Made().raw});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "number\tstart\tsize\tfile system\tlabel\tletter\tCONFIG.SYS\n"
              "1\t63\t39938\tvfat\t-\tD: (table order)\tyes\n"
              "5\t41023\t90049\tjfs\t-\tC: (holds the system)\tyes\n");
}

TEST_F(DiskImagesTest, ImageListGivesTheLettersOfTheDriveLetterTable) {
    const Result result = RunCfg({"image", "list", Made().qcow2});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "number\tstart\tsize\tfile system\tlabel\tletter\tCONFIG.SYS\n"
              "1\t63\t39938\tvfat\t-\tE: (drive letter table)\tyes\n"
              "5\t41023\t90049\tjfs\t-\tC: (drive letter table)\tyes\n");
}

TEST_F(DiskImagesTest, ABatchRepairsTheSystemOfAWholeImageAndChecksIt) {
    const Result result = RunCfg({"--image", Made().qcow2, "batch"},
                                 "delete 'C:\\CONFIG.SYS' 'BASEDEV=BROKEN.ADD'\n"
                                 "check 'C:\\CONFIG.SYS' 'C:\\AUTOEXEC.BAT'\n"
                                 "query 'E:\\CONFIG.SYS' FILES=\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "tollvane-cfg: exit 0\ntollvane-cfg: exit 0\n20\ntollvane-cfg: exit 0\n");
}

TEST_F(DiskImagesTest, TheDesktopProgramShowsTheNotebookOfAnImageAndClosesItAtItsEnd) {
    const Result result =
        RunProgram("TOLLVANE_PROGRAM", {"--image", Made().qcow2, "--end-after-first-frame"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "first frame\n");
    EXPECT_EQ(result.err.find("could not be closed"), std::string::npos) << result.err;
}

TEST_F(DiskImagesTest, ReadOnlyRefusesAChangeWithAMessageThatNamesTheImage) {
    const Result result = RunCfg({"--read-only", "--drive", "C=" + Made().raw + ":5", "write",
                                  "C:\\CONFIG.SYS", "BUFFERS=", "99"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("raw.img"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Read-only file system"), std::string::npos) << result.err;
}

TEST_F(DiskImagesTest, APrefixLinkToAnImageMapsThePartitionItsSettingsName) {
    fs::create_symlink(Made().raw, Made().prefix + "/dosdevices/d:");
    std::ofstream(Made().prefix + "/tollvane.ini", std::ios::app) << "[drives]\nd = 1\n";
    const Result result = RunCfg({"write", "D:\\CONFIG.SYS", "FILES=", "40"});
    EXPECT_EQ(result.status, 0) << result.err;
    fs::remove(Made().prefix + "/dosdevices/d:");
}

// Read back through a second handle: the changes are there, every other byte is as it was, no
// temporary file is left; and while that handle holds the raw image, tollvane-cfg refuses it.
TEST_F(DiskImagesTest, TheSavedFilesReadBackThroughASecondHandleWhichHoldsTheImage) {
    guestfs_h* g = guestfs_create();
    ASSERT_NE(g, nullptr);
    guestfs_set_error_handler(g, nullptr, nullptr);
    Check(g,
          guestfs_add_drive_opts(g, Made().raw.c_str(), GUESTFS_ADD_DRIVE_OPTS_FORMAT, "raw", -1));
    Check(g, guestfs_add_drive_opts(g, Made().qcow2.c_str(), GUESTFS_ADD_DRIVE_OPTS_FORMAT, "qcow2",
                                    GUESTFS_ADD_DRIVE_OPTS_READONLY, 1, -1));
    Check(g, guestfs_launch(g));
    auto read = [&](const char* device, const char* path) {
        EXPECT_EQ(guestfs_mount_ro(g, device, "/"), 0) << device;
        std::size_t size = 0;
        char* bytes = guestfs_read_file(g, path, &size);
        std::string text = bytes != nullptr ? std::string(bytes, size) : "(unreadable)";
        std::free(bytes);
        char** names = guestfs_ls(g, "/");
        for (char** name = names; name != nullptr && *name != nullptr; ++name) {
            EXPECT_EQ(std::string(*name).find(".TMP"), std::string::npos) << *name;
            EXPECT_EQ(std::string(*name).find(".fuse_hidden"), std::string::npos) << *name;
            std::free(*name);
        }
        std::free(names);
        guestfs_umount(g, "/");
        return text;
    };
    EXPECT_EQ(read("/dev/sdb5", "/CONFIG.SYS"),
              "BASEDEV=IBM1S506.ADD\r\nBUFFERS=30\r\nIFS=C:\\OS2\\JFS.IFS\r\n");
    EXPECT_EQ(read("/dev/sda1", "/CONFIG.SYS"), "FILES=40\r\n");
    EXPECT_EQ(read("/dev/sda5", "/CONFIG.SYS"), kSystemConfig);

    const Result held = RunCfg({"--drive", "C=" + Made().raw, "query", "C:\\CONFIG.SYS", "X="});
    EXPECT_EQ(held.status, 1);
    EXPECT_EQ(held.err, "tollvane-cfg: " + fs::canonical(Made().raw).string() +
                            " is in use by another program (a running virtual machine?): close "
                            "it, or open it with --read-only\n");
    EXPECT_EQ(guestfs_shutdown(g), 0);
    guestfs_close(g);
}

}  // namespace
}  // namespace tollvane

/*
 * Carries out one run of the program: it takes the drive options off the front, opens the images
 * and maps the drives they ask for, runs one command or a batch, then unmaps and closes. One mutex
 * is held while drives are mapped, while a command runs and while the run closes. A detached
 * thread waits for an ending signal, asks an opening under way to stop, takes that mutex and
 * closes the images before it ends the process. Listing an image's partitions goes a shorter way,
 * which opens that image by itself and maps no drive.
 */
#include "cfg/cfg_image.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>

#include "cfg/cfg_batch.h"
#include "cfg/cfg_command.h"
#include "platform/base/host_drives.h"
#include "platform/base/run_drives.h"
#include "platform/images/image_drives.h"

namespace tollvane {
namespace {

// The same values as kCfgFailed and kCfgUsageError, so that a script sees one set of statuses
// whether the drives or the command failed.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// The command line split in two. For example, `--drive D=/x --read-only batch` gives drives
// {"D=/x"}, readOnly true and rest {"batch"}.
struct DriveOptions {
    std::vector<std::string> drives;  // X=DIR or X=IMAGE[:N]
    std::vector<std::string> images;  // --image
    bool readOnly = false;
    std::vector<std::string> rest;  // the command and its arguments
};

// Takes the drive options off the front of the command line: they go before the command.
std::optional<DriveOptions> ReadDriveOptions(const std::vector<std::string>& arguments,
                                             std::ostream& err) {
    DriveOptions options;
    std::size_t i = 0;
    for (; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // Takes the value from `--name=value` or from the next word, in which case `i` moves on
        // past it. The callers have matched the name already, so false means only that the value
        // is missing, which has been told on `err`.
        auto value = [&](const std::string& name, std::vector<std::string>& into) {
            if (word.rfind(name + "=", 0) == 0) {
                into.push_back(word.substr(name.size() + 1));
                return true;
            }
            if (word == name) {
                if (i + 1 >= arguments.size()) {
                    err << "tollvane-cfg: " << name << " needs a value\n"
                        << "Run 'tollvane-cfg --help' for the commands.\n";
                    return false;
                }
                into.push_back(arguments[++i]);
                return true;
            }
            return false;
        };
        if (word == "--read-only") {
            options.readOnly = true;
        } else if (word.rfind("--drive", 0) == 0 && (word == "--drive" || word[7] == '=')) {
            if (!value("--drive", options.drives)) {
                return std::nullopt;
            }
        } else if (word.rfind("--image", 0) == 0 && (word == "--image" || word[7] == '=')) {
            if (!value("--image", options.images)) {
                return std::nullopt;
            }
        } else {
            // The first word that is no drive option starts the command. It and all that follows
            // stay in `rest`, even words that look like drive options.
            break;
        }
    }
    options.rest.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
    return options;
}

// The run's images and drives, and the signals that end it: a thread of its own waits for
// them, so that a command under way ends before the images are closed.
struct Run {
    std::mutex busy;  // held while a command runs or the images open
    // Atomic because the ending thread sets it without holding `busy`, while the thread that opens
    // the images holds `busy` and has handed out this flag's address.
    std::atomic<bool> cancel{false};
    bool imagesOpen = false;
};

// The main thread and the ending thread both reach the run through here; the static is built once,
// on first use.
Run& TheRun() {
    static Run run;
    return run;
}

// Closes the run's images; false after telling why on `err`.
bool CloseRun(std::ostream& err) {
    // The letters are unmapped first, so that none is left pointing at an image that has been
    // closed.
    UnmapDrivesForThisRun();
    std::string error;
    if (!CloseImageDrives(&error)) {
        err << "tollvane-cfg: " << error << '\n';
        return false;
    }
    return true;
}

// The signals' handler only passes the signal on to the thread that ends the run, through a
// pipe: the programs that the library starts (QEMU) inherit no blocked signals.
int& EndingPipe() {
    // Holds -1 until WaitForEndingSignals stores the pipe's write end.
    static int fds[2] = {-1, -1};
    return fds[1];
}

// Runs inside a signal handler, so it keeps to write(), which is allowed there; locking or closing
// images is not. The signal's number travels as one byte, such as 15 for SIGTERM.
void PassOnSignal(int signal) {
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(EndingPipe(), &byte, 1);
}

void WaitForEndingSignals() {
    int fds[2];
    // Close-on-exec keeps the pipe out of the programs started later. Without a pipe no handler is
    // installed, and the signals keep the action they had.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    // Stored before the handlers are installed, so that the first signal already finds a pipe to
    // write to.
    EndingPipe() = fds[1];
    struct sigaction action {};
    action.sa_handler = PassOnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
    // The read end is captured by value, since `fds` is gone once this function returns.
    std::thread([read = fds[0]] {
        unsigned char byte = 0;
        // Blocks until a signal's byte arrives, and tries again when the read is interrupted.
        while (::read(read, &byte, 1) != 1) {
        }
        Run& run = TheRun();
        // Set before waiting for `busy`: the opening holds that mutex, so the other order would
        // wait for the whole opening instead of stopping it.
        run.cancel = true;  // an appliance that is starting is stopped
        std::lock_guard lock(run.busy);
        // The mutex stays held up to the exit, so a batch cannot start its next command meanwhile.
        // The status is 128 plus the signal, such as 130 for SIGINT (2) and 143 for SIGTERM (15),
        // or kFailed when the closing fails.
        const bool clean = CloseRun(std::cerr);
        std::cerr.flush();
        ::_exit(clean ? 128 + byte : kFailed);
    }).detach();
}

// A progress line on a terminal only: each step overwrites the one before.
void ShowProgress(const std::string& step) {
    if (::isatty(STDERR_FILENO) != 1) {
        return;
    }
    std::string line = step;
    // The erase sequence below clears one terminal line only, so a step with a line feed in it
    // would leave remains behind.
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::cerr << "\r\033[K" << line << std::flush;
}

void EndProgress() {
    if (::isatty(STDERR_FILENO) == 1) {
        std::cerr << "\r\033[K" << std::flush;
    }
}

// Opens the images and maps the run's drives; the exit status when that fails.
std::optional<int> MapDrives(const DriveOptions& options, std::ostream& err) {
    std::vector<DriveMapping> directories;
    // The prefix's own image links come first, so they are opened even when the command line names
    // no drive.
    std::vector<ImageDriveRequest> images = PrefixImageLinks();
    for (const std::string& text : options.drives) {
        // The image form is tried first; a text that is not one is read as a directory mapping,
        // and if that fails too the run ends as a usage error.
        if (std::optional<ImageDriveRequest> image = ParseImageDrive(text)) {
            images.push_back(*image);
            continue;
        }
        std::string error;
        const std::optional<DriveMapping> drive = ParseDriveMapping(text, &error);
        if (!drive) {
            err << "tollvane-cfg: --drive " << text << ": " << error << '\n';
            return kUsage;
        }
        directories.push_back(*drive);
    }
    // A drive given on the command line stands for the prefix's link of the same letter.
    for (const DriveMapping& drive : directories) {
        // This also drops an image that --drive gave for the same letter, so a directory wins
        // whatever the order of the options.
        std::erase_if(images, [&](const ImageDriveRequest& r) { return r.letter == drive.letter; });
    }
    // With nothing to map, no image is opened and the command runs on the drives as they are.
    // nullopt means success here, not a failure.
    if (directories.empty() && images.empty() && options.images.empty()) {
        return std::nullopt;
    }
    EnsurePrefix();
    std::vector<DriveMapping> drives;
    if (!images.empty() || !options.images.empty()) {
        ImageRunOptions run;
        run.readOnly = options.readOnly;
        run.progress = ShowProgress;
        run.cancel = &TheRun().cancel;
        std::string error;
        const bool opened = OpenImageDrives(images, options.images, run, &drives, &error);
        // Clears the progress line whether or not the opening worked, so that an error message
        // starts on an empty line.
        EndProgress();
        if (!opened) {
            err << "tollvane-cfg: " << error << '\n';
            return kFailed;
        }
        TheRun().imagesOpen = true;
    }
    // A directory given for a letter stands for an image's partition of that letter.
    std::erase_if(drives, [&](const DriveMapping& partition) {
        return std::any_of(directories.begin(), directories.end(),
                           [&](const DriveMapping& d) { return d.letter == partition.letter; });
    });
    drives.insert(drives.end(), directories.begin(), directories.end());
    std::string error;
    if (!MapDrivesForThisRun(drives, &error)) {
        err << "tollvane-cfg: " << error << '\n';
        // The caller returns at once on a failure and does not reach its own closing, so images
        // opened above are closed here.
        CloseRun(err);
        return kFailed;
    }
    return std::nullopt;
}

std::string Yes(bool yes) {
    return yes ? "yes" : "no";
}

// image list IMAGE: each partition, tab-separated.
int ListImage(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    if (words.size() == 3 && words[2] == "--help") {
        out << "Usage: tollvane-cfg image list IMAGE\n"
               "Prints each partition of the disk image IMAGE, one a line, separated by tabs:\n"
               "its number (1-4 primary, 5 and up logical), start and size in sectors, file\n"
               "system, label, the drive letter OS/2 gives it and why, and whether its root\n"
               "holds CONFIG.SYS.\n";
        return kCfgSuccess;
    }
    if (words.size() != 3 || words[1] != "list") {
        err << "tollvane-cfg: expected 'image list IMAGE'\n"
               "Run 'tollvane-cfg --help' for the commands.\n";
        return kUsage;
    }
    ImageOpenOptions options;
    // Listing changes nothing, so the image is opened read-only whether or not --read-only was
    // given.
    options.readOnly = true;
    options.timeout = ImageTimeout();
    options.progress = ShowProgress;
    options.cancel = &TheRun().cancel;
    std::string error;
    // The lock lasts only as long as this lambda. It has to be free again before the closing
    // below, which takes the same mutex.
    std::unique_ptr<DiskImage> image = [&] {
        std::lock_guard lock(TheRun().busy);
        return DiskImage::Open(words[2], options, &error);
    }();
    EndProgress();
    if (!image) {
        err << "tollvane-cfg: " << error << '\n';
        return kFailed;
    }
    out << "number\tstart\tsize\tfile system\tlabel\tletter\tCONFIG.SYS\n";
    for (const ImagePartition& p : image->Partitions()) {
        // A partition with the letter C shows as "C: (reason)", and one without a letter as "-
        // (reason)". Empty fields below show as "-" too, so that the columns keep their places; a
        // note adds an eighth column only when there is one.
        const std::string letter = p.letter ? std::string(1, *p.letter) + ": (" + p.letterWhy + ")"
                                            : "- (" + p.letterWhy + ")";
        out << p.facts.number << '\t' << p.facts.start << '\t' << p.facts.size << '\t'
            << (p.facts.fileSystem.empty() ? "-" : p.facts.fileSystem) << '\t'
            << (p.facts.label.empty() ? "-" : p.facts.label) << '\t' << letter << '\t'
            << Yes(p.facts.configSys) << (p.note.empty() ? "" : "\t" + p.note) << '\n';
    }
    if (image->HasDlat() && !image->DlatCrcMatches()) {
        out << "the drive letter table's CRC does not match: its letters are used all the same\n";
    }
    std::lock_guard lock(TheRun().busy);
    // A failed closing makes the status kFailed although the list has been printed.
    if (!image->Close(&error)) {
        err << "tollvane-cfg: " << error << '\n';
        return kFailed;
    }
    return kCfgSuccess;
}

int RunOne(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    // Locked for each command rather than for the whole batch, so that an ending signal can take
    // effect between two commands.
    std::lock_guard lock(TheRun().busy);
    return RunCfgCommand(words, out, err);
}

}  // namespace

std::string ImageUsage() {
    return BatchUsage() +
           "  tollvane-cfg image list IMAGE\n"
           "      the partitions of a disk image, with the drive letters OS/2 gives them\n"
           "\n"
           "Drives for one run, before the command:\n"
           "  --drive X=DIR       drive X is the host directory DIR\n"
           "  --drive X=IMAGE[:N] drive X is partition N of the disk image IMAGE (qcow2, raw,\n"
           "                      VDI, VMDK, VHD/VHDX), else its boot partition\n"
           "  --image IMAGE       every OS/2 partition of IMAGE at the letter OS/2 gives it\n"
           "  --read-only         open the images read-only: changes are refused\n"
           "  An image opens in seconds (the library starts a small virtual machine); a batch\n"
           "  opens it once for all its commands. A repair of a system that no longer boots:\n"
           "    printf '%s\\n' \"delete 'C:\\CONFIG.SYS' 'BASEDEV=BROKEN.ADD'\" \\\n"
           "        \"check 'C:\\CONFIG.SYS'\" | tollvane-cfg --image disk.qcow2 batch\n";
}

int RunCfgProgram(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const std::optional<DriveOptions> options = ReadDriveOptions(arguments, err);
    if (!options) {
        return kUsage;
    }
    const std::vector<std::string>& words = options->rest;
    const bool batch = !words.empty() && words[0] == "batch";
    // Handled before MapDrives, since ListImage opens its image itself.
    if (!words.empty() && words[0] == "image") {
        WaitForEndingSignals();
        return ListImage(words, out, err);
    }
    // Checked before any drive is mapped, so that the help or a usage error does not first start
    // an image.
    if (batch && words.size() > 1) {
        if (words[1] == "--help") {
            out << BatchUsage();
            return kCfgSuccess;
        }
        err << "tollvane-cfg: batch takes no arguments: its commands come on standard input\n";
        return kUsage;
    }
    // The handlers are in place before the images open, so that a signal during a slow opening
    // still goes through the orderly ending.
    WaitForEndingSignals();
    std::optional<int> failed;
    {
        // The block releases the mutex before the command runs: RunOne locks it again, and a
        // std::mutex must not be locked twice by one thread.
        std::lock_guard lock(TheRun().busy);
        failed = MapDrives(*options, err);
    }
    if (failed) {
        return *failed;
    }
    int status =
        batch
            ? RunBatch(std::cin, out, err,
                       [&](const std::vector<std::string>& line) { return RunOne(line, out, err); })
            : RunOne(words, out, err);
    // If the ending thread already holds the mutex, this waits until that thread ends the process,
    // so the two do not close the run at the same time.
    std::lock_guard lock(TheRun().busy);
    out.flush();
    // A failed closing overrides the command's own status, so a script does not read success from
    // a run whose images did not close properly.
    if (!CloseRun(err)) {
        status = kFailed;
    }
    return status;
}

}  // namespace tollvane

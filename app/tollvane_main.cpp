// The desktop program: Tollvane on the Qt display.
//
//   tollvane [--drive X=DIR|X=IMAGE[:N]]... [--image IMAGE] [--read-only]
//            [CONFIG.SYS [AUTOEXEC.BAT]]
//
// --help and --version answer on standard output before the desktop is reached, so they work
// without a display.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <QApplication>
#include <QMessageBox>

#include "app/program_run.h"
#include "platform/base/host_drives.h"
#include "platform/base/run_drives.h"
#include "platform/display.h"
#include "platform/images/image_drives.h"
#include "platform/qt/application_identity.h"
#include "platform/qt/ending_signals.h"
#include "platform/qt/first_frame.h"
#include "platform/qt/open_progress.h"
#include "platform/qt/qt_display.h"
#include "platform/qt/system_editor.h"

#ifndef TOLLVANE_VERSION
#define TOLLVANE_VERSION "1.3"
#endif

namespace {

constexpr int kUsageError = 2;

// The program file's fully qualified path, as the program's first argument must be: the help
// library and the profile lie beside it.
std::string ProgramFile(const char* invokedAs) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        return self.string();
    }
    const std::filesystem::path absolute = std::filesystem::absolute(invokedAs, error);
    return error ? std::string(invokedAs) : absolute.lexically_normal().string();
}

struct Options {
    std::string config;               // the CONFIG.SYS to edit, when given
    std::string autoexec;             // the AUTOEXEC.BAT, when given
    std::vector<std::string> drives;  // X=DIR or X=IMAGE[:N]
    std::vector<std::string> images;  // --image IMAGE
    bool readOnly = false;            // the images are opened read-only
    std::size_t files = 0;            // how many of the two were given
    bool endAfterFirstFrame = false;  // for benchmarks and scripts
};

void DescribeOptions(CLI::App& cli, Options& options) {
    cli.description(
        "Tollvane edits the start-up configuration of an OS/2 system, CONFIG.SYS and the\n"
        "AUTOEXEC.BAT of its DOS sessions, through a notebook of settings pages.\n"
        "Without file arguments it edits the files that its profile names, else the two files\n"
        "in the root of the boot drive. OS/2 paths (C:\\CONFIG.SYS) are found through the\n"
        "drives of the prefix ($TOLLVANE_PREFIX, else $XDG_DATA_HOME/tollvane); a path that\n"
        "begins with / is a host path.");
    cli.set_version_flag("--version", std::string("tollvane ") + TOLLVANE_VERSION,
                         "Print the version and exit");
    cli.add_option("CONFIG.SYS", options.config,
                   "The CONFIG.SYS to edit (an OS/2 or a host path), in place of the profile's")
        ->type_name("");
    cli.add_option("AUTOEXEC.BAT", options.autoexec, "The AUTOEXEC.BAT to edit, likewise")
        ->type_name("");
    cli.add_option("--drive", options.drives,
                   "Map drive X to the host directory DIR for this run only (a mounted "
                   "partition), or to partition N of the disk image IMAGE (qcow2, raw, VDI, "
                   "VMDK, VHD/VHDX; without N its boot partition), leaving the prefix's drive "
                   "table as it is; may be repeated")
        ->type_name("X=DIR|X=IMAGE[:N]")
        ->allow_extra_args(false);
    cli.add_option("--image", options.images,
                   "Map every OS/2 partition of the disk image IMAGE to the letter OS/2 gives "
                   "it, and edit that system's C:\\CONFIG.SYS and C:\\AUTOEXEC.BAT")
        ->type_name("IMAGE")
        ->allow_extra_args(false);
    cli.add_flag("--read-only", options.readOnly,
                 "Open the disk images read-only: every page shows, and Save is refused");
    cli.add_flag("--end-after-first-frame", options.endAfterFirstFrame,
                 "Close the main window as the user would once it has first been drawn, and "
                 "print \"first frame\" then (for benchmarks and scripts)");
    cli.footer(
        "Examples:\n"
        "  tollvane\n"
        "  tollvane 'D:\\CONFIG.SYS' 'D:\\AUTOEXEC.BAT' --drive D=/mnt/os2boot\n"
        "  tollvane /srv/vm/os2/CONFIG.SYS\n"
        "  tollvane --image ~/vm/arcaos.qcow2\n"
        "  tollvane --drive C=~/vm/warp4.vdi:5\n"
        "The desktop's own options (-platform, -display ...) are passed on to it.\n"
        "See tollvane(1).");
}

// True when an argument may be one of the desktop's own options ("-platform", "-display"),
// which only the desktop takes out of the command line.
bool MayHoldDesktopOptions(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--") {
            return false;
        }
        if (word.size() > 1 && word[0] == '-' && word[1] != '-') {
            return true;
        }
    }
    return false;
}

// Parses the program's own arguments. The exit code when the program is not to run (after
// --help, --version or a usage error, whose text it printed); nullopt to run.
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    CLI::App cli;
    cli.name("tollvane");
    DescribeOptions(cli, options);
    cli.failure_message([](const CLI::App*, const CLI::Error& error) {
        return std::string("tollvane: ") + error.what() +
               "\nRun 'tollvane --help' for the options.\n";
    });
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return cli.exit(error) == 0 ? 0 : kUsageError;
    }
    options.files = cli.count("CONFIG.SYS") + cli.count("AUTOEXEC.BAT");
    return std::nullopt;
}

// The drives given with --drive; an exit code after a message when one is wrong.
std::optional<int> ReadDrives(const Options& options, std::vector<DriveMapping>& drives,
                              std::vector<tollvane::ImageDriveRequest>& images) {
    for (const std::string& text : options.drives) {
        if (std::optional<tollvane::ImageDriveRequest> image = tollvane::ParseImageDrive(text)) {
            images.push_back(*image);
            continue;
        }
        std::string error;
        const std::optional<DriveMapping> drive = ParseDriveMapping(text, &error);
        if (!drive) {
            std::fprintf(stderr, "tollvane: --drive %s: %s\n", text.c_str(), error.c_str());
            return kUsageError;
        }
        drives.push_back(*drive);
    }
    return std::nullopt;
}

// Opens the disk images that the drives name, with the progress window, and puts their
// partitions before the directories given: a directory given for a letter stands for the
// prefix's link to an image. An exit code when the program is not to run.
std::optional<int> OpenImages(const Options& options, std::vector<DriveMapping>& drives,
                              std::vector<tollvane::ImageDriveRequest> images) {
    for (const tollvane::ImageDriveRequest& link : tollvane::PrefixImageLinks()) {
        const bool given =
            std::any_of(drives.begin(), drives.end(),
                        [&](const DriveMapping& d) { return d.letter == link.letter; }) ||
            std::any_of(images.begin(), images.end(), [&](const tollvane::ImageDriveRequest& r) {
                return r.letter == link.letter;
            });
        if (!given) {
            images.insert(images.begin(), link);
        }
    }
    if (images.empty() && options.images.empty()) {
        return std::nullopt;
    }
    std::atomic<bool> cancel{false};
    std::vector<DriveMapping> opened;
    std::string error;
    const bool ok = tollvane::OpenWithProgressWindow(
        [&](const std::function<void(const std::string&)>& step) {
            tollvane::ImageRunOptions run;
            run.readOnly = options.readOnly;
            run.progress = step;
            run.cancel = &cancel;
            return tollvane::OpenImageDrives(images, options.images, run, &opened, &error);
        },
        cancel);
    if (!ok) {
        std::fprintf(stderr, "tollvane: %s\n", error.c_str());
        if (!cancel) {
            QMessageBox::critical(nullptr, "Tollvane", QString::fromStdString(error));
        }
        return 1;
    }
    // A directory given for a letter stands for an image's partition of that letter.
    std::erase_if(opened, [&](const DriveMapping& partition) {
        return std::any_of(drives.begin(), drives.end(),
                           [&](const DriveMapping& d) { return d.letter == partition.letter; });
    });
    drives.insert(drives.begin(), opened.begin(), opened.end());
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // The command line is read before the desktop is reached, so that --help, --version and a
    // mistake are answered without a display; only one that may hold the desktop's own options
    // is read again once the desktop has taken them out.
    const bool desktopOptions = MayHoldDesktopOptions(argc, argv);
    std::vector<DriveMapping> drives;
    std::vector<tollvane::ImageDriveRequest> imageDrives;
    if (!desktopOptions) {
        if (const std::optional<int> ended = ParseOptions(argc, argv, options)) {
            return *ended;
        }
        if (const std::optional<int> ended = ReadDrives(options, drives, imageDrives)) {
            return *ended;
        }
    } else {
        Options trial;
        std::vector<char*> copy(argv, argv + argc);
        CLI::App probe;
        DescribeOptions(probe, trial);
        try {
            probe.parse(argc, copy.data());
        } catch (const CLI::CallForHelp&) {
            return ParseOptions(argc, argv, options).value_or(0);
        } catch (const CLI::CallForVersion&) {
            return ParseOptions(argc, argv, options).value_or(0);
        } catch (const CLI::ParseError&) {
            // Read again below, without the desktop's options.
        }
    }

    QApplication application(argc, argv);
    tollvane::SetApplicationIdentity();

    if (desktopOptions) {
        if (const std::optional<int> ended = ParseOptions(argc, argv, options)) {
            return *ended;
        }
        if (const std::optional<int> ended = ReadDrives(options, drives, imageDrives)) {
            return *ended;
        }
    }
    // The run's drives join the prefix's, which therefore must exist first.
    tollvane::EnsurePrefix();
    if (const std::optional<int> ended = OpenImages(options, drives, imageDrives)) {
        return *ended;
    }
    if (!drives.empty()) {
        std::string error;
        if (!MapDrivesForThisRun(drives, &error)) {
            std::fprintf(stderr, "tollvane: %s\n", error.c_str());
            return 1;
        }
    }

    std::vector<std::string> arguments{ProgramFile(argc > 0 ? argv[0] : "tollvane")};
    // The file arguments as the program reads them: the first names the CONFIG.SYS, the second
    // the AUTOEXEC.BAT.
    if (options.files > 0) {
        arguments.push_back(options.config);
    }
    if (options.files > 1) {
        arguments.push_back(options.autoexec);
    }

    if (options.endAfterFirstFrame) {
        tollvane::EndAfterFirstFrame(application);
    }
    int result = 0;
    {
        tollvane::QtDisplay display;
        tollvane::SetDisplay(&display);
        tollvane::InstallDesktopSessionStarter();
        tollvane::EndOnSignals(display);
        result = TollvaneMain(arguments);
        tollvane::StopEndingOnSignals();
        // The windows that the program destroyed go before the display does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tollvane::SetDisplay(nullptr);
    }
    UnmapDrivesForThisRun();
    std::string error;
    if (!tollvane::CloseImageDrives(&error)) {
        std::fprintf(stderr, "tollvane: %s\n", error.c_str());
        QMessageBox::critical(
            nullptr, "Tollvane",
            QString::fromStdString("A disk image could not be closed cleanly:\n" + error));
        return 1;
    }
    return result;
}

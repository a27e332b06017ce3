#pragma once
// The drives of one run that are partitions of disk images: `--drive C=IMG[:N]`, `--image IMG`
// (every partition at the letter OS/2 gives it) and the prefix's drive-table links that lead to
// an image file (`dosdevices/c:` -> an image, its partition in the settings file's [drives]
// section, "c = 2", else the boot partition). Each image is opened once, however many drives
// it holds, and its partitions become drives of the run like host directories
// (platform/base/run_drives.h). The images stay open until CloseImageDrives, which syncs and
// closes them.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/run_drives.h"
#include "platform/images/disk_image.h"

namespace tollvane {

struct ImageDriveRequest {
    char letter = 'C';
    std::string image;
    std::optional<int> partition;  // the boot partition when not given
};

// "C=IMG" or "C=IMG:N" when IMG (after any ":N") is an ordinary file; nullopt for anything
// else, which is a directory's mapping (or wrong) and read as one.
std::optional<ImageDriveRequest> ParseImageDrive(const std::string& text);

// The prefix's drive-table links that lead to ordinary files.
std::vector<ImageDriveRequest> PrefixImageLinks();

struct ImageRunOptions {
    bool readOnly = false;
    std::function<void(const std::string&)> progress;  // "Opening disk image NAME: step"
    const std::atomic<bool>* cancel = nullptr;
};

// Opens the images that `requests` and `wholeImages` name and adds their drives to `drives`.
// For a whole image its boot partition also names the boot drive, in `bootDrive`. False with
// the reason; the images opened so far are then closed again.
bool OpenImageDrives(const std::vector<ImageDriveRequest>& requests,
                     const std::vector<std::string>& wholeImages, const ImageRunOptions& options,
                     std::vector<DriveMapping>* drives, std::string* error);

// The images open now.
const std::vector<std::unique_ptr<DiskImage>>& OpenImages();

// Syncs and closes every open image; false with the reasons (one a line) when one could not be
// closed cleanly.
bool CloseImageDrives(std::string* error);

// The seconds an appliance has to start, prefix/tollvane.ini's [system] image_timeout (60).
std::chrono::seconds ImageTimeout();

}  // namespace tollvane

#pragma once
// A disk image opened through libguestfs: its partitions, the letters OS/2 gives them, and
// their files reached as host directories.
//
// Opening starts the library's appliance (a small virtual machine) on the image, reads the
// partition table, mounts each partition of a file system OS/2 reads inside it, reads the drive
// letter table, and then mounts the appliance's files on a private host directory through FUSE,
// served by a thread of our own for as long as the image is open. Every file operation on that
// directory becomes a call of the library, and every fsync there the library's sync of the
// whole image, so that the drives on an image keep the promises of a Save as host drives do.
//
// States: opening (the appliance starts; a Cancel or the timeout kills it), open (the FUSE
// thread serves the directory), closed (the directory is unmounted, the thread has ended, the
// appliance has synced and shut down). The destructor closes an image that is still open.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/images/image_letters.h"

namespace tollvane {

struct ImagePartition {
    PartitionFacts facts;
    std::optional<char> letter;  // as OS/2 gives it
    std::string letterWhy;
    bool mounted = false;  // its files are reachable
    std::string note;      // why not, or what else the detail says
};

struct ImageOpenOptions {
    bool readOnly = false;
    std::chrono::seconds timeout{60};  // for the appliance to start, each try
    // Told each step of the start, for a progress window or line.
    std::function<void(const std::string&)> progress;
    // Set by another thread to stop the start.
    const std::atomic<bool>* cancel = nullptr;
};

class DiskImage {
  public:
    // The image at `path`, opened; nullptr with the reason in `error`.
    static std::unique_ptr<DiskImage> Open(const std::string& path, const ImageOpenOptions& options,
                                           std::string* error);
    ~DiskImage();
    DiskImage(const DiskImage&) = delete;
    DiskImage& operator=(const DiskImage&) = delete;

    // Syncs and closes the image; false with the reason when it could not be closed cleanly.
    bool Close(std::string* error);

    const std::string& Path() const { return path_; }
    const std::string& Format() const { return format_; }
    bool ReadOnly() const { return readOnly_; }
    const std::vector<ImagePartition>& Partitions() const { return partitions_; }
    std::optional<int> BootPartition() const { return bootPartition_; }
    // Whether the disk carries a drive letter table, and whether its CRC matched.
    bool HasDlat() const { return hasDlat_; }
    bool DlatCrcMatches() const { return dlatCrcMatches_; }
    // The host directory of partition `number`'s files, when it is mounted.
    std::optional<std::string> PartitionDirectory(int number) const;

    struct Handle;  // the library's handle and the FUSE thread

  private:
    DiskImage() = default;
    std::string path_;
    std::string format_;
    bool readOnly_ = false;
    std::vector<ImagePartition> partitions_;
    std::optional<int> bootPartition_;
    bool hasDlat_ = false;
    bool dlatCrcMatches_ = true;
    std::string mountDirectory_;
    std::unique_ptr<Handle> handle_;
};

// "IMAGE is in use by another program (a running virtual machine?): close it, or open it with
// --read-only".
std::string ImageInUseMessage(const std::string& image);

}  // namespace tollvane

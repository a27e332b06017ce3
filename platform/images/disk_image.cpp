#include "platform/images/disk_image.h"

#include <guestfs.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/base/ascii_case.h"
#include "platform/images/appliance_start.h"
#include "platform/images/dlat.h"
#include "platform/images/mount_place.h"

namespace fs = std::filesystem;

namespace tollvane {

struct DiskImage::Handle {
    guestfs_h* g = nullptr;
    MountPlace place;
    std::thread fuse;
    bool mountedLocally = false;
};

namespace {

constexpr std::uint64_t kSector = 512;
constexpr const char* kDevice = "/dev/sda";

std::string LastError(guestfs_h* g) {
    const char* error = guestfs_last_error(g);
    return error != nullptr ? error : "the library gave no reason";
}

// The library's strings, freed.
std::string Take(char* text) {
    std::string taken = text != nullptr ? text : "";
    std::free(text);
    return taken;
}

std::vector<std::string> TakeList(char** list) {
    std::vector<std::string> taken;
    for (char** item = list; item != nullptr && *item != nullptr; ++item) {
        taken.emplace_back(*item);
        std::free(*item);
    }
    std::free(list);
    return taken;
}

std::optional<std::array<std::uint8_t, kDlatSectorSize>> ReadSector(guestfs_h* g,
                                                                    std::uint64_t sector) {
    std::size_t size = 0;
    char* bytes = guestfs_pread_device(g, kDevice, static_cast<int>(kDlatSectorSize),
                                       static_cast<std::int64_t>(sector * kSector), &size);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    std::optional<std::array<std::uint8_t, kDlatSectorSize>> read;
    if (size == kDlatSectorSize) {
        read.emplace();
        std::copy(bytes, bytes + size, read->begin());
    }
    std::free(bytes);
    return read;
}

// The drive letter table of the partition table at `tableSector`: the first candidate sector
// whose signatures match.
std::optional<DlatTable> FindDlat(guestfs_h* g, const std::vector<std::uint64_t>& candidates) {
    for (const std::uint64_t sector : candidates) {
        if (const auto bytes = ReadSector(g, sector)) {
            if (std::optional<DlatTable> table = ReadDlat(*bytes)) {
                return table;
            }
        }
    }
    return std::nullopt;
}

// The partitions in table order, each with its file system and label.
std::vector<ImagePartition> ListPartitions(guestfs_h* g, std::string* error) {
    std::vector<ImagePartition> partitions;
    const std::string type = Take(guestfs_part_get_parttype(g, kDevice));
    if (type.empty()) {
        // No partition table: a file system on the whole disk is its one partition.
        const std::string fileSystem = Take(guestfs_vfs_type(g, kDevice));
        if (fileSystem.empty()) {
            *error =
                "not a disk image: the library finds neither a partition table nor a file "
                "system on it";
            return {};
        }
        ImagePartition whole;
        whole.facts.number = 1;
        whole.facts.fileSystem = fileSystem;
        whole.facts.label = Take(guestfs_vfs_label(g, kDevice));
        whole.note = "the whole disk";
        partitions.push_back(whole);
        return partitions;
    }
    guestfs_partition_list* list = guestfs_part_list(g, kDevice);
    if (list == nullptr) {
        *error = "its partition table cannot be read: " + LastError(g);
        return {};
    }
    for (std::uint32_t i = 0; i < list->len; ++i) {
        const guestfs_partition& entry = list->val[i];
        ImagePartition partition;
        partition.facts.number = entry.part_num;
        partition.facts.start = entry.part_start / kSector;
        partition.facts.size = entry.part_size / kSector;
        const std::string device = std::string(kDevice) + std::to_string(entry.part_num);
        if (type == "msdos") {
            const int id = guestfs_part_get_mbr_id(g, kDevice, entry.part_num);
            if (id == 0x05 || id == 0x0f || id == 0x85) {
                continue;  // the extended partition: its logical partitions follow
            }
        }
        partition.facts.fileSystem = Take(guestfs_vfs_type(g, device.c_str()));
        partition.facts.label = Take(guestfs_vfs_label(g, device.c_str()));
        partitions.push_back(partition);
    }
    guestfs_free_partition_list(list);
    if (partitions.empty()) {
        *error = "its partition table holds no partition";
    }
    return partitions;
}

std::string DeviceOf(const ImagePartition& partition) {
    return partition.note == "the whole disk"
               ? std::string(kDevice)
               : std::string(kDevice) + std::to_string(partition.facts.number);
}

// Mounts each partition that OS/2 reads at /N in the appliance, and looks at its root.
void MountPartitions(guestfs_h* g, std::vector<ImagePartition>& partitions, bool readOnly) {
    for (ImagePartition& partition : partitions) {
        if (!IsOs2FileSystem(partition.facts.fileSystem)) {
            partition.note = partition.facts.fileSystem.empty()
                                 ? "no file system that the library knows"
                                 : partition.facts.fileSystem + " is not a file system of OS/2";
            continue;
        }
        const std::string at = "/" + std::to_string(partition.facts.number);
        const std::string device = DeviceOf(partition);
        if (guestfs_mkmountpoint(g, at.c_str()) != 0 ||
            guestfs_mount_vfs(g, readOnly ? "ro" : "", partition.facts.fileSystem.c_str(),
                              device.c_str(), at.c_str()) != 0) {
            partition.note = "cannot be mounted: " + LastError(g);
            continue;
        }
        partition.mounted = true;
        for (const std::string& name : TakeList(guestfs_ls(g, at.c_str()))) {
            const std::string path = at + "/" + name;
            if (EqualsIgnoringCase(name, "CONFIG.SYS") && guestfs_is_file(g, path.c_str()) > 0) {
                partition.facts.configSys = true;
            }
            if (EqualsIgnoringCase(name, "OS2") && guestfs_is_dir(g, path.c_str()) > 0) {
                partition.facts.os2Directory = true;
            }
        }
    }
}

// Reads the drive letter tables: the one of the MBR and the one before each logical partition,
// on the last sector of the track that holds its EBR; entries match partitions by start and
// size. Answers whether any table was found, and whether every CRC matched.
std::pair<bool, bool> ReadLetterTables(guestfs_h* g, std::vector<ImagePartition>& partitions) {
    std::vector<DlatTable> tables;
    const std::array<std::uint64_t, 3> mbr = DlatCandidates(0);
    if (auto table = FindDlat(g, {mbr.begin(), mbr.end()})) {
        tables.push_back(*table);
    }
    for (const ImagePartition& partition : partitions) {
        // An EBR stands a track before its logical partition, so the last sector of its
        // track is the one just before the partition, whatever the track's length.
        if (partition.facts.number >= 5 && partition.facts.start > 0) {
            if (auto table = FindDlat(g, {partition.facts.start - 1})) {
                tables.push_back(*table);
            }
        }
    }
    bool crcMatches = true;
    for (const DlatTable& table : tables) {
        crcMatches = crcMatches && table.crcMatches;
        for (const DlatEntry& entry : table.entries) {
            for (ImagePartition& partition : partitions) {
                if (entry.size != 0 && entry.start == partition.facts.start &&
                    entry.size == partition.facts.size) {
                    partition.facts.inDlat = true;
                    partition.facts.dlatLetter = entry.letter;
                }
            }
        }
    }
    return {!tables.empty(), crcMatches};
}

}  // namespace

std::string ImageInUseMessage(const std::string& image) {
    return image +
           " is in use by another program (a running virtual machine?): close it, or open it "
           "with --read-only";
}

std::unique_ptr<DiskImage> DiskImage::Open(const std::string& path, const ImageOpenOptions& options,
                                           std::string* error) {
    std::error_code ec;
    const fs::path absolute = fs::canonical(path, ec);
    if (ec || !fs::is_regular_file(absolute, ec)) {
        *error = path + ": " + (ec ? ec.message() : std::string("not an ordinary file"));
        return nullptr;
    }
    std::unique_ptr<DiskImage> image(new DiskImage());
    image->path_ = absolute.string();
    image->readOnly_ = options.readOnly;
    image->handle_ = std::make_unique<Handle>();
    auto fail = [&](const std::string& why) {
        *error = why.rfind(image->path_, 0) == 0 ? why : image->path_ + ": " + why;
        return nullptr;
    };

    {
        // The format is told by the file's content, by the library's probe.
        guestfs_h* probe = guestfs_create();
        if (probe == nullptr) {
            return fail("the library could not make a handle");
        }
        guestfs_set_error_handler(probe, nullptr, nullptr);
        image->format_ = Take(guestfs_disk_format(probe, image->path_.c_str()));
        const std::string reason = image->format_.empty() ? LastError(probe) : "";
        guestfs_close(probe);
        if (image->format_.empty() || image->format_ == "unknown") {
            return fail("the library cannot tell its format" +
                        (reason.empty() ? std::string() : ": " + reason));
        }
    }
    // Another hypervisor's lock is not visible to the library: the window says so for as long
    // as the image opens.
    ImageOpenOptions starting = options;
    if (options.progress && !options.readOnly &&
        (image->format_ == "vdi" || image->format_ == "vmdk")) {
        const std::string warning = "\nA " + image->format_ +
                                    " image may be open in a virtual machine whose lock the "
                                    "library cannot see: shut that machine down first.";
        starting.progress = [progress = options.progress, warning](const std::string& step) {
            progress(step + warning);
        };
    }
    guestfs_h* g = StartAppliance(image->path_, image->format_, starting, error);
    if (g == nullptr) {
        return nullptr;
    }
    image->handle_->g = g;
    if (starting.progress) {
        starting.progress("Reading the partitions");
    }
    std::string why;
    image->partitions_ = ListPartitions(g, &why);
    if (image->partitions_.empty()) {
        return fail(why);
    }
    MountPartitions(g, image->partitions_, options.readOnly);
    std::tie(image->hasDlat_, image->dlatCrcMatches_) = ReadLetterTables(g, image->partitions_);

    std::vector<PartitionFacts> facts;
    for (const ImagePartition& partition : image->partitions_) {
        facts.push_back(partition.facts);
    }
    const DiskLetters letters = AssignLetters(facts, image->hasDlat_);
    for (std::size_t i = 0; i < image->partitions_.size(); ++i) {
        image->partitions_[i].letter = letters.partitions[i].letter;
        image->partitions_[i].letterWhy = letters.partitions[i].why;
    }
    image->bootPartition_ = letters.bootPartition;

    if (!image->handle_->place.Take(image->path_, &why)) {
        return fail(why);
    }
    image->mountDirectory_ = image->handle_->place.Directory();
    // hard_remove: a file replaced while another of our descriptors has it open (the lock of a
    // Save) goes at once, instead of lying on the image under a hidden name until it is closed.
    if (guestfs_mount_local(g, image->mountDirectory_.c_str(), GUESTFS_MOUNT_LOCAL_READONLY,
                            options.readOnly ? 1 : 0, GUESTFS_MOUNT_LOCAL_OPTIONS, "hard_remove",
                            -1) != 0) {
        return fail("its files cannot be mounted on " + image->mountDirectory_ + ": " +
                    LastError(g));
    }
    image->handle_->mountedLocally = true;
    // The thread serves the mount until it is unmounted; the program's signals are for its main
    // thread.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    image->handle_->fuse = std::thread([g] {
        // The library's error handler is the thread's own: a file that is looked for and not
        // there is no error to print.
        guestfs_set_error_handler(g, nullptr, nullptr);
        guestfs_mount_local_run(g);
    });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return image;
}

DiskImage::~DiskImage() {
    std::string ignored;
    Close(&ignored);
}

bool DiskImage::Close(std::string* error) {
    if (!handle_ || handle_->g == nullptr) {
        return true;
    }
    bool clean = true;
    if (handle_->mountedLocally) {
        // A file still open (a command cut short) keeps the mount busy for a moment.
        bool unmounted = false;
        for (int attempt = 0; attempt < 50 && !unmounted; ++attempt) {
            unmounted = UnmountFuse(mountDirectory_, false);
            if (!unmounted) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        if (!unmounted) {
            UnmountFuse(mountDirectory_, true);
            clean = false;
            *error = path_ + ": its files were still in use at " + mountDirectory_;
        }
        handle_->fuse.join();
        handle_->mountedLocally = false;
    }
    guestfs_h* g = handle_->g;
    handle_->g = nullptr;
    // Shutting the appliance down syncs the image and tells whether it went well.
    if (guestfs_umount_all(g) != 0 || guestfs_shutdown(g) != 0) {
        if (clean) {
            *error = path_ + ": it could not be closed cleanly: " + LastError(g);
        }
        clean = false;
    }
    guestfs_close(g);
    ::rmdir(mountDirectory_.c_str());
    return clean;
}

std::optional<std::string> DiskImage::PartitionDirectory(int number) const {
    for (const ImagePartition& partition : partitions_) {
        if (partition.facts.number == number && partition.mounted) {
            return mountDirectory_ + "/" + std::to_string(number);
        }
    }
    return std::nullopt;
}

}  // namespace tollvane

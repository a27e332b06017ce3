/*
 * Turns requests for drives on disk images into drive mappings to host directories. Requests come
 * from ParseImageDrive for text or PrefixImageLinks for the prefix's links, and OpenImageDrives
 * resolves them through ImageFor, which reuses an image already in the shared list. That list owns
 * the open images, and the mapped directories depend on them, so CloseImageDrives must come after
 * the last use of the drives. A failure in OpenImageDrives empties the whole list, including
 * images from an earlier call.
 */
#include "platform/images/image_drives.h"

#include <cctype>
#include <filesystem>
#include <map>

#include "platform/base/host_drives.h"
#include "platform/base/prefix_settings.h"

namespace fs = std::filesystem;

namespace tollvane {
namespace {

// Holding the images by pointer keeps each DiskImage at its address when the vector grows, so a
// DiskImage* from ImageFor stays valid until the list is cleared.
std::vector<std::unique_ptr<DiskImage>>& Images() {
    static std::vector<std::unique_ptr<DiskImage>> images;
    return images;
}

// The error_code overload makes a missing or unreachable path plain false instead of an exception.
bool IsOrdinaryFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// Takes "2" or ":2". At most three digits are allowed, so stoi cannot overflow; "0", "1000" and
// "2a" all give nullopt.
std::optional<int> ParsePartition(const std::string& text) {
    std::string digits = text;
    if (!digits.empty() && digits.front() == ':') {
        digits.erase(0, 1);
    }
    if (digits.empty() || digits.size() > 3 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int number = std::stoi(digits);
    return number > 0 ? std::optional<int>(number) : std::nullopt;
}

// The image of `path`, opened once for the run.
DiskImage* ImageFor(const std::string& path, const ImageRunOptions& options, std::string* error) {
    std::error_code ec;
    // Resolving links and relative parts lets two spellings of one file find the same open image.
    const std::string absolute = fs::canonical(path, ec).string();
    for (const std::unique_ptr<DiskImage>& image : Images()) {
        if (image->Path() == absolute) {
            return image.get();
        }
    }
    ImageOpenOptions open;
    open.readOnly = options.readOnly;
    open.timeout = ImageTimeout();
    open.cancel = options.cancel;
    const std::string name = fs::path(path).filename().string();
    if (options.progress) {
        // `options` is captured by reference and must outlive every call of this callback; `name`
        // is copied because it is local.
        open.progress = [&options, name](const std::string& step) {
            options.progress("Opening disk image " + name + ": " + step);
        };
        options.progress("Opening disk image " + name + "\u2026");
    }
    std::unique_ptr<DiskImage> image = DiskImage::Open(path, open, error);
    if (!image) {
        return nullptr;
    }
    Images().push_back(std::move(image));
    // `image` is empty after the move, so the pointer has to come from the list.
    return Images().back().get();
}

std::string Partitions(const DiskImage& image) {
    std::string list;
    for (const ImagePartition& partition : image.Partitions()) {
        list +=
            (list.empty() ? "" : ", ") + std::to_string(partition.facts.number) + " (" +
            (partition.facts.fileSystem.empty() ? "no file system" : partition.facts.fileSystem) +
            ")";
    }
    return list;
}

bool AddDrive(const DiskImage& image, char letter, std::optional<int> partition,
              std::vector<DriveMapping>* drives, std::string* error) {
    if (!partition) {
        partition = image.BootPartition();
        if (!partition) {
            *error = image.Path() +
                     ": no partition holds an OS/2 system (partitions: " + Partitions(image) +
                     "); name one, as IMAGE:N";
            return false;
        }
    }
    const std::optional<std::string> directory = image.PartitionDirectory(*partition);
    if (!directory) {
        // This reason stands only if the loop finds no such number; a partition that exists but
        // has no directory gives its own note instead.
        std::string why = "there is no partition " + std::to_string(*partition);
        for (const ImagePartition& p : image.Partitions()) {
            if (p.facts.number == *partition) {
                why = "partition " + std::to_string(*partition) + " " + p.note;
            }
        }
        *error = image.Path() + ": " + why + " (partitions: " + Partitions(image) + ")";
        return false;
    }
    drives->push_back({letter, *directory});
    return true;
}

}  // namespace

std::optional<ImageDriveRequest> ParseImageDrive(const std::string& text) {
    std::size_t equals = text.find('=');
    // The letter must be followed by "=" or ":=", as in "C=" or "C:=". Requiring the sign at index
    // 1 or 2 also guarantees that text[0] exists.
    if (equals == std::string::npos || (equals != 1 && !(equals == 2 && text[1] == ':')) ||
        !std::isalpha(static_cast<unsigned char>(text[0])) ||
        static_cast<unsigned char>(text[0]) > 127) {
        return std::nullopt;
    }
    ImageDriveRequest request;
    request.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    std::string image = text.substr(equals + 1);
    // The whole text is tried as a file name first, so an existing file "disk:2" wins over
    // partition 2 of "disk".
    if (!IsOrdinaryFile(image)) {
        // The last colon splits off the number: "a:b.img:2" gives image "a:b.img" and partition 2.
        const std::size_t colon = image.rfind(':');
        if (colon == std::string::npos) {
            return std::nullopt;
        }
        request.partition = ParsePartition(image.substr(colon + 1));
        image.resize(colon);
        if (!request.partition || !IsOrdinaryFile(image)) {
            return std::nullopt;
        }
    }
    request.image = image;
    return request;
}

std::vector<ImageDriveRequest> PrefixImageLinks() {
    std::vector<ImageDriveRequest> links;
    std::error_code ec;
    // An unreadable or absent directory sets `ec` and ends the loop, which leaves the list empty
    // or cut short without an error.
    for (fs::directory_iterator it(PrefixDirectory() + "/dosdevices", ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != 2 || name[1] != ':' ||
            !std::isalpha(static_cast<unsigned char>(name[0]))) {
            continue;
        }
        std::error_code resolve;
        // A broken link fails to resolve and is skipped, as is a link to a directory, which is an
        // ordinary host drive.
        const fs::path target = fs::canonical(it->path(), resolve);
        if (resolve || !IsOrdinaryFile(target.string())) {
            continue;
        }
        ImageDriveRequest request;
        request.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        request.image = target.string();
        // The settings key keeps the link's own case, unlike the request's letter. A value that
        // does not parse leaves the partition unset, which later means the boot partition.
        if (auto value = PrefixSettingValue("drives", std::string(1, name[0]))) {
            request.partition = ParsePartition(*value);
        }
        links.push_back(request);
    }
    return links;
}

bool OpenImageDrives(const std::vector<ImageDriveRequest>& requests,
                     const std::vector<std::string>& wholeImages, const ImageRunOptions& options,
                     std::vector<DriveMapping>* drives, std::string* error) {
    // Whole images go first, so their drives precede the requested ones in `drives`.
    for (const std::string& path : wholeImages) {
        DiskImage* image = ImageFor(path, options, error);
        if (image == nullptr) {
            // The close appends its messages to the string it gets, so a separate one keeps the
            // original reason in `error` unmixed.
            std::string ignored;
            CloseImageDrives(&ignored);
            return false;
        }
        bool any = false;
        for (const ImagePartition& partition : image->Partitions()) {
            // A partition without a letter or without reachable files is passed over. The test of
            // `mounted` also comes before the directory below is dereferenced.
            if (partition.letter && partition.mounted) {
                drives->push_back(
                    {*partition.letter, *image->PartitionDirectory(partition.facts.number)});
                any = true;
            }
        }
        if (!any) {
            *error = image->Path() + ": no partition of a file system that OS/2 reads (" +
                     Partitions(*image) + ")";
            std::string ignored;
            CloseImageDrives(&ignored);
            return false;
        }
    }
    for (const ImageDriveRequest& request : requests) {
        DiskImage* image = ImageFor(request.image, options, error);
        if (image == nullptr ||
            !AddDrive(*image, request.letter, request.partition, drives, error)) {
            std::string ignored;
            CloseImageDrives(&ignored);
            return false;
        }
    }
    return true;
}

const std::vector<std::unique_ptr<DiskImage>>& OpenImages() {
    return Images();
}

bool CloseImageDrives(std::string* error) {
    bool clean = true;
    // One failed close does not stop the others; each reason is appended on its own line after any
    // text already in `error`.
    for (std::unique_ptr<DiskImage>& image : Images()) {
        std::string why;
        if (!image->Close(&why)) {
            *error += (error->empty() ? "" : "\n") + why;
            clean = false;
        }
    }
    // This destroys the images even where a close failed, so pointers to them end here.
    Images().clear();
    return clean;
}

std::chrono::seconds ImageTimeout() {
    if (auto value = PrefixSettingValue("system", "image_timeout")) {
        // Fewer than six digits keeps the value at 99999 or below, within stoi's range. An empty,
        // zero or non-numeric setting falls through to 60.
        if (!value->empty() && value->size() < 6 &&
            value->find_first_not_of("0123456789") == std::string::npos && std::stoi(*value) > 0) {
            return std::chrono::seconds(std::stoi(*value));
        }
    }
    return std::chrono::seconds(60);
}

}  // namespace tollvane

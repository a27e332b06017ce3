#pragma once
// Where an open image's files are reached on the host: a directory of our own that is named
// after the image, the same in every run, so that the versions kept of a file on an image
// (history/, keyed by host path) are found again: /tmp/tollvane-images-UID/PATH, PATH being
// the image's absolute path with "!" for each "/". The directory holding them belongs to the
// user alone; a run holds a lock beside its place for as long as the image is open, and a
// second run that opens the same image (read-only) takes the next name, PATH~2 and so on. A
// place left mounted by a run that was killed is unmounted first.

#include <optional>
#include <string>

namespace tollvane {

class MountPlace {
  public:
    MountPlace() = default;
    ~MountPlace();
    MountPlace(const MountPlace&) = delete;
    MountPlace& operator=(const MountPlace&) = delete;

    // Takes the place for `image` (an absolute path); false with the reason.
    bool Take(const std::string& image, std::string* error);
    const std::string& Directory() const { return directory_; }

  private:
    std::string directory_;
    int lock_ = -1;
};

// Unmounts a FUSE mount at `directory`; `lazy` also for one whose server is gone. False when
// it stays mounted.
bool UnmountFuse(const std::string& directory, bool lazy);

}  // namespace tollvane
